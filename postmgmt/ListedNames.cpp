/*
 * Reads the class list, the teacher list and the assignments once, in the constructor, into sets
 * of joined names, and judges timetable lessons against those sets. Each set holds an entry as
 * written and folded with textKey. Names::contains tries the written form before the folded one.
 * fault runs nameFault first, then checks the teacher, class and course against the assignments. A
 * ListedNames reflects the file as it was when it was built, so it must be built again after the
 * lists change.
 */
#include "postmgmt/ListedNames.h"
#include "core/NameForms.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "platform/TextCompare.h"

namespace orv {

namespace {

// Folds each name with textKey and joins them with a NUL character, so a tuple such as {teacher,
// class, course} becomes one set key that compares as the database does.
QString key(const QStringList& names) {
    QStringList keys;
    for (const QString& n : names)
        keys << textKey(n);
    return keys.join(QChar(0));
}

// Each result row becomes one entry, with its columns in query order. `formed` is filled only for
// one-column queries, so only the class and teacher sets can feed unlisted.
ListedNames::Names keysOf(JetDb& db, const QString& sql) {
    ListedNames::Names out;
    const Recordset rs = db.query(sql);
    for (const QVariantList& r : rs.rows()) {
        QStringList names;
        for (const QVariant& v : r)
            names << v.toString();
        out.written.insert(names.join(QChar(0)));
        out.folded.insert(key(names));
        if (names.size() == 1)
            out.formed.insert(textKey(NameForms::classForm(names.first())));
    }
    return out;
}

// A name no list holds, as the clerk reads it: where a listed name differs
// from it only in what the eye cannot see, the difference is shown.
QString unlisted(const ListedNames::Names& listed, const QString& name) {
    // Both sides go through classForm and textKey. Only when a listed name matches this way is the
    // name passed to shownApart; any other name is returned unchanged.
    return listed.formed.contains(textKey(NameForms::classForm(name))) ? NameForms::shownApart(name) : name;
}

} // namespace

// The exact written join is looked up first; the folded key is computed only when that misses.
bool ListedNames::Names::contains(const QStringList& names) const {
    return written.contains(names.join(QChar(0))) || folded.contains(key(names));
}

// m_classCourses pairs class and course without the teacher, so lessonWithoutTeacher can match an
// assignment whatever its teacher.
ListedNames::ListedNames(JetDb& db)
    : m_classes(keysOf(db, QStringLiteral("select bjm from bjgl where bjm is not null"))),
      m_teachers(keysOf(db, QStringLiteral("select jsm from jsgl where jsm is not null"))),
      m_assignments(keysOf(db, QStringLiteral("select jsm,bjm,kcm from rkqk where jsm is not null and bjm is not null"
                                              " and kcm is not null"))),
      m_classCourses(keysOf(db, QStringLiteral("select bjm,kcm from rkqk where bjm is not null and kcm is not null"))) {}

// Because nameFault runs first, a lesson whose class or teacher is unlisted is reported for that
// alone. A NULL or blank course skips the assignment check.
QString ListedNames::fault(const SlotRow& lesson) const {
    const QString cls = lesson.cls(), teacher = lesson.teacher(), course = lesson.kcm.toString();
    if (const QString gone = nameFault(cls, teacher); !gone.isEmpty())
        return gone;
    // A lesson without a course is given one by the repair before it is judged.
    if (!lesson.kcm.isNull() && !course.trimmed().isEmpty() && !m_assignments.contains({teacher, cls, course}))
        return QStringLiteral("任课信息中没有%1%2（%3）").arg(cls, course, teacher);
    return {};
}

// The class is checked before the teacher, so a lesson missing both is reported for its class
// only.
QString ListedNames::nameFault(const QString& cls, const QString& teacher) const {
    if (!m_classes.contains({cls}))
        return QStringLiteral("班级信息中没有%1").arg(unlisted(m_classes, cls));
    if (!m_teachers.contains({teacher}))
        return QStringLiteral("教师信息中没有%1").arg(unlisted(m_teachers, teacher));
    return {};
}

// A row whose course is the empty-lesson course never counts, even when the class is assigned a
// course of that name.
bool ListedNames::lessonWithoutTeacher(const SlotRow& r) const {
    return r.jsm.isNull() && !r.bjm.isNull() && !r.kcm.isNull() && !r.kcm.toString().trimmed().isEmpty()
           && r.kcm.toString() != SlotMarkers::kEmptyLessonCourse && m_classCourses.contains({r.cls(), r.kcm.toString()});
}

QString SlotText(int day, int period) {
    return SlotName(day, period);
}

} // namespace orv
