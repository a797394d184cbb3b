/*
 * Builds the About dialog for either program from a ProgramIdentity: an icon, an enlarged bold
 * title, a "版本 major.minor.revision" line, a wrapped description, a two-line sunken separator and
 * two buttons. The constructor fixes the width at 420 and the height at the laid-out size hint,
 * then centres the dialog on the available area of the parent's screen or, without a parent, the
 * primary screen. The system-information button calls StartSysInfo. It takes the first name from
 * sysInfoPrograms that findSysInfoProgram resolves on PATH and hands it to DesktopShell::start.
 * When no name resolves, or the start reports false, it shows the unavailable message instead.
 */
#include "about/frmAbout.h"
#include "core/DesktopShell.h"
#include "platform/Prompt.h"
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>

namespace orv {

// The two identities differ only in data; for this one the constructor shows "版本 5.3.0".
ProgramIdentity ProgramIdentity::mainProgram() {
    return {QStringLiteral("orvane"), 5, 3, 0, QStringLiteral("学校排课软件：录入学校信息，自动与手动排课，调整、查询和打印课表。")};
}

ProgramIdentity ProgramIdentity::clientProgram() {
    return {QStringLiteral("orvaneclient"), 1, 0, 0, QStringLiteral("网络联排客户端：登录排课服务器，查看并调整班级和教师课表。")};
}

namespace {

// The frame is painted in one colour through its palette's Window role. autoFillBackground is set
// because, without it, the frame does not paint its palette background and the line would not
// show.
QFrame* separatorLine(const QColor& colour, int height, QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(height);
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, colour);
    line->setPalette(p);
    return line;
}

} // namespace

frmAbout::frmAbout(const ProgramIdentity& program, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    // Only a title and a close button are requested, so no help button appears. The fixed-size
    // hint matches the fixed width and height set at the end of the constructor.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("关于 ") + program.title);

    auto* picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    // Falls back to the style's computer icon when the application has no window icon, so the
    // 48×48 label is never blank.
    const QIcon icon = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                                           : QApplication::windowIcon();
    picIcon->setPixmap(icon.pixmap(48, 48));

    auto* lblTitle = new QLabel(program.title, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont big = lblTitle->font();
    // Scales whatever size the label inherits, e.g. a 9-point font becomes 13.5 points.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    lblTitle->setFont(big);

    auto* lblVersion = new QLabel(
        QStringLiteral("版本 %1.%2.%3").arg(program.major).arg(program.minor).arg(program.revision), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));

    auto* lblDescription = new QLabel(program.description, this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);

    auto* cmdOK = new QPushButton(QStringLiteral("确定"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, OK is pressed by Enter wherever focus is.
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* cmdSysInfo = new QPushButton(QStringLiteral("系统信息(&S)..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // Without this, focusing the system-information button would make it take over Enter from OK.
    cmdSysInfo->setAutoDefault(false);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

    auto* text = new QVBoxLayout;
    text->addWidget(lblTitle);
    text->addWidget(lblVersion);
    text->addSpacing(8);
    text->addWidget(lblDescription);
    auto* top = new QHBoxLayout;
    top->addWidget(picIcon, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(text, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);

    auto* all = new QVBoxLayout(this);
    // Zero spacing lets the grey and white lines touch to form the sunken edge; the gaps elsewhere
    // come from the explicit addSpacing calls.
    all->setSpacing(0);
    all->addLayout(top);
    all->addSpacing(12);
    // A sunken separator: a grey line with a white one just below.
    all->addWidget(separatorLine(QColor(128, 128, 128), 1, this));
    all->addWidget(separatorLine(Qt::white, 2, this));
    all->addSpacing(10);
    all->addLayout(buttons);
    setFixedWidth(420);
    // The height is read only after every widget is in the layout, so the dialog is exactly as
    // tall as its contents at the fixed width.
    setFixedHeight(sizeHint().height());
    // Centred on the screen, not over the window that opens it.
    if (QScreen* s = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

// Order matters: findSysInfoProgram returns the first one found, so hardinfo2 wins over all the
// others when several are installed.
QStringList frmAbout::sysInfoPrograms() {
    return {QStringLiteral("hardinfo2"), QStringLiteral("hardinfo"), QStringLiteral("kinfocenter"),
            QStringLiteral("cpu-x"), QStringLiteral("lshw-gtk")};
}

QString frmAbout::findSysInfoProgram() {
    for (const QString& name : sysInfoPrograms()) {
        // findExecutable searches PATH and gives an absolute path, or an empty string when the
        // name is not found.
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

QString frmAbout::unavailableText() { return QStringLiteral("此时系统信息不可用"); }

void frmAbout::StartSysInfo() {
    const QString program = findSysInfoProgram();
    // The && stops at an empty path, so start is never called without a program; a false result
    // from start falls through to the same message as "none found".
    if (!program.isEmpty() && DesktopShell::start(program))
        return;
    Prompt::message(unavailableText(), PromptIcon::None);
}

} // namespace orv
