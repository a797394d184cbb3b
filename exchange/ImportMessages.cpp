/*
 * Builds the messages a clerk sees around an import. Failures and successes are shown through
 * Prompt, and a second helper finds the grade course counts an import rewrites, from the
 * differences in the clerk's marks, and heads them for the import's question.
 */
#include "exchange/ImportMessages.h"
#include "platform/Prompt.h"
#include <QSet>

namespace orv {

void showImportFailure(const ImportFailure& f) {
    if (f.noData)
        Prompt::message(f.text);
    else
        Prompt::message(f.text, PromptIcon::Information, QStringLiteral("orvane"));
}

void showImportSuccess(int classes, int assignments, int lessons, int waiting, const QString& ruleBreaks) {
    // With waiting 3 the tail reads "，3节课待排"; with 0 or less nothing is added.
    const QString left = waiting > 0 ? QStringLiteral("，%1节课待排").arg(waiting) : QString();
    Prompt::message(QStringLiteral("排课信息导入成功！共%1个班、%2条任课、%3节课%4。").arg(classes).arg(assignments).arg(lessons).arg(left)
                        + ruleBreaks,
                    PromptIcon::Information, QStringLiteral("orvane"));
}

QStringList countsRewritten(const QList<ClerkMarks::Difference>& changes) {
    // A count's name is its grade and course, "课时", then the count.
    const auto gradeCourse = [](const QString& name) { return name.left(name.lastIndexOf(QStringLiteral("课时"))); };
    // The first pass collects each grade and course whose old count is lost. The second keeps only
    // the new counts that replace one, so a count new to its grade is skipped.
    QSet<QString> dropped;
    for (const ClerkMarks::Difference& d : changes)
        if (d.kind == ClerkMarks::Kind::CourseCount && d.lost)
            dropped.insert(gradeCourse(d.name));
    QStringList out;
    for (const ClerkMarks::Difference& d : changes)
        if (d.kind == ClerkMarks::Kind::CourseCount && !d.lost && dropped.contains(gradeCourse(d.name)))
            out << d.name;
    return out;
}

QString countsAfterLines(const QStringList& counts) {
    return counts.isEmpty() ? QString() : QStringLiteral("导入后的年级课时：\n") + counts.join(u'\n');
}

} // namespace orv
