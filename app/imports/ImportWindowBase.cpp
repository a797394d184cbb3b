/*
 * Builds the window the import dialogs share: a notice, a status line and a progress bar that
 * start hidden, and the "是"/"否" buttons. `progress()` bundles the bar, the notice's visibility,
 * the status line and an event-loop yield into one `ExportProgress` that an import drives.
 * `running()` wraps an import so the window refuses to close while it runs. While the import has a
 * prompt box open, the status line is kept empty. `importNotice` puts the common point ① in front
 * of a window's own two points.
 */
#include "app/imports/ImportWindowBase.h"
#include "platform/EventYield.h"
#include "platform/Prompt.h"
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

// `minimise` adds only the minimise button; the title, close button and fixed-size hints are
// always set.
ImportWindowBase::ImportWindowBase(const QString& name, const QString& caption, const QString& notice, bool minimise) {
    setObjectName(name);
    setWindowTitle(caption);
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    if (minimise)
        flags |= Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);
    Label1 = new QLabel(notice, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    // `Label2` and `jdt` stay hidden until `running()` or the progress hooks show them.
    Label2->hide();
    jdt = new QProgressBar(this);
    jdt->setObjectName(QStringLiteral("jdt"));
    jdt->hide();
    Command1 = new QPushButton(QStringLiteral("是"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("否"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(Label1);
    m_layout->addWidget(Label2);
    m_layout->addWidget(jdt);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    m_layout->addLayout(buttons);
    resize(460, 260);
    // "否" hides both buttons and then closes. `Command1` gets no handler here; frmdrzkb1 connects
    // it to its own step.
    connect(Command2, &QPushButton::clicked, this, [this] {
        Command1->hide();
        Command2->hide();
        close();
    });
}

ExportProgress ImportWindowBase::progress() {
    ExportProgress v = ExportProgress::withBar(jdt);
    v.hint = [this](bool shown) { Label1->setVisible(shown); };
    v.status = [this](const QString& t, bool shown) {
        Label2->setText(t);
        Label2->setVisible(shown);
    };
    // Yielding lets the bar and labels repaint, and input arrive, between steps of a long import.
    v.repaint = [] { yieldToEventLoop(); };
    return v;
}

void ImportWindowBase::running(const std::function<void()>& import) {
    // The flag is set before the import starts, so any close request that arrives during the
    // import's yields is ignored by `closeEvent`.
    m_running = true;
    Label2->show();
    {
        // A box the import opens stands over the status line: the line is
        // empty while it is open and whole again after, never half hidden.
        QString status;
        // The inner block ends `aside` before the flag is cleared. Its callbacks capture `status`
        // by reference, so they must not outlive the block.
        const Prompt::WhileBoxOpen aside(
            [&] {
                status = Label2->text();
                Label2->clear();
            },
            [&] { Label2->setText(status); });
        import();
    }
    m_running = false;
}

// A close that arrives while an import runs is ignored and the window stays up; otherwise the
// default handling closes it.
void ImportWindowBase::closeEvent(QCloseEvent* e) {
    if (m_running)
        e->ignore();
    else
        QDialog::closeEvent(e);
}

// The result has four lines: "注意：", point ①, `second`, `third`.
QString importNotice(const QString& second, const QString& third) {
    return QStringLiteral("注意：\n")
           + QStringLiteral("①、班级名中的全角数字和括号导入时自动改为半角。一个年级只有一个班也要写成：某(1)班。格式不会，可以参考示例表格；\n")
           + second + u'\n' + third;
}

} // namespace orv
