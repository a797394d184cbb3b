/*
 * Generates a test school in a database and can also schedule it, for the benchmark programs.
 * makeSchool writes everything in one transaction: the school record, each grade's courses,
 * teachers from one of two assignment schemes, classes, teaching rows and the plan's rules. The
 * assignment and the many-rules path draw from fixed-seed generators, so one plan always gives the
 * same rows. makeScheduledSchool creates missing tables first and runs the automatic scheduler
 * with a seed afterwards. ScheduledSchoolFile, runOnScheduledSchool and useScheduledSchool wrap
 * that in a freshly emptied database file.
 */
#include "bench/BenchSchool.h"
#include "core/Schema.h"
#include "core/Session.h"
#include "platform/DbError.h"
#include <QCoreApplication>
#include <QFile>
#include "scheduling/SchedulerRun.h"
#include <QStringList>
#include <cstdio>
#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace orv::bench {
namespace {

// A course's weekly lessons in one grade; the course name is UTF-8 text, converted where it is
// written.
struct Hours { const char* course; int perWeek; };

// The real-shape hours have 12 courses a grade, 40 weekly lessons in grade 0 and 38 in grades 1
// and 2; higher grade numbers repeat by grade % 3.
std::vector<Hours> realGradeHours(int grade) {
    switch (grade % 3) {
    case 0: return {{"语文", 8}, {"数学", 7}, {"英语", 6}, {"物理", 4}, {"化学", 3}, {"生物", 2}, {"政治", 2},
                    {"历史", 2}, {"地理", 1}, {"体育", 3}, {"音乐", 1}, {"美术", 1}};
    case 1: return {{"语文", 7}, {"数学", 8}, {"英语", 6}, {"物理", 3}, {"化学", 3}, {"生物", 2}, {"政治", 1},
                    {"历史", 2}, {"地理", 2}, {"体育", 2}, {"音乐", 1}, {"信息", 1}};
    default: return {{"语文", 6}, {"数学", 6}, {"英语", 5}, {"物理", 4}, {"化学", 4}, {"生物", 3}, {"政治", 2},
                     {"历史", 2}, {"地理", 2}, {"体育", 2}, {"美术", 1}, {"信息", 1}};
    }
}

// The plain hours give 8, 9 and 10 courses in grades 0, 1 and 2, each adding up to 37 lessons;
// grade 0 has no politics or geography, so its classes get no teacher or row for them.
std::vector<Hours> gradeHours(int grade, bool realShape = false) {
    if (realShape)
        return realGradeHours(grade);
    switch (grade % 3) {
    case 0: return {{"语文", 7}, {"数学", 7}, {"英语", 6}, {"物理", 5}, {"化学", 4}, {"生物", 3}, {"历史", 2}, {"体育", 3}};
    case 1: return {{"语文", 7}, {"数学", 7}, {"英语", 6}, {"物理", 4}, {"化学", 3}, {"生物", 3}, {"政治", 2},
                    {"历史", 2}, {"体育", 3}};
    default: return {{"语文", 6}, {"数学", 6}, {"英语", 6}, {"物理", 4}, {"化学", 3}, {"生物", 3}, {"政治", 2},
                     {"历史", 2}, {"地理", 2}, {"体育", 3}};
    }
}

// load is lessons a week; a teacher whose load is set to 0 by a merge keeps no rows and is left
// out of jsgl.
struct Teacher { QString name; QString course; int load = 0; };
// One class's course taught by teachers[teacher] with kss lessons; each becomes a row of rkqk.
struct Row { int teacher; QString cls, course; int kss; };

// Rules of every kind, as a school that bans a lot enters them.
void addManyRules(JetDb& db, const SchoolPlan& plan, const QStringList& classes, const std::vector<int>& gradeOf,
                  const std::vector<Teacher>& teachers) {
    // Fixed seed, so the same plan gets the same bans on every run.
    std::mt19937 random(20261214);
    const auto below = [&](int n) { return int(random() % std::uint32_t(n)); };
    for (int c = 0; c < classes.size(); ++c) {
        const std::vector<Hours> hours = gradeHours(gradeOf[size_t(c)], plan.realShape);
        // Triples of course index, day and period already banned for this class, so no ban is
        // written twice and the loop below counts distinct bans only.
        std::set<std::tuple<int, int, int>> taken;
        // The last third of the sixth day, as schools keep it free of lessons.
        for (int course = 0; plan.realShape && plan.days >= 6 && course < int(hours.size()); ++course)
            for (int jc = 6; jc <= 8; ++jc) {
                // These 36 bans (12 courses × 3 periods) go into taken, so the random bans below
                // only fill up to bansPerClass.
                taken.insert({course, 6, jc});
                db.exec("insert into xztj (bjm,xq,jc,kcm) values (?,?,?,?)",
                        {classes[c], 6, jc, QString::fromUtf8(hours[size_t(course)].course)});
            }
        // Ends only when bansPerClass distinct triples exist, since a repeated draw is dropped;
        // bansPerClass has to stay within courses × days × 9 possible triples. A draw gives period
        // 0 once in 40, else period 1 to 8.
        while (int(taken.size()) < plan.bansPerClass) {
            const int course = below(int(hours.size()));
            // A few bans cover a whole day (period 0).
            const int xq = 1 + below(plan.days), jc = below(40) == 0 ? 0 : 1 + below(8);
            if (taken.insert({course, xq, jc}).second)
                db.exec("insert into xztj (bjm,xq,jc,kcm) values (?,?,?,?)",
                        {classes[c], xq, jc, QString::fromUtf8(hours[size_t(course)].course)});
        }
    }
    // After every class: the same first-period PE and last-period mathematics bans as Rules::Few,
    // for all classes at once.
    db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',0,1,'体育')");
    db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',0,8,'数学')");
    // Each four-character text splits into two course names, 历史 with 政治 and 生物 with 地理, stored as
    // exclusion pairs for all classes.
    for (const char* pair : {"历史政治", "生物地理"})
        db.exec("insert into xztjhc (bjm,kcm,kcm1) values ('所有班',?,?)",
                {QString::fromUtf8(pair).left(2), QString::fromUtf8(pair).mid(2)});
    // QStringList::value gives an empty name where the school has fewer classes than the index.
    db.exec("insert into xztjhc (bjm,kcm,kcm1) values (?,'历史','体育')", {classes.value(0)});
    int limited = 0;
    for (const Teacher& t : teachers) {
        // limited counts only teachers with lessons, because || skips the increment for a load of
        // 0; the 1st, 4th, 7th, ... of them get a limit of 4 a day and 2 a day in one class.
        if (t.load == 0 || limited++ % 3 != 0)
            continue;
        db.exec("insert into xztjjs (jsm,bjm,kss) values (?,'班级不限',4)", {t.name});
        db.exec("insert into xztjjs (jsm,bjm,kss) values (?,'同一个班',2)", {t.name});
    }
    db.exec("insert into xztjjs (jsm,bjm,kss) values ('所有',?,2)", {classes.value(1)});
}

// Each course's classes go to teachers of that course, as many as keep a
// teacher at 20 lessons or fewer.
void assignUpToTwentyLessons(const QStringList& courses, const QStringList& classes, const std::vector<int>& gradeOf,
                             std::vector<Teacher>& teachers, std::vector<Row>& rows) {
    const int classCount = int(classes.size());
    for (const QString& course : courses) {
        // current is the teacher now being filled for this course; it carries across classes and
        // grades, so one teacher can take classes of two grades.
        int current = -1;
        for (int c = 0; c < classCount; ++c)
            for (const Hours& h : gradeHours(gradeOf[size_t(c)]))
                if (course == QString::fromUtf8(h.course)) {
                    // A new teacher starts when this class would take the current one past 20: at
                    // 7 lessons a class the loads go 7, 14, and the third class (21) opens a new
                    // teacher; at 6 lessons a teacher takes three classes, 18.
                    if (current < 0 || teachers[size_t(current)].load + h.perWeek > 20) {
                        // Numbered by the count of teachers so far, so names stay unique across
                        // courses.
                        teachers.push_back({QStringLiteral("%1老师%2").arg(course).arg(teachers.size() + 1), course, 0});
                        current = int(teachers.size()) - 1;
                    }
                    teachers[size_t(current)].load += h.perWeek;
                    rows.push_back({current, classes[c], course, h.perWeek});
                }
    }
    // A teacher left with fewer than 12 lessons takes over another light
    // teacher's classes where the two stay within 20 and share no class.
    const auto shareAClass = [&](size_t a, size_t b) {
        // Compares every pair of rows, so its cost grows with the square of the row count.
        for (const Row& x : rows)
            for (const Row& y : rows)
                if (x.teacher == int(a) && y.teacher == int(b) && x.cls == y.cls)
                    return true;
        return false;
    };
    // Pairs are tried in order and a's load grows before the next b is checked, so one teacher can
    // absorb several while the sum stays within 20. The pair need not share a course: rows keep
    // their course, so the merged teacher may teach two. b is left at 0 and is never paired again.
    for (size_t a = 0; a < teachers.size(); ++a)
        for (size_t b = a + 1; b < teachers.size(); ++b)
            if (teachers[a].load > 0 && teachers[a].load < 12 && teachers[b].load > 0 && teachers[b].load < 12
                && teachers[a].load + teachers[b].load <= 20 && !shareAClass(a, b)) {
                for (Row& r : rows)
                    if (r.teacher == int(b))
                        r.teacher = int(a);
                teachers[a].load += teachers[b].load;
                teachers[b].load = 0;
            }
}

// Each course's classes go to teachers of that course, 2 to 4 classes each
// (fewer than 2 only where the course has one class), no teacher above 20
// lessons unless it takes three classes so that none is left alone.
void assignTwoToFourClasses(const QStringList& courses, const QStringList& classes, const std::vector<int>& gradeOf,
                            std::vector<Teacher>& teachers, std::vector<Row>& rows) {
    // A seed of its own, apart from the bans' generator.
    std::mt19937 random(20261216);
    for (const QString& course : courses) {
        std::vector<std::pair<int, int>> taking; // class, lessons
        for (int c = 0; c < classes.size(); ++c)
            for (const Hours& h : gradeHours(gradeOf[size_t(c)], true))
                if (course == QString::fromUtf8(h.course))
                    taking.push_back({c, h.perWeek});
        // i advances in the inner loop, once for each class given to the new teacher.
        for (size_t i = 0; i < taking.size();) {
            const int remaining = int(taking.size() - i);
            // k is 2 to 4 at random, capped by how many classes of the first class's lessons fit
            // in 20 but never below 2: at 8 lessons 20 / 8 = 2, so k is 2; at 1 lesson the cap is
            // 20 and the draw stands.
            int k = std::min(2 + int(random() % 3u), std::max(2, 20 / taking[i].second));
            // Where exactly one class would be left over, k grows by one if it is 2, or if it is 3
            // and four classes fit in 20, else shrinks by one: with 5 left and k = 4 it becomes 3,
            // leaving 2; with 3 left at 8 lessons k goes from 2 to 3, a load of 24.
            if (remaining <= k)
                k = remaining;
            else if (remaining - k == 1)
                k += k == 2 || (k < 4 && (k + 1) * taking[i].second <= 20) ? 1 : -1;
            teachers.push_back({QStringLiteral("%1老师%2").arg(course).arg(teachers.size() + 1), course, 0});
            for (int n = 0; n < k; ++n, ++i) {
                // The estimate used taking[i]'s lessons at the start, but the load adds each
                // class's own count.
                teachers.back().load += taking[i].second;
                rows.push_back({int(teachers.size()) - 1, classes[taking[i].first], course, taking[i].second});
            }
        }
    }
}

} // namespace

void makeSchool(JetDb& db, const SchoolPlan& plan) {
    const int classCount = plan.classes;
    // Everything below is committed together by the commit at the end.
    Transaction tx(db);
    db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values (?,?,?,?,?)",
            {QStringLiteral("测试学校%1班").arg(classCount), plan.days, 4, 4, 0});
    constexpr int kGrades = 3;
    QStringList classes;
    std::vector<int> gradeOf;
    // Long names as schools give them: the grade and number first, a track after.
    const QString track = QStringLiteral("理科实验强化培优创新拓展特色示范重点衔接国际双语方向");
    for (int i = 0; i < classCount; ++i) {
        // Classes split into three runs of nearly equal size: with 30 classes, 0–9 are grade 0
        // (7年级), 10–19 grade 1 and 20–29 grade 2.
        const int g = i * kGrades / classCount;
        QString name = QStringLiteral("%1年级(%2)班").arg(g + 7).arg(i + 1);
        // Padding comes from the track text doubled (52 characters), so at most 52 characters are
        // added; with classNameLength 20, a 7-character name gets 13.
        if (plan.classNameLength > name.size())
            name += track.repeated(2).left(plan.classNameLength - name.size());
        classes << name;
        gradeOf.push_back(g);
    }
    // Hours go in per grade under 7年级 to 9年级, matching the class names.
    for (int g = 0; g < kGrades; ++g)
        for (const Hours& h : gradeHours(g, plan.realShape))
            db.exec("insert into kcgl (njm,kcm,kss) values (?,?,?)", {QStringLiteral("%1年级").arg(g + 7), QString::fromUtf8(h.course), h.perWeek});

    std::vector<Teacher> teachers;
    std::vector<Row> rows;
    // A course that no grade's hours name gets no teacher; 音乐, 美术 and 信息 are added only in the
    // real shape.
    QStringList courses = {"语文", "数学", "英语", "物理", "化学", "生物", "政治", "历史", "地理", "体育"};
    if (plan.realShape)
        courses << QStringLiteral("音乐") << QStringLiteral("美术") << QStringLiteral("信息");
    if (plan.realShape)
        assignTwoToFourClasses(courses, classes, gradeOf, teachers, rows);
    else
        assignUpToTwentyLessons(courses, classes, gradeOf, teachers, rows);
    // Teachers emptied by a merge (load 0) have no rows left and are not written.
    for (const Teacher& t : teachers)
        if (t.load > 0)
            db.exec("insert into jsgl (jsm,xb,riqi) values (?,?,?)", {t.name, QStringLiteral("女"), QString()});
    for (const QString& cls : classes)
        db.exec("insert into bjgl (bjm,bzr,riqi) values (?,?,?)", {cls, QString(), QString()});
    // The outer loop over classes writes rkqk class by class, in class order.
    for (const QString& cls : classes)
        for (const Row& r : rows) {
            if (r.cls != cls)
                continue;
            // The shared course: a second teacher of the course takes two of its lessons.
            if (plan.sharedCourse && cls == classes.first() && r.course == QStringLiteral("语文")) {
                // teachers.size() + 1 is above every generated number, so the second teacher's
                // name is new; a 语文 of 7 lessons is split 5 and 2.
                const QString second = QStringLiteral("语文老师%1").arg(teachers.size() + 1);
                db.exec("insert into jsgl (jsm,xb,riqi) values (?,?,?)", {second, QStringLiteral("男"), QString()});
                db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,?)",
                        {teachers[size_t(r.teacher)].name, r.cls, r.course, r.kss - 2});
                db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,?)", {second, r.cls, r.course, 2});
                continue;
            }
            db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,?)",
                    {teachers[size_t(r.teacher)].name, r.cls, r.course, r.kss});
        }

    switch (plan.rules) {
    case Rules::None:
        break;
    case Rules::Few:
        // No PE in the first period, no mathematics in the last, no history
        // and politics on one day, daily limits for every teacher.
        db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',0,1,'体育')");
        db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',0,8,'数学')");
        db.exec("insert into xztjhc (bjm,kcm,kcm1) values ('所有班','历史','政治')");
        db.exec("insert into xztjjs (jsm,bjm,kss) values ('所有','班级不限',5)");
        db.exec("insert into xztjjs (jsm,bjm,kss) values ('所有','同一个班',2)");
        break;
    case Rules::Many:
        addManyRules(db, plan, classes, gradeOf, teachers);
        break;
    }
    tx.commit();
}

void makeScheduledSchool(JetDb& db, const SchoolPlan& plan, std::uint32_t seed) {
    Schema::createMissing(db, false);
    makeSchool(db, plan);
    // A default progress object that nothing here reads.
    RunProgress quiet;
    SchedulerRun run(db, quiet);
    run.prepare(seed);
    run.dnpk();
}

namespace {
// Opening for writing creates the file or empties an existing one; the temporary QFile closes it
// at the end of the statement, and the path is returned so JetDb opens a file that exists.
QString emptyFile(const QString& path) {
    QFile(path).open(QIODevice::WriteOnly);
    return path;
}
} // namespace

// Members initialise in declaration order: dir first, so path can name a file inside it, then db
// opens that file after emptyFile creates it.
ScheduledSchoolFile::ScheduledSchoolFile(int classCount, std::uint32_t seed)
    : path(dir.filePath(QStringLiteral("school.mdb"))), db(emptyFile(path)) {
    makeScheduledSchool(db, classCount, seed);
    // Each class once, in the order of its first row in rktmp.
    classes = db.query(QStringLiteral("select bjm from rktmp group by bjm order by min(rowid)")).columnTexts();
}

int runOnScheduledSchool(int argc, char** argv, const char* program, int classCount, std::uint32_t seed,
                         const std::function<int(ScheduledSchoolFile&)>& body) {
    // The application lives for the whole run and outlasts the school, which is destroyed on
    // leaving the try block.
    QCoreApplication app(argc, argv);
    try {
        ScheduledSchoolFile school(classCount, seed);
        return body(school);
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return 1;
    }
}

QStringList queryRows(JetDb& db, const QString& sql) {
    QStringList out;
    const Recordset rs = db.query(sql);
    for (const QVariantList& r : rs.rows()) {
        QStringList row;
        for (const QVariant& v : r)
            row << v.toString();
        // A NULL field gives an empty text, so NULL and an empty text look the same here.
        out << row.join(QLatin1Char('/'));
    }
    return out;
}

void useScheduledSchool(const QString& folder, const SchoolPlan& plan) {
    // The program folder is set before the database file is made inside it.
    Session::setProgramFolder(folder);
    // db is destroyed only on return, so it is still open when useSchoolDatabase runs.
    JetDb db(emptyFile(folder + QStringLiteral("/pk.mdb")));
    makeScheduledSchool(db, plan);
    Session::useSchoolDatabase();
}

} // namespace orv::bench
