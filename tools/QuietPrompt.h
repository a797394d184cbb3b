#pragma once
#include "platform/Prompt.h"
#include <QDialog>
#include <cstdio>
#include <functional>

namespace orv::tools {

// The prompt layer of the tools that walk through the program unattended:
// every prompt is answered at once (OK, No, nothing typed, no file) and its
// text listed on standard error under the step `current` names; a modal
// window goes to `dialogs`.
class QuietPrompt : public PromptBackend {
public:
    QuietPrompt(const QString& current, std::function<int(QDialog*)> dialogs)
        : m_current(current), m_dialogs(std::move(dialogs)) {}
    void message(const QString& text, PromptIcon, const QString&) override { note(text); }
    bool question(const QString& text, PromptIcon, const QString&) override {
        note(text);
        return false;
    }
    QString input(const QString& text, const QString&, const QString&) override {
        note(text);
        return {};
    }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    int execDialog(QDialog* dialog) override { return m_dialogs(dialog); }

private:
    void note(const QString& text) const {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(m_current), qPrintable(text.left(200)));
    }
    const QString& m_current;
    std::function<int(QDialog*)> m_dialogs;
};

} // namespace orv::tools
