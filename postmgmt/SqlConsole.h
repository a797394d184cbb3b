#pragma once
#include "platform/JetDb.h"
#include <optional>

namespace orv {

// Runs one statement typed by the clerk through the Jet layer. A trailing
// ";" is allowed; a second statement is refused (only the first would run).
// An empty text runs nothing. Returns the text to show on a failure.
std::optional<QString> RunConsoleStatement(JetDb& db, const QString& text);

} // namespace orv
