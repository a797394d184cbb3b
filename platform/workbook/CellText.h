#pragma once
#include <QFont>
#include <QRectF>
#include <QString>

class QPaintDevice;

namespace orv::CellText {

// How a printed cell's text goes into its box, as a person reading the page
// wants it: at the cell's own size when it fits; otherwise at the largest
// smaller size (not below `minimum`) at which it fits on one line or wrapped
// across the box; failing that at `minimum`, on one line from its start, so
// that what is cut is the end of a name, never its identifying start.
struct Fit {
    double size;  // points, in the painter's units
    int flags;    // alignment and wrapping for drawText
};

// `font` is measured on `device` at `size`, where one painter unit is one
// point (the device's resolution is taken out). `flags` holds the cell's alignment.
Fit fit(QFont font, const QString& text, const QRectF& box, int flags, double size, double minimum,
        const QPaintDevice* device);

// Sets the font to `size` painter points on the device.
void setSize(QFont& font, double size, const QPaintDevice* device);

} // namespace orv::CellText
