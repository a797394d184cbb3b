/*
 * Paints a fixed picture of a spreadsheet: a grey grid of nine lettered columns and numbered rows,
 * the given cell texts from A1, and bold red notes below the cells.
 */
#include "app/imports/SheetPicture.h"
#include <QPainter>

namespace orv {

SheetPicture::SheetPicture(QList<QStringList> cells, QStringList notes, QWidget* parent)
    : QWidget(parent), m_cells(std::move(cells)), m_notes(std::move(notes)) {
    setMinimumSize(480, 320);
}

void SheetPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const int head = 24, rowH = 22;
    // With a width of 480 the columns get (480−24)/9 = 50 px each. With a width of 300 the result
    // is augmented to 40, so the grid may run past the right edge.
    const int columns = 9, colW = std::max(40, (width() - head) / columns);
    // There are always at least 8 rows; otherwise two more than the cell rows, so 10 rows of cells
    // give 12.
    const int rows = std::max(8, int(m_cells.size()) + 2);
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    for (int c = 0; c <= columns; ++c)
        p.drawLine(head + c * colW, 0, head + c * colW, rowH * (rows + 1));
    for (int r = 0; r <= rows + 1; ++r)
        p.drawLine(0, r * rowH, head + columns * colW, r * rowH);
    p.setPen(Qt::darkGray);
    for (int c = 0; c < columns; ++c)
        p.drawText(QRect(head + c * colW, 0, colW, rowH), Qt::AlignCenter, QString(QChar('A' + c)));
    for (int r = 1; r <= rows; ++r)
        p.drawText(QRect(0, r * rowH, head, rowH), Qt::AlignCenter, QString::number(r));
    p.setPen(Qt::black);
    for (int r = 0; r < m_cells.size(); ++r)
        for (int c = 0; c < m_cells[r].size() && c < columns; ++c)
            p.drawText(QRect(head + c * colW + 2, (r + 1) * rowH, colW - 4, rowH), Qt::AlignVCenter | Qt::AlignLeft,
                       m_cells[r][c]);
    p.setPen(Qt::red);
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    // The notes start one blank row and 8 px below the last cell row: with 3 rows of cells, y =
    // 22·5 + 8 = 118.
    int y = rowH * (int(m_cells.size()) + 2) + 8;
    for (const QString& note : m_notes) {
        const QRect box(head + 8, y, width() - head - 16, rowH * 2);
        p.drawText(box, Qt::TextWordWrap, note);
        y += rowH + 6;
    }
}

} // namespace orv
