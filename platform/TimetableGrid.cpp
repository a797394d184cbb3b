/*
 * A QTableWidget used as a timetable text matrix. Cells get items on first write through itemAt;
 * fixed heading cells get a grey background; per-cell colours, fonts and a reserved flag live in
 * item data roles. Two optional overlay views share the grid's model and selection model: one
 * repeats the fixed rows at the top once the grid scrolls down, the other repeats column 0 once it
 * scrolls sideways. Both are re-placed on every scroll and section resize, and indexAt, scrollTo
 * and cellRect allow for the part of the viewport they cover. paintEvent draws the table, then
 * hatches reserved cells, then frames the current cell, and the mouse overrides re-emit presses,
 * double-clicks and releases as cell coordinates.
 */
#include "platform/TimetableGrid.h"
#include "platform/FittingText.h"
#include "platform/FontFit.h"
#include "platform/Twips.h"
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <optional>
#include <utility>

namespace orv {
namespace {
// Background of fixed heading cells, set by styleFixed (only where a cell has no background yet)
// and by resetCellColors (always).
const QColor kFixedBack(0xE0, 0xE0, 0xE0);
// Set on the item of a reserved cell.
constexpr int kReservedRole = Qt::UserRole + 82;
} // namespace

// With both headers hidden, row 0 and column 0 act as the headings themselves; a minimum section
// size of 1 lets rows and columns shrink to one pixel.
TimetableGrid::TimetableGrid(QWidget* parent) : QTableWidget(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true);
    setWordWrap(true);
    // setRows runs before any column exists, so it styles nothing; setCols(2) then styles every
    // row. With one fixed row and one fixed column, row 0 gets both cells grey and row 1 only
    // column 0.
    setRows(2);
    setCols(2);

    // placeFrozenRows creates its view lazily, so these connections cost little until the grid
    // first scrolls down.
    const auto replace = [this] { placeFrozenRows(); };
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, replace);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, replace);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, replace);
    connect(verticalHeader(), &QHeaderView::sectionResized, this, replace);
}

// Sharing the selection model keeps the current cell and any selection the same in the grid and
// the overlay. Mouse transparency sends clicks to the grid, whose indexAt maps them to cells. The
// view starts hidden until a place function positions it.
QTableView* TimetableGrid::overlay() {
    auto* view = new QTableView(this);
    view->setModel(model());
    view->setSelectionModel(selectionModel());
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->setFocusPolicy(Qt::NoFocus);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    // Its lines as low and narrow as the grid's own, or they would drift from the cells beside them.
    view->horizontalHeader()->setMinimumSectionSize(1);
    view->verticalHeader()->setMinimumSectionSize(1);
    // The overlay has no scroll bars of its own; the place functions copy the grid's scroll values
    // into it.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFrameShape(QFrame::NoFrame);
    view->setWordWrap(true);
    // Only the grid scrolls it, never the current cell it shares.
    view->setAutoScroll(false);
    view->hide();
    return view;
}

// Returns early when the state is unchanged, so repeated calls never stack connections. Deleting
// the view also ends the connections that use it as context.
void TimetableGrid::setFirstColumnFrozen(bool frozen) {
    if (frozen == (m_frozenColumn != nullptr))
        return;
    if (!frozen) {
        delete std::exchange(m_frozenColumn, nullptr);
        return;
    }
    m_frozenColumn = overlay();
    // In per-pixel mode the horizontal scroll value is in pixels, which the covered-width
    // arithmetic in scrollTo relies on.
    setHorizontalScrollMode(ScrollPerPixel);
    const auto replace = [this] { placeFrozenColumn(); };
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozenColumn, replace);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_frozenColumn, replace);
    connect(horizontalHeader(), &QHeaderView::sectionResized, m_frozenColumn, replace);
    connect(verticalHeader(), &QHeaderView::sectionResized, m_frozenColumn, replace);
    placeFrozenColumn();
}

bool TimetableGrid::frozenColumnShown() const { return m_frozenColumn && m_frozenColumn->isVisibleTo(this); }

void TimetableGrid::placeFrozenColumn() {
    if (!m_frozenColumn)
        return;
    // At scroll value 0, column 0 already stands in its own place, and with fewer than two columns
    // there is nothing to scroll past it.
    if (columnCount() < 2 || horizontalScrollBar()->value() <= 0) {
        m_frozenColumn->hide();
        return;
    }
    // The overlay's headers are separate from the grid's, so the width, hidden columns and row
    // heights are copied on every placement.
    m_frozenColumn->setColumnWidth(0, columnWidth(0));
    for (int c = 1; c < columnCount(); ++c)
        m_frozenColumn->setColumnHidden(c, true);
    // Rows the grid hides (the client's blocks show one of their rows) take no line beside it.
    for (int r = 0; r < rowCount(); ++r) {
        if (!isRowHidden(r))
            m_frozenColumn->setRowHeight(r, rowHeight(r));
        m_frozenColumn->setRowHidden(r, isRowHidden(r));
    }
    // The overlay is clamped to the viewport width and given the grid's vertical value so that its
    // rows line up with the grid's rows.
    const QRect vp = viewport()->geometry();
    m_frozenColumn->setGeometry(vp.x(), vp.y(), std::min(columnWidth(0), vp.width()), vp.height());
    m_frozenColumn->horizontalScrollBar()->setValue(0);
    m_frozenColumn->verticalScrollBar()->setValue(verticalScrollBar()->value());
    m_frozenColumn->show();
    // The frozen rows are raised again afterwards so that, in the top-left corner, the fixed rows'
    // view stays on top of the column's view.
    m_frozenColumn->raise();
    if (frozenRowsShown())
        m_frozenRows->raise();
}

bool TimetableGrid::frozenRowsShown() const { return m_frozenRows && m_frozenRows->isVisibleTo(this); }

void TimetableGrid::placeFrozenRows() {
    // The clamp covers a grid with fewer rows than m_fixedRows; with no rows, fixed is 0 and the
    // overlay is hidden.
    const int fixed = std::min(m_fixedRows, rowCount());
    if (fixed <= 0 || verticalScrollBar()->value() <= 0) {
        if (m_frozenRows)
            m_frozenRows->hide();
        return;
    }
    // Made the first time the grid scrolls down: most grids never do (a wall
    // of thousands holds each at its full size), and a view costs as much to
    // make as the grid itself. Laid over the top of the scrolled grid. It
    // takes no mouse: the grid answers positions over it with the fixed rows'
    // cells. It shows the fixed rows and nothing else: the current cell it
    // shares with the grid (a picked lesson further down) never scrolls it.
    if (!m_frozenRows) {
        m_frozenRows = overlay();
        // Any change to the overlay's vertical scroll value is put back to 0 at once, so the fixed
        // rows stay at its top whatever tried to scroll it.
        connect(m_frozenRows->verticalScrollBar(), &QScrollBar::valueChanged, m_frozenRows, [this](int value) {
            if (value != 0)
                m_frozenRows->verticalScrollBar()->setValue(0);
        });
    }
    // band is the fixed rows' total height: one fixed row 30 px high gives a 30 px overlay,
    // clipped to the viewport height.
    int band = 0;
    for (int r = 0; r < fixed; ++r)
        band += rowHeight(r);
    for (int c = 0; c < columnCount(); ++c)
        m_frozenRows->setColumnWidth(c, columnWidth(c));
    for (int r = 0; r < fixed; ++r)
        m_frozenRows->setRowHeight(r, rowHeight(r));
    // Spans are copied from scratch. Stepping c by the span skips the covered cells, so each span
    // is set once from its first cell.
    m_frozenRows->clearSpans();
    for (int r = 0; r < fixed; ++r)
        for (int c = 0; c < columnCount(); c += std::max(1, columnSpan(r, c)))
            if (columnSpan(r, c) > 1 || rowSpan(r, c) > 1)
                m_frozenRows->setSpan(r, c, rowSpan(r, c), columnSpan(r, c));
    const QRect vp = viewport()->geometry();
    m_frozenRows->setGeometry(vp.x(), vp.y(), vp.width(), std::min(band, vp.height()));
    m_frozenRows->verticalScrollBar()->setValue(0);
    m_frozenRows->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    m_frozenRows->show();
    m_frozenRows->raise();
}

// The overlays sit at the viewport's top-left with no frame or headers, so a viewport point passed
// on unchanged hits the same cell. The rows overlay is checked first because it is raised above
// the column overlay.
QModelIndex TimetableGrid::indexAt(const QPoint& p) const {
    if (frozenRowsShown() && p.y() >= 0 && p.y() < m_frozenRows->height())
        return m_frozenRows->indexAt(p);
    if (frozenColumnShown() && p.x() >= 0 && p.x() < m_frozenColumn->width())
        return m_frozenColumn->indexAt(p);
    return QTableWidget::indexAt(p);
}

void TimetableGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // A fixed row is in view already: only the column may need scrolling.
    if (frozenRowsShown() && index.isValid() && index.row() < m_fixedRows) {
        // The vertical scroll mode is never changed from per-item here, so the vertical value is
        // the first visible row. Scrolling to that row in the index's column can move only the
        // horizontal position.
        QTableWidget::scrollTo(model()->index(verticalScrollBar()->value(), index.column()), hint);
        return;
    }
    // The frozen column is in view already: only the row may need scrolling.
    if (frozenColumnShown() && index.isValid() && index.column() == 0) {
        // The base scrollTo may scroll sideways to bring column 0 fully into view; restoring the
        // horizontal value keeps the overlay in place.
        const int sideways = horizontalScrollBar()->value();
        QTableWidget::scrollTo(index, hint);
        horizontalScrollBar()->setValue(sideways);
        return;
    }
    QTableWidget::scrollTo(index, hint);
    // A cell scrolled to stands right of the frozen column, not under it.
    if (frozenColumnShown() && index.isValid() && index.column() > 0) {
        // covered is the part of the cell hidden behind the frozen column. With an 80 px frozen
        // column and a cell starting at x 50, 30 px are covered, so the grid scrolls 30 px left,
        // never below 0.
        const int covered = m_frozenColumn->width() - columnViewportPosition(index.column());
        if (covered > 0)
            horizontalScrollBar()->setValue(std::max(0, horizontalScrollBar()->value() - covered));
    }
}

// A new viewport size changes the band's width and its clamp to the viewport height.
void TimetableGrid::resizeEvent(QResizeEvent* e) {
    QTableWidget::resizeEvent(e);
    placeFrozenRows();
}

void TimetableGrid::setRows(int n) {
    const int old = rowCount();
    // Only the added rows are styled; when shrinking, old is greater than the new count and the
    // loop does nothing.
    setRowCount(std::max(0, n));
    styleFixed(old, rowCount(), 0, columnCount()); // only the rows added
}

void TimetableGrid::setCols(int n) {
    const int old = columnCount();
    setColumnCount(std::max(0, n));
    // The added columns are styled across all rows.
    styleFixed(0, rowCount(), old, columnCount());
}

void TimetableGrid::setFixedRows(int n) {
    m_fixedRows = n;
    // Every cell is re-styled, which creates items for all fixed cells through itemAt.
    styleFixed(0, rowCount(), 0, columnCount());
}
void TimetableGrid::setFixedCols(int n) {
    m_fixedCols = n;
    styleFixed(0, rowCount(), 0, columnCount());
}

void TimetableGrid::styleFixed(int row0, int row1, int col0, int col1) {
    for (int r = row0; r < row1; ++r) {
        // A cell is fixed if its row is fixed (every column) or if its column is below
        // m_fixedCols. With one fixed row and one fixed column in a 3x4 grid, row 0 gets all four
        // cells and rows 1 and 2 only column 0.
        const int last = r < m_fixedRows ? col1 : std::min(col1, m_fixedCols);
        for (int c = col0; c < last; ++c) {
            // Uses itemAt, not item, so styling creates the missing items; any valid background
            // already set is left untouched.
            QTableWidgetItem* it = itemAt(r, c);
            if (!it->data(Qt::BackgroundRole).isValid())
                it->setBackground(kFixedBack);
        }
    }
}

QTableWidgetItem* TimetableGrid::itemAt(int r, int c) {
    // A cell outside the grid has no item: setting one would leak it.
    if (r < 0 || c < 0 || r >= rowCount() || c >= columnCount())
        return nullptr;
    QTableWidgetItem* it = item(r, c);
    if (!it) {
        // New items are centred. Read-only paths such as textMatrix use item() instead, so reading
        // an empty cell never creates an item.
        it = new QTableWidgetItem;
        it->setTextAlignment(Qt::AlignCenter);
        setItem(r, c, it);
    }
    return it;
}

QString TimetableGrid::textMatrix(int r, int c) const {
    const QTableWidgetItem* it = item(r, c);
    return it ? it->text() : QString();
}

void TimetableGrid::setTextMatrix(int r, int c, const QString& text) {
    if (QTableWidgetItem* it = itemAt(r, c))
        it->setText(text);
}

// Only existing items are visited. Texts and reserved marks are cleared; colours, fonts and the
// items themselves remain.
void TimetableGrid::clearTexts() {
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* it = item(r, c)) {
                it->setText(QString());
                if (it->data(kReservedRole).isValid())
                    setCellReserved(r, c, false);
            }
}

void TimetableGrid::addRow(const QString& firstCellText) {
    // setRows styles the new row's fixed columns before the first cell gets its text.
    setRows(rowCount() + 1);
    setTextMatrix(rowCount() - 1, 0, firstCellText);
}

int TimetableGrid::heightTwips() const { return pixelsToTwips(height()); }
int TimetableGrid::widthTwips() const { return pixelsToTwips(width()); }
void TimetableGrid::setSizeTwips(int w, int h) { resize(twipsToPixels(w), twipsToPixels(h)); }
int TimetableGrid::rowHeightTwips(int r) const { return pixelsToTwips(rowHeight(r)); }
int TimetableGrid::colWidthTwips(int c) const { return pixelsToTwips(columnWidth(c)); }
// Clamped to at least one pixel, the same as the minimum section size set in the constructor.
void TimetableGrid::setRowHeightTwips(int r, int twips) { setRowHeight(r, std::max(1, twipsToPixels(twips))); }
void TimetableGrid::setColWidthTwips(int c, int twips) { setColumnWidth(c, std::max(1, twipsToPixels(twips))); }

void TimetableGrid::fitToContents() {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A header's length is the sum of its section sizes; with the headers hidden, their terms add
    // 0, and the frame is counted on both sides.
    const int frame = 2 * frameWidth();
    setFixedSize(horizontalHeader()->length() + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0) + frame,
                 verticalHeader()->length() + (horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0) + frame);
}

void TimetableGrid::widenColumnsToTexts() {
    for (int c = 0; c < columnCount(); ++c) {
        const int set = columnWidth(c);
        // resizeColumnToContents can also narrow a column; taking the maximum with the earlier
        // width only ever widens it.
        resizeColumnToContents(c);
        setColumnWidth(c, std::max(set, columnWidth(c)));
    }
}

void TimetableGrid::widenColumnsToLines() {
    // The margins a cell draws its text within, as the item delegate keeps them.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    const QFontMetrics plain(font());
    for (int c = 0; c < columnCount(); ++c) {
        int widest = 0;
        for (int r = 0; r < rowCount(); ++r) {
            const QTableWidgetItem* it = item(r, c);
            // A spanning cell's text is spread over several columns, so it does not set the width
            // of its first column.
            if (!it || it->text().isEmpty() || columnSpan(r, c) > 1)
                continue;
            const QVariant f = it->data(Qt::FontRole);
            // The item's own font, when set, is measured instead of the widget font, so bold or
            // resized cells measure correctly.
            const int advance = f.isValid() ? QFontMetrics(f.value<QFont>()).horizontalAdvance(it->text())
                                            : plain.horizontalAdvance(it->text());
            widest = std::max(widest, advance + margins);
        }
        if (widest > columnWidth(c))
            setColumnWidth(c, widest);
    }
}

void TimetableGrid::heightenRowsToTexts() {
    for (int r = 0; r < rowCount(); ++r) {
        const int set = rowHeight(r);
        resizeRowToContents(r);
        setRowHeight(r, std::max(set, rowHeight(r)));
    }
}

QColor TimetableGrid::cellBackColor(int r, int c) const {
    const QTableWidgetItem* it = item(r, c);
    const QVariant v = it ? it->data(Qt::BackgroundRole) : QVariant();
    // A cell with no item or no background reads as the palette's Base colour, the colour the view
    // paints it with.
    return v.isValid() ? v.value<QBrush>().color() : palette().color(QPalette::Base);
}

void TimetableGrid::setCellBackColor(int r, int c, const QColor& color) {
    if (QTableWidgetItem* it = itemAt(r, c))
        it->setBackground(color);
}

void TimetableGrid::setCellBackColor(int r, int c, long rgb) { setCellBackColor(r, c, colorFromRgbLong(rgb)); }

QColor TimetableGrid::cellForeColor(int r, int c) const {
    const QTableWidgetItem* it = item(r, c);
    const QVariant v = it ? it->data(Qt::ForegroundRole) : QVariant();
    return v.isValid() ? v.value<QBrush>().color() : palette().color(QPalette::Text);
}

void TimetableGrid::setCellForeColor(int r, int c, const QColor& color) {
    if (QTableWidgetItem* it = itemAt(r, c))
        it->setForeground(color);
}

template <class Change>
void TimetableGrid::changeFont(int r, int c, Change change) {
    if (QTableWidgetItem* it = itemAt(r, c)) {
        QFont f = it->font();
        change(f);
        it->setFont(f);
    }
}

void TimetableGrid::setCellFontSize(int r, int c, double points) {
    changeFont(r, c, [points](QFont& f) { f.setPointSizeF(points); });
}

void TimetableGrid::setCellItalic(int r, int c, bool italic) {
    changeFont(r, c, [italic](QFont& f) { f.setItalic(italic); });
}

void TimetableGrid::setCellBold(int r, int c, bool bold) {
    changeFont(r, c, [bold](QFont& f) { f.setBold(bold); });
}

void TimetableGrid::setCellAlignment(int r, int c, Qt::Alignment a) {
    if (QTableWidgetItem* it = itemAt(r, c))
        it->setTextAlignment(a);
}

void TimetableGrid::resetCellColors() {
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* it = item(r, c)) {
                // Fixed cells always get the grey back, whatever colour they had. Other cells lose
                // their background so the palette shows, and every existing item loses its
                // foreground.
                if (r < m_fixedRows || c < m_fixedCols) {
                    it->setBackground(kFixedBack);
                } else {
                    it->setData(Qt::BackgroundRole, QVariant());
                }
                it->setData(Qt::ForegroundRole, QVariant());
            }
}

void TimetableGrid::setCellReserved(int r, int c, bool reserved) {
    // Setting the mark creates the item; clearing it never does, since a missing item already has
    // no mark.
    QTableWidgetItem* it = reserved ? itemAt(r, c) : item(r, c);
    if (!it)
        return;
    it->setData(kReservedRole, reserved ? QVariant(true) : QVariant());
    it->setData(Qt::ToolTipRole, reserved ? QVariant(kReservedMeaning) : QVariant());
}

bool TimetableGrid::cellReserved(int r, int c) const {
    const QTableWidgetItem* it = item(r, c);
    return it && it->data(kReservedRole).toBool();
}

void TimetableGrid::drawReserved(QPainter& p, const QRect& cell, const QFont& font) {
    p.save();
    p.setClipRect(cell);
    // Lines rising to the right, a pattern no colour of the grids has: it
    // reads on any colour, and on a screen that shows none.
    p.setPen(QPen(QColor(0, 0, 0, 100), 1));
    // Lines run from bottom-left to top-right every 6 px. Starting one cell height left of the
    // cell hatches the lower-left corner too, and the clip keeps lines inside the cell.
    const int step = 6;
    for (int x = cell.left() - cell.height(); x <= cell.right(); x += step)
        p.drawLine(x, cell.bottom(), x + cell.height(), cell.top());
    // The mark at the grids' usual size, smaller in a small cell, on a pale
    // ground the lines do not cross; none where even that does not fit.
    QFont mark = font;
    // need measures the mark at a given size, adding 4 px of padding across so the pale ground
    // extends past the text.
    const auto need = [&mark](double points) {
        mark.setPointSizeF(points);
        const QFontMetrics m(mark);
        return QSize(m.horizontalAdvance(kReservedMark) + 4, m.height());
    };
    // The search starts at the font's size, capped at 9 (9 when the font has no point size), with
    // 7 as the floor. When no size fits, the result is empty and only the hatching is drawn.
    const auto points =
        LargestFittingHalfPoints(std::min(font.pointSizeF() > 0 ? font.pointSizeF() : 9, 9.0), 7, [&](double size) {
            const QSize n = need(size);
            return n.width() <= cell.width() && n.height() <= cell.height();
        });
    if (points) {
        const QSize n = need(*points);
        // The ground is centred on the cell, so the lines stop around the mark.
        const QRect ground(cell.center() - QPoint(n.width() / 2, n.height() / 2), n);
        p.fillRect(ground, QColor(255, 255, 255, 220));
        p.setFont(mark);
        p.setPen(QColor(64, 64, 64));
        p.drawText(ground, Qt::AlignCenter, kReservedMark);
    }
    p.restore();
}

void TimetableGrid::paintReserved(QPaintEvent* e) {
    const QRect area = e->rect();
    // rowAt and columnAt return -1 past the last row or column, so bottom and right fall back to
    // the last index; a negative top or left becomes 0.
    const auto first = [](int at) { return std::max(0, at); };
    const auto last = [](int at, int count) { return at < 0 ? count - 1 : at; };
    const int top = first(rowAt(area.top())), bottom = last(rowAt(area.bottom()), rowCount());
    const int left = first(columnAt(area.left())), right = last(columnAt(area.right()), columnCount());
    // The painter is created only when a reserved cell is found, so most paints create none.
    std::optional<QPainter> p;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) {
            if (isRowHidden(r) || isColumnHidden(c) || !cellReserved(r, c))
                continue;
            // Inside the grid lines, which stay as they are.
            const QRect cell = visualRect(model()->index(r, c)).adjusted(0, 0, showGrid() ? -1 : 0, showGrid() ? -1 : 0);
            if (!cell.intersects(area))
                continue;
            if (!p)
                p.emplace(viewport());
            // item(r, c) exists here because cellReserved returned true for this cell.
            const QVariant f = item(r, c)->data(Qt::FontRole);
            drawReserved(*p, cell, f.isValid() ? f.value<QFont>() : font());
        }
}

QRect TimetableGrid::cellRect(int r, int c) const {
    const QModelIndex index = model()->index(r, c);
    // Column 0 under a shown frozen column takes the overlay's rect. Both viewports share an
    // origin, and translating by the viewport position gives grid coordinates.
    const QRect vr = frozenColumnShown() && c == 0 ? m_frozenColumn->visualRect(index) : visualRect(index);
    return vr.translated(viewport()->pos());
}

void TimetableGrid::mergeCells(int r, int c, int rowSpan, int colSpan) { setSpan(r, c, rowSpan, colSpan); }

// Two passes: clear the row's spans, then merge runs. Texts "A","A","","","B" give one span over
// columns 0–1; empty cells never merge, and "B" stays single.
void TimetableGrid::mergeEqualNeighbours(int r) {
    if (r < 0 || r >= rowCount())
        return;
    // Walking from column 0 lands on the first cell of every earlier span.
    for (int c = 0; c < columnCount();) {
        const int span = columnSpan(r, c);
        if (span > 1 || rowSpan(r, c) > 1)
            setSpan(r, c, 1, 1);
        c += std::max(1, span);
    }
    for (int c = 0; c < columnCount();) {
        const QString t = textMatrix(r, c);
        int end = c + 1;
        while (!t.isEmpty() && end < columnCount() && textMatrix(r, end) == t)
            ++end;
        if (end - c > 1)
            setSpan(r, c, 1, end - c);
        c = end;
    }
}

void TimetableGrid::mousePressEvent(QMouseEvent* e) {
    // The overridden indexAt makes a press over an overlay report the cell the overlay shows
    // there.
    const QModelIndex idx = indexAt(e->position().toPoint());
    m_mouseRow = idx.isValid() ? idx.row() : -1;
    m_mouseCol = idx.isValid() ? idx.column() : -1;
    // A double-click arrives as press, release, double-click event, release. Clearing here and
    // setting in mouseDoubleClickEvent marks only the second release.
    m_doubleClickHeld = false;
    QTableWidget::mousePressEvent(e);
    if (idx.isValid())
        emit cellPressed(idx.row(), idx.column(), e->button(), e->modifiers());
}

void TimetableGrid::mouseMoveEvent(QMouseEvent* e) {
    const QModelIndex idx = indexAt(e->position().toPoint());
    m_mouseRow = idx.isValid() ? idx.row() : -1;
    m_mouseCol = idx.isValid() ? idx.column() : -1;
    QTableWidget::mouseMoveEvent(e);
}

void TimetableGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    m_doubleClickHeld = true;
    QTableWidget::mouseDoubleClickEvent(e);
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (idx.isValid())
        emit cellDoubleClicked2(idx.row(), idx.column());
}

void TimetableGrid::mouseReleaseEvent(QMouseEvent* e) {
    // The flag is read and cleared at once, so only the one release that ends a double-click
    // reports it.
    const bool endsDoubleClick = std::exchange(m_doubleClickHeld, false);
    QTableWidget::mouseReleaseEvent(e);
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (idx.isValid())
        emit cellReleased(idx.row(), idx.column(), e->button(), e->modifiers(), endsDoubleClick);
}

QItemSelectionModel::SelectionFlags TimetableGrid::selectionCommand(const QModelIndex&, const QEvent*) const {
    // Moving the current cell selects nothing (and drops a block the program
    // selected): a selected cell would be drawn in the selection colours over
    // its own, and a picked lesson would not read red until the mouse moved on.
    return selectionMode() == NoSelection ? QItemSelectionModel::NoUpdate : QItemSelectionModel::Clear;
}

void TimetableGrid::paintEvent(QPaintEvent* e) {
    // Order matters: hatching goes over the cell colours the base paint drew, and the current-cell
    // frame goes over the hatching.
    QTableWidget::paintEvent(e);
    paintReserved(e);
    // A heading is never the cell the clerk works on.
    const QModelIndex current = currentIndex();
    // No frame is drawn when selection is off, when there is no current cell, or when it lies in a
    // fixed row or fixed column.
    if (selectionMode() == NoSelection || !current.isValid() || current.row() < m_fixedRows
        || current.column() < m_fixedCols)
        return;
    const QRect cell = visualRect(current);
    if (!cell.intersects(e->rect()))
        return;
    QPainter p(viewport());
    const int line = kCurrentCellFrame; // the fitting delegate keeps this cell's text inside it
    p.setPen(QPen(palette().color(hasFocus() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight), line,
                  Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    // The frame is inset half the line width at top-left and a full line at bottom-right. A 2 px
    // line is inset 1 px top-left and 2 px bottom-right, keeping the whole stroke inside the cell.
    p.drawRect(cell.adjusted(line / 2, line / 2, -line, -line));
}

} // namespace orv
