#pragma once
#include "netserver/protocol/JointReply.h"
#include "netserver/protocol/JointRequest.h"
#include "platform/JetDb.h"

namespace orv::RequestDispatcher {

// True when the teachers' table holds the name (a log-in's whole check).
bool isTeacher(JetDb& db, const QString& name);

// What a connection's client last read of a class's timetable: the class
// and the database's change mark then. A swap is judged on what the client
// saw, so one asked after the school changed is refused as stale, even where
// the rows look the same again (two clients swapping the same two lessons).
struct ClientView {
    QString cls;
    QString mark;
};

// The reply to a request of a logged-in connection, for every word but the
// log-in. Fields are checked first: a day or period that is not a number
// within the school's week, or a required field left empty, is refused with
// `Err` "请求格式不对！"; a placement naming a class or an assignment the
// school does not have is refused with `Err` and the cause. A failure while serving rolls back what the request
// wrote and is answered `Err` "服务器处理请求失败！"; nothing is shown.
// With the connection's `view`, a class timetable or an armed lesson's
// rating records what the client saw, and a swap is refused unless the
// school is unchanged since then; without it swaps are judged on the rows alone.
net::JointReply serve(JetDb& db, const net::JointRequest& request, ClientView* view = nullptr);

} // namespace orv::RequestDispatcher
