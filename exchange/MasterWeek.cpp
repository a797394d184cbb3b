#include "exchange/MasterWeek.h"
#include "core/WeekChangeText.h"
#include <QStringList>
#include <algorithm>

namespace orv {

namespace {

// "（上午4节、下午3节、晚上1节）", a part without periods left out.
QString parts(const SchoolShape& s) {
    QStringList out;
    for (const auto& [name, count] : {std::pair{u"上午", s.swkss}, {u"下午", s.xwkss}, {u"晚上", s.wskss}})
        if (count > 0)
            out << QStringLiteral("%1%2节").arg(QString::fromUtf16(name)).arg(count);
    return QStringLiteral("（%1）").arg(out.join(u'、'));
}

} // namespace

SchoolShape weekAfterImport(const std::optional<SchoolShape>& before, const LessonCells& cells) {
    int days = 0, periods = 0;
    for (const LessonCell& l : cells) {
        days = std::max(days, l.xq);
        periods = std::max(periods, l.jc);
    }
    SchoolShape after = before.value_or(SchoolShape{});
    after.zskts = days;
    if (!before || before->periodsPerDay() != periods) {
        after.swkss = periods / 2;
        after.xwkss = periods - periods / 2;
        after.wskss = 0;
    }
    return after;
}

QString weekChangeQuestion(const std::optional<SchoolShape>& before, const SchoolShape& after, int lessonsBefore,
                           int lessonsAfter) {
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
    lines << (lessonsBefore == lessonsAfter
                  ? QStringLiteral("课表中的课仍为%1节。").arg(lessonsAfter)
                  : QStringLiteral("课表中的课由%1节%2%3节。")
                        .arg(lessonsBefore)
                        .arg(lessonsAfter < lessonsBefore ? QStringLiteral("减为") : QStringLiteral("增为"))
                        .arg(lessonsAfter));
    lines << QStringLiteral("是否导入？");
    return lines.join(u'\n');
}

QString masterImportDone(int classes, int assignments, int lessons, const SchoolShape& week) {
    return QStringLiteral("总课表导入成功！共%1个班、%2条任课、%3节课，每周%4天、每天%5节。")
        .arg(classes)
        .arg(assignments)
        .arg(lessons)
        .arg(week.days())
        .arg(week.periodsPerDay());
}

} // namespace orv
