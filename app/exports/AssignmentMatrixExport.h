#pragma once
#include "core/ExportProgress.h"
#include <QStringList>
#include <QVector>

namespace orv {

class HeaderMatrix;

// The assignment matrix as the sheet's rows: classes down, courses across,
// a teacher and a weekly lesson count in each pair.
struct ExportedMatrix {
    QStringList classes;           // one per sheet row
    QStringList courses;
    QVector<QStringList> teachers; // [row][course]; "" where no teacher
    QVector<QVector<int>> counts;  // [row][course]; 0 where no assignment
    // The assignments the sheet cannot carry: a pair with no lessons is no
    // assignment there. Named as the clerk reads them.
    QStringList uncarried;

    // The matrix of the assignment matrix window, one assignment to a pair:
    // where several teachers share a course in a class (the window runs their
    // names together), the class takes a further row under its first for
    // each further teacher, the other pairs of that row empty, so the import
    // reads back each teacher with his own lessons.
    static ExportedMatrix of(const HeaderMatrix& shown);
};

// "导出到Excel表格" of the assignment matrix: after the question, writes the
// matrix into the sheet "输入方法一" of the exchange workbook and saves it in
// place: course k's name in row 1, column 2k, with "教师名" and "课时" under it;
// class c in row c + 2, column A, with its teachers (text) and counts
// (numbers). Every old value of the sheet is emptied first (the import reads
// every column from B on, to the last filled row), A1 and A2 kept. Before
// anything is written, the assignments the sheet cannot carry are named in a
// second question; 否 ends the export. Failures are reported as the list
// export reports them. Returns true when the workbook was saved.
bool ExportAssignmentMatrix(const ExportedMatrix& matrix, const QString& workbookPath,
                            const ExportProgress& view);

} // namespace orv
