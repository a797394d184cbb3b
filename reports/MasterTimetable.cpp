/*
 * Builds the all-classes timetable: MasterClasses chooses the classes, ReadMasterTimetable gathers
 * their lessons into flat course and teacher arrays, and the result is drawn on a grid or written
 * to a worksheet and laid out for printing. Each class takes one column per day, and each period
 * two rows, courses above teachers. FillMasterSheet must run before LayOutMasterPrint, which
 * measures the texts it wrote and takes its area.
 */
#include "reports/MasterTimetable.h"
#include "core/LikePattern.h"
#include "core/TextRoutines.h"
#include "platform/TimetableGrid.h"
#include "platform/workbook/CellText.h"
#include "platform/workbook/WorkbookError.h"
#include "reports/TimetableLessons.h"
#include <algorithm>
#include <cmath>

namespace orv {

QStringList MasterClasses(JetDb& db, const QStringList& grades) {
    // One bound prefix per grade: a grade's text never becomes SQL.
    QStringList terms;
    QVariantList patterns;
    for (const QString& g : grades) {
        terms << QStringLiteral("bjm like ? escape '\\'");
        patterns << LikePrefix(g);
    }
    // No grades leaves out the where clause, so every class is listed; two grades give two like
    // terms joined by or, with two bound patterns.
    const QString where = terms.isEmpty() ? QString() : QStringLiteral(" where ") + terms.join(QStringLiteral(" or "));
    // In the school's order (grades by their numeral, classes by number), not
    // the order the classes were entered in.
    return db
        .query(QStringLiteral("select bjm from bjgl") + where + QStringLiteral(" order by bjm collate PINYIN, id, rowid"),
               patterns)
        .columnTexts();
}

std::optional<MasterTimetable> ReadMasterTimetable(JetDb& db, const QStringList& grades) {
    const auto shape = SchoolShape::read(db);
    // Without the school's days and periods there is no size for the arrays, so nothing is read.
    if (!shape)
        return std::nullopt;
    MasterTimetable t;
    t.shape = *shape;
    t.classes = MasterClasses(db, grades);
    // One entry per class and lesson of the week: 3 classes and 40 lessons a week give 120 entries
    // in each array.
    const qsizetype cells = qsizetype(t.classCount()) * shape->lessonsPerWeek();
    t.courses.resize(cells);
    t.teachers.resize(cells);
    for (int k = 0; k < t.classCount(); ++k)
        for (const LessonRow& r : ReadLessons(db, NameKind::Class, t.classes[k])) {
            // A lesson outside the week has no cell: it would land in another class's column.
            if (!InShape(r, *shape))
                continue;
            const qsizetype i = t.index(k, r.day, r.period);
            // Joining with what the cell already holds keeps every lesson of a shared slot instead
            // of only the last one read.
            t.courses[i] = JoinLessonText(r.course, t.courses[i]);
            t.teachers[i] = JoinLessonText(r.partner, t.teachers[i]);
        }
    return t;
}

void DrawMasterTimetable(TimetableGrid& grid, const MasterTimetable& t) {
    const int n = t.classCount();
    const int days = t.shape.days();
    const int periods = t.shape.periodsPerDay();
    // Row 0 holds the weekdays, row 1 the class names, then rows 2p and 2p+1 the courses and
    // teachers of period p: 8 periods give 18 rows.
    grid.setRows(2 * (periods + 1));
    grid.setCols(t.columnCount());
    // The grid's height split over one more than its rows, rounded: 5700 twips over 18 rows gives
    // 300 per period row.
    const int rowHeight = int(std::nearbyint(double(grid.heightTwips()) / (grid.rows() + 1)));
    for (int p = 1; p <= periods; ++p) {
        grid.setTextMatrix(2 * p, 0, QString::number(p));
        grid.setRowHeightTwips(2 * p, rowHeight);
        grid.setRowHeightTwips(2 * p + 1, rowHeight);
    }
    grid.setColWidthTwips(0, 400);
    if (n == 0)
        return; // the period column alone
    for (int d = 1; d <= days; ++d) {
        grid.setTextMatrix(0, t.column(d, 1), WeekdayName(d));
        for (int k = 1; k <= n; ++k) {
            const int c = t.column(d, k);
            grid.setTextMatrix(1, c, t.classes[k - 1]);
            grid.setColWidthTwips(c, 800);
            for (int p = 1; p <= periods; ++p) {
                const qsizetype i = t.index(k - 1, d, p);
                grid.setTextMatrix(2 * p, c, t.courses[i]);
                grid.setTextMatrix(2 * p + 1, c, t.teachers[i]);
            }
        }
    }
    // Class names and teachers longer than the set widths show whole: classes
    // alike in their first characters must be told apart.
    grid.widenColumnsToTexts();
    grid.heightenRowsToTexts();
}

CellRange FillMasterSheet(Worksheet& sheet, const MasterTimetable& t, bool labels,
                          const std::function<void(int k)>& classDone) {
    const int n = t.classCount();
    const int days = t.shape.days();
    const int periods = t.shape.periodsPerDay();
    // The sheet's row r, column c shows the grid's row r - 2, column c - 1.
    if (t.columnCount() > kSheetMaxColumns)
        throw WorkbookError::limit(2, t.columnCount());
    if (labels) {
        sheet.setValue(2, 1, QStringLiteral("星期"));
        sheet.setValue(3, 1, QStringLiteral("班级"));
    }
    for (int p = 1; p <= periods; ++p) {
        sheet.setValue(2 * p + 2, 1, p);
        sheet.merge(CellRange(2 * p + 2, 1, 2 * p + 3, 1));
    }
    if (n > 0)
        for (int d = 1; d <= days; ++d) {
            sheet.setValue(2, t.column(d, 1) + 1, WeekdayName(d));
            if (n > 1)
                sheet.merge(CellRange(2, t.column(d, 1) + 1, 2, t.column(d, n) + 1));
            for (int k = 1; k <= n; ++k)
                sheet.setValue(3, t.column(d, k) + 1, t.classes[k - 1]);
        }
    for (int k = 1; k <= n; ++k) {
        for (int d = 1; d <= days; ++d)
            for (int p = 1; p <= periods; ++p) {
                const qsizetype i = t.index(k - 1, d, p);
                const int c = t.column(d, k) + 1;
                // Empty texts are not written, so free periods stay blank cells.
                if (!t.courses[i].isEmpty())
                    sheet.setValue(2 * p + 2, c, t.courses[i]);
                if (!t.teachers[i].isEmpty())
                    sheet.setValue(2 * p + 3, c, t.teachers[i]);
            }
        // classDone gets the 1-based class number once all that class's days are written, so a
        // caller can count progress by class.
        if (classDone)
            classDone(k);
    }
    const CellRange block(2, 1, 2 * periods + 3, t.columnCount());
    sheet.setBorders(block);
    // The returned area starts at row 1, above the bordered block: 8 periods give borders on rows
    // 2 to 19 and an area from row 1.
    return CellRange(1, 1, block.bottom, block.right);
}

void LayOutMasterPrint(Worksheet& sheet, const CellRange& area) {
    const CellRange block(2, 1, area.bottom, area.right);
    sheet.setFont(block, QStringLiteral("宋体"), 10.5);
    sheet.setAlignment(block, QStringLiteral("center"), QStringLiteral("center"));
    // The day heads span many columns and are left out.
    for (int c = 2; c <= area.right; ++c) {
        int widest = 0;
        for (int r = 3; r <= area.bottom; ++r)
            widest = std::max(widest, CellText::characterWidths(sheet.text(r, c)));
        // Widest text plus one, held between 6 and 16: a widest of 3 gives 6, a widest of 20 gives
        // 16.
        sheet.setColumnWidth(c, std::clamp(widest + 1, 6, 16));
    }
    PageSetup page = sheet.pageSetup();
    page.orientation = PageSetup::Orientation::Landscape;
    page.fitToPage = true;
    // A width of 0 with a height of 1 fits the sheet to one page tall and lets it run over as many
    // pages across as it needs.
    page.fitWidth = 0;
    page.fitHeight = 1;
    page.overThenDown = true;
    page.centerHorizontally = false; // pages pasted side by side keep one left edge
    // Rows 2 to 3 and column 1 repeat on each page, so every page keeps its day, class and period
    // heads.
    page.titleRowFirst = 2;
    page.titleRowLast = 3;
    page.titleColumnFirst = page.titleColumnLast = 1;
    page.printArea = area.text();
    sheet.setPageSetup(page);
}

} // namespace orv
