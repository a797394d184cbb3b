#pragma once
#include <QString>

namespace orv {

// Why an import stopped before writing anything: the text the user sees.
// `noData` marks the sheet that holds nothing to import (shown without icon).
struct ImportFailure {
    QString text;
    bool noData = false;
};

// The text every import shows when its sheet holds nothing to import.
QString noDataText();
// A cell the import cannot take, named by sheet, row, column and text.
ImportFailure badCell(const QString& sheet, int row, int column, const QString& text, const QString& what);
// A cell past what the school can hold (`what` such as "天数", at most `limit`).
ImportFailure tooMany(const QString& sheet, int row, int column, const QString& text, const QString& what, int limit);

} // namespace orv
