#include "exchange/GradeCourses.h"
#include "core/GradeList.h"
#include "core/Schema.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "exchange/KeptNameList.h"
#include "platform/JetDb.h"
#include "platform/TextCompare.h"
#include <QHash>
#include <QMap>
#include <QSet>

namespace orv {

namespace {

// A grade's course as the database compares the two names.
QString courseKey(const QString& grade, const QString& course) { return heldKey({grade, course}); }

bool countsForTheGrade(const ImportRow& a) {
    return a.jsm != SlotMarkers::kEmptyLessonTeacher && !a.kcm.trimmed().isEmpty() && a.kss != 0;
}

// Per grade and course, the lessons of each class, over all its teachers.
QHash<QString, QMap<QString, int>> classHours(const ImportRows& rows) {
    QHash<QString, QMap<QString, int>> hours;
    for (const ImportRow& a : rows)
        if (countsForTheGrade(a))
            hours[courseKey(GradeOfClass(a.bjm), a.kcm)][textKey(a.bjm)] += a.kss;
    return hours;
}

struct Offered {
    QString grade, course;
    int count = 0;
    bool firstClass = false; // offered by the grade's first class
};

} // namespace

ImportRows heldAssignments(JetDb& db) {
    ImportRows out;
    if (!db.tableExists(QStringLiteral("rkqk")))
        return out;
    const Recordset rs = db.query(QStringLiteral("select jsm,bjm,kcm,kss from rkqk order by Id"));
    for (const QVariantList& r : rs.rows())
        out.push_back({r[0].toString(), r[1].toString(), r[2].toString(), r[3].toInt()});
    return out;
}

void writeGradeCourses(JetDb& db, const ImportRows& before, const ImportRows& after, const QStringList& classes,
                       GradeCourseSource source) {
    const auto was = classHours(before), now = classHours(after);
    QHash<QString, std::vector<const ImportRow*>> rowsOfClass;
    for (const ImportRow& a : after)
        rowsOfClass[textKey(a.bjm)].push_back(&a);
    // The classes of each grade, in `classes` order, keyed once.
    QHash<QString, QStringList> classesOfGrade;
    for (const QString& c : classes)
        classesOfGrade[textKey(GradeOfClass(c))] << c;
    // The courses each grade's classes offer, with the first such class's
    // count: a listed course takes it from any class, a new one only as
    // `source` offers it.
    QHash<QString, Offered> offered;
    QStringList offeredOrder;
    // A second spelling of a grade finds its classes taken: whatever they
    // offer is already offered under the first.
    for (const QString& grade : DistinctGrades(classes)) {
        bool first = true;
        for (const QString& c : classesOfGrade.take(textKey(grade))) {
            for (const ImportRow* a : rowsOfClass.value(textKey(c))) {
                const QString key = courseKey(grade, a->kcm);
                if (a->jsm == SlotMarkers::kEmptyLessonTeacher || a->kcm.trimmed().isEmpty() || offered.contains(key))
                    continue;
                offered.insert(key, {grade, a->kcm, now.value(key).value(textKey(c)), first});
                offeredOrder << key;
            }
            first = false;
        }
    }

    if (!db.tableExists(QStringLiteral("kcgl")))
        Schema::recreateTable(db, QStringLiteral("kcgl"));
    QSet<QString> listed;
    const Recordset held = db.query(QStringLiteral("select Id,njm,kcm from kcgl order by Id"));
    for (const QVariantList& r : held.rows()) {
        const QString key = courseKey(r[1].toString(), r[2].toString());
        const bool second = listed.contains(key);
        listed.insert(key);
        if (!second && was.value(key) == now.value(key))
            continue;
        if (!second && offered.contains(key))
            db.exec(QStringLiteral("update kcgl set kss=? where Id=?"), {offered.value(key).count, r[0]});
        else
            db.exec(QStringLiteral("delete from kcgl where Id=?"), {r[0]});
    }
    for (const QString& key : offeredOrder)
        if (const Offered& o = offered[key]; !listed.contains(key) && (o.firstClass || source == GradeCourseSource::AllClasses)) {
            db.exec(QStringLiteral("insert into kcgl (njm,kcm,kss) values (?,?,?)"), {o.grade, o.course, o.count});
        }
}

} // namespace orv
