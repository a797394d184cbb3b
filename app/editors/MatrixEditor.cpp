/*
 * Provides the common body of the matrix editor windows. A TimetableGrid shows m_matrix, a
 * MatrixCellEditor over it passes finished edits to the subclass's writeBack, and a one-panel
 * status bar shows the text from clickStatus. showMatrix puts a filled m_matrix into the grid,
 * sizing rows and columns by the given SizeRules. storeEditedCell writes an edit into m_matrix and
 * redraws that cell in place.
 */
#include "app/editors/MatrixEditor.h"
#include "core/Session.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

namespace orv {

namespace {
constexpr long kWhite = 16777215;
constexpr long kRed = 255;
// This is the status bar's height, which layoutControls also takes off the grid's height.
constexpr int kStatusHeightTwips = 300;
constexpr int kWidthMargin = 300;
} // namespace

MatrixEditor::MatrixEditor(const QString& caption, int widthTwips, int heightTwips, double boxPoints, QWidget* parent)
    : QWidget(parent, Qt::Window), m_dbPath(JetDb::pathFromConn(Session::conn())) {
    setWindowTitle(caption);
    Mg = new TimetableGrid(this);
    Mg->setObjectName(QStringLiteral("Mg"));
    Mg->setRows(1);
    Mg->setCols(1);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(boxPoints);
    Text1->setFont(f);
    Sb1 = new QStatusBar(this);
    Sb1->setObjectName(QStringLiteral("Sb1"));
    Sb1->setSizeGripEnabled(false);
    m_panel1 = new QLabel(Sb1);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    Sb1->addWidget(m_panel1);
    // The lambda reaches the virtual writeBack only when an edit finishes, long after
    // construction, so the subclass's override is the one called.
    m_editor = new MatrixCellEditor(Mg, Text1, [this](const QString& text) { return writeBack(text); });
    connect(Mg, &TimetableGrid::cellDoubleClicked2, this, [this](int r, int c) {
        if (editable(r, c))
            m_editor->open();
    });
    connect(Mg, &QTableWidget::cellClicked, this, [this] {
        const QString s = clickStatus(Mg->row(), Mg->col());
        // A null string means the cell has no status; an empty but non-null one clears the panel.
        if (!s.isNull())
            setStatusText(s);
    });

    resize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    // The window is centred on the primary screen's available area; without a primary screen it
    // stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    layoutControls();
}

QString MatrixEditor::statusText() const { return m_panel1->text(); }
void MatrixEditor::setStatusText(const QString& text) { m_panel1->setText(text); }

int MatrixEditor::menuHeight() const { return m_menu ? m_menu->sizeHint().height() : 0; }

void MatrixEditor::layoutControls() {
    const int innerW = pixelsToTwips(width());
    const int innerH = pixelsToTwips(height() - menuHeight());
    // For example, a window 8100 twips wide gets a grid 8000 twips wide, and the grid's height is
    // the inner height less the 300-twip status bar.
    const int gridW = innerW - 100;
    const int gridH = innerH - kStatusHeightTwips;
    if (isMinimized() || gridW <= 0 || gridH <= 0)
        return;
    if (m_menu)
        m_menu->setGeometry(0, 0, width(), menuHeight());
    Mg->move(twipsToPixels(40), menuHeight() + twipsToPixels(40));
    Mg->setSizeTwips(gridW, gridH);
    Sb1->setGeometry(0, height() - twipsToPixels(kStatusHeightTwips), width(), twipsToPixels(kStatusHeightTwips));
    m_panel1->setFixedWidth(twipsToPixels(gridW));
    layoutBelowGrid(innerW, innerH, gridH);
}

void MatrixEditor::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layoutControls();
}

void MatrixEditor::showMatrix(const SizeRules& rules, int sizedRows) {
    if (m_matrix.isEmpty())
        return;
    Mg->setRows(sizedRows);
    Mg->setCols(m_matrix.cols());
    const int cols = m_matrix.cols();
    if (cols < rules.equalColsBelow)
        for (int c = 0; c < cols; ++c)
            Mg->setColWidthTwips(c, roundHalfEven(double(Mg->widthTwips() - kWidthMargin) / cols));
    if (sizedRows < rules.equalRowsBelow) {
        for (int r = 0; r < sizedRows; ++r)
            Mg->setRowHeightTwips(r, roundHalfEven(double(Mg->heightTwips() - rules.heightMargin) / sizedRows));
    } else if (rules.otherRowHeight > 0) {
        for (int r = 0; r < sizedRows; ++r)
            Mg->setRowHeightTwips(r, rules.otherRowHeight);
    }
    // This height is read before the grid grows to all rows, and sizedRows must be at least 1 for
    // this row to exist.
    const int lastHeight = Mg->rowHeight(sizedRows - 1);
    Mg->setRows(m_matrix.rows());
    for (int r = sizedRows; r < m_matrix.rows(); ++r)
        Mg->setRowHeight(r, lastHeight);
    for (int r = 0; r < m_matrix.rows(); ++r)
        for (int c = 0; c < cols; ++c) {
            // Row 0 and column 0 are headings and get only their text; every other cell is painted
            // with its colour and centred.
            if (r == 0 || c == 0)
                Mg->setTextMatrix(r, c, m_matrix.text(r, c));
            else
                paintCell(r, c);
        }
    // Names longer than the shared width show whole; the grid scrolls sideways.
    Mg->widenColumnsToTexts();
}

void MatrixEditor::paintCell(int r, int c) {
    Mg->setTextMatrix(r, c, m_matrix.text(r, c));
    Mg->setCellBackColor(r, c, m_matrix.doubled(r, c) ? kRed : kWhite);
    Mg->setCellAlignment(r, c, Qt::AlignCenter);
}

void MatrixEditor::storeEditedCell(const QString& text, int count) {
    // The cell written is the one the editor opened, which need not be the grid's current cell.
    m_matrix.setCell(m_editor->row(), m_editor->col(), text, count);
    showEditedCell();
}

void MatrixEditor::showEditedCell() {
    const int r = m_editor->row();
    const int c = m_editor->col();
    paintCell(r, c);
    // setCell makes the edited cell the grid's current cell again.
    Mg->setCell(r, c);
    // The status line names the cell as it now stands (its new teacher or count).
    if (const QString s = clickStatus(r, c); !s.isNull())
        setStatusText(s);
}

} // namespace orv
