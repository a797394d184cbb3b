#include "core/NameForms.h"
#include "core/ErrorReport.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "platform/TextCompare.h"
#include <QHash>
#include <optional>

namespace orv::NameForms {

QString classForm(const QString& name) { return ToHalfWidth(name.trimmed()); }

QString nameForm(const QString& name) { return name.trimmed(); }

namespace {

struct Rename {
    QString from, to;
};

// The names of a column that are not in their class form, each with its form.
// The database groups names that differ only in letter case, and its updates
// reach them all.
QList<Rename> renamesIn(JetDb& db, const QString& table, const QString& column) {
    QList<Rename> out;
    if (!db.tableExists(table) || !db.columns(table).contains(column, Qt::CaseInsensitive))
        return out;
    const Recordset rs = db.query(QStringLiteral("select distinct %1 from %2 where %1 is not null").arg(column, table));
    for (const QVariantList& row : rs.rows()) {
        const QString name = row.value(0).toString();
        if (const QString form = classForm(name); form != name)
            out.append({name, form});
    }
    return out;
}

void renameIn(JetDb& db, const QString& table, const QString& column) {
    const QString sql = QStringLiteral("update %1 set %2=? where %2=?").arg(table, column);
    for (const Rename& r : renamesIn(db, table, column))
        db.exec(sql, {r.to, r.from});
}

bool blankHeadTeacher(const QString& bzr) { return bzr.trimmed().isEmpty() || bzr == QStringLiteral("未填"); }

// Rows of the class list naming one class after the mend become its first row
// (the first already in form when there is one); rows already alike before
// are left to the class editor's duplicate check.
void mendClassList(JetDb& db) {
    if (!db.tableExists(QStringLiteral("bjgl")))
        return;
    struct Row {
        QVariant id;
        QString name, form, bzr, riqi;
        bool changes() const { return form != name; }
    };
    std::vector<Row> rows;
    const Recordset read = db.query(QStringLiteral("select Id,bjm,bzr,riqi from bjgl where bjm is not null order by Id"));
    for (const QVariantList& r : read.rows())
        rows.push_back({r[0], r[1].toString(), classForm(r[1].toString()), r[2].toString(), r[3].toString()});
    QHash<QString, size_t> keeper; // class (as the database compares names) -> its row
    for (size_t i = 0; i < rows.size(); ++i) {
        const QString key = textKey(rows[i].form);
        const auto it = keeper.constFind(key);
        if (it == keeper.cend() || (rows[*it].changes() && !rows[i].changes()))
            keeper.insert(key, i);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        if (!r.changes())
            continue;
        Row& keep = rows[keeper.value(textKey(r.form))];
        if (&keep == &r) {
            db.exec(QStringLiteral("update bjgl set bjm=? where Id=?"), {r.form, r.id});
            continue;
        }
        if (blankHeadTeacher(keep.bzr) && !blankHeadTeacher(r.bzr))
            keep.bzr = r.bzr;
        keep.riqi = std::max(keep.riqi, r.riqi); // stamps are zero-padded: text order is time order
        db.exec(QStringLiteral("update bjgl set bzr=?,riqi=? where Id=?"),
                {keep.bzr.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(keep.bzr),
                 keep.riqi.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(keep.riqi), keep.id});
        db.exec(QStringLiteral("delete from bjgl where Id=?"), {r.id});
    }
}

// A class holds one row per slot of its week (several only where lessons
// meet). Where both spellings have a row at a slot, the free one gives way,
// keeping a lock the clerk set on a free slot.
void mendClassTimetable(JetDb& db) {
    if (!db.tableExists(QStringLiteral("bjkb")))
        return;
    const QString sameSlot = QStringLiteral("exists (select 1 from bjkb b where b.bjm=? and b.xq=bjkb.xq and b.jc=bjkb.jc");
    const QVariant free = SlotMarkers::kFree;
    for (const Rename& r : renamesIn(db, QStringLiteral("bjkb"), QStringLiteral("bjm"))) {
        db.exec(QStringLiteral("update bjkb set zt=? where bjm=? and jsm=? and ") + sameSlot +
                    QStringLiteral(" and b.jsm=? and b.zt=?)"),
                {SlotMarkers::kLocked, r.to, free, r.from, free, SlotMarkers::kLocked});
        db.exec(QStringLiteral("delete from bjkb where bjm=? and jsm=? and ") + sameSlot + QStringLiteral(")"),
                {r.from, free, r.to});
        db.exec(QStringLiteral("delete from bjkb where bjm=? and jsm=? and ") + sameSlot + QStringLiteral(")"),
                {r.to, free, r.from});
        db.exec(QStringLiteral("update bjkb set bjm=? where bjm=?"), {r.to, r.from});
    }
}

} // namespace

void mendClassNames(JetDb& db) {
    Transaction tx(db);
    mendClassList(db);
    mendClassTimetable(db);
    for (const char* table : {"rkqk", "rktmp", "jskb", "kktmp", "xztj", "xztjjs", "xztjhc", "cxjg", "cdxz"})
        renameIn(db, QLatin1String(table), QStringLiteral("bjm"));
    renameIn(db, QStringLiteral("kcgl"), QStringLiteral("njm"));
    tx.commit();
}

void mendOnOpening(const QString& filePath) {
    std::optional<JetDb> db;
    try {
        db.emplace(filePath);
    } catch (const DbError&) {
        return;
    }
    reportingDbErrors([&] { mendClassNames(*db); });
}

} // namespace orv::NameForms
