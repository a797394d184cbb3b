#pragma once

namespace orv {

// The step guide keeps a step's highlight while the pointer stays in the
// step label's keep zone (twips from the label's top left, bounds included).
enum class GuideZone { Numeral, FirstStepText, StepText };
constexpr bool InGuideKeepZone(GuideZone zone, double x, double y) {
    switch (zone) {
    case GuideZone::Numeral:
        return x >= 70 && x <= 600 && y >= 70 && y <= 600;
    case GuideZone::FirstStepText:
        return x >= 100 && x <= 1800 && y >= 100 && y <= 400;
    case GuideZone::StepText:
        return x >= 100 && x <= 1800 && y >= 100 && y <= 2500;
    }
    return false;
}

} // namespace orv
