/*
 * Dialog base that shows a table in a TimetableGrid and puts the grid's texts out through the
 * invigilation sheet. A subclass calls the protected constructor, then showRows to fill the grid,
 * and optionally setCountColumn. The export and print buttons both go through putOut. putOut reads
 * the grid back with gridTexts, so the sheet gets exactly what the grid holds. The sheet fill's
 * progress callback drives the bar, which is shown only while the output runs.
 */
#include "invigilation/InvigilationTableWindow.h"
#include "invigilation/InvigilationSheet.h"
#include "platform/Place.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include <QGroupBox>
#include <QGridLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace orv {

InvigilationTableWindow::InvigilationTableWindow(const QString& caption, const QString& titleSuffix, int widthTwips,
                                                 int heightTwips, Placement placement, QWidget* parent)
    : QDialog(parent), m_titleSuffix(titleSuffix) {
    setWindowTitle(caption);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // The sizes arrive in twips and are converted to pixels before resizing.
    resize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    // OnScreen centres the dialog on its screen's available area. Any other placement leaves the
    // position where Qt puts it.
    if (placement == Placement::OnScreen && screen())
        move(screen()->availableGeometry().center() - rect().center());

    auto* frame1 = new QGroupBox(caption, this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    mg = new TimetableGrid(frame1);
    mg->setObjectName(QStringLiteral("mg"));
    mg->setFixedRows(0);
    mg->setFixedCols(0);
    // The grid starts empty, with no fixed rows or columns, until showRows fills it.
    mg->setRows(0);
    (new QVBoxLayout(frame1))->addWidget(mg);

    auto* frame2 = new QGroupBox(QStringLiteral("操作"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* buttons = new QGridLayout(frame2);
    Command5 = new QPushButton(QStringLiteral("导到EXCEL"), frame2);
    Command6 = new QPushButton(QStringLiteral("打印"), frame2);
    Command7 = new QPushButton(QStringLiteral("关闭"), frame2);
    Bar1 = new QProgressBar(frame2);
    Bar1->hide();
    Command5->setObjectName(QStringLiteral("Command5"));
    Command6->setObjectName(QStringLiteral("Command6"));
    Command7->setObjectName(QStringLiteral("Command7"));
    Bar1->setObjectName(QStringLiteral("Bar1"));
    // With auto-default off, pressing Enter in the dialog does not start an export or a print.
    for (QPushButton* b : {Command5, Command6, Command7})
        b->setAutoDefault(false);
    for (int c = 0; QPushButton* b : {Command5, Command6, Command7})
        buttons->addWidget(b, 0, c++);
    // The bar has a row of its own under the buttons, kept while hidden:
    // the buttons stay as wide and where they are while a sheet is filled.
    buttons->addWidget(Bar1, 1, 0, 1, 3);
    keepRoomWhenHidden({Bar1});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame1, 1);
    layout->addWidget(frame2);
    connect(Command5, &QPushButton::clicked, this, &InvigilationTableWindow::exportTable);
    connect(Command6, &QPushButton::clicked, this, &InvigilationTableWindow::previewTable);
    connect(Command7, &QPushButton::clicked, this, &QWidget::close);
}

void InvigilationTableWindow::showRows(const QVector<QStringList>& rows, int columns) {
    // Setting the rows to 0 before the column count drops every old cell, so nothing of an earlier
    // table survives the reshape.
    mg->setRows(0);
    mg->setCols(columns);
    mg->setRows(int(rows.size()));
    // Short rows leave their trailing cells empty. Texts beyond `columns` are not shown.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns && c < rows[r].size(); ++c)
            mg->setTextMatrix(r, c, rows[r][c]);
    mg->widenColumnsToTexts(); // pairs of double supervision show whole
    mg->mergeEqualNeighbours(0);
}

QVector<QStringList> InvigilationTableWindow::gridTexts() const {
    QVector<QStringList> out;
    // Every cell of every row is read back, so the sheet receives the same shape the grid has.
    for (int r = 0; r < mg->rows(); ++r) {
        QStringList row;
        for (int c = 0; c < mg->cols(); ++c)
            row << mg->textMatrix(r, c);
        out << row;
    }
    return out;
}

void InvigilationTableWindow::exportTable() { putOut(false); }
void InvigilationTableWindow::previewTable() { putOut(true); }

void InvigilationTableWindow::putOut(bool preview) {
    // Reset to 0 before showing, so a second output does not start from the last run's full bar.
    Bar1->setValue(0);
    Bar1->show();
    // The bar moves by whole hundredths: a table of thousands of rows
    // repaints it a hundred times, not once a row.
    PutOutInvigilationTable(gridTexts(), m_titleSuffix, windowTitle(),
                            preview ? ExcelTemplateOutput::Ending::PreviewAndClose
                                    : ExcelTemplateOutput::Ending::ShowForUser,
                            [this](int row, int rows) {
                                // A row is skipped unless its whole percentage differs from the
                                // previous row's; the last row always updates. With 250 rows, row
                                // 3 gives 300/250 = 1 against row 2's 0, so it updates. Row 4
                                // gives 1 again and is skipped. The 100LL keeps row * 100 from
                                // overflowing int.
                                if (row != rows && row * 100LL / rows == (row - 1) * 100LL / rows)
                                    return;
                                // The range is set on each update because the row count is known
                                // only inside the callback.
                                Bar1->setRange(0, rows);
                                Bar1->setValue(row);
                            },
                            m_countColumn);
    // Hidden once the output returns, whether it exported, printed or only showed the no-plan
    // message.
    Bar1->hide();
}

} // namespace orv
