/*
 * Finds program tables whose text columns compare byte for byte, and rebuilds them under the
 * program's NOCASE statements. TablesComparingByBytes checks the columns of each table that
 * exists. In one transaction, BringToProgramComparison first merges names that differ only in
 * case. It then remakes each listed table through a passing copy and restores its indexes.
 */
#include "core/FileComparison.h"
#include "core/NameForms.h"
#include "core/Schema.h"

namespace orv {

namespace {

QStringList programTables() { return Schema::lastingTables() << QStringLiteral("admin"); }

// Doubles any inner quote, so a"b becomes "a""b".
QString quoted(const QString& name) { return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); }

// A column that holds names or other text: one the program declares text,
// or one whose declared type gives text (or no) affinity.
bool holdsText(const JetDb::ColumnForm& c, const QStringList& programText) {
    // A column the program declares text counts whatever its declared type. Otherwise the declared
    // type decides: none, or one containing CHAR, CLOB or TEXT.
    if (programText.contains(c.name, Qt::CaseInsensitive))
        return true;
    const QString type = c.type.toUpper();
    return type.isEmpty() || type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB"))
           || type.contains(QLatin1String("TEXT"));
}

bool comparesByBytes(JetDb& db, const QString& table) {
    const QStringList programText = Schema::textColumns(table);
    for (const JetDb::ColumnForm& c : db.columnForms(table))
        if (holdsText(c, programText) && c.collation.compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) != 0)
            return true;
    return false;
}

// The table made again by the program's statement under a passing name, the
// file's other columns added, the rows copied, the old table dropped.
void remake(JetDb& db, const QString& table) {
    const QString passing = QStringLiteral("orv_remade_") + table;
    const QStringList programText = Schema::textColumns(table);
    // Drops a table already under the passing name, so the create that follows does not meet it.
    db.exec(QStringLiteral("drop table if exists ") + passing);
    db.exec(Schema::createStatementNamed(table, passing));
    const QStringList made = db.columns(passing);
    QStringList copied;
    for (const JetDb::ColumnForm& c : db.columnForms(table)) {
        // A file column the program's statement lacks is added with its declared type. A text one
        // gets NOCASE so it compares as the program's columns do.
        if (!made.contains(c.name, Qt::CaseInsensitive)) {
            QString def = quoted(c.name) + QLatin1Char(' ') + c.type;
            if (holdsText(c, programText))
                def += QStringLiteral(" COLLATE NOCASE");
            db.exec(QStringLiteral("alter table %1 add column %2").arg(passing, def));
        }
        // Every file column is copied, both those the statement made and those just added, so each
        // keeps its values.
        copied << quoted(c.name);
    }
    const QString columns = copied.join(QLatin1Char(','));
    // Rows go in by rowid, so they keep the order they had in the old table.
    db.exec(QStringLiteral("insert into %1 (%2) select %2 from %3 order by rowid").arg(passing, columns, table));
    db.exec(QStringLiteral("drop table ") + quoted(table));
    db.exec(QStringLiteral("alter table %1 rename to %2").arg(passing, table));
    // The old table's indexes went with the drop, so they are made again under the table's own
    // name.
    Schema::createIndexes(db, table);
}

} // namespace

QStringList TablesComparingByBytes(JetDb& db) {
    QStringList out;
    for (const QString& table : programTables())
        if (db.tableExists(table) && comparesByBytes(db, table))
            out << table;
    return out;
}

QString BringToProgramComparison(JetDb& db) {
    const QStringList tables = TablesComparingByBytes(db);
    if (tables.isEmpty())
        return {};
    Transaction tx(db);
    // Case twins become one spelling before any rows are copied into the NOCASE columns of the
    // remade tables.
    const QString told = NameForms::mendCaseTwins(db);
    for (const QString& table : tables)
        remake(db, table);
    tx.commit();
    return told;
}

} // namespace orv
