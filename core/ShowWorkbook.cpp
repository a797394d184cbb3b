/*
 * Saves a workbook as a time-stamped copy in the export folder and tells the user where it is,
 * opening it when the desktop can. The folder is a static set only by setExportFolder; otherwise
 * it lies under the documents location. show builds an unused name, saves, then hands over, and
 * handOver reports both the path and whether a program opened the file in one message box.
 */
#include "core/ShowWorkbook.h"
#include "core/DesktopShell.h"
#include "platform/Prompt.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookError.h"
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace orv::ShowWorkbook {

namespace {
QString& chosenFolder() {
    static QString folder;
    return folder;
}
} // namespace

QString exportFolder() {
    if (!chosenFolder().isEmpty())
        return chosenFolder();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/orvane导出");
}

void setExportFolder(const QString& folder) { chosenFolder() = folder; }

QString show(const Workbook& book, const QString& baseName) {
    const QString folder = exportFolder();
    // mkpath also succeeds when the folder already exists; if it fails, the error names the folder
    // rather than a file.
    if (!QDir().mkpath(folder))
        throw WorkbookError::file(WorkbookError::unwritableFileText(folder));
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = folder + QLatin1Char('/') + baseName + QLatin1Char('-') + stamp + QStringLiteral(".xlsx");
    // A name already taken, for example by an export in the same second, gets -2, then -3 and so
    // on after the stamp.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder + QLatin1Char('/') + baseName + QLatin1Char('-') + stamp + QLatin1Char('-') +
               QString::number(n) + QStringLiteral(".xlsx");
    book.saveAs(path);
    handOver(path);
    return path;
}

QString handedOverText(const QString& path, bool opened) {
    const QString where = QStringLiteral("文件已保存在：\n") + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    return where + (opened ? QStringLiteral("\n已用电子表格程序打开。")
                           : QStringLiteral("\n这台电脑上没有能打开它的电子表格程序，请在装有电子表格程序的电脑上打开这个文件。"));
}

bool handOver(const QString& path) {
    const bool opened = DesktopShell::open(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    Prompt::message(handedOverText(path, opened), PromptIcon::Information, QStringLiteral("orvane"));
    return opened;
}

} // namespace orv::ShowWorkbook
