#pragma once
#include <QString>

namespace orv {

// The Jet SQL forms the program uses, turned into SQLite.
struct TranslatedSql {
    enum Kind {
        Plain,
        // select <list> into T from ...: `sql` is the SELECT without INTO.
        SelectInto,
        // insert into T select ... without a column list: Jet fills T's
        // columns by the names of the select's columns. `sql` is the SELECT;
        // the caller supplies the column list from the select's result names.
        InsertSelectByName,
    };
    Kind kind = Plain;
    QString sql;
    QString intoTable; // SelectInto and InsertSelectByName
};

TranslatedSql translateJetSql(const QString& jet);

} // namespace orv
