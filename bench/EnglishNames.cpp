/*
 * Renames courses, teachers and classes in place, for benchmarks that need wide texts. Each rename
 * is one update per table, over a fixed list of table and column pairs for that kind of name. Each
 * public function runs its renames inside one transaction and commits at the end.
 */
#include "bench/EnglishNames.h"
#include <QHash>
#include <QStringList>

namespace orv::bench {
namespace {

// Built once on first use; keys are course names of the generated schools, values their English
// names.
const QHash<QString, QString>& courseNames() {
    static const QHash<QString, QString> names = {
        {"语文", "Chinese Literature"}, {"数学", "Mathematics"},       {"英语", "Communicative English"},
        {"政治", "Civic Education"},    {"历史", "History"},           {"地理", "Geography"},
        {"生物", "Biology"},            {"体育", "Physical Education"}, {"音乐", "Music"},
        {"美术", "Fine Arts"},          {"信息技术", "Information Technology"},
        {"班会", "Class Meeting"},      {"物理", "Physics"},           {"化学", "Chemistry"},
    };
    return names;
}

// Where the names stand: table and column.
struct Place { const char* table; const char* column; };
// Table and column names are constants formatted into the update text; only the old and new names
// are bound.
constexpr Place kCoursePlaces[] = {{"kcgl", "kcm"}, {"rkqk", "kcm"}, {"rktmp", "kcm"}, {"bjkb", "kcm"},
                                   {"jskb", "kcm"}, {"xztj", "kcm"}, {"xztjhc", "kcm"}, {"xztjhc", "kcm1"},
                                   {"cxjg", "kcm"}, {"cdxz", "kcm"}};
constexpr Place kTeacherPlaces[] = {{"jsgl", "jsm"}, {"rkqk", "jsm"}, {"rktmp", "jsm"}, {"bjkb", "jsm"},
                                    {"jskb", "jsm"}, {"xztj", "jsm"}, {"xztjjs", "jsm"}, {"cxjg", "jsm"},
                                    {"cdxz", "jsm"}, {"bjgl", "bzr"}};
constexpr Place kClassPlaces[] = {{"bjgl", "bjm"},   {"rkqk", "bjm"},   {"rktmp", "bjm"}, {"bjkb", "bjm"},
                                  {"jskb", "bjm"},   {"kktmp", "bjm"},  {"xztj", "bjm"},  {"xztjjs", "bjm"},
                                  {"xztjhc", "bjm"}, {"cxjg", "bjm"},   {"cdxz", "bjm"}};

// Rows holding another value are untouched; a name absent from a table updates nothing there.
void rename(JetDb& db, const Place* begin, const Place* end, const QString& from, const QString& to) {
    for (const Place* p = begin; p != end; ++p)
        db.exec(QStringLiteral("update %1 set %2=? where %2=?").arg(QString::fromLatin1(p->table), QString::fromLatin1(p->column)),
                {to, from});
}

} // namespace

void renameCourse(JetDb& db, const QString& from, const QString& to) {
    Transaction tx(db);
    rename(db, std::begin(kCoursePlaces), std::end(kCoursePlaces), from, to);
    tx.commit();
}

void useEnglishNames(JetDb& db) {
    static const QStringList first = {"Elizabeth", "Christopher", "Alexandra", "Jonathan", "Margaret", "Nathaniel",
                                      "Catherine", "Benjamin",    "Charlotte", "Frederick", "Josephine", "Sebastian"};
    static const QStringList last = {"Thompson", "Williamson", "Richardson", "Montgomery", "Fitzgerald",
                                     "Harrington", "Blackwood", "Kensington", "Whitmore", "Pemberton"};
    Transaction tx(db);
    for (auto it = courseNames().begin(); it != courseNames().end(); ++it)
        rename(db, std::begin(kCoursePlaces), std::end(kCoursePlaces), it.key(), it.value());
    // Only teachers with teaching rows are renamed, in name order, so the same school always gets
    // the same English names.
    const Recordset teachers = db.query(QStringLiteral("select distinct jsm from rkqk order by jsm"));
    int n = 0;
    for (const QVariantList& r : teachers.rows()) {
        // Twelve first names by ten surnames give 120 names: n = 13 gives Christopher Williamson;
        // from n = 120 on, n is appended, as in Elizabeth Thompson120, so the names stay distinct.
        const QString name = first[n % first.size()] + u' ' + last[(n / first.size()) % last.size()]
                             + (n >= first.size() * last.size() ? QString::number(n) : QString());
        rename(db, std::begin(kTeacherPlaces), std::end(kTeacherPlaces), r.value(0).toString(), name);
        ++n;
    }
    tx.commit();
}

void useLongClassNames(JetDb& db) {
    static const QString words = QStringLiteral("国际部中外合作数学物理化学生物信息技术实验班级拔尖创新");
    const int lengths[] = {11, 15, 24, 32};
    // Read before the transaction; a school with fewer than four classes renames only the classes
    // it has.
    const Recordset classes = db.query(QStringLiteral("select bjm from bjgl order by Id"));
    Transaction tx(db);
    for (int i = 0; i < int(std::size(lengths)) && i < classes.recordCount(); ++i) {
        const QString name = classes.rows()[i].value(0).toString();
        // Two characters go to the brackets: a 7-character name with a target of 11 gets 2
        // characters of note; a name already that long is kept.
        const qsizetype extra = lengths[i] - name.size() - 2;
        if (extra > 0)
            rename(db, std::begin(kClassPlaces), std::end(kClassPlaces), name, name + u'(' + words.left(extra) + u')');
    }
    tx.commit();
}

} // namespace orv::bench
