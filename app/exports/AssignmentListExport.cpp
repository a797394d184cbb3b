/*
 * Writes the assignment table into the exchange workbook's list sheet and builds the message that
 * says where it went. ExportAssignmentList drives the ExportProgress view through its hint, status
 * line and bar while it loads the workbook, writes the heads and rows, blanks the old rows below
 * the list and saves. Every path that returns false puts the view back with the same restore steps
 * before it reports. AssignmentsExportedText builds the closing message from the workbook path and
 * the sheet name.
 */
#include "app/exports/AssignmentListExport.h"
#include "core/ErrorReport.h"
#include "platform/workbook/Workbook.h"
#include "platform/DbError.h"
#include "platform/JetDb.h"
#include "platform/Prompt.h"
#include "platform/Recordset.h"
#include "platform/workbook/WorkbookError.h"
#include <QDir>
#include <QFileInfo>

namespace orv {

namespace {
// A stored value as the sheet takes it: nothing where the table holds none.
QVariant cellValue(const QVariant& v) { return v.isNull() ? QVariant() : v; }
} // namespace

QString AssignmentsExportedText(const QString& workbookPath, const QString& sheet) {
    return QStringLiteral("任课信息导出成功！已写入") + QDir::toNativeSeparators(QFileInfo(workbookPath).absoluteFilePath())
           + QStringLiteral("中的“") + sheet + QStringLiteral("”表。");
}

bool ExportAssignmentList(JetDb& db, const QString& workbookPath, const ExportProgress& view) {
    // Undoes the changes made to the view on entry. It runs on the empty-table path and on both
    // error paths, each time before false is returned.
    auto restore = [&] {
        view.showBar(false);
        view.showStatus(QString(), false);
        view.showHint(true);
    };
    view.showHint(false);
    view.showStatus(QStringLiteral("正在准备导出数据……"));
    // A range of one step until the row count is known; it then becomes 1 to n.
    view.setBarRange(1, 1);
    view.yield();
    try {
        Workbook book = Workbook::load(workbookPath);
        Worksheet& sheet = book.sheet(QStringLiteral("输入方法二"));
        view.showStatus(QString(), false);
        view.showBar(true);
        // Stored order: the order in which the assignments were entered.
        const Recordset rs = db.query(QStringLiteral("select jsm,bjm,kcm,kss from rkqk order by rowid"));
        const int n = rs.recordCount();
        // An empty table writes nothing: the workbook is loaded but never saved, so the file stays
        // as it was.
        if (n == 0) {
            Prompt::message(QStringLiteral("没有数据，请输入数据后再导出！"));
            restore();
            return false;
        }
        view.setBarRange(1, n);
        const QStringList heads = {QStringLiteral("教师名"), QStringLiteral("班级名"), QStringLiteral("课程名"),
                                   QStringLiteral("课时数")};
        for (int c = 0; c < 4; ++c)
            sheet.setValue(1, c + 1, heads[c]);
        // Sheet row k + 1 holds recordset row k - 1, because row 1 holds the heads. With 3
        // assignments, sheet rows 2 to 4 are written and the blanking starts at row 5.
        for (int k = 1; k <= n; ++k) {
            view.setBarValue(k);
            for (int c = 0; c < 4; ++c)
                sheet.setValue(k + 1, c + 1, cellValue(rs.row(k - 1).at(c)));
        }
        view.showBar(false);
        view.showStatus(QString());
        // Every old row below the list goes: the import reads to the last filled row.
        for (const int r : sheet.rowsWithValues(CellRange(n + 2, 1, kSheetMaxRows, 4))) {
            // The number shown is the row's place below the list: with n = 3, sheet row 5 reads as
            // the first, since 5 - 3 - 1 = 1.
            view.showStatus(QStringLiteral("正在删除第") + QString::number(r - n - 1) +
                            QStringLiteral("条没有用的数据，请稍候……"));
            view.yield();
            sheet.clearContents(CellRange(r, 1, r, 4));
        }
        book.setActiveSheet(sheet.name());
        book.save();
    } catch (const WorkbookError& e) {
        restore();
        reportWorkbookError(e);
        return false;
    } catch (const DbError& e) {
        restore();
        reportDbError(e.message());
        return false;
    }
    view.showStatus(QString(), false);
    view.showHint(true);
    Prompt::message(AssignmentsExportedText(workbookPath, QStringLiteral("输入方法二")), PromptIcon::Information,
                    QStringLiteral("orvane"));
    return true;
}

} // namespace orv
