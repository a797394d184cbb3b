#pragma once
#include "platform/JetDb.h"
#include <QDateTime>
#include <QString>

namespace orv {

// The minute of a change, zero-padded "YYYYMMDDhhmm", so that the first
// eight digits always name exactly one day.
QString ChangeStamp(const QDateTime& when);

// Writes the change stamp into the teacher's `jsgl` rows (adding a row with
// only the name when the teacher has none and the roll has room, SchoolRoom) and into the class's `bjgl` rows
// (a missing class is not added). An empty name means no teacher or no
// class. A failure ends the stamping silently: the change itself stands and
// the caller goes on.
void logo(JetDb& db, const QString& jsm, const QString& bjm, const QDateTime& when = QDateTime::currentDateTime());
// The same on the database in use.
void logo(const QString& jsm, const QString& bjm);

} // namespace orv
