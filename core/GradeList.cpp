/*
 * Derives grades from class names with GradeOfClass and keeps the order in which each grade is
 * first seen. The grades fill list widgets, each entry showing a caption and holding the bare
 * grade under Qt::UserRole for GradeOfEntry.
 */
#include "core/GradeList.h"

#include "core/TextRoutines.h"
#include "platform/JetDb.h"
#include <QListWidget>
#include <QSet>

namespace orv {

namespace {
const QString kGradeSuffix = QStringLiteral("年级");
} // namespace

QStringList DistinctGrades(const QStringList& classNames) {
    QStringList grades;
    // The set gives a quick seen-check; the list alone keeps the order.
    QSet<QString> seen; // a school at its limits has thousands of grades
    for (const QString& name : classNames) {
        const QString g = GradeOfClass(name);
        if (!seen.contains(g)) {
            seen.insert(g);
            grades << g;
        }
    }
    return grades;
}

QStringList PickableGrades(const QStringList& classNames) {
    QStringList grades = DistinctGrades(classNames);
    // Names without a grade give the empty grade once, and removeAll drops it wherever it stood.
    grades.removeAll(QString());
    return grades;
}

QStringList SchoolGrades(JetDb& db) {
    // Classes come sorted by PINYIN collation, so each grade takes the place of its first class in
    // that order.
    return PickableGrades(db.query(QStringLiteral("select bjm from bjgl order by bjm collate PINYIN")).columnTexts());
}

QString GradeCaption(const QString& grade) { return grade.endsWith(kGradeSuffix) ? grade : grade + kGradeSuffix; }

void AddGradeEntries(QListWidget& list, const QStringList& grades) {
    for (const QString& grade : grades) {
        auto* entry = new QListWidgetItem(GradeCaption(grade), &list);
        entry->setData(Qt::UserRole, grade);
    }
}

QString GradeOfEntry(const QListWidgetItem& entry) { return entry.data(Qt::UserRole).toString(); }

} // namespace orv
