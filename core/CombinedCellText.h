#pragma once
#include <QString>
#include <QStringList>

namespace orv {

// The texts of one timetable cell read from its rows. A teacher who teaches a
// combined class has one row per class at the slot: the cell names the course
// once and parts the classes with "、" ("初一(1)班、初一(3)班"), as the main
// matrix does, never "语文语文". A free row (a blank course, the 'null' side)
// adds nothing; the lock is the caller's.
class CombinedCellText {
public:
    void add(const QString& course, const QString& other);
    QString course() const { return m_courses.join(QStringLiteral("、")); }
    QString other() const { return m_others.join(QStringLiteral("、")); }

private:
    QStringList m_courses, m_others;
};

} // namespace orv
