#include "platform/FittingText.h"
#include "platform/Characters.h"
#include "platform/FontFit.h"
#include "platform/NameBreaks.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QTableView>
#include <QToolTip>
#include <algorithm>
#include <optional>

namespace orv {

namespace {

// Measured from the top left: a centred text's half pixels would round its
// height up in one room and not in another.
constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

bool fits(const QString& text, const QFont& font, const QSize& room) {
    const QRect need = QFontMetrics(font).boundingRect(QRect(QPoint(0, 0), room), kFlags, text);
    return need.width() <= room.width() && need.height() <= room.height();
}

// A font set in pixels has no point size; 9 points is the grids' usual.
double pointsOf(const QFont& font) { return font.pointSizeF() > 0 ? font.pointSizeF() : 9; }

// The largest size from the font's own down to the floor at which the text fits.
std::optional<QFont> shrunkToFit(const QString& text, const QFont& font, const QSize& room, double minPoints) {
    QFont f = font;
    const auto size = LargestFittingHalfPoints(pointsOf(font), minPoints, [&](double points) {
        f.setPointSizeF(points);
        return fits(text, f, room);
    });
    if (!size)
        return std::nullopt;
    f.setPointSizeF(*size);
    return f;
}

// The text whole, at the font's size or shrunk; nothing when even the floor is too large.
std::optional<FittedText> fitWhole(const QString& text, const QFont& font, const QSize& room, double minPoints) {
    if (fits(text, font, room))
        return FittedText{text, font, true};
    if (const auto f = shrunkToFit(text, font, room, minPoints))
        return FittedText{text, *f, false};
    return std::nullopt;
}

// The pixel a table's grid line takes off the right and foot of every cell.
int gridLine(const QAbstractItemView& view) {
    const auto* table = qobject_cast<const QTableView*>(&view);
    return table && table->showGrid() ? 1 : 0;
}

// The option a view gives a cell of `size`, its grid line taken off.
QStyleOptionViewItem cellOption(const QAbstractItemView& view, const QSize& size) {
    QStyleOptionViewItem opt;
    opt.initFrom(&view);
    opt.widget = &view;
    opt.font = view.font();
    opt.features = QStyleOptionViewItem::WrapText;
    opt.rect = QRect(QPoint(0, 0), size - QSize(gridLine(view), gridLine(view)));
    return opt;
}

// The text with its names whole where each fits `width` at `font`, the
// others apart on lines of their own (namesJoinedWhereTheyFit).
QString namesApart(const QString& text, const QFont& font, int width) {
    const QFontMetrics m(font);
    return namesJoinedWhereTheyFit(text, [&](const QString& name) { return m.horizontalAdvance(name) <= width; });
}

// The text as it stands with each class kept whole before its remark where
// that fits a line of `width` at `font` (classesJoinedWhereTheyFit).
QString classesWhole(const QString& text, const QFont& font, int width) {
    const QFontMetrics m(font);
    return classesJoinedWhereTheyFit(text, [&](const QString& cls) { return m.horizontalAdvance(cls) <= width; });
}

// The text with every word that no line of `width` holds at `font` (a name
// whose characters are joined, a class "初一(10)班") open to a break between
// any two of its characters but two letters of a script other than Chinese,
// so that it breaks where it must; a Latin or Arabic word never breaks inside
// ("Mat/hem/atics"), and the other words keep their breaks.
QString brokenWhereTheyMust(const QString& text, const QFont& font, int width) {
    const QFontMetrics m(font);
    QString out;
    const QList<qsizetype> lines = lineBreakBounds(text);
    for (qsizetype w = 1; w < lines.size(); ++w) {
        QString word = text.mid(lines[w - 1], lines[w] - lines[w - 1]);
        qsizetype end = word.size();
        while (end > 0 && word[end - 1].isSpace())
            --end;
        if (m.horizontalAdvance(word.left(end)) <= width) {
            out += word;
            continue;
        }
        word.remove(QChar(0x2060)); // the word joiners that keep a name on one line
        const QList<QStringView> chars = charactersOf(word);
        for (qsizetype i = 0; i < chars.size(); ++i) {
            if (i > 0 && !chars[i].front().isSpace() && !chars[i - 1].back().isSpace()
                && !(standsApartFromChinese(chars[i - 1]) && standsApartFromChinese(chars[i])))
                out += kNameBreak;
            out += chars[i];
        }
    }
    return out;
}

} // namespace

namespace {
// The text whole in the room with no word broken inside, laid out in the
// first of its forms that fits: its names joined, the names too wide for a
// line apart, and as it stands (between words, and between Chinese
// characters but inside a class before its remark, where that fits a line).
std::optional<FittedText> wordsWhole(const QString& text, const QFont& font, const QSize& room, double minPoints) {
    const QString joined = namesJoined(text);
    if (const auto f = fitWhole(joined, font, room, minPoints))
        return FittedText{text, f->font, f->whole, true, joined};
    QFont least = font;
    least.setPointSizeF(minPoints);
    const QString apart = namesApart(text, least, room.width());
    if (apart != joined)
        if (const auto f = fitWhole(apart, font, room, minPoints))
            return FittedText{text, f->font, f->whole, false, apart};
    const QString asItStands = classesWhole(text, least, room.width());
    if (auto f = fitWhole(asItStands, font, room, minPoints)) {
        f->text = text;
        if (asItStands != text)
            f->marked = asItStands;
        return f;
    }
    return std::nullopt;
}

// The text with its words too wide for a line at the floor broken between
// characters, where they must (brokenWhereTheyMust).
std::optional<FittedText> wordsBroken(const QString& text, const QFont& font, const QSize& room, double minPoints) {
    QFont least = font;
    least.setPointSizeF(minPoints);
    const QString apart = namesApart(text, least, room.width());
    const QString broken = brokenWhereTheyMust(apart, least, room.width());
    if (broken != apart)
        if (const auto f = fitWhole(broken, font, room, minPoints))
            return FittedText{text, f->font, f->whole, false, broken};
    return std::nullopt;
}

// The text whole in the room: its words whole down to the floor, then (in
// a grid whose floor lies below the readable size) down to the least size a
// name is drawn at, and only then a word too wide for a
// line broken between its characters where that is no word of letters.
std::optional<FittedText> laidOutWhole(const QString& text, const QFont& font, const QSize& room, double minPoints) {
    if (auto f = wordsWhole(text, font, room, minPoints))
        return f;
    // Only a grid whose floor already lies below the readable size (one of
    // fixed size that must show more in less room) goes below its floor;
    // the others give a cell more room instead.
    if (minPoints < kReadablePoints && minPoints > kLeastPoints && pointsOf(font) > kLeastPoints) {
        QFont below = font;
        below.setPointSizeF(std::min(pointsOf(font), minPoints));
        if (auto f = wordsWhole(text, below, room, kLeastPoints)) {
            f->whole = false;
            return f;
        }
    }
    return wordsBroken(text, font, room, minPoints);
}
} // namespace

namespace {
// The text whole at a readable size: its names joined, or a text of one name
// broken evenly over lines of two characters at least ("信息/技术"; a lone
// character on a line reads as a word of its own).
std::optional<FittedText> readableWhole(const QString& text, const QFont& font, const QSize& room) {
    const QString joined = namesJoined(text);
    if (const auto f = fitWhole(joined, font, room, kReadablePoints))
        return FittedText{text, f->font, f->whole, true, joined};
    if (holdsSeveralNames(text))
        return std::nullopt;
    const QList<QStringView> chars = charactersOf(text);
    const qsizetype n = chars.size();
    for (qsizetype lines = 2; 2 * lines <= n; ++lines) {
        QStringList pieces;
        bool insideAWord = false;
        for (qsizetype i = 1; i < lines; ++i) {
            const qsizetype at = (n * i + lines - 1) / lines;
            insideAWord = insideAWord || (standsApartFromChinese(chars[at - 1]) && standsApartFromChinese(chars[at]));
        }
        if (insideAWord)
            continue; // a word of another script breaks between words only
        for (qsizetype i = 0; i < lines; ++i) {
            QString piece;
            // The longer pieces first: ceil(n·i / lines) starts line i.
            for (qsizetype k = (n * i + lines - 1) / lines; k < (n * (i + 1) + lines - 1) / lines; ++k)
                piece += chars[k];
            pieces << namesJoined(piece);
        }
        const QString even = pieces.join(u'\n');
        if (const auto f = fitWhole(even, font, room, kReadablePoints))
            return FittedText{text, f->font, f->whole, false, even};
    }
    return std::nullopt;
}
} // namespace

namespace {
// How far an italic text leans: its top stands this share of its height to the right.
constexpr double kItalicSlant = 0.2;
} // namespace

void drawSlantedWhereItalic(QPainter& painter, const QFont& font, const QRect& room, int flags, const QString& written) {
    const QString text = numbersKeptWithTheirNames(written);
    if (!font.italic()) {
        painter.setFont(font);
        painter.drawText(room, flags, text);
        return;
    }
    // The upright face leaned: an italic face takes no fallback of another
    // face for a script it lacks (Arabic in a Chinese italic draws as boxes),
    // the upright face takes every installed font's.
    QFont upright = font;
    upright.setItalic(false);
    painter.save();
    painter.setFont(upright);
    const qreal middle = room.center().y();
    painter.translate(0, middle);
    painter.shear(-kItalicSlant, 0);
    painter.translate(0, -middle);
    painter.drawText(room, flags, text);
    painter.restore();
}

FittedText FitTextInto(const QString& text, const QFont& font, const QSize& room, double minPoints,
                       const std::function<QString(const QString&)>& shorten) {
    if (text.isEmpty())
        return {text, font, true};
    // Where the floor lies below the readable size, a name breaks over lines
    // at a readable size before it shrinks below it.
    if (minPoints < kReadablePoints && pointsOf(font) >= kReadablePoints)
        if (auto f = readableWhole(text, font, room))
            return *f;
    if (auto f = laidOutWhole(text, font, room, minPoints))
        return *f;
    const QString shorter = shorten ? shorten(text) : text;
    if (shorter != text)
        if (auto f = laidOutWhole(shorter, font, room, minPoints)) {
            f->whole = false;
            return *f;
        }
    // One line, its end cut: the start is what tells names apart. A grid
    // whose floor lies below the readable size cuts at the least size a name
    // is drawn at, where more of the name shows.
    QFont smallest = font;
    smallest.setPointSizeF(minPoints < kReadablePoints && minPoints > kLeastPoints ? kLeastPoints : minPoints);
    const QString cut = QFontMetrics(smallest).elidedText(shorter.simplified(), Qt::ElideRight, room.width());
    return {cut, smallest, false, false, QString(), true};
}

FittingTextDelegate::FittingTextDelegate(std::function<QString(const QString&)> shorten, double minPoints,
                                         QObject* parent)
    : QStyledItemDelegate(parent), m_shorten(std::move(shorten)), m_minPoints(minPoints) {}

QRect FittingTextDelegate::textRoom(QStyleOptionViewItem& opt, const QModelIndex& index) const {
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The whole cell less the style's text margins: the style's own text
    // rectangle is only as tall as the text laid out its own way, so a list
    // wrapped between names would not fit it even where the cell has room.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &opt, widget) + 2;
    const QRect room = opt.rect.adjusted(margin, 0, -margin, 0);
    const auto* view = qobject_cast<const QAbstractItemView*>(widget);
    if (view && view->selectionMode() != QAbstractItemView::NoSelection && index.isValid() && view->currentIndex() == index)
        return room.adjusted(kCurrentCellFrame, kCurrentCellFrame, -kCurrentCellFrame, -kCurrentCellFrame);
    return room;
}

FittedText FittingTextDelegate::fitted(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    const QRect room = textRoom(opt, index);
    return FitTextInto(opt.text, opt.font, room.size(), m_minPoints, m_shorten);
}

FittedText FittingTextDelegate::fittedIn(const QAbstractItemView& view, const QModelIndex& index,
                                         const QSize& size) const {
    return fitted(cellOption(view, size), index);
}

int FittingTextDelegate::uncutWidth(const QAbstractItemView& view, const QModelIndex& index, int height, int from,
                                    int to) const {
    const auto cutAt = [&](int width) { return fittedIn(view, index, QSize(width, height)).cut; };
    if (from >= to || !cutAt(from) || cutAt(to))
        return from;
    // Wider cells cut less: halve the range between a width that cuts and one that need not.
    while (to - from > 1) {
        const int mid = from + (to - from) / 2;
        (cutAt(mid) ? from : to) = mid;
    }
    return to;
}

int FittingTextDelegate::lineWidth(const QAbstractItemView& view, const QModelIndex& index,
                                   const QString& text) const {
    QStyleOptionViewItem opt = cellOption(view, QSize(1 << 16, 1 << 16));
    const QRect room = textRoom(opt, index);
    QFont smallest = opt.font;
    smallest.setPointSizeF(std::min(pointsOf(opt.font), m_minPoints));
    // The one-line width rounds a part pixel away, which would wrap the text.
    const QFontMetrics m(smallest);
    const QSize line = m.boundingRect(QRect(QPoint(0, 0), room.size()), kFlags, text).size();
    int width = line.width();
    while (!fits(text, smallest, {width, line.height()}))
        ++width;
    return width + opt.rect.width() - room.width() + gridLine(view);
}

int FittingTextDelegate::oneLineWidth(const QAbstractItemView& view, const QModelIndex& index) const {
    return lineWidth(view, index, index.data(Qt::DisplayRole).toString());
}

int FittingTextDelegate::namesWidth(const QAbstractItemView& view, const QModelIndex& index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!holdsSeveralNames(text))
        return lineWidth(view, index, text);
    int widest = 0;
    for (const QString& name : namesOf(text))
        widest = std::max(widest, lineWidth(view, index, name));
    return widest;
}

int FittingTextDelegate::heightAt(const QAbstractItemView& view, const QModelIndex& index, int width) const {
    QStyleOptionViewItem opt = cellOption(view, QSize(width, 1));
    opt.rect.setWidth(width); // as a view asks for a column's hint, its grid line included
    return sizeHint(opt, index).height() + gridLine(view);
}

void FittingTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    const QRect room = textRoom(opt, index);
    const FittedText fitted = FitTextInto(opt.text, opt.font, room.size(), m_minPoints, m_shorten);
    opt.text.clear();
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget); // background, selection, focus
    painter->save();
    painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    if (const QVariant fg = index.data(Qt::ForegroundRole); fg.isValid() && !(opt.state & QStyle::State_Selected))
        painter->setPen(fg.value<QBrush>().color());
    drawSlantedWhereItalic(*painter, fitted.font, room, int(opt.displayAlignment) | Qt::TextWordWrap, fitted.shown());
    painter->restore();
}

QSize FittingTextDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QSize natural = QStyledItemDelegate::sizeHint(option, index);
    // Without a width to wrap at (a column's width hint) the text takes one line.
    if (option.rect.width() <= 0)
        return natural;
    QStyleOptionViewItem opt = option;
    opt.rect.setHeight(1 << 16);
    // A table asks at its column's width; the cell it draws leaves a pixel to the grid line.
    if (const auto* table = qobject_cast<const QTableView*>(option.widget); table && table->showGrid())
        opt.rect.setWidth(opt.rect.width() - 1);
    const QRect room = textRoom(opt, index);
    if (opt.text.isEmpty())
        return {natural.width(), 0};
    QFont smallest = opt.font;
    smallest.setPointSizeF(std::min(pointsOf(opt.font), m_minPoints));
    const QFontMetrics m(smallest);
    const auto need = [&](const QString& text) { return m.boundingRect(QRect(QPoint(0, 0), room.size()), kFlags, text); };
    QRect lines = need(namesJoined(opt.text));
    if (lines.width() > room.width()) { // a name wider than the cell: it breaks where it must
        const QString apart = namesApart(opt.text, smallest, room.width());
        lines = need(apart);
        if (lines.width() > room.width())
            lines = need(classesWhole(opt.text, smallest, room.width()));
        if (lines.width() > room.width())
            lines = need(brokenWhereTheyMust(apart, smallest, room.width()));
    }
    return {natural.width(), lines.height() + opt.rect.height() - room.height()};
}

bool FittingTextDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // A cell's own tip (what a mark on it means) before its text.
    const QString own = index.data(Qt::ToolTipRole).toString();
    const QString text = own.isEmpty() ? index.data(Qt::DisplayRole).toString() : own;
    if (text.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), text, view);
    return true;
}

FittedText FittingLabel::fitted() const { return FitTextInto(text(), font(), contentsRect().size(), kReadablePoints); }

void FittingLabel::paintEvent(QPaintEvent*) {
    const FittedText shown = fitted();
    QPainter painter(this);
    painter.setFont(shown.font);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(alignment()) | Qt::TextWordWrap, shown.shown());
}

} // namespace orv
