#include "exchange/ImportedTimetable.h"
#include "core/ClerkMarks.h"
#include "core/ListDeletes.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "exchange/AssignmentImport.h"
#include "exchange/GradeCourses.h"
#include "exchange/ImportMessages.h"
#include "exchange/KeptNameList.h"
#include "exchange/LessonsLeft.h"
#include "platform/JetDb.h"
#include "platform/TextCompare.h"
#include "timetable/AssignmentTeacherChange.h"
#include "timetable/TeacherHandover.h"
#include <QHash>
#include <QSet>
#include <algorithm>

namespace orv::ImportedTimetable {

namespace {

// A class row holding a teacher's lesson (not free, not an empty lesson).
const QString kLesson = QStringLiteral("jsm is not null and jsm not in (" ORV_FREE_SLOT_SQL ",' ')");

bool hasTimetable(JetDb& db) { return db.tableExists(QStringLiteral("bjkb")) && db.tableExists(QStringLiteral("jskb")); }

bool holdsLessons(JetDb& db) {
    return hasTimetable(db) && db.scalar(QStringLiteral("select 1 from bjkb where ") + kLesson).isValid();
}

// A class's course that passes from the teachers who leave it to its one new teacher.
using Handover = AssignmentTeacherChange::PairChange;

struct TeachersOfPair {
    QString cls, course;
    QStringList teachers;
    QSet<QString> keys;
};
QHash<QString, TeachersOfPair> teachersOfPairs(const ImportRows& rows, QStringList* order = nullptr) {
    QHash<QString, TeachersOfPair> out;
    for (const ImportRow& a : rows) {
        const QString key = heldKey({a.bjm, a.kcm});
        auto it = out.find(key);
        if (it == out.end()) {
            it = out.insert(key, {a.bjm, a.kcm, {}, {}});
            if (order)
                *order << key;
        }
        if (!it->keys.contains(textKey(a.jsm))) {
            it->keys.insert(textKey(a.jsm));
            it->teachers << a.jsm;
        }
    }
    return out;
}

// Where exactly one teacher takes a course the others leave; with several
// new teachers nobody can tell whose the lessons are, so they wait.
QList<Handover> handovers(const ImportRows& before, const ImportRows& rows) {
    QStringList order;
    const QHash<QString, TeachersOfPair> held = teachersOfPairs(before), now = teachersOfPairs(rows, &order);
    QList<Handover> out;
    for (const QString& key : order) {
        const auto was = held.find(key);
        if (was == held.end())
            continue;
        const TeachersOfPair& is = now[key];
        QStringList takers, givers;
        for (const QString& t : is.teachers)
            if (!was->keys.contains(textKey(t)))
                takers << t;
        for (const QString& t : was->teachers)
            if (!is.keys.contains(textKey(t)))
                givers << t;
        if (takers.size() == 1 && !givers.isEmpty())
            out.append({was->cls, was->course, takers[0], givers});
    }
    return out;
}

// The names a list or its timetable holds that `kept` does not.
QStringList namesGone(JetDb& db, const QString& list, const QString& timetable, const QString& column, const QStringList& kept) {
    QSet<QString> seen;
    for (const QString& k : kept)
        seen.insert(textKey(k));
    QStringList out;
    for (const QString& table : {list, timetable}) {
        if (!db.tableExists(table))
            continue;
        const Recordset rs = db.query(QStringLiteral("select distinct %1 from %2 where %1 is not null").arg(column, table));
        for (const QString& name : rs.columnTexts()) {
            const QString key = textKey(name);
            if (key.isEmpty() || name == SlotMarkers::kFree || seen.contains(key))
                continue;
            seen.insert(key);
            out << name;
        }
    }
    return out;
}

struct Lesson {
    QString cls, teacher, course;
    int day = 0, period = 0;
    QString slot() const { return heldKey({cls, day, period, course}); }
};
std::vector<Lesson> lessonsOf(JetDb& db) {
    std::vector<Lesson> out;
    const Recordset rs = db.query(QStringLiteral("select bjm,jsm,kcm,xq,jc from bjkb where ") + kLesson + QStringLiteral(" order by xq,jc,rowid"));
    for (const QVariantList& r : rs.rows())
        out.push_back({r[0].toString(), r[1].toString(), r[2].toString(), r[3].toInt(), r[4].toInt()});
    return out;
}

// How many rows of each class `sql` counts (its columns: the class, the
// count), keyed as the database tells names apart.
QHash<QString, int> countsByClass(JetDb& db, const QString& sql) {
    QHash<QString, int> out;
    const Recordset rs = db.query(sql);
    for (const QVariantList& r : rs.rows())
        out[textKey(r.value(0).toString())] += r.value(1).toInt();
    return out;
}

// The classes the import takes off the lists: those `bjgl` or the timetable
// hold that `rows` do not name, each with what of it goes along. The counts
// of every class are read at once, however many go.
QStringList classesGoneLines(JetDb& db, const ImportRows& rows) {
    const QStringList gone = namesGone(db, QStringLiteral("bjgl"), QStringLiteral("bjkb"), QStringLiteral("bjm"),
                                       distinctInOrder(rows, &ImportRow::bjm));
    if (gone.isEmpty())
        return {};
    const QHash<QString, int> assigned =
        countsByClass(db, QStringLiteral("select bjm, count(*) from rkqk where bjm is not null group by bjm"));
    const QHash<QString, int> placed =
        hasTimetable(db) ? countsByClass(db, QStringLiteral("select bjm, count(*) from bjkb where ") + kLesson
                                                 + QStringLiteral(" and bjm is not null group by bjm"))
                         : QHash<QString, int>();
    QStringList out;
    for (const QString& cls : gone) {
        QStringList uses;
        if (const int n = assigned.value(textKey(cls)))
            uses << QStringLiteral("%1条任课信息").arg(n);
        if (const int n = placed.value(textKey(cls)))
            uses << QStringLiteral("在课表中已排%1节课").arg(n);
        out << (uses.isEmpty() ? cls : QStringLiteral("%1（%2）").arg(cls, uses.join(QStringLiteral("、"))));
    }
    return out;
}

// The grades of the classes the file assigns without listing them: a count
// the import writes for such a grade is new to the clerk, so it is named.
QStringList gradesOfUnlistedClasses(JetDb& db) {
    QSet<QString> listed;
    if (db.tableExists(QStringLiteral("bjgl")))
        for (const QString& cls : db.query(QStringLiteral("select bjm from bjgl")).columnTexts())
            listed.insert(textKey(cls));
    QStringList out;
    for (const ImportRow& a : heldAssignments(db))
        if (!listed.contains(textKey(a.bjm)) && !out.contains(GradeOfClass(a.bjm)))
            out << GradeOfClass(a.bjm);
    return out;
}

// The counts the import writes that the clerk is told of: each rewritten
// one, and each new one of a grade of unlisted classes.
QStringList countsToName(const QList<ClerkMarks::Difference>& changes, const QStringList& unlistedGrades) {
    QStringList out = countsRewritten(changes);
    for (const ClerkMarks::Difference& d : changes)
        if (d.kind == ClerkMarks::Kind::CourseCount && !d.lost && !out.contains(d.name)
            && std::any_of(unlistedGrades.cbegin(), unlistedGrades.cend(),
                           [&](const QString& g) { return d.name.startsWith(g + QStringLiteral("的")); }))
            out << d.name;
    return out;
}

} // namespace

std::optional<QString> beforeReplace(JetDb& db, const ImportRows& before, const ImportRows& rows) {
    // Before the first lesson stands there is nothing to hand over, and what
    // names a class or teacher stays as the import always left it.
    if (!holdsLessons(db))
        return {};
    const QList<Handover> changes = handovers(before, rows);
    // Read before the first hand-over parts what goes whole.
    const AssignmentTeacherChange::WholeCombined whole = AssignmentTeacherChange::wholeCombined(db, changes);
    for (const Handover& h : changes)
        if (auto refusal = AssignmentTeacherChange::handOver(db, h.cls, h.course, h.teacher, h.givers, whole).refusal)
            return refusal;
    for (const QString& cls : namesGone(db, QStringLiteral("bjgl"), QStringLiteral("bjkb"), QStringLiteral("bjm"),
                                        distinctInOrder(rows, &ImportRow::bjm)))
        ListDeletes::removeClassUses(db, cls);
    for (const QString& teacher : namesGone(db, QStringLiteral("jsgl"), QStringLiteral("jskb"), QStringLiteral("jsm"),
                                            teachersKept(db, before, rows)))
        ListDeletes::removeTeacherUses(db, teacher);
    return {};
}

void afterReplace(JetDb& db) {
    if (!hasTimetable(db))
        return;
    QHash<QString, int> given; // heldKey of class, teacher, course
    const Recordset assignments = db.query(QStringLiteral("select bjm,jsm,kcm,kss from rkqk order by Id"));
    for (const QVariantList& r : assignments.rows())
        given[heldKey({r[0], r[1], r[2]})] += std::max(r[3].toInt(), 0);
    QHash<QString, int> placed;
    const Recordset standing =
        db.query(QStringLiteral("select bjm,jsm,kcm,count(*) from bjkb where ") + kLesson + QStringLiteral(" group by bjm,jsm,kcm"));
    for (const QVariantList& r : standing.rows()) {
        const QString key = heldKey({r[0], r[1], r[2]});
        const int stands = r[3].toInt(), gives = given.value(key);
        if (stands > gives)
            ListDeletes::freeSurplus(db, {r[1], r[0], r[2]}, stands - gives);
        placed[key] += std::min(stands, gives);
    }
    QHash<QString, int> waiting;
    for (auto it = given.cbegin(); it != given.cend(); ++it)
        waiting.insert(it.key(), std::max(*it - placed.value(it.key()), 0));
    writeLessonsLeft(db, waiting);
}

namespace {

QString timetableQuestion(JetDb& db, const ImportRows& rows, const std::function<void()>& write) {
    QStringList lines;
    QHash<QString, const Handover*> handed; // heldKey of class and course
    const QList<Handover> changes = handovers(heldAssignments(db), rows);
    const AssignmentTeacherChange::WholeCombined whole = AssignmentTeacherChange::wholeCombined(db, changes);
    for (const Handover& h : changes) {
        lines << AssignmentTeacherChange::note(db, h.cls, h.course, h.teacher, h.givers, whole);
        handed.insert(heldKey({h.cls, h.course}), &h);
    }
    // A lesson the hand-over's note names as waiting is named once.
    const auto namedWaiting = [&](const Lesson& l) {
        const Handover* h = handed.value(heldKey({l.cls, l.course}));
        return h && h->givers.contains(l.teacher) && !whole.contains(TeacherSlotKey(l.teacher, l.day, l.period))
               && !AssignmentTeacherChange::busyWith(db, h->teacher, l.day, l.period).isEmpty();
    };
    const std::vector<Lesson> held = lessonsOf(db);
    QHash<QString, QString> teacherAfter; // slot -> the teacher of the course there
    const QStringList unlistedGrades = gradesOfUnlistedClasses(db);
    QStringList lost, counts; // counts: the grades' weekly counts the import writes that are named
    QSet<QString> carried;
    {
        Transaction trial(db);
        const ClerkMarks marks = ClerkMarks::read(db);
        const QList<CombinedLesson> combinedBefore = CombinedLessons(db);
        write();
        for (const Lesson& l : lessonsOf(db))
            teacherAfter.insert(l.slot(), l.teacher);
        const QList<ClerkMarks::Difference> changes = marks.changesTo(ClerkMarks::read(db));
        for (const ClerkMarks::Difference& d : changes)
            if (d.lost)
                lost << d.name;
        counts = countsToName(changes, unlistedGrades);
        // A combined class that stands with its classes at its slot under its new teacher is kept.
        QSet<QString> combinedAfter;
        for (const CombinedLesson& l : CombinedLessons(db))
            combinedAfter.insert(TeacherSlotKey(l.classes.join(QChar(0)), l.day, l.period));
        for (const CombinedLesson& l : combinedBefore)
            if (combinedAfter.contains(TeacherSlotKey(l.classes.join(QChar(0)), l.day, l.period)))
                carried.insert(CombinedClassName(l));
    }
    QStringList order;
    QHash<QString, QStringList> slotsOf;
    for (const Lesson& l : held) {
        if (const auto after = teacherAfter.constFind(l.slot()); after != teacherAfter.cend()) {
            if (textKey(*after) != textKey(l.teacher)) // its lock goes with it
                carried.insert(LessonLockName(l.cls, l.day, l.period, l.teacher, l.course));
            continue;
        }
        if (namedWaiting(l))
            continue;
        const QString key = QStringLiteral("%1%2（%3）").arg(l.cls, l.course, l.teacher);
        if (!slotsOf.contains(key))
            order << key;
        slotsOf[key] << SlotName(l.day, l.period);
    }
    for (const QString& key : order)
        lines << QStringLiteral("%1%2的课从课表中取下。").arg(key, slotsOf[key].join(QStringLiteral("、")));
    const QString told = lines.join(u'\n');
    QStringList marks;
    for (const QString& name : lost)
        if (!told.contains(name) && !carried.contains(name))
            marks << name;
    QStringList parts;
    if (!lines.isEmpty())
        parts << QStringLiteral("导入后课表中已排的课随任课信息改动：\n") + told;
    if (!marks.isEmpty())
        parts << QStringLiteral("导入后下边%1项不再保留：\n").arg(marks.size()) + marks.join(u'\n');
    if (!counts.isEmpty())
        parts << countsAfterLines(counts);
    return parts.join(u'\n');
}

} // namespace

QString question(JetDb& db, const ImportRows& rows, const std::function<void()>& write) {
    QStringList parts;
    if (const QStringList gone = classesGoneLines(db, rows); !gone.isEmpty())
        parts << QStringLiteral("导入后下边%1个班级不再保留：\n").arg(gone.size()) + gone.join(u'\n');
    // Before the first lesson stands the import only fills the lists, as it always has.
    if (holdsLessons(db))
        parts << timetableQuestion(db, rows, write);
    parts.removeAll(QString());
    if (parts.isEmpty())
        return {};
    return parts.join(u'\n') + QStringLiteral("\n是否导入？");
}

int lessonsWaiting(JetDb& db) {
    if (!holdsLessons(db))
        return 0;
    return db.scalar(QStringLiteral("select ifnull(sum(kss),0) from rktmp")).toInt();
}

} // namespace orv::ImportedTimetable
