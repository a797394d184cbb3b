#pragma once
#include <QDateTime>
#include <QString>

namespace orv::DatabaseCopy {

// "本校数据" for the school database file, else "演示数据".
QString databaseWord(const QString& databasePath);

// Why `chosen` cannot be copied to or from: an empty name, a folder, or the
// open database file itself (a copy onto itself would truncate it). Empty
// when it can.
QString refusal(const QString& chosen);

// "导出": after the questions, a consistent copy of the open database into
// `chosen` (written beside it, then renamed into place). Shows the outcome;
// true when the copy was written.
bool exportTo(const QString& chosen);

// "导入": after the question (naming the school `chosen` holds where it is
// not the open one, and the marks that go: RestoreQuestion), checks that
// `chosen` is a database of ours,
// keeps a safety copy of the open database in the program folder under
// BackupName (suffixed when the name is taken), then replaces the open
// database by `chosen` with every connection let go. Refused while a
// transaction is open. Over the demonstration database the log-in users stay.
// Any failure leaves the database as it was and says why.
bool importFrom(const QString& chosen, const QDateTime& now = QDateTime::currentDateTime());

} // namespace orv::DatabaseCopy
