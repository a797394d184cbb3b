/*
 * Puts the master timetable of the chosen grades out in two ways: as a print preview of the
 * template's "sheet4", or into the "总课表" sheet of the exchange workbook on disk. Both read the
 * timetable through readForOutput, which shows the no-settings message when there is none, and
 * fill the sheet with FillMasterSheet. Its per-class callback moves a RunProgress bar. The export
 * copies the file on disk aside before saving over it.
 */
#include "reports/MasterTimetableOutputs.h"
#include "core/BlankGrids.h"
#include "core/ErrorReport.h"
#include "core/ExchangeWorkbook.h"
#include "core/Session.h"
#include "platform/DbError.h"
#include "platform/Prompt.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookError.h"
#include "reports/ExcelTemplateOutput.h"
#include "reports/MasterTimetable.h"
#include <QFile>
#include <QProgressBar>
#include <QSaveFile>

namespace orv {

namespace {
const QString kTitle = QStringLiteral("orvane");

// Pr counts the classes of the run and is hidden whatever the outcome.
class RunProgress {
public:
    explicit RunProgress(QProgressBar* pr) : m_pr(pr) {
        if (m_pr)
            m_pr->show();
    }
    ~RunProgress() { finish(); }
    void start(int classes) {
        if (m_pr)
            m_pr->setRange(0, classes);
    }
    void step(int k) {
        if (m_pr) {
            m_pr->setValue(k);
            m_pr->repaint();
        }
    }
    void finish() {
        if (m_pr) {
            m_pr->setValue(0);
            m_pr->hide();
        }
    }

private:
    QProgressBar* m_pr;
};

// The master timetable of the grades, or nothing after saying why.
std::optional<MasterTimetable> readForOutput(const QStringList& grades) {
    JetDb db = Session::db();
    auto t = ReadMasterTimetable(db, grades);
    if (!t)
        Prompt::message(noSchoolSettingsText(), PromptIcon::Information, kTitle);
    return t;
}

// Keeps the exchange workbook as it lies on disk (one level), written whole
// or not at all.
void keepPrevious(const QString& path) {
    QFile current(path);
    const QString bak = ExchangeWorkbook::previousPath();
    QSaveFile copy(bak);
    // The whole file on disk is read and written through QSaveFile, so the copy replaces the
    // earlier one only when commit succeeds. Any failed step throws, and the caller then never
    // reaches book.save().
    if (!current.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly) || copy.write(current.readAll()) < 0
        || !copy.commit())
        throw WorkbookError::file(WorkbookError::unwritableFileText(bak));
}
} // namespace

bool PreviewMasterTimetable(const QStringList& grades, QProgressBar* pr) {
    RunProgress progress(pr);
    return ExcelTemplateOutput::run(
        {QStringLiteral("sheet4"), ExcelTemplateOutput::Ending::PreviewAndClose, ExcelTemplateOutput::kNoPrinterText},
        [&](Worksheet& sheet) -> std::optional<CellRange> {
            const auto t = readForOutput(grades);
            if (!t)
                return std::nullopt;
            progress.start(t->classCount());
            // The callback gets each class's 0-based k, so the bar stands one behind the classes
            // done until finish resets it.
            const CellRange area = FillMasterSheet(sheet, *t, false, [&](int k) { progress.step(k); });
            LayOutMasterPrint(sheet, area);
            progress.finish();
            return area;
        });
}

bool ExportMasterTimetable(const QStringList& grades, QProgressBar* pr) {
    RunProgress progress(pr);
    const QString path = ExchangeWorkbook::path();
    try {
        // The workbook is loaded before the timetable is read, so a missing or unreadable file is
        // reported as a workbook error.
        Workbook book = Workbook::load(path);
        Worksheet& sheet = book.sheet(QStringLiteral("总课表"));
        const auto t = readForOutput(grades);
        if (!t)
            return false;
        // Nothing of an earlier timetable may stay: values, lines and merges go;
        // the sheet's fonts and sizes stay.
        const CellRange used = sheet.usedRange();
        // All three clearings take the same used range from before the fill, so the new timetable
        // can be smaller than the old one without leaving pieces of it behind.
        sheet.clearContents(used);
        sheet.clearBorders(used);
        sheet.unmerge(used);
        progress.start(t->classCount());
        FillMasterSheet(sheet, *t, true, [&](int k) { progress.step(k); });
        book.setActiveSheet(sheet.name());
        // The copy is taken after the fill but before the save, so it still holds the file's
        // earlier contents.
        keepPrevious(path);
        book.save();
    } catch (const WorkbookError& e) {
        // Too many classes for the sheet's columns gets its own message asking for an export by
        // grade. Every other workbook failure goes to the general report.
        if (e.kind() == WorkbookError::Kind::Limit)
            Prompt::message(QStringLiteral("班数太多，电子表格容纳不下。请分年级导出！"), PromptIcon::Information);
        else
            reportWorkbookError(e);
        return false;
    } catch (const DbError& e) {
        reportDbError(e.message());
        return false;
    }
    tcbg_Click();
    return true;
}

} // namespace orv
