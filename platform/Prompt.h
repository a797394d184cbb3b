#pragma once
#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace orv {

// Every message box, question, input box, file chooser and modal window of
// the program goes through here, so tests can record and answer them.
enum class PromptIcon { None, Information, Warning, Critical, Question };

class PromptBackend {
public:
    virtual ~PromptBackend() = default;
    virtual void message(const QString& text, PromptIcon icon, const QString& title) = 0;
    virtual bool question(const QString& text, PromptIcon icon, const QString& title) = 0;
    // Returns the typed text; an empty text when cancelled (as an input box does).
    virtual QString input(const QString& text, const QString& title, const QString& initial) = 0;
    virtual QString openFile(const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString saveFile(const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString chooseFolder(const QString& caption, const QString& dir) = 0;
    virtual int execDialog(QDialog* dialog) = 0;
};

namespace Prompt {
// The program's default message title: the main program's name unless the
// program sets its own at start.
QString defaultTitle();
void setDefaultTitle(const QString& title);

void message(const QString& text, PromptIcon icon = PromptIcon::None, const QString& title = QString());
// Yes/No question; true for Yes.
bool question(const QString& text, PromptIcon icon = PromptIcon::Question, const QString& title = QString());
QString input(const QString& text, const QString& title = QString(), const QString& initial = QString());
QString openFile(const QString& caption, const QString& dir, const QString& filter);
QString saveFile(const QString& caption, const QString& dir, const QString& filter);
QString chooseFolder(const QString& caption, const QString& dir);
// Shows a window modally and returns its result code.
int exec(QDialog* dialog);

// The boxes the program shows for a message (Ok) and a question (Yes, No;
// exec() returns QDialogButtonBox::Yes for Yes): a standard message box, or
// for a long text a box that fits the screen with the text scrolling inside
// it and its buttons in view.
std::unique_ptr<QDialog> messageBox(const QString& text, PromptIcon icon, const QString& title, QWidget* parent);
std::unique_ptr<QDialog> questionBox(const QString& text, PromptIcon icon, const QString& title, QWidget* parent);

// While one lives, a window steps aside for every message box, question and
// input box: `opening` runs before the box shows and `closed` once it has
// gone (boxes opened from inside one count once). A box opens over the middle
// of the active window: what it would cut in half, such as a status line,
// is emptied meanwhile.
class WhileBoxOpen {
public:
    WhileBoxOpen(std::function<void()> opening, std::function<void()> closed);
    ~WhileBoxOpen();
    WhileBoxOpen(const WhileBoxOpen&) = delete;
    WhileBoxOpen& operator=(const WhileBoxOpen&) = delete;

private:
    std::function<void()> m_opening, m_closed;
    friend class BoxOpen;
};

// Replaces the backend (tests); returns the previous one.
std::unique_ptr<PromptBackend> setBackend(std::unique_ptr<PromptBackend> backend);
PromptBackend& backend();
} // namespace Prompt

} // namespace orv
