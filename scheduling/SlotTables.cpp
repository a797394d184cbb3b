/*
 * Builds the empty week that the scheduler fills. CreateSlotTables resets `jskb`, `bjkb` and the
 * working copy `rktmp`. PrepareSlots then writes one free row per class or teacher, period and
 * day, each with a random order key. TimetableFitsSettings checks an existing timetable against
 * the school's day and period counts. PrepareSlots opens its own transaction before it calls
 * CreateSlotTables.
 */
#include "scheduling/SlotTables.h"
#include "core/SchoolShape.h"
#include "core/Schema.h"
#include "core/SlotMarkers.h"
#include <chrono>
#include <random>

namespace orv::SlotTables {

void CreateSlotTables(JetDb& db) {
    Transaction tx(db);
    Schema::recreateTable(db, QStringLiteral("jskb"));
    Schema::recreateTable(db, QStringLiteral("bjkb"));
    // `rktmp` is dropped and rebuilt by select-into, so it takes the columns `rkqk` has at this
    // moment; the priority column `zy` is added afterwards.
    db.exec(QStringLiteral("Drop table rktmp"));
    db.exec(QStringLiteral("select * into rktmp from rkqk;"));
    db.exec(QStringLiteral("alter table rktmp add zy short"));
    Schema::createIndexes(db, QStringLiteral("rktmp"));
    tx.commit();
}

namespace {

// Distinct names of one column of `rkqk`, in the order they were first entered.
QStringList namesOf(JetDb& db, const QString& column) {
    // Grouping by the column and ordering by min(rowid) keeps each name once, at the position of
    // its first row: names A, B, A in rows 1, 2, 3 give A, B.
    return db.query(QStringLiteral("select %1 from rkqk group by %1 order by min(rowid)").arg(column)).columnTexts();
}

} // namespace

bool TimetableFitsSettings(JetDb& db) {
    const std::optional<SchoolShape> shape = SchoolShape::read(db);
    // With no settings row there is nothing to compare against, so the timetable counts as
    // fitting.
    if (!shape)
        return true;
    for (const char* table : {"bjkb", "jskb"}) {
        const Recordset rs = db.query(
            QStringLiteral("select min(xq), max(xq), min(jc), max(jc) from %1").arg(QLatin1String(table)));
        // On an empty table, min and max give one row of nulls, so a null first value means there
        // is nothing to check.
        if (rs.isEmpty() || rs.row(0).value(0).isNull())
            continue;
        const QVariantList& r = rs.row(0);
        // The week must start at day 1 and period 1 and end exactly at the configured counts. For
        // example, with 5 days and 8 periods, a table that reaches day 6 or stops at period 7
        // fails.
        if (r.value(0).toInt() != 1 || r.value(1).toInt() != shape->days() || r.value(2).toInt() != 1
            || r.value(3).toInt() != shape->periodsPerDay())
            return false;
    }
    return true;
}

PrepareResult PrepareSlots(JetDb& db, RunProgress& progress, std::optional<std::uint32_t> seed) {
    Transaction tx(db);
    CreateSlotTables(db);
    // The generator is seeded once here, so a given seed reproduces every `rom` key of the whole
    // set-up.
    std::mt19937 random(seed ? *seed
                             : std::uint32_t(std::chrono::system_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<int> key(0, 9999);

    const std::optional<SchoolShape> shape = SchoolShape::read(db);
    // The tables were already reset by CreateSlotTables; committing leaves them empty and reports
    // NoSchoolSettings.
    if (!shape) {
        tx.commit();
        return PrepareResult::NoSchoolSettings;
    }
    const int periods = shape->periodsPerDay();
    const int days = shape->days();
    const QStringList teachers = namesOf(db, QStringLiteral("jsm"));
    const QStringList classes = namesOf(db, QStringLiteral("bjm"));

    // Progress counts one step per slot written. For example, 10 classes and 20 teachers over 5
    // days of 8 periods gives 30 × 40 = 1200 steps.
    const int maximum = int(classes.size() + teachers.size()) * days * periods;
    int value = 0;
    progress.outer(0, maximum);
    progress.status(kPhase1Text);

    // One statement writes a class's or a teacher's whole week, rows in the
    // order period, then day.
    const QString row = QStringLiteral("(?,?,?,?,?,?,?)");
    QStringList rows;
    // The placeholder list is built once for days × periods rows of seven values, so each
    // writeWeek call is a single insert.
    for (int i = 0; i < days * periods; ++i)
        rows << row;
    const QString values = QStringLiteral(" values ") + rows.join(QLatin1Char(','));
    const auto writeWeek = [&](const QString& table, const QString& name) {
        QVariantList params;
        params.reserve(days * periods * 7);
        for (int jc = 1; jc <= periods; ++jc)
            for (int xq = 1; xq <= days; ++xq) {
                // The guard keeps the progress value from passing maximum.
                if (value < maximum)
                    progress.outer(++value, maximum);
                params << name << key(random) << jc << xq << SlotMarkers::kFree << SlotMarkers::kBlankCourse
                       << SlotMarkers::kUnlocked;
            }
        // With zero days or zero periods there are no parameters, and no insert runs.
        if (!params.isEmpty())
            db.exec(QStringLiteral("insert into ") + table + values, params);
    };
    for (const QString& bjm : classes)
        writeWeek(QStringLiteral("bjkb (bjm,rom,jc,xq,jsm,kcm,zt)"), bjm);
    for (const QString& jsm : teachers)
        writeWeek(QStringLiteral("jskb (jsm,rom,jc,xq,bjm,kcm,zt)"), jsm);
    tx.commit();
    return PrepareResult::Prepared;
}

} // namespace orv::SlotTables
