/*
 * Sets up a temporary program folder for one test. With Both it writes an empty pk.mdb, copies the
 * demonstration database (built only once per test program) into orvane.mdb, and points the
 * session's program folder at the folder; the destructor closes every open database.
 */
#include "tests/support/TestFolder.h"
#include "core/Session.h"
#include "tools/makedb/DatabaseFiles.h"
#include "tools/makedb/WorkbookFiles.h"
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace orv::test {
namespace {
// The demonstration database is made once per test program and copied.
QString demoTemplate() {
    // Statics outlive every fixture, so the template is built on the first call and each later
    // copy reads the same file; an empty path means it is not built yet.
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("orvane.mdb"));
        DatabaseFiles::createDemoDatabase(path);
    }
    return path;
}
} // namespace

TestFolder::TestFolder(Files files) {
    if (files == Both) {
        DatabaseFiles::createSchoolDatabase(file(QStringLiteral("pk.mdb")));
        QFile::copy(demoTemplate(), file(QStringLiteral("orvane.mdb")));
        QFile(file(QStringLiteral("orvane.mdb"))).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    Session::setProgramFolder(path());
}

// The body runs before m_dir is destroyed, so the databases are closed before their folder is
// deleted.
TestFolder::~TestFolder() { JetDb::closeAll(); }

void TestFolder::makeWorkbooks() const { WorkbookFiles::createMissing(path()); }

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

JetDb TestFolder::school() const { return JetDb(file(QStringLiteral("pk.mdb"))); }
JetDb TestFolder::demo() const { return JetDb(file(QStringLiteral("orvane.mdb"))); }

} // namespace orv::test
