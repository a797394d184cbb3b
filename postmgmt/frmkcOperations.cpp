// Post-scheduling management: single lessons, the hand-over, the SQL
// console, the repair and the consistency check.
#include "core/BlankGrids.h"
#include "core/ChangeStamp.h"
#include "core/ErrorReport.h"
#include "core/NameForms.h"
#include "core/SchoolRoom.h"
#include "core/SchoolShape.h"
#include "core/Session.h"
#include "core/MarkerNames.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "platform/Prompt.h"
#include "platform/TextCompare.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowRegistry.h"
#include "postmgmt/ConsistencyCheck.h"
#include "postmgmt/LessonEdits.h"
#include "postmgmt/SqlConsole.h"
#include "timetable/TeacherHandover.h"
#include "timetable/TimetableWrites.h"
#include "postmgmt/TimetableRepair.h"
#include "postmgmt/frmkc.h"
#include "scheduling/NewRuleBreaks.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QTextEdit>

namespace orv {

namespace {
const QString kTitle = QStringLiteral("orvane");
const QString kHandoverTitle = QStringLiteral("换名");

bool holdsLesson(const QString& teacher) {
    return !teacher.isEmpty() && teacher != QLatin1String(" ") && teacher != SlotMarkers::kFree;
}

void fill(QComboBox* box, const QStringList& items) {
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(items.isEmpty() ? -1 : 0);
    box->setEditText(items.value(0));
}
} // namespace

void frmkc::addClicked() {
    reportingDbErrors([this] {
        const int p = Mg->row(), d = Mg->col();
        if (!m_engine.cells().contains(p, d))
            return;
        const TimetableCell& cell = m_engine.cells().at(p, d);
        const QString cls = m_engine.shownClass();
        const QString slot = cls + DayName(d) + "第" + QString::number(p);
        // Nothing is written before 确定: the class's second row at an occupied slot comes with the lesson.
        if (cell.teacher == QLatin1String(" ")) {
            // The empty lesson keeps the slot; a lesson beside it would leave the teacher table unmirrored.
            Prompt::message(slot + "节是空课，不能添加！请选其他的！", PromptIcon::Information, kTitle);
        } else if (holdsLesson(cell.teacher)) {
            if (!Prompt::question(slot + "节，已安排" + cell.teacher + "老师的" + cell.course + "。是否不考虑冲突继续添加？",
                                  PromptIcon::Information, kTitle))
                return;
            ShowAddLessonFrame(p, d, AddAt::BesideLesson);
        } else if (cell.lock == 10) {
            // The clerk's lock keeps the period free: told before anything is asked or written.
            Prompt::message(LockedCellText(cls, d, p), PromptIcon::Information, kTitle);
        } else if (Prompt::question("是否真的在" + slot + "节添加？", PromptIcon::Information, kTitle)) {
            ShowAddLessonFrame(p, d, AddAt::FreeCell);
        }
    });
}

void frmkc::ShowAddLessonFrame(int period, int day, AddAt at) {
    JetDb db = Session::db();
    m_addSlot = QPoint(period, day);
    m_addAt = at;
    Label8->setText("在" + m_engine.shownClass() + DayName(day) + "第" + QString::number(period) + "节添加");
    fill(Combo2, db.query("select kcm from rktmp group by kcm order by min(rowid)").columnTexts());
    fill(Combo1, ReportNames::NavigationNames(db, NameKind::Teacher));
    Frame4->show();
    Frame4->raise();
}

void frmkc::AddLesson() {
    reportingDbErrors([this] {
        JetDb db = Session::db();
        const QString cls = m_engine.shownClass();
        // A lesson added by hand is placed where the clerk puts it, rules or no.
        const NewRuleBreaks ruleBreaks(db);
        // Typed names are written in the form the school keeps names in.
        const EditOutcome out = orv::AddLesson(db, cls, NameForms::nameForm(Combo1->currentText()),
                                               NameForms::nameForm(Combo2->currentText()), m_addSlot.y(), m_addSlot.x(),
                                               m_addAt);
        if (!out.done()) {
            Prompt::message(out.text, PromptIcon::Information, out.title);
            if (out.keepFrame)
                return;
        }
        m_engine.load(db, cls);
        m_lockedChoice.reset();
        paintClass();
        Frame4->hide();
        ruleBreaks.tellSince(db);
    });
}

bool frmkc::chooseLockedLesson(int p, int d) {
    const auto lockedLesson = [this, p, d] {
        if (!m_engine.cells().contains(p, d))
            return false;
        const TimetableCell& cell = m_engine.cells().at(p, d);
        return cell.hasRow && cell.lock != 0 && holdsLesson(cell.teacher);
    };
    if (!lockedLesson())
        return false;
    redrawClass(); // an earlier pick ends; the cell as another window may have left it
    if (!lockedLesson())
        return true;
    m_lockedChoice = QPoint(d, p);
    Frame4->hide();
    Mg->setCell(p, d);
    const TimetableCell& cell = m_engine.cells().at(p, d);
    Label4->setText("您选中的是" + m_engine.shownClass() + DayName(d) + "第" + QString::number(p) + "节，"
                    + cell.teacher + "的" + cell.course + "课。");
    Prompt::message(QStringLiteral("这节课已被锁定，不能参加对调，可以删除。可以按住CTRL单击解锁！！"),
                    PromptIcon::Information, kTitle);
    return true;
}

void frmkc::deleteClicked() {
    reportingDbErrors([this] {
        const QString title = QStringLiteral("ORVANE");
        if (!m_engine.pickActive() && !m_lockedChoice) {
            Prompt::message(QStringLiteral("您还没有选择要删除的课程！请双击选择！"), PromptIcon::Information, title);
            return;
        }
        // A locked lesson chosen for 删除 is the one deleted, wherever the grid's cell went since.
        const int p = m_lockedChoice ? m_lockedChoice->y() : Mg->row();
        const int d = m_lockedChoice ? m_lockedChoice->x() : Mg->col();
        if (!m_engine.cells().contains(p, d))
            return;
        const TimetableCell cell = m_engine.cells().at(p, d);
        const QString cls = m_engine.shownClass();
        if (!holdsLesson(cell.teacher)) {
            Prompt::message(QStringLiteral("这儿没有老师的课，不能删除！请双击选择要删除的课！"), PromptIcon::Information,
                            title);
            return;
        }
        // A locked lesson goes with its lock: the clerk is told before he answers.
        const QString locked = cell.lock != 0 ? QStringLiteral("这节课已被锁定，删除后这一节不再锁定。") : QString();
        JetDb db = Session::db();
        if (HandWriteRefusedOverMarkerNames(db))
            return;
        // The combined class it parts is named first.
        QStringList question{DeletePartsCombined(db, cls, cell.teacher, d, p)};
        question.removeAll(QString());
        question << "你真的要删除" + cls + DayName(d) + "第" + QString::number(p) + "节，" + cell.teacher + "的"
                        + cell.course + "课？" + locked;
        if (!Prompt::question(question.join(u'\n'), PromptIcon::Information, title))
            return;
        const EditOutcome out = DeleteLesson(db, cell.teacher, cls, cell.course, d, p);
        if (!out.done())
            Prompt::message(out.text, PromptIcon::Information, out.title);
        m_engine.load(db, cls); // the pick is gone with the lesson, and so is its hint
        m_lockedChoice.reset();
        Label4->setText(kDrawHint);
        paintClass();
    });
}

void frmkc::ShowHandoverFrame() {
    reportingDbErrors([this] {
        JetDb db = Session::db();
        const QStringList teachers = ReportNames::NavigationNames(db, NameKind::Teacher);
        Frame5->show();
        Frame5->raise();
        m_typedBoxes.clear(); // the frame is filled afresh
        fill(Combo3, teachers);
        fill(Combo5, teachers);
        fillClassesOfTeacher();
    });
}

void frmkc::fillClassesOfTeacher() {
    reportingDbErrors([this] {
        JetDb db = Session::db();
        fillHandoverBox(Combo6, db.query("select bjm from rkqk where jsm=? group by bjm order by bjm collate PINYIN",
                              {Combo3->currentText()})
                         .columnTexts());
        fillCoursesOfClass();
    });
}

void frmkc::fillCoursesOfClass() {
    reportingDbErrors([this] {
        JetDb db = Session::db();
        fillHandoverBox(Combo4, db.query("select kcm from rkqk where jsm=? and bjm=? group by kcm order by min(rowid)",
                              {Combo3->currentText(), Combo6->currentText()})
                         .columnTexts());
        fitHandoverBoxes();
    });
}

void frmkc::fillHandoverBox(QComboBox* box, const QStringList& items) {
    const QString typed = m_typedBoxes.contains(box) ? box->currentText() : QString();
    fill(box, items);
    if (!typed.isEmpty())
        box->setEditText(typed);
}

bool frmkc::CheckRenameConflict() {
    bool free = false;
    reportingDbErrors([&] {
        JetDb db = Session::db();
        const auto conflict = RenameConflict(db, {Combo3->currentText(), Combo6->currentText(), Combo4->currentText(),
                                                  NameForms::nameForm(Combo5->currentText())});
        if (conflict)
            Prompt::message(*conflict, PromptIcon::Information, kHandoverTitle);
        free = !conflict;
    });
    return free;
}

void frmkc::RenameTeacherAssignment() {
    const Handover h{Combo3->currentText(), Combo6->currentText(), Combo4->currentText(),
                     NameForms::nameForm(Combo5->currentText())};
    if (sameText(h.newTeacher, h.teacher)) { // the database reads both as one teacher
        Prompt::message(QStringLiteral("同一个老师，不需更换！请选其他老师！"), PromptIcon::Information, kHandoverTitle);
        return;
    }
    if (h.newTeacher.isEmpty()) {
        Prompt::message(QStringLiteral("请输入新教师姓名！"), PromptIcon::Information, kHandoverTitle);
        Combo5->setFocus();
        return;
    }
    if (const auto marker = NameForms::markerRefusal(QStringLiteral("新教师姓名"), h.newTeacher)) {
        Prompt::message(*marker + QStringLiteral("！"), PromptIcon::Information, kHandoverTitle);
        Combo5->setFocus();
        return;
    }
    // A new teacher the roll cannot take is refused before the question; a
    // combined class the hand-over parts is named in it.
    QStringList question;
    std::optional<QString> refused;
    bool read = false;
    reportingDbErrors([&] {
        JetDb db = Session::db();
        refused = SchoolRoom::teacherRefusal(db, h.newTeacher);
        if (!refused) {
            question = HandoverPartsCombined(db, h);
            // Classes combined on purpose still take one course at a time.
            if (Check1->isChecked())
                question << HandoverMixesCourses(db, h);
        }
        read = true;
    });
    if (!read)
        return;
    if (refused) {
        Prompt::message(*refused, PromptIcon::Information, kHandoverTitle);
        Combo5->setFocus();
        return;
    }
    question << "是否真的把" + h.teacher + "老师" + h.cls + "的" + h.course + "给" + h.newTeacher + "上？";
    if (!Prompt::question(question.join(u'\n'), PromptIcon::Information, kHandoverTitle)) {
        Frame5->hide();
        return;
    }
    reportingDbErrors([&] {
        JetDb db = Session::db();
        // The lessons handed over stay where they stand, where the new
        // teacher's rules may refuse them.
        const NewRuleBreaks ruleBreaks(db);
        if (const auto refusal = orv::RenameTeacherAssignment(db, h, Check1->isChecked())) {
            Prompt::message(refusal->text, PromptIcon::Information, refusal->title);
            return;
        }
        refresh();
        Frame5->hide();
        Prompt::message(QStringLiteral("换名成功!") + ruleBreaks.textSince(db), PromptIcon::Information, kHandoverTitle);
        logo(db, h.teacher, h.cls);
        logo(db, h.newTeacher, h.cls);
    });
}

void frmkc::runStatement() {
    if (!Prompt::question(QStringLiteral("是否真的执行这一条SQL语句？"), PromptIcon::Information, kTitle))
        return;
    try {
        JetDb db = Session::db();
        if (const auto failure = RunConsoleStatement(db, Text1->toPlainText()))
            Prompt::message(*failure, PromptIcon::Critical, kTitle);
    } catch (const DbError& e) {
        reportDbError(e.message());
    }
    refresh();
}

void frmkc::repairClicked() {
    // The question names the marks the repair drops (the lock of a lesson it
    // frees), so the clerk hears of them before anything is written.
    std::optional<RepairPreview> preview;
    bool read = false;
    reportingDbErrors([&] {
        JetDb db = Session::db();
        if (const std::optional<SchoolShape> shape = SchoolShape::read(db))
            preview = PreviewRepair(db, shape->periodsPerDay(), shape->days());
        read = true;
    });
    if (!read)
        return;
    QString question = QStringLiteral("如果数据库没问题，请尽量不要使用这个操作！");
    if (const QStringList drops = preview ? preview->drops : QStringList(); !drops.isEmpty())
        question += QStringLiteral("\n修复后下边%1项不再保留：\n").arg(drops.size()) + drops.join(QLatin1Char('\n'))
                    + QLatin1Char('\n');
    if (!Prompt::question(question + QStringLiteral("是否真的要修复？"), PromptIcon::Information, kTitle))
        return;
    reportingDbErrors([&] {
        JetDb db = Session::db();
        const std::optional<SchoolShape> shape = SchoolShape::read(db);
        if (!shape) {
            Prompt::message(noSchoolSettingsText(), PromptIcon::Information, kTitle);
            return;
        }
        showCheckProgress(true);
        // The answered question is gone: the window is drawn whole, its bar
        // at the start, before the repair holds the thread.
        repaint();
        // Where the preview wrote nothing and the file is as it was, its report stands.
        const auto progress = [this](int done, int total) { showProgress(done, total); };
        const RepairCounts counts = preview ? RepairAfterPreview(db, *preview, shape->periodsPerDay(), shape->days(), progress)
                                            : RepairTimetables(db, shape->periodsPerDay(), shape->days(), progress);
        showCheckProgress(false);
        refresh();
        Prompt::message(counts.summary(), PromptIcon::Information, kTitle);
    });
    showCheckProgress(false);
}

void frmkc::CheckTimetableConsistency() {
    reportingDbErrors([this] {
        JetDb db = Session::db();
        showCheckProgress(true);
        const ConsistencyFindings found =
            orv::CheckTimetableConsistency(db, Mg->rows() - 1, Mg->cols() - 1, [this](int done, int total) {
                // Adjustment by teacher, where open, is redrawn as the check
                // goes: once a hundredth, as a thousand classes would ask a
                // thousand redraws of a whole window.
                if (showProgress(done, total))
                    if (QWidget* byTeacher = WindowRegistry::loaded(QStringLiteral("frmsdtz")))
                        byTeacher->repaint();
            });
        showCheckProgress(false);
        for (const QString& message : found.messages())
            Prompt::message(message);
        Prompt::message(found.closingText(), PromptIcon::Information, kTitle);
    });
    showCheckProgress(false);
}

bool frmkc::showProgress(int done, int total) {
    Bar1->setRange(0, total);
    // The bar draws itself at once where its picture changes (its percentage
    // or a step of its length), and only there.
    Bar1->setValue(done);
    return total > 0 && (done == total || done * 100 / total != (done - 1) * 100 / total);
}

void frmkc::showCheckProgress(bool shown) {
    if (shown)
        Bar1->setValue(0);
    Bar1->setVisible(shown);
    Label7->setVisible(!shown);
}

} // namespace orv
