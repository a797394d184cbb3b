// Every write that frees a row: run through a slot where a teacher teaches
// combined classes, each teacher's slot ends with one free row or only his
// lessons, and every freed cell carries the one free marker; run over locked
// lessons, every freed row of either table ends unlocked.
#include "tests/support/TestPrelude.h"
#include "core/WeekReshape.h"
#include "timetable/AssignmentTeacherChange.h"
#include "core/ClerkMarks.h"
#include "core/FreeRows.h"
#include "core/NameForms.h"
#include "timetable/EmptyLessons.h"
#include "netserver/LessonRequests.h"
#include "netserver/ServerTexts.h"
#include "netserver/SwapRequests.h"
#include "postmgmt/LessonEdits.h"
#include "timetable/TeacherHandover.h"
#include "postmgmt/TimetableRepair.h"
#include "scheduling/ReconcileTeacherTable.h"
#include "scheduling/TimetableAudit.h"
#include "scheduling/run/ClassReset.h"
#include "timetable/LessonSwapEngine.h"
#include "timetable/TimetableCells.h"
#include "timetable/TimetableWrites.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TimetableInvariant.h"
#include "tests/timetable/TimetableFixture.h"
#include <QTest>
#include <functional>

using namespace orv;
using namespace orv::test;

namespace {

// 王 hands 一(1)班 英语 (星期一 5) to 张, who teaches 一(2)班 语文 there, as
// combined classes: 张 then holds two lessons at 星期一 5.
struct CombinedSlot : TimetableFixture {
    CombinedSlot() {
        const bool handed = !RenameTeacherAssignment(db, {"王", C1, "英语", "张"}, true);
        QVERIFY(handed);
    }
    int teacherRows(const QString& teacher, int day, int period) {
        return db.scalar("select count(*) from jskb where jsm=? and xq=? and jc=?", {teacher, day, period}).toInt();
    }
};

const CellValues kCombined{5, 1, "张", "英语", 0};

using Path = std::function<bool(CombinedSlot&)>;

// A write that frees rows of the small school, after what it plants; false when it refused.
using Freeing = std::function<bool(TimetableFixture&)>;

// Free rows of either table that carry a lock.
int lockedFreeRows(JetDb& db) {
    return db.scalar("select (select count(*) from bjkb where jsm='null' and zt=1)"
                     " + (select count(*) from jskb where bjm='null' and zt=1)").toInt();
}

// The locked lessons of the class table, by class, slot and course.
QStringList lockedLessons(JetDb& db) {
    return db.query("select bjm||' '||xq||' '||jc||' '||kcm from bjkb where jsm<>'null' and zt=1 order by 1").columnTexts();
}

} // namespace

Q_DECLARE_METATYPE(Path)
Q_DECLARE_METATYPE(Freeing)

class TestCombinedSlots : public QObject {
    Q_OBJECT
private slots:
    void theCombinedSlotHoldsOnlyLessons() {
        CombinedSlot f;
        QCOMPARE(f.teacherRows("张", 1, 5), 2);
        QCOMPARE(f.db.scalar("select count(*) from jskb where jsm='张' and xq=1 and jc=5 and bjm='null'").toInt(), 0);
        QCOMPARE(FreeRowFaults(f.db), QStringList());
    }

    // The assignment matrix (and 导入任课) giving one class's course to another
    // teacher names the combined class it parts among its lines.
    void anAssignmentGivenAwayNamesTheCombinedClassItParts() {
        CombinedSlot f;
        QCOMPARE(AssignmentTeacherChange::note(f.db, C2, "语文", "赵"),
                 (QStringList{"课表中已排的2节一(2)班语文课交给赵老师上。",
                              "张老师星期一第5节的英语、语文是一(1)班、一(2)班的合班课，换人后不再合班。"}));
        QCOMPARE(AssignmentTeacherChange::note(f.db, C3, "语文", "赵"), QStringList{"课表中已排的1节一(3)班语文课交给赵老师上。"});
    }

    // The combined lesson's rows spell its course "English" in 一(1)班 and
    // "english" in 一(2)班: the database reads one course, which the
    // teacher's cell and the name of the combined class show once.
    void aCourseSpelledInTwoLetterCasesIsOneCourseOfTheCombinedClass() {
        CombinedSlot f;
        f.db.exec("update bjkb set kcm=case bjm when ? then 'English' else 'english' end where jsm='张' and xq=1 and jc=5", {C1});
        f.db.exec("update jskb set kcm=case bjm when ? then 'English' else 'english' end where jsm='张' and xq=1 and jc=5", {C1});
        QCOMPARE(CombinedClassName(CombinedLessons(f.db).value(0)), QString("张老师星期一第5节的English是一(1)班、一(2)班的合班课"));
        TimetableCells cells;
        QVERIFY(LoadTeacherGrid(f.db, "张", cells, TeacherCellText::CourseOverClass));
        QCOMPARE(cells.at(5, 1).text, QString("english\n一(2)班、一(1)班"));
    }

    // An import gives both classes of 张's combined lesson to 赵, one spelling
    // in its assignments and another in the class timetable: the database
    // reads one teacher and one course, so the lesson goes to 赵 whole and the
    // question does not say it is parted.
    void anImportHandsOverACombinedLessonWholeUnderAnotherLetterCase_data() {
        QTest::addColumn<QString>("teacher"); // the giver as his assignments spell him
        QTest::addColumn<QString>("course");  // 一(1)班's course as its assignment spells it
        QTest::addColumn<QString>("spelling"); // the class timetable's other spelling
        QTest::newRow("the teacher") << "Zhang" << "英语" << "update bjkb set jsm='zhang' where jsm='Zhang'";
        QTest::newRow("the course") << "张" << "English" << "update bjkb set kcm='english' where kcm='English'";
    }
    void anImportHandsOverACombinedLessonWholeUnderAnotherLetterCase() {
        QFETCH(QString, teacher);
        QFETCH(QString, course);
        QFETCH(QString, spelling);
        CombinedSlot f;
        if (teacher != "张")
            QCOMPARE(NameForms::renameTeacher(f.db, "张", teacher), std::nullopt);
        if (course != "英语")
            QCOMPARE(NameForms::renameCourse(f.db, "一", "英语", course), std::nullopt);
        f.db.exec(spelling);
        using namespace AssignmentTeacherChange;
        const WholeCombined whole = wholeCombined(f.db, {{C1, course, "赵", {teacher}}, {C2, "语文", "赵", {teacher}}});
        QCOMPARE(whole.size(), 1);
        QCOMPARE(note(f.db, C1, course, "赵", {teacher}, whole), QStringList{"课表中已排的1节一(1)班" + course + "课交给赵老师上。"});
    }

    // The ledger reads the combined class; a move of its lesson, or an
    // exchange with it, names it first in the question, and 否 writes nothing.
    void aSwapThatPartsTheCombinedClassNamesItFirst() {
        CombinedSlot f;
        QCOMPARE(CombinedClassName(CombinedLessons(f.db).value(0)),
                 QString("张老师星期一第5节的英语、语文是一(1)班、一(2)班的合班课"));
        QCOMPARE(ClerkMarks::read(f.db).marks(ClerkMarks::Kind::CombinedClass).size(), 1);
        struct Host : SwapHost {
            JetDb& db;
            LessonSwapEngine engine{*this};
            explicit Host(JetDb& d) : db(d) { engine.load(db, C1); }
            void redrawClass() override { engine.load(db, C1); }
        } h(f.db);
        const QString parted = "一(1)班、一(2)班的合班课，调动后不再合班。\r\n";
        struct Swap { int pickP, pickD, p, d; QString question; };
        const Swap swaps[] = {
            {5, 1, 2, 2, "这节课是" + parted + "您是否真的将：“一(1)班星期一第5节张的英语课。”\r\n调到星期二第2节?"},
            {5, 2, 5, 1, "对调的那节课是" + parted + "您是否真的将：“一(1)班星期二第5节孙的美术课。”\r\n"
                             "            与“一(1)班星期一第5节张的英语课。”\r\n对调？"},
            {1, 1, 2, 2, "您是否真的将：“一(1)班星期一第1节张的语文课。”\r\n调到星期二第2节?"}, // not combined
        };
        const QString tables = "select group_concat(bjm||jsm||xq||jc||kcm, '|') from (select * from bjkb order by rowid)";
        const QString before = f.db.scalar(tables).toString();
        for (const Swap& s : swaps) {
            ScriptedPrompt::Scope prompt;
            QVERIFY(h.engine.selectLessonAt(f.db, s.pickP, s.pickD));
            prompt->answerNo();
            QCOMPARE(h.engine.swapIntoTarget(f.db, s.p, s.d), LessonSwapEngine::Click::Declined);
            QCOMPARE(prompt->texts(), QStringList{s.question});
            QCOMPARE(f.db.scalar(tables).toString(), before);
        }
    }

    // Each path takes 张's 一(1)班 lesson out of the combined slot; his 一(2)班
    // lesson stays there alone, with no free row beside it.
    void aLessonLeavingACombinedSlotLeavesNoFreeRowBesideTheOther_data() {
        QTest::addColumn<Path>("path");
        QTest::newRow("move into a free cell") << Path([](CombinedSlot& f) {
            return TimetableWrites::swap(f.db, {C1, kCombined, {2, 2, "null", " ", 0}, 10});
        });
        QTest::newRow("exchange with another teacher") << Path([](CombinedSlot& f) {
            return TimetableWrites::swap(f.db, {C1, kCombined, {5, 2, "孙", "美术", 0}, 20});
        });
        QTest::newRow("delete") << Path([](CombinedSlot& f) { return TimetableWrites::deleteLesson(f.db, C1, kCombined); });
        QTest::newRow("排后管理 delete") << Path([](CombinedSlot& f) {
            return DeleteLesson(f.db, "张", C1, "英语", 1, 5).done();
        });
        QTest::newRow("hand-over back") << Path([](CombinedSlot& f) {
            return !RenameTeacherAssignment(f.db, {"张", C1, "英语", "王"}, false);
        });
        QTest::newRow("reset of the class") << Path([](CombinedSlot& f) {
            ClassReset::ResetClassForRescheduling(f.db, C1, ClassReset::CopyForm::WholeRows);
            return true;
        });
    }
    void aLessonLeavingACombinedSlotLeavesNoFreeRowBesideTheOther() {
        QFETCH(Path, path);
        CombinedSlot f;
        QVERIFY(path(f));
        QCOMPARE(FreeRowFaults(f.db), QStringList());
        QCOMPARE(f.db.scalar("select group_concat(bjm||kcm) from jskb where jsm='张' and xq=1 and jc=5").toString(),
                 C2 + "语文");
        QCOMPARE(TimetableAudit::of(f.db).mirrorMismatches, 0);
        QCOMPARE(f.db.scalar("select count(*) from (select 1 from jskb group by jsm, xq, jc having count(*) > 1)").toInt(), 0);
    }

    // A teacher's client cannot be asked about the combined class, so the
    // network moves it whole: both classes' lessons leave 星期一 5 together and
    // stand combined at 星期二 2, and 张 keeps one free row where they were.
    void theNetworkMovesTheCombinedLessonWhole() {
        CombinedSlot f;
        QCOMPARE(SwapRequests::swap(f.db, C1, {"", "", 2, 2}, {"张", "英语", 5, 1}), ServerText::Swapped);
        const QList<CombinedLesson> combined = CombinedLessons(f.db);
        QCOMPARE(combined.size(), 1);
        QCOMPARE(CombinedClassName(combined.value(0)), "张老师星期二第2节的英语、语文是" + C1 + "、" + C2 + "的合班课");
        QCOMPARE(f.db.scalar("select group_concat(bjm||kcm) from jskb where jsm='张' and xq=1 and jc=5").toString(),
                 QString("null "));
        QCOMPARE(FreeRowFaults(f.db), QStringList());
        QCOMPARE(TimetableAudit::of(f.db).mirrorMismatches, 0);
    }

    // 赵's 音乐 (一(1)班, 星期一 4) is locked. Each path frees rows, some of a
    // locked lesson, some that an older version left locked (a lesson locked
    // in one table only, a teacher's free row left locked): afterwards no
    // free row is locked, and every locked lesson is one the clerk locked.
    void everyPathThatFreesARowUnlocksIt_data() {
        QTest::addColumn<Freeing>("path");
        QTest::newRow("排后管理 delete of a locked lesson") << Freeing([](TimetableFixture& f) {
            return DeleteLesson(f.db, "赵", C1, "音乐", 1, 4).done();
        });
        QTest::newRow("network delete of a locked lesson") << Freeing([](TimetableFixture& f) {
            return LessonRequests::remove(f.db, C1, "赵", "音乐", 4, 1) == ServerText::Deleted;
        });
        QTest::newRow("reset of a class with a locked lesson") << Freeing([](TimetableFixture& f) {
            ClassReset::ResetClassForRescheduling(f.db, C1, ClassReset::CopyForm::WholeRows);
            return true;
        });
        QTest::newRow("a locked empty lesson cleared") << Freeing([](TimetableFixture& f) {
            return TimetableWrites::lock(f.db, C1, {4, 2, " ", "空课", 0}, true) && ClearEmptyLesson(f.db, C1, 2, 4);
        });
        QTest::newRow("move of a lesson locked in the teacher table only") << Freeing([](TimetableFixture& f) {
            f.db.exec("update jskb set zt=1 where jsm='王' and xq=1 and jc=5");
            return TimetableWrites::swap(f.db, {C1, {5, 1, "王", "英语", 0}, {2, 2, "null", " ", 0}, 10});
        });
        QTest::newRow("the run's check frees a locked teacher row the class does not hold") << Freeing([](TimetableFixture& f) {
            f.db.exec("update jskb set bjm=?, kcm='美术', zt=1 where jsm='孙' and xq=1 and jc=3", {C1});
            RunProgress quiet;
            ReconcileTeacherTable(f.db, quiet);
            return f.teacherCell("孙", 1, 3) == "null";
        });
        QTest::newRow("the run's check gives a lesson a teacher row left locked") << Freeing([](TimetableFixture& f) {
            f.db.exec("update jskb set bjm='null', kcm=' ', zt=1 where jsm='李' and xq=1 and jc=3");
            RunProgress quiet;
            ReconcileTeacherTable(f.db, quiet);
            return f.teacherCell("李", 1, 3) == C1;
        });
        QTest::newRow("hand-over of a locked lesson onto a teacher's free row left locked") << Freeing([](TimetableFixture& f) {
            f.db.exec("update jskb set zt=1 where jsm='孙' and xq=1 and jc=4");
            return !RenameTeacherAssignment(f.db, {"赵", C1, "音乐", "孙"}, false) && f.classCell(C1, 1, 4) == "孙";
        });
        QTest::newRow("a placement onto a teacher's free row left locked") << Freeing([](TimetableFixture& f) {
            f.db.exec("update jskb set zt=1 where jsm='王' and xq=2 and jc=2");
            f.db.exec("update rktmp set kss=1 where jsm='王'");
            return LessonRequests::place(f.db, "王", C1, "英语", 2, 2) == ServerText::Placed;
        });
        QTest::newRow("the week loses the periods of a locked lesson") << Freeing([](TimetableFixture& f) {
            WeekReshape(SchoolShape::read(f.db), SchoolShape{"测试学校", 2, 3, 2, 0}).apply(f.db);
            return f.classCell(C1, 1, 4) == "null";
        });
        QTest::newRow("repair of a teacher lesson the class does not hold") << Freeing([](TimetableFixture& f) {
            f.db.exec("update jskb set bjm=?, kcm='数学', zt=1 where jsm='李' and xq=2 and jc=3", {C1});
            return RepairTimetables(f.db, 5, 2).teacherLessonsFreed == 1;
        });
    }
    void everyPathThatFreesARowUnlocksIt() {
        QFETCH(Freeing, path);
        TimetableFixture f;
        const QStringList locked = lockedLessons(f.db);
        QVERIFY(path(f));
        QCOMPARE(lockedFreeRows(f.db), 0);
        for (const QString& lesson : lockedLessons(f.db))
            QVERIFY2(locked.contains(lesson), qPrintable(lesson));
        QCOMPARE(TimetableInvariant::unsound(f.db), QString());
    }
};

QTEST_MAIN(TestCombinedSlots)
#include "test_combined_slots.moc"
