/*
 * Text helpers shared by editors and messages: number text normalised from full-width forms,
 * timetable headings, a class's grade, a busy teacher's slot text, and a message list cut to one
 * screen. Each works only on its arguments.
 */
#include "core/TextRoutines.h"
#include "core/SlotMarkers.h"
#include "platform/Characters.h"
#include "platform/NameBreaks.h"

namespace orv {

QString ToHalfWidth(const QString& text) {
    QString s = text;
    // U+FF10 to U+FF19 are the full-width digits, so 0xFF10 + d becomes '0' + d. U+FF08 and U+FF09
    // are the full-width brackets.
    for (int d = 0; d < 10; ++d)
        s.replace(QChar(char16_t(0xFF10 + d)), QChar(char16_t(u'0' + d)));
    s.replace(QChar(char16_t(0xFF08)), QChar(u'('));
    s.replace(QChar(char16_t(0xFF09)), QChar(u')'));
    return s;
}

QString NumberText(const QString& text) { return ToHalfWidth(TrimBlanks(text)); }

std::optional<int> WholeNumber(const QString& text, int low, int high) {
    bool ok = false;
    const int n = NumberText(text).toInt(&ok);
    if (!ok || n < low || n > high)
        return std::nullopt;
    return n;
}

QString TimetableHeading(const QString& schoolName, const QString& name, const QString& title) {
    return namesSideBySide({schoolName, name, title});
}

QString ShownHeading(const QString& schoolName, const QString& name, const QString& title) {
    return namesApart({schoolName, name, title});
}

QString GradeOfClass(const QString& className) {
    // Character positions are 1-based: position 2 is character 1, position 12
    // character 11; a character beyond the basic plane counts once.
    const QList<qsizetype> bounds = characterBounds(className);
    // i runs from 1 to 11 and skips character 0, so a name that starts with "(" has no grade. For
    // "初一(2)班", i = 2 finds the bracket and the grade is "初一".
    for (qsizetype i = 1; i <= 11 && i + 1 < bounds.size(); ++i)
        if (bounds[i + 1] - bounds[i] == 1 && className[bounds[i]] == QLatin1Char('('))
            return className.left(bounds[i]);
    return QString();
}

QString TeacherSlotLesson(const QString& cls, const QString& course) {
    // A blank or empty class means the teacher's own empty lesson, so no class or course is named.
    if (cls.trimmed().isEmpty())
        return QStringLiteral("上") + SlotMarkers::kEmptyLessonCourse;
    return QStringLiteral("在") + cls + QStringLiteral("上") + course + QStringLiteral("课");
}

QStringList screenfulOf(const QStringList& lines, int shown) {
    QStringList out = lines.mid(0, shown);
    if (lines.size() > shown)
        out << QStringLiteral("……另有%1个问题。").arg(lines.size() - shown);
    return out;
}

} // namespace orv
