#pragma once
#include <QString>

// How the program names a day and a period of the week, in one place for
// every window, message and list, the network client included (which takes
// this header alone).
namespace orv {

// The heading of a day column: 1..7 and 8..14 give 一..日; anything else nothing.
inline QString WeekdayName(int day) {
    static const char16_t* names[] = {u"一", u"二", u"三", u"四", u"五", u"六", u"日"};
    if (day < 1 || day > 14)
        return QString();
    return QString::fromUtf16(names[(day - 1) % 7]);
}

// A day as every window writes it, "星期一" (a day outside the week by its number).
inline QString DayName(int day) {
    const QString name = WeekdayName(day);
    return QStringLiteral("星期") + (name.isEmpty() ? QString::number(day) : name);
}

// A period of the week as messages name it: "星期一第1节".
inline QString SlotName(int day, int period) {
    return DayName(day) + QStringLiteral("第") + QString::number(period) + QStringLiteral("节");
}

} // namespace orv
