#pragma once
#include "platform/JetDb.h"
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>

namespace orv::bench {

// What kind of rules a generated school carries.
enum class Rules {
    Few,  // a couple of bans, one same-day exclusion and limits for everyone
    None, // no rule at all
    Many, // about 80 bans per class, limits for a third of the teachers, a few exclusions
};

struct SchoolPlan {
    int classes = 30;
    int days = 5; // of 8 periods
    Rules rules = Rules::Few;
    int bansPerClass = 80; // with Rules::Many
    // The first class's 语文 taught by two teachers, as schools split a course.
    bool sharedCourse = false;
    // Class names padded to this many characters (0: as short as "7年级(1)班").
    int classNameLength = 0;
    // Shaped like a real school: 12 courses a grade of 1 to 8 lessons, each
    // teacher with 2 to 4 classes of a course, and with Rules::Many the last
    // three periods of the sixth day banned to every course of every class
    // (counted in bansPerClass).
    bool realShape = false;
};

// Fills an empty database (every lasting table present) with a generated
// school: three grades of 8, 9 and 10 courses (37 lessons a class), teachers
// with 12 to 20 lessons a week, and the plan's rules. The same plan always
// gives the same school.
void makeSchool(JetDb& db, const SchoolPlan& plan);
inline void makeSchool(JetDb& db, int classes) { makeSchool(db, SchoolPlan{classes}); }

// The tables made in an empty database file, the school generated and
// scheduled by the automatic scheduler with the seed given.
void makeScheduledSchool(JetDb& db, const SchoolPlan& plan, std::uint32_t seed = 12345);
inline void makeScheduledSchool(JetDb& db, int classes, std::uint32_t seed = 12345) {
    makeScheduledSchool(db, SchoolPlan{classes}, seed);
}
// A scheduled school (makeScheduledSchool) in school.mdb of a temporary
// folder of its own, open, with its classes in the order they came into rktmp.
struct ScheduledSchoolFile {
    explicit ScheduledSchoolFile(int classCount, std::uint32_t seed = 12345);
    QTemporaryDir dir;
    QString path;
    JetDb db;
    QStringList classes;
};

// The frame of a benchmark program: inside a QCoreApplication, `body` runs
// on a fresh ScheduledSchoolFile and answers the exit code; a database
// error is printed under the program's name and gives 1.
int runOnScheduledSchool(int argc, char** argv, const char* program, int classCount, std::uint32_t seed,
                         const std::function<int(ScheduledSchoolFile&)>& body);

// Every row of a query as text, fields joined by "/" (an empty text reads
// back as NULL, also shown empty): tables compared before and after.
QStringList queryRows(JetDb& db, const QString& sql);

// A scheduled school in pk.mdb of `folder`, which becomes the program folder,
// with the school's database in use.
void useScheduledSchool(const QString& folder, const SchoolPlan& plan);
inline void useScheduledSchool(const QString& folder, int classes) { useScheduledSchool(folder, SchoolPlan{classes}); }
} // namespace orv::bench
