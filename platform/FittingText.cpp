#include "platform/FittingText.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <optional>

namespace orv {

namespace {

constexpr int kFlags = Qt::AlignCenter | Qt::TextWordWrap;

bool fits(const QString& text, const QFont& font, const QSize& room) {
    const QRect need = QFontMetrics(font).boundingRect(QRect(QPoint(0, 0), room), kFlags, text);
    return need.width() <= room.width() && need.height() <= room.height();
}

// The largest size from the font's own down to the floor at which the text fits.
std::optional<QFont> shrunkToFit(const QString& text, const QFont& font, const QSize& room, double minPoints) {
    QFont f = font;
    double size = font.pointSizeF() > 0 ? font.pointSizeF() : 9;
    for (; size >= minPoints; size -= 0.5) {
        f.setPointSizeF(size);
        if (fits(text, f, room))
            return f;
    }
    return std::nullopt;
}

} // namespace

FittedText FitTextInto(const QString& text, const QFont& font, const QSize& room, double minPoints,
                       const std::function<QString(const QString&)>& shorten) {
    if (text.isEmpty() || fits(text, font, room))
        return {text, font, true};
    if (const auto f = shrunkToFit(text, font, room, minPoints))
        return {text, *f, false};
    const QString shorter = shorten ? shorten(text) : text;
    if (shorter != text)
        if (const auto f = shrunkToFit(shorter, font, room, minPoints))
            return {shorter, *f, false};
    QFont smallest = font;
    smallest.setPointSizeF(minPoints);
    // One line, its end cut: the start is what tells names apart.
    const QString cut = QFontMetrics(smallest).elidedText(shorter.simplified(), Qt::ElideRight, room.width());
    return {cut, smallest, false};
}

FittingTextDelegate::FittingTextDelegate(std::function<QString(const QString&)> shorten, double minPoints,
                                         QObject* parent)
    : QStyledItemDelegate(parent), m_shorten(std::move(shorten)), m_minPoints(minPoints) {}

void FittingTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget); // background, selection, focus
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(1, 0, -1, 0);
    const FittedText fitted = FitTextInto(text, opt.font, room.size(), m_minPoints, m_shorten);
    painter->save();
    painter->setFont(fitted.font);
    painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    if (const QVariant fg = index.data(Qt::ForegroundRole); fg.isValid() && !(opt.state & QStyle::State_Selected))
        painter->setPen(fg.value<QBrush>().color());
    painter->drawText(room, int(opt.displayAlignment) | Qt::TextWordWrap, fitted.text);
    painter->restore();
}

bool FittingTextDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), text, view);
    return true;
}

} // namespace orv
