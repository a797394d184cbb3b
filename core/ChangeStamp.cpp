#include "core/ChangeStamp.h"
#include "core/SchoolRoom.h"
#include "core/Session.h"

namespace orv {

QString ChangeStamp(const QDateTime& when) { return when.toString(QStringLiteral("yyyyMMddHHmm")); }

void logo(JetDb& db, const QString& jsm, const QString& bjm, const QDateTime& when) {
    const QString stamp = ChangeStamp(when);
    try {
        if (!jsm.isEmpty()) {
            // The roll never passes the school's limit: the paths that add a
            // teacher refuse first, so a full roll leaves an older file's stray name unlisted.
            if (!SchoolRoom::onRoll(db, jsm) && SchoolRoom::room(db, SchoolRoom::Roll::Teachers) > 0)
                db.exec(QStringLiteral("insert into jsgl (jsm) values (?)"), {jsm});
            db.exec(QStringLiteral("update jsgl set riqi=? where jsm=?"), {stamp, jsm});
        }
        if (!bjm.isEmpty())
            db.exec(QStringLiteral("update bjgl set riqi=? where bjm=?"), {stamp, bjm});
    } catch (const DbError&) {
        // The stamp only feeds the "today's changes" filter; the change it
        // marks has been made already, so the caller is not interrupted.
    }
}

void logo(const QString& jsm, const QString& bjm) {
    try {
        JetDb db = Session::db();
        logo(db, jsm, bjm);
    } catch (const DbError&) {
        // The database file cannot be opened: nothing can be stamped.
    }
}

} // namespace orv
