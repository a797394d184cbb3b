/*
 * A Prompt backend for tests: it records every message, question, input, file chooser and modal
 * dialog as a Shown entry and answers each from a queued script. Each call takes the front of its
 * queue, and a call with nothing queued is logged as unanswered. scriptFaults combines unanswered
 * prompts, answers left in the queues and messages no test looked at. Scope installs an instance
 * for its lifetime, restores the previous backend, and in Strict mode fails the current test on
 * any fault.
 */
#include "tests/support/ScriptedPrompt.h"
#include <utility>
#include <QDialog>
#include <QDialogButtonBox>
#include <QTest>

namespace orv::test {

namespace {
// Gives the readable kind name used in fault lines. The trailing empty return covers a value
// outside the enum.
QString kindName(Shown::Kind kind) {
    switch (kind) {
    case Shown::Message: return QStringLiteral("message");
    case Shown::Question: return QStringLiteral("question");
    case Shown::Input: return QStringLiteral("input");
    case Shown::OpenFile: return QStringLiteral("open-file chooser");
    case Shown::SaveFile: return QStringLiteral("save-file chooser");
    case Shown::Folder: return QStringLiteral("folder chooser");
    case Shown::Dialog: return QStringLiteral("modal window");
    }
    return {};
}
} // namespace

const QList<Shown>& ScriptedPrompt::shown() const {
    markChecked();
    return m_shown;
}

QString ScriptedPrompt::lastText() const {
    if (m_shown.isEmpty())
        return QString();
    // Only the last entry's index is recorded, so uncheckedMessages skips that message while
    // earlier ones still count.
    m_checkedLast.append(m_shown.size() - 1);
    return m_shown.last().text;
}

QStringList ScriptedPrompt::uncheckedMessages() const {
    QStringList out;
    // Collects messages from index m_checked on, except those that lastText singled out.
    for (qsizetype i = m_checked; i < m_shown.size(); ++i)
        if (m_shown[i].kind == Shown::Message && !m_checkedLast.contains(i))
            out << m_shown[i].text;
    return out;
}

void ScriptedPrompt::clear() {
    // Unchecked messages are saved in m_clearedUnchecked before the record is emptied, so clearing
    // does not hide them from scriptFaults.
    m_clearedUnchecked << uncheckedMessages();
    m_shown.clear();
    m_checked = 0;
    m_checkedLast.clear();
}

QStringList ScriptedPrompt::texts() const {
    markChecked();
    QStringList out;
    for (const Shown& s : m_shown)
        out << s.text;
    return out;
}

QList<Shown::Kind> ScriptedPrompt::kinds() const {
    markChecked();
    QList<Shown::Kind> out;
    for (const Shown& s : m_shown)
        out << s.kind;
    return out;
}

QString ScriptedPrompt::scriptFaults() const {
    QStringList faults;
    for (const Shown& s : m_unanswered)
        faults << QStringLiteral("unanswered %1: %2").arg(kindName(s.kind), s.text);
    if (!m_yesNo.empty())
        faults << QStringLiteral("%1 Yes/No answer(s) never asked for").arg(m_yesNo.size());
    if (!m_keys.empty())
        faults << QStringLiteral("%1 key answer(s) never asked for").arg(m_keys.size());
    if (!m_inputs.empty())
        faults << QStringLiteral("%1 input answer(s) never asked for").arg(m_inputs.size());
    if (!m_files.empty())
        faults << QStringLiteral("%1 file answer(s) never asked for").arg(m_files.size());
    if (!m_dialogs.empty())
        faults << QStringLiteral("%1 modal window driver(s) never used").arg(m_dialogs.size());
    if (!m_ignoreMessages) {
        // m_ignoreMessages suppresses only the unexpected-message lines; leftover answers and
        // unanswered prompts are still reported.
        for (const QString& text : m_clearedUnchecked + uncheckedMessages())
            faults << QStringLiteral("unexpected message: %1").arg(text);
    }
    return faults.join(QStringLiteral("; "));
}

void ScriptedPrompt::noAnswer(const Shown& prompt) { m_unanswered.append(prompt); }

void ScriptedPrompt::message(const QString& text, PromptIcon icon, const QString& title) {
    m_shown.append({Shown::Message, text, title, icon});
    // std::exchange empties m_meanwhile before calling it, so it runs at most once, even if it
    // shows another message itself.
    if (m_meanwhile)
        std::exchange(m_meanwhile, {})();
}

bool ScriptedPrompt::question(const QString& text, PromptIcon icon, const QString& title) {
    m_shown.append({Shown::Question, text, title, icon});
    if (m_meanwhileQuestion)
        std::exchange(m_meanwhileQuestion, {})();
    // Key answers come first. A real question box is shown and activated, and the key goes to its
    // focus widget, so the box's own key handling decides the answer.
    if (!m_keys.empty()) {
        const Qt::Key key = m_keys.front();
        m_keys.pop_front();
        const std::unique_ptr<QDialog> box = Prompt::questionBox(text, icon, title, nullptr);
        box->show();
        box->activateWindow();
        (void)QTest::qWaitForWindowActive(box.get());
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box.get(), key);
        // The standard box presses its button a moment after the key.
        const auto answered = [&] { return box->result() == QDialogButtonBox::Yes || box->result() == QDialogButtonBox::No; };
        (void)QTest::qWaitFor(answered, 2000);
        // If neither result arrives, the question is logged as unanswered and treated as No.
        if (!answered()) {
            noAnswer(m_shown.last());
            return false;
        }
        return box->result() == QDialogButtonBox::Yes;
    }
    // With no Yes/No answer queued, m_others decides when it is set. Otherwise the question is
    // logged as unanswered and returns false.
    if (m_yesNo.empty() && m_others)
        return m_others(text);
    if (m_yesNo.empty()) {
        noAnswer(m_shown.last());
        return false;
    }
    const bool a = m_yesNo.front();
    m_yesNo.pop_front();
    return a;
}

// openFile, saveFile and chooseFolder all draw from m_files in call order. Queued "a.csv" and
// "out" go to the first two file prompts, whatever their kind.
QString ScriptedPrompt::nextText(std::deque<QString>& answers, Shown::Kind kind, const QString& text,
                                 const QString& title) {
    m_shown.append({kind, text, title, PromptIcon::None});
    if (answers.empty()) {
        noAnswer(m_shown.last());
        return QString();
    }
    const QString a = answers.front();
    answers.pop_front();
    return a;
}

QString ScriptedPrompt::input(const QString& text, const QString& title, const QString&) {
    return nextText(m_inputs, Shown::Input, text, title);
}
QString ScriptedPrompt::openFile(const QString& caption, const QString&, const QString&) {
    return nextText(m_files, Shown::OpenFile, caption, QString());
}
QString ScriptedPrompt::saveFile(const QString& caption, const QString&, const QString&) {
    return nextText(m_files, Shown::SaveFile, caption, QString());
}
QString ScriptedPrompt::chooseFolder(const QString& caption, const QString&) {
    return nextText(m_files, Shown::Folder, caption, QString());
}

int ScriptedPrompt::execDialog(QDialog* dialog) {
    // The dialog's objectName is recorded as the entry's text.
    m_shown.append({Shown::Dialog, dialog->objectName(), dialog->windowTitle(), PromptIcon::None});
    dialog->show();
    int result = QDialog::Rejected;
    if (!m_dialogs.empty()) {
        auto driver = std::move(m_dialogs.front());
        m_dialogs.pop_front();
        // The driver's return becomes the dialog's result. Without a driver the result stays
        // Rejected and the dialog is logged as unanswered.
        result = driver(dialog);
    } else {
        noAnswer(m_shown.last());
    }
    // The result is set and the dialog closed in both cases, so the caller sees a finished dialog.
    dialog->setResult(result);
    dialog->close();
    return result;
}

// Ownership passes to Prompt, and only a raw pointer is kept for reading faults. m_previous holds
// whatever setBackend hands back.
ScriptedPrompt::Scope::Scope(Mode mode) : m_mode(mode) {
    auto p = std::make_unique<ScriptedPrompt>();
    m_prompt = p.get();
    m_previous = Prompt::setBackend(std::move(p));
}

ScriptedPrompt::Scope::~Scope() {
    // Faults are read before the previous backend is restored, while the scripted backend is still
    // installed.
    const QString faults = m_prompt->scriptFaults();
    Prompt::setBackend(std::move(m_previous));
    // A test that failed already keeps its first failure.
    if (m_mode == Strict && !faults.isEmpty() && !QTest::currentTestFailed())
        QTest::qFail(qPrintable(QStringLiteral("prompt script does not match the program: ") + faults),
                     __FILE__, __LINE__);
}

} // namespace orv::test
