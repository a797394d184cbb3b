// Manual scheduling by teacher: placing the chosen course for every chosen
// teacher at the clicked day and period, and the two ways out.
#include "core/ErrorReport.h"
#include "core/Session.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "manual/ClassPlacement.h"
#include "manual/PlacementTally.h"
#include "manual/Frmrsdpk.h"
#include "manual/HandOver.h"
#include "manual/ManualWords.h"
#include "manual/TeacherPlacement.h"
#include "platform/Prompt.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowRegistry.h"
#include "scheduling/NewRuleBreaks.h"
#include "scheduling/run/frmjdt.h"
#include "platform/CurrentRowDrive.h"
#include "core/MarkerNames.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>
#include <optional>

namespace orv {

namespace {
using ManualWords::kWall;

// The period the day and period boxes name, with the words around it (SlotSaying).
QString boxesSlot(const QComboBox* day, const QComboBox* period, const QString& words) {
    // A day text that is no whole number in 1..14 skips SlotSaying and falls back to 星期 plus the
    // raw box text, with the period text put into the words' %1.
    const std::optional<int> d = WholeNumber(day->currentText(), 1, 14);
    return d ? SlotSaying(*d, period->currentText(), words)
             : QStringLiteral("星期") + day->currentText() + words.arg(period->currentText());
}
} // namespace

void Frmrsdpk::log(const QString& teacher, const QString& course, bool ok) {
    List1->addItem(teacher + boxesSlot(Combo2, Combo3, QStringLiteral("第%1节设为")) + course
                   + (ok ? QStringLiteral("成功！") : QStringLiteral("失败！")));
    // A failed course becomes the record's current row. A failed empty lesson does not, because
    // setEmptyLessonFor prompts the clerk itself.
    if (!ok && course != SlotMarkers::kEmptyLessonCourse)
        List1->setCurrentRow(List1->count() - 1);
}

void Frmrsdpk::PlaceChosenTeachers() {
    // Refused over a marker name as every run is (frmsdpk::runPlacement).
    if (m_placing || RunRefusedOverMarkerNames())
        return;
    // Set for the whole run and cleared by the guard on every return, the early ones included. It
    // refuses a second run and keeps the window from closing.
    m_placing = true;
    const auto done = qScopeGuard([this] { m_placing = false; });
    // The counters and the placed list reset before the empty-list check, so that check's early
    // return leaves them at zero.
    PlacedCount = 0;
    FailedCount = 0;
    m_placedTeachers.clear();
    if (List3->count() == 0) {
        Prompt::message(QStringLiteral("请先选择老师！"));
        return;
    }
    const QString course = Combo1->currentText();
    // boxNumber answers 0 for a box text outside 1..count. A 0 day or period makes both placement
    // paths fail without writing.
    const int d = boxNumber(Combo2, Combo2->count()), p = boxNumber(Combo3, Combo3->count());
    // The lessons go where the clerk puts them, rules or no: he is told
    // which of them the rules refuse there.
    std::optional<NewRuleBreaks> ruleBreaks;
    try {
        JetDb start = Session::db();
        // Built before any lesson is written, so tellSince at the end reports only what this run's
        // placements break.
        ruleBreaks.emplace(start);
        // i grows only when the row stays. A removed row lets the next teacher move up to i: with
        // three teachers where the first has none of the course left, row 0 goes and the second is
        // handled as row 0.
        for (int i = 0; i < List3->count();) {
            ChooseRow(List3, i); // the teacher's week and class preview follow
            const QString teacher = List3->item(i)->text();
            JetDb db = Session::db();
            const QString cls = FindClassForTeacherCourse(db, teacher, course);
            if (course != SlotMarkers::kEmptyLessonCourse && cls.isEmpty()) {
                RemoveRowQuietly(List3, i); // nothing of the course left: the next teacher moves up
                continue;
            }
            // Check3 skips a teacher whose class already has the course on day d; the row stays
            // chosen.
            if (Check3->isChecked() && ClassHasCourseOnDay(db, cls, course, d)) {
                ++i; // the class has the course that day already
                continue;
            }
            if (course == SlotMarkers::kEmptyLessonCourse)
                setEmptyLessonFor(teacher, course, d, p);
            else
                placeForTeacher(teacher, course, d, p);
            LoadTeacherGrid(teacher);
            PreviewClassOfTeacherCourse(teacher, course);
            ++i;
        }
    } catch (const DbError& e) {
        // Teachers before the failure keep their placements, and the tally, wall and removals
        // below still run.
        reportDbError(e.message()); // the run stops here; what was written stays
    }
    Label6->setText(PlacementTally(PlacedCount, FailedCount, PlacementUnit::Classes));
    // The wall is unloaded whether or not it will be shown, so any wall shown after this run is a
    // newly shown one.
    if (WindowRegistry::isLoaded(kWall))
        WindowRegistry::unload(kWall);
    if (Check1->isChecked())
        WindowRegistry::show(kWall);
    ShowRemainingLessons();
    // With Check2, each teacher placed in this run leaves the chosen list, one row per placement.
    // Empty lessons are never added to m_placedTeachers, so their rows stay.
    if (Check2->isChecked())
        for (const QString& placed : std::as_const(m_placedTeachers))
            for (int k = 0; k < List3->count(); ++k)
                if (List3->item(k)->text() == placed) {
                    RemoveRowQuietly(List3, k);
                    break;
                }
    // It is empty only when opening the database or building it threw.
    if (ruleBreaks)
        reportingDbErrors([&] {
            JetDb db = Session::db();
            ruleBreaks->tellSince(db);
        });
}

void Frmrsdpk::placeForTeacher(const QString& teacher, const QString& course, int d, int p) {
    JetDb db = Session::db();
    const QString cls = FindClassForTeacherCourse(db, teacher, course);
    // A 0 day or period counts as Taken without touching the database.
    const TeacherPlacement result =
        d && p ? PlaceLessonForTeacher(db, teacher, cls, course, d, p, Check4->isChecked()) : TeacherPlacement::Taken;
    // Nothing left of the course is neither logged nor counted.
    if (result == TeacherPlacement::NothingLeft) {
        Prompt::message(cls + course + QStringLiteral("不要再排，已全部排好！"));
        return;
    }
    // A locked cell is prompted, then logged and counted as a failure like any other refusal.
    if (result == TeacherPlacement::CellLocked)
        Prompt::message(LockedCellText(cls, d, p, course));
    const bool placed = result == TeacherPlacement::Placed;
    log(teacher, course, placed);
    if (placed) {
        ++PlacedCount;
        m_placedTeachers << teacher;
    } else {
        ++FailedCount;
    }
}

void Frmrsdpk::setEmptyLessonFor(const QString& teacher, const QString& course, int d, int p) {
    JetDb db = Session::db();
    // A false answer means the teacher already has a lesson at that period, which is what the
    // failure prompt says.
    if (d && p && SetTeacherEmptyLesson(db, teacher, d, p)) {
        log(teacher, course, true);
        ++PlacedCount;
        return;
    }
    ++FailedCount;
    log(teacher, course, false);
    Prompt::message(teacher + boxesSlot(Combo2, Combo3, QStringLiteral("第%1节，已安排了其他课，不能设置空课！")));
}

void Frmrsdpk::HandOverToScheduler() {
    // Refused while a hand-over or a scheduling run is busy, while placing, or over a marker name.
    if (HandOverBusy() || m_placing || RunRefusedOverMarkerNames())
        return;
    WindowRegistry::showModal(QStringLiteral("frmxztj"));
    // This window is unloaded only when the run left it loaded.
    StartHandOver(this, Frame2, [](QWidget* stillThere) {
        if (stillThere)
            WindowRegistry::unload(QStringLiteral("Frmrsdpk"));
    });
}

void Frmrsdpk::SaveAndExit() {
    // With kg at -1 the window stays open and frmsdtz is shown modally instead.
    if (frmjdt::kg == -1) {
        WindowRegistry::showModal(QStringLiteral("frmsdtz"));
        return;
    }
    WindowRegistry::unload(QStringLiteral("Frmrsdpk"));
}

} // namespace orv
