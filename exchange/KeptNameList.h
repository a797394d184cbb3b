#pragma once
#include "core/ExportProgress.h"
#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace orv {

class JetDb;

// Rebuilds a list of names (`bjgl` by `bjm`, `jsgl` by `jsm`) to hold
// `names`, keeping what an import's sheet does not carry: a name the list
// held keeps its place and its other columns (`kept`: a class's head teacher,
// a teacher's sex, their dates); a new name goes right after the name that the
// school's name order puts just before it (first when none), so a list in
// school order stays so. Names compare as the database compares them; the
// spelling is the imported one. Runs inside the caller's transaction.
// Returns the names in the order written.
QStringList rebuildKeptNameList(JetDb& db, const QString& table, const QString& column, const QStringList& kept,
                         const QStringList& names, const ExportProgress& view);

// `teachers`, then each teacher `jsgl` lists beyond them whom `keeps`
// accepts, in the list's order: a sheet shows only who teaches, so a listed
// teacher it cannot show stays listed. Names compare as the database
// compares them; a blank name or a marker is never kept.
QStringList withListedTeachers(JetDb& db, QStringList teachers, const std::function<bool(const QString&)>& keeps);

// One key for a row's values as the database compares them.
QString heldKey(const QVariantList& values);
// The rows `table` held before an import replaces it, by the heldKey of
// `columns`: the Id of the first row with each key (nothing when the table is
// missing), so what stays can keep its place.
QHash<QString, qint64> heldIds(JetDb& db, const QString& table, const QString& columns);

} // namespace orv
