#include "platform/Prompt.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <vector>

namespace orv {
namespace {

QMessageBox::Icon toQt(PromptIcon i) {
    switch (i) {
    case PromptIcon::Information: return QMessageBox::Information;
    case PromptIcon::Warning: return QMessageBox::Warning;
    case PromptIcon::Critical: return QMessageBox::Critical;
    case PromptIcon::Question: return QMessageBox::Question;
    case PromptIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The window a box stands over: the active one. Right after a box closes,
// X hands the activation back to the window under it only when the display
// says so, which may come after the next box opens: that box then stands
// over the window the last one stood over, not over the middle of the screen.
QWidget* parentWindow() {
    static QPointer<QWidget> lastOwner;
    QWidget* w = QApplication::activeWindow();
    if (!w)
        w = QApplication::activeModalWidget();
    if (!w && lastOwner && lastOwner->isVisible())
        w = lastOwner;
    lastOwner = w;
    return w;
}

class WidgetPromptBackend : public PromptBackend {
public:
    void message(const QString& text, PromptIcon icon, const QString& title) override {
        Prompt::messageBox(text, icon, title, parentWindow())->exec();
    }
    bool question(const QString& text, PromptIcon icon, const QString& title) override {
        return Prompt::questionBox(text, icon, title, parentWindow())->exec() == QDialogButtonBox::Yes;
    }
    QString input(const QString& text, const QString& title, const QString& initial) override {
        bool ok = false;
        const QString s = QInputDialog::getText(parentWindow(), title, text, QLineEdit::Normal, initial, &ok);
        return ok ? s : QString();
    }
    QString openFile(const QString& caption, const QString& dir, const QString& filter) override {
        return QFileDialog::getOpenFileName(parentWindow(), caption, dir, filter);
    }
    QString saveFile(const QString& caption, const QString& dir, const QString& filter) override {
        return QFileDialog::getSaveFileName(parentWindow(), caption, dir, filter);
    }
    QString chooseFolder(const QString& caption, const QString& dir) override {
        return QFileDialog::getExistingDirectory(parentWindow(), caption, dir);
    }
    int execDialog(QDialog* dialog) override { return dialog->exec(); }
};

std::unique_ptr<PromptBackend>& current() {
    static std::unique_ptr<PromptBackend> b = std::make_unique<WidgetPromptBackend>();
    return b;
}

QString titleOr(const QString& t) { return t.isNull() ? Prompt::defaultTitle() : t; }

} // namespace

namespace Prompt {

namespace {
QString& titleOfProgram() {
    static QString title = QStringLiteral("orvane");
    return title;
}
} // namespace

QString defaultTitle() { return titleOfProgram(); }
void setDefaultTitle(const QString& title) { titleOfProgram() = title; }

namespace {
// The scrolling box of a long text answers to its buttons' keys as the
// standard box does: the underlined letter alone (N for 否(&N)), wherever the
// focus is in the box.
class ScrollingBox : public QDialog {
public:
    using QDialog::QDialog;
    QDialogButtonBox* buttons = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (buttons && !(e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)))
            for (QAbstractButton* b : buttons->buttons()) {
                const QKeySequence key = QKeySequence::mnemonic(b->text());
                if (!key.isEmpty() && key[0].key() == e->key()) {
                    b->click();
                    return;
                }
            }
        QDialog::keyPressEvent(e);
    }
};

// The box of a message (Ok) or a question (Yes, No); exec() returns the
// button pressed. Short texts keep the standard box; a long one would grow
// past the screen and hide its buttons, so it scrolls inside a box that fits.
std::unique_ptr<QDialog> promptBox(const QString& text, PromptIcon icon, const QString& title, QWidget* parent,
                                   QDialogButtonBox::StandardButtons kinds) {
    constexpr int kLongText = 400, kLongLines = 15;
    if (text.size() < kLongText && text.count(QLatin1Char('\n')) < kLongLines)
        return std::make_unique<QMessageBox>(toQt(icon), title, text, QMessageBox::StandardButtons(int(kinds)), parent);
    auto box = std::make_unique<ScrollingBox>(parent);
    box->setWindowTitle(title);
    auto* layout = new QVBoxLayout(box.get());
    auto* row = new QHBoxLayout;
    if (icon != PromptIcon::None) {
        auto* picture = new QLabel(box.get());
        const QStyle::StandardPixmap kind = icon == PromptIcon::Warning   ? QStyle::SP_MessageBoxWarning
                                            : icon == PromptIcon::Critical  ? QStyle::SP_MessageBoxCritical
                                            : icon == PromptIcon::Question  ? QStyle::SP_MessageBoxQuestion
                                                                            : QStyle::SP_MessageBoxInformation;
        picture->setPixmap(box->style()->standardIcon(kind).pixmap(32, 32));
        picture->setAlignment(Qt::AlignTop);
        row->addWidget(picture);
    }
    // A question's last line is what it asks: it stays in view under the
    // scrolling text, beside the buttons that answer it.
    const bool asks = kinds.testFlag(QDialogButtonBox::Yes);
    const qsizetype lastLine = asks ? text.lastIndexOf(QLatin1Char('\n')) : -1;
    auto* body = new QPlainTextEdit(lastLine > 0 ? text.left(lastLine).chopped(text[lastLine - 1] == u'\r' ? 1 : 0) : text,
                                    box.get());
    body->setObjectName(QStringLiteral("messageText"));
    body->setReadOnly(true);
    row->addWidget(body, 1);
    layout->addLayout(row);
    if (lastLine > 0) {
        auto* asked = new QLabel(text.mid(lastLine + 1), box.get());
        asked->setObjectName(QStringLiteral("questionText"));
        asked->setWordWrap(true);
        layout->addWidget(asked);
    }
    auto* buttons = new QDialogButtonBox(kinds, box.get());
    box->buttons = buttons;
    QDialog* dialog = box.get();
    QObject::connect(buttons, &QDialogButtonBox::clicked, dialog,
                     [dialog, buttons](QAbstractButton* b) { dialog->done(int(buttons->standardButton(b))); });
    layout->addWidget(buttons);
    QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    box->resize(std::min(640, room.width() * 4 / 5), std::min(480, room.height() * 4 / 5));
    box->setMaximumSize(room.size());
    return box;
}
} // namespace

std::unique_ptr<QDialog> messageBox(const QString& text, PromptIcon icon, const QString& title, QWidget* parent) {
    return promptBox(text, icon, title, parent, QDialogButtonBox::Ok);
}

std::unique_ptr<QDialog> questionBox(const QString& text, PromptIcon icon, const QString& title, QWidget* parent) {
    return promptBox(text, icon, title, parent, QDialogButtonBox::Yes | QDialogButtonBox::No);
}

namespace {
std::vector<WhileBoxOpen*>& asides() {
    static std::vector<WhileBoxOpen*> live;
    return live;
}
int g_boxesOpen = 0;
} // namespace

WhileBoxOpen::WhileBoxOpen(std::function<void()> opening, std::function<void()> closed)
    : m_opening(std::move(opening)), m_closed(std::move(closed)) {
    asides().push_back(this);
}

WhileBoxOpen::~WhileBoxOpen() { std::erase(asides(), this); }

// Tells the windows that step aside that a box is open, for its lifetime.
class BoxOpen {
public:
    BoxOpen() {
        if (g_boxesOpen++ == 0)
            for (WhileBoxOpen* a : asides())
                a->m_opening();
    }
    ~BoxOpen() {
        if (--g_boxesOpen == 0)
            for (WhileBoxOpen* a : asides())
                a->m_closed();
    }
    BoxOpen(const BoxOpen&) = delete;
    BoxOpen& operator=(const BoxOpen&) = delete;
};

void message(const QString& text, PromptIcon icon, const QString& title) {
    const BoxOpen open;
    backend().message(text, icon, titleOr(title));
}
bool question(const QString& text, PromptIcon icon, const QString& title) {
    const BoxOpen open;
    return backend().question(text, icon, titleOr(title));
}
QString input(const QString& text, const QString& title, const QString& initial) {
    const BoxOpen open;
    return backend().input(text, titleOr(title), initial);
}
QString openFile(const QString& caption, const QString& dir, const QString& filter) {
    return backend().openFile(caption, dir, filter);
}
QString saveFile(const QString& caption, const QString& dir, const QString& filter) {
    return backend().saveFile(caption, dir, filter);
}
QString chooseFolder(const QString& caption, const QString& dir) {
    return backend().chooseFolder(caption, dir);
}
int exec(QDialog* dialog) { return backend().execDialog(dialog); }

std::unique_ptr<PromptBackend> setBackend(std::unique_ptr<PromptBackend> b) {
    auto old = std::move(current());
    current() = b ? std::move(b) : std::make_unique<WidgetPromptBackend>();
    return old;
}

PromptBackend& backend() { return *current(); }

} // namespace Prompt
} // namespace orv
