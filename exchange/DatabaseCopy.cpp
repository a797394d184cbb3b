/*
 * Copies the open database out to a chosen file, or replaces it with a chosen file, asking the
 * user first and reporting each outcome through Prompt under one title. Both directions start with
 * refusal, then the questions, then a permission check, before any file is touched. importFrom
 * first keeps a safety copy, then replaces the file. Over the demonstration database it then
 * restores the log-in users from that copy, and it puts the copy back if that restore fails.
 */
#include "exchange/DatabaseCopy.h"
#include "core/DatabaseFile.h"
#include "core/RestoreQuestion.h"
#include "core/Schema.h"
#include "core/Session.h"
#include "platform/JetDb.h"
#include "platform/Prompt.h"
#include <QDir>
#include <QFileInfo>

namespace orv::DatabaseCopy {

namespace {

const QString kTitle = QStringLiteral("orvane");

void inform(const QString& text) { Prompt::message(text, PromptIcon::Information, kTitle); }
bool ask(const QString& text) { return Prompt::question(text, PromptIcon::Question, kTitle); }

// canonicalFilePath is empty for a file that does not exist, so a missing file never counts as the
// same; links resolve to their target.
bool sameFile(const QString& a, const QString& b) {
    const QFileInfo x(a), y(b);
    const QString cx = x.canonicalFilePath(), cy = y.canonicalFilePath();
    return !cx.isEmpty() && cx == cy;
}

// The folder a file is written into refuses writing.
bool permissionDenied(const QString& file) {
    const QFileInfo fi(file);
    return !QFileInfo(fi.absolutePath()).isWritable() || (fi.exists() && !fi.isWritable());
}

// The log-in users of the demonstration database survive a copy without them.
void keepUsers(const QString& safetyCopy, const QString& database) {
    // An imported file that already has `admin` keeps its own users; only a file without the table
    // gets them copied from the safety copy.
    JetDb db(database);
    if (db.tableExists(QStringLiteral("admin")))
        return;
    JetDb old(safetyCopy);
    Transaction tx(db);
    Schema::createTable(db, QStringLiteral("admin"));
    if (old.tableExists(QStringLiteral("admin"))) {
        // Rows are copied column for column, in the order selected.
        const Recordset users = old.query(QStringLiteral("select [user],[password],jb from admin"));
        for (const QVariantList& r : users.rows())
            db.exec(QStringLiteral("insert into admin ([user],[password],jb) values (?,?,?)"), r);
    }
    tx.commit();
}

} // namespace

QString databaseWord(const QString& databasePath) {
    // Only the path's ending is tested.
    return databasePath.endsWith(QStringLiteral("pk.mdb")) ? QStringLiteral("本校数据") : QStringLiteral("演示数据");
}

QString refusal(const QString& chosen) {
    const QFileInfo fi(chosen);
    // A path ending in a separator has an empty file name.
    if (chosen.isEmpty() || fi.fileName().isEmpty())
        return QStringLiteral("请选择或输入文件名！");
    if (fi.isDir())
        return QStringLiteral("“%1”是文件夹，请选择或输入文件名！").arg(QDir::toNativeSeparators(chosen));
    if (!QFileInfo(fi.absolutePath()).isDir())
        return QStringLiteral("“%1”所在的文件夹不存在，请重新选择！").arg(QDir::toNativeSeparators(chosen));
    if (sameFile(chosen, DatabaseFilePath()))
        return QStringLiteral("不能选择正在使用的数据库文件本身！");
    return {};
}

bool exportTo(const QString& chosen) {
    if (const QString why = refusal(chosen); !why.isEmpty()) {
        inform(why);
        return false;
    }
    const QString shown = QDir::toNativeSeparators(chosen);
    // The overwrite question comes only after the user has confirmed the copy itself.
    if (!ask(QStringLiteral("是否真的将") + databaseWord(DatabaseFilePath()) + QStringLiteral("保存到文件") + shown))
        return false;
    if (QFileInfo::exists(chosen) && !ask(QStringLiteral("文件") + shown + QStringLiteral("已经存在，是否覆盖？")))
        return false;
    if (permissionDenied(chosen)) {
        inform(QStringLiteral("拒绝的权限！"));
        return false;
    }
    try {
        FileCopyEx(DatabaseFilePath(), chosen);
    } catch (const DbError& e) {
        inform(QStringLiteral("课表导出失败：") + e.message());
        return false;
    }
    inform(QStringLiteral("课表导出成功！"));
    return true;
}

bool importFrom(const QString& chosen, const QDateTime& now) {
    if (const QString why = refusal(chosen); !why.isEmpty()) {
        inform(why);
        return false;
    }
    const QString database = DatabaseFilePath();
    const QString shown = QDir::toNativeSeparators(chosen);
    // As a restore does, the question names another school's file and the marks that go.
    if (!ask(RestoreQuestion(database, chosen,
                             QStringLiteral("是否真的将备份文件") + shown + QStringLiteral("导入到") + databaseWord(database))))
        return false;
    if (!QFileInfo::exists(chosen)) {
        inform(QStringLiteral("文件") + shown + QStringLiteral("不存在，请重新选择"));
        return false;
    }
    // Used only while the database file is still the original, or after it has been put back.
    const auto failed = [](const QString& why) {
        inform(QStringLiteral("课表导入失败：") + why + QStringLiteral("。原来的数据库没有改动。"));
        return false;
    };
    // Replacing the file under a transaction this thread holds open is refused outright.
    if (JetDb::transactionOpenOnThisThread())
        return failed(QStringLiteral("数据库正在写入，请稍后再试"));
    if (const QString why = NotOurDatabase(chosen); !why.isEmpty())
        return failed(shown + QStringLiteral(" 不是可用的课表数据库（") + why + QStringLiteral("）"));
    if (permissionDenied(database)) {
        inform(QStringLiteral("拒绝的权限！"));
        return false;
    }
    // The safety copy gets a name not yet taken in the program folder and is left there after
    // success.
    const QString safety = UniqueFilePath(Session::programFolder(), BackupName(now, false));
    try {
        FileCopyEx(database, safety);
    } catch (const DbError& e) {
        return failed(QStringLiteral("当前文件没能备份：") + e.message());
    }
    try {
        ReplaceDatabaseFile(chosen, database);
    } catch (const DbError& e) {
        return failed(e.message());
    }
    // If the user restore throws, the safety copy is copied back. If that also fails, the message
    // gives the safety copy's path, the one place the old data still exists.
    if (Session::isDemoDatabase()) {
        try {
            keepUsers(safety, database);
        } catch (const DbError& e) {
            try {
                ReplaceDatabaseFile(safety, database); // back to the database as it was
            } catch (const DbError& again) {
                inform(QStringLiteral("课表导入失败：") + e.message() + QStringLiteral("。原来的数据库没能换回（") +
                       again.message() + QStringLiteral("），它的备份是") + QDir::toNativeSeparators(safety) +
                       QStringLiteral("。"));
                return false;
            }
            return failed(e.message());
        }
    }
    inform(QStringLiteral("课表导入成功！"));
    return true;
}

} // namespace orv::DatabaseCopy
