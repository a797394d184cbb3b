#include "core/GradeList.h"
#include "core/TextRoutines.h"

namespace orv {

QStringList DistinctGrades(const QStringList& classNames) {
    QStringList grades;
    for (const QString& name : classNames) {
        const QString g = GradeOfClass(name);
        if (!grades.contains(g))
            grades << g;
    }
    return grades;
}

} // namespace orv
