#pragma once
#include "netserver/JointServer.h"
#include <QHostAddress>
#include <QWidget>

class QLabel;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace orv {

// The network scheduling server window: listens while it is open, lists every
// client that logged in with its state, time, channel and address, and stops
// the service (dropping every client) when "停止服务" is pressed or it closes.
class frmmain : public QWidget {
    Q_OBJECT
public:
    explicit frmmain(QWidget* parent = nullptr);
    ~frmmain() override;

    // Where the window listens: every IPv4 address, port 1234 (tests: loopback, port 0).
    static void setEndpoint(const QHostAddress& address, quint16 port);

    JointServer& server() { return m_server; }

    QLabel* Label1 = nullptr;
    QTreeWidget* LvCnn = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* Panel1 = nullptr;
    QLabel* Panel2 = nullptr;
    QPushButton* CmdCancel = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Esc presses "停止服务", the window's cancel button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void start();
    void onLoggedIn(int channel, const QString& name, const QString& address);
    void onClosed(int channel);
    void showCount();

    JointServer m_server;
    QMap<int, QTreeWidgetItem*> m_rowOfChannel;
};

void registerServerWindows();

} // namespace orv
