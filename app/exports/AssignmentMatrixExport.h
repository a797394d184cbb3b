#pragma once
#include "core/ExportProgress.h"
#include <QStringList>
#include <QVector>

namespace orv {

class HeaderMatrix;

// The assignment matrix as its window shows it: classes down, courses across,
// the teacher text of each cell and its weekly lesson count.
struct ExportedMatrix {
    QStringList classes;
    QStringList courses;
    QVector<QStringList> teachers; // [class][course]; "" where no teacher
    QVector<QVector<int>> counts;  // [class][course]; 0 where no assignment

    // The matrix exactly as the assignment matrix window shows it.
    static ExportedMatrix of(const HeaderMatrix& shown);
};

// "导出到Excel表格" of the assignment matrix: after the question, writes the
// matrix into the sheet "输入方法一" of the exchange workbook and saves it in
// place: course k's name in row 1, column 2k, with "教师名" and "课时" under it;
// class c in row c + 2, column A, with its teachers (text) and counts
// (numbers). Every old value of the sheet is emptied first (the import reads
// every column from B on, to the last filled row), A1 and A2 kept. Failures are reported as the list export
// reports them. Returns true when the workbook was saved.
bool ExportAssignmentMatrix(const ExportedMatrix& matrix, const QString& workbookPath,
                            const ExportProgress& view);

} // namespace orv
