/*
 * Renames the course of every class row whose teacher is the empty-lesson marker and whose course
 * IsFreeMarker accepts, setting it to the empty-lesson course. Rows are read ordered by class, day
 * and period, and one text line is returned per renamed row. No transaction is opened here; each
 * update goes straight through db.exec.
 */
#include "postmgmt/MarkerNames.h"
#include "core/SlotMarkers.h"
#include "postmgmt/ListedNames.h"

namespace orv {

QStringList RenameMarkerEmptyLessons(JetDb& db) {
    QStringList out;
    const Recordset rs = db.query(QStringLiteral("select rowid, bjm, xq, jc, kcm from bjkb where jsm=? and kcm is not null"
                                                 " order by bjm, xq, jc"),
                                  {SlotMarkers::kEmptyLessonTeacher});
    for (const QVariantList& r : rs.rows()) {
        const QString name = r.value(4).toString();
        if (!IsFreeMarker(name))
            continue;
        db.exec(QStringLiteral("update bjkb set kcm=? where rowid=?"), {SlotMarkers::kEmptyLessonCourse, r.value(0)});
        out << QStringLiteral("%1%2的空课“%3”改名为“%4”")
                   .arg(r.value(1).toString(), SlotText(r.value(2).toInt(), r.value(3).toInt()), name,
                        SlotMarkers::kEmptyLessonCourse);
    }
    return out;
}

} // namespace orv
