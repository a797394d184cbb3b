/*
 * Sizes a wrapped label by the tallest of all its candidate texts at a given width, so the height
 * it asks for stays the same whichever text it shows.
 */
#include "app/editors/TipLabel.h"
#include <QFontMetrics>
#include <algorithm>

namespace orv {

TipLabel::TipLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TipLabel::setTexts(const QStringList& texts) {
    m_texts = texts;
    // Makes the layout ask heightForWidth again with the new texts.
    updateGeometry();
}

int TipLabel::heightForWidth(int width) const {
    int h = QLabel::heightForWidth(width);
    const QMargins m = contentsMargins();
    // At least 1 so a very narrow width still gives a wrapping rectangle.
    const int room = std::max(1, width - m.left() - m.right() - 2 * margin());
    for (const QString& t : m_texts)
        h = std::max(h, fontMetrics().boundingRect(QRect(0, 0, room, 1 << 20), Qt::TextWordWrap, t).height() + m.top()
                            + m.bottom() + 2 * margin());
    return h;
}

QSize TipLabel::sizeHint() const {
    const QSize s = QLabel::sizeHint();
    // The hint's height is never below the tallest text at the hint's own width.
    return {s.width(), std::max(s.height(), heightForWidth(s.width()))};
}

} // namespace orv
