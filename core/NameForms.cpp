#include "core/NameForms.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "platform/Prompt.h"
#include "platform/TextCompare.h"
#include <QHash>
#include <QMap>
#include <QSet>
#include <functional>

namespace orv::NameForms {

QString classForm(const QString& name) { return ToHalfWidth(TrimName(name)); }

QString nameForm(const QString& name) { return TrimName(name); }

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

bool blankHeadTeacher(const QString& bzr) { return TrimBlanks(bzr).isEmpty() || bzr == QStringLiteral("未填"); }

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

// At most this many places of one kind are listed; the rest are counted.
constexpr int kListedPlaces = 10;

QString listed(const QStringList& lines) {
    QString out;
    for (int i = 0; i < lines.size() && i < kListedPlaces; ++i)
        out += lines[i] + QLatin1Char('\n');
    if (lines.size() > kListedPlaces)
        out += QStringLiteral("……共%1处\n").arg(lines.size());
    return out;
}

// A lesson or an assignment as the clerk reads it: the course, then the teacher.
QString courseAndTeacher(const QString& kcm, const QString& jsm) {
    const QString teacher = TrimBlanks(jsm);
    return teacher.isEmpty() ? kcm : QStringLiteral("%1（%2）").arg(kcm, teacher);
}

// The places (a slot, an assignment) that rows of two spellings of one class
// reach, in the order first reached: `sql` reads the rows of one spelling,
// `place` names a row's place as the clerk reads it, `shown` (when given)
// the row itself, listed after its place.
using RowText = std::function<QString(const QVariantList&)>;
QStringList placesOfTwoSpellings(JetDb& db, const QString& sql, const QStringList& spellings, const RowText& place,
                                 const RowText& shown = {}) {
    QStringList order;
    QHash<QString, QStringList> rows;
    QHash<QString, QSet<QString>> reachedBy;
    for (const QString& spelling : spellings) {
        const Recordset rs = db.query(sql, {spelling});
        for (const QVariantList& r : rs.rows()) {
            const QString at = place(r);
            if (!reachedBy.contains(at))
                order << at;
            reachedBy[at].insert(spelling);
            if (shown)
                rows[at] << shown(r);
        }
    }
    QStringList out;
    for (const QString& at : order)
        if (reachedBy.value(at).size() > 1)
            out << (shown ? at + QStringLiteral("：") + rows.value(at).join(QStringLiteral("、")) : at);
    return out;
}

// What the clerk is told of a mend, read before it: the spellings that become
// one class, the slots where the merged class then holds lessons of both, and
// the assignments it then holds twice. Empty when no two spellings meet.
QString mergeReport(JetDb& db) {
    QMap<QString, QStringList> spellings; // class form's key -> its spellings, one per name
    QHash<QString, QSet<QString>> seen;
    for (const char* table : {"bjgl", "rkqk", "rktmp", "bjkb", "jskb"}) {
        if (!db.tableExists(QLatin1String(table)))
            continue;
        const Recordset rs = db.query(QStringLiteral("select distinct bjm from %1 where bjm is not null order by bjm")
                                          .arg(QLatin1String(table)));
        for (const QVariantList& r : rs.rows()) {
            const QString name = r.value(0).toString(), key = textKey(classForm(name));
            if (name == SlotMarkers::kFree || seen[key].contains(textKey(name)))
                continue;
            seen[key].insert(textKey(name));
            spellings[key] << name;
        }
    }
    QStringList merged, doubledSlots, assignments;
    for (const QStringList& names : std::as_const(spellings)) {
        if (names.size() < 2)
            continue;
        const QString form = classForm(names.first());
        merged << names.join(QStringLiteral("、")) + QStringLiteral(" → ") + form;
        if (db.tableExists(QStringLiteral("bjkb")))
            doubledSlots << placesOfTwoSpellings(
                db, QStringLiteral("select xq,jc,kcm,jsm from bjkb where bjm=? and jsm<>" ORV_FREE_SLOT_SQL " order by xq,jc,rowid"),
                names,
                [&form](const QVariantList& r) {
                    return QStringLiteral("%1 星期%2第%3节").arg(form, r[0].toString(), r[1].toString());
                },
                [](const QVariantList& r) { return courseAndTeacher(r[2].toString(), r[3].toString()); });
        if (db.tableExists(QStringLiteral("rkqk")))
            assignments << placesOfTwoSpellings(
                db, QStringLiteral("select kcm,jsm from rkqk where bjm=? order by Id"), names,
                [&form](const QVariantList& r) {
                    return form + QLatin1Char(' ') + courseAndTeacher(r[0].toString(), r[1].toString());
                });
    }
    if (merged.isEmpty())
        return {};
    QString text = QStringLiteral("数据库中同一班级有几种写法，已合并为一个班级：\n") + listed(merged);
    if (!doubledSlots.isEmpty())
        text += QStringLiteral("合并后以下时间有两节课，请在排后管理中调整：\n") + listed(doubledSlots);
    if (!assignments.isEmpty())
        text += QStringLiteral("合并后以下任课信息重复，请在任课信息管理中删去多余的一条：\n") + listed(assignments);
    return text.trimmed();
}

} // namespace

QString mendClassNames(JetDb& db) {
    Transaction tx(db);
    const QString report = mergeReport(db);
    mendClassList(db);
    mendClassTimetable(db);
    for (const char* table : {"rkqk", "rktmp", "jskb", "kktmp", "xztj", "xztjjs", "xztjhc", "cxjg", "cdxz"})
        renameIn(db, QLatin1String(table), QStringLiteral("bjm"));
    renameIn(db, QStringLiteral("kcgl"), QStringLiteral("njm"));
    tx.commit();
    return report;
}

void mendAndTell(JetDb& db) {
    if (const QString report = mendClassNames(db); !report.isEmpty())
        Prompt::message(report, PromptIcon::Information, QStringLiteral("orvane"));
}

} // namespace orv::NameForms
