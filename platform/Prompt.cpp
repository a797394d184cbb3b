#include "platform/Prompt.h"
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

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

QWidget* parentWindow() { return QApplication::activeWindow(); }

class WidgetPromptBackend : public PromptBackend {
public:
    void message(const QString& text, PromptIcon icon, const QString& title) override {
        QMessageBox box(toQt(icon), title, text, QMessageBox::Ok, parentWindow());
        box.exec();
    }
    bool question(const QString& text, PromptIcon icon, const QString& title) override {
        QMessageBox box(toQt(icon), title, text, QMessageBox::Yes | QMessageBox::No, parentWindow());
        return box.exec() == QMessageBox::Yes;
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

void message(const QString& text, PromptIcon icon, const QString& title) {
    backend().message(text, icon, titleOr(title));
}
bool question(const QString& text, PromptIcon icon, const QString& title) {
    return backend().question(text, icon, titleOr(title));
}
QString input(const QString& text, const QString& title, const QString& initial) {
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
