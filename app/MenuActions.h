#pragma once
#include <QString>

namespace orv {
class orvane;

// What the items of the main menu do beyond opening a window.
namespace MenuActions {
// Opens a window beside the main window when `table` has rows; otherwise
// answers with `message`.
void openGuarded(const QString& table, const QString& message, const QString& window);
// 手动预排: needs assignments; opens the scheduling window and, when the school
// settings are missing, says so and opens their editor over it.
void startScheduling();
// 启动服务器: needs a timetable; opens the server window.
void startServer();
// 课表导出 (export = true) and 课表导入: the database-copy window in its mode.
void openDatabaseCopy(orvane& w, bool exportMode);
// The help page `page` (a file name) shipped in the program folder's help folder.
QString helpPagePath(const QString& page);
// Opens a help page in the desktop's browser; where none opens it, says
// where the page is, so it can be read elsewhere.
void openHelpPage(const QString& page);
QString helpNotOpenedText(const QString& path);
// 关于orvane: the About box, modal.
void showAbout(orvane& w);
} // namespace MenuActions

} // namespace orv
