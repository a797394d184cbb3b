#include "platform/JetDb.h"
#include "platform/JetFunctions.h"
#include "platform/JetSql.h"
#include "platform/NameOrder.h"
#include "platform/SqliteStatement.h"
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <map>
#include <sqlite3.h>

namespace orv {

struct JetConnection {
    QString name;
    QSqlDatabase db;
    int depth = 0;
    bool closed = false;
    QHash<QString, std::shared_ptr<SqliteStatement>> statements;
    // "insert into T select ..." texts with T's column list filled in, and
    // the schema version they were made for.
    QHash<QString, std::pair<int, QString>> namedInserts;

    // Prepared statements and filled-in column lists depend on the tables.
    void schemaChanged() {
        statements.clear();
        namedInserts.clear();
    }
};

namespace {

// Distinct SQL texts are few because values are bound; the cap only guards
// against a session of hand-typed console statements.
constexpr int kStatementCacheCap = 400;

thread_local std::map<QString, std::shared_ptr<JetConnection>> t_connections;

// Every database operation opens its JetDb from the same few paths, and
// resolving one asks the file system about each folder on the way; an
// existing file's resolved path is kept for the thread.
QString canonical(const QString& path) {
    thread_local QHash<QString, QString> resolved;
    if (const auto it = resolved.constFind(path); it != resolved.cend())
        return *it;
    const QFileInfo fi(path);
    if (!fi.exists())
        return fi.absoluteFilePath();
    const QString real = fi.canonicalFilePath();
    if (resolved.size() > 64)
        resolved.clear();
    resolved.insert(path, real);
    return real;
}

QString errorText(const QSqlError& e) {
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.driverText();
    return t.isEmpty() ? e.text() : t;
}

// The order of names for a person to read, as SQL's "collate PINYIN".
int pinyinCompare(void*, int leftBytes, const void* left, int rightBytes, const void* right) {
    return compareNames(QString::fromUtf16(static_cast<const char16_t*>(left), leftBytes / 2),
                        QString::fromUtf16(static_cast<const char16_t*>(right), rightBytes / 2));
}

bool lacksWritePermission(const QString& path) {
    const QFileInfo file(path);
    return !file.isWritable() || !QFileInfo(file.absolutePath()).isWritable();
}

// A Chinese sentence naming the file for the failures a clerk meets, ahead of
// the database's own text; other failures keep that text alone.
QString explained(const QString& path, const QSqlError& e) {
    const QString text = errorText(e);
    bool numeric = false;
    const int primary = e.nativeErrorCode().toInt(&numeric) & 0xff;
    const auto is = [&](int code, const char* words) {
        return (numeric && primary == code) || text.contains(QLatin1String(words), Qt::CaseInsensitive);
    };
    QString lead;
    // A connection told to only read fails the same way: permissions are named only when they are the cause.
    if (is(SQLITE_READONLY, "readonly database") && lacksWritePermission(path))
        lead = QStringLiteral("数据库文件 %1 是只读的，不能写入（文件或所在文件夹没有写入权限）。");
    else if (is(SQLITE_NOTADB, "not a database"))
        lead = QStringLiteral("文件 %1 不是本系统的数据库文件。");
    else if (is(SQLITE_CORRUPT, "malformed"))
        lead = QStringLiteral("数据库文件 %1 已损坏，请用备份恢复。");
    else if (is(SQLITE_BUSY, "database is locked") || is(SQLITE_LOCKED, "table is locked"))
        lead = QStringLiteral("数据库文件 %1 正被其他程序占用，请稍后再试。");
    else if (is(SQLITE_FULL, "disk is full"))
        lead = QStringLiteral("磁盘已满，数据库文件 %1 无法写入。");
    else if (is(SQLITE_CANTOPEN, "unable to open"))
        lead = QStringLiteral("无法打开数据库文件 %1。");
    return lead.isEmpty() ? text : lead.arg(path) + QStringLiteral("（") + text + QStringLiteral("）");
}

sqlite3* handleOf(const QSqlDatabase& db) {
    const QVariant h = db.driver()->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(h.data());
    return nullptr;
}

// SQLite's own view, which also sees a transaction begun by hand-typed SQL
// and one that a failing statement ended by itself.
bool sqliteInTransaction(const JetConnection& c) {
    sqlite3* h = c.closed ? nullptr : handleOf(c.db);
    return h && !sqlite3_get_autocommit(h);
}

std::shared_ptr<JetConnection> openConnection(const QString& path) {
    auto it = t_connections.find(path);
    if (it != t_connections.end() && !it->second->closed)
        return it->second;

    if (!QFileInfo(path).isFile())
        throw DbError(QStringLiteral("数据库文件不存在：%1").arg(path));

    static std::atomic<int> serial{0};
    auto c = std::make_shared<JetConnection>();
    c->name = QStringLiteral("orv-%1-%2").arg(quintptr(QThread::currentThreadId())).arg(++serial);
    c->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c->name);
    c->db.setDatabaseName(path);
    c->db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    auto fail = [&](const QSqlError& why) {
        const QString text = explained(path, why);
        c->db = QSqlDatabase();
        QSqlDatabase::removeDatabase(c->name);
        throw DbError(text.contains(path) ? text : QStringLiteral("无法打开数据库文件 %1：%2").arg(path, text));
    };
    if (!c->db.open())
        fail(c->db.lastError());
    {
        QSqlQuery probe(c->db);
        if (!probe.exec(QStringLiteral("select count(*) from sqlite_master")))
            fail(probe.lastError());
        // A rollback journal: every commit lands in the file itself, so the
        // file alone is the whole database whenever no transaction is open (a
        // clerk copies it while the program runs), no side files stay next to
        // it, and a file in a read-only folder opens for reading. A file left
        // in WAL mode by an older build is turned back when it can be written.
        probe.exec(QStringLiteral("pragma journal_mode=DELETE"));
    }
    if (sqlite3* handle = handleOf(c->db))
        registerProgramSql(handle);
    t_connections[path] = c;
    return c;
}

void shutConnection(JetConnection& c) {
    if (c.closed)
        return;
    c.schemaChanged();
    c.db.close();
    c.db = QSqlDatabase();
    QSqlDatabase::removeDatabase(c.name);
    c.closed = true;
    c.depth = 0;
}

} // namespace

void registerProgramSql(sqlite3* db) {
    registerJetFunctions(db);
    sqlite3_create_collation_v2(db, kNameCollation, SQLITE_UTF16_ALIGNED, nullptr, pinyinCompare, nullptr);
}

JetDb::JetDb(const QString& filePath)
    : m_path(canonical(filePath)), m_conn(openConnection(m_path)) {}

QString JetDb::pathFromConn(const QString& conn) {
    QString p = conn.trimmed();
    if (p.endsWith(QLatin1Char(';')))
        p.chop(1);
    return p;
}

JetDb JetDb::fromConn(const QString& conn) { return JetDb(pathFromConn(conn)); }

JetConnection& JetDb::conn() const {
    if (m_conn->closed)
        const_cast<JetDb*>(this)->m_conn = openConnection(m_path);
    return *m_conn;
}

QSqlDatabase JetDb::database() const { return conn().db; }

qint64 JetDb::changesMade() {
    sqlite3* handle = handleOf(conn().db);
    return handle ? sqlite3_total_changes64(handle) : -1;
}

QString JetDb::changeMark() {
    const qint64 ownChanges = changesMade();
    // Row changes of this connection, commits of others, and schema changes
    // (a table dropped and made again) of anyone.
    return QStringLiteral("%1/%2/%3").arg(ownChanges)
        .arg(scalar(QStringLiteral("pragma data_version")).toLongLong())
        .arg(scalar(QStringLiteral("pragma schema_version")).toLongLong());
}

SqliteStatement& JetDb::prepared(const QString& sqliteSql) {
    JetConnection& c = conn();
    auto it = c.statements.find(sqliteSql);
    if (it != c.statements.end())
        return **it;
    if (c.statements.size() >= kStatementCacheCap)
        c.schemaChanged();
    sqlite3* handle = handleOf(c.db);
    if (!handle)
        throw DbError(withFile(QStringLiteral("数据库没有打开")));
    auto st = std::make_shared<SqliteStatement>(handle, sqliteSql);
    if (!st->ok())
        throw DbError(failureText(st->error()));
    c.statements.insert(sqliteSql, st);
    return *st;
}

void JetDb::run(SqliteStatement& st, const QString& sql, const QVariantList& params) {
    if (!st.run(params)) {
        const QString msg = failureText(st.error());
        // A failed statement may have been prepared against an older schema.
        conn().statements.remove(sql);
        throw DbError(msg);
    }
}

namespace {

// "create", "drop" or "alter" as the statement's first word.
bool isSchemaStatement(const QString& sql) {
    const QStringView text = QStringView(sql).trimmed();
    for (const QLatin1String word : {QLatin1String("create"), QLatin1String("drop"), QLatin1String("alter")})
        if (text.startsWith(word, Qt::CaseInsensitive)
            && (text.size() == word.size() || !(text[word.size()].isLetterOrNumber() || text[word.size()] == u'_')))
            return true;
    return false;
}

// The same few statements run thousands of times in a scheduler run; their
// translation is a pure function of the text, so it is remembered.
TranslatedSql translated(const QString& sql) {
    thread_local QHash<QString, TranslatedSql> memo;
    auto it = memo.constFind(sql);
    if (it != memo.constEnd())
        return *it;
    if (memo.size() >= kStatementCacheCap)
        memo.clear();
    return *memo.insert(sql, translateJetSql(sql));
}
} // namespace

int JetDb::exec(const QString& sql, const QVariantList& params) {
    TranslatedSql t = translated(sql);
    if (t.kind == TranslatedSql::SelectInto)
        return selectInto(t.intoTable, t.sql, params);
    if (t.kind == TranslatedSql::InsertSelectByName)
        t.sql = insertByName(t.intoTable, t.sql);
    // Schema statements are not cached: they run once and change what others see.
    if (isSchemaStatement(t.sql)) {
        sqlite3* handle = handleOf(conn().db);
        if (!handle)
            throw DbError(withFile(QStringLiteral("数据库没有打开")));
        SqliteStatement st(handle, t.sql);
        if (!st.ok() || !st.run({}))
            throw DbError(failureText(st.error()));
        conn().schemaChanged();
        return 0;
    }
    SqliteStatement& st = prepared(t.sql);
    run(st, t.sql, params);
    return st.changes();
}

Recordset JetDb::query(const QString& sql, const QVariantList& params) {
    const TranslatedSql t = translated(sql);
    if (t.kind != TranslatedSql::Plain) {
        exec(sql, params);
        return {};
    }
    SqliteStatement& st = prepared(t.sql);
    run(st, t.sql, params);
    return Recordset(st.columns(), std::move(st.rows()));
}

QVariant JetDb::scalar(const QString& sql, const QVariantList& params) {
    Recordset rs = query(sql, params);
    return rs.isEmpty() ? QVariant() : rs.row(0).value(0);
}

int JetDb::selectInto(const QString& table, const QString& select, const QVariantList& params) {
    requireWholeSelect(select);
    // One savepoint: a failed fill leaves no half-made table behind.
    Transaction tx(*this);
    const QString probe = QStringLiteral("temp.orv_into_probe");
    exec(QStringLiteral("drop table if exists ") + probe);
    auto run = [&](const QString& sql) {
        QSqlQuery q(conn().db);
        if (!q.prepare(sql))
            throw DbError(failureText(q.lastError()));
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, params[i]);
        if (!q.exec())
            throw DbError(failureText(q.lastError()));
        return q.numRowsAffected();
    };
    // The first row tells the types of computed columns, which SQLite leaves untyped.
    // The select may end in a line comment: the closing bracket stands on a line of its own.
    run(QStringLiteral("create table %1 as select * from (%2\n) limit 1").arg(probe, select));
    const Recordset info = query(QStringLiteral("pragma temp.table_info(orv_into_probe)"));
    const Recordset first = query(QStringLiteral("select * from ") + probe);
    QStringList defs;
    for (int r = 0; r < info.recordCount(); ++r) {
        const QString name = info.at(r, QStringLiteral("name")).toString();
        QString type = info.at(r, QStringLiteral("type")).toString().toUpper();
        // A value of unknown type (an empty source, a NULL first value) gives
        // a column that keeps what later rows bring, numbers as numbers.
        bool known = !type.isEmpty();
        if (!known && !first.isEmpty()) {
            const QVariant v = first.row(0).value(r);
            known = !v.isNull();
            if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                type = QStringLiteral("INTEGER");
            else if (v.typeId() == QMetaType::Double)
                type = QStringLiteral("REAL");
        }
        QString def = QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        if (type == QLatin1String("INT"))
            type = QStringLiteral("INTEGER");
        // Text compares as the other text columns.
        if (!known)
            def += QStringLiteral(" COLLATE NOCASE");
        else if (type.isEmpty() || type == QLatin1String("TEXT"))
            def += QStringLiteral(" TEXT COLLATE NOCASE");
        else
            def += QLatin1Char(' ') + type;
        defs << def;
    }
    exec(QStringLiteral("drop table ") + probe);
    exec(QStringLiteral("create table %1 (%2)").arg(table, defs.join(QLatin1Char(','))));
    const int n = run(QStringLiteral("insert into %1 %2").arg(table, select));
    tx.commit();
    return n;
}

QString JetDb::insertByName(const QString& table, const QString& select) {
    JetConnection& c = conn();
    const QString key = table + QLatin1Char('\n') + select;
    // Another connection may have changed the tables since the list was made.
    const int version = scalar(QStringLiteral("pragma schema_version")).toInt();
    if (auto it = c.namedInserts.constFind(key); it != c.namedInserts.cend() && it->first == version)
        return it->second;
    // The select's result names.
    sqlite3* handle = handleOf(c.db);
    if (!handle)
        throw DbError(QStringLiteral("数据库连接不可用：%1").arg(m_path));
    requireWholeSelect(select);
    // Running it (without rows) makes SQLite notice a schema changed by
    // another connection and prepare it again, so the names are current.
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = QStringLiteral("select * from (%1\n) limit 0").arg(select).toUtf8();
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK
        || sqlite3_step(stmt) != SQLITE_DONE) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(stmt);
        throw DbError(withFile(msg));
    }
    QStringList names;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i)
        names << QLatin1Char('"') + QString::fromUtf8(sqlite3_column_name(stmt, i)).replace(QLatin1Char('"'), QStringLiteral("\"\""))
                     + QLatin1Char('"');
    sqlite3_finalize(stmt);
    const QString full = QStringLiteral("insert into %1 (%2) %3").arg(table, names.join(QLatin1Char(',')), select);
    c.namedInserts.insert(key, {version, full});
    return full;
}

void JetDb::requireWholeSelect(const QString& select) {
    sqlite3* handle = handleOf(conn().db);
    if (!handle)
        throw DbError(QStringLiteral("数据库连接不可用：%1").arg(m_path));
    const QByteArray text = select.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &stmt, nullptr);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK)
        throw DbError(withFile(QString::fromUtf8(sqlite3_errmsg(handle))));
}

QString JetDb::withFile(const QString& message) const {
    // A missing table is a fault of the file, so the file is named.
    static const QRegularExpression noTable(QStringLiteral("^no such table: *(\\S+)"));
    const auto m = noTable.match(message);
    if (!m.hasMatch())
        return message;
    return QStringLiteral("数据库文件 %1 中没有数据表 %2（%3）").arg(m_path, m.captured(1), message);
}

QString JetDb::failureText(const QSqlError& e) const { return withFile(explained(m_path, e)); }

namespace {

// Pragmas that only read, though they take an argument.
bool readingPragma(const char* name) {
    static const QStringList reading{QStringLiteral("table_info"), QStringLiteral("table_xinfo"),
                                     QStringLiteral("index_info"), QStringLiteral("index_xinfo"),
                                     QStringLiteral("index_list"), QStringLiteral("foreign_key_list"),
                                     QStringLiteral("foreign_key_check"), QStringLiteral("integrity_check"),
                                     QStringLiteral("quick_check")};
    return reading.contains(QString::fromUtf8(name), Qt::CaseInsensitive);
}

// Denies what it finds: a pragma takes effect while it is being prepared.
int judgeAction(void* out, int action, const char* name, const char* argument, const char*, const char*) {
    JetDb::Reach& reach = *static_cast<JetDb::Reach*>(out);
    if (action == SQLITE_TRANSACTION || action == SQLITE_SAVEPOINT)
        reach = JetDb::Reach::Transaction;
    else if (action == SQLITE_ATTACH || action == SQLITE_DETACH
             || (action == SQLITE_PRAGMA && argument && !readingPragma(name)))
        reach = JetDb::Reach::Connection;
    else if (action == SQLITE_FUNCTION && argument && qstricmp(argument, "load_extension") == 0)
        reach = JetDb::Reach::Extension; // would load outside code into the program
    else
        return SQLITE_OK;
    return SQLITE_DENY;
}

// True when the prepared statement, run, would make a table, view, trigger
// or index in the connection's temporary schema. That is decided from the
// program SQLite compiled, not from the names it hands the authorizer while
// preparing (a trigger named "temp.x" on a table of the file is reported as
// made in "main"): whatever the spelling, making something there adds a row
// to that schema's own table, the b-tree on page 1 of database 1.
bool createsOnConnection(sqlite3* handle, sqlite3_stmt* stmt) {
    constexpr int kTemporaryDatabase = 1, kSchemaTablePage = 1;
    if (sqlite3_stmt_isexplain(stmt))
        return false; // it only lists a program
    const QByteArray explain = QByteArrayLiteral("explain ") + sqlite3_sql(stmt);
    sqlite3_stmt* program = nullptr;
    bool creates = false;
    if (sqlite3_prepare_v2(handle, explain.constData(), int(explain.size()), &program, nullptr) == SQLITE_OK
        && program) {
        // The program's rows: addr, opcode, p1, p2, p3, ...
        QList<int> schemaCursors;
        while (!creates && sqlite3_step(program) == SQLITE_ROW) {
            const char* op = reinterpret_cast<const char*>(sqlite3_column_text(program, 1));
            const int p1 = sqlite3_column_int(program, 2);
            if (qstrcmp(op, "OpenWrite") == 0 && sqlite3_column_int(program, 3) == kSchemaTablePage
                && sqlite3_column_int(program, 4) == kTemporaryDatabase)
                schemaCursors << p1;
            else if (qstrcmp(op, "NewRowid") == 0 && schemaCursors.contains(p1))
                creates = true;
        }
    }
    sqlite3_finalize(program);
    return creates;
}

// True when the prepared statement is VACUUM INTO: it writes a copy of the
// whole file wherever the text names (its program's Vacuum step has a register
// for the file name in p2; a plain VACUUM has none).
bool copiesToFile(sqlite3* handle, sqlite3_stmt* stmt) {
    if (sqlite3_stmt_isexplain(stmt))
        return false;
    const QByteArray explain = QByteArrayLiteral("explain ") + sqlite3_sql(stmt);
    sqlite3_stmt* program = nullptr;
    bool copies = false;
    if (sqlite3_prepare_v2(handle, explain.constData(), int(explain.size()), &program, nullptr) == SQLITE_OK
        && program) {
        while (!copies && sqlite3_step(program) == SQLITE_ROW)
            copies = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(program, 1)), "Vacuum") == 0
                     && sqlite3_column_int(program, 3) != 0;
    }
    sqlite3_finalize(program);
    return copies;
}

int denyAll(void*, int, const char*, const char*, const char*, const char*) { return SQLITE_DENY; }

// True when what SQLite left after a statement holds no other statement:
// blanks, comments and semicolons only. Nothing in it may take effect.
bool holdsNoStatement(sqlite3* handle, const char* from, const char* end) {
    if (from >= end)
        return true;
    sqlite3_set_authorizer(handle, denyAll, nullptr);
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(handle, from, int(end - from), &stmt, nullptr);
    const bool none = rc == SQLITE_OK && !stmt;
    sqlite3_finalize(stmt);
    return none;
}

} // namespace

JetDb::Reach JetDb::reachOf(const QString& sql) {
    const TranslatedSql t = translated(sql);
    sqlite3* handle = handleOf(conn().db);
    if (!handle)
        return Reach::Rows;
    // The Jet forms that fill a table are judged as the statement they make.
    QString statement = t.sql;
    if (t.kind == TranslatedSql::SelectInto)
        statement = QStringLiteral("create table %1 as %2").arg(t.intoTable, t.sql);
    else if (t.kind == TranslatedSql::InsertSelectByName)
        statement = QStringLiteral("insert into %1 %2").arg(t.intoTable, t.sql);
    const QByteArray text = statement.toUtf8();
    Reach reach = Reach::Rows;
    sqlite3_set_authorizer(handle, judgeAction, &reach);
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &stmt, &tail);
    const bool prepared = rc == SQLITE_OK && stmt;
    if (prepared && reach == Reach::Rows && createsOnConnection(handle, stmt))
        reach = Reach::Temporary;
    if (prepared && reach == Reach::Rows && copiesToFile(handle, stmt))
        reach = Reach::Copy;
    sqlite3_finalize(stmt);
    if (rc == SQLITE_OK && !stmt)
        reach = Reach::Nothing;
    else if (prepared && !holdsNoStatement(handle, tail, text.constData() + text.size()))
        reach = Reach::Several;
    sqlite3_set_authorizer(handle, nullptr, nullptr);
    return reach;
}

bool JetDb::tableExists(const QString& table) {
    return query(QStringLiteral("select 1 from sqlite_master where type='table' and name=? collate nocase"),
                 {table}).recordCount() > 0;
}

QStringList JetDb::columns(const QString& table) {
    QStringList out;
    const QSqlRecord rec = conn().db.record(table);
    for (int i = 0; i < rec.count(); ++i)
        out << rec.fieldName(i);
    return out;
}

QList<JetDb::ColumnForm> JetDb::columnForms(const QString& table) {
    QList<ColumnForm> out;
    sqlite3* handle = handleOf(conn().db);
    if (!handle)
        throw DbError(withFile(QStringLiteral("数据库没有打开")));
    const QByteArray t = table.toUtf8();
    for (const QString& column : columns(table)) {
        const QByteArray c = column.toUtf8();
        const char *type = nullptr, *collation = nullptr;
        if (sqlite3_table_column_metadata(handle, "main", t.constData(), c.constData(), &type, &collation, nullptr,
                                          nullptr, nullptr)
            != SQLITE_OK)
            throw DbError(withFile(QString::fromUtf8(sqlite3_errmsg(handle))));
        out.append({column, QString::fromUtf8(type ? type : ""), QString::fromUtf8(collation ? collation : "BINARY")});
    }
    return out;
}

void JetDb::begin() {
    JetConnection& c = conn();
    exec(c.depth == 0 ? QStringLiteral("begin immediate")
                      : QStringLiteral("savepoint orv_sp%1").arg(c.depth));
    ++c.depth;
}

void JetDb::commit() {
    JetConnection& c = conn();
    if (c.depth <= 0)
        return;
    const int level = c.depth - 1;
    try {
        exec(level == 0 ? QStringLiteral("commit") : QStringLiteral("release orv_sp%1").arg(level));
    } catch (const DbError&) {
        // A commit that fails (busy, disk full, a deferred constraint) may
        // leave the transaction open: undo this level so the connection stays
        // usable; the caller gets the commit's error.
        try {
            rollback();
        } catch (const DbError&) {
        }
        c.depth = sqliteInTransaction(c) ? level : 0;
        throw;
    }
    c.depth = level;
}

void JetDb::rollback() {
    JetConnection& c = conn();
    if (c.depth <= 0)
        return;
    const int level = c.depth - 1;
    try {
        if (level == 0) {
            exec(QStringLiteral("rollback"));
        } else {
            exec(QStringLiteral("rollback to orv_sp%1").arg(level));
            exec(QStringLiteral("release orv_sp%1").arg(level));
        }
    } catch (const DbError&) {
        c.depth = sqliteInTransaction(c) ? level : 0;
        throw;
    }
    c.depth = level;
}

bool JetDb::transactionOpenOnThisThread() {
    for (const auto& [path, c] : t_connections)
        if (c->depth > 0 || sqliteInTransaction(*c))
            return true;
    return false;
}

int JetDb::transactionDepth() const { return conn().depth; }

bool JetDb::insideTransaction() const { return sqliteInTransaction(conn()); }

void JetDb::rollbackAll() {
    JetConnection& c = conn();
    if (sqliteInTransaction(c)) {
        QSqlQuery q(c.db);
        if (!q.exec(QStringLiteral("rollback")))
            throw DbError(failureText(q.lastError()));
    }
    c.depth = 0;
}

void JetDb::close(const QString& filePath) {
    auto it = t_connections.find(canonical(filePath));
    if (it == t_connections.end())
        return;
    shutConnection(*it->second);
    t_connections.erase(it);
}

void JetDb::closeAll() {
    for (auto& [path, c] : t_connections)
        shutConnection(*c);
    t_connections.clear();
}

} // namespace orv
