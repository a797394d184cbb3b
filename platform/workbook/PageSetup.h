#pragma once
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
    bool operator==(const PageSetup&) const = default;
};

} // namespace orv
