/*
 * Runs a report's output through the template workbook: run loads a fresh copy, hands the named
 * sheet to the report's fill, then prints, previews or shows the copy as the member's ending says,
 * while previewAll fills several copies and previews them together. A fill that returns no area
 * stops either function with false before any ending. Workbook and database failures are caught
 * and shown here, so callers only see false.
 */
#include "reports/ExcelTemplateOutput.h"
#include "core/ErrorReport.h"
#include "core/Session.h"
#include "core/ShowWorkbook.h"
#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "platform/workbook/SheetPrinter.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookError.h"
#include <algorithm>
#include <vector>

namespace orv::ExcelTemplateOutput {

namespace {
QString templatePath() { return Session::programFolder() + QStringLiteral("/bjkb.xlsx"); }
} // namespace

bool run(const Member& member, const Fill& fill) {
    try {
        // A fresh copy every time: nothing of an earlier output is left, and
        // the file itself is never saved.
        Workbook book = Workbook::load(templatePath());
        Worksheet& sheet = book.sheet(member.sheet);
        const std::optional<CellRange> area = fill(sheet);
        if (!area)
            return false;
        switch (member.ending) {
        case Ending::PrintAndClose:
            SheetPrinter::print(sheet, *area);
            break;
        case Ending::PreviewAndClose:
            SheetPrinter::preview(sheet, *area);
            break;
        case Ending::ShowForUser:
            // The copy opens on what was written, not on the template's first sheet.
            book.setActiveSheet(member.sheet);
            ShowWorkbook::show(book, member.fileName);
            break;
        }
        return true;
    } catch (const WorkbookError& e) {
        // The member's own printer text goes into the message where it has one; an empty one falls
        // back to the default text.
        QString text = e.message(member.printerText.isEmpty() ? WorkbookError::defaultPrinterText()
                                                              : member.printerText);
        // Only the no-printer failure gets the PDF hint, since the preview can still print to a
        // file.
        if (e.kind() == WorkbookError::Kind::NoPrinter)
            text += QLatin1Char('\n') + kPrintToPdfText;
        Prompt::message(text, PromptIcon::Information, QStringLiteral("orvane"));
    } catch (const DbError& e) {
        reportDbError(e.message());
    }
    return false;
}

bool previewAll(const Member& member, int count,
                const std::function<std::optional<CellRange>(int, Worksheet&)>& fill) {
    try {
        std::vector<Workbook> books;
        std::vector<std::pair<const Worksheet*, CellRange>> sheets;
        // Reserving every copy first means push_back never moves an earlier workbook, so the sheet
        // pointers kept in sheets stay valid until the preview; a negative count reserves nothing
        // and the loop does not run.
        books.reserve(size_t(std::max(count, 0)));
        for (int i = 0; i < count; ++i) {
            books.push_back(Workbook::load(templatePath()));
            Worksheet& sheet = books.back().sheet(member.sheet);
            const std::optional<CellRange> area = fill(i, sheet);
            if (!area)
                return false;
            sheets.emplace_back(&sheet, *area);
        }
        SheetPrinter::preview(sheets);
        return true;
    } catch (const WorkbookError& e) {
        // Unlike run, a failure here always uses the default printer text and gets no PDF hint.
        Prompt::message(e.message(WorkbookError::defaultPrinterText()), PromptIcon::Information, QStringLiteral("orvane"));
    } catch (const DbError& e) {
        reportDbError(e.message());
    }
    return false;
}

} // namespace orv::ExcelTemplateOutput
