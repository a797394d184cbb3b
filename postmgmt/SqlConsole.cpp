#include "postmgmt/SqlConsole.h"
#include <QRegularExpression>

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

// Statements that open or close a transaction, or change how the file keeps
// its journal: each console statement is saved on its own, and the file alone
// must hold every committed change.
bool controlsTransactions(const QString& sql) {
    static const QRegularExpression re(
        QStringLiteral(R"(^(begin|commit|end|rollback|savepoint|release)\b|^pragma\s+("?\w+"?\s*\.\s*)?"?journal_mode\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(withoutLeadingComments(sql)).hasMatch();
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
    if (controlsTransactions(sql))
        return QStringLiteral("这里不能执行开始或结束事务的语句（BEGIN、COMMIT、ROLLBACK等），也不能改变数据库的日志方式"
                              "（pragma journal_mode）！每条语句执行后都会立即保存。");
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
