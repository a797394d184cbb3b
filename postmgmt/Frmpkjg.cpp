/*
 * A dialog that shows, for each teacher or each class, how many lessons of each course were
 * placed, and marks the counts that no teaching assignment gives. The constructor lays out the
 * widgets and connects the two buttons to CheckLessonCounts, one for each view, then runs the
 * teacher check once. CheckLessonCounts gets its matrix from orv::CheckLessonCounts and writes it
 * into the grid. Row 0 of the grid holds the courses and column 0 holds the names. A double-click
 * looks up the assignments behind a cell by those headings. While a check runs, m_checking blocks
 * a second check, the detail view and closing the window.
 */
#include "postmgmt/Frmpkjg.h"
#include "platform/Place.h"
#include "core/ErrorReport.h"
#include "core/Session.h"
#include "platform/EventYield.h"
#include "platform/Prompt.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowGrowth.h"
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>

namespace orv {

Frmpkjg::Frmpkjg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("排课结果"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    resize(twipsToPixels(11910), twipsToPixels(7950));
    Mg = new TimetableGrid(this);
    Mg->setObjectName(QStringLiteral("Mg"));
    place(Mg, 120, 120, 11655, 6615);
    Frame1 = new QGroupBox(QStringLiteral("选择课表"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    place(Frame1, 120, 6840, 11655, 975);
    Label1 = new QLabel(QStringLiteral("双击单元格可以查看详细情况！红色单元格表示存在问题！"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    place(Label1, 360, 480, 6015, 255);
    bar = new QProgressBar(Frame1);
    bar->setObjectName(QStringLiteral("bar"));
    place(bar, 240, 360, 8175, 375);
    // The bar stays hidden until a check runs; showProgress shows it in place of Label1.
    bar->hide();
    Command1 = new QPushButton(QStringLiteral("教师课表"), Frame1);
    Command1->setObjectName(QStringLiteral("Command1"));
    place(Command1, 8640, 300, 1335, 495);
    Command2 = new QPushButton(QStringLiteral("班级课表"), Frame1);
    Command2->setObjectName(QStringLiteral("Command2"));
    place(Command2, 10080, 300, 1335, 495);
    // Without this, a QDialog push button is auto-default, and Enter would start a check.
    for (QPushButton* b : {Command1, Command2})
        b->setAutoDefault(false);
    // The matrix takes the extra room; the frame of the legend and the
    // buttons stays below it, the buttons at its right end.
    new WindowGrowth(this, {
                               {Mg, 0, 0, 1, 1},
                               {Frame1, 0, 1, 1, 0},
                               {bar, 0, 0, 1, 0},
                               {Command1, 1, 0, 0, 0},
                               {Command2, 1, 0, 0, 0},
                           });
    centreOnScreen(this);
    connect(Command1, &QPushButton::clicked, this, [this] { CheckLessonCounts(CountView::Teachers); });
    connect(Command2, &QPushButton::clicked, this, [this] { CheckLessonCounts(CountView::Classes); });
    connect(Mg, &TimetableGrid::cellDoubleClicked2, this, [this] { showDetail(); });
    // m_view starts as Teachers, so opening the window matches the teacher button.
    CheckLessonCounts(CountView::Teachers);
}

void Frmpkjg::CheckLessonCounts(CountView view) {
    // The progress callback yields to the event loop, so a click can arrive during a check;
    // without this guard a second check would start inside the first.
    if (m_checking)
        return;
    m_checking = true;
    m_view = view;
    // While the check yields, neither button nor the grid acts and the window stays.
    for (QWidget* w : std::initializer_list<QWidget*>{Command1, Command2, Mg})
        w->setEnabled(false);
    // The guard re-enables the controls on every exit from the function, including the early
    // return when the timetable is empty.
    const auto done = qScopeGuard([this] {
        for (QWidget* w : std::initializer_list<QWidget*>{Command1, Command2, Mg})
            w->setEnabled(true);
        m_checking = false;
    });
    const QString title = QStringLiteral("结果检查");
    reportingDbErrors([&] {
        JetDb db = Session::db();
        showProgress(true);
        // The total is only known inside the check, so each step sets the range again; yielding
        // lets the bar repaint.
        const LessonCountMatrix m = orv::CheckLessonCounts(db, view, [this](int step, int total) {
            bar->setRange(0, total);
            bar->setValue(step);
            yieldToEventLoop();
        });
        // On an empty result the grid keeps whatever the last check drew.
        if (m.empty) {
            showProgress(false);
            Prompt::message(QStringLiteral("课表为空！"), PromptIcon::Information, QStringLiteral("orvane"));
            return;
        }
        // Clearing before resizing stops texts and colours of the previous view from staying in
        // cells the new view reuses.
        Mg->clearTexts();
        Mg->resetCellColors();
        // One extra column and row hold the headings; for example, 5 courses and 12 teachers give
        // 6 columns and 13 rows.
        Mg->setCols(int(m.courses.size()) + 1);
        Mg->setRows(int(m.names.size()) + 1);
        for (int c = 0; c < m.courses.size(); ++c)
            Mg->setTextMatrix(0, c + 1, m.courses[c]);
        for (int r = 0; r < m.names.size(); ++r) {
            Mg->setTextMatrix(r + 1, 0, m.names[r]);
            for (int c = 0; c < m.courses.size(); ++c) {
                Mg->setTextMatrix(r + 1, c + 1, m.cells[r][c]);
                if (m.red[r][c]) {
                    Mg->setCellBackColor(r + 1, c + 1, 255L);
                    Mg->setCell(r + 1, c + 1);
                }
            }
        }
        // Runs after all cells are filled, so the widths follow the final texts.
        fitColumns();
        showProgress(false);
        Prompt::message(m.closingText(view), PromptIcon::Information, title);
    });
}

void Frmpkjg::showProgress(bool shown) {
    // The bar lies over the legend; the legend would show through it.
    bar->setVisible(shown);
    Label1->setVisible(!shown);
}

void Frmpkjg::fitColumns() {
    // Each count column at least 600 twips and every column as wide as its
    // longest text ("3/3/3" for a teacher with three classes, a long name).
    for (int c = 1; c < Mg->cols(); ++c)
        Mg->setColWidthTwips(c, 600);
    Mg->widenColumnsToTexts();
}

void Frmpkjg::showDetail() {
    // During a check the grid is being rebuilt and m_view may already name the new view.
    if (m_checking)
        return;
    reportingDbErrors([this] {
        JetDb db = Session::db();
        // A negative index means the grid has no current cell.
        const int r = Mg->row(), c = Mg->col();
        if (r < 0 || c < 0)
            return;
        // The name comes from column 0 of the row and the course from row 0 of the column. Only
        // the class view can return nothing, which shows no message.
        if (const auto detail = LessonCountDetail(db, m_view, Mg->textMatrix(r, 0), Mg->textMatrix(0, c)))
            Prompt::message(*detail, PromptIcon::Information, QStringLiteral("ORVANE"));
    });
}

void Frmpkjg::closeEvent(QCloseEvent* e) {
    // Closing is refused while a check yields, so the check never runs on a window that is
    // closing.
    if (m_checking) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// reject covers Escape; the title bar's close button goes through closeEvent instead.
void Frmpkjg::reject() {
    if (!m_checking)
        QDialog::reject();
}

} // namespace orv
