#include "scheduling/run/ClassReset.h"
#include "core/BlankGrids.h"
#include "core/SlotMarkers.h"
#include "core/FreeRows.h"

namespace orv::ClassReset {

void ResetClassForRescheduling(JetDb& db, const QString& bjm, CopyForm form) {
    Transaction tx(db);
    db.exec(QStringLiteral("update bjkb set " ORV_FREED_CLASS_ROW_SQL " where bjm=?"), {bjm});
    db.exec(QStringLiteral("update jskb set " ORV_FREED_TEACHER_ROW_SQL " where bjm=?"), {bjm});
    // A teacher who combined the class with another keeps only that lesson at the slot.
    SettleTeacherSlots(db);
    db.exec(QStringLiteral("delete * from rktmp where bjm=?"), {bjm});
    if (form == CopyForm::WholeRows)
        db.exec(QStringLiteral("insert into rktmp (Id,jsm,bjm,kcm,kss) select Id,jsm,bjm,kcm,kss from rkqk where bjm=? order by rowid"),
                {bjm});
    else
        db.exec(QStringLiteral("insert into rktmp (jsm,bjm,kcm,kss) select jsm,bjm,kcm,kss from rkqk where bjm=? order by rowid"),
                {bjm});
    tx.commit();
}

QStringList CreateMissingGrids(JetDb& db) {
    QStringList messages;
    const Recordset classes = db.query(QStringLiteral("select bjm from rktmp where kss>0 group by bjm order by min(rowid)"));
    for (const QVariantList& row : classes.rows())
        if (CreateBlankClassGrid(db, row.value(0).toString()) == BlankGridOutcome::NoSchoolSettings)
            messages << noSchoolSettingsText();
    const Recordset teachers = db.query(QStringLiteral("select jsm from rktmp where kss>0 group by jsm order by min(rowid)"));
    for (const QVariantList& row : teachers.rows())
        if (CreateBlankTeacherGrid(db, row.value(0).toString()) == BlankGridOutcome::NoSchoolSettings)
            messages << noSchoolSettingsText();
    return messages;
}

} // namespace orv::ClassReset
