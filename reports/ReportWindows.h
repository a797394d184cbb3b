#pragma once

namespace orv {
// Registers the report windows: 班级课表, 教师课表, 班级教师表, 教师班级表, 任课统计表.
void registerReportWindows();
}
