#include "postmgmt/SqlConsole.h"

namespace orv {

namespace {

// True when a ";" stands outside quotes and brackets.
bool holdsSeparator(const QString& sql) {
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '[') {
            quote = ']';
        } else if (c == ';') {
            return true;
        }
    }
    return false;
}

// The statement without the comments and blanks that may stand before it.
QString withoutLeadingComments(QString sql) {
    for (;;) {
        sql = sql.trimmed();
        if (sql.startsWith(QLatin1String("--"))) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'));
            sql = end < 0 ? QString() : sql.mid(end + 1);
        } else if (sql.startsWith(QLatin1String("/*"))) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), 2);
            sql = end < 0 ? QString() : sql.mid(end + 2);
        } else {
            return sql;
        }
    }
}

} // namespace

std::optional<QString> RunConsoleStatement(JetDb& db, const QString& text) {
    QString sql = text.trimmed();
    while (sql.endsWith(';'))
        sql = sql.chopped(1).trimmed();
    if (withoutLeadingComments(sql).isEmpty())
        return std::nullopt;
    if (holdsSeparator(sql))
        return QStringLiteral("一次只能执行一条SQL语句！请去掉分号后面的语句。");
    // Each statement is saved on its own, and the connection is the whole
    // program's: what it attaches or sets would hold for every window.
    switch (db.reachOf(sql)) {
    case JetDb::Reach::Transaction:
        return QStringLiteral("这里不能执行开始或结束事务的语句（BEGIN、COMMIT、ROLLBACK等）！每条语句执行后都会立即保存。");
    case JetDb::Reach::Connection:
        return QStringLiteral("这里不能执行改变数据库连接的语句（ATTACH、DETACH、设置参数的PRAGMA等），"
                              "它们会影响整个程序！只读的PRAGMA（如pragma table_info(bjkb)）可以执行。");
    case JetDb::Reach::Rows:
        break;
    }
    std::optional<QString> failure;
    try {
        db.exec(sql);
    } catch (const DbError& e) {
        failure = QStringLiteral("SQL语句执行失败！\n") + e.message();
    }
    if (db.insideTransaction()) {
        db.rollbackAll();
        return QStringLiteral("这条语句之后还有没有结束的事务，已全部撤销（回滚），它的改动没有保存！");
    }
    return failure;
}

} // namespace orv
