/*
 * Drives the lesson swap engine over the small school of TimetableFixture through a recording host
 * that redraws 一(1)班 and logs each hook the engine calls. Each test picks a lesson with
 * selectLessonAt and then acts on a target with swapIntoTarget, applySwap, lockCell or
 * modifierClick, while a ScriptedPrompt scope supplies the answers and collects the texts shown.
 * Results are checked in the engine's drawn cells, in both tables (bjkb keyed by class, jskb by
 * teacher), in the host's logs and in the jsgl stamps. A pick must be active before a target click
 * is judged.
 */
#include "tests/support/TestPrelude.h"
#include "core/Session.h"
#include "timetable/LessonSwapEngine.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/timetable/TimetableFixture.h"
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace orv;
using namespace orv::test;

namespace {

// A window around the engine that draws 一(1)班 and records its hooks.
struct RecordingHost : SwapHost {
    // Held by reference: the fixture that owns the database must outlive the host.
    JetDb& db;
    // Built with the host as its SwapHost, so the engine's calls land in the overrides below.
    LessonSwapEngine engine;
    // Each redraw reloads the engine's cells from the database, so at() afterwards shows what was
    // written.
    int redraws = 0;
    // The answer allowSwap gives; a test sets it false to see applySwap refuse without writing.
    bool allow = true;
    QList<SwapMove> committed;
    QList<QPair<int, int>> placed;
    QStringList tables;
    // Loading here draws the class before any pick, since selectLessonAt judges the drawn cells.
    RecordingHost(JetDb& d, SwapOptions o = {}) : db(d), engine(*this, std::move(o)) { engine.load(db, C1); }
    void redrawClass() override {
        ++redraws;
        engine.load(db, C1);
    }
    bool allowSwap(const SwapMove&) override { return allow; }
    void swapCommitted(const SwapMove& m) override { committed << m; }
    void placeAt(int p, int d) override { placed << qMakePair(p, d); }
    void openTeacherTable(const QString& t) override { tables << t; }
    // Period first, then day: at(2, 1) is 星期一 第2节, whereas the fixture's put and classCell take
    // the day first.
    TimetableCell& at(int p, int d) { return engine.cells().at(p, d); }
};

// An empty text here is how the tests read "not stamped".
QString stamp(JetDb& db, const char* table, const char* field, const QString& name) {
    return db.scalar(QStringLiteral("select riqi from %1 where %2=?").arg(table, field), {name}).toString();
}

} // namespace

class TestSwapEngine : public QObject {
    Q_OBJECT
private slots:
    // Each ban row forbids a course at a slot of 一(1)班. The pick is 张's 语文 at 星期一 1, so every
    // other cell is judged as a place for it.
    void judgesEveryCellOfThePick() {
        TimetableFixture f;
        const QString ban = "insert into xztj (bjm,xq,jc,kcm) values ('一(1)班',?,?,?)";
        f.db.exec(ban, {1, 1, "美术"}); // 孙's lesson may not come to the pick
        f.db.exec(ban, {2, 2, "语文"}); // the pick may not go to 星期二 2
        f.db.exec(ban, {1, 1, "英语"}); // both ways for 王
        f.db.exec(ban, {1, 5, "语文"});
        f.db.exec(ban, {1, 1, "音乐"}); // the locked lesson breaks a rule too: its grey still shows
        RecordingHost h(f.db);
        ScriptedPrompt::Scope prompt;
        QVERIFY(h.engine.selectLessonAt(f.db, 1, 1));
        QCOMPARE(h.engine.pickDescription(), QString("一(1)班星期一第1节张的语文课。"));
        // state is the drawn swap state, code the reason code, colour the optional rule colour,
        // reason the refusal text.
        struct Row { int p, d, state, code; std::optional<long> colour; QString reason; };
        using namespace SwapColours;
        // State 3 is the pick's own cell, 10 a move into a free cell, 20 an exchange with another
        // teacher, 30 the same teacher's lesson, and 0 a refusal. For example, cell 3,1 is refused
        // because the exchange would move 李 to 星期一 1, where he already teaches 一(2)班.
        const Row rows[] = {
            {1, 1, 3, 0, std::nullopt, ""},
            {2, 1, 30, 0, kSameTeacher, ""},
            {3, 1, 0, 30, std::nullopt, "李星期一第1节要在一(2)班上数学课！"},
            {4, 1, 20, 0, kLocked, ""},
            // Both ways banned, yet refused for 张's clash: drawn refused, not as a rule's colour.
            {5, 1, 0, 20, std::nullopt, "张星期一第5节要在一(2)班上语文课！"},
            {1, 2, 0, 40, std::nullopt, "钱星期一第1节要在一(3)班上体育课！"},
            {2, 2, 10, 0, kRefusedPick, ""},
            {3, 2, 0, 10, std::nullopt, "张星期二第3节要在一(2)班上语文课！"},
            {4, 2, 2, 0, std::nullopt, ""}, // an empty lesson's blank teacher has no row: unjudged
            {5, 2, 20, 0, kRefusedHere, ""},
        };
        // The server judges the same lesson given by values.
        TimetableCells byValues;
        // The judging done from the lesson's values has to agree with the engine's drawn cells.
        QVERIFY(JudgeClassForPick(f.db, {C1, "张", "语文", 1, 1}, byValues));
        for (const Row& r : rows) {
            const TimetableCell& c = h.at(r.p, r.d);
            const TimetableCell& v = byValues.at(r.p, r.d);
            // The pick's own cell is left out of the comparison with the judging by values.
            QVERIFY(r.state == 3 || (v.swapState == c.swapState && v.colour == c.colour && v.reason == c.reason));
            const QString where = QString("cell %1,%2").arg(r.p).arg(r.d);
            QVERIFY2(c.swapState == r.state, qPrintable(where));
            QVERIFY2(c.reasonCode == r.code, qPrintable(where));
            QVERIFY2(c.colour == r.colour, qPrintable(where));
            QVERIFY2(c.reason == r.reason, qPrintable(where));
        }
        // Judging only draws; it shows no prompt.
        QVERIFY(prompt->shown().isEmpty());
    }

    // A teacher's own empty lesson (his row names no class) refuses a swap in
    // words: the reason names the empty lesson, never a blank class and course.
    void aTeachersEmptyLessonIsNamed() {
        TimetableFixture f;
        // 张's free row at 星期二 2 names a blank class, which turns it into his own empty lesson.
        f.db.exec("update jskb set bjm='', zt=1 where jsm='张' and xq=2 and jc=2");
        RecordingHost h(f.db);
        ScriptedPrompt::Scope prompt;
        QVERIFY(h.engine.selectLessonAt(f.db, 1, 1));
        QCOMPARE(h.at(2, 2).swapState, 0);
        QCOMPARE(h.at(2, 2).reason, QString("张星期二第2节要上空课！"));
    }

    void refusedPicksKeepAnEarlierPick() {
        TimetableFixture f;
        RecordingHost h(f.db);
        ScriptedPrompt::Scope prompt;
        QVERIFY(h.engine.selectLessonAt(f.db, 1, 1));
        // A locked lesson, a free cell and an empty lesson are each refused as picks, with one
        // message apiece.
        for (auto [p, d] : {std::pair{4, 1}, std::pair{2, 2}, std::pair{4, 2}})
            QVERIFY(!h.engine.selectLessonAt(f.db, p, d));
        QCOMPARE(prompt->texts(), QStringList({"这节课已被锁定，不能参加对调。可以右击解锁！！",
                                               "这儿是空的，没有老师，请选其他的！", "这儿是空的，没有老师，请选其他的！"}));
        QVERIFY(h.engine.pickActive());
        // The earlier pick is still drawn: 张's other lesson stays at state 30.
        QCOMPARE(h.at(2, 1).swapState, 30);

        // Where empty lessons can be picked, the other empty lessons are the same teacher's.
        f.db.exec("update bjkb set jsm=' ', kcm='班会' where bjm=? and xq=2 and jc=2", {C1});
        SwapOptions o;
        o.emptyLessonPicks = true;
        RecordingHost adjust(f.db, o);
        // With emptyLessonPicks the empty lesson at 星期二 4 can be picked, where above it was
        // refused.
        QVERIFY(adjust.engine.selectLessonAt(f.db, 4, 2));
        QCOMPARE(adjust.at(2, 2).swapState, 30);
        // A free cell where the blank teacher has no row is refused in words, never silently.
        prompt->clear();
        QCOMPARE(adjust.at(3, 2).swapState, 0);
        QCOMPARE(adjust.engine.swapIntoTarget(f.db, 3, 2), LessonSwapEngine::Click::Refused);
        QCOMPARE(prompt->texts(), QStringList("不能对调，因为：选中的空课没有老师，只能与本班的空课对调。"));
        // The other empty lesson, red, is exchanged.
        prompt->answerYes();
        // The answered Yes confirms it; 班会 then stands at 星期二 4.
        QCOMPARE(adjust.engine.swapIntoTarget(f.db, 2, 2), LessonSwapEngine::Click::Swapped);
        QCOMPARE(f.db.scalar("select kcm from bjkb where bjm=? and xq=2 and jc=4", {C1}).toString(), QString("班会"));
    }

    // Each row names a target cell (period, day), the state it is drawn with, and the teacher
    // found there.
    void eachSwapKeepsBothTimetablesMirrored_data() {
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("d");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("targetTeacher");
        QTest::newRow("move into a free cell") << 2 << 2 << 10 << "";
        QTest::newRow("two teachers exchange") << 5 << 2 << 20 << "孙";
        QTest::newRow("one teacher's two lessons") << 2 << 1 << 30 << "张";
    }
    void eachSwapKeepsBothTimetablesMirrored() {
        QFETCH(int, p);
        QFETCH(int, d);
        QFETCH(int, state);
        QFETCH(QString, targetTeacher);
        TimetableFixture f;
        // One teacher's two lessons of different courses.
        f.db.exec("update bjkb set kcm='作文' where bjm=? and xq=1 and jc=2", {C1});
        f.db.exec("update jskb set kcm='作文' where jsm='张' and xq=1 and jc=2");
        // The lock of every class row, in rowid order, taken before the swap and compared after
        // it.
        const QString locks = f.db.query("select group_concat(ifnull(zt,'-')) from (select zt from bjkb order by rowid)")
                                  .at(0, "group_concat(ifnull(zt,'-'))").toString();
        // Reads the other key and the course of one row: the teacher for bjkb, the class for jskb,
        // joined by "|".
        const auto cell = [&](const char* t, const char* key, const QString& name, int xq, int jc) {
            const Recordset rs = f.db.query(QStringLiteral("select %1, kcm from %2 where %3=? and xq=? and jc=?")
                                                .arg(QString(t) == "bjkb" ? "jsm" : "bjm", t, key),
                                            {name, xq, jc});
            return rs.at(0, rs.fields().at(0)).toString() + "|" + rs.at(0, "kcm").toString();
        };
        const QString pickedCourse = "语文";
        // Read before the swap; classCell takes the day before the period.
        const QString targetCourse = f.classCell(C1, d, p, "kcm");
        RecordingHost h(f.db);
        ScriptedPrompt::Scope prompt;
        prompt->answerYes();
        QVERIFY(h.engine.selectLessonAt(f.db, 1, 1));
        QCOMPARE(h.at(p, d).swapState, state);
        QCOMPARE(h.engine.swapIntoTarget(f.db, p, d), LessonSwapEngine::Click::Swapped);
        QCOMPARE(h.committed.size(), 1);
        QCOMPARE(h.committed[0].state, state);
        using L = LessonSwapEngine::LogForm;
        const QString slot = QString("星期二第%1节").arg(p);
        // For "two teachers exchange" (p 5, d 2) the class log reads " 与 一(1)班星期二第5节孙的美术课 对调。";
        // state 30's target is at 星期一, so its slot is written out.
        QCOMPARE(LessonSwapEngine::swapLogText(h.committed[0], C1, L::ByClass),
                 state == 10 ? " 调到" + slot + "。"
                             : QString(" 与 一(1)班%1%2的%3课 对调。").arg(state == 30 ? "星期一第2节" : slot, targetTeacher, targetCourse));
        QCOMPARE(LessonSwapEngine::swapLogText(h.committed[0], C1, L::ByTeacher).endsWith("。"), false);
        QVERIFY(!h.engine.pickActive()); // drawn again
        QCOMPARE(f.mirrorMismatches(), 0);
        QCOMPARE(cell("bjkb", "bjm", C1, d, p), "张|" + pickedCourse);
        QCOMPARE(cell("jskb", "jsm", "张", d, p), C1 + "|" + pickedCourse);
        if (state == 10) { // the vacated cells keep one blank as course
            QCOMPARE(cell("bjkb", "bjm", C1, 1, 1), QString("null| "));
            QCOMPARE(cell("jskb", "jsm", "张", 1, 1), QString("null| "));
        } else {
            QCOMPARE(cell("bjkb", "bjm", C1, 1, 1), targetTeacher + "|" + targetCourse);
            QCOMPARE(cell("jskb", "jsm", targetTeacher, 1, 1), C1 + "|" + targetCourse);
        }
        if (state == 20) // the teacher rows an exchange frees hold the one free marker too
            QCOMPARE(cell("jskb", "jsm", "孙", d, p), QString("null| "));
        // Locks stay at their slots; the picked teacher and the class are stamped.
        QCOMPARE(f.db.query("select group_concat(ifnull(zt,'-')) from (select zt from bjkb order by rowid)")
                     .at(0, "group_concat(ifnull(zt,'-'))").toString(), locks);
        QVERIFY(!stamp(f.db, "jsgl", "jsm", "张").isEmpty());
        // 孙 is stamped only when he is a party to the exchange; a move has no second teacher, and
        // state 30's second teacher is 张.
        QCOMPARE(stamp(f.db, "jsgl", "jsm", "孙").isEmpty(), state != 20);
        // Every scripted answer was used, so exactly one confirmation was asked.
        QVERIFY(prompt->scriptUsedUp());
    }

    void aRowChangedMeanwhileStopsTheWholeSwap() {
        TimetableFixture f;
        RecordingHost h(f.db);
        ScriptedPrompt::Scope prompt;
        prompt->answerYes();
        QVERIFY(h.engine.selectLessonAt(f.db, 1, 1));
        {   // Another program writes the target cell through its own connection.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
            other.setDatabaseName(f.db.filePath());
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec("update bjkb set kcm='书法' where bjm='一(1)班' and xq=2 and jc=5"));
            QVERIFY(q.exec("update jskb set kcm='书法' where jsm='孙' and xq=2 and jc=5"));
        }
        // The connection is removed only after `other` has gone out of scope, because no open
        // QSqlDatabase copy may remain when it is removed.
        QSqlDatabase::removeDatabase("other");
        const QString before = f.snapshot();
        QCOMPARE(h.engine.swapIntoTarget(f.db, 5, 2), LessonSwapEngine::Click::Failed);
        QCOMPARE(prompt->texts().last(), QString("对调失败！"));
        // An unchanged snapshot shows that no part of the swap was written.
        QCOMPARE(f.snapshot(), before);
        QCOMPARE(f.classCell(C1, 2, 5, "kcm"), QString("书法"));
        QVERIFY(h.committed.isEmpty());
        QVERIFY(stamp(f.db, "jsgl", "jsm", "张").isEmpty());
        QVERIFY(!h.engine.pickActive());
    }

    void clicksExplainAskAndPassTheHostsGate() {
        TimetableFixture f;
        // The ban makes 孙's 美术 at 星期二 5 break a rule when it is moved to the pick's slot.
        f.db.exec("insert into xztj (bjm,xq,jc,kcm) values ('一(1)班',1,1,'美术')");
        RecordingHost h(f.db);
        ScriptedPrompt::Scope prompt;
        prompt->answerNo();  // the rule question
        prompt->answerNo();  // the confirmation
        QVERIFY(h.engine.selectLessonAt(f.db, 1, 1));
        using C = LessonSwapEngine::Click;
        // 李 clashes, the lesson at 4,1 is locked, the pick's own cell does nothing without a
        // prompt, and 4,2 is an empty lesson.
        QCOMPARE(h.engine.swapIntoTarget(f.db, 3, 1), C::Refused);
        QCOMPARE(h.engine.swapIntoTarget(f.db, 4, 1), C::Refused);
        QCOMPARE(h.engine.swapIntoTarget(f.db, 1, 1), C::Nothing);
        QCOMPARE(h.engine.swapIntoTarget(f.db, 4, 2), C::Refused); // an empty lesson
        // The first No declines the rule question and the second declines the confirmation for the
        // free cell.
        QCOMPARE(h.engine.swapIntoTarget(f.db, 5, 2), C::Declined);
        QCOMPARE(h.engine.swapIntoTarget(f.db, 2, 2), C::Declined);
        QCOMPARE(prompt->texts(),
                 QStringList({"不能对调，因为：李星期一第1节要在一(2)班上数学课！", "这节课已被锁定，不能对调。可以右击解锁！！",
                              "不能对调，因为：这一节是空课，没有老师。",
                              "一(1)班约束条件：星期一第1节不允许安排孙老师的美术课！是否强制安排？",
                              "您是否真的将：“一(1)班星期一第1节张的语文课。”\r\n调到星期二第2节?"}));
        QCOMPARE(prompt->shown()[3].title, QString("约束条件"));
        QCOMPARE(prompt->shown()[4].title, QString("orvane"));
        // The exchange wording for a target is indented by 12 spaces.
        QCOMPARE(h.engine.targetText(3, 1),
                 QString(12, ' ') + "与“一(1)班星期一第3节李的数学课。”\r\n对调？");
        // A declined click keeps the pick active.
        QVERIFY(h.engine.pickActive());

        // A gate that refuses writes nothing and draws the class again.
        h.allow = false;
        const QString before = f.snapshot();
        // The gate alone refuses here, with nothing written, and the pick is dropped by the
        // redraw.
        QCOMPARE(h.engine.applySwap(f.db, 2, 2), C::Refused);
        QCOMPARE(f.snapshot(), before);
        QVERIFY(!h.engine.pickActive());
    }

    void locksUnlocksAndModifierKeys() {
        TimetableFixture f;
        RecordingHost h(f.db);
        ScriptedPrompt::Scope prompt;
        const auto zt = [&](const char* table, const char* key, const QString& name) {
            return f.db.scalar(QStringLiteral("select zt from %1 where %2=? and xq=1 and jc=3").arg(table, key), {name})
                .toInt();
        };
        QVERIFY(h.engine.lockCell(f.db, 3, 1));
        // A lesson is locked in both tables, so the two locks sum to 2; the drawn cell shows lock
        // 10.
        QCOMPARE(zt("bjkb", "bjm", C1) + zt("jskb", "jsm", "李"), 2);
        QCOMPARE(h.at(3, 1).lock, 10);
        QVERIFY(h.engine.unlockCell(f.db, 3, 1));
        QCOMPARE(zt("bjkb", "bjm", C1) + zt("jskb", "jsm", "李"), 0);
        QVERIFY(h.engine.lockCell(f.db, 2, 2)); // a free cell: its class row only
        QCOMPARE(f.db.scalar("select zt from bjkb where bjm=? and xq=2 and jc=2", {C1}).toInt(), 1);
        QCOMPARE(prompt->texts(), QStringList({"李老师在一(1)班的这一节数学课已被锁定，这一节将不能参加调整！",
                                               "李老师在一(1)班的星期一第3节数学课已被解锁，这一节将能够参加调整！",
                                               "一(1)班的这一节没有课，已被锁定，这一节将不能排课和参加调整！"}));
        // A cell changed since it was drawn is not written.
        prompt->clear();
        // The course is changed behind the drawn cells, so lockCell reports the change and leaves
        // zt at 0.
        f.db.exec("update bjkb set kcm='书法' where bjm=? and xq=1 and jc=5", {C1});
        QVERIFY(!h.engine.lockCell(f.db, 5, 1));
        QCOMPARE(prompt->texts(), QStringList({timetableChangedText()}));
        QCOMPARE(f.db.scalar("select zt from bjkb where bjm=? and xq=1 and jc=5", {C1}).toInt(), 0);

        using K = LessonSwapEngine::Keys;
        // The keypad modifier is ignored, and any combination of two modifiers counts as Other.
        QCOMPARE(LessonSwapEngine::keysOf(Qt::ControlModifier | Qt::KeypadModifier), K::Ctrl);
        QCOMPARE(LessonSwapEngine::keysOf(Qt::AltModifier), K::Alt);
        QCOMPARE(LessonSwapEngine::keysOf(Qt::ControlModifier | Qt::ShiftModifier), K::Other);
        QCOMPARE(LessonSwapEngine::keysOf(Qt::ControlModifier | Qt::AltModifier), K::Other);
        QCOMPARE(LessonSwapEngine::keysOf(Qt::NoModifier), K::None);
        prompt->clear();
        // Alt on a free cell only answers with a joke, Alt on a lesson opens its teacher's table
        // (the empty lesson's blank teacher as " "), Ctrl on a free cell places there, and
        // Ctrl+Shift does nothing.
        h.engine.modifierClick(f.db, 2, 2, Qt::AltModifier);
        h.engine.modifierClick(f.db, 3, 1, Qt::AltModifier);
        h.engine.modifierClick(f.db, 4, 2, Qt::AltModifier);
        h.engine.modifierClick(f.db, 2, 2, Qt::ControlModifier);
        h.engine.modifierClick(f.db, 2, 2, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(prompt->texts(), QStringList({"这儿没有老师，你也想查看？哈哈！"}));
        QCOMPARE(h.tables, QStringList({"李", " "}));
        QCOMPARE(h.placed, (QList<QPair<int, int>>{{2, 2}}));

        // The adjustment windows: CTRL toggles the lock, ALT passes 'null' on.
        SwapOptions o;
        // ctrlLocks makes Ctrl toggle the lock, altOnFreeAnswered false passes "null" on to the
        // table opener, and unlockNamesSlot false words the unlock message with 这一节 rather than
        // the slot.
        o.ctrlLocks = true;
        o.altOnFreeAnswered = false;
        o.unlockNamesSlot = false;
        RecordingHost adjust(f.db, o);
        prompt->clear();
        adjust.engine.modifierClick(f.db, 3, 1, Qt::ControlModifier);
        adjust.engine.modifierClick(f.db, 3, 1, Qt::ControlModifier);
        adjust.engine.modifierClick(f.db, 2, 2, Qt::AltModifier);
        QCOMPARE(prompt->texts(), QStringList({"李老师在一(1)班的这一节数学课已被锁定，这一节将不能参加调整！",
                                               "李老师在一(1)班的这一节数学课已被解锁，这一节将能够参加调整！"}));
        QCOMPARE(adjust.tables, QStringList({"null"}));
    }

    void afterSwapLockLocksTheMovedLessonOnly() {
        TimetableFixture f;
        SwapOptions o;
        // The two Yes answers confirm the swap and then the lock question that follows it.
        o.lockQuestionAfterSwap = true;
        RecordingHost h(f.db, o);
        ScriptedPrompt::Scope prompt;
        prompt->answerYes();
        prompt->answerYes();
        QVERIFY(h.engine.selectLessonAt(f.db, 1, 1));
        QCOMPARE(h.engine.swapIntoTarget(f.db, 5, 2), LessonSwapEngine::Click::Swapped);
        // Only the lesson moved to the target is locked, in both tables; 孙's lesson, now at 星期一 1,
        // stays unlocked.
        QCOMPARE(f.db.scalar("select zt from bjkb where bjm=? and xq=2 and jc=5", {C1}).toInt(), 1);
        QCOMPARE(f.db.scalar("select zt from jskb where jsm='张' and xq=2 and jc=5").toInt(), 1);
        QCOMPARE(f.db.scalar("select zt from jskb where jsm='孙' and xq=1 and jc=1").toInt(), 0);
        // mid(1) skips the swap confirmation.
        QCOMPARE(prompt->texts().mid(1), QStringList({"对调成功！是否锁定这一节课？",
                                                      "张老师在一(1)班的这一节语文课已被锁定，这一节将不能参加调整！"}));
        QVERIFY(!stamp(f.db, "jsgl", "jsm", "孙").isEmpty()); // stamped after the lock
    }
};

// QTEST_MAIN runs every private slot; the moc include is needed because the Q_OBJECT class is
// declared in this file.
QTEST_MAIN(TestSwapEngine)
#include "test_swap_engine.moc"
