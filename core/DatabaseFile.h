#pragma once
#include <QDateTime>
#include "platform/DbError.h"
#include <QString>

namespace orv {

// The database file as a whole: its path, backup names, consistent copies and
// the replacement of the open file by a copy. Failures throw DbError with a
// text that names the file and the reason; the original file is then intact.

// The file to copy does not exist.
class FileMissing : public DbError {
public:
    using DbError::DbError;
};

// The open database file: `conn` without its ';'.
QString DatabaseFilePath();

// Year, month, day, hour, minute and second, each with its leading zeros
// (20261215085257 for 08:52:57), then ".bak"; "y" in front for the
// demonstration database. Two moments never share a name.
QString BackupName(const QDateTime& at, bool demo);

// `name` in `folder`, or when a file of that name exists the first free
// "<stem>-2.bak", "<stem>-3.bak", … (an automatic name never replaces a file).
QString UniqueFilePath(const QString& folder, const QString& name);

// A consistent copy of the database file `source` (what its committed
// transactions hold, journal included) to `dest`, written to a temporary file
// in dest's folder and renamed into place; an existing `dest` is replaced
// whole. The copy gets the permissions of `source`. `source` must not be the
// file `dest` names.
void FileCopyEx(const QString& source, const QString& dest);

// The school name a database file holds (its school settings), or empty
// when it holds none or cannot be read.
QString SchoolNameIn(const QString& file);

// Empty when `file` is a readable database holding every lasting table;
// otherwise why it is not one of ours.
QString NotOurDatabase(const QString& file);

// Replaces the database file `target` (open or not) by a copy of the database
// `source`: checks `source`, copies it beside `target`, lets every connection
// go (this thread's and the holders' of DatabaseReleaseHook), removes stale
// journal files, renames the copy over `target` and lets the holders reopen.
// `target` keeps its permissions. The new file is then mended as an opened
// one is (MendOnOpening).
void ReplaceDatabaseFile(const QString& source, const QString& target);

// Backs up the database in use into the program folder under a fresh
// BackupName; answers the file name (without folder) written.
QString BackUpDatabase(const QDateTime& at = QDateTime::currentDateTime());

} // namespace orv
