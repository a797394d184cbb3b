/*
 * Builds a school out of a timetable made first, so the assignments always fit in 6 days of 8
 * periods. pairWeek draws one random week for each pair of classes, and the pair's second class
 * takes that week one cell later. Lesson counts, teachers and free-cell bans are then written from
 * those weeks. With rules, further bans and limits are read off the same weeks, so the built
 * timetable still keeps them. All draws come from one generator seeded by the caller, and every
 * insert is in one transaction.
 */
#include "bench/TightSchool.h"
#include <QStringList>
#include <algorithm>
#include <random>
#include <vector>

namespace orv::bench {

namespace {

constexpr int kDays = 6, kPeriods = 8, kCells = kDays * kPeriods;
constexpr int kFreeCell = -1;

// The full counts sum to 48 and the reduced counts to 40, the cells each kind of week fills.
struct Course { const char* name; int full, reduced; }; // lessons a week: using 48 cells, using 40
const Course kCourses[] = {{"语文", 8, 7}, {"数学", 8, 7}, {"英语", 7, 6}, {"物理", 6, 5}, {"化学", 5, 4},
                           {"生物", 5, 4}, {"历史", 3, 2}, {"体育", 3, 3}, {"地理", 3, 2}};
constexpr int kCourseCount = int(std::size(kCourses));

// A week of courses (kFreeCell where none) in which no course stands in two
// neighbouring cells, the last and the first counting as neighbours: the
// pair's second class takes the week one cell later, so no teacher ever
// has both classes at once.
std::vector<int> pairWeek(bool reduced, std::mt19937& random) {
    for (;;) {
        std::vector<int> left(kCourseCount + 1, 0);
        for (int k = 0; k < kCourseCount; ++k)
            left[size_t(k)] = reduced ? kCourses[k].reduced : kCourses[k].full;
        // A reduced week leaves 48 − 40 = 8 cells free. Free cells may stand side by side, so they
        // skip the neighbour checks.
        left[kCourseCount] = reduced ? kCells - 40 : 0; // the free cells
        std::vector<int> week;
        bool stuck = false;
        for (int s = 0; s < kCells && !stuck; ++s) {
            // The courses that may come next, the ones with most left weighing most.
            std::vector<int> weights(left.size(), 0);
            for (size_t k = 0; k < left.size(); ++k) {
                const int course = k == size_t(kCourseCount) ? kFreeCell : int(k);
                const bool nextToItself = !week.empty() && week.back() == course && course != kFreeCell;
                // The last cell is checked against the first because the second class's shift
                // moves cell 47 to cell 0.
                const bool closesOnItself = s == kCells - 1 && week.front() == course && course != kFreeCell;
                if (left[k] > 0 && !nextToItself && !closesOnItself)
                    weights[k] = left[k] * left[k];
            }
            int total = 0;
            for (int w : weights)
                total += w;
            // When nothing may come next, this week is dropped and the outer loop starts a new
            // one.
            if (total == 0) {
                stuck = true;
                break;
            }
            // The walk skips zero weights. With weights {4,0,9}, total 13 and pick 6, it subtracts
            // 4 and 0 and stops at the third entry with 2 left.
            int pick = int(random() % std::uint32_t(total));
            size_t k = 0;
            while (pick >= weights[k])
                pick -= weights[k++];
            --left[k];
            week.push_back(k == size_t(kCourseCount) ? kFreeCell : int(k));
        }
        if (!stuck)
            return week;
    }
}

} // namespace

void makeTightSchool(JetDb& db, int classCount, bool rules, std::uint32_t seed) {
    std::mt19937 random(seed);
    Transaction tx(db);
    db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values (?,?,?,?,?)",
            {QStringLiteral("紧凑学校%1班").arg(classCount), kDays, 4, 4, 0});
    const auto courseName = [](int k) { return QString::fromUtf8(kCourses[k].name); };

    // week[c][s]: the course of class c at cell s; teacher[c][k]: who teaches course k in class c.
    std::vector<std::vector<int>> week;
    std::vector<std::vector<QString>> teacher;
    QStringList classes;
    for (int c = 0; c < classCount; c += 2) {
        const int pair = c / 2;
        // Odd pairs get reduced 40-cell weeks, even pairs full ones.
        const std::vector<int> base = pairWeek(pair % 2 == 1, random);
        std::vector<QString> names;
        for (int k = 0; k < kCourseCount; ++k)
            names.push_back(QStringLiteral("%1老师%2").arg(courseName(k)).arg(pair + 1));
        // With an odd class count, the last pair has only one class.
        for (int i = 0; i < 2 && c + i < classCount; ++i) {
            std::vector<int> own(kCells);
            for (int s = 0; s < kCells; ++s)
                own[size_t(s)] = base[size_t((s + kCells - i) % kCells)];
            week.push_back(own);
            teacher.push_back(names);
            classes << QStringLiteral("高%1(%2)班").arg(c + i < classCount / 2 ? QStringLiteral("一") : QStringLiteral("二")).arg(c + i + 1);
        }
    }
    for (int c = 0; c < classCount; ++c) {
        db.exec("insert into bjgl (bjm,bzr,riqi) values (?,?,?)", {classes[c], QString(), QString()});
        for (int k = 0; k < kCourseCount; ++k) {
            const int lessons = int(std::count(week[size_t(c)].begin(), week[size_t(c)].end(), k));
            // The two classes of a pair share teacher names, so each teacher is inserted once,
            // with the pair's first class.
            if (c % 2 == 0)
                db.exec("insert into jsgl (jsm,xb,riqi) values (?,?,?)", {teacher[size_t(c)][size_t(k)], QStringLiteral("男"), QString()});
            db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,?)",
                    {teacher[size_t(c)][size_t(k)], classes[c], courseName(k), lessons});
        }
    }
    // Every course of a class that uses 40 cells is banned at the other 8.
    for (int c = 0; c < classCount; ++c)
        for (int s = 0; s < kCells; ++s)
            if (week[size_t(c)][size_t(s)] == kFreeCell)
                for (int k = 0; k < kCourseCount; ++k)
                    db.exec("insert into xztj (bjm,xq,jc,kcm) values (?,?,?,?)",
                            {classes[c], s / kPeriods + 1, s % kPeriods + 1, courseName(k)});
    if (rules) {
        for (int c = 0; c < classCount; ++c) {
            const std::vector<int>& w = week[size_t(c)];
            // Time bans where the timetable leaves the course out.
            for (int n = 0; n < 12; ++n) {
                // The ban goes in only where the cell holds another course, so a class gets at
                // most 12 bans, none on a placed lesson. Cell s is day s / 8 + 1, period s % 8 +
                // 1: s = 13 gives day 2, period 6.
                const int s = int(random() % kCells), k = int(random() % kCourseCount);
                if (w[size_t(s)] != k && w[size_t(s)] != kFreeCell)
                    db.exec("insert into xztj (bjm,xq,jc,kcm) values (?,?,?,?)",
                            {classes[c], s / kPeriods + 1, s % kPeriods + 1, courseName(k)});
            }
            // One pair of courses that never share a day here.
            for (int a = 0, added = 0; a < kCourseCount && !added; ++a)
                for (int b = a + 1; b < kCourseCount && !added; ++b) {
                    // apart stays true only if no day holds both a and b. A qualifying pair is
                    // taken on even odds, so a class gets at most one exclusion.
                    bool apart = true;
                    for (int d = 0; d < kDays && apart; ++d) {
                        const auto first = w.begin() + d * kPeriods, last = first + kPeriods;
                        apart = std::find(first, last, a) == last || std::find(first, last, b) == last;
                    }
                    if (apart && random() % 2 == 0) {
                        db.exec("insert into xztjhc (bjm,kcm,kcm1) values (?,?,?)", {classes[c], courseName(a), courseName(b)});
                        added = 1;
                    }
                }
        }
        // Daily limits at the timetable's maxima for every other teacher.
        for (int c = 0; c < classCount; c += 2)
            for (int k = (c / 2) % 2; k < kCourseCount; k += 2) {
                // k starts at the pair's parity and steps by 2: pair 0 limits courses 0, 2, 4, 6,
                // 8. most is the busiest day over both classes, mostInClass the busiest day in one
                // class.
                int most = 0, mostInClass = 0;
                for (int d = 0; d < kDays; ++d) {
                    int all = 0;
                    for (int i = 0; i < 2 && c + i < classCount; ++i) {
                        const auto first = week[size_t(c + i)].begin() + d * kPeriods;
                        const int here = int(std::count(first, first + kPeriods, k));
                        all += here;
                        mostInClass = std::max(mostInClass, here);
                    }
                    most = std::max(most, all);
                }
                db.exec("insert into xztjjs (jsm,bjm,kss) values (?,'班级不限',?)", {teacher[size_t(c)][size_t(k)], most});
                db.exec("insert into xztjjs (jsm,bjm,kss) values (?,'同一个班',?)", {teacher[size_t(c)][size_t(k)], mostInClass});
            }
    }
    tx.commit();
}

} // namespace orv::bench
