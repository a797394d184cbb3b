#include "netserver/SwapRequests.h"
#include "core/SlotMarkers.h"
#include "netserver/ServerTexts.h"
#include "timetable/SwapJudge.h"
#include "timetable/TimetableWrites.h"
#include <QHash>

namespace orv::SwapRequests {

namespace {
using net::SwapStatus;

int slotKey(int period, int day) { return period * 1000 + day; }

// The armed teacher's class at every slot of his week (the first row of a slot).
QHash<int, QString> classesOfTeacher(JetDb& db, const QString& teacher) {
    QHash<int, QString> out;
    const Recordset rs = db.query(QStringLiteral("select jc, xq, bjm from jskb where jsm=? order by rowid"), {teacher});
    for (const QVariantList& r : rs.rows())
        if (!r.value(0).isNull() && !r.value(1).isNull())
            out.insert(slotKey(r.value(0).toInt(), r.value(1).toInt()), r.value(2).toString());
    return out;
}

// The engine's judgement of one target, in the order the client's colours expect.
SwapStatus rate(const TimetableCell& cell, int p, int d, const ArmedLesson& armed, const QHash<int, QString>& week) {
    if (p == armed.period && d == armed.day)
        return SwapStatus::Vren;
    // The armed teacher is busy here unless his row holds nothing or this class (no row: busy).
    const auto own = week.constFind(slotKey(p, d));
    if (own == week.constEnd() || (*own != SlotMarkers::kFree && *own != armed.cls))
        return SwapStatus::VDyou;
    if (!cell.hasRow || (cell.teacher == SlotMarkers::kEmptyLessonTeacher && cell.course == SlotMarkers::kBlankCourse))
        return SwapStatus::VDkong;
    const bool rulesRefuse = cell.rulesRefuseHere || cell.rulesRefusePick;
    // The engine finds him busy also where another class holds his lesson and his row was freed alone.
    if (cell.teacher == SlotMarkers::kFree)
        return cell.reasonCode == 10 ? SwapStatus::VDyou : cell.rulesRefusePick ? SwapStatus::VDtj : SwapStatus::Vlu;
    if (cell.lock == 10)
        return SwapStatus::VDsuo;
    if (cell.teacher == armed.teacher)
        return rulesRefuse ? SwapStatus::Vtj : SwapStatus::Vlulu;
    // Another teacher's lesson: only an exchange the engine allows (state 20) goes on.
    if (cell.swapState != 20)
        return cell.reasonCode == 20 ? SwapStatus::VDyou : SwapStatus::Vsyou;
    return rulesRefuse ? SwapStatus::Vtj : SwapStatus::Vlu;
}

// The class's week judged against the armed lesson.
TimetableCells judged(JetDb& db, const ArmedLesson& armed) {
    TimetableCells cells;
    JudgeClassForPick(db, {armed.cls, armed.teacher, armed.course, armed.period, armed.day}, cells);
    return cells;
}
} // namespace

QList<SwapStatus> rateTargets(JetDb& db, const ArmedLesson& armed) {
    const TimetableCells cells = judged(db, armed);
    const QHash<int, QString> week = classesOfTeacher(db, armed.teacher);
    QList<SwapStatus> out;
    for (int p = 1; p <= cells.periods(); ++p)
        for (int d = 1; d <= cells.days(); ++d)
            out.append(rate(cells.at(p, d), p, d, armed, week));
    return out;
}

QString swap(JetDb& db, const QString& cls, const SeenLesson& target, const SeenLesson& armed) {
    Transaction tx(db);
    const ArmedLesson lesson{cls, armed.teacher, armed.course, armed.period, armed.day};
    const TimetableCells cells = judged(db, lesson);
    if (!cells.contains(target.period, target.day) || !cells.contains(armed.period, armed.day))
        return ServerText::SwapFailed;
    const TimetableCell& here = cells.at(armed.period, armed.day);
    if (!here.hasRow || here.teacher != armed.teacher || here.course != armed.course || here.lock == 10)
        return ServerText::SwapFailed;
    const SwapStatus status = rate(cells.at(target.period, target.day), target.period, target.day, lesson,
                                   classesOfTeacher(db, armed.teacher));
    if (status == SwapStatus::Vren)
        return ServerText::Swapped;
    if (status != SwapStatus::Vlu && status != SwapStatus::Vlulu)
        return ServerText::SwapFailed;
    // A free target travels as an empty teacher and course.
    const bool freeTarget = target.teacher.trimmed().isEmpty() && target.course.trimmed().isEmpty();
    const CellValues picked{armed.period, armed.day, armed.teacher, armed.course, 0};
    const CellValues seen{target.period, target.day, freeTarget ? SlotMarkers::kFree : target.teacher,
                          freeTarget ? SlotMarkers::kBlankCourse : target.course, 0};
    const int state = TimetableWrites::swapByValues(db, cls, picked, seen, true);
    if (state == 0)
        return ServerText::SwapFailed;
    tx.commit();
    return ServerText::Swapped;
}

} // namespace orv::SwapRequests
