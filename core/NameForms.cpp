#include "core/NameForms.h"
#include "core/AssignmentLessons.h"
#include "core/GradeList.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "platform/Prompt.h"
#include "platform/TextCompare.h"
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <functional>

namespace orv::NameForms {

namespace {

// A full-width Latin letter or digit (U+FF10 to U+FF19, U+FF21 to U+FF3A,
// U+FF41 to U+FF5A): the ASCII one it stands for, else nothing.
QChar halfWidthOf(QChar c) {
    const char16_t u = c.unicode();
    if ((u >= 0xFF10 && u <= 0xFF19) || (u >= 0xFF21 && u <= 0xFF3A) || (u >= 0xFF41 && u <= 0xFF5A))
        return QChar(char16_t(u - 0xFEE0));
    return {};
}

} // namespace

QString classForm(const QString& name) { return ToHalfWidth(nameForm(name)); }

QString nameForm(const QString& name) {
    QString form = TrimName(name);
    for (QChar& c : form)
        if (const QChar half = halfWidthOf(c); !half.isNull())
            c = half;
    return form;
}

namespace {

// A spelling its form would bring onto a marker (" null" in an older file)
// stays as written: made the marker, its lessons would read as free cells.
QString keptOffMarkers(const QString& name, const QString& form) {
    return form != name && isMarker(form) ? name : form;
}

// A teacher or course name the form would leave empty (the one blank a
// class's empty lesson keeps as its teacher) stays as written: it is a
// marker, not a name.
QString teacherForm(const QString& name) {
    const QString form = nameForm(name);
    return form.isEmpty() ? name : keptOffMarkers(name, form);
}

QString classKindForm(const QString& name) { return keptOffMarkers(name, classForm(name)); }

using Form = QString (*)(const QString&);
// What a name becomes: its form at opening, the new name in a rename.
using Spelling = std::function<QString(const QString&)>;

// A table and column naming one kind of name besides its list and its own
// timetable; a grade is named by its classes' form but is no class, so no
// class rename reaches it.
struct NamedIn {
    QString table, column;
    bool renamed = true;
};

// How the file keeps one kind of name (classes, teachers): the list of them,
// their own timetable (one row per slot, several only where lessons meet)
// and the tables that name them besides.
struct NameKind {
    Form form;
    QString column;    // its column in the timetables and the assignments
    QString list;      // the list of the school's classes or teachers
    QString kept;      // the list's column a merged row takes from the other row when its own is unfilled
    QString timetable; // its own timetable
    QString occupant;  // what that timetable names at a slot: the free marker where free
    QList<NamedIn> alsoNamedIn; // the other tables and columns holding it
    QString mergedHead;
    Form shownSpelling; // a spelling as the clerk is told it
};

QString asWritten(const QString& name) { return name; }

// A spelling with each character its form drops, makes a plain blank or
// reads as a half-width letter or digit written as its code, so two
// spellings that look alike read apart: "张三<U+200B>", "张<U+00A0>三",
// "<U+FF2D>ikaele".
QString shownApart(const QString& name, const QString& form) {
    const auto code = [](QChar c) {
        return QStringLiteral("<U+%1>").arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    };
    QString out;
    qsizetype at = 0; // the form is the name with some characters dropped and some made blanks or half-width
    for (const QChar c : name) {
        if (at < form.size() && form[at] == c) {
            out += c;
            ++at;
        } else {
            if (at < form.size() && ((c.isSpace() && form[at] == QLatin1Char(' ')) || form[at] == halfWidthOf(c)))
                ++at;
            out += code(c);
        }
    }
    return out;
}

QString withDroppedShown(const QString& name) { return shownApart(name, teacherForm(name)); }

const NameKind& classKind() {
    static const NameKind kind{classKindForm, "bjm", "bjgl", "bzr", "bjkb", "jsm",
                               {{"rkqk", "bjm"}, {"rktmp", "bjm"}, {"jskb", "bjm"}, {"kktmp", "bjm"}, {"xztj", "bjm"},
                                {"xztjjs", "bjm"}, {"xztjhc", "bjm"}, {"cxjg", "bjm"}, {"cdxz", "bjm"},
                                {"kcgl", "njm", false}},
                               QStringLiteral("数据库中同一班级有几种写法，已合并为一个班级：\n"), asWritten};
    return kind;
}

const NameKind& teacherKind() {
    static const NameKind kind{teacherForm, "jsm", "jsgl", "xb", "jskb", "bjm",
                               {{"rkqk", "jsm"}, {"rktmp", "jsm"}, {"bjkb", "jsm"}, {"xztj", "jsm"},
                                {"xztjjs", "jsm"}, {"cxjg", "jsm"}, {"cdxz", "jsm"}, {"bjgl", "bzr"}},
                               QStringLiteral("数据库中同一教师有几种写法，已合并为一位教师：\n"), withDroppedShown};
    return kind;
}

struct Rename {
    QString from, to;
};

// The names of a column that are not in their form, each with its form.
// The database groups names that differ only in letter case, and its updates
// reach them all.
QList<Rename> renamesIn(JetDb& db, const Spelling& form, const QString& table, const QString& column) {
    QList<Rename> out;
    if (!db.tableExists(table) || !db.columns(table).contains(column, Qt::CaseInsensitive))
        return out;
    const Recordset rs = db.query(QStringLiteral("select distinct %1 from %2 where %1 is not null").arg(column, table));
    for (const QVariantList& row : rs.rows()) {
        const QString name = row.value(0).toString();
        if (const QString formed = form(name); formed != name)
            out.append({name, formed});
    }
    return out;
}

// `where` narrows the rows renamed (an SQL condition on the table's row, or empty).
void renameIn(JetDb& db, const Spelling& form, const QString& table, const QString& column, const QString& where = {}) {
    const QString sql = QStringLiteral("update %1 set %2=? where %2=?").arg(table, column) + where;
    for (const Rename& r : renamesIn(db, form, table, column))
        db.exec(sql, {r.to, r.from});
}

QVariant textOrNull(const QString& text) { return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text); }

// Rows of the list naming one class (teacher) after the mend become its first
// row (the first already in form when there is one); rows already alike
// before are left to the editor's duplicate check.
void mendList(JetDb& db, const NameKind& kind, const Spelling& form) {
    if (!db.tableExists(kind.list))
        return;
    struct Row {
        QVariant id;
        QString name, form, kept, riqi;
        bool changes() const { return form != name; }
    };
    std::vector<Row> rows;
    const Recordset read = db.query(QStringLiteral("select Id,%1,%2,riqi from %3 where %1 is not null order by Id")
                                        .arg(kind.column, kind.kept, kind.list));
    for (const QVariantList& r : read.rows())
        rows.push_back({r[0], r[1].toString(), form(r[1].toString()), r[2].toString(), r[3].toString()});
    QHash<QString, size_t> keeper; // name (as the database compares names) -> its row
    for (size_t i = 0; i < rows.size(); ++i) {
        const QString key = textKey(rows[i].form);
        const auto it = keeper.constFind(key);
        if (it == keeper.cend() || (rows[*it].changes() && !rows[i].changes()))
            keeper.insert(key, i);
    }
    const QString rename = QStringLiteral("update %1 set %2=? where Id=?").arg(kind.list, kind.column);
    const QString keep = QStringLiteral("update %1 set %2=?,riqi=? where Id=?").arg(kind.list, kind.kept);
    const QString drop = QStringLiteral("delete from %1 where Id=?").arg(kind.list);
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        if (!r.changes())
            continue;
        Row& k = rows[keeper.value(textKey(r.form))];
        if (&k == &r) {
            db.exec(rename, {r.form, r.id});
            continue;
        }
        if (unfilled(k.kept) && !unfilled(r.kept))
            k.kept = r.kept;
        k.riqi = std::max(k.riqi, r.riqi); // stamps are zero-padded: text order is time order
        db.exec(keep, {textOrNull(k.kept), textOrNull(k.riqi), k.id});
        db.exec(drop, {r.id});
    }
}

// Where both spellings have a row at a slot of their own timetable, the free
// one gives way, keeping a lock set on a free slot (in a class's week the
// clerk's reserved period); lessons all stay.
void mendTimetable(JetDb& db, const NameKind& kind, const Spelling& form) {
    if (!db.tableExists(kind.timetable))
        return;
    const QString t = kind.timetable, name = kind.column, occupant = kind.occupant;
    const QString sameSlot = QStringLiteral("exists (select 1 from %1 b where b.%2=? and b.xq=%1.xq and b.jc=%1.jc").arg(t, name);
    const QString freeRow = QStringLiteral("%1=? and %2=? and ").arg(name, occupant);
    const QVariant free = SlotMarkers::kFree;
    for (const Rename& r : renamesIn(db, form, t, name)) {
        db.exec(QStringLiteral("update %1 set zt=? where ").arg(t) + freeRow + sameSlot
                    + QStringLiteral(" and b.%1=? and b.zt=?)").arg(occupant),
                {SlotMarkers::kLocked, r.to, free, r.from, free, SlotMarkers::kLocked});
        const QString giveWay = QStringLiteral("delete from %1 where ").arg(t) + freeRow + sameSlot + QStringLiteral(")");
        db.exec(giveWay, {r.from, free, r.to});
        db.exec(giveWay, {r.to, free, r.from});
        db.exec(QStringLiteral("update %1 set %2=? where %2=?").arg(t, name), {r.to, r.from});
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

// A lesson or an assignment as the clerk reads it: the course, then the
// teacher (the class, where a teacher's lessons are listed); the course alone
// for a lesson that names none (an empty lesson, a blocked period).
QString lessonWith(const QString& kcm, const QString& whom) {
    const QString who = TrimBlanks(whom);
    return who.isEmpty() ? kcm : QStringLiteral("%1（%2）").arg(kcm, who);
}

// The places (a slot, an assignment) that rows of two spellings of one name
// reach, in the order first reached: `sql` reads the rows of one spelling
// (then binding `alsoBound`), `place` names a row's place as the clerk reads it, `shown` (when given)
// the row itself, listed after its place.
using RowText = std::function<QString(const QVariantList&)>;
QStringList placesOfTwoSpellings(JetDb& db, const QString& sql, const QStringList& spellings, const RowText& place,
                                 const RowText& shown = {}, const QVariantList& alsoBound = {}) {
    QStringList order;
    QHash<QString, QStringList> rows;
    QHash<QString, QSet<QString>> reachedBy;
    for (const QString& spelling : spellings) {
        const Recordset rs = db.query(sql, QVariantList{spelling} + alsoBound);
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

// The blocked periods of one spelling (read by `blockedSql`) at which another
// spelling has lessons (`lessonSql`), each with those lessons.
QStringList blockedWhereOthersTeach(JetDb& db, const QString& blockedSql, const QString& lessonSql,
                                    const QStringList& spellings, const RowText& place, const RowText& shown) {
    QHash<QString, QStringList> taught; // slot -> the lessons there, with their spelling first
    for (const QString& spelling : spellings) {
        const Recordset rs = db.query(lessonSql, {spelling, SlotMarkers::kBlockedPeriodClass});
        for (const QVariantList& r : rs.rows())
            taught[place(r)] << spelling + QChar(0) + shown(r);
    }
    QStringList out;
    for (const QString& spelling : spellings) {
        const Recordset rs = db.query(blockedSql, {spelling, SlotMarkers::kBlockedPeriodClass});
        for (const QVariantList& r : rs.rows()) {
            QStringList others;
            for (const QString& l : taught.value(place(r)))
                if (l.section(QChar(0), 0, 0) != spelling)
                    others << l.section(QChar(0), 1);
            if (!others.isEmpty())
                out << place(r) + QStringLiteral("：") + others.join(QStringLiteral("、"));
        }
    }
    return out;
}

// A cell of the saved invigilation table holds one teacher, or a pair
// written with a blank before each name. A name mapped to nothing leaves it
// (the other of a pair stays, as a cell of one).
QString invigilatorsForm(const QString& cell, const Spelling& teacherForm) {
    if (!cell.startsWith(QLatin1Char(' ')))
        return teacherForm(cell);
    QStringList names = cell.split(QLatin1Char(' '));
    QStringList kept;
    bool dropped = false;
    for (QString& name : names) {
        if (name.isEmpty())
            continue;
        name = teacherForm(name);
        dropped |= name.isEmpty();
        if (!name.isEmpty())
            kept << name;
    }
    if (!dropped)
        return names.join(QLatin1Char(' '));
    if (kept.size() < 2)
        return kept.value(0, QStringLiteral(""));
    return QLatin1Char(' ') + kept.join(QLatin1Char(' '));
}

void mendInvigilators(JetDb& db, const Spelling& teacherForm) { mapInvigilators(db, teacherForm, true); }

// What the clerk is told of a mend, read before it: the spellings that become
// one class (teacher), the slots where it then holds lessons of both, and the
// assignments it then holds twice. Empty when no two spellings meet. With
// `byBytes` (a file whose text still compares byte for byte) names differing
// in letter case are spellings of their own.
QString mergeReport(JetDb& db, const NameKind& kind, const Spelling& spelt, bool byBytes) {
    QMap<QString, QStringList> spellings; // form's key -> its spellings, one per name
    QHash<QString, QSet<QString>> seen;
    for (const QString& table :
         {kind.list, QStringLiteral("rkqk"), QStringLiteral("rktmp"), QStringLiteral("bjkb"), QStringLiteral("jskb")}) {
        if (!db.tableExists(table))
            continue;
        const Recordset rs = db.query(QStringLiteral("select distinct %1 from %2 where %1 is not null order by %1")
                                          .arg(kind.column, table));
        for (const QVariantList& r : rs.rows()) {
            const QString name = r.value(0).toString(), key = textKey(spelt(name));
            const QString seenAs = byBytes ? name : textKey(name);
            if (name == SlotMarkers::kFree || isMarker(spelt(name)) || seen[key].contains(seenAs))
                continue;
            seen[key].insert(seenAs);
            spellings[key] << name;
        }
    }
    // A teacher's blocked period (class '') is no lesson: where another
    // spelling teaches then, it is told apart.
    const QString lessons = QStringLiteral("select xq,jc,kcm,%1 from %2 where %3=? and %1<>" ORV_FREE_SLOT_SQL
                                           " and %1<>? order by xq,jc,rowid")
                                .arg(kind.occupant, kind.timetable, kind.column);
    const QString blocked = QStringLiteral("select xq,jc from %1 where %2=? and %3=? order by xq,jc,rowid")
                                .arg(kind.timetable, kind.column, kind.occupant);
    const QString assigned = QStringLiteral("select kcm,%1 from rkqk where %2=? order by Id").arg(kind.occupant, kind.column);
    QStringList merged, doubledSlots, blockedTaught, assignments;
    for (const QStringList& names : std::as_const(spellings)) {
        if (names.size() < 2)
            continue;
        const QString form = spelt(names.first());
        QStringList shown;
        for (const QString& name : names)
            shown << kind.shownSpelling(name);
        merged << shown.join(QStringLiteral("、")) + QStringLiteral(" → ") + form;
        if (db.tableExists(kind.timetable)) {
            const auto slot = [&form](const QVariantList& r) {
                return form + QLatin1Char(' ') + SlotName(r[0].toInt(), r[1].toInt());
            };
            const auto lesson = [](const QVariantList& r) { return lessonWith(r[2].toString(), r[3].toString()); };
            doubledSlots << placesOfTwoSpellings(db, lessons, names, slot, lesson, {SlotMarkers::kBlockedPeriodClass});
            blockedTaught << blockedWhereOthersTeach(db, blocked, lessons, names, slot, lesson);
        }
        if (db.tableExists(QStringLiteral("rkqk")))
            assignments << placesOfTwoSpellings(db, assigned, names, [&form](const QVariantList& r) {
                return form + QLatin1Char(' ') + lessonWith(r[0].toString(), r[1].toString());
            });
    }
    if (merged.isEmpty())
        return {};
    QString text = kind.mergedHead + listed(merged);
    if (!doubledSlots.isEmpty())
        text += QStringLiteral("合并后以下时间有两节课，请在排后管理中调整：\n") + listed(doubledSlots);
    if (!blockedTaught.isEmpty())
        text += QStringLiteral("合并后以下空课的时间有课，请在按人手动排课中调整：\n") + listed(blockedTaught);
    if (!assignments.isEmpty())
        text += QStringLiteral("合并后以下任课信息重复，已合并为一条：\n") + listed(assignments);
    return text.trimmed();
}

// Brings one kind of name to its form in every table that holds it; what the
// clerk must be told.
QString mendNames(JetDb& db, const NameKind& kind, const Spelling& form, bool byBytes = false) {
    Transaction tx(db);
    const QString report = mergeReport(db, kind, form, byBytes);
    mendList(db, kind, form);
    mendTimetable(db, kind, form);
    for (const NamedIn& in : kind.alsoNamedIn)
        renameIn(db, form, in.table, in.column);
    tx.commit();
    return report;
}

// A name changed in its list, carried through every table that names it but
// the list itself (the editor writes its own row): the mend's tables, its
// own timetable last. Where the old name is the free marker's spelling (a
// file older than the refusal of such names), the other timetable's rows are
// told from free rows by the lesson the own timetable mirrors at that slot.
void carryRename(JetDb& db, const NameKind& kind, const QString& from, const QString& to) {
    const QString key = textKey(kind.form(from));
    const Spelling renamed = [&](const QString& name) { return textKey(kind.form(name)) == key ? to : name; };
    const bool freeSpelling = sameText(from, SlotMarkers::kFree);
    for (const NamedIn& in : kind.alsoNamedIn) {
        if (!in.renamed)
            continue;
        QString where;
        if (freeSpelling && db.tableExists(in.table) && db.columns(in.table).contains(QStringLiteral("zt"), Qt::CaseInsensitive))
            where = QStringLiteral(" and exists (select 1 from %1 o where o.%2=%3.%4 and o.%5=%3.%5 and o.xq=%3.xq"
                                   " and o.jc=%3.jc)")
                        .arg(kind.timetable, kind.column, in.table, in.column, kind.occupant);
        renameIn(db, renamed, in.table, in.column, where);
    }
    if (kind.column == QLatin1String("jsm"))
        mendInvigilators(db, renamed);
    renameIn(db, renamed, kind.timetable, kind.column);
}

// Where a name already stands that a rename must not take: the list (by
// another row), the assignments, the lessons left to place and the own
// timetable. Empty when `to` is free to take.
QString whereNamed(JetDb& db, const NameKind& kind, const QString& from, const QString& to) {
    if (sameText(kind.form(from), to)) // the same name, its letter case changed
        return {};
    if (db.tableExists(kind.list) && db.scalar(QStringLiteral("select top 1 1 from %1 where %2=?").arg(kind.list, kind.column), {to}).isValid())
        return kind.list;
    for (const QString& table : {QStringLiteral("rkqk"), QStringLiteral("rktmp"), kind.timetable})
        if (db.tableExists(table) && db.scalar(QStringLiteral("select top 1 1 from %1 where %2=?").arg(table, kind.column), {to}).isValid())
            return table;
    return {};
}

std::optional<QString> rename(JetDb& db, const NameKind& kind, const QString& what, const QString& from, const QString& to) {
    if (from == to || nameForm(from).isEmpty())
        return std::nullopt; // a row without a name gets one: nothing names it yet (the blank teacher is a marker)
    if (const QString at = whereNamed(db, kind, from, to); !at.isEmpty())
        return (at == kind.list ? QStringLiteral("%1“%2”已经有了，不能把“%3”改成“%2”，没有保存任何修改。")
                                : QStringLiteral("%1“%2”已在任课信息或课表中使用，不能把“%3”改成“%2”，没有保存任何修改。"))
            .arg(what, to, from);
    // Another row of the list still holds the old name (a name entered twice):
    // what names it stays with that row.
    if (db.scalar(QStringLiteral("select count(*) from %1 where %2=?").arg(kind.list, kind.column), {from}).toInt() > 1)
        return std::nullopt;
    Transaction tx(db);
    carryRename(db, kind, from, to);
    tx.commit();
    return std::nullopt;
}

// The tables and columns naming a grade's course, each row by its class.
const QList<std::pair<QString, QString>>& courseColumns() {
    static const QList<std::pair<QString, QString>> columns{
        {"rkqk", "kcm"}, {"rktmp", "kcm"}, {"bjkb", "kcm"}, {"jskb", "kcm"}, {"xztj", "kcm"},
        {"xztjhc", "kcm"}, {"xztjhc", "kcm1"}, {"cxjg", "kcm"}, {"cdxz", "kcm"}};
    return columns;
}

} // namespace

int mapInvigilators(JetDb& db, const std::function<QString(const QString&)>& map, bool write) {
    // The saved table names its teachers in the exam cells of its room rows
    // (the rows after its dates, subjects and times; the columns after the
    // rooms' names), which the planner counts against the teachers' names.
    const QString table = QStringLiteral("jkb");
    if (!db.tableExists(table))
        return 0;
    static const QRegularExpression examColumn(QStringLiteral("^km[1-9][0-9]*$"), QRegularExpression::CaseInsensitiveOption);
    QStringList exams;
    for (const QString& column : db.columns(table))
        if (examColumn.match(column).hasMatch())
            exams << column;
    if (exams.isEmpty())
        return 0;
    constexpr int kHeadRows = 3;
    int changed = 0;
    const Recordset rs = db.query(QStringLiteral("select rowid,%1 from %2 order by rowid").arg(exams.join(QLatin1Char(',')), table));
    for (int i = kHeadRows; i < rs.recordCount(); ++i) {
        const QVariantList& row = rs.row(i);
        for (qsizetype c = 0; c < exams.size(); ++c) {
            const QVariant& cell = row[c + 1];
            if (cell.isNull())
                continue;
            if (const QString form = invigilatorsForm(cell.toString(), map); form != cell.toString()) {
                ++changed;
                if (write)
                    db.exec(QStringLiteral("update %1 set %2=? where rowid=?").arg(table, exams[c]), {form, row[0]});
            }
        }
    }
    return changed;
}

QStringList classesOfGrade(JetDb& db, const QString& grade) {
    QStringList out;
    QSet<QString> seen;
    for (const QString& table : {QStringLiteral("bjgl"), QStringLiteral("rkqk"), QStringLiteral("bjkb")}) {
        if (!db.tableExists(table))
            continue;
        const Recordset rs = db.query(QStringLiteral("select distinct bjm from %1 where bjm is not null").arg(table));
        for (const QVariantList& r : rs.rows()) {
            const QString cls = r.value(0).toString();
            if (sameText(GradeOfClass(classForm(cls)), grade) && !seen.contains(textKey(cls))) {
                seen.insert(textKey(cls));
                out << cls;
            }
        }
    }
    return out;
}

namespace {

// In a file whose text compares byte for byte: each name's form, and names
// whose forms differ in letter case alone spelt as the first of them the
// list holds (else the first the assignments or timetables hold). A name
// whose form is a marker stays as written.
Spelling oneSpellingByBytes(JetDb& db, const NameKind& kind) {
    QHash<QString, QString> first; // the form's key -> the spelling kept
    for (const QString& table : {kind.list, QStringLiteral("rkqk"), QStringLiteral("rktmp"), kind.timetable}) {
        if (!db.tableExists(table) || !db.columns(table).contains(kind.column, Qt::CaseInsensitive))
            continue;
        const QString order = db.columns(table).contains(QStringLiteral("Id"), Qt::CaseInsensitive) ? QStringLiteral("Id")
                                                                                                   : QStringLiteral("rowid");
        const Recordset rs = db.query(QStringLiteral("select %1 from %2 where %1 is not null group by %1 order by min(%3)")
                                          .arg(kind.column, table, order));
        for (const QVariantList& r : rs.rows()) {
            const QString form = kind.form(r.value(0).toString());
            if (!isMarker(form) && !first.contains(textKey(form)))
                first.insert(textKey(form), form);
        }
    }
    const Form form = kind.form;
    return [first, form](const QString& name) {
        const QString formed = form(name);
        return isMarker(formed) ? name : first.value(textKey(formed), formed);
    };
}

// A course name's form: trimmed; a name the form would leave empty (a free
// cell's blank course) or bring onto a marker stays as written.
QString courseForm(const QString& name) {
    const QString form = nameForm(name);
    return form.isEmpty() || isMarker(form) ? name : form;
}

// The rows of a table that name a course: in the timetables not a class's
// empty lesson, which the clerk names himself.
QString courseRows(JetDb& db, const QString& table) {
    return db.columns(table).contains(QStringLiteral("zt"), Qt::CaseInsensitive)
               ? QStringLiteral(" and ifnull(jsm,'')<>'" ORV_EMPTY_LESSON_TEACHER "'")
               : QString();
}

// Course names whose forms are one name (in a file whose text compares byte
// for byte, forms that differ in letter case alone) become one spelling, the first the course
// list holds (else the assignments, the lessons left to place, the class
// timetable), in every table naming a course; a grade's rows of the list
// that thereby name one course become its first row, their weekly lessons
// added. What the clerk must be told, or empty.
QString mendCourseCaseTwins(JetDb& db) {
    QHash<QString, QString> first;     // the form's key -> the spelling kept
    QMap<QString, QStringList> spellings; // the form's key -> every spelling met, in order
    const auto meet = [&](const QString& table, const QString& order) {
        if (!db.tableExists(table) || !db.columns(table).contains(QStringLiteral("kcm"), Qt::CaseInsensitive))
            return;
        const Recordset rs = db.query(QStringLiteral("select kcm from %1 where kcm is not null%2 group by kcm order by min(%3)")
                                          .arg(table, courseRows(db, table), order));
        for (const QVariantList& r : rs.rows()) {
            const QString name = r.value(0).toString(), form = courseForm(name);
            if (form == name && (nameForm(name).isEmpty() || isMarker(form)))
                continue;
            const QString key = textKey(form);
            if (!first.contains(key))
                first.insert(key, form);
            if (!spellings[key].contains(name))
                spellings[key] << name;
        }
    };
    meet(QStringLiteral("kcgl"), QStringLiteral("Id"));
    meet(QStringLiteral("rkqk"), QStringLiteral("Id"));
    for (const QString& table : {QStringLiteral("rktmp"), QStringLiteral("bjkb"), QStringLiteral("jskb")})
        meet(table, QStringLiteral("rowid"));
    const Spelling spelt = [first](const QString& name) {
        const QString form = courseForm(name);
        return first.value(textKey(form), form);
    };
    QStringList merged;
    for (const QStringList& names : std::as_const(spellings))
        if (names.size() > 1 || spelt(names.first()) != names.first()) {
            QStringList shown;
            for (const QString& name : names)
                shown << shownApart(name, courseForm(name));
            merged << shown.join(QStringLiteral("、")) + QStringLiteral(" → ") + spelt(names.first());
        }
    if (merged.isEmpty())
        return {};
    // A grade's rows of the list that become one course, read before the rename.
    QStringList rowsMerged;
    if (db.tableExists(QStringLiteral("kcgl"))) {
        struct Row {
            QVariant id;
            QString kcm;
            int kss = 0;
        };
        QMap<QString, std::vector<Row>> byCourse; // grade and course key -> its rows in order
        QStringList order;
        const Recordset rs = db.query(QStringLiteral("select Id,njm,kcm,kss from kcgl where kcm is not null order by Id"));
        for (const QVariantList& r : rs.rows()) {
            const QString key = r[1].toString() + QChar(0) + textKey(spelt(r[2].toString()));
            if (!byCourse.contains(key))
                order << key;
            byCourse[key].push_back({r[0], r[2].toString(), r[3].toInt()});
        }
        for (const QString& key : std::as_const(order)) {
            const std::vector<Row>& rows = byCourse.value(key);
            QSet<QString> ways;
            for (const Row& r : rows)
                ways.insert(r.kcm);
            if (ways.size() < 2) // rows alike before are the editor's duplicate check's
                continue;
            QStringList counts;
            int total = 0;
            for (const Row& r : rows) {
                counts << QString::number(r.kss);
                total += std::max(r.kss, 0);
                if (&r != &rows.front())
                    db.exec(QStringLiteral("delete from kcgl where Id=?"), {r.id});
            }
            db.exec(QStringLiteral("update kcgl set kss=? where Id=?"), {total, rows.front().id});
            rowsMerged << QStringLiteral("%1%2 %3节 → %4节")
                              .arg(GradeCaption(key.section(QChar(0), 0, 0)), spelt(rows.front().kcm), counts.join(u'+'),
                                   QString::number(total));
        }
    }
    renameIn(db, spelt, QStringLiteral("kcgl"), QStringLiteral("kcm"));
    for (const auto& [table, column] : courseColumns())
        if (db.tableExists(table))
            renameIn(db, spelt, table, column, courseRows(db, table));
    QString text = QStringLiteral("数据库中同一课程有几种写法，已合并为一门课程：\n") + listed(merged);
    if (!rowsMerged.isEmpty())
        text += QStringLiteral("合并后以下年级的课程重复，已合并为一条，课时数相加：\n") + listed(rowsMerged);
    return text.trimmed();
}

} // namespace

QString shownApart(const QString& name) { return withDroppedShown(name); }

bool unfilled(const QString& value) { return TrimBlanks(value).isEmpty() || value == kUnfilled; }

bool isMarker(const QString& name) {
    return sameText(name, SlotMarkers::kFree) || name == SlotMarkers::kEmptyLessonCourse;
}

std::optional<QString> markerRefusal(const QString& where, const QString& name) {
    if (!isMarker(name))
        return std::nullopt;
    return (name == SlotMarkers::kEmptyLessonCourse
                ? QStringLiteral("%1“%2”是课表中表示空课的标记，不能用作班级、教师或课程的名称")
                : QStringLiteral("%1“%2”是课表中表示空节次的标记（不分大小写），不能用作班级、教师或课程的名称"))
        .arg(where, name);
}

std::optional<QString> renameClass(JetDb& db, const QString& from, const QString& to) {
    return rename(db, classKind(), QStringLiteral("班级名"), from, to);
}

std::optional<QString> renameTeacher(JetDb& db, const QString& from, const QString& to) {
    return rename(db, teacherKind(), QStringLiteral("教师名"), from, to);
}

std::optional<QString> renameCourse(JetDb& db, const QString& grade, const QString& from, const QString& to) {
    if (from == to || nameForm(from).isEmpty())
        return std::nullopt;
    const QStringList classes = classesOfGrade(db, grade);
    if (!sameText(from, to)) {
        if (db.scalar(QStringLiteral("select top 1 1 from kcgl where njm=? and kcm=?"), {grade, to}).isValid())
            return QStringLiteral("%1年级已经有课程“%2”，不能把“%3”改成“%2”，没有保存任何修改。").arg(grade, to, from);
        for (const QString& cls : classes)
            if (db.tableExists(QStringLiteral("rkqk"))
                && db.scalar(QStringLiteral("select top 1 1 from rkqk where bjm=? and kcm=?"), {cls, to}).isValid())
                return QStringLiteral("课程名“%1”已在%2的任课信息中使用，不能把“%3”改成“%1”，没有保存任何修改。")
                    .arg(to, cls, from);
    }
    if (db.scalar(QStringLiteral("select count(*) from kcgl where njm=? and kcm=?"), {grade, from}).toInt() > 1)
        return std::nullopt; // the grade lists the course twice: the other row keeps it
    Transaction tx(db);
    for (const auto& [table, column] : courseColumns()) {
        if (!db.tableExists(table))
            continue;
        const QStringList columns = db.columns(table);
        if (!columns.contains(column, Qt::CaseInsensitive) || !columns.contains(QStringLiteral("bjm"), Qt::CaseInsensitive))
            continue;
        // A class's empty lesson is named by the clerk, not by a course.
        const bool timetable = columns.contains(QStringLiteral("zt"), Qt::CaseInsensitive);
        const QString sql = QStringLiteral("update %1 set %2=? where %2=? and bjm=?").arg(table, column)
                            + (timetable ? QStringLiteral(" and ifnull(jsm,'')<>?") : QString());
        for (const QString& cls : classes) {
            QVariantList values{to, from, cls};
            if (timetable)
                values << SlotMarkers::kEmptyLessonTeacher;
            db.exec(sql, values);
        }
    }
    tx.commit();
    return std::nullopt;
}

QString mendClassNames(JetDb& db) { return mendNames(db, classKind(), classKind().form); }

QString mendTeacherNames(JetDb& db) {
    Transaction tx(db);
    const QString report = mendNames(db, teacherKind(), teacherKind().form);
    mendInvigilators(db, teacherForm);
    tx.commit();
    return report;
}

QString mendCaseTwins(JetDb& db) {
    Transaction tx(db);
    QStringList told;
    for (const NameKind* kind : {&classKind(), &teacherKind()}) {
        const Spelling spelt = oneSpellingByBytes(db, *kind);
        if (const QString report = mendNames(db, *kind, spelt, true); !report.isEmpty())
            told << report;
        if (kind == &teacherKind())
            mendInvigilators(db, spelt);
    }
    if (const QString report = mendCourseCaseTwins(db); !report.isEmpty())
        told << report;
    tx.commit();
    return told.join(QStringLiteral("\n\n"));
}

void mendAndTell(JetDb& db) {
    Transaction tx(db);
    QStringList told;
    // Course names too: a full-width letter the form reads as half-width
    // makes a second spelling of a course in any file.
    for (const QString& report : {mendClassNames(db), mendTeacherNames(db), mendCourseCaseTwins(db)})
        if (!report.isEmpty())
            told << report;
    // One row per class, teacher and course: rows a mend or an older file
    // left twice become one, so every reader finds all of its lessons.
    if (const QString merged = AssignmentLessons::mergedText(AssignmentLessons::mergeDoubledRows(db)); !merged.isEmpty())
        told << merged;
    tx.commit();
    if (!told.isEmpty())
        Prompt::message(told.join(QStringLiteral("\n\n")), PromptIcon::Information, QStringLiteral("orvane"));
}

} // namespace orv::NameForms
