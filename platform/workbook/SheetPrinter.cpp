#include "platform/workbook/SheetPrinter.h"
#include "platform/Prompt.h"
#include "platform/workbook/SheetPainter.h"
#include "platform/workbook/WorkbookError.h"
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace orv::SheetPrinter {

namespace {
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
    if (printer.printerState() == QPrinter::Error)
        throw WorkbookError::noPrinter();
}

void preview(const Worksheet& sheet, const CellRange& range) {
    QPrinter printer(QPrinter::HighResolution);
    if (QPrinterInfo::availablePrinters().isEmpty())
        printer.setOutputFormat(QPrinter::PdfFormat);
    const SheetPainter painter(sheet, range);
    printer.setPageLayout(painter.pageLayout());
    QPrintPreviewDialog dialog(&printer);
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&painter](QPrinter* p) { painter.print(*p); });
    Prompt::exec(&dialog);
}

} // namespace orv::SheetPrinter
