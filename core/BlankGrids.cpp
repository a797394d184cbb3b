/*
 * Gives a class or a teacher a blank week of free rows in `bjkb` or `jskb` when it owns none,
 * sized by the school's days and periods.
 */
#include "core/BlankGrids.h"
#include "core/SchoolShape.h"
#include "core/SlotMarkers.h"

namespace orv {

namespace {

// `ownerColumn` names the row's owner (bjm of bjkb, jsm of jskb); the other
// name column gets the free marker. Both come from the two fixed callers.
BlankGridOutcome createBlankGrid(JetDb& db, const QString& table, const QString& ownerColumn,
                                 const QString& freeColumn, const QString& owner) {
    // Any single row of the owner stops the write, so a partial grid is never filled in.
    if (db.scalar(QStringLiteral("select top 1 1 from %1 where %2=?").arg(table, ownerColumn), {owner}).isValid())
        return BlankGridOutcome::AlreadyHasRows;
    const std::optional<SchoolShape> shape = SchoolShape::read(db);
    if (!shape)
        return BlankGridOutcome::NoSchoolSettings;

    const QString insert = QStringLiteral("insert into %1 (%2,%3,xq,jc,kcm,zt) values (?,?,?,?,?,?)")
                               .arg(table, ownerColumn, freeColumn);
    // All rows of the week go in one transaction and are committed together.
    Transaction tx(db);
    // Periods are the outer loop and days the inner one, so period 1 goes in across the whole week
    // first; 5 days and 8 periods make 40 rows.
    for (int jc = 1; jc <= shape->periodsPerDay(); ++jc)
        for (int xq = 1; xq <= shape->days(); ++xq)
            db.exec(insert, {owner, SlotMarkers::kFree, xq, jc, SlotMarkers::kBlankCourse, SlotMarkers::kUnlocked});
    tx.commit();
    return BlankGridOutcome::Created;
}

} // namespace

QString noSchoolSettingsText() {
    return QStringLiteral("还没输好数据！推荐您先填写Excel表格，然后从Excel表格中导入数据！");
}

BlankGridOutcome CreateBlankClassGrid(JetDb& db, const QString& bjm) {
    return createBlankGrid(db, QStringLiteral("bjkb"), QStringLiteral("bjm"), QStringLiteral("jsm"), bjm);
}

BlankGridOutcome CreateBlankTeacherGrid(JetDb& db, const QString& jsm) {
    return createBlankGrid(db, QStringLiteral("jskb"), QStringLiteral("jsm"), QStringLiteral("bjm"), jsm);
}

} // namespace orv
