#pragma once
#include <QString>

namespace orv {

// The Jet SQL forms the program uses, turned into SQLite.
struct TranslatedSql {
    enum Kind { Plain, SelectInto };
    Kind kind = Plain;
    QString sql;        // Plain: the statement; SelectInto: the SELECT without INTO
    QString intoTable;  // SelectInto only
};

TranslatedSql translateJetSql(const QString& jet);

} // namespace orv
