#pragma once
#include "netclient/ClientTexts.h"
#include "platform/Characters.h"
#include "platform/Prompt.h"

namespace orv {
// Characters of a text a message box shows: a server may send far longer
// texts, and laying those out would hold the window for minutes.
constexpr qsizetype MaxShownText = 1000;
inline QString clipped(const QString& text) {
    const QString start = firstCharacters(text, MaxShownText);
    return start.size() == text.size() ? text : start + QStringLiteral("…");
}

// The client's notices: information icon, the product's title.
inline void inform(const QString& text) {
    Prompt::message(clipped(text), PromptIcon::Information, ClientText::Product);
}
} // namespace orv
