#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

namespace orv::SwapLog {

// The adjustment windows' swap log: newest entry first, never saved.
inline const QString kNoEntries = QStringLiteral("还没有调课记录！");

// Where the log takes the time of an entry (tests fix it).
extern std::function<QDateTime()> clock;

// One entry: the time as "yyyy-MM-dd hh:mm:ss", two blanks, the picked
// lesson without its closing "。" and the swap's own text.
QString entry(const QDateTime& when, const QString& pickedLesson, const QString& swapText);

// The log with the entry put first; the first entry replaces kNoEntries.
QString prepend(const QString& log, const QString& entry);

} // namespace orv::SwapLog
