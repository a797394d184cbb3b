/*
 * Rebuilds the `cdxz` table from one course's rows of `bjkb` and reads them back, checks whether a
 * lesson's slot also holds another class's lesson of that course, and splits a venue cell's text
 * into its entries.
 */
#include "adjust/VenueLessons.h"

namespace orv {

std::vector<VenueLesson> RebuildVenueTable(JetDb& db, const QString& course) {
    {
        Transaction tx(db);
        db.exec(QStringLiteral("Drop table cdxz"));
        db.exec(QStringLiteral("create table cdxz (jsm text ,bjm text ,xq short,jc short,kcm text,rom short,zt short);"));
        // Inserting in day, period and then rowid order lets the later `order by rowid` read hand
        // the lessons back in that same order.
        db.exec(QStringLiteral("insert into cdxz select * from bjkb where kcm=? order by xq, jc, rowid"), {course});
        tx.commit();
    }
    std::vector<VenueLesson> lessons;
    const Recordset rows = db.query(QStringLiteral("select jsm, bjm, xq, jc from cdxz order by rowid"));
    for (const QVariantList& r : rows.rows())
        lessons.push_back({r.value(0).toString(), r.value(1).toString(), r.value(2).toInt(), r.value(3).toInt()});
    return lessons;
}

bool VenueSlotShared(JetDb& db, const QString& course, const VenueLesson& lesson) {
    // One matching row is enough, and with no row the scalar comes back invalid, which gives
    // false.
    return db.scalar(QStringLiteral("select 1 from bjkb where kcm=? and xq=? and jc=? and bjm<>? limit 1"),
                     {course, lesson.day, lesson.period, lesson.cls})
        .isValid();
}

QStringList VenueCellEntries(const QString& text) {
    QStringList entries;
    int start = 0;
    // Starting at 1 keeps a leading blank from cutting. Each cut leaves its blank at the start of
    // the next piece, which trimming removes: " A B" gives "A" and "B".
    for (int i = 1; i < text.size(); ++i)
        if (text.at(i) == QLatin1Char(' ')) {
            entries << text.mid(start, i - start).trimmed();
            start = i;
        }
    entries << text.mid(start).trimmed();
    return entries;
}

} // namespace orv
