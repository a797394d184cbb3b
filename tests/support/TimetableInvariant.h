#pragma once
#include "platform/JetDb.h"
#include <QMap>
#include <QString>

namespace orv::test {

// What every swap, move and lock must keep in the timetable tables, checked
// against the tables as they stood when the invariant was taken: no teacher
// in two places; every class lesson mirrored in `jskb` and back, with one
// lock on both rows; one row per class and slot and per teacher and slot (so
// no teacher in two places in `jskb` either); free rows as FreeRowFaults
// (core/FreeRows.h) wants them; per assignment, lessons placed +
// `rktmp` left − `rkqk` assigned unchanged; `rom` untouched, and `zt`
// untouched unless locks are what the step changes.
class TimetableInvariant {
public:
    explicit TimetableInvariant(JetDb& db);
    enum class Locks { Untouched, MayChange };
    // Empty when the tables are sound; else what is wrong, one line each.
    QString broken(Locks locks = Locks::Untouched);
    // The part that needs no earlier state (teachers, mirrors, locks, one row
    // per slot): what a flow that rebuilds the tables or the assignments
    // must still leave true.
    static QString unsound(JetDb& db);

private:
    QMap<QString, int> assignmentBalance();
    QMap<QString, QString> slotColumns(const char* column);

    JetDb& m_db;
    QMap<QString, int> m_balance;
    QMap<QString, QString> m_rom, m_zt;
};

} // namespace orv::test
