#include "core/UnwrittenCells.h"
#include "core/SlotMarkers.h"
#include "platform/JetDb.h"

namespace orv {

int MendUnwrittenCells(JetDb& db) {
    const bool classes = db.tableExists(QStringLiteral("bjkb")), teachers = db.tableExists(QStringLiteral("jskb"));
    const bool unwritten =
        (classes && db.scalar(QStringLiteral("select 1 from bjkb where jsm is null or kcm is null limit 1")).isValid())
        || (teachers && db.scalar(QStringLiteral("select 1 from jskb where bjm is null limit 1")).isValid());
    if (!unwritten)
        return 0;
    Transaction tx(db);
    int mended = 0;
    if (teachers)
        mended += db.exec(QStringLiteral("update jskb set bjm=? where bjm is null"), {SlotMarkers::kBlockedPeriodClass});
    if (classes) {
        mended += db.exec(QStringLiteral("update bjkb set jsm=? where jsm is null and trim(ifnull(kcm,''))<>''"),
                          {SlotMarkers::kEmptyLessonTeacher});
        mended += db.exec(QStringLiteral("update bjkb set jsm=?, kcm=? where jsm is null"),
                          {SlotMarkers::kFree, SlotMarkers::kBlankCourse});
        mended += db.exec(QStringLiteral("update bjkb set kcm=? where kcm is null and jsm=?"),
                          {SlotMarkers::kBlankCourse, SlotMarkers::kFree});
        mended += db.exec(QStringLiteral("update bjkb set kcm=? where kcm is null and jsm=?"),
                          {SlotMarkers::kEmptyLessonCourse, SlotMarkers::kEmptyLessonTeacher});
        const QString named = teachers ? QStringLiteral("(select t.kcm from jskb t where t.jsm=bjkb.jsm and t.bjm=bjkb.bjm"
                                                        " and t.xq=bjkb.xq and t.jc=bjkb.jc and t.kcm is not null"
                                                        " order by t.rowid limit 1)")
                                       : QStringLiteral("null");
        mended += db.exec(QStringLiteral("update bjkb set kcm=ifnull(%1,'') where kcm is null").arg(named));
    }
    tx.commit();
    return mended;
}

} // namespace orv
