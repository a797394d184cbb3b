#include "tools/makedb/DatabaseFiles.h"
#include "core/Schema.h"
#include "tools/makedb/DemoSchool.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#ifdef ORV_HAVE_SCHEDULER
#include "scheduling/DemoTimetable.h"
#endif

namespace orv::DatabaseFiles {
namespace {

// Builds the file under a temporary name and moves it into place only when
// complete, so an interrupted build never leaves a half-made database.
void build(const QString& path, const std::function<void(JetDb&)>& fill) {
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("数据库文件已存在：%1").arg(path));
    const QString tmp = path + QStringLiteral(".making");
    QFile::remove(tmp);
    {
        QFile f(tmp);
        if (!f.open(QIODevice::WriteOnly))
            throw DbError(QStringLiteral("无法创建数据库文件：%1").arg(tmp));
    }
    try {
        JetDb db(tmp);
        fill(db);
        db.exec(QStringLiteral("pragma journal_mode=DELETE"));
    } catch (...) {
        JetDb::close(tmp);
        QFile::remove(tmp);
        throw;
    }
    JetDb::close(tmp);
    // Journal files left by an earlier file of the same name belong to it, not to this one.
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    if (!QFile::rename(tmp, path))
        throw DbError(QStringLiteral("无法创建数据库文件：%1").arg(path));
}

} // namespace

void createSchoolDatabase(const QString& path) {
    build(path, [](JetDb& db) { Schema::createMissing(db, false); });
}

void createDemoDatabase(const QString& path) {
    build(path, [](JetDb& db) {
        Schema::createMissing(db, true);
        DemoSchool::fillMasterData(db);
#ifdef ORV_HAVE_SCHEDULER
        DemoTimetable::fill(db);
#endif
    });
}

QStringList createMissing(const QString& folder) {
    QStringList made;
    QDir().mkpath(folder);
    const QString pk = folder + QStringLiteral("/pk.mdb");
    const QString demo = folder + QStringLiteral("/orvane.mdb");
    if (!QFileInfo::exists(pk)) {
        createSchoolDatabase(pk);
        made << QStringLiteral("pk.mdb");
    }
    if (!QFileInfo::exists(demo)) {
        createDemoDatabase(demo);
        made << QStringLiteral("orvane.mdb");
    }
    return made;
}

} // namespace orv::DatabaseFiles
