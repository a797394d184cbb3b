#pragma once
#include "platform/workbook/CellRange.h"
#include <QString>
#include <utility>
#include <vector>

namespace orv {

class Worksheet;

// Puts a sheet on paper without a spreadsheet program, drawn by SheetPainter.
namespace SheetPrinter {
// One copy to the default printer, no dialog. Throws WorkbookError (NoPrinter)
// when there is no printer.
void print(const Worksheet& sheet, const CellRange& range = CellRange(0, 0, 0, 0));
// The print preview as a modal window (through the prompt layer); needs no printer.
void preview(const Worksheet& sheet, const CellRange& range = CellRange(0, 0, 0, 0));
// One preview of several sheets, one after the other, on the first one's page set-up.
void preview(const std::vector<std::pair<const Worksheet*, CellRange>>& sheets);
// Whether print() has somewhere to print to.
bool hasPrinter();
// Prints into this PDF file instead of the printer ("" for the printer again). For tests.
void setPrintTarget(const QString& pdfPath);
} // namespace SheetPrinter

} // namespace orv
