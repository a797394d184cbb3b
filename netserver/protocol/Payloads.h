#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orv::net {

// Payloads of the replies. Every item ends with ",", so a payload is its items
// joined and closed by commas; no item can hold a ",".

// What a reader takes from a server: no school has a name this long or a
// list this long, and nothing larger is laid out in a window.
constexpr qsizetype MaxItemLength = 256;
constexpr qsizetype MaxItems = 20000;
// The week a reader accepts, as the main program's school settings allow it:
// at most 14 days, and 14 periods in each of the morning, afternoon and evening.
constexpr int MaxShapeDays = 14;
constexpr int MaxShapePeriods = 42;

// The items of any payload as far as it holds them, for a reader that takes
// what arrived: the closing comma ends the last item, and a payload without
// it keeps its last, unclosed item. Nothing when an item or the number of
// items is beyond the caps above; every parser below holds to them too.
std::optional<QStringList> payloadItems(const QString& payload);

// A list reply (`bjm`, `jsm`, `rkbj`): one name per item.
QString listPayload(const QStringList& items);
// The items of a list payload, empty items passed over; nothing when the
// payload does not end with "," (a cut payload).
std::optional<QStringList> parseList(const QString& payload);

// `xxxx`: periods per day, then days per week (at most the caps above).
struct SchoolShapeWire {
    int periods = 0;
    int days = 0;
    bool operator==(const SchoolShapeWire&) const = default;
};
QString shapePayload(int periods, int days);
std::optional<SchoolShapeWire> parseShape(const QString& payload);

// `kcm`: for each assignment still to place, its course and its count.
struct RemainingLesson {
    QString course;
    int count = 0;
    bool operator==(const RemainingLesson&) const = default;
};
QString remainingPayload(const QList<RemainingLesson>& lessons);
std::optional<QList<RemainingLesson>> parseRemaining(const QString& payload);

// One slot of a timetable: its course, the other side of the lesson (the
// teacher in a class timetable, the class in a teacher timetable) and the lock
// flag as stored ("0", "1"; empty for a slot the timetable has no row for).
struct TimetableCell {
    QString course;
    QString other;
    QString lock;
    bool operator==(const TimetableCell&) const = default;
};
// Cells period by period, within a period day by day (index (p-1)*days + d-1).
QString timetablePayload(const QList<TimetableCell>& cells);
// Exactly periods × days cells whose locks are "0", "1" or empty, or nothing.
std::optional<QList<TimetableCell>> parseTimetable(const QString& payload, int periods, int days);

// The rating of one class slot for an armed lesson (`gljsb`).
enum class SwapStatus {
    Vren,   // the armed lesson's own slot
    VDyou,  // the armed teacher teaches another class here
    VDkong, // teacher and course are one blank each
    Vlu,    // the armed lesson may move or be exchanged here
    VDtj,   // the armed lesson would break a rule here
    VDsuo,  // the lesson here is locked
    Vlulu,  // another lesson of the armed teacher; the exchange is allowed
    Vtj,    // the lesson here would break a rule at the armed slot
    Vsyou,  // this slot's teacher is busy at the armed slot
};
QString swapStatusWord(SwapStatus status);
std::optional<SwapStatus> parseSwapStatus(const QString& word);
QString swapStatusPayload(const QList<SwapStatus>& statuses);

// `gljsb`: the armed teacher's timetable, then one rating word per class
// slot; nothing unless both parts have exactly one entry per slot.
struct SwapCandidates {
    QList<TimetableCell> teacher;
    QStringList statuses; // as sent; a word outside the nine is kept as text
};
std::optional<SwapCandidates> parseSwapCandidates(const QString& payload, int periods, int days);

} // namespace orv::net
