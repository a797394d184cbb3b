#include "tests/support/TestPrelude.h"
#include "app/MenuActions.h"
#include "core/DatabaseRelease.h"
#include "core/Session.h"
#include "netserver/ServerTexts.h"
#include "netserver/frmmain.h"
#include "netserver/protocol/ClientConnection.h"
#include "platform/WindowRegistry.h"
#include "tests/scheduling/SchedulingFixture.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/WindowHelpers.h"
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <atomic>
#include <latch>
#include <optional>
#include <thread>

using namespace orv;
using net::JointReply;
using net::JointRequest;
using test::ScriptedPrompt;

namespace {
const QString C = "初一(1)班";
constexpr int Wait = 3000;

// The school database in use, with a timetable and the window listening on loopback.
struct Served : test::SchedulingFixture {
    struct Assigned {
        QString teacher, cls, course;
    };
    // `moreTeachers` as a file written before names had one form may hold
    // them; `more` assigns one lesson each beside the class's own.
    explicit Served(const QStringList& moreTeachers = {}, const QList<Assigned>& more = {}) : SchedulingFixture(2, 2) {
        for (const QString& t : QStringList{"甲", "王'", "李%_"} + moreTeachers)
            db.exec("insert into jsgl (jsm) values (?)", {t});
        assign("甲", C, "语文", 2);
        assign("王'", C, "数学", 1);
        for (const Assigned& a : more)
            assign(a.teacher, a.cls, a.course, 1);
        prepare();
        Session::useSchoolDatabase();
        frmmain::setEndpoint(QHostAddress::LocalHost, 0);
        registerServerWindows();
    }
    ~Served() { test::closeAllWindowsQuietly(); }
    frmmain* open() { return qobject_cast<frmmain*>(WindowRegistry::show("frmmain")); }
    frmmain* window() { return qobject_cast<frmmain*>(WindowRegistry::loaded("frmmain")); }
    quint16 port() { return window()->server().port(); }
    QStringList row(int i) {
        QStringList out;
        for (int c = 0; c < 5; ++c)
            out << window()->LvCnn->topLevelItem(i)->text(c);
        out.removeAt(2); // the time
        return out;
    }
};

// A client on the test's own thread: replies arrive through the event loop.
struct Client {
    net::ClientConnection conn;
    QList<JointReply> replies;
    bool closed = false;
    // From 127.0.0.1, or from another loopback address when `from` is given.
    explicit Client(quint16 port, const QString& from = QString()) {
        QObject::connect(&conn, &net::ClientConnection::replyReceived, [this](const JointReply& r) { replies << r; });
        QObject::connect(&conn, &net::ClientConnection::disconnected, [this] { closed = true; });
        if (from.isEmpty()) {
            conn.connectToServer("127.0.0.1", port);
        } else {
            conn.socket().bind(QHostAddress(from));
            conn.socket().connectToHost("127.0.0.1", port);
        }
    }
    bool connected() {
        return QTest::qWaitFor([&] { return conn.isConnected(); }, Wait);
    }
    JointReply ask(const JointRequest& r) {
        const qsizetype before = replies.size();
        if (!conn.send(r))
            return {};
        if (!QTest::qWaitFor([&] { return replies.size() > before; }, Wait))
            return {};
        return replies.last();
    }
    JointReply askRaw(const QByteArray& bytes) {
        const qsizetype before = replies.size();
        conn.socket().write(bytes);
        if (!QTest::qWaitFor([&] { return replies.size() > before; }, Wait))
            return {};
        return replies.last();
    }
    bool login(const QString& name) { return ask(net::Request::login(name)) == JointReply{"Cnn", ServerText::Welcome}; }
    bool waitClosed(int ms = Wait) { return QTest::qWaitFor([&] { return closed; }, ms); }
};

// Teachers who start at the same instant, each on a thread of its own: the
// threads are released together, and each connects, sends its log-in and
// waits for its one reply. With `loginsLate` the log-ins go out together only
// once the server has taken in the connections it holds, as when its thread
// gets to them before their log-ins arrive. Every connection stays open until
// all are answered.
struct Burst {
    QList<std::optional<JointReply>> replies;
    // From 127.0.0.1 when `perAddress` is 0, else `perAddress` from each of 127.0.0.2, .3, ...
    Burst(const JointServer& server, int count, int perAddress, bool loginsLate) : replies(count) {
        const quint16 port = server.port();
        std::latch start(count), send(1), answered(count);
        std::atomic<int> connected = 0, done = 0;
        std::vector<std::thread> threads;
        for (int i = 0; i < count; ++i)
            threads.emplace_back([&, i] {
                net::ClientConnection conn;
                if (perAddress)
                    conn.socket().bind(QHostAddress(QString("127.0.0.%1").arg(2 + i / perAddress)));
                start.arrive_and_wait();
                conn.socket().connectToHost("127.0.0.1", port);
                const bool up = conn.socket().waitForConnected(Wait);
                ++connected;
                if (loginsLate)
                    send.wait();
                if (up)
                    replies[i] = conn.request(net::Request::login("甲"), 4 * Wait);
                ++done;
                answered.arrive_and_wait();
            });
        // The server works on this thread; sixty log-ins take a few seconds under the sanitizers.
        // A wait that runs out is told by the counts the test compares.
        static_cast<void>(QTest::qWaitFor([&] { return connected == count; }, 2 * Wait));
        if (loginsLate) {
            const int held = std::min(count, server.admission().maxConnections);
            static_cast<void>(QTest::qWaitFor([&] { return server.connectionCount() >= held; }, 2 * Wait));
        }
        send.count_down();
        static_cast<void>(QTest::qWaitFor([&] { return done == count; }, 6 * Wait));
        for (std::thread& t : threads)
            t.join();
    }
    int count(const JointReply& reply) const { return int(replies.count(reply)); }
};

// Sockets that connect from loopback addresses 127.0.0.2, .3, ... (`perAddress`
// from each) and never send a byte. They connect a batch at a time, so the
// listening queue never overflows into slow retries.
struct IdleSockets {
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    bool allSettled = true;
    IdleSockets(quint16 port, int count, int perAddress) {
        constexpr int Batch = 20;
        for (int i = 0; i < count; ++i) {
            auto s = std::make_unique<QTcpSocket>();
            s->bind(QHostAddress(QString("127.0.0.%1").arg(2 + i / perAddress)));
            s->connectToHost("127.0.0.1", port);
            sockets.push_back(std::move(s));
            if ((i + 1) % Batch == 0 || i + 1 == count)
                allSettled = settled() && allSettled;
        }
    }
    // Every socket connected, or already put out by the server.
    bool settled() {
        return QTest::qWaitFor([&] {
            return std::all_of(sockets.begin(), sockets.end(), [](const auto& s) {
                return s->state() == QAbstractSocket::ConnectedState || s->state() == QAbstractSocket::UnconnectedState;
            });
        }, Wait);
    }
    int open() const {
        return int(std::count_if(sockets.begin(), sockets.end(),
                                 [](const auto& s) { return s->state() == QAbstractSocket::ConnectedState; }));
    }
};

class TestJointServer : public QObject {
    Q_OBJECT
private slots:
    void menuOpensTheListeningWindow() {
        Served s;
        ScriptedPrompt::Scope prompt;
        MenuActions::startServer();
        frmmain* w = s.window();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("orvanevidezi服务器"));
        QCOMPARE(w->Label1->text(), QString("客户端连接状态："));
        QCOMPARE(w->Panel1->text(), QString("客户端连接数：0"));
        QCOMPARE(w->Panel2->text(), QString("服务器IP：127.0.0.1"));
        QCOMPARE(w->CmdCancel->text(), QString("停止服务"));
        QVERIFY(w->server().isListening());
        QVERIFY(prompt->shown().isEmpty());
        QTest::keyClick(w, Qt::Key_Escape);
        test::settleDeletes();
        QVERIFY(!WindowRegistry::isLoaded("frmmain"));
    }

    void onlyTheLogInIsServedBeforeALogIn() {
        Served s;
        s.open();
        const int countBefore = JointServer::loginCount();
        Client a(s.port());
        QVERIFY(a.connected());
        QCOMPARE(a.ask(net::Request::classTimetable(C)), (JointReply{"Err", "请先登录！"}));
        QCOMPARE(net::formatReply(a.ask(net::Request::login("无名"))), QString("Cnn,13,该老师不存在！请重新输入！"));
        QCOMPARE(s.window()->LvCnn->topLevelItemCount(), 0);
        QCOMPARE(a.ask(net::Request::schoolShape()), (JointReply{"Err", "请先登录！"}));
        QCOMPARE(net::formatReply(a.ask(net::Request::login("王'"))), "Cnn,20," + ServerText::Welcome);
        QCOMPARE(a.ask(net::Request::schoolShape()), (JointReply{"xxxx", "2,2,"}));
        QCOMPARE(s.row(0), (QStringList{"王'", "已登录", "1", "127.0.0.1"}));
        // The time in the Chinese form, whatever the machine's locale.
        const QString time = s.window()->LvCnn->topLevelItem(0)->text(2);
        QVERIFY2(QRegularExpression("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$").match(time).hasMatch(), qPrintable(time));
        QCOMPARE(s.window()->Panel1->text(), "客户端连接数：" + QString::number(countBefore + 1));
        QVERIFY(a.login("李%_"));
        QCOMPARE(a.ask(net::Request::teachersOfClass(C)), (JointReply{"jsm", "甲,王',"}));
    }

    // A teacher the file still spells with an invisible character logs in by
    // the name he types once the program has opened the file.
    void aTeacherSpelledWithAnInvisibleCharacterLogsInByName() {
        Served s({QString::fromUtf8("张三\u200B"), QString::fromUtf8("\uFEFF李四 ")});
        s.open();
        Client a(s.port());
        QVERIFY(a.connected());
        QVERIFY(a.login("张三"));
        QVERIFY(a.login("李四"));
        // Another client may send the name as typed: the server takes its form too.
        QVERIFY(a.login(QString::fromUtf8(" 张三\u200B")));
        QCOMPARE(s.row(0).first(), "张三");
    }

    // A teacher a file older than the refusal of such names lists under a
    // marker is refused at the log-in, which names it; no row shows him.
    void aMarkerNameCannotLogIn() {
        Served s({"NULL", "空课"});
        s.open();
        Client a(s.port());
        QVERIFY(a.connected());
        const QString null = "教师名“%1”是课表中表示空节次的标记（不分大小写），不能用作班级、教师或课程的名称！";
        QCOMPARE(a.ask(net::Request::login("NULL")), (JointReply{"Cnn", null.arg("NULL")}));
        QCOMPARE(a.ask(net::Request::login(" null")), (JointReply{"Cnn", null.arg("null")}));
        QCOMPARE(a.ask(net::Request::login("空课")),
                 (JointReply{"Cnn", "教师名“空课”是课表中表示空课的标记，不能用作班级、教师或课程的名称！"}));
        QCOMPARE(a.ask(net::Request::schoolShape()), (JointReply{"Err", "请先登录！"}));
        QCOMPARE(s.window()->LvCnn->topLevelItemCount(), 0);
    }

    // A file whose teacher list holds "NULL" (written before such a name was
    // refused): every request that writes the timetable (a placement, a swap,
    // a lock, a delete) is refused with the words the main program's hand
    // writes give, and nothing is written. Renamed in the list, each goes through.
    void aWriteOnAFileHoldingAMarkerNameIsRefused() {
        Served s({"NULL"});
        s.put(C, "甲", "语文", 1, 1);
        s.open();
        Client a(s.port());
        QVERIFY(a.connected() && a.login("甲"));
        const JointReply refused{"Err", "下边的名称是课表中的标记，用这些名称的课与空节次或空课分不清，改名以前不能排课：\n"
                                        "教师名“NULL”是课表中表示空节次的标记（不分大小写），不能用作班级、教师或课程的名称，"
                                        "请在教师信息管理中改名。"};
        // 甲's other 语文 placed on day 2; the placed one moved to period 2, locked there and deleted.
        const QList<std::pair<JointRequest, JointReply>> writes = {
            {net::Request::place(C, "甲", "语文", 2, 1), {"djpk", "排课成功！"}},
            {net::Request::swap("", "", C, 2, 1, 1, 1, "语文", "甲"), {"qdd", "对调成功！"}},
            {net::Request::lock(C, "语文", "甲", 2, 1), {"psuo", "锁定成功！"}},
            {net::Request::remove(C, "语文", "甲", 2, 1), {"pdel", "删除成功！"}},
        };
        const QString before = s.snapshot();
        for (const auto& [request, done] : writes)
            QCOMPARE(a.ask(request), refused);
        QCOMPARE(s.snapshot(), before);
        s.db.exec("update jsgl set jsm='宋' where jsm='NULL'");
        for (const auto& [request, done] : writes)
            QCOMPARE(a.ask(request), done);
    }

    // A teacher assigned to the class whom the teachers' list does not hold:
    // a placement is refused as the main program's hand placement refuses it,
    // nothing placed; a delete places nothing and goes through.
    void aPlacementOnAFileWithANameNoListHoldsIsRefused() {
        Served s({}, {{"乙", C, "音乐"}});
        s.put(C, "甲", "语文", 1, 1);
        s.db.exec("delete from jsgl where jsm='乙'");
        s.open();
        Client a(s.port());
        QVERIFY(a.connected() && a.login("甲"));
        const QString before = s.snapshot();
        QCOMPARE(a.ask(net::Request::place(C, "甲", "语文", 2, 1)),
                 (JointReply{"Err", "下边的名称不在名单中，它们的课不能排：\n"
                                    "教师“乙”在任课信息、待排的课中有，教师信息中没有，请在教师信息管理中添加，"
                                    "或在排后管理中用修复去掉它的课。"}));
        QCOMPARE(s.snapshot(), before);
        QCOMPARE(a.ask(net::Request::remove(C, "语文", "甲", 1, 1)), (JointReply{"pdel", "删除成功！"}));
    }

    void rowsFollowTheirConnections() {
        Served s;
        s.open();
        Client a(s.port()), b(s.port());
        QVERIFY(a.connected() && a.login("甲"));
        QVERIFY(b.connected() && b.login("甲"));
        QCOMPARE(s.window()->LvCnn->topLevelItemCount(), 2);
        b.conn.close();
        QTRY_COMPARE_WITH_TIMEOUT(s.row(1), (QStringList{"甲", "已断开", "2", "127.0.0.1"}), Wait);
        QCOMPARE(s.row(0), (QStringList{"甲", "已登录", "1", "127.0.0.1"}));
        QTRY_COMPARE_WITH_TIMEOUT(s.window()->server().connectionCount(), 1, Wait);
        // The freed channel is the lowest; the name's disconnected row is used again.
        Client c(s.port());
        QVERIFY(c.connected() && c.login("甲"));
        QCOMPARE(s.window()->LvCnn->topLevelItemCount(), 2);
        QCOMPARE(s.row(1), (QStringList{"甲", "已登录", "2", "127.0.0.1"}));
    }

    void idleSocketsNeverShutTeachersOut() {
        Served s;
        s.open();
        JointServer& server = s.window()->server();
        JointAdmission admission;
        admission.loginDeadlineMs = 2000;
        admission.loginGraceMs = 300;
        server.setAdmission(admission);
        Client teacher(s.port());
        QVERIFY(teacher.connected() && teacher.login("甲"));

        // 300 sockets from 30 addresses that never send, more than the server
        // holds, and from one more address 12 that send a byte every 100 ms.
        IdleSockets idle(s.port(), 300, 10);
        QVERIFY(idle.allSettled);
        std::vector<std::unique_ptr<QTcpSocket>> slow;
        for (int i = 0; i < 12; ++i) {
            slow.push_back(std::make_unique<QTcpSocket>());
            slow.back()->bind(QHostAddress("127.0.0.99"));
            slow.back()->connectToHost("127.0.0.1", s.port());
        }
        const QByteArray trickle = "tckcb," + QByteArray(60, 'a');
        qsizetype sent = 0;
        QTimer byteByByte;
        QObject::connect(&byteByByte, &QTimer::timeout, [&] {
            for (const auto& socket : slow)
                if (socket->state() == QAbstractSocket::ConnectedState)
                    socket->write(trickle.mid(sent, 1));
            sent = std::min(sent + 1, trickle.size() - 1);
        });
        byteByByte.start(100);
        QVERIFY(server.waitingCount() <= admission.maxWaiting);

        // A teacher who comes now waits no longer than the others' grace for a place.
        Client late(s.port());
        QVERIFY(late.connected());
        late.conn.send(net::Request::login("甲"));
        QVERIFY(QTest::qWaitFor([&] { return !late.replies.isEmpty(); }, admission.loginGraceMs + 1000));
        QCOMPARE(late.replies.first(), (JointReply{"Cnn", ServerText::Welcome}));
        // The teacher logged in before is still served.
        QCOMPARE(teacher.ask(net::Request::schoolShape()), (JointReply{"xxxx", "2,2,"}));
        // Past their grace the silent and the slow are held to the caps.
        QTRY_VERIFY_WITH_TIMEOUT(server.connectionCount() <= admission.maxWaiting + 2, admission.loginDeadlineMs);
        QVERIFY(server.waitingCount() <= admission.maxWaiting);

        // Past the deadline every idle socket is closed; idle teachers stay.
        QTRY_COMPARE_WITH_TIMEOUT(idle.open(), 0, admission.loginDeadlineMs + Wait);
        QTRY_COMPARE_WITH_TIMEOUT(server.connectionCount(), 2, Wait);
        QCOMPARE(server.waitingCount(), 0);
        QCOMPARE(teacher.ask(net::Request::schoolShape()), (JointReply{"xxxx", "2,2,"}));
        QCOMPARE(late.ask(net::Request::schoolShape()), (JointReply{"xxxx", "2,2,"}));
    }

    // A connection still without a log-in at its deadline is told so before
    // it is closed, as one pushed out by the caps is; a teacher stays.
    void aConnectionPastItsLogInDeadlineIsToldWhy() {
        Served s;
        s.open();
        JointServer& server = s.window()->server();
        {
            // Five seconds are five: a coarse timer could put the newcomer out 250 ms early.
            Client newcomer(s.port());
            QVERIFY(newcomer.connected());
            QTRY_COMPARE_WITH_TIMEOUT(server.connectionCount(), 1, Wait);
            const QList<QTimer*> deadlines = server.findChildren<QTimer*>("loginDeadline");
            QCOMPARE(deadlines.size(), 1);
            QCOMPARE(deadlines[0]->timerType(), Qt::PreciseTimer);
            QCOMPARE(deadlines[0]->interval(), 5000);
            QVERIFY(deadlines[0]->isActive());
        }
        QTRY_COMPARE_WITH_TIMEOUT(server.connectionCount(), 0, Wait);
        server.setAdmission({256, 32, 8, 400, 100});
        Client teacher(s.port());
        QVERIFY(teacher.connected() && teacher.login("甲"));
        Client silent(s.port());
        QVERIFY(silent.connected());
        QVERIFY(silent.waitClosed());
        QCOMPARE(silent.replies, (QList<JointReply>{{"Err", "登录超时，服务器已断开连接，请重新连接！"}}));
        QCOMPARE(teacher.ask(net::Request::schoolShape()), (JointReply{"xxxx", "2,2,"}));
        QCOMPARE(server.connectionCount(), 1);
    }

    void aNewcomerPushesOutTheOldestWaitingOrIsToldTheServerIsFull() {
        Served s;
        s.open();
        JointServer& server = s.window()->server();
        constexpr int Grace = 300;
        server.setAdmission({3, 2, 1, 60000, Grace});
        // A newcomer from `from`; `admitted`: returns once the server has taken it
        // in, so what follows runs before the newcomer's grace can end.
        auto arrive = [&](const QString& from, bool admitted = true) {
            const int before = server.connectionCount();
            auto c = std::make_unique<Client>(s.port(), from);
            [[maybe_unused]] const bool connected = c->connected();
            if (admitted)
                (void)QTest::qWaitFor([&] { return server.connectionCount() > before || c->closed; }, Wait);
            return c;
        };
        // One waiting connection per address: the younger of two is in its
        // grace and pushes out nobody; when its grace ends, the elder goes,
        // told that its log-in came too late: the server has room.
        const QList<JointReply> tooLate{{"Err", "登录超时，服务器已断开连接，请重新连接！"}};
        auto a = arrive("127.0.0.2");
        auto b = arrive("127.0.0.2");
        QVERIFY(!a->closed);
        QVERIFY(a->waitClosed());
        QCOMPARE(a->replies, tooLate);
        QVERIFY(!b->closed);
        // Two waiting in all: the oldest of any address goes.
        auto c = arrive("127.0.0.3");
        auto d = arrive("127.0.0.4");
        QVERIFY(b->waitClosed());
        QCOMPARE(b->replies, tooLate);
        QVERIFY(c->login("甲") && d->login("甲"));
        // Three connections in all, logged-in teachers counted: the newcomer
        // waits for the one in its grace, which then makes room, told the
        // server is full.
        auto e = arrive("127.0.0.5");
        auto f = arrive("127.0.0.6", false);
        QVERIFY(!e->closed);
        QCOMPARE(server.connectionCount(), 3);
        QVERIFY(e->waitClosed());
        QCOMPARE(e->replies, (QList<JointReply>{{"Err", "服务器连接已满，请稍后再试！"}}));
        QVERIFY(f->login("甲"));
        QCOMPARE(server.connectionCount(), 3);
        // Every place held by a teacher: the newcomer is told why and closed.
        auto g = arrive("127.0.0.7", false);
        QVERIFY(g->waitClosed());
        QCOMPARE(g->replies, (QList<JointReply>{{"Err", "服务器连接已满，请稍后再试！"}}));
        for (Client* teacher : {c.get(), d.get(), f.get()})
            QCOMPARE(teacher->ask(net::Request::schoolShape()), (JointReply{"xxxx", "2,2,"}));
    }

    void teachersLoggingInAtOnceAreAllAnswered() {
        Served s;
        s.open();
        JointServer& server = s.window()->server();
        const JointReply welcome{"Cnn", ServerText::Welcome};
        const JointReply full{"Err", ServerText::ServerFull};
        struct Case {
            const char* name;
            int clients, perAddress, maxConnections, welcomed;
        };
        const QList<Case> cases = {
            {"a staff room behind one address", 60, 0, 256, 60},
            {"ten rooms of six", 60, 6, 256, 60},
            {"one computer each", 40, 1, 256, 40},
            {"more than the server holds", 12, 0, 10, 10},
        };
        for (const Case& c : cases)
            for (const bool loginsLate : {false, true})
                for (int round = 1; round <= 3; ++round) {
                    server.setAdmission({c.maxConnections, 32, 8, 60000});
                    const Burst burst(server, c.clients, c.perAddress, loginsLate);
                    const QByteArray what =
                        QString("%1%2, round %3").arg(c.name, loginsLate ? ", log-ins late" : "").arg(round).toUtf8();
                    QVERIFY2(burst.count(welcome) == c.welcomed, what.constData());
                    QVERIFY2(burst.count(full) == c.clients - c.welcomed, what.constData());
                    // The clients closed their ends as their threads ended.
                    QTRY_COMPARE_WITH_TIMEOUT(server.connectionCount(), 0, Wait);
                }
    }

    void stoppingDropsEveryClientAndTheWindowOpensAgain() {
        Served s;
        s.open();
        Client a(s.port());
        QVERIFY(a.connected() && a.login("甲"));
        const int total = JointServer::loginCount();
        s.window()->CmdCancel->click();
        QVERIFY(a.waitClosed());
        test::settleDeletes();
        QVERIFY(!WindowRegistry::isLoaded("frmmain"));

        frmmain* w = s.open();
        QVERIFY(w->server().isListening());
        QCOMPARE(w->Panel1->text(), QString("客户端连接数：0"));
        Client b(s.port());
        QVERIFY(b.connected() && b.login("甲"));
        QCOMPARE(w->Panel1->text(), "客户端连接数：" + QString::number(total + 1));
    }

    void aPortInUseIsReportedAndTheProgramGoesOn() {
        Served s;
        QTcpServer blocker;
        QVERIFY(blocker.listen(QHostAddress::LocalHost, 0));
        frmmain::setEndpoint(QHostAddress::LocalHost, blocker.serverPort());
        ScriptedPrompt::Scope prompt;
        frmmain* w = s.open();
        const QString why = QString("服务器无法启动：端口%1已被其他程序占用，可能已有一个服务器在运行。").arg(blocker.serverPort());
        QCOMPARE(prompt->texts(), QStringList{why});
        QVERIFY(!w->server().isListening());
        QVERIFY(w->isVisible());
        // The window shows a server that does not run, as after it stopped, and why.
        QCOMPARE(w->CmdCancel->text(), QString("关闭"));
        QCOMPARE(w->Panel1->text(), QString("服务器没有运行"));
        QCOMPARE(w->Panel2->text(), why);
        w->CmdCancel->click();
        QVERIFY(!w->isVisible());
    }

    void requestsWaitOutAnotherWindowsTransaction() {
        Served s;
        s.open();
        Client a(s.port());
        QVERIFY(a.connected() && a.login("甲"));
        s.db.begin();
        s.db.exec("update bjkb set kcm='x' where 1=0");
        a.conn.send(net::Request::place(C, "甲", "语文", 1, 1));
        // The server shows nothing of holding a request back: time for it to have wrongly answered.
        QTest::qWait(150);
        QCOMPARE(a.replies.size(), 1); // only the log-in's
        s.db.rollback();                // the placement did not join it
        QTRY_COMPARE_WITH_TIMEOUT(a.replies.size(), 2, Wait);
        QCOMPARE(a.replies.last(), (JointReply{"djpk", "排课成功！"}));
        QCOMPARE(s.classCell(C, 1, 1), QString("甲"));

        // While a restore has the database file released, requests wait for its reopening.
        DatabaseReleaseHook::releaseAll();
        a.conn.send(net::Request::schoolShape());
        // The server shows nothing of holding a request back: time for it to have wrongly answered.
        QTest::qWait(150);
        QCOMPARE(a.replies.size(), 2);
        DatabaseReleaseHook::reopenAll();
        QTRY_COMPARE_WITH_TIMEOUT(a.replies.size(), 3, Wait);
        QCOMPARE(a.replies.last(), (JointReply{"xxxx", "2,2,"}));
    }

    // Teachers at work in two classes at once: each swap is judged on its own
    // cells and teachers, so neither refuses the other; a swap whose own
    // lesson another teacher moved meanwhile is refused as stale.
    //   C:  甲 语文 星期一第1节, 王' 数学 星期二第1节
    //   C2: 乙 英语 星期一第1节, 丙 音乐 星期二第2节
    void swapsInOtherClassesRefuseNothing() {
        const QString C2 = "初一(2)班";
        Served s({"乙", "丙"}, {{"乙", C2, "英语"}, {"丙", C2, "音乐"}});
        s.put(C, "甲", "语文", 1, 1);
        s.put(C, "王'", "数学", 2, 1);
        s.put(C2, "乙", "英语", 1, 1);
        s.put(C2, "丙", "音乐", 2, 2);
        s.open();
        Client a(s.port()), b(s.port());
        QVERIFY(a.connected() && a.login("甲") && b.connected() && b.login("乙"));
        const auto arm = [](Client& c, const QString& teacher, const QString& cls, const QString& course, int day, int period) {
            return c.ask(net::Request::classTimetable(cls)).word == "tckcb"
                   && c.ask(net::Request::swapCandidates(teacher, cls, course, day, period)).word == "gljsb";
        };
        const JointReply swapped{"qdd", "对调成功！"};
        QVERIFY(arm(a, "甲", C, "语文", 1, 1));
        QVERIFY(arm(b, "乙", C2, "英语", 1, 1));
        // 乙 moves his lesson to a free period of C2, then 甲 exchanges with 王' in C.
        QCOMPARE(b.ask(net::Request::swap("", "", C2, 1, 2, 1, 1, "英语", "乙")), swapped);
        QCOMPARE(a.ask(net::Request::swap("王'", "数学", C, 1, 2, 1, 1, "语文", "甲")), swapped);
        QCOMPARE(s.classCell(C, 2, 1), QString("甲"));
        QCOMPARE(s.classCell(C2, 2, 1), QString("乙"));
        // Both arm 甲's lesson, now 星期二第1节; b moves it first.
        QVERIFY(arm(a, "甲", C, "语文", 2, 1));
        QVERIFY(arm(b, "甲", C, "语文", 2, 1));
        QCOMPARE(b.ask(net::Request::swap("", "", C, 2, 1, 1, 2, "语文", "甲")), swapped);
        const QString before = s.snapshot();
        QCOMPARE(a.ask(net::Request::swap("", "", C, 2, 2, 1, 2, "语文", "甲")),
                 (JointReply{"qdd", "对调失败！课表已被改动，本次操作没有执行，请刷新后再试！"}));
        QCOMPARE(s.snapshot(), before);
    }

    void badInputIsRefusedAndTheOthersAreStillServed() {
        Served s;
        s.open();
        Client good(s.port());
        QVERIFY(good.connected() && good.login("甲"));
        const QString before = s.snapshot();
        struct Case {
            const char* name;
            QByteArray bytes;
            bool logIn;
            QString refusal;
            bool closes;
        };
        const QList<Case> cases = {
            {"unknown word", "XXXX,", false, "无法识别的请求！", true},
            {"word in other letter case", "Tckcb,a,", true, "无法识别的请求！", true},
            {"no comma within the longest word", "tckcbtckcb", true, "无法识别的请求！", true},
            {"invalid UTF-8", "tckcb,\xff\xfe,", true, "无法识别的请求！", true},
            {"a full buffer", "tckcb," + QByteArray(5000, 'a'), true, "无法识别的请求！", true},
            {"day not a number", "djpk,初一(1)班,甲,语文,x,1,", true, "请求格式不对！", false},
            {"period out of range", "pdel,初一(1)班,语文,甲,3,1,", true, "请求格式不对！", false},
            {"required field empty", "jskcb,,", true, "请求格式不对！", false},
        };
        for (const Case& c : cases) {
            Client bad(s.port());
            QVERIFY(bad.connected());
            if (c.logIn)
                QVERIFY(bad.login("甲"));
            QVERIFY2(bad.askRaw(c.bytes) == (JointReply{"Err", c.refusal}), c.name);
            if (c.closes)
                QVERIFY2(bad.waitClosed(), c.name);
            else
                QCOMPARE(bad.ask(net::Request::schoolShape()), (JointReply{"xxxx", "2,2,"}));
            QCOMPARE(good.ask(net::Request::schoolShape()), (JointReply{"xxxx", "2,2,"}));
        }
        QCOMPARE(s.snapshot(), before);

        // A request cut in two waits for its rest; three joined are three replies.
        const QByteArray cut = net::formatRequest(net::Request::teachersOfClass(C))->toUtf8();
        good.conn.socket().write(cut.left(8));
        // The server shows nothing of having read a part: time for the part to arrive alone.
        QTest::qWait(100);
        const qsizetype had = good.replies.size();
        QCOMPARE(good.askRaw(cut.mid(8)), (JointReply{"jsm", "甲,王',"}));
        good.conn.socket().write(cut + cut + cut);
        QTRY_COMPARE_WITH_TIMEOUT(good.replies.size(), had + 4, Wait);

        // A client that goes away in the middle of a request is dropped.
        Client gone(s.port());
        QVERIFY(gone.connected() && gone.login("甲"));
        gone.conn.socket().write("tckcb,初");
        gone.conn.socket().flush();
        gone.conn.close();
        QTRY_COMPARE_WITH_TIMEOUT(s.window()->server().connectionCount(), 1, Wait);
        QCOMPARE(s.snapshot(), before);
    }
};

} // namespace

QTEST_MAIN(TestJointServer)
#include "test_joint_server.moc"
