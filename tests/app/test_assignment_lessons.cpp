// Every assignment's lessons placed or waiting, one row per class, teacher and
// course, and 检查/修复 and deletes that leave nothing naming what is gone,
// driven on the demonstration school as the clerk drives it.
#include "tests/support/TestPrelude.h"
#include "core/AssignmentLessons.h"
#include "core/ListDeletes.h"
#include "core/NameForms.h"
#include "core/OpeningMend.h"
#include "postmgmt/ConsistencyCheck.h"
#include "postmgmt/LessonEdits.h"
#include "postmgmt/TimetableRepair.h"
#include "tests/app/WritePathDrives.h"

using namespace orv;
using namespace orv::test;

namespace {

// Lessons of a teacher, class and course: assigned, placed and waiting.
struct Counts {
    int assigned = 0, placed = 0, waiting = 0;
};
Counts countsOf(JetDb& db, const QString& teacher, const QString& cls, const QString& course) {
    const QVariantList t{teacher, cls, course};
    return {db.scalar("select ifnull(sum(kss),0) from rkqk where jsm=? and bjm=? and kcm=?", t).toInt(),
            db.scalar("select count(*) from bjkb where jsm=? and bjm=? and kcm=?", t).toInt(),
            db.scalar("select ifnull(sum(kss),0) from rktmp where jsm=? and bjm=? and kcm=?", t).toInt()};
}

// An assignment of a class and course only one teacher gives, of a teacher
// holding no mark of the school, and a teacher who is none of them.
struct Pick {
    QString teacher, cls, course, other;
    int lessons = 0;
};
Pick pickAssignment(JetDb& db, const SchoolMarks& m) {
    const QStringList marked = QStringList{m.blockedTeacher, m.combinedTeacher} + m.sharedTeachers;
    const QStringList classes{m.lockedClass, m.reservedClass, m.emptyClass, m.sharedClass};
    const Recordset rs = db.query("select jsm,bjm,kcm,kss from rkqk k where (select count(*) from rkqk o where o.bjm=k.bjm"
                                  " and o.kcm=k.kcm)=1 order by Id desc");
    for (const QVariantList& r : rs.rows())
        if (!marked.contains(r[0].toString()) && !classes.contains(r[1].toString())) {
            const QString other = db.scalar("select jsm from jsgl where jsm<>? order by (select ifnull(sum(kss),0) from rkqk"
                                            " where rkqk.jsm=jsgl.jsm), rowid", {r[0]}).toString();
            return {r[0].toString(), r[1].toString(), r[2].toString(), other, r[3].toInt()};
        }
    return {};
}

int periodsOf(JetDb& db) { return db.scalar("select swkss+xwkss+ifnull(wskss,0) from xxxx").toInt(); }
int daysOf(JetDb& db) { return db.scalar("select zskts from xxxx").toInt(); }

QStringList problemsOf(const ConsistencyFindings& f, const QString& owner) {
    for (const OwnerProblems& o : f.owners)
        if (o.owner == owner)
            return o.problems;
    return {};
}

void deleteInList(ScriptedPrompt& prompt, const char* editor, const char* field, const QString& name, bool yes) {
    BoundListEditor* w = listEditorAt(editor, field, name);
    yes ? prompt.answerYes() : prompt.answerNo();
    press(w, "Command2");
    w->close();
    settleDeletes();
}

// 任课信息: the class and course chosen, then a double click on the teacher.
void addInAssignmentList(const QString& cls, const QString& course, const QString& teacher) {
    auto* w = WindowRegistry::get<frmrkqk>("frmrkqk");
    w->show();
    w->selectClass(int(listTexts(w->findChild<QListWidget*>("List3")).indexOf(cls)));
    auto* courses = w->findChild<QListWidget*>("List2");
    courses->setCurrentRow(int(listTexts(courses).indexOf(course)));
    auto* teachers = w->findChild<QListWidget*>("List1");
    doubleClickCell(teachers, int(listTexts(teachers).indexOf(teacher)), 0);
}

// 电脑继续排课, 继续, no hand-over and no wall; what the clerk was told.
QStringList continueRun() {
    ScriptedPrompt::Scope prompt(ScriptedPrompt::Scope::Quiet);
    runScheduling(&frmjdt::Option2, *prompt);
    closeAllWindowsQuietly();
    return prompt->texts();
}

} // namespace

class TestAssignmentLessons : public QObject {
    Q_OBJECT

private slots:
    // A teacher deleted (是), his emptied cell given to another teacher, then
    // 电脑继续排课: the new assignment's lessons wait from the moment it is
    // written, and the run places them or leaves them waiting.
    void anAssignmentAddedAfterARunWaitsToBePlaced_data() {
        QTest::addColumn<bool>("inMatrix");
        QTest::newRow("the assignment matrix's cell") << true;
        QTest::newRow("任课信息's 添加") << false;
    }
    void anAssignmentAddedAfterARunWaitsToBePlaced() {
        QFETCH(bool, inMatrix);
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        const Pick a = pickAssignment(db, school.marks);
        QVERIFY(!a.teacher.isEmpty() && !a.other.isEmpty());
        ScriptedPrompt::Scope prompt;
        deleteInList(*prompt, "frmjsgl", "jsm", a.teacher, true);
        QCOMPARE(countsOf(db, a.teacher, a.cls, a.course).assigned, 0);

        const ClerkMarks before = ClerkMarks::read(db);
        Drive s{school, db, *prompt, before};
        if (inMatrix) {
            const QString other = a.other;
            typeIntoMatrix(s, "Frmrkxx", a.cls, a.course, [other](const QString&) { return other; });
        } else {
            prompt->answerYes();
            addInAssignmentList(a.cls, a.course, a.other);
        }
        closeAllWindowsQuietly();
        const Counts added = countsOf(db, a.other, a.cls, a.course);
        QCOMPARE(added.assigned, a.lessons);
        QCOMPARE(added.placed, 0);
        QCOMPARE(added.waiting, a.lessons);
        QCOMPARE(integrityFaults(db, combinedSlots(db)), QString());

        closeAllWindowsQuietly();
        const QStringList told = continueRun();
        const Counts run = countsOf(db, a.other, a.cls, a.course);
        QCOMPARE(run.placed + run.waiting, a.lessons);
        QCOMPARE(run.placed, a.lessons);
        QCOMPARE(told.filter("排课成功").size(), 1);
    }

    // A lesson 排后管理 adds for a teacher new to the class and course writes
    // the assignment; deleting it again, in 按班手动排课 or over the network,
    // leaves it waiting, and 电脑继续排课 places it.
    void aLessonAddedThenDeletedWaitsToBePlaced_data() {
        QTest::addColumn<bool>("overNetwork");
        QTest::newRow("按班手动排课's 删除") << false;
        QTest::newRow("the server's pdel") << true;
    }
    void aLessonAddedThenDeletedWaitsToBePlaced() {
        QFETCH(bool, overNetwork);
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        const Pick a = pickAssignment(db, school.marks);
        const QVariantList at = db.query("select b.jc,b.xq from bjkb b, jskb j where b.bjm=? and b.jsm='null' and b.zt=0"
                                         " and j.jsm=? and j.xq=b.xq and j.jc=b.jc and j.bjm='null' order by b.xq,b.jc",
                                         {a.cls, a.other}).row(0);
        QVERIFY(!a.other.isEmpty() && !at.isEmpty());
        const int period = at[0].toInt(), day = at[1].toInt();
        ScriptedPrompt::Scope prompt;
        frmkc* w = managementWindow(a.cls);
        clickCell(w->Mg, period, day);
        prompt->answerYes();
        w->Command6->click();
        w->Combo1->setEditText(a.other);
        w->Combo2->setEditText(a.course);
        w->Command8->click();
        closeAllWindowsQuietly();
        const Counts added = countsOf(db, a.other, a.cls, a.course);
        QCOMPARE(added.assigned, 1);
        QCOMPARE(added.placed, 1);

        if (overNetwork) {
            QCOMPARE(ask(db, "pdel", {a.cls, a.course, a.other, QString::number(period), QString::number(day)}),
                     ServerText::Deleted);
        } else {
            frmsdpk* m = manualWindow(a.cls, "menud");
            prompt->answerYes();
            clickCell(m->Mg, period, day, {}, Qt::RightButton);
            closeAllWindowsQuietly();
        }
        const Counts deleted = countsOf(db, a.other, a.cls, a.course);
        QCOMPARE(deleted.assigned, 1);
        QCOMPARE(deleted.placed, 0);
        QCOMPARE(deleted.waiting, 1);

        continueRun();
        const Counts run = countsOf(db, a.other, a.cls, a.course);
        QCOMPARE(run.placed, 1);
        QCOMPARE(run.waiting, 0);
    }

    // An assignment already listed is not written a second time: the clerk
    // is told, and the list stays as it was.
    void anAssignmentListedIsNotAddedTwice() {
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        const Pick a = pickAssignment(db, school.marks);
        ScriptedPrompt::Scope prompt;
        addInAssignmentList(a.cls, a.course, a.teacher);
        closeAllWindowsQuietly();
        QCOMPARE(prompt->texts().value(0), QString("任课信息中已有%1老师的%2%3，不能重复添加！").arg(a.teacher, a.cls, a.course));
        QCOMPARE(db.scalar("select count(*) from rkqk where jsm=? and bjm=? and kcm=?", {a.teacher, a.cls, a.course}).toInt(), 1);
    }

    // An assignment held in two rows (all placed but the second row's 1,
    // which waits): an unchanged 总课表 export and import keeps every lesson.
    void anAssignmentInTwoRowsKeepsItsWaitingLessonThroughAnImport() {
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        const Pick a = pickAssignment(db, school.marks);
        const QVariantList t{a.teacher, a.cls, a.course};
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,1)", t);
        db.exec("update rktmp set kss=kss+1 where rowid=(select min(rowid) from rktmp where jsm=? and bjm=? and kcm=?)", t);
        QCOMPARE(countsOf(db, a.teacher, a.cls, a.course).waiting, 1);
        ScriptedPrompt::Scope prompt(ScriptedPrompt::Scope::Quiet);
        prompt->answerOthersBy([](const QString&) { return true; });
        const ClerkMarks before = ClerkMarks::read(db);
        Drive s{school, db, *prompt, before};
        importMasterTimetable(s);
        closeAllWindowsQuietly();
        const Counts imported = countsOf(db, a.teacher, a.cls, a.course);
        QCOMPARE(imported.assigned, a.lessons + 1);
        QCOMPARE(imported.placed, a.lessons);
        QCOMPARE(imported.waiting, 1);
    }

    // Opening a file that holds an assignment in two rows merges them into
    // the first, their lessons added, and tells the clerk which.
    void openingMergesAnAssignmentsRows() {
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        const Pick a = pickAssignment(db, school.marks);
        const QVariantList t{a.teacher, a.cls, a.course};
        const QVariant first = db.scalar("select Id from rkqk where jsm=? and bjm=? and kcm=?", t);
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,1)", t);
        db.exec("update rktmp set kss=kss+1 where rowid=(select min(rowid) from rktmp where jsm=? and bjm=? and kcm=?)", t);
        ScriptedPrompt::Scope prompt;
        MendOnOpening(school.file);
        QCOMPARE(prompt->texts(), QStringList(QString("任课信息中同一班级、老师、课程有几条记录，已合并为一条，课时数相加：\n"
                                                      "%1%2（%3）%4+1节 → %5节")
                                                  .arg(a.cls, a.course, a.teacher)
                                                  .arg(a.lessons)
                                                  .arg(a.lessons + 1)));
        const Recordset rows = db.query("select Id,kss from rkqk where jsm=? and bjm=? and kcm=?", t);
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows.row(0), (QVariantList{first, a.lessons + 1}));
        QCOMPARE(integrityFaults(db, combinedSlots(db)), QString());
        prompt->clear();
        MendOnOpening(school.file); // opened again: nothing left to merge
        QCOMPARE(prompt->texts(), QStringList());
    }

    // A file written elsewhere with no waiting rows, one class's lessons
    // all taken off: opening brings every assignment to placed + waiting =
    // assigned, names each count it changed, and 电脑继续排课 then places
    // the class's lessons.
    void openingGivesEveryAssignmentItsWaitingLessons() {
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        const Pick a = pickAssignment(db, school.marks);
        ListDeletes::freeLessons(db, "bjm=?", {a.cls});
        db.exec("delete from rktmp");
        QStringList expected;
        int classLessons = 0;
        for (const AssignmentLessons::Balance& b : AssignmentLessons::readBalances(db)) {
            if (b.bjm == a.cls)
                classLessons += b.assigned;
            if (b.assigned > b.placed)
                expected << QString("%1任课%2节，已排%3节，待排0节 → %4节")
                                .arg(b.name())
                                .arg(b.assigned)
                                .arg(b.placed)
                                .arg(b.assigned - b.placed);
        }
        QVERIFY(classLessons > 0);
        ScriptedPrompt::Scope prompt;
        MendOnOpening(school.file);
        QCOMPARE(prompt->texts(),
                 QStringList("以下任课的已排课时加待排课时与任课课时不符，已改正待排的课时：\n" + expected.join(u'\n')));
        for (const AssignmentLessons::Balance& b : AssignmentLessons::readBalances(db))
            QVERIFY2(b.holds(), qPrintable(b.name()));
        prompt->clear();
        MendOnOpening(school.file); // opened again: every count holds
        QCOMPARE(prompt->texts(), QStringList());

        continueRun();
        for (const AssignmentLessons::Balance& b : AssignmentLessons::readBalances(db))
            QVERIFY2(b.holds(), qPrintable(b.name()));
        QCOMPARE(db.scalar("select count(*) from bjkb where bjm=? and jsm not in ('null',' ')", {a.cls}).toInt(), classLessons);
    }

    // A file written elsewhere whose class has every lesson placed and no
    // waiting row: opened, the class reads as scheduled. 删除部分班级重排
    // offers it, and 保留原课表增加班级 finds no new class in it and moves
    // none of its lessons.
    void aPlacedClassWithoutWaitingRowsIsScheduledOnceOpened() {
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        const QString cls = pickAssignment(db, school.marks).cls;
        db.exec("delete from rktmp where bjm=?", {cls});
        const auto lessons = [&] {
            return db.query("select xq||' '||jc||' '||jsm||' '||kcm from bjkb where bjm=? and jsm not in ('null',' ')"
                            " order by xq,jc", {cls}).columnTexts();
        };
        const QStringList before = lessons();
        QVERIFY(!before.isEmpty());
        {
            ScriptedPrompt::Scope opening;
            MendOnOpening(school.file);
            QCOMPARE(opening->texts(), QStringList()); // every count held: nothing to tell
        }

        QStringList offered, scheduled, added;
        ScriptedPrompt::Scope prompt(ScriptedPrompt::Scope::Quiet);
        prompt->onDialog([&](QDialog* dlg) {
            offered = listTexts(qobject_cast<ClassResetDialog*>(dlg)->List2);
            return int(QDialog::Rejected);
        });
        WindowRegistry::showModal("Frmsc");
        WindowRegistry::unload("Frmsc");
        QVERIFY2(offered.contains(cls), qPrintable(offered.join(u' ')));
        prompt->onDialog([&](QDialog* dlg) {
            auto* d = qobject_cast<ClassResetDialog*>(dlg);
            scheduled = listTexts(d->List2);
            added = listTexts(d->List3);
            d->Command1->click();
            return int(QDialog::Accepted);
        });
        runScheduling(&frmjdt::Option4, *prompt);
        QVERIFY2(scheduled.contains(cls) && added.isEmpty(), qPrintable(added.join(u' ')));
        QCOMPARE(lessons(), before);
        for (const AssignmentLessons::Balance& b : AssignmentLessons::readBalances(db))
            QVERIFY2(b.holds(), qPrintable(b.name()));
        QCOMPARE(db.scalar("select count(*) from rktmp where bjm=?", {cls}).toInt(),
                 db.scalar("select count(*) from rkqk where bjm=?", {cls}).toInt());
    }

    // A teacher spelt two ways, each with a waiting row of one assignment:
    // opened, the spellings merge and the assignment keeps one waiting row.
    void openingLeavesOneWaitingRowPerAssignment() {
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        const Pick a = pickAssignment(db, school.marks);
        const QVariantList t{a.teacher, a.cls, a.course};
        const Counts before = countsOf(db, a.teacher, a.cls, a.course);
        db.exec("insert into rktmp (kss,jsm,bjm,kcm) values (0,?,?,?)", {a.teacher + " ", a.cls, a.course});
        ScriptedPrompt::Scope prompt(ScriptedPrompt::Scope::Quiet);
        MendOnOpening(school.file);
        QCOMPARE(db.scalar("select count(*) from rktmp where jsm=? and bjm=? and kcm=?", t).toInt(), 1);
        const Counts after = countsOf(db, a.teacher, a.cls, a.course);
        QCOMPARE(after.waiting, before.waiting);
        QCOMPARE(after.placed + after.waiting, after.assigned);
    }

    // Each write that gives a teacher a class and course he teaches already
    // keeps one assignment of them, its lessons together, each placed or
    // waiting; where he taught it before, his assignment keeps its place in
    // the order of assignments, even behind the one handed to him.
    void aTeacherGivenACourseHeTeachesKeepsOneAssignment_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("任课 matrix: the shared course typed as one of its teachers") << "matrix";
        QTest::newRow("排后管理's 换名 onto the course's other teacher") << "handover";
        QTest::newRow("导入任课 of a sheet naming an assignment on two rows") << "import";
    }
    void aTeacherGivenACourseHeTeachesKeepsOneAssignment() {
        QFETCH(QString, path);
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        QString teacher, cls, course;
        int lessons = 0;
        ScriptedPrompt::Scope prompt(ScriptedPrompt::Scope::Quiet);
        const ClerkMarks before = ClerkMarks::read(db);
        Drive s{school, db, *prompt, before};
        if (path == "import") {
            const QVariantList first = db.query("select jsm,bjm,kcm,kss from rkqk order by Id").row(0);
            teacher = first[0].toString(), cls = first[1].toString(), course = first[2].toString();
            lessons = first[3].toInt() + 1;
            importChangedAssignments(s, false, true, [&](Worksheet& sheet) {
                int r = 2;
                while (!sheet.text(r, 1).isEmpty())
                    ++r;
                for (int c = 1; c <= 3; ++c)
                    sheet.setValue(r, c, first[c - 1]);
                sheet.setValue(r, 4, 1);
            });
            QCOMPARE(prompt->texts().filter("是否删掉多余的"), QStringList());
            QVERIFY2(prompt->texts().filter("排课信息导入成功").value(0).endsWith(
                         QString("任课信息中同一班级、老师、课程有几条记录，已合并为一条，课时数相加：\n%1%2（%3）%4+1节 → %5节")
                             .arg(cls, course, teacher).arg(lessons - 1).arg(lessons)),
                     qPrintable(prompt->texts().join('\n')));
        } else {
            cls = school.marks.sharedClass, course = school.marks.sharedCourse;
            teacher = school.marks.sharedTeachers[0];
            const QString other = school.marks.sharedTeachers[1];
            // The assignment handed to him comes first, far before his own.
            db.exec("update rkqk set Id=(select min(Id)-1 from rkqk) where jsm=? and bjm=? and kcm=?", {other, cls, course});
            const auto order = [&] { return db.query("select jsm||'|'||bjm||'|'||kcm from rkqk order by rowid").columnTexts(); };
            QStringList orderAfter = order();
            orderAfter.removeAll(other + '|' + cls + '|' + course);
            lessons = db.scalar("select sum(kss) from rkqk where bjm=? and kcm=?", {cls, course}).toInt();
            if (path == "matrix")
                typeIntoMatrix(s, "Frmrkxx", cls, course, [&](const QString&) { return teacher; });
            else
                handOverInManagement(s, cls, course, other, teacher);
            QCOMPARE(db.scalar("select count(*) from rkqk where bjm=? and kcm=? and jsm<>?", {cls, course, teacher}).toInt(), 0);
            QCOMPARE(order(), orderAfter);
        }
        closeAllWindowsQuietly();
        const Counts after = countsOf(db, teacher, cls, course);
        QCOMPARE(db.scalar("select count(*) from rkqk where jsm=? and bjm=? and kcm=?", {teacher, cls, course}).toInt(), 1);
        QCOMPARE(after.assigned, lessons);
        QCOMPARE(after.placed + after.waiting, lessons);
        QCOMPARE(db.scalar("select count(*) from rktmp where jsm=? and bjm=? and kcm=?", {teacher, cls, course}).toInt() <= 1, true);
    }

    // A wrong waiting count is a problem 检查 names, and 修复 mends.
    void theCheckNamesAWrongWaitingCount() {
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        const Pick a = pickAssignment(db, school.marks);
        const QVariantList t{a.teacher, a.cls, a.course};
        QCOMPARE(CheckTimetableConsistency(db, periodsOf(db), daysOf(db)).count(), 0);
        db.exec("update rktmp set kss=kss+2 where rowid=(select min(rowid) from rktmp where jsm=? and bjm=? and kcm=?)", t);
        const ConsistencyFindings found = CheckTimetableConsistency(db, periodsOf(db), daysOf(db));
        QCOMPARE(problemsOf(found, "任课信息"),
                 QStringList(QString("%1%2（%3）任课%4节，课表中已排%4节，待排2节。").arg(a.cls, a.course, a.teacher).arg(a.lessons)));
        QCOMPARE(found.count(), 1);
        QVERIFY(RepairTimetables(db, periodsOf(db), daysOf(db)).summary().contains("按任课情况去掉多余的待排的课2节"));
        QCOMPARE(CheckTimetableConsistency(db, periodsOf(db), daysOf(db)).count(), 0);
    }

    // A class or teacher taken out of its list outside the lists: every run
    // refuses, naming it and where to list it; 检查 names what still names
    // it, its week too; 修复 frees its lessons and removes what would put
    // them back, its week with them, naming each, and the next run leaves
    // them off; 排后管理's 添加 refuses it.
    // A file whose class or teacher is gone from its list alone: opening
    // names it, where it stands and what to do, and changes nothing (修复
    // removes it, or the clerk lists it again).
    void openingNamesWhatNoListHolds_data() {
        QTest::addColumn<bool>("isClass");
        QTest::newRow("class") << true;
        QTest::newRow("teacher") << false;
    }
    void openingNamesWhatNoListHolds() {
        QFETCH(bool, isClass);
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        const Pick a = pickAssignment(db, school.marks);
        const QString gone = isClass ? a.cls : a.teacher;
        db.exec(isClass ? "delete from bjgl where bjm=?" : "delete from jsgl where jsm=?", {gone});
        const auto rowsNow = [&db] {
            QStringList out;
            for (const char* table : {"bjkb", "jskb", "rkqk", "rktmp"}) {
                const Recordset rs = db.query(QString("select * from %1 order by rowid").arg(table));
                for (const QVariantList& row : rs.rows())
                    for (const QVariant& v : row)
                        out << v.toString();
            }
            return out;
        };
        const QStringList before = rowsNow();
        ScriptedPrompt::Scope prompt;
        MendOnOpening(school.file);
        QCOMPARE(prompt->texts(),
                 QStringList(QString("下边的名称不在名单中，它们的课不能排：\n%1“%2”在任课信息、%3中有，%4中没有，"
                                     "请在%4管理中添加，或在排后管理中用修复去掉它的课。")
                                 .arg(isClass ? "班级" : "教师", gone, isClass ? "班级课表、教师课表" : "教师课表、班级课表",
                                      isClass ? "班级信息" : "教师信息")));
        QCOMPARE(rowsNow(), before);
    }

    void whatIsNotListedIsRemovedForGood_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("class") << "class";
        QTest::newRow("teacher") << "teacher";
        QTest::newRow("teacher whose week holds no free row") << "busy teacher";
    }
    void whatIsNotListedIsRemovedForGood() {
        QFETCH(QString, kind);
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        const Pick a = pickAssignment(db, school.marks);
        const bool isClass = kind == "class";
        const QString gone = isClass ? a.cls : a.teacher;
        const QString column = isClass ? "bjm" : "jsm";
        const QVariantList free = db.query("select xq,jc from bjkb where bjm=? and jsm='null' order by xq,jc", {a.cls}).row(0);
        db.exec(isClass ? "delete from bjgl where bjm=?" : "delete from jsgl where jsm=?", {gone});
        if (kind == "busy teacher")
            db.exec("delete from jskb where jsm=? and bjm='null'", {gone});
        const QString fault = isClass ? "班级信息中没有" + gone : "教师信息中没有" + gone;
        const int assignments = db.scalar("select count(*) from (select 1 from rkqk where " + column + "=? group by jsm,bjm,kcm)",
                                          {gone}).toInt();
        const QString weekTable = isClass ? "bjkb" : "jskb";
        const int week = db.scalar("select count(*) from " + weekTable + " where " + column + "=?", {gone}).toInt();

        const auto rowsNow = [&db] {
            return db.scalar("select group_concat(r, ';') from (select bjm||'/'||jsm||'/'||xq||'/'||jc||'/'||zt as r from bjkb"
                             " order by rowid)").toString()
                   + db.scalar("select group_concat(kss, ';') from (select kss from rktmp order by rowid)").toString();
        };
        const QString before = rowsNow();
        const QStringList refused = continueRun();
        QCOMPARE(refused, QStringList(QString("下边的名称不在名单中，它们的课不能排：\n%1“%2”在任课信息中有，%3中没有，"
                                              "请在%3管理中添加，或在排后管理中用修复去掉它的课。")
                                          .arg(isClass ? "班级" : "教师", gone, isClass ? "班级信息" : "教师信息")));
        QCOMPARE(rowsNow(), before);
        // While the file still names it, 排后管理's 添加 does not list it again unasked.
        const EditOutcome added = AddLesson(db, a.cls, a.teacher, a.course, free[0].toInt(), free[1].toInt(), AddAt::FreeCell);
        QCOMPARE(added.text, isClass ? QString("班级信息中没有%1，不能添加！").arg(gone)
                                     : QString("教师信息中没有%1，不能添加！请先在教师信息中添加这位老师。").arg(gone));
        QCOMPARE(rowsNow(), before);

        const ConsistencyFindings found = CheckTimetableConsistency(db, periodsOf(db), daysOf(db));
        const QStringList named = problemsOf(found, "任课信息");
        QCOMPARE(named.size(), assignments);
        QCOMPARE(named.filter("：" + fault + "。").size(), assignments);
        QVERIFY(named.contains(QString("%1%2（%3）任课%4节：%5。").arg(a.cls, a.course, a.teacher).arg(a.lessons).arg(fault)));
        QCOMPARE(problemsOf(found, isClass ? gone : gone + "老师").value(0),
                 QString("%1，%2中有它的%3条记录。").arg(fault, isClass ? "班级课表" : "教师课表").arg(week));

        const RepairCounts repaired = RepairTimetables(db, periodsOf(db), daysOf(db));
        QCOMPARE(repaired.removedAssignments.size(), assignments);
        QVERIFY(repaired.summary().contains(QString("%1%2（%3）：%4，任课%5节、待排的课0节已删除")
                                                .arg(a.cls, a.course, a.teacher, fault).arg(a.lessons)));
        QCOMPARE(repaired.removedWeeks,
                 QStringList(QString(isClass ? "%1：%2，班级课表中的%3条记录已删除" : "%1老师：%2，教师课表中的%3条记录已删除")
                                 .arg(gone, fault).arg(week)));
        QCOMPARE(db.scalar("select count(*) from " + weekTable + " where " + column + "=?", {gone}).toInt(), 0);
        QCOMPARE(CheckTimetableConsistency(db, periodsOf(db), daysOf(db)).count(), 0);

        continueRun();
        QCOMPARE(db.scalar("select count(*) from bjkb where " + column + "=?", {gone}).toInt(), 0);
        QCOMPARE(db.scalar("select count(*) from jskb where " + column + "=?", {gone}).toInt(), 0);
        QCOMPARE(db.scalar("select count(*) from rkqk where " + column + "=?", {gone}).toInt(), 0);
        QCOMPARE(RepairTimetables(db, periodsOf(db), daysOf(db)).removedWeeks, QStringList());
    }

    // A teacher's delete names every use it takes: heading a class (his only
    // use), blocked periods, the saved invigilation plan; 是 leaves nothing
    // naming him, 否 changes nothing.
    void aTeachersDeleteNamesWhatGoesWithIt() {
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        db.exec("insert into jsgl (jsm) values ('班主任甲')");
        const QString headed = db.scalar("select bjm from bjgl order by Id").toString();
        db.exec("update bjgl set bzr='班主任甲' where bjm=?", {headed});
        const QString blocked = school.marks.blockedTeacher;
        QStringList blockedSlots;
        const Recordset blockedRows = db.query("select xq,jc from jskb where jsm=? and bjm='' order by xq,jc", {blocked});
        for (const QVariantList& r : blockedRows.rows())
            blockedSlots << SlotName(r[0].toInt(), r[1].toInt());
        QCOMPARE(blockedSlots.size(), 2);
        // A saved plan: dates, subjects and times, then a room with one teacher and a pair.
        if (db.tableExists("jkb"))
            db.exec("drop table jkb");
        db.exec("create table jkb (km0 text,km1 text,km2 text)");
        for (const QStringList& row : {QStringList{"", "6月1日", "6月1日"}, {"", "语文", "数学"}, {"", "8:00", "10:00"},
                                       QStringList{"第1考场", blocked, " 班主任甲 " + blocked}})
            db.exec("insert into jkb (km0,km1,km2) values (?,?,?)", {row[0], row[1], row[2]});

        ScriptedPrompt::Scope prompt;
        deleteInList(*prompt, "frmjsgl", "jsm", "班主任甲", false);
        QCOMPARE(prompt->texts(), QStringList("班主任甲老师在监考表中有1场监考，是" + headed + "的班主任。删除后这些都一并删除。是否继续？"));
        QCOMPARE(db.scalar("select bzr from bjgl where bjm=?", {headed}).toString(), QString("班主任甲"));

        prompt->clear();
        deleteInList(*prompt, "frmjsgl", "jsm", blocked, true);
        QVERIFY2(prompt->texts().value(0).contains(QString("有2节空课（%1）").arg(blockedSlots.join("、"))), qPrintable(prompt->texts().join('\n')));
        QVERIFY(prompt->texts().value(0).contains("在监考表中有2场监考"));
        QCOMPARE(db.query("select km1,km2 from jkb order by rowid").row(3), (QVariantList{"", "班主任甲"}));

        prompt->clear();
        deleteInList(*prompt, "frmjsgl", "jsm", "班主任甲", true);
        QCOMPARE(db.scalar("select count(*) from bjgl where bzr='班主任甲'").toInt(), 0);
        QCOMPARE(db.query("select km1,km2 from jkb order by rowid").row(3), (QVariantList{"", ""}));
    }

    // A grade's classes are those whose stored form starts with the grade, for
    // a course's rename and its delete alike: a class the assignments spell
    // with full-width brackets is the grade's.
    void aCoursesRenameAndDeleteReachTheSameClasses() {
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        const QVariantList first = db.query("select njm,kcm from kcgl order by rowid").row(0);
        const QString grade = first[0].toString(), course = first[1].toString(), renamed = course + "课";
        const QString wide = grade + "（9）班";
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values ('某老师',?,?,1)", {wide, course});
        QCOMPARE(NameForms::renameCourse(db, grade, course, renamed), std::nullopt);
        QCOMPARE(db.scalar("select kcm from rkqk where bjm=?", {wide}).toString(), renamed);
        db.exec("update kcgl set kcm=? where njm=? and kcm=?", {renamed, grade, course}); // the list's own row
        ListDeletes::removeGradeCourse(db, grade, renamed);
        QCOMPARE(db.scalar("select count(*) from rkqk where bjm=?", {wide}).toInt(), 0);
    }
};

QTEST_MAIN(TestAssignmentLessons)
#include "test_assignment_lessons.moc"
