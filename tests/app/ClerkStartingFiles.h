#pragma once
// The files the random clerk starts from. Each holds every kind of mark
// (addEveryMark), so every path of the write-path table finds what it picks;
// each adds what a school brings that the marked school lacks. A file is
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
};

struct StartingFileName {
    StartingFile file;
    const char* name;
};
inline constexpr StartingFileName kStartingFiles[] = {{StartingFile::Marked, "marked"},
                                                      {StartingFile::PlainText, "plaintext"},
                                                      {StartingFile::MarkerTeacher, "nullteacher"},
                                                      {StartingFile::LargeBans, "large"},
                                                      {StartingFile::FitsNowhere, "nowhere"}};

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

// A teacher no mark picks by name, renamed in every table that names teachers.
inline void nameATeacherNull(JetDb& db, const SchoolMarks& marks) {
    const QStringList taken = QStringList{marks.blockedTeacher, marks.combinedTeacher} + marks.sharedTeachers;
    QString teacher;
    for (const QString& t : db.query("select jsm from rkqk order by rowid").columnTexts())
        if (!taken.contains(t) && !t.trimmed().isEmpty()) {
            teacher = t;
            break;
        }
    need(!teacher.isEmpty(), "no teacher to rename");
    for (const char* table : {"jsgl", "rkqk", "rktmp", "bjkb", "jskb", "xztjjs", "cxjg", "cdxz"})
        if (db.scalar("select count(*) from sqlite_master where type='table' and name=?", {table}).toInt())
            db.exec(QString("update %1 set jsm='NULL' where jsm=?").arg(table), {teacher});
    db.exec("update bjgl set bzr='NULL' where bzr=?", {teacher});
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
