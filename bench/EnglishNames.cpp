#include "bench/EnglishNames.h"
#include "core/SlotMarkers.h"
#include <functional>
#include <iterator>

namespace orv::bench {

namespace {

const QStringList kEnglishCourses = {
    "Mathematics", "Communicative English", "Physical Education", "History", "Information Technology",
    "Chemistry",   "Biology",              "Geography",          "Music",   "Fine Arts",
    "Politics",    "Chinese Language",     "Physics",            "Class Meeting",
};

// Every table and column that holds the names of one kind.
struct NameColumn {
    const char* table;
    const char* column;
};
const NameColumn kEnglishCourseColumns[] = {{"kcgl", "kcm"}, {"rkqk", "kcm"}, {"rktmp", "kcm"}, {"bjkb", "kcm"},
                                 {"jskb", "kcm"}, {"xztj", "kcm"}, {"xztjhc", "kcm"}, {"xztjhc", "kcm1"},
                                 {"cxjg", "kcm"}, {"cdxz", "kcm"}};
const NameColumn kEnglishTeacherColumns[] = {{"jsgl", "jsm"}, {"rkqk", "jsm"}, {"rktmp", "jsm"}, {"bjkb", "jsm"},
                                  {"jskb", "jsm"}, {"xztj", "jsm"}, {"xztjjs", "jsm"}, {"cxjg", "jsm"},
                                  {"cdxz", "jsm"}};

void renameAll(JetDb& db, const QStringList& names, const NameColumn* columns, size_t count,
            const std::function<QString(int)>& english) {
    for (int i = 0; i < names.size(); ++i)
        for (size_t c = 0; c < count; ++c)
            db.exec(QStringLiteral("update %1 set %2=? where %2=?")
                        .arg(QString::fromLatin1(columns[c].table), QString::fromLatin1(columns[c].column)),
                    {english(i), names[i]});
}

} // namespace

void giveEnglishNames(JetDb& db) {
    Transaction tx(db);
    const QStringList markers = {SlotMarkers::kFree, SlotMarkers::kBlankCourse, SlotMarkers::kEmptyLessonCourse};
    QStringList courses;
    for (const QString& c : db.query(QStringLiteral("select distinct kcm from kcgl union select distinct kcm from "
                                                    "rkqk order by 1"))
                                .columnTexts())
        if (!markers.contains(c) && !c.trimmed().isEmpty())
            courses << c;
    renameAll(db, courses, kEnglishCourseColumns, std::size(kEnglishCourseColumns), [](int i) {
        return i < kEnglishCourses.size() ? kEnglishCourses[i] : kEnglishCourses[i % kEnglishCourses.size()] + QString::number(i);
    });
    const QStringList teachers =
        db.query(QStringLiteral("select distinct jsm from rkqk where jsm<>'null' and jsm<>' ' order by 1")).columnTexts();
    renameAll(db, teachers, kEnglishTeacherColumns, std::size(kEnglishTeacherColumns),
           [](int i) { return QStringLiteral("Margaret Anderson %1").arg(i + 1); });
    tx.commit();
}

} // namespace orv::bench
