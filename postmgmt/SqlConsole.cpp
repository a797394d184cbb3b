/*
 * Classifies the clerk's statement with JetDb::reachOf. Every kind except Rows returns its refusal
 * text without running anything, and Nothing returns no text. A Rows statement runs through exec,
 * and any transaction it leaves open is rolled back.
 */
#include "postmgmt/SqlConsole.h"

namespace orv {

std::optional<QString> RunConsoleStatement(JetDb& db, const QString& text) {
    // Each statement is saved on its own, and the connection is the whole
    // program's: what it attaches, sets or keeps for itself would hold for every window.
    switch (db.reachOf(text)) {
    case JetDb::Reach::Nothing:
        return std::nullopt;
    case JetDb::Reach::Several:
        return QStringLiteral("一次只能执行一条SQL语句！请去掉分号后面的语句。");
    case JetDb::Reach::Transaction:
        return QStringLiteral("这里不能执行开始或结束事务的语句（BEGIN、COMMIT、ROLLBACK等）！每条语句执行后都会立即保存。");
    case JetDb::Reach::Connection:
        return QStringLiteral("这里不能执行改变数据库连接的语句（ATTACH、DETACH、设置参数的PRAGMA等），"
                              "它们会影响整个程序！只读的PRAGMA（如pragma table_info(bjkb)）可以执行。");
    case JetDb::Reach::Temporary:
        return QStringLiteral("这里不能创建临时的表、视图、触发器或索引（TEMP、TEMPORARY）！它们不保存在数据库文件里，"
                              "却会遮住文件中同名的表，让各个窗口读到错误的课表。请在数据库文件中建表（不加TEMP）。");
    case JetDb::Reach::Copy:
        return QStringLiteral("这里不能执行把数据库复制到别的文件的语句（VACUUM INTO）！"
                              "不带INTO的VACUUM（整理数据库文件）可以执行。");
    case JetDb::Reach::Extension:
        return QStringLiteral("这里不能执行加载扩展模块的语句（load_extension）！它会把外部的程序装进本程序运行。");
    case JetDb::Reach::Rows:
        break;
    }
    // A failure is kept rather than rethrown, so the open-transaction check below still runs after
    // a failed statement.
    std::optional<QString> failure;
    try {
        db.exec(text);
    } catch (const DbError& e) {
        failure = QStringLiteral("SQL语句执行失败！\n") + e.message();
    }
    // This runs whether or not exec failed. The rollback text replaces any failure text, so the
    // clerk sees only that the changes were undone.
    if (db.insideTransaction()) {
        db.rollbackAll();
        return QStringLiteral("这条语句之后还有没有结束的事务，已全部撤销（回滚），它的改动没有保存！");
    }
    return failure;
}

} // namespace orv
