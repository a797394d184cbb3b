#pragma once
#include "platform/workbook/Worksheet.h"
#include <QString>
#include <functional>
#include <optional>

namespace orv {

// Every print, preview and export of a report: a fresh copy of the template
// workbook bjkb.xlsx of the program folder (never saved), one of its sheets
// taken by name and filled by the report, then one ending.
namespace ExcelTemplateOutput {

enum class Ending {
    PrintAndClose,   // one copy to the default printer
    PreviewAndClose, // a print preview the user closes
    ShowForUser      // the filled copy saved outside the program folder under the member's file name,
                     // opened on its sheet; its path is told
};

struct Member {
    QString sheet;
    Ending ending = Ending::PrintAndClose;
    // Shown when the print ending finds no printer.
    QString printerText;
    // What the copy of ShowForUser is called before its time stamp: what it
    // holds, so that exports of different reports tell themselves apart.
    QString fileName = QStringLiteral("bjkb");
};

// The fill writes the sheet and returns the area to print; nothing ends the
// output without an ending (the fill has said why).
using Fill = std::function<std::optional<CellRange>(Worksheet&)>;

// Runs one output; failures are shown with their message. True when the
// ending was reached.
bool run(const Member& member, const Fill& fill);
// One preview of `count` copies of the member's sheet, copy i filled by
// `fill`(i, sheet): the pages of several names in one run. False, said,
// on a failure; nothing previewed when a fill ends the output.
bool previewAll(const Member& member, int count, const std::function<std::optional<CellRange>(int, Worksheet&)>& fill);

inline const QString kNoPrinterText = QStringLiteral("你的电脑没有安装好打印机。请安装后再试！");
inline const QString kNoPrinterClassText = QStringLiteral("你的电脑还没有安装好打印机。请安装后再试！");
// Said after a printer text: without a printer the preview still prints, to a PDF file.
inline const QString kPrintToPdfText = QStringLiteral("也可以点“预览”，在预览窗口中点打印按钮，把它打印成PDF文件。");

} // namespace ExcelTemplateOutput
} // namespace orv
