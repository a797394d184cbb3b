/*
 * Sends sheets to a printer or a PDF file, or shows them in a print preview, drawing them with
 * SheetPainter. A PDF path set through setPrintTarget() replaces the default printer for print()
 * and hasPrinter() until it is set empty again.
 */
#include "platform/workbook/SheetPrinter.h"
#include "platform/Prompt.h"
#include "platform/workbook/SheetPainter.h"
#include "platform/workbook/WorkbookError.h"
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

namespace orv::SheetPrinter {

namespace {
// A function-local static, so it exists on first use; empty means print to the printer.
QString& target() {
    static QString path;
    return path;
}
} // namespace

void setPrintTarget(const QString& pdfPath) { target() = pdfPath; }

void print(const Worksheet& sheet, const CellRange& range) {
    QPrinter printer(QPrinter::HighResolution);
    if (!target().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target());
    } else {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            throw WorkbookError::noPrinter();
        printer.setPrinterName(info.printerName());
    }
    printer.setCopyCount(1);
    const SheetPainter painter(sheet, range);
    painter.print(printer);
    // A failed print shows only in the printer's state after drawing, and is reported as no
    // printer.
    if (printer.printerState() == QPrinter::Error)
        throw WorkbookError::noPrinter();
}

void preview(const Worksheet& sheet, const CellRange& range) { preview({{&sheet, range}}); }

void preview(const std::vector<std::pair<const Worksheet*, CellRange>>& sheets) {
    if (sheets.empty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    // With no printer installed, the preview renders as PDF, so it still opens.
    if (QPrinterInfo::availablePrinters().isEmpty())
        printer.setOutputFormat(QPrinter::PdfFormat);
    // The painters and `all` live until the modal dialog returns, since paintRequested may redraw
    // with them while it is open.
    std::vector<std::unique_ptr<SheetPainter>> painters;
    for (const auto& [sheet, range] : sheets)
        painters.push_back(std::make_unique<SheetPainter>(*sheet, range));
    // Every sheet in the preview takes the first sheet's page layout.
    printer.setPageLayout(painters.front()->pageLayout());
    QPrintPreviewDialog dialog(&printer);
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    QList<const SheetPainter*> all;
    for (const auto& painter : painters)
        all << painter.get();
    // Several timetables print as one file whose text is mended as one's is.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&all](QPrinter* p) { SheetPainter::printAll(*p, all); });
    Prompt::exec(&dialog);
}

// True with a PDF target even when no printer exists.
bool hasPrinter() { return !target().isEmpty() || !QPrinterInfo::defaultPrinter().isNull(); }

} // namespace orv::SheetPrinter
