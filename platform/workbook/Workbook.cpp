/*
 * Thin entry points of the workbook model. Each loading call sets a WorkbookReader::Scope (a row
 * limit, bounded sheets and cells, or names only) and hands the work to the reader. The sheet
 * lookups go through findSheet. Saving depends on whether the workbook came from a file: a loaded
 * one goes to WorkbookSaver, a new one to WorkbookWriter.
 */
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookError.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookSaver.h"
#include "platform/workbook/WorkbookWriter.h"
#include <QFileInfo>

namespace orv {

Workbook Workbook::load(const QString& path) { return WorkbookReader::read(path); }

Workbook Workbook::loadHead(const QString& path, int lastRow) { return WorkbookReader::read(path, lastRow); }

// bounded switches the reader from head reading to stopping at the first value outside the rows
// and columns given.
Workbook Workbook::loadWithin(const QString& path, const QStringList& sheets, int lastRow, int lastColumn) {
    WorkbookReader::Scope scope;
    scope.sheets = sheets;
    scope.lastRow = lastRow;
    scope.lastColumn = lastColumn;
    scope.bounded = true;
    return WorkbookReader::read(path, scope);
}

// namesOnly skips shared strings, styles and every sheet part.
QStringList Workbook::sheetNamesOf(const QString& path) {
    WorkbookReader::Scope scope;
    scope.namesOnly = true;
    return WorkbookReader::read(path, scope).sheetNames();
}

QStringList Workbook::sheetNames() const {
    QStringList names;
    for (const auto& s : m_sheets)
        names << s->name();
    return names;
}

Worksheet* Workbook::findSheet(const QString& name) {
    for (const auto& s : m_sheets)
        if (s->name() == name)
            return s.get();
    return nullptr;
}

Worksheet& Workbook::sheet(const QString& name) {
    if (Worksheet* s = findSheet(name))
        return *s;
    // The error names only the file name, not the full path.
    throw WorkbookError::missingSheet(QFileInfo(m_source.path).fileName(), name);
}

Worksheet& Workbook::addSheet(const QString& name) {
    // Saving a loaded workbook rewrites its own sheets only.
    if (!m_source.path.isEmpty())
        throw WorkbookError::file(QStringLiteral("不能在已有的工作簿中增加工作表：%1").arg(m_source.path));
    m_sheets.push_back(std::make_unique<Worksheet>(name));
    return *m_sheets.back();
}

QString Workbook::activeSheet() const {
    if (!m_active.isEmpty())
        return m_active;
    return m_sheets.empty() ? QString() : m_sheets.front()->name();
}

void Workbook::setActiveSheet(const QString& name) {
    // Called only for its throw, so an unknown name leaves the active sheet unchanged.
    sheet(name);
    m_active = name;
    m_activeChanged = true;
}

void Workbook::save() {
    if (m_source.path.isEmpty())
        throw WorkbookError::file(WorkbookError::unwritableFileText(QString()));
    saveAs(m_source.path);
}

void Workbook::saveAs(const QString& path) const {
    // The choice rests on where the workbook came from, not on the target, so saving a loaded
    // workbook elsewhere still keeps its unknown parts.
    if (m_source.path.isEmpty())
        WorkbookWriter::write(*this, path);
    else
        WorkbookSaver::save(*this, path);
}

} // namespace orv
