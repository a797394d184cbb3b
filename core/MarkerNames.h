#pragma once
#include "platform/JetDb.h"
#include <QStringList>
#include <vector>

namespace orv {

// Names an older file or one brought in whole holds that the timetables read
// as markers (the free cell's "null" in any letter case, the empty lesson's
// 空课; NameForms::isMarker), or that become one in their stored form.
// A lesson of a teacher or class so named cannot be told from a free cell,
// so the repair and every run leave the timetables to a rename in the list,
// which carries the new name through every table.

// The marker names of one kind, wherever the file holds them: its list, the
// assignments, the lessons left to place and the timetable rows naming one.
// Each as the clerk reads it: "教师名“null”是课表中表示空节次的标记（不分大小写），
// 不能用作班级、教师或课程的名称，请在教师信息管理中改名。"; a name neither the
// list nor the assignments hold says where it stands and that 修复 takes off
// its lessons, which are then of nothing listed.
struct ListMarkers {
    QString list;  // "教师信息"
    QStringList lines;
    // Those of `lines` whose class or teacher, as listed or assigned, is the
    // free cell's marker: its lessons read as free cells, and the repair
    // leaves the timetables to a rename. (A course name stands
    // beside the markers, never in their place; a spelling such as " null"
    // only becomes the marker once trimmed, on the next import of a sheet.)
    QStringList blurring;
};
std::vector<ListMarkers> MarkerNamesInLists(JetDb& db);

// Whether a name is the free cell's marker ("null" in any letter case): an
// empty lesson so named is one to rename, a class or teacher so named has
// lessons that read as free cells.
bool IsFreeMarker(const QString& name);

// Every run that writes the timetable asks this first of the session's
// database: while a class,
// teacher or course holds a marker name it shows why, naming each and where
// to rename it, and returns true (the run does not start, nothing is
// written); a file that cannot be read is reported and refused as well.
bool RunRefusedOverMarkerNames();

} // namespace orv
