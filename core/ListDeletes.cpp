/*
 * Builds the confirmation question for deleting a class, teacher, grade course or assignment, and
 * carries out that delete together with every row that names it. Each question counts uses over
 * the class timetable bjkb, the assignments rkqk and the rule tables, and for a teacher also jskb,
 * the bjgl head roles and the invigilation table; usesQuestion or lessonsQuestion then words the
 * counts. Each remove opens a Transaction and frees the affected lessons through freeLessons.
 * freeLessons resets the bjkb rows and their matching jskb rows and settles each slot. The
 * dependent rows go next, and the list row goes last. Both question and remove skip the cascade
 * when another row of the same list carries the same name.
 */
#include "core/ListDeletes.h"
#include "core/AssignmentLessons.h"
#include "core/FreeRows.h"
#include "core/GradeList.h"
#include "core/NameForms.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "platform/TextCompare.h"
#include <QSet>
#include <functional>
#include <QStringList>

namespace orv::ListDeletes {

namespace {

// A class row holding a teacher's lesson: neither free, nor the class's empty
// lesson (the blank teacher), nor without a teacher.
const QString kLesson = QStringLiteral(ORV_TEACHER_LESSON_SQL("jsm"));

// What a delete takes besides its row, counted.
struct Uses {
    int lessons = 0;
    int assignments = 0;
    QStringList lessonNames;     // a class's or teacher's lessons and assignments, named
    QStringList assignmentNames; // (a grade's course only counts them)
    int rules = 0;
    QStringList heads;   // the classes a teacher heads
    QStringList blocked; // a teacher's blocked periods, as slots
    int invigilations = 0; // cells of the saved invigilation table naming a teacher
    // The name lists are left out of this test because usesQuestion only shows them next to their
    // counts.
    bool any() const {
        return lessons > 0 || assignments > 0 || rules > 0 || !heads.isEmpty() || !blocked.isEmpty() || invigilations > 0;
    }
};

// A table the file lacks counts 0, so a question over such a file simply finds nothing there.
// `where` is spliced into the SQL text, and its values are bound from `params`.
int count(JetDb& db, const QString& table, const QString& where, const QVariantList& params) {
    if (!db.tableExists(table))
        return 0;
    return db.scalar(QStringLiteral("select count(*) from %1 where %2").arg(table, where), params).toInt();
}

// Removes rows of a table the file may lack, or lack the column of.
void drop(JetDb& db, const QString& table, const QString& column, const QVariant& name) {
    if (db.tableExists(table) && db.columns(table).contains(column, Qt::CaseInsensitive))
        db.exec(QStringLiteral("delete from %1 where %2=?").arg(table, column), {name});
}

// An empty list means no row has this Id. question and remove then neither ask nor cascade.
QVariantList rowOf(JetDb& db, const QString& table, const QString& columns, const QVariant& id) {
    const Recordset rs = db.query(QStringLiteral("select %1 from %2 where Id=?").arg(columns, table), {id});
    return rs.isEmpty() ? QVariantList() : rs.row(0);
}

// Another row of the list names the same: the name stays in use.
bool namedTwice(JetDb& db, const QString& table, const QString& where, QVariantList params, const QVariant& id) {
    // The row itself is excluded by Id, so a name used once counts 0 and the cascade goes ahead.
    // `params` is taken by value, so appending the id leaves the caller's list untouched.
    params << id;
    return count(db, table, where + QStringLiteral(" and Id<>?"), params) > 0;
}

// "bjm in (?,?,…)" over the classes (never empty: no class matches nothing).
QString inClasses(const QStringList& classes) {
    // With no classes the condition is the literal 0, which is false in SQL. Every statement built
    // on it then matches no row instead of every row.
    if (classes.isEmpty())
        return QStringLiteral("0");
    // There is one placeholder per class, and bound() supplies the values in the same order; for
    // example, three classes give "bjm in (?,?,?)".
    QStringList marks;
    for (qsizetype i = 0; i < classes.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("bjm in (%1)").arg(marks.join(u','));
}

QVariantList bound(const QStringList& names) {
    QVariantList out;
    for (const QString& n : names)
        out << n;
    return out;
}

// The lessons a delete frees, "星期一第3节" and `who` (fixed SQL over bjkb's
// jsm, bjm and kcm) in week order, and its assignments as `what` words them.
QStringList lessonNames(JetDb& db, const QString& column, const QString& name, const QString& who) {
    QStringList out;
    // Rows are ordered by day and period, with rowid breaking ties. Each entry is SlotName of the
    // day and period followed by the `who` text.
    const Recordset rs = db.query(QStringLiteral("select xq,jc,%1 from bjkb where %2=? and %3 order by xq,jc,rowid")
                                      .arg(who, column, kLesson),
                                  {name});
    for (const QVariantList& r : rs.rows())
        out << SlotName(r[0].toInt(), r[1].toInt()) + r[2].toString();
    return out;
}
QStringList assignmentNames(JetDb& db, const QString& column, const QString& name, const QString& what) {
    // The names are returned in Id order of the assignment rows.
    return db.query(QStringLiteral("select %1 from rkqk where %2=? order by Id").arg(what, column), {name}).columnTexts();
}

Uses classUses(JetDb& db, const QString& cls) {
    Uses u;
    // Only rows holding a teacher's lesson are counted, so free rows and the class's empty lessons
    // never make the question appear.
    u.lessons = count(db, QStringLiteral("bjkb"), QStringLiteral("bjm=? and ") + kLesson, {cls});
    u.assignments = count(db, QStringLiteral("rkqk"), QStringLiteral("bjm=?"), {cls});
    u.lessonNames = lessonNames(db, QStringLiteral("bjm"), cls, QStringLiteral("jsm||'老师的'||ifnull(kcm,'')"));
    u.assignmentNames = assignmentNames(db, QStringLiteral("bjm"), cls,
                                        QStringLiteral("ifnull(jsm,'')||'的'||ifnull(kcm,'')"));
    // The rule count is summed over three rule tables, each filtered on the class column, and a
    // missing table adds 0.
    for (const char* rules : {"xztj", "xztjjs", "xztjhc"})
        u.rules += count(db, QString::fromLatin1(rules), QStringLiteral("bjm=?"), {cls});
    return u;
}

// The saved invigilation table's names, the teacher's taken out.
std::function<QString(const QString&)> invigilatorsWithout(const QString& teacher) {
    // This is the mapping handed to mapInvigilators: a cell naming the teacher becomes an empty
    // string, and any other name comes back as it is.
    return [teacher](const QString& name) { return sameText(name, teacher) ? QString() : name; };
}

Uses teacherUses(JetDb& db, const QString& teacher) {
    Uses u;
    u.lessons = count(db, QStringLiteral("bjkb"), QStringLiteral("jsm=? and ") + kLesson, {teacher});
    u.assignments = count(db, QStringLiteral("rkqk"), QStringLiteral("jsm=?"), {teacher});
    u.lessonNames = lessonNames(db, QStringLiteral("jsm"), teacher, QStringLiteral("bjm||'的'||ifnull(kcm,'')"));
    u.assignmentNames = assignmentNames(db, QStringLiteral("jsm"), teacher,
                                        QStringLiteral("ifnull(bjm,'')||ifnull(kcm,'')"));
    u.rules = count(db, QStringLiteral("xztjjs"), QStringLiteral("jsm=?"), {teacher});
    // The head roles are listed in bjgl Id order for the question's closing part.
    u.heads = db.query(QStringLiteral("select bjm from bjgl where bzr=? order by Id"), {teacher}).columnTexts();
    if (db.tableExists(QStringLiteral("jskb"))) {
        // A jskb row with an empty class name is one of the teacher's blocked periods. The table
        // is checked first because the file may lack it.
        const Recordset blocked = db.query(QStringLiteral("select xq,jc from jskb where jsm=? and bjm='' order by xq,jc"), {teacher});
        for (const QVariantList& r : blocked.rows())
            u.blocked << SlotName(r[0].toInt(), r[1].toInt());
    }
    // The result is stored as the invigilation count. removeTeacherUses passes the same mapping
    // with true.
    u.invigilations = NameForms::mapInvigilators(db, invigilatorsWithout(teacher), false);
    return u;
}

// A grade's course: the lessons and assignments of it in the grade's
// classes, and the rules of the course there.
struct CourseScope {
    QString where;      // over bjm and kcm
    QVariantList params;
    QString exclusions; // xztjhc rows of it
    QVariantList exclusionParams;
};
CourseScope courseScope(JetDb& db, const QString& grade, const QString& course) {
    // The grade is resolved to its class names because every condition of the scope filters on
    // bjm.
    const QStringList classes = NameForms::classesOfGrade(db, grade);
    const QString in = inClasses(classes);
    // The parameter order follows the placeholders: the classes, then the course once for kcm=?,
    // and twice for the exclusion's kcm and kcm1. For example, classes A and B with course X give
    // (A,B,X) and (A,B,X,X).
    return {in + QStringLiteral(" and kcm=?"), bound(classes) << course,
            in + QStringLiteral(" and (kcm=? or kcm1=?)"), bound(classes) << course << course};
}

Uses courseUses(JetDb& db, const CourseScope& s) {
    Uses u;
    u.lessons = count(db, QStringLiteral("bjkb"), s.where + QStringLiteral(" and ") + kLesson, s.params);
    u.assignments = count(db, QStringLiteral("rkqk"), s.where, s.params);
    // The rules are the course's xztj rows plus the xztjhc rows that name the course in either kcm
    // or kcm1.
    u.rules = count(db, QStringLiteral("xztj"), s.where, s.params)
              + count(db, QStringLiteral("xztjhc"), s.exclusions, s.exclusionParams);
    return u;
}

// The first few names in brackets, the rest counted in the unit:
// "（A、B、C、D、E，另有3节）"; nothing without names.
QString fewNamed(const QStringList& names, const QString& unit) {
    // At most five names are shown; for example, eight names show five, and the remaining three
    // are counted with the unit.
    constexpr int kNamed = 5;
    if (names.isEmpty())
        return {};
    QString out = names.mid(0, kNamed).join(QStringLiteral("、"));
    if (names.size() > kNamed)
        out += QStringLiteral("，另有%1%2").arg(QString::number(names.size() - kNamed), unit);
    return QStringLiteral("（") + out + QStringLiteral("）");
}

// The result is empty when nothing is used, so the caller deletes without asking. The parts keep a
// fixed order: lessons; then assignments and rules as one 有 part; then blocked periods,
// invigilations, and last the head-teacher part.
QString usesQuestion(const QString& subject, const Uses& u, const QString& headPart) {
    if (!u.any())
        return {};
    QStringList parts;
    if (u.lessons > 0)
        parts << QStringLiteral("在课表中已排%1节课").arg(u.lessons) + fewNamed(u.lessonNames, QStringLiteral("节"));
    QStringList rows;
    if (u.assignments > 0)
        rows << QStringLiteral("%1条任课信息").arg(u.assignments) + fewNamed(u.assignmentNames, QStringLiteral("条"));
    if (u.rules > 0)
        rows << QStringLiteral("%1条排课规则").arg(u.rules);
    if (!rows.isEmpty())
        parts << QStringLiteral("有") + rows.join(QStringLiteral("、"));
    if (!u.blocked.isEmpty())
        parts << QStringLiteral("有%1节空课（%2）").arg(QString::number(u.blocked.size()), u.blocked.join(QStringLiteral("、")));
    if (u.invigilations > 0)
        parts << QStringLiteral("在监考表中有%1场监考").arg(u.invigilations);
    if (!headPart.isEmpty())
        parts << headPart;
    return subject + parts.join(QStringLiteral("，")) + QStringLiteral("。删除后这些都一并删除。是否继续？");
}

QString lessonsQuestion(const QString& subject, int lessons) {
    // A zero or negative count gives no question. One lesson is worded 这节课, and more than one 这些课.
    if (lessons <= 0)
        return {};
    return subject + QStringLiteral("在课表中已排%1节课，删除后%2也从课表中删除。是否继续？")
                         .arg(QString::number(lessons), lessons == 1 ? QStringLiteral("这节课") : QStringLiteral("这些课"));
}

// An assignment's lessons beyond what its other rows of the same teacher,
// class and course still give it.
struct AssignmentLessons {
    QVariantList triple;
    int kept = 0;   // lessons the other rows give
    int placed = 0; // lessons standing
    // These are the lessons placed beyond what the remaining rows cover, and the result is never
    // negative. For example, kept 4 with 6 placed gives 2, and kept 6 with 5 placed gives 0.
    int surplus() const { return std::max(placed - kept, 0); }
};
AssignmentLessons assignmentLessons(JetDb& db, const QVariantList& row, const QVariant& id) {
    AssignmentLessons a;
    a.triple = row.mid(0, 3);
    // The deleted row's own kss is excluded by Id, so kept is what stays once the row goes. ifnull
    // turns "no other rows" into 0.
    a.kept = db.scalar(QStringLiteral("select ifnull(sum(kss),0) from rkqk where jsm=? and bjm=? and kcm=? and Id<>?"),
                       a.triple + QVariantList{id}).toInt();
    // Only rows holding a teacher's lesson count as placed.
    a.placed = count(db, QStringLiteral("bjkb"), QStringLiteral("jsm=? and bjm=? and kcm=? and ") + kLesson, a.triple);
    return a;
}

void removeCourse(JetDb& db, const CourseScope& s) {
    // The lessons in bjkb and their teacher rows are freed first. Then the course's assignment,
    // waiting-lesson and rule rows go, each table only if the file has it.
    freeLessons(db, s.where, s.params);
    for (const char* table : {"rkqk", "rktmp", "xztj"})
        if (db.tableExists(QString::fromLatin1(table)))
            db.exec(QStringLiteral("delete from %1 where %2").arg(QLatin1String(table), s.where), s.params);
    if (db.tableExists(QStringLiteral("xztjhc")))
        db.exec(QStringLiteral("delete from xztjhc where ") + s.exclusions, s.exclusionParams);
}

// Only the surplus is freed, so lessons that other rows of the same teacher, class and course
// still cover stay placed.
void removeAssignment(JetDb& db, const QVariantList& row, const QVariant& id) {
    const AssignmentLessons a = assignmentLessons(db, row, id);
    freeSurplus(db, a.triple, a.surplus());
}

} // namespace

void removeClassUses(JetDb& db, const QString& cls) {
    // The teachers' rows naming the class are freed; the class's own rows go with it.
    const Recordset teacherSlots = db.query(QStringLiteral("select distinct jsm,xq,jc from jskb where bjm=?"), {cls});
    // The slots are read before the update so that each touched teacher slot can be settled
    // afterwards. The update frees every jskb row naming the class.
    db.exec(QStringLiteral("update jskb set " ORV_FREED_TEACHER_ROW_SQL " where bjm=?"), {cls});
    for (const QVariantList& s : teacherSlots.rows())
        SettleTeacherSlot(db, s[0].toString(), s[1].toInt(), s[2].toInt());
    // The class's own timetable rows in bjkb are deleted outright rather than freed, together with
    // its rows in the other tables.
    for (const char* table : {"bjkb", "rkqk", "rktmp", "kktmp", "xztj", "xztjjs", "xztjhc", "cxjg", "cdxz"})
        drop(db, QString::fromLatin1(table), QStringLiteral("bjm"), cls);
}

void removeTeacherUses(JetDb& db, const QString& teacher) {
    // Lessons are freed first so that the classes keep their rows. The teacher's own jskb rows are
    // then dropped whole.
    freeLessons(db, QStringLiteral("jsm=?"), {teacher});
    for (const char* table : {"jskb", "rkqk", "rktmp", "xztjjs", "cxjg", "cdxz"})
        drop(db, QString::fromLatin1(table), QStringLiteral("jsm"), teacher);
    // Head roles are set to the unfilled value rather than deleted, so the class rows stay.
    db.exec(QStringLiteral("update bjgl set bzr=? where bzr=?"), {NameForms::kUnfilled, teacher});
    NameForms::mapInvigilators(db, invigilatorsWithout(teacher), true);
}

int freeSurplus(JetDb& db, const QVariantList& triple, int surplus) {
    // A zero or negative surplus frees nothing and runs no query. The limit is bound as the last
    // parameter. For example, a surplus of 2 with one locked lesson on the last day frees the two
    // latest unlocked lessons, and the locked one goes only if fewer unlocked lessons remain.
    if (surplus <= 0)
        return 0;
    // Unlocked lessons go first, then the latest in the week.
    return freeLessons(db, QStringLiteral("rowid in (select rowid from bjkb where jsm=? and bjm=? and kcm=? and %1"
                                          " order by ifnull(zt,0)=1, xq desc, jc desc limit ?)").arg(kLesson),
                       triple + QVariantList{surplus});
}

int freeLessons(JetDb& db, const QString& where, const QVariantList& params) {
    // The lessons are read once up front and each is then freed by its rowid. The caller's
    // condition is put in parentheses so that an "or" inside it cannot bypass the kLesson filter.
    const Recordset lessons = db.query(
        QStringLiteral("select rowid,jsm,bjm,xq,jc,kcm from bjkb where %1 and (%2) order by rowid").arg(kLesson, where), params);
    for (const QVariantList& l : lessons.rows()) {
        db.exec(QStringLiteral("update bjkb set " ORV_FREED_CLASS_ROW_SQL " where rowid=?"), {l[0]});
        // Its teacher's row there, the one of its course first.
        db.exec(QStringLiteral("update jskb set " ORV_FREED_TEACHER_ROW_SQL " where rowid=(select rowid from jskb"
                               " where jsm=? and bjm=? and xq=? and jc=? order by ifnull(kcm,'')=ifnull(?,'') desc, rowid limit 1)"),
                {l[1], l[2], l[3], l[4], l[5]});
        // Settling runs once per freed lesson, teacher slot first and then class slot, so a slot
        // that held two freed lessons is settled twice.
        SettleTeacherSlot(db, l[1].toString(), l[3].toInt(), l[4].toInt());
        SettleClassSlot(db, l[2].toString(), l[3].toInt(), l[4].toInt());
    }
    // The number freed is the number read at the start.
    return lessons.recordCount();
}

QString question(JetDb& db, const QString& table, const QVariant& id) {
    // Each list names things by its own columns. A missing row, a null name or a name shared with
    // another row gives no question.
    if (table == QLatin1String("bjgl")) {
        const QVariantList r = rowOf(db, table, QStringLiteral("bjm,bzr"), id);
        if (r.isEmpty() || r[0].isNull() || namedTwice(db, table, QStringLiteral("bjm=?"), {r[0]}, id))
            return {};
        // A head that NameForms::unfilled accepts adds no part; any other head is named.
        const QString head = TrimBlanks(r[1].toString());
        return usesQuestion(r[0].toString(), classUses(db, r[0].toString()),
                            NameForms::unfilled(head) ? QString() : QStringLiteral("班主任是") + head);
    }
    if (table == QLatin1String("jsgl")) {
        const QVariantList r = rowOf(db, table, QStringLiteral("jsm"), id);
        if (r.isEmpty() || r[0].isNull() || namedTwice(db, table, QStringLiteral("jsm=?"), {r[0]}, id))
            return {};
        const Uses u = teacherUses(db, r[0].toString());
        return usesQuestion(r[0].toString() + QStringLiteral("老师"), u,
                            u.heads.isEmpty() ? QString() : QStringLiteral("是%1的班主任").arg(u.heads.join(QStringLiteral("、"))));
    }
    if (table == QLatin1String("kcgl")) {
        const QVariantList r = rowOf(db, table, QStringLiteral("njm,kcm"), id);
        // For a course the name is the grade and course pair, so the same course in another grade
        // is not a duplicate.
        if (r.isEmpty() || r[1].isNull() || namedTwice(db, table, QStringLiteral("njm=? and kcm=?"), {r[0], r[1]}, id))
            return {};
        return gradeCourseQuestion(db, r[0].toString(), r[1].toString());
    }
    if (table == QLatin1String("rkqk")) {
        const QVariantList r = rowOf(db, table, QStringLiteral("jsm,bjm,kcm"), id);
        // An assignment skips the shared-name check. Only its surplus lessons are asked about,
        // with the subject worded as class, course and teacher.
        if (r.isEmpty())
            return {};
        return lessonsQuestion(QStringLiteral("%1%2（%3）").arg(r[1].toString(), r[2].toString(), r[0].toString()),
                               assignmentLessons(db, r, id).surplus());
    }
    return {};
}

int remove(JetDb& db, const QString& table, const QVariant& id) {
    // Every step runs under one transaction, which is committed only after the list row is
    // deleted.
    Transaction tx(db);
    if (table == QLatin1String("bjgl")) {
        const QVariantList r = rowOf(db, table, QStringLiteral("bjm"), id);
        if (!r.isEmpty() && !r[0].isNull() && !namedTwice(db, table, QStringLiteral("bjm=?"), {r[0]}, id))
            removeClassUses(db, r[0].toString());
    } else if (table == QLatin1String("jsgl")) {
        const QVariantList r = rowOf(db, table, QStringLiteral("jsm"), id);
        if (!r.isEmpty() && !r[0].isNull() && !namedTwice(db, table, QStringLiteral("jsm=?"), {r[0]}, id))
            removeTeacherUses(db, r[0].toString());
    } else if (table == QLatin1String("kcgl")) {
        const QVariantList r = rowOf(db, table, QStringLiteral("njm,kcm"), id);
        if (!r.isEmpty() && !r[1].isNull() && !namedTwice(db, table, QStringLiteral("njm=? and kcm=?"), {r[0], r[1]}, id))
            removeCourse(db, courseScope(db, r[0].toString(), r[1].toString()));
    }
    QVariantList assignment;
    // The assignment row is read before the delete because settleWaiting needs its teacher, class
    // and course afterwards.
    if (table == QLatin1String("rkqk")) {
        assignment = rowOf(db, table, QStringLiteral("jsm,bjm,kcm"), id);
        if (!assignment.isEmpty())
            removeAssignment(db, assignment, id);
    }
    // The returned count covers only the list row, not the cascaded rows.
    const int deleted = db.exec(QStringLiteral("delete from %1 where Id=?").arg(table), {id});
    if (!assignment.isEmpty()) // once the row is gone, its lessons left to place follow
        ::orv::AssignmentLessons::settleWaiting(db, assignment);
    tx.commit();
    return deleted;
}

QString pairQuestion(JetDb& db, const QString& cls, const QString& course) {
    // Teachers from the assignments come first, in order of their earliest Id. Teachers who only
    // hold lessons in the timetable are appended after them.
    QStringList teachers = db.query(QStringLiteral("select jsm from rkqk where bjm=? and kcm=? and jsm is not null"
                                                   " group by jsm order by min(Id)"), {cls, course}).columnTexts();
    for (const QString& t : db.query(QStringLiteral("select jsm from bjkb where bjm=? and kcm=? and ") + kLesson
                                         + QStringLiteral(" group by jsm order by min(rowid)"), {cls, course}).columnTexts())
        if (indexOfText(teachers, t) < 0) // the timetable may spell him in another letter case
            teachers << t;
    const int lessons = count(db, QStringLiteral("bjkb"), QStringLiteral("bjm=? and kcm=? and ") + kLesson, {cls, course});
    return lessonsQuestion(QStringLiteral("%1%2（%3）").arg(cls, course, teachers.join(QStringLiteral("、"))), lessons);
}

int removePair(JetDb& db, const QString& cls, const QString& course) {
    Transaction tx(db);
    // The lessons are freed before the pair's waiting lessons and assignments are deleted. The
    // returned count is the number of assignment rows removed.
    freeLessons(db, QStringLiteral("bjm=? and kcm=?"), {cls, course});
    db.exec(QStringLiteral("delete from rktmp where bjm=? and kcm=?"), {cls, course});
    const int deleted = db.exec(QStringLiteral("delete from rkqk where kcm=? and bjm=?"), {course, cls});
    tx.commit();
    return deleted;
}

QString gradeCourseQuestion(JetDb& db, const QString& grade, const QString& course) {
    // No head part is passed, because a grade's course has no head teacher.
    return usesQuestion(QStringLiteral("%1的%2").arg(GradeCaption(grade), course), courseUses(db, courseScope(db, grade, course)), {});
}

int removeGradeCourse(JetDb& db, const QString& grade, const QString& course) {
    Transaction tx(db);
    // The returned count covers the kcgl rows of the grade and course only.
    removeCourse(db, courseScope(db, grade, course));
    const int deleted = db.exec(QStringLiteral("delete from kcgl where njm=? and kcm=?"), {grade, course});
    tx.commit();
    return deleted;
}

} // namespace orv::ListDeletes
