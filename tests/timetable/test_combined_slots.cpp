// Every write that frees a teacher's row, run through a slot where he teaches
// combined classes: each teacher's slot ends with one free row or only his
// lessons, and every freed cell carries the one free marker.
#include "core/FreeRows.h"
#include "netserver/LessonRequests.h"
#include "netserver/ServerTexts.h"
#include "netserver/SwapRequests.h"
#include "postmgmt/LessonEdits.h"
#include "postmgmt/TeacherHandover.h"
#include "scheduling/TimetableAudit.h"
#include "scheduling/run/ClassReset.h"
#include "timetable/TimetableWrites.h"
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

} // namespace

Q_DECLARE_METATYPE(Path)

class TestCombinedSlots : public QObject {
    Q_OBJECT
private slots:
    void theCombinedSlotHoldsOnlyLessons() {
        CombinedSlot f;
        QCOMPARE(f.teacherRows("张", 1, 5), 2);
        QCOMPARE(f.db.scalar("select count(*) from jskb where jsm='张' and xq=1 and jc=5 and bjm='null'").toInt(), 0);
        QCOMPARE(FreeRowFaults(f.db), QStringList());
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
        QTest::newRow("network delete") << Path([](CombinedSlot& f) {
            return LessonRequests::remove(f.db, C1, "张", "英语", 5, 1) == ServerText::Deleted;
        });
        QTest::newRow("network move") << Path([](CombinedSlot& f) {
            return SwapRequests::swap(f.db, C1, {"", "", 2, 2}, {"张", "英语", 5, 1}) == ServerText::Swapped;
        });
        QTest::newRow("network delete, then place again") << Path([](CombinedSlot& f) {
            return LessonRequests::remove(f.db, C1, "张", "英语", 5, 1) == ServerText::Deleted
                   && LessonRequests::place(f.db, "张", C1, "英语", 1, 5) == ServerText::SlotTaken // busy in 一(2)班
                   && LessonRequests::place(f.db, "张", C1, "英语", 2, 2) == ServerText::Placed;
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
};

QTEST_MAIN(TestCombinedSlots)
#include "test_combined_slots.moc"
