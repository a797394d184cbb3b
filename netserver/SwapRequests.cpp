#include "netserver/SwapRequests.h"
#include "core/SlotMarkers.h"
#include "netserver/ServerTexts.h"
#include "timetable/SwapJudge.h"
#include "timetable/TimetableWrites.h"

namespace orv::SwapRequests {

namespace {
using net::SwapStatus;

// The engine's judgement of one target, in the order the client's colours expect.
SwapStatus rate(const TimetableCell& cell, int p, int d, const ArmedLesson& armed) {
    if (p == armed.period && d == armed.day)
        return SwapStatus::Vren;
    if (cell.pickedTeacherBusy)
        return SwapStatus::VDyou;
    if (!cell.hasRow || (cell.teacher == SlotMarkers::kEmptyLessonTeacher && cell.course == SlotMarkers::kBlankCourse))
        return SwapStatus::VDkong;
    // A lock refuses a free cell too: the clerk reserved that period.
    if (cell.lock == 10)
        return SwapStatus::VDsuo;
    const bool rulesRefuse = cell.rulesRefuseHere || cell.rulesRefusePick;
    if (cell.teacher == SlotMarkers::kFree)
        return cell.swapState != 10 ? SwapStatus::VDyou : cell.rulesRefusePick ? SwapStatus::VDtj : SwapStatus::Vlu;
    if (cell.teacher == armed.teacher)
        return cell.swapState != 30 ? SwapStatus::VDyou : rulesRefuse ? SwapStatus::Vtj : SwapStatus::Vlulu;
    // Another teacher's lesson: only an exchange the engine allows (state 20) goes on.
    if (cell.swapState != 20)
        return cell.reasonCode == 20 ? SwapStatus::VDyou : SwapStatus::Vsyou;
    return rulesRefuse ? SwapStatus::Vtj : SwapStatus::Vlu;
}

// Why a target rated so is refused, in the words of the main program's windows where they have some.
QString refusalOf(SwapStatus status, const TimetableCell& cell, const QString& cls, int p, int d) {
    switch (status) {
    case SwapStatus::VDsuo:
        return cell.teacher == SlotMarkers::kFree ? ReservedPeriodText(cls, d, p) : ServerText::TargetLocked;
    case SwapStatus::VDkong: return ServerText::EmptyTarget;
    case SwapStatus::VDtj:
    case SwapStatus::Vtj: return ServerText::RulesRefuse;
    case SwapStatus::VDyou:
    case SwapStatus::Vsyou:
        if (!cell.reason.isEmpty())
            return cell.reason;
        // An empty lesson has no teacher to exchange with.
        return cell.teacher == SlotMarkers::kEmptyLessonTeacher ? ServerText::EmptyTarget : ServerText::TeacherBusy;
    case SwapStatus::Vren:
    case SwapStatus::Vlu:
    case SwapStatus::Vlulu: break;
    }
    return QString();
}

QString refused(const QString& why) { return ServerText::SwapFailed + why; }

// The class's week judged against the armed lesson.
TimetableCells judged(JetDb& db, const ArmedLesson& armed) {
    TimetableCells cells;
    JudgeClassForPick(db, {armed.cls, armed.teacher, armed.course, armed.period, armed.day}, cells);
    return cells;
}

// The cell still holds what the client saw there (a free cell: nothing).
bool asSeen(const TimetableCell& cell, const SeenLesson& seen) {
    if (!cell.hasRow)
        return false;
    if (seen.teacher.trimmed().isEmpty() && seen.course.trimmed().isEmpty())
        return cell.teacher == SlotMarkers::kFree;
    return cell.teacher.trimmed() == seen.teacher.trimmed() && cell.course.trimmed() == seen.course.trimmed();
}

CellValues valuesOf(const TimetableCell& cell, int p, int d) { return {p, d, cell.teacher, cell.course, cell.lock}; }
} // namespace

QList<SwapStatus> rateTargets(JetDb& db, const ArmedLesson& armed) {
    const TimetableCells cells = judged(db, armed);
    QList<SwapStatus> out;
    for (int p = 1; p <= cells.periods(); ++p)
        for (int d = 1; d <= cells.days(); ++d)
            out.append(rate(cells.at(p, d), p, d, armed));
    return out;
}

QString swap(JetDb& db, const QString& cls, const SeenLesson& target, const SeenLesson& armed, bool viewCurrent) {
    if (!viewCurrent)
        return refused(timetableChangedText());
    Transaction tx(db);
    const ArmedLesson lesson{cls, armed.teacher, armed.course, armed.period, armed.day};
    const TimetableCells cells = judged(db, lesson);
    if (!cells.contains(target.period, target.day) || !cells.contains(armed.period, armed.day))
        return refused(timetableChangedText());
    const TimetableCell& here = cells.at(armed.period, armed.day);
    if (!here.hasRow || here.teacher != armed.teacher || here.course != armed.course)
        return refused(timetableChangedText());
    if (here.lock == 10)
        return refused(ServerText::ArmedLocked);
    if (target.period == armed.period && target.day == armed.day)
        return ServerText::Swapped;
    const TimetableCell& there = cells.at(target.period, target.day);
    if (!asSeen(there, target))
        return refused(timetableChangedText());
    const SwapStatus status = rate(there, target.period, target.day, lesson);
    if (status != SwapStatus::Vlu && status != SwapStatus::Vlulu)
        return refused(refusalOf(status, there, cls, target.period, target.day));
    const SwapMove move{cls, valuesOf(here, armed.period, armed.day), valuesOf(there, target.period, target.day),
                        there.swapState};
    if (!TimetableWrites::swap(db, move))
        return refused(timetableChangedText());
    tx.commit();
    return ServerText::Swapped;
}

} // namespace orv::SwapRequests
