#pragma once
// The files the random clerk starts from. Each holds every kind of mark
// (addEveryMark), so every path of the write-path table finds what it picks;
// each adds what a school brings that the marked school lacks, or what a
// file written elsewhere holds that the program itself never writes. A file is
// built once per test program and copied for every sequence.
#include "bench/BenchSchool.h"
#include "platform/JetDb.h"
#include "tests/support/MarkedSchool.h"
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

namespace orv::test {

enum class StartingFile {
    Marked,        // the marked demonstration school
    PlainText,     // its tables made elsewhere: text columns compare by bytes
    MarkerTeacher, // a teacher named "NULL", as the timetables' free marker reads
    LargeBans,     // 35 classes over six days, the last third of the sixth day banned
    FitsNowhere,   // lessons no rule lets stand anywhere, and a ban a lesson already breaks
    NoWaitingRows, // assignments without their waiting rows, some of them placed in part or not at all
    Unlisted,      // a teacher gone from 教师信息 alone, an assignment of a class 班级信息 lacks
    LookAlike,     // "Ｍikaele" (a full-width Ｍ) assigned beside the listed "Mikaele"
    SplitRows,     // one class, teacher and course on two assignment rows and on two waiting rows
};

struct StartingFileName {
    StartingFile file;
    const char* name;
};
inline constexpr StartingFileName kStartingFiles[] = {{StartingFile::Marked, "marked"},
                                                      {StartingFile::PlainText, "plaintext"},
                                                      {StartingFile::MarkerTeacher, "nullteacher"},
                                                      {StartingFile::LargeBans, "large"},
                                                      {StartingFile::FitsNowhere, "nowhere"},
                                                      {StartingFile::NoWaitingRows, "nowaiting"},
                                                      {StartingFile::Unlisted, "unlisted"},
                                                      {StartingFile::LookAlike, "lookalike"},
                                                      {StartingFile::SplitRows, "splitrows"}};

inline QString startingFileName(StartingFile f) {
    for (const StartingFileName& n : kStartingFiles)
        if (n.file == f)
            return QString::fromLatin1(n.name);
    return {};
}

namespace clerkfiles {

inline void need(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(what);
}

// Every table of the file rebuilt with its text columns declared without the
// program's collation, rows in their order.
inline void makeTextColumnsPlain(JetDb& db) {
    const QStringList tables =
        db.query("select name from sqlite_master where type='table' and substr(name,1,7)<>'sqlite_' order by name").columnTexts();
    for (const QString& table : tables) {
        const Recordset info = db.query(QString("pragma table_info(%1)").arg(table));
        QStringList defs, names;
        for (const QVariantList& col : info.rows()) {
            const QString name = '[' + col[1].toString() + ']', type = col[2].toString().toUpper();
            names << name;
            if (col[5].toInt() > 0)
                defs << name + " INTEGER PRIMARY KEY AUTOINCREMENT";
            else
                defs << name + ' ' + (type.startsWith("TEXT") || type.isEmpty() ? QString("text collate binary") : type);
        }
        db.exec(QString("create table %1_plain (%2)").arg(table, defs.join(',')));
        db.exec(QString("insert into %1_plain (%2) select %2 from %1 order by rowid").arg(table, names.join(',')));
        db.exec(QString("drop table %1").arg(table));
        db.exec(QString("alter table %1_plain rename to %1").arg(table));
    }
}

// The teachers no mark picks by name, in assignment order.
inline QStringList unmarkedTeachers(JetDb& db, const SchoolMarks& marks) {
    const QStringList taken = QStringList{marks.blockedTeacher, marks.combinedTeacher} + marks.sharedTeachers;
    QStringList out;
    for (const QString& t : db.query("select jsm from rkqk order by rowid").columnTexts())
        if (!taken.contains(t) && !t.trimmed().isEmpty() && !out.contains(t))
            out << t;
    need(!out.isEmpty(), "no teacher no mark picks");
    return out;
}

// The classes no mark picks by name, none of whose lessons the marked
// teachers teach, in list order.
inline QStringList unmarkedClasses(JetDb& db, const SchoolMarks& marks) {
    const QStringList taken{marks.lockedClass, marks.reservedClass, marks.emptyClass, marks.sharedClass};
    QStringList out;
    for (const QString& cls : db.query("select bjm from bjgl order by rowid").columnTexts())
        if (!taken.contains(cls)
            && db.scalar("select count(*) from rkqk where bjm=? and jsm in (?,?)", {cls, marks.blockedTeacher, marks.combinedTeacher})
                       .toInt() == 0)
            out << cls;
    need(out.size() >= 3, "too few classes no mark picks");
    return out;
}

// A teacher renamed in every table that names teachers.
inline void renameTeacher(JetDb& db, const QString& teacher, const QString& name) {
    for (const char* table : {"jsgl", "rkqk", "rktmp", "bjkb", "jskb", "xztjjs", "cxjg", "cdxz"})
        if (db.scalar("select count(*) from sqlite_master where type='table' and name=?", {table}).toInt())
            db.exec(QString("update %1 set jsm=? where jsm=?").arg(table), {name, teacher});
    db.exec("update bjgl set bzr=? where bzr=?", {name, teacher});
}

// A teacher no mark picks by name, renamed "NULL".
inline void nameATeacherNull(JetDb& db, const SchoolMarks& marks) { renameTeacher(db, unmarkedTeachers(db, marks)[0], "NULL"); }

// The lessons of a class's assignment taken off both timetables; how many.
inline int takeOff(JetDb& db, const QString& cls, const QString& teacher, const QString& course) {
    const QVariantList params{cls, teacher, course};
    const int n = db.exec("update bjkb set jsm='null', kcm=' ', zt=0 where bjm=? and jsm=? and kcm=?", params);
    db.exec("update jskb set bjm='null', kcm=' ', zt=0 where bjm=? and jsm=? and kcm=?", params);
    return n;
}

// A class's first assignment (teacher, course) whose teacher no mark picks.
inline QVariantList unmarkedAssignment(JetDb& db, const SchoolMarks& marks, const QString& cls) {
    const QStringList teachers = unmarkedTeachers(db, marks);
    const Recordset assignments = db.query("select jsm,kcm from rkqk where bjm=? and kss>=2 order by rowid", {cls});
    for (const QVariantList& a : assignments.rows())
        if (teachers.contains(a[0].toString()))
            return a;
    throw std::runtime_error("no assignment of an unmarked teacher");
}

// Assignments without their waiting rows, as a file written elsewhere holds
// them: a class none of whose lessons stands, a class with one course taken
// off, and a class whose lessons all stand, each without a row in rktmp.
inline void dropWaitingRows(JetDb& db, const SchoolMarks& marks) {
    const QStringList classes = unmarkedClasses(db, marks);
    const Recordset all = db.query("select jsm,kcm from rkqk where bjm=?", {classes[0]});
    for (const QVariantList& a : all.rows())
        takeOff(db, classes[0], a[0].toString(), a[1].toString());
    const QVariantList first = unmarkedAssignment(db, marks, classes[1]);
    takeOff(db, classes[1], first[0].toString(), first[1].toString());
    for (int i = 0; i < 3; ++i)
        db.exec("delete from rktmp where bjm=?", {classes[i]});
}

// Names no list holds: a listed teacher taken off 教师信息 alone (his
// assignments, lessons and free week stay), and an assignment of a class
// 班级信息 lacks, its lessons waiting.
inline void addUnlistedNames(JetDb& db, const SchoolMarks& marks) {
    const QStringList teachers = unmarkedTeachers(db, marks);
    need(teachers.size() >= 2, "too few teachers");
    db.exec("delete from jsgl where jsm=?", {teachers[0]});
    const QString course = db.scalar("select kcm from rkqk where jsm=? order by rowid", {teachers[1]}).toString();
    db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,'十年级(1)班',?,3)", {teachers[1], course});
    db.exec("insert into rktmp (Id,jsm,bjm,kcm,kss) select Id,jsm,bjm,kcm,kss from rkqk where Id=(select max(Id) from rkqk)");
}

// A listed teacher renamed "Mikaele", and another teacher's course in a
// class he does not teach taken off and handed to "Ｍikaele" (U+FF2D), its
// lessons waiting: one teacher by the eye, two by the bytes.
inline void addFullWidthLookAlike(JetDb& db, const SchoolMarks& marks) {
    const QStringList teachers = unmarkedTeachers(db, marks);
    renameTeacher(db, teachers[0], "Mikaele");
    for (const QString& cls : unmarkedClasses(db, marks)) {
        if (db.scalar("select count(*) from rkqk where bjm=? and jsm='Mikaele'", {cls}).toInt())
            continue;
        const QVariantList a = unmarkedAssignment(db, marks, cls);
        const QVariantList params{cls, a[0], a[1]};
        const int n = takeOff(db, cls, a[0].toString(), a[1].toString());
        db.exec("update rkqk set jsm=? where bjm=? and jsm=? and kcm=?", QVariantList{QStringLiteral("Ｍikaele")} + params);
        db.exec("delete from rktmp where bjm=? and jsm=? and kcm=?", params);
        db.exec("insert into rktmp (Id,jsm,bjm,kcm,kss) select Id,jsm,bjm,kcm,? from rkqk where bjm=? and jsm=? and kcm=?",
                {n, cls, QStringLiteral("Ｍikaele"), a[1]});
        return;
    }
    need(false, "no class Mikaele does not teach");
}

// One class, teacher and course on two assignment rows (its count split),
// and another's waiting lesson on a second waiting row beside its empty one.
inline void splitAssignmentRows(JetDb& db, const SchoolMarks& marks) {
    const QStringList classes = unmarkedClasses(db, marks);
    const QVariantList a = unmarkedAssignment(db, marks, classes[0]);
    const int count = db.scalar("select kss from rkqk where bjm=? and jsm=? and kcm=?", {classes[0], a[0], a[1]}).toInt();
    db.exec("update rkqk set kss=1 where bjm=? and jsm=? and kcm=?", {classes[0], a[0], a[1]});
    db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,?)", {a[0], classes[0], a[1], count - 1});
    const QVariantList b = unmarkedAssignment(db, marks, classes[1]);
    const QVariantList one = db.query("select xq,jc from bjkb where bjm=? and jsm=? and kcm=? order by xq,jc limit 1",
                                      {classes[1], b[0], b[1]}).row(0);
    need(!one.isEmpty(), "no lesson to take off");
    db.exec("update bjkb set jsm='null', kcm=' ', zt=0 where bjm=? and xq=? and jc=?", {classes[1], one[0], one[1]});
    db.exec("update jskb set bjm='null', kcm=' ', zt=0 where jsm=? and xq=? and jc=?", {b[0], one[0], one[1]});
    db.exec("insert into rktmp (jsm,bjm,kcm,kss) values (?,?,?,1)", {b[0], classes[1], b[1]});
}

// Two lessons of a new course in a class with free cells, the course banned
// there all week (they fit nowhere), and a ban at the slot of a lesson that
// stands (a rule already broken).
inline void addLessonsThatFitNowhere(JetDb& db, const SchoolMarks& marks) {
    const QString cls = db.scalar("select bjm from bjkb where jsm='null' and ifnull(zt,0)=0 and bjm not in (?,?,?,?)"
                                  " group by bjm having count(*)>=2 order by bjm",
                                  {marks.lockedClass, marks.reservedClass, marks.emptyClass, marks.sharedClass})
                            .toString();
    need(!cls.isEmpty(), "no class with free cells");
    const QString teacher = db.scalar("select jsm from rkqk where bjm=? order by rowid", {cls}).toString();
    const QString course = "书法";
    db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,2)", {teacher, cls, course});
    db.exec("insert into rktmp (Id,jsm,bjm,kcm,kss) select Id,jsm,bjm,kcm,kss from rkqk where Id=(select max(Id) from rkqk)");
    db.exec("insert into xztj (bjm,xq,jc,kcm) values (?,0,0,?)", {cls, course});
    // The course listed for the class's grade, as the editors list it.
    const QVariantList grade = db.query("select njm from kcgl where kcm=(select kcm from rkqk where bjm=? order by rowid"
                                        " limit 1) order by rowid", {cls}).row(0);
    if (!grade.isEmpty() && db.scalar("select count(*) from kcgl where njm=? and kcm=?", {grade[0], course}).toInt() == 0)
        db.exec("insert into kcgl (njm,kcm,kss) values (?,?,2)", {grade[0], course});
    // A lesson of another class, unlocked and taught alone, now against a ban.
    const QVariantList at = db.query("select bjm,xq,jc,kcm from bjkb where jsm not in ('null',' ') and ifnull(zt,0)=0"
                                     " and bjm not in (?,?,?,?,?) order by bjm desc, xq, jc limit 1",
                                     {cls, marks.lockedClass, marks.reservedClass, marks.emptyClass, marks.sharedClass})
                                .row(0);
    need(!at.isEmpty(), "no lesson to ban");
    db.exec("insert into xztj (bjm,xq,jc,kcm) values (?,?,?,?)", at);
}

// A built file and its marks.
struct Template {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("start.mdb"));
    SchoolMarks marks;
};

inline void copyOver(const QString& from, const QString& to) {
    JetDb::closeAll();
    QFile::remove(to);
    need(QFile::copy(from, to), "cannot copy the starting file");
    QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

inline const Template& templateOf(StartingFile f) {
    static QMap<StartingFile, std::shared_ptr<Template>> built;
    if (auto it = built.find(f); it != built.end())
        return **it;
    auto t = std::make_shared<Template>();
    if (f == StartingFile::LargeBans) {
        QFile(t->path).open(QIODevice::WriteOnly);
        JetDb db(t->path);
        bench::SchoolPlan plan{35, 6, bench::Rules::Many};
        plan.realShape = true;
        bench::makeScheduledSchool(db, plan);
        t->marks = addEveryMark(db);
    } else {
        const MarkedSchool school{MarkedSchool::Demonstration};
        t->marks = school.marks;
        copyOver(school.file, t->path);
        JetDb db(t->path);
        Transaction tx(db);
        if (f == StartingFile::PlainText)
            makeTextColumnsPlain(db);
        else if (f == StartingFile::MarkerTeacher)
            nameATeacherNull(db, t->marks);
        else if (f == StartingFile::FitsNowhere)
            addLessonsThatFitNowhere(db, t->marks);
        else if (f == StartingFile::NoWaitingRows)
            dropWaitingRows(db, t->marks);
        else if (f == StartingFile::Unlisted)
            addUnlistedNames(db, t->marks);
        else if (f == StartingFile::LookAlike)
            addFullWidthLookAlike(db, t->marks);
        else if (f == StartingFile::SplitRows)
            splitAssignmentRows(db, t->marks);
        tx.commit();
    }
    JetDb::closeAll();
    built.insert(f, t);
    return *t;
}

} // namespace clerkfiles

// The marked school a sequence starts from, its file replaced by the
// starting file's copy (the program opens it as the clerk's school).
inline void startFrom(MarkedSchool& school, StartingFile f) {
    if (f == StartingFile::Marked)
        return;
    const clerkfiles::Template& t = clerkfiles::templateOf(f);
    clerkfiles::copyOver(t.path, school.file);
    school.marks = t.marks;
    school.use();
}

} // namespace orv::test
