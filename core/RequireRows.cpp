/*
 * Answers whether a lasting table holds any row and, for the menu's guards, shows the given
 * message when it holds none. HasRows checks the name against Schema's list before putting it into
 * SQL. Both RequireRows overloads turn a database failure into a shown error and false; the second
 * opens the session's database first.
 */
#include "core/RequireRows.h"
#include "core/ErrorReport.h"
#include "core/Schema.h"
#include "core/Session.h"
#include "platform/Prompt.h"

namespace orv {

// An unknown name throws rather than reaching the formatted query.
bool HasRows(JetDb& db, const QString& table) {
    // Table names come only from the fixed list of lasting tables.
    if (!Schema::lastingTables().contains(table))
        throw DbError(QStringLiteral("未知的数据表：%1").arg(table));
    return db.scalar(QStringLiteral("select top 1 1 from %1").arg(table)).isValid();
}

bool RequireRows(JetDb& db, const QString& table, const QString& message) {
    try {
        if (HasRows(db, table))
            return true;
    } catch (const DbError& e) {
        reportDbError(e.message());
        return false;
    }
    Prompt::message(message, PromptIcon::Information, QStringLiteral("orvane"));
    return false;
}

bool RequireRows(const QString& table, const QString& message) {
    try {
        JetDb db = Session::db();
        return RequireRows(db, table, message);
    } catch (const DbError& e) {
        reportDbError(e.message());
        return false;
    }
}

} // namespace orv
