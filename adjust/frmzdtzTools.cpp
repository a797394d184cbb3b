// Adjustment by class: the course move, the day balancing, the rule
// optimisation, the six questions and the venue spread.
#include "adjust/ConflictQueries.h"
#include "adjust/ConflictResolution.h"
#include "adjust/DayBalancing.h"
#include "scheduling/NewRuleBreaks.h"
#include "scheduling/RunReading.h"
#include "adjust/QueryResultWindows.h"
#include "swapwindows/SwapWindowParts.h"
#include "adjust/VenueLessons.h"
#include "adjust/frmzdtz.h"
#include "core/ErrorReport.h"
#include "core/SlotMarkers.h"
#include "core/Session.h"
#include "core/TextRoutines.h"
#include "platform/EventYield.h"
#include "platform/Prompt.h"
#include "platform/TextCompare.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowRegistry.h"
#include "reports/ReportNames.h"
#include "scheduling/run/frmjdt.h"
#include "timetable/SlotChecks.h"
#include "core/MarkerNames.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <initializer_list>
#include <optional>
#include <utility>

namespace orv {

namespace {
// Shown after a course name or a day and period whenever the lesson there has lock value 10, the
// value this file treats as locked.
const QString kLockedTail = QStringLiteral("课已被锁定，不能对调。可以按住CTRL单击解锁！！");
const QString kBalancedNothingText = QStringLiteral("课时平衡完成，没有需要调整的课。");

// A number of a box, or a message and nothing.
std::optional<int> boxNumber(const QComboBox* box, int min, int max) {
    // A text outside min..max, or not a whole number, tells the clerk the allowed range and
    // returns nothing, so each caller only has to return.
    const std::optional<int> n = WholeNumber(box->currentText(), min, max);
    if (!n)
        adjustNotice(QStringLiteral("“%1”不是%2到%3之间的数字，请重新输入！")
                         .arg(box->currentText(), QString::number(min), QString::number(max)));
    return n;
}
} // namespace

void frmzdtz::courseMove() {
    const QString course = Combo1->currentText();
    const TimetableCells& cells = m_engine.cells();
    if (course.isEmpty())
        return;
    // The class's earliest lesson of the course, period first.
    int P = 0, D = 0;
    // The period loop is the outer one and both loops stop at the first match; with the course at
    // period 3 day 1 and at period 2 day 4, the lesson at period 2 day 4 is chosen.
    for (int p = 1; p <= cells.periods() && !P; ++p)
        for (int d = 1; d <= cells.days() && !P; ++d)
            if (cells.at(p, d).hasRow && cells.at(p, d).course == course)
                P = p, D = d;
    if (!P)
        return;
    if (cells.at(P, D).lock == 10) {
        adjustNotice(course + kLockedTail);
        return;
    }
    // Combo2 holds the day and Combo3 the period, each bounded by the grid's size; both are
    // checked before anything is selected.
    const std::optional<int> day = boxNumber(Combo2, 1, cells.days());
    if (!day)
        return;
    const std::optional<int> period = boxNumber(Combo3, 1, cells.periods());
    if (!period)
        return;
    // The move runs only if the select left exactly that lesson picked; otherwise the method ends
    // without a message.
    SelectLessonAt(D, P);
    if (m_engine.pickActive() && m_engine.pickedPeriod() == P && m_engine.pickedDay() == D)
        MovePickedLesson(*day, *period);
}

void frmzdtz::MovePickedLesson(int day, int period) {
    reportingDbErrors([&] {
        TimetableCells& cells = m_engine.cells();
        // A target outside the grid is ignored without a message.
        if (!cells.contains(period, day))
            return;
        TimetableCell& target = cells.at(period, day);
        if (target.lock == 10) {
            // For a locked free slot the engine supplies the text; any other locked slot is named
            // by its day name and period number.
            adjustNotice(target.teacher == SlotMarkers::kFree
                             ? m_engine.lockedTargetText(period, day)
                             : DayName(day) + QStringLiteral("第") + QString::number(period)
                                   + QStringLiteral("节") + kLockedTail);
            return;
        }
        // A target in swap state 3 is skipped silently, as is any target when no lesson is picked.
        if (target.swapState == 3 || !m_engine.pickActive())
            return;
        JetDb db = Session::db();
        const TimetableCell& picked = cells.at(m_engine.pickedPeriod(), m_engine.pickedDay());
        Resolution resolution;
        try {
            // The target's reason code chooses how the conflict is resolved; both slots and both
            // teachers are passed so it can look for room.
            resolution = ResolveConflict(db, target.reasonCode,
                                         ConflictSlots{m_engine.pickedPeriod(), m_engine.pickedDay(), period, day,
                                                       picked.teacher, target.teacher});
            if (resolution.state == 0)
                adjustNotice(QStringLiteral("调整失败！！"));
        } catch (const DbError&) {
            // The resolution failed where it stood; nothing of it was written.
            resolution = {0, {}};
        }
        // A positive resolution state replaces the cell's own swap state; with resolution 0 and
        // swap state 20 the move goes on as 20, while with resolution 0 and swap state 0 the
        // reason is shown and nothing moves.
        int state = target.swapState;
        if (resolution.state > 0)
            state = resolution.state;
        else if (state == 0) {
            adjustNotice(QStringLiteral("不能对调，因为：") + target.reason);
            return;
        }
        // Only states 10, 20 and 30 lead to a swap; any other value returns silently.
        if (state != 10 && state != 20 && state != 30)
            return;
        // The other class's shift and the move are one step, written only on
        // Yes: the question names every lesson of another class it moves.
        if (!Prompt::question(m_engine.swapQuestion(db, period, day, state) + ShiftsText(resolution.shifts),
                              PromptIcon::Information, QStringLiteral("orvane")))
            return;
        // A shift that makes room is written without the rule check: the
        // clerk is told which lessons it leaves against a rule.
        std::optional<NewRuleBreaks> ruleBreaks;
        // The rule-break reader is created before the write and asked after it, so it spans just
        // this swap and its shifts.
        if (!resolution.shifts.empty())
            ruleBreaks.emplace(db);
        m_engine.applySwap(db, period, day, state,
                           [&resolution](JetDb& w) { return WriteShifts(w, resolution.shifts); });
        if (ruleBreaks)
            ruleBreaks->tellSince(db);
    });
}

namespace {
// 关闭 pressed while the balancing runs: it ends at its next yield.
struct BalancingClosed {};
} // namespace

// A close asked for during the balancing is recorded and refused here; BalanceCourseDays closes
// the window once its cleanup has run.
void frmzdtz::closeEvent(QCloseEvent* e) {
    // The balancing walks with this window's drawing: it ends at its next
    // yield, keeping each exchange it made, and the window closes then.
    if (m_balancing) {
        m_closeAsked = true;
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void frmzdtz::BalanceCourseDays() {
    // Yields during the run let events through, so a second press could arrive while balancing; it
    // is ignored.
    if (m_balancing)
        return;
    m_balancing = true;
    m_closeAsked = false;
    Command16->setEnabled(false);
    // The hidden frame comes over the option rows while the run lasts.
    const QRect home = Frame4->geometry();
    Frame4->setGeometry(Frame3->x(), Frame3->y(), Frame3->width(), home.height());
    Frame4->setTitle(QStringLiteral("正在检查……"));
    Frame4->show();
    Frame4->raise();
    Bar1->show();
    // The frame and bar are drawn now, before the long run holds the window.
    repaint();
    bool ended = false;
    QString said;
    bool leftBreaks = false;
    std::optional<RunRefused> refused;
    try {
        JetDb db = Session::db();
        // The reading taken before the run is compared with one taken after it to measure what
        // changed.
        const RunReading before = RunReading::read(db);
        // The walk reports every candidate; the class reached is drawn once a frame.
        struct Reached {
            QString cls;
            int index = 0, count = 0;
        } reached;
        FramePace pace;
        // With class index 4 of 10 the bar runs 0..11 and shows 5; index 10 shows 10, the value
        // being capped at count.
        const auto draw = [&] {
            if (reached.cls.isEmpty())
                return;
            Bar1->setRange(0, reached.count + 1);
            Bar1->setValue(std::min(reached.index + 1, reached.count));
            Frame4->setTitle(QStringLiteral("正在对") + reached.cls + QStringLiteral("课时不平衡的课进行自动平衡……"));
            m_state.classes.currentName = reached.cls;
            LoadClassView(reached.cls);
        };
        DayBalancing run(
            db, [&](const QString& cls, int index, int count) { reached = {cls, index, count}; },
            [&] {
                // Each yield draws through the pace, lets a program end through, then throws if a
                // close was asked, unwinding out of run().
                pace.yield(draw);
                endIfProgramEnding();
                if (m_closeAsked)
                    throw BalancingClosed();
            });
        run.run();
        // What the balancing changed, measured: the lessons it moved and each
        // lesson it leaves against a rule.
        const RunDifference done = before.differenceTo(RunReading::read(db));
        leftBreaks = !done.ruleBreaks.empty();
        said = done.moved.empty() && !leftBreaks
                   ? kBalancedNothingText
                   : QStringLiteral("课时平衡完成，调整了%1节课。").arg(done.moved.size()) + done.movedNames()
                         + RunDifference::ruleBreakText(done.ruleBreaks);
    } catch (const RunRefused& e) {
        refused = e; // shown over the window as it stood, the frame gone
    } catch (const DbError& e) {
        Prompt::message(e.message(), PromptIcon::None);
    } catch (const ProgramEnding&) {
        ended = true; // the balancing ended at a yield: nothing more is shown
    } catch (const BalancingClosed&) {
        ended = true;
    }
    // The frame, bar and button are restored after any of the caught outcomes, before any message
    // is shown.
    Bar1->hide();
    Frame4->setTitle(QStringLiteral("友情提示"));
    Frame4->hide();
    Frame4->setGeometry(home);
    Command16->setEnabled(true);
    m_balancing = false;
    // The flag is read and cleared at once; a close asked for during the run closes the window now
    // and no result is shown.
    if (std::exchange(m_closeAsked, false)) {
        close();
        return;
    }
    if (refused) {
        ShowRunRefusal(*refused);
        return;
    }
    if (ended)
        return;
    // After a finished run the view is redrawn from the first class in the list.
    sj(0);
    if (!said.isEmpty())
        Prompt::message(said, leftBreaks ? PromptIcon::Warning : PromptIcon::Information, QStringLiteral("orvane"));
}

void frmzdtz::optimiseRules() {
    // A refusal is settled before any window opens.
    if (RunRefusedOverMarkerNames())
        return;
    WindowRegistry::showModal(QStringLiteral("frmxztj"));
    auto* jdt = qobject_cast<frmjdt*>(WindowRegistry::show(QStringLiteral("frmjdt")));
    if (!jdt)
        return;
    // The progress window is reused: its own controls are hidden and only its two bars are shown.
    for (QWidget* w : std::initializer_list<QWidget*>{jdt->Label2, jdt->Frame1, jdt->Frame2, jdt->Command1, jdt->Label1})
        w->hide();
    for (QWidget* w : {jdt->Bar, jdt->pb2})
        w->show();
    jdt->setWindowTitle(QStringLiteral("正在对不符合条件的课进行优化…"));
    jdt->repaint();
    jdt->zdyhtjxz();
    // When the program is ending, the progress window is neither unloaded nor the class redrawn.
    if (programEnding())
        return;
    WindowRegistry::unload(QStringLiteral("frmjdt"));
    // The class that was shown before the optimisation is drawn again.
    sj(m_state.classes.navPosition);
}

void frmzdtz::FillQueryCombos() {
    JetDb db = Session::db();
    const QueryComboValues v = ReadQueryComboValues(db);
    Combo15->clear();
    // Combo15 gets the teachers, for query 6; the four course boxes share one course list.
    Combo15->addItems(v.teachers);
    for (QComboBox* c : {Combo1, Combo8, Combo19, Combo11}) {
        c->clear();
        c->addItems(v.courses);
    }
    for (QComboBox* c : {Combo9, Combo21, Combo18})
        c->clear();
    // Only Combo9 gets 1; the loop adds 2 up to Mg->rows() - 1 to all three, so 9 grid rows give
    // entries up to 8.
    Combo9->addItem(QStringLiteral("1"));
    for (int i = 2; i <= Mg->rows() - 1; ++i)
        for (QComboBox* c : {Combo9, Combo21, Combo18})
            c->addItem(QString::number(i));
    // Index 1 is chosen in each of the three day-part boxes.
    for (QComboBox* c : {Combo13, Combo14, Combo17})
        c->setCurrentIndex(1);
    for (QComboBox* c : {Combo16, Combo12}) {
        c->clear();
        // The day boxes offer 1 up to Mg->cols() - 1.
        for (int i = 1; i <= Mg->cols() - 1; ++i)
            c->addItem(QString::number(i));
    }
}

void frmzdtz::runQuery(int query) {
    reportingDbErrors([&] {
        JetDb db = Session::db();
        const LoadedShapeValues& shape = m_state.loadedShape;
        // The period count is the sum of the three parts of the loaded shape, e.g. 4 + 4 + 2 = 10;
        // it bounds the period and count boxes.
        const int periods = shape.swkss + shape.xwkss + shape.wskss;
        const auto noneFound = [] { adjustNotice(QStringLiteral("不存在！！ ")); };
        // Queries 1 to 6 each read their own boxes; any other number does nothing.
        switch (query) {
        case 1: {
            const std::optional<int> period = boxNumber(Combo9, 1, periods);
            if (!period)
                return;
            const QStringList classes = ConflictQueries::courseAtPeriod(db, Combo8->currentText(), *period);
            if (classes.isEmpty())
                return noneFound();
            frmcxjg::showResult(classes, 1, true);
            return;
        }
        case 2: {
            // Zero is accepted as the count here and in query 3.
            const std::optional<int> n = boxNumber(Combo21, 0, periods);
            if (!n)
                return;
            const QStringList classes = ConflictQueries::courseAtLeast(db, Combo19->currentText(), *n);
            if (classes.isEmpty())
                return noneFound();
            frmcxjg::showResult(classes, 2, true);
            return;
        }
        case 3: {
            const std::optional<int> n = boxNumber(Combo18, 0, periods);
            // Query 3 shows its result window even when the result is empty.
            if (n)
                Frmcxjgjs::showResult(ConflictQueries::teacherMoreThan(db, *n));
            return;
        }
        case 4:
            Frmcxjgjs::showResult(ConflictQueries::teacherFreePart(db, DayPartPeriods(Combo14->currentText(), shape)));
            return;
        case 5: {
            // The day is bounded by shape.zskts rather than by the grid's columns.
            const std::optional<int> day = boxNumber(Combo12, 1, shape.zskts);
            if (!day)
                return;
            const QStringList classes = ConflictQueries::classCourseInPart(
                db, *day, DayPartPeriods(Combo13->currentText(), shape), Combo10->currentText());
            // The result window is loaded and filled even when nothing was found, then stays hidden.
            frmcxjg::showResult(classes, 2, !classes.isEmpty());
            if (classes.isEmpty())
                Prompt::message(QStringLiteral("没有这样的班！"));
            return;
        }
        case 6: {
            const std::optional<int> day = boxNumber(Combo16, 1, shape.zskts);
            if (day)
                Frmcxjgjs::showResult(ConflictQueries::teacherLessonsInPart(
                    db, Combo15->currentText(), *day, DayPartPeriods(Combo17->currentText(), shape)));
            return;
        }
        default:
            return;
        }
    });
}

void frmzdtz::spreadVenue() {
    // The four buttons stay disabled during the spread; the guard re-enables them on any way out,
    // the early return inside the loop included.
    const QList<QPushButton*> walk{Command1, Command2, Command3, Command4};
    for (QPushButton* b : walk)
        b->setEnabled(false);
    const auto enable = qScopeGuard([&walk] {
        for (QPushButton* b : walk)
            b->setEnabled(true);
    });
    reportingDbErrors([&] {
        JetDb db = Session::db();
        const QString course = Combo7->currentText();
        // The venue's lessons are rebuilt first; next walks through them once, in their order.
        const std::vector<VenueLesson> lessons = RebuildVenueTable(db, course);
        const QStringList classes = ReportNames::NavigationNames(db, NameKind::Class);
        size_t next = 0;
        const int periods = m_engine.cells().periods();
        const int days = m_engine.cells().days();
        // Target slots are walked from the last period and last day backwards, and each slot takes
        // the next lesson that still needs a move.
        for (int p = periods; p >= 1; --p)
            for (int d = days; d >= 1; --d) {
                // A lesson of a class outside the class list has no place to be drawn; a
                // lesson that no other lesson of the venue meets at its slot needs no move.
                while (next < lessons.size()
                       && (indexOfText(classes, lessons[next].cls) < 0
                           || !VenueSlotShared(db, course, lessons[next])))
                    ++next;
                // When no lesson is left, the spread ends.
                if (next >= lessons.size())
                    return;
                const VenueLesson& lesson = lessons[next];
                // A slot locked for the lesson's class is skipped without using up the lesson,
                // which then tries the next slot.
                if (orv::IsSlotLocked(db, lesson.cls, d, p))
                    continue;
                // The lesson's class is drawn and its current slot selected before the move, which
                // runs only if that lesson ended up picked.
                sj(int(indexOfText(classes, lesson.cls)));
                SelectLessonAt(lesson.day, lesson.period);
                if (m_engine.pickActive() && m_engine.pickedPeriod() == lesson.period
                    && m_engine.pickedDay() == lesson.day)
                    MovePickedLesson(d, p);
                // The lesson is used up whether or not the move happened.
                ++next;
            }
    });
}

} // namespace orv
