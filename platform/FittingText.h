#pragma once
#include <QAbstractItemView>
#include <QFont>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>
#include <functional>

class QPainter;

namespace orv {

// The smallest text size the windows show: below it a text is no longer
// readable, so a cell too small for its text at this size gets more room
// (a taller row, a scrolling grid) or a shorter form, never a smaller font.
constexpr double kReadablePoints = 9;

// The width of the frame a grid draws inside the cell the clerk works on
// (TimetableGrid): that cell's text stands inside it, so no edge of a line
// lies under the frame.
constexpr int kCurrentCellFrame = 2;

// The least size a name is drawn at: a grid whose floor already lies below
// the readable size (the network client's, of fixed size) draws a name that
// does not fit at the floor smaller still, down to this size, before a line
// breaks inside a word or the name's end is cut.
constexpr double kLeastPoints = 4.5;

// How a text is shown in a cell too small for it: it wraps between its names
// (NameBreaks), a name of one word (a course of two characters) included, and
// the font shrinks (down to `minPoints`) before a name breaks; a line
// breaks between words, and between characters only in Chinese. Where
// `minPoints` lies below the readable size, the text first stands at a
// readable size or larger: names joined, or a text of one name broken evenly
// over lines of two characters at least ("信息/技术"); only then does it shrink
// below the readable size as above. A name too wide
// for a line even then stands on lines of its own, broken before its remark
// (a class "初一(1)班(国际部中外合作实验班)"), then where the language lets it;
// the text is then drawn smaller still, down to kLeastPoints, where the
// floor lies below the readable size, and only then
// does a word no line holds break between its characters, where it must,
// but never between two letters of a word of another script (a course of one
// long Latin word). Only then is a shorter form of the text tried the same
// way, and at last the end cut off (at kLeastPoints where the floor lies
// below the readable size), so the start that tells names apart stays
// readable.
struct FittedText {
    QString text;
    QFont font;
    bool whole = true;       // the full text at the cell's own font size
    bool namesWhole = false; // lines break only between names (NameBreaks)
    QString marked = QString(); // the text with the marks that steer its breaks; empty: none
    bool cut = false;        // no form fits the room: one line, its end cut off with "…"
    // The text to draw.
    QString shown() const { return marked.isEmpty() ? text : marked; }
};
FittedText FitTextInto(const QString& text, const QFont& font, const QSize& room, double minPoints,
                       const std::function<QString(const QString&)>& shorten = {});

// Draws `text` in `room` in `font`; an italic font as its upright face
// leaned, so that a script the italic face lacks (Arabic beside a Chinese
// italic) still draws in the installed font that holds it.
void drawSlantedWhereItalic(QPainter& painter, const QFont& font, const QRect& room, int flags, const QString& text);

// A grid delegate that draws every cell's text fitted as above, not below
// `minPoints` (the readable size unless a grid of fixed size must show more
// in less room), and offers the full text as the cell's tool tip (a cell's
// own tip where it has one). Its
// size hint is the least a cell of the option's width needs to show its text
// whole, wrapped at the smallest size, so a grid that grows its rows to their
// hints cuts no text.
class FittingTextDelegate : public QStyledItemDelegate {
public:
    explicit FittingTextDelegate(std::function<QString(const QString&)> shorten = {},
                                 double minPoints = kReadablePoints, QObject* parent = nullptr);
    // The smallest size a text is drawn at.
    double minPoints() const { return m_minPoints; }
    // The text as a cell of `option`'s rectangle shows it.
    FittedText fitted(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The text as a cell of `view` of `size` (its grid line included) shows it.
    FittedText fittedIn(const QAbstractItemView& view, const QModelIndex& index, const QSize& size) const;
    // The least width from `from` to `to` at which a cell of `view` as tall as
    // `height` (its grid line included) shows the text, whole or in its
    // shorter form, with no end cut off; `from` where none does (the row is
    // too low for a line: widening would not help).
    int uncutWidth(const QAbstractItemView& view, const QModelIndex& index, int height, int from, int to) const;
    // The least width a cell of `view` needs to show the text on one line at the smallest size.
    int oneLineWidth(const QAbstractItemView& view, const QModelIndex& index) const;
    // The least width a cell of `view` needs to show the text at the smallest
    // size with no name split: a list of names its widest name, any other
    // text its one line.
    int namesWidth(const QAbstractItemView& view, const QModelIndex& index) const;
    // The least height, its grid line included, a cell of `view` as wide as
    // `width` needs to show the text whole.
    int heightAt(const QAbstractItemView& view, const QModelIndex& index, int width) const;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    // The least width a cell of `view` needs to show `text` on one line at the smallest size.
    int lineWidth(const QAbstractItemView& view, const QModelIndex& index, const QString& text) const;
    // The option of the cell, and the room its text is drawn in.
    QRect textRoom(QStyleOptionViewItem& opt, const QModelIndex& index) const;

    std::function<QString(const QString&)> m_shorten;
    double m_minPoints;
};

// A label that shows its text in its own rectangle as a fitted cell does:
// the font shrinks to the readable size, then the text wraps between words,
// and only then is its end cut. A heading that names a long school keeps it
// whole where a centred label would cut both its ends.
class FittingLabel : public QLabel {
public:
    using QLabel::QLabel;
    // The text as the label draws it at its present size.
    FittedText fitted() const;

protected:
    void paintEvent(QPaintEvent* e) override;
};

} // namespace orv
