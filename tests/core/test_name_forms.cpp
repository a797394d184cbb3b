#include "app/orvane.h"
#include "bench/BenchSchool.h"
#include "core/DatabaseFile.h"
#include "core/NameForms.h"
#include "core/SchoolValues.h"
#include "core/Session.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include <QSqlQuery>
#include <QTest>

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
            {"ＡＢ班(1)", "ＡＢ班(1)"}, // full-width letters stay
        };
        for (const auto& c : cases)
            QCOMPARE(NameForms::classForm(QString::fromUtf8(c.typed)), QString::fromUtf8(c.stored));
        QCOMPARE(NameForms::nameForm(" 王芳　 "), QString("王芳"));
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
        JetDb::closeAll();
        const QByteArray mended = test::fileBytes(folder.file("pk.mdb"));
        JetDb again = folder.school();
        QCOMPARE(NameForms::mendClassNames(again), QString());
        JetDb::closeAll();
        QCOMPARE(test::fileBytes(folder.file("pk.mdb")), mended);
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
        QCOMPARE(prompt->texts(), QStringList(kMerged + "\n合并后以下时间有两节课，请在排后管理中调整：\n"
                                                        "初一(2)班 星期1第1节：语文（王）、数学（钱）\n"
                                                        "合并后以下任课信息重复，请在任课信息管理中删去多余的一条：\n"
                                                        "初一(2)班 语文（王）"));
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
    // version left on a teacher's free row, when it starts on it, when the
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
        QCOMPARE(prompt->texts(), QStringList(kMerged));
        JetDb db = folder.school();
        QCOMPARE(rows(db, "select bjm from bjgl order by Id"), (QStringList{"初一(2)班", "初二(10)班", "初三(1)班"}));
        QCOMPARE(rows(db, "select count(*) from bjkb where bjm='初一(2)班'"), QStringList{"4"});
        QCOMPARE(rows(db, "select jsm||xq||jc||zt from jskb where bjm='null'"), QStringList{"王210"});
        QCOMPARE(rows(db, "select bjm||xq||jc from bjkb where jsm='null' and zt=1"), QStringList{"初一(2)班21"});
    }
};

QTEST_MAIN(TestNameForms)
#include "test_name_forms.moc"
