#include "tests/support/TestPrelude.h"
#include "bench/BenchSchool.h"
#include "core/ClerkMarks.h"
#include "core/DesktopShell.h"
#include "core/ExchangeWorkbook.h"
#include "core/ShowWorkbook.h"
#include "core/Session.h"
#include "core/SlotMarkers.h"
#include "exchange/GradeCourses.h"
#include "exchange/MasterImport.h"
#include "exchange/MasterWeek.h"
#include "platform/JetDb.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookError.h"
#include "reports/MasterTimetableOutputs.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include "tests/support/ZipFixture.h"
#include <QRegularExpression>
#include <QTest>

using namespace orv;
using test::ScriptedPrompt;
using test::TestFolder;

namespace {

// rom values 1, 2, 3, … for every sheet afresh.
RomSource countingRoms() {
    return [] {
        auto n = std::make_shared<int>(0);
        return std::function<int()>([n] { return ++*n; });
    };
}

// A sheet in the master layout: `classes` in row 3 from B, then per period
// the number in A and course / teacher rows.
void addSheet(Workbook& book, const QString& name, const QStringList& classes,
              const QList<std::pair<QString, QList<QStringList>>>& periods) {
    Worksheet& s = book.addSheet(name);
    s.setValue(2, 1, "星期");
    s.setValue(3, 1, "班级");
    for (int c = 0; c < classes.size(); ++c)
        if (!classes[c].isEmpty())
            s.setValue(3, c + 2, classes[c]);
    for (int n = 0; n < periods.size(); ++n) {
        s.setValue(2 * n + 4, 1, periods[n].first);
        for (int c = 0; c < periods[n].second.size(); ++c) {
            const QStringList& cell = periods[n].second[c]; // course, teacher
            if (!cell.value(0).isEmpty())
                s.setValue(2 * n + 4, c + 2, cell.value(0));
            if (!cell.value(1).isEmpty())
                s.setValue(2 * n + 5, c + 2, cell.value(1));
        }
    }
}

QStringList dump(JetDb& db, const QString& table, const QString& cols, const QString& order) {
    return bench::queryRows(db, QStringLiteral("select %1 from %2 order by %3").arg(cols, table, order));
}

QStringList dumpAll(JetDb& db) {
    QStringList out;
    for (const char* t : {"bjkb", "jskb"})
        out << dump(db, t, "jsm,bjm,xq,jc,kcm,rom,zt", "jsm,bjm,xq,jc");
    for (const char* t : {"rkqk", "rktmp"})
        out << dump(db, t, "*", "Id");
    out << dump(db, "jsgl", "*", "Id") << dump(db, "bjgl", "*", "Id") << dump(db, "kcgl", "*", "Id")
        << dump(db, "xxxx", "*", "xxm") << dump(db, "xztj", "*", "rowid");
    return out;
}

// Two days of two classes with two periods; the school holds an old
// timetable with one locked lesson, and time bans: on period 1 and on day 2
// (which twoDays keeps), on period 3, day 3 and period 10 (which it drops).
struct School {
    TestFolder folder;
    JetDb db = folder.school();
    QString path = folder.file("zkb.xlsx");
    School() {
        db.exec("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values ('一中',5,4,4,2)");
        db.exec("insert into bjkb (jsm,bjm,xq,jc,kcm,rom,zt) values ('旧师','旧(1)班',1,1,'旧课',5,1)");
        db.exec("insert into jskb (jsm,bjm,xq,jc,kcm,rom,zt) values ('旧师','旧(1)班',1,1,'旧课',5,1)");
        db.exec("insert into rkqk (jsm,bjm,kcm,kss) values ('旧师','旧(1)班','旧课',1)");
        db.exec("insert into jsgl (jsm) values ('旧师')");
        db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',0,1,'语文'),('所有班',0,3,'数学'),"
                "('旧(1)班',3,0,'旧课'),('所有班',2,0,'体育'),('所有班',0,10,'美术')");
    }
    void save(const std::function<void(Workbook&)>& fill) {
        Workbook book;
        book.addSheet("输入方法一");
        fill(book);
        book.saveAs(path);
    }
};

// The texts shown, each without the lines that name the lessons an import
// left against a rule (the fixtures' bans refuse some of the sheets' lessons;
// the write-path table holds that naming to account).
QStringList withoutRuleBreaks(QStringList texts) {
    for (QString& t : texts)
        t = t.section(QStringLiteral("\n这次改动使"), 0, 0);
    return texts;
}

const QString kTwoDaysConflict = "下边1位老师课务有冲突：\r\n甲在星期二第2节安排了高一(1)班的语文\r\n"
                                 "甲在星期二第2节安排了高一实验(1)班的语文\r\n是否修改后重新导入？";
// The question before twoDays replaces the School's week.
const QString kTwoDaysWeek = "总课表的一周与学校信息不同，导入后学校信息将改为每周2天、每天2节：\n"
                             "周上课天数由5天减为2天，去掉第3、4、5天。\n"
                             "每天课时数由10节（上午4节、下午4节、晚上2节）减为2节（上午2节），"
                             "去掉第3、4、5、6、7、8、9、10节。\n"
                             "下边3项在去掉的时间中，导入后不再保留：\n"
                             "所有班每天的不排课条件2项\n旧(1)班星期三全天不排旧课\n"
                             "课表中的课由1节增为6节，另有1节空课。\n是否导入？";

// The question before a sheet without the School's old class drops its
// locked lesson, and the `count` bans outside the week where no week's
// question named them, on the lines `bans` (counted for a class and day).
QString oldLockDropped(const QStringList& bans = {}, int count = -1) {
    QString text = "总课表移动或改动了下边1处锁定或空课，导入后不再保留：\n旧(1)班星期一第1节锁定的旧师的旧课\n";
    if (!bans.isEmpty())
        text += QString("下边%1项在去掉的时间中，导入后不再保留：\n").arg(count < 0 ? bans.size() : count)
                + bans.join('\n') + '\n';
    return text + "是否导入？";
}
const QString kOldLockDropped = oldLockDropped();
const QStringList kBansBeyondTwoPeriods{"所有班每天的不排课条件2项", "旧(1)班星期三全天不排旧课"};

void twoDays(Workbook& book, const QString& name = "总课表") {
    addSheet(book, name, {"高一（1）班", "高一实验(1)班", "高一（1）班", "高一实验(1)班"},
             {{"1", {{"语文", "甲"}, {"数学", ""}, {"物理", "乙"}, {}}},
              {"２", {{"英语", "丙"}, {"数学", "乙"}, {"语文", "甲"}, {"语文", "甲"}}}});
}

} // namespace

Q_DECLARE_METATYPE(orv::ImportRows)
Q_DECLARE_METATYPE(orv::LessonCells)

class TestMasterImport : public QObject {
    Q_OBJECT
private slots:
    void listsImportableSheets() {
        Workbook book;
        for (const char* n : {"输入方法一", "我的表", "输入方法二", "示例表格一", "总课表", "示例表格二", "输入方法一(2)"})
            book.addSheet(n);
        QCOMPARE(ListImportableSheets(book.sheetNames()), QStringList({"我的表", "总课表", "输入方法一(2)"}));
    }

    // Free cell (with the free markers), empty lesson, lesson; "（1）" and
    // "２"; the first class name coming back starts day 2.
    void parsesCells() {
        Workbook book;
        twoDays(book);
        auto parsed = parseMasterSheet(book.sheet("总课表"), countingRoms()(), {});
        const LessonCells cells = std::get<LessonCells>(parsed);
        const LessonCells expected{
            {"甲", "高一(1)班", 1, 1, "语文", 1},   {" ", "高一实验(1)班", 1, 1, "数学", 2},
            {"乙", "高一(1)班", 2, 1, "物理", 3},   {"null", "高一实验(1)班", 2, 1, " ", 4},
            {"丙", "高一(1)班", 1, 2, "英语", 5},   {"乙", "高一实验(1)班", 1, 2, "数学", 6},
            {"甲", "高一(1)班", 2, 2, "语文", 7},   {"甲", "高一实验(1)班", 2, 2, "语文", 8}};
        QCOMPARE(int(cells.size()), 8);
        for (size_t i = 0; i < cells.size(); ++i)
            QCOMPARE(cells[i], expected[i]);
    }

    // Classes per day: no repeat puts everything on day 1.
    void classesPerDay_data() {
        QTest::addColumn<QStringList>("classes");
        QTest::addColumn<QList<int>>("days");
        QTest::newRow("no repeat") << QStringList{"一(1)班", "一(2)班", "一(3)班"} << QList<int>{1, 1, 1};
        QTest::newRow("two days") << QStringList{"一(1)班", "一(2)班", "一(1)班", "一(2)班"} << QList<int>{1, 1, 2, 2};
        // A heading of blanks past the last class, nothing under it, is no class.
        QTest::newRow("a blank heading past the last") << QStringList{"一(1)班", "一(2)班", "　"} << QList<int>{1, 1};
        QTest::newRow("a zero-width heading past the last") << QStringList{"一(1)班", "一(2)班", "\u200B"} << QList<int>{1, 1};
    }
    void classesPerDay() {
        QFETCH(QStringList, classes);
        QFETCH(QList<int>, days);
        Workbook book;
        addSheet(book, "表", classes, {{"1", {}}});
        const LessonCells cells = std::get<LessonCells>(parseMasterSheet(book.sheet("表"), [] { return 0; }, {}));
        QList<int> got;
        for (const LessonCell& l : cells) {
            got << l.xq;
            QCOMPARE(l.jc, 1);
        }
        QCOMPARE(got, days);
    }

    // The sheet's shape stays within what the school settings take, checked
    // before anything is reserved; the message names the cell.
    void shapeWithinTheSchoolLimits_data() {
        QTest::addColumn<QStringList>("classes");
        QTest::addColumn<QStringList>("periods");
        QTest::addColumn<int>("teachers"); // distinct teachers per class and period
        QTest::addColumn<QString>("message");
        const QString a = "一(1)班", b = "一(2)班";
        QStringList fifteenDays;
        for (int d = 0; d < 15; ++d)
            fifteenDays << a << b;
        QStringList manyClasses;
        for (int c = 1; c <= 1001; ++c)
            manyClasses << QString("%1班").arg(c);
        QStringList periods28;
        for (int p = 1; p <= 29; ++p)
            periods28 << QString::number(p);
        QTest::newRow("fourteen days pass") << fifteenDays.mid(0, 28) << QStringList{"1"} << 0 << "";
        QTest::newRow("fifteenth day") << fifteenDays << QStringList{"1"} << 0
                                       << "工作表“表”第3行AD列的“一(1)班”超出了允许的天数（最多14），没有导入任何数据。";
        QTest::newRow("a class too many") << manyClasses << QStringList{"1"} << 0
                                          << "工作表“表”第3行ALN列的“1001班”超出了允许的班级数（最多1000），没有导入任何数据。";
        QTest::newRow("a teacher too many") << manyClasses.mid(0, 1000) << QStringList{"1", "2", "3", "4"} << 1
                                            << "工作表“表”第11行B列的“师3001”超出了允许的教师数（最多3000），没有导入任何数据。";
        QTest::newRow("28 periods pass") << QStringList{a} << periods28.mid(0, 28) << 0 << "";
        QTest::newRow("period 29") << QStringList{a} << periods28 << 0
                                   << "工作表“表”第60行A列的“29”不是有效的节次，没有导入任何数据。";
        QTest::newRow("period out of order") << QStringList{a} << QStringList{"1", "3", "2"} << 0
                                             << "工作表“表”第6行A列的“3”不是有效的节次（应为2），没有导入任何数据。";
        QTest::newRow("first period not 1") << QStringList{a} << QStringList{"2"} << 0
                                            << "工作表“表”第4行A列的“2”不是有效的节次（应为1），没有导入任何数据。";
        QTest::newRow("another class on day 2") << QStringList{a, b, a, "一(3)班"} << QStringList{"1"} << 0
                                                << "工作表“表”第3行E列的“一(3)班”不是有效的班级名（应为一(2)班），没有导入任何数据。";
        QTest::newRow("last day short") << QStringList{a, b, a, b, a} << QStringList{"1"} << 0
                                        << "工作表“表”第3行G列的班级名（应为一(2)班）不能为空，没有导入任何数据。";
        // B's class entered a second time in the first day is named as the
        // same class twice, wherever in the day it stands, not taken for the
        // start of the second day.
        const QString c = "一(3)班";
        QTest::newRow("B's class twice, mid-day") << QStringList{a, b, a, c, a, b, c} << QStringList{"1"} << 0
                                                  << "工作表“表”第3行B列和D列是同一个班级“一(1)班”，一天中每个班只能有一列，"
                                                     "没有导入任何数据。";
        QTest::newRow("B's class twice, day's end") << QStringList{a, b, c, a, a, b, c} << QStringList{"1"} << 0
                                                    << "工作表“表”第3行B列和E列是同一个班级“一(1)班”，一天中每个班只能有一列，"
                                                       "没有导入任何数据。";
    }
    void shapeWithinTheSchoolLimits() {
        QFETCH(QStringList, classes);
        QFETCH(QStringList, periods);
        QFETCH(int, teachers);
        QFETCH(QString, message);
        Workbook book;
        QList<std::pair<QString, QList<QStringList>>> rows;
        int t = 0;
        for (const QString& p : periods) {
            QList<QStringList> cells;
            for (int c = 0; c < classes.size() && teachers > 0; ++c)
                cells << QStringList{"语文", QString("师%1").arg(++t)};
            rows.append({p, cells});
        }
        addSheet(book, "表", classes, rows);
        const auto parsed = parseMasterSheet(book.sheet("表"), [] { return 0; }, {});
        if (message.isEmpty()) {
            QVERIFY(std::holds_alternative<LessonCells>(parsed));
            QCOMPARE(int(std::get<LessonCells>(parsed).size()), classes.size() * periods.size());
        } else {
            QVERIFY(std::holds_alternative<ImportFailure>(parsed));
            QCOMPARE(std::get<ImportFailure>(parsed).text, message);
        }
    }

    // A period whose number stands but whose lessons are all free, and a day
    // of free lessons, are part of the week: read, and named in the message.
    // A teacher booked twice at two periods is one teacher with four lessons.
    void freeSlotsInsideTheGridAreRead() {
        School school;
        school.db.exec("update xxxx set zskts=3,swkss=2,xwkss=1,wskss=0");
        school.save([](Workbook& b) {
            addSheet(b, "总课表", {"一(1)班", "一(2)班", "一(1)班", "一(2)班", "一(1)班", "一(2)班"},
                     {{"1", {{"语文", "甲"}, {"数学", "甲"}, {}, {}, {"语文", "甲"}, {"数学", "乙"}}},
                      {"2", {}},
                      {"3", {{"语文", "甲"}, {"数学", "甲"}}}});
        });
        ScriptedPrompt::Scope prompt;
        prompt->answerNo();
        prompt->answerYes();
        QVERIFY(ImportMasterTimetable(school.db, school.path, {"总课表"}, countingRoms(), {}));
        QCOMPARE(withoutRuleBreaks(prompt->texts()), QStringList({"下边1位老师课务有冲突：\r\n甲在星期一第1节安排了一(1)班的语文\r\n"
                                               "甲在星期一第1节安排了一(2)班的数学\r\n甲在星期一第3节安排了一(1)班的语文\r\n"
                                               "甲在星期一第3节安排了一(2)班的数学\r\n是否修改后重新导入？",
                                               oldLockDropped({"所有班每天第10节不排美术"}),
                                               "总课表导入成功！共2个班、3条任课、6节课，每周3天、每天3节。"
                                               "原来锁定的1节课都已移动或改动，不再锁定。"
                                               "其中1位老师的4节课有冲突，已按合班课保存，请检查。"}));
        QCOMPARE(dump(school.db, "xxxx", "zskts,swkss,xwkss,wskss", "xxm"), QStringList("3/2/1/0"));
        QCOMPARE(school.db.scalar("select count(*) from bjkb").toInt(), 18);
    }

    // A teacher with two classes at one slot is a clash unless the school's
    // timetable already has him there with the same classes and courses
    // (classes it combines), letter case and order aside; a clash the
    // sheets change is still named, and only that one.
    void combinedClassesTheSchoolHoldsAreNoClash_data() {
        QTest::addColumn<LessonCells>("held");
        QTest::addColumn<int>("teachers");
        const LessonCell a{"Ann", "一(1)班", 1, 1, "语文"}, b{"Ann", "一(2)班", 1, 1, "语文"};
        const LessonCell bLater{"Ann", "一(2)班", 1, 2, "语文"}, bMaths{"Ann", "一(2)班", 1, 1, "数学"};
        const LessonCell c{"Ann", "一(3)班", 1, 1, "语文"}, other{"甲", "一(3)班", 1, 1, "语文"};
        QTest::newRow("held as the sheet has it") << LessonCells{b, other, LessonCell{"ANN", "一(1)班", 1, 1, "语文"}} << 0;
        QTest::newRow("nothing held") << LessonCells{} << 1;
        QTest::newRow("one of the two held") << LessonCells{a, bLater} << 1;
        QTest::newRow("another course held") << LessonCells{a, bMaths} << 1;
        QTest::newRow("a third class held") << LessonCells{a, b, c} << 1;
    }
    void combinedClassesTheSchoolHoldsAreNoClash() {
        QFETCH(LessonCells, held);
        QFETCH(int, teachers);
        const LessonCells sheet{{"Ann", "一(1)班", 1, 1, "语文"}, {"Ann", "一(2)班", 1, 1, "语文"},
                                {"甲", "一(3)班", 1, 1, "语文"}, {"甲", "一(4)班", 1, 1, "语文"}};
        const DoubleBookings found = findDoubleBookings(sheet, held);
        QCOMPARE(found.teachers, teachers + 1);
        QCOMPARE(found.lessons, 2 * (teachers + 1));
        QCOMPARE(found.report.contains("Ann在星期一第1节安排了一(1)班的语文"), teachers == 1);
        QVERIFY(found.report.contains("甲在星期一第1节安排了一(4)班的语文"));
    }

    // A class named in row 3 with no lesson under it is a class of the
    // school with a free week: in the class list in its place and counted,
    // so every row of the class timetable has its class.
    void aClassWithoutLessonsIsImported() {
        School school;
        school.db.exec("update xxxx set zskts=1,swkss=2,xwkss=0,wskss=0");
        school.save([](Workbook& b) {
            addSheet(b, "总课表", {"一(1)班", "一(2)班", "一(3)班"},
                     {{"1", {{"语文", "甲"}, {}, {"数学", "乙"}}}, {"2", {{"数学", "乙"}}}});
        });
        ScriptedPrompt::Scope prompt;
        prompt->answerYes();
        QVERIFY(ImportMasterTimetable(school.db, school.path, {"总课表"}, countingRoms(), {}));
        QCOMPARE(withoutRuleBreaks(prompt->texts()), QStringList({oldLockDropped({"所有班每天的不排课条件2项", "所有班星期二全天不排体育",
                                                               "旧(1)班星期三全天不排旧课"}, 4),
                                               "总课表导入成功！共3个班、3条任课、3节课，每周1天、每天2节。"
                                               "原来锁定的1节课都已移动或改动，不再锁定。"}));
        QCOMPARE(dump(school.db, "bjgl", "bjm", "Id"), QStringList({"一(1)班", "一(2)班", "一(3)班"}));
        QCOMPARE(dump(school.db, "bjkb where bjm='一(2)班'", "jsm,xq,jc,kcm,zt", "jc"),
                 QStringList({"null/1/1/ /0", "null/1/2/ /0"}));
        QCOMPARE(school.db.scalar("select count(*) from bjkb where bjm not in (select bjm from bjgl)").toInt(), 0);
    }

    // The whole import with No to the double booking of 甲 on day 2, period 2.
    // The question and the message count the lessons alike, the empty lesson
    // apart; it stands in the class timetable alone, as manual scheduling
    // keeps one. The day keeps its first periods in the morning, and the
    // bans of the days and periods that go go with them.
    void importsAndDerivesTables() {
        School school;
        school.save([](Workbook& b) { twoDays(b); });
        ScriptedPrompt::Scope prompt;
        prompt->answerNo();
        prompt->answerYes();
        prompt->answerYes();
        QVERIFY(ImportMasterTimetable(school.db, school.path, {"总课表"}, countingRoms(), {}));
        QCOMPARE(withoutRuleBreaks(prompt->texts()), QStringList({kTwoDaysConflict, kTwoDaysWeek, kOldLockDropped,
                                               "总课表导入成功！共2个班、5条任课、6节课，另有1节空课，每周2天、每天2节。"
                                               "原来锁定的1节课都已移动或改动，不再锁定。"
                                               "其中1位老师的2节课有冲突，已按合班课保存，请检查。"}));
        JetDb& db = school.db;
        QCOMPARE(dump(db, "xxxx", "xxm,zskts,swkss,xwkss,wskss", "xxm"), QStringList("一中/2/2/0/0"));
        QCOMPARE(dump(db, "xztj", "bjm,xq,jc,kcm", "rowid"), QStringList({"所有班/0/1/语文", "所有班/2/0/体育"}));
        QCOMPARE(db.scalar("select count(*) from bjkb").toInt(), 8);
        QCOMPARE(dump(db, "bjkb where jsm=' '", "bjm,xq,jc,kcm", "bjm"), QStringList("高一实验(1)班/1/1/数学"));
        QCOMPARE(dump(db, "rkqk", "jsm,bjm,kcm,kss", "Id"),
                 QStringList({"丙/高一(1)班/英语/1", "乙/高一(1)班/物理/1", "甲/高一(1)班/语文/2",
                              "乙/高一实验(1)班/数学/1", "甲/高一实验(1)班/语文/1"}));
        // New assignments are numbered after the one the school held, never taking its Id.
        QCOMPARE(dump(db, "rktmp", "Id,kss,zy", "Id"), QStringList({"2/0/", "3/0/", "4/0/", "5/0/", "6/0/"}));
        QCOMPARE(dump(db, "rktmp", "Id,jsm,bjm,kcm", "Id"), dump(db, "rkqk", "Id,jsm,bjm,kcm", "Id"));
        QCOMPARE(dump(db, "kktmp", "kss,bjm", "bjm"), QStringList({"4/高一(1)班", "3/高一实验(1)班"}));
        QCOMPARE(dump(db, "bjgl", "bjm", "Id"), QStringList({"高一(1)班", "高一实验(1)班"}));
        // 高一 and 高一实验 apart, each course once in the order of the assignments; no row with an empty course.
        QCOMPARE(dump(db, "kcgl", "njm,kcm,kss", "Id"),
                 QStringList({"高一/英语/1", "高一/物理/1", "高一/语文/2", "高一实验/数学/1", "高一实验/语文/1"}));
        // One row per teacher, day and period, except the double booking; free
        // rows as every other path writes them.
        QCOMPARE(db.scalar("select count(*) from jskb where zt is null or rom is null").toInt(), 0);
        QCOMPARE(dump(db, "jsgl", "jsm", "Id"), QStringList({"丙", "甲", "旧师", "乙"}));
        QCOMPARE(dump(db, "jskb", "jsm,xq,jc,bjm,kcm", "jsm,xq,jc,bjm"),
                 QStringList({"丙/1/1/null/ ", "丙/1/2/高一(1)班/英语", "丙/2/1/null/ ", "丙/2/2/null/ ",
                              "乙/1/1/null/ ", "乙/1/2/高一实验(1)班/数学", "乙/2/1/高一(1)班/物理", "乙/2/2/null/ ",
                              "旧师/1/1/null/ ", "旧师/1/2/null/ ", "旧师/2/1/null/ ", "旧师/2/2/null/ ",
                              "甲/1/1/高一(1)班/语文", "甲/1/2/null/ ", "甲/2/1/null/ ", "甲/2/2/高一(1)班/语文",
                              "甲/2/2/高一实验(1)班/语文"}));
        QCOMPARE(dump(db, "bjkb where jsm='null'", "bjm,xq,jc,kcm,zt", "bjm"), QStringList("高一实验(1)班/2/1/ /0"));
    }

    // The "总课表" export of a scheduled school with one empty lesson read
    // back: the same lessons and free rows cell for cell in both tables, the
    // classes in their order and the same assignments (the empty lesson in
    // the class timetable alone, counted apart); a lesson keeps the lock its
    // class row held, on both tables; a free class cell keeps the clerk's
    // lock, and no teacher's free row stays locked.
    void exportReadsBack() {
        TestFolder folder;
        folder.makeWorkbooks();
        Session::useSchoolDatabase();
        JetDb db = Session::db();
        bench::makeScheduledSchool(db, 12); // 9年级(9)班 before 9年级(10)班, unlike character order
        db.exec("update bjkb set jsm=' ', kcm='自习' where rowid=(select min(rowid) from bjkb where jsm='null')");
        db.exec("update bjkb set zt=1, rom=rom+7 where rowid%5=0");
        db.exec("update jskb set zt=1 where rowid%3=0");
        const QString lessons = "jsm,bjm,xq,jc,kcm";
        const QString classLessons = "(select * from bjkb where jsm<>'null')";
        const QString teacherLessons = "(select * from jskb where bjm<>'null' and jsm<>' ')";
        const QStringList classCells = dump(db, classLessons, lessons, lessons);
        const QStringList teacherCells = dump(db, teacherLessons, lessons, lessons);
        const QStringList classes = dump(db, "bjgl", "bjm", "Id");
        const QString freeRows = "(select jsm,bjm,xq,jc from bjkb where jsm='null' union all "
                                 "select jsm,bjm,xq,jc from jskb where bjm='null' and jsm<>' ')";
        const QStringList free = dump(db, freeRows, "*", "1,2,3,4");
        QStringList assignments = dump(db, "rkqk", "bjm,jsm,kcm,kss", "bjm,jsm,kcm");
        assignments.sort();
        const QString lockedLessons = "(select b.jsm,b.bjm,b.xq,b.jc,b.kcm from bjkb b where b.zt=1 and b.jsm<>'null')";
        const QStringList locked = dump(db, lockedLessons, lessons, lessons);
        QVERIFY(locked.size() > 20);
        const QStringList lockedFree = dump(db, "bjkb where zt=1 and jsm='null'", lessons, lessons);
        QVERIFY(lockedFree.size() > 5);
        QVERIFY(classCells.size() > 200);
        QCOMPARE(teacherCells.size(), classCells.size() - 1);

        ScriptedPrompt::Scope prompt;
        DesktopShell::setOpenHandler([](const QUrl&) { return true; });
        QVERIFY(ExportMasterTimetable({}, nullptr));
        DesktopShell::setOpenHandler({});
        QVERIFY(ImportMasterTimetable(db, ExchangeWorkbook::path(), {"总课表"}, countingRoms(), {}));
        QCOMPARE(prompt->texts(),
                 QStringList({ShowWorkbook::handedOverText(ExchangeWorkbook::path(), true),
                              QString("总课表导入成功！共12个班、%1条任课、%2节课，另有1节空课，每周5天、每天8节。"
                                      "原来锁定的%3节课仍然锁定。%4个锁定的空节仍然保留。")
                                  .arg(assignments.size())
                                  .arg(classCells.size() - 1)
                                  .arg(locked.size())
                                  .arg(lockedFree.size())}));
        QCOMPARE(dump(db, classLessons, lessons, lessons), classCells);
        QCOMPARE(dump(db, teacherLessons, lessons, lessons), teacherCells);
        QCOMPARE(dump(db, "bjgl", "bjm", "Id"), classes);
        QCOMPARE(dump(db, freeRows, "*", "1,2,3,4"), free);
        const QString freeCourses = "select kcm from bjkb where jsm='null' union select kcm from jskb where bjm='null'";
        QCOMPARE(bench::queryRows(db, freeCourses), QStringList(SlotMarkers::kBlankCourse));
        QStringList imported = dump(db, "rkqk", "bjm,jsm,kcm,kss", "bjm,jsm,kcm");
        imported.sort();
        QCOMPARE(imported, assignments);
        QCOMPARE(dump(db, "jsgl where trim(jsm)=''", "*", "Id"), QStringList());
        QCOMPARE(dump(db, "bjkb where zt<>0 and jsm<>'null'", lessons, lessons), locked);
        QCOMPARE(dump(db, "bjkb where zt<>0 and jsm='null'", lessons, lessons), lockedFree);
        QStringList teacherLocks = locked.filter(QRegularExpression("^[^ ]"));
        QCOMPARE(dump(db, "jskb where zt<>0", lessons, lessons), teacherLocks);
    }

    // The demonstration school exported with 导出到Excel and read back
    // unchanged leaves every table as it was: the week split 4 + 3 + 1, the
    // lists in their order with their head teachers, the assignments and both
    // timetables with the clerk's 36 locks, three teachers' blocked periods
    // (按人手动排课's 空课) and a lock on a free class cell (the random order
    // key aside).
    void demonstrationSchoolRoundTrip() {
        TestFolder folder;
        folder.makeWorkbooks();
        Session::setConn(Session::demoConn());
        JetDb db = Session::db();
        const auto tables = [&db] {
            QStringList out;
            out << dump(db, "xxxx", "*", "xxm") << dump(db, "bjgl", "bjm,bzr,riqi", "Id")
                << dump(db, "jsgl", "jsm,xb,riqi", "Id") << dump(db, "rkqk", "jsm,bjm,kcm,kss", "Id")
                << dump(db, "rktmp", "jsm,bjm,kcm,kss", "Id") << dump(db, "kcgl", "njm,kcm,kss", "Id");
            for (const char* t : {"bjkb", "jskb"})
                out << dump(db, t, "jsm,bjm,xq,jc,kcm,zt", "jsm,bjm,xq,jc,kcm");
            return out;
        };
        db.exec("update bjkb set zt=1 where rowid in (select rowid from bjkb where jsm<>'null' and jsm<>' '"
                " order by rowid limit 36)");
        db.exec("update jskb set zt=1 where exists (select 1 from bjkb b where b.zt=1 and b.jsm=jskb.jsm"
                " and b.bjm=jskb.bjm and b.xq=jskb.xq and b.jc=jskb.jc)");
        QCOMPARE(db.scalar("select count(*) from jskb where zt=1").toInt(), 36);
        db.exec("update jskb set bjm='', zt=1 where rowid in (select min(rowid) from jskb where bjm='null'"
                " group by jsm order by jsm limit 3)");
        db.exec("update bjkb set zt=1 where rowid=(select max(rowid) from bjkb where jsm='null')");
        const QStringList before = tables();
        QCOMPARE(dump(db, "xxxx", "zskts,swkss,xwkss,wskss", "xxm"), QStringList("5/4/3/1"));
        QCOMPARE(db.scalar("select count(*) from bjgl where bzr<>''").toInt(), 18);
        ScriptedPrompt::Scope prompt;
        DesktopShell::setOpenHandler([](const QUrl&) { return true; });
        QVERIFY(ExportMasterTimetable({}, nullptr));
        DesktopShell::setOpenHandler({});
        QVERIFY(ImportMasterTimetable(db, ExchangeWorkbook::path(), {"总课表"}, countingRoms(), {}));
        QCOMPARE(prompt->texts().last(),
                 "总课表导入成功！共18个班、204条任课、576节课，每周5天、每天8节。原来锁定的36节课仍然锁定。"
                 "教师的3节空课和1个锁定的空节仍然保留。");
        const QStringList after = tables();
        for (int i = 0; i < before.size(); ++i)
            QCOMPARE(after.value(i), before[i]);
        QCOMPARE(after.size(), before.size());
    }

    // The sheet carries placements, not the assignments' counts: lessons taken
    // back to wait (their cells reserved), and an assignment wholly waiting,
    // come through an unchanged round trip as they were, still waiting, and
    // the grades' counts stay. The message says how many wait.
    void lessonsWaitingStayThroughARoundTrip() {
        TestFolder folder;
        folder.makeWorkbooks();
        Session::setConn(Session::demoConn());
        JetDb db = Session::db();
        const auto tables = [&db] {
            return dump(db, "rkqk", "Id,jsm,bjm,kcm,kss", "Id") + dump(db, "rktmp", "Id,jsm,bjm,kcm,kss", "Id")
                   + dump(db, "kcgl", "Id,njm,kcm,kss", "Id") + dump(db, "jsgl", "jsm", "Id")
                   + dump(db, "bjkb where zt<>0", "bjm,xq,jc,jsm", "bjm,xq,jc");
        };
        const Recordset firsts = db.query("select Id,jsm,bjm,kcm from rkqk where kss>1 and"
                                          " rowid in (select min(rowid) from rkqk group by bjm) order by Id limit 5");
        QCOMPARE(firsts.rows().size(), 5);
        int reserved = 0;
        for (int i = 0; i < 5; ++i) { // one lesson of each of four classes, all of the fifth's assignment
            const QVariantList a = firsts.row(i);
            const Recordset places = db.query(QString("select xq,jc from bjkb where bjm=? and jsm=? and kcm=? order by xq,jc%1")
                                                 .arg(i < 4 ? " limit 1" : ""),
                                             {a[2], a[1], a[3]});
            for (const QVariantList& at : places.rows()) {
                db.exec("update bjkb set jsm='null',kcm=' ',zt=1 where bjm=? and xq=? and jc=?", {a[2], at[0], at[1]});
                db.exec("update jskb set bjm='null',kcm=' ',zt=0 where jsm=? and bjm=? and xq=? and jc=?",
                        {a[1], a[2], at[0], at[1]});
                db.exec("update rktmp set kss=kss+1 where Id=?", {a[0]});
                ++reserved;
            }
        }
        QCOMPARE(db.scalar("select count(*) from jskb where bjm not in ('null','')").toInt(),
                 db.scalar("select count(*) from bjkb where jsm not in ('null',' ')").toInt());
        const int waiting = db.scalar("select sum(kss) from rktmp").toInt();
        QVERIFY(waiting > 4);
        const QStringList before = tables();
        ScriptedPrompt::Scope prompt;
        DesktopShell::setOpenHandler([](const QUrl&) { return true; });
        QVERIFY(ExportMasterTimetable({}, nullptr));
        DesktopShell::setOpenHandler({});
        QVERIFY(ImportMasterTimetable(db, ExchangeWorkbook::path(), {"总课表"}, countingRoms(), {}));
        QCOMPARE(prompt->texts().size(), 2); // the export's, the import's
        QCOMPARE(prompt->texts().last(), QString("总课表导入成功！共18个班、204条任课、%1节课，%2节课待排，每周5天、每天8节。"
                                                 "%3个锁定的空节仍然保留。")
                                             .arg(576 - waiting)
                                             .arg(waiting)
                                             .arg(reserved));
        QCOMPARE(tables(), before);
    }

    // A lesson that stands where it stood, with its teacher and course, keeps
    // its lock on both tables (an empty lesson on its class row); one that
    // moved or changed its teacher or course loses it; no free row stays
    // locked. The message counts both.
    void locksOfLessonsThatStandAreKept() {
        School school;
        school.db.exec("update xxxx set zskts=2,swkss=1,xwkss=1,wskss=0");
        school.save([](Workbook& b) { twoDays(b); });
        ScriptedPrompt::Scope prompt;
        prompt->answerNo(); // keep the double booking
        prompt->answerYes();
        QVERIFY(ImportMasterTimetable(school.db, school.path, {"总课表"}, countingRoms(), {}));
        JetDb& db = school.db;
        db.exec("update bjkb set zt=1 where bjm='高一(1)班' or jsm=' '");
        db.exec("update jskb set zt=1 where bjm='高一(1)班' or (jsm='丙' and bjm='null')");
        // 英语 changes its teacher; 物理 and 语文 of day 2 change places.
        school.save([](Workbook& b) {
            addSheet(b, "总课表", {"高一（1）班", "高一实验(1)班", "高一（1）班", "高一实验(1)班"},
                     {{"1", {{"语文", "甲"}, {"数学", ""}, {"语文", "甲"}, {}}},
                      {"２", {{"英语", "丁"}, {"数学", "乙"}, {"物理", "乙"}, {"语文", "甲"}}}});
        });
        prompt->answerYes();
        QVERIFY(ImportMasterTimetable(db, school.path, {"总课表"}, countingRoms(), {}));
        QCOMPARE(withoutRuleBreaks(prompt->texts().mid(3)),
                 QStringList({"总课表移动或改动了下边3处锁定或空课，导入后不再保留：\n"
                              "高一(1)班星期二第1节锁定的乙的物理\n高一(1)班星期一第2节锁定的丙的英语\n"
                              "高一(1)班星期二第2节锁定的甲的语文\n"
                              "总课表拆开了下边1个合班课，导入后不再合班：\n"
                              "甲老师星期二第2节的语文是高一(1)班、高一实验(1)班的合班课\n"
                              "总课表新增或增加了下边1条任课：\n高一(1)班英语（丁）新增，每周1节\n是否导入？",
                              "总课表导入成功！共2个班、5条任课、6节课，另有1节空课，每周2天、每天2节。"
                              "原来锁定的5节课中，2节仍然锁定，3节已移动或改动，不再锁定。"}));
        QCOMPARE(dump(db, "bjkb where zt<>0", "bjm,xq,jc,jsm,kcm", "bjm"),
                 QStringList({"高一(1)班/1/1/甲/语文", "高一实验(1)班/1/1/ /数学"}));
        QCOMPARE(dump(db, "jskb where zt<>0", "jsm,bjm,xq,jc,kcm", "jsm"), QStringList("甲/高一(1)班/1/1/语文"));
    }

    // twoDays keeps 甲's 语文 of both classes at 星期二第2节 as a combined
    // class. A sheet that moves one class's share away parts it: the question
    // names it, 否 changes nothing, 是 imports.
    void aSheetThatPartsACombinedClassNamesIt() {
        School school;
        school.db.exec("update xxxx set zskts=2,swkss=1,xwkss=1,wskss=0");
        school.save([](Workbook& b) { twoDays(b); });
        ScriptedPrompt::Scope prompt;
        prompt->answerNo(); // keep the double booking as a combined class
        prompt->answerYes();
        QVERIFY(ImportMasterTimetable(school.db, school.path, {"总课表"}, countingRoms(), {}));
        QCOMPARE(prompt->texts().size(), 3);
        QCOMPARE(CombinedLessons(school.db).size(), 1);
        school.save([](Workbook& b) {
            addSheet(b, "总课表", {"高一（1）班", "高一实验(1)班", "高一（1）班", "高一实验(1)班"},
                     {{"1", {{"语文", "甲"}, {"数学", ""}, {"语文", "甲"}, {}}},
                      {"２", {{"英语", "丙"}, {"数学", "乙"}, {"物理", "乙"}, {"语文", "甲"}}}});
        });
        const QString question = "总课表拆开了下边1个合班课，导入后不再合班：\n"
                                 "甲老师星期二第2节的语文是高一(1)班、高一实验(1)班的合班课\n是否导入？";
        const QStringList before = dumpAll(school.db);
        prompt->clear();
        prompt->answerNo();
        QVERIFY(!ImportMasterTimetable(school.db, school.path, {"总课表"}, countingRoms(), {}));
        QCOMPARE(prompt->texts(), QStringList{question});
        QCOMPARE(dumpAll(school.db), before);
        prompt->clear();
        prompt->answerYes();
        QVERIFY(ImportMasterTimetable(school.db, school.path, {"总课表"}, countingRoms(), {}));
        QCOMPARE(prompt->texts().value(0), question);
        QCOMPARE(CombinedLessons(school.db).size(), 0);
    }

    // With no school settings (the settings window closed without saving),
    // the import writes the week it read; the bans outside it go, as they
    // go when the settings are saved.
    void writesTheWeekWithoutSettings() {
        School school;
        school.db.exec("delete from xxxx");
        school.save([](Workbook& b) { twoDays(b); });
        ScriptedPrompt::Scope prompt;
        prompt->answerNo(); // keep the double booking
        prompt->answerYes();
        QVERIFY(ImportMasterTimetable(school.db, school.path, {"总课表"}, countingRoms(), {}));
        QCOMPARE(prompt->texts().size(), 3);
        QCOMPARE(prompt->texts()[1], oldLockDropped(kBansBeyondTwoPeriods, 3));
        QVERIFY(prompt->texts().last().startsWith("总课表导入成功！共2个班、5条任课、6节课，另有1节空课，每周2天、每天2节。"));
        QCOMPARE(dump(school.db, "xxxx", "ifnull(xxm,'-'),zskts,swkss,xwkss,wskss", "xxm"), QStringList("-/2/1/1/0"));
        QCOMPARE(dump(school.db, "xztj", "bjm,xq,jc,kcm", "rowid"), QStringList({"所有班/0/1/语文", "所有班/2/0/体育"}));
    }

    // The day keeps its split when the number of periods changes: the
    // evening goes first, then the afternoon, then the morning; an added
    // period joins the last part the school has (a full part passes it on).
    void weekKeepsItsSplit_data() {
        QTest::addColumn<QList<int>>("before"); // morning, afternoon, evening; none: no settings
        QTest::addColumn<int>("periods");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("evening removed") << QList<int>{4, 3, 1} << 7 << QList<int>{4, 3, 0};
        QTest::newRow("a ninth period") << QList<int>{4, 3, 1} << 9 << QList<int>{4, 3, 2};
        QTest::newRow("six: the afternoon next") << QList<int>{4, 3, 1} << 6 << QList<int>{4, 2, 0};
        QTest::newRow("three: the morning last") << QList<int>{4, 3, 1} << 3 << QList<int>{3, 0, 0};
        QTest::newRow("no evening") << QList<int>{4, 4, 0} << 10 << QList<int>{4, 6, 0};
        QTest::newRow("mornings only") << QList<int>{4, 0, 0} << 5 << QList<int>{5, 0, 0};
        QTest::newRow("a full afternoon") << QList<int>{4, 14, 0} << 20 << QList<int>{4, 14, 2};
        QTest::newRow("a full evening") << QList<int>{4, 3, 14} << 22 << QList<int>{4, 4, 14};
        QTest::newRow("same periods") << QList<int>{3, 3, 2} << 8 << QList<int>{3, 3, 2};
        QTest::newRow("no settings") << QList<int>{} << 7 << QList<int>{3, 4, 0};
    }
    void weekKeepsItsSplit() {
        QFETCH(QList<int>, before);
        QFETCH(int, periods);
        QFETCH(QList<int>, after);
        std::optional<SchoolShape> stored;
        if (!before.isEmpty())
            stored = SchoolShape{"一中", 5, before[0], before[1], before[2]};
        const SchoolShape week = weekAfterImport(stored, {{"甲", "一(1)班", 3, periods, "语文", 0}});
        QCOMPARE((QList<int>{week.swkss, week.xwkss, week.wskss}), after);
        QCOMPARE(week.zskts, 3);
    }

    // The demonstration school (4 + 3 + 1) read back without its evening
    // period, or with a ninth, keeps its morning and afternoon: the change is
    // made at the end of the day, the question names the new split, and the
    // bans of the period that goes go with it while the others stay. The
    // course taught only then leaves the grades' counts, named before.
    void demonstrationSchoolChangesItsPeriods_data() {
        QTest::addColumn<bool>("ninth"); // added; otherwise period 8 is cleared
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("counts"); // the grades' counts the sheet changes
        QTest::addColumn<QString>("done");
        QTest::addColumn<QString>("week");
        QTest::addColumn<QStringList>("bans");
        QTest::newRow("evening removed")
            << false
            << "总课表的一周与学校信息不同，导入后学校信息将改为每周5天、每天7节：\n"
               "每天课时数由8节（上午4节、下午3节、晚上1节）减为7节（上午4节、下午3节），去掉第8节。\n"
               "下边1项在去掉的时间中，导入后不再保留：\n所有班每天第8节不排语文\n课表中的课由576节减为528节。\n是否导入？"
            << "总课表改变了下边3项年级课程的周课时数，导入后按总课表重算：\n"
               "初一的班会课时1节\n初三的班会课时1节\n初二的班会课时1节\n"
               // the lessons of period 8 wait, a screenful by name
               "总课表没有排下边29条任课的全部课时，导入后这些课待排：\n"
               "初一(1)班语文（王丽华）1节待排，原在星期三第8节\n"
               "初一(1)班数学（周雪梅）1节待排，原在星期一第8节\n"
               "初一(2)班语文（王丽华）1节待排，原在星期四第8节\n"
               "初一(2)班数学（周雪梅）1节待排，原在星期二第8节\n"
               "初一(3)班语文（李国庆）1节待排，原在星期二第8节\n"
               "初一(3)班数学（徐明辉）1节待排，原在星期一第8节\n"
               "初一(4)班语文（李国庆）1节待排，原在星期一第8节\n"
               "初一(4)班数学（徐明辉）1节待排，原在星期二第8节\n"
               "初一(5)班语文（张立新）1节待排，原在星期二第8节\n"
               "初一(5)班数学（孙晓明）1节待排，原在星期一第8节\n"
               "初一(6)班语文（张立新）1节待排，原在星期一第8节\n"
               "初一(6)班数学（孙晓明）1节待排，原在星期二第8节\n"
               "初二(1)班生物（潘振华）1节待排，原在星期一第8节\n"
               "初二(2)班数学（马振华）1节待排，原在星期一第8节\n"
               "初二(3)班地理（董明辉）1节待排，原在星期一第8节\n"
               "初二(6)班历史（田雪梅）1节待排，原在星期一第8节\n"
               "初三(1)班语文（黄永刚）1节待排，原在星期二第8节\n"
               "初三(1)班数学（郭红梅）1节待排，原在星期一第8节\n"
               "初三(2)班语文（黄永刚）1节待排，原在星期一第8节\n"
               "初三(2)班数学（郭红梅）1节待排，原在星期二第8节\n"
               "……另有9条。\n"
               "是否导入？"
            << "总课表导入成功！共18个班、186条任课、528节课，30节课待排，每周5天、每天7节。" << "5/4/3/0"
            << QStringList{"所有班/0/1/体育", "所有班/0/4/数学"};
        QTest::newRow("a ninth period")
            << true
            << "总课表的一周与学校信息不同，导入后学校信息将改为每周5天、每天9节：\n"
               "每天课时数由8节（上午4节、下午3节、晚上1节）增为9节（上午4节、下午3节、晚上2节），新加第9节。\n"
               "课表中的课仍为576节。\n是否导入？"
            << QString() << "总课表导入成功！共18个班、204条任课、576节课，每周5天、每天9节。" << "5/4/3/2"
            << QStringList{"所有班/0/1/体育", "所有班/0/4/数学", "所有班/0/8/语文"};
    }
    void demonstrationSchoolChangesItsPeriods() {
        QFETCH(bool, ninth);
        QFETCH(QString, question);
        QFETCH(QString, counts);
        QFETCH(QString, done);
        QFETCH(QString, week);
        QFETCH(QStringList, bans);
        TestFolder folder;
        folder.makeWorkbooks();
        Session::setConn(Session::demoConn());
        JetDb db = Session::db();
        db.exec("insert into xztj (bjm,xq,jc,kcm) values ('所有班',0,4,'数学'),('所有班',0,8,'语文')");
        ScriptedPrompt::Scope prompt;
        DesktopShell::setOpenHandler([](const QUrl&) { return true; });
        QVERIFY(ExportMasterTimetable({}, nullptr));
        DesktopShell::setOpenHandler({});
        Workbook book = Workbook::load(ExchangeWorkbook::path());
        Worksheet& sheet = book.sheet("总课表");
        if (ninth)
            sheet.setValue(20, 1, 9);
        else
            sheet.clearContents(CellRange(18, 1, 19, sheet.usedRange().right));
        book.save();
        prompt->answerYes();
        if (!counts.isEmpty())
            prompt->answerYes();
        QVERIFY(ImportMasterTimetable(db, ExchangeWorkbook::path(), {"总课表"}, countingRoms(), {}));
        QCOMPARE(prompt->texts().mid(1), counts.isEmpty() ? QStringList({question, done}) : QStringList({question, counts, done}));
        QCOMPARE(dump(db, "xxxx", "zskts,swkss,xwkss,wskss", "xxm"), QStringList(week));
        QCOMPARE(dump(db, "xztj", "bjm,xq,jc,kcm", "jc"), bans);
    }

    // A grade's weekly count of a course is the clerk's: an import changes
    // it only where the sheet changes the lessons of the grade's classes,
    // summed over the teachers who share a course in a class. Then it takes
    // the count of the grade's first class with the course; a course no
    // class has any more goes, a new one follows at the end (from the first
    // class alone, as the assignment sheets give them). Rows keep their Ids;
    // a course without lessons stays; a second row of a course goes.
    void gradeCountsFollowOnlyWhatTheSheetChanges_data() {
        using Rows = ImportRows;
        QTest::addColumn<Rows>("after");
        QTest::addColumn<bool>("firstClass");
        QTest::addColumn<QStringList>("kcgl");
        const Rows same{{"甲", "七(1)班", "语文", 3}, {"乙", "七(1)班", "语文", 2}, {"丙", "七(1)班", "数学", 4},
                        {"丁", "七(2)班", "语文", 5}, {"丙", "七(2)班", "数学", 4}, {"戊", "八(1)班", "语文", 6}};
        const QStringList held{"1/七/语文/6", "2/七/数学/4", "3/七/美术/1", "4/八/语文/6"};
        QTest::newRow("unchanged") << same << false << held;
        Rows teachersSwap = same; // the shared course split otherwise: the class's count stays
        teachersSwap[0].kss = 1;
        teachersSwap[1].kss = 4;
        QTest::newRow("shared otherwise") << teachersSwap << false << held;
        Rows fewer = same;
        fewer[0].kss = 2;
        fewer[3].kss = 4;
        QTest::newRow("one less in each class")
            << fewer << false << QStringList{"1/七/语文/4", "2/七/数学/4", "3/七/美术/1", "4/八/语文/6"};
        Rows oneClass = same;
        oneClass[3].kss = 7;
        QTest::newRow("one class changes")
            << oneClass << false << QStringList{"1/七/语文/5", "2/七/数学/4", "3/七/美术/1", "4/八/语文/6"};
        Rows dropped{same[0], same[1], same[3], same[5]};
        QTest::newRow("a course dropped") << dropped << false << QStringList{"1/七/语文/6", "3/七/美术/1", "4/八/语文/6"};
        Rows added = same;
        added.push_back({"己", "七(2)班", "英语", 3});
        QTest::newRow("a new course") << added << false << (held + QStringList{"6/七/英语/3"});
        QTest::newRow("a new course outside the first class") << added << true << held;
    }
    void gradeCountsFollowOnlyWhatTheSheetChanges() {
        QFETCH(ImportRows, after);
        QFETCH(bool, firstClass);
        QFETCH(QStringList, kcgl);
        TestFolder folder;
        JetDb db = folder.school();
        // 七's 语文 stands at 6 though its classes have 5: the clerk's count, kept while the sheet leaves it.
        db.exec("insert into kcgl (njm,kcm,kss) values ('七','语文',6),('七','数学',4),('七','美术',1),('八','语文',6),"
                "('七','语文',5)");
        const ImportRows before{{"甲", "七(1)班", "语文", 3}, {"乙", "七(1)班", "语文", 2}, {"丙", "七(1)班", "数学", 4},
                                {"丁", "七(2)班", "语文", 5}, {"丙", "七(2)班", "数学", 4}, {"戊", "八(1)班", "语文", 6}};
        writeGradeCourses(db, before, after, {"七(1)班", "七(2)班", "八(1)班"},
                          firstClass ? GradeCourseSource::FirstClass : GradeCourseSource::AllClasses);
        QCOMPARE(dump(db, "kcgl", "Id,njm,kcm,kss", "Id"), kcgl);
    }

    // Classes the list held keep their order and their head teachers; new
    // ones go next to the class the school's name order puts just before
    // them. Teachers alike.
    void classesKeepTheirOrder() {
        School school;
        school.db.exec("insert into bjgl (bjm,bzr,riqi) values ('初二(1)班','师4','2020'),('初一(2)班',null,null),"
                       "('旧(1)班','旧师',null),('初一(1)班','王',null)");
        school.db.exec("insert into jsgl (jsm,xb) values ('师5','女'),('师0','男')");
        school.save([](Workbook& b) {
            const QStringList classes{"初一(1)班", "初一(10)班", "初一(2)班", "初三(1)班", "初二(1)班", "初一(3)班"};
            QList<QStringList> lessons;
            for (int c = 0; c < classes.size(); ++c)
                lessons << QStringList{"语文", QString("师%1").arg(c)};
            addSheet(b, "总课表", classes, {{"1", lessons}});
        });
        ScriptedPrompt::Scope prompt;
        prompt->answerYes(); // to the week of one day and one period
        prompt->answerYes();
        QVERIFY(ImportMasterTimetable(school.db, school.path, {"总课表"}, countingRoms(), {}));
        QCOMPARE(prompt->texts().size(), 3);
        QCOMPARE(prompt->texts()[1], kOldLockDropped);
        QCOMPARE(withoutRuleBreaks(prompt->texts()).last(), "总课表导入成功！共6个班、6条任课、6节课，每周1天、每天1节。"
                                         "原来锁定的1节课都已移动或改动，不再锁定。");
        QCOMPARE(dump(school.db, "bjgl", "bjm,bzr,riqi", "Id"),
                 QStringList({"初二(1)班/师4/2020", "初三(1)班//", "初一(2)班//", "初一(3)班//", "初一(10)班//",
                              "初一(1)班/王/"}));
        QCOMPARE(dump(school.db, "jsgl", "jsm,xb", "Id"),
                 QStringList({"旧师/", "师5/女", "师0/男", "师1/", "师2/", "师3/", "师4/"})); // 旧师: listed, kept
    }

    // Every early end says why and leaves every table as it was. `answers`
    // answers the questions in order (Y, N).
    void earlyEndsChangeNothing_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("sheets");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("answers");
        const QString noData = "Excel表格中还没有数据！请认真填写好后，再导入！";
        QTest::newRow("no sheet chosen") << "good" << QStringList{} << QStringList{"至少选择一张表！"} << "";
        QTest::newRow("second sheet B3 empty") << "emptyB3" << QStringList{"总课表", "空表"} << QStringList{noData} << "";
        QTest::newRow("half period") << "badPeriod" << QStringList{"总课表"}
                                     << QStringList{"工作表“总课表”第6行A列的“2.5”不是有效的节次，没有导入任何数据。"} << "";
        QTest::newRow("period typo") << "periodTypo" << QStringList{"总课表"}
                                     << QStringList{"工作表“总课表”第6行A列的“32767”不是有效的节次，没有导入任何数据。"} << "";
        QTest::newRow("missing sheet") << "good" << QStringList{"别的表"}
                                       << QStringList{"安装目录下的工作簿zkb.xlsx里必须有一个工作表名称为：别的表！"} << "";
        QTest::newRow("no lesson") << "free" << QStringList{"总课表"} << QStringList{noData} << "";
        QTest::newRow("yes to the conflicts") << "good" << QStringList{"总课表"} << QStringList{kTwoDaysConflict} << "Y";
        QTest::newRow("no to the new week") << "good" << QStringList{"总课表"}
                                            << QStringList{kTwoDaysConflict, kTwoDaysWeek} << "NN";
        // The trial write that finds the grades' counts the sheet changes leaves no trace.
        QTest::newRow("no to the grades' counts") << "gradeCount" << QStringList{"总课表"}
                                                  << QStringList{kTwoDaysConflict, kTwoDaysWeek,
                                                                 "总课表移动或改动了下边1处锁定或空课，导入后不再保留：\n"
                                                                 "旧(1)班星期一第1节锁定的旧师的旧课\n"
                                                                 "总课表改变了下边1项年级课程的周课时数，导入后按总课表重算：\n"
                                                                 "旧的旧课课时1节\n是否导入？"}
                                                  << "NYN";
        const QString cut = QString(20, u'名') + "…";
        QTest::newRow("class name too long")
            << "longClass" << QStringList{"总课表"}
            << QStringList{"工作表“总课表”第3行C列的班级名“" + cut + "”太长（最多32个字符），没有导入任何数据。"} << "";
        QTest::newRow("course name too long")
            << "longCourse" << QStringList{"总课表"}
            << QStringList{"工作表“总课表”第4行B列的课程名“" + cut + "”太长（最多32个字符），没有导入任何数据。"} << "";
        QTest::newRow("teacher name too long")
            << "longTeacher" << QStringList{"总课表"}
            << QStringList{"工作表“总课表”第5行B列的教师名“" + cut + "”太长（最多32个字符），没有导入任何数据。"} << "";
        // A record with something written and a cell it needs left empty, half-way.
        QTest::newRow("period number missing") << "periodGap" << QStringList{"总课表"}
                                               << QStringList{"工作表“总课表”第6行A列的节次不能为空，没有导入任何数据。"} << "";
        QTest::newRow("class name missing") << "classGap" << QStringList{"总课表"}
                                            << QStringList{"工作表“总课表”第3行C列的班级名不能为空，没有导入任何数据。"} << "";
        QTest::newRow("teacher without course") << "noCourse" << QStringList{"总课表"}
                                                << QStringList{"工作表“总课表”第4行B列的课程名不能为空，没有导入任何数据。"} << "";
        // A name of blanks, ideographic ones too, is a missing name.
        QTest::newRow("class heading of blanks") << "blankClass" << QStringList{"总课表"}
                                                 << QStringList{"工作表“总课表”第3行C列的班级名不能为空，没有导入任何数据。"} << "";
        QTest::newRow("class heading of a zero-width space") << "zeroWidthClass" << QStringList{"总课表"}
                                                         << QStringList{"工作表“总课表”第3行C列的班级名不能为空，没有导入任何数据。"} << "";
        QTest::newRow("course of blanks") << "blankCourse" << QStringList{"总课表"}
                                          << QStringList{"工作表“总课表”第6行C列的课程名不能为空，没有导入任何数据。"} << "";
        QTest::newRow("heads swapped")
            << "swappedHeads" << QStringList{"总课表"}
            << QStringList{"工作表“总课表”A2、A3的标题必须依次是“星期”“班级”，标题不能改动，没有导入任何数据。"} << "";
        QTest::newRow("one long text in every cell") << "longText" << QStringList{"总课表"} << QStringList{} << "";
        // The grid has no holes: an empty column or period with more beyond
        // is refused, however far past the end the rest stands. Text below
        // the last numbered period or right of the last class is outside it.
        const auto emptyColumn = [](int column, const QString& letter) {
            return QStringList{QString("工作表“总课表”第%1列（%2列）是空列，其右还有课程；总课表中间不能有空列，"
                                       "请删去空列后再导入，没有导入任何数据。")
                                   .arg(column)
                                   .arg(letter)};
        };
        const auto emptyPeriod = [](int row, int period) {
            return QStringList{QString("工作表“总课表”第%1、%2行（第%3节）是空行，其下还有课程；总课表中间不能有空的节次，"
                                       "没有课的节次也要填上节次，没有导入任何数据。")
                                   .arg(row)
                                   .arg(row + 1)
                                   .arg(period)};
        };
        QTest::newRow("empty column between days") << "columnInserted" << QStringList{"总课表"} << emptyColumn(4, "D") << "";
        QTest::newRow("period 5 emptied") << "period5Emptied" << QStringList{"总课表"} << emptyPeriod(12, 5) << "";
        // Blanks across row 3 and one text a million rows down: past the
        // largest timetable, refused from that text without reading further.
        QTest::newRow("blanks across row 3, a text far below")
            << "craftedReach" << QStringList{"总课表"}
            << QStringList{"工作表“总课表”的A1000000有内容（“x”），超出了总课表最大的范围（第59行、" + columnName(14001)
                           + "列以内：每天最多28节，每天最多1000个班，每周最多14天），不是总课表，没有导入任何数据。"}
            << "";
        const auto outside = [](const QString& cell, const QString& text, const QString& grid) {
            return QStringList{QString("工作表“总课表”的%1有内容（“%2”），不在课表的%3；课表的下边和右边不能写别的内容，"
                                       "请删去后再导入，没有导入任何数据。")
                                   .arg(cell, text, grid)};
        };
        const QString twoPeriods = "2节之内（第4至7行）", fourColumns = "班级列之内（B至E列）";
        QTest::newRow("teacher two columns past") << "teacherFarRight" << QStringList{"总课表"}
                                                  << outside("G7", "甲", fourColumns) << "";
        QTest::newRow("class two columns past") << "classFarRight" << QStringList{"总课表"} << emptyColumn(6, "F") << "";
        QTest::newRow("lessons below a gap") << "lessonsFarBelow" << QStringList{"总课表"}
                                             << outside("C11", "语文", twoPeriods) << "";
        QTest::newRow("a clerk's note below") << "noteBelow" << QStringList{"总课表"}
                                              << outside("B10", "制表人：张三", twoPeriods) << "";
        QTest::newRow("a note in column A below") << "noteInColumnA" << QStringList{"总课表"}
                                                  << outside("A10", "制表人：张三", twoPeriods) << "";
        QTest::newRow("a note right of the grid") << "noteRight" << QStringList{"总课表"}
                                                  << outside("G4", "备注", fourColumns) << "";
        // Sheets of one import agree on the week and hold each class once.
        QTest::newRow("sheets of different weeks")
            << "twoWeeks" << QStringList{"初一", "初二"}
            << QStringList{"工作表“初一”是每周2天、每天2节，工作表“初二”是每周1天、每天1节；"
                           "一次导入的各工作表每周的天数和每天的节数必须相同，没有导入任何数据。"}
            << "";
        QTest::newRow("one class in two sheets")
            << "classInTwoSheets" << QStringList{"上学期", "下学期"}
            << QStringList{"班级“一(1)班”在工作表“上学期”和“下学期”中都有，一个班只能在一张工作表中，没有导入任何数据。"}
            << "";
        QTest::newRow("one class twice in a day")
            << "classTwiceInADay" << QStringList{"总课表"}
            << QStringList{"工作表“总课表”第3行C列和E列是同一个班级“一(2)班”，一天中每个班只能有一列，没有导入任何数据。"}
            << "";
        QTest::newRow("first class twice in a day")
            << "firstClassTwice" << QStringList{"总课表"}
            << QStringList{"工作表“总课表”第3行B列和C列是同一个班级“初一(1)班”，一天中每个班只能有一列，没有导入任何数据。"}
            << "";
        QTest::newRow("a teacher's formula without its result")
            << "formula" << QStringList{"总课表"}
            << QStringList{"工作表“总课表”的E7是没有计算结果的公式，请在电子表格程序中打开并保存后再导入，没有导入任何数据。"} << "";
    }
    void earlyEndsChangeNothing() {
        QFETCH(QString, fixture);
        QFETCH(QStringList, sheets);
        QFETCH(QStringList, messages);
        QFETCH(QString, answers);
        School school;
        const QString name(33, u'名');
        school.save([&](Workbook& b) {
            if (fixture == "longClass")
                addSheet(b, "总课表", {"一(1)班", name}, {{"1", {{"语文", "甲"}}}});
            else if (fixture == "longCourse")
                addSheet(b, "总课表", {"一(1)班"}, {{"1", {{name, "甲"}}}});
            else if (fixture == "longTeacher")
                addSheet(b, "总课表", {"一(1)班"}, {{"1", {{"语文", " " + name}}}});
            else if (fixture == "swappedHeads") {
                twoDays(b);
                b.sheet("总课表").setValue(2, 1, "班级");
                b.sheet("总课表").setValue(3, 1, "星期");
            } else if (fixture == "badPeriod")
                addSheet(b, "总课表", {"一(1)班"}, {{"1", {{"语文", "甲"}}}, {"2.5", {{"语文", "甲"}}}});
            else if (fixture == "periodTypo")
                addSheet(b, "总课表", {"一(1)班"}, {{"1", {{"语文", "甲"}}}, {"32767", {{"语文", "甲"}}}});
            else if (fixture == "periodGap")
                addSheet(b, "总课表", {"一(1)班"},
                         {{"1", {{"语文", "甲"}}}, {"", {{"数学", "乙"}}}, {"3", {{"语文", "甲"}}}});
            else if (fixture == "classGap")
                addSheet(b, "总课表", {"一(1)班", "", "一(1)班"}, {{"1", {{"语文", "甲"}, {"数学", "乙"}, {"语文", "丙"}}}});
            else if (fixture == "blankClass")
                addSheet(b, "总课表", {"一(1)班", "　"}, {{"1", {{"语文", "甲"}, {"数学", "乙"}}}});
            else if (fixture == "zeroWidthClass")
                addSheet(b, "总课表", {"一(1)班", "\u200B"}, {{"1", {{"语文", "甲"}, {"数学", "乙"}}}});
            else if (fixture == "blankCourse")
                addSheet(b, "总课表", {"一(1)班", "一(2)班"},
                         {{"1", {{"语文", "甲"}, {"数学", "乙"}}}, {"2", {{"数学", "乙"}, {" ", "甲"}}}});
            else if (fixture == "noCourse")
                addSheet(b, "总课表", {"一(1)班"}, {{"1", {{"", "甲"}}}});
            else if (fixture == "columnInserted")
                addSheet(b, "总课表", {"高一（1）班", "高一实验(1)班", "", "高一（1）班", "高一实验(1)班"},
                         {{"1", {{"语文", "甲"}, {"数学", "乙"}, {}, {"物理", "乙"}, {"语文", "甲"}}},
                          {"2", {{"英语", "丙"}, {"数学", "乙"}, {}, {"语文", "甲"}, {"英语", "丙"}}}});
            else if (fixture == "period5Emptied") {
                QList<std::pair<QString, QList<QStringList>>> periods;
                for (int p = 1; p <= 8; ++p)
                    periods.append({p == 5 ? QString() : QString::number(p),
                                    p == 5 ? QList<QStringList>{} : QList<QStringList>{{"语文", "甲"}, {"数学", "乙"}}});
                addSheet(b, "总课表", {"一(1)班", "一(2)班"}, periods);
            } else if (fixture == "teacherFarRight" || fixture == "classFarRight" || fixture == "lessonsFarBelow"
                       || fixture.startsWith("note")) {
                twoDays(b);
                Worksheet& sheet = b.sheet("总课表");
                if (fixture == "teacherFarRight")
                    sheet.setValue(7, 7, "甲");
                else if (fixture == "classFarRight")
                    sheet.setValue(3, 7, "高一(2)班");
                else if (fixture == "lessonsFarBelow")
                    sheet.setValue(11, 3, "语文");
                else if (fixture == "noteBelow")
                    sheet.setValue(10, 2, "制表人：张三");
                else if (fixture == "noteInColumnA")
                    sheet.setValue(10, 1, "制表人：张三");
                else
                    sheet.setValue(4, 7, "备注");
            } else if (fixture == "twoWeeks") {
                twoDays(b, "初一");
                addSheet(b, "初二", {"初二(1)班"}, {{"1", {{"语文", "丁"}}}});
            } else if (fixture == "classInTwoSheets") {
                addSheet(b, "上学期", {"一(1)班"}, {{"1", {{"语文", "甲"}}}});
                addSheet(b, "下学期", {"一(1)班"}, {{"1", {{"语文", "乙"}}}});
            } else if (fixture == "classTwiceInADay") {
                addSheet(b, "总课表", {"一(1)班", "一(2)班", "一(3)班", "一(2)班"}, {{"1", {{"语文", "甲"}}}});
            } else if (fixture == "firstClassTwice") {
                addSheet(b, "总课表", {"初一(1)班", "初一(1)班", "初一(2)班", "初一(1)班", "初一(2)班"},
                         {{"1", {{"语文", "甲"}, {"数学", "乙"}, {"英语", "丙"}, {"语文", "甲"}, {"英语", "丙"}}}});
            } else if (fixture == "craftedReach") {
                Worksheet& sheet = b.addSheet("总课表");
                sheet.setValue(2, 1, "星期");
                sheet.setValue(3, 1, "班级");
                for (int c = 2; c < 16'002; ++c)
                    sheet.setValue(3, c, " ");
                sheet.setValue(1'000'000, 1, "x");
            } else if (fixture == "free")
                addSheet(b, "总课表", {"一(1)班"}, {{"1", {}}});
            else
                twoDays(b);
            b.addSheet("空表");
        });
        if (fixture == "formula") { // saved by a program that writes formulas without calculating them
            Workbook edited = Workbook::load(school.path);
            edited.sheet("总课表").setFormula(7, 5, "D7", QVariant());
            edited.save();
        }
        if (fixture == "longText") { // 8 million characters in each of 1,600 cells, a few kilobytes on disk
            QVERIFY(test::writeLongStringBook(school.path, "总课表", 40, 40, 8'000'000));
            messages << WorkbookError::tooLargeFileText(school.path);
        }
        if (fixture == "gradeCount")
            school.db.exec("insert into kcgl (njm,kcm,kss) values ('旧','旧课',1)");
        const QStringList before = dumpAll(school.db);
        const QByteArray bytes = test::fileBytes(school.db.filePath());
        const QByteArray book = test::fileBytes(school.path);
        ScriptedPrompt::Scope prompt;
        for (const QChar a : answers)
            a == u'Y' ? prompt->answerYes() : prompt->answerNo();
        QVERIFY(!ImportMasterTimetable(school.db, school.path, sheets, countingRoms(), {}));
        QCOMPARE(prompt->texts(), messages);
        QCOMPARE(dumpAll(school.db), before);
        QCOMPARE(test::fileBytes(school.db.filePath()), bytes);
        QCOMPARE(test::fileBytes(school.path), book);
    }
};

QTEST_MAIN(TestMasterImport)
#include "test_master_import.moc"
