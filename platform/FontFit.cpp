#include "platform/FontFit.h"
#include <QLabel>
#include <cmath>

namespace orv {

std::optional<double> LargestFittingHalfPoints(double from, double floor, const std::function<bool(double)>& fits) {
    if (from < floor)
        return std::nullopt;
    const auto size = [from](int i) { return from - 0.5 * i; };
    // The sizes 0 .. count - 1 from the top; the first that fits lies in [low, high].
    const int count = int(std::floor((from - floor) / 0.5 + 1e-9)) + 1;
    int low = 0, high = count;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (fits(size(mid)))
            high = mid;
        else
            low = mid + 1;
    }
    if (low == count)
        return std::nullopt;
    return size(low);
}

void SetFontWithinHeight(QLabel* label, QFont font, double floor) {
    // The smallest size: the first step at or below the floor.
    const double from = font.pointSizeF();
    const double least = from <= floor ? from : from - 0.5 * std::ceil((from - floor) / 0.5 - 1e-9);
    const double points = LargestFittingHalfPoints(from, least, [&](double size) {
                              font.setPointSizeF(size);
                              label->setFont(font);
                              return label->sizeHint().height() <= label->height();
                          }).value_or(least);
    font.setPointSizeF(points);
    label->setFont(font);
}

} // namespace orv
