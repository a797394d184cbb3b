#pragma once
#include "platform/Prompt.h"
#include <QList>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>

namespace orv::test {

// Records every prompt the program shows and answers from a script.
// Install it with ScriptedPrompt::Scope for the length of a test; the scope
// fails the test unless every scripted answer was used, every prompt that
// needed an answer found one of its kind, and every plain message was looked
// at by the test (a notice nobody checked is a notice the test did not expect).
struct Shown {
    enum Kind { Message, Question, Input, OpenFile, SaveFile, Folder, Dialog };
    Kind kind;
    QString text;
    QString title;
    PromptIcon icon = PromptIcon::None;
};

class ScriptedPrompt : public PromptBackend {
public:
    // Answers, consumed in order by the prompt kinds that need one: Yes/No by
    // questions, inputs by input boxes, files by the file and folder choosers.
    void answerYes() { m_yesNo.push_back(true); }
    void answerNo() { m_yesNo.push_back(false); }
    // Answers every question the script holds no answer for by `decide`
    // (a random clerk's 是 or 否); such questions count as answered.
    void answerOthersBy(std::function<bool(const QString&)> decide) { m_others = std::move(decide); }
    // Answers the next question as a user at the keyboard does: the box the
    // program shows for it (the standard one, or the scrolling one of a long
    // text) gets `key`. A key the box does not answer to leaves it unanswered.
    void answerByKey(Qt::Key key) { m_keys.push_back(key); }
    void answerInput(const QString& s) { m_inputs.push_back(s); }
    void answerFile(const QString& path) { m_files.push_back(path); }
    // A real message box runs the event loop while it is open: `meanwhile`
    // stands for what happens then (a socket closing), run while the next
    // message is shown.
    void whileNextMessageShown(std::function<void()> meanwhile) { m_meanwhile = std::move(meanwhile); }
    // The same for the next Yes/No question: what the window shows while it is open.
    void whileNextQuestionShown(std::function<void()> meanwhile) { m_meanwhileQuestion = std::move(meanwhile); }
    // Drives the next modal window (fills it, clicks its buttons) and returns its result.
    void onDialog(std::function<int(QDialog*)> driver) { m_dialogs.push_back(std::move(driver)); }

    // What was shown so far. Reading it through shown(), texts() or kinds()
    // counts every message so far as checked; lastText() only the last one.
    const QList<Shown>& shown() const;
    QStringList texts() const;
    QList<Shown::Kind> kinds() const;
    QString lastText() const;
    // Forgets what was shown; messages never checked stay faults.
    void clear();
    // Opts out of checking messages, for a test that does not care which
    // notices the program shows.
    void ignoreMessages() { m_ignoreMessages = true; }
    // Prompts that needed an answer the script did not hold (answered No,
    // an empty text or Rejected).
    int unanswered() const { return int(m_unanswered.size()); }
    bool scriptUsedUp() const {
        return m_yesNo.empty() && m_keys.empty() && m_inputs.empty() && m_files.empty() && m_dialogs.empty();
    }
    // What is wrong with the script so far: prompts left unanswered, answers
    // never used and messages never checked; empty when the script matched
    // the program.
    QString scriptFaults() const;

    void message(const QString& text, PromptIcon icon, const QString& title) override;
    bool question(const QString& text, PromptIcon icon, const QString& title) override;
    QString input(const QString& text, const QString& title, const QString& initial) override;
    QString openFile(const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFile(const QString& caption, const QString& dir, const QString& filter) override;
    QString chooseFolder(const QString& caption, const QString& dir) override;
    int execDialog(QDialog* dialog) override;

    // Installs a fresh scripted prompt and restores the previous one on
    // leaving. A strict scope (the default) fails the running test when its
    // script does not match what the program asked; a quiet one answers
    // every unscripted prompt with No / nothing / Rejected and checks nothing
    // (closing every window at the end of a test).
    class Scope {
    public:
        enum Mode { Strict, Quiet };
        explicit Scope(Mode mode = Strict);
        ~Scope();
        ScriptedPrompt& operator*() { return *m_prompt; }
        ScriptedPrompt* operator->() { return m_prompt; }

    private:
        ScriptedPrompt* m_prompt;
        Mode m_mode;
        std::unique_ptr<PromptBackend> m_previous;
    };

private:
    QString nextText(std::deque<QString>& answers, Shown::Kind kind, const QString& text, const QString& title);
    void noAnswer(const Shown& prompt);
    void markChecked() const { m_checked = m_shown.size(); }
    QStringList uncheckedMessages() const;

    QList<Shown> m_shown;
    std::deque<bool> m_yesNo;
    std::deque<Qt::Key> m_keys;
    std::deque<QString> m_inputs;
    std::deque<QString> m_files;
    std::deque<std::function<int(QDialog*)>> m_dialogs;
    std::function<void()> m_meanwhile;
    std::function<void()> m_meanwhileQuestion;
    QList<Shown> m_unanswered;
    // Messages before index m_checked, and those in m_checkedLast, were looked at.
    mutable qsizetype m_checked = 0;
    mutable QList<qsizetype> m_checkedLast;
    QStringList m_clearedUnchecked;
    bool m_ignoreMessages = false;
    std::function<bool(const QString&)> m_others;
};

} // namespace orv::test
