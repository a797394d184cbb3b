#pragma once
struct sqlite3;

namespace orv {
// Registers the Jet string and number functions the program's SQL uses
// (mid, left, right, len, val, int, cstr, ucase, lcase) on a SQLite handle,
// and makes its NOCASE collation and LIKE fold letter case as compareText()
// does.
void registerJetFunctions(sqlite3* db);
// Everything a connection of the program has: those functions and the
// collations NOCASE and PINYIN. A raw handle that reads the program's tables
// or checks their indexes needs them too.
void registerProgramSql(sqlite3* db);
}
