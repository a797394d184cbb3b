#include "core/DatabaseFile.h"
#include "core/DatabaseRelease.h"
#include "core/OpeningMend.h"
#include "core/Schema.h"
#include "core/Session.h"
#include "platform/JetDb.h"
#include "platform/JetFunctions.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

namespace orv {

namespace {

// The reason a clerk reads, in Chinese for the failures a chosen file meets;
// any other keeps the database's own words after its code.
QString sqliteText(sqlite3* db, int rc) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        return QStringLiteral("不是数据库文件");
    case SQLITE_CORRUPT:
        return QStringLiteral("数据库文件已损坏");
    case SQLITE_CANTOPEN:
        return QStringLiteral("无法打开文件");
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        return QStringLiteral("没有读写这个文件的权限");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("文件正被其他程序占用");
    case SQLITE_IOERR:
        return QStringLiteral("读写文件出错");
    case SQLITE_FULL:
        return QStringLiteral("磁盘已满");
    case SQLITE_NOMEM:
        return QStringLiteral("内存不足");
    default:
        break;
    }
    const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return QStringLiteral("数据库错误%1：").arg(rc) + QString::fromUtf8(msg ? msg : sqlite3_errstr(rc));
}

// A handle that closes itself.
struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close_v2(db); }
};

void openFile(Handle& h, const QString& path, int flags) {
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &h.db, flags, nullptr);
    if (rc != SQLITE_OK)
        throw DbError(QStringLiteral("无法打开文件 %1：%2").arg(path, sqliteText(h.db, rc)));
    sqlite3_busy_timeout(h.db, 5000);
}

void removeJournals(const QString& path) {
    for (const char* tail : {"-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(tail));
}

// The read, write and run bits of owner, group and others, as chmod takes them.
QFileDevice::Permissions modeOf(const QString& file) {
    constexpr QFileDevice::Permissions kMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                               QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                               QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return QFileInfo(file).permissions() & kMode;
}

// Copies the database `source` into a new temporary file in `folder` with the
// permissions `mode` (a temporary file starts private to its owner) and
// answers its path; nothing is left behind when the copy fails.
QString copyToTemporary(const QString& source, const QString& folder, QFileDevice::Permissions mode) {
    if (!QFileInfo(source).isFile())
        throw FileMissing(QStringLiteral("文件不存在：%1").arg(source));
    QString tmpPath;
    {
        QTemporaryFile tmp(QDir(folder).filePath(QStringLiteral(".orvane-copy-XXXXXX")));
        tmp.setAutoRemove(false);
        if (!tmp.open())
            throw DbError(QStringLiteral("无法在 %1 写入文件：%2").arg(QDir::toNativeSeparators(folder), tmp.errorString()));
        tmpPath = tmp.fileName();
    }
    auto cleanup = qScopeGuard([&] {
        QFile::remove(tmpPath);
        removeJournals(tmpPath);
    });
    {
        Handle src, dst;
        openFile(src, source, SQLITE_OPEN_READONLY);
        openFile(dst, tmpPath, SQLITE_OPEN_READWRITE);
        sqlite3_backup* b = sqlite3_backup_init(dst.db, "main", src.db, "main");
        if (!b)
            throw DbError(QStringLiteral("无法复制 %1：%2").arg(source, sqliteText(dst.db, sqlite3_errcode(dst.db))));
        int rc = sqlite3_backup_step(b, -1);
        const int finish = sqlite3_backup_finish(b);
        if (rc == SQLITE_DONE)
            rc = finish;
        if (rc != SQLITE_OK && rc != SQLITE_DONE)
            throw DbError(QStringLiteral("无法复制 %1 到 %2：%3")
                              .arg(source, QDir::toNativeSeparators(folder), QString::fromUtf8(sqlite3_errstr(rc))));
    }
    if (!QFile::setPermissions(tmpPath, mode))
        throw DbError(QStringLiteral("无法设置文件 %1 的权限").arg(QDir::toNativeSeparators(tmpPath)));
    cleanup.dismiss();
    removeJournals(tmpPath);
    return tmpPath;
}

void renameOver(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(from);
        throw DbError(QStringLiteral("无法写入文件 %1：%2").arg(to, why));
    }
}

} // namespace

QString DatabaseFilePath() { return JetDb::pathFromConn(Session::conn()); }

QString BackupName(const QDateTime& at, bool demo) {
    return (demo ? QStringLiteral("y") : QString()) + at.toString(QStringLiteral("yyyyMMddHHmmss"))
           + QStringLiteral(".bak");
}

QString UniqueFilePath(const QString& folder, const QString& name) {
    const QDir dir(folder);
    QString path = dir.filePath(name);
    const QFileInfo fi(name);
    const QString stem = fi.completeBaseName();
    const QString suffix = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(stem + QLatin1Char('-') + QString::number(n) + suffix);
    return path;
}

void FileCopyEx(const QString& source, const QString& dest) {
    const QString tmp = copyToTemporary(source, QFileInfo(dest).absolutePath(), modeOf(source));
    removeJournals(dest); // a journal left by an earlier file of this name must not apply to the copy
    renameOver(tmp, dest);
}

QString NotOurDatabase(const QString& file) {
    if (!QFileInfo(file).isFile())
        return QStringLiteral("文件不存在");
    Handle h;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &h.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return sqliteText(h.db, sqlite3_errcode(h.db));
    registerProgramSql(h.db); // the index check compares keys as the program orders them
    QSet<QString> tables;
    QString check;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(h.db, "select lower(name) from sqlite_master where type='table'", -1, &st, nullptr);
    while (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        tables.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    rc = rc == SQLITE_OK ? sqlite3_errcode(h.db) : rc;
    sqlite3_finalize(st);
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        return sqliteText(h.db, rc);
    if (sqlite3_prepare_v2(h.db, "pragma quick_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        check = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    else
        check = sqliteText(h.db, sqlite3_errcode(h.db));
    sqlite3_finalize(st);
    if (check != QLatin1String("ok")) // the check's own report names pages, not what a clerk can mend
        return QStringLiteral("数据库文件已损坏");
    QStringList missing;
    for (const QString& t : Schema::lastingTables())
        if (!tables.contains(t.toLower()))
            missing << t;
    return missing.isEmpty() ? QString() : QStringLiteral("缺少数据表 %1").arg(missing.join(QLatin1Char(',')));
}

void ReplaceDatabaseFile(const QString& source, const QString& target) {
    if (const QString why = NotOurDatabase(source); !why.isEmpty())
        throw DbError(QStringLiteral("%1 不是可用的课表数据库：%2").arg(source, why));
    // The database keeps its own permissions; only its content is replaced.
    const QString tmp = copyToTemporary(source, QFileInfo(target).absolutePath(),
                                        modeOf(QFileInfo::exists(target) ? target : source));
    DatabaseReleaseHook::releaseAll();
    JetDb::closeAll();
    const auto reopen = qScopeGuard([] { DatabaseReleaseHook::reopenAll(); });
    // The target's journal files are moved aside, not deleted, until the copy
    // stands in its place: should the rename fail they go back with the original.
    QStringList aside;
    for (const char* tail : {"-wal", "-shm", "-journal"}) {
        const QString journal = target + QLatin1String(tail);
        if (QFileInfo::exists(journal) && QFile::rename(journal, tmp + QLatin1String(tail)))
            aside << QLatin1String(tail);
    }
    try {
        renameOver(tmp, target);
    } catch (const DbError&) {
        for (const QString& tail : aside)
            QFile::rename(tmp + tail, target + tail);
        throw;
    }
    for (const QString& tail : aside)
        QFile::remove(tmp + tail);
    removeJournals(target);
    MendOnOpening(target); // a copy made by an older version may spell a class or a teacher two ways, or lock a teacher's free row
}

QString SchoolNameIn(const QString& file) {
    Handle h;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &h.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return {};
    sqlite3_stmt* st = nullptr;
    QString name;
    if (sqlite3_prepare_v2(h.db, "select xxm from xxxx order by rowid limit 1", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).trimmed();
    sqlite3_finalize(st);
    return name;
}

QString BackUpDatabase(const QDateTime& at) {
    const QString path = UniqueFilePath(Session::programFolder(), BackupName(at, Session::isDemoDatabase()));
    FileCopyEx(DatabaseFilePath(), path);
    return QFileInfo(path).fileName();
}

} // namespace orv
