/*
 * Holds the program folder and the connection text in function-local statics, each filled lazily:
 * the folder defaults to the executable's folder, and the connection to the demonstration
 * database. Changing the folder clears the connection, so the next conn() rebuilds it under the
 * new folder. setConn mends the named file every time but announces only a real change.
 */
#include "core/Session.h"
#include "core/OpeningMend.h"
#include "core/SessionEvents.h"
#include <QCoreApplication>
#include <QDir>

namespace orv::Session {
namespace {
QString& folderRef() {
    static QString f;
    return f;
}
QString& connRef() {
    static QString c;
    return c;
}
} // namespace

QString programFolder() {
    if (folderRef().isEmpty())
        folderRef() = QCoreApplication::applicationDirPath();
    return folderRef();
}

void setProgramFolder(const QString& folder) {
    folderRef() = QDir(folder).absolutePath();
    connRef().clear();
}

QString conn() {
    if (connRef().isEmpty())
        connRef() = demoConn();
    return connRef();
}

void setConn(const QString& c) {
    const bool changed = connRef() != c;
    connRef() = c;
    // This runs even when the connection is unchanged, so choosing the same file again mends it
    // again.
    MendOnOpening(JetDb::pathFromConn(c));
    if (changed)
        SessionEvents::announce();
}
QString schoolDbPath() { return programFolder() + QStringLiteral("/pk.mdb"); }
QString demoDbPath() { return programFolder() + QStringLiteral("/orvane.mdb"); }
QString schoolConn() { return schoolDbPath() + QLatin1Char(';'); }
QString demoConn() { return demoDbPath() + QLatin1Char(';'); }
bool isDemoDatabase() { return conn() == demoConn(); }
void useSchoolDatabase() { setConn(schoolConn()); }
JetDb db() { return JetDb::fromConn(conn()); }
JetDb demoDb() { return JetDb(demoDbPath()); }

} // namespace orv::Session
