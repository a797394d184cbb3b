#include "tools/makedb/WorkbookFiles.h"
#include "platform/DbError.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <xlsxwriter.h>

namespace orv::WorkbookFiles {

QStringList exchangeSheets() {
    return {QStringLiteral("输入方法一"), QStringLiteral("输入方法二"), QStringLiteral("总课表"),
            QStringLiteral("示例表格一"), QStringLiteral("示例表格二")};
}

void createExchangeWorkbook(const QString& path) {
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("工作簿已存在：%1").arg(path));
    // Written under a temporary name and moved into place when complete.
    const QString tmp = path + QStringLiteral(".making");
    QFile::remove(tmp);
    lxw_workbook* book = workbook_new(QFile::encodeName(tmp).constData());
    if (!book)
        throw DbError(QStringLiteral("无法创建工作簿：%1").arg(tmp));
    bool sheetsMade = true;
    for (const QString& name : exchangeSheets())
        sheetsMade = workbook_add_worksheet(book, name.toUtf8().constData()) && sheetsMade;
    const lxw_error closed = workbook_close(book);
    if (!sheetsMade || closed != LXW_NO_ERROR || !QFile::rename(tmp, path)) {
        QFile::remove(tmp);
        throw DbError(QStringLiteral("无法创建工作簿：%1").arg(path));
    }
}

QStringList createMissing(const QString& folder) {
    QDir().mkpath(folder);
    const QString name = QStringLiteral("zkb.xlsx");
    const QString path = folder + QLatin1Char('/') + name;
    if (QFileInfo::exists(path))
        return {};
    createExchangeWorkbook(path);
    return {name};
}

} // namespace orv::WorkbookFiles
