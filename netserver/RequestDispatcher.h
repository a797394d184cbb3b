#pragma once
#include "netserver/protocol/JointReply.h"
#include "netserver/protocol/JointRequest.h"
#include "netserver/SwapRequests.h"
#include "platform/JetDb.h"
#include <optional>

namespace orv::RequestDispatcher {

// True when the teachers' table holds the name (a log-in's whole check).
bool isTeacher(JetDb& db, const QString& name);

// What a connection's client was shown when it last armed a lesson. A swap of
// that lesson is refused as stale where its two cells or the two teachers'
// rows at both slots changed since; changes elsewhere refuse nothing, so
// clients at work in other classes never refuse each other.
struct ClientView {
    std::optional<SwapRequests::ArmedView> armed;
};

// The reply to a request of a logged-in connection, for every word but the
// log-in. Fields are checked first: a day or period that is not a number
// within the school's week, or a required field left empty, is refused with
// `Err` "请求格式不对！"; a placement naming a class or an assignment the
// school does not have is refused with `Err` and the cause. A placement,
// swap, delete or lock on a file where the main program refuses the same
// write by hand is refused with `Err` and its words, nothing written: while a
// name is read as a marker, and for a placement while a name no list holds
// is assigned or left to place. A failure while serving rolls back what the request
// wrote and is answered `Err` "服务器处理请求失败！"; nothing is shown.
// With the connection's `view`, an armed lesson's rating records what the
// client was shown, and a swap of that lesson is judged against it; without
// it, or for a lesson the connection did not arm, swaps are judged on the rows
// the request names.
net::JointReply serve(JetDb& db, const net::JointRequest& request, ClientView* view = nullptr);

} // namespace orv::RequestDispatcher
