/*
 * Builds the connect dialog and checks what the teacher types before handing the name and address
 * to the client window. The constructor lays out two labelled boxes, a state line and two buttons,
 * then fixes the dialog's size and centres it. CmdCnn_Click checks the name through NameRefusal,
 * stores the trimmed name on the client, checks the address, then calls showConnecting before
 * connectTo. m_connecting, kept by showState, decides whether Cancel, Esc or the close box give up
 * the attempt or close the dialog.
 */
#include "netclient/FrmCnn.h"
#include "netclient/ClientTexts.h"
#include "netclient/clnmain.h"
#include "platform/NameText.h"
#include "platform/Prompt.h"
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <initializer_list>

namespace orv {

namespace {
// Longest name and address the dialog takes, and the shortest address (a.b.c.d).
constexpr int MaxName = 16;
constexpr int MaxAddress = 15;
constexpr int MinAddress = 7;

// Makes the dialog's bold white labels in a Kai face; setFamilies takes the list as an order of
// preference, so the first installed family is used.
QLabel* kaiLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setFamilies({QStringLiteral("楷体_GB2312"), QStringLiteral("KaiTi"), QStringLiteral("AR PL UKai CN"),
                   QStringLiteral("AR PL KaitiM GB")});
    f.setPointSizeF(14.25);
    f.setBold(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    return label;
}

// The dialog's input checks show plain boxes under the program's own title.
void refuse(const QString& text) { Prompt::message(text, PromptIcon::None); }
} // namespace

FrmCnn::FrmCnn(clnmain& client, QWidget* parent) : QDialog(parent), m_client(client) {
    setObjectName(QStringLiteral("FrmCnn"));
    setWindowTitle(ClientText::DialogCaption);
    // A fixed-size dialog with a title and a close box only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(45, 114, 217));
    setPalette(p);

    LabelUser = kaiLabel(ClientText::UserLabel, this);
    LabelUser->setObjectName(QStringLiteral("LabelUser"));
    TextUser = new QLineEdit(this);
    TextUser->setObjectName(QStringLiteral("TextUser"));
    LabelIP = kaiLabel(ClientText::AddressLabel, this);
    LabelIP->setObjectName(QStringLiteral("LabelIP"));
    TextSvrIP = new QLineEdit(this);
    TextSvrIP->setObjectName(QStringLiteral("TextSvrIP"));
    CmdCnn = new QPushButton(ClientText::Connect, this);
    CmdCnn->setObjectName(QStringLiteral("CmdCnn"));
    CmdCnn->setDefault(true);
    CmdCancel = new QPushButton(ClientText::Cancel, this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    CmdCancel->setAutoDefault(false);
    LabelState = new QLabel(this);
    LabelState->setObjectName(QStringLiteral("LabelState"));
    // The state line shares the labels' white text on the blue background.
    LabelState->setPalette(LabelUser->palette());
    // The line keeps its room while empty: the dialog never changes its size.
    LabelState->setMinimumHeight(LabelState->fontMetrics().height());
    connect(CmdCnn, &QPushButton::clicked, this, &FrmCnn::CmdCnn_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmCnn::CmdCancel_Click);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(24, 24, 24, 18);
    grid->setVerticalSpacing(14);
    grid->addWidget(LabelUser, 0, 0);
    grid->addWidget(TextUser, 0, 1);
    grid->addWidget(LabelIP, 1, 0);
    grid->addWidget(TextSvrIP, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CmdCnn);
    buttons->addWidget(CmdCancel);
    buttons->addStretch(1);
    grid->addWidget(LabelState, 2, 0, 1, 2);
    grid->addLayout(buttons, 3, 0, 1, 2);
    TextUser->setMinimumWidth(200);
    // The size is fixed after TextUser's minimum width is set, so that width is part of the size
    // hint.
    setFixedSize(sizeHint());
    // With no primary screen the dialog keeps its default place.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void FrmCnn::clearInput() {
    TextUser->clear();
    TextSvrIP->clear();
    TextUser->setFocus();
}

void FrmCnn::showConnecting(const QString& address) { showState(ClientText::ConnectingTo.arg(address)); }

void FrmCnn::showInput() { showState(QString()); }

void FrmCnn::showState(const QString& state) {
    // An empty state is the only sign that no attempt runs, which is why showInput passes one.
    m_connecting = !state.isEmpty();
    LabelState->setText(state);
    // The boxes and the connect button lock while an attempt runs, so the name and address stay
    // the ones being tried; only the cancel button stays live.
    for (QWidget* w : std::initializer_list<QWidget*>{TextUser, TextSvrIP, CmdCnn})
        w->setEnabled(!m_connecting);
    CmdCancel->setText(m_connecting ? ClientText::GiveUp : ClientText::Cancel);
    if (m_connecting)
        CmdCancel->setFocus();
}

QString NameRefusal(const QString& typed) {
    // The name as the school keeps its teachers' names, so a pasted invisible
    // character never makes an unknown teacher; its length is in characters,
    // one for a character beyond the basic plane.
    const QString name = TrimName(typed);
    if (name.isEmpty())
        return ClientText::EnterName;
    if (name.toUcs4().size() > MaxName)
        return ClientText::NameTooLong;
    // A comma would end the name's field on the wire.
    if (name.contains(u','))
        return ClientText::NameWithComma;
    return {};
}

void FrmCnn::CmdCnn_Click() {
    if (const QString refusal = NameRefusal(TextUser->text()); !refusal.isEmpty())
        return refuse(refusal);
    // The name is trimmed again because NameRefusal returns only the refusal. It is stored before
    // the address is checked, so a refused address still leaves the new name on the client.
    const QString name = TrimName(TextUser->text());
    m_client.OperatorName = name;
    const QString address = TextSvrIP->text().trimmed();
    if (address.isEmpty())
        return refuse(ClientText::EnterAddress);
    if (address.size() > MaxAddress)
        return refuse(ClientText::AddressTooLong);
    if (address.size() < MinAddress)
        return refuse(ClientText::AddressTooShort);
    // The dialog locks before connectTo is called.
    showConnecting(address);
    m_client.connectTo(address);
}

void FrmCnn::CmdCancel_Click() { reject(); }

void FrmCnn::reject() {
    // While an attempt runs, Esc and the cancel button only give it up, and the dialog stays up.
    if (isConnecting()) {
        m_client.giveUpConnecting();
        return;
    }
    // The dialog is hidden instead of being passed to QDialog::reject, and then the client window
    // is told.
    hide();
    m_client.connectDialogCancelled();
}

void FrmCnn::closeEvent(QCloseEvent* event) {
    if (isConnecting())
        m_client.giveUpConnecting();
    QDialog::closeEvent(event);
}

} // namespace orv
