#pragma once
#include "platform/JetDb.h"
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

namespace orv {

// The result check: placed lessons per teacher (class) and course, counted
// from `jskb` (`bjkb`), against the weekly counts of the assignments.
enum class CountView { Teachers, Classes };

struct LessonCountMatrix {
    bool empty = false;          // no group at all: "课表为空！"
    QStringList names;           // rows 1.. (column 0)
    QStringList courses;         // columns 1.. (row 0 headings)
    QVector<QStringList> cells;  // [name][course]: counts joined by "/" or "和"
    QVector<QVector<bool>> red;  // a count without a matching assignment
    QStringList problems;        // class, teacher, count, "节", course per such count
    QStringList ruleBreaks;      // each lesson against a rule, as a run's message names it
    // The closing message of the check: the counts' verdict, then the
    // lessons against a rule when there are any.
    QString closingText(CountView view) const;
};

// Counts and compares; `step` runs once per group (the window yields there).
LessonCountMatrix CheckLessonCounts(JetDb& db, CountView view, const std::function<void(int done, int total)>& step = {});

// The double-click's detail of the assignments behind a cell; nothing to show
// when the class view finds none.
std::optional<QString> LessonCountDetail(JetDb& db, CountView view, const QString& name, const QString& course);

} // namespace orv
