#pragma once
#include <QString>

namespace orv::DatabaseFiles {
// Makes a database file holding every lasting table, empty. Fails (throws
// DbError) when the file exists already: user data is never overwritten.
void createSchoolDatabase(const QString& path);
// Makes the demonstration database: every lasting table, `admin` with one
// row, and the complete demonstration school.
void createDemoDatabase(const QString& path);
// Makes whichever of pk.mdb and orvane.mdb the folder lacks; returns the
// names of the files made.
QStringList createMissing(const QString& folder);
} // namespace orv::DatabaseFiles
