#include "timetable/TimetableCells.h"
#include "core/CombinedCellText.h"
#include "core/SlotMarkers.h"
#include "platform/NameBreaks.h"
#include <QMap>
#include <QStringList>

namespace orv {

void TimetableCells::reshape(int periods, int days) {
    m_periods = std::max(0, periods);
    m_days = std::max(0, days);
    m_cells.assign(size_t(m_periods) * size_t(m_days), TimetableCell{});
}

namespace {

// The lock as the cell arrays keep it: `zt` followed by "0", read as a number.
int lockOf(const QVariant& zt) { return zt.toInt() == SlotMarkers::kLocked ? 10 : 0; }

bool shapeCells(JetDb& db, TimetableCells& cells) {
    const std::optional<SchoolShape> shape = SchoolShape::read(db);
    cells.reshape(shape ? shape->periodsPerDay() : 0, shape ? shape->days() : 0);
    return shape.has_value();
}

} // namespace

bool LoadClassGrid(JetDb& db, const QString& bjm, TimetableCells& cells, LeftoverFreeRows leftovers,
                   ClassCellText text) {
    if (!shapeCells(db, cells))
        return false;
    const Recordset rs = db.query(
        QStringLiteral("select rowid, kcm, xq, jc, jsm, zt from bjkb where bjm=? order by jc, xq, rowid"), {bjm});
    const auto drop = [&](const QVariant& rowid) {
        if (leftovers == LeftoverFreeRows::Delete)
            db.exec(QStringLiteral("delete from bjkb where rowid=?"), {rowid});
    };
    QMap<QPair<int, int>, QVariant> freeRow; // the row each free cell was drawn from
    for (const QVariantList& row : rs.rows()) {
        const int d = row.value(2).toInt();
        const int p = row.value(3).toInt();
        if (!cells.contains(p, d))
            continue;
        TimetableCell& cell = cells.at(p, d);
        const QString teacher = row.value(4).toString();
        const QString course = row.value(1).toString();
        const bool free = teacher == SlotMarkers::kFree;
        // A free row behind a lesson of the same slot is left over: it goes.
        if (free && cell.hasRow && cell.teacher != SlotMarkers::kFree) {
            drop(row.value(0));
            continue;
        }
        // Of two free rows of a slot one is left over; a reserved period
        // (a locked one) is the clerk's and stays.
        if (free && cell.hasRow) {
            if (cell.lock || !lockOf(row.value(5))) {
                drop(row.value(0));
                continue;
            }
            drop(freeRow.value({p, d}));
        }
        if (free)
            freeRow[{p, d}] = row.value(0);
        cell.text = text == ClassCellText::CourseAlone ? course : (course + cell.text).trimmed();
        cell.teacher = teacher;
        cell.cls = bjm;
        cell.course = course;
        cell.lock = lockOf(row.value(5));
        cell.hasRow = true;
    }
    return true;
}

namespace {

QString cellText(TeacherCellText form, const QString& course, const QString& cls, const QString& shown) {
    switch (form) {
    case TeacherCellText::ClassOnly:
        return cls;
    case TeacherCellText::CourseAndClass:
        // On one line, with a blank where a name of another script meets the next, or
        // the invisible mark where a narrow cell may break the line.
        return namesSideBySide({course.trimmed(), cls.trimmed(), shown.trimmed()}, kNameBreak);
    case TeacherCellText::CourseOverClass:
        break;
    }
    QStringList lines{course.trimmed(), cls.trimmed(), shown};
    lines.removeAll(QString());
    return lines.join(u'\n');
}

} // namespace

bool LoadTeacherGrid(JetDb& db, const QString& jsm, TimetableCells& cells, TeacherCellText text) {
    if (!shapeCells(db, cells))
        return false;
    const Recordset rs = db.query(
        QStringLiteral("select kcm, xq, jc, bjm, zt from jskb where jsm=? order by jc, xq, rowid"), {jsm});
    // A combined class's rows name its course once and its classes parted by "、".
    QMap<std::pair<int, int>, CombinedCellText> lessons;
    for (const QVariantList& row : rs.rows()) {
        const int d = row.value(1).toInt();
        const int p = row.value(2).toInt();
        if (!cells.contains(p, d))
            continue;
        TimetableCell& cell = cells.at(p, d);
        const QString cls = row.value(3).toString();
        const QString course = row.value(0).toString();
        // A teacher's empty lesson (no class) blocks the slot: it reads "空课", not blank.
        if (cls.isEmpty()) {
            cell.text = SlotMarkers::kEmptyLessonCourse;
        } else if (cls != SlotMarkers::kFree) {
            CombinedCellText& joined = lessons[{p, d}];
            joined.add(course, cls);
            cell.text = cellText(text, joined.course(), joined.other(), QString());
        }
        cell.teacher = jsm;
        cell.cls = cls;
        cell.course = course;
        cell.lock = lockOf(row.value(4));
        cell.hasRow = true;
    }
    return true;
}

} // namespace orv
