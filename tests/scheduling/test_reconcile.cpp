#include "tests/support/TestPrelude.h"
#include "scheduling/ReconcileTeacherTable.h"
#include "tests/scheduling/SchedulingFixture.h"
#include <QTest>

using namespace orv;
using test::SchedulingFixture;

namespace {
const QString C = "初一(1)班", C2 = "初一(2)班";

// Two classes, three teachers, one day of three periods; 张's 数学 in C at
// period 1 and 李's 语文 in C2 at period 2, both mirrored.
struct School : SchedulingFixture {
    School() : SchedulingFixture(1, 3) {
        assign("张", C, "数学", 2);
        assign("李", C2, "语文", 2);
        assign("王", C2, "英语", 1);
        prepare();
        put(C, "张", "数学", 1, 1);
        put(C2, "李", "语文", 1, 2);
    }
    void reconcile() {
        RunProgress quiet;
        ReconcileTeacherTable(db, quiet);
    }
};
} // namespace

class TestReconcile : public QObject {
    Q_OBJECT
private slots:
    void agreeingTablesStayAsTheyAre() {
        School f;
        const QString before = f.snapshot();
        f.reconcile();
        QCOMPARE(f.snapshot(), before);
    }

    void anotherTeachersClaimIsFreed() {
        School f;
        f.db.exec("update jskb set bjm=?, kcm='英语' where jsm='王' and xq=1 and jc=1", {C});
        f.db.exec("update jskb set bjm='null', kcm=' ' where jsm='张' and xq=1 and jc=1");
        f.reconcile();
        QCOMPARE(f.teacherCell("王", 1, 1), QString("null"));
        QCOMPARE(f.teacherCell("王", 1, 1, "kcm"), QString(" "));
        QCOMPARE(f.teacherCell("张", 1, 1), C);
        QCOMPARE(f.teacherCell("张", 1, 1, "kcm"), QString("数学"));
    }

    void aWrongCourseIsRewritten() {
        School f;
        f.db.exec("update jskb set kcm='物理' where jsm='张' and xq=1 and jc=1");
        f.reconcile();
        QCOMPARE(f.teacherCell("张", 1, 1, "kcm"), QString("数学"));
        QCOMPARE(f.teacherCell("张", 1, 1), C);
    }

    void aDoubleBookedTeacherCellFollowsTheClassTable() {
        School f;
        f.db.exec("update jskb set bjm=?, kcm='语文' where jsm='李' and xq=1 and jc=1", {C2});
        f.db.exec("update bjkb set jsm='李', kcm='语文' where bjm=? and xq=1 and jc=1", {C});
        f.reconcile();
        QCOMPARE(f.teacherCell("李", 1, 1), C);
        QCOMPARE(f.teacherCell("张", 1, 1), QString("null")); // 张's claim on C at that slot is not the lesson
    }

    // The teacher's empty lesson (locked, as every one) gives way to the class's
    // lesson, which carries its class row's lock on both rows.
    void emptyLessonIsOverwrittenAndTheLessonKeepsItsOwnLock() {
        School f;
        f.db.exec("update jskb set bjm='', kcm='', zt=1 where jsm='张' and xq=1 and jc=1");
        f.reconcile();
        QCOMPARE(f.teacherCell("张", 1, 1), C);
        QCOMPARE(f.teacherCell("张", 1, 1, "zt"), f.classCell(C, 1, 1, "zt"));
        QCOMPARE(f.teacherCell("张", 1, 1, "zt"), QString("0"));
    }

    void twoLessonsOfAClassAtOneSlotAreTakenInStoredOrder() {
        // A lesson added on an occupied cell gives the class a second row at
        // that slot. Each lesson reads the claims as the earlier repair left
        // them, so the later lesson ends with the teacher cell.
        School f;
        f.db.exec("update jskb set bjm='null', kcm=' ' where jsm='张' and xq=1 and jc=1");
        f.db.exec("update jskb set bjm=?, kcm='语文' where jsm='李' and xq=1 and jc=1", {C});
        f.db.exec("insert into bjkb (jsm,bjm,xq,jc,kcm,rom,zt) values ('李',?,1,1,'语文',7,0)", {C});
        f.reconcile();
        QCOMPARE(f.teacherCell("张", 1, 1), QString("null"));
        QCOMPARE(f.teacherCell("张", 1, 1, "kcm"), QString(" "));
        QCOMPARE(f.teacherCell("李", 1, 1), C);
        QCOMPARE(f.teacherCell("李", 1, 1, "kcm"), QString("语文"));
    }

    void claimsWithoutALessonAreLeft() {
        School f;
        f.db.exec("update jskb set bjm=?, kcm='英语' where jsm='王' and xq=1 and jc=3", {C}); // C is free there
        f.db.exec("update jskb set bjm='初九(9)班', kcm='英语' where jsm='王' and xq=1 and jc=2"); // no such class
        const QString before = f.snapshot();
        f.reconcile();
        QCOMPARE(f.snapshot(), before);
    }
};

QTEST_GUILESS_MAIN(TestReconcile)
#include "test_reconcile.moc"
