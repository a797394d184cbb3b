/*
 * Builds the four timetable report windows on top of ReportFrame. OneRowReport and TwoRowReport
 * fill in the frame's hooks: shaping the grid, drawing one name, printing, and previewing one name
 * or many. They hand the work to the drawing functions and to the sheet fills on "sheet2" or
 * "sheet5". Each concrete window only passes a window name, a kind and a layout from oneRowLayout
 * or twoRowLayout, then calls load(). frmjsbj also offers `xsjskb`, so other windows can open it
 * on a given teacher.
 */
#include "reports/TimetableReports.h"
#include "core/GridSetup.h"
#include "core/Session.h"
#include "platform/TimetableGrid.h"
#include "reports/SheetFills.h"
#include "reports/TimetableDrawing.h"
#include <QListWidget>

namespace orv {

namespace {
using Ending = ExcelTemplateOutput::Ending;

const QString kSheet2 = QStringLiteral("sheet2");
const QString kSheet5 = QStringLiteral("sheet5");

// Always eight positions, `step` apart: a first of 120 and a step of 1100 give 120, 1220, … 7820.
QList<int> buttonRow(int first, int step) {
    QList<int> xs;
    for (int i = 0; i < 8; ++i)
        xs << first + i * step;
    return xs;
}

// In the one-row layout only the window width and the button width vary between windows; every
// other position and size is fixed.
ReportFrameLayout oneRowLayout(const QString& caption, const QString& listCaption, int windowWidth, int buttonWidth) {
    ReportFrameLayout l;
    l.caption = caption;
    l.window = {windowWidth, 6015};
    l.infoFrame = {120, 120, 9015, 4815};
    l.heading = {120, 240, 8775, 375};
    l.grid = {120, 720, 8775, 3975};
    l.listFrameName = QStringLiteral("Frame3");
    l.listFrameCaption = listCaption;
    l.listFrame = {9240, 120, 1575, 4815};
    l.list = {120, 240, 1335, 4260};
    l.gradeFrameName = QStringLiteral("Frame4");
    l.gradeFrame = {9240, 5040, 1575, 855};
    l.combo = {120, 360, 1335, 300};
    l.buttonFrame = {120, 5040, 9015, 855};
    l.button = {buttonWidth, 420};
    l.buttonX = buttonRow(120, 1100);
    return l;
}

// Here the list frame is named Frame4 and the grade frame Frame3, the other way round from the
// one-row layout. Window height, heading height and button positions vary per window.
ReportFrameLayout twoRowLayout(const QString& caption, const QString& listCaption, int windowHeight,
                               int headingHeight, QList<int> buttonX) {
    ReportFrameLayout l;
    l.caption = caption;
    l.window = {11775, windowHeight};
    l.infoFrame = {120, 120, 9855, 5415};
    l.heading = {120, 240, 9615, headingHeight};
    l.grid = {120, 720, 9615, 4575};
    l.listFrameName = QStringLiteral("Frame4");
    l.listFrameCaption = listCaption;
    l.listFrame = {10080, 120, 1575, 5415};
    l.list = {120, 240, 1335, 5100};
    l.gradeFrameName = QStringLiteral("Frame3");
    l.gradeFrame = {10080, 5640, 1575, 855};
    l.combo = {120, 360, 1335, 300};
    l.buttonFrame = {120, 5640, 9855, 855};
    l.button = {1180, 420};
    l.buttonX = std::move(buttonX);
    return l;
}
} // namespace

OneRowReport::OneRowReport(const QString& windowName, NameKind kind, const ReportFrameLayout& layout,
                           const QString& printerText, QWidget* parent)
    : ReportFrame(windowName, kind, layout, parent), m_printerText(printerText) {}

// The shape is not used here; DrawTimetable sets the rows and columns from the shape on each draw.
void OneRowReport::shapeGrid(const SchoolShape&) { SetupTimetableGrid(*Mg, 0, 200); }

void OneRowReport::drawName(const QString& name) {
    JetDb db = Session::db();
    DrawTimetable(*Mg, *Label1, db, kind(), name);
}

bool OneRowReport::printName(const QString& name) {
    // Returns putOut's result. The no-printer text is this window's own, while the preview
    // variants pass an empty text.
    return putOut(name, kSheet2, &FillTimetableSheet, Ending::PrintAndClose, m_printerText);
}

void OneRowReport::previewName(const QString& name) {
    putOut(name, kSheet2, &FillTimetableSheet, Ending::PreviewAndClose, QString());
}

void OneRowReport::previewNames(const QStringList& names) { previewAll(names, kSheet2, &FillTimetableSheet); }

frmbjkb::frmbjkb(QWidget* parent)
    : OneRowReport(QStringLiteral("frmbjkb"), NameKind::Class,
                   oneRowLayout(QStringLiteral("班级课表"), QStringLiteral("班级列表"), 10965, 1100),
                   ExcelTemplateOutput::kNoPrinterClassText, parent) {
    // load() runs once the object is fully built, so any virtual hook it calls reaches
    // OneRowReport's overrides.
    load();
}

frmgrkb::frmgrkb(QWidget* parent)
    : OneRowReport(QStringLiteral("frmgrkb"), NameKind::Teacher,
                   oneRowLayout(QStringLiteral("教师课表"), QStringLiteral("教师列表"), 10935, 1065),
                   ExcelTemplateOutput::kNoPrinterText, parent) {
    load();
}

TwoRowReport::TwoRowReport(const QString& windowName, NameKind kind, const ReportFrameLayout& layout, QWidget* parent)
    : ReportFrame(windowName, kind, layout, parent) {}

void TwoRowReport::shapeGrid(const SchoolShape& shape) {
    // The grey goes onto the rows ShapeTwoRowGrid has just made. DrawTwoRowTimetable shapes again
    // but clears only the texts.
    ShapeTwoRowGrid(*Mg, shape);
    GreyTwoRowGrid(*Mg);
}

void TwoRowReport::drawName(const QString& name) {
    JetDb db = Session::db();
    DrawTwoRowTimetable(*Mg, *Label1, db, kind(), name);
}

bool TwoRowReport::printName(const QString& name) {
    return putOut(name, kSheet5, &FillTwoRowSheet, Ending::PrintAndClose, ExcelTemplateOutput::kNoPrinterText);
}

void TwoRowReport::previewName(const QString& name) {
    putOut(name, kSheet5, &FillTwoRowSheet, Ending::PreviewAndClose, QString());
}

void TwoRowReport::previewNames(const QStringList& names) { previewAll(names, kSheet5, &FillTwoRowSheet); }

QString TwoRowReport::noPrinterText() const { return ExcelTemplateOutput::kNoPrinterText; }

frmbjjs::frmbjjs(QWidget* parent)
    : TwoRowReport(QStringLiteral("frmbjjs"), NameKind::Class,
                   twoRowLayout(QStringLiteral("班级教师表"), QStringLiteral("班级名"), 6645, 375,
                                {120, 1303, 2486, 3669, 4852, 6035, 7218, 8400}),
                   parent) {
    load();
}

frmjsbj::frmjsbj(QWidget* parent)
    : TwoRowReport(QStringLiteral("frmjsbj"), NameKind::Teacher,
                   twoRowLayout(QStringLiteral("教师班级表"), QStringLiteral("教师名"), 6615, 495,
                                buttonRow(120, 1200)),
                   parent) {
    load();
}

void frmjsbj::xsjskb(const QString& name) {
    // Several entries can match. The first one below row 0 is taken, so the entry in row 0 is
    // never made current by name.
    const QList<QListWidgetItem*> found = List1->findItems(name, Qt::MatchExactly);
    QListWidgetItem* entry = nullptr;
    for (QListWidgetItem* item : found)
        if (List1->row(item) > 0) {
            entry = item;
            break;
        }
    {
        // The blocker lasts only to the end of this scope, so signals are back on before
        // showPressed runs.
        const QSignalBlocker quiet(List1); // drawn below, once
        if (entry)
            List1->setCurrentItem(entry);
        else
            List1->setCurrentRow(-1);
    }
    showPressed(name);
}

} // namespace orv
