/*
 * Builds the unsaved swap log as text, newest entry first, taking each entry's time from a clock
 * that tests can replace.
 */
#include "timetable/SwapLog.h"
#include "core/ShownTime.h"
#include "platform/Characters.h"

namespace orv::SwapLog {

std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

QString entry(const QDateTime& when, const QString& pickedLesson, const QString& swapText) {
    const QString picked = withoutLastCharacter(pickedLesson.trimmed());
    return ShownDateTime(when) + QStringLiteral("  ") + picked + swapText;
}

QString prepend(const QString& log, const QString& entry) {
    // The placeholder text is dropped, so the first entry stands alone with its newline.
    return entry + QLatin1Char('\n') + (log == kNoEntries ? QString() : log);
}

} // namespace orv::SwapLog
