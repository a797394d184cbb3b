#include "timetable/SwapLog.h"

namespace orv::SwapLog {

std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

QString entry(const QDateTime& when, const QString& pickedLesson, const QString& swapText) {
    QString picked = pickedLesson.trimmed();
    picked.chop(1);
    return when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral("  ") + picked + swapText;
}

QString prepend(const QString& log, const QString& entry) {
    return entry + QLatin1Char('\n') + (log == kNoEntries ? QString() : log);
}

} // namespace orv::SwapLog
