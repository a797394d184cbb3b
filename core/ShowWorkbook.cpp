#include "core/ShowWorkbook.h"
#include "core/DesktopShell.h"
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
    if (!QDir().mkpath(folder))
        throw WorkbookError::file(WorkbookError::unwritableFileText(folder));
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = folder + QLatin1Char('/') + baseName + QLatin1Char('-') + stamp + QStringLiteral(".xlsx");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder + QLatin1Char('/') + baseName + QLatin1Char('-') + stamp + QLatin1Char('-') +
               QString::number(n) + QStringLiteral(".xlsx");
    book.saveAs(path);
    if (!DesktopShell::open(QUrl::fromLocalFile(path)))
        throw WorkbookError::noProgram();
    return path;
}

} // namespace orv::ShowWorkbook
