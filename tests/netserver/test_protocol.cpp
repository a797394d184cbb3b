/*
 * Checks the text wire protocol end to end: replies are written as word, a length in UTF-16 units
 * and the payload, while requests are a word and fields each closed by a comma. The framers take
 * bytes in any chunks and hand back whole messages or a status. The payload helpers turn
 * timetables, lists, shapes, counts and swap ratings into text and back, within fixed bounds.
 * ClientConnection is driven over real loopback sockets, with its peer on the same thread or on a
 * thread that splits its replies, to test its read limits, closing and blocking requests.
 */
#include "tests/support/TestPrelude.h"
#include "netserver/protocol/ClientConnection.h"
#include "netserver/protocol/JointReply.h"
#include "netserver/protocol/JointRequest.h"
#include "netserver/protocol/Payloads.h"
#include "netserver/protocol/ReplyFramer.h"
#include "netserver/protocol/RequestFramer.h"
#include "netserver/protocol/WholeNumber.h"
#include <QSemaphore>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace orv::net;

namespace {
const QString Welcome = QStringLiteral("欢迎使用orvanevidezi客户端！");
const QString Unknown = QStringLiteral("该老师不存在！请重新输入！");
const QString NonBmp = QString::fromUtf8("\xF0\xA0\x80\x80"); // one character outside the BMP

// Feeds `bytes` cut at `cuts` and collects every reply the framer gives.
template <class Framer, class Message>
QList<Message> frame(const QByteArray& bytes, QList<qsizetype> cuts, bool* failed) {
    Framer framer;
    QList<Message> out;
    qsizetype from = 0;
    // The last cut is the full size, so the final chunk carries the rest. For a single cut at 3 in
    // a 10-byte message, the framer is fed bytes 0–3 and then 3–10; a cut of 0 or of the full size
    // feeds one empty chunk.
    cuts.append(bytes.size());
    for (qsizetype cut : cuts) {
        framer.feed(bytes.mid(from, cut - from));
        from = cut;
        // One chunk can complete several messages, as when three copies are fed at once, so the
        // framer is drained until it stops saying Ready.
        for (;;) {
            Message m;
            const auto status = framer.next(m);
            if (status == Framer::Status::Ready) {
                out.append(m);
                continue;
            }
            // Any status other than Ready and Incomplete, such as Malformed or Unrecognised, marks
            // the run as failed, and the rest of that chunk is not read.
            if (status != Framer::Status::Incomplete)
                *failed = true;
            break;
        }
    }
    return out;
}

// A server on a thread of its own that answers every request with "<word>,2,ok"
// in two writes, so a blocking client sees a reply cut in two.
class SplitReplyServer : public QThread {
public:
    // This is written on the server thread before ready is released. The test thread reads it only
    // after acquiring ready, so it sees the real port.
    quint16 port = 0;
    QSemaphore ready;
    void run() override {
        QTcpServer server;
        // Port 0 lets the system pick a free port, which is read back on the next line.
        server.listen(QHostAddress::LocalHost, 0);
        port = server.serverPort();
        ready.release();
        // Only one connection is served. If no client arrives within 5 s, the thread ends without
        // answering anything.
        if (!server.waitForNewConnection(5000))
            return;
        QTcpSocket* s = server.nextPendingConnection();
        RequestFramer framer;
        // The loop ends when the client disconnects or sends nothing for 5 s. After that,
        // server.wait in the test can return.
        while (s->state() == QAbstractSocket::ConnectedState && s->waitForReadyRead(5000)) {
            framer.feed(s->readAll());
            JointRequest r;
            while (framer.next(r) == RequestFramer::Status::Ready) {
                const QByteArray reply = formatReply(r.word, QStringLiteral("ok")).toUtf8();
                // For a "tckcb" request, the reply "tckcb,2,ok" goes out as "tck" and then
                // "cb,2,ok", so the cut falls inside the word itself. The flush and the 20 ms
                // pause between the writes keep the two parts from being sent together.
                s->write(reply.left(3));
                s->waitForBytesWritten(1000);
                QThread::msleep(20);
                s->write(reply.mid(3));
                s->waitForBytesWritten(1000);
            }
        }
    }
};
// A client connection and the server's end of it, both on this thread.
struct Connected {
    QTcpServer server;
    ClientConnection client;
    QTcpSocket* peer = nullptr;
    // Returns false if listening fails or no connection is accepted within 5 s. Otherwise it spins
    // the event loop until the client reports itself connected, which also lets the client handle
    // its own connect.
    bool ready() {
        if (!server.listen(QHostAddress::LocalHost, 0))
            return false;
        client.connectToServer(QStringLiteral("127.0.0.1"), server.serverPort());
        if (!server.waitForNewConnection(5000))
            return false;
        peer = server.nextPendingConnection();
        return QTest::qWaitFor([&] { return client.isConnected(); }, 5000);
    }
};
} // namespace

class TestProtocol : public QObject {
    Q_OBJECT
private slots:
    // Each reply must format to its wire text. Split at every byte position from 0 to its size,
    // including positions inside a multi-byte UTF-8 character, it must come back as exactly that
    // one reply. Three copies sent at once must come back as three.
    void repliesSurviveEverySplitAndJoin() {
        const QList<JointReply> replies = {
            {"xxxx", "8,5,"},
            {"tckcb", "语文,甲,1,,,0,"},
            {"Cnn", Welcome},
            {"Cnn", Unknown},
            {"bjm", ""},
            {"jsm", NonBmp + "甲,"},
        };
        // The length counts UTF-16 units, not bytes: "语文,甲,1,,,0," is 11 units, Welcome is 20, and
        // NonBmp counts as 2, which gives "jsm,4,". An empty payload still keeps the comma after
        // its length, as in "bjm,0,".
        const QStringList wire = {"xxxx,4,8,5,", "tckcb,11,语文,甲,1,,,0,", "Cnn,20," + Welcome,
                                  "Cnn,13," + Unknown, "bjm,0,", "jsm,4," + NonBmp + "甲,"};
        for (int i = 0; i < replies.size(); ++i) {
            QCOMPARE(formatReply(replies[i]), wire[i]);
            const QByteArray bytes = wire[i].toUtf8();
            for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
                bool failed = false;
                const auto got = frame<ReplyFramer, JointReply>(bytes, {cut}, &failed);
                QVERIFY2(!failed && got == QList<JointReply>{replies[i]}, qPrintable(wire[i] + " cut at " + QString::number(cut)));
            }
            bool failed = false;
            const auto three = frame<ReplyFramer, JointReply>(bytes + bytes + bytes, {}, &failed);
            QVERIFY(!failed);
            QCOMPARE(three, (QList<JointReply>{replies[i], replies[i], replies[i]}));
        }
    }

    // Requests carry no length. Each field is closed by a comma, so login with one name gives
    // "Cnn,甲,," (the name and an empty field), and the shape request with no fields is just
    // "xxxx,".
    void requestsSurviveEverySplitAndJoin() {
        const QList<JointRequest> requests = {
            Request::login("甲"),
            Request::login(NonBmp + "乙"),
            Request::schoolShape(),
            Request::place("初一(1)班", "甲", "语文", 1, 2),
            Request::swap("", "", "初一(1)班", 3, 4, 1, 2, "语文", "甲"),
        };
        QCOMPARE(*formatRequest(requests[0]), QString("Cnn,甲,,"));
        QCOMPARE(*formatRequest(requests[2]), QString("xxxx,"));
        for (const JointRequest& r : requests) {
            const QByteArray bytes = formatRequest(r)->toUtf8();
            for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
                bool failed = false;
                const auto got = frame<RequestFramer, JointRequest>(bytes, {cut}, &failed);
                QVERIFY2(!failed && got == QList<JointRequest>{r}, qPrintable(bytes + " cut at " + QByteArray::number(cut)));
            }
            bool failed = false;
            QCOMPARE((frame<RequestFramer, JointRequest>(bytes + bytes + bytes, {}, &failed)), (QList<JointRequest>{r, r, r}));
            QVERIFY(!failed);
        }
        // The non-BMP name keeps its length (two UTF-16 units) through both ends.
        const QString reply = formatReply(Word::Login, NonBmp + "乙");
        QCOMPARE(reply, "Cnn,3," + NonBmp + "乙");
    }

    // formatRequest gives no text for a field that holds a comma, which would split it on the
    // wire. It also gives none for a wrong field count for the word, or for a word in other letter
    // case. An empty field is still written.
    void requestsThatCannotBeWritten() {
        QVERIFY(!formatRequest(Request::teachersOfClass("a,b")));
        QVERIFY(!formatRequest({"tckcb", {"a", "b"}}));
        QVERIFY(!formatRequest({"TCKCB", {"a"}}));
        QVERIFY(formatRequest({"tckcb", {""}}));
    }

    // Each case feeds its bytes into a fresh framer and reads once. The framer refuses as soon as
    // the bytes cannot begin a known request, but waits on bytes that still could. "tcgljsb" may
    // yet get its comma, while "tcgljsbx" is longer than any word. A field past MaxPending bytes
    // is refused, but 100 bytes are still awaited.
    void serverRefusesWhatIsNoRequest() {
        struct Case {
            const char* name;
            QByteArray bytes;
            bool refused;
        };
        const QList<Case> cases = {
            {"unknown word", "XXXX,", true},
            {"word in other letter case", "cnn,甲,,", true},
            {"no comma within the longest word", "tcgljsbx", true},
            {"longest word still waiting for its comma", "tcgljsb", false},
            {"invalid UTF-8", "tckcb,\xff\xfe,", true},
            {"a field longer than the buffer", "tckcb," + QByteArray(RequestFramer::MaxPending + 1, 'a'), true},
            {"a field still arriving", "tckcb," + QByteArray(100, 'a'), false},
        };
        for (const Case& c : cases) {
            RequestFramer framer;
            framer.feed(c.bytes);
            JointRequest r;
            const auto status = framer.next(r);
            QVERIFY2(status == (c.refused ? RequestFramer::Status::Unrecognised : RequestFramer::Status::Incomplete), c.name);
        }
        // A good request before the bad bytes is still served.
        RequestFramer framer;
        // "xxxx" takes no fields, so its request is complete at the first comma. "WHAT," is then
        // read as a word of its own and refused.
        framer.feed("xxxx,WHAT,");
        JointRequest r;
        QCOMPARE(framer.next(r), RequestFramer::Status::Ready);
        QCOMPARE(r.word, QString("xxxx"));
        QCOMPARE(framer.next(r), RequestFramer::Status::Unrecognised);
    }

    // Every bad header is rejected: a non-digit, negative, zero-padded, empty or too-large length,
    // a word with a digit, an empty word, and eleven bytes with no comma. pending() of 0 shows the
    // framer has dropped everything it held, so the good reply fed afterwards parses from its
    // first byte.
    void clientReportsMalformedHeaders() {
        const QList<QByteArray> bad = {"xxxx,a,", "xxxx,-1,", "xxxx,01,", "xx1x,0,", ",0,", "xxxx,,", "abcdefghijk",
                                       "bjm,123456789,", "bjm,1048577,"};
        for (const QByteArray& bytes : bad) {
            ReplyFramer framer;
            framer.feed(bytes);
            JointReply r;
            QVERIFY2(framer.next(r) == ReplyFramer::Status::Malformed, bytes.constData());
            QCOMPARE(framer.pending(), 0);
            // Reading starts afresh with the next reply.
            framer.feed("bjm,0,");
            QCOMPARE(framer.next(r), ReplyFramer::Status::Ready);
        }
        ReplyFramer framer;
        // The header is whole, but only 2 of the 11 payload units have arrived, so the framer
        // waits instead of failing.
        framer.feed("tckcb,11,语文");
        JointReply r;
        QCOMPARE(framer.next(r), ReplyFramer::Status::Incomplete);
    }

    // A fraction is cut off ("2.33333333333333" and "2." both give 2). The value must fit qint16,
    // from -32768 to 32767. Empty text, letters, an exponent or a comma give no value.
    void wholeNumbers() {
        const QList<std::pair<QString, std::optional<qint16>>> cases = {
            {"2.33333333333333", 2}, {"7", 7}, {"2.", 2}, {"-3", -3}, {"32767", 32767}, {"-32768", -32768},
            {"32768", std::nullopt}, {"99999999999999999999", std::nullopt}, {"", std::nullopt},
            {"abc", std::nullopt}, {"1e3", std::nullopt}, {"1,2", std::nullopt},
        };
        for (const auto& [text, value] : cases)
            QVERIFY2(parseWholeNumber(text) == value, qPrintable(text));
    }

    void payloads() {
        // A timetable payload is course, teacher and lock per cell, each closed by a comma. The
        // empty cell {"", "", "0"} becomes ",,0,", giving 11 units in all here.
        const QList<TimetableCell> cells = {{"语文", "甲", "1"}, {"", "", "0"}};
        QCOMPARE(timetablePayload(cells), QString("语文,甲,1,,,0,"));
        QCOMPARE(timetablePayload(cells).size(), 11);
        // The two counts multiply to the number of cells expected. With 1×2 = 2, the two cells
        // parse. With 2×2 = 4, they are refused, as is text missing its last comma. With 0×5, the
        // empty text is an empty list.
        QCOMPARE(*parseTimetable("语文,甲,1,,,0,", 1, 2), cells);
        QVERIFY(!parseTimetable("语文,甲,1,,,0,", 2, 2));
        QVERIFY(!parseTimetable("语文,甲,1,,,0", 1, 2));
        QCOMPARE(*parseTimetable("", 0, 5), QList<TimetableCell>());

        QCOMPARE(shapePayload(8, 5), QString("8,5,"));
        QCOMPARE(*parseShape("8,5,"), (SchoolShapeWire{8, 5}));
        QVERIFY(!parseShape("8,"));

        QCOMPARE(listPayload({"初一(1)班", "初一(2)班"}), QString("初一(1)班,初一(2)班,"));
        // parseList drops empty items, but payloadItems keeps them and also accepts a missing last
        // comma. A lone "," is one empty item, and "" is no items.
        QCOMPARE(*parseList("a,,b,"), (QStringList{"a", "b"}));
        QCOMPARE(*parseList(""), QStringList());
        QCOMPARE(*payloadItems("a,,b,"), (QStringList{"a", "", "b"}));
        QCOMPARE(*payloadItems("a,b"), (QStringList{"a", "b"}));
        QCOMPARE(*payloadItems(","), QStringList{""});
        QCOMPARE(*payloadItems(""), QStringList());

        const QList<RemainingLesson> left = {{"语文", 3}, {"数学", -1}};
        QCOMPARE(remainingPayload(left), QString("语文,3,数学,-1,"));
        QCOMPARE(*parseRemaining("语文,3,数学,-1,"), left);

        QCOMPARE(swapStatusPayload({SwapStatus::Vren, SwapStatus::Vsyou}), QString("Vren,Vsyou,"));
        // Swap candidates are a timetable followed by one rating per slot: two cells here, so two
        // ratings, "Vren" and "Vlu". Rating names are matched in their exact letter case.
        const auto candidates = parseSwapCandidates("语文,甲,1,,,0,Vren,Vlu,", 1, 2);
        QVERIFY(candidates);
        QCOMPARE(candidates->teacher, cells);
        QCOMPARE(candidates->statuses, (QStringList{"Vren", "Vlu"}));
        QCOMPARE(parseSwapStatus("VDkong"), SwapStatus::VDkong);
        QVERIFY(!parseSwapStatus("vdkong"));
    }

    void payloadsBeyondAnySchoolAreRefused() {
        // An item may be MaxItemLength characters and no more. A payload of MaxItems commas holds
        // MaxItems empty items and is accepted, but one more comma is refused. The same item limit
        // holds inside parseList.
        const QString longest(MaxItemLength, u'名');
        QVERIFY(payloadItems(longest + ","));
        QVERIFY(!payloadItems(longest + "名,"));
        QVERIFY(payloadItems(QString(MaxItems, u',')));
        QVERIFY(!payloadItems(QString(MaxItems + 1, u',')));
        QVERIFY(!parseList("a," + longest + "名,"));

        // In these cases, the first shape number may be at most 42 and the second at most 14. A
        // negative number is refused.
        QCOMPARE(*parseShape("42,14,"), (SchoolShapeWire{42, 14}));
        for (const char* shape : {"43,14,", "42,15,", "32767,9,", "-1,5,"})
            QVERIFY2(!parseShape(shape), shape);

        // Locks are "0", "1" or empty (no row).
        QVERIFY(parseTimetable("语文,甲,1,,,,", 1, 2));
        for (const char* lock : {"2", "nan", "-1", "1.0", " 1"})
            QVERIFY2(!parseTimetable(QString("语文,甲,%1,,,0,").arg(lock), 1, 2), lock);
        // A lock of "2" in the candidate timetable refuses the whole candidate list, just as it
        // does for a plain timetable.
        QVERIFY(!parseSwapCandidates("语文,甲,2,,,0,Vren,Vlu,", 1, 2));
        // Ratings must match the week: one missing or one extra shifts every slot.
        QVERIFY(!parseSwapCandidates("语文,甲,1,,,0,Vren,", 1, 2));
        QVERIFY(!parseSwapCandidates("x,语文,甲,1,,,0,Vren,Vlu,", 1, 2));
    }

    // The server writes 4 MiB of small replies while the first delivery sits in a nested event
    // loop for 400 ms. Sampling every 5 ms, the client socket must never hold more than
    // ReadBufferSize unread bytes, so the connection has to stop reading while its receiver is
    // busy. It must still deliver every reply later.
    void connectionHoldsBackWhileItsReceiverIsBusy() {
        Connected c;
        QVERIFY(c.ready());
        ClientConnection& client = c.client;
        // The first reply opens a nested event loop, as a message box does, while 4 MB more stream in.
        qint64 mostHeld = 0;
        int delivered = 0;
        connect(&client, &ClientConnection::replyReceived, this, [&] {
            // Only the first delivery blocks; the rest return at once, so the remaining replies
            // can be counted quickly.
            if (++delivered > 1)
                return;
            QEventLoop busy;
            QTimer tick;
            connect(&tick, &QTimer::timeout, [&] { mostHeld = std::max(mostHeld, client.socket().bytesAvailable()); });
            tick.start(5);
            QTimer::singleShot(400, &busy, &QEventLoop::quit);
            busy.exec();
        });
        QByteArray flood;
        // 4 MiB / 8 = 524288 copies of the 8-byte reply "bjm,2,a,". The wait below expects exactly
        // that many deliveries.
        for (int i = 0; i < 4 * 1024 * 1024 / 8; ++i)
            flood += "bjm,2,a,";
        c.peer->write(flood);
        QVERIFY(QTest::qWaitFor([&] { return delivered == flood.size() / 8; }, 20000));
        QVERIFY2(mostHeld <= ClientConnection::ReadBufferSize, qPrintable(QString::number(mostHeld)));
    }

    void nothingIsDeliveredAfterTheConnectionCloses() {
        Connected c;
        QVERIFY(c.ready());
        ClientConnection& client = c.client;
        QList<JointReply> got;
        connect(&client, &ClientConnection::replyReceived, this, [&](const JointReply& r) {
            got << r;
            client.close();
        });
        // Both replies, "Err,2,ab" and "Cnn,2,cd", arrive in one write. The handler closes the
        // client on the first one, so the second must never be delivered.
        c.peer->write("Err,2,abCnn,2,cd");
        QVERIFY(QTest::qWaitFor([&] { return !got.isEmpty(); }, 5000));
        // The rest of the bytes was read with the first reply or never is: the socket is closed.
        QCOMPARE(client.socket().state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(got, (QList<JointReply>{{"Err", "ab"}}));
    }

    // The reply arrives cut inside its word, and request must still return the whole reply within
    // its 5 s limit. send returns false for a request that cannot be written and for any request
    // after close. The server thread ends once the client has gone.
    void connectionDeliversWholeReplies() {
        SplitReplyServer server;
        server.start();
        // This blocks until the server thread has set port, so connectToServer never sees port 0.
        server.ready.acquire();
        ClientConnection client;
        client.connectToServer(QStringLiteral("127.0.0.1"), server.port);
        QVERIFY(client.socket().waitForConnected(5000));
        const auto reply = client.request(Request::classTimetable("初一(1)班"), 5000);
        QVERIFY(reply);
        QCOMPARE(*reply, (JointReply{"tckcb", "ok"}));
        QVERIFY(!client.send(Request::teachersOfClass("a,b")));
        client.close();
        QVERIFY(server.wait(10000));
        QVERIFY(!client.send(Request::schoolShape()));
    }
};

QTEST_GUILESS_MAIN(TestProtocol)
#include "test_protocol.moc"
