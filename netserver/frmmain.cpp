// The network scheduling server window.
#include "netserver/frmmain.h"
#include "core/ShownTime.h"
#include "netserver/ServerTexts.h"
#include "netserver/protocol/JointRequest.h"
#include "platform/Prompt.h"
#include "platform/WindowRegistry.h"
#include <QCloseEvent>
#include <QKeyEvent>
#include <QDateTime>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QNetworkInterface>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orv {

namespace {
// The endpoint start() listens on. The constructor calls start(), so setEndpoint() must run before
// the window is built to take effect for it.
QHostAddress g_address = QHostAddress(QHostAddress::AnyIPv4);
quint16 g_port = net::JointPort;

// Column indexes in the order of the header labels set on LvCnn; the two must change together.
enum Column { ColName, ColState, ColTime, ColChannel, ColAddress };

// A Kai-style face where one is installed, the default face otherwise.
QFont kaiFont() {
    QFont font;
    const QStringList families = QFontDatabase::families();
    // Families are tried in this order and the first installed one wins; size 12 and bold apply
    // even when none is found.
    for (const char* kai : {"楷体_GB2312", "KaiTi_GB2312", "KaiTi", "楷体", "AR PL UKai CN", "AR PL KaitiM GB"}) {
        if (families.contains(QString::fromUtf8(kai))) {
            font.setFamily(QString::fromUtf8(kai));
            break;
        }
    }
    font.setPointSize(12);
    font.setBold(true);
    return font;
}

// The first IPv4 address of this computer that is not the loopback one.
QString serverAddress(const QHostAddress& listening) {
    // A server bound to one address shows it as is. For AnyIPv4 it shows the first non-loopback
    // IPv4 address in the order the interfaces list them, and falls back to the loopback address
    // when there is none.
    if (listening != QHostAddress(QHostAddress::AnyIPv4))
        return listening.toString();
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString();
    return QHostAddress(QHostAddress::LocalHost).toString();
}

QString now() { return ShownDateTime(QDateTime::currentDateTime()); }
} // namespace

void frmmain::setEndpoint(const QHostAddress& address, quint16 port) {
    g_address = address;
    g_port = port;
}

frmmain::frmmain(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmmain"));
    setWindowTitle(ServerText::Caption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    Label1 = new QLabel(ServerText::ListCaption, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(kaiFont());
    Label1->setStyleSheet(QStringLiteral("color: blue"));

    LvCnn = new QTreeWidget(this);
    LvCnn->setObjectName(QStringLiteral("LvCnn"));
    LvCnn->setRootIsDecorated(false);
    LvCnn->setHeaderLabels({"操作员ID", "连接状态", "时间", "通道号", "IP"});
    LvCnn->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    CmdCancel = new QPushButton(ServerText::StopService, this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    // Closing the window is what stops the server, through closeEvent().
    connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    Panel1 = new QLabel(this);
    Panel2 = new QLabel(this);
    StatusBar1->addWidget(Panel1, 1);
    StatusBar1->addWidget(Panel2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(LvCnn, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdCancel);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);
    resize(560, 360);

    connect(&m_server, &JointServer::loggedIn, this, &frmmain::onLoggedIn);
    // connectionClosed carries only the channel, so a lambda adapts it to onClosed().
    connect(&m_server, &JointServer::connectionClosed, this, [this](int channel) { onClosed(channel); });
    start();
}

// Also stops the server when the window is destroyed without a close event.
frmmain::~frmmain() { m_server.stop(); }

void frmmain::keyPressEvent(QKeyEvent* event) {
    // A bare Escape acts as the button, so it stops the server and closes the window; Escape with
    // any modifier goes to QWidget.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        CmdCancel->click();
    else
        QWidget::keyPressEvent(event);
}

void frmmain::closeEvent(QCloseEvent* event) {
    m_server.stop();
    QWidget::closeEvent(event);
}

void frmmain::start() {
    // The count starts at zero; a failed listen overwrites it with the not-running text.
    Panel1->setText(ServerText::CountPanel + u'0');
    if (!m_server.listen(g_address, g_port)) {
        // The window says it does not run: no count of clients, a button
        // that only closes it, and why in the place of the address.
        const QString why = m_server.serverError() == QAbstractSocket::AddressInUseError
                                ? ServerText::PortTaken.arg(g_port)
                                : m_server.errorString();
        Panel1->setText(ServerText::NotRunning);
        Panel2->setText(ServerText::CannotListen + why);
        CmdCancel->setText(ServerText::CloseWindow);
        Prompt::message(ServerText::CannotListen + why, PromptIcon::Warning);
        return;
    }
    Panel2->setText(ServerText::AddressPanel + serverAddress(g_address));
}

// The number comes from JointServer's log-in count, not from the rows of the list, and is
// refreshed only here and in start().
void frmmain::showCount() { Panel1->setText(ServerText::CountPanel + QString::number(JointServer::loginCount())); }

void frmmain::onLoggedIn(int channel, const QString& name, const QString& address) {
    // A second log-in on one connection ends the session of the first.
    if (m_rowOfChannel.contains(channel))
        onClosed(channel);
    QTreeWidgetItem* row = nullptr;
    // The first Disconnected row with exactly this name is reused, so a teacher who reconnects
    // keeps one row. A name whose row is still logged in gets a second row.
    for (int i = 0; i < LvCnn->topLevelItemCount() && !row; ++i) {
        QTreeWidgetItem* item = LvCnn->topLevelItem(i);
        if (item->text(ColName) == name && item->text(ColState) == ServerText::Disconnected)
            row = item;
    }
    if (!row) {
        row = new QTreeWidgetItem(LvCnn);
        row->setText(ColName, name);
    }
    row->setText(ColState, ServerText::LoggedIn);
    row->setText(ColTime, now());
    row->setText(ColChannel, QString::number(channel));
    row->setText(ColAddress, address);
    // Each channel maps to at most one row; onClosed() takes it out, so a later close of the same
    // channel changes nothing.
    m_rowOfChannel.insert(channel, row);
    showCount();
}

void frmmain::onClosed(int channel) {
    QTreeWidgetItem* row = m_rowOfChannel.take(channel);
    // Channels that never logged in, or were already closed, have no row.
    if (!row)
        return;
    // The row stays in the list, marked as disconnected with the time, so the next log-in under
    // that name can take it over.
    row->setText(ColState, ServerText::Disconnected);
    row->setText(ColTime, now());
}

void registerServerWindows() {
    // Each window the registry makes starts listening as soon as it is built.
    WindowRegistry::registerWindow(QStringLiteral("frmmain"), [] { return new frmmain; });
}

} // namespace orv
