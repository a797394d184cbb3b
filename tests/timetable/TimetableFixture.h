#pragma once
// A small school for the swap engine's tests: two days of five periods, the
// class 一(1)班 with a lesson of every kind the judging tells apart, and two
// other classes that keep its teachers busy.
#include "core/SlotMarkers.h"
#include "tests/scheduling/SchedulingFixture.h"

namespace orv::test {

inline const QString C1 = QStringLiteral("一(1)班");
inline const QString C2 = QStringLiteral("一(2)班");
inline const QString C3 = QStringLiteral("一(3)班");

struct TimetableFixture : SchedulingFixture {
    TimetableFixture() : SchedulingFixture(2, 5) {
        struct A { const char* jsm; QString bjm; const char* kcm; int kss; };
        const A rows[] = {{"张", C1, "语文", 2}, {"李", C1, "数学", 1}, {"赵", C1, "音乐", 1}, {"王", C1, "英语", 1},
                          {"钱", C1, "体育", 1}, {"孙", C1, "美术", 1}, {"李", C2, "数学", 1}, {"张", C2, "语文", 2},
                          {"钱", C3, "体育", 1}, {"张", C3, "语文", 1}};
        for (const A& a : rows)
            assign(a.jsm, a.bjm, a.kcm, a.kss);
        // The lists name every class and teacher the timetable holds (assign lists them).
        prepare();
        // 一(1)班: day 1 张 语文, 张 语文, 李 数学, 赵 音乐 (locked), 王 英语;
        // day 2 钱 体育, free, free, an empty lesson, 孙 美术.
        put(C1, "张", "语文", 1, 1);
        put(C1, "张", "语文", 1, 2);
        put(C1, "李", "数学", 1, 3);
        put(C1, "赵", "音乐", 1, 4, true);
        put(C1, "王", "英语", 1, 5);
        put(C1, "钱", "体育", 2, 1);
        db.exec("update bjkb set jsm=' ', kcm='空课' where bjm=? and xq=2 and jc=4", {C1});
        put(C1, "孙", "美术", 2, 5);
        // The teachers elsewhere: 李 and 钱 at 星期一 1, 张 at 星期一 5, 星期二 1 and 星期二 3.
        put(C2, "李", "数学", 1, 1);
        put(C2, "张", "语文", 1, 5);
        put(C2, "张", "语文", 2, 3);
        put(C3, "钱", "体育", 1, 1);
        put(C3, "张", "语文", 2, 1);
    }

    // Class lessons without their teacher row, and teacher rows naming a class without its lesson.
    int mirrorMismatches() {
        return db.scalar("select count(*) from bjkb b where b.jsm<>'null' and b.jsm<>' ' and not exists"
                         " (select 1 from jskb j where j.jsm=b.jsm and j.xq=b.xq and j.jc=b.jc and j.bjm=b.bjm"
                         " and j.kcm=b.kcm)").toInt()
               + db.scalar("select count(*) from jskb j where j.bjm<>'null' and not exists"
                           " (select 1 from bjkb b where b.jsm=j.jsm and b.xq=j.xq and b.jc=j.jc and b.bjm=j.bjm"
                           " and b.kcm=j.kcm)").toInt();
    }
};

} // namespace orv::test
