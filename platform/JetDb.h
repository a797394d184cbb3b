#pragma once
#include "platform/DbError.h"
#include "platform/Recordset.h"
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <memory>

class QSqlError;
class QSqlQuery;

namespace orv {

struct JetConnection;
class SqliteStatement;

// A connection to one database file that speaks the program's Jet SQL.
// Connections are kept per thread and file and reused; statements are
// prepared once and reused. Values are always bound as parameters ('?').
class JetDb {
public:
    // Opens (or reuses) the connection to an existing database file.
    // Throws DbError naming the file when it is missing or not a database.
    explicit JetDb(const QString& filePath);
    // From a connection tail "<folder>/pk.mdb;" (the trailing ';' is optional).
    static JetDb fromConn(const QString& conn);
    static QString pathFromConn(const QString& conn);

    QString filePath() const { return m_path; }

    // Runs a statement; returns the number of rows it changed.
    int exec(const QString& sql, const QVariantList& params = {});
    // Runs a query and reads all its rows (a static record set).
    Recordset query(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or an invalid QVariant when there is none.
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    // What a statement typed by the clerk does beyond reading and writing
    // rows of the file, as SQLite sees it while preparing the statement, which
    // is refused at the first such step (nothing runs): it holds no statement
    // (only blanks, comments and semicolons); another statement follows where
    // SQLite ends it (more than blanks and comments are left); it opens or
    // ends a transaction; it changes the connection the whole program shares
    // (attach, detach, a pragma that sets a value); once prepared, its program
    // creates a table, view, trigger or index on the connection (its temporary
    // schema) rather than in the file, however it is spelt, which would hide
    // the file's table of that name from every window or act on the file's
    // tables unseen; it writes a copy of the file elsewhere (VACUUM INTO, to
    // whatever path it names). A statement that does not prepare for another
    // fault counts as Rows; running it reports that fault.
    enum class Reach { Rows, Nothing, Several, Transaction, Connection, Temporary, Copy, Extension };
    Reach reachOf(const QString& sql);

    bool tableExists(const QString& table);
    QStringList columns(const QString& table);
    // A column as the file declares it: its type as written and the
    // collation its text compares by ("BINARY" when none is named).
    struct ColumnForm {
        QString name, type, collation;
    };
    QList<ColumnForm> columnForms(const QString& table);

    // Transactions nest: inner levels become savepoints.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const;
    // SQLite's own view: also a transaction begun by hand-typed SQL.
    bool insideTransaction() const;
    // Rolls back whatever transaction the connection holds, ours or typed.
    void rollbackAll();
    // True while any connection of this thread is inside a transaction.
    static bool transactionOpenOnThisThread();

    QSqlDatabase database() const;

    // A mark that moves whenever the file's rows or tables change, through
    // this connection or another one: two equal marks mean nothing changed.
    QString changeMark();
    // Rows inserted, changed or deleted through this thread's connection so
    // far: a counter read without a statement, for code that keeps what it
    // read and must notice any write made since (its own included).
    qint64 changesMade();

    // Closes this thread's connection to a file (or every file), so the file
    // can be copied or replaced. Later use reopens it.
    static void close(const QString& filePath);
    static void closeAll();

private:
    SqliteStatement& prepared(const QString& sqliteSql);
    void run(SqliteStatement& st, const QString& sql, const QVariantList& params);
    int selectInto(const QString& table, const QString& select, const QVariantList& params);
    // The Jet forms that fill a table put the select in brackets of their
    // own; it must be one whole select, or a bracket of its own would close
    // ours early and leave a second statement behind it, which the driver
    // refuses with no reason ("not an error"). Throws the database's own
    // text for the select as it was typed.
    void requireWholeSelect(const QString& select);
    // "insert into T (<the select's column names>) <select>".
    QString insertByName(const QString& table, const QString& select);
    // The database's message, with the file named when a table is missing.
    QString failureText(const QSqlError& e) const;
    QString withFile(const QString& message) const;
    JetConnection& conn() const;

    QString m_path;
    std::shared_ptr<JetConnection> m_conn;
};

// Scope guard: rolls back unless commit() was called.
class Transaction {
public:
    explicit Transaction(JetDb& db) : m_db(db) { m_db.begin(); }
    ~Transaction() {
        if (!m_done) {
            try { m_db.rollback(); } catch (...) {}
        }
    }
    // A failed commit has rolled its level back already.
    void commit() {
        m_done = true;
        m_db.commit();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    JetDb& m_db;
    bool m_done = false;
};

} // namespace orv
