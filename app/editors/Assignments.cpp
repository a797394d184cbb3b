/*
 * Reads and writes the teaching assignments in rkqk, checked against each grade's course list in
 * kcgl and the class list in bjgl. GradeOfClass maps a class name to its grade, and a class
 * without a grade has no courses and is passed over. Adding and deleting rows run in one
 * transaction together with AssignmentLessons::settleWaiting, so the lessons waiting to be placed
 * follow the rows. The checks add up weekly lessons per class or per teacher against a limit, and
 * find the courses of each class's grade that are taught by no one or more than once.
 * MissingTeachersQuestion turns the untaught ones into a single prompt.
 */
#include "app/editors/Assignments.h"
#include "core/AssignmentLessons.h"
#include "core/TextRoutines.h"
#include "platform/TextCompare.h"
#include <QHash>
#include <QMap>

namespace orv::Assignments {

QStringList coursesOfClass(JetDb& db, const QString& className) {
    QStringList courses;
    if (GradeOfClass(className).isEmpty())
        return courses; // a class without a grade has no courses
    Recordset rs = db.query(QStringLiteral("select kcm,kss,njm from kcgl where njm=? order by Id"),
                            {GradeOfClass(className)});
    for (; !rs.eof(); rs.moveNext())
        courses << rs.text(QStringLiteral("kcm"));
    return courses;
}

QStringList allCourses(JetDb& db) {
    QStringList courses;
    // distinct folds a course listed under several grades into one name.
    for (Recordset rs = db.query(QStringLiteral("select distinct kcm from kcgl")); !rs.eof(); rs.moveNext())
        courses << rs.text(QStringLiteral("kcm"));
    return courses;
}

std::optional<int> courseLessons(JetDb& db, const QString& className, const QString& course) {
    if (GradeOfClass(className).isEmpty())
        return std::nullopt;
    // If a grade lists a course twice, only the first row by Id gives the lessons.
    Recordset rs = db.query(QStringLiteral("select kss from kcgl where njm=? and kcm=? order by Id"),
                            {GradeOfClass(className), course});
    if (rs.eof())
        return std::nullopt;
    return rs.number(QStringLiteral("kss"));
}

bool listed(JetDb& db, const QString& teacher, const QString& className, const QString& course) {
    // The query yields 1 for a match, so a valid result means the triple is already listed.
    return db.scalar(QStringLiteral("select 1 from rkqk where jsm=? and bjm=? and kcm=?"), {teacher, className, course}).isValid();
}

QString listedText(const QString& teacher, const QString& className, const QString& course) {
    return QStringLiteral("任课信息中已有%1老师的%2%3，不能重复添加！").arg(teacher, className, course);
}

void add(JetDb& db, const QString& teacher, const QString& className, const QString& course, int lessons) {
    // Its lessons wait to be placed, so the next run places them.
    Transaction t(db);
    db.exec(QStringLiteral("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,?)"), {teacher, className, course, lessons});
    // Runs after the insert, inside the same transaction, so it sees the new row.
    AssignmentLessons::settleWaiting(db, {teacher, className, course});
    t.commit();
}

int DeleteIncompleteAssignments(JetDb& db) {
    // A name of blanks is no name (TrimBlanks): the database's trim knows
    // neither the ideographic space nor the zero-width characters.
    QVariantList blank;
    // The teacher, class and course of each row (columns 1 to 3) are kept so that settleWaiting
    // can still act on them once the rows are gone.
    QList<QVariantList> triples;
    const Recordset rs = db.query(QStringLiteral("select Id,jsm,bjm,kcm from rkqk"));
    for (const QVariantList& r : rs.rows())
        if (TrimBlanks(r[1].toString()).isEmpty() || TrimBlanks(r[2].toString()).isEmpty() ||
            TrimBlanks(r[3].toString()).isEmpty()) {
            blank << r[0];
            triples << r.mid(1, 3);
        }
    // Every read is finished before the transaction opens; deletes come first, then the settling.
    Transaction t(db);
    for (const QVariant& id : std::as_const(blank))
        db.exec(QStringLiteral("delete from rkqk where Id=?"), {id});
    // Their lessons left to place go with them (a NULL name matches no row).
    for (const QVariantList& triple : std::as_const(triples))
        AssignmentLessons::settleWaiting(db, triple);
    t.commit();
    return int(blank.size());
}

QList<Total> CheckClassTotals(JetDb& db, int T) {
    QList<Total> over;
    Recordset rs = db.query(QStringLiteral("select bjm,sum(kss) as numz from rkqk group by bjm"
                                           " order by bjm collate PINYIN"));
    for (; !rs.eof(); rs.moveNext())
        if (!rs.isNull(QStringLiteral("numz")) && rs.number(QStringLiteral("numz")) > T)
            over.append({rs.text(QStringLiteral("bjm")), rs.number(QStringLiteral("numz"))});
    return over;
}

QList<Total> CheckTeacherTotals(JetDb& db, int T, const QString& addingTeacher, int addingLessons) {
    Recordset rs = db.query(QStringLiteral("select jsm,sum(kss) as numz from rkqk group by jsm"
                                           " order by jsm collate PINYIN"));
    QList<Total> totals;
    // With nothing to add, no total changes. Otherwise the lessons go to the first matching
    // teacher: e.g. 18 stored plus 4 adding gives 22, over a T of 20.
    bool counted = addingTeacher.isNull() || addingLessons == 0;
    for (; !rs.eof(); rs.moveNext()) {
        Total t{rs.text(QStringLiteral("jsm")), rs.number(QStringLiteral("numz"))};
        // The NULL-teacher group never takes the lessons being added.
        if (!counted && !rs.isNull(QStringLiteral("jsm")) &&
            sameText(t.name, addingTeacher)) {
            t.lessons += addingLessons;
            counted = true;
        }
        totals.append(t);
    }
    if (!counted)
        totals.append({addingTeacher, addingLessons}); // the teacher's first lessons
    QList<Total> over;
    for (const Total& t : totals)
        if (t.lessons > T)
            over.append(t);
    return over;
}

Completeness CheckAssignmentCompleteness(JetDb& db) {
    // Three reads and the rest in memory, names keyed as the database compares
    // them: a list of many thousand classes is checked at once.
    const auto pair = [](const QString& bjm, const QString& kcm) { return textKey(bjm) + QChar(0) + textKey(kcm); };
    QHash<QString, int> counts;
    Recordset rows = db.query(QStringLiteral("select bjm,kcm from rkqk where bjm is not null and kcm is not null"));
    for (; !rows.eof(); rows.moveNext())
        ++counts[pair(rows.text(QStringLiteral("bjm")), rows.text(QStringLiteral("kcm")))];
    QHash<QString, QStringList> gradeCourses;
    Recordset courses = db.query(QStringLiteral("select njm,kcm from kcgl where njm is not null order by Id"));
    for (; !courses.eof(); courses.moveNext())
        gradeCourses[textKey(courses.text(QStringLiteral("njm")))] << courses.text(QStringLiteral("kcm"));

    Completeness result;
    Recordset classes = db.query(QStringLiteral("select bjm from bjgl order by Id"));
    result.classCount = classes.recordCount();
    // i counts every bjgl row, including the classes skipped for having no grade, so classIndex is
    // the row's position in bjgl.
    for (int i = 0; !classes.eof(); classes.moveNext(), ++i) {
        const QString bjm = classes.text(QStringLiteral("bjm"));
        const QString grade = GradeOfClass(bjm);
        if (grade.isEmpty())
            continue; // a class without a grade has no courses
        for (const QString& kcm : gradeCourses.value(textKey(grade))) {
            const int n = bjm.isNull() || kcm.isNull() ? 0 : counts.value(pair(bjm, kcm)); // NULL equals nothing
            // This catches both a course nobody teaches (0) and one taught twice or more (2 and
            // up).
            if (n != 1)
                result.gaps.append({i, bjm, kcm, n});
        }
    }
    return result;
}

QString MissingTeachersQuestion(const QList<Gap>& gaps) {
    QList<const Gap*> missing;
    for (const Gap& g : gaps)
        if (g.count == 0)
            missing << &g;
    if (missing.isEmpty())
        return QString();
    if (missing.size() == 1)
        return missing[0]->className + missing[0]->course + QStringLiteral("，还没有安排老师教，是否安排？");
    QStringList lines;
    QString lastClass;
    for (const Gap* g : missing) {
        // Neighbouring gaps of the same class share a line: (1班,语文), (1班,数学), (2班,英语) become
        // "1班：语文、数学" and "2班：英语".
        if (lines.isEmpty() || g->className != lastClass)
            lines << g->className + QStringLiteral("：") + g->course;
        else
            lines.last() += QStringLiteral("、") + g->course;
        lastClass = g->className;
    }
    // The number counts courses, not lines.
    return QStringLiteral("下边%1门课还没有安排老师教：\n").arg(missing.size())
           + screenfulOf(lines).join(QLatin1Char('\n')) + QStringLiteral("\n是否安排？");
}

} // namespace orv::Assignments
