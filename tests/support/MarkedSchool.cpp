/*
 * Builds test schools that carry every kind of mark and checks a school's tables against each
 * other after writes. addEveryMark works inside one transaction: it picks classes in rowid order,
 * shares a course, combines two classes, then sets locks, reserved cells, an empty cell and
 * blocked periods. require throws std::runtime_error as soon as the school cannot hold a mark.
 * MarkedSchool either marks the demonstration file in place or generates and marks one large
 * school per test program, then copies it for each instance. integrityFaults runs each consistency
 * query and reports each mismatch on its own line.
 */
#include "tests/support/MarkedSchool.h"
#include "app/Windows.h"
#include "bench/BenchSchool.h"
#include "core/FreeRows.h"
#include "core/Session.h"
#include "core/SlotLocks.h"
#include "timetable/TeacherHandover.h"
#include "scheduling/TimetableAudit.h"
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

namespace orv::test {

namespace {

// The generated school is scheduled and marked once per test program and copied.
struct LargeTemplate {
    // The template is reached through a static pointer that is never deleted, so this directory
    // and its file last for the whole test program.
    QTemporaryDir dir;
    // This member is declared after `dir`, so `dir` is constructed first and filePath has a
    // directory to name.
    QString path = dir.filePath(QStringLiteral("large.mdb"));
    // These marks are copied into every Large MarkedSchool, so each copy names the same classes
    // and teachers.
    SchoolMarks marks;
};

// Throws std::runtime_error carrying `what`, so setup stops at the first mark the school cannot
// hold.
void require(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(what);
}

// Returns an empty list when the query yields no rows, and callers test for that with isEmpty.
QVariantList firstRow(JetDb& db, const QString& sql, const QVariantList& params) {
    const Recordset rs = db.query(sql, params);
    return rs.isEmpty() ? QVariantList() : rs.row(0);
}

// Hands one lesson of a class's course to a second teacher who is free at its
// slot: the course is then shared by two teachers in the class.
void shareACourse(JetDb& db, SchoolMarks& s) {
    // Takes the first rkqk row of the class with kss of at least 2, so one lesson can move away
    // and the first teacher keeps at least 1.
    const QVariantList a = firstRow(db, "select Id,jsm,kcm from rkqk where bjm=? and kss>=2 order by rowid", {s.sharedClass});
    require(!a.isEmpty(), "no course of two lessons to share");
    const QString first = a[1].toString(), course = a[2].toString();
    const Recordset places = db.query("select xq,jc from bjkb where bjm=? and jsm=? and kcm=? order by xq,jc",
                                     {s.sharedClass, first, course});
    QVariantList at;
    QString second;
    // Tries the course's cells in day and period order. It stops at the first cell where another
    // teacher of the same kcm has a jskb row with bjm 'null' at that slot.
    for (const QVariantList& slot : places.rows()) {
        const QVariantList free = firstRow(
            db, "select jsm from jskb where xq=? and jc=? and bjm='null' and jsm<>? and jsm in (select jsm from rkqk where kcm=?)"
                " order by rowid",
            {slot[0], slot[1], first, course});
        if (!free.isEmpty()) {
            at = slot;
            second = free[0].toString();
            break;
        }
    }
    require(!second.isEmpty(), "no second teacher of the course free at its slot");
    // The hand-over keeps both tables in step. bjkb's cell gets the second teacher, the second
    // teacher's jskb row takes the class and course, and the first teacher's row returns to 'null'
    // with zt 0.
    db.exec("update bjkb set jsm=? where bjm=? and xq=? and jc=? and jsm=?", {second, s.sharedClass, at[0], at[1], first});
    db.exec("update jskb set bjm=?, kcm=? where jsm=? and xq=? and jc=? and bjm='null'",
            {s.sharedClass, course, second, at[0], at[1]});
    db.exec("update jskb set bjm='null', kcm=' ', zt=0 where jsm=? and xq=? and jc=? and bjm=?",
            {first, at[0], at[1], s.sharedClass});
    // One unit of kss moves to a new row of 1. A first assignment of 3 becomes 2 plus 1, so the
    // class's total for the course is unchanged.
    db.exec("update rkqk set kss=kss-1 where Id=?", {a[0]});
    db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,1)", {second, s.sharedClass, course});
    // The newly inserted rkqk row, found as the largest Id, is mirrored into rktmp with kss 0. For
    // that row, placed (1) + waiting (0) then equals assigned (1).
    db.exec("insert into rktmp (Id,jsm,bjm,kcm,kss) select Id,jsm,bjm,kcm,0 from rkqk where Id=(select max(Id) from rkqk)");
    s.sharedCourse = course;
    s.sharedTeachers = {first, second};
}

// Hands a class's course (one with the fewest lessons) to the teacher of
// another class at one of its slots, as combined classes.
void combineTwoClasses(JetDb& db, SchoolMarks& s, const QString& cls) {
    // Lists the class's taught cells with the smallest summed kss first, then by day and period.
    const Recordset lessons = db.query(
        "select b.jsm,b.kcm,b.xq,b.jc from bjkb b where b.bjm=? and b.jsm not in ('null',' ')"
        " order by (select sum(kss) from rkqk r where r.bjm=b.bjm and r.jsm=b.jsm and r.kcm=b.kcm),b.xq,b.jc",
        {cls});
    // Best the same course in both classes, as combined classes are taught.
    for (const char* sameCourse : {" and kcm=?", ""})
        for (const QVariantList& l : lessons.rows()) {
            // There are two passes: the first requires the other class's cell to have the same
            // kcm, the second accepts any course. The other teacher must differ from this lesson's
            // own, and the first lesson that finds one is handed over.
            QVariantList params{l[2], l[3], cls, l[0]};
            if (*sameCourse)
                params << l[1];
            const QVariantList other =
                firstRow(db,
                         QStringLiteral("select jsm from bjkb where xq=? and jc=? and bjm<>? and jsm not in ('null',' ',?)")
                             + QLatin1String(sameCourse) + QStringLiteral(" order by rowid"),
                         params);
            if (other.isEmpty())
                continue;
            const QString teacher = other[0].toString();
            // Setup stops unless RenameTeacherAssignment returns a value that tests false.
            require(!RenameTeacherAssignment(db, {l[0].toString(), cls, l[1].toString(), teacher}, true),
                    "the hand-over to combine two classes was refused");
            s.combinedTeacher = teacher;
            // Only one lesson is handed over. `teacher` then teaches both classes at that slot.
            return;
        }
    // Reached only when neither pass found another class's teacher at any slot of this class.
    require(false, "no slot to combine two classes");
}

void copyFile(const QString& from, const QString& to) {
    // Every open JetDb is closed before the file is replaced. The old file is removed first
    // because QFile::copy does not overwrite an existing file.
    JetDb::closeAll();
    QFile::remove(to);
    require(QFile::copy(from, to), "cannot copy the school");
    // The copy gets owner read and write permissions, whatever the template's were.
    QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

SchoolMarks addEveryMark(JetDb& db) {
    SchoolMarks s;
    Transaction tx(db);
    // Six classes are needed: indexes 0 to 5 each take one role, so no class carries two kinds of
    // mark.
    const QStringList classes = db.query("select bjm from bjgl order by rowid").columnTexts();
    require(classes.size() >= 6, "too few classes");
    s.lockedClass = classes[0];
    s.reservedClass = classes[1];
    s.emptyClass = classes[2];
    s.sharedClass = classes[3];
    shareACourse(db, s);
    combineTwoClasses(db, s, classes[4]);

    db.exec("update xxxx set swkss=4, xwkss=3, wskss=1 where swkss+xwkss+wskss=8");
    // A class whose bzr is null or empty gets the jsm of its first rkqk row by rowid.
    db.exec("update bjgl set bzr=(select jsm from rkqk where rkqk.bjm=bjgl.bjm order by rowid limit 1)"
            " where ifnull(bzr,'')=''");

    // Takes at most three taught cells, the earliest by day and period. A class with fewer cells
    // gets fewer locks.
    const Recordset locked = db.query("select xq,jc from bjkb where bjm=? and jsm not in ('null',' ') order by xq,jc limit 3",
                                      {s.lockedClass});
    for (const QVariantList& slot : locked.rows()) {
        db.exec("update bjkb set zt=1 where bjm=? and xq=? and jc=?", {s.lockedClass, slot[0], slot[1]});
        // bjkb's zt is set and LessonsTakeClassLocks is called for the same slot. integrityFaults
        // later requires the zt of bjkb and jskb to agree.
        LessonsTakeClassLocks(db, s.lockedClass, slot[0].toInt(), slot[1].toInt());
    }
    // The affected row count must be exactly 2, so the class needs two 'null' cells or setup
    // stops.
    require(db.exec("update bjkb set zt=1 where rowid in (select rowid from bjkb where bjm=? and jsm='null'"
                    " order by xq,jc limit 2)",
                    {s.reservedClass})
                == 2,
            "too few free cells to reserve");
    require(db.exec("update bjkb set jsm=' ', kcm='空课' where rowid=(select rowid from bjkb where bjm=? and jsm='null'"
                    " order by xq,jc limit 1)",
                    {s.emptyClass})
                == 1,
            "no free cell for an empty lesson");
    // A teacher of a class untouched above, not combining classes nor
    // sharing the course, blocked late in the week.
    for (const QString& teacher : db.query("select jsm from rkqk where bjm=? order by rowid", {classes[5]}).columnTexts())
        if (teacher != s.combinedTeacher && !s.sharedTeachers.contains(teacher)) {
            // Picks the first rkqk teacher of the sixth class that is neither combinedTeacher nor
            // in sharedTeachers. If none qualifies, the name stays empty and the update below
            // changes no row, which stops setup.
            s.blockedTeacher = teacher;
            break;
        }
    // The two latest 'null' periods of the week, by highest xq and then jc, get bjm '' and zt 1.
    require(db.exec("update jskb set bjm='', zt=1 where rowid in (select rowid from jskb where jsm=? and bjm='null'"
                    " order by xq desc, jc desc limit 2)",
                    {s.blockedTeacher})
                == 2,
            "too few free periods to block");
    // The transaction is committed only once every mark has been placed.
    tx.commit();
    return s;
}

MarkedSchool::MarkedSchool(Shape shape) {
    registerWindows();
    // The demonstration school is marked in place, after use() has made it the current connection.
    if (shape == Demonstration) {
        file = folder.file(QStringLiteral("orvane.mdb"));
        use();
        JetDb school(file);
        marks = addEveryMark(school);
        return;
    }
    // This is a function-local static, so the first Large construction generates, schedules
    // (SchoolPlan 120) and marks the template. Later constructions only copy it.
    static LargeTemplate* large = nullptr;
    if (!large) {
        large = new LargeTemplate;
        // Opening for writing creates an empty file before JetDb opens it.
        QFile(large->path).open(QIODevice::WriteOnly);
        JetDb db(large->path);
        bench::makeScheduledSchool(db, bench::SchoolPlan{120});
        large->marks = addEveryMark(db);
    }
    file = folder.file(QStringLiteral("pk.mdb"));
    // copyFile closes every connection first. The template's marks are then taken over because
    // they name rows of the copied file.
    copyFile(large->path, file);
    marks = large->marks;
    use();
}

// Each call opens a fresh JetDb on `file`.
JetDb MarkedSchool::db() const { return JetDb(file); }

void MarkedSchool::use() const {
    // The connection is chosen by file name. A file ending in orvane.mdb gets the demonstration
    // connection, and any other file gets the school database.
    if (file.endsWith(QStringLiteral("orvane.mdb")))
        Session::setConn(Session::demoConn());
    else
        Session::useSchoolDatabase();
}

// Gives one key "jsm|xq|jc" for each teacher with more than one bjkb row at a slot. For example,
// teacher T in two classes on day 2, period 5 gives "T|2|5"; cells whose jsm is 'null' or ' ' are
// left out.
QSet<QString> combinedSlots(JetDb& db) {
    const Recordset rs = db.query("select jsm,xq,jc from bjkb where jsm not in ('null',' ') group by jsm,xq,jc having count(*)>1");
    QSet<QString> out;
    for (const QVariantList& r : rs.rows())
        out.insert(r[0].toString() + '|' + r[1].toString() + '|' + r[2].toString());
    return out;
}

// A current combined lesson counts when its classes equal those of any lesson in `before` and it
// has exactly one course. Its teacher, day and period may differ.
QSet<QString> combinedKeptWhole(JetDb& db, const QList<CombinedLesson>& before) {
    QSet<QString> out;
    for (const CombinedLesson& now : CombinedLessons(db))
        for (const CombinedLesson& was : before)
            if (now.classes == was.classes && now.courses.size() == 1)
                out.insert(now.teacher + '|' + QString::number(now.day) + '|' + QString::number(now.period));
    return out;
}

QString integrityFaults(JetDb& db, const QSet<QString>& combined) {
    QStringList faults;
    if (const int n = TimetableAudit::of(db).mirrorMismatches)
        faults << QStringLiteral("lessons not mirrored: %1").arg(n);
    for (const QString& slot : combinedSlots(db))
        if (!combined.contains(slot))
            faults << QStringLiteral("teacher in two places: ") + slot;
    // Counts each bjm, xq and jc that holds more than one bjkb row.
    if (const int n = db.scalar("select count(*) from (select 1 from bjkb group by bjm,xq,jc having count(*)>1)").toInt())
        faults << QStringLiteral("bjkb: %1 slots with more than one row").arg(n);
    // Joins lessons on jsm, bjm, xq and jc, treating a null zt as 0 on either side.
    if (const int n = db.scalar("select count(*) from bjkb b join jskb j on j.jsm=b.jsm and j.bjm=b.bjm and j.xq=b.xq"
                                " and j.jc=b.jc where b.jsm not in ('null',' ') and ifnull(b.zt,0)<>ifnull(j.zt,0)")
                          .toInt())
        faults << QStringLiteral("lessons locked in one table only: %1").arg(n);
    // The counts in the line: a later reading tells a worse imbalance from the same one.
    const Recordset unbalanced = db.query(
        "select jsm, bjm, kcm, placed, waiting, assigned from (select a.jsm, a.bjm, a.kcm,"
        " (select count(*) from bjkb b where b.jsm=a.jsm and b.bjm=a.bjm and b.kcm=a.kcm) as placed,"
        " (select coalesce(sum(kss),0) from rktmp t where t.jsm=a.jsm and t.bjm=a.bjm and t.kcm=a.kcm) as waiting,"
        " sum(a.kss) as assigned from rkqk a group by a.jsm, a.bjm, a.kcm) where placed + waiting <> assigned");
    // For each jsm, bjm and kcm group of rkqk, placed counts bjkb rows, waiting sums rktmp kss,
    // and assigned sums rkqk kss. For example, 3 placed + 1 waiting against 5 assigned is
    // reported.
    for (const QVariantList& r : unbalanced.rows())
        faults << QStringLiteral("placed + left <> assigned: %1 %2 %3 (%4 placed + %5 waiting, %6 assigned)")
                      .arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString(), r[5].toString());
    // FreeRowFaults' lines are appended, and all lines are joined with newlines, so an empty
    // string means no check failed.
    faults << FreeRowFaults(db);
    return faults.join(u'\n');
}

} // namespace orv::test
