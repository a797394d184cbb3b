#pragma once
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPaintDevice;

namespace orv::CellText {

// How a printed cell's text goes into its box, as a person reading the page
// wants it: at the cell's own size when it fits; otherwise a single word a
// little smaller on one line (a name stays whole rather than broken across
// lines), a text of several words wrapped between its words at its own size,
// and a wrapping cell wrapped at its own size first; otherwise at the largest
// smaller size (not below `minimum`) at which it fits on one line or wrapped
// across the box. Wrapping breaks only between words (blanks, the end of a
// class written straight before its course "初一(2)班英语", a word of another
// script running into a Chinese name;
// a list of entries, such as a teacher's classes, between its entries first),
// never inside a word that `minimum` would hold on one line. Failing all
// that, at `minimum`, on one line from its start with whole characters and
// "…" for the rest, so that what goes is the end of a name, never its
// identifying start, and no character is cut.
struct Fit {
    double size;  // points, in the painter's units
    int flags;    // alignment and wrapping for drawText
    QString text; // what to draw: a wrapped text as its lines, each after a line feed
};

// Room a cell's text leaves to the cell's side lines, in points.
constexpr double kPadX = 3;

// The parts of a text that a line never breaks inside: its Latin words and
// numbers, as they stand between blanks, the marks between names and Chinese
// characters (which a line may break between); each character whole.
QStringList unbreakableWords(const QString& text);

// `font` is measured on `device` at `size`, where one painter unit is one
// point (the device's resolution is taken out). `flags` holds the cell's alignment.
Fit fit(QFont font, const QString& text, const QRectF& box, int flags, double size, double minimum,
        const QPaintDevice* device);

// The height `box` needs for fit() to keep the text whole rather than cut
// it: its own height when fit() does already; else the height of the text
// wrapped at the largest size, up to where it would stay on one line, at
// which it takes no more lines than at `minimum`.
double heightToKeepWhole(QFont font, const QString& text, const QSizeF& box, double size, double minimum,
                         const QPaintDevice* device);

// A text's width in the units of sheet column widths: a Chinese character
// takes two, any other one.
int characterWidths(const QString& text);

// Sets the font to `size` painter points on the device.
void setSize(QFont& font, double size, const QPaintDevice* device);

} // namespace orv::CellText
