/*
 * Checks JetDb, which runs statements written in the Jet SQL form on an SQLite file. The tests
 * cover how translateJetSql rewrites each form, the statements the program's windows run,
 * Recordset cursors, Transactions, Jet functions, case-folded text comparison and LIKE, binding
 * parity with the Qt SQLite driver, ReadMark, and the Chinese sentences that lead some error
 * messages. Each test opens a new file through fresh(), which also stores that file's path in the
 * shared `path` member. Tests that check a message names the file, or that close it by path, read
 * that member. They therefore depend on fresh() having run first in the same test.
 */
#include "tests/support/TestPrelude.h"
#include "platform/JetDb.h"
#include "platform/EventYield.h"
#include "platform/JetSql.h"
#include "platform/NameOrder.h"
#include "platform/ReadMark.h"
#include "platform/TextCompare.h"
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <unistd.h>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;

class TestJetDb : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Holds the path of the file the latest fresh() made, so it is only meaningful after fresh()
    // has run in the current test.
    QString path;

    // Names files t1.mdb, t2.mdb and so on from a static counter, so no two tests in one run share
    // a file. It writes an empty file and opens it as a new database;
    // errorsCarryTheDatabaseMessageAndNameTheFile shows that opening a path with no file throws.
    JetDb fresh() {
        static int n = 0;
        path = dir.filePath(QStringLiteral("t%1.mdb").arg(++n));
        // The file must exist before JetDb opens it, and an empty one is accepted as a new
        // database, unlike the 4096 bytes of 'x' that later tests refuse.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.close();
        return JetDb(path);
    }

private slots:
    // Each row pairs a statement as the program writes it with the exact SQLite text
    // translateJetSql must produce. Spaces and a trailing semicolon count, so "delete * from bjkb
    // where bjm='x';" loses both its star and its semicolon.
    void translatesJetForms_data() {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<QString>("sqlite");
        QTest::newRow("delete star") << "delete * from bjkb where bjm='x';" << "delete from bjkb where bjm='x'";
        QTest::newRow("top") << "select top 1 * from xxxx" << "select * from xxxx limit 1";
        // COUNTER with a primary key constraint becomes an autoincrement integer key, text gains
        // COLLATE NOCASE and short becomes INTEGER. Columns made by create table therefore compare
        // text without case.
        QTest::newRow("counter") << "create table t (Id COUNTER CONSTRAINT PrimaryKey PRIMARY KEY,a text ,b short);"
                                 << "create table t (Id INTEGER PRIMARY KEY AUTOINCREMENT,a TEXT COLLATE NOCASE ,b INTEGER)";
        QTest::newRow("alter") << "alter table rktmp add zy short" << "alter table rktmp add zy INTEGER";
        QTest::newRow("plain") << "select * from bjkb order by jc,xq" << "select * from bjkb order by jc,xq";
        QTest::newRow("delete named") << "delete rkqk from rkqk where jsm='' " << "delete from rkqk where jsm=''";
        QTest::newRow("delete named star") << "delete bjkb.* from bjkb" << "delete from bjkb";
        // A number run into a keyword, as in 2and or 3order, gets a space. The next row shows that
        // names such as km1and, bracketed names such as [x2or] and quoted text keep glued forms as
        // written.
        QTest::newRow("number glued to a keyword")
            << "select * from jskb where bjm='c'and xq=2and jc=3order by jc"
            << "select * from jskb where bjm='c'and xq=2 and jc=3 order by jc";
        QTest::newRow("names and literals kept")
            << "select km1and from t where a='3and left(' and b=1.5or c=[x2or]"
            << "select km1and from t where a='3and left(' and b=1.5 or c=[x2or]";
        // left( becomes jet_left( only outside quotes. The doubled quote in 'it''s left(' stays
        // inside one literal, so the left( there is untouched.
        QTest::newRow("left outside literals") << "select left(a,1) from t where b='it''s left('"
                                              << "select jet_left(a,1) from t where b='it''s left('";
        QTest::newRow("into inside a literal") << "select 'moved into x from y' as note from t"
                                               << "select 'moved into x from y' as note from t";
        // Because SQLite accepts LIMIT only at the end of a whole compound select, TOP in each
        // part of a union wraps that part as its own subquery with its own LIMIT. A TOP inside an
        // IN subquery becomes a LIMIT after that subquery's ORDER BY.
        QTest::newRow("top of each compound part")
            << "select top 2 a from t union select top 1 b from u"
            << "select * from (select a from t limit 2) union select * from (select b from u limit 1)";
        QTest::newRow("top in a subquery") << "select * from t where x in (select top 1 y from u order by y)"
                                           << "select * from t where x in (select y from u order by y limit 1)";
        // With DISTINCT before TOP, TOP 3 is removed and LIMIT 3 goes after ORDER BY, so the limit
        // applies to the distinct rows.
        QTest::newRow("top distinct") << "select distinct top 3 a from t order by a"
                                      << "select distinct a from t order by a limit 3";
        // A delete that names a joined table becomes a delete by rowid from a subquery that keeps
        // the join and WHERE. In the next row, k.rowid refers to bjkb rows through the alias k.
        QTest::newRow("delete with a join")
            << "delete a.* from a inner join b on a.x=b.x where b.y=1"
            << "delete from a where rowid in (select a.rowid from a inner join b on a.x=b.x where b.y=1)";
        QTest::newRow("delete by alias") << "delete k.* from bjkb k, jskb j where k.jsm=j.jsm"
                                         << "delete from bjkb where rowid in (select k.rowid from bjkb k, jskb j where k.jsm=j.jsm)";
        QTest::newRow("numbers glued to then, else, end, desc")
            << "select case when a=1then 2else 3end from t order by 2desc"
            << "select case when a=1 then 2 else 3 end from t order by 2 desc";
        // & joins text as ||, and 7/2 becomes 7*1.0/2 so integers divide as reals (3.5, as
        // jetFunctions checks). Both stay as written inside quotes.
        QTest::newRow("text joined with &, real division")
            << "select a & 'x', 7/2, '7/2 & b' from t" << "select a || 'x', 7*1.0/2, '7/2 & b' from t";
        // A compare whose left side is an expression or literal is wrapped and given collate
        // nocase. A bare column such as b and a ? parameter are left alone.
        QTest::newRow("an expression compares without case")
            << "select * from t where trim(a)='ABC' and b=? and ?=c and 'Ａ'='ａ'"
            << "select * from t where (trim(a)) collate nocase='ABC' and b=? and ?=c and ('Ａ') collate nocase='ａ'";
        // The same wrapping applies before in and not in, whether the list holds literals, a
        // parameter or a subquery.
        QTest::newRow("in a list without case")
            << "select * from t where trim(a) not in ('X') and b in (?) and upper(c) in (select d from u)"
            << "select * from t where (trim(a)) collate nocase not in ('X') and b in (?) and (upper(c)) collate nocase in (select d from u)";
        QTest::newRow("comments kept") << "select a -- it's a/b\nfrom t" << "select a -- it's a/b\nfrom t";
        QTest::newRow("pragma untouched") << "pragma journal_mode=WAL" << "pragma journal_mode=WAL";
    }
    void translatesJetForms() {
        QFETCH(QString, jet);
        QFETCH(QString, sqlite);
        QCOMPARE(translateJetSql(jet).sql, sqlite);
    }

    // For SELECT ... INTO, the INTO clause is cut from the SQL, its target goes to intoTable
    // (brackets kept) and kind is SelectInto. A TOP still becomes a LIMIT. In the last row the
    // word into is inside quotes, so kind stays Plain and intoTable is empty.
    void selectIntoFindsItsTable_data() {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("select");
        QTest::newRow("chinese name") << "select * into 课表 from bjkb where jc=1" << "课表"
                                      << "select * from bjkb where jc=1";
        QTest::newRow("bracketed name") << "select a into [x y] from t" << "[x y]" << "select a from t";
        QTest::newRow("with top") << "select top 1 a into u from t order by a" << "u"
                                  << "select a from t order by a limit 1";
        QTest::newRow("subquery's into is no target") << "select 'into' as w from t" << "" << "select 'into' as w from t";
    }
    void selectIntoFindsItsTable() {
        QFETCH(QString, jet);
        QFETCH(QString, table);
        QFETCH(QString, select);
        const TranslatedSql t = translateJetSql(jet);
        // An empty expected table name stands for a plain statement with no target.
        QCOMPARE(t.kind, table.isEmpty() ? TranslatedSql::Plain : TranslatedSql::SelectInto);
        QCOMPARE(t.intoTable, table);
        QCOMPARE(t.sql, select);
    }

    // An insert from a select with no column list is marked InsertSelectByName, and JetDb then
    // places the selected columns into target columns of the same names rather than by position.
    // With a column list the statement stays Plain.
    void insertSelectWithoutColumnListMatchesNames() {
        QCOMPARE(translateJetSql("insert into rktmp select * from rkqk where bjm='x'").kind,
                 TranslatedSql::InsertSelectByName);
        QCOMPARE(translateJetSql("insert into rktmp (jsm) select jsm from rkqk").kind, TranslatedSql::Plain);
        JetDb db = fresh();
        db.exec("create table rkqk (Id COUNTER CONSTRAINT PrimaryKey PRIMARY KEY,jsm text ,bjm text ,kcm text,kss short);");
        // rktmp has every column of rkqk plus zy, so a by-name insert leaves zy with nothing.
        db.exec("create table rktmp (Id COUNTER CONSTRAINT PrimaryKey PRIMARY KEY,jsm text ,bjm text,kcm text,kss short,zy short);");
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,?)", {"王", "c1", "数学", 4});
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,?)", {"李", "c2", "语文", 5});
        // The columns of rkqk go into the rktmp columns of the same names; zy receives nothing.
        QCOMPARE(db.exec("insert into rktmp select * from rkqk where bjm=?", {"c1"}), 1);
        // One c1 row was copied: jsm and kss arrive under their own names, and zy, absent from the
        // source, is null.
        Recordset rs = db.query("select * from rktmp");
        QCOMPARE(rs.text("jsm"), QString("王"));
        QCOMPARE(rs.number("kss"), 4);
        QVERIFY(rs.isNull("zy"));
        // Selected columns in another order land by name, also when the statement is run again.
        for (int i = 0; i < 2; ++i)
            db.exec("insert into rktmp select kss,kcm,bjm,jsm from rkqk where bjm=?", {"c2"});
        // Both runs of the reordered select put 李 under jsm and 5 under kss, not in the places
        // kss,kcm,bjm,jsm take by position, so two matching rows exist.
        QCOMPARE(db.scalar("select count(*) from rktmp where jsm='李' and kss=5 and kcm='语文'").toInt(), 2);
        // After the table changes, the column list is read again.
        db.exec("drop table rktmp");
        db.exec("create table rktmp (jsm text, kss short)");
        db.exec("insert into rktmp select jsm,kss from rkqk");
        QCOMPARE(db.scalar("select sum(kss) from rktmp").toInt(), 9);
        // A column the target lacks fails with the database's message, as in Jet.
        try {
            // select * brings Id, bjm and kcm, which the new rktmp lacks. The insert fails with
            // the database's error instead of dropping those columns.
            db.exec("insert into rktmp select * from rkqk");
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains("Id") || e.message().contains("column"), qPrintable(e.message()));
        }
    }

    // Every statement form the program's windows run, on the tables they run on.
    void runsTheProgramsStatementForms_data() {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QVariantList>("params"); // bound to the last statement
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("expected");
        // Each row runs its statements in order on the fixture built by
        // runsTheProgramsStatementForms, binds params to the last statement only, and compares
        // db.scalar(check) as text with expected.
        auto row = [](const char* name, QStringList sql, QVariantList params, const char* check, const char* expected) {
            QTest::newRow(name) << sql << params << QString(check) << QString(expected);
        };
        // Here 'null' is a text value, since the fixture has a teacher stored as the text 'null'.
        // Deleting that one rkqk row of three leaves 2.
        row("delete named table", {"delete rkqk from rkqk where jsm='null' "}, {},
            "select count(*) from rkqk", "2");
        // bjkb holds two c1 rows and one c2 row, so deleting c1 leaves 1.
        row("delete star", {"delete * from bjkb where bjm=?"}, {"c1"}, "select count(*) from bjkb", "1");
        // The c1 rows of rkqk are 王 with 4 and 'null' with 1. zy stays null in both and shows as
        // '-' through ifnull.
        row("insert star by name", {"insert into rktmp select * from rkqk where bjm=?"}, {"c1"},
            "select group_concat(jsm||kss||ifnull(zy,'-')) from rktmp", "王4-,null1-");
        row("insert list by name", {"insert into rktmp select jsm,bjm,kcm,kss from rkqk where bjm=?"}, {"c2"},
            "select jsm||kss from rktmp", "李5");
        // The order clause glued to the quote ('数学'order) still splits off. The two maths rows of
        // bjkb are copied into cdxz, which has the same columns.
        row("insert star with order glued", {"insert into cdxz select * from bjkb where kcm='数学'order by xq,jc"}, {},
            "select count(*) from cdxz", "2");
        // With a column list the insert is Plain and goes by position. Every kss is 0 and three
        // rows arrive, so sum then count reads 03.
        row("insert list", {"insert into rktmp(kss,jsm,bjm,kcm,id) select  0,jsm,bjm,kcm ,id from rkqk  ;"}, {},
            "select sum(kss)||count(*) from rktmp", "03");
        // rkqk is emptied and refilled from bjkb grouped by class, teacher and course. 王 has 2
        // maths rows in c1, and 'null' has one blank cell in c2, since count(kcm) counts ' '.
        // Ordering by bjm puts 王2 first.
        row("insert grouped", {"delete from rkqk",
                               "insert into rkqk(kss,jsm,bjm,kcm) select count(kcm) as kss,jsm,bjm,kcm from bjkb  group by bjm,jsm,kcm order by bjm,count(kcm);"},
            {}, "select group_concat(jsm||kss) from rkqk", "王2,null1");
        // The statement only reads. The check counts the one jskb row with bjm 'null' on day 1,
        // period 3, also written with a glued and.
        row("numbers glued to and", {"select * from jskb where bjm='null'and jc>=1and jc<=4"}, {},
            "select count(*) from jskb where bjm='null'and xq=1and jc=3", "1");
        // 王's day 1, period 1 lesson in c1 becomes a free cell. With the existing 'null' row, two
        // rows now have bjm 'null'.
        row("update glued", {"update jskb set kcm='',bjm='null' where jsm=? and xq=1 and jc=1and bjm='c1'"}, {"王"},
            "select count(*) from jskb where bjm='null'", "2");
        // All three jskb rows belong to 王, so 王 is the only jsm counted more than once.
        row("having", {"select jsm,xq from jskb  where bjm<>'null' group by jsm ,xq having count(kcm)>0"}, {},
            "select jsm,count(jsm) as gs  from jskb  group by jsm having count(jsm) >1", "王");
        // kstmp gets c1 数学 day 1 with 2 lessons and c2 ' ' day 1 with 1, since ' ' differs from
        // ''. mkstmp then gives c1 数学 a maximum of 2 over 1 day, so '21'. 'C1' finds c1 without
        // case.
        row("count with a blank", {"select count (kcm) as ks,bjm,kcm,xq  into kstmp from bjkb  where  kcm<>''  group  by  bjm,kcm ,xq ",
                                   "select max(ks) as maxks ,count(xq) as xqs,bjm,kcm into mkstmp from kstmp  group by bjm,kcm  "},
            {}, "select maxks||xqs from mkstmp where bjm='C1' and kcm='数学'", "21");
        // Each of 王's three (jsm,xq,jc) slots in jskb appears once, so jstmp keeps all three.
        // Inserting them back doubles jskb to 6 before jstmp is dropped.
        row("into with having", {"select count(jsm) as gs ,jsm,xq,jc into jstmp from jskb group by jsm,xq,jc  having count(jsm)=1;",
                                 "insert into jskb(jsm,xq,jc) select jsm,xq,jc from jstmp", "Drop table jstmp"},
            {}, "select count(*) from jskb", "6");
        // Only the two c1 rows of bjkb have a jsm other than 'null', so kktmp holds c1 with 2.
        row("into ordered", {"select  count(bjm) as kss,bjm into kktmp from bjkb where jsm<>'null' group by bjm order by bjm  ;"},
            {}, "select group_concat(bjm||kss) from kktmp", "c12");
        // tmprk copies rkqk's three rows. Grouping by bjm, kcm and kss keeps all three as
        // distinct, so kcgl gets 3.
        row("into then grouped insert", {"select * into tmprk from rkqk ",
                                          "insert into kcgl(njm,kcm,kss) select bjm, kcm,kss from tmprk group by bjm,kcm,kss  ",
                                          "drop table tmprk"},
            {}, "select count(*) from kcgl", "3");
        // With no statements, the check itself runs. Its first value, under the Chinese alias, is
        // 李's class c2.
        row("chinese aliases", {}, {}, "select bjm as 班级名,kcm as 课程,kss as 课时,jsm  as 教师,id from rkqk where kss>0 and bjm ='c2'  order by kss ",
            "c2");
        // After 李 is padded with spaces, trimming every column lets jsm='李' find kss 5 again.
        row("trim", {"update rkqk set jsm=' 李 ' where bjm='c2'", "update rkqk set bjm=trim(bjm),kcm=trim(kcm),jsm=trim(jsm)"}, {},
            "select kss from rkqk where jsm='李'", "5");
        // top 1 on the one-row xxxx gives its first column, 校.
        row("top", {}, {}, "select  top 1 * from xxxx", "校");
        // The bound riqi text begins with the pattern's digits, so like with a trailing % finds 王.
        row("like prefix", {"update jsgl set riqi=? where jsm='王'"}, {"202603050807"},
            "select distinct jsm from jsgl where riqi   like '20260305%'  order by jsm ", "王");
        // kcm like '%数%' on day 1, periods 1 to 4, finds 王's maths rows, whose first column is 王.
        row("like both ends", {}, {}, "select * from bjkb  where jc>=1and jc<=4 and kcm like '%数%' and xq= 1", "王");
        // A second copy of 王's day 1, period 1 row makes that group count 2, so having
        // count(jsm)>1 returns it, with min(rom) taken over both.
        row("min in group", {"insert into bjkb values ('王','c1',1,1,'数学',7,0)"}, {},
            "select jsm,xq,jc,kcm,bjm,min(rom) as mir from bjkb  group by jsm,xq,jc,kcm,bjm  having count(jsm)>1 ", "王");
        row("select glued star", {}, {}, "select* from rkqk where bjm='c2'", "2");
        // zskts+swkss+xwkss after the update reads 4+2+3=9.
        row("bare numbers", {"update xxxx set zskts=4, swkss=2,xwkss=3"}, {},
            "select zskts+swkss+xwkss from xxxx", "9");
        // A table made at run time is filled by the last statement, the one the params bind to.
        row("built table", {"create table jkb (km0 text,km1 text);", "insert into jkb (km0,km1) values (?,?);"},
            {"考试日期", "3月1日"}, "select km1 from jkb where km0='考试日期'", "3月1日");
        // kss in descending order puts 李 with 5 before 王 with 4 and 'null' with 1.
        row("order by name desc", {}, {}, "select jsm,bjm,kcm,kss,id from rkqk order by kss desc", "李");
        // bjm was declared text, so after translation it carries collate nocase and 'C1' finds
        // both c1 rows.
        row("text compare ignores case", {}, {}, "select count(*) from bjkb where bjm='C1'", "2");
        row("literal naming into", {}, {}, "select 'moved into x from y' as note from xxxx", "moved into x from y");
        // The first part takes 数学 from bjkb. The second took 体育, the first of rkqk's kcm values
        // under order by kcm. So each part's TOP 1 limited only its own part.
        row("top per union part", {}, {},
            "select group_concat(kcm) from (select top 1 kcm from bjkb where jc=1 union all select top 1 kcm from rkqk order by kcm)",
            "数学,体育");
        // Only 王 has an rkqk row with kss 4, so 王's two bjkb rows go and 1 remains.
        row("delete through a join", {"delete b.* from bjkb b inner join rkqk r on b.jsm=r.jsm where r.kss=4"}, {},
            "select count(*) from bjkb", "1");
        // SELECT INTO with a Chinese table name copies the two jc=1 rows of bjkb.
        row("into a chinese table", {"select * into 课表 from bjkb where jc=1"}, {}, "select count(*) from 课表", "2");
        // 李 has kss 5 and comes first in descending order, so the glued case gives 'x'.
        row("glued case", {}, {}, "select case when kss=5then 'x'else 'y'end from rkqk order by kss desc", "x");
        row("full-width letters", {"update jsgl set jsm='ａｂ' where jsm='王'"}, {}, "select count(*) from jsgl where jsm='ＡＢ'", "1");
        // trim(kcm) in the list matches 王's 数学 row, and trim(bjm) in ('C2') matches 李's c2 row, 2
        // in all. The expression compares ignore case only because the translation adds collate
        // nocase.
        row("a list compares without case", {}, {}, "select count(*) from rkqk where trim(kcm) in ('数学', 'C2') or trim(bjm) in ('C2')", "2");
        // jsgl holds one row, whose trimmed jsm equals WANG when case is ignored.
        row("trimmed text compares without case", {"update jsgl set jsm=' Wang '"}, {},
            "select count(*) from jsgl where trim(jsm)='WANG'", "1");
    }
    // Every data row gets this same fixture on a new file, so each expected value above is traced
    // from this state alone.
    void runsTheProgramsStatementForms() {
        QFETCH(QStringList, statements);
        QFETCH(QVariantList, params);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        JetDb db = fresh();
        for (const char* create : {
                 "create table xxxx (xxm text, zskts short, swkss short, xwkss short, wskss short);",
                 "create table jsgl (Id COUNTER CONSTRAINT PrimaryKey PRIMARY KEY,jsm text ,xb text,riqi text);",
                 "create table kcgl (Id COUNTER CONSTRAINT PrimaryKey PRIMARY KEY,njm text ,kcm text,kss short);",
                 "create table rkqk (Id COUNTER CONSTRAINT PrimaryKey PRIMARY KEY,jsm text ,bjm text ,kcm text,kss short);",
                 "create table rktmp (Id COUNTER CONSTRAINT PrimaryKey PRIMARY KEY,jsm text ,bjm text,kcm text,kss short,zy short);",
                 "create table bjkb (jsm text ,bjm text ,xq short,jc short,kcm text,rom short,zt short);",
                 "create table jskb (jsm text ,bjm text ,xq short,jc short,kcm text,rom short ,zt short);",
                 "create table cdxz (jsm text ,bjm text ,xq short,jc short,kcm text,rom short,zt short);"})
            db.exec(create);
        db.exec("insert into xxxx values ('校',5,4,4,0)");
        db.exec("insert into jsgl (jsm) values ('王')");
        // rkqk gets 王 c1 数学 4, 李 c2 语文 5 and a teacher stored as the text 'null' in c1 体育 1. kss
        // is turned into an int so it binds as a number.
        const char* assignments[][4] = {{"王", "c1", "数学", "4"}, {"李", "c2", "语文", "5"}, {"null", "c1", "体育", "1"}};
        for (const auto& a : assignments)
            db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,?)", {a[0], a[1], a[2], QString(a[3]).toInt()});
        // Class c1: two maths lessons on day 1 and one free cell.
        db.exec("insert into bjkb values ('王','c1',1,1,'数学',7,0)");
        db.exec("insert into bjkb values ('王','c1',1,2,'数学',3,0)");
        // A free cell: jsm is the text 'null' and kcm a single space, both kept apart from '' and
        // SQL NULL.
        db.exec("insert into bjkb values ('null','c2',1,1,' ',5,0)");
        db.exec("insert into jskb values ('王','c1',1,1,'数学',7,0)");
        db.exec("insert into jskb values ('王','c1',1,2,'数学',3,0)");
        db.exec("insert into jskb values ('王','null',1,3,' ',3,0)");
        // Only the last statement receives the row's params. Earlier ones get an empty list, so a
        // placeholder-free statement is not handed values.
        for (int i = 0; i < statements.size(); ++i)
            db.exec(statements[i], i == statements.size() - 1 ? params : QVariantList());
        // Compared as text, so a count of 2 matches "2" and group_concat output must match
        // exactly.
        QCOMPARE(db.scalar(check).toString(), expected);
    }

    // Reading, deleting or inserting from a table that does not exist fails with a message holding
    // both the canonical path of the file and the database's own no such table text.
    void aMissingTableNamesTheFile() {
        JetDb db = fresh();
        for (const char* sql : {"select * from bjkb", "delete * from bjkb", "insert into bjkb select * from jskb"}) {
            try {
                db.exec(sql);
                QFAIL(sql);
            } catch (const DbError& e) {
                QVERIFY2(e.message().contains(QFileInfo(path).canonicalFilePath()), qPrintable(e.message()));
                QVERIFY2(e.message().contains("no such table"), qPrintable(e.message())); // the database's own text
            }
        }
    }

    // A table made by SELECT INTO must compare text without case, like one made by create table. A
    // computed column must keep numbers as numbers even when no source row came over.
    void selectIntoMakesATableWithJetTextCompare() {
        JetDb db = fresh();
        db.exec("create table rkqk (Id COUNTER CONSTRAINT PrimaryKey PRIMARY KEY,jsm text ,bjm text ,kcm text,kss short);");
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,?)", {"Wang", "c1", "Math", 4});
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,?,?,?)", {"Li", "c1", "Art", 2});
        db.exec("select * into rktmp from rkqk;");
        db.exec("alter table rktmp add zy short");
        QCOMPARE(db.scalar("select count(*) from rktmp").toInt(), 2);
        // Text compares ignore letter case, also in a table made by SELECT INTO.
        QCOMPARE(db.scalar("select kss from rktmp where jsm='wang'").toInt(), 4);
        // c1's kss sum is 4+2=6, found through 'C1'.
        db.exec("select sum(kss) as kkks,bjm into kktmp from rkqk group by bjm;");
        QCOMPARE(db.scalar("select kkks from kktmp where bjm='C1'").toInt(), 6);
        // From an empty source a computed column still compares numbers as numbers.
        db.exec("select kss*1 as n, jsm into empty from rkqk where kss>100");
        db.exec("insert into empty (n, jsm) values (10, 'Wang'), (9, 'Li')");
        QCOMPARE(db.scalar("select count(*) from empty where n>9").toInt(), 1);
        QCOMPARE(db.scalar("select typeof(n) from empty where jsm='WANG'").toString(), QString("integer"));
        // Making an existing table again fails with the database's message.
        try {
            // rktmp already exists, so running the same SELECT INTO again fails, and the message
            // names the table.
            db.exec("select * into rktmp from rkqk;");
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY(e.message().contains("rktmp"));
        }
    }

    // Three rows: the text 'null' with a one-space kcm, 'a' with an empty kcm, and 'b' with kcm
    // left out. Each filter finds only its own row, so ' ', '' and NULL stay three distinct
    // values.
    void keepsNullEmptyAndBlankApart() {
        JetDb db = fresh();
        db.exec("create table bjkb (jsm text ,bjm text ,xq short,jc short,kcm text,rom short,zt short);");
        db.exec("insert into bjkb (jsm,kcm) values ('null',' ')");
        db.exec("insert into bjkb (jsm,kcm) values ('a','')");
        db.exec("insert into bjkb (jsm) values ('b')");
        QCOMPARE(db.scalar("select jsm from bjkb where kcm=' '").toString(), QString("null"));
        QCOMPARE(db.scalar("select jsm from bjkb where kcm=''").toString(), QString("a"));
        QCOMPARE(db.scalar("select jsm from bjkb where kcm is null").toString(), QString("b"));
        Recordset rs = db.query("select * from bjkb where jsm='b'");
        QVERIFY(rs.isNull("kcm"));
        QVERIFY(!rs.isNull("jsm"));
    }

    void bindsValuesAsTyped() {
        JetDb db = fresh();
        db.exec("create table jsgl (Id COUNTER CONSTRAINT PrimaryKey PRIMARY KEY,jsm text ,xb text,riqi text);");
        // A quote, LIKE wildcards and full-width characters all go in and come out unchanged
        // through ?, and only one row exists after the insert.
        const QString odd = "O'Neil %_ 张（１）";
        db.exec("insert into jsgl (jsm) values (?)", {odd});
        QCOMPARE(db.scalar("select jsm from jsgl where jsm=?", {odd}).toString(), odd);
        QCOMPARE(db.scalar("select count(*) from jsgl").toInt(), 1);
    }

    void recordsetWalksLikeACursor() {
        JetDb db = fresh();
        db.exec("create table t (a text, b short)");
        for (int i = 1; i <= 3; ++i)
            db.exec("insert into t values (?,?)", {QString("r%1").arg(i), i});
        Recordset rs = db.query("select * from t order by b");
        // recordCount gives all three rows before the cursor has moved.
        QCOMPARE(rs.recordCount(), 3);
        QStringList seen;
        for (; !rs.eof(); rs.moveNext())
            seen << rs.text("A"); // field names ignore case
        QCOMPARE(seen, QStringList({"r1", "r2", "r3"}));
        // After moveNext passes the last row there is no current row, so reading a field throws.
        // moveFirst goes back to a readable row.
        QVERIFY_THROWS_EXCEPTION(DbError, rs.value("a"));
        rs.moveFirst();
        QVERIFY_THROWS_EXCEPTION(DbError, rs.value("nosuch"));
        // A query that finds no row makes scalar return an invalid QVariant rather than throw.
        QCOMPARE(db.scalar("select b from t where a='none'").isValid(), false);
    }

    // A Transaction that goes out of scope without commit rolls back. After the uncommitted inner
    // scope ends and the outer commits, one row stands and the depth is back to 0.
    void transactionsRollBackAndNest() {
        JetDb db = fresh();
        db.exec("create table t (a short)");
        {
            Transaction tx(db);
            db.exec("insert into t values (1)");
        } // no commit: rolled back
        QCOMPARE(db.scalar("select count(*) from t").toInt(), 0);
        {
            Transaction outer(db);
            db.exec("insert into t values (1)");
            {
                Transaction inner(db);
                db.exec("insert into t values (2)");
            }
            outer.commit();
        }
        QCOMPARE(db.scalar("select count(*) from t").toInt(), 1);
        QCOMPARE(db.transactionDepth(), 0);
    }

    void jetFunctions_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        // Each expression runs as a select on a new file. mid and len count characters, so
        // mid('初一(1)班',3,3) is (1). val reads a leading number, skipping spaces inside it (' 1 2x'
        // gives 12) and stopping at a second point or a letter, so 'x' gives 0. int floors, so
        // -3.7 gives -4. 9.2e18 fits a 64-bit integer, while 1e300 and -1e19 stay real, and 'nan'
        // gives null. cstr drops a .0.
        const struct { const char* expr; QVariant value; } cases[] = {
            {"mid('初一(1)班',3,3)", "(1)"},
            {"left('abc',2) || right('abc',1)", "abc"},
            {"len('初一')", 2},
            {"val('12abc')", 12},
            {"val('x')", 0},
            {"val('1.2.3')", 1.2},
            {"val(' 1 2x')", 12},
            {"val('-3.5e1')", -35.0},
            {"val('.5')", 0.5},
            {"int(3.7)", 3},
            {"int(-3.7)", -4},
            {"int('42')", 42},
            {"int(9.2e18)", Q_INT64_C(9200000000000000000)},
            {"int(1e300)", 1e300}, // beyond any integer: the real number stays
            {"int('-1e19')", -1e19},
            {"int('nan')", QVariant()},
            {"cstr(3.0)", "3"},
            {"cstr(2.5)", "2.5"},
            {"cstr(7)", "7"},
            {"7/2", 3.5},
            {"'a' & 'b'", "ab"},
            {"ucase('ａb')", "ＡB"},
            {"'Ａ'='ａ'", 1},
            {"'abc' < 'ABD'", 1},
        };
        for (const auto& c : cases)
            QTest::newRow(c.expr) << QString(c.expr) << c.value;
    }
    void jetFunctions() {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        JetDb db = fresh();
        const QVariant v = db.scalar("select " + expression);
        // Compared through toString, so 3.5 matches "3.5" and a null result matches the null
        // QVariant as empty text.
        QCOMPARE(v.toString(), expected.toString());
    }

    // order is the sign compareText must give for a against b. 0 must also mean sameText, equal
    // textKeys and a database match.
    void oneMeaningOfTheSameText_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("ascii case") << "Wang" << "wANG" << 0;
        QTest::newRow("full-width case") << "Ａ班" << "ａ班" << 0;
        QTest::newRow("greek case") << "Σ" << "σ" << 0;
        QTest::newRow("chinese") << "张" << "章" << -1;
        QTest::newRow("prefix") << "七(1)" << "七(1)班" << -1;
        // 𠀀 is U+20000 and Ａ is U+FF21. Ordering by code point puts 𠀀 after Ａ, although its UTF-16
        // surrogate would sort first.
        QTest::newRow("beyond the basic plane") << "𠀀" << "Ａ" << 1;
        QTest::newRow("folded before ordering") << "b" << "A" << 1;
        // Names sharing their first bytes, up to inside the differing character.
        QTest::newRow("differs inside a character") << "张三" << "张丁" << 1;
        // The shared start 七(1) is equal as bytes. The case of what follows must still fold, so Ａ
        // and ａ compare equal and ａ comes before Ｂ.
        QTest::newRow("case after a shared start") << "七(1)Ａ" << "七(1)ａ" << 0;
        QTest::newRow("order after a shared start") << "七(1)ａ" << "七(1)Ｂ" << -1;
        QTest::newRow("shared start, then a longer one") << "七(1)" << "七(1)Ｂ" << -1;
    }

    // For every code point below U+30000 except surrogates, textKey must equal QChar::toCaseFolded
    // of that character. compareTextUtf8 on the UTF-8 bytes must call the character and its
    // folding equal.
    void everyCharacterFoldsAsUnicodeSays() {
        for (char32_t c = 1; c < 0x30000; ++c) {
            // Surrogate code points are no characters of their own and have no valid UTF-8 form.
            if (c >= 0xD800 && c < 0xE000)
                continue;
            const QString text = QString::fromUcs4(&c, 1);
            const char32_t folded = QChar::toCaseFolded(c);
            const QString expected = QString::fromUcs4(&folded, 1);
            // On failure the message gives the code point in hex.
            QVERIFY2(textKey(text) == expected, qPrintable(QString::number(uint(c), 16)));
            const QByteArray a = text.toUtf8(), b = expected.toUtf8();
            QCOMPARE(compareTextUtf8(a.constData(), int(a.size()), b.constData(), int(b.size())), 0);
        }
    }
    void oneMeaningOfTheSameText() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
        QCOMPARE(sign(compareText(a, b)), order);
        QCOMPARE(sameText(a, b), order == 0);
        QCOMPARE(textKey(a) == textKey(b), order == 0);
        // The database orders and matches the same way, in a column and in an expression.
        JetDb db = fresh();
        db.exec("create table t (a text)");
        db.exec("insert into t values (?)", {a});
        // t holds a single row, so each count is 1 or 0. Equal texts match by =, trim and like,
        // and a < b holds only when order is -1.
        QCOMPARE(db.scalar("select count(*) from t where a=?", {b}).toInt(), order == 0 ? 1 : 0);
        QCOMPARE(db.scalar("select count(*) from t where trim(a)=?", {b}).toInt(), order == 0 ? 1 : 0);
        QCOMPARE(db.scalar("select count(*) from t where a<?", {b}).toInt(), order < 0 ? 1 : 0);
        // b serves as the like pattern, which works here because no test text holds % or _.
        QCOMPARE(db.scalar("select count(*) from t where a like ?", {b}).toInt(), order == 0 ? 1 : 0);
    }

    // Patterns fold case like compareText. _ matches exactly one character, including one past
    // U+FFFF. A backslash makes % or _ literal, and a pattern without a closing % must cover the
    // whole text.
    void likeMatches_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("match");
        QTest::newRow("full-width prefix") << "Ａbc班" << "ａB%" << true;
        QTest::newRow("one character") << "a班c" << "A_c" << true;
        QTest::newRow("one is not none") << "ac" << "a_c" << false;
        QTest::newRow("beyond the basic plane is one") << "𠀀x" << "_X" << true;
        QTest::newRow("escaped percent") << "a%c" << "a\\%c" << true;
        QTest::newRow("escaped percent is no wildcard") << "abc" << "a\\%c" << false;
        QTest::newRow("escaped underscore") << "初一_1" << "初一\\_%" << true;
        QTest::newRow("runs return") << "aXbXbc" << "%b%bc" << true;
        QTest::newRow("runs return, no match") << "aab" << "%a%b%b" << false;
        QTest::newRow("empty text") << "" << "%" << true;
        QTest::newRow("whole text only") << "七(1)班" << "七(1)" << false;
    }
    void likeMatches() {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, match);
        JetDb db = fresh();
        // Text and pattern are bound as parameters, and escape '\\' makes the backslash the escape
        // character. A null pattern yields null, not false.
        QCOMPARE(db.scalar("select ? like ? escape '\\'", {text, pattern}).toBool(), match);
        QVERIFY(db.scalar("select ? like null", {text}).isNull());
    }

    // Each value goes in twice: by db.exec at even n and by a QSqlQuery at odd n. Both read the
    // table back, and every field must agree in metatype, nullness and value.
    void valuesGoInAndComeOutAsTheQtDriverHandsThem() {
        // Statements run straight on SQLite; what they bind and read must be
        // what the Qt driver binds and reads, value for value.
        JetDb db = fresh();
        // v has no declared type, so SQLite keeps each value in the storage class it was bound
        // with, which typeof(v) reports.
        db.exec("create table t (n integer primary key, v)");
        const QVariantList values{QVariant(), QString(), QString(""), QStringLiteral("课程 Ａ"), 5, true, 2.5,
                                  qlonglong(1) << 40, 7u, QByteArray("\0x", 2), QByteArray(),
                                  QDate(2026, 1, 2), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)), QTime(3, 4, 5)};
        // QSqlQuery runs on db.database(), so its inserts land in the same table that db.query
        // reads.
        QSqlQuery q(db.database());
        for (int i = 0; i < values.size(); ++i) {
            db.exec("insert into t values (?, ?)", {2 * i, values[i]});
            q.prepare("insert into t values (?, ?)");
            q.addBindValue(2 * i + 1);
            q.addBindValue(values[i]);
            QVERIFY(q.exec());
        }
        const Recordset ours = db.query("select n, v, typeof(v) as \"kind\" from t order by n");
        // Field names come back as the select names them, with the quoted alias kind unquoted.
        QCOMPARE(ours.fields(), (QStringList{"n", "v", "kind"}));
        QVERIFY(q.exec("select n, v, typeof(v) from t order by n"));
        // Row r holds value r/2, bound by JetDb when r is even and by the Qt driver when r is odd.
        // The value counted from 0 names a failing value.
        for (int r = 0; q.next(); ++r) {
            const QString what = QStringLiteral("value %1").arg(r / 2);
            for (int c = 0; c < 3; ++c) {
                const QVariant mine = ours.row(r).value(c), theirs = q.value(c);
                QVERIFY2(mine.metaType() == theirs.metaType(), qPrintable(what));
                QVERIFY2(mine.isNull() == theirs.isNull(), qPrintable(what));
                QVERIFY2(mine == theirs, qPrintable(what));
            }
            // Bound by either, stored alike.
            if (r % 2 == 1)
                QVERIFY2(ours.row(r).value(1) == ours.row(r - 1).value(1), qPrintable(what));
        }
        // n<4 covers rows 0 to 3, and exec returns the number of rows changed, 4.
        QCOMPARE(db.exec("update t set v=1 where n<4"), 4);
        try {
            // Two placeholders get one value, and the message is exactly this text, with no file
            // or lead added.
            db.exec("update t set v=? where n=?", {1});
            QFAIL("no error");
        } catch (const DbError& e) {
            QCOMPARE(e.message(), QString("Parameter count mismatch"));
        }
    }

    // ReadMark holds while what was read may still stand. A query keeps it holding, a write
    // through this connection ends it, and so does a turn of the event loop, after which mark()
    // must set a new point.
    void readsStandUntilAWriteOrTheEventLoop() {
        JetDb db = fresh();
        db.exec("create table t (a short)");
        ReadMark read(db);
        QVERIFY(read.holds());
        db.query("select * from t");
        QVERIFY(read.holds());
        db.exec("insert into t values (1)");
        QVERIFY(!read.holds()); // a write through this connection
        read.mark();
        QVERIFY(yieldToEventLoop());
        QVERIFY(!read.holds()); // anyone may have written meanwhile
        read.mark();
        QVERIFY(read.holds());
    }

    // Text that holds no number makes int throw DbError, whereas int('42') gives 42 in
    // jetFunctions.
    void intRefusesAText() {
        JetDb db = fresh();
        QVERIFY_THROWS_EXCEPTION(DbError, db.scalar("select int('abc')"));
    }

    // An unknown table gives a message naming it. Opening a path with no file, or a file of 4096
    // 'x' bytes, throws with a message naming that path.
    void errorsCarryTheDatabaseMessageAndNameTheFile() {
        JetDb db = fresh();
        try {
            db.query("select * from nosuchtable");
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains("nosuchtable"), qPrintable(e.message()));
        }
        const QString missing = dir.filePath("missing.mdb");
        try {
            JetDb m(missing);
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY(e.message().contains(missing));
        }
        const QString junk = dir.filePath("junk.mdb");
        QFile f(junk);
        f.open(QIODevice::WriteOnly);
        // 4096 bytes of 'x' do not start with SQLite's file header, so the open fails.
        f.write(QByteArray(4096, 'x'));
        f.close();
        try {
            JetDb j(junk);
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY(e.message().contains(junk));
        }
    }

    // setUp is split at ';' and run one statement at a time. With an empty lead, the message keeps
    // the database's text and must not name the file; otherwise it must begin with lead, with %1
    // replaced by db.filePath().
    void commonFailuresLeadWithAChineseSentence_data() {
        QTest::addColumn<QString>("setUp");   // statements, ';' apart
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("lead");    // %1: the file
        QTest::addColumn<QString>("native");
        // The file may be written: the connection's setting, not a permission, is the cause.
        QTest::newRow("read-only by a setting") << "create table t (a short);pragma query_only=1"
                                                << "insert into t values (1)" << "" << "attempt to write a readonly database";
        // max_page_count=3 caps the file at three pages, so a 100000-byte blob cannot be written
        // and SQLite reports the database as full.
        QTest::newRow("disk full") << "create table t (a text);pragma max_page_count=3"
                                   << "insert into t values (zeroblob(100000))" << "磁盘已满，数据库文件 %1 无法写入"
                                   << "full";
        // A UNIQUE violation is neither a read-only nor a full disk, so its message is the
        // database's text without the file.
        QTest::newRow("other failures keep the database's text")
            << "create table t (a short unique);insert into t values (1)" << "insert into t values (1)" << ""
            << "UNIQUE constraint failed";
    }
    void commonFailuresLeadWithAChineseSentence() {
        QFETCH(QString, setUp);
        QFETCH(QString, failing);
        QFETCH(QString, lead);
        QFETCH(QString, native);
        JetDb db = fresh();
        for (const QString& sql : setUp.split(';'))
            db.exec(sql);
        try {
            db.exec(failing);
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(native), qPrintable(e.message()));
            if (lead.isEmpty())
                QVERIFY2(!e.message().contains(path), qPrintable(e.message()));
            else
                QVERIFY2(e.message().startsWith(lead.arg(db.filePath())), qPrintable(e.message()));
        }
        // Turns query_only off again for a connection the first row set read-only.
        db.exec("pragma query_only=0");
    }

    // The file gets a table, is released with close, and is then made read-only for everyone. A
    // new JetDb can open it, but an insert must fail with a sentence naming the file as read-only.
    void aFileWithoutWritePermissionSaysSo() {
        const QString file = dir.filePath("readonly.mdb");
        QFile(file).open(QIODevice::WriteOnly);
        JetDb(file).exec("create table t (a short)");
        // close releases what JetDb holds open for this path, so the next JetDb opens the file
        // again under its new permissions.
        JetDb::close(file);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        // If the file still reports as writable, as for a user whom permissions do not bind, no
        // failure can be provoked and the test is skipped.
        if (QFileInfo(file).isWritable())
            QSKIP("this user writes files whatever their permissions say");
        JetDb db(file);
        try {
            db.exec("insert into t values (1)");
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY2(e.message().startsWith(QString("数据库文件 %1 是只读的，不能写入（文件或所在文件夹没有写入权限）。").arg(db.filePath())),
                     qPrintable(e.message()));
        }
        JetDb::close(file);
    }

    void filesThatAreNoSoundDatabaseSaySo() {
        const QString junk = dir.filePath("junk2.mdb");
        QFile f(junk);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(4096, 'x'));
        f.close();
        try {
            JetDb j(junk);
            QFAIL("no error");
        } catch (const DbError& e) {
            // Besides the Chinese sentence, the message keeps SQLite's own text for a file that is
            // no database.
            QVERIFY2(e.message().startsWith(QStringLiteral("文件 %1 不是本系统的数据库文件。").arg(junk)), qPrintable(e.message()));
            QVERIFY(e.message().contains("file is not a database"));
        }
        // A sound file whose table pages were overwritten.
        const QString damaged = dir.filePath("damaged.mdb");
        QFile(damaged).open(QIODevice::WriteOnly);
        {
            JetDb db(damaged);
            db.exec("create table t (a text)");
            // 200 rows of 100 characters fill several pages, so the overwritten range lies inside
            // table data.
            for (int i = 0; i < 200; ++i)
                db.exec("insert into t values (?)", {QString(100, 'x')});
        }
        JetDb::close(damaged);
        QFile d(damaged);
        d.open(QIODevice::ReadWrite);
        // From 100 bytes into the second 4096-byte page, three pages' worth of bytes become 0xff.
        // The header in the first page stays whole, so the file opens but the read fails as
        // damaged.
        d.seek(4096 + 100);
        d.write(QByteArray(3 * 4096, '\xff'));
        d.close();
        try {
            JetDb db(damaged);
            db.query("select count(*), max(length(a)) from t");
            QFAIL("no error");
        } catch (const DbError& e) {
            // The damaged-file sentence names the canonical path.
            QVERIFY2(e.message().startsWith(QStringLiteral("数据库文件 %1 已损坏，请用备份恢复。").arg(QFileInfo(damaged).canonicalFilePath())),
                     qPrintable(e.message()));
        }
        JetDb::close(damaged);
    }

    // The PINYIN collation orders Chinese by pinyin and reads digits and Chinese numerals as
    // values, so 10 follows 2 and 十一 follows 三. Latin letters come after the Chinese names, and
    // Abc precedes abd.
    void namesSortByPinyinWhereAsked() {
        JetDb db = fresh();
        db.exec("create table t (n text collate nocase)");
        for (const char* n : {"张一", "李二", "孙六", "周七", "吴八", "初一(10)班", "初二(1)班", "初一(2)班", "初十一(1)班",
                              "初三(2)班", "初一(1)班", "Abc", "abd"})
            db.exec("insert into t values (?)", {QString::fromUtf8(n)});
        QStringList names;
        const Recordset rs = db.query("select n from t order by n collate PINYIN");
        for (const QVariantList& row : rs.rows())
            names << row.value(0).toString();
        // Chinese by pinyin, numbers and the grade's numerals by value, Latin letters after.
        const QStringList expected{"初一(1)班", "初一(2)班", "初一(10)班", "初二(1)班", "初三(2)班", "初十一(1)班",
                                   "李二",      "孙六",      "吴八",       "张一",      "周七",      "Abc",
                                   "abd"};
        // Rows come back in the collation's order, which must equal this list exactly.
        QCOMPARE(names, expected);
        // The collation is a total order: each name strictly before the next, and back.
        for (qsizetype i = 1; i < expected.size(); ++i)
            QVERIFY2(compareNames(expected[i - 1], expected[i]) < 0 && compareNames(expected[i], expected[i - 1]) > 0,
                     qPrintable(expected[i]));
    }

    // close releases the file while the JetDb object lives. Its next exec opens the file again,
    // and the table is still there.
    void closeReleasesTheFileAndReopens() {
        JetDb db = fresh();
        db.exec("create table t (a short)");
        JetDb::close(path);
        db.exec("insert into t values (5)"); // reopens on use
        QCOMPARE(db.scalar("select a from t").toInt(), 5);
    }

    // All 50 committed rows must be in the .mdb file alone, with no journal or log file beside it,
    // so a plain copy taken while the connection is open holds them.
    void theFileAloneHoldsEveryCommitWhileOpen() {
        // A clerk copies the file to a stick while the program runs.
        QTemporaryDir folder;
        const QString file = folder.filePath("pk.mdb");
        QFile(file).open(QIODevice::WriteOnly);
        JetDb db(file);
        db.exec("create table t (a text)");
        {
            Transaction tx(db);
            for (int i = 0; i < 50; ++i)
                db.exec("insert into t values (?)", {QString(200, QChar(u'课'))});
            tx.commit();
        }
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"pk.mdb"}); // nothing beside it
        QVERIFY(QFile::copy(file, folder.filePath("stick.mdb")));
        JetDb copy(folder.filePath("stick.mdb"));
        QCOMPARE(copy.scalar("select count(*) from t").toInt(), 50);
        // Opening the copy adds no file beside it either.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), (QStringList{"pk.mdb", "stick.mdb"}));
    }

    // A file that allows only reading, in a folder that allows only reading and listing, must
    // still open and be read. Folder permissions do not bind the superuser, so the test is skipped
    // for it.
    void aFileInAReadOnlyFolderOpensForReading() {
        if (geteuid() == 0)
            QSKIP("folder permissions do not bind the superuser");
        QTemporaryDir folder;
        const QString file = folder.filePath("pk.mdb");
        QFile(file).open(QIODevice::WriteOnly);
        {
            JetDb db(file);
            db.exec("create table t (a short)");
            db.exec("insert into t values (7)");
        }
        JetDb::close(file);
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
        QFile::setPermissions(file, QFile::ReadOwner);
        // Gives the folder its write permission back when the test ends, so QTemporaryDir can
        // remove it.
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        JetDb db(file);
        QCOMPARE(db.scalar("select a from t").toInt(), 7);
        JetDb::close(file);
    }
};

// The tests use no widgets, so a core application, which still runs the event loop
// yieldToEventLoop turns, is enough.
QTEST_GUILESS_MAIN(TestJetDb)
#include "test_jetdb.moc"
