#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace orv {

// What the cells of the exchange sheets hold, as the messages name them.
namespace CellWhat {
inline const QString kTeacher = QStringLiteral("教师名");
inline const QString kClass = QStringLiteral("班级名");
inline const QString kCourse = QStringLiteral("课程名");
inline const QString kCount = QStringLiteral("课时数");
inline const QString kPeriod = QStringLiteral("节次");
} // namespace CellWhat

// Why an import stopped before writing anything: the text the user sees.
// `noData` marks the sheet that holds nothing to import (shown without icon).
struct ImportFailure {
    QString text;
    bool noData = false;
};

// The text every import shows when its sheet holds nothing to import.
QString noDataText();
// A cell the import cannot take, named by sheet, row, column and text (a long
// text cut short).
ImportFailure badCell(const QString& sheet, int row, int column, const QString& text, const QString& what);
// A cell the record it belongs to needs, left empty while others are filled.
ImportFailure missingCell(const QString& sheet, int row, int column, const QString& what);
// A cell past what the school can hold (`what` such as "天数", at most `limit`).
ImportFailure tooMany(const QString& sheet, int row, int column, const QString& text, const QString& what, int limit);
// A heading the layout fixes was changed: `where` names the cells ("第1行"),
// `heads` the headings they must hold, in order.
ImportFailure wrongHeads(const QString& sheet, const QString& where, const QStringList& heads);
// A cell holding a formula saved without its result, which only a
// spreadsheet program that calculates can give.
ImportFailure formulaWithoutResult(const QString& sheet, int row, int column);
// A name (`what` such as "教师名") longer than SchoolValues allows, or one the
// timetables read as a marker (NameForms::markerRefusal); nothing when it fits.
std::optional<ImportFailure> checkName(const QString& sheet, int row, int column, const QString& name,
                                       const QString& what);

} // namespace orv
