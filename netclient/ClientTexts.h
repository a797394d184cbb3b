/*
 * Every text the client shows, as shared inline QString constants grouped by the window that uses
 * them. Some are whole messages, some are pieces joined with names at run time, and a few carry a
 * %1 that QString::arg fills. Several also act as keys: the reply receiver compares a server
 * payload with them to decide what to draw again, so those must equal the server's words exactly.
 */
#pragma once
#include <QString>

// The client program's own texts.
namespace orv::ClientText {
// The title of every inform box; inform also clips the box's text to MaxShownText characters
// first.
inline const QString Product = QStringLiteral("orvane");

// The connect dialog.
inline const QString DialogCaption = QStringLiteral("连接服务器");
inline const QString UserLabel = QStringLiteral("管理员ID：");
inline const QString AddressLabel = QStringLiteral("服务器IP：");
inline const QString Connect = QStringLiteral("连接");
inline const QString Cancel = QStringLiteral("取消");
inline const QString EnterName = QStringLiteral("请输入用户名！");
// NameRefusal returns this when the trimmed name has more than MaxName (16) characters, counted as
// code points.
inline const QString NameTooLong = QStringLiteral("您输入的用户名过长！");
inline const QString NameWithComma = QStringLiteral("用户名不能含有逗号！");
inline const QString EnterAddress = QStringLiteral("请输入服务器IP！");
// Both length texts are checked against the trimmed address in UTF-16 units: above MaxAddress (15)
// gives this one, below MinAddress (7) the next.
inline const QString AddressTooLong = QStringLiteral("您输入的IP地址过长！");
inline const QString AddressTooShort = QStringLiteral("您输入的IP地址过短！");
// While an attempt runs: where it connects, and the button that stops it.
inline const QString ConnectingTo = QStringLiteral("正在连接服务器%1…");
// Replaces Cancel on CmdCancel while showState holds a non-empty state; pressing it then gives up
// the attempt instead of closing the dialog.
inline const QString GiveUp = QStringLiteral("放弃");
// Followed by the address and the reason.
inline const QString CannotConnect = QStringLiteral("无法连接服务器%1：%2");
// Carries a %1 placeholder, which arg must fill before the text is shown, or the box shows it
// literally.
inline const QString NoAnswer = QStringLiteral("服务器%1没有应答，请确认服务器已经启动！");

// The client window.
inline const QString Caption = QStringLiteral("orvanevidezi客户端");
inline const QString CaptionAfterClose = QStringLiteral("orvanevidezi客户端v1.0");
inline const QString Waiting = QStringLiteral("服务器连接状态：等待连接");
inline const QString Connecting = QStringLiteral("服务器连接状态：正在连接…");
inline const QString Connected = QStringLiteral("服务器连接状态：连接成功。");
inline const QString ConnectFailed = QStringLiteral("服务器连接状态：连接失败。");
inline const QString Disconnected = QStringLiteral("服务器连接状态：断开。");
inline const QString NoOperator = QStringLiteral("当前没有操作员");
inline const QString Operator = QStringLiteral("当前操作员：");
inline const QString Hint = QStringLiteral("首先启动服务器端，然后输入学校老师的姓名和服务端IP。");
inline const QString SystemMenu = QStringLiteral("系统");
inline const QString HelpMenu = QStringLiteral("帮助");
inline const QString About = QStringLiteral("关于");
inline const QString Exit = QStringLiteral("退出");
inline const QString ExitSystem = QStringLiteral("退出系统");
inline const QString ConfirmExit = QStringLiteral("是否要退出程序？");
inline const QString NotConnected = QStringLiteral("还没有连接数据库，不能发送请求！");
inline const QString UnknownTeacher = QStringLiteral("该老师不存在！请重新输入！");
// clnmain::onMalformed shows this text and nothing else.
inline const QString TooFast = QStringLiteral("请慢点，上个数据正在返回！");

// Frames and list view.
inline const QString AllClasses = QStringLiteral("全校班级");
inline const QString Teachers = QStringLiteral("老师");
inline const QString Classes = QStringLiteral("班级");
inline const QString Timetable = QStringLiteral("课程表");
inline const QString TeacherColumn = QStringLiteral("教师名");
inline const QString CourseColumn = QStringLiteral("课程名");
inline const QString LeftColumn = QStringLiteral("剩余课时");
inline const QString TeachersOf = QStringLiteral("的老师");
inline const QString ClassTimetableOf = QStringLiteral("的班级课程表");
inline const QString ClassesOf = QStringLiteral("的班级");
inline const QString In = QStringLiteral("在");
inline const QString CoursesOf = QStringLiteral("的课程");
inline const QString PersonalTimetable = QStringLiteral("的个人课程表");
// TeacherIn and AllCoursesPlaced frame the class name: onRemaining shows teacher + TeacherIn +
// class + AllCoursesPlaced when the remaining list comes back empty.
inline const QString TeacherIn = QStringLiteral("老师在");
inline const QString AllCoursesPlaced = QStringLiteral("课程全安排好了！");
inline const QString AllLessonsPlaced = QStringLiteral("的课全部排好了！");

// Senders.
inline const QString ChooseClass = QStringLiteral("请选择班级！");
inline const QString ChooseTeacher = QStringLiteral("请选择老师！");
inline const QString ChooseTeacherFormal = QStringLiteral("请选择教师！");
inline const QString ChooseCourse = QStringLiteral("请选择课程！");
inline const QString SchoolInfo = QStringLiteral("学校信息");
inline const QString AllClassesField = QStringLiteral("hqbjm");

// Changing lessons.
inline const QString Placed = QStringLiteral("排课成功！");
// onResult compares a Place reply's payload with Placed and SlotTaken by exact equality, and only
// these two make it reload the class and clear the lesson list, so both must match the server's
// words character for character.
inline const QString SlotTaken = QStringLiteral("位置被别人抢走了！");
// After Deleted, Locked, Swapped or Placed, onResult also redraws the side grids; any other
// payload is only shown.
inline const QString Deleted = QStringLiteral("删除成功！");
inline const QString Locked = QStringLiteral("锁定成功！");
inline const QString Swapped = QStringLiteral("对调成功！");
// After the class and the period (SlotName) of a free cell the clerk locked.
inline const QString CellLocked = QStringLiteral("已被锁定，不能排课！");
inline const QString GridTip = QStringLiteral("请先选择老师名和课程名再按住CTRL单击！");
inline const QString At = QStringLiteral("在");
inline const QString On = QStringLiteral("上");
inline const QString LessonEnd = QStringLiteral("课！");
inline const QString ArmedLocked = QStringLiteral("这节课被锁定,不能对调！");
inline const QString Delete = QStringLiteral("删除");
inline const QString Lock = QStringLiteral("锁定");
inline const QString AskDelete = QStringLiteral("是否真的删除");
inline const QString AskLock = QStringLiteral("是否真的锁定");
inline const QString TeachersLesson = QStringLiteral("老师的");
inline const QString LessonQuestionEnd = QStringLiteral("课？");
} // namespace orv::ClientText
