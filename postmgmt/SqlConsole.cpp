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

} // namespace

std::optional<QString> RunConsoleStatement(JetDb& db, const QString& text) {
    QString sql = text.trimmed();
    while (sql.endsWith(';'))
        sql = sql.chopped(1).trimmed();
    if (sql.isEmpty())
        return std::nullopt;
    if (holdsSeparator(sql))
        return QStringLiteral("一次只能执行一条SQL语句！请去掉分号后面的语句。");
    try {
        db.exec(sql);
    } catch (const DbError& e) {
        return e.message();
    }
    return std::nullopt;
}

} // namespace orv
