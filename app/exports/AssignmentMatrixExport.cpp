/*
 * Turns the grid of the assignment matrix window into sheet rows and writes them into the exchange
 * workbook's matrix sheet. ExportedMatrix::of reads the shown grid once. It spreads a cell with
 * several teachers over further rows and collects the assignments that have zero lessons.
 * ExportAssignmentMatrix then asks the clerk up to two questions, clears the old block, writes the
 * heads and rows, and saves. The workbook is opened only after both questions are answered yes.
 */
#include "app/exports/AssignmentMatrixExport.h"
#include "app/exports/AssignmentListExport.h"
#include "app/editors/HeaderMatrix.h"
#include "core/ClerkMarks.h"
#include "core/ErrorReport.h"
#include "platform/workbook/Workbook.h"
#include "platform/Prompt.h"
#include "platform/workbook/WorkbookError.h"
#include <algorithm>

namespace orv {

ExportedMatrix ExportedMatrix::of(const HeaderMatrix& shown) {
    ExportedMatrix m;
    // Column 0 of the shown grid holds class names and row 0 holds course names, so both loops
    // start at 1.
    for (int c = 1; c < shown.cols(); ++c)
        m.courses << shown.text(0, c);
    for (int r = 1; r < shown.rows(); ++r) {
        QVector<QVector<HeaderMatrix::Entry>> cells;
        // The class takes as many sheet rows as its largest cell has entries, and at least one. A
        // class whose cells hold 2, 1 and 0 entries takes 2 rows.
        qsizetype rows = 1;
        for (int c = 1; c < shown.cols(); ++c) {
            cells << shown.entries(r, c);
            rows = std::max(rows, cells.last().size());
            for (const HeaderMatrix::Entry& e : cells.last())
                if (e.count == 0)
                    m.uncarried << AssignmentName(shown.text(r, 0), e.text, shown.text(0, c));
        }
        for (qsizetype i = 0; i < rows; ++i) {
            QStringList teachers;
            QVector<int> counts;
            for (const QVector<HeaderMatrix::Entry>& cell : cells) {
                // QVector::value gives a default-constructed Entry past a cell's end, so a cell
                // with fewer teachers fills its pair in the further rows with that default text
                // and count.
                const HeaderMatrix::Entry e = cell.value(i);
                teachers << e.text;
                counts << e.count;
            }
            // Each further row repeats the class name, so every row read back names its class.
            m.classes << shown.text(r, 0);
            m.teachers << teachers;
            m.counts << counts;
        }
    }
    return m;
}

namespace {

// The question naming what the sheet cannot carry; empty when it carries all.
QString uncarriedQuestion(const QStringList& uncarried) {
    if (uncarried.isEmpty())
        return {};
    return QStringLiteral("下边%1条任课每周0节，输入方法一表中课时为0就是没有任课，导入后不再保留：\n")
               .arg(uncarried.size()) +
           uncarried.join(u'\n') + QStringLiteral("\n是否导出？");
}

} // namespace

bool ExportAssignmentMatrix(const ExportedMatrix& m, const QString& workbookPath, const ExportProgress& view) {
    if (!Prompt::question(QStringLiteral("是否真的将任课信息导出到“输入方法一表”中？"), PromptIcon::Question,
                          QStringLiteral("orvane")))
        return false;
    // The second question is asked only when some assignment has zero lessons. 否 on either
    // question returns false before the workbook is opened.
    if (const QString lost = uncarriedQuestion(m.uncarried);
        !lost.isEmpty() && !Prompt::question(lost, PromptIcon::Question, QStringLiteral("orvane")))
        return false;
    view.showStatus(QStringLiteral("正在准备导出数据……"));
    view.setBarRange(1, 1);
    view.yield();
    try {
        Workbook book = Workbook::load(workbookPath);
        Worksheet& sheet = book.sheet(QStringLiteral("输入方法一"));
        // The old block is every cell but the template's A1 and A2: the import
        // reads every column from B on, down to the last filled row.
        const QList<int> oldRows = sheet.rowsWithValues(CellRange(1, 1, kSheetMaxRows, kSheetMaxColumns));
        // The last entry of the filled rows is used only for the countdown shown in the status
        // line.
        const int lastRow = oldRows.isEmpty() ? 0 : oldRows.last();
        const int courses = int(m.courses.size());
        // With no courses the function returns before anything is cleared or saved, so the
        // workbook stays as it was.
        if (courses == 0) {
            view.showBar(false);
            Prompt::message(QStringLiteral("没有数据，请输入数据后再导出！"));
            return false;
        }
        // Course k takes columns 2k and 2k + 1, so the last course ends at column 2 × courses + 1;
        // 8 courses end at column 17. A wider matrix throws the sheet's limit error, which is
        // reported like any other workbook failure.
        if (2 * courses + 1 > kSheetMaxColumns)
            throw WorkbookError::limit(1, 2 * courses + 1);
        const int classes = int(m.classes.size());
        // The heads take bar value 1 and class c takes c + 1.
        view.setBarRange(1, classes + 3);

        for (const int r : oldRows) {
            view.showStatus(QStringLiteral("正在删除无用的数据，请稍候！") + QString::number(lastRow - r));
            view.yield();
            // Rows 1 and 2 are cleared from column B, which keeps the template's A1 and A2; every
            // other row is cleared from column A.
            sheet.clearContents(CellRange(r, r <= 2 ? 2 : 1, r, kSheetMaxColumns));
        }
        view.showBar(true);
        view.setBarValue(1);
        // Row 1 carries the course name over its pair of columns, and row 2 the two heads under
        // it.
        for (int k = 1; k <= courses; ++k) {
            sheet.setValue(1, 2 * k, m.courses[k - 1]);
            sheet.setValue(2, 2 * k, QStringLiteral("教师名"));
            sheet.setValue(2, 2 * k + 1, QStringLiteral("课时"));
        }
        view.yield();
        for (int c = 1; c <= classes; ++c) {
            view.setBarValue(c + 1);
            sheet.setValue(c + 2, 1, m.classes[c - 1]);
            for (int k = 1; k <= courses; ++k) {
                // value() gives an empty string or 0 where a row's lists are shorter than the
                // course count.
                sheet.setValue(c + 2, 2 * k, m.teachers.value(c - 1).value(k - 1));
                sheet.setValue(c + 2, 2 * k + 1, m.counts.value(c - 1).value(k - 1));
            }
            view.yield();
        }
        view.showBar(false);
        book.setActiveSheet(sheet.name());
        book.save();
    } catch (const WorkbookError& e) {
        // Hides the bar and empties the status line before the failure is shown, then returns
        // false.
        view.showBar(false);
        view.showStatus(QString());
        reportWorkbookError(e);
        return false;
    }
    view.showStatus(QStringLiteral("任课信息导出成功！"));
    Prompt::message(AssignmentsExportedText(workbookPath, QStringLiteral("输入方法一")), PromptIcon::Information,
                    QStringLiteral("orvane"));
    return true;
}

} // namespace orv
