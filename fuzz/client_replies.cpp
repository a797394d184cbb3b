// Fuzz target of the network client's reply handling: the bytes of one input
// arrive on a logged-in client window in pieces whose sizes the input's first
// byte chooses, are cut into replies and acted on as the socket would deliver
// them; then the user double-clicks and CTRL+clicks a cell the input names.
// Message boxes are answered at once (Yes and No in turn). Built with libFuzzer
// when configured with -DORV_FUZZ=ON (see the README), else with a main that
// replays the files it is given.
#include "netclient/clnmain.h"
#include "netserver/protocol/JointRequest.h"
#include "platform/Prompt.h"
#include "platform/TimetableGrid.h"
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace orv;

namespace {

class AnsweringPrompt : public PromptBackend {
public:
    void message(const QString&, PromptIcon, const QString&) override {}
    bool question(const QString&, PromptIcon, const QString&) override { return m_yes = !m_yes; }
    QString input(const QString&, const QString&, const QString&) override { return {}; }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    int execDialog(QDialog*) override { return QDialog::Rejected; }

private:
    bool m_yes = false;
};

// A stand-in server on 127.0.0.1 that welcomes the client once and then
// reads and drops whatever it sends.
struct Harness {
    QTcpServer server;
    QTcpSocket* peer = nullptr;
    const bool listening = server.listen(QHostAddress::LocalHost, 0);
    clnmain window{ClientSettings{.serverPort = server.serverPort(), .swapClickDelayMs = 0}};

    Harness() {
        Prompt::setBackend(std::make_unique<AnsweringPrompt>());
        setUpClientProgram();
        clnmain::setEndProgram([] {});
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            peer = server.nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::readyRead, [this] { peer->readAll(); });
            peer->write("Cnn,20,欢迎使用orvanevidezi客户端！");
        });
        window.OperatorName = QStringLiteral("甲");
        window.connectTo(QStringLiteral("127.0.0.1"));
        // Replies fuzzed on a window that never logged in would test nothing:
        // a harness that cannot log in fails, so CI's replay of the seeds notices.
        const QDeadlineTimer bound(std::chrono::seconds(60));
        while (!window.Panel2->text().contains(u'甲') && !bound.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!listening || !window.Panel2->text().contains(u'甲')) {
            std::fprintf(stderr, "fuzz_client_replies: the client did not log in to the stand-in server\n");
            std::abort();
        }
    }
};

Harness& harness() {
    static int argc = 1;
    static char name[] = "fuzz_client_replies";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;
    static Harness h;
    return h;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Harness& h = harness();
    if (size < 3)
        return 0;
    const qsizetype piece = 1 + data[0] % 64;
    const int row = data[1] % 40;
    const int col = data[2] % 16;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 3), qsizetype(size - 3));
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        h.window.SockToSvr().take(bytes.mid(at, piece));
    h.window.Mg->setCell(row, col);
    h.window.Mg_DblClick(row, col);
    h.window.Mg_MouseUp(Qt::LeftButton, Qt::ControlModifier, row, col, QPoint());
    h.window.Mg_Click(row, col);
    QCoreApplication::processEvents();
    return 0;
}
