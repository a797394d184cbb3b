#include "core/GridSetup.h"
#include "core/Session.h"
#include "core/TextRoutines.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include <QLabel>

namespace orv {

void SetupTimetableGrid(TimetableGrid& grid, int heightMargin, int widthMargin, QLabel* heading) {
    try {
        JetDb db = Session::db();
        Recordset rs = db.query(QStringLiteral("select top 1 * from xxxx"));
        if (rs.eof())
            return;
        if (heading)
            heading->setText(rs.text(QStringLiteral("xxm")));
        // A count without a number stops the set-up here, leaving the grid as it is.
        for (const char* field : {"swkss", "xwkss", "wskss", "zskts"}) {
            const QVariant v = rs.value(QString::fromLatin1(field));
            bool ok = false;
            v.toInt(&ok);
            if (v.isNull() || !ok)
                return;
        }
        const int periods = rs.number(QStringLiteral("swkss")) + rs.number(QStringLiteral("xwkss"))
                            + rs.number(QStringLiteral("wskss"));
        const int days = rs.number(QStringLiteral("zskts"));
        // The grid refuses fewer rows or columns than its fixed headings.
        if (1 + periods < grid.fixedRows())
            return;
        grid.setRows(1 + periods);
        if (days + 1 < grid.fixedCols())
            return;
        grid.setCols(days + 1);
        const int rows = grid.rows();
        const int cols = grid.cols();
        for (int p = 1; p <= periods; ++p) {
            grid.setTextMatrix(p, 0, QString::number(p));
            grid.setRowHeightTwips(p, roundHalfEven(double(grid.heightTwips() + heightMargin) / rows));
        }
        for (int d = 1; d <= days; ++d) {
            grid.setTextMatrix(0, d, WeekdayName(d));
            grid.setColWidthTwips(d, roundHalfEven(double(grid.widthTwips() + widthMargin) / cols));
        }
    } catch (const DbError&) {
        // A missing settings row or table leaves the grid as far as it got.
    }
}

} // namespace orv
