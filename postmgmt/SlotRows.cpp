/*
 * Loads one slot table into memory in rowid order and indexes its rows by (name, day, period)
 * twice: once by the owner (the class in bjkb, the teacher in jskb) and once by the other name.
 * Each index counts the rows per cell, prefix-sums the counts into start offsets, then places the
 * row numbers. erase drops rows and rebuilds both indexes, so indexes stay valid only until the
 * row vector changes. The free functions use these lookups to tell real lessons apart from free
 * rows and empty lessons.
 */
#include "postmgmt/SlotRows.h"
#include "core/SlotMarkers.h"
#include "platform/TextCompare.h"
#include <QSet>
#include <vector>

namespace orv {

// Only the exact table name "bjkb" makes the classes owners; any other table is indexed by
// teacher.
SlotTable::SlotTable(JetDb& db, const char* table, int periods, int days)
    : m_classes(qstrcmp(table, "bjkb") == 0), m_periods(periods), m_days(days) {
    const Recordset rs =
        db.query(QStringLiteral("select rowid,jsm,bjm,kcm,rom,xq,jc,zt from %1 order by rowid").arg(QLatin1String(table)));
    m_rows.reserve(rs.recordCount());
    for (const QVariantList& v : rs.rows())
        m_rows.push_back({v[0].toLongLong(), v[1], v[2], v[3], v[4], v[5].toInt(), v[6].toInt(), v[7].toInt()});
    indexRows();
}

void SlotTable::erase(const QSet<qint64>& rowids) {
    std::erase_if(m_rows, [&](const SlotRow& r) { return rowids.contains(r.rowid); });
    indexRows();
}

// Names are numbered in order of first appearance. m_owners gets the first spelling seen of each
// owner.
void SlotTable::indexRows() {
    m_owners.clear();
    m_slots = {};
    m_naming = {};
    std::vector<int> ownerOf, otherOf; // a name's number, or -1
    ownerOf.reserve(m_rows.size());
    otherOf.reserve(m_rows.size());
    // A NULL name gets -1 and lands in no cell. A new folded name gets the next number, equal to
    // the hash size before insertion.
    const auto number = [](Index& index, const QVariant& name) {
        if (name.isNull())
            return -1;
        // Spellings the database reads as one name (letter case) are one owner.
        const QString text = textKey(name.toString());
        const auto found = index.names.constFind(text);
        return found != index.names.cend() ? *found : *index.names.insert(text, int(index.names.size()));
    };
    for (const SlotRow& r : m_rows) {
        // If the hash grew during number(), this row introduced a new owner.
        const qsizetype known = m_slots.names.size();
        ownerOf.push_back(number(m_slots, m_classes ? r.bjm : r.jsm));
        if (m_slots.names.size() > known)
            m_owners << (m_classes ? r.bjm : r.jsm).toString();
        otherOf.push_back(number(m_naming, m_classes ? r.jsm : r.bjm));
    }
    buildIndex(m_slots, ownerOf);
    buildIndex(m_naming, otherOf);
}

// Example: 5 periods and 5 days give 25 cells. Owner number 2 at day 3, period 4 goes to cell 2×25
// + 2×5 + 3 = 63. Rows are placed in ascending row order, so each cell lists its rows in entry
// order.
void SlotTable::buildIndex(Index& index, const std::vector<int>& nameOf) const {
    const int cells = m_periods * m_days;
    const auto cellOf = [&](size_t i) {
        const SlotRow& r = m_rows[i];
        return nameOf[i] < 0 || !inWeek(r) ? -1 : nameOf[i] * cells + (r.xq - 1) * m_periods + (r.jc - 1);
    };
    // There is one slot beyond the last cell, so start[cell + 1] is valid for every cell; counts
    // go one slot to the right so the prefix sum leaves start[cell] as the cell's first position.
    index.start.assign(size_t(index.names.size()) * size_t(cells) + 1, 0);
    index.cellOf.resize(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (const int cell = index.cellOf[i] = cellOf(i); cell >= 0)
            ++index.start[size_t(cell) + 1];
    for (size_t c = 1; c < index.start.size(); ++c)
        index.start[c] += index.start[c - 1];
    index.rows.resize(size_t(index.start.back()));
    // `next` is a write cursor per cell, starting at each cell's start.
    std::vector<int> next(index.start.begin(), index.start.end() - 1);
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (const int cell = index.cellOf[i]; cell >= 0)
            index.rows[size_t(next[size_t(cell)]++)] = int(i);
}

// A row with no cell (no owner, or outside the week) counts as sharing, so callers still examine
// it.
bool SlotTable::sharesSlot(size_t i) const {
    const int cell = m_slots.cellOf[i];
    return cell < 0 || m_slots.start[size_t(cell) + 1] - m_slots.start[size_t(cell)] > 1;
}

// An unknown name or a day or period outside the week returns empty before any cell number is
// computed.
QList<int> SlotTable::find(const Index& index, const QString& name, int day, int period) const {
    const auto found = index.names.constFind(textKey(name));
    if (found == index.names.cend() || day < 1 || day > m_days || period < 1 || period > m_periods)
        return {};
    const size_t cell = size_t(*found) * size_t(m_periods * m_days) + size_t((day - 1) * m_periods + (period - 1));
    return QList<int>(index.rows.begin() + index.start[cell], index.rows.begin() + index.start[cell + 1]);
}

QList<int> SlotTable::at(const QString& owner, int day, int period) const { return find(m_slots, owner, day, period); }

QList<int> SlotTable::naming(const QString& other, int day, int period) const { return find(m_naming, other, day, period); }

// A NULL, blank or free-marker teacher makes the row no lesson.
bool holdsTeacherLesson(const SlotRow& r) {
    const QString t = r.teacher();
    return !r.jsm.isNull() && !t.trimmed().isEmpty() && t != SlotMarkers::kFree;
}

bool namesClass(const SlotRow& r) {
    const QString c = r.cls();
    return !r.bjm.isNull() && !c.trimmed().isEmpty() && c != SlotMarkers::kFree;
}

bool mirrorsClassLesson(const SlotTable& classes, const SlotRow& r) {
    if (!namesClass(r))
        return false;
    for (int i : classes.at(r.cls(), r.xq, r.jc))
        if (holdsTeacherLesson(classes.rows()[i]) && sameText(classes.rows()[i].teacher(), r.teacher()))
            return true;
    return false;
}

// This fails on fewer than two rows, on any row that does not mirror a class lesson, or on two
// rows naming one class. Example: rows for classes A and B both mirror; if the class table gives
// him lessons there only in A and B, then 2 == 2 and it holds. A third lesson in class C makes 3 ≠
// 2, and it fails.
bool combinedClasses(const SlotTable& classes, const SlotTable& teachers, const QString& teacher, int day, int period) {
    const QList<int> own = teachers.at(teacher, day, period);
    if (own.size() < 2)
        return false;
    QSet<QString> named;
    for (int i : own) {
        const SlotRow& r = teachers.rows()[i];
        if (!mirrorsClassLesson(classes, r) || named.contains(textKey(r.cls())))
            return false;
        named.insert(textKey(r.cls()));
    }
    qsizetype lessons = 0;
    for (int i : classes.naming(teacher, day, period))
        lessons += holdsTeacherLesson(classes.rows()[i]);
    return lessons == named.size();
}

} // namespace orv
