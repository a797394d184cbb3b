#pragma once
#include "platform/JetDb.h"
#include <QHash>
#include <QSet>
#include <QStringList>
#include <vector>

namespace orv {

// One row of `bjkb` or `jskb` as read, for the check and the repair.
struct SlotRow {
    qint64 rowid = 0;
    QVariant jsm, bjm, kcm, rom;
    int xq = 0, jc = 0, zt = 0; // a lock without a value counts as 0
    QString teacher() const { return jsm.toString(); }
    QString cls() const { return bjm.toString(); }
};

// The rows of one slot table in entry order, with the rows of each owner
// (the class in `bjkb`, the teacher in `jskb`) at each slot of a week.
class SlotTable {
public:
    SlotTable(JetDb& db, const char* table, int periods, int days);
    const std::vector<SlotRow>& rows() const { return m_rows; }
    // Owners in the order of their first row.
    const QStringList& owners() const { return m_owners; }
    // Indexes into rows() of the owner's rows at the slot, in entry order;
    // slots outside the week hold nothing.
    QList<int> at(const QString& owner, int day, int period) const;
    // The same by the other name of a row: the teacher in `bjkb`, the class in `jskb`.
    QList<int> naming(const QString& other, int day, int period) const;
    bool inWeek(const SlotRow& r) const { return r.xq >= 1 && r.xq <= m_days && r.jc >= 1 && r.jc <= m_periods; }
    // Whether rows()[i] may have a twin: its owner has another row at its
    // slot, or the row stands outside the week or has no owner.
    bool sharesSlot(size_t i) const;
    // The table as it reads after these rows are deleted, without reading it again.
    void erase(const QSet<qint64>& rowids);

private:
    // Owners and both indexes, from the rows.
    void indexRows();
    // Row indexes of each (name, slot) in entry order: `rows` from
    // `start[cell]` to `start[cell + 1]`, cell = name's number × slots + slot.
    struct Index {
        QHash<QString, int> names;
        std::vector<int> start, rows;
        std::vector<int> cellOf; // of each row, or -1
    };
    void buildIndex(Index& index, const std::vector<int>& nameOf) const;
    QList<int> find(const Index& index, const QString& name, int day, int period) const;
    std::vector<SlotRow> m_rows;
    QStringList m_owners;
    Index m_slots, m_naming;
    bool m_classes; // `bjkb`, owned by classes
    int m_periods, m_days;
};

// A class row holding a teacher's lesson: neither free ('null') nor the
// class's empty lesson (one blank), nor without a teacher.
bool holdsTeacherLesson(const SlotRow& classRow);
// A teacher row naming a class: neither free nor the teacher's empty lesson.
bool namesClass(const SlotRow& teacherRow);
// A teacher row naming a class that holds a lesson of the teacher at the row's slot.
bool mirrorsClassLesson(const SlotTable& classes, const SlotRow& teacherRow);
// Combined classes, which a hand-over to a teacher who combines classes makes
// on purpose: the teacher has several rows at the slot, each mirroring his
// lesson in a class of its own, and the class table gives him no other lesson there.
bool combinedClasses(const SlotTable& classes, const SlotTable& teachers, const QString& teacher, int day, int period);

} // namespace orv
