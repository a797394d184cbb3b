#pragma once
#include <QSqlError>
#include <QStringList>
#include <QVariant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace orv {

// A statement prepared once on a connection's handle and run many times.
// Values go in and come out as the Qt SQLite driver hands them over (a null
// QString or null QByteArray binds NULL, NULL reads as a null QString,
// integers as qlonglong, reals as double), without the driver's per-row
// bookkeeping, which costs more than the statement in the scheduler's many
// small lookups. Failures come back as the driver would report them.
class SqliteStatement {
public:
    // A statement that does not compile is not ok() and says why in error().
    SqliteStatement(sqlite3* db, const QString& sql);
    bool ok() const { return m_stmt != nullptr; }
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Binds the values in order and runs the statement to its end, keeping
    // every row. Answers false and sets error() when it fails; the statement
    // is ready to run again either way.
    bool run(const QVariantList& params);
    const QStringList& columns() const { return m_columns; }
    std::vector<QVariantList>& rows() { return m_rows; }
    // Rows the last insert, update or delete changed.
    int changes() const { return m_changes; }
    const QSqlError& error() const { return m_error; }

private:
    bool bind(const QVariantList& params);
    QSqlError failure(const char* what, int code) const;

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    QStringList m_columns;
    std::vector<QVariantList> m_rows;
    int m_changes = 0;
    QSqlError m_error;
};

} // namespace orv
