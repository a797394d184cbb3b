#pragma once
#include "netserver/protocol/Payloads.h"
#include <QColor>
#include <QHash>
#include <QString>
#include <optional>

namespace orv {
class TimetableGrid;

// The ratings of the class grid's slots for the armed lesson, as the last
// `gljsb` reply gave them. They paint the course cells and decide which
// targets the client refuses; the next fill of the class grid clears them.
class SlotRatings {
public:
    void clear() { m_ratings.clear(); }
    // Rates a slot by its word; a word outside the nine leaves the slot as it was.
    // Returns whether the slot now has that rating.
    bool rate(int period, int day, const QString& word);
    std::optional<net::SwapStatus> at(int period, int day) const;
    // Paints the course cell of a rated slot.
    void paint(TimetableGrid& grid, int period, int day) const;
    // Why the client refuses a target with this rating; empty when it may be sent.
    QString refusal(int period, int day) const;

    static QColor colour(net::SwapStatus status);
    static QString refusalText(net::SwapStatus status);

private:
    QHash<quint32, net::SwapStatus> m_ratings;
};

} // namespace orv
