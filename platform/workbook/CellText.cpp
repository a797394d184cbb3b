#include "platform/workbook/CellText.h"
#include "platform/Characters.h"
#include "platform/NameBreaks.h"
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QRegularExpression>
#include <QTextLayout>
#include <cmath>

namespace orv::CellText {

namespace {
// Room the text leaves to the cell's lines.
constexpr double kPadY = 1;

// A Chinese (or other East Asian) character, which takes the room of two
// Latin letters; one beyond the basic plane too.
bool wide(QStringView character) { return character.toUcs4().value(0) >= 0x2e80; }

// Down to this size a text stays on one line before it may wrap: a single
// word a little too wide, which wrapping would break; a text of several words
// wraps between them at its own size, as large as its neighbours.
double oneLineFloor(const QString& text, double size, double minimum) {
    return holdsSeveralNames(text) ? size : std::max(std::min(minimum, size), size * 0.8);
}

// A text wrapped across a width: a list of names breaks only between its
// entries, each kept whole where it fits the width (a course of two words
// included), else between its words; any other text where the language allows
// a line to break (never before a closing bracket, never inside a number), or
// anywhere when a word is wider than the width.
struct Wrapped {
    QString text; // with the marks that steer the breaks
    int flag;
};

// The places a text wraps at first, found in the text itself (a cell holds
// no mark): the names of NameBreaks, and the end of a class written straight
// before what follows it ("初一(2)班英语", a lesson on a teacher's wall), so
// a course is never broken while its class could go on the line above.
QString withClassEnds(const QString& text) {
    static const QRegularExpression classEnd(QStringLiteral("[)）]班(?=[^\\s)）])"));
    QString marked = text;
    for (qsizetype at = marked.lastIndexOf(classEnd); at >= 0; at = at > 0 ? marked.lastIndexOf(classEnd, at - 1) : -1)
        marked.insert(at + 2, kNameBreak);
    return marked;
}

Wrapped wrapping(const QFontMetricsF& m, const QString& text, double width) {
    const auto fitsAcross = [&](const QString& t) {
        return m.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, t).width() <= width;
    };
    const QString marked = withClassEnds(text);
    const QString shown = holdsSeveralNames(marked) ? entriesJoined(marked, fitsAcross) : text;
    return {shown, fitsAcross(shown) ? Qt::TextWordWrap : Qt::TextWrapAnywhere};
}

// Without the invisible marks: drawn, they would stand between the letters of
// a word as characters of their own, and a reader of the printed file (a
// search, a copy) would find the word in pieces.
QString unmarked(QString text) {
    text.remove(QChar(0x2060)).remove(kNameBreak);
    return text.replace(QChar(0x00A0), u' ');
}

// The wrapped text as lines of its own characters, one after a line feed
// each, laid out as `wrapped` asks.
QString lines(const QFont& font, const QPaintDevice* device, const Wrapped& wrapped, double width) {
    QTextLayout layout(wrapped.text, font, const_cast<QPaintDevice*>(device));
    QTextOption option;
    option.setWrapMode(wrapped.flag == Qt::TextWrapAnywhere ? QTextOption::WrapAnywhere : QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList out;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        out << unmarked(wrapped.text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return out.join(u'\n');
}

QRectF wrappedBox(const QFontMetricsF& m, const QString& text, double width) {
    const Wrapped w = wrapping(m, text, width);
    return m.boundingRect(QRectF(0, 0, width, 1e6), w.flag, w.text);
}

int wrappedLines(const QFontMetricsF& m, const QString& text, double width) {
    const double height = wrappedBox(m, text, width).height();
    return std::max(1, int(std::lround((height + m.leading()) / m.lineSpacing())));
}

// Whether the text wrapped at the size of `m` keeps every word whole that
// stays whole at the smallest size `least`: a word is broken only where no
// size allowed would hold it on one line.
bool keepsWords(const QFontMetricsF& m, const QFontMetricsF& least, const QString& text, double width) {
    for (const QString& word : namesOf(text))
        if (m.horizontalAdvance(word) > width && least.horizontalAdvance(word) <= width)
            return false;
    return true;
}
} // namespace

QStringList unbreakableWords(const QString& text) {
    QStringList words;
    QString word;
    for (const QStringView c : charactersOf(text)) {
        if (c == QStringView(u"\u2060"))
            continue; // a word joiner only keeps its neighbours together
        if (c.front().isSpace() || c.front() == kNameBreak || wide(c)) {
            if (!word.isEmpty())
                words << word;
            word.clear();
            continue;
        }
        word += c;
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

int characterWidths(const QString& text) {
    int units = 0;
    for (const QStringView c : charactersOf(text))
        units += wide(c) ? 2 : 1;
    return units;
}

void setSize(QFont& font, double size, const QPaintDevice* device) {
    // A font's point size already counts in the device's resolution; the
    // painter works in points, so it is taken back to one device unit a point.
    font.setPointSizeF(size * 72.0 / device->logicalDpiY());
}

double heightToKeepWhole(QFont font, const QString& text, const QSizeF& box, double size, double minimum,
                         const QPaintDevice* device) {
    minimum = std::min(minimum, size);
    const double width = box.width() - kPadX;
    setSize(font, minimum, device);
    const QFontMetricsF least(font, device);
    if (least.horizontalAdvance(text) <= width || wrappedBox(least, text, width).height() <= box.height() - kPadY)
        return box.height();
    // Measured a point narrower than the box: a device that rounds its
    // widths otherwise never costs the printed text a line.
    const double narrower = width - 1;
    // A box too narrow for one character (a hidden column) gains nothing by growing.
    if (narrower < least.horizontalAdvance(firstCharacter(text).toString()))
        return box.height();
    const int lines = wrappedLines(least, text, narrower);
    for (double s = oneLineFloor(text, size, minimum);; s = std::max(minimum, s - 0.25)) {
        setSize(font, s, device);
        const QFontMetricsF m(font, device);
        if (s <= minimum || (wrappedLines(m, text, narrower) <= lines && keepsWords(m, least, text, narrower)))
            return wrappedBox(m, text, narrower).height() + kPadY;
    }
}

Fit fit(QFont font, const QString& text, const QRectF& box, int flags, double size, double minimum,
        const QPaintDevice* device) {
    const QString plain = unmarked(text);
    // A page's boxes are differences of summed row heights and column widths,
    // which miss the room a row was given for its text in their last bits:
    // no reason to print that row smaller than the others.
    constexpr double kRounding = 1e-3;
    const double width = box.width() - kPadX + kRounding, height = box.height() - kPadY + kRounding;
    // A wrapping cell goes onto more lines before it shrinks, as a spreadsheet shows it.
    const double oneLine = flags & Qt::TextWordWrap ? size : oneLineFloor(text, size, minimum);
    minimum = std::min(minimum, size);
    setSize(font, minimum, device);
    const QFontMetricsF least(font, device);
    const double step = std::max(0.25, size / 24);
    for (double s = size;; s = std::max(oneLine, s - step)) {
        setSize(font, s, device);
        if (QFontMetricsF(font, device).horizontalAdvance(plain) <= width)
            return {s, flags, plain};
        if (s <= oneLine)
            break;
    }
    for (double s = size;; s = std::max(minimum, s - step)) {
        setSize(font, s, device);
        const QFontMetricsF m(font, device);
        if (m.horizontalAdvance(plain) <= width)
            return {s, flags, plain};
        // Smaller, rather than a word broken that fits a line at a smaller size.
        if (s > minimum && !keepsWords(m, least, text, width))
            continue;
        const QString wrapped = lines(font, device, wrapping(m, text, width), width);
        if (m.boundingRect(QRectF(0, 0, width, 1e6), 0, wrapped).height() <= height)
            return {s, flags & ~(Qt::TextWordWrap | Qt::TextWrapAnywhere), wrapped};
        if (s <= minimum)
            break;
    }
    setSize(font, minimum, device);
    const QString start = QFontMetricsF(font, device).elidedText(plain, Qt::ElideRight, width);
    return {minimum, (flags & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft, start};
}

} // namespace orv::CellText
