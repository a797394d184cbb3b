/*
 * Decides the school's week after a master-timetable import and words the messages around it.
 * weekAfterImport takes the highest day and period any cell uses and fits the morning, afternoon
 * and evening counts to them through changeAtTheEnd. countLessons counts the cells for the
 * messages. weekChangeQuestion builds the text shown before the import and masterImportDone the
 * text after it, with parts and emptyLessons supplying their pieces.
 */
#include "exchange/MasterWeek.h"
#include "core/SchoolLimits.h"
#include "core/SlotMarkers.h"
#include "core/WeekChangeText.h"
#include <QStringList>
#include <algorithm>
#include <array>

namespace orv {

namespace {

// "（上午4节、下午3节、晚上1节）", a part without periods left out.
QString parts(const SchoolShape& s) {
    QStringList out;
    // Only parts with periods appear; with all three at zero the result is an empty pair of
    // brackets.
    for (const auto& [name, count] : {std::pair{u"上午", s.swkss}, {u"下午", s.xwkss}, {u"晚上", s.wskss}})
        if (count > 0)
            out << QStringLiteral("%1%2节").arg(QString::fromUtf16(name)).arg(count);
    return QStringLiteral("（%1）").arg(out.join(u'、'));
}

// "，另有36节空课" when there are empty lessons.
QString emptyLessons(int empty) {
    return empty > 0 ? QStringLiteral("，另有%1节空课").arg(empty) : QString();
}

// Morning, afternoon and evening changed by `change` periods at the end of the day.
void changeAtTheEnd(SchoolShape& s, int change) {
    const std::array<int*, 3> part{&s.swkss, &s.xwkss, &s.wskss};
    // Periods are removed from the evening first: 4/3/1 with a change of -2 loses the evening's 1,
    // then 1 afternoon period, giving 4/2/0.
    for (int i = 2; i >= 0 && change < 0; --i) {
        const int cut = std::min(*part[i], -change);
        *part[i] -= cut;
        change += cut;
    }
    if (change <= 0)
        return;
    // The last part with periods takes added periods first; when all three are zero, the morning
    // does.
    int last = 2;
    while (last > 0 && *part[last] == 0)
        --last;
    std::vector<int> order;
    // The order runs from that part to the evening, then back toward the morning; for example 1,
    // 2, 0 when only the evening is empty.
    for (int i = last; i < 3; ++i)
        order.push_back(i);
    for (int i = last - 1; i >= 0; --i)
        order.push_back(i);
    for (int i : order) {
        // Each part grows only up to SchoolLimits::kMaxSettingsNumber, and the remainder passes to
        // the next part in the order.
        const int added = std::min(std::max(0, SchoolLimits::kMaxSettingsNumber - *part[i]), change);
        *part[i] += added;
        change -= added;
    }
}

} // namespace

SchoolShape weekAfterImport(const std::optional<SchoolShape>& before, const LessonCells& cells) {
    // The highest day and period come from every cell, including free ones, so a free slot still
    // counts toward the week.
    int days = 0, periods = 0;
    for (const LessonCell& l : cells) {
        days = std::max(days, l.xq);
        periods = std::max(periods, l.jc);
    }
    SchoolShape after = before.value_or(SchoolShape{});
    after.zskts = days;
    // A missing, empty or negative shape gives a fresh split: 7 periods make 3 morning and 4
    // afternoon periods, none in the evening.
    if (!before || before->periodsPerDay() <= 0 || std::min({before->swkss, before->xwkss, before->wskss}) < 0) {
        after.swkss = periods / 2;
        after.xwkss = periods - periods / 2;
        after.wskss = 0;
    } else {
        // Otherwise only the difference is applied, at the end of the day, so the periods that
        // remain keep their part.
        changeAtTheEnd(after, periods - before->periodsPerDay());
    }
    return after;
}

TimetableLessons countLessons(const LessonCells& cells) {
    TimetableLessons n;
    // Free-marker cells count as neither; any other teacher name counts as a lesson.
    for (const LessonCell& l : cells)
        if (l.jsm == SlotMarkers::kEmptyLessonTeacher)
            ++n.empty;
        else if (l.jsm != SlotMarkers::kFree)
            ++n.lessons;
    return n;
}

QString weekChangeQuestion(const std::optional<SchoolShape>& before, const SchoolShape& after, const WeekChange& change,
                           const QString& dropped) {
    // No question is asked when there are no settings to change or the week stays the same.
    if (!before || (before->days() == after.days() && before->periodsPerDay() == after.periodsPerDay()))
        return {};
    QStringList lines;
    lines << QStringLiteral("总课表的一周与学校信息不同，导入后学校信息将改为每周%1天、每天%2节：")
                 .arg(after.days())
                 .arg(after.periodsPerDay());
    if (before->days() != after.days())
        lines << weekChangeLine(QStringLiteral("周上课天数"), QStringLiteral("天"), before->days(), after.days(), 0);
    if (before->periodsPerDay() != after.periodsPerDay())
        lines << weekChangeLine(QStringLiteral("每天课时数"), QStringLiteral("节"), before->periodsPerDay(),
                                after.periodsPerDay(), 0, parts(*before), parts(after));
    if (!dropped.isEmpty())
        lines << dropped;
    if (change.bansMoved > 0)
        lines << QStringLiteral("“尽量不排”中有%1条随所在的课时移动。").arg(change.bansMoved);
    const TimetableLessons& now = change.after;
    // The lesson line says 仍为 when the count is unchanged, and otherwise 减为 or 增为 by direction.
    lines << (change.lessonsBefore == now.lessons
                  ? QStringLiteral("课表中的课仍为%1节%2。").arg(now.lessons).arg(emptyLessons(now.empty))
                  : QStringLiteral("课表中的课由%1节%2%3节%4。")
                        .arg(change.lessonsBefore)
                        .arg(now.lessons < change.lessonsBefore ? QStringLiteral("减为") : QStringLiteral("增为"))
                        .arg(now.lessons)
                        .arg(emptyLessons(now.empty)));
    lines << QStringLiteral("是否导入？");
    return lines.join(u'\n');
}

QString masterImportDone(int classes, int assignments, const TimetableLessons& lessons, int waiting,
                         const SchoolShape& week) {
    const QString left = waiting > 0 ? QStringLiteral("，%1节课待排").arg(waiting) : QString();
    // The two-argument arg fills %4 and %5 at once, so the empty-lesson part and then the waiting
    // part follow the lesson count.
    return QStringLiteral("总课表导入成功！共%1个班、%2条任课、%3节课%4%5，每周%6天、每天%7节。")
        .arg(classes)
        .arg(assignments)
        .arg(lessons.lessons)
        .arg(emptyLessons(lessons.empty), left)
        .arg(week.days())
        .arg(week.periodsPerDay());
}

} // namespace orv
