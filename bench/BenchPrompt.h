#pragma once
#include "platform/Prompt.h"

namespace orv::bench {

// Answers every question the same way, cancels every chooser and dialog, and
// keeps the last text shown, so a benchmark drives a window without a clerk.
struct AnsweringPrompt : PromptBackend {
    explicit AnsweringPrompt(bool yes) : yes(yes) {}
    bool yes;
    QString last;
    void message(const QString& text, PromptIcon, const QString&) override { last = text; }
    bool question(const QString& text, PromptIcon, const QString&) override {
        last = text;
        return yes;
    }
    QString input(const QString&, const QString&, const QString&) override { return {}; }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    int execDialog(QDialog*) override { return 0; }
};

} // namespace orv::bench
