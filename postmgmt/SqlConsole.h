#pragma once
#include "platform/JetDb.h"
#include <optional>

namespace orv {

// Runs one statement typed by the clerk through the Jet layer. A trailing
// ";" is allowed; a second statement is refused (only the first would run),
// and so is a statement that opens or closes a transaction or changes the
// shared connection (JetDb::reachOf). Should the connection still be inside a transaction after
// the statement, it is rolled back and the clerk is told. An empty text runs
// nothing. Returns the text to show when the statement failed or was refused
// or undone; a failure names the database's own text after a Chinese lead.
std::optional<QString> RunConsoleStatement(JetDb& db, const QString& text);

} // namespace orv
