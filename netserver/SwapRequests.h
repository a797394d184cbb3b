#pragma once
#include "netserver/protocol/Payloads.h"
#include "platform/JetDb.h"

namespace orv::SwapRequests {

// The lesson a client armed for a swap.
struct ArmedLesson {
    QString cls, teacher, course;
    int period = 0;
    int day = 0;
};

// A slot as the client saw it: a free target has an empty teacher and course.
struct SeenLesson {
    QString teacher, course;
    int period = 0;
    int day = 0;
};

// One word per `bjkb` row of the armed class, in the order period, day:
//  1 Vren    the armed slot itself;
//  2 VDyou   the armed teacher teaches another class at the slot (no row of
//            his at the slot counts as busy);
//  3 VDkong  teacher and course are one blank each, or the class has no row there;
//  4 Vlu/VDtj  a free slot: the rules allow the armed lesson there or not;
//  5 VDsuo   the lesson at the slot is locked;
//  6 Vlulu/Vtj the armed teacher's other lesson: allowed when the rules allow
//            each lesson at the other's slot;
//  7 Vlu/Vtj/Vsyou another teacher's lesson: that teacher must be free at the
//            armed slot (Vsyou), then the rules both ways.
// The first rule that holds chooses; free is judged by the markers, and the
// rules pass each lesson's origin. One word per slot of the school's week,
// period by period. Nothing is written.
QList<net::SwapStatus> rateTargets(JetDb& db, const ArmedLesson& armed);

// Carries out a swap a client asked for, in one transaction that rates the
// target again as rateTargets does: only Vlu and Vlulu targets are written,
// through the engine's move and exchange writes; the armed slot itself is
// answered "对调成功！" without a write. A locked armed lesson or target, a
// lesson no longer where the client saw it, or any other word is answered
// "对调失败！" and nothing stays written. Locks stay at their slots.
QString swap(JetDb& db, const QString& cls, const SeenLesson& target, const SeenLesson& armed);

} // namespace orv::SwapRequests
