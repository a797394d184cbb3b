/*
 * Builds the user-facing texts of workbook failures. Each factory pairs a Kind with a fixed text.
 * The same text also feeds std::runtime_error, so what() and message() agree except for NoPrinter.
 */
#include "platform/workbook/WorkbookError.h"
#include "platform/workbook/CellRange.h"
#include <QDir>

namespace orv {

WorkbookError::WorkbookError(Kind kind, const QString& text)
    : std::runtime_error(text.toStdString()), m_kind(kind), m_text(text) {}

QString WorkbookError::defaultPrinterText() { return QStringLiteral("你的电脑没有安装好打印机。请安装后再试！"); }

QString WorkbookError::missingFileText(const QString& path) {
    // Native separators show C:/a/b.xlsx as C:\a\b.xlsx on Windows.
    return QStringLiteral("找不到工作簿文件：%1").arg(QDir::toNativeSeparators(path));
}

QString WorkbookError::invalidFileText(const QString& path) {
    return QStringLiteral("工作簿文件已损坏或不是xlsx格式，无法读取：%1").arg(QDir::toNativeSeparators(path));
}

QString WorkbookError::unwritableFileText(const QString& path) {
    return QStringLiteral("无法保存工作簿（文件只读、正被其他程序使用或磁盘已满）：%1")
        .arg(QDir::toNativeSeparators(path));
}

QString WorkbookError::tooLargeFileText(const QString& path) {
    return QStringLiteral("工作簿文件太大（单元格、格式或合并区域过多），无法读取：%1").arg(QDir::toNativeSeparators(path));
}

WorkbookError WorkbookError::noPrinter() { return WorkbookError(Kind::NoPrinter, defaultPrinterText()); }

WorkbookError WorkbookError::missingSheet(const QString& file, const QString& sheet) {
    return WorkbookError(Kind::MissingSheet,
                         QStringLiteral("安装目录下的工作簿") + file + QStringLiteral("里必须有一个工作表名称为：") + sheet +
                             QStringLiteral("！"));
}

WorkbookError WorkbookError::file(const QString& text) { return WorkbookError(Kind::File, text); }

WorkbookError WorkbookError::limit(int row, int column) {
    // The text states the sheet limits first, then the row and column that broke them.
    return WorkbookError(Kind::Limit, QStringLiteral("单元格超出了工作表的范围（最多%1行、%2列）：第%3行第%4列")
                                          .arg(kSheetMaxRows)
                                          .arg(kSheetMaxColumns)
                                          .arg(row)
                                          .arg(column));
}

QString WorkbookError::message(const QString& printerText) const {
    // Only NoPrinter takes the caller's text. Every other kind returns the text it was built with.
    return m_kind == Kind::NoPrinter ? printerText : m_text;
}

} // namespace orv
