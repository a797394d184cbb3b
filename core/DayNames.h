#pragma once
#include <QString>

// How the program names a day and a period of the week, in one place for
// every window, message and list, the network client included (which takes
// this header alone).
namespace orv {

// The heading of a day column: 1..7 give 一..日; a day past the seventh (a
// week may run to 14 days) goes by its number, "第8天", so it is never read
// as a day of the first week; anything else nothing.
inline QString WeekdayName(int day) {
    static const char16_t* names[] = {u"一", u"二", u"三", u"四", u"五", u"六", u"日"};
    if (day < 1 || day > 14)
        return QString();
    if (day > 7)
        return QStringLiteral("第%1天").arg(day);
    return QString::fromUtf16(names[day - 1]);
}

// A day as every window writes it: "星期一" to "星期日", then "第8天" (a day
// outside the week by its number, "星期15").
inline QString DayName(int day) {
    if (day > 7 && day <= 14)
        return WeekdayName(day);
    const QString name = WeekdayName(day);
    return QStringLiteral("星期") + (name.isEmpty() ? QString::number(day) : name);
}

// A period of the week and the words around it, as a message says them:
// `words` holds %1 where the period stands, written whole with what follows
// ("第%1节设为" gives "星期一第1节设为").
inline QString SlotSaying(int day, const QString& period, const QString& words) { return DayName(day) + words.arg(period); }
inline QString SlotSaying(int day, int period, const QString& words) { return SlotSaying(day, QString::number(period), words); }

// A period of the week as messages name it: "星期一第1节".
inline QString SlotName(int day, int period) { return SlotSaying(day, period, QStringLiteral("第%1节")); }

} // namespace orv
