#pragma once
#include "platform/JetDb.h"
#include <QStringList>

namespace orv::Schema {

// The lasting tables every database file holds, in creation order.
QStringList lastingTables();
// The Jet statement that makes a lasting table (or `admin`).
QString createStatement(const QString& table);
// The same statement making the table under another name.
QString createStatementNamed(const QString& table, const QString& name);
// The text columns of a lasting table (or `admin`), as its statement names them.
QStringList textColumns(const QString& table);
// Makes a lasting table with its indexes.
void createTable(JetDb& db, const QString& table);
// Drops a lasting table (when present) and makes it afresh with its indexes.
// Whoever drops and makes `bjkb`, `jskb` or `rktmp` goes through here (or
// createIndexes after making it another way), so lookups keep their indexes.
void recreateTable(JetDb& db, const QString& table);
// Makes the indexes of a table that are missing (none for most tables).
void createIndexes(JetDb& db, const QString& table);
// The same for every table that has indexes (files made before they existed).
void createAllIndexes(JetDb& db);
// Makes every lasting table that is missing; with `withAdmin`, also `admin`
// with its first row (jb 1, no user and no password).
void createMissing(JetDb& db, bool withAdmin);
// Lasting tables a file lacks.
QStringList missingTables(JetDb& db);

} // namespace orv::Schema
