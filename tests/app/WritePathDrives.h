#pragma once
// The clerk's hands for the write-path table: the school and prompt a path
// is given, and the window and server steps the paths are made of.
#include "adjust/AdjustWindows.h"
#include "adjust/ConflictResolution.h"
#include "adjust/frmsdtz.h"
#include "adjust/frmzdtz.h"
#include "app/imports/frmdrzkb1.h"
#include "app/MenuActions.h"
#include "app/editors/BoundListEditor.h"
#include "app/editors/Frmrkxx.h"
#include "app/editors/MatrixEditor.h"
#include "app/editors/frmrkqk.h"
#include "app/imports/AssignmentImportWindow.h"
#include "app/orvane.h"
#include "core/ClerkMarks.h"
#include "core/GradeList.h"
#include "core/DesktopShell.h"
#include "core/ExchangeWorkbook.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "core/Session.h"
#include "manual/Frmrsdpk.h"
#include "manual/frmsdpk.h"
#include "netserver/RequestDispatcher.h"
#include "netserver/ServerTexts.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowRegistry.h"
#include "platform/workbook/Workbook.h"
#include "postmgmt/frmkc.h"
#include "reports/MasterTimetableOutputs.h"
#include "scheduling/run/ClassResetDialog.h"
#include "scheduling/run/frmjdt.h"
#include "tests/support/MarkedSchool.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/WindowHelpers.h"
#include "tests/support/WindowSettings.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <optional>


namespace orv::test {


using MarkKind = ClerkMarks::Kind;

// What a path is given: the school, its database, the prompt and the marks
// before it ran. `setByHand` are the marks the clerk set himself before the
// write the path drives (a ban in the rule editor, a count typed into a
// matrix): his own, whether that write then goes or is refused.
struct Drive {
    MarkedSchool& school;
    JetDb db;
    ScriptedPrompt& prompt;
    const ClerkMarks& before;
    QStringList setByHand{};
};
// Drives the path; answers the differences it may leave, as ClerkMarks names them.
using Path = std::function<QStringList(Drive&)>;

inline QStringList texts(const QList<ClerkMarks::Difference>& diffs) {
    QStringList out;
    for (const ClerkMarks::Difference& d : diffs)
        out << d.text();
    return out;
}

// Called once the clerk has set his marks by hand, before the write the path
// drives: the differences so far are his, and are returned.
inline QStringList markSetByHand(Drive& s) {
    s.setByHand = texts(s.before.changesTo(ClerkMarks::read(s.db)));
    return s.setByHand;
}

// Lost marks as ClerkMarks orders its differences.
inline QStringList sortedLost(QList<ClerkMarks::Difference> out) {
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.name < b.name;
    });
    return texts(out);
}

// The marks of some kinds the earlier reading held (of one owner, or at one
// day), as lost.
inline QStringList lost(const ClerkMarks& marks, std::initializer_list<MarkKind> kinds, const QString& owner = {}, int day = 0) {
    QList<ClerkMarks::Difference> out;
    for (MarkKind kind : kinds)
        for (const ClerkMarks::Mark& m : marks.marks(kind))
            if ((owner.isEmpty() || m.owner == owner) && (day == 0 || m.day == day))
                out << ClerkMarks::Difference{kind, true, m.name};
    return sortedLost(out);
}

inline void clickCell(TimetableGrid* g, int r, int c, Qt::KeyboardModifiers keys = {}, Qt::MouseButton button = Qt::LeftButton) {
    g->setCell(r, c);
    QTest::mouseClick(g->viewport(), button, keys, cellCentre(g, r, c));
}

// The first locked lesson of a class as (period, day).
inline QPair<int, int> lockedLesson(JetDb& db, const QString& cls) {
    const Recordset rs = db.query("select jc,xq from bjkb where bjm=? and zt=1 and jsm not in ('null',' ') order by xq,jc", {cls});
    return {rs.row(0)[0].toInt(), rs.row(0)[1].toInt()};
}

// 排后管理 showing a class.
inline frmkc* managementWindow(const QString& cls) {
    auto* w = WindowRegistry::get<frmkc>("frmkc");
    w->show();
    const int row = int(listTexts(w->List1).indexOf(cls));
    w->List1->setCurrentRow(row);
    emit w->List1->itemClicked(w->List1->item(row));
    return w;
}

// Nothing when the window draws the reserved period locked.
inline QStringList reservedPeriodDrawn(frmkc* w, const ClerkMarks::Mark& reserved) {
    return w->engine().cells().at(reserved.period, reserved.day).lock ? QStringList()
                                                                     : QStringList("drawn unlocked: " + reserved.name);
}

// Picks the first unlocked lesson of the shown class.
template <class Window>
inline void pickAnyLesson(Window* w) {
    TimetableCells& cells = w->engine().cells();
    for (int p = 1; p <= cells.periods(); ++p)
        for (int d = 1; d <= cells.days(); ++d)
            if (cells.at(p, d).holdsLesson() && !cells.at(p, d).lock) {
                doubleClickCell(w->Mg, p, d);
                return;
            }
}

// Picks an unlocked lesson of the shown class and exchanges it with a lesson
// the engine offers (another teacher's or the same one's), then exchanges the
// two back; `yes` answers each swap's questions. False when no lesson of the
// class has a target.
template <class Window>
inline bool swapThereAndBack(Window* w, const std::function<void()>& answers) {
    TimetableCells& cells = w->engine().cells();
    for (int p = 1; p <= cells.periods(); ++p)
        for (int d = 1; d <= cells.days(); ++d) {
            if (!cells.at(p, d).holdsLesson() || cells.at(p, d).lock)
                continue;
            doubleClickCell(w->Mg, p, d);
            if (!w->engine().pickActive())
                continue;
            for (int tp = 1; tp <= cells.periods(); ++tp)
                for (int td = 1; td <= cells.days(); ++td) {
                    const TimetableCell& t = cells.at(tp, td);
                    if ((t.swapState != 20 && t.swapState != 30) || t.reasonCode != 0 || t.rulesRefusePick
                        || t.rulesRefuseHere)
                        continue;
                    if (t.teacher == cells.at(p, d).teacher && t.course == cells.at(p, d).course)
                        continue; // the same lesson: nothing to exchange
                    answers();
                    clickCell(w->Mg, tp, td);
                    doubleClickCell(w->Mg, tp, td);
                    if (!w->engine().pickActive())
                        return false;
                    answers();
                    clickCell(w->Mg, p, d);
                    return true;
                }
        }
    return false;
}

// Every question the prompt was asked, one after the other.
inline QString questionsAsked(ScriptedPrompt& prompt) {
    QStringList out;
    for (const Shown& shown : prompt.shown())
        if (shown.kind == Shown::Question)
            out << shown.text;
    return out.join(u'\n');
}

// 按班手动排课 showing a class, its right-click menu choosing `choice`.
inline frmsdpk* manualWindow(const QString& cls, const QString& choice) {
    auto* w = WindowRegistry::get<frmsdpk>("frmsdpk");
    w->show();
    w->List3->clear();
    const int row = int(listTexts(w->List2).indexOf(cls));
    w->List2->setCurrentRow(row);
    emit w->List2->itemClicked(w->List2->item(row));
    frmsdpk::popupRunner = [choice](QMenu* m) -> QAction* {
        for (QAction* a : m->actions())
            if (a->objectName() == choice) {
                a->trigger();
                return a;
            }
        return nullptr;
    };
    return w;
}

// A list editor's 修改 of its current record as it stands, then 关闭.
inline QStringList modifyUnchanged(const char* editor) {
    auto* w = WindowRegistry::get<QWidget>(editor);
    w->show();
    QTest::mouseClick(w->findChild<QPushButton*>("Command3"), Qt::LeftButton);
    QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    settleDeletes();
    return {};
}

// A list editor showing, its current row the first whose `field` reads `text`.
inline BoundListEditor* listEditorAt(const char* editor, const QString& field, const QString& text) {
    auto* w = WindowRegistry::get<BoundListEditor>(editor);
    w->show();
    for (int r = 0; r < w->rowCount(); ++r)
        if (w->value(r, field).toString() == text) {
            w->selectRow(r);
            break;
        }
    return w;
}

inline void press(QWidget* w, const char* button) {
    QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton);
    settleDeletes();
}

// A list editor's 添加 of a row typed into its boxes (by object name), stored by 关闭.
inline void addListRow(const char* editor, const QList<QPair<const char*, QString>>& boxes) {
    auto* w = WindowRegistry::get<BoundListEditor>(editor);
    w->show();
    press(w, "Command4");
    for (const auto& [box, text] : boxes) {
        if (auto* line = w->findChild<QLineEdit*>(box))
            line->setText(text);
        else
            w->findChild<QComboBox*>(box)->setCurrentText(text);
    }
    press(w, "Command1");
}

// The classes holding the lesson marks.
inline QStringList markedClasses(const SchoolMarks& m) { return {m.lockedClass, m.reservedClass, m.emptyClass, m.sharedClass}; }

// Nothing when the query counts `rows`, else what it counts.
inline QStringList rowsLeft(JetDb& db, const QString& count, const QVariantList& params, int rows) {
    const int n = db.scalar(count, params).toInt();
    return n == rows ? QStringList() : QStringList(QString("%1 rows").arg(n));
}

// 调课 showing a class.
inline frmzdtz* byClassWindow(const QString& cls) {
    auto* w = WindowRegistry::get<frmzdtz>("frmzdtz");
    w->show();
    w->sj(frmzdtz::fh(cls));
    return w;
}

// A 课程调动 of a class's course (its earliest lesson, as the window takes
// it) to a slot where a teacher is busy, refused with one of `reasons`, and
// the window clears the conflict by shifting lessons of other classes: the
// picked teacher's at the target (10: a free cell; 20: another lesson), the
// target teacher's at the pick (30), or both (40).
struct CourseMove {
    QString cls, course, teacher;
    int day = 0, period = 0;
};
// `found`, when given, gets the shifts the move makes.
inline std::optional<CourseMove> resolvableCourseMove(JetDb& db, const QStringList& classes, const QList<int>& reasons,
                                                      Resolution* found = nullptr) {
    for (const QString& cls : classes) {
        frmzdtz* w = byClassWindow(cls);
        const TimetableCells& cells = w->engine().cells();
        QStringList seen;
        for (int p = 1; p <= cells.periods(); ++p)
            for (int d = 1; d <= cells.days(); ++d) {
                const TimetableCell picked = cells.at(p, d);
                if (!picked.hasRow || seen.contains(picked.course))
                    continue;
                seen << picked.course; // later lessons of the course are not the one the window moves
                if (!picked.holdsLesson() || picked.lock)
                    continue;
                w->SelectLessonAt(d, p);
                if (!w->engine().pickActive())
                    continue;
                for (int tp = 1; tp <= cells.periods(); ++tp)
                    for (int td = 1; td <= cells.days(); ++td) {
                        const TimetableCell& t = cells.at(tp, td);
                        if (t.lock || !reasons.contains(t.reasonCode) || !(t.holdsLesson() || t.teacher == SlotMarkers::kFree))
                            continue;
                        const Resolution r =
                            ResolveConflict(db, t.reasonCode, ConflictSlots{p, d, tp, td, picked.teacher, t.teacher});
                        if (r.state > 0) {
                            if (found)
                                *found = r;
                            return CourseMove{cls, picked.course, picked.teacher, td, tp};
                        }
                    }
            }
    }
    return std::nullopt;
}

// 调课's 课程调动 as the clerk types it, the question answered `yes`.
inline void moveCourse(const CourseMove& m, ScriptedPrompt& prompt, bool yes) {
    frmzdtz* w = byClassWindow(m.cls);
    w->Combo1->setEditText(m.course);
    w->Combo2->setEditText(QString::number(m.day));
    w->Combo3->setEditText(QString::number(m.period));
    yes ? prompt.answerYes() : prompt.answerNo();
    w->Command6->click();
}

// Nothing when the class's teacher at the slot is `teacher`, else who stands there.
inline QStringList teacherAt(JetDb& db, const QString& cls, int day, int period, const QString& teacher) {
    const QString at = db.scalar("select jsm from bjkb where bjm=? and xq=? and jc=?", {cls, day, period}).toString();
    return at == teacher ? QStringList() : QStringList(QString("%1 at 星期%2第%3节").arg(at).arg(day).arg(period));
}

// 课程调动 of a move resolvableCourseMove finds among the marked classes, the
// question answered `yes`: nothing when the lesson stands where it was sent
// (or, on 否, does not).
inline QStringList moveCourseResolved(Drive& s, const QList<int>& reasons, bool yes) {
    const std::optional<CourseMove> m = resolvableCourseMove(s.db, markedClasses(s.school.marks), reasons);
    if (!m)
        return QStringList("no move to resolve");
    moveCourse(*m, s.prompt, yes);
    const QStringList moved = teacherAt(s.db, m->cls, m->day, m->period, m->teacher);
    if (yes)
        return moved;
    return moved.isEmpty() ? QStringList("moved on 否") : QStringList();
}

// Nothing when the last message the program showed starts with `text`, else that message.
inline QStringList lastMessageStarts(ScriptedPrompt& prompt, const QString& text) {
    for (qsizetype i = prompt.shown().size() - 1; i >= 0; --i)
        if (prompt.shown()[i].kind == Shown::Message)
            return prompt.shown()[i].text.startsWith(text) ? QStringList() : QStringList(prompt.shown()[i].text);
    return QStringList("no message");
}

// The lessons of a class's first assignment freed back to the lessons left
// (what a run or a delete leaves behind for the placements to take up).
struct FreedLessons {
    QString teacher, course;
    int day = 0, period = 0; // where the first of them stood
};
inline FreedLessons freeFirstCourse(JetDb& db, const QString& cls) {
    const QVariantList a = db.query("select jsm,kcm from rkqk where bjm=? order by rowid", {cls}).row(0);
    const QVariantList params{cls, a[0], a[1]};
    const QVariantList first =
        db.query("select xq,jc from bjkb where bjm=? and jsm=? and kcm=? order by xq,jc", params).row(0);
    const int freed = db.exec("update bjkb set jsm='null', kcm=' ', zt=0 where bjm=? and jsm=? and kcm=?", params);
    db.exec("update jskb set bjm='null', kcm=' ', zt=0 where bjm=? and jsm=? and kcm=?", params);
    db.exec("update rktmp set kss=kss+? where rowid=(select rowid from rktmp where bjm=? and jsm=? and kcm=?"
            " order by rowid limit 1)",
            QVariantList{freed} + params);
    return {a[0].toString(), a[1].toString(), first[0].toInt(), first[1].toInt()};
}

// 按人手动排课 open, its course, day and period boxes set to where a freed
// lesson stood and `teacher` its one chosen teacher: 确定 places it back.
inline Frmrsdpk* teacherPlacementWindow(const FreedLessons& freed, const QString& teacher) {
    auto* w = WindowRegistry::get<Frmrsdpk>("Frmrsdpk");
    w->show();
    w->Combo1->setCurrentText(freed.course);
    w->Combo2->setCurrentText(QString::number(freed.day));
    w->Combo3->setCurrentText(QString::number(freed.period));
    w->List3->clear();
    w->List3->addItem(teacher);
    return w;
}

// Nothing when the freed lesson's teacher stands in its old cell again.
inline QStringList placedAt(JetDb& db, const QString& cls, const FreedLessons& freed) {
    const QString teacher =
        db.scalar("select jsm from bjkb where bjm=? and xq=? and jc=?", {cls, freed.day, freed.period}).toString();
    return teacher == freed.teacher ? QStringList() : QStringList("not placed back: " + teacher);
}

// A matrix editor's cell (row and column by their heads; the first cell
// where a head is empty) typed over, ended with Enter, 是 to its question.
// Returns what the cell showed before.
inline QString typeIntoMatrix(Drive& s, const char* editor, const QString& rowHead, const QString& columnHead,
                              const std::function<QString(const QString&)>& typed) {
    auto* w = WindowRegistry::get<MatrixEditor>(editor);
    w->show();
    int r = 1, c = 1;
    for (int i = 1; !rowHead.isEmpty() && i < w->Mg->rows(); ++i)
        if (w->Mg->textMatrix(i, 0) == rowHead)
            r = i;
    for (int i = 1; !columnHead.isEmpty() && i < w->Mg->cols(); ++i)
        if (w->Mg->textMatrix(0, i) == columnHead)
            c = i;
    doubleClickCell(w->Mg, r, c);
    const QString shown = w->Mg->textMatrix(r, c);
    w->Text1->setText(typed(shown));
    s.prompt.answerYes();
    QTest::keyClick(w->Text1, Qt::Key_Return);
    return shown;
}

// A matrix editor's first cell typed again as it stands, ended with Enter.
inline QStringList typeCountAgain(Drive& s, const char* editor) {
    const QString shown = typeIntoMatrix(s, editor, {}, {}, [](const QString& t) { return t; });
    return shown.isEmpty() ? QStringList("an empty first cell") : QStringList();
}

// A class's first lesson, locked or not, as the server's requests name it.
struct ServedLesson {
    QString cls, teacher, course;
    int period = 0, day = 0;
    // The fields of pdel and psuo: class, course, teacher, period, day.
    QStringList fields() const { return {cls, course, teacher, QString::number(period), QString::number(day)}; }
    QString lockName() const { return LessonLockName(cls, day, period, teacher, course); }
};
inline ServedLesson firstLesson(JetDb& db, const QString& cls, bool locked) {
    const QVariantList l = db.query("select jsm,kcm,jc,xq from bjkb where bjm=? and zt=? and jsm not in ('null',' ')"
                                    " order by xq,jc",
                                    {cls, locked ? 1 : 0})
                               .row(0);
    return {cls, l[0].toString(), l[1].toString(), l[2].toInt(), l[3].toInt()};
}

// The server's answer to a request.
inline QString ask(JetDb& db, const QString& word, const QStringList& fields) {
    return RequestDispatcher::serve(db, {word, fields}).payload;
}

// 排课 in a mode (Option1 .. Option4), 继续, then No to the hand-over and
// to the wall of timetables.
inline void runScheduling(QRadioButton* frmjdt::*mode, ScriptedPrompt& prompt) {
    auto* w = WindowRegistry::get<frmjdt>("frmjdt");
    w->show();
    (w->*mode)->click();
    prompt.answerNo(); // no hand-over
    prompt.answerNo(); // no wall
    w->Command1->click();
    settleDeletes();
}

// 删除部分班级重排 of one class.
inline void resetClass(const QString& cls, ScriptedPrompt& prompt, bool namesLocks) {
    prompt.onDialog([cls](QDialog* dlg) {
        auto* d = qobject_cast<ClassResetDialog*>(dlg);
        d->List2->setCurrentRow(int(listTexts(d->List2).indexOf(cls)));
        d->Command2->click();
        d->Command1->click();
        return int(QDialog::Accepted);
    });
    if (namesLocks)
        prompt.answerYes();
    runScheduling(&frmjdt::Option3, prompt);
}

// The marked school's combined class (合班): its mark, and its classes in
// their order, the first whose lesson there is unlocked first.
struct CombinedMark {
    ClerkMarks::Mark mark;
    QStringList classes;
    QString shown; // a class whose lesson of it can be picked
};
inline CombinedMark combinedMark(Drive& s) {
    CombinedMark c{s.before.marks(MarkKind::CombinedClass).value(0), {}, {}};
    const QVariantList slot{c.mark.owner, c.mark.day, c.mark.period};
    c.classes = s.db.query("select b.bjm from bjkb b join bjgl g on g.bjm=b.bjm where b.jsm=? and b.xq=? and b.jc=?"
                           " order by g.rowid", slot).columnTexts();
    c.shown = s.db.scalar("select b.bjm from bjkb b join bjgl g on g.bjm=b.bjm where b.jsm=? and b.xq=? and b.jc=?"
                          " and ifnull(b.zt,0)=0 order by g.rowid", slot).toString();
    return c;
}

// Picks the combined lesson in a window showing c.shown and moves it into the
// first free cell the engine offers with no rule against it, the question
// answered `yes` (then 否 to the lock question of a window that asks one,
// `lockQuestion`). Nothing when the question
// named the combined class first, exactly, else what went wrong.
template <class Window>
inline QStringList moveCombinedLesson(Window* w, Drive& s, const CombinedMark& c, bool yes, bool lockQuestion = false) {
    const int p = c.mark.period, d = c.mark.day;
    doubleClickCell(w->Mg, p, d);
    if (!w->engine().pickActive())
        return QStringList("not picked");
    const TimetableCells& cells = w->engine().cells();
    for (int tp = 1; tp <= cells.periods(); ++tp)
        for (int td = 1; td <= cells.days(); ++td) {
            const TimetableCell& t = cells.at(tp, td);
            if (t.swapState != 10 || t.lock || t.rulesRefusePick || t.rulesRefuseHere)
                continue;
            const TimetableCell& picked = cells.at(p, d);
            const QString asked = "这节课是" + c.classes.join("、") + "的合班课，调动后不再合班。\r\n您是否真的将：“"
                                  + c.shown + DayName(d) + "第" + QString::number(p) + "节" + picked.teacher
                                  + "的" + picked.course + "课。”\r\n调到" + DayName(td) + "第"
                                  + QString::number(tp) + "节?";
            yes ? s.prompt.answerYes() : s.prompt.answerNo();
            if (yes && lockQuestion)
                s.prompt.answerNo();
            clickCell(w->Mg, tp, td);
            const QString questions = questionsAsked(s.prompt);
            return questions.startsWith(asked) ? QStringList() : QStringList("asked: " + questions);
        }
    return QStringList("no move offered");
}

// 导入总课表 of the school's own 总课表 as 导出 wrote it, changed by `edit`
// first; the school settings kept, every sheet ticked, each question
// answered as queued before.
inline void importMasterTimetable(Drive& s, const std::function<void(Worksheet&)>& edit = {}) {
    s.school.folder.makeWorkbooks();
    orvane main;
    s.school.use(); // the main window opens on the demonstration school
    DesktopShell::setOpenHandler([](const QUrl&) { return true; });
    ExportMasterTimetable({}, nullptr);
    DesktopShell::setOpenHandler({});
    if (edit) {
        Workbook book = Workbook::load(ExchangeWorkbook::path());
        edit(book.sheet("总课表"));
        book.save();
    }
    auto* w = qobject_cast<frmdrzkb1*>(WindowRegistry::show("frmdrzkb1"));
    s.prompt.onDialog([](QDialog*) { return int(QDialog::Accepted); });
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    for (QCheckBox* box : w->Check1)
        box->setChecked(true);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    settleDeletes();
}

// The course cell (row, column) of a class's day and period in an exported
// 总课表; the teacher's is the row below.
inline QPair<int, int> masterCell(const Worksheet& sheet, const QString& cls, int day, int period) {
    int seen = 0, column = 0;
    sheet.forEachCellInRow(3, [&](int c, const Cell& cell) {
        if (column == 0 && cell.text() == cls && ++seen == day)
            column = c;
    });
    return {2 * period + 2, column};
}

// Moves a lesson (course and teacher cells) of a 总课表 from one cell to another.
inline void moveInSheet(Worksheet& sheet, QPair<int, int> from, QPair<int, int> to) {
    for (int r = 0; r < 2; ++r) {
        sheet.setValue(to.first + r, to.second, sheet.text(from.first + r, from.second));
        sheet.setValue(from.first + r, from.second, QVariant());
    }
}

// What a write path left unnamed: every mark the ledger lost since the path
// began must stand in a question asked before the message starting with
// `done` (the write's), and that message must come; a path that writes with
// no message after it (an empty `done`) counts every question. `meant` are
// the marks the path drops by its very meaning (a count the clerk typed
// over, a lock that goes with its lesson to another teacher). Empty when all
// is named.
inline QStringList lostUnnamedBefore(Drive& s, const QString& done, const QStringList& meant = {}) {
    QString asked;
    bool written = done.isEmpty();
    for (const Shown& shown : s.prompt.shown()) {
        if (!done.isEmpty() && shown.kind == Shown::Message && shown.text.startsWith(done)) {
            written = true;
            break;
        }
        if (shown.kind == Shown::Question)
            asked += shown.text + u'\n';
    }
    if (!written)
        return {"not written: " + s.prompt.lastText()};
    QStringList unnamed;
    for (const ClerkMarks::Difference& d : s.before.changesTo(ClerkMarks::read(s.db)))
        if (d.lost && !asked.contains(d.name) && !meant.contains(d.name))
            unnamed << d.name;
    return unnamed.isEmpty() ? QStringList() : QStringList("not named before the write: " + unnamed.join("、"));
}

// The first lesson of a class's first assignment of at least two lessons,
// its course taught by it alone, none of them locked.
inline FreedLessons oneOfSeveralLessons(JetDb& db, const QString& cls) {
    const QVariantList a = db.query(
        "select r.jsm,r.kcm from rkqk r where r.bjm=? and r.kss>1 and r.jsm<>' '"
        " and (select count(*) from rkqk o where o.bjm=r.bjm and o.kcm=r.kcm)=1"
        " and not exists (select 1 from bjkb b where b.bjm=r.bjm and b.jsm=r.jsm and b.kcm=r.kcm and b.zt<>0)"
        " order by r.rowid", {cls}).row(0);
    const QVariantList at =
        db.query("select xq,jc from bjkb where bjm=? and jsm=? and kcm=? order by xq,jc", {cls, a[0], a[1]}).row(0);
    return {a[0].toString(), a[1].toString(), at[0].toInt(), at[1].toInt()};
}

// That lesson taken back to wait (its cells freed), as a clerk's 删除 leaves it.
inline FreedLessons takeOneLessonBack(JetDb& db, const QString& cls) {
    const FreedLessons l = oneOfSeveralLessons(db, cls);
    db.exec("update bjkb set " ORV_FREED_CLASS_ROW_SQL " where bjm=? and xq=? and jc=?", {cls, l.day, l.period});
    db.exec("update jskb set " ORV_FREED_TEACHER_ROW_SQL " where jsm=? and bjm=? and xq=? and jc=?",
            {l.teacher, cls, l.day, l.period});
    db.exec("update rktmp set kss=kss+1 where rowid=(select rowid from rktmp where bjm=? and jsm=? and kcm=?"
            " order by rowid limit 1)", {cls, l.teacher, l.course});
    return l;
}

// 排后管理's 换名 of a class's course from one teacher to another, 是.
inline void handOverInManagement(Drive& s, const QString& cls, const QString& course, const QString& from, const QString& to) {
    frmkc* w = managementWindow(cls);
    w->Command9->click();
    w->Combo3->setCurrentIndex(w->Combo3->findText(from));
    emit w->Combo3->activated(w->Combo3->currentIndex());
    w->Combo6->setCurrentIndex(w->Combo6->findText(cls));
    emit w->Combo6->activated(w->Combo6->currentIndex());
    w->Combo4->setCurrentIndex(w->Combo4->findText(course));
    w->Combo5->setEditText(to);
    s.prompt.answerYes();
    w->Command10->click();
}

// An assignment sheet exported by its editor (the matrix's or the list's),
// changed by `edit`, and read back through its import window, the import's
// question about the timetable answered `yes`, and then `laterNo` questions
// (the editor's check of the assignments, the trial run) answered 否.
inline void importChangedAssignments(Drive& s, bool matrix, bool yes, const std::function<void(Worksheet&)>& edit,
                              int laterNo = 1) {
    s.school.folder.makeWorkbooks();
    orvane main;
    s.school.use(); // the main window opens on the demonstration school
    DesktopShell::setOpenHandler([](const QUrl&) { return true; });
    if (matrix) {
        auto* editor = qobject_cast<Frmrkxx*>(WindowRegistry::show("Frmrkxx"));
        s.prompt.answerYes(); // 导出到“输入方法一表”
        editor->dc->trigger();
    } else {
        auto* editor = WindowRegistry::get<QWidget>("frmrkqk");
        editor->show();
        QTest::mouseClick(editor->findChild<QPushButton*>("Command10"), Qt::LeftButton);
    }
    DesktopShell::setOpenHandler({});
    closeAllWindowsQuietly();
    {
        Workbook book = Workbook::load(ExchangeWorkbook::path());
        edit(book.sheet(matrix ? "输入方法一" : "输入方法二"));
        book.save();
    }
    auto* w = qobject_cast<AssignmentImportWindow*>(WindowRegistry::show(matrix ? "Frmdr1" : "frmdr"));
    s.prompt.onDialog([](QDialog*) { return int(QDialog::Rejected); }); // the school's week as it is
    if (yes) {
        s.prompt.answerYes(); // the lessons the import changes
        for (int i = 0; i < laterNo; ++i)
            s.prompt.answerNo();
    } else {
        s.prompt.answerNo();
    }
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    settleDeletes();
}

} // namespace orv::test
