#pragma once
#include <QString>
#include <stdexcept>

namespace orv {

// The one failure of workbook work (reading, saving, printing, showing).
// Each caller picks what to show: message() gives the fixed text of the kind,
// with the caller's own printer text where its output has one.
class WorkbookError : public std::runtime_error {
public:
    enum class Kind {
        NoPrinter,    // printing without a printer
        MissingSheet, // the workbook lacks a sheet of that name
        File,         // the file is missing, invalid, too large or cannot be written
        Limit,        // a cell beyond the sheet's limits
    };

    static WorkbookError noPrinter();
    // `file` is the workbook's file name as the program folder holds it (zkb.xlsx).
    static WorkbookError missingSheet(const QString& file, const QString& sheet);
    // A plain message that names the file.
    static WorkbookError file(const QString& text);
    static WorkbookError limit(int row, int column);

    Kind kind() const { return m_kind; }
    // The text to show; a NoPrinter error shows `printerText` (each output has its own).
    QString message(const QString& printerText = defaultPrinterText()) const;

    static QString defaultPrinterText();
    // Plain texts of the file failures, naming the file.
    static QString missingFileText(const QString& path);
    static QString invalidFileText(const QString& path);
    static QString unwritableFileText(const QString& path);
    static QString tooLargeFileText(const QString& path);

private:
    WorkbookError(Kind kind, const QString& text);
    Kind m_kind;
    QString m_text;
};

} // namespace orv
