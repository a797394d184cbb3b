#pragma once
#include "platform/JetDb.h"
#include <optional>

namespace orv {

// Runs one statement typed by the clerk through the Jet layer. SQLite decides
// where the statement ends: blanks, comments and semicolons may stand before
// and after it, another statement may not (only the first would run).
// Refused as well, as SQLite prepares it (JetDb::reachOf): a statement that
// opens or closes a transaction, changes the shared connection, or creates a
// table, view, trigger or index on the connection instead of in the file,
// however it names the schema, or writes a copy of the file elsewhere
// (VACUUM INTO), or loads an extension (load_extension). Should the connection still be inside a
// transaction after the statement, it is rolled back and the clerk is told.
// A text without a statement runs nothing.
// Returns the text to show when the statement failed or was refused or
// undone; a failure names the database's own text after a Chinese lead.
std::optional<QString> RunConsoleStatement(JetDb& db, const QString& text);

} // namespace orv
