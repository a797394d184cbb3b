/*
 * Fills the template sheet with an invigilation table and puts it out. PutOutInvigilationTable
 * first refuses a table of fewer than three rows. Otherwise it hands ExcelTemplateOutput::run a
 * callback that reads the school name from the session database and calls FillInvigilationSheet.
 * That function writes the title and rows, draws borders and spreads cell (3,1)'s font and
 * alignment over the block. layOutForPaper then sizes the columns and sets the print titles.
 */
#include "invigilation/InvigilationSheet.h"
#include "core/SchoolShape.h"
#include "core/Session.h"
#include "platform/NameBreaks.h"
#include "platform/Prompt.h"
#include "platform/workbook/CellText.h"

namespace orv {

namespace {
// Each column as wide as its longest text (a pair of supervisors too), never
// narrower than the sheet had it; the dates, subjects and times and the room
// column printed again on every page the table takes.
void layOutForPaper(Worksheet& sheet, const QVector<QStringList>& rows, int columns) {
    for (int c = 0; c < columns; ++c) {
        int widest = 0;
        for (const QStringList& row : rows)
            widest = std::max(widest, CellText::characterWidths(row.value(c)));
        // The new width is the widest measured text plus 3, capped at 60, and never below the
        // width the template already gives. For example, a widest text of 10 gives max(old, 13).
        sheet.setColumnWidth(c + 1, std::max(sheet.columnWidth(c + 1), std::min(60.0, widest + 3.0)));
    }
    PageSetup page = sheet.pageSetup();
    page.titleRowFirst = 3;
    // The print title rows are sheet rows 3 to 5, the three head rows. A table of two rows gives 3
    // to 4, so the range stops at the table's last row.
    page.titleRowLast = std::min(5, int(rows.size()) + 2);
    page.titleColumnFirst = page.titleColumnLast = 1;
    sheet.setPageSetup(page);
}
} // namespace

CellRange FillInvigilationSheet(Worksheet& sheet, const QVector<QStringList>& rows, const QString& title,
                                const std::function<void(int, int)>& progress, int countColumn) {
    // Starting at 1 means an empty table still merges and returns one column.
    int columns = 1;
    for (const QStringList& row : rows)
        columns = std::max(columns, int(row.size()));
    sheet.setValue(1, 1, title);
    sheet.merge(CellRange(1, 1, 1, columns));
    for (int r = 0; r < rows.size(); ++r) {
        if (progress)
            progress(r + 1, int(rows.size()));
        for (int c = 0; c < rows[r].size(); ++c) {
            bool isCount = false;
            // A cell becomes a number only in countColumn, only below the three head rows (r >=
            // 3), and only when its whole text parses as an integer. For example, "4" there is
            // written as 4, while "4人" stays text. The default of -1 matches no column.
            const int count = rows[r][c].toInt(&isCount);
            sheet.setValue(r + 3, c + 1, isCount && r >= 3 && c == countColumn ? QVariant(count) : QVariant(rows[r][c]));
        }
    }
    if (!rows.isEmpty()) {
        const CellRange block(3, 1, int(rows.size()) + 2, columns);
        sheet.setBorders(block);
        // The sheet's table format (font, centring) reaches every row and
        // column the table takes, past the part the sheet had formatted.
        if (const Cell* first = sheet.cell(3, 1)) {
            const CellStyle style = first->style;
            sheet.setFont(block, style.fontName, style.fontSize);
            sheet.setAlignment(block, style.horizontal, style.vertical);
        }
    }
    layOutForPaper(sheet, rows, columns);
    // The last row is rows + 2, and at least 1, so an empty table returns the title row alone.
    return CellRange(1, 1, std::max(1, int(rows.size()) + 2), columns);
}

QString nothingToPutOutText() { return QStringLiteral("还没有保存的监考表，请先在监考设置中安排并保存监考表！"); }

void PutOutInvigilationTable(const QVector<QStringList>& rows, const QString& titleSuffix, const QString& fileName,
                             ExcelTemplateOutput::Ending ending, const std::function<void(int, int)>& progress,
                             int countColumn) {
    // Fewer than three rows means head rows at most, so there is no saved plan to put out.
    if (rows.size() < 3) {
        Prompt::message(nothingToPutOutText(), PromptIcon::Information);
        return;
    }
    ExcelTemplateOutput::run({QStringLiteral("监考表"), ending, ExcelTemplateOutput::kNoPrinterText, fileName},
                             [&](Worksheet& sheet) -> std::optional<CellRange> {
                                 JetDb db = Session::db();
                                 const auto shape = SchoolShape::read(db);
                                 // With no school record, the title starts with an empty school
                                 // name before the suffix.
                                 const QString school = shape ? shape->xxm : QString();
                                 return FillInvigilationSheet(sheet, rows, namesSideBySide({school, titleSuffix}), progress,
                                                              countColumn);
                             });
}

} // namespace orv
