#include "postmgmt/ConsistencyCheck.h"
#include <QHash>
#include <QSet>

namespace orv {

namespace {

QString slotKey(const QVariant& cls, const QVariant& day, const QVariant& period) {
    return cls.toString() + QChar(0x1f) + day.toString() + QChar(0x1f) + period.toString();
}

// Both NULL-free and different.
bool differ(const QVariant& a, const QVariant& b) { return !a.isNull() && !b.isNull() && a.toString() != b.toString(); }

} // namespace

QStringList CheckTimetableConsistency(JetDb& db, int periods, int days,
                                      const std::function<void(int, int)>& classDone) {
    // The class's first row at each slot, and the teacher rows naming a class at each slot.
    const Recordset classRows = db.query("select bjm,xq,jc,jsm,kcm from bjkb order by rowid");
    QHash<QString, int> firstClassRow;
    QStringList classes;
    QSet<QString> seen;
    for (int r = 0; r < classRows.recordCount(); ++r) {
        const QVariantList& row = classRows.row(r);
        if (!seen.contains(row[0].toString())) {
            seen.insert(row[0].toString());
            classes << row[0].toString();
        }
    }
    // Walked backwards so that the first row of a slot stays.
    for (int r = classRows.recordCount() - 1; r >= 0; --r) {
        const QVariantList& row = classRows.row(r);
        firstClassRow[slotKey(row[0], row[1], row[2])] = r;
    }
    const Recordset teacherRows = db.query("select bjm,xq,jc,jsm,kcm from jskb order by rowid");
    QHash<QString, QList<int>> teachersAt;
    for (int r = 0; r < teacherRows.recordCount(); ++r) {
        const QVariantList& row = teacherRows.row(r);
        teachersAt[slotKey(row[0], row[1], row[2])] << r;
    }

    QStringList problems;
    int done = 0;
    for (const QString& cls : classes) {
        for (int p = 1; p <= periods; ++p)
            for (int d = 1; d <= days; ++d) {
                const QString key = slotKey(cls, d, p);
                const auto teachers = teachersAt.constFind(key);
                if (teachers == teachersAt.cend())
                    continue;
                const auto first = firstClassRow.constFind(key);
                const QString problem = cls + "星期" + QString::number(d) + "第" + QString::number(p) + "节有问题！";
                if (first == firstClassRow.cend()) {
                    for (int i = 0; i < teachers->size(); ++i)
                        problems << problem;
                    continue;
                }
                const QVariantList& b = classRows.row(*first);
                if (b[3].toString() == QLatin1String(" "))
                    continue;
                for (int t : *teachers) {
                    const QVariantList& row = teacherRows.row(t);
                    if (differ(row[3], b[3]) || differ(row[4], b[4]))
                        problems << problem;
                }
            }
        if (classDone)
            classDone(++done, int(classes.size()));
    }
    return problems;
}

} // namespace orv
