#pragma once
#include <QString>

namespace orv::net {

// Why a client's swap or delete would part a combined class (one teacher's lesson of
// several classes at one slot), in one wording for the server's answer after
// "对调失败！" and the client's own word before it sends. `classes` names them
// parted by "、", as a teacher's timetable shows them.
inline QString CombinedArmedRefusal(const QString& classes) {
    return QStringLiteral("这节课是") + classes + QStringLiteral("的合班课，只能各班一起调到都空着的一节，不能拆开调动。");
}
inline QString CombinedTargetRefusal(const QString& classes) {
    return QStringLiteral("对调的那节课是") + classes + QStringLiteral("的合班课，不能拆开对调。");
}
// After "删除失败！": a teacher's client deletes one class's lesson, and the
// question it asked named that class alone.
inline QString CombinedDeleteRefusal(const QString& classes) {
    return QStringLiteral("这节课是") + classes + QStringLiteral("的合班课，不能只删除其中一个班的这节课。");
}

} // namespace orv::net
