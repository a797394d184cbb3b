#pragma once

namespace orv {
// Registers the report windows: 班级课表, 教师课表, 班级教师表, 教师班级表, 任课统计表,
// 总课程表 and the two walls 各班课表 and 个人课表.
void registerReportWindows();
}
