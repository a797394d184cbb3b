/*
 * Fills an empty database with a generated junior school of three grades, six classes each: a
 * settings row, each grade's weekly course hours, classes, teachers, teaching assignments and
 * three rules. Teachers are created inside the assignment loop, which walks each course over all
 * eighteen classes in order, so the teacher list, each class's head teacher and the class rows all
 * come out of that one pass. Everything is written under one Transaction object and committed
 * after the last rule.
 */
#include "tools/makedb/DemoSchool.h"
#include <QStringList>
#include <vector>

namespace orv::DemoSchool {
namespace {

struct CourseHours { QString course; int perWeek; };

const QStringList kGrades = {"初一", "初二", "初三"};
constexpr int kClassesPerGrade = 6;

// Any grade other than 初一 and 初二 gets the 初三 list. Each list sums to 32 lessons a week, and a
// course missing from a grade's list means that grade has none of it.
std::vector<CourseHours> courseHours(const QString& grade) {
    if (grade == "初一")
        return {{"语文", 6}, {"数学", 6}, {"英语", 5}, {"政治", 2}, {"历史", 2}, {"地理", 2},
                {"生物", 2}, {"体育", 3}, {"音乐", 1}, {"美术", 1}, {"信息技术", 1}, {"班会", 1}};
    if (grade == "初二")
        return {{"语文", 5}, {"数学", 5}, {"英语", 5}, {"物理", 3}, {"政治", 2}, {"历史", 2},
                {"地理", 2}, {"生物", 2}, {"体育", 3}, {"音乐", 1}, {"美术", 1}, {"班会", 1}};
    return {{"语文", 6}, {"数学", 6}, {"英语", 5}, {"物理", 3}, {"化学", 3}, {"政治", 2},
            {"历史", 2}, {"体育", 3}, {"音乐", 1}, {"班会", 1}};
}

// Courses taught by one teacher in two classes; the others are shared out
// by lesson count.
bool isMainCourse(const QString& c) { return c == "语文" || c == "数学" || c == "英语"; }
constexpr int kMinorTeacherLoad = 18;

QString teacherName(int i) {
    static const QStringList surnames = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐",
                                         "孙", "马", "朱", "胡", "郭", "何", "高", "林", "罗", "郑", "梁",
                                         "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹", "彭", "曾", "肖",
                                         "田", "董", "袁", "潘", "于", "蒋", "蔡", "余", "杜", "叶", "程"};
    static const QStringList given = {"丽华", "建国", "秀英", "志强", "海燕", "晓明", "文静", "国庆",
                                      "玉兰", "红梅", "卫东", "春燕", "振华", "淑珍", "立新", "雪梅",
                                      "德明", "桂芳", "永刚", "慧敏", "俊杰", "晓燕", "明辉", "翠英"};
    // Surname and given name advance separately. i=0 takes surname 0 and given name 0, i=1 takes
    // surname 1 and given name 7, and i=44 wraps back to surname 0 but takes given name
    // (308+1)%24=21.
    return surnames[i % surnames.size()] + given[(i * 7 + i / surnames.size()) % given.size()];
}

} // namespace

void fillMasterData(JetDb& db) {
    Transaction tx(db);
    db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values (?,?,?,?,?)", {kName, 5, 4, 3, 1});

    QStringList classes;
    for (const QString& g : kGrades)
        for (int n = 1; n <= kClassesPerGrade; ++n)
            classes << QStringLiteral("%1(%2)班").arg(g).arg(n);

    for (const QString& g : kGrades)
        for (const CourseHours& ch : courseHours(g))
            db.exec("insert into kcgl (njm,kcm,kss) values (?,?,?)", {g, ch.course, ch.perWeek});

    // Assignments: course by course over all classes, a teacher taking two
    // classes of a main course, or minor lessons up to a fixed load.
    struct Assignment { QString teacher, cls, course; int kss; };
    std::vector<Assignment> assignments;
    QStringList teachers;
    QStringList allCourses = {"语文", "数学", "英语", "物理", "化学", "政治", "历史", "地理",
                              "生物", "体育", "音乐", "美术", "信息技术"};
    QMap<QString, QString> headTeacherOf; // class -> its Chinese teacher, who also takes 班会
    for (const QString& course : allCourses) {
        QString current;
        int load = 0, classesTaken = 0;
        for (const QString& cls : classes) {
            const QString grade = cls.left(2);
            int kss = 0;
            for (const CourseHours& ch : courseHours(grade))
                if (ch.course == course)
                    kss = ch.perWeek;
            // A class whose grade lacks the course is skipped without resetting the current
            // teacher, so 物理, which 初一 lacks, gets its first teacher at 初二(1)班.
            if (kss == 0)
                continue;
            // For 体育 at 3 a week, the load reaches 3, 6, ..., 18 over six classes, and a seventh
            // would make 21 > 18. So each 体育 teacher takes six classes, and three teachers cover
            // the school. 语文 gets a new teacher after every second class: nine in all.
            const bool full = isMainCourse(course) ? classesTaken >= 2 : load + kss > kMinorTeacherLoad;
            if (current.isEmpty() || full) {
                // The name index is the number of teachers made so far, so each new teacher, in
                // any course, takes the next index.
                current = teacherName(int(teachers.size()));
                teachers << current;
                load = 0;
                classesTaken = 0;
            }
            assignments.push_back({current, cls, course, kss});
            load += kss;
            ++classesTaken;
            if (course == "语文")
                headTeacherOf[cls] = current;
        }
    }
    // 班会 is not in allCourses. It is added last, one lesson a class, for that class's 语文 teacher,
    // so it comes last in each class's rkqk rows.
    for (const QString& cls : classes)
        assignments.push_back({headTeacherOf[cls], cls, "班会", 1});

    for (const QString& cls : classes)
        db.exec("insert into bjgl (bjm,bzr,riqi) values (?,?,?)", {cls, headTeacherOf[cls], QString()});
    for (int i = 0; i < teachers.size(); ++i)
        db.exec("insert into jsgl (jsm,xb,riqi) values (?,?,?)", {teachers[i], i % 3 == 0 ? "男" : "女", QString()});
    // Assignments in class order, as a clerk enters them.
    for (const QString& cls : classes)
        for (const Assignment& a : assignments)
            if (a.cls == cls)
                db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,?)", {a.teacher, a.cls, a.course, a.kss});

    // A few rules: no PE in the first period, at most five lessons a day for
    // any teacher, history and geography not on the same day.
    db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',0,1,'体育')");
    db.exec("insert into xztjjs (jsm,bjm,kss) values ('所有','班级不限',5)");
    db.exec("insert into xztjhc (bjm,kcm,kcm1) values ('所有班','历史','地理')");
    tx.commit();
}

} // namespace orv::DemoSchool
