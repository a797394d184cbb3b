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
//  3 VDkong  teacher and course are one blank each;
//  4 Vlu/VDtj  a free slot: the rules allow the armed lesson there or not;
//  5 VDsuo   the lesson at the slot is locked;
//  6 Vlulu/Vtj the armed teacher's other lesson: allowed when the rules allow
//            each lesson at the other's slot;
//  7 Vlu/Vtj/Vsyou another teacher's lesson: that teacher must be free at the
//            armed slot (Vsyou), then the rules both ways.
// The first rule that holds chooses. The armed lesson's own lock refuses
// every target (VDsuo) but its own slot. Nothing is written.
QList<net::SwapStatus> rateTargets(JetDb& db, const ArmedLesson& armed);

// Carries out a swap a client asked for, in one transaction that rates the
// target again as rateTargets does: only Vlu and Vlulu targets are written;
// the armed slot itself is answered "对调成功！" without a write. Anything
// else, or a row that changed meanwhile, is answered "对调失败！" and nothing
// stays written.
QString swap(JetDb& db, const QString& cls, const SeenLesson& target, const SeenLesson& armed);

} // namespace orv::SwapRequests
