/*
 * Converts column numbers to letters and back, and parses cell names such as "$B$12" and ranges
 * such as "A1:C3" within kSheetMaxRows and kSheetMaxColumns. CellRange keeps its corners sorted,
 * so that top ≤ bottom and left ≤ right.
 */
#include "platform/workbook/CellRange.h"
#include <algorithm>

namespace orv {

QString columnName(int column) {
    QString name;
    // Base 26 with no zero digit. For 28: (27 % 26) gives 'B', then c becomes 1, which gives 'A',
    // so the name is "AB". Zero or less gives "".
    for (int c = column; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

int columnNumber(QStringView letters) {
    // With at most three letters, n stays at or below 18278, which is "ZZZ".
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int n = 0;
    for (QChar ch : letters) {
        const char16_t u = ch.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return 0;
        // "AB" gives 1 * 26 + 2 = 28.
        n = n * 26 + (u - u'A' + 1);
    }
    return n <= kSheetMaxColumns ? n : 0;
}

QString cellName(int row, int column) { return columnName(column) + QString::number(row); }

bool parseCellName(QStringView text, int& row, int& column) {
    qsizetype i = 0;
    auto skipDollar = [&] {
        if (i < text.size() && text[i] == u'$')
            ++i;
    };
    skipDollar();
    const qsizetype letters = i;
    while (i < text.size() && text[i].isLetter())
        ++i;
    // isLetter accepts any Unicode letter; columnNumber then rejects anything outside A to Z.
    const int c = columnNumber(text.mid(letters, i - letters));
    skipDollar();
    const QStringView digits = text.mid(i);
    if (c == 0 || digits.isEmpty())
        return false;
    // Checking the digits first rejects signs and spaces, such as "A+1", that toInt might accept.
    for (QChar ch : digits)
        if (ch < u'0' || ch > u'9')
            return false;
    bool ok = false;
    const int r = digits.toInt(&ok);
    // Row 0 is rejected, as are rows past the sheet's limit.
    if (!ok || r < 1 || r > kSheetMaxRows)
        return false;
    row = r;
    column = c;
    return true;
}

// Corners are sorted: (5, 3, 2, 1) gives top 2, left 1, bottom 5, right 3.
CellRange::CellRange(int row1, int column1, int row2, int column2)
    : top(std::min(row1, row2)), left(std::min(column1, column2)), bottom(std::max(row1, row2)),
      right(std::max(column1, column2)) {}

CellRange CellRange::fromText(QStringView text) {
    // All zeros fail isValid, since top < 1.
    CellRange invalid(0, 0, 0, 0);
    const QStringView t = text.trimmed();
    const qsizetype colon = t.indexOf(u':');
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (colon < 0) {
        if (!parseCellName(t, r1, c1))
            return invalid;
        return cell(r1, c1);
    }
    // "C3:A1" comes out as A1:C3 through the constructor's sorting.
    if (!parseCellName(t.left(colon), r1, c1) || !parseCellName(t.mid(colon + 1), r2, c2))
        return invalid;
    return CellRange(r1, c1, r2, c2);
}

bool CellRange::isValid() const {
    return top >= 1 && left >= 1 && bottom <= kSheetMaxRows && right <= kSheetMaxColumns && top <= bottom &&
           left <= right;
}

bool CellRange::intersects(const CellRange& o) const {
    // Bounds are inclusive, so ranges that share only an edge row or column intersect.
    return top <= o.bottom && o.top <= bottom && left <= o.right && o.left <= right;
}

QString CellRange::text() const {
    const QString first = cellName(top, left);
    // A single cell prints as its name alone; otherwise as the top-left and bottom-right names
    // joined by ':'.
    return isSingleCell() ? first : first + QLatin1Char(':') + cellName(bottom, right);
}

} // namespace orv
