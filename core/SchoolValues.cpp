#include "core/SchoolValues.h"
#include "core/SchoolLimits.h"
#include "core/TextRoutines.h"
#include "platform/Characters.h"
#include <cmath>

namespace orv::SchoolValues {

LessonCount readLessonCount(const QString& text) {
    const QString t = NumberText(text);
    if (t.isEmpty())
        return {};
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return {LessonCount::NotANumber};
    // A count is written out: "1e1" is no way to write ten lessons.
    if (t.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return {LessonCount::OutOfRange};
    if (v == 0)
        return {LessonCount::Zero, 0};
    if (v >= 1 && v <= SchoolLimits::kMaxLessonsPerWeek && v == std::floor(v))
        return {LessonCount::Count, int(v)};
    return {LessonCount::OutOfRange};
}

bool nameFits(const QString& name) {
    // Characters, not UTF-16 units: a character outside the basic plane counts once.
    return name.size() <= SchoolLimits::kMaxNameLength || name.toUcs4().size() <= SchoolLimits::kMaxNameLength;
}

QString longNameText(const QString& name) {
    return QStringLiteral("名称“%1”太长：班级、教师、年级和课程的名称最多%2个字符，无法保存。")
        .arg(shortened(name), QString::number(SchoolLimits::kMaxNameLength));
}

QString tooManyText(const QString& name, const QString& what, int limit) {
    return QStringLiteral("“%1”超出了允许的%2（最多%3），无法保存。").arg(shortened(name), what, QString::number(limit));
}

QString shortened(const QString& text, int length) {
    // Whole characters: one outside the basic plane is kept whole or left out whole.
    const QString start = firstCharacters(text, length);
    return start.size() == text.size() ? text : start + QStringLiteral("…");
}

} // namespace orv::SchoolValues
