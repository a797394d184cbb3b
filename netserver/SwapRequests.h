#pragma once
#include "netserver/protocol/Payloads.h"
#include "platform/JetDb.h"
#include <QHash>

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

// What a client was shown when it armed a lesson: the class's rows, the armed
// teacher's week, every teacher's rows at the armed slot and the class's
// teachers' rows where they teach it. That covers both cells of any swap of
// the armed lesson and the two teachers' rows at both slots; each slot's rows
// are kept as one text, so a later look compares them as they were.
struct ArmedView {
    ArmedLesson armed;
    QHash<QString, QString> rows;
};
ArmedView viewAtArming(JetDb& db, const ArmedLesson& armed);

// One word per slot of the armed class's week, period by period, from the
// engine's judgement of the armed lesson (the windows' own):
//  0 VDsuo   every slot but the armed one, where the armed lesson is locked:
//            a locked lesson takes part in no swap;
//  1 Vren    the armed slot itself;
//  2 VDyou   the armed teacher teaches another class at the slot, or has no
//            row there;
//  3 VDkong  an empty lesson (its teacher blank, whatever its course), or
//            the class has no row there;
//  4 VDsuo   the slot is locked: a lesson, or a free period the clerk reserved;
//  5 Vlu/VDtj  a free slot: the rules allow the armed lesson there or not
//            (VDyou where the armed teacher is busy there);
//  6 Vlulu/Vtj the armed teacher's other lesson: allowed when the rules allow
//            each lesson at the other's slot (VDyou where he also teaches
//            another class at the armed slot);
//  7 Vlu/Vtj/Vsyou another teacher's lesson: that teacher must be free at the
//            armed slot (Vsyou), then the rules both ways.
// The first rule that holds chooses. A combined class is never parted, as
// a teacher's client cannot be asked: an armed lesson of a combined class
// keeps Vlu only at a free cell where each of its classes is free and
// unreserved and the rules allow its course (VDyou elsewhere), and another
// teacher's combined lesson is rated Vsyou. Nothing is written.
QList<net::SwapStatus> rateTargets(JetDb& db, const ArmedLesson& armed);

// Carries out a swap a client asked for, in one transaction that judges the
// target again as rateTargets does: only Vlu and Vlulu targets are written,
// through the engine's move and exchange writes (a combined lesson moves
// whole, every class with it); the armed slot itself is
// answered "对调成功！" without a write. Anything else is answered
// "对调失败！" followed by why, and nothing is written: the rating's refusal
// (a reserved free period in the words of the windows; a combined class
// named with why it is not parted), a locked armed
// lesson, or a change since the client saw the cells: the two cells no
// longer hold what the request says, or, with the `view` of the same armed
// lesson, either cell or the two teachers' rows at either slot differ from
// what the client was shown when it armed it. Changes elsewhere in the
// school refuse nothing. Locks stay at their slots.
QString swap(JetDb& db, const QString& cls, const SeenLesson& target, const SeenLesson& armed,
             const ArmedView* view = nullptr);

} // namespace orv::SwapRequests
