#pragma once
#include "platform/JetDb.h"
#include <QString>

namespace orv {

// Which database the program works on. `conn` is the program folder followed
// by "/pk.mdb;" (the school's data) or "/orvane.mdb;" (the demonstration
// school); every database operation opens its connection from it.
namespace Session {
QString programFolder();
// Tests point the program folder at a temporary folder.
void setProgramFolder(const QString& folder);

QString conn();
// Makes `conn` the database in use, mended first as every opened file is
// (MendOnOpening: one spelling of each class and teacher, no lock on a teacher's free row).
void setConn(const QString& conn);
QString schoolConn();
QString demoConn();
QString schoolDbPath();
QString demoDbPath();
bool isDemoDatabase();

// Makes the school database the one in use, with no message and no status text.
void useSchoolDatabase();

// A connection to the database in use.
JetDb db();
// A connection to the demonstration database, whatever `conn` holds.
JetDb demoDb();
} // namespace Session

} // namespace orv
