/*
 * Runs the real server window and the client program over a local socket against a demonstration
 * database. It checks that what the client shows, and every change it makes, matches the database.
 * The first test renames a class and a teacher to names with characters beyond the basic plane. It
 * then walks one session in a fixed order: a refused login, a login and browsing, then deleting,
 * placing again, swapping, locking and deleting an empty lesson, and finally stopping the server.
 * Each step starts from the state the previous one left. The second test logs in on a school of
 * English names and only browses.
 */
#include "tests/support/TestPrelude.h"
#include "bench/EnglishNames.h"
#include "core/Session.h"
#include "netclient/BlockGrid.h"
#include "netclient/ClientTexts.h"
#include "netclient/clnmain.h"
#include "netserver/frmmain.h"
#include "platform/CurrentRowDrive.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowRegistry.h"
#include "scheduling/TimetableAudit.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TimetableInvariant.h"
#include "tests/support/WindowHelpers.h"
#include "tools/ClientTeacher.h"
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace orv;
using test::ScriptedPrompt;

namespace {
// Milliseconds each waitFor polls its condition before it gives up.
constexpr int Wait = 5000;
// Names with characters beyond the basic plane go through the server whole.
const QString C1 = QString::fromUcs4(U"\U0002C317初一(1)班");
const QString T = QString::fromUcs4(U"王\U00020BB7华");

// The demonstration school with its first class and one teacher renamed so.
void renameForWideNames(JetDb& db) {
    // The first list names the tables whose bjm column is rewritten and the second those whose jsm
    // column is; the table name is formatted into the SQL and both names are bound as parameters.
    for (const char* table : {"bjgl", "rkqk", "bjkb", "jskb", "rktmp", "kktmp", "xztj", "xztjjs", "xztjhc", "cxjg", "cdxz"})
        db.exec(QString("update %1 set bjm=? where bjm=?").arg(table), {C1, "初一(1)班"});
    for (const char* table : {"jsgl", "rkqk", "bjkb", "jskb", "rktmp", "xztj", "xztjjs", "cxjg", "cdxz"})
        db.exec(QString("update %1 set jsm=? where jsm=?").arg(table), {T, "王丽华"});
}

// Returns false if `done` is still false after Wait, and the caller's QVERIFY then fails.
bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, Wait); }

// Chooses a name of a list, as a click on it does.
void select(QListWidget* list, const QString& text) {
    // A name not in the list chooses nothing, so the caller's following waitFor times out.
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (!found.isEmpty())
        ChooseRow(list, list->row(found.first()));
}

// The slot of the class's lesson of `teacher` that the database holds first.
struct Slot {
    // Period 0 marks "no slot": firstLesson returns it on an empty result, and the swap scan below
    // tests `period` to see whether a slot was found.
    int period = 0;
    int day = 0;
};
Slot firstLesson(JetDb& db, const QString& teacher) {
    // Ordered by jc and then xq, so the first row is the earliest period and, within it, the
    // earliest day.
    Recordset rs = db.query("select jc, xq from bjkb where bjm=? and jsm=? order by jc, xq", {C1, teacher});
    return rs.eof() ? Slot{} : Slot{rs.number("jc"), rs.number("xq")};
}
QString cellOf(JetDb& db, const char* column, int period, int day) {
    // The column name is formatted into the query; a slot with no row yields an empty QString.
    Recordset rs = db.query(QString("select %1 from bjkb where bjm=? and jc=? and xq=?").arg(column), {C1, period, day});
    return rs.eof() ? QString() : rs.text(column);
}

class TestClientEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void teacherWorksThroughTheServer() {
        test::TestFolder folder;
        ScriptedPrompt::Scope prompt;
        JetDb db = folder.demo();
        renameForWideNames(db);
        // A zero lessonsLeft means every lesson is placed before the session starts; the final
        // audit compares against these counts.
        const TimetableAudit before = TimetableAudit::of(db);
        QCOMPARE(before.lessonsLeft, 0);
        test::TimetableInvariant invariant(db);
        // The lambda returns an empty string while the invariant holds. Locks::MayChange lets lock
        // flags differ, since a later step locks a lesson.
        const auto sound = [&] { return invariant.broken(test::TimetableInvariant::Locks::MayChange); };

        // Port 0 lets the system choose a free port, which is read back through server().port()
        // when the client is built.
        frmmain::setEndpoint(QHostAddress::LocalHost, 0);
        registerServerWindows();
        auto* server = qobject_cast<frmmain*>(WindowRegistry::show("frmmain"));
        QVERIFY(server && server->server().isListening());

        setUpClientProgram();
        int ended = 0;
        // Ending the program only counts here; the count must still be 0 at the end, so no step
        // may end the client.
        clnmain::setEndProgram([&] { ++ended; });
        clnmain client(ClientSettings{server->server().port(), 10000, 0});
        client.start();

        // A refused name: its text, then the dialog again.
        client.connectDialog()->TextUser->setText("无此人");
        client.connectDialog()->TextSvrIP->setText("127.0.0.1");
        client.connectDialog()->CmdCnn->click();
        // Waits until the connection attempt has finished and the server has answered.
        QVERIFY(waitFor([&] { return !client.connectDialog()->isConnecting(); }));
        QCOMPARE(prompt->texts(), QStringList{"该老师不存在！请重新输入！"});
        QVERIFY(!client.isVisible());

        // Log in and browse: the lists and grids hold what the database holds.
        prompt->clear();
        client.connectDialog()->TextUser->setText(T);
        client.connectDialog()->TextSvrIP->setText("127.0.0.1");
        client.connectDialog()->CmdCnn->click();
        // Login is complete once the class list holds the demonstration school's 18 classes.
        QVERIFY(waitFor([&] { return client.List1->count() == 18; }));
        QCOMPARE(prompt->texts(), QStringList{"欢迎使用orvanevidezi客户端！"});
        QCOMPARE(client.Panel2->text(), "当前操作员：" + T);
        // Each period takes three rows (course, teacher, lock flag) under one head row: 3 × 8 + 1
        // = 25 rows, and a head column beside five days gives 6 columns.
        QCOMPARE(client.Mg->rows(), 3 * 8 + 1);
        QCOMPARE(client.Mg->cols(), 6);
        select(client.List1, C1);
        QVERIFY(waitFor([&] { return !client.Mg->textMatrix(1, 1).isEmpty(); }));
        QCOMPARE(client.Mg->textMatrix(1, 1), cellOf(db, "kcm", 1, 1));
        QCOMPARE(client.Mg->textMatrix(2, 1), cellOf(db, "jsm", 1, 1));
        // Row 22 = 3 × 8 − 2 is period 8's course row; the database text is trimmed because a free
        // slot holds blank text that the grid shows as empty.
        QCOMPARE(client.Mg->textMatrix(22, 5), cellOf(db, "kcm", 8, 5).trimmed()); // a free slot shows empty
        select(client.List2, T);
        // Two prompts are expected: the welcome text and the message that all of the teacher's
        // lessons are placed.
        QVERIFY(waitFor([&] { return client.List3->count() > 0 && prompt->shown().size() == 2; }));
        QCOMPARE(prompt->texts().last(), T + "老师在" + C1 + "课程全安排好了！");
        const Slot own = firstLesson(db, T);
        // In the teacher grid, row 3p − 1 is the period's second row, which holds the class name.
        QVERIFY(waitFor([&] { return client.mgjs->textMatrix(3 * own.period - 1, own.day) == C1; }));

        // Delete a lesson through the popup: the slot frees and the lesson is left to place.
        const int row = CourseRowOfPeriod(own.period);
        prompt->clear();
        // The right-click only has to open the popup; the popup is hidden again and its delete
        // action is triggered directly.
        client.Mg_MouseUp(Qt::RightButton, {}, row, own.day, QPoint(5, 5));
        QVERIFY(client.pmenu->isVisible());
        client.pmenu->hide();
        prompt->answerYes();
        client.pdel->trigger();
        QVERIFY(waitFor([&] { return client.Mg->textMatrix(row, own.day).isEmpty(); }));
        QCOMPARE(prompt->texts().last(), QString("删除成功！"));
        // A deleted slot stores the text "null" in jsm, not an SQL NULL.
        QCOMPARE(cellOf(db, "jsm", own.period, own.day), QString("null"));
        QCOMPARE(sound(), QString());

        // CTRL+click puts it back.
        select(client.List2, T);
        // Choosing the teacher again lists the freed lesson as the only entry of Lv1, and her grid
        // shows the slot empty.
        QVERIFY(waitFor([&] { return client.Lv1->topLevelItemCount() == 1 && client.mgjs->textMatrix(row, own.day).isEmpty(); }));
        client.Lv1->setCurrentItem(client.Lv1->topLevelItem(0));
        prompt->clear();
        // The target cell is made current before the CTRL-click that places the selected Lv1
        // lesson there.
        client.Mg->setCell(row, own.day);
        client.Mg_MouseUp(Qt::LeftButton, Qt::ControlModifier, row, own.day, QPoint());
        QVERIFY(waitFor([&] { return client.Mg->textMatrix(row + 1, own.day) == T; }));
        QCOMPARE(prompt->texts(), QStringList{"排课成功！"});
        QCOMPARE(client.Lv1->topLevelItemCount(), 0);
        QCOMPARE(cellOf(db, "jsm", own.period, own.day), T);
        QCOMPARE(sound(), QString());

        // Arm the lesson; a refused colour sends nothing; a green slot swaps.
        client.Mg->setCell(row, own.day);
        // The double-click arms the lesson and asks for ratings; waiting for the armed slot's own
        // rating means the server's answer has arrived.
        client.Mg_DblClick(row, own.day);
        QVERIFY(waitFor([&] { return client.ratings.at(own.period, own.day).has_value(); }));
        Slot refused, green;
        // Scans periods 1–8 and days 1–5 in order, keeping the first slot with refusal text and
        // the first one rated Vlu.
        for (int p = 1; p <= 8; ++p)
            for (int d = 1; d <= 5; ++d) {
                const auto status = client.ratings.at(p, d);
                if (status && !SlotRatings::refusalText(*status).isEmpty() && !refused.period)
                    refused = {p, d};
                if (status == net::SwapStatus::Vlu && !green.period)
                    green = {p, d};
            }
        QVERIFY(refused.period && green.period);
        prompt->clear();
        const QString refusedCourse = cellOf(db, "kcm", refused.period, refused.day);
        // A click on a refused slot shows that slot's refusal text.
        client.Mg_Click(CourseRowOfPeriod(refused.period), refused.day);
        QVERIFY(waitFor([&] { return !prompt->shown().isEmpty(); }));
        QCOMPARE(prompt->texts().first(),
                 SlotRatings::refusalText(*client.ratings.at(refused.period, refused.day)));
        // A swap the refusal let through would be answered ahead of a request sent now.
        QStringList answers;
        const QMetaObject::Connection listening = QObject::connect(
            &client.SockToSvr(), &net::ClientConnection::replyReceived, [&](const net::JointReply& r) { answers << r.word; });
        QVERIFY(client.SockToSvr().send(net::Request::teacherGrid(T)));
        QVERIFY(waitFor([&] { return answers.contains(net::Word::TeacherGrid); }));
        QObject::disconnect(listening);
        // The TeacherGrid answer is the only reply received, so the refused click produced no
        // answer of its own.
        QCOMPARE(answers, QStringList{net::Word::TeacherGrid});
        QCOMPARE(prompt->shown().size(), 1);
        QCOMPARE(cellOf(db, "kcm", refused.period, refused.day), refusedCourse);

        const QString greenTeacher = cellOf(db, "jsm", green.period, green.day);
        prompt->clear();
        client.Mg_Click(CourseRowOfPeriod(green.period), green.day);
        QVERIFY(waitFor([&] { return client.Mg->textMatrix(CourseRowOfPeriod(green.period) + 1, green.day) == T; }));
        QCOMPARE(prompt->texts(), QStringList{"对调成功！"});
        QCOMPARE(cellOf(db, "jsm", green.period, green.day), T);
        // The teacher who held the green slot moves into the old slot; a free green slot leaves
        // "null" there.
        QCOMPARE(cellOf(db, "jsm", own.period, own.day), greenTeacher == "null" ? QString("null") : greenTeacher);
        QVERIFY(!client.SwapArmed);
        QCOMPARE(sound(), QString());
        // His week in the teacher grid (its list's choice gone since the class's
        // teachers were listed again) and the armed lesson's week are drawn
        // again: the lesson stands where it went.
        for (TimetableGrid* week : {client.mgjs, client.mgdz}) {
            // Each week must show the class at the green slot's second row and nothing at the old
            // slot.
            QVERIFY(waitFor([&] { return week->textMatrix(CourseRowOfPeriod(green.period) + 1, green.day) == C1; }));
            QCOMPARE(week->textMatrix(row + 1, own.day), QString());
        }

        // Lock the moved lesson through the popup.
        const int greenRow = CourseRowOfPeriod(green.period);
        client.Mg_MouseUp(Qt::RightButton, {}, greenRow, green.day, QPoint(5, 5));
        client.pmenu->hide();
        prompt->clear();
        prompt->answerYes();
        client.psuo->trigger();
        // Row greenRow + 2 is the period's third row, which shows the zt lock flag as "1".
        QVERIFY(waitFor([&] { return client.Mg->textMatrix(greenRow + 2, green.day) == "1"; }));
        QCOMPARE(prompt->texts().last(), QString("锁定成功！"));
        QCOMPARE(cellOf(db, "zt", green.period, green.day), QString("1"));
        QCOMPARE(sound(), QString());

        // The class's empty lesson (set in 按班手动排课) deleted through the
        // popup: it is freed, and the answer says so.
        Recordset free = db.query("select jc, xq from bjkb where bjm=? and jsm='null' and ifnull(zt,0)=0 order by jc, xq", {C1});
        QVERIFY(!free.eof());
        const Slot empty{free.number("jc"), free.number("xq")};
        // Turns that slot into an empty lesson directly in the database; exactly one row must
        // change.
        QCOMPARE(db.exec("update bjkb set jsm=' ', kcm='空课' where bjm=? and jc=? and xq=? and jsm='null'",
                         {C1, empty.period, empty.day}), 1);
        const int emptyRow = CourseRowOfPeriod(empty.period);
        // Choosing the class again makes the client load the changed grid from the server.
        select(client.List1, C1);
        QVERIFY(waitFor([&] { return client.Mg->textMatrix(emptyRow, empty.day) == "空课"; }));
        prompt->clear();
        client.Mg_MouseUp(Qt::RightButton, {}, emptyRow, empty.day, QPoint(5, 5));
        QVERIFY(client.pmenu->isVisible());
        client.pmenu->hide();
        prompt->answerYes();
        client.pdel->trigger();
        // Two prompts are expected: the confirmation answered yes and the result.
        QVERIFY(waitFor([&] { return prompt->texts().size() == 2; }));
        QCOMPARE(prompt->texts().last(), QString("删除成功！"));
        QVERIFY(waitFor([&] { return client.Mg->textMatrix(emptyRow, empty.day).isEmpty(); }));
        QCOMPARE(cellOf(db, "jsm", empty.period, empty.day), QString("null"));
        // After the delete, kcm holds a single space while jsm is back to "null".
        QCOMPARE(cellOf(db, "kcm", empty.period, empty.day), QString(" "));
        QCOMPARE(sound(), QString());

        // "停止服务": the client shows the close texts.
        server->CmdCancel->click();
        QVERIFY(waitFor([&] { return client.Panel1->text() == "服务器连接状态：断开。"; }));
        QCOMPARE(client.Panel2->text(), QString("当前没有操作员"));
        QCOMPARE(client.windowTitle(), QString("orvanevidezi客户端v1.0"));

        const TimetableAudit after = TimetableAudit::of(db);
        QCOMPARE(after.lessonsLeft, 0);
        QCOMPARE(after.lessonsPlaced, before.lessonsPlaced);
        QCOMPARE(after.teacherClashes, 0);
        QCOMPARE(after.mirrorMismatches, 0);
        QCOMPARE(after.ruleViolations, before.ruleViolations);
        // Every scripted answer must be used and no prompt may be left without one.
        QVERIFY(prompt->scriptUsedUp() && prompt->unanswered() == 0);
        QCOMPARE(ended, 0);
        // Restores the default end hook before the windows close.
        clnmain::setEndProgram({});
        test::closeAllWindowsQuietly();
    }

    // The screenshot tool on a school of long English names, none of which
    // the connect dialog takes: it logs the client in through the server as
    // a teacher whose name the dialog takes, and the client browses.
    void aToolLogsInOnASchoolOfLongEnglishNames() {
        test::TestFolder folder;
        ScriptedPrompt::Scope prompt;
        JetDb db = folder.demo();
        bench::useEnglishNames(db);
        // The alphabetically first teacher must get a non-empty refusal from NameRefusal, so this
        // school really has names the dialog refuses.
        QVERIFY(!NameRefusal(db.scalar("select top 1 jsm from rkqk order by jsm").toString()).isEmpty());
        const QString teacher = tools::clientTeacher(db);
        frmmain::setEndpoint(QHostAddress::LocalHost, 0);
        registerServerWindows();
        auto* server = qobject_cast<frmmain*>(WindowRegistry::show("frmmain"));
        QVERIFY(server && server->server().isListening());
        setUpClientProgram();
        clnmain::setEndProgram([] {});
        clnmain client(ClientSettings{server->server().port(), 10000, 0});
        client.start();
        client.connectDialog()->TextUser->setText(teacher);
        client.connectDialog()->TextSvrIP->setText("127.0.0.1");
        client.connectDialog()->CmdCnn->click();
        QVERIFY(waitFor([&] { return client.List1->count() == 18; }));
        QCOMPARE(prompt->texts(), QStringList{"欢迎使用orvanevidezi客户端！"});
        QCOMPARE(client.Panel2->text(), "当前操作员：" + teacher);
        // Choosing the first class makes the client request that class's teachers; a non-empty
        // List2 shows the answer arrived.
        select(client.List1, client.List1->item(0)->text());
        QVERIFY(waitFor([&] { return client.List2->count() > 0; }));
        clnmain::setEndProgram({});
        test::closeAllWindowsQuietly();
    }
};

} // namespace

QTEST_MAIN(TestClientEndToEnd)
#include "test_client_end_to_end.moc"
