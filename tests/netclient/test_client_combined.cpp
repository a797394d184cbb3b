// A teacher's client and a combined class, against the server started from
// the menu: his week names the combined period's course once and both
// classes, a swap never parts the combined class (a refused target says why,
// a period free in both classes takes it whole), after the swap every grid
// that shows either cell is drawn again, and a delete of one class's share
// is refused naming the combined class.
#include "tests/support/TestPrelude.h"
#include "core/ClerkMarks.h"
#include "core/DayNames.h"
#include "core/FreeRows.h"
#include "netclient/BlockGrid.h"
#include "netclient/clnmain.h"
#include "netserver/SwapRequests.h"
#include "netserver/frmmain.h"
#include "netserver/protocol/CombinedLessonText.h"
#include "platform/CurrentRowDrive.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowRegistry.h"
#include "scheduling/TimetableAudit.h"
#include "timetable/TeacherHandover.h"
#include "timetable/TimetableWrites.h"
#include "tests/scheduling/SchedulingFixture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowHelpers.h"
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace orv;
using test::ScriptedPrompt;

namespace {
constexpr int Wait = 5000;
const QString C1 = "初一(1)班";

bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, Wait); }

void select(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (!found.isEmpty())
        ChooseRow(list, list->row(found.first()));
}

// A lesson of C1 (teacher, course, slot) and one of the same course in
// another class at that slot, whose teacher's lessons of it all fall where
// the first teacher is free but there: handed to him, they make one combined class.
struct Combined {
    QString teacher, course, other, giver;
    int day = 0, period = 0;
};
Combined findCombined(JetDb& db) {
    const Recordset rs = db.query(
        "select b1.jsm, b1.kcm, b2.bjm, b2.jsm, b1.xq, b1.jc from bjkb b1 join bjkb b2 on b2.xq=b1.xq and b2.jc=b1.jc"
        " and b2.kcm=b1.kcm and b2.bjm<>b1.bjm and b2.jsm<>b1.jsm and b2.jsm not in ('null',' ') and ifnull(b2.zt,0)=0"
        " where b1.bjm=? and b1.jsm not in ('null',' ') and ifnull(b1.zt,0)=0"
        " and not exists (select 1 from bjkb b3 join jskb j on j.jsm=b1.jsm and j.xq=b3.xq and j.jc=b3.jc and j.bjm<>'null'"
        "   where b3.bjm=b2.bjm and b3.jsm=b2.jsm and b3.kcm=b2.kcm and not (b3.xq=b1.xq and b3.jc=b1.jc))"
        " order by b1.jc, b1.xq limit 1",
        {C1});
    if (rs.eof())
        return {};
    const QVariantList& r = rs.rows().front();
    return {r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toInt(), r[5].toInt()};
}

QString cell(JetDb& db, const QString& cls, int day, int period, const char* column = "jsm") {
    return db.scalar(QString("select %1 from bjkb where bjm=? and xq=? and jc=?").arg(column), {cls, day, period}).toString();
}

// The demo school with a combined class handed to a teacher, the server
// started from the menu and his client logged in, showing C1.
struct CombinedClient {
    test::TestFolder folder;
    ScriptedPrompt::Scope prompt;
    JetDb db = folder.demo();
    Combined c;
    std::unique_ptr<clnmain> client;

    // False where the school holds no such lesson.
    bool handOver() {
        c = findCombined(db);
        return !c.teacher.isEmpty() && !RenameTeacherAssignment(db, {c.giver, c.other, c.course, c.teacher}, true);
    }
    // False where the client does not show the combined lesson.
    bool connect() {
        frmmain::setEndpoint(QHostAddress::LocalHost, 0);
        registerServerWindows();
        auto* server = qobject_cast<frmmain*>(WindowRegistry::show("frmmain"));
        if (!server || !server->server().isListening())
            return false;
        setUpClientProgram();
        clnmain::setEndProgram([] {});
        client = std::make_unique<clnmain>(ClientSettings{server->server().port(), 10000, 0});
        client->start();
        client->connectDialog()->TextUser->setText(c.teacher);
        client->connectDialog()->TextSvrIP->setText("127.0.0.1");
        client->connectDialog()->CmdCnn->click();
        if (!waitFor([&] { return client->List1->count() > 0; }))
            return false;
        select(client->List1, C1);
        return waitFor([&] { return client->Mg->textMatrix(CourseRowOfPeriod(c.period) + 1, c.day) == c.teacher; });
    }
    ~CombinedClient() {
        client.reset();
        clnmain::setEndProgram({});
        test::closeAllWindowsQuietly();
    }
};

class TestClientCombined : public QObject {
    Q_OBJECT
private slots:
    void aCombinedLessonThroughTheClient() {
        CombinedClient f;
        JetDb& db = f.db;
        const Combined& c = f.c;
        QVERIFY(f.handOver());
        // A period free in both classes where he is free, made so where the rating allows the lesson there.
        const SwapRequests::ArmedLesson armed{C1, c.teacher, c.course, c.period, c.day};
        int toDay = 0, toPeriod = 0;
        for (int p = 1; p <= 8 && !toDay; ++p)
            for (int d = 1; d <= 5 && !toDay; ++d) {
                if ((p == c.period && d == c.day)
                    || db.scalar("select bjm from jskb where jsm=? and xq=? and jc=?", {c.teacher, d, p}).toString() != "null")
                    continue;
                for (const QString& cls : {C1, c.other})
                    if (const QString t = cell(db, cls, d, p); t != "null" && t != " " && cell(db, cls, d, p, "zt") != "1")
                        QVERIFY(TimetableWrites::deleteLesson(db, cls, {p, d, t, cell(db, cls, d, p, "kcm"), 0}));
                if (SwapRequests::rateTargets(db, armed).value((p - 1) * 5 + d - 1) == net::SwapStatus::Vlu) {
                    toDay = d;
                    toPeriod = p;
                }
            }
        QVERIFY(toDay);
        QVERIFY(f.connect());
        clnmain& client = *f.client;
        ScriptedPrompt::Scope& prompt = f.prompt;
        const int from = CourseRowOfPeriod(c.period), to = CourseRowOfPeriod(toPeriod);
        select(client.List2, c.teacher);

        // His week names the course once and both classes.
        QVERIFY(waitFor([&] { return !client.mgjs->textMatrix(from, c.day).isEmpty(); }));
        QCOMPARE(client.mgjs->textMatrix(from, c.day), c.course);
        const QString classes = client.mgjs->textMatrix(from + 1, c.day);
        QVERIFY2(classes == C1 + "、" + c.other || classes == c.other + "、" + C1, qPrintable(classes));

        // Armed, a target he is free at but the other class is not says why.
        client.Mg->setCell(from, c.day);
        client.Mg_DblClick(from, c.day);
        QVERIFY(waitFor([&] { return client.ratings.at(toPeriod, toDay) == net::SwapStatus::Vlu; }));
        int refusedP = 0, refusedD = 0;
        for (int p = 1; p <= 8 && !refusedP; ++p)
            for (int d = 1; d <= 5 && !refusedP; ++d)
                if (client.ratings.at(p, d) == net::SwapStatus::VDyou
                    && client.mgdz->textMatrix(CourseRowOfPeriod(p), d).isEmpty()) {
                    refusedP = p;
                    refusedD = d;
                }
        QVERIFY(refusedP);
        QCOMPARE(prompt->texts().value(0), QString("欢迎使用orvanevidezi客户端！"));
        prompt->clear();
        client.Mg_Click(CourseRowOfPeriod(refusedP), refusedD);
        QVERIFY(waitFor([&] { return !prompt->shown().isEmpty(); }));
        QCOMPARE(prompt->texts(), QStringList{net::CombinedArmedRefusal(classes)});

        // The free period takes it whole, and his own weeks show it there.
        prompt->clear();
        client.Mg_Click(to, toDay);
        QVERIFY(waitFor([&] { return client.Mg->textMatrix(to + 1, toDay) == c.teacher; }));
        QCOMPARE(prompt->texts(), QStringList{"对调成功！"});
        for (const QString& cls : {C1, c.other}) {
            QCOMPARE(cell(db, cls, toDay, toPeriod), c.teacher);
            QCOMPARE(cell(db, cls, c.day, c.period), QString("null"));
        }
        QCOMPARE(FreeRowFaults(db), QStringList());
        QCOMPARE(TimetableAudit::of(db).mirrorMismatches, 0);
        for (TimetableGrid* own : {client.mgjs, client.mgdz}) {
            QVERIFY(waitFor([&] { return own->textMatrix(to + 1, toDay) == classes; }));
            QCOMPARE(own->textMatrix(from, c.day), QString());
        }
    }

    // His delete of C1's share parts nothing: he is told at once that it is a combined lesson,
    // and the lesson stays in both classes.
    void aCombinedShareIsNotDeletedThroughTheClient() {
        CombinedClient f;
        QVERIFY(f.handOver() && f.connect());
        clnmain& client = *f.client;
        const Combined& c = f.c;
        const QString before = test::timetableRows(f.db);
        const std::optional<CombinedLesson> combined = CombinedLessonOf(f.db, C1, c.teacher, c.day, c.period);
        QVERIFY(combined);
        const QString classes = combined->classes.join("、");
        const int row = CourseRowOfPeriod(c.period);
        QCOMPARE(f.prompt->texts(), QStringList{"欢迎使用orvanevidezi客户端！"});
        f.prompt->clear();
        client.Mg_MouseUp(Qt::RightButton, {}, row, c.day, QPoint(5, 5));
        QVERIFY(client.pmenu->isVisible());
        client.pmenu->hide();
        client.pdel->trigger();
        QVERIFY(waitFor([&] { return f.prompt->shown().size() == 1; }));
        // Nothing is asked that the server would refuse: the combined lesson is named at once.
        const QString said = f.prompt->texts().value(0);
        QVERIFY2(said == net::CombinedDeleteRefusal(classes)
                     || said == net::CombinedDeleteRefusal(combined->classes.mid(1).join("、") + "、" + combined->classes.value(0)),
                 qPrintable(said));
        QCOMPARE(test::timetableRows(f.db), before);
        QVERIFY(waitFor([&] { return client.Mg->textMatrix(row + 1, c.day) == c.teacher; }));
    }
};

} // namespace

QTEST_MAIN(TestClientCombined)
#include "test_client_combined.moc"
