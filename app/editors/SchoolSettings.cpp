#include "app/editors/SchoolSettings.h"
#include "core/SchoolShape.h"
#include "core/SlotMarkers.h"
#include <array>
#include <cmath>

namespace orv {

double NumericValue(const QString& text) {
    QString digits;
    bool point = false;
    bool exponent = false;
    bool exponentSign = false; // a sign may follow the exponent letter only
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        if (c >= u'0' && c <= u'9') {
            digits += c;
            exponentSign = false;
        } else if (c == u'.' && !point && !exponent) {
            digits += c;
            point = true;
        } else if ((c == u'e' || c == u'E' || c == u'd' || c == u'D') && !exponent && !digits.isEmpty()) {
            digits += u'e';
            exponent = true;
            exponentSign = true;
        } else if ((c == u'+' || c == u'-') && exponentSign) {
            digits += c;
            exponentSign = false;
        } else {
            break;
        }
    }
    // An exponent letter without digits after it counts for nothing.
    while (!digits.isEmpty() && !digits.back().isDigit() && digits.back() != u'.')
        digits.chop(1);
    // Only digits, a point and an exponent are left: a failed conversion is an
    // empty text (0) or an exponent out of range (infinity or 0), which toDouble gives.
    return digits.toDouble();
}

int WholeCount(const QString& text) {
    const double v = NumericValue(text);
    if (!(v < 32767.0))
        return 32767;
    return int(std::nearbyint(v));
}

int WeekLessonsOrZero(JetDb& db) {
    const auto shape = SchoolShape::read(db);
    return shape ? qint16(shape->lessonsPerWeek()) : 0;
}

namespace {
const QString kOutside = QStringLiteral("(xq<1 or xq>? or jc<1 or jc>?)");
const QString kLesson = QStringLiteral("jsm<>'null' and jsm<>' '");

// Gives the lessons outside the week back to `rktmp` and removes the rows there.
void dropRowsOutsideWeek(JetDb& db, int days, int periods) {
    if (!db.tableExists(QStringLiteral("bjkb")) || !db.tableExists(QStringLiteral("jskb")))
        return;
    const Recordset lessons = db.query(QStringLiteral("select jsm, bjm, kcm, count(*) from bjkb where ") + kLesson
                                           + QStringLiteral(" and ") + kOutside
                                           + QStringLiteral(" group by jsm, bjm, kcm order by min(rowid)"),
                                       {days, periods});
    for (const QVariantList& l : lessons.rows()) {
        const QVariantList given{l.value(3), l.value(0), l.value(1), l.value(2)};
        if (db.exec(QStringLiteral("update rktmp set kss=kss+? where rowid=(select rowid from rktmp"
                                   " where jsm=? and bjm=? and kcm=? order by rowid limit 1)"),
                    given) == 0)
            db.exec(QStringLiteral("insert into rktmp (kss, jsm, bjm, kcm) values (?,?,?,?)"), given);
    }
    for (const char* table : {"bjkb", "jskb"})
        db.exec(QStringLiteral("delete from %1 where ").arg(QLatin1String(table)) + kOutside, {days, periods});
}
// Gives every class of `bjkb` and every teacher of `jskb` a free row at each
// slot of the new week that lay outside the old one and has no row of theirs,
// so the slots a larger week brings are open to lessons at once. The rows
// follow their owners' first rows, period by period and day by day, as the
// set-up writes a week.
void addFreeRowsOfNewSlots(JetDb& db, const SchoolShape& old, int days, int periods) {
    for (const auto& [table, owner, other] : {std::array{"bjkb", "bjm", "jsm"}, std::array{"jskb", "jsm", "bjm"}}) {
        if (!db.tableExists(QLatin1String(table)))
            continue;
        db.exec(QStringLiteral("with recursive d(xq) as (select 1 union all select xq+1 from d where xq<?),"
                               " p(jc) as (select 1 union all select jc+1 from p where jc<?)"
                               " insert into %1 (%2,rom,jc,xq,%3,kcm,zt)"
                               " select n.owner, abs(random()) % 10000, p.jc, d.xq, ?, ?, ?"
                               " from (select %2 as owner, min(rowid) as first from %1 group by %2) n, p, d"
                               " where (d.xq>? or p.jc>?) and not exists"
                               " (select 1 from %1 r where r.%2=n.owner and r.xq=d.xq and r.jc=p.jc)"
                               " order by n.first, p.jc, d.xq")
                    .arg(QLatin1String(table), QLatin1String(owner), QLatin1String(other)),
                {days, periods, SlotMarkers::kFree, SlotMarkers::kBlankCourse, SlotMarkers::kUnlocked, old.days(),
                 old.periodsPerDay()});
    }
}
} // namespace

int LessonsOutsideWeek(JetDb& db, int days, int periods) {
    if (!db.tableExists(QStringLiteral("bjkb")))
        return 0;
    return db.scalar(QStringLiteral("select count(*) from bjkb where ") + kLesson + QStringLiteral(" and ") + kOutside,
                     {days, periods})
        .toInt();
}

void SaveSchoolSettings(JetDb& db, const QString& name, int zskts, int swkss, int xwkss, int wskss) {
    const QVariant xxm = name.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(name);
    Transaction t(db);
    const int periods = swkss + xwkss + wskss;
    if (LessonsOutsideWeek(db, zskts, periods) > 0)
        dropRowsOutsideWeek(db, zskts, periods);
    if (const std::optional<SchoolShape> old = SchoolShape::read(db))
        addFreeRowsOfNewSlots(db, *old, zskts, periods);
    const int changed = db.exec(QStringLiteral("update xxxx set xxm=?,zskts=?,swkss=?,xwkss=?,wskss=? "
                                               "where rowid=(select min(rowid) from xxxx)"),
                                {xxm, zskts, swkss, xwkss, wskss});
    if (changed == 0)
        db.exec(QStringLiteral("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values (?,?,?,?,?)"),
                {xxm, zskts, swkss, xwkss, wskss});
    t.commit();
}

} // namespace orv
