#pragma once
#include "netclient/ClientTexts.h"
#include "platform/Prompt.h"

namespace orv {
// The client's notices: information icon, the product's title.
inline void inform(const QString& text) { Prompt::message(text, PromptIcon::Information, ClientText::Product); }
} // namespace orv
