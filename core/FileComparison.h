#pragma once
#include "platform/JetDb.h"
#include <QStringList>

namespace orv {

// The program's own tables compare their text without letter case (the NOCASE
// collation its statements declare), and every query, merge and table a run
// rebuilds relies on it. A file made elsewhere (a conversion script's, with
// plain `text` columns) compares byte for byte, so "Tom" and "tom" would be
// two teachers in one table and one in the next.

// The program's tables (the lasting ones and `admin`) whose text columns do
// not compare as the program's do.
QStringList TablesComparingByBytes(JetDb& db);

// Brings such a file to the program's comparison, in one transaction: names
// of classes, teachers and courses that differ in letter case alone first become one
// spelling (NameForms::mendCaseTwins), then each such table is made again by
// the program's own statement (columns the program does not know kept, their
// text compared as the program's), its rows copied and its indexes made.
// Returns what the clerk must be told of names that met; empty otherwise and
// when the file compares as the program's already.
QString BringToProgramComparison(JetDb& db);

} // namespace orv
