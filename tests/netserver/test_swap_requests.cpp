#include "tests/support/TestPrelude.h"
#include "core/FreeRows.h"
#include "netserver/RequestDispatcher.h"
#include "scheduling/TimetableAudit.h"
#include "netserver/ServerTexts.h"
#include "timetable/TeacherHandover.h"
#include "tests/scheduling/SchedulingFixture.h"
#include "tests/support/TimetableInvariant.h"
#include <QTest>
#include <functional>
#include <memory>

using namespace orv;
using net::JointReply;
using test::SchedulingFixture;

namespace {
const QString C = "初一(1)班", C2 = "初一(2)班";

// One day of eight periods; 甲 is armed with 语文 in period 1 of C.
//  p1 甲 语文 (armed)   p2 甲 语文        p3 乙 英语 (乙 free at p1)
//  p4 丙 音乐 (丙 teaches C2 at p1)       p5 free
//  p6 free, 甲 teaches C2 there           p7 free, locked (reserved)   p8 丁 美术, locked
struct School : SchedulingFixture {
    School() : SchedulingFixture(1, 8) {
        assign("甲", C, "语文", 2);
        assign("甲", C2, "数学", 1);
        assign("乙", C, "英语", 1);
        assign("丙", C, "音乐", 1);
        assign("丙", C2, "音乐", 1);
        assign("丁", C, "美术", 1);
        prepare();
        put(C, "甲", "语文", 1, 1);
        put(C, "甲", "语文", 1, 2);
        put(C, "乙", "英语", 1, 3);
        put(C, "丙", "音乐", 1, 4);
        put(C2, "丙", "音乐", 1, 1);
        put(C2, "甲", "数学", 1, 6);
        put(C, "丁", "美术", 1, 8, true);
        db.exec("update bjkb set zt=1 where bjm=? and jc=7", {C});
    }
    QString ratings(const QString& teacher = "甲", const QString& course = "语文", const QString& cls = C, int period = 1) {
        const JointReply r = RequestDispatcher::serve(db, {"gljsb", {teacher, cls, course, "1", QString::number(period)}});
        // The teacher part is 3 items a slot; the words follow.
        return r.payload.split(',').mid(3 * 8).join(',');
    }
    QString swap(const QString& teacher, const QString& course, int period, const QString& armedCourse = "语文",
                 const QString& armedTeacher = "甲", int armedPeriod = 1, const QString& cls = C) {
        return RequestDispatcher::serve(db, {"qdd", {teacher, course, cls, QString::number(period), "1",
                                                     QString::number(armedPeriod), "1", armedCourse, armedTeacher}})
            .payload;
    }
    void ban(const QString& course, int jc) {
        db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',1,?,?)", {jc, course});
    }
};

class TestSwapRequests : public QObject {
    Q_OBJECT
private slots:
    void rating() {
        struct Case {
            const char* name;
            std::function<void(School&)> before;
            QString words; // periods 1 to 8
        };
        const QList<Case> cases = {
            {"the school as built", {}, "Vren,Vlulu,Vlu,Vsyou,Vlu,VDyou,VDsuo,VDsuo,"},
            {"a locked lesson where the armed teacher is busy is VDyou",
             [](School& s) { s.db.exec("update bjkb set zt=1 where bjm=? and jc=6", {C}); },
             "Vren,Vlulu,Vlu,Vsyou,Vlu,VDyou,VDsuo,VDsuo,"},
            {"one blank each is VDkong, also when locked",
             [](School& s) { s.db.exec("update bjkb set jsm=' ', kcm=' ', zt=1 where bjm=? and jc=5", {C}); },
             "Vren,Vlulu,Vlu,Vsyou,VDkong,VDyou,VDsuo,VDsuo,"},
            {"an empty lesson is VDkong by its blank teacher, whatever its course",
             [](School& s) { s.db.exec("update bjkb set jsm=' ', kcm='空课' where bjm=? and jc=5", {C}); },
             "Vren,Vlulu,Vlu,Vsyou,VDkong,VDyou,VDsuo,VDsuo,"},
            {"a locked empty lesson is VDkong too",
             [](School& s) { s.db.exec("update bjkb set jsm=' ', kcm='空课', zt=1 where bjm=? and jc=5", {C}); },
             "Vren,Vlulu,Vlu,Vsyou,VDkong,VDyou,VDsuo,VDsuo,"},
            {"a locked armed lesson can go nowhere",
             [](School& s) { s.db.exec("update bjkb set zt=1 where bjm=? and jc=1", {C}); },
             "Vren,VDsuo,VDsuo,VDsuo,VDsuo,VDsuo,VDsuo,VDsuo,"},
            {"the armed teacher's own empty lesson is VDyou",
             [](School& s) { s.db.exec("update jskb set bjm='', kcm='空课', zt=1 where jsm='甲' and jc=5"); },
             "Vren,Vlulu,Vlu,Vsyou,VDyou,VDyou,VDsuo,VDsuo,"},
            {"no row of the armed teacher is VDyou", [](School& s) { s.db.exec("delete from jskb where jsm='甲' and jc>4"); },
             "Vren,Vlulu,Vlu,Vsyou,VDyou,VDyou,VDyou,VDyou,"},
            {"rules refuse the armed lesson at a free slot", [](School& s) { s.ban("语文", 5); },
             "Vren,Vlulu,Vlu,Vsyou,VDtj,VDyou,VDsuo,VDsuo,"},
            {"rules refuse the same teacher's exchange", [](School& s) { s.ban("语文", 2); },
             "Vren,Vtj,Vlu,Vsyou,Vlu,VDyou,VDsuo,VDsuo,"},
            {"rules refuse the other lesson at the armed slot", [](School& s) { s.ban("英语", 1); },
             "Vren,Vlulu,Vtj,Vsyou,Vlu,VDyou,VDsuo,VDsuo,"},
            {"a teacher row freed alone keeps the teacher busy where C2 holds his lesson",
             [](School& s) { s.db.exec("update jskb set bjm='null', kcm=' ' where jsm='甲' and jc=6"); },
             "Vren,Vlulu,Vlu,Vsyou,Vlu,VDyou,VDsuo,VDsuo,"},
            {"a free row with an empty course is free",
             [](School& s) { s.db.exec("update bjkb set kcm='' where bjm=? and jc=5", {C}); },
             "Vren,Vlulu,Vlu,Vsyou,Vlu,VDyou,VDsuo,VDsuo,"},
        };
        for (const Case& c : cases) {
            School s;
            if (c.before)
                c.before(s);
            const QString before = s.snapshot();
            QVERIFY2(s.ratings() == c.words, qPrintable(QString(c.name) + ": " + s.ratings()));
            QCOMPARE(s.snapshot(), before);
        }
        // With no lesson of 甲 at all, every slot but the armed one is VDyou.
        School s;
        QCOMPARE(s.ratings("戊", "语文"), QString("Vren") + QString(",VDyou").repeated(7) + ",");
        // The teacher part is the armed teacher's week.
        const JointReply r = RequestDispatcher::serve(s.db, {"gljsb", {"甲", C, "语文", "1", "1"}});
        QVERIFY(r.payload.startsWith("语文," + C + ",0,语文," + C + ",0,,,0,"));
    }

    // 丙's 音乐 of C2 at p1 handed to 甲 as a combined class: 甲 teaches C and C2
    // at p1. Whichever class arms 甲's other lesson, p1 is refused, and so is
    // the combined lesson's exchange with his other lesson.
    void aCombinedSlotIsRatedAlikeFromEitherClass() {
        School s;
        QVERIFY(!RenameTeacherAssignment(s.db, {"丙", C2, "音乐", "甲"}, true));
        const QString before = s.snapshot();
        QCOMPARE(s.ratings("甲", "语文", C, 2).split(',').at(0), QString("VDyou"));
        QCOMPARE(s.ratings("甲", "数学", C2, 6).split(',').at(0), QString("VDyou"));
        QCOMPARE(s.ratings("甲", "语文", C, 1).split(',').at(1), QString("VDyou"));
        const QString named = "对调的那节课是初一(1)班、初一(2)班的合班课，不能拆开对调。";
        QCOMPARE(s.swap("甲", "音乐", 1, "数学", "甲", 6, C2), ServerText::SwapFailed + named);
        QCOMPARE(s.swap("甲", "语文", 1, "语文", "甲", 2), ServerText::SwapFailed + named);
        QCOMPARE(s.snapshot(), before);
    }

    // 甲 teaches C 语文 and C2 音乐 at p1 as a combined class. A teacher's
    // client cannot be asked, so the server never parts it: the lesson goes
    // whole into a period free in both classes, and back; every other target
    // is refused naming the combined class, from whichever side it is armed.
    void aCombinedLessonMovesWholeOrIsRefusedByName() {
        const QString armedWhy = "这节课是初一(1)班、初一(2)班的合班课，只能各班一起调到都空着的一节，不能拆开调动。";
        const QString targetWhy = "对调的那节课是初一(1)班、初一(2)班的合班课，不能拆开对调。";
        const auto combined = [] {
            auto s = std::make_unique<School>();
            const bool handed = !RenameTeacherAssignment(s->db, {"丙", C2, "音乐", "甲"}, true);
            return handed ? std::move(s) : nullptr;
        };
        {
            const auto s = combined();
            QVERIFY(s);
            const QString before = s->snapshot();
            QCOMPARE(s->ratings(), QString("Vren,VDyou,VDyou,VDyou,Vlu,VDyou,VDsuo,VDsuo,"));
            QCOMPARE(s->ratings("甲", "音乐", C2, 1).split(',').at(4), QString("Vlu"));
            QCOMPARE(s->swap("甲", "语文", 2), ServerText::SwapFailed + armedWhy);
            QCOMPARE(s->swap("乙", "英语", 3), ServerText::SwapFailed + armedWhy);
            QCOMPARE(s->swap("丙", "音乐", 4), ServerText::SwapFailed + armedWhy);
            // 乙's lesson, armed, may not take the combined lesson's place in C alone.
            QCOMPARE(s->ratings("乙", "英语", C, 3).split(',').at(0), QString("Vsyou"));
            QCOMPARE(s->swap("甲", "语文", 1, "英语", "乙", 3), ServerText::SwapFailed + targetWhy);
            QCOMPARE(s->snapshot(), before);

            QCOMPARE(s->swap("", "", 5), ServerText::Swapped);
            QCOMPARE(s->classCell(C, 1, 5), QString("甲"));
            QCOMPARE(s->classCell(C2, 1, 5), QString("甲"));
            QCOMPARE(s->classCell(C2, 1, 5, "kcm"), QString("音乐"));
            QCOMPARE(s->classCell(C, 1, 1), QString("null"));
            QCOMPARE(s->classCell(C2, 1, 1), QString("null"));
            QCOMPARE(s->db.scalar("select group_concat(bjm) from (select bjm from jskb where jsm='甲' and jc=1)").toString(),
                     QString("null"));
            QCOMPARE(s->db.scalar("select count(*) from jskb where jsm='甲' and jc=5").toInt(), 2);
            QCOMPARE(FreeRowFaults(s->db), QStringList());
            QCOMPARE(TimetableAudit::of(s->db).mirrorMismatches, 0);
            // And back again, from the other class.
            QCOMPARE(s->swap("", "", 1, "音乐", "甲", 5, C2), ServerText::Swapped);
            QCOMPARE(s->snapshot(), before);
        }
        // A period free in C but reserved, locked or taken in C2 is no place for the combined lesson.
        const QList<std::pair<const char*, QString>> blocked = {
            {"reserved", "update bjkb set zt=1 where bjm='初一(2)班' and jc=5"},
            {"C2's share locked", "update bjkb set zt=1 where bjm='初一(2)班' and jc=1"},
            {"taken in C2", "update bjkb set jsm='乙', kcm='英语' where bjm='初一(2)班' and jc=5"},
        };
        for (const auto& [name, sql] : blocked) {
            const auto s = combined();
            QVERIFY(s);
            s->db.exec(sql);
            const QString before = s->snapshot();
            QVERIFY2(s->ratings().split(',').at(4) == "VDyou", name);
            QVERIFY2(s->swap("", "", 5) == ServerText::SwapFailed + armedWhy, name);
            QCOMPARE(s->snapshot(), before);
        }
    }

    // The combined lesson of C and C2 whose rows spell its teacher "Beena" in
    // C and "beena" in C2, as a file brought in may: the database reads one
    // teacher, and so does the server, from either class: it is refused by
    // name and moves whole.
    void aCombinedLessonSpelledInTwoCasesIsOneLesson() {
        School s;
        QVERIFY(!RenameTeacherAssignment(s.db, {"丙", C2, "音乐", "甲"}, true));
        for (const char* table : {"bjkb", "jskb", "rkqk", "rktmp", "jsgl"})
            s.db.exec(QString("update %1 set jsm='Beena' where jsm='甲'").arg(table));
        for (const char* table : {"bjkb", "jskb", "rkqk", "rktmp"})
            s.db.exec(QString("update %1 set jsm='beena' where jsm='Beena' and bjm=?").arg(table), {C2});
        const QString armedWhy = "这节课是初一(1)班、初一(2)班的合班课，只能各班一起调到都空着的一节，不能拆开调动。";
        QCOMPARE(s.ratings("Beena"), QString("Vren,VDyou,VDyou,VDyou,Vlu,VDyou,VDsuo,VDsuo,"));
        QCOMPARE(s.ratings("beena", "音乐", C2, 1), QString("Vren,VDyou,VDyou,VDyou,Vlu,VDyou,VDyou,VDyou,"));
        QCOMPARE(s.swap("乙", "英语", 3, "语文", "Beena"), ServerText::SwapFailed + armedWhy);
        QCOMPARE(s.swap("", "", 5, "语文", "Beena"), ServerText::Swapped);
        QCOMPARE(s.classCell(C, 1, 5, "kcm"), QString("语文"));
        QCOMPARE(s.classCell(C2, 1, 5, "kcm"), QString("音乐"));
        QCOMPARE(s.classCell(C2, 1, 1), QString("null"));
    }

    // 甲's rows spell him "Beena" but for his period-1 lesson of C, "beena":
    // the database reads one teacher, so armed from either spelling his two
    // lessons of C exchange as his own (Vlulu) and the swap goes through.
    void aTeacherSpelledInTwoCasesIsOneTeacherInASwap() {
        for (const QString& armedAs : {QString("beena"), QString("Beena")}) {
            School s;
            for (const char* table : {"bjkb", "jskb", "rkqk", "rktmp", "jsgl"})
                s.db.exec(QString("update %1 set jsm='Beena' where jsm='甲'").arg(table));
            s.db.exec("update bjkb set jsm='beena' where bjm=? and jc=1", {C});
            QCOMPARE(s.ratings(armedAs), QString("Vren,Vlulu,Vlu,Vsyou,Vlu,VDyou,VDsuo,VDsuo,"));
            QCOMPARE(s.swap("", "", 5, "语文", armedAs), ServerText::Swapped);
            QCOMPARE(s.classCell(C, 1, 5, "kcm"), QString("语文"));
        }
    }

    // The class C spelled "Class1" but "class1" in the teachers' rows: his
    // lessons of the one class are no combined lesson with another class.
    void aClassSpelledInTwoCasesIsOneClassInASwap() {
        School s;
        for (const char* table : {"bjkb", "rkqk", "rktmp", "bjgl"})
            s.db.exec(QString("update %1 set bjm='Class1' where bjm=?").arg(table), {C});
        s.db.exec("update jskb set bjm='class1' where bjm=?", {C});
        QCOMPARE(s.ratings("甲", "语文", "Class1"), QString("Vren,Vlulu,Vlu,Vsyou,Vlu,VDyou,VDsuo,VDsuo,"));
    }

    // 甲 spelled "Beena" in the class timetable the client names him from and
    // "beena" in his own: his rows are still what a swap judges stale by.
    void aTeacherSpelledInAnotherCaseIsJudgedStaleOnHisRows() {
        School s;
        for (const char* table : {"bjkb", "rkqk", "rktmp", "jsgl"})
            s.db.exec(QString("update %1 set jsm='Beena' where jsm='甲'").arg(table));
        s.db.exec("update jskb set jsm='beena' where jsm='甲'");
        RequestDispatcher::ClientView view;
        QCOMPARE(RequestDispatcher::serve(s.db, {"gljsb", {"Beena", C, "语文", "1", "1"}}, &view).word, QString("gljsb"));
        s.db.exec("update jskb set bjm='初一(3)班', kcm='数学' where jsm='beena' and jc=5");
        QCOMPARE(RequestDispatcher::serve(s.db, {"qdd", {"", "", C, "5", "1", "1", "1", "语文", "Beena"}}, &view).payload,
                 QString("对调失败！课表已被改动，本次操作没有执行，请刷新后再试！"));
    }

    // A connection that armed 甲's 语文 in period 1 is judged on what it was
    // shown then: a change to the cells or the two teachers' rows at either
    // slot refuses the swap as stale; a change anywhere else refuses nothing.
    // Without that view the rows alone decide.
    void aSwapIsStaleOnlyWhereWhatItTouchesChanged() {
        const QString changed = "对调失败！课表已被改动，本次操作没有执行，请刷新后再试！";
        struct Case {
            const char* name;
            std::function<void(School&)> change;
            QString teacher, course;
            int period;
            QString seen, rowsAlone; // the answers with and without the view
        };
        const QList<Case> cases = {
            {"nothing changed", {}, "乙", "英语", 3, ServerText::Swapped, ServerText::Swapped},
            {"another teacher's lesson at the armed slot and 甲's in another class elsewhere",
             [](School& s) {
                 s.db.exec("update bjkb set kcm='美术' where bjm=? and jc in (1,6)", {C2});
                 s.db.exec("update jskb set kcm='美术' where jsm in ('丙','甲') and bjm=? and jc in (1,6)", {C2});
             },
             "乙", "英语", 3, ServerText::Swapped, ServerText::Swapped},
            {"the target's teacher busy at the armed slot since",
             [](School& s) { s.db.exec("update jskb set bjm='初一(3)班', kcm='英语' where jsm='乙' and jc=1"); }, "乙",
             "英语", 3, changed, ServerText::SwapFailed + "乙星期一第1节要在初一(3)班上英语课！"},
            {"the armed teacher busy at the free target since",
             [](School& s) { s.db.exec("update jskb set bjm='初一(3)班', kcm='数学' where jsm='甲' and jc=5"); }, "", "",
             5, changed, ServerText::SwapFailed + "甲星期一第5节要在初一(3)班上数学课！"},
            {"the target locked since", [](School& s) { s.db.exec("update bjkb set zt=1 where bjm=? and jc=3", {C}); },
             "乙", "英语", 3, changed, ServerText::SwapFailed + "这节课已被锁定，不能对调。"},
        };
        for (const Case& c : cases) {
            for (const bool withView : {true, false}) {
                School s;
                RequestDispatcher::ClientView view;
                QCOMPARE(RequestDispatcher::serve(s.db, {"gljsb", {"甲", C, "语文", "1", "1"}}, &view).word, QString("gljsb"));
                if (c.change)
                    c.change(s);
                const JointReply r = RequestDispatcher::serve(
                    s.db, {"qdd", {c.teacher, c.course, C, QString::number(c.period), "1", "1", "1", "语文", "甲"}},
                    withView ? &view : nullptr);
                QVERIFY2(r.payload == (withView ? c.seen : c.rowsAlone), qPrintable(QString(c.name) + ": " + r.payload));
            }
        }
        // A view of another armed lesson leaves the swap to the rows alone.
        School s;
        RequestDispatcher::ClientView view;
        RequestDispatcher::serve(s.db, {"gljsb", {"乙", C, "英语", "1", "3"}}, &view);
        s.db.exec("update jskb set kcm='美术' where jsm='乙' and jc=1");
        QCOMPARE(RequestDispatcher::serve(s.db, {"qdd", {"乙", "英语", C, "3", "1", "1", "1", "语文", "甲"}}, &view).payload,
                 ServerText::Swapped);
    }

    void swaps() {
        struct Case {
            const char* name;
            std::function<void(School&)> before;
            QString teacher, course;
            int period;
            QString why; // after "对调失败！"
            QString armedCourse = "语文", armedTeacher = "甲";
        };
        const QString changed = "课表已被改动，本次操作没有执行，请刷新后再试！";
        const QList<Case> refused = {
            {"another teacher busy at the armed slot", {}, "丙", "音乐", 4, "丙星期一第1节要在初一(2)班上音乐课！"},
            {"the armed teacher busy at the target", {}, "", "", 6, "甲星期一第6节要在初一(2)班上数学课！"},
            {"a locked target lesson", {}, "丁", "美术", 8, "这节课已被锁定，不能对调。"},
            {"the armed teacher's row freed alone where C2 holds his lesson",
             [](School& s) { s.db.exec("update jskb set bjm='null', kcm=' ' where jsm='甲' and jc=6"); }, "", "", 6,
             "甲星期一第6节要在初一(2)班上数学课！"},
            {"a free period the clerk reserved", {}, "", "", 7, "初一(1)班星期一第7节没有课，已被锁定，不能对调。"},
            {"a locked armed lesson", [](School& s) { s.db.exec("update bjkb set zt=1 where bjm=? and jc=1", {C}); }, "乙",
             "英语", 3, "这节课已被锁定，不能参加对调。"},
            {"rules refuse (Vtj)", [](School& s) { s.ban("英语", 1); }, "乙", "英语", 3, "不符合约束条件！"},
            {"rules refuse (VDtj)", [](School& s) { s.ban("语文", 5); }, "", "", 5, "不符合约束条件！"},
            {"the target changed meanwhile", {}, "乙", "数学", 3, changed},
            {"the free target taken meanwhile", [](School& s) { s.put(C, "乙", "英语", 1, 5); }, "", "", 5, changed},
            {"the armed lesson moved meanwhile", {}, "乙", "英语", 3, changed, "数学"},
            {"an empty lesson as target",
             [](School& s) { s.db.exec("update bjkb set jsm=' ', kcm='空课' where bjm=? and jc=5", {C}); }, "", "空课", 5,
             "这一节是空课，没有老师。"},
        };
        for (const Case& c : refused) {
            School s;
            if (c.before)
                c.before(s);
            const QString before = s.snapshot();
            QCOMPARE(s.swap(c.teacher, c.course, c.period, c.armedCourse, c.armedTeacher), ServerText::SwapFailed + c.why);
            QCOMPARE(s.snapshot(), before);
        }

        {   // The armed slot itself: success, nothing written.
            School s;
            const QString before = s.snapshot();
            QCOMPARE(s.swap("甲", "语文", 1), ServerText::Swapped);
            QCOMPARE(s.snapshot(), before);
        }
        {   // A move leaves the old slot free with one blank; locks stay where they were.
            School s;
            test::TimetableInvariant invariant(s.db);
            const QString locks = s.db.query("select group_concat(zt) from (select zt from bjkb order by rowid)").at(0, "group_concat(zt)").toString();
            QCOMPARE(s.swap("", "", 5), ServerText::Swapped);
            QCOMPARE(s.classCell(C, 1, 5), QString("甲"));
            QCOMPARE(s.classCell(C, 1, 1), QString("null"));
            QCOMPARE(s.classCell(C, 1, 1, "kcm"), QString(" "));
            QCOMPARE(s.teacherCell("甲", 1, 5), C);
            QCOMPARE(s.teacherCell("甲", 1, 1), QString("null"));
            QCOMPARE(s.teacherCell("甲", 1, 1, "kcm"), QString(" "));
            QCOMPARE(s.db.query("select group_concat(zt) from (select zt from bjkb order by rowid)").at(0, "group_concat(zt)").toString(), locks);
            QCOMPARE(invariant.broken(), QString());
        }
        {   // An exchange of two teachers frees their old rows with one blank.
            School s;
            test::TimetableInvariant invariant(s.db);
            QCOMPARE(s.swap("乙", "英语", 3), ServerText::Swapped);
            QCOMPARE(s.classCell(C, 1, 1), QString("乙"));
            QCOMPARE(s.classCell(C, 1, 3), QString("甲"));
            QCOMPARE(s.teacherCell("乙", 1, 1), C);
            QCOMPARE(s.teacherCell("乙", 1, 3), QString("null"));
            QCOMPARE(s.teacherCell("乙", 1, 3, "kcm"), QString(" "));
            QCOMPARE(s.teacherCell("甲", 1, 1, "kcm"), QString(" "));
            QCOMPARE(s.left(C, "乙", "英语"), 0);
            QCOMPARE(invariant.broken(), QString());
        }
        {   // The same teacher's two lessons change courses.
            School s;
            s.db.exec("update bjkb set kcm='作文' where bjm=? and jc=2", {C});
            s.db.exec("update jskb set kcm='作文' where jsm='甲' and jc=2");
            QCOMPARE(s.swap("甲", "作文", 2), ServerText::Swapped);
            QCOMPARE(s.classCell(C, 1, 1, "kcm"), QString("作文"));
            QCOMPARE(s.classCell(C, 1, 2, "kcm"), QString("语文"));
            QCOMPARE(s.teacherCell("甲", 1, 2, "kcm"), QString("语文"));
        }
    }
};

} // namespace

QTEST_GUILESS_MAIN(TestSwapRequests)
#include "test_swap_requests.moc"
