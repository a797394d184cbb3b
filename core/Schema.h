#pragma once
#include "platform/JetDb.h"
#include <QStringList>

namespace orv::Schema {

// The lasting tables every database file holds, in creation order.
QStringList lastingTables();
// The Jet statement that makes a lasting table (or `admin`).
QString createStatement(const QString& table);
// Makes every lasting table that is missing; with `withAdmin`, also `admin`
// with its first row (jb 1, no user and no password).
void createMissing(JetDb& db, bool withAdmin);
// Lasting tables a file lacks.
QStringList missingTables(JetDb& db);

} // namespace orv::Schema
