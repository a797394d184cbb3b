#pragma once
#include <QList>
#include <QString>

namespace orv {

// How a sheet goes onto paper. Margins in inches, as workbook files keep them.
struct PageSetup {
    enum class Orientation { Portrait, Landscape };
    Orientation orientation = Orientation::Portrait;
    int paperSize = 9;  // the files' paper numbers: 9 = A4, 1 = Letter, 8 = A3, 11 = A5
    double marginLeft = 0.7, marginRight = 0.7, marginTop = 0.75, marginBottom = 0.75;
    double marginHeader = 0.3, marginFooter = 0.3;
    int scale = 100;       // per cent, when not fitted
    bool fitToPage = false;
    int fitWidth = 1;      // pages across; 0 = as many as needed
    int fitHeight = 1;     // pages down; 0 = as many as needed
    QString printArea;     // "A1:H32"; "" = the used range
    bool centerHorizontally = false;
    bool centerVertically = false;
    // Pages across the sheet first, then down: the order in which a wide
    // sheet's pages are pasted together.
    bool overThenDown = false;
    // Rows and columns printed again at the top and left of every page that
    // does not hold them (first = 0: none). New workbooks are written with
    // them; a loaded workbook's own (a defined name) are neither read nor changed.
    int titleRowFirst = 0, titleRowLast = 0;
    int titleColumnFirst = 0, titleColumnLast = 0;
    // Manual page breaks: a new page begins after each of these rows.
    QList<int> rowBreaks;
    bool operator==(const PageSetup&) const = default;
};

} // namespace orv
