/*
 * Keeps swap ratings of the class grid's slots in a hash keyed by period and day, and turns a
 * rating into a cell colour or a refusal text. rate parses a server word and stores it, at and
 * refusal look a slot up, and paint recolours one course cell. paint leaves a slot that was never
 * rated alone, and refusal gives an empty text for it.
 */
#include "netclient/SlotRatings.h"
#include "netclient/BlockGrid.h"
#include "platform/TimetableGrid.h"

namespace orv {

using net::SwapStatus;

namespace {
// Packs the period into the high 16 bits and the day into the low 16 bits: period 3, day 5 gives
// 0x00030005. Each value is cut to its low 16 bits first.
quint32 key(int period, int day) { return (quint32(quint16(period)) << 16) | quint16(day); }
} // namespace

bool SlotRatings::rate(int period, int day, const QString& word) {
    const std::optional<SwapStatus> status = net::parseSwapStatus(word);
    if (!status)
        return false;
    // insert replaces an earlier rating of the same slot, so the latest word wins.
    m_ratings.insert(key(period, day), *status);
    return true;
}

std::optional<SwapStatus> SlotRatings::at(int period, int day) const {
    const auto it = m_ratings.constFind(key(period, day));
    if (it == m_ratings.constEnd())
        return std::nullopt;
    return *it;
}

QColor SlotRatings::colour(SwapStatus status) {
    switch (status) {
    case SwapStatus::Vren: return QColor(255, 255, 255);
    case SwapStatus::VDsuo: return QColor(180, 180, 180);
    case SwapStatus::VDyou: return QColor(200, 200, 200);
    case SwapStatus::Vsyou: return QColor(255, 231, 200);
    case SwapStatus::VDkong: return QColor(200, 231, 255);
    case SwapStatus::VDtj: return QColor(200, 120, 255);
    case SwapStatus::Vtj: return QColor(255, 120, 200);
    case SwapStatus::Vlu: return QColor(0, 255, 0);
    case SwapStatus::Vlulu: return QColor(255, 0, 0);
    }
    // Reached only for a value outside the enumeration; it is white, as for Vren.
    return QColor(255, 255, 255);
}

QString SlotRatings::refusalText(SwapStatus status) {
    switch (status) {
    case SwapStatus::VDsuo: return QStringLiteral("此课被锁定，不能对调！");
    case SwapStatus::VDyou: return QStringLiteral("本人在其他班有课，不能对调！");
    case SwapStatus::Vsyou: return QStringLiteral("对方在其他班有课，不能对调！");
    case SwapStatus::VDkong: return QStringLiteral("此处是空课，不能对调！");
    case SwapStatus::VDtj: return QStringLiteral("本人将违反约束条件，不能对调！");
    case SwapStatus::Vtj: return QStringLiteral("对方将违反约束条件，不能对调！");
    // These three ratings never refuse a target, so refusal returns an empty text for them.
    case SwapStatus::Vren:
    case SwapStatus::Vlu:
    case SwapStatus::Vlulu: break;
    }
    return QString();
}

QString SlotRatings::refusal(int period, int day) const {
    const std::optional<SwapStatus> status = at(period, day);
    return status ? refusalText(*status) : QString();
}

void SlotRatings::paint(TimetableGrid& grid, int period, int day) const {
    const std::optional<SwapStatus> status = at(period, day);
    if (!status)
        return;
    const int row = CourseRowOfPeriod(period);
    // The look of an earlier armed lesson goes: one cell looks armed.
    PlainClassCourseCell(grid, row, day);
    grid.setCellBackColor(row, day, colour(*status));
    if (*status == SwapStatus::Vren) {
        // A Vren slot also gets large red italic text on its white background.
        grid.setCellForeColor(row, day, QColor(255, 0, 0));
        grid.setCellFontSize(row, day, 24);
        grid.setCellItalic(row, day, true);
    }
}

} // namespace orv
