#include "core/SchoolValues.h"
#include "core/SchoolLimits.h"
#include "core/TextRoutines.h"
#include <cmath>

namespace orv::SchoolValues {

LessonCount readLessonCount(const QString& text) {
    const QString t = ToHalfWidth(text.trimmed());
    if (t.isEmpty())
        return {};
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return {LessonCount::NotANumber};
    if (v == 0)
        return {LessonCount::Zero, 0};
    if (v >= 1 && v <= SchoolLimits::kMaxLessonsPerWeek && v == std::floor(v))
        return {LessonCount::Count, int(v)};
    return {LessonCount::OutOfRange};
}

bool nameFits(const QString& name) { return name.size() <= SchoolLimits::kMaxNameLength; }

QString longNameText(const QString& name) {
    return QStringLiteral("名称“%1”太长：班级、教师、年级和课程的名称最多%2个字符，无法保存。")
        .arg(shortened(name))
        .arg(SchoolLimits::kMaxNameLength);
}

QString shortened(const QString& text, int length) {
    if (text.size() <= length)
        return text;
    // A character outside the basic plane is kept whole or left out whole.
    const int keep = text.at(length - 1).isHighSurrogate() ? length - 1 : length;
    return text.left(keep) + QStringLiteral("…");
}

} // namespace orv::SchoolValues
