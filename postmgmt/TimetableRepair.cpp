#include "postmgmt/TimetableRepair.h"
#include "core/AssignmentLessons.h"
#include "core/ClerkMarks.h"
#include "core/ListDeletes.h"
#include "core/NameForms.h"
#include "core/SlotLocks.h"
#include "core/SlotMarkers.h"
#include "platform/TextCompare.h"
#include "postmgmt/ListedNames.h"
#include "postmgmt/MarkerNames.h"
#include "postmgmt/SlotRows.h"
#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

namespace orv {

namespace {

constexpr int kRepairRowKey = 21345;

struct Table {
    const char* name;
    const char* owner;  // bjm in bjkb, jsm in jskb
    const char* marker; // the other column, 'null' on a free row
};
const Table kClasses{"bjkb", "bjm", "jsm"};
const Table kTeachers{"jskb", "jsm", "bjm"};
bool isClassTable(const Table& t) { return qstrcmp(t.name, kClasses.name) == 0; }

// Both tables as last read, read again only after a write: a school with
// nothing to mend is read once.
class Tables {
public:
    Tables(JetDb& db, int periods, int days) : m_db(db), m_periods(periods), m_days(days) {}
    const SlotTable& classes() { return get(m_classes, kClasses); }
    const SlotTable& teachers() { return get(m_teachers, kTeachers); }
    const SlotTable& of(const Table& t) { return isClassTable(t) ? classes() : teachers(); }
    // Rows of `t` alone written since `before` (changesMade then): `rows`
    // inserted, or the rows `deleted` deleted. Where nothing else changed
    // the file, the other table stays as read and `t` drops the deleted rows
    // in memory; else both are read again when next asked.
    void wrote(const Table& t, qint64 before, qint64 rows, const QList<qint64>& deleted = {}) {
        if (m_db.changesMade() != before + rows)
            return;
        Read& own = isClassTable(t) ? m_classes : m_teachers;
        Read& other = isClassTable(t) ? m_teachers : m_classes;
        if (other.table && other.mark == before)
            other.mark = m_db.changesMade();
        if (!deleted.isEmpty() && deleted.size() == rows && own.table && own.mark == before) {
            own.table->erase(QSet<qint64>(deleted.begin(), deleted.end()));
            own.mark = m_db.changesMade();
        }
    }

private:
    struct Read {
        std::optional<SlotTable> table;
        qint64 mark = -1;
    };
    const SlotTable& get(Read& read, const Table& t) {
        if (!read.table || read.mark != m_db.changesMade()) {
            read.table.emplace(m_db, t.name, m_periods, m_days);
            read.mark = m_db.changesMade();
        }
        return *read.table;
    }
    JetDb& m_db;
    int m_periods, m_days;
    Read m_classes, m_teachers;
};

// A lesson row's course that names nothing.
bool noCourse(const QVariant& kcm) { return kcm.isNull() || kcm.toString().trimmed().isEmpty(); }

// A name's key as the database compares it: rows spelling one name in two letter cases are equal.
QString nullSafe(const QVariant& v) { return v.isNull() ? QStringLiteral("\x01") : QStringLiteral("=") + textKey(v.toString()); }

// Deletes rows of `t` by rowid and tells `tables`.
void deleteRows(JetDb& db, Tables& tables, const Table& t, const QList<qint64>& rowids) {
    const qint64 before = db.changesMade();
    for (qint64 rowid : rowids)
        db.exec(QStringLiteral("delete from %1 where rowid=?").arg(t.name), {rowid});
    tables.wrote(t, before, rowids.size(), rowids);
}

int removeDuplicates(JetDb& db, Tables& tables, const Table& t) {
    const SlotTable& rows = tables.of(t);
    QHash<QString, const SlotRow*> keep;
    QList<qint64> drop;
    // Locked first, then a smaller `rom`; a row without one never beats a row with one.
    const auto better = [](const SlotRow& a, const SlotRow& b) {
        if ((a.zt != 0) != (b.zt != 0))
            return a.zt != 0;
        return !a.rom.isNull() && (b.rom.isNull() || a.rom.toInt() < b.rom.toInt());
    };
    for (size_t i = 0; i < rows.rows().size(); ++i) {
        if (!rows.sharesSlot(i))
            continue;
        const SlotRow& row = rows.rows()[i];
        const QString key =
            nullSafe(row.jsm) + nullSafe(row.xq) + nullSafe(row.jc) + nullSafe(row.kcm) + nullSafe(row.bjm);
        const auto found = keep.find(key);
        if (found == keep.end()) {
            keep.insert(key, &row);
        } else if (better(row, **found)) {
            drop << (*found)->rowid;
            *found = &row;
        } else {
            drop << row.rowid;
        }
    }
    deleteRows(db, tables, t, drop);
    return int(drop.size());
}

// The course of the teacher's assignment in the class whose lessons placed
// and left to place fall short of what `rkqk` gives it, so that naming a
// lesson of it makes the two add up. Where none falls short, one with lessons
// left to place: the lesson was counted there too, and step 8 takes one off.
// Else, and between equals, the first entered.
QVariant courseShortOfLessons(JetDb& db, const QVariant& jsm, const QVariant& cls) {
    return db.scalar(QStringLiteral(
                         "select kcm from (select kcm, min(rowid) as first, sum(kss) as given,"
                         " (select count(*) from bjkb b where b.jsm=k.jsm and b.bjm=k.bjm and b.kcm=k.kcm) as placed,"
                         " (select ifnull(sum(kss),0) from rktmp r where r.jsm=k.jsm and r.bjm=k.bjm and r.kcm=k.kcm"
                         " and r.kss>0) as waiting from rkqk k where jsm=? and bjm=? and trim(kcm)<>'' group by kcm)"
                         " order by given > placed + waiting desc, waiting > 0 desc, first limit 1"),
                     {jsm, cls});
}

// Step 0: class rows without a teacher, and lessons referring to what is gone.
void freeLessonsOfWhatIsGone(JetDb& db, Tables& tables, RepairCounts& counts) {
    const ListedNames listed(db);
    const SlotTable& classes = tables.classes();
    const SlotTable& teachers = tables.teachers();
    for (const SlotRow& r : classes.rows()) {
        if (r.bjm.isNull() || !classes.inWeek(r))
            continue;
        // Named only where a lesson is freed: a whole school's slot texts cost more than the check.
        const auto at = [&r] { return r.cls() + SlotText(r.xq, r.jc); };
        if (r.jsm.isNull()) {
            if (noCourse(r.kcm))
                continue;
            QVariant teacher;
            for (int i : teachers.naming(r.cls(), r.xq, r.jc))
                if (const SlotRow& t = teachers.rows()[i]; namesClass(t) && !t.jsm.isNull() && !t.teacher().trimmed().isEmpty()
                                                           && (!teacher.isValid() || t.kcm == r.kcm)) {
                    teacher = t.jsm;
                    if (t.kcm == r.kcm)
                        break;
                }
            if (teacher.isValid()) {
                db.exec(QStringLiteral("update bjkb set jsm=? where rowid=?"), {teacher, r.rowid});
                ++counts.classTeachersRestored;
            } else if (listed.lessonWithoutTeacher(r)) {
                db.exec(QStringLiteral("update bjkb set " ORV_FREED_CLASS_ROW_SQL " where rowid=?"), {r.rowid});
                counts.freedLessons << QStringLiteral("%1的%2课没有老师，已从课表中取下，等待重新安排").arg(at(), r.kcm.toString());
            }
            continue;
        }
        if (!holdsTeacherLesson(r))
            continue;
        if (const QString fault = listed.fault(r); !fault.isEmpty()) {
            ListDeletes::freeLessons(db, QStringLiteral("rowid=?"), {r.rowid});
            counts.freedLessons << QStringLiteral("%1%2老师的%3课：%4，已从课表中取下").arg(at(), r.teacher(), r.kcm.toString(), fault);
        }
    }
}

// Step 0, after the lessons are freed: what would put them back goes too.
void removeAssignmentsOfWhatIsGone(JetDb& db, RepairCounts& counts) {
    const ListedNames listed(db);
    for (const AssignmentLessons::Balance& b : AssignmentLessons::readBalances(db)) {
        const QVariantList triple{b.jsm, b.bjm, b.kcm};
        const QString gone = listed.nameFault(b.bjm, b.jsm);
        if (!gone.isEmpty()) {
            db.exec(QStringLiteral("delete from rkqk where jsm=? and bjm=? and kcm=?"), triple);
            db.exec(QStringLiteral("delete from rktmp where jsm=? and bjm=? and kcm=?"), triple);
            counts.removedAssignments << QStringLiteral("%1：%2，任课%3节、待排的课%4节已删除")
                                             .arg(b.name(), gone, QString::number(b.assigned), QString::number(b.waiting));
        } else if (b.assigned == 0 && b.waiting > 0) {
            db.exec(QStringLiteral("delete from rktmp where jsm=? and bjm=? and kcm=?"), triple);
            counts.removedAssignments << QStringLiteral("%1：任课信息中没有，待排的课%2节已删除").arg(b.name(), QString::number(b.waiting));
        }
    }
}

// Step 0, last: the week of a class or teacher no list holds goes whole
// (its free rows, reserved and blocked periods, empty lessons), once its
// lessons are freed and its assignments gone: no later step fills it again
// and no run finds a place for what is not listed.
void removeWeeksOfWhatIsGone(JetDb& db, Tables& tables, RepairCounts& counts) {
    const ListedNames listed(db);
    for (const Table& t : {kClasses, kTeachers}) {
        const bool classes = isClassTable(t);
        QStringList gone;
        for (const QString& owner : tables.of(t).owners())
            if (!owner.trimmed().isEmpty() && !NameForms::isMarker(owner)
                && !(classes ? listed.classListed(owner) : listed.teacherListed(owner)))
                gone << owner;
        for (const QString& owner : std::as_const(gone)) {
            const int rows = db.exec(QStringLiteral("delete from %1 where %2=?").arg(t.name, t.owner), {owner});
            counts.removedWeeks << (classes ? QStringLiteral("%1：班级信息中没有%1，班级课表中的%2条记录已删除")
                                            : QStringLiteral("%1老师：教师信息中没有%1，教师课表中的%2条记录已删除"))
                                       .arg(owner, QString::number(rows));
        }
    }
}

// Step 2: a class lesson without a course takes its teacher row's course
// there, else the course of courseShortOfLessons.
int nameLessonCourses(JetDb& db, Tables& tables) {
    const SlotTable& classes = tables.classes();
    const SlotTable& teachers = tables.teachers();
    int named = 0;
    for (const SlotRow& lesson : classes.rows()) {
        if (!holdsTeacherLesson(lesson) || lesson.bjm.isNull() || !noCourse(lesson.kcm))
            continue;
        QVariant course;
        for (int i : teachers.at(lesson.teacher(), lesson.xq, lesson.jc))
            if (const SlotRow& t = teachers.rows()[i]; namesClass(t) && sameText(t.cls(), lesson.cls()) && !noCourse(t.kcm)) {
                course = t.kcm;
                break;
            }
        if (!course.isValid())
            course = courseShortOfLessons(db, lesson.jsm, lesson.bjm);
        if (!course.isValid())
            continue;
        db.exec(QStringLiteral("update bjkb set kcm=? where rowid=?"), {course, lesson.rowid});
        ++named;
    }
    return named;
}

// Lessons of the assignment that are neither in the class table nor left to place.
int lessonsNeeded(JetDb& db, const QVariant& jsm, const QString& cls, const QVariant& kcm) {
    const QVariantList assignment{jsm, cls, kcm};
    return db.scalar(QStringLiteral("select (select ifnull(sum(kss),0) from rkqk where jsm=? and bjm=? and kcm=?)"
                                    " - (select count(*) from bjkb where jsm=? and bjm=? and kcm=? and jsm<>" ORV_FREE_SLOT_SQL ")"
                                    " - (select ifnull(sum(kss),0) from rktmp where jsm=? and bjm=? and kcm=? and kss>0)"),
                     assignment + assignment + assignment)
        .toInt();
}

// Step 3: a class slot without a lesson (no row, or only free rows) takes
// back the first teacher lesson naming it there whose assignment still needs it.
int restoreClassLessons(JetDb& db, Tables& tables, int periods, int days) {
    const SlotTable& classes = tables.classes();
    const SlotTable& teachers = tables.teachers();
    int restored = 0;
    for (const QString& cls : classes.owners())
        for (int d = 1; d <= days; ++d)
            for (int p = 1; p <= periods; ++p) {
                const QList<int> here = classes.at(cls, d, p);
                if (std::any_of(here.begin(), here.end(),
                                [&](int i) { return classes.rows()[i].teacher() != SlotMarkers::kFree; }))
                    continue;
                for (int i : teachers.naming(cls, d, p)) {
                    const SlotRow& t = teachers.rows()[i];
                    if (t.jsm.isNull() || t.kcm.isNull() || !namesClass(t) || lessonsNeeded(db, t.jsm, cls, t.kcm) <= 0)
                        continue;
                    // The lesson takes its teacher row's lock, into the slot's free row where it has one.
                    if (here.isEmpty())
                        db.exec(QStringLiteral("insert into bjkb (jsm,bjm,kcm,xq,jc,rom,zt) values (?,?,?,?,?,?,?)"),
                                {t.jsm, cls, t.kcm, d, p, t.rom, t.zt});
                    else
                        db.exec(QStringLiteral("update bjkb set jsm=?, kcm=?, zt=? where rowid=?"),
                                {t.jsm, t.kcm, t.zt, classes.rows()[here[0]].rowid});
                    ++restored;
                    break;
                }
            }
    return restored;
}

// Step 9: every assignment's lessons left to place make up what the class
// table lacks, never below none. `added` and `removed` count the lessons.
// A row of `rkqk` without a teacher, class or course names no lesson.
void balanceLessonsLeft(JetDb& db, int& added, int& removed) {
    const Recordset assignments = db.query(QStringLiteral(
        "select jsm, bjm, kcm, ifnull(sum(kss),0) - (select count(*) from bjkb b where b.jsm=k.jsm and b.bjm=k.bjm"
        " and b.kcm=k.kcm and b.jsm<>" ORV_FREE_SLOT_SQL "), (select ifnull(sum(kss),0) from rktmp r where r.jsm=k.jsm"
        " and r.bjm=k.bjm and r.kcm=k.kcm and r.kss>0) from rkqk k"
        " where jsm is not null and bjm is not null and kcm is not null group by jsm, bjm, kcm order by min(rowid)"));
    for (const QVariantList& a : assignments.rows()) {
        const QVariantList assignment = a.mid(0, 3);
        const int wanted = std::max(a[3].toInt(), 0), left = a[4].toInt();
        if (wanted > left) {
            AssignmentLessons::giveBack(db, assignment, wanted - left);
            added += wanted - left;
        }
        // Counted twice: the last rows give theirs up first.
        for (int extra = left - wanted; extra > 0;) {
            const Recordset rows = db.query(QStringLiteral("select rowid, kss from rktmp where jsm=? and bjm=? and kcm=?"
                                                           " and kss>0 order by rowid desc limit 1"),
                                            assignment);
            if (rows.isEmpty())
                break;
            const int off = std::min(extra, rows.row(0).value(1).toInt());
            db.exec(QStringLiteral("update rktmp set kss=kss-? where rowid=?"), {off, rows.row(0).value(0)});
            extra -= off;
            removed += off;
        }
    }
}

// Steps 4 and 5: the teacher table follows the class table's lessons.
void mirrorClassLessons(JetDb& db, Tables& tables, RepairCounts& counts) {
    const SlotTable& classes = tables.classes();
    const SlotTable& teachers = tables.teachers();
    QSet<qint64> used;
    const QString write = QStringLiteral("update jskb set bjm=?, kcm=?, zt=? where rowid=?");
    for (const SlotRow& lesson : classes.rows()) {
        if (!holdsTeacherLesson(lesson) || lesson.bjm.isNull() || !classes.inWeek(lesson))
            continue;
        const QString teacher = lesson.teacher(), cls = lesson.cls();
        const QList<int> own = teachers.at(teacher, lesson.xq, lesson.jc);
        const auto pick = [&](auto fits) -> const SlotRow* {
            for (int i : own)
                if (!used.contains(teachers.rows()[i].rowid) && fits(teachers.rows()[i]))
                    return &teachers.rows()[i];
            return nullptr;
        };
        if (const SlotRow* mirror = pick([&](const SlotRow& r) { return namesClass(r) && sameText(r.cls(), cls); })) {
            used.insert(mirror->rowid);
            const QVariant course = noCourse(lesson.kcm) ? mirror->kcm : lesson.kcm;
            if (course != mirror->kcm || mirror->zt != lesson.zt) {
                db.exec(write, {cls, course, lesson.zt, mirror->rowid});
                ++counts.teacherRowsCorrected;
            }
            continue;
        }
        const SlotRow* free = pick([](const SlotRow& r) { return r.cls() == SlotMarkers::kFree; });
        if (!free)
            free = pick([&](const SlotRow& r) { return namesClass(r) && !mirrorsClassLesson(classes, r); });
        if (free) {
            used.insert(free->rowid);
            db.exec(write, {cls, lesson.kcm, lesson.zt, free->rowid});
        } else {
            db.exec(QStringLiteral("insert into jskb (jsm,bjm,kcm,xq,jc,rom,zt) values (?,?,?,?,?,?,?)"),
                    {teacher, cls, lesson.kcm, lesson.xq, lesson.jc, lesson.rom, lesson.zt});
        }
        ++counts.teacherLessonsRestored;
    }
    for (const SlotRow& r : teachers.rows())
        if (namesClass(r) && !used.contains(r.rowid) && teachers.inWeek(r) && !r.jsm.isNull()
            && !mirrorsClassLesson(classes, r)) {
            db.exec(QStringLiteral("update jskb set " ORV_FREED_TEACHER_ROW_SQL " where rowid=?"), {r.rowid});
            ++counts.teacherLessonsFreed;
        }
}

// Step 6: free rows beside another row of the owner at the slot.
int removeSurplusFreeRows(JetDb& db, Tables& tables, const Table& t, int periods, int days) {
    const SlotTable& rows = tables.of(t);
    const bool classes = isClassTable(t);
    const auto isFree = [&](const SlotRow& r) { return (classes ? r.teacher() : r.cls()) == SlotMarkers::kFree; };
    QList<qint64> drop;
    for (const QString& owner : rows.owners())
        for (int d = 1; d <= days; ++d)
            for (int p = 1; p <= periods; ++p) {
                const QList<int> here = rows.at(owner, d, p);
                if (here.size() < 2)
                    continue;
                const bool allFree = std::all_of(here.begin(), here.end(), [&](int i) { return isFree(rows.rows()[i]); });
                for (int k = allFree ? 1 : 0; k < here.size(); ++k)
                    if (isFree(rows.rows()[here[k]]))
                        drop << rows.rows()[here[k]].rowid;
            }
    deleteRows(db, tables, t, drop);
    return int(drop.size());
}

// Step 7.
int fillMissingSlots(JetDb& db, Tables& tables, const Table& t, int periods, int days) {
    const SlotTable& rows = tables.of(t);
    QStringList owners = rows.owners();
    if (!isClassTable(t)) {
        QSet<QString> known;
        for (const QString& owner : owners)
            known.insert(textKey(owner));
        for (const QString& teacher : db.query(QStringLiteral("select jsm from rkqk group by jsm order by min(rowid)")).columnTexts())
            if (!teacher.trimmed().isEmpty() && !known.contains(textKey(teacher)))
                owners << teacher;
    }
    const QString insert = QStringLiteral("insert into %1 (%2,%3,kcm,xq,jc,rom,zt) values (?," ORV_FREE_SLOT_SQL "," ORV_BLANK_COURSE_SQL ",?,?,?,0)")
                               .arg(t.name, t.owner, t.marker);
    int added = 0;
    const qint64 before = db.changesMade();
    for (const QString& owner : owners)
        for (int d = 1; d <= days; ++d)
            for (int p = 1; p <= periods; ++p)
                if (rows.at(owner, d, p).isEmpty()) {
                    db.exec(insert, {owner, d, p, kRepairRowKey});
                    ++added;
                }
    tables.wrote(t, before, added);
    return added;
}

// Step 10: assignments whose class lessons outnumber what `rkqk` gives them
// (none where it has no row), in the order of their first lesson.
std::vector<SurplusLessons> findSurplusLessons(JetDb& db) {
    std::vector<SurplusLessons> found;
    // The lessons are counted per assignment before `rkqk` is joined: one
    // look-up an assignment, not one a lesson.
    const Recordset rows = db.query(QStringLiteral(
        "select b.bjm, b.jsm, b.kcm, b.placed, ifnull(k.kss,0) from (select jsm, bjm, kcm, count(*) as placed,"
        " min(rowid) as first from bjkb where jsm<>" ORV_FREE_SLOT_SQL " and trim(jsm)<>'' and bjm is not null"
        " group by jsm, bjm, kcm) b left join (select jsm, bjm, kcm, sum(kss) as kss from rkqk group by jsm, bjm, kcm) k"
        " on k.jsm=b.jsm and k.bjm=b.bjm and k.kcm=b.kcm where b.placed > ifnull(k.kss,0) order by b.first"));
    for (const QVariantList& r : rows.rows())
        found.push_back({r[0].toString(), r[1].toString(), r[2].toString(), r[3].toInt(), r[4].toInt()});
    return found;
}

} // namespace

int RepairCounts::total() const {
    return classTeachersRestored + int(freedLessons.size()) + int(removedAssignments.size()) + int(removedWeeks.size()) + int(emptyLessonsRenamed.size()) + duplicatesRemoved + classCoursesNamed + teacherLessonsRestored + teacherRowsCorrected + classLessonsRestored
           + teacherLessonsFreed + freeRowsRemoved + freeRowsAdded + freeRowLocksCleared + lessonsLeftAdded
           + lessonsLeftRemoved;
}

QString RepairCounts::summary() const {
    if (!markerNames.isEmpty()) {
        QString text = QStringLiteral("下边的名称是课表中的标记，用这些名称的课与空节次分不清，改名以前课表没有修复：\n")
                       + markerNames.join(QLatin1Char('\n'));
        if (!emptyLessonsRenamed.isEmpty())
            text += QStringLiteral("\n已修复：\n") + emptyLessonsRenamed.join(QStringLiteral("；\n")) + QStringLiteral("。");
        return text;
    }
    if (total() == 0 && surplus.empty())
        return QStringLiteral("修复完毕，没有需要修复的地方！");
    QStringList lines{QStringLiteral("修复完毕！")};
    const auto line = [&](int n, const char* text) {
        if (n > 0)
            lines << QString::fromUtf8(text).arg(n);
    };
    line(classTeachersRestored, "按教师课表补上班级课表的老师%1节；");
    line(duplicatesRemoved, "删除重复的记录%1条；");
    line(classCoursesNamed, "按教师课表或任课情况补上班级课表的课程名%1节；");
    line(classLessonsRestored, "按教师课表补回班级的课%1节；");
    line(teacherLessonsRestored, "按班级课表补回教师的课%1节；");
    line(teacherRowsCorrected, "按班级课表更正教师课表的课程或锁定%1处；");
    line(teacherLessonsFreed, "清除班级课表里没有的教师的课%1节；");
    line(freeRowsRemoved, "删除多余的空位记录%1条；");
    line(freeRowsAdded, "补上缺少的空位记录%1条；");
    line(freeRowLocksCleared, "解除教师课表里空位的锁定%1处；");
    line(lessonsLeftAdded, "按任课情况补回待排的课%1节；");
    line(lessonsLeftRemoved, "按任课情况去掉多余的待排的课%1节；");
    for (const QString& freed : freedLessons)
        lines << freed + QStringLiteral("；");
    for (const QString& removed : removedAssignments)
        lines << removed + QStringLiteral("；");
    for (const QString& removed : removedWeeks)
        lines << removed + QStringLiteral("；");
    for (const QString& renamed : emptyLessonsRenamed)
        lines << renamed + QStringLiteral("；");
    for (const SurplusLessons& s : surplus)
        lines << s.cls + s.teacher + QStringLiteral("老师的") + (s.course.trimmed().isEmpty() ? QStringLiteral("没有课程名的课") : s.course)
                     + QStringLiteral("排了%1节，比任课情况多%2节，请删除多出的课或修改任课情况；").arg(s.placed).arg(s.placed - s.assigned);
    lines.last().chop(1);
    lines.last() += QStringLiteral("。");
    return lines.join(QLatin1Char('\n'));
}

RepairCounts RepairTimetables(JetDb& db, int periods, int days, const std::function<void(int, int)>& stepDone) {
    RepairCounts counts;
    constexpr int kSteps = 11;
    int step = 0;
    const auto done = [&] {
        if (stepDone)
            stepDone(++step, kSteps);
    };
    Transaction tx(db);
    counts.emptyLessonsRenamed = RenameMarkerEmptyLessons(db);
    for (const ListMarkers& m : MarkerNamesInLists(db))
        counts.markerNames << m.blurring;
    if (!counts.markerNames.isEmpty()) {
        tx.commit();
        return counts;
    }
    Tables tables(db, periods, days);
    freeLessonsOfWhatIsGone(db, tables, counts);
    removeAssignmentsOfWhatIsGone(db, counts);
    removeWeeksOfWhatIsGone(db, tables, counts);
    for (const Table& t : {kClasses, kTeachers}) {
        counts.duplicatesRemoved += removeDuplicates(db, tables, t);
        done();
    }
    counts.classCoursesNamed = nameLessonCourses(db, tables);
    done();
    counts.classLessonsRestored = restoreClassLessons(db, tables, periods, days);
    done();
    mirrorClassLessons(db, tables, counts);
    done();
    for (const Table& t : {kClasses, kTeachers}) {
        counts.freeRowsRemoved += removeSurplusFreeRows(db, tables, t, periods, days);
        done();
        counts.freeRowsAdded += fillMissingSlots(db, tables, t, periods, days);
        done();
    }
    counts.freeRowLocksCleared = ClearTeacherFreeRowLocks(db);
    balanceLessonsLeft(db, counts.lessonsLeftAdded, counts.lessonsLeftRemoved);
    done();
    counts.surplus = findSurplusLessons(db);
    tx.commit();
    done();
    return counts;
}

RepairPreview PreviewRepair(JetDb& db, int periods, int days) {
    RepairPreview preview;
    preview.periods = periods;
    preview.days = days;
    const ClerkMarks before = ClerkMarks::read(db);
    {
        Transaction trial(db); // never committed: the repair is undone
        const qint64 written = db.changesMade();
        RepairCounts counts = RepairTimetables(db, periods, days);
        if (db.changesMade() == written) // no row written: no mark dropped
            preview.writesNothing = std::move(counts);
        else
            for (const ClerkMarks::Difference& d : before.changesTo(ClerkMarks::read(db)))
                if (d.lost && d.kind != ClerkMarks::Kind::UnwrittenCell) // a NULL it writes is damage mended, no mark
                    preview.drops << d.name;
    }
    preview.mark = db.changeMark();
    return preview;
}

RepairCounts RepairAfterPreview(JetDb& db, const RepairPreview& preview, int periods, int days,
                                const std::function<void(int, int)>& stepDone) {
    if (preview.writesNothing && preview.periods == periods && preview.days == days && db.changeMark() == preview.mark)
        return *preview.writesNothing;
    return RepairTimetables(db, periods, days, stepDone);
}

} // namespace orv
