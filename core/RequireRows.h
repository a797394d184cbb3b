#pragma once
#include "platform/JetDb.h"
#include <QString>

namespace orv {

// The fixed answers of the main menu when a window needs data that is not there yet.
namespace GuardText {
inline const QString notScheduledView = QStringLiteral("还没有排过课，排好课后才能查看！");
inline const QString notScheduledAdjust = QStringLiteral("还没有排过课，排好课后才能调整！");
inline const QString noAssignmentsView = QStringLiteral("还没有任课信息，填好任课信息后才能查看！");
inline const QString noAssignmentsSchedule = QStringLiteral("还没有任课信息，填好任课信息后才能排课！");
inline const QString noSchoolSettings = QStringLiteral("还没有填学校信息！");
// Begins with one blank, as the server's guard always said it.
inline const QString serverNotReady = QStringLiteral(" 不能启动服务器，因为数据还没准备好。请先点自动排课，准备数据！");
} // namespace GuardText

// True when `table` (one of the lasting tables) has a row; otherwise shows
// `message` (information icon, title "orvane") and returns false. A database
// failure is shown with its own text and also returns false.
bool RequireRows(JetDb& db, const QString& table, const QString& message);
// The same on the database in use.
bool RequireRows(const QString& table, const QString& message);

// True when `table` (one of the lasting tables) has at least one row.
bool HasRows(JetDb& db, const QString& table);

} // namespace orv
