#include "app/editors/MatrixCellEditor.h"
#include "core/TextRoutines.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include <QFocusEvent>
#include <QKeyEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>

namespace orv {

namespace {
// The least width at which `box` shows `text` whole: the text, the line
// edit's own margin of two pixels on each side, its text margins and frame,
// and a pixel for the cursor after the text.
int widthShowing(const QLineEdit& box, const QString& text) {
    QStyleOptionFrame opt;
    opt.initFrom(&box);
    opt.rect = QRect(0, 0, 1000, box.height());
    opt.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &box) : 0;
    const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &box);
    const QMargins margins = box.textMargins();
    const int textWidth = int(std::ceil(QFontMetricsF(box.font()).horizontalAdvance(text)));
    return textWidth + opt.rect.width() - contents.width() + margins.left() + margins.right() + 2 * 2 + 1;
}
} // namespace

MatrixCellEditor::MatrixCellEditor(TimetableGrid* grid, QLineEdit* box, WriteBack writeBack)
    : QObject(box), m_grid(grid), m_box(box), m_writeBack(std::move(writeBack)) {
    m_box->hide();
    m_box->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
}

void MatrixCellEditor::open() {
    if (m_open)
        finish();
    if (m_open)
        return; // the running edit goes on
    const int r = m_grid->row();
    const int c = m_grid->col();
    if (r < 1 || c < 1)
        return;
    m_row = r;
    m_col = c;
    const QRect cell = m_grid->cellRect(r, c);
    const QPoint at = m_grid->mapTo(m_box->parentWidget(), cell.topLeft()) +
                      QPoint(twipsToPixels(30), twipsToPixels(30));
    const QString text = m_grid->textMatrix(r, c);
    // The box is as wide as the cell, wider where the cell's name needs its frame and margins too.
    const int room = m_box->parentWidget()->width() - at.x();
    m_box->setGeometry(QRect(at, QSize(std::max(cell.width(), std::min(widthShowing(*m_box, text), room)), cell.height())));
    m_box->setText(text);
    m_open = true;
    m_box->show();
    m_box->raise();
    m_box->setFocus(Qt::OtherFocusReason);
    m_box->selectAll();
}

void MatrixCellEditor::finish() {
    if (!m_open || m_busy)
        return;
    m_busy = true;
    const QString text = TrimBlanks(m_box->text());
    m_box->setText(text);
    const Outcome outcome = m_writeBack(text);
    if (outcome == Outcome::KeepEditing && m_box->isVisible()) {
        m_box->setFocus(Qt::OtherFocusReason);
    } else {
        m_open = false;
        m_box->hide();
    }
    m_busy = false;
}

bool MatrixCellEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_box) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_open && !m_busy) {
                m_busy = true; // hiding moves the focus: that is no second write-back
                m_box->hide();
                m_busy = false;
                finish();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Another window or a message box taking the focus leaves the edit
            // running; a click on the grid is handled before the click moves
            // the current cell (below).
            switch (static_cast<QFocusEvent*>(event)->reason()) {
            case Qt::ActiveWindowFocusReason:
            case Qt::PopupFocusReason:
            case Qt::MouseFocusReason:
                break;
            default:
                finish();
            }
        }
        return false;
    }
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) && m_open &&
        !m_busy) {
        finish();
        return m_open; // an edit that goes on keeps the click from the grid
    }
    return false;
}

} // namespace orv
