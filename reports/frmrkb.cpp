/*
 * Shows each teacher's teaching load in a three-column grid (name, courses, total) and can print
 * or export the same table through the sheet3 template. The constructor builds the grid above a
 * centred button row, wires the buttons and then calls load. load fills one row per teacher under
 * a heading row and passes to fitColumns, which sizes the columns, widens the window and makes the
 * course column wrap. showEvent then centres the window on its screen.
 */
#include "reports/frmrkb.h"
#include "core/ErrorReport.h"
#include "core/Session.h"
#include "platform/FittingText.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include "platform/WindowGrowth.h"
#include "reports/ExcelTemplateOutput.h"
#include "reports/TeachingLoad.h"
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QPushButton>

namespace orv {

namespace {
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setMinimumWidth(twipsToPixels(2175));
    return b;
}

// The export is named by the window's title.
void putOut(ExcelTemplateOutput::Ending ending, const QString& title) {
    // The filler opens its own database handle when it is called and returns whatever range
    // FillTeachingLoadSheet gives for the sheet.
    ExcelTemplateOutput::run({QStringLiteral("sheet3"), ending, ExcelTemplateOutput::kNoPrinterText, title},
                             [](Worksheet& sheet) -> std::optional<CellRange> {
                                 JetDb db = Session::db();
                                 return FillTeachingLoadSheet(sheet, db);
                             });
}
} // namespace

frmrkb::frmrkb(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmrkb"));
    setWindowTitle(QStringLiteral("教师任课情况统计表"));
    resize(twipsToPixels(12375), twipsToPixels(8790));
    mg = new TimetableGrid(this);
    mg->setObjectName(QStringLiteral("mg"));
    Command3 = makeButton(this, QStringLiteral("Command3"), QStringLiteral("导出到Excel"));
    Command1 = makeButton(this, QStringLiteral("Command1"), QStringLiteral("打印"));
    Command2 = makeButton(this, QStringLiteral("Command2"), QStringLiteral("关闭"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {Command3, Command1, Command2})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    // Stretch factor 1 gives the grid all the height the button row does not take.
    layout->addWidget(mg, 1);
    layout->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this,
            [this] { putOut(ExcelTemplateOutput::Ending::PreviewAndClose, windowTitle()); });
    connect(Command3, &QPushButton::clicked, this, [this] { putOut(ExcelTemplateOutput::Ending::ShowForUser, windowTitle()); });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    // load runs only after the layout exists, because fitColumns reads
    // layout()->contentsMargins().
    load();
}

void frmrkb::closeEvent(QCloseEvent* e) { e->accept(); }

void frmrkb::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Centred; a window widened for long lines still fits its screen.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    WindowGrowth::fitOnScreen(this);
}

void frmrkb::fitColumns() {
    // Names and totals show whole; 课程 takes the rest of the width, and a
    // teacher's line longer than that wraps between two classes, never inside
    // one, its row growing to hold it. The window widens for the longest line
    // as far as the screen lets it, so the three columns show when it opens.
    const int designed[3] = {800, 10500, 400};
    // Columns 0 and 2 take their content width plus 120 twips, but never less than their designed
    // width: a short name still gets 800 twips.
    for (int c : {0, 2}) {
        mg->resizeColumnToContents(c);
        mg->setColumnWidth(c, std::max(mg->columnWidth(c) + twipsToPixels(120), twipsToPixels(designed[c])));
    }
    const QFontMetrics m(mg->font());
    int longest = 0;
    for (int r = 1; r < mg->rows(); ++r)
        longest = std::max(longest, m.horizontalAdvance(mg->textMatrix(r, 1)));
    // The course column wants the longest line plus 240 twips, or its designed 10500 twips when
    // every line is shorter.
    const int wanted = std::max(longest + twipsToPixels(240), twipsToPixels(designed[1]));
    const QMargins margins = layout()->contentsMargins();
    // The window width used by everything except the course column: both fixed columns, a vertical
    // scroll bar, the grid frame on both sides and the layout's side margins.
    const int others = mg->columnWidth(0) + mg->columnWidth(2) + mg->verticalScrollBar()->sizeHint().width()
                       + 2 * mg->frameWidth() + margins.left() + margins.right();
    if (const QScreen* s = screen())
        resize(std::clamp(others + wanted, width(), s->availableGeometry().width()), height());
    mg->setWordWrap(true);
    mg->setItemDelegateForColumn(1, new FittingTextDelegate({}, mg->font().pointSizeF(), mg));
    // Stretch hands column 1 whatever width columns 0 and 2 leave.
    mg->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Rows follow the width 课程 ends up with, once the view has laid it out.
    connect(
        mg->horizontalHeader(), &QHeaderView::sectionResized, mg,
        [this](int c) {
            // Only the course column's width changes how its lines wrap, so resizes of the other
            // columns are ignored.
            if (c == 1)
                mg->resizeRowsToContents();
        },
        Qt::QueuedConnection);
    // This first pass fits the rows to the width column 1 has now; later widths arrive through the
    // queued connection above.
    mg->resizeRowsToContents();
}

void frmrkb::load() {
    mg->setCols(3);
    try {
        JetDb db = Session::db();
        const QList<TeacherLoad> loads = ReadTeachingLoads(db);
        // One row per teacher plus the heading row; with no loads the grid keeps only its
        // headings.
        mg->setRows(int(loads.size()) + 1);
        mg->setTextMatrix(0, 0, QStringLiteral("姓名"));
        mg->setTextMatrix(0, 1, QStringLiteral("课程"));
        mg->setTextMatrix(0, 2, QStringLiteral("课时"));
        for (int a = 1; a <= loads.size(); ++a) {
            const TeacherLoad& load = loads[a - 1];
            mg->setTextMatrix(a, 0, load.jsm);
            mg->setTextMatrix(a, 1, TeachingLoadText(load, LoadTextForm::Screen));
            mg->setTextMatrix(a, 2, QString::number(load.total));
        }
        fitColumns();
    } catch (const DbError& e) {
        reportDbError(e.message());
    }
}

} // namespace orv
