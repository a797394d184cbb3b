#pragma once
#include <QString>

namespace orv::ServerText {
inline const QString Welcome = QStringLiteral("欢迎使用orvanevidezi客户端！");
inline const QString UnknownTeacher = QStringLiteral("该老师不存在！请重新输入！");

// Payloads of the `Err` refusal.
inline const QString NotRecognised = QStringLiteral("无法识别的请求！");
inline const QString BadFields = QStringLiteral("请求格式不对！");
inline const QString LoginFirst = QStringLiteral("请先登录！");
inline const QString Failed = QStringLiteral("服务器处理请求失败！");
inline const QString ServerFull = QStringLiteral("服务器连接已满，请稍后再试！");
// A connection put out because its log-in did not come in time, while the server has room.
inline const QString LoginTooLate = QStringLiteral("登录超时，服务器已断开连接，请重新连接！");
inline const QString NoSuchClass = QStringLiteral("班级不存在！");
inline const QString NotTaught = QStringLiteral("该老师在此班没有这门课！");

inline const QString Placed = QStringLiteral("排课成功！");
inline const QString RulesRefuse = QStringLiteral("不符合约束条件！");
inline const QString SlotTaken = QStringLiteral("位置被别人抢走了！");
inline const QString CellLocked = QStringLiteral("这一节已被锁定，不能排课！");
inline const QString ChooseTeacher = QStringLiteral("请选择教师！");
inline const QString ChooseClass = QStringLiteral("请选择班级！");
inline const QString ChooseCourse = QStringLiteral("请选择课程！");
inline const QString AllPlaced = QStringLiteral("这门课已全部排好了！");
inline const QString Deleted = QStringLiteral("删除成功！");
inline const QString DeleteFailed = QStringLiteral("删除失败！");
inline const QString Locked = QStringLiteral("锁定成功！");
inline const QString LockFailed = QStringLiteral("锁定失败！");
inline const QString Swapped = QStringLiteral("对调成功！");
inline const QString SwapFailed = QStringLiteral("对调失败！");
// What follows "对调失败！" where the swap's rating refuses it.
inline const QString ArmedLocked = QStringLiteral("这节课已被锁定，不能参加对调。");
inline const QString TargetLocked = QStringLiteral("这节课已被锁定，不能对调。");
inline const QString EmptyTarget = QStringLiteral("这一节是空课，没有老师。");
inline const QString TeacherBusy = QStringLiteral("老师这一节不空，不能对调。");

// The server window.
inline const QString Caption = QStringLiteral("orvanevidezi服务器");
inline const QString ListCaption = QStringLiteral("客户端连接状态：");
inline const QString StopService = QStringLiteral("停止服务");
inline const QString LoggedIn = QStringLiteral("已登录");
inline const QString Disconnected = QStringLiteral("已断开");
inline const QString CountPanel = QStringLiteral("客户端连接数：");
inline const QString AddressPanel = QStringLiteral("服务器IP：");
inline const QString CannotListen = QStringLiteral("服务器无法启动：");
// The window of a server that could not listen: nothing to stop, no clients.
inline const QString CloseWindow = QStringLiteral("关闭");
inline const QString NotRunning = QStringLiteral("服务器没有运行");
inline const QString PortTaken = QStringLiteral("端口%1已被其他程序占用，可能已有一个服务器在运行。");
} // namespace orv::ServerText
