#include "netclient/CaptionFrame.h"
#include <QFontMetrics>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace orv {

namespace {
// Pixels beside a caption's text: the indent at its left and as much at its right.
constexpr int Indent = 8;
constexpr int Flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
} // namespace

bool CaptionFrame::captionFits() const { return fontMetrics().horizontalAdvance(title()) + 2 * Indent <= width(); }

QRect CaptionFrame::wrappedCaption() const {
    const int room = std::max(1, width() - 2 * Indent);
    const QRect need = fontMetrics().boundingRect(QRect(0, 0, room, 1 << 16), Flags, title());
    return {Indent, 0, room, need.height()};
}

int CaptionFrame::captionHeight() const { return captionFits() ? 0 : wrappedCaption().bottom() + 1; }

void CaptionFrame::paintEvent(QPaintEvent* e) {
    if (captionFits()) {
        QGroupBox::paintEvent(e);
        return;
    }
    // The frame's line where a one-line caption's middle would be; the lines
    // of the caption over it, on the window's background.
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    option.text.clear();
    option.subControls &= ~QStyle::SC_GroupBoxLabel;
    option.rect.setTop(fontMetrics().height() / 2);
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
    const QRect caption = wrappedCaption();
    painter.fillRect(caption.adjusted(-2, 0, 2, 0), palette().window());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption, Flags, title());
}

} // namespace orv
