#pragma once
#include "platform/JetDb.h"
#include <QStringList>
#include <QVariant>
#include <vector>

// Every assignment's lessons are placed or waiting: the lessons of a teacher,
// class and course in the class timetable plus those left to place (`rktmp`)
// make what its assignment rows give (`rkqk`). Each write of `rkqk` settles
// the assignments it touched through here.
namespace orv::AssignmentLessons {

// The lessons left to place of `triple` (jsm, bjm, kcm) made what its rows of
// `rkqk` give less the lessons the class timetable holds (never below none),
// on its first `rktmp` row, one written where it has none; none left when it
// has no assignment. Inside the caller's transaction.
void settleWaiting(JetDb& db, const QVariantList& triple);

// `lessons` of `triple` (jsm, bjm, kcm) taken off the timetable wait to be
// placed again: added to its first `rktmp` row (a count below none read as
// none), one written where it has none. A lesson no assignment gives (no row
// of `rkqk` names the triple) waits for nothing and is not counted. Every
// path that frees a lesson gives it back through here. Inside the caller's
// transaction.
void giveBack(JetDb& db, const QVariantList& triple, int lessons);

// An assignment's lessons as the tables hold them, for a teacher, class and
// course that `rkqk` gives lessons or `rktmp` holds lessons left to place of.
struct Balance {
    QString jsm, bjm, kcm;
    int assigned = 0; // what its rows of `rkqk` give
    int placed = 0;   // its lessons in the class timetable
    int waiting = 0;  // its lessons left to place
    bool holds() const { return placed + waiting == assigned; }
    // "初一(1)班语文（王丽华）"
    QString name() const;
};
// Every such assignment, in the order of its first row (`rkqk` before
// `rktmp`); names compare as the database compares them.
std::vector<Balance> readBalances(JetDb& db);

// Every assignment of `rkqk` brought to placed + waiting = assigned, as
// settleWaiting brings one, its lessons left to place on one `rktmp` row (a
// second row, as a spelling merged at opening leaves, goes; an assignment
// with none gets one, of no lesson when all are placed). Each assignment
// whose count was wrong, as the clerk reads it ("初一(1)班语文（王丽华）任课5节，
// 已排2节，待排0节 → 3节"). Writes nothing when every count and row holds, so a
// file that can only be read opens as well, nor when the class timetable holds no
// lesson (a school not scheduled yet). Inside the caller's transaction.
QStringList balanceWaiting(JetDb& db);

// The message telling the clerk which counts balanceWaiting mended, or empty.
QString balancedText(const QStringList& mended);

// Rows of `rkqk` naming one class, teacher and course merged into the first,
// which takes their lessons together; each merged assignment as the clerk
// reads it ("初一(1)班语文（王丽华）5+1节 → 6节"). Inside the caller's transaction.
QStringList mergeDoubledRows(JetDb& db);

// The rows of `rkqk` naming `triple` (jsm, bjm, kcm) made one, holding
// their lessons together, and its lessons left to place on one `rktmp` row
// (settleWaiting): every write that may give a teacher a class and course he
// teaches already ends so. The row kept is `keep` (the Id of the row the
// teacher held before the write, so his assignment keeps its place in the
// order of assignments), else the first. Inside the caller's transaction.
void keepOneRow(JetDb& db, const QVariantList& triple, const QVariant& keep = {});

// The Id of the first `rkqk` row naming `triple`, or nothing: what a write
// that hands the class's course to this teacher gives keepOneRow to keep.
QVariant firstRow(JetDb& db, const QVariantList& triple);

// The message telling the clerk which assignments were merged, or empty.
QString mergedText(const QStringList& merged);

} // namespace orv::AssignmentLessons
