#pragma once
#include "platform/Prompt.h"
#include <QList>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>

namespace orv::test {

// Records every prompt the program shows and answers from a script.
// Install it with ScriptedPrompt::Scope for the length of a test.
struct Shown {
    enum Kind { Message, Question, Input, OpenFile, SaveFile, Folder, Dialog };
    Kind kind;
    QString text;
    QString title;
    PromptIcon icon = PromptIcon::None;
};

class ScriptedPrompt : public PromptBackend {
public:
    // Answers, consumed in order by the prompt kinds that need one.
    void answerYes() { m_yesNo.push_back(true); }
    void answerNo() { m_yesNo.push_back(false); }
    void answerInput(const QString& s) { m_texts.push_back(s); }
    void answerFile(const QString& path) { m_texts.push_back(path); }
    // Drives the next modal window (fills it, clicks its buttons) and returns
    // its result; without one a modal window is closed at once (Rejected).
    void onDialog(std::function<int(QDialog*)> driver) { m_dialogs.push_back(std::move(driver)); }

    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    QString lastText() const { return m_shown.isEmpty() ? QString() : m_shown.last().text; }
    void clear() { m_shown.clear(); }
    // Prompts that needed an answer the script did not hold.
    int unanswered() const { return m_unanswered; }
    bool scriptUsedUp() const { return m_yesNo.empty() && m_texts.empty() && m_dialogs.empty(); }

    void message(const QString& text, PromptIcon icon, const QString& title) override;
    bool question(const QString& text, PromptIcon icon, const QString& title) override;
    QString input(const QString& text, const QString& title, const QString& initial) override;
    QString openFile(const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFile(const QString& caption, const QString& dir, const QString& filter) override;
    QString chooseFolder(const QString& caption, const QString& dir) override;
    int execDialog(QDialog* dialog) override;

    // Installs a fresh scripted prompt and restores the previous one on leaving.
    class Scope {
    public:
        Scope();
        ~Scope();
        ScriptedPrompt& operator*() { return *m_prompt; }
        ScriptedPrompt* operator->() { return m_prompt; }

    private:
        ScriptedPrompt* m_prompt;
        std::unique_ptr<PromptBackend> m_previous;
    };

private:
    QString nextText(Shown::Kind kind, const QString& text, const QString& title);

    QList<Shown> m_shown;
    std::deque<bool> m_yesNo;
    std::deque<QString> m_texts;
    std::deque<std::function<int(QDialog*)>> m_dialogs;
    int m_unanswered = 0;
};

} // namespace orv::test
