/*
 * Answers the adjust windows' timetable questions by refilling the scratch table cxjg from bjkb
 * (class rows) or jskb (teacher rows). It then reads back the distinct class or teacher names of
 * cxjg, sorted with the PINYIN collation. rebuild drops, recreates and fills cxjg inside one
 * Transaction, so each question replaces the previous answer completely. DayPartPeriods turns a
 * part-of-day word into a period range using the week shape read at the last class load. Text
 * searches match with LIKE through containsPattern. ReadQueryComboValues supplies the teacher and
 * course lists for the option boxes.
 */
#include "adjust/ConflictQueries.h"
#include "core/SlotMarkers.h"

namespace orv {

// Example with swkss=4, xwkss=3, wskss=2: 上午 gives {1,4,4}, 下午 {5,7,3}, 晚上 {8,9,2} and 全天 {1,9,9}.
// Surrounding spaces are trimmed first.
DayPart DayPartPeriods(const QString& part, const LoadedShapeValues& s) {
    const QString p = part.trimmed();
    if (p == QStringLiteral("上午"))
        return {1, s.swkss, s.swkss};
    if (p == QStringLiteral("下午"))
        return {s.swkss + 1, s.swkss + s.xwkss, s.xwkss};
    if (p == QStringLiteral("晚上"))
        return {s.swkss + s.xwkss + 1, s.swkss + s.xwkss + s.wskss, s.wskss};
    if (p == QStringLiteral("全天"))
        return {1, s.swkss + s.xwkss + s.wskss, s.swkss + s.xwkss + s.wskss};
    return {};
}

namespace ConflictQueries {

namespace {

// '%' + text + '%', with the text's own '%', '_' and '\' taken literally.
QString containsPattern(const QString& text) {
    QString t = text.trimmed();
    // Backslashes must be doubled before % and _ are escaped; otherwise the escapes just added
    // would be doubled too. Example: "5%_a\b" becomes "%5\%\_a\\b%".
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    t.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

// Drops and makes `cxjg`, fills it with `fill`, all or nothing.
template <class Fill> void rebuild(JetDb& db, Fill fill) {
    Transaction tx(db);
    db.exec(QStringLiteral("Drop table cxjg"));
    // The column order here matters: courseAtPeriod copies bjkb rows with select *, which fills
    // these seven columns by position.
    db.exec(QStringLiteral("create table cxjg (jsm text ,bjm text ,xq short,jc short,kcm text,rom short,zt short);"));
    fill();
    tx.commit();
}

QStringList names(JetDb& db, const char* column) {
    const QString c = QString::fromLatin1(column);
    // Grouping gives one row per name; the column is pasted into the statement, and only "bjm" and
    // "jsm" are passed in.
    return db.query(QStringLiteral("select %1 from cxjg group by %1 order by %1 collate PINYIN").arg(c)).columnTexts();
}

} // namespace

QStringList resultClasses(JetDb& db) { return names(db, "bjm"); }
QStringList resultTeachers(JetDb& db) { return names(db, "jsm"); }

QStringList courseAtPeriod(JetDb& db, const QString& course, int period) {
    rebuild(db, [&] {
        // Copies whole rows, so cxjg keeps the matching lessons' teacher, course and period as
        // well as the class.
        db.exec(QStringLiteral("insert into cxjg select * from bjkb where kcm=? and jc=? order by rowid"), {course, period});
    });
    return resultClasses(db);
}

QStringList courseAtLeast(JetDb& db, const QString& course, int n) {
    rebuild(db, [&] {
        // count(kcm) counts the class's lessons of that course on one day, e.g. n=2 finds every
        // class-day with the course doubled; order by min(rowid) keeps the table's order among
        // groups.
        db.exec(QStringLiteral("insert into cxjg (bjm, xq) select bjm, xq from bjkb where kcm=?"
                               " group by bjm, xq having count(kcm)>=? order by min(rowid)"),
                {course, n});
    });
    return resultClasses(db);
}

QStringList teacherMoreThan(JetDb& db, int n) {
    rebuild(db, [&] {
        // Free cells are excluded by their marker, and count(kcm) skips rows whose course is null,
        // so only occupied cells count towards n.
        db.exec(QStringLiteral("insert into cxjg (jsm, xq) select jsm, xq from jskb where bjm<>" ORV_FREE_SLOT_SQL
                               " group by jsm, xq having count(kcm)>? order by min(rowid)"),
                {n});
    });
    return resultTeachers(db);
}

QStringList teacherFreePart(JetDb& db, const DayPart& part) {
    rebuild(db, [&] {
        // A teacher-day qualifies when its free rows inside first..last number exactly part.count,
        // e.g. all 4 periods of a 4-period morning.
        db.exec(QStringLiteral("insert into cxjg (jsm, xq) select jsm, xq from jskb where bjm=" ORV_FREE_SLOT_SQL " and jc>=? and jc<=?"
                               " group by jsm, xq having count(kcm)=? order by min(rowid)"),
                {part.first, part.last, part.count});
    });
    return resultTeachers(db);
}

QStringList classCourseInPart(JetDb& db, int day, const DayPart& part, const QString& course) {
    rebuild(db, [&] {
        // Only class rows on the given day and inside the part are kept; the course text may
        // appear anywhere in kcm.
        db.exec(QStringLiteral("insert into cxjg (bjm, xq) select bjm, xq from bjkb where jc>=? and jc<=?"
                               " and kcm like ? escape '\\' and xq=? order by rowid"),
                {part.first, part.last, containsPattern(course), day});
    });
    return resultClasses(db);
}

QStringList teacherLessonsInPart(JetDb& db, const QString& teacher, int day, const DayPart& part) {
    rebuild(db, [&] {
        // More columns are filled here than in the other questions, so the result keeps each
        // lesson's period and course; ORV_TEACHER_LESSON_SQL limits the rows to teachers' lessons.
        db.exec(QStringLiteral("insert into cxjg (bjm, xq, jc, jsm, kcm) select bjm, xq, jc, jsm, kcm from bjkb"
                               " where xq=? and jsm like ? escape '\\' and jc>=? and jc<=?"
                               " and " ORV_TEACHER_LESSON_SQL("jsm") " order by rowid"),
                {day, containsPattern(teacher), part.first, part.last});
    });
    return resultTeachers(db);
}

} // namespace ConflictQueries

QueryComboValues ReadQueryComboValues(JetDb& db) {
    // Only lessons a teacher gives: a free cell's marker, an empty lesson's
    // blank teacher and its course are no teacher or course to ask about.
    QueryComboValues v;
    v.teachers = db.query(QStringLiteral("select distinct jsm from bjkb where " ORV_TEACHER_LESSON_SQL("jsm")
                                         " and trim(jsm)<>'' order by jsm collate PINYIN"))
                     .columnTexts();
    // ifnull turns a null course into '' so the trim test drops it along with blank courses.
    v.courses = db.query(QStringLiteral("select distinct kcm from bjkb where " ORV_TEACHER_LESSON_SQL("jsm")
                                        " and trim(ifnull(kcm,''))<>'' order by kcm collate PINYIN"))
                    .columnTexts();
    return v;
}

} // namespace orv
