#pragma once
#include "platform/workbook/CellStyle.h"
#include "platform/workbook/Worksheet.h"
#include <QStringList>
#include <memory>
#include <vector>

namespace orv {

// A workbook: its sheets in order. Either read from a file (load) or made new.
//
// Saving a loaded workbook rewrites only what changed (the changed sheets'
// cells and merges, new formats added to the styles, the calculation chain
// dropped) and copies every other part of the file unchanged, so pictures,
// comments, validations and names the model does not know survive. A new
// workbook is written whole. Every save goes to a temporary file that then
// replaces the target: a failure leaves the old file whole.
class Workbook {
public:
    Workbook() = default;
    Workbook(Workbook&&) noexcept = default;
    Workbook& operator=(Workbook&&) noexcept = default;

    // Reads a workbook file. Throws WorkbookError (File) naming the file when
    // it is missing, not a workbook, damaged or too large.
    static Workbook load(const QString& path);
    // The top of each sheet: rows 1 to `lastRow` only, each sheet read until
    // its first row past them (a sheet listing its rows out of order is left
    // empty), so a layout can be judged before a large sheet is read whole.
    static Workbook loadHead(const QString& path, int lastRow);
    // The named sheets only (in workbook order; a name the file lacks is left
    // out), each read within rows 1 to `lastRow` and columns 1 to
    // `lastColumn`: the first cell outside them holding a value ends that
    // sheet's reading and is kept as its overflow(), so a sheet far larger
    // than its layout allows costs no more than its layout.
    static Workbook loadWithin(const QString& path, const QStringList& sheets, int lastRow, int lastColumn);
    // The names of the workbook's sheets, in order, read without reading any
    // sheet. Throws as load does for a file that is no workbook.
    static QStringList sheetNamesOf(const QString& path);

    QStringList sheetNames() const;
    int sheetCount() const { return int(m_sheets.size()); }
    Worksheet& sheetAt(int index) { return *m_sheets.at(index); }
    const Worksheet& sheetAt(int index) const { return *m_sheets.at(index); }
    // Exact name; nullptr when absent.
    Worksheet* findSheet(const QString& name);
    // Throws WorkbookError (MissingSheet) naming the file and the sheet.
    Worksheet& sheet(const QString& name);
    // Adds a sheet at the end of a new workbook (a loaded one throws WorkbookError).
    Worksheet& addSheet(const QString& name);

    // The sheet that shows when the file is opened: the one read, the first
    // of a new workbook, or the one set (an existing name).
    QString activeSheet() const;
    void setActiveSheet(const QString& name);
    bool activeSheetChanged() const { return m_activeChanged; }

    // The file it was read from; empty for a new workbook.
    const QString& path() const { return m_source.path; }
    // Saves a loaded workbook over the file it was read from.
    void save();
    // Saves to another file (a loaded workbook keeps its unknown parts there too).
    // Throws WorkbookError (File) naming the target.
    void saveAs(const QString& path) const;

    // What reading kept for saving a loaded workbook in place.
    struct Source {
        QString path;
        QStringList sheetParts;        // the package part of each sheet, in sheet order
        std::vector<CellStyle> styles; // the look of each style entry of the file
        QString defaultFontName = QStringLiteral("Calibri");
        double defaultFontSize = 11;
    };
    const Source& source() const { return m_source; }

private:
    friend class WorkbookReader;
    std::vector<std::unique_ptr<Worksheet>> m_sheets;
    Source m_source;
    QString m_active;
    bool m_activeChanged = false;
};

} // namespace orv
