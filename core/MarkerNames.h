#pragma once
#include "platform/JetDb.h"
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <utility>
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

// Why no write may place or move a lesson while a name is read as a marker:
// "下边的名称是课表中的标记…改名以前不能排课：" and a line per name, as
// MarkerNamesInLists words them; nothing when there is none.
std::optional<QString> MarkerNamesRefusal(JetDb& db);

// The classes and teachers the assignments or the lessons left to place
// name that their list does not hold (a marker name is refused as one), in
// the order first met, each as the clerk reads it: "班级“十年级(1)班”在任课信息中有，
// 班级信息中没有，请在班级信息管理中添加，或在排后管理中用修复去掉它的课。"
QStringList UnlistedNamesToPlace(JetDb& db);

// What opening a file tells of the classes and teachers its assignments,
// lessons left to place or timetables name and no list holds:
// "下边的名称不在名单中，它们的课不能排：" and a line per name as
// UnlistedNamesToPlace words them, the timetables among where it stands
// ("…在任课信息、班级课表中有…"); empty when every name is listed.
QString UnlistedNamesText(JetDb& db);

// Why no run may start on the file: MarkerNamesRefusal, then the names no
// list holds (UnlistedNamesToPlace), whose lessons a run would place for
// nothing listed; nothing when the run may start. Every run asks it where
// it starts (SchedulerRun), and each run window before its questions.
std::optional<QString> RunRefusal(JetDb& db);

// A run refused before it wrote anything: the file names what no run may
// place (RunRefusal), `text` saying what and where to mend it.
class RunRefused : public std::runtime_error {
public:
    explicit RunRefused(QString why) : std::runtime_error("run refused"), text(std::move(why)) {}
    QString text;
};

// Where every run starts (自动排课, 课时平衡, 课程优化, 电脑辅助排课, 模仿排课):
// throws RunRefused while RunRefusal refuses the file, so no entry to a run
// can let one through.
void RefuseRunOn(JetDb& db);

// What a run window shows of a refusal its run threw, as
// RunRefusedOverMarkerNames shows it.
void ShowRunRefusal(const RunRefused& refused);

// Every run window asks this first of the session's database: where
// RunRefusal refuses it shows why and returns true (the run does not start,
// nothing is written); a file that cannot be read is reported and refused
// as well.
bool RunRefusedOverMarkerNames();

// A hand write that places, moves, deletes or locks a lesson asks this
// first: while a name is read as a marker (MarkerNamesRefusal) it shows why
// and returns true, and nothing is written.
bool HandWriteRefusedOverMarkerNames(JetDb& db);

} // namespace orv
