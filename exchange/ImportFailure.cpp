/*
 * Builds the failure texts shown by the sheet imports. Each text names the sheet and the cell, by
 * row number and a column letter from columnName, and each says that nothing was imported. Cell
 * texts pass through shortened so a long entry cannot swamp the message. The callers return the
 * resulting ImportFailure before any writing starts.
 */
#include "exchange/ImportFailure.h"
#include "core/NameForms.h"
#include "core/SchoolLimits.h"
#include "core/SchoolValues.h"
#include "platform/workbook/CellRange.h"

namespace orv {

using SchoolValues::shortened;

// Only the text; the parsers set noData themselves when they return it.
QString noDataText() { return QStringLiteral("Excel表格中还没有数据！请认真填写好后，再导入！"); }

ImportFailure badCell(const QString& sheet, int row, int column, const QString& text, const QString& what) {
    return {QStringLiteral("工作表“%1”第%2行%3列的“%4”不是有效的%5，没有导入任何数据。")
                .arg(sheet, QString::number(row), columnName(column), shortened(text), what)};
}

ImportFailure missingCell(const QString& sheet, int row, int column, const QString& what) {
    return {QStringLiteral("工作表“%1”第%2行%3列的%4不能为空，没有导入任何数据。")
                .arg(sheet, QString::number(row), columnName(column), what)};
}

ImportFailure tooMany(const QString& sheet, int row, int column, const QString& text, const QString& what, int limit) {
    return {QStringLiteral("工作表“%1”第%2行%3列的“%4”超出了允许的%5（最多%6），没有导入任何数据。")
                .arg(sheet, QString::number(row), columnName(column), shortened(text), what, QString::number(limit))};
}

ImportFailure wrongHeads(const QString& sheet, const QString& where, const QStringList& heads) {
    return {QStringLiteral("工作表“%1”%2的标题必须依次是“%3”，标题不能改动，没有导入任何数据。")
                .arg(sheet, where, heads.join(QStringLiteral("”“")))};
}

ImportFailure formulaWithoutResult(const QString& sheet, int row, int column) {
    return {QStringLiteral("工作表“%1”的%2是没有计算结果的公式，请在电子表格程序中打开并保存后再导入，没有导入任何数据。")
                .arg(sheet, cellName(row, column))};
}

// The marker test runs first, so a name the timetables would read as a marker is refused as such
// even when it is also too long. The location prefix is handed in for markerRefusal to build its
// sentence around.
std::optional<ImportFailure> checkName(const QString& sheet, int row, int column, const QString& name,
                                       const QString& what) {
    if (const auto marker = NameForms::markerRefusal(
            QStringLiteral("工作表“%1”第%2行%3列的%4").arg(sheet, QString::number(row), columnName(column), what), name))
        return ImportFailure{*marker + QStringLiteral("，没有导入任何数据。")};
    // Only after both tests pass is there no failure.
    if (SchoolValues::nameFits(name))
        return std::nullopt;
    return ImportFailure{QStringLiteral("工作表“%1”第%2行%3列的%4“%5”太长（最多%6个字符），没有导入任何数据。")
                             .arg(sheet, QString::number(row), columnName(column), what, shortened(name),
                                  QString::number(SchoolLimits::kMaxNameLength))};
}

} // namespace orv
