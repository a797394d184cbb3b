#pragma once
#include "netserver/protocol/JointReply.h"
#include "netserver/protocol/JointRequest.h"
#include "platform/JetDb.h"

namespace orv::RequestDispatcher {

// True when the teachers' table holds the name (a log-in's whole check).
bool isTeacher(JetDb& db, const QString& name);

// The reply to a request of a logged-in connection, for every word but the
// log-in. Fields are checked first: a day or period that is not a number
// within the school's week, or a required field left empty, is refused with
// `Err` "请求格式不对！"; a placement naming a class or an assignment the
// school does not have is refused with `Err` and the cause. A failure while serving rolls back what the request
// wrote and is answered `Err` "服务器处理请求失败！"; nothing is shown.
net::JointReply serve(JetDb& db, const net::JointRequest& request);

} // namespace orv::RequestDispatcher
