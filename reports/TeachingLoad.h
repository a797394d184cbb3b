#pragma once
#include "platform/JetDb.h"
#include "platform/workbook/Worksheet.h"
#include <QList>

namespace orv {

// One teacher's teaching assignments and weekly total.
struct TeacherLoad {
    struct Assignment {
        QString bjm;
        QString kcm;
        int kss = 0;
    };
    QString jsm;
    QList<Assignment> assignments; // in entry order
    int total = 0;
};

// Every teacher of the assignments, by name in the school's order
// (compareNames), each with the assignments in the order they were entered.
QList<TeacherLoad> ReadTeachingLoads(JetDb& db);

// A blank, then for every assignment the class, the course, the lesson count
// and a blank; a blank also where a course of another script meets its class
// or count (scriptsMeet). On the sheet each class loses its last character
// (the "班" of the usual class name), a whole character however stored.
enum class LoadTextForm { Screen, Sheet };
QString TeachingLoadText(const TeacherLoad& load, LoadTextForm form);

// Fills "sheet3": A1 the school name and "教师任课情况表", from row 3 one
// teacher a row (name, sheet text, total as a number), every edge of the
// block drawn; the heading row is printed again on every page. Returns the
// area written.
CellRange FillTeachingLoadSheet(Worksheet& sheet, JetDb& db);

} // namespace orv
