#include "tests/support/TestPrelude.h"
#include "app/orvane.h"
#include "bench/BenchSchool.h"
#include "core/ClerkMarks.h"
#include "core/DatabaseFile.h"
#include "core/NameForms.h"
#include "core/SchoolValues.h"
#include "core/Session.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include <QSqlQuery>
#include <QTest>
#include <functional>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;

namespace {

QStringList rows(JetDb& db, const QString& sql) { return bench::queryRows(db, sql); }

// A school of a two-day, two-period week whose class 初一(2)班 was entered a
// second time as 初一（２）班 (both spellings have a class row, assignments and a
// week of timetable rows), and whose 初二(１０)班 and grade " 初三" were
// written apart from the form only.
void spellClassesTwoWays(JetDb& db) {
    db.exec("insert into bjgl (bjm,bzr,riqi) values ('初一(2)班','未填',null),('初一（２）班','张三','202612010800'),"
            "('初二(１０)班','李四','202611300700'),('初三(1)班','王五',null)");
    db.exec("insert into jsgl (jsm) values ('王'),('李'),('赵'),('钱')");
    db.exec("insert into rkqk (jsm,bjm,kcm,kss) values ('王','初一(2)班','语文',1),('李','初一（２）班','数学',1),"
            "('赵','初二(１０)班','语文',1)");
    db.exec("insert into rktmp (Id,jsm,bjm,kcm,kss) select Id,jsm,bjm,kcm,0 from rkqk");
    db.exec("insert into kcgl (njm,kcm,kss) values ('初一','语文',1),(' 初三','语文',1)");
    db.exec("insert into xztj (bjm,xq,jc,kcm) values ('初二(１０)班',1,2,'语文')");
    const QString slot = "insert into bjkb (jsm,bjm,xq,jc,kcm,rom,zt) values (?,?,?,?,?,0,?)";
    for (const char* cls : {"初一(2)班", "初一（２）班", "初二(１０)班"})
        for (int xq = 1; xq <= 2; ++xq)
            for (int jc = 1; jc <= 2; ++jc)
                db.exec(slot, {"null", cls, xq, jc, " ", 0});
    const auto lesson = [&db](const char* teacher, const char* cls, int jc, const char* course) {
        db.exec("update bjkb set jsm=?,kcm=? where bjm=? and xq=1 and jc=?", {teacher, course, cls, jc});
        db.exec("insert into jskb (jsm,bjm,xq,jc,kcm,rom,zt) values (?,?,1,?,?,0,0)", {teacher, cls, jc, course});
    };
    lesson("王", "初一(2)班", 1, "语文");
    lesson("李", "初一（２）班", 2, "数学");
    lesson("赵", "初二(１０)班", 1, "语文");
    db.exec("update bjkb set zt=1 where bjm='初一（２）班' and xq=2 and jc=1"); // a free slot the clerk locked
}

// Whether `mend` leaves the school's file byte for byte as it was.
bool writesNothing(const TestFolder& folder, const std::function<void(JetDb&)>& mend) {
    JetDb::closeAll();
    const QByteArray before = test::fileBytes(folder.file("pk.mdb"));
    {
        JetDb db = folder.school();
        mend(db);
    }
    JetDb::closeAll();
    return test::fileBytes(folder.file("pk.mdb")) == before;
}

// A school of a two-day, two-period week where the teacher 张三 was also
// written 张三\u200B (a list row, assignments, lessons, a lock, a blocked
// period, a head teacher, a rule and the saved invigilation table): the two
// spellings teach two classes at day 1 period 1, and each has lessons where
// the other is free. 初一(1)班 keeps an empty lesson, whose teacher is one blank.
const QString kHidden = QString::fromUtf8("张三\u200B");
void spellTeacherTwoWays(JetDb& db) {
    db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('测试学校',2,2,0,0)");
    db.exec("insert into jsgl (Id,jsm,xb,riqi) values (1,'张三','',"
            "'202611010800'),(2,'李四','女',null),(3,?,'男','202612010800')", {kHidden});
    db.exec("insert into bjgl (bjm,bzr) values ('初一(1)班',?),('初一(2)班','李四')", {kHidden});
    db.exec("insert into rkqk (Id,jsm,bjm,kcm,kss) values (1,'张三','初一(1)班','语文',2),(2,?,'初一(2)班','数学',2),"
            "(3,'李四','初一(2)班','语文',1),(4,?,'初一(1)班','语文',1)", {kHidden, kHidden});
    db.exec("insert into rktmp (Id,jsm,bjm,kcm,kss,zy) select Id,jsm,bjm,kcm,case when Id=4 then 1 else 0 end,0 from rkqk");
    db.exec("insert into xztjjs (jsm,bjm,kss) values (?,'班级不限',3)", {kHidden});
    const QString classRow = "insert into bjkb (jsm,bjm,xq,jc,kcm,rom,zt) values (?,?,?,?,?,0,?)";
    const QString teacherRow = "insert into jskb (jsm,bjm,xq,jc,kcm,rom,zt) values (?,?,?,?,?,0,?)";
    const struct { QString teacher; const char* cls; int xq, jc; const char* course; int zt; } lessons[] = {
        {"张三", "初一(1)班", 1, 1, "语文", 0}, {"张三", "初一(1)班", 2, 1, "语文", 0},
        {kHidden, "初一(2)班", 1, 1, "数学", 0}, {kHidden, "初一(2)班", 1, 2, "数学", 1},
        {"李四", "初一(2)班", 2, 1, "语文", 0},
    };
    for (const auto& l : lessons) {
        db.exec(classRow, {l.teacher, l.cls, l.xq, l.jc, l.course, l.zt});
        db.exec(teacherRow, {l.teacher, l.cls, l.xq, l.jc, l.course, l.zt});
    }
    db.exec(classRow, {" ", "初一(1)班", 1, 2, "空课", 0});
    db.exec(teacherRow, {kHidden, "", 2, 2, "空课", 1});
    for (const char* cls : {"初一(1)班", "初一(2)班"})
        db.exec(classRow, {"null", cls, 2, 2, " ", 0});
    for (const QString& teacher : {QString("张三"), kHidden, QString("李四")})
        for (int xq = 1; xq <= 2; ++xq)
            for (int jc = 1; jc <= 2; ++jc)
                db.exec("insert into jskb (jsm,bjm,xq,jc,kcm,rom,zt) select ?,'null',?,?,' ',0,0 where not exists"
                        " (select 1 from jskb where jsm=? and xq=? and jc=?)", {teacher, xq, jc, teacher, xq, jc});
    db.exec("drop table jkb");
    db.exec("create table jkb (km0 text,km1 text,km2 text)");
    for (const QStringList& row : {QStringList{"考试日期", "3月1日", "3月1日"}, QStringList{"考试科目", "语文", "数学"},
                                   QStringList{"考试时间", "8:00\u200B", " 10:00"},
                                   QStringList{"初一(1)班", kHidden, " " + kHidden + " 李四"},
                                   QStringList{"初一(2)班", "李四", ""}})
        db.exec("insert into jkb (km0,km1,km2) values (?,?,?)", {row[0], row[1], row[2]});
}

const QString kMerged = "数据库中同一班级有几种写法，已合并为一个班级：\n初一(2)班、初一（２）班 → 初一(2)班";

} // namespace

class TestNameForms : public QObject {
    Q_OBJECT
private slots:
    void aClassHasOneForm() {
        const struct { const char* typed; const char* stored; } cases[] = {
            {"初二(１０)班", "初二(10)班"},
            {"初一（2）班", "初一(2)班"},
            {" 高一(3)班  ", "高一(3)班"},
            {"七(1)班", "七(1)班"},
            {"ＡＢ班(1)", "AB班(1)"}, // full-width letters read as half-width
        };
        for (const auto& c : cases)
            QCOMPARE(NameForms::classForm(QString::fromUtf8(c.typed)), QString::fromUtf8(c.stored));
        QCOMPARE(NameForms::nameForm(" 王芳　 "), QString("王芳"));
        QCOMPARE(NameForms::nameForm("Ｍｉｋａｅｌｅ２"), QString("Mikaele2"));
        QCOMPARE(NameForms::nameForm("（张三）"), QString("（张三）")); // brackets are a class name's alone
    }

    // Zero-width characters are blanks: a name of them is no name, and around
    // a name they go as spaces do. Inside a name the joiners of Persian and
    // Indic names (U+200C, U+200D) stay; the others, which no script needs, go.
    void zeroWidthCharactersAreBlanks() {
        for (const char16_t zw : {u'\u200B', u'\u200C', u'\u200D', u'\u2060', u'\uFEFF'}) {
            const QString z(QChar{zw});
            QVERIFY(NameForms::nameForm(z).isEmpty());
            QVERIFY(NameForms::classForm(" " + z + "\t" + z).isEmpty());
            QCOMPARE(NameForms::nameForm(z + "王芳" + z), QString("王芳"));
            QCOMPARE(NameForms::classForm(z + "初一（1）班\u3000" + z), QString("初一(1)班"));
            const bool joiner = zw == u'\u200C' || zw == u'\u200D';
            QCOMPARE(NameForms::nameForm("王" + z + "芳"), joiner ? "王" + z + "芳" : QString("王芳"));
            QCOMPARE(SchoolValues::readLessonCount(z + "４" + z).value, 4);
            QCOMPARE(SchoolValues::readLessonCount(z).kind, SchoolValues::LessonCount::Empty);
        }
    }

    // Two spellings of one class become one class: one class row (its head
    // teacher and latest stamp kept), one timetable row per slot with every
    // lesson and the lock, the assignments, the lessons left, the teacher
    // timetable, the rules and the grades all naming it alike.
    void aFileWithTwoSpellingsIsMendedToOne() {
        TestFolder folder;
        JetDb db = folder.school();
        spellClassesTwoWays(db);
        QCOMPARE(NameForms::mendClassNames(db), kMerged);
        QCOMPARE(rows(db, "select Id,bjm,bzr,riqi from bjgl order by Id"),
                 (QStringList{"1/初一(2)班/张三/202612010800", "3/初二(10)班/李四/202611300700", "4/初三(1)班/王五/"}));
        QCOMPARE(rows(db, "select bjm,xq,jc,jsm,kcm,zt from bjkb order by bjm,xq,jc"),
                 (QStringList{"初一(2)班/1/1/王/语文/0", "初一(2)班/1/2/李/数学/0", "初一(2)班/2/1/null/ /1",
                              "初一(2)班/2/2/null/ /0", "初二(10)班/1/1/赵/语文/0", "初二(10)班/1/2/null/ /0",
                              "初二(10)班/2/1/null/ /0", "初二(10)班/2/2/null/ /0"}));
        QCOMPARE(rows(db, "select jsm,bjm from jskb order by jsm"), (QStringList{"李/初一(2)班", "王/初一(2)班", "赵/初二(10)班"}));
        QCOMPARE(rows(db, "select jsm,bjm,kcm,kss from rkqk order by Id"),
                 (QStringList{"王/初一(2)班/语文/1", "李/初一(2)班/数学/1", "赵/初二(10)班/语文/1"}));
        QCOMPARE(rows(db, "select bjm from rktmp order by Id"), (QStringList{"初一(2)班", "初一(2)班", "初二(10)班"}));
        QCOMPARE(rows(db, "select bjm from xztj"), QStringList{"初二(10)班"});
        QCOMPARE(rows(db, "select njm from kcgl order by Id"), (QStringList{"初一", "初三"}));

        // A file in form is left as it is.
        QVERIFY(writesNothing(folder, [](JetDb& again) { QCOMPARE(NameForms::mendClassNames(again), QString()); }));
    }

    // Where both spellings had a lesson at one slot, or one assignment, the
    // merged class keeps both, and the clerk opening the file is told where.
    void aMergeThatDoublesALessonIsTold() {
        TestFolder folder;
        {
            JetDb db = folder.school();
            spellClassesTwoWays(db);
            db.exec("update bjkb set jsm='钱',kcm='数学' where bjm='初一（２）班' and xq=1 and jc=1");
            db.exec("insert into jskb (jsm,bjm,xq,jc,kcm,rom,zt) values ('钱','初一（２）班',1,1,'数学',0,0)");
            db.exec("insert into rkqk (jsm,bjm,kcm,kss) values ('王','初一（２）班','语文',1)");
        }
        ScriptedPrompt::Scope prompt;
        Session::useSchoolDatabase();
        QCOMPARE(prompt->texts(), (QStringList{kMerged + "\n合并后以下时间有两节课，请在排后管理中调整：\n"
                                                        "初一(2)班 星期一第1节：语文（王）、数学（钱）\n"
                                                        "合并后以下任课信息重复，已合并为一条：\n"
                                                        "初一(2)班 语文（王）\n\n"
                                                        "任课信息中同一班级、老师、课程有几条记录，已合并为一条，课时数相加：\n"
                                                        "初一(2)班语文（王）1+1节 → 2节",
                                              // The second row came without its waiting lesson.
                                              "以下任课的已排课时加待排课时与任课课时不符，已改正待排的课时：\n"
                                              "初一(2)班语文（王）任课2节，已排1节，待排0节 → 1节"}));
        QCOMPARE(prompt->shown().last().icon, PromptIcon::Information);
        JetDb db = folder.school();
        QCOMPARE(rows(db, "select jsm from bjkb where bjm='初一(2)班' and xq=1 and jc=1 order by jsm"),
                 (QStringList{"王", "钱"}));
    }

    // The mend is one transaction: a step that fails leaves every table as it was.
    void aMendThatFailsChangesNothing() {
        TestFolder folder;
        JetDb db = folder.school();
        spellClassesTwoWays(db);
        const QString all = "select (select group_concat(bjm) from bjgl)||(select group_concat(bjm) from bjkb)"
                            "||(select group_concat(bjm) from rkqk)";
        const QStringList before = rows(db, all);
        QSqlQuery(db.database()).exec("create trigger refuse before update on jskb begin select raise(abort,'no'); end");
        QVERIFY_THROWS_EXCEPTION(DbError, NameForms::mendClassNames(db));
        QCOMPARE(rows(db, all), before);
    }

    // The program brings a file to one spelling, and clears a lock an older
    // version left on a teacher's free row (saying so), when it starts on it, when the
    // clerk switches to it and when a copy replaces it. The clerk's lock on a
    // free class cell is his, and stays.
    void aFileIsMendedWhenTheProgramOpensIt_data() {
        QTest::addColumn<QString>("opening");
        QTest::newRow("start") << "start";
        QTest::newRow("switch") << "switch";
        QTest::newRow("copy") << "copy";
    }
    void aFileIsMendedWhenTheProgramOpensIt() {
        QFETCH(QString, opening);
        TestFolder folder;
        {
            JetDb db = folder.school();
            spellClassesTwoWays(db);
            db.exec("insert into jskb (jsm,bjm,xq,jc,kcm,rom,zt) values ('王','null',2,1,' ',0,1)");
        }
        ScriptedPrompt::Scope prompt;
        if (opening == "start") {
            folder.demo().exec("update admin set jb=2"); // the program last ran on the school's file
            orvane main;
            QVERIFY(!Session::isDemoDatabase());
        } else if (opening == "switch") {
            Session::useSchoolDatabase();
        } else {
            FileCopyEx(folder.file("pk.mdb"), folder.file("copy.bak"));
            folder.school().exec("delete from bjgl");
            ReplaceDatabaseFile(folder.file("copy.bak"), folder.file("pk.mdb"));
        }
        QCOMPARE(prompt->texts(), (QStringList{kMerged, "教师课表中以下的空节被锁定，已解除锁定：\n王星期二第1节"}));
        JetDb db = folder.school();
        QCOMPARE(rows(db, "select bjm from bjgl order by Id"), (QStringList{"初一(2)班", "初二(10)班", "初三(1)班"}));
        QCOMPARE(rows(db, "select count(*) from bjkb where bjm='初一(2)班'"), QStringList{"4"});
        QCOMPARE(rows(db, "select jsm||xq||jc||zt from jskb where bjm='null'"), QStringList{"王210"});
        QCOMPARE(rows(db, "select bjm||xq||jc from bjkb where jsm='null' and zt=1"), QStringList{"初一(2)班21"});
    }

    // A blocked period of one spelling where the other teaches is no second
    // lesson: the clerk is told it apart, and both rows stay.
    void aBlockedPeriodWhereTheOtherSpellingTeachesIsToldApart() {
        TestFolder folder;
        {
            JetDb db = folder.school();
            spellTeacherTwoWays(db);
            db.exec("delete from jskb where jsm=? and xq=2 and jc=1", {kHidden});
            db.exec("update jskb set xq=2,jc=1,kcm=' ' where jsm=? and bjm=''", {kHidden});
            db.exec("insert into jskb (jsm,bjm,xq,jc,kcm,rom,zt) values (?,'null',2,2,' ',0,0)", {kHidden});
        }
        ScriptedPrompt::Scope prompt;
        Session::useSchoolDatabase();
        QCOMPARE(prompt->texts(), QStringList("数据库中同一教师有几种写法，已合并为一位教师：\n"
                                              "张三、张三<U+200B> → 张三\n"
                                              "合并后以下时间有两节课，请在排后管理中调整：\n"
                                              "张三 星期一第1节：语文（初一(1)班）、数学（初一(2)班）\n"
                                              "合并后以下空课的时间有课，请在按人手动排课中调整：\n"
                                              "张三 星期二第1节：语文（初一(1)班）\n"
                                              "合并后以下任课信息重复，已合并为一条：\n"
                                              "张三 语文（初一(1)班）\n\n"
                                              "任课信息中同一班级、老师、课程有几条记录，已合并为一条，课时数相加：\n"
                                              "初一(1)班语文（张三）2+1节 → 3节"));
        JetDb db = folder.school();
        QCOMPARE(rows(db, "select bjm,kcm,zt from jskb where jsm='张三' and xq=2 and jc=1 order by bjm"),
                 (QStringList{"/ /1", "初一(1)班/语文/0"}));
    }

    // A teacher written two ways is one teacher once the clerk opens the
    // file: one list row (the sex and the latest stamp kept), a week whose
    // free rows give way to the other spelling's lessons, every lesson and
    // mark kept under the one name, and the clerk told where he now teaches
    // two classes at once and which assignment he now holds twice.
    void aTeacherWrittenTwoWaysIsOneTeacherWhenTheFileIsOpened() {
        TestFolder folder;
        ClerkMarks before;
        QString lessonsBefore;
        const QString lessons = "select group_concat(bjm||jsm||xq||jc||kcm||zt, '|') from (select * from bjkb"
                                " where jsm<>'null' order by bjm,xq,jc)";
        {
            JetDb db = folder.school();
            spellTeacherTwoWays(db);
            before = ClerkMarks::read(db);
            lessonsBefore = rows(db, lessons).value(0).replace(kHidden, "张三");
        }
        ScriptedPrompt::Scope prompt;
        Session::useSchoolDatabase();
        QCOMPARE(prompt->texts(), QStringList("数据库中同一教师有几种写法，已合并为一位教师：\n"
                                              "张三、张三<U+200B> → 张三\n"
                                              "合并后以下时间有两节课，请在排后管理中调整：\n"
                                              "张三 星期一第1节：语文（初一(1)班）、数学（初一(2)班）\n"
                                              "合并后以下任课信息重复，已合并为一条：\n"
                                              "张三 语文（初一(1)班）\n\n"
                                              "任课信息中同一班级、老师、课程有几条记录，已合并为一条，课时数相加：\n"
                                              "初一(1)班语文（张三）2+1节 → 3节"));
        JetDb db = folder.school();
        QCOMPARE(rows(db, "select Id,jsm,xb,riqi from jsgl order by Id"),
                 (QStringList{"1/张三/男/202612010800", "2/李四/女/"}));
        QCOMPARE(rows(db, "select xq,jc,bjm,kcm,zt from jskb where jsm='张三' order by xq,jc,bjm"),
                 (QStringList{"1/1/初一(1)班/语文/0", "1/1/初一(2)班/数学/0", "1/2/初一(2)班/数学/1",
                              "2/1/初一(1)班/语文/0", "2/2//空课/1"}));
        QCOMPARE(rows(db, lessons).value(0), lessonsBefore);
        QCOMPARE(rows(db, "select jsm from bjkb where bjm='初一(1)班' and xq=1 and jc=2"), QStringList{" "});
        // The assignment held twice is one row, its lessons added.
        QCOMPARE(rows(db, "select jsm,kss from rkqk order by Id"), (QStringList{"张三/3", "张三/2", "李四/1"}));
        // Its lessons left to place stand on one row.
        QCOMPARE(rows(db, "select jsm,kss from rktmp order by Id"), (QStringList{"张三/1", "张三/0", "李四/0"}));
        QCOMPARE(rows(db, "select bzr from bjgl order by Id"), (QStringList{"张三", "李四"}));
        QCOMPARE(rows(db, "select jsm from xztjjs"), QStringList{"张三"});
        // The invigilation table's teachers, a pair keeping its form; its
        // dates, subjects and times are not names and stay as saved.
        QCOMPARE(rows(db, "select km0,km1,km2 from jkb order by rowid"),
                 (QStringList{"考试日期/3月1日/3月1日", "考试科目/语文/数学", "考试时间/8:00\u200B/ 10:00",
                              "初一(1)班/张三/ 张三 李四", "初一(2)班/李四/"}));

        // No mark is lost: each one naming the other spelling names 张三 now.
        QStringList lost, gained;
        for (const ClerkMarks::Difference& d : before.changesTo(ClerkMarks::read(db)))
            (d.lost ? lost : gained) << d.name;
        for (QString& name : lost)
            name.replace(kHidden, "张三");
        lost.sort();
        gained.sort();
        // The one teacher now teaches two classes at once: a combined class, told above.
        QVERIFY(gained.removeOne("张三老师星期一第1节的语文、数学是初一(1)班、初一(2)班的合班课"));
        QCOMPARE(lost.size(), 4);
        QCOMPARE(lost, gained);

        // A file in one form is left as it is, and nothing is told.
        QVERIFY(writesNothing(folder, [](JetDb& again) { NameForms::mendAndTell(again); }));
        QCOMPARE(prompt->texts().size(), 1);
    }

    // Classes and teachers are mended together or not at all, and the clerk
    // is told both in one message.
    void classesAndTeachersAreMendedAsOne() {
        TestFolder folder;
        {
            JetDb db = folder.school();
            spellClassesTwoWays(db);
            db.exec("insert into jsgl (jsm) values (?)", {QString::fromUtf8("王\uFEFF")});
        }
        {
            JetDb db = folder.school();
            db.exec("drop table jkb");
            db.exec("create table jkb (km0 text,km1 text)");
            db.exec("insert into jkb (km0,km1) values ('a',''),('b',''),('c',''),('初一(2)班',?)", {QString::fromUtf8("王\u2060")});
            QSqlQuery(db.database()).exec("create trigger refuse before update on jkb begin select raise(abort,'no'); end");
            QVERIFY_THROWS_EXCEPTION(DbError, NameForms::mendAndTell(db));
            QCOMPARE(rows(db, "select count(*) from bjgl"), QStringList{"4"});
            QCOMPARE(rows(db, "select count(*) from jsgl"), QStringList{"5"});
            QSqlQuery(db.database()).exec("drop trigger refuse");
        }
        ScriptedPrompt::Scope prompt;
        Session::useSchoolDatabase();
        QCOMPARE(prompt->texts(), QStringList(kMerged + "\n\n数据库中同一教师有几种写法，已合并为一位教师：\n王、王<U+FEFF> → 王"));
    }

    // A teacher an older file lists under the free marker's spelling, renamed:
    // his lessons take the new name, the class's free cells stay free.
    void aRenameAwayFromTheFreeMarkerKeepsFreeCells() {
        TestFolder folder;
        JetDb db = folder.school();
        db.exec("insert into jsgl (jsm) values ('NULL')");
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values ('NULL','初一(1)班','语文',1)");
        const QString slot = "insert into %1 (jsm,bjm,xq,jc,kcm,rom,zt) values (?,?,1,?,?,0,0)";
        db.exec(slot.arg("bjkb"), {"NULL", "初一(1)班", 1, "语文"});
        db.exec(slot.arg("bjkb"), {"null", "初一(1)班", 2, " "});
        db.exec(slot.arg("jskb"), {"NULL", "初一(1)班", 1, "语文"});
        db.exec(slot.arg("jskb"), {"NULL", "null", 2, " "});
        QCOMPARE(NameForms::renameTeacher(db, "NULL", "张三"), std::optional<QString>());
        QCOMPARE(rows(db, "select jsm,jc from bjkb order by jc"), (QStringList{"张三/1", "null/2"}));
        QCOMPARE(rows(db, "select jsm,bjm from jskb order by jc"), (QStringList{"张三/初一(1)班", "张三/null"}));
        QCOMPARE(rows(db, "select jsm from rkqk"), QStringList{"张三"});
    }

    // An older file's teacher " null" and class "空课 " (spellings whose form
    // is a marker) stay as written when the file is opened: made the marker,
    // the teacher's lessons would read as free cells. A rename then carries.
    void aSpellingWhoseFormIsAMarkerStaysAsWritten() {
        TestFolder folder;
        JetDb db = folder.school();
        db.exec("insert into jsgl (jsm) values (' null')");
        db.exec("insert into bjgl (bjm) values ('空课 ')");
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (' null','空课 ','语文',1)");
        const QString slot = "insert into %1 (jsm,bjm,xq,jc,kcm,rom,zt) values (?,?,1,1,?,0,0)";
        db.exec(slot.arg("bjkb"), {" null", "空课 ", "语文"});
        db.exec(slot.arg("jskb"), {" null", "空课 ", "语文"});
        const QString lessons = "select jsm||'|'||bjm||'|'||kcm from %1 where kcm='语文' and xq=1 and jc=1";
        ScriptedPrompt::Scope prompt;
        Session::useSchoolDatabase();
        QCOMPARE(prompt->texts(), QStringList());
        QCOMPARE(rows(db, lessons.arg("bjkb")), QStringList{" null|空课 |语文"});
        QCOMPARE(rows(db, lessons.arg("jskb")), QStringList{" null|空课 |语文"});
        QCOMPARE(NameForms::renameTeacher(db, " null", "张三"), std::optional<QString>());
        QCOMPARE(NameForms::renameClass(db, "空课 ", "初一(9)班"), std::optional<QString>());
        QCOMPARE(rows(db, lessons.arg("bjkb")), QStringList{"张三|初一(9)班|语文"});
        QCOMPARE(rows(db, lessons.arg("jskb")), QStringList{"张三|初一(9)班|语文"});
    }

    // A name the list holds twice: renaming one row carries nothing, the
    // other row keeps what names it. A course is renamed in its grade alone.
    void aRenameOfANameListedTwiceCarriesNothing() {
        TestFolder folder;
        JetDb db = folder.school();
        db.exec("insert into jsgl (jsm) values ('王'),('王')");
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values ('王','初一(1)班','语文',1),('王','初二(1)班','语文',1)");
        db.exec("insert into kcgl (njm,kcm,kss) values ('初一','语文',1),('初二','语文',1)");
        QCOMPARE(NameForms::renameTeacher(db, "王", "汪"), std::optional<QString>());
        QCOMPARE(rows(db, "select distinct jsm from rkqk"), QStringList{"王"});
        QCOMPARE(NameForms::renameCourse(db, "初一", "语文", "国文"), std::optional<QString>());
        QCOMPARE(rows(db, "select bjm,kcm from rkqk order by Id"), (QStringList{"初一(1)班/国文", "初二(1)班/语文"}));
    }
};

QTEST_MAIN(TestNameForms)
#include "test_name_forms.moc"
