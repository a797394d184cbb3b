#pragma once
#include <QColor>
#include <QString>

namespace orv {

// The look of one cell. Texts use the workbook file's own names, so a style
// read from a file is written back unchanged: border lines "thin", "medium",
// "thick", "dashed", …, "" for none; alignments "left", "center", "right", …,
// "" for the default (general / bottom).
struct CellStyle {
    QString fontName;     // "" = the workbook's default font
    double fontSize = 0;  // points; 0 = the workbook's default size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor fontColor;     // invalid = automatic
    QColor fill;          // invalid = no fill
    QString borderLeft, borderRight, borderTop, borderBottom;
    QString horizontal;
    QString vertical;
    bool wrap = false;
    QString numberFormat; // "" = General

    // The line of a border weight as spreadsheet programs number them:
    // 1 hairline, 2 thin, 3 medium, 4 thick.
    static QString lineOfWeight(int weight);
    bool hasBorder() const {
        return !borderLeft.isEmpty() || !borderRight.isEmpty() || !borderTop.isEmpty() || !borderBottom.isEmpty();
    }
    bool operator==(const CellStyle&) const = default;
};

} // namespace orv
