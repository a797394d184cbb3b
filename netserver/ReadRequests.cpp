/*
 * Answers the requests that only read. Each function queries the database afresh and turns the
 * rows into a wire payload through the net helpers. The name lists go through `column`, which
 * keeps the first field of each row in query order. The class and teacher weeks share `week`,
 * which lays rows into a grid sized by the school's shape. `shapeOf` reads that shape and throws
 * `DbError` when `xxxx` has no row, so any request that needs the week's size fails the same way.
 */
#include "netserver/ReadRequests.h"
#include "core/CombinedCellText.h"
#include "core/SchoolShape.h"
#include "platform/DbError.h"

namespace orv::ReadRequests {

namespace {
QString column(JetDb& db, const QString& sql, const QVariantList& params) {
    QStringList names;
    const Recordset rs = db.query(sql, params);
    for (const QVariantList& row : rs.rows())
        names << row.at(0).toString();
    return net::listPayload(names);
}

// `table` and `other` come from the two fixed callers below. A slot of
// several rows (a combined class) names its course once and its classes
// parted by "、"; the lock is the last row's.
QList<net::TimetableCell> week(JetDb& db, const QString& table, const QString& owner, const QString& other,
                               const QString& name) {
    const SchoolShape shape = shapeOf(db);
    const int periods = shape.periodsPerDay(), days = shape.days();
    // Negative counts from the shape are clamped to zero, so a bad shape gives an empty grid
    // instead of a negative size.
    QList<net::TimetableCell> cells(qsizetype(std::max(0, periods)) * std::max(0, days));
    QList<CombinedCellText> texts(cells.size());
    // The table and column names are spliced in with `arg`, not bound; only the name is a bound
    // parameter. Ordering by period, day and rowid feeds each slot's rows to its
    // `CombinedCellText` in row order.
    const Recordset rs = db.query(QStringLiteral("select kcm,xq,jc,%1,zt from %2 where %3=? order by jc,xq,rowid")
                                      .arg(other, table, owner),
                                  {name});
    for (const QVariantList& row : rs.rows()) {
        const QVariant xq = row.at(1), jc = row.at(2);
        if (xq.isNull() || jc.isNull())
            continue;
        const int d = xq.toInt(), p = jc.toInt();
        if (d < 1 || d > days || p < 1 || p > periods)
            continue;
        // Cells are period-major: with 5 days, day 2 of period 3 lands at (3-1)*5 + (2-1) = 11.
        const qsizetype at = qsizetype(p - 1) * days + (d - 1);
        texts[at].add(row.at(0).toString(), row.at(3).toString());
        net::TimetableCell& cell = cells[at];
        cell.course = texts[at].course();
        cell.other = texts[at].other();
        cell.lock = row.at(4).isNull() ? QStringLiteral("0") : QString::number(row.at(4).toInt());
    }
    return cells;
}
} // namespace

SchoolShape shapeOf(JetDb& db) {
    const std::optional<SchoolShape> shape = SchoolShape::read(db);
    if (!shape)
        throw DbError(QStringLiteral("xxxx has no row"));
    return *shape;
}

QString schoolShape(JetDb& db) {
    const SchoolShape shape = shapeOf(db);
    return net::shapePayload(shape.periodsPerDay(), shape.days());
}

QString allClasses(JetDb& db) {
    return column(db, QStringLiteral("select distinct bjm from rkqk order by bjm collate PINYIN"), {});
}

QString teachersOfClass(JetDb& db, const QString& cls) {
    return column(db, QStringLiteral("select distinct jsm from rkqk where bjm=? order by jsm collate PINYIN"), {cls});
}

QString classesOfTeacher(JetDb& db, const QString& teacher) {
    return column(db, QStringLiteral("select distinct bjm from rkqk where jsm=? order by bjm collate PINYIN"), {teacher});
}

QString remainingLessons(JetDb& db, const QString& teacher, const QString& cls) {
    QList<net::RemainingLesson> lessons;
    const Recordset rs =
        db.query(QStringLiteral("select kcm,kss from rktmp where kss<>0 and bjm=? and jsm=? order by rowid"), {cls, teacher});
    for (const QVariantList& row : rs.rows())
        lessons.append({row.at(0).toString(), row.at(1).toInt()});
    return net::remainingPayload(lessons);
}

QList<net::TimetableCell> classWeek(JetDb& db, const QString& cls) {
    return week(db, QStringLiteral("bjkb"), QStringLiteral("bjm"), QStringLiteral("jsm"), cls);
}

QList<net::TimetableCell> teacherWeek(JetDb& db, const QString& teacher) {
    return week(db, QStringLiteral("jskb"), QStringLiteral("jsm"), QStringLiteral("bjm"), teacher);
}

} // namespace orv::ReadRequests
