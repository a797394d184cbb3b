#pragma once
#include "netclient/ClientTexts.h"
#include "netclient/clnmain.h"
#include "netserver/protocol/JointReply.h"
#include "tests/support/ScriptedPrompt.h"
#include <QLineEdit>
#include <QListWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace orv::test {

constexpr int Wait = 3000;

// A stand-in server on 127.0.0.1: takes the client's connection, records what
// it sends and writes chosen bytes back.
struct FakeServer {
    QTcpServer server;
    QTcpSocket* peer = nullptr;
    QByteArray received;

    FakeServer() {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            peer = server.nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::readyRead, [this] { received += peer->readAll(); });
        });
    }
    quint16 port() const { return server.serverPort(); }

    // Waits for the client to send exactly `text` next and takes it.
    bool expect(const QString& text) {
        const QByteArray bytes = text.toUtf8();
        (void)QTest::qWaitFor([&] { return received.size() >= bytes.size(); }, Wait);
        if (!received.startsWith(bytes)) {
            qWarning() << "sent" << QString::fromUtf8(received) << "expected" << text;
            return false;
        }
        received.remove(0, bytes.size());
        return true;
    }
    void write(const QByteArray& bytes) {
        peer->write(bytes);
        peer->flush();
    }
    void reply(const QString& word, const QString& payload) { write(net::formatReply(word, payload).toUtf8()); }
};

// The client window against a stand-in server, its prompts scripted.
struct ClientUnderTest {
    ScriptedPrompt::Scope prompt;
    FakeServer server;
    clnmain w;
    int ended = 0;

    explicit ClientUnderTest(int answerLimitMs = Wait, int swapClickDelayMs = 0)
        : w(ClientSettings{server.port(), answerLimitMs, swapClickDelayMs}) {
        setUpClientProgram();
        clnmain::setEndProgram([this] { ++ended; });
        w.start();
    }
    ~ClientUnderTest() { clnmain::setEndProgram({}); }

    void type(const QString& name, const QString& address) {
        w.ShowConnectDialog();
        w.connectDialog()->TextUser->setText(name);
        w.connectDialog()->TextSvrIP->setText(address);
        w.connectDialog()->CmdCnn_Click();
    }
    // Log-in with a school of `periods` x `days` and the classes listed.
    bool logIn(const QString& name = "甲", int periods = 2, int days = 3, const QString& classes = "初一(1)班,初一(2)班,") {
        type(name, "127.0.0.1");
        if (!server.expect("Cnn," + name + ",,"))
            return false;
        server.reply("Cnn", "欢迎使用orvanevidezi客户端！");
        if (!server.expect("xxxx,"))
            return false;
        server.reply("xxxx", QString("%1,%2,").arg(periods).arg(days));
        if (!server.expect("bjm,hqbjm,"))
            return false;
        server.reply("bjm", classes);
        return QTest::qWaitFor([&] { return w.List1->count() > 0; }, Wait) &&
               prompt->lastText() == "欢迎使用orvanevidezi客户端！";
    }
    // Waits until the client has handled what the server wrote.
    bool settled(const std::function<bool()>& done) { return QTest::qWaitFor(done, Wait); }
    // The client sent nothing since the server last took what it sent. While
    // connected, whatever it sent comes ahead of a marker written on its
    // socket now; once closed, ahead of the close.
    bool silent() {
        if (w.SockToSvr().isConnected()) {
            const QByteArray marker = "(end of the step)";
            w.SockToSvr().socket().write(marker);
            return server.expect(QString::fromLatin1(marker));
        }
        if (server.peer && !settled([&] { return server.peer->state() == QAbstractSocket::UnconnectedState; }))
            return false;
        if (!server.received.isEmpty())
            qWarning() << "unexpected" << QString::fromUtf8(server.received);
        return server.received.isEmpty();
    }
    QStringList texts() { return prompt->texts(); }
};

} // namespace orv::test
