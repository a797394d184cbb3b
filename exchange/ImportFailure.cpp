#include "exchange/ImportFailure.h"
#include "platform/workbook/CellRange.h"

namespace orv {

QString noDataText() { return QStringLiteral("Excel表格中还没有数据！请认真填写好后，再导入！"); }

ImportFailure badCell(const QString& sheet, int row, int column, const QString& text, const QString& what) {
    return {QStringLiteral("工作表“%1”第%2行%3列的“%4”不是有效的%5，没有导入任何数据。")
                .arg(sheet)
                .arg(row)
                .arg(columnName(column), text, what)};
}

ImportFailure tooMany(const QString& sheet, int row, int column, const QString& text, const QString& what, int limit) {
    return {QStringLiteral("工作表“%1”第%2行%3列的“%4”超出了允许的%5（最多%6），没有导入任何数据。")
                .arg(sheet)
                .arg(row)
                .arg(columnName(column), text, what)
                .arg(limit)};
}

} // namespace orv
