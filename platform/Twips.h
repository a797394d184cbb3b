#pragma once
#include <QColor>
#include <cmath>

namespace orv {

// Window sizes are given in twips (1/1440 inch); the screen has 96 dots per inch.
constexpr int kTwipsPerPixel = 15;
inline int twipsToPixels(double twips) { return int(std::lround(twips / kTwipsPerPixel)); }
inline int pixelsToTwips(int px) { return px * kTwipsPerPixel; }
// Sizes shared out in twips go to the nearest whole twip, a half to the even neighbour.
inline int roundHalfEven(double twips) { return int(std::nearbyint(twips)); }

// Colours given as one number: red + green*256 + blue*65536.
inline QColor colorFromRgbLong(long v) {
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}
inline long rgbLong(int r, int g, int b) { return long(r) + long(g) * 256 + long(b) * 65536; }
inline long rgbLong(const QColor& c) { return rgbLong(c.red(), c.green(), c.blue()); }

} // namespace orv
