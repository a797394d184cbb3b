// Every path of the program that writes the timetables, the assignments,
// the lists, the school's week or the rules, driven as the clerk drives it
// (the window through the prompt layer, or the server request) on a school
// holding every kind of mark at once. Afterwards the marks are what they
// were, but for what the path named in its question before it wrote or
// drops by its very meaning; the timetables stay sound.
//
// The paths come from every insert, update, delete, replace, drop and
// "select … into" on bjkb, jskb, rkqk, rktmp, kcgl, bjgl, jsgl, xxxx and the
// rule tables, each followed up to the window action or request reaching it:
//   timetable/TimetableWrites, LessonSwapEngine: the swaps, locks and
//     deletes of 排后管理, 调课, 按人调整 and 按班手动排课; the server's qdd, psuo,
//     pdel, djpk (LessonRequests, SwapRequests);
//   scheduling/LessonPlacement: the assisted run, djpk;
//   manual/EmptyLessons, TeacherPlacement, ClassPlacement: 按班手动排课's empty
//     lessons (换名, 清除), its placements (CTRL+click, 电脑辅助排课, 模仿排课),
//     按人手动排课's placements and blocked periods;
//   postmgmt/LessonEdits, TeacherHandover, TimetableRepair: 排后管理's 添加,
//     删除, 换名, 修复;
//   scheduling/SlotTables, SchedulerExchanges, ReconcileTeacherTable,
//     RepairModel: 排课's 删除旧课表重排, 电脑继续排课, 保留原课表增加班级;
//   scheduling/run/ClassReset: 删除部分班级重排; RuleOptimiser: 课程优化;
//   scheduling/rules/RuleTables: the rule editor's 确定 (before 课程优化);
//   adjust/DayBalancing: 课时平衡; ConflictResolution: 课程调动's shift of a
//     blocking lesson, written with the move on 是;
//   core/WeekReshape + app/editors/SchoolSettings: 学校信息's 确定;
//   app/editors (BoundListEditor, ListChecks, Assignments, MatrixTables): the
//     list editors' 添加, 修改 and 删除, 班级's 批量添加, 任课's add by a
//     double-click on a teacher and its 关闭's trial run (a new timetable),
//     the two matrix editors;
//   manual/frmsdpkBackup, core/DatabaseFile: 按班手动排课's 备份 and 恢复;
//   timetable/TimetableCells: a class's grid loading drops leftover free rows;
//   exchange/AssignmentImport, KeptNameList: 导入任课; MasterImport,
//     MasterLocks, MasterWeek: 导入总课表; DatabaseCopy: 数据库导出/导入;
//   core/OpeningMend, NameForms, SlotLocks: opening a school;
//   core/ChangeStamp, BlankGrids, FreeRows: steps of the paths above.
// The SQL console writes what the clerk types, by its meaning.
#include "tests/support/TestPrelude.h"
#include "app/editors/Frmrkxx.h"
#include "core/TextRoutines.h"
#include "netserver/protocol/CombinedLessonText.h"
#include "tests/app/WritePathDrives.h"
#include "tests/app/ListRenameDrives.h"
#include "tests/app/ClerkRunChecks.h"
#include "tests/support/TestShard.h"
#include <QTest>

using namespace orv;
using namespace orv::test;

namespace {

using K = ClerkMarks::Kind;

// ---- Deletes of what the timetable still uses (lessons, assignments, rules).

// What breaks the rule every name of the file keeps: each lesson's class and
// teacher listed, each lesson an assignment (an empty lesson needs none).
QStringList namesFaults(JetDb& db) {
    // Collects one readable line (class, day, period, teacher, course) for each bjkb row that
    // breaks the rule, sorted by that text so two readings compare line for line. Rows whose jsm
    // is NULL, 'null' or ' ' are left out; that exclusion is why an empty lesson needs no
    // assignment. A row fails when bjgl lacks its class, jsgl lacks its teacher, or no rkqk row
    // matches its teacher, class and course together. An empty list means the file keeps the rule.
    return db.query("select b.bjm||' 星期'||b.xq||'第'||b.jc||'节 '||b.jsm||' '||b.kcm from bjkb b"
                    " where b.jsm is not null and b.jsm not in ('null',' ') and (not exists (select 1 from bjgl g where g.bjm=b.bjm)"
                    " or not exists (select 1 from jsgl t where t.jsm=b.jsm) or not exists (select 1 from rkqk k"
                    " where k.jsm=b.jsm and k.bjm=b.bjm and k.kcm=b.kcm)) order by 1").columnTexts();
}

// The marks of the earlier reading that `goes` picks, as lost.
QStringList dropped(const ClerkMarks& before, const std::function<bool(const ClerkMarks::Mark&)>& goes) {
    // Each picked mark becomes a Difference flagged as lost (the true), carrying the mark's name,
    // so the result has the same form as the lines the checker reads from the file.
    QList<ClerkMarks::Difference> out;
    // Only these seven kinds are offered to `goes`. A combined class or the week's split is never
    // picked here, so a path that drops one must add that line itself.
    for (K kind : {K::LessonLock, K::FreeCellLock, K::BlockedPeriod, K::EmptyLesson, K::CourseCount, K::HeadTeacher, K::Rule})
        for (const ClerkMarks::Mark& m : before.marks(kind))
            if (goes(m))
                out << ClerkMarks::Difference{kind, true, m.name};
    // The lost lines go through sortedLost, the form every path's expectation is built in, so a
    // path's own list and the checker's list agree in order.
    return sortedLost(out);
}

// 删除 in a list editor of the row whose `field` reads `text`, the question
// answered `yes`; closed by its close box. Empty when the question began
// with `asks`, else what was asked.
QStringList deleteAsked(Drive& s, const char* editor, const char* field, const QString& text, const QString& asks, bool yes) {
    // The editor is opened with its current row on the one whose `field` reads `text`, so 删除 acts
    // on that row.
    BoundListEditor* w = listEditorAt(editor, field, text);
    // The answer is queued before the press because the question is shown while Command2 runs.
    // Queueing it afterwards would leave the question unanswered.
    yes ? s.prompt.answerYes() : s.prompt.answerNo();
    press(w, "Command2");
    // Closing by the close box goes through the editor's own close handling. Nothing here presses
    // 关闭.
    w->close();
    settleDeletes();
    // A question counts only if it starts with `asks` and also ends with "是否继续？". A question with
    // the right opening but another ending does not count.
    for (const Shown& shown : s.prompt.shown())
        if (shown.kind == Shown::Question && shown.text.startsWith(asks) && shown.text.endsWith("是否继续？"))
            return {};
    // The fault names the opening that was expected, so a failing row shows which question never
    // appeared.
    return {"no question " + asks};
}

// The marks a grade's course takes with it when it goes: its count, the
// locks of its lessons in the grade's classes and the rules naming it there.
QStringList gradeCourseDrops(Drive& s, const QString& grade, const QString& course, const QVariant& count) {
    // A grade's classes are found by running GradeOfClass over every bjgl name. The grade is never
    // read from a column.
    QStringList classes;
    for (const QString& c : s.db.query("select bjm from bjgl").columnTexts())
        if (GradeOfClass(c) == grade)
            classes << c;
    // The count mark must match exactly, with the grade, course and count given. A lock goes when
    // its owner is one of the grade's classes and its name ends with "的" plus the course. Only a
    // rule that both starts with one of those classes and holds one of the three course patterns
    // goes. Every other mark is kept.
    return dropped(s.before, [&](const ClerkMarks::Mark& m) {
        if (m.kind == K::CourseCount)
            return m.name == CourseCountName(grade, course, count);
        if (m.kind == K::LessonLock)
            return classes.contains(m.owner) && m.name.endsWith("的" + course);
        return m.kind == K::Rule && std::any_of(classes.begin(), classes.end(), [&](const QString& c) {
                   return m.name.startsWith(c) && (m.name.contains("不排" + course) || m.name.contains("的" + course + "和")
                                                   || m.name.contains("和" + course + "不排"));
               });
    });
}

// A class's lesson as its assignment names it: teacher, class, course and the assignment's Id.
QVariantList lessonAssignment(JetDb& db, const QString& cls, bool locked) {
    // Joins the class's bjkb lessons whose zt is 1 when `locked` is set, or 0 when it is not, with
    // the rkqk row of the same teacher, class and course. Free and blank teachers are skipped.
    // Ordering by day, period and rowid makes row 0 the assignment behind the earliest such
    // lesson.
    return db.query("select r.jsm, r.bjm, r.kcm, r.Id from rkqk r, bjkb b where b.bjm=? and b.zt=? and b.jsm not in ('null',' ')"
                    " and r.bjm=b.bjm and r.jsm=b.jsm and r.kcm=b.kcm order by b.xq, b.jc, r.rowid",
                    {cls, locked ? 1 : 0}).row(0);
}

// 任课's matrix giving the course of the locked class's first locked lesson
// to the teacher `to` picks (from the assignment: teacher, class, course,
// Id). A lock goes with its lesson where he is free; where he is busy the
// lesson waits, and its lock goes, named in the question first.
QStringList giveLockedCourse(Drive& s, const std::function<QString(const QVariantList&)>& to) {
    // `a` holds, in order: the teacher, the class, the course and the assignment's Id.
    const QVariantList a = lessonAssignment(s.db, s.school.marks.lockedClass, true);
    // The new teacher comes from `to` given the assignment, so each caller decides who takes the
    // course over.
    const QString teacher = a[0].toString(), cls = a[1].toString(), course = a[2].toString(), given = to(a);
    QList<ClerkMarks::Difference> gone, come;
    QStringList moved; // the locks that go with their lessons
    // Every lock of this class that names the old teacher and this course is expected to go,
    // whether or not its lesson moves.
    for (const ClerkMarks::Mark& m : s.before.marks(K::LessonLock))
        if (m.owner == cls && m.name.endsWith("锁定的" + teacher + "的" + course)) {
            gone << ClerkMarks::Difference{K::LessonLock, true, m.name};
            // The given teacher is busy if he has a jskb row at that day and period whose bjm is
            // not 'null'. In that case the lesson waits, and only its loss is expected.
            if (s.db.scalar("select 1 from jskb where jsm=? and xq=? and jc=? and bjm<>'null'", {given, m.day, m.period})
                    .isValid())
                continue;
            // Where he is free, the lesson stays and its lock reappears under his name. For
            // example, a lock at day 2, period 3 comes back as LessonLockName(cls, 2, 3, given,
            // course).
            moved << m.name;
            come << ClerkMarks::Difference{K::LessonLock, false, LessonLockName(cls, m.day, m.period, given, course)};
        }
    // An empty teacher, or a class with no matching lock, would make the row prove nothing, so it
    // reports a fault instead.
    if (given.isEmpty() || gone.isEmpty())
        return QStringList("no teacher or no lock");
    // Only the matrix cell for this class and course is typed, and its content is replaced by the
    // given teacher.
    typeIntoMatrix(s, "Frmrkxx", cls, course, [&](const QString&) { return given; });
    // The locks that move with their lessons are passed alongside, so only the locks that really
    // go are required to have been named before the write.
    if (const QStringList unnamed = lostUnnamedBefore(s, {}, moved); !unnamed.isEmpty())
        return unnamed;
    // The lost lines come first, then the new ones, each group sorted on its own.
    return sortedLost(gone) + sortedLost(come);
}

// 调课's 课程优化: the rule editor's 确定 saves the rules as they stand, then
// the optimiser runs; no wall of timetables.
void optimiseRules(Drive& s) {
    // The optimiser is driven from the 调课 window, which must be shown before its buttons act.
    auto* w = WindowRegistry::get<frmzdtz>("frmzdtz");
    w->show();
    // When the rule editor opens as a dialog, its 确定 (Command3) saves the rules as they stand. The
    // dialog's result is handed back as its exit code.
    s.prompt.onDialog([](QDialog* rules) {
        rules->findChild<QPushButton*>("Command3")->click(); // 确定
        return rules->result();
    });
    // The two answers are queued in the order the questions come: first the save, then the offer
    // of the wall of timetables.
    s.prompt.answerYes(); // 是否保存？
    s.prompt.answerNo();  // no wall of timetables
    // Command18 starts the optimisation, and the queued dialog handler and answers are used during
    // it.
    w->Command18->click();
    settleDeletes();
}

// 课程优化 after a ban of a class's course at a slot where it stands,
// written as the rule editor's 确定 saves it. Nothing dropped unnamed, and
// the lesson no longer breaks the ban, or (`mayStay`: a combined class's
// lesson, which the optimiser does not part) its message names the break:
// the ban is the one change.
QStringList optimiseAfterBan(Drive& s, const QString& cls, int day, int period, const QString& course, bool mayStay) {
    // The ban goes straight into xztj, as the rule editor's 确定 would write it, before anything
    // runs.
    s.db.exec("insert into xztj (bjm,xq,jc,kcm) values (?,?,?,?)", {cls, day, period, course});
    // The ban is recorded as the clerk's own mark. Its lines become this row's expectation when
    // nothing else fails.
    const QStringList ban = markSetByHand(s);
    optimiseRules(s);
    // The marks the optimiser drops must have been named before its message starting "课程优化完成".
    QStringList faults = lostUnnamedBefore(s, "课程优化完成");
    QString told;
    // The loop keeps overwriting `told`, so the last 课程优化完成 message is the one checked.
    for (const Shown& shown : s.prompt.shown())
        if (shown.kind == Shown::Message && shown.text.startsWith("课程优化完成"))
            told = shown.text;
    // A fault needs the banned course still standing at that slot. Even then, it is excused only
    // when `mayStay` is set and the message names both "不符合排课条件" and the class.
    if (s.db.scalar("select kcm from bjkb where bjm=? and xq=? and jc=?", {cls, day, period}).toString() == course
        && !(mayStay && told.contains("不符合排课条件") && told.contains(cls)))
        faults << "the banned lesson stays: " + told;
    // Returning the faults in place of the ban's lines makes the final comparison fail and show
    // them.
    return faults.isEmpty() ? ban : faults;
}

// Used as the row name in the table of paths and as the key given to knownIntegrityFault.
const char* const kMatrixImportChanged = "导入任课: 输入方法一 with a teacher and a count changed";
const char* const kListImportChanged =
    "导入任课: 输入方法二 without a locked lesson's assignment, a course given to a teacher busy at one of its lessons";

// Rows whose path still leaves the file unsound, with why: the integrity
// check after them is expected to fail until the path is mended.
[[maybe_unused]] QString knownIntegrityFault(const char*) { return {}; }

// The class editor's 批量添加 of `count` classes of a grade, then 关闭.
void batchAddClasses(const QString& grade, int count) {
    // 班级's editor is looked up by its registered name and shown before its controls are set.
    auto* w = WindowRegistry::get<QWidget>("frmbjgl");
    w->show();
    // The grade goes in Combo1 and the number of classes in Text3. Command9 then adds them in one
    // batch, and Command1 closes the editor.
    w->findChild<QComboBox*>("Combo1")->setCurrentText(grade);
    w->findChild<QLineEdit*>("Text3")->setText(QString::number(count));
    press(w, "Command9");
    press(w, "Command1");
}

// Empty when a question holding `text` was asked.
QStringList questionAsked(Drive& s, const QString& text) {
    // Any question that holds the text counts, wherever the text sits in it.
    for (const Shown& shown : s.prompt.shown())
        if (shown.kind == Shown::Question && shown.text.contains(text))
            return {};
    return {"not asked: " + text};
}

// Nothing when the last message's first line ends with `text` (the lines
// after it name the lessons the write left against a rule), else that message.
QStringList lastMessageEnds(ScriptedPrompt& prompt, const QString& text) {
    // Only the most recent message is tested, and only its first line. For example,
    // "…1节课待排。\nX\nY" passes for the text "节课待排。", because the lesson names on the lines below are
    // cut off by section.
    for (qsizetype i = prompt.shown().size() - 1; i >= 0; --i)
        if (prompt.shown()[i].kind == Shown::Message)
            return prompt.shown()[i].text.section(u'\n', 0, 0).endsWith(text) ? QStringList()
                                                                            : QStringList(prompt.shown()[i].text);
    // A path that showed no message at all reports a fault.
    return QStringList("no message");
}

// The list sheet without an assignment holding a locked lesson, and a course
// taught by one teacher given to a teacher busy at its first lesson.
struct ListImportChange {
    // The locked class's earliest locked lesson's assignment: this is the row the sheet loses.
    QVariantList gone; // teacher, class, course, Id
    // The empty class's lesson whose teacher this change replaces on the sheet.
    FreedLessons kept;
    // The first teacher, by rowid, who holds a real jskb row (bjm neither 'null' nor '') at the
    // kept lesson's day and period and is not that lesson's teacher. He is busy there by
    // construction.
    QString busy;
    // Members are built in the order they are declared, so `kept` exists before `busy` reads its
    // day, period and teacher. `cls` is set last.
    explicit ListImportChange(Drive& s)
        : gone(lessonAssignment(s.db, s.school.marks.lockedClass, true)),
          kept(oneOfSeveralLessons(s.db, s.school.marks.emptyClass)),
          busy(s.db.scalar("select jsm from jskb where xq=? and jc=? and bjm not in ('null','') and jsm<>?"
                           " order by rowid", {kept.day, kept.period, kept.teacher}).toString()),
          cls(s.school.marks.emptyClass) {
        // Only other classes count: the lost assignment's own class is excluded by bjm<>?. A
        // single rkqk row for the course in the same grade is enough to set the flag.
        for (const QString& other : s.db.query("select bjm from rkqk where kcm=? and bjm<>?", {gone[2], gone[1]}).columnTexts())
            gradeKeepsCourse = gradeKeepsCourse || GradeOfClass(other) == GradeOfClass(gone[1].toString());
    }
    // Starts false, and the constructor body can only turn it true.
    bool gradeKeepsCourse = false; // another class of its grade has the course gone
    void edit(Worksheet& sheet) const {
        // The scan starts at sheet row 2 and stops at the first two blank rows in a row. Because
        // of this, a single row blanked by the edit itself, or a one-row gap, does not end the
        // scan early.
        for (int r = 2; !sheet.text(r, 1).isEmpty() || !sheet.text(r + 1, 1).isEmpty(); ++r) {
            const QStringList row{sheet.text(r, 1), sheet.text(r, 2), sheet.text(r, 3)};
            // A row is matched only when teacher, class and course all equal the lost assignment.
            // Its first four cells are emptied.
            if (row == QStringList{gone[0].toString(), gone[1].toString(), gone[2].toString()})
                for (int c = 1; c <= 4; ++c)
                    sheet.setValue(r, c, QVariant());
            else if (row == QStringList{kept.teacher, cls, kept.course})
                sheet.setValue(r, 1, busy);
        }
    }

private:
    // The empty class, whose kept lesson's row gets the busy teacher.
    QString cls;
};

// The school's combined lesson in its first class whose share is unlocked:
// the class, and the course taught there.
struct CombinedShare {
    // The first combined lesson, as CombinedLessons reports it.
    CombinedLesson lesson;
    // Both are empty when none of the lesson's classes has an unlocked row at its slot.
    QString cls, course;
};
CombinedShare combinedShare(JetDb& db) {
    // value(0) yields a default lesson when the school has none. Its class list is then empty, and
    // the loop falls through to the empty result.
    const CombinedLesson l = CombinedLessons(db).value(0);
    // Classes are tried in the lesson's own order. The first one whose row at the teacher's day
    // and period has zt 0 (a NULL zt counts as 0 through ifnull) is chosen.
    for (const QString& cls : l.classes) {
        const QVariantList r = db.query("select kcm, ifnull(zt,0) from bjkb where bjm=? and jsm=? and xq=? and jc=?",
                                        {cls, l.teacher, l.day, l.period}).row(0);
        if (!r.isEmpty() && r[1].toInt() == 0)
            return {l, cls, r[0].toString()};
    }
    // An empty class tells every caller to report "no unlocked combined lesson".
    return {l, {}, {}};
}

// A teacher's client arms the combined lesson: an exchange with another
// teacher's lesson of the class is refused, and the first free period of the
// class that takes it takes every class of it, and it goes back the same way.
QStringList combinedOverTheNetwork(Drive& s) {
    // Every request below is made for the chosen class's share, naming the combined teacher and
    // that class's course as the lesson being moved.
    const CombinedShare c = combinedShare(s.db);
    if (c.cls.isEmpty())
        return {"no unlocked combined lesson"};
    // The arguments go to the server in this order: moving teacher, course, class, target period,
    // target day, source period, source day, then the combined course and teacher.
    const auto qdd = [&](const QString& teacher, const QString& course, const QVariant& toP, const QVariant& toD,
                         const QVariant& fromP, const QVariant& fromD) {
        return ask(s.db, "qdd", {teacher, course, c.cls, toP.toString(), toD.toString(), fromP.toString(), fromD.toString(),
                                 c.course, c.lesson.teacher});
    };
    // The first unlocked lesson of the class, by day and period, whose teacher is neither the
    // combined teacher nor free or blank.
    const QVariantList other = s.db.query("select jsm,kcm,jc,xq from bjkb where bjm=? and jsm not in ('null',' ',?)"
                                          " and zt=0 order by xq,jc", {c.cls, c.lesson.teacher}).row(0);
    // The exchange is tried as that teacher's lesson moving into the combined slot. Any answer
    // that does not start with SwapFailed means the server allowed or answered something else,
    // which is a fault.
    if (const QString swapped = qdd(other[0].toString(), other[1].toString(), other[2], other[3], c.lesson.period, c.lesson.day);
        !swapped.startsWith(ServerText::SwapFailed))
        return {"exchanged: " + swapped};
    // Where no free period of the class is free in the others, every move is refused.
    const Recordset free = s.db.query("select jc,xq from bjkb where bjm=? and jsm='null' and zt=0 order by xq,jc", {c.cls});
    for (const QVariantList& f : free.rows()) {
        // An empty teacher and course ask for a plain move into the free cell. A SwapFailed answer
        // means that period is not free in every class, so the next cell is tried. Any other
        // answer that is not Swapped is a fault.
        if (const QString there = qdd("", "", f[0], f[1], c.lesson.period, c.lesson.day); there != ServerText::Swapped) {
            if (there.startsWith(ServerText::SwapFailed))
                continue;
            return {"answered: " + there};
        }
        // After a successful move, every class of the combined lesson must show the combined
        // teacher at the new slot. If one does not, the lesson was parted.
        for (const QString& cls : c.lesson.classes)
            if (s.db.scalar("select jsm from bjkb where bjm=? and jc=? and xq=?", {cls, f[0], f[1]}).toString() != c.lesson.teacher)
                return {"parted: " + cls};
        // The move back runs from the new slot to the old one.
        const QString back = qdd("", "", c.lesson.period, c.lesson.day, f[0], f[1]);
        // A successful return leaves everything as it was, so the expectation is empty.
        if (back == ServerText::Swapped)
            return {};
        // Refused back (a ban set on its old period): the lesson stands whole
        // in the free period, its combined class moved with it.
        QStringList moved("back: " + back);
        // When the move back is refused, the combined class's mark is expected to change by
        // exactly the differences read now. The refusal text comes first as a fault line.
        for (const ClerkMarks::Difference& d : s.before.changesTo(ClerkMarks::read(s.db)))
            if (d.kind == MarkKind::CombinedClass)
                moved << d.text();
        return moved;
    }
    // If no free cell took the move, nothing changed, and nothing is expected.
    return {};
}

// A teacher's client deletes one class's share of the combined lesson: its
// question named that class alone, so the server refuses naming the combined
// class, and nothing changes.
QStringList deleteOneSideOverTheNetwork(Drive& s) {
    // The share picked is an unlocked one, so the refusal can only come from the combined class
    // and not from a lock.
    const CombinedShare c = combinedShare(s.db);
    if (c.cls.isEmpty())
        return {"no unlocked combined lesson"};
    // pdel is given the class, course, teacher, period and day of that one share.
    const QString answer = ask(s.db, "pdel", {c.cls, c.course, c.lesson.teacher, QString::number(c.lesson.period),
                                              QString::number(c.lesson.day)});
    // The expected refusal joins every class of the combined lesson with "、" after the server's
    // delete-failed text.
    const QString named = ServerText::DeleteFailed + net::CombinedDeleteRefusal(c.lesson.classes.join("、"));
    // Any other answer, including a successful delete, becomes the row's fault.
    return answer == named ? QStringList() : QStringList(answer);
}

// 排后管理's 删除 of one class's share of the combined lesson names the
// combined class in its question; 否 changes nothing, 是 parts it.
QStringList deleteOneSideOfCombined(Drive& s, bool yes) {
    // Uses the same unlocked share as the network rows, so the lock question cannot come first.
    const CombinedShare c = combinedShare(s.db);
    if (c.cls.isEmpty())
        return {"no unlocked combined lesson"};
    frmkc* w = managementWindow(c.cls);
    // The double-click picks the share's cell as the lesson 删除 acts on.
    doubleClickCell(w->Mg, c.lesson.period, c.lesson.day);
    // The answer is queued before 删除 so that it meets the combined-class question.
    yes ? s.prompt.answerYes() : s.prompt.answerNo();
    w->Command7->click();
    // The question must start with the combined class's name, the warning that it stops being
    // combined, then the deleting question naming the clicked class.
    const QString named = CombinedClassName(c.lesson) + "，删除后不再合班。\n你真的要删除" + c.cls;
    const bool asked = std::any_of(s.prompt.shown().begin(), s.prompt.shown().end(), [&](const Shown& shown) {
        return shown.kind == Shown::Question && shown.text.startsWith(named);
    });
    if (!asked)
        return {"not asked: " + named};
    // With 是 the combined class's mark goes. With 否 nothing changes.
    return yes ? QStringList("不再有：" + CombinedClassName(c.lesson)) : QStringList();
}

// 导入任课's list sheet giving every class of the combined lesson, with its
// course, to one new teacher: the lessons go to him where they stood, the
// combined class stays (now his), nothing waits and nothing is parted; the
// marks that name the old teacher name the new one.
QStringList importCombinedToNewTeacher(Drive& s) {
    // The first combined lesson is handed over whole, and `to` is a teacher the file does not hold
    // yet.
    const CombinedLesson l = CombinedLessons(s.db).value(0);
    const QString to = "新合班老师";
    QStringList pairs; // class and course
    // Each class is paired with the course its row at the combined slot shows, so a class teaching
    // a different course there is matched by its own course.
    for (const QString& cls : l.classes)
        pairs << cls + '|' + s.db.scalar("select kcm from bjkb where bjm=? and jsm=? and xq=? and jc=?",
                                         {cls, l.teacher, l.day, l.period}).toString();
    // Only the combined teacher's rows for these class-course pairs are renamed on the list sheet.
    // Every other row is read back unchanged.
    importChangedAssignments(s, false, true, [&](Worksheet& sheet) {
        // Uses the same stop rule as ListImportChange::edit: two blank rows in a row end the scan.
        for (int r = 2; !sheet.text(r, 1).isEmpty() || !sheet.text(r + 1, 1).isEmpty(); ++r)
            if (sheet.text(r, 1) == l.teacher && pairs.contains(sheet.text(r, 2) + '|' + sheet.text(r, 3)))
                sheet.setValue(r, 1, to);
    });
    // The import must end with its success message.
    QStringList faults = lastMessageStarts(s.prompt, "排课信息导入成功！");
    // A question about parting the class, or about taking lessons off the timetable, means the
    // import split or unplaced the lessons. Either one is a fault.
    for (const QString& parted : {QString("不再合班"), QString("从课表中取下")})
        if (questionAsked(s, parted).isEmpty())
            faults << "asked: " + parted;
    // No lesson of the new teacher may be left waiting in rktmp.
    faults << rowsLeft(s.db, "select ifnull(sum(kss),0) from rktmp where jsm=?", {to}, 0);
    if (!faults.isEmpty())
        return faults;
    // The expected combined class is the old one with only its teacher changed.
    CombinedLesson now = l;
    now.teacher = to;
    QList<ClerkMarks::Difference> gone{{K::CombinedClass, true, CombinedClassName(l)}};
    QList<ClerkMarks::Difference> come{{K::CombinedClass, false, CombinedClassName(now)}};
    // Each lock on a combined share that names the old teacher is expected to come back at the
    // same day and period under the new teacher.
    for (const ClerkMarks::Mark& m : s.before.marks(K::LessonLock))
        for (const QString& pair : pairs) {
            const QString cls = pair.section('|', 0, 0), course = pair.section('|', 1);
            if (m.owner == cls && m.name == LessonLockName(cls, m.day, m.period, l.teacher, course)) {
                gone << ClerkMarks::Difference{K::LessonLock, true, m.name};
                come << ClerkMarks::Difference{K::LessonLock, false, LessonLockName(cls, m.day, m.period, to, course)};
            }
        }
    // Losses first, then the new marks, each group sorted on its own.
    return sortedLost(gone) + sortedLost(come);
}

// ---- Writes that are not runs name each lesson they leave newly against a rule.

// A rule the clerk adds in the rule editor before the path runs (the rows
// its 确定 writes): the marks it adds, which the path's expectation lists.
QStringList addRule(Drive& s, const QString& insert, const QVariantList& values) {
    // The rule's rows are written straight into the file, as the rule editor's 确定 would write
    // them.
    s.db.exec(insert, values);
    // Its result is both the mark lines the rule adds and this row's expected change.
    return markSetByHand(s);
}

// Nothing when some lesson of `teacher` breaks a rule now, else why the row proves nothing.
QStringList breaksNow(JetDb& db, const QString& teacher) {
    // Reads the timetable again at the time of the call. Only the lessons the reading marks as
    // breaking are looked at.
    for (const ClerkLesson& l : TimetableReading::read(db).breaking)
        if (l.teacher == teacher)
            return {};
    return {"no lesson of " + teacher + " against a rule"};
}

// A class's course taught by one teacher, none of its lessons locked, outside
// the marked classes, and another teacher free at each of its lessons who
// teaches, on a day of them, as many lessons as on his busiest day: a daily
// limit of that many holds before he takes the course over and not after.
// His day counts his blocked periods as the limit does.
struct LimitedHandover {
    // The current teacher, the class, the course and the teacher who takes it over.
    QString from, cls, course, to;
    // The taker's largest count of teaching periods on one day. This becomes the daily limit
    // written for him.
    int most = 0;
};
std::optional<LimitedHandover> limitedHandover(Drive& s) {
    JetDb& db = s.db;
    // Only teachers with at least one non-free jskb row appear, so a teacher with no lessons is
    // never a candidate.
    QMap<QString, QMap<int, int>> perDay; // teacher -> day -> lessons
    // Counts distinct periods per teacher and day over jskb rows whose bjm is not 'null'.
    const Recordset days = db.query("select jsm,xq,count(distinct jc) from jskb where bjm<>'null' group by jsm,xq");
    for (const QVariantList& r : days.rows())
        perDay[r[0].toString()][r[1].toInt()] = r[2].toInt();
    // Teachers who already have a row in xztjjs are skipped, so the added rule is the only limit
    // on the taker.
    const QStringList limited = db.query("select distinct jsm from xztjjs").columnTexts();
    // Assignments with a real teacher that are the only assignment of their class and course, have
    // no locked lesson (zt<>0), and have at least one lesson standing under that teacher. Ordering
    // by rowid makes the pick repeatable.
    const Recordset pairs = db.query(
        "select r.jsm,r.bjm,r.kcm from rkqk r where r.jsm<>' ' and (select count(*) from rkqk o where o.bjm=r.bjm"
        " and o.kcm=r.kcm)=1 and not exists (select 1 from bjkb b where b.bjm=r.bjm and b.kcm=r.kcm and b.zt<>0)"
        " and exists (select 1 from bjkb b where b.bjm=r.bjm and b.jsm=r.jsm and b.kcm=r.kcm) order by r.rowid");
    for (const QVariantList& a : pairs.rows()) {
        const QString from = a[0].toString(), cls = a[1].toString(), course = a[2].toString();
        // Classes that carry the fixture's marks, and the combined teacher, are left alone so the
        // hand-over touches no other mark.
        if (markedClasses(s.school.marks).contains(cls) || from == s.school.marks.combinedTeacher)
            continue;
        // Every standing lesson of the pair, by day and period.
        const Recordset lessons = db.query("select xq,jc from bjkb where bjm=? and jsm=? and kcm=?", {cls, from, course});
        // Candidate takers are tried in the map's key order.
        for (auto t = perDay.cbegin(); t != perDay.cend(); ++t) {
            const QString& to = t.key();
            if (to == from || limited.contains(to) || to == s.school.marks.combinedTeacher)
                continue;
            // A teacher in perDay has at least one day, so the maximum always exists.
            const int most = *std::max_element(t->cbegin(), t->cend());
            bool free = true, atMost = false;
            // He must have a free jskb row at every lesson. At least one lesson must also fall on
            // one of his busiest days. Example: days {1:3, 2:5}, most 5, and a lesson on day 2
            // leaves him with 6 that day, over a limit of 5.
            for (const QVariantList& l : lessons.rows()) {
                free = free && db.scalar("select 1 from jskb where jsm=? and xq=? and jc=? and bjm='null'", {to, l[0], l[1]}).isValid();
                atMost = atMost || t->value(l[0].toInt()) == most;
            }
            if (free && atMost)
                return LimitedHandover{from, cls, course, to, most};
        }
    }
    // Without a match the row reports "no such hand-over".
    return std::nullopt;
}

// A limitedHandover made by `handOver` (its faults, none when it went as
// asked) after the clerk gave the new teacher that daily limit: the rule is
// the path's new mark, and some lesson of his breaks it afterwards.
QStringList overDailyLimit(Drive& s, const std::function<QStringList(const LimitedHandover&)>& handOver) {
    // A school with no fitting pair makes the row a fault rather than a silent pass.
    const std::optional<LimitedHandover> h = limitedHandover(s);
    if (!h)
        return {"no such hand-over"};
    // The limit applies to every class ('班级不限') and equals his busiest day, so it holds before the
    // hand-over.
    const QStringList rule = addRule(s, "insert into xztjjs (jsm,bjm,kss) values (?,'班级不限',?)", {h->to, h->most});
    // The hand-over runs only after the rule is in the file, so the write meets the rule.
    QStringList faults = handOver(*h);
    // Breaking the limit is required, because otherwise the check that the write names the lesson
    // would prove nothing.
    faults << breaksNow(s.db, h->to); // read once the hand-over is written
    // When all is well, the added rule is the only expected change.
    return faults.isEmpty() ? rule : faults;
}

// 排后管理's 换名 of a course to a stand-in and back leaves him listed,
// teaching nothing; an import (`import`, its message starting with `done`)
// keeps him listed with his free week.
QStringList idleTeacherThroughImport(Drive& s, const std::function<void()>& import, const QString& done) {
    const QString cls = s.school.marks.sharedClass, course = s.school.marks.sharedCourse;
    // The fixture's first teacher of the shared course is the one handed over and given back.
    const QString first = s.school.marks.sharedTeachers[0], stand = "代课老师";
    handOverInManagement(s, cls, course, first, stand);
    handOverInManagement(s, cls, course, stand, first);
    // Every window is closed before the import, so none of them holds the file's old contents.
    closeAllWindowsQuietly();
    const int week = s.db.scalar("select count(*) from jskb where jsm=? and bjm='null'", {stand}).toInt();
    import();
    // The import's last message must start with `done`.
    QStringList faults = lastMessageStarts(s.prompt, done);
    faults << rowsLeft(s.db, "select count(*) from jsgl where jsm=?", {stand}, 1);
    faults << rowsLeft(s.db, "select count(*) from jskb where jsm=? and bjm='null'", {stand}, week);
    return faults;
}

// A row of 输入方法二 (teacher, class, course) given to another teacher.
void giveInListSheet(Worksheet& sheet, const LimitedHandover& h) {
    // Every row of the first 4999 whose teacher, class and course match is given to the taker.
    // There is no early stop at blank rows.
    for (int r = 2; r < 5000; ++r)
        if (sheet.text(r, 1) == h.from && sheet.text(r, 2) == h.cls && sheet.text(r, 3) == h.course)
            sheet.setValue(r, 1, h.to);
}

// Each entry pairs a row name with a Path that drives the program and returns the expected change
// lines ("不再有：" for a lost mark, "新有：" for a new one) or fault lines that cannot match.
QList<QPair<const char*, Path>> paths() {
    return {
        {"排后管理: a swap there and back",
         [](Drive& s) {
             // The locked class is used, so the swap passes its locks.
             frmkc* w = managementWindow(s.school.marks.lockedClass);
             // For each swap, the answers are queued in order: 是 to the swap or the rules'
             // question, then 否 to locking it.
             const bool swapped = swapThereAndBack(w, [&] {
                 s.prompt.answerYes(); // the swap (or the rules' question)
                 s.prompt.answerNo();  // no lock on it
             });
             // A window that offers no swap makes the row a fault.
             return swapped ? QStringList() : QStringList("no swap offered");
         }},
        {"排后管理: CTRL+click locks a lesson, again unlocks it",
         [](Drive& s) {
             frmkc* w = managementWindow(s.school.marks.emptyClass);
             // The first unlocked lesson of the empty class, by day and period.
             const Recordset rs = s.db.query("select jc,xq from bjkb where bjm=? and jsm not in ('null',' ') and zt=0"
                                             " order by xq,jc", {s.school.marks.emptyClass});
             const int p = rs.row(0)[0].toInt(), d = rs.row(0)[1].toInt();
             // The first CTRL+click locks the lesson and the second unlocks it, so the expected
             // change is empty.
             clickCell(w->Mg, p, d, Qt::ControlModifier);
             clickCell(w->Mg, p, d, Qt::ControlModifier);
             return QStringList();
         }},
        {"排后管理: 删除 of a locked lesson drops its lock",
         [](Drive& s) {
             const QString cls = s.school.marks.lockedClass;
             frmkc* w = managementWindow(cls);
             // `at` is the lock's period then day, as lockedLesson gives them.
             const QPair<int, int> at = lockedLesson(s.db, cls);
             const int p = at.first, d = at.second;
             // The lock is looked up among the earlier marks by owner, day and period, so its name
             // is the one read before the delete.
             const ClerkMarks::Mark gone = [&] {
                 for (const ClerkMarks::Mark& m : s.before.marks(K::LessonLock))
                     if (m.owner == cls && m.day == d && m.period == p)
                         return m;
                 return ClerkMarks::Mark{};
             }();
             // Another lesson is picked first, so the click on the locked one only names it as the
             // target and does not swap.
             pickAnyLesson(w);
             clickCell(w->Mg, p, d); // the locked lesson is named, not swapped
             // 是 is queued for the delete's question before Command7 (删除) is pressed.
             s.prompt.answerYes();
             w->Command7->click();
             // Only the lock goes with its lesson.
             return QStringList("不再有：" + gone.name);
         }},
        {"排后管理: 修复 of a sound file",
         [](Drive& s) {
             // 修复 on a sound file, answered 是, must change no mark.
             frmkc* w = managementWindow(s.school.marks.lockedClass);
             s.prompt.answerYes();
             w->Command13->click();
             return QStringList();
         }},
        {"排后管理: CTRL+click unlocks a reserved period",
         [](Drive& s) {
             // Uses the class holding the reserved periods.
             const QString cls = s.school.marks.reservedClass;
             frmkc* w = managementWindow(cls);
             // Takes the class's first free-cell lock among the earlier marks.
             const ClerkMarks::Mark m = [&] {
                 for (const ClerkMarks::Mark& m : s.before.marks(K::FreeCellLock))
                     if (m.owner == cls)
                         return m;
                 return ClerkMarks::Mark{};
             }();
             // A single CTRL+click on the reserved cell unlocks it.
             clickCell(w->Mg, m.period, m.day, Qt::ControlModifier);
             return QStringList("不再有：" + m.name);
         }},
        {"调课 by class: a swap there and back",
         [](Drive& s) {
             // The 调课 window swaps by class. A single 是 is queued for each swap.
             auto* w = WindowRegistry::get<frmzdtz>("frmzdtz");
             w->show();
             const bool swapped = swapThereAndBack(w, [&] { s.prompt.answerYes(); });
             return swapped ? QStringList() : QStringList("no swap offered");
         }},
        {"调课: 课程调动 where the picked teacher is busy, his lesson there shifted, 是",
         [](Drive& s) { return moveCourseResolved(s, {10, 20}, true); }},
        {"调课: 课程调动 where the target's teacher is busy, his lesson there shifted, 是",
         [](Drive& s) { return moveCourseResolved(s, {30}, true); }},
        {"调课: 课程调动 where both teachers are busy, both lessons shifted, 是",
         [](Drive& s) { return moveCourseResolved(s, {40}, true); }},
        {"调课: 课程调动 onto a busy teacher answered 否",
         [](Drive& s) { return moveCourseResolved(s, {10, 20, 30, 40}, false); }},
        {"按人调整: a swap there and back",
         [](Drive& s) {
             // The same swap is made from 按人调整, the window that adjusts by teacher.
             auto* w = WindowRegistry::get<frmsdtz>("frmsdtz");
             w->show();
             const bool swapped = swapThereAndBack(w, [&] { s.prompt.answerYes(); });
             return swapped ? QStringList() : QStringList("no swap offered");
         }},
        {"调课: 课时平衡",
         [](Drive&) {
             // Command16 runs 课时平衡 on a school already balanced, so no mark changes.
             auto* w = WindowRegistry::get<frmzdtz>("frmzdtz");
             w->show();
             w->Command16->click();
             return QStringList();
         }},
        {"排课: 删除旧课表重排 names what the old timetable held, then drops it",
         [](Drive& s) {
             // The 是 is queued first because the question naming the old timetable's marks appears
             // before the run.
             s.prompt.answerYes(); // the marks the new timetable will not keep
             runScheduling(&frmjdt::Option1, s.prompt);
             QStringList named;
             // Every timetable mark read before the run is listed, in the reading's order.
             for (const ClerkMarks::Mark& m : s.before.timetableMarks())
                 named << m.name;
             // The question must match exactly. For 3 marks it reads the header with 3, the three
             // names one per line, then "是否继续？".
             const QString asked = QStringList{QString("执行此操作将删除您已排好的旧课表，下边%1项不再保留：").arg(named.size()),
                                               named.join('\n'), "是否继续？"}
                                       .join('\n');
             // It must be the first prompt of the run.
             if (s.prompt.texts().value(0) != asked)
                 return QStringList("asked: " + s.prompt.texts().value(0));
             // Every timetable mark goes. Rules, course counts and head teachers are not in the
             // list, so they must stay.
             return lost(s.before, {K::LessonLock, K::FreeCellLock, K::BlockedPeriod, K::EmptyLesson, K::CombinedClass});
         }},
        {"排课: 删除旧课表重排 answered 否 keeps the old timetable",
         [](Drive& s) {
             // 否 refuses the rebuild. The run is started by hand here instead of through
             // runScheduling.
             s.prompt.answerNo();
             auto* w = WindowRegistry::get<frmjdt>("frmjdt");
             w->show();
             // Option1 selects 删除旧课表重排 and Command1 starts it.
             w->Option1->click();
             w->Command1->click();
             return QStringList();
         }},
        {"排课: 电脑继续排课 with nothing left to place",
         [](Drive& s) {
             // With nothing waiting, continuing the run must change nothing.
             runScheduling(&frmjdt::Option2, s.prompt);
             return QStringList();
         }},
        {"排课: 保留原课表增加班级 with no class to add",
         [](Drive& s) {
             // The class picker is rejected, so the run adds no class.
             s.prompt.onDialog([](QDialog*) { return int(QDialog::Rejected); });
             runScheduling(&frmjdt::Option4, s.prompt);
             return QStringList();
         }},
        {"排课: 保留原课表增加班级 of a class taught by the blocked teacher",
         [](Drive& s) {
             // A new class taught by the blocked teacher tests placement around his blocked
             // periods.
             const QString teacher = s.school.marks.blockedTeacher, cls = "新(1)班";
             // The blocked teacher's first assignment's course, by rowid.
             const QString course = s.db.scalar("select kcm from rkqk where jsm=? order by rowid", {teacher}).toString();
             s.db.exec("insert into bjgl (bjm) values (?)", {cls}); // a class the school lists
             // The new class gets an assignment of 2 lessons, so exactly 2 placed rows are
             // expected.
             s.db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,2)", {teacher, cls, course});
             // In the class picker, the new class is selected in List2, Command2 is pressed, then
             // Command1, and the dialog is accepted.
             s.prompt.onDialog([cls](QDialog* dlg) {
                 auto* d = qobject_cast<ClassResetDialog*>(dlg);
                 d->List2->setCurrentRow(int(listTexts(d->List2).indexOf(cls)));
                 d->Command2->click();
                 d->Command1->click();
                 return int(QDialog::Accepted);
             });
             runScheduling(&frmjdt::Option4, s.prompt);
             // Counts bjkb rows of the new class under that teacher after the run.
             const int placed = s.db.scalar("select count(*) from bjkb where bjm=? and jsm=?", {cls, teacher}).toInt();
             return placed == 2 ? QStringList() : QStringList(QString("%1 placed").arg(placed));
         }},
        {"排课: 删除部分班级重排 of a class with reserved periods",
         [](Drive& s) {
             // The false is passed because this class has no locked lessons to name.
             resetClass(s.school.marks.reservedClass, s.prompt, false);
             return QStringList();
         }},
        {"排课: 删除部分班级重排 of a class with locked lessons names them",
         [](Drive& s) {
             // The class holding the fixture's three lesson locks.
             const QString cls = s.school.marks.lockedClass;
             resetClass(cls, s.prompt, true);
             const QString questions = questionsAsked(s.prompt);
             // The question must name exactly 3 locked lessons of this class.
             if (!questions.contains(cls + "有3节锁定的课，重排后不再锁定。是否继续？"))
                 return QStringList("not named: " + questions);
             // Only the lesson locks this class owns go.
             return lost(s.before, {K::LessonLock}, cls);
         }},
        {"按班手动排课: a move of a combined class's lesson names it first, 否 keeps it",
         [](Drive& s) {
             // Returns moveCombinedLesson's result, since the combined class is kept.
             const CombinedMark c = combinedMark(s);
             return moveCombinedLesson(manualWindow(c.shown, {}), s, c, false);
         }},
        {"排后管理: a move of a combined class's lesson names it first, 是 parts it",
         [](Drive& s) {
             const CombinedMark c = combinedMark(s);
             // With 是 the move parts the lesson, so the combined class's mark goes.
             const QStringList fault = moveCombinedLesson(managementWindow(c.shown), s, c, true, true);
             return fault.isEmpty() ? QStringList("不再有：" + c.mark.name) : fault;
         }},
        {"排课: 删除部分班级重排 of a combined class names it",
         [](Drive& s) {
             const CombinedMark c = combinedMark(s);
             // The reset class is the combined class's other member when the locked class is its
             // first, and its first member otherwise. Example: classes [A, B] with A locked reset
             // B.
             const QString cls = c.classes.value(c.classes.indexOf(s.school.marks.lockedClass) == 0 ? 1 : 0);
             resetClass(cls, s.prompt, true);
             // The question must name the combined class and warn that it stops being combined.
             const QString asked = c.mark.name + "，重排后不再合班。\n是否继续？";
             if (!questionsAsked(s.prompt).contains(asked))
                 return QStringList("asked: " + questionsAsked(s.prompt));
             return QStringList("不再有：" + c.mark.name);
         }},
        {"调课: 课程优化 after the rules saved unchanged",
         [](Drive& s) {
             // Saving the rules unchanged and optimising must change no mark.
             optimiseRules(s);
             return QStringList();
         }},
        {"排后管理: 换名 to a new teacher and back",
         [](Drive& s) {
             const QString cls = s.school.marks.sharedClass, course = s.school.marks.sharedCourse;
             const QString first = s.school.marks.sharedTeachers[0], stand = "代课老师";
             handOverInManagement(s, cls, course, first, stand);
             handOverInManagement(s, cls, course, stand, first);
             return QStringList();
         }},
        {"学校信息: 确定 unchanged",
         [](Drive&) {
             // 学校信息's 确定 (Command1) with nothing edited must change no mark.
             auto* w = WindowRegistry::get<QWidget>("frmxxxx");
             w->show();
             QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
             settleDeletes();
             return QStringList();
         }},
        {"学校信息: a week of 4 days names what it drops",
         [](Drive& s) {
             auto* w = WindowRegistry::get<QWidget>("frmxxxx");
             w->show();
             // The day-count field "z" is set to 4 before 确定.
             w->findChild<QLineEdit*>("z")->setText("4");
             // 是 is queued for the question listing what the shorter week drops.
             s.prompt.answerYes();
             QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
             settleDeletes();
             // A file holding a name read as a marker refuses it as a hand write: nothing goes.
             if (s.prompt.texts().value(0).startsWith("下边的名称是课表中的标记"))
                 return QStringList();
             const QString question = questionsAsked(s.prompt);
             // The marks expected to go, among these kinds, come from the reading taken before the
             // write.
             const QStringList expected =
                 lost(s.before, {K::LessonLock, K::FreeCellLock, K::BlockedPeriod, K::EmptyLesson, K::Rule, K::CombinedClass},
                      {}, 5);
             QStringList unnamed;
             // mid(4) strips the four-character "不再有：" prefix. Each remaining name must appear
             // somewhere in the question.
             for (const QString& mark : expected)
                 if (!question.contains(mark.mid(4)))
                     unnamed << mark.mid(4);
             if (!unnamed.isEmpty())
                 return QStringList("not named: " + unnamed.join("、"));
             // The week's split is itself a mark. It is expected to change only in its first four
             // characters, the day count, with the rest of its name kept.
             const ClerkMarks::Mark week = s.before.marks(K::WeekSplit)[0];
             return expected + QStringList{"不再有：" + week.name, "新有：每周4天" + week.name.mid(4)};
         }},
        {"按班手动排课: 删除 of a locked lesson drops its lock",
         [](Drive& s) {
             const QString cls = s.school.marks.lockedClass;
             // The manual window is opened with menud chosen as its right-click action.
             frmsdpk* w = manualWindow(cls, "menud");
             // The lesson under the lock is read by day and period before the delete.
             const auto [p, d] = lockedLesson(s.db, cls);
             const QVariantList l = s.db.query("select jsm,kcm from bjkb where bjm=? and xq=? and jc=?", {cls, d, p}).row(0);
             s.prompt.answerYes();
             // 是 is queued before the right-click that performs the delete.
             clickCell(w->Mg, p, d, {}, Qt::RightButton);
             return QStringList("不再有：" + LessonLockName(cls, d, p, l[0].toString(), l[1].toString()));
         }},
        {"按班手动排课: 锁定 and 解锁 of a lesson",
         [](Drive& s) {
             // The empty class's first unlocked lesson.
             const QString cls = s.school.marks.emptyClass;
             const QVariantList l = s.db.query("select jc,xq from bjkb where bjm=? and jsm not in ('null',' ') and zt=0"
                                               " order by xq,jc", {cls}).row(0);
             // The first right-click runs menuS. The second, after manualWindow switches to menuj,
             // runs the other action, so the net change is empty.
             frmsdpk* w = manualWindow(cls, "menuS");
             clickCell(w->Mg, l[0].toInt(), l[1].toInt(), {}, Qt::RightButton);
             manualWindow(cls, "menuj");
             clickCell(w->Mg, l[0].toInt(), l[1].toInt(), {}, Qt::RightButton);
             return QStringList();
         }},
        // A blank name would leave an empty lesson no sheet carries: it is refused, the name stays.
        {"按班手动排课: an empty box renames no empty lesson",
         [](Drive& s) {
             // The rename box is left blank and confirmed.
             const QString cls = s.school.marks.emptyClass;
             // The fixture's single empty lesson.
             const ClerkMarks::Mark empty = s.before.marks(K::EmptyLesson)[0];
             frmsdpk* w = manualWindow(cls, "rnkk");
             clickCell(w->Mg, empty.period, empty.day, {}, Qt::RightButton);
             QTest::keyClick(w->Text1, Qt::Key_Return);
             return QStringList();
         }},
        // The free cell's marker would make the next 导入总课表 of the sheet refuse the cell.
        {"按班手动排课: the free cell's marker renames no empty lesson",
         [](Drive& s) {
             const ClerkMarks::Mark empty = s.before.marks(K::EmptyLesson)[0];
             frmsdpk* w = manualWindow(empty.owner, "rnkk");
             clickCell(w->Mg, empty.period, empty.day, {}, Qt::RightButton);
             // The marker is typed with spaces around it and mixed case, so the refusal must still
             // apply.
             w->Text1->insert(" Null ");
             QTest::keyClick(w->Text1, Qt::Key_Return);
             const QString refused = "空课名称“Null”是课表中表示空节次的标记（不分大小写），不能用作班级、教师或课程的名称，空课没有换名。";
             // Otherwise every prompt text is returned as a fault.
             return s.prompt.texts().contains(refused) ? QStringList() : s.prompt.texts();
         }},
        {"按班手动排课: 清除空课 drops the empty lesson alone",
         [](Drive& s) {
             const ClerkMarks::Mark empty = s.before.marks(K::EmptyLesson)[0];
             // 清除空课 through the clkk action on the empty lesson's cell.
             frmsdpk* w = manualWindow(empty.owner, "clkk");
             clickCell(w->Mg, empty.period, empty.day, {}, Qt::RightButton);
             return QStringList("不再有：" + empty.name);
         }},
        {"按人手动排课: a blocked period set is the clerk's new mark",
         [](Drive& s) {
             const QString teacher = s.school.marks.blockedTeacher;
             // The blocked teacher's first free period, as day then period.
             const QVariantList at = s.db.query("select xq,jc from jskb where jsm=? and bjm='null' order by xq,jc", {teacher}).row(0);
             auto* w = WindowRegistry::get<Frmrsdpk>("Frmrsdpk");
             w->show();
             // Combo1 set to 空课, with the day in Combo2 and the period in Combo3.
             w->Combo1->setCurrentText("空课");
             w->Combo2->setCurrentText(at[0].toString());
             w->Combo3->setCurrentText(at[1].toString());
             // List3 is emptied first, so the period is set for this teacher alone.
             w->List3->clear();
             w->List3->addItem(teacher);
             w->Command7->click();
             // The blocked period is the row's one new mark.
             return QStringList("新有：" + BlockedPeriodName(teacher, at[0].toInt(), at[1].toInt()));
         }},
        {"排后管理: 添加 into a free cell, then 删除 of it",
         [](Drive& s) {
             const QString cls = s.school.marks.sharedClass;
             // Finds the shared class's first free unlocked cell where a teacher assigned to the
             // class is also free. It gives period, day, teacher and course, choosing the first
             // assignment by rowid.
             const QVariantList at = s.db.query(
                 "select b.jc,b.xq,r.jsm,r.kcm from bjkb b, rkqk r, jskb j where b.bjm=? and b.jsm='null' and b.zt=0"
                 " and r.bjm=b.bjm and j.jsm=r.jsm and j.xq=b.xq and j.jc=b.jc and j.bjm='null'"
                 " order by b.xq,b.jc,r.rowid", {cls}).row(0);
             frmkc* w = managementWindow(cls);
             // The cell is picked, then 是 is queued, then 添加 (Command6) opens the entry.
             clickCell(w->Mg, at[0].toInt(), at[1].toInt());
             s.prompt.answerYes();
             w->Command6->click();
             // The teacher and course are typed in, and Command8 writes the lesson.
             w->Combo1->setEditText(at[2].toString());
             w->Combo2->setEditText(at[3].toString());
             w->Command8->click();
             // The new lesson is picked and then deleted, so the net change is empty.
             doubleClickCell(w->Mg, at[0].toInt(), at[1].toInt());
             s.prompt.answerYes();
             w->Command7->click();
             return QStringList();
         }},
        {"班级: 修改 of the first class unchanged", [](Drive&) { return modifyUnchanged("frmbjgl"); }},
        {"教师: 修改 of the first teacher unchanged", [](Drive&) { return modifyUnchanged("frmjsgl"); }},
        {"课程: 修改 of the first course unchanged", [](Drive&) { return modifyUnchanged("frmkcgl"); }},
        // A name changed in a list, 修改 there and back: midway no table names
        // the old name; at the end the marks are as they were.
        {"班级: 修改 renames the locked class and back, every table with it",
         [](Drive& s) {
             const QString cls = s.school.marks.lockedClass;
             // The class gets a new name and is renamed back. renameThereAndBack checks the midway
             // state.
             return renameThereAndBack(s.db, ListedKind::Class, cls, cls + "甲");
         }},
        {"教师: 修改 renames the blocked teacher and back, every table with him",
         [](Drive& s) {
             const QString teacher = s.school.marks.blockedTeacher;
             // The teacher gets an "X" appended for the midway name.
             return renameThereAndBack(s.db, ListedKind::Teacher, teacher, teacher + "X");
         }},
        {"课程: 修改 renames a grade's first course and back, in the grade's classes",
         [](Drive& s) {
             // The first kcgl row gives the grade and course. The rename is limited to that grade.
             const QVariantList first = s.db.query("select njm,kcm from kcgl order by rowid").row(0);
             const QString course = first[1].toString();
             return renameThereAndBack(s.db, ListedKind::Course, course, course + "课", first[0].toString());
         }},
        {"班级: 添加 of a class with its head teacher",
         [](Drive&) {
             // The class is added together with a head teacher, which is the one new mark.
             addListRow("frmbjgl", {{"Text1", "新(1)班"}, {"Text2", "新老师"}});
             return QStringList("新有：" + HeadTeacherName("新(1)班", "新老师"));
         }},
        {"班级: 删除 of the locked class asks, 是 takes its lessons, assignments, rules and marks",
         [](Drive& s) {
             const QString cls = s.school.marks.lockedClass;
             // 是 is given. The question must begin with the class and "在课表中已排".
             if (const QStringList wrong = deleteAsked(s, "frmbjgl", "bjm", cls, cls + "在课表中已排", true); !wrong.isEmpty())
                 return wrong;
             // Afterwards no bjkb, jskb or rkqk row may name the class.
             if (const QStringList left = rowsLeft(s.db, "select (select count(*) from bjkb where bjm=?)+(select count(*)"
                                                          " from jskb where bjm=?)+(select count(*) from rkqk where bjm=?)",
                                                   {cls, cls, cls}, 0); !left.isEmpty())
                 return left;
             return dropped(s.before, [&](const ClerkMarks::Mark& m) {
                 // A rule goes when its name starts with the class or ends with the class in
                 // full-width brackets. Every other mark goes when the class owns it.
                 return m.kind == K::Rule ? m.name.startsWith(cls) || m.name.endsWith("（" + cls + "）") : m.owner == cls;
             });
         }},
        {"班级: 批量添加 of a new grade",
         [](Drive&) {
             // The new classes are expected to bring no mark.
             batchAddClasses("高三理", 2);
             // "未填" names no head teacher: the new classes bring no mark.
             return QStringList();
         }},
        {"教师: 添加 of a teacher, 删除 of the blocked teacher asks, 是 takes his lessons and marks",
         [](Drive& s) {
             const QString teacher = s.school.marks.blockedTeacher;
             // A teacher is added first, so the count below expects him alone to remain.
             addListRow("frmjsgl", {{"Text1", "新老师"}, {"Combo2", "女"}});
             if (const QStringList wrong = deleteAsked(s, "frmjsgl", "jsm", teacher, teacher + "老师在课表中已排", true);
                 !wrong.isEmpty())
                 return wrong;
             // The sum must be exactly 1: the new teacher's jsgl row, and no jsgl, jskb or rkqk
             // row of the deleted teacher.
             if (const QStringList left = rowsLeft(s.db, "select (select count(*) from jsgl where jsm in (?,?))+(select count(*)"
                                                          " from jskb where jsm=?)+(select count(*) from rkqk where jsm=?)",
                                                   {"新老师", teacher, teacher, teacher}, 1); !left.isEmpty())
                 return left;
             QStringList changes = dropped(s.before, [&](const ClerkMarks::Mark& m) {
                 switch (m.kind) {
                 // His blocked periods, the locks that name him, the classes he headed, and his
                 // daily-limit rule go. Every other mark stays.
                 case K::BlockedPeriod: return m.owner == teacher;
                 case K::LessonLock: return m.name.contains("锁定的" + teacher + "的");
                 case K::HeadTeacher: return m.name.endsWith("的班主任" + teacher);
                 case K::Rule: return m.name.startsWith(teacher + "每天最多");
                 default: return false;
                 }
             });
             // The classes he headed hold "未填", as every class without a head
             // teacher does, and "未填" is no head teacher: nothing new is named.
             return changes;
         }},
        {"课程: 添加 of a course to a grade",
         [](Drive& s) {
             // The grade of the first kcgl row.
             const QString grade = s.db.scalar("select njm from kcgl order by rowid").toString();
             // 书法 is added to that grade with 1 lesson, which is the one new mark.
             addListRow("frmkcgl", {{"Combo1", grade}, {"Combo2", "书法"}, {"Text3", "1"}});
             return QStringList("新有：" + CourseCountName(grade, "书法", 1));
         }},
        {"课程: 删除 of a grade's first course asks, 是 takes its lessons and assignments",
         [](Drive& s) {
             // The row's Id selects the editor row. The grade, course and count feed the expected
             // losses.
             const QVariantList first = s.db.query("select Id,njm,kcm,kss from kcgl order by rowid").row(0);
             const QString grade = first[1].toString(), course = first[2].toString();
             if (const QStringList wrong = deleteAsked(s, "frmkcgl", "id", first[0].toString(),
                                                       GradeCaption(grade) + "的" + course + "在课表中已排", true);
                 !wrong.isEmpty())
                 return wrong;
             // The grade course's count, its locks in the grade's classes, and the rules naming it
             // all go.
             return gradeCourseDrops(s, grade, course, first[3]);
         }},
        {"课程: the course matrix's count of the locked lesson's course set to 0 takes what goes with it",
         [](Drive& s) {
             // The locked class's earliest locked lesson gives the course whose count is cleared.
             const QVariantList a = lessonAssignment(s.db, s.school.marks.lockedClass, true);
             const QString grade = GradeOfClass(a[1].toString()), course = a[2].toString();
             // The count read before the write, used to name the lost count mark.
             const QVariant count = s.db.scalar("select kss from kcgl where njm=? and kcm=?", {grade, course});
             // 是 is queued for the question naming what goes with the course.
             s.prompt.answerYes(); // what goes with it
             typeIntoMatrix(s, "Frmkcxx", course, grade, [](const QString&) { return QString("0"); });
             // The course's lessons go with it, and their locks by that very meaning; nothing else.
             const QStringList goes = gradeCourseDrops(s, grade, course, count);
             // The prefix is stripped from the expected lines to get the bare names. These are the
             // marks allowed to go without being named again.
             if (const QStringList unnamed = lostUnnamedBefore(s, {}, QStringList(goes).replaceInStrings("不再有：", ""));
                 !unnamed.isEmpty())
                 return unnamed;
             return goes;
         }},
        {"任课: 添加 of an assignment, 删除 of it in the editor opened again",
         [](Drive& s) {
             const QString cls = s.school.marks.emptyClass;
             // The teacher with the fewest assigned lessons (sum of kss, where no rows counts as
             // 0), ties broken by rowid.
             const QString teacher = s.db.scalar("select jsm from jsgl order by (select ifnull(sum(kss),0) from rkqk"
                                                 " where rkqk.jsm=jsgl.jsm), rowid").toString();
             auto* w = WindowRegistry::get<frmrkqk>("frmrkqk");
             w->show();
             // The empty class is selected before the double-click, so the new assignment is for
             // it.
             w->selectClass(int(listTexts(w->findChild<QListWidget*>("List3")).indexOf(cls)));
             auto* teachers = w->findChild<QListWidget*>("List1");
             s.prompt.answerYes();
             doubleClickCell(teachers, int(listTexts(teachers).indexOf(teacher)), 0);
             // The newest rkqk row of that teacher and class is taken to be the one just added.
             const QVariant added = s.db.scalar("select Id from rkqk where jsm=? and bjm=? order by rowid desc", {teacher, cls});
             w->close(); // the close box: the list's checks are 关闭's
             settleDeletes();
             // If nothing was added, the rest would prove nothing.
             if (!added.isValid())
                 return QStringList("nothing added");
             // The editor is opened again on the new row, and that row is deleted.
             BoundListEditor* again = listEditorAt("frmrkqk", "id", added.toString());
             press(again, "Command2");
             again->close();
             // The added row must be gone.
             return rowsLeft(s.db, "select count(*) from rkqk where Id=?", {added}, 0);
         }},
        {"任课: 删除 of a locked lesson's assignment asks, 是 frees its lessons and drops their locks",
         [](Drive& s) {
             // The locked class's earliest locked lesson's assignment: teacher, class, course and
             // Id.
             const QVariantList a = lessonAssignment(s.db, s.school.marks.lockedClass, true);
             const QString teacher = a[0].toString(), cls = a[1].toString(), course = a[2].toString();
             // The question must name the class, course and teacher, then "在课表中已排".
             if (const QStringList wrong = deleteAsked(s, "frmrkqk", "id", a[3].toString(),
                                                       cls + course + "（" + teacher + "）在课表中已排", true); !wrong.isEmpty())
                 return wrong;
             // The same three values are bound three times. No bjkb, jskb or rktmp row of that
             // teacher, class and course may remain, so nothing waits either.
             if (const QStringList left = rowsLeft(s.db, "select (select count(*) from bjkb where jsm=? and bjm=? and kcm=?)"
                                                          "+(select count(*) from jskb where jsm=? and bjm=? and kcm=?)"
                                                          "+(select count(*) from rktmp where jsm=? and bjm=? and kcm=?)",
                                                   a.mid(0, 3) + a.mid(0, 3) + a.mid(0, 3), 0); !left.isEmpty())
                 return left;
             return dropped(s.before, [&](const ClerkMarks::Mark& m) {
                 // Only the locks of that teacher and course in that class go.
                 return m.kind == K::LessonLock && m.owner == cls && m.name.endsWith("锁定的" + teacher + "的" + course);
             });
         }},
        {"任课: 删除 of an assignment whose lessons stand, answered 否, keeps everything",
         [](Drive& s) {
             // The reserved class's earliest unlocked lesson's assignment.
             const QVariantList a = lessonAssignment(s.db, s.school.marks.reservedClass, false);
             if (const QStringList wrong = deleteAsked(s, "frmrkqk", "id", a[3].toString(),
                                                       a[1].toString() + a[2].toString() + "（" + a[0].toString() + "）", false);
                 !wrong.isEmpty())
                 return wrong;
             // With 否 the assignment's row stays.
             return rowsLeft(s.db, "select count(*) from rkqk where Id=?", {a[3]}, 1);
         }},
        {"班级: 删除 of a class whose lessons stand, answered 否, keeps everything",
         [](Drive& s) {
             // With 否 the class stays listed.
             const QString cls = s.school.marks.emptyClass;
             if (const QStringList wrong = deleteAsked(s, "frmbjgl", "bjm", cls, cls + "在课表中已排", false); !wrong.isEmpty())
                 return wrong;
             return rowsLeft(s.db, "select count(*) from bjgl where bjm=?", {cls}, 1);
         }},
        {"排后管理: a leftover free row behind a locked lesson goes as the grid loads",
         [](Drive& s) {
             const QString cls = s.school.marks.lockedClass;
             // The lock's period and day.
             const auto [p, d] = lockedLesson(s.db, cls);
             // A second free row is written at the locked lesson's slot. Loading the grid must
             // drop it and keep the lock.
             s.db.exec("insert into bjkb (jsm,bjm,xq,jc,kcm,zt) values ('null',?,?,?,' ',0)", {cls, d, p});
             managementWindow(cls);
             return QStringList();
         }},
        {"排后管理: a second free row behind a reserved period goes as the grid loads",
         [](Drive& s) {
             // A free row is duplicated behind the first reserved period. The reserved period must
             // still be drawn.
             const ClerkMarks::Mark reserved = s.before.marks(K::FreeCellLock)[0];
             s.db.exec("insert into bjkb (jsm,bjm,xq,jc,kcm,zt) values ('null',?,?,?,' ',0)",
                       {reserved.owner, reserved.day, reserved.period});
             return reservedPeriodDrawn(managementWindow(reserved.owner), reserved);
         }},
        {"排后管理: a reserved period behind a second free row stays as the grid loads",
         [](Drive& s) {
             const ClerkMarks::Mark reserved = s.before.marks(K::FreeCellLock)[0];
             const QVariantList at{reserved.owner, reserved.day, reserved.period};
             // The reserved row loses its lock. A second free row carrying the lock (zt 1) is then
             // added behind it.
             s.db.exec("update bjkb set zt=0 where bjm=? and xq=? and jc=?", at);
             s.db.exec("insert into bjkb (jsm,bjm,xq,jc,kcm,zt) values ('null',?,?,?,' ',1)", at);
             // The lock now lives only on the second row, and loading must keep it.
             return reservedPeriodDrawn(managementWindow(reserved.owner), reserved);
         }},
        {"任课: 关闭's trial run names what the old timetable held",
         [](Drive& s) {
             auto* w = WindowRegistry::get<QWidget>("frmrkqk");
             w->show();
             // The answers are queued in order: 否 to dropping a teacher of the shared course, 是 to
             // the trial run, 否 to the wall of timetables.
             s.prompt.answerNo();  // keep both teachers of the shared course
             s.prompt.answerYes(); // the trial run
             s.prompt.answerNo();  // no wall of timetables
             press(w, "Command1");
             // The trial run builds a new timetable, so every timetable mark goes, and each must
             // have been named.
             const QStringList expected =
                 lost(s.before, {K::LessonLock, K::FreeCellLock, K::BlockedPeriod, K::EmptyLesson, K::CombinedClass});
             const QString questions = questionsAsked(s.prompt);
             QStringList unnamed;
             for (const QString& mark : expected)
                 if (!questions.contains(mark.mid(4)))
                     unnamed << mark.mid(4);
             // mid(4) strips "不再有：". The names missing from the questions are listed as one fault.
             return unnamed.isEmpty() ? expected : QStringList("not named: " + unnamed.join("、"));
         }},
        {"按班手动排课: 备份, then 恢复 of that backup",
         [](Drive& s) {
             auto* w = WindowRegistry::get<frmsdpk>("frmsdpk");
             w->show();
             // Command14 makes the backup. Its message ends with the file's name after "文件名是",
             // followed by one closing character, which chopped(1) removes.
             w->Command14->click();
             const QString name = s.prompt.lastText().section("文件名是", 1).chopped(1);
             // The backup is found in File1 by the name stored in its item data, not by its shown
             // text.
             for (int i = 0; i < w->File1->count(); ++i)
                 if (w->File1->item(i)->data(Qt::UserRole).toString() == name)
                     w->File1->setCurrentRow(i);
             // 是 to restoring, then 否 to backing up the current file first.
             s.prompt.answerYes(); // 是否真的恢复
             s.prompt.answerNo();  // no backup of the current file
             w->Command11->click();
             settleDeletes();
             // The last message must start with "备份成功！".
             return lastMessageStarts(s.prompt, "备份成功！");
         }},
        {"导入任课: the list sheet exported and read back",
         [](Drive& s) {
             // The workbooks are created before the export writes into them.
             s.school.folder.makeWorkbooks();
             orvane main;
             // The main window exists first, and only then is the school opened.
             s.school.use(); // the main window opens on the demonstration school
             auto* editor = WindowRegistry::get<QWidget>("frmrkqk");
             editor->show();
             // The export's request to open the written file is answered true without opening
             // anything. The handler is cleared right after.
             DesktopShell::setOpenHandler([](const QUrl&) { return true; });
             QTest::mouseClick(editor->findChild<QPushButton*>("Command10"), Qt::LeftButton);
             DesktopShell::setOpenHandler({});
             closeAllWindowsQuietly();
             auto* w = qobject_cast<AssignmentImportWindow*>(WindowRegistry::show("frmdr"));
             // The week dialog is rejected, so the school's week stays as it is.
             s.prompt.onDialog([](QDialog*) { return int(QDialog::Rejected); }); // the school's week as it is
             s.prompt.answerNo(); // no trial run
             // Command1 reads the sheet back.
             QTest::mouseClick(w->Command1, Qt::LeftButton);
             settleDeletes();
             return lastMessageStarts(s.prompt, "排课信息导入成功！");
         }},
        {"数据库: 导出 and 导入 of the copy",
         [](Drive& s) {
             orvane main;
             s.school.use(); // the main window opens on the demonstration school
             // The same file is written by the export and then read by the import.
             const QString copy = s.school.folder.file("copy.mdb");
             for (const bool exporting : {true, false}) {
                 // For each direction, the dialog gets the path in Text1, 是 is queued, and
                 // Command1 (export) or Command3 (import) is pressed.
                 s.prompt.onDialog([&](QDialog* d) {
                     d->findChild<QLineEdit*>("Text1")->setText(copy);
                     s.prompt.answerYes();
                     QTest::mouseClick(d->findChild<QPushButton*>(exporting ? "Command1" : "Command3"), Qt::LeftButton);
                     return int(QDialog::Accepted);
                 });
                 MenuActions::openDatabaseCopy(main, exporting);
                 settleDeletes();
             }
             return QStringList();
         }},
        {"按班手动排课: 电脑辅助排课 places a freed course around the reserved periods",
         [](Drive& s) {
             // Frees the reserved class's first course, which puts its lessons back to wait.
             const QString course = freeFirstCourse(s.db, s.school.marks.reservedClass).course;
             WindowSettings<frmsdpk::Settings> settings("frmsdpk");
             // A zero yield interval lets the assisted run go without waiting between steps.
             settings->yieldEveryMs = 0;
             auto* w = WindowRegistry::get<frmsdpk>("frmsdpk");
             w->show();
             w->Check3->setChecked(false);
             // guideClick(2) selects every grade.
             w->guideClick(2); // every grade
             // Only the freed course stays checked in List5.
             for (int i = 0; i < w->List5->count(); ++i)
                 w->List5->item(i)->setCheckState(w->List5->item(i)->text() == course ? Qt::Checked : Qt::Unchecked);
             // Clicks every cell of wzhsx except its first row and first column.
             for (int p = 1; p < w->wzhsx->rows(); ++p)
                 for (int d = 1; d < w->wzhsx->cols(); ++d)
                     clickCell(w->wzhsx, p, d);
             s.prompt.answerYes();
             w->Command16->click();
             // sum(kss) over no rows is NULL, and toInt reads it as 0, so an empty rktmp passes.
             const int left = s.db.scalar("select sum(kss) from rktmp").toInt();
             return left == 0 ? QStringList() : QStringList(QString("%1 lessons left").arg(left));
         }},
        {"按班手动排课: CTRL+click places a freed lesson back where it stood",
         [](Drive& s) {
             const QString cls = s.school.marks.reservedClass;
             // The freed course's lesson goes back to the same day and period.
             const FreedLessons freed = freeFirstCourse(s.db, cls);
             frmsdpk* w = manualWindow(cls, {});
             // The class is put in List3, and the course chosen in Combo1, before the CTRL+click
             // places it.
             w->List3->addItem(cls);
             w->Combo1->setCurrentText(freed.course);
             w->Check3->setChecked(false);
             w->Check4->setChecked(false);
             // CTRL+click places the lesson at its old period and day.
             clickCell(w->Mg, freed.period, freed.day, Qt::ControlModifier);
             return placedAt(s.db, cls, freed);
         }},
        {"按班手动排课: 模仿排课 places a freed course around the reserved periods",
         [](Drive& s) {
             const QString cls = s.school.marks.reservedClass;
             freeFirstCourse(s.db, cls);
             frmsdpk* w = manualWindow(cls, {});
             // The locked class's timetable is copied as the pattern for the reserved class.
             w->Combo4->setCurrentText(s.school.marks.lockedClass);
             w->Combo5->setCurrentText(cls);
             w->Command10->click();
             return lastMessageStarts(s.prompt, "电脑模仿排课完成！");
         }},
        {"按人手动排课: a freed lesson placed back where it stood",
         [](Drive& s) {
             const QString cls = s.school.marks.reservedClass;
             const FreedLessons freed = freeFirstCourse(s.db, cls);
             // The placement window opens on the freed lesson for its teacher, and Command7 places
             // it.
             teacherPlacementWindow(freed, freed.teacher)->Command7->click();
             return placedAt(s.db, cls, freed);
         }},
        {"课程: the course matrix's first count typed again",
         [](Drive& s) { return typeCountAgain(s, "Frmkcxx"); }},
        {"任课: the assignment matrix's first count typed again",
         [](Drive& s) { return typeCountAgain(s, "Frmrkxx"); }},
        {"打开: the school opened again mends nothing of a sound file",
         [](Drive& s) {
             // Opening the file again runs the opening routines, which must change nothing.
             s.school.use();
             return QStringList();
         }},
        {"server: a move into a free cell and back",
         [](Drive& s) {
             // Moves are tried only for the shared class's unlocked lessons.
             const QString cls = s.school.marks.sharedClass;
             const Recordset lessons = s.db.query("select jsm,kcm,jc,xq from bjkb where bjm=? and jsm not in ('null',' ')"
                                                  " and zt=0 order by xq,jc", {cls});
             const Recordset free = s.db.query("select jc,xq from bjkb where bjm=? and jsm='null' and zt=0 order by xq,jc", {cls});
             // Asks for a plain move (empty teacher and course), giving the class, target, source,
             // the lesson's course and its teacher.
             const auto move = [&](const QString& teacher, const QString& course, const QVariant& fromP,
                                   const QVariant& fromD, const QVariant& toP, const QVariant& toD) {
                 return ask(s.db, "qdd", {"", "", cls, toP.toString(), toD.toString(), fromP.toString(),
                                          fromD.toString(), course, teacher});
             };
             const auto teacherAt = [&](const QVariant& p, const QVariant& d) {
                 return s.db.scalar("select jsm from bjkb where bjm=? and xq=? and jc=?", {cls, d, p}).toString();
             };
             // Tries every lesson against every free cell. It goes on to the next pair unless the
             // server answers Swapped and the lesson's teacher now stands at the target.
             for (const QVariantList& l : lessons.rows())
                 for (const QVariantList& f : free.rows()) {
                     if (move(l[0].toString(), l[1].toString(), l[2], l[3], f[0], f[1]) != ServerText::Swapped
                         || teacherAt(f[0], f[1]) != l[0].toString())
                         continue;
                     // The first successful move is taken back, and it must succeed.
                     const QString back = move(l[0].toString(), l[1].toString(), f[0], f[1], l[2], l[3]);
                     return back == ServerText::Swapped ? QStringList() : QStringList("back: " + back);
                 }
             // If no pair moved, the row reports a fault.
             return QStringList("no move");
         }},
        {"server: pdel of a locked lesson drops its lock",
         [](Drive& s) {
             // The locked class's first locked lesson.
             const ServedLesson l = firstLesson(s.db, s.school.marks.lockedClass, true);
             const QString answer = ask(s.db, "pdel", l.fields());
             // Any answer other than Deleted becomes the fault.
             if (answer != ServerText::Deleted)
                 return QStringList(answer);
             // The lesson's lock goes with it.
             return QStringList("不再有：" + l.lockName());
         }},
        {"server: pdel of a lesson, djpk of it back in place",
         [](Drive& s) {
             // The empty class's first unlocked lesson.
             const ServedLesson l = firstLesson(s.db, s.school.marks.emptyClass, false);
             const QString removed = ask(s.db, "pdel", l.fields());
             // djpk takes class, teacher, course, then day before period, unlike the field order
             // pdel takes.
             const QString placed = ask(s.db, "djpk", {l.cls, l.teacher, l.course, QString::number(l.day), QString::number(l.period)});
             // Both answers are reported when either fails.
             return removed == ServerText::Deleted && placed == ServerText::Placed ? QStringList()
                                                                                   : QStringList{removed, placed};
         }},
        {"server: pdel of the class's empty lesson drops it alone",
         [](Drive& s) {
             const ClerkMarks::Mark empty = s.before.marks(K::EmptyLesson)[0];
             // The course name is read from the blank-teacher row, so pdel names the empty lesson
             // exactly.
             const QString course = s.db.scalar("select kcm from bjkb where bjm=? and jsm=' '", {empty.owner}).toString();
             // The empty lesson is deleted with the blank teacher " ".
             const QString answer = ask(s.db, "pdel", {empty.owner, course, " ", QString::number(empty.period),
                                                       QString::number(empty.day)});
             return answer == ServerText::Deleted ? QStringList("不再有：" + empty.name) : QStringList(answer);
         }},
        {"server: psuo locks a lesson, the clerk's new mark",
         [](Drive& s) {
             const ServedLesson l = firstLesson(s.db, s.school.marks.emptyClass, false);
             // The server's answer is not checked. The expected mark alone decides the row.
             ask(s.db, "psuo", l.fields());
             return QStringList("新有：" + l.lockName());
         }},
        {"导入总课表: two unchanged round trips",
         [](Drive& s) {
             // Two imports in a row must each end in success and change nothing.
             for (int trip = 0; trip < 2; ++trip) {
                 importMasterTimetable(s);
                 if (const QStringList fault = lastMessageStarts(s.prompt, "总课表导入成功！"); !fault.isEmpty())
                     return fault;
             }
             return QStringList();
         }},
        // An older 空课换名 stored a blank name, which read as a free cell on the sheet.
        {"导入总课表: unchanged, from a file whose empty lesson has a blank name",
         [](Drive& s) {
             // Every empty lesson is given a name of two spaces.
             s.db.exec("update bjkb set kcm='  ' where jsm=' '");
             // The file is opened again, so the opening routines see the blank name before the
             // import.
             s.school.use(); // opened again
             importMasterTimetable(s);
             return lastMessageStarts(s.prompt, "总课表导入成功！");
         }},
        {"排后管理: 修复 of a file whose empty lesson is named the free cell's marker",
         [](Drive& s) {
             const ClerkMarks::Mark empty = s.before.marks(K::EmptyLesson)[0];
             // Every empty lesson is renamed to the free cell's marker text.
             s.db.exec("update bjkb set kcm='null' where jsm=' '");
             frmkc* w = managementWindow(s.school.marks.lockedClass);
             s.prompt.answerYes();
             w->Command13->click();
             // 修复 must report renaming that empty lesson, by its class and slot, to "空课".
             return lastMessageStarts(s.prompt, QString("修复完毕！\n%1%2的空课“null”改名为“空课”。")
                                                    .arg(empty.owner, SlotName(empty.day, empty.period)));
         }},
        {"导入总课表: lessons waiting stay waiting through an unchanged round trip",
         [](Drive& s) {
             // One lesson goes back to wait in the locked class, then the reserved class's first
             // course is freed.
             takeOneLessonBack(s.db, s.school.marks.lockedClass); // the first class: its grade's count is its own
             freeFirstCourse(s.db, s.school.marks.reservedClass);
             // The waiting total read before the import.
             const int waiting = s.db.scalar("select sum(kss) from rktmp").toInt();
             importMasterTimetable(s);
             QStringList faults = lostUnnamedBefore(s, "总课表导入成功！");
             // The success message must report the same total. For example, 3 waiting must read
             // "，3节课待排，".
             if (!s.prompt.lastText().contains(QString("，%1节课待排，").arg(waiting)))
                 faults << "told: " + s.prompt.lastText();
             return faults;
         }},
        {"导入总课表: a sheet without a course of a grade names the grade's count it drops",
         [](Drive& s) {
             const QString grade = GradeOfClass(s.school.marks.lockedClass);
             // A course of the locked class, taken from oneOfSeveralLessons.
             const QString course = oneOfSeveralLessons(s.db, s.school.marks.lockedClass).course;
             const QVariant count = s.db.scalar("select kss from kcgl where njm=? and kcm=?", {grade, course});
             QList<QPair<QString, QVariantList>> lessons; // class, day, period
             // Every lesson of that course in any class, then filtered to the grade.
             const Recordset taught = s.db.query("select bjm,xq,jc from bjkb where kcm=? order by bjm,xq,jc", {course});
             for (const QVariantList& l : taught.rows())
                 if (GradeOfClass(l[0].toString()) == grade)
                     lessons.append({l[0].toString(), l});
             // 是 is queued for the question naming the grade's course count that goes.
             s.prompt.answerYes(); // the grade's count the sheet drops
             importMasterTimetable(s, [&](Worksheet& sheet) {
                 for (const auto& [cls, l] : lessons) {
                     // Each lesson takes two rows on the sheet: masterCell's row and the row
                     // below. Both are cleared.
                     const auto cell = masterCell(sheet, cls, l[1].toInt(), l[2].toInt());
                     sheet.setValue(cell.first, cell.second, QVariant());
                     sheet.setValue(cell.first + 1, cell.second, QVariant());
                 }
             });
             if (const QStringList unnamed = lostUnnamedBefore(s, "总课表导入成功！"); !unnamed.isEmpty())
                 return unnamed;
             // The course leaves the grade, so its count mark goes.
             return QStringList("不再有：" + CourseCountName(grade, course, count));
         }},
        {"导入总课表: a sheet that moves a locked lesson, fills a reserved period and leaves a lesson out",
         [](Drive& s) {
             const QString locked = s.school.marks.lockedClass, reserved = s.school.marks.reservedClass;
             // The locked lesson's period and day.
             const QPair<int, int> at = lockedLesson(s.db, locked);
             const int p = at.first, d = at.second;
             const QVariantList moved = s.db.query("select jsm,kcm from bjkb where bjm=? and xq=? and jc=?", {locked, d, p}).row(0);
             // The first free unlocked cell of the locked class where the moved lesson's teacher
             // is also free.
             const QVariantList to = s.db.query(
                 "select b.xq,b.jc from bjkb b, jskb j where b.bjm=? and b.jsm='null' and b.zt=0 and j.jsm=? and j.xq=b.xq"
                 " and j.jc=b.jc and j.bjm='null' order by b.xq,b.jc", {locked, moved[0]}).row(0);
             // The reserved class's first free-cell lock.
             const ClerkMarks::Mark cell = [&] {
                 for (const ClerkMarks::Mark& m : s.before.marks(K::FreeCellLock))
                     if (m.owner == reserved)
                         return m;
                 return ClerkMarks::Mark{};
             }();
             // The reserved class's first unlocked lesson whose teacher is free at the reserved
             // slot, so the sheet can move it there.
             const QVariantList into = s.db.query(
                 "select b.xq,b.jc,b.jsm,b.kcm from bjkb b, jskb j where b.bjm=? and b.jsm not in ('null',' ') and b.zt=0"
                 " and j.jsm=b.jsm and j.xq=? and j.jc=? and j.bjm='null' order by b.xq,b.jc",
                 {reserved, cell.day, cell.period}).row(0);
             // A lesson of the locked class, cleared on the sheet so it waits.
             const FreedLessons left = oneOfSeveralLessons(s.db, locked); // its grade's count is its class's
             // 是 is queued for the question naming the marks the sheet drops.
             s.prompt.answerYes(); // the marks the sheet drops
             importMasterTimetable(s, [&](Worksheet& sheet) {
                 // The locked lesson moves, and the reserved cell is filled.
                 moveInSheet(sheet, masterCell(sheet, locked, d, p), masterCell(sheet, locked, to[0].toInt(), to[1].toInt()));
                 moveInSheet(sheet, masterCell(sheet, reserved, into[0].toInt(), into[1].toInt()),
                             masterCell(sheet, reserved, cell.day, cell.period));
                 const auto at = masterCell(sheet, locked, left.day, left.period);
                 sheet.setValue(at.first, at.second, QVariant());
                 sheet.setValue(at.first + 1, at.second, QVariant());
             });
             if (const QStringList unnamed = lostUnnamedBefore(s, "总课表导入成功！"); !unnamed.isEmpty())
                 return unnamed;
             // Exactly one lesson may wait.
             if (!s.prompt.lastText().contains("，1节课待排，"))
                 return QStringList("told: " + s.prompt.lastText());
             // The free-cell lock and the moved lesson's lock go.
             return sortedLost({{K::FreeCellLock, true, cell.name},
                                {K::LessonLock, true, LessonLockName(locked, d, p, moved[0].toString(), moved[1].toString())}});
         }},
        // Input that changes something: every mark the path drops stands in
        // its question before it writes, or goes by the path's very meaning.
        {kMatrixImportChanged,
         [](Drive& s) {
             // The empty class's lesson to hand over and the reserved class's lesson whose count
             // changes.
             const FreedLessons handed = oneOfSeveralLessons(s.db, s.school.marks.emptyClass);
             const FreedLessons counted = oneOfSeveralLessons(s.db, s.school.marks.reservedClass);
             // How many lessons of the handed course stand under their teacher in the empty class.
             const int standing = s.db.scalar("select count(*) from bjkb where jsm=? and bjm=? and kcm=?",
                                              {handed.teacher, s.school.marks.emptyClass, handed.course}).toInt();
             importChangedAssignments(s, true, true, [&](Worksheet& sheet) {
                 const auto pair = [&](const QString& cls, const QString& course) {
                     // On the matrix sheet the class names start at row 3 in column 1. The courses
                     // head even columns from 2 in row 1. The teacher sits in the course's column
                     // and the count in the next one.
                     int row = 0, column = 0;
                     for (int r = 3; r < 1000 && row == 0; ++r)
                         if (sheet.text(r, 1) == cls)
                             row = r;
                     for (int c = 2; c < 200 && column == 0; c += 2)
                         if (sheet.text(1, c) == course)
                             column = c;
                     return QPair<int, int>{row, column};
                 };
                 const auto t = pair(s.school.marks.emptyClass, handed.course);
                 // The handed course goes to 新老师.
                 sheet.setValue(t.first, t.second, "新老师");
                 const auto n = pair(s.school.marks.reservedClass, counted.course);
                 // The reserved class's count goes up by one.
                 sheet.setValue(n.first, n.second + 1, sheet.text(n.first, n.second + 1).toInt() + 1);
             });
             QStringList faults = lostUnnamedBefore(s, "排课信息导入成功！");
             // The question must say that the standing lessons pass to 新老师.
             faults << questionAsked(s, QString("课表中已排的%1节%2%3课交给新老师老师上。")
                                            .arg(standing).arg(s.school.marks.emptyClass, handed.course));
             // The first line of the last message must end with exactly 1 lesson waiting.
             faults << lastMessageEnds(s.prompt, "节课，1节课待排。");
             // All the standing lessons now stand under 新老师.
             faults << rowsLeft(s.db, "select count(*) from bjkb where jsm='新老师' and bjm=? and kcm=?",
                                {s.school.marks.emptyClass, handed.course}, standing);
             // The extra lesson waits for the counted course's teacher.
             faults << rowsLeft(s.db, "select sum(kss) from rktmp where jsm=? and bjm=? and kcm=?",
                                {counted.teacher, s.school.marks.reservedClass, counted.course}, 1);
             return faults;
         }},
        {kListImportChanged,
         [](Drive& s) {
             // The sheet change and its targets are fixed before the import.
             const ListImportChange change(s);
             // A course its grade still lists leaves the class without a teacher for it: the editor asks.
             importChangedAssignments(s, false, true, [&](Worksheet& sheet) { change.edit(sheet); },
                                      change.gradeKeepsCourse ? 2 : 1);
             QStringList faults = lostUnnamedBefore(s, "排课信息导入成功！");
             // The question must name the busy teacher at the kept lesson's slot.
             faults << questionAsked(s, change.busy + "老师" + SlotName(change.kept.day, change.kept.period));
             // The last message must end with lessons waiting.
             faults << lastMessageEnds(s.prompt, "节课待排。");
             // The lost assignment leaves no lesson standing.
             faults << rowsLeft(s.db, "select count(*) from bjkb where jsm=? and bjm=? and kcm=?", change.gone.mid(0, 3), 0);
             if (!faults.isEmpty())
                 return faults;
             // Its locks go, and its grade's count when no other class of the grade has the course.
             const QString cls = change.gone[1].toString(), course = change.gone[2].toString();
             // The grade's count goes only when no other class of the grade has the course.
             const bool taught = change.gradeKeepsCourse;
             return dropped(s.before, [&](const ClerkMarks::Mark& m) {
                 return (m.kind == K::LessonLock && m.owner == cls
                         && m.name.endsWith("锁定的" + change.gone[0].toString() + "的" + course))
                        || (!taught && m.kind == K::CourseCount && m.owner == GradeOfClass(cls)
                            && m.name.startsWith(GradeOfClass(cls) + "的" + course + "课时"));
             });
         }},
        {"导入任课: the list sheet read back after 批量添加 drops its classes, whose \"未填\" is no head teacher",
         [](Drive& s) {
             // The new classes have no assignment, so the sheet read back does not hold them.
             batchAddClasses("高三理", 2);
             // The new classes have no assignment, so the sheet does not hold them: the
             // question names both, answered 是; no mark goes with them.
             importChangedAssignments(s, false, true, [](Worksheet&) {});
             // The question must list both classes.
             QStringList faults = questionAsked(s, "导入后下边2个班级不再保留：\n高三理(1)班\n高三理(2)班\n");
             faults << lostUnnamedBefore(s, "排课信息导入成功！");
             // "未填" must not be named as a head teacher anywhere.
             if (const QString asked = questionsAsked(s.prompt); asked.contains("班主任未填"))
                 faults << "named as a head teacher: " + asked;
             // After 是 no 高三理 class stays listed.
             faults << rowsLeft(s.db, "select count(*) from bjgl where bjm like '高三理%'", {}, 0);
             return faults;
         }},
        {"导入任课: 输入方法二 of that change answered 否 keeps everything",
         [](Drive& s) {
             // The same change as above, answered 否.
             const ListImportChange change(s);
             // The assignment count read before the import.
             const int assignments = s.db.scalar("select count(*) from rkqk").toInt();
             importChangedAssignments(s, false, false, [&](Worksheet& sheet) { change.edit(sheet); });
             // The question about taking lessons off was still asked.
             QStringList faults = questionAsked(s, "的课从课表中取下。");
             // With 否 the assignment count is unchanged.
             faults << rowsLeft(s.db, "select count(*) from rkqk", {}, assignments);
             return faults;
         }},
        {"排后管理: 修复 of a teacher row that disagrees and of locked lessons of no assignment",
         [](Drive& s) {
             // The empty class's first unlocked lesson, whose jskb row is then emptied.
             const ServedLesson moved = firstLesson(s.db, s.school.marks.emptyClass, false);
             // The teacher's row disagrees with bjkb at that slot.
             s.db.exec("update jskb set bjm='null', kcm=' ', zt=0 where jsm=? and xq=? and jc=?",
                       {moved.teacher, moved.day, moved.period});
             // The locked lesson's assignment is deleted, so its locked lessons have none.
             const QVariantList a = lessonAssignment(s.db, s.school.marks.lockedClass, true);
             s.db.exec("delete from rkqk where Id=?", {a[3]});
             frmkc* w = managementWindow(s.school.marks.lockedClass);
             s.prompt.answerYes();
             w->Command13->click();
             QStringList faults = lostUnnamedBefore(s, "修复完毕！");
             // 修复 writes the teacher's row back from the lesson.
             faults << rowsLeft(s.db, "select count(*) from jskb where jsm=? and xq=? and jc=? and bjm=? and kcm=?",
                                {moved.teacher, moved.day, moved.period, moved.cls, moved.course}, 1);
             if (!faults.isEmpty())
                 return faults;
             // The locks of the deleted assignment go.
             return dropped(s.before, [&](const ClerkMarks::Mark& m) {
                 return m.kind == K::LessonLock && m.owner == a[1].toString()
                        && m.name.endsWith("锁定的" + a[0].toString() + "的" + a[2].toString());
             });
         }},
        {"调课: 课程优化 after a ban on a slot holding a lesson",
         [](Drive& s) {
             // A ban on the empty class's first unlocked lesson.
             const ServedLesson l = firstLesson(s.db, s.school.marks.emptyClass, false);
             return optimiseAfterBan(s, l.cls, l.day, l.period, l.course, false);
         }},
        {"调课: 课程优化 after a ban on a combined class's slot keeps the class combined, names the break",
         [](Drive& s) {
             const CombinedMark c = combinedMark(s);
             // A ban on the combined class's slot, for the course its shown class teaches there.
             const QString course = s.db.scalar("select kcm from bjkb where bjm=? and xq=? and jc=?",
                                                {c.shown, c.mark.day, c.mark.period}).toString();
             return optimiseAfterBan(s, c.shown, c.mark.day, c.mark.period, course, true);
         }},
        {"排课: 电脑继续排课 with lessons waiting",
         [](Drive& s) {
             // One lesson goes back to wait and a course is freed, so the run has lessons to
             // place.
             takeOneLessonBack(s.db, s.school.marks.lockedClass);
             freeFirstCourse(s.db, s.school.marks.reservedClass);
             runScheduling(&frmjdt::Option2, s.prompt);
             QStringList faults = lostUnnamedBefore(s, {});
             // Afterwards nothing waits.
             faults << rowsLeft(s.db, "select ifnull(sum(kss),0) from rktmp", {}, 0);
             return faults;
         }},
        {"课程: the course matrix's count of a grade's course changed",
         [](Drive& s) {
             // The first kcgl row: grade, course and count.
             const QVariantList first = s.db.query("select njm,kcm,kss from kcgl order by rowid").row(0);
             const QString grade = first[0].toString(), course = first[1].toString();
             // The matrix cell's count goes up by one.
             typeIntoMatrix(s, "Frmkcxx", course, grade, [](const QString& t) { return QString::number(t.toInt() + 1); });
             const QString old = CourseCountName(grade, course, first[2]);
             // The old count may go without being named. The new count is written in its place.
             if (const QStringList unnamed = lostUnnamedBefore(s, {}, {old}); !unnamed.isEmpty())
                 return unnamed;
             return QStringList{"不再有：" + old, "新有：" + CourseCountName(grade, course, first[2].toInt() + 1)};
         }},
        {"任课: the assignment matrix gives a locked lesson's course to a new teacher",
         [](Drive& s) { return giveLockedCourse(s, [](const QVariantList&) { return QString("新老师"); }); }},
        {"任课: the assignment matrix gives a locked lesson's course to a teacher busy at it",
         [](Drive& s) {
             return giveLockedCourse(s, [&](const QVariantList& a) {
                 // The locked lesson's period and day.
                 const auto [p, d] = lockedLesson(s.db, a[1].toString());
                 // The first teacher, by rowid, busy at that slot in another class, who is not the
                 // old teacher.
                 return s.db.scalar("select jsm from jskb where xq=? and jc=? and bjm not in ('null','',?) and jsm<>?"
                                    " order by rowid", {d, p, a[1], a[0]}).toString();
             });
         }},
        // ---- A combined class: the network never parts it; a delete names it first.
        {"server: a combined lesson goes whole into a free period of its classes and back, never exchanged",
         [](Drive& s) { return combinedOverTheNetwork(s); }},
        {"server: pdel of one side of a combined class is refused naming it",
         [](Drive& s) { return deleteOneSideOverTheNetwork(s); }},
        {"排后管理: 删除 of one side of a combined class, 否",
         [](Drive& s) { return deleteOneSideOfCombined(s, false); }},
        {"排后管理: 删除 of one side of a combined class, 是",
         [](Drive& s) { return deleteOneSideOfCombined(s, true); }},
        {"导入任课: every class of a combined class given to one new teacher keeps it combined",
         [](Drive& s) { return importCombinedToNewTeacher(s); }},
        // ---- Writes that are not runs: a listed teacher the sheets do not show
        // stays; each lesson a write leaves newly against a rule is named.
        // The stand-in teaches nothing now; the sheets do not show him, the list keeps him.
        {"导入总课表: a teacher 换名 left teaching nothing stays listed, his week free",
         [](Drive& s) { return idleTeacherThroughImport(s, [&] { importMasterTimetable(s); }, "总课表导入成功！"); }},
        {"导入任课: 输入方法二 read back keeps a teacher 换名 left teaching nothing, his week free",
         [](Drive& s) {
             // Read back with no trial run.
             return idleTeacherThroughImport(
                 s, [&] { importChangedAssignments(s, false, false, [](Worksheet&) {}); }, // no trial run
                 "排课信息导入成功！");
         }},
        {"排后管理: 换名 of a course to a teacher it puts over his daily limit names the lessons",
         [](Drive& s) {
             // 换名 in 排后管理 makes the hand-over.
             return overDailyLimit(s, [&](const LimitedHandover& h) {
                 handOverInManagement(s, h.cls, h.course, h.from, h.to);
                 return QStringList();
             });
         }},
        {"任课: the assignment matrix gives a course to a teacher it puts over his daily limit, named",
         [](Drive& s) {
             return overDailyLimit(s, [&](const LimitedHandover& h) {
                 // The matrix cell of the class and course is typed with the taker.
                 typeIntoMatrix(s, "Frmrkxx", h.cls, h.course, [&](const QString&) { return h.to; });
                 return QStringList();
             });
         }},
        {"导入任课: 输入方法二 giving a course to a teacher it puts over his daily limit names the lessons",
         [](Drive& s) {
             return overDailyLimit(s, [&](const LimitedHandover& h) {
                 // The taker is written into the list sheet, and the import must end in success.
                 importChangedAssignments(s, false, true, [&](Worksheet& sheet) { giveInListSheet(sheet, h); });
                 return lostUnnamedBefore(s, "排课信息导入成功！");
             });
         }},
        {"调课: 课程调动 whose shift of a blocking lesson lands it on a ban names the lesson",
         [](Drive& s) {
             // A course move whose resolution shifts a blocking lesson.
             Resolution r;
             const std::optional<CourseMove> m =
                 resolvableCourseMove(s.db, markedClasses(s.school.marks), {10, 20, 30, 40}, &r);
             // Without a shift the row proves nothing.
             if (!m || r.shifts.empty())
                 return QStringList("no move to resolve");
             const BlockingShift& shift = r.shifts[0];
             // A ban is added where the first shift lands, built from the shift's fields as they
             // stand.
             const QStringList rule = addRule(s, "insert into xztj (bjm,xq,jc,kcm) values (?,?,?,?)",
                                              {shift.X, shift.d2, shift.p2, shift.K});
             // The move is answered 是, so the shift is written.
             moveCourse(*m, s.prompt, true);
             return rule + breaksNow(s.db, shift.T);
         }},
        // The grade's count follows its first class again once a class's count
        // changes; the question names what it becomes, not only what goes.
        {"导入任课: 输入方法一 changing a class's count after the course matrix changed its grade's names the count written",
         [](Drive& s) {
             // The reserved class, its grade, and a course of it whose count changes.
             const QString cls = s.school.marks.reservedClass, grade = GradeOfClass(cls);
             const FreedLessons counted = oneOfSeveralLessons(s.db, cls);
             const QVariant count = s.db.scalar("select kss from kcgl where njm=? and kcm=?", {grade, counted.course});
             // The grade's count is raised in the matrix first. The windows are then closed, and
             // the change is recorded as the clerk's.
             typeIntoMatrix(s, "Frmkcxx", counted.course, grade, [](const QString& t) { return QString::number(t.toInt() + 1); });
             closeAllWindowsQuietly();
             markSetByHand(s);
             importChangedAssignments(s, true, true, [&](Worksheet& sheet) {
                 // The class's count on the matrix sheet goes up by one at the first matching cell
                 // only.
                 for (int r = 3; r < 1000; ++r)
                     for (int c = 2; c < 200; c += 2)
                         if (sheet.text(r, 1) == cls && sheet.text(1, c) == counted.course) {
                             sheet.setValue(r, c + 1, sheet.text(r, c + 1).toInt() + 1);
                             return;
                         }
             });
             QStringList faults = lostUnnamedBefore(s, "排课信息导入成功！");
             // The question must name the count the import writes.
             faults << questionAsked(s, CourseCountName(grade, counted.course, count));
             return faults; // the count is what it was before the course matrix changed it
         }},
        {"按人手动排课: a freed lesson placed back onto a ban names it",
         [](Drive& s) {
             // Frees the reserved class's first course, then bans it at its own old slot.
             const QString cls = s.school.marks.reservedClass;
             const FreedLessons freed = freeFirstCourse(s.db, cls);
             const QStringList rule = addRule(s, "insert into xztj (bjm,xq,jc,kcm) values (?,?,?,?)",
                                              {cls, freed.day, freed.period, freed.course});
             // The lesson is placed back onto the ban.
             teacherPlacementWindow(freed, freed.teacher)->Command7->click();
             QStringList faults = placedAt(s.db, cls, freed);
             faults << breaksNow(s.db, freed.teacher);
             // When the placement holds and breaks the rule, the ban is the expected change.
             return faults.isEmpty() ? rule : faults;
         }},
        {"导入总课表: a sheet that moves a lesson onto a ban names the lesson",
         [](Drive& s) {
             const QString cls = s.school.marks.emptyClass;
             // A lesson of the empty class and its teacher's first free cell in that class.
             const FreedLessons l = oneOfSeveralLessons(s.db, cls);
             const QVariantList to = s.db.query(
                 "select b.xq,b.jc from bjkb b, jskb j where b.bjm=? and b.jsm='null' and b.zt=0 and j.jsm=? and j.xq=b.xq"
                 " and j.jc=b.jc and j.bjm='null' order by b.xq,b.jc", {cls, l.teacher}).row(0);
             // Without such a cell the row reports a fault.
             if (to.isEmpty())
                 return QStringList("no free cell");
             // The ban is set at the target before the import moves the lesson there.
             const QStringList rule =
                 addRule(s, "insert into xztj (bjm,xq,jc,kcm) values (?,?,?,?)", {cls, to[0], to[1], l.course});
             importMasterTimetable(s, [&](Worksheet& sheet) {
                 moveInSheet(sheet, masterCell(sheet, cls, l.day, l.period),
                             masterCell(sheet, cls, to[0].toInt(), to[1].toInt()));
             });
             QStringList faults = lostUnnamedBefore(s, "总课表导入成功！");
             // When the import succeeds, the ban is expected, and the lesson must break it.
             return faults.isEmpty() ? rule + breaksNow(s.db, l.teacher) : faults;
         }},
    };
}

} // namespace

// Lets QTest data columns hold Path values.
Q_DECLARE_METATYPE(Path)

// test_random_clerk.cpp includes this file for its table of paths alone.
#ifndef ORV_WRITE_PATH_TABLE_ONLY
class TestWritePaths : public QObject {
    Q_OBJECT
private slots:
    // The runner is saved once. Cleanup restores it after every row, so no row's runner carries
    // over.
    void initTestCase() { m_popupRunner = frmsdpk::popupRunner; }
    void cleanup() {
        closeAllWindowsQuietly();
        frmsdpk::popupRunner = m_popupRunner;
    }

    // Each shape is checked once, outside the path rows.
    void theFixtureHoldsEveryMark_data() {
        QTest::addColumn<int>("shape");
        QTest::newRow("demonstration school") << int(MarkedSchool::Demonstration);
        QTest::newRow("120 classes") << int(MarkedSchool::Large);
    }
    void theFixtureHoldsEveryMark() {
        QFETCH(int, shape);
        // Every row builds a fresh school, so rows do not share a file.
        MarkedSchool school{MarkedSchool::Shape(shape)};
        JetDb db = school.db();
        const ClerkMarks marks = ClerkMarks::read(db);
        // The expected mark counts, exactly or as minimums.
        QCOMPARE(marks.marks(K::LessonLock).size(), 3);
        QCOMPARE(marks.marks(K::FreeCellLock).size(), 2);
        QCOMPARE(marks.marks(K::BlockedPeriod).size(), 2);
        QCOMPARE(marks.marks(K::EmptyLesson).size(), 1);
        QVERIFY(marks.marks(K::HeadTeacher).size() >= 18);
        QVERIFY(marks.marks(K::Rule).size() >= 3);
        // The week's split, after its first five characters.
        QCOMPARE(marks.marks(K::WeekSplit)[0].name.mid(5), QString("上午4节、下午3节、晚上1节"));
        QCOMPARE(marks.marks(K::UnwrittenCell).size(), 0);
        QCOMPARE(marks.marks(K::CombinedClass).size(), 1);
        QVERIFY(!combinedSlots(db).isEmpty());
        // The shared course has two teachers.
        QCOMPARE(db.scalar("select count(distinct jsm) from rkqk where bjm=? and kcm=?",
                           {school.marks.sharedClass, school.marks.sharedCourse}).toInt(), 2);
        // The fixture itself passes the integrity check.
        QCOMPARE(integrityFaults(db, combinedSlots(db)), QString());
    }

    void everyPathKeepsOrNamesTheMarks_data() {
        QTest::addColumn<int>("shape");
        QTest::addColumn<Path>("path");
        QTest::addColumn<QString>("knownFault");
        // Each call to add takes one shard turn, so rows split evenly across shards.
        TestShard shard = TestShard::fromEnvironment();
        const auto add = [&](const char* format, const char* name, MarkedSchool::Shape school, const Path& path,
                             const QString& fault) {
            if (shard.takesNext())
                QTest::addRow(format, name) << int(school) << path << fault;
        };
        for (const auto& [name, path] : paths()) {
            // A non-empty known fault marks that row's integrity check as expected to fail.
            const QString fault = knownIntegrityFault(name);
            // Each path runs on both school shapes.
            add("demonstration school: %s", name, MarkedSchool::Demonstration, path, fault);
            add("120 classes: %s", name, MarkedSchool::Large, path, fault);
        }
    }
    void everyPathKeepsOrNamesTheMarks() {
        QFETCH(int, shape);
        QFETCH(Path, path);
        MarkedSchool school{MarkedSchool::Shape(shape)};
        JetDb db = school.db();
        // Marks, combined slots and the timetable are all read before the path runs.
        const ClerkMarks before = ClerkMarks::read(db);
        QSet<QString> combined = combinedSlots(db);
        const QList<CombinedLesson> combinedBefore = CombinedLessons(db);
        QStringList expected;
        const TimetableReading timetableBefore = TimetableReading::read(db);
        QString shown;
        {
            // The prompt's scope ends before the marks are read, so every answer has been used.
            ScriptedPrompt::Scope prompt;
            // Messages are let through without queued answers.
            prompt->ignoreMessages();
            Drive drive{school, db, *prompt, before};
            // The path returns its expected change lines.
            expected = path(drive);
            closeAllWindowsQuietly();
            // Every question and message is joined into one text for checking.
            for (const Shown& item : prompt->shown())
                shown += item.text + u'\n';
        }
        // The change lines read from the file.
        const QStringList changes = texts(before.changesTo(ClerkMarks::read(db)));
        // On mismatch, the change lines are printed before the comparison fails.
        if (changes != expected)
            qDebug().noquote() << changes.join('\n');
        QCOMPARE(changes, expected);
        // Each lesson the path leaves newly against a rule, or at its
        // teacher's blocked period, is named in its question or its message,
        // as a run's message names them.
        const TimetableReading timetableAfter = TimetableReading::read(db);
        // Each lesson newly against a rule, or at a blocked period, must be named somewhere in the
        // shown text.
        QCOMPARE(newBreaksUnnamed(timetableBefore, timetableAfter, shown), QStringList());
        QCOMPARE(newBlockedUnnamed(timetableBefore, timetableAfter, shown), QStringList());
        // A combined class moved or handed whole to another teacher is sound.
        combined += combinedKeptWhole(db, combinedBefore);
        QFETCH(QString, knownFault);
        // Abort stops the row at the expected failure.
        if (!knownFault.isEmpty())
            QEXPECT_FAIL("", qPrintable(knownFault), Abort);
        QCOMPARE(integrityFaults(db, combined), QString());
        // Each lesson's class, teacher and assignment must still exist.
        QCOMPARE(namesFaults(db), QStringList());
    }

private:
    // The runner saved in initTestCase.
    std::function<QAction*(QMenu*)> m_popupRunner;
};

// Builds a main that runs the test class.
QTEST_MAIN(TestWritePaths)
#include "test_write_paths.moc"
#endif
