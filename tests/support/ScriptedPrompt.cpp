#include "tests/support/ScriptedPrompt.h"
#include <QDialog>

namespace orv::test {

QStringList ScriptedPrompt::texts() const {
    QStringList out;
    for (const Shown& s : m_shown)
        out << s.text;
    return out;
}

void ScriptedPrompt::message(const QString& text, PromptIcon icon, const QString& title) {
    m_shown.append({Shown::Message, text, title, icon});
}

bool ScriptedPrompt::question(const QString& text, PromptIcon icon, const QString& title) {
    m_shown.append({Shown::Question, text, title, icon});
    if (m_yesNo.empty()) {
        ++m_unanswered;
        return false;
    }
    const bool a = m_yesNo.front();
    m_yesNo.pop_front();
    return a;
}

QString ScriptedPrompt::nextText(Shown::Kind kind, const QString& text, const QString& title) {
    m_shown.append({kind, text, title, PromptIcon::None});
    if (m_texts.empty()) {
        ++m_unanswered;
        return QString();
    }
    const QString a = m_texts.front();
    m_texts.pop_front();
    return a;
}

QString ScriptedPrompt::input(const QString& text, const QString& title, const QString&) {
    return nextText(Shown::Input, text, title);
}
QString ScriptedPrompt::openFile(const QString& caption, const QString&, const QString&) {
    return nextText(Shown::OpenFile, caption, QString());
}
QString ScriptedPrompt::saveFile(const QString& caption, const QString&, const QString&) {
    return nextText(Shown::SaveFile, caption, QString());
}
QString ScriptedPrompt::chooseFolder(const QString& caption, const QString&) {
    return nextText(Shown::Folder, caption, QString());
}

int ScriptedPrompt::execDialog(QDialog* dialog) {
    m_shown.append({Shown::Dialog, dialog->objectName(), dialog->windowTitle(), PromptIcon::None});
    dialog->show();
    int result = QDialog::Rejected;
    if (!m_dialogs.empty()) {
        auto driver = std::move(m_dialogs.front());
        m_dialogs.pop_front();
        result = driver(dialog);
    } else {
        ++m_unanswered;
    }
    dialog->setResult(result);
    dialog->close();
    return result;
}

ScriptedPrompt::Scope::Scope() {
    auto p = std::make_unique<ScriptedPrompt>();
    m_prompt = p.get();
    m_previous = Prompt::setBackend(std::move(p));
}

ScriptedPrompt::Scope::~Scope() { Prompt::setBackend(std::move(m_previous)); }

} // namespace orv::test
