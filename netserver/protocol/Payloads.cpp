/*
 * Writes and reads reply payloads. Each writer closes every item with a comma. Each reader splits
 * through items(), which insists on the closing comma, and then payloadItems(), which enforces the
 * item limits, before checking the shape its reply needs. Timetables take three items per cell
 * (course, other side, lock), and swap candidates are such cells followed by one rating word per
 * slot.
 */
#include "netserver/protocol/Payloads.h"
#include "netserver/protocol/WholeNumber.h"
#include <algorithm>

namespace orv::net {

namespace {
bool withinCaps(const QStringList& parts) {
    return parts.size() <= MaxItems
           && std::all_of(parts.begin(), parts.end(), [](const QString& p) { return p.size() <= MaxItemLength; });
}

// The items of a payload; nothing when a non-empty payload lacks its closing comma.
std::optional<QStringList> items(const QString& payload) {
    // An empty payload is a valid list of no items, not a cut one.
    if (payload.isEmpty())
        return QStringList();
    if (!payload.endsWith(u','))
        return std::nullopt;
    return payloadItems(payload);
}

// The lock items of the first `count` cells are "0", "1" or empty.
bool locksValid(const QStringList& parts, qsizetype count) {
    // This reads only items 3i+2, so callers must check the item count first; both parsers do so
    // earlier in the same condition.
    for (qsizetype i = 0; i < count; ++i) {
        const QString& lock = parts[3 * i + 2];
        if (!(lock.isEmpty() || lock == u'0' || lock == u'1'))
            return false;
    }
    return true;
}

const QString& statusWord(int i) {
    // Indexed by SwapStatus value, so the order here must follow the enum's order.
    static const QString words[] = {"Vren", "VDyou", "VDkong", "Vlu", "VDtj", "VDsuo", "Vlulu", "Vtj", "Vsyou"};
    return words[i];
}
// This must equal both the array's size and the enum's number of values.
constexpr int StatusCount = 9;

QList<TimetableCell> cellsOf(const QStringList& parts, qsizetype count) {
    QList<TimetableCell> cells;
    cells.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        cells.append({parts[3 * i], parts[3 * i + 1], parts[3 * i + 2]});
    return cells;
}
} // namespace

std::optional<QStringList> payloadItems(const QString& payload) {
    if (payload.isEmpty())
        return QStringList();
    // Counted before splitting, so that a flood of commas is never built into a list.
    if (payload.count(u',') > MaxItems)
        return std::nullopt;
    // "a,b," splits into a, b and an empty last item, which is removed; "a,b" keeps b as an
    // unclosed item.
    QStringList parts = payload.split(u',');
    if (payload.endsWith(u','))
        parts.removeLast();
    // This check is still needed after the comma count: without a closing comma, MaxItems commas
    // make one item more, and no item's length has been checked yet.
    if (!withinCaps(parts))
        return std::nullopt;
    return parts;
}

QString listPayload(const QStringList& names) {
    QString text;
    for (const QString& name : names)
        text += name + u',';
    return text;
}

std::optional<QStringList> parseList(const QString& payload) {
    std::optional<QStringList> parts = items(payload);
    if (parts)
        parts->removeAll(QString());
    return parts;
}

QString shapePayload(int periods, int days) {
    return QString::number(periods) + u',' + QString::number(days) + u',';
}

std::optional<SchoolShapeWire> parseShape(const QString& payload) {
    const std::optional<QStringList> parts = items(payload);
    if (!parts || parts->size() != 2)
        return std::nullopt;
    const std::optional<qint16> periods = parseWholeNumber(parts->at(0));
    const std::optional<qint16> days = parseWholeNumber(parts->at(1));
    // Both numbers are also held to the week limits: "7,5," gives 7 periods and 5 days, while a
    // negative or oversized value gives nothing.
    if (!periods || !days || *periods < 0 || *days < 0 || *periods > MaxShapePeriods || *days > MaxShapeDays)
        return std::nullopt;
    return SchoolShapeWire{*periods, *days};
}

QString remainingPayload(const QList<RemainingLesson>& lessons) {
    QString text;
    for (const RemainingLesson& l : lessons)
        text += l.course + u',' + QString::number(l.count) + u',';
    return text;
}

std::optional<QList<RemainingLesson>> parseRemaining(const QString& payload) {
    const std::optional<QStringList> parts = items(payload);
    // Items come in course-and-count pairs, so an odd number of items means a cut or malformed
    // payload; "数学,4," gives one lesson with a count of 4.
    if (!parts || parts->size() % 2 != 0)
        return std::nullopt;
    QList<RemainingLesson> lessons;
    for (qsizetype i = 0; i < parts->size(); i += 2) {
        const std::optional<qint16> count = parseWholeNumber(parts->at(i + 1));
        if (!count)
            return std::nullopt;
        lessons.append({parts->at(i), *count});
    }
    return lessons;
}

QString timetablePayload(const QList<TimetableCell>& cells) {
    QString text;
    for (const TimetableCell& c : cells)
        text += c.course + u',' + c.other + u',' + c.lock + u',';
    return text;
}

std::optional<QList<TimetableCell>> parseTimetable(const QString& payload, int periods, int days) {
    const std::optional<QStringList> parts = items(payload);
    // The count is computed in qsizetype so the product cannot overflow int; 2 periods × 3 days
    // make 6 cells, which need exactly 18 items.
    const qsizetype count = qsizetype(periods) * days;
    if (!parts || periods < 0 || days < 0 || parts->size() != 3 * count || !locksValid(*parts, count))
        return std::nullopt;
    return cellsOf(*parts, count);
}

QString swapStatusWord(SwapStatus status) { return statusWord(int(status)); }

std::optional<SwapStatus> parseSwapStatus(const QString& word) {
    for (int i = 0; i < StatusCount; ++i)
        if (statusWord(i) == word)
            return SwapStatus(i);
    return std::nullopt;
}

QString swapStatusPayload(const QList<SwapStatus>& statuses) {
    QString text;
    for (SwapStatus s : statuses)
        text += swapStatusWord(s) + u',';
    return text;
}

std::optional<SwapCandidates> parseSwapCandidates(const QString& payload, int periods, int days) {
    const std::optional<QStringList> parts = items(payload);
    const qsizetype count = qsizetype(periods) * days;
    // Four items per slot: for 2 × 3, items 0–17 are the six cells and items 18–23 are the six
    // rating words, taken by mid(3 * count) without checking them against the nine.
    if (!parts || periods < 0 || days < 0 || parts->size() != 4 * count || !locksValid(*parts, count))
        return std::nullopt;
    return SwapCandidates{cellsOf(*parts, count), parts->mid(3 * count)};
}

} // namespace orv::net
