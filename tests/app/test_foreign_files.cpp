// Files the program did not write (brought in whole, made by a conversion
// script) are held to the program's own form: no run writes while a class,
// teacher or course bears a name the timetables read as a marker; text
// compares as the program's does once the file is opened; names that only
// look different are one name.
#include "tests/support/TestPrelude.h"
#include "core/FileComparison.h"
#include "core/MarkerNames.h"
#include "core/NameForms.h"
#include "core/Schema.h"
#include "adjust/DayBalancing.h"
#include "manual/AssistedPlacement.h"
#include "manual/TemplateSearch.h"
#include "postmgmt/ConsistencyCheck.h"
#include "postmgmt/TimetableRepair.h"
#include "reports/ReportFrame.h"
#include "scheduling/SchedulerRun.h"
#include "scheduling/run/RuleOptimiser.h"
#include "tests/app/ListRenameDrives.h"
#include "platform/TimetableGrid.h"
#include <QTest>

using namespace orv;
using namespace orv::test;

namespace {

using Kind = ListedKind;

// Every row of the tables a run writes, in their order: equal before and
// after means nothing was written.
QString timetableRows(JetDb& db) {
    QStringList out;
    for (const char* table : {"bjkb", "jskb", "rktmp", "rkqk", "kktmp"}) {
        const Recordset rs = db.query(QString("select * from %1 order by rowid").arg(table));
        for (const QVariantList& row : rs.rows()) {
            QStringList cells{table};
            for (const QVariant& v : row)
                cells << v.toString();
            out << cells.join('|');
        }
    }
    return out.join('\n');
}

// The name replaced in every table and column naming its kind, as a file
// brought in whole holds it.
void renameEverywhere(JetDb& db, Kind kind, const QString& from, const QString& to) {
    for (const QString& at : columnsOf(kind)) {
        const QString table = at.section('.', 0, 0), column = at.section('.', 1);
        if (db.tableExists(table) && db.columns(table).contains(column, Qt::CaseInsensitive))
            db.exec(QString("update %1 set %2=? where %2=?").arg(table, column), {to, from});
    }
}

// A run path: its window opened and its choices made (what the window writes
// as it opens, such as a grid's leftover free rows, is its own), then the
// click that starts the run, returned.
using Click = std::function<void()>;
using RunPath = std::function<Click(MarkedSchool&, JetDb&)>;

frmjdt* schedulingWindow(QRadioButton* frmjdt::*mode) {
    auto* w = WindowRegistry::get<frmjdt>("frmjdt");
    w->show();
    (w->*mode)->click();
    return w;
}

RunPath inMode(QRadioButton* frmjdt::*mode) {
    return [mode](MarkedSchool&, JetDb&) -> Click {
        frmjdt* w = schedulingWindow(mode);
        return [w] { w->Command1->click(); };
    };
}

// A marker name's line in the refusal every run gives: its kind and name,
// then where to rename it (a name no list holds: where it stands and 修复).
QString refusalLine(Kind kind, const QString& name, const QString& where = {}) {
    const QString what = kind == Kind::Class ? "班级名" : kind == Kind::Teacher ? "教师名" : "课程名";
    const QString list = kind == Kind::Class ? "班级信息" : kind == Kind::Teacher ? "教师信息" : "课程信息";
    const QString marker = name == "空课" ? "空课" : "空节次";
    const QString caseNote = name == "空课" ? "" : "（不分大小写）";
    const QString line = QString("%1“%2”是课表中表示%3的标记%4，不能用作班级、教师或课程的名称").arg(what, name, marker, caseNote);
    return where.isEmpty() ? line + QString("，请在%1管理中改名。").arg(list)
                           : line + QString("。它只在%1中，%2和任课信息中没有它，请在排后管理中用修复去掉它。").arg(where, list);
}

// The refusal every run gives for one name, held by its list (or standing
// only at `where`).
QString refusalFor(Kind kind, const QString& name, const QString& where = {}) {
    return "下边的名称是课表中的标记，用这些名称的课与空节次或空课分不清，改名以前不能排课：\n" + refusalLine(kind, name, where);
}

// The program's tables remade with their text compared byte for byte, as a
// conversion script writes them (plain `text` columns), the teacher list
// with a column of the script's own.
void compareByBytes(JetDb& db) {
    QStringList tables = Schema::lastingTables();
    tables << "admin";
    for (const QString& table : std::as_const(tables)) {
        QStringList defs, names;
        const Recordset info = db.query(QString("pragma table_info(%1)").arg(table));
        for (const QVariantList& c : info.rows()) {
            const QString type = c[2].toString().toUpper();
            names << c[1].toString();
            defs << c[1].toString() + (type.contains("TEXT") ? " text collate binary" : " " + type);
        }
        if (table == "jsgl")
            defs << "bz text collate binary";
        db.exec(QString("create table made_%1 (%2)").arg(table, defs.join(',')));
        db.exec(QString("insert into made_%1 (%2) select %2 from %1").arg(table, names.join(',')));
        db.exec("drop table " + table);
        db.exec(QString("alter table made_%1 rename to %1").arg(table));
    }
}

// Placed, waiting and assigned lessons of a teacher, compared byte for byte.
QString lessonsOf(JetDb& db, const QString& teacher) {
    return QString("%1 placed, %2 waiting, %3 assigned")
        .arg(db.scalar("select count(*) from bjkb where jsm=? collate binary", {teacher}).toInt())
        .arg(db.scalar("select ifnull(sum(kss),0) from rktmp where jsm=? collate binary", {teacher}).toInt())
        .arg(db.scalar("select ifnull(sum(kss),0) from rkqk where jsm=? collate binary", {teacher}).toInt());
}

QString sumOf(const QString& a, const QString& b) {
    QStringList out;
    const QStringList x = a.split(", "), y = b.split(", ");
    for (int i = 0; i < x.size(); ++i)
        out << QString("%1 %2").arg(x[i].section(' ', 0, 0).toInt() + y[i].section(' ', 0, 0).toInt()).arg(x[i].section(' ', 1));
    return out.join(", ");
}

// The first teachers of the list not bearing a mark the school was given.
QStringList plainTeachers(JetDb& db, const SchoolMarks& m, int n) {
    QStringList out;
    const QStringList marked = QStringList{m.blockedTeacher, m.combinedTeacher} + m.sharedTeachers;
    for (const QString& t : db.query("select jsm from jsgl order by Id").columnTexts())
        if (!marked.contains(t) && out.size() < n)
            out << t;
    return out;
}

} // namespace

Q_DECLARE_METATYPE(orv::test::ListedKind)
Q_DECLARE_METATYPE(RunPath)

class TestForeignFiles : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeAllWindowsQuietly(); }

    // A file brought in whole whose teacher (class, course) bears a marker
    // name: every path that writes the timetable refuses before it asks or
    // writes anything, saying which name to rename where.
    void everyRunRefusesAMarkerName_data() {
        QTest::addColumn<RunPath>("run");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("name");
        const RunPath newTimetable = inMode(&frmjdt::Option1);
        QTest::newRow("删除旧课表重排, teacher NULL") << newTimetable << Kind::Teacher << "NULL";
        QTest::newRow("删除旧课表重排, teacher null") << newTimetable << Kind::Teacher << "null";
        QTest::newRow("删除旧课表重排, class Null") << newTimetable << Kind::Class << "Null";
        QTest::newRow("删除旧课表重排, course 空课") << newTimetable << Kind::Course << "空课";
        QTest::newRow("排课未成功继续排") << inMode(&frmjdt::Option2) << Kind::Teacher << "NULL";
        QTest::newRow("删除部分班级重排") << inMode(&frmjdt::Option3) << Kind::Teacher << "NULL";
        QTest::newRow("保留原课表增加班级") << inMode(&frmjdt::Option4) << Kind::Teacher << "NULL";
        QTest::newRow("任课信息's trial run") << RunPath([](MarkedSchool&, JetDb&) -> Click {
            frmjdt* w = schedulingWindow(&frmjdt::Option1);
            return [w] { QMetaObject::invokeMethod(w, "zjpk"); };
        }) << Kind::Teacher << "NULL";
        QTest::newRow("按班手动排课: 电脑继续排课") << RunPath([](MarkedSchool& s, JetDb&) -> Click {
            frmsdpk* w = manualWindow(s.marks.reservedClass, {});
            return [w] { w->Command1->click(); };
        }) << Kind::Teacher << "NULL";
        QTest::newRow("按人手动排课: 电脑继续排课") << RunPath([](MarkedSchool&, JetDb&) -> Click {
            auto* w = WindowRegistry::get<Frmrsdpk>("Frmrsdpk");
            w->show();
            return [w] { w->Command1->click(); };
        }) << Kind::Teacher << "NULL";
        QTest::newRow("按班手动排课: 电脑辅助排课") << RunPath([](MarkedSchool& s, JetDb& db) -> Click {
            const FreedLessons freed = freeFirstCourse(db, s.marks.reservedClass);
            frmsdpk* w = manualWindow(s.marks.reservedClass, {});
            w->Check3->setChecked(false);
            w->guideClick(2); // every grade
            for (int i = 0; i < w->List5->count(); ++i)
                w->List5->item(i)->setCheckState(w->List5->item(i)->text() == freed.course ? Qt::Checked : Qt::Unchecked);
            clickCell(w->wzhsx, 1, 1);
            return [w] { w->Command16->click(); };
        }) << Kind::Teacher << "NULL";
        QTest::newRow("按班手动排课: 模仿排课") << RunPath([](MarkedSchool& s, JetDb& db) -> Click {
            freeFirstCourse(db, s.marks.reservedClass);
            frmsdpk* w = manualWindow(s.marks.reservedClass, {});
            w->Combo4->setCurrentText(s.marks.lockedClass);
            w->Combo5->setCurrentText(s.marks.reservedClass);
            return [w] { w->Command10->click(); };
        }) << Kind::Teacher << "NULL";
        QTest::newRow("调课: 课时平衡") << RunPath([](MarkedSchool&, JetDb&) -> Click {
            auto* w = WindowRegistry::get<frmzdtz>("frmzdtz");
            w->show();
            return [w] { w->Command16->click(); };
        }) << Kind::Teacher << "NULL";
        QTest::newRow("调课: 课程优化") << RunPath([](MarkedSchool&, JetDb&) -> Click {
            auto* w = WindowRegistry::get<frmzdtz>("frmzdtz");
            w->show();
            return [w] { w->Command18->click(); };
        }) << Kind::Teacher << "NULL";
    }
    void everyRunRefusesAMarkerName() {
        QFETCH(RunPath, run);
        QFETCH(Kind, kind);
        QFETCH(QString, name);
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        const QString from = kind == Kind::Teacher ? plainTeachers(db, school.marks, 1).value(0)
                             : kind == Kind::Class ? db.scalar("select bjm from bjgl order by Id desc").toString()
                                                   : db.scalar("select kcm from rkqk order by Id").toString();
        renameEverywhere(db, kind, from, name);
        ScriptedPrompt::Scope prompt;
        const Click click = run(school, db);
        const QString before = timetableRows(db);
        click();
        settleDeletes();
        QCOMPARE(prompt->texts(), QStringList(refusalFor(kind, name)));
        QCOMPARE(timetableRows(db), before);
    }

    // A marker name standing only where lessons are kept (the lessons left
    // to place, a timetable), in no list nor assignment: every run refuses,
    // saying where it stands, and 修复 takes its lessons off, after which
    // the runs go on.
    void aMarkerNameOutsideTheListsIsRefused_data() {
        QTest::addColumn<RunPath>("run");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("where");
        const RunPath newTimetable = inMode(&frmjdt::Option1);
        QTest::newRow("删除旧课表重排, teacher NULL in the teachers' weeks")
            << newTimetable << Kind::Teacher << "NULL" << "教师课表";
        QTest::newRow("排课未成功继续排, class Null waiting") << inMode(&frmjdt::Option2) << Kind::Class << "Null" << "待排的课";
        QTest::newRow("删除旧课表重排, course 空课 in both weeks")
            << newTimetable << Kind::Course << "空课" << "班级课表、教师课表";
    }
    void aMarkerNameOutsideTheListsIsRefused() {
        QFETCH(RunPath, run);
        QFETCH(Kind, kind);
        QFETCH(QString, name);
        QFETCH(QString, where);
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        const QString teacher = plainTeachers(db, school.marks, 1).value(0);
        if (kind == Kind::Teacher) {
            db.exec("update jskb set jsm=? where jsm=?", {name, teacher});
        } else if (kind == Kind::Class) {
            db.exec("update rktmp set bjm=?, kss=1 where rowid=(select min(rowid) from rktmp where jsm=?)", {name, teacher});
        } else {
            const QVariantList lesson = db.query("select bjm,kcm from bjkb where jsm=? order by rowid", {teacher}).row(0);
            for (const char* table : {"bjkb", "jskb"})
                db.exec(QString("update %1 set kcm=? where jsm=? and bjm=? and kcm=?").arg(table), {name, teacher, lesson[0], lesson[1]});
        }
        {
            ScriptedPrompt::Scope prompt;
            const Click click = run(school, db);
            const QString before = timetableRows(db);
            click();
            settleDeletes();
            QCOMPARE(prompt->texts(), QStringList(refusalFor(kind, name, where)));
            QCOMPARE(timetableRows(db), before);
            closeAllWindowsQuietly();
        }
        const int periods = db.scalar("select swkss+xwkss+ifnull(wskss,0) from xxxx").toInt();
        RepairTimetables(db, periods, db.scalar("select zskts from xxxx").toInt());
        QVERIFY(MarkerNamesInLists(db).empty());
        ScriptedPrompt::Scope prompt(ScriptedPrompt::Scope::Quiet);
        prompt->answerOthersBy([](const QString&) { return false; });
        run(school, db)();
        settleDeletes();
        QVERIFY2(prompt->texts().filter("改名以前不能排课").isEmpty(), qPrintable(prompt->texts().join('\n')));
    }

    // A placement by hand on a file holding a teacher named "NULL" is
    // refused as every run refuses it, with the same words: his lesson
    // placed back would read as a free cell in the class's week.
    void aPlacementByHandRefusesAMarkerName_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("按班手动排课: CTRL+click") << "ctrl";
        QTest::newRow("按班手动排课: a lesson moved by its pick") << "move";
        QTest::newRow("按人手动排课: 确定") << "teacher";
    }
    void aPlacementByHandRefusesAMarkerName() {
        QFETCH(QString, how);
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        const QString cls = school.marks.reservedClass;
        const FreedLessons freed = freeFirstCourse(db, cls);
        renameEverywhere(db, Kind::Teacher, freed.teacher, "NULL");
        ScriptedPrompt::Scope prompt;
        Click place;
        if (how == "teacher") {
            Frmrsdpk* w = teacherPlacementWindow(freed, "NULL");
            place = [w] { w->Command7->click(); };
        } else {
            frmsdpk* w = manualWindow(cls, {});
            w->List3->addItem(cls);
            w->Combo1->setCurrentText(freed.course);
            w->Check3->setChecked(false);
            w->Check4->setChecked(false);
            if (how == "move") {
                const TimetableCells& cells = w->engine().cells();
                int p = 0, d = 0;
                for (int tp = 1; tp <= cells.periods() && !p; ++tp)
                    for (int td = 1; td <= cells.days() && !p; ++td)
                        if (const TimetableCell& c = cells.at(tp, td); !c.lock && c.teacher != "null" && c.teacher != " ")
                            p = tp, d = td;
                doubleClickCell(w->Mg, p, d);
                QVERIFY(w->engine().pickActive());
            }
            const Qt::KeyboardModifiers keys = how == "move" ? Qt::NoModifier : Qt::ControlModifier;
            place = [w, freed, keys] { clickCell(w->Mg, freed.period, freed.day, keys); };
        }
        const QString before = timetableRows(db);
        place();
        QCOMPARE(prompt->texts(), QStringList(refusalFor(Kind::Teacher, "NULL")));
        QCOMPARE(timetableRows(db), before);
    }

    // A run started by any entry, the scheduling window or none, refuses a
    // file holding a teacher named "NULL" before it writes anything.
    void theRunItselfRefusesAMarkerName() {
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        renameEverywhere(db, Kind::Teacher, plainTeachers(db, school.marks, 1).value(0), "NULL");
        const QString before = timetableRows(db);
        RunProgress quiet;
        for (const bool newTimetable : {true, false}) {
            QString refused;
            try {
                SchedulerRun run(db, quiet);
                newTimetable ? void(run.prepare(1)) : void(run.dnpk());
            } catch (const RunRefused& e) {
                refused = e.text;
            }
            QCOMPARE(refused, refusalFor(Kind::Teacher, "NULL"));
            QCOMPARE(timetableRows(db), before);
        }
    }

    // The runs started from other windows refuse where they start, whatever
    // calls them, a file holding a teacher named "NULL" and one holding an
    // assignment of a class and of a teacher no list holds: the words of the
    // automatic run's refusal, nothing written.
    void everyOtherRunItselfRefuses_data() {
        QTest::addColumn<QString>("run");
        QTest::addColumn<bool>("unlisted");
        for (const char* run : {"课时平衡", "课程优化", "电脑辅助排课", "模仿排课"}) {
            QTest::newRow(qPrintable(QString("%1, teacher NULL").arg(run))) << QString(run) << false;
            QTest::newRow(qPrintable(QString("%1, names no list holds").arg(run))) << QString(run) << true;
        }
    }
    void everyOtherRunItselfRefuses() {
        QFETCH(QString, run);
        QFETCH(bool, unlisted);
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        const QStringList teachers = plainTeachers(db, school.marks, 2);
        const QString model = db.scalar("select bjm from bjgl order by Id").toString();
        const QString course = db.scalar("select kcm from rkqk where jsm=? order by rowid", {teachers[1]}).toString();
        if (unlisted) {
            db.exec("delete from jsgl where jsm=?", {teachers[0]});
            db.exec("insert into rkqk (jsm,bjm,kcm,kss) values (?,'十年级(1)班',?,3)", {teachers[1], course});
            db.exec("insert into rktmp (jsm,bjm,kcm,kss) values (?,'十年级(1)班',?,3)", {teachers[1], course});
        } else {
            renameEverywhere(db, Kind::Teacher, teachers[0], "NULL");
        }
        QString automatic;
        RunProgress quiet;
        try {
            SchedulerRun(db, quiet).dnpk();
        } catch (const RunRefused& e) {
            automatic = e.text;
        }
        const QString expected = unlisted
            ? QString("下边的名称不在名单中，它们的课不能排：\n"
                      "班级“十年级(1)班”在任课信息、待排的课中有，班级信息中没有，请在班级信息管理中添加，或在排后管理中用修复去掉它的课。\n"
                      "教师“%1”在任课信息中有，教师信息中没有，请在教师信息管理中添加，或在排后管理中用修复去掉它的课。")
                  .arg(teachers[0])
            : refusalFor(Kind::Teacher, "NULL");
        QCOMPARE(automatic, expected);

        struct Idle : AssistedHost {
            void markFullSlots(OrderTable&) override {}
            void chooseClassesAndCourse(const QString&) override {}
            void courseTakenUp(int, bool) override {}
            bool courseDone() override { return true; }
            bool placeAt(int, int) override { return false; }
            void yieldNow() override {}
        };
        const QString before = timetableRows(db);
        QString refused;
        try {
            if (run == "课时平衡") {
                DayBalancing(db, [](const QString&, int, int) {}, [] {}).run();
            } else if (run == "课程优化") {
                int days = 5, periods = 8;
                RuleOptimiser(db, quiet, days, periods).mendRuleBreaks();
            } else if (run == "电脑辅助排课") {
                Idle host;
                OrderTable order(8, 5);
                order.set(1, 1, 1);
                RunAssistedPlacement(db, host, order, {{course, true}});
            } else {
                TemplateLessons(db, model);
            }
        } catch (const RunRefused& e) {
            refused = e.text;
        }
        QCOMPARE(refused, expected);
        QCOMPARE(timetableRows(db), before);
    }

    // A lesson moved, deleted or locked by hand on a file holding a teacher
    // named "NULL" is refused as every run refuses it, before any question.
    void aHandWriteRefusesAMarkerName_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("排后管理: a swap") << "swap";
        QTest::newRow("排后管理: 删除") << "delete";
        QTest::newRow("按班手动排课: 删除") << "menud";
        QTest::newRow("按班手动排课: 锁定") << "menuS";
    }
    void aHandWriteRefusesAMarkerName() {
        QFETCH(QString, how);
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        const QString cls = school.marks.emptyClass;
        renameEverywhere(db, Kind::Teacher, plainTeachers(db, school.marks, 1).value(0), "NULL");
        // An unlocked lesson of another teacher.
        const auto lessonOf = [](TimetableCells& cells) -> QPair<int, int> {
            for (int p = 1; p <= cells.periods(); ++p)
                for (int d = 1; d <= cells.days(); ++d)
                    if (const TimetableCell& c = cells.at(p, d); c.holdsLesson() && !c.lock && c.teacher != "NULL")
                        return {p, d};
            return {};
        };
        ScriptedPrompt::Scope prompt;
        Click write;
        if (how == "swap" || how == "delete") {
            frmkc* w = managementWindow(cls);
            const auto [p, d] = lessonOf(w->engine().cells());
            doubleClickCell(w->Mg, p, d);
            QVERIFY(w->engine().pickActive());
            if (how == "delete") {
                write = [w] { press(w, "Command7"); };
            } else {
                TimetableCells& cells = w->engine().cells();
                for (int tp = 1; tp <= cells.periods() && !write; ++tp)
                    for (int td = 1; td <= cells.days() && !write; ++td)
                        if (const TimetableCell& t = cells.at(tp, td); (t.swapState == 20 || t.swapState == 30) && t.reasonCode == 0
                                                                       && (tp != p || td != d))
                            write = [w, tp, td] { clickCell(w->Mg, tp, td); };
                QVERIFY(write);
            }
        } else {
            frmsdpk* w = manualWindow(cls, how);
            const auto lesson = lessonOf(w->engine().cells());
            write = [w, lesson] { clickCell(w->Mg, lesson.first, lesson.second, {}, Qt::RightButton); };
        }
        prompt->clear();
        const QString before = timetableRows(db);
        write();
        QCOMPARE(prompt->texts(), QStringList(refusalFor(Kind::Teacher, "NULL")));
        QCOMPARE(timetableRows(db), before);
    }

    // A file made with plain `text` columns spelling one course "Math" in
    // its list, "math" in the assignments, lessons and rules and "MATH" in
    // a second row of the grade: opened, the course is spelt one way
    // everywhere and listed once for the grade, its weekly lessons added,
    // and the clerk is told of both.
    // A grade the list writes with its "年级" is named once.
    void courseNamesDifferingInCaseAreOneCourse_data() {
        QTest::addColumn<bool>("gradeSuffixed");
        QTest::newRow("a grade as its classes begin") << false;
        QTest::newRow("a grade written with 年级") << true;
    }
    void courseNamesDifferingInCaseAreOneCourse() {
        QFETCH(bool, gradeSuffixed);
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        const QVariantList first = db.query("select njm,kcm,kss from kcgl order by Id").row(0);
        const QString course = first[1].toString();
        QString grade = first[0].toString();
        const QString caption = grade + "年级";
        if (gradeSuffixed) {
            db.exec("update kcgl set njm=? where njm=?", {caption, grade});
            grade = caption;
        }
        const int weekly = first[2].toInt();
        const int lessons = db.scalar("select count(*) from bjkb where kcm=?", {course}).toInt();
        QVERIFY(lessons > 0);
        renameEverywhere(db, Kind::Course, course, "math");
        db.exec("update kcgl set kcm='Math' where Id=(select min(Id) from kcgl)");
        db.exec("insert into kcgl (njm,kcm,kss) values (?,'MATH',1)", {grade});
        compareByBytes(db);
        {
            ScriptedPrompt::Scope prompt;
            school.use();
            QCOMPARE(prompt->texts(), QStringList(QString("数据库中同一课程有几种写法，已合并为一门课程：\n"
                                                          "Math、math、MATH → Math\n"
                                                          "合并后以下年级的课程重复，已合并为一条，课时数相加：\n"
                                                          "%1Math %2+1节 → %3节")
                                                      .arg(caption)
                                                      .arg(weekly)
                                                      .arg(weekly + 1)));
        }
        QCOMPARE(TablesComparingByBytes(db), QStringList());
        for (const QString& at : columnsOf(Kind::Course)) {
            const QString table = at.section('.', 0, 0), column = at.section('.', 1);
            if (db.tableExists(table))
                QCOMPARE(db.scalar(QString("select count(*) from %1 where %2='Math' and %2<>'Math' collate binary").arg(table, column))
                             .toInt(),
                         0);
        }
        QCOMPARE(db.scalar("select count(*) from kcgl where njm=? and kcm='Math'", {grade}).toInt(), 1);
        QCOMPARE(db.scalar("select kss from kcgl where njm=? and kcm='Math'", {grade}).toInt(), weekly + 1);
        QCOMPARE(db.scalar("select count(*) from bjkb where kcm='Math' collate binary").toInt(), lessons);
    }

    // A school file made with plain `text` columns holding "Tom" and "tom":
    // opened, its text compares as the program's, the two are one teacher
    // with every lesson of both, the clerk is told as of other spellings, and
    // a column of the file's own keeps its values.
    void aFileComparingByBytesIsBroughtToTheProgramsComparison() {
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        const QStringList two = plainTeachers(db, school.marks, 2);
        renameEverywhere(db, Kind::Teacher, two[0], "Tom");
        renameEverywhere(db, Kind::Teacher, two[1], "tom");
        compareByBytes(db);
        db.exec("update jsgl set bz='x' where jsm='Tom'");
        QCOMPARE(TablesComparingByBytes(db).size(), Schema::lastingTables().size() + 1);
        const QString both = sumOf(lessonsOf(db, "Tom"), lessonsOf(db, "tom"));
        const int teachers = db.scalar("select count(*) from jsgl").toInt();
        {
            ScriptedPrompt::Scope prompt;
            school.use();
            QCOMPARE(prompt->texts().size(), 1);
            QVERIFY2(prompt->texts()[0].startsWith("数据库中同一教师有几种写法，已合并为一位教师：\nTom、tom → Tom"),
                     qPrintable(prompt->texts()[0]));
        }
        QCOMPARE(TablesComparingByBytes(db), QStringList());
        QCOMPARE(db.scalar("select count(*) from jsgl").toInt(), teachers - 1);
        QCOMPARE(db.scalar("select count(*) from jsgl where jsm='TOM'").toInt(), 1);
        QCOMPARE(lessonsOf(db, "Tom"), both);
        QCOMPARE(lessonsOf(db, "tom"), QString("0 placed, 0 waiting, 0 assigned"));
        QCOMPARE(db.scalar("select bz from jsgl where jsm='Tom'").toString(), QString("x"));
        // The list takes "TOM" as the teacher it holds.
        ScriptedPrompt::Scope prompt;
        const QString third = plainTeachers(db, school.marks, 3).value(2);
        BoundListEditor* w = renameInList(Kind::Teacher, third, {}, "TOM");
        QCOMPARE(prompt->texts(), QStringList("教师名“TOM”已经有了，不能把“" + third + "”改成“TOM”，没有保存任何修改。\n" + kLetGoEditedRow));
        w->hide();
    }

    // A name typed with characters that draw nothing inside, or another space
    // for a blank, is the name it looks like: a rename onto it is refused;
    // the joiners of Persian and Indic letters stay and make another name, as
    // the ideographic space does, which is as wide as a character.
    void aNameThatLooksLikeAHeldOneIsThatName_data() {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("soft hyphen") << "张三" << "张\u00AD三" << true;
        QTest::newRow("left-to-right mark") << "张三" << "张\u200E三" << true;
        QTest::newRow("right-to-left mark before") << "张三" << "\u200F张三" << true;
        QTest::newRow("embedding U+202A..U+202C") << "张三" << "张\u202A三\u202C" << true;
        QTest::newRow("override U+202E") << "张三" << "\u202E张三" << true;
        QTest::newRow("isolate U+2066..U+2069") << "张三" << "张\u2066三\u2069" << true;
        QTest::newRow("no-break space") << "张 三" << "张\u00A0三" << true;
        QTest::newRow("narrow no-break space") << "张 三" << "张\u202F三" << true;
        QTest::newRow("ideographic space stays") << "张 三" << "张\u3000三" << false;
        QTest::newRow("zero-width joiner stays") << "张三" << "张\u200D三" << false;
        QTest::newRow("full-width letter") << "Mikaele" << "\uFF2Dikaele" << true;
    }
    void aNameThatLooksLikeAHeldOneIsThatName() {
        QFETCH(QString, held);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        const QStringList two = plainTeachers(db, school.marks, 2);
        renameEverywhere(db, Kind::Teacher, two[1], held);
        ScriptedPrompt::Scope prompt;
        BoundListEditor* w = renameInList(Kind::Teacher, two[0], {}, typed);
        if (refused) {
            QCOMPARE(prompt->texts(), QStringList("教师名“" + held + "”已经有了，不能把“" + two[0] + "”改成“" + held
                                                  + "”，没有保存任何修改。\n" + kLetGoEditedRow));
            QCOMPARE(db.scalar("select count(*) from jsgl where jsm=?", {two[0]}).toInt(), 1);
            w->hide();
        } else {
            QCOMPARE(prompt->texts(), QStringList());
            QCOMPARE(db.scalar("select count(*) from jsgl where jsm=?", {typed}).toInt(), 1);
            QCOMPARE(db.scalar("select count(*) from jsgl where jsm=?", {held}).toInt(), 1);
        }
    }

    // An older file spelling one teacher two ways that look alike: opened,
    // they become one, the clerk told each spelling with what set it apart.
    void lookAlikeSpellingsMeetWhenOpened_data() {
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("told");
        QTest::newRow("soft hyphen") << "张三" << "张\u00AD三" << "张三、张<U+00AD>三 → 张三";
        QTest::newRow("right-to-left mark") << "张三" << "张三\u200F" << "张三、张三<U+200F> → 张三";
        QTest::newRow("no-break space") << "张 三" << "张\u00A0三" << "张 三、张<U+00A0>三 → 张 三";
        QTest::newRow("full-width letter") << "Mikaele" << "\uFF2Dikaele" << "Mikaele、<U+FF2D>ikaele → Mikaele";
        QTest::newRow("full-width digit") << "张三2" << "张三\uFF12" << "张三2、张三<U+FF12> → 张三2";
    }
    void lookAlikeSpellingsMeetWhenOpened() {
        QFETCH(QString, listed);
        QFETCH(QString, other);
        QFETCH(QString, told);
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        const QString teacher = plainTeachers(db, school.marks, 1).value(0);
        const QString lessons = lessonsOf(db, teacher);
        renameEverywhere(db, Kind::Teacher, teacher, other);
        db.exec("update jsgl set jsm=? where jsm=?", {listed, other});
        // Before the file is opened, 检查 names the spelling no list holds
        // with what sets it apart from the listed one.
        const QString shown = told.section("、", 1).section(" → ", 0, 0);
        const int periods = db.scalar("select swkss+xwkss+ifnull(wskss,0) from xxxx").toInt();
        const ConsistencyFindings found = CheckTimetableConsistency(db, periods, db.scalar("select zskts from xxxx").toInt());
        const auto assignments = std::find_if(found.owners.begin(), found.owners.end(),
                                              [](const OwnerProblems& o) { return o.owner == "任课信息"; });
        QVERIFY(assignments != found.owners.end());
        QCOMPARE(assignments->problems.filter("：教师信息中没有" + shown + "。").size(), assignments->problems.size());
        ScriptedPrompt::Scope prompt;
        school.use();
        QCOMPARE(prompt->texts(), QStringList("数据库中同一教师有几种写法，已合并为一位教师：\n" + told));
        QCOMPARE(lessonsOf(db, listed), lessons);
    }

    // A file made elsewhere that writes a free cell's marker in capitals:
    // opened, the marker is written as the program writes it and the clerk is
    // told, so the window beside a name shows the free cell empty, not a
    // lesson of a class (teacher) called "NULL".
    void aFreeMarkerInCapitalsIsAFreeCellWhenOpened_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("spelling");
        QTest::addColumn<QString>("shown");
        QTest::newRow("teacher's week, NULL") << "frmjsbj" << "jskb" << "jsm" << "bjm" << "NULL" << "教师课表";
        QTest::newRow("class's week, Null") << "frmbjjs" << "bjkb" << "bjm" << "jsm" << "Null" << "班级课表";
    }
    void aFreeMarkerInCapitalsIsAFreeCellWhenOpened() {
        QFETCH(QString, window);
        QFETCH(QString, table);
        QFETCH(QString, owner);
        QFETCH(QString, marker);
        QFETCH(QString, spelling);
        QFETCH(QString, shown);
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        const int free = db.exec(QString("update %1 set %2=? where %2='null'").arg(table, marker), {spelling});
        QVERIFY(free > 0);
        {
            ScriptedPrompt::Scope prompt;
            school.use();
            QCOMPARE(prompt->texts(), QStringList(QString("课表中以下空节次的标记与本程序的写法大小写不同，已改为“null”：\n%1中的“%2”：%3处")
                                                      .arg(shown, spelling).arg(free)));
        }
        QCOMPARE(db.scalar(QString("select count(*) from %1 where %2='null' collate binary").arg(table, marker)).toInt(), free);
        ScriptedPrompt::Scope prompt;
        auto* w = WindowRegistry::get<ReportFrame>(window);
        const QVariantList slot = db.query(QString("select xq,jc from %1 where %2=? and %3='null' order by xq,jc limit 1")
                                               .arg(table, owner, marker),
                                           {w->CurrentName()})
                                      .row(0);
        QCOMPARE(w->Mg->textMatrix(2 * slot[1].toInt(), slot[0].toInt()), QString());
        QCOMPARE(prompt->texts(), QStringList());
    }

    // Where a teacher is called "NULL", his lessons in the classes' weeks
    // cannot be told from free cells spelled so: they stay for the rename the
    // clerk is asked for, while the teachers' weeks, naming classes, are
    // respelled.
    void aFreeMarkerInCapitalsBesideATeacherSoNamedStays() {
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        renameEverywhere(db, Kind::Teacher, plainTeachers(db, school.marks, 1).value(0), "NULL");
        const QString lessons = lessonsOf(db, "NULL");
        const int free = db.exec("update jskb set bjm='NULL' where bjm='null'");
        ScriptedPrompt::Scope prompt;
        school.use();
        QVERIFY2(prompt->texts().join('\n').contains(QString("\n教师课表中的“NULL”：%1处").arg(free)),
                 qPrintable(prompt->texts().join('\n')));
        QVERIFY(!prompt->texts().join('\n').contains("班级课表中的"));
        QCOMPARE(lessonsOf(db, "NULL"), lessons);
        QCOMPARE(db.scalar("select count(*) from jskb where bjm='NULL' collate binary").toInt(), 0);
    }

    // A course one class's rows spell with a full-width letter is the course
    // the list holds: opened, the two become one, the clerk told with the
    // difference shown.
    void aCourseSpeltWithAFullWidthLetterMeetsItsListedSpellingWhenOpened() {
        MarkedSchool school{MarkedSchool::Demonstration};
        JetDb db = school.db();
        renameEverywhere(db, Kind::Course, db.scalar("select kcm from rkqk order by Id").toString(), "Music");
        const QString cls = db.scalar("select bjm from rkqk where kcm='Music' order by Id").toString();
        const int lessons = db.scalar("select count(*) from bjkb where kcm='Music'").toInt();
        for (const char* table : {"rkqk", "rktmp", "bjkb", "jskb"})
            db.exec(QString("update %1 set kcm=? where kcm='Music' and bjm=?").arg(table), {"\uFF2Dusic", cls});
        ScriptedPrompt::Scope prompt;
        school.use();
        QCOMPARE(prompt->texts(), QStringList("数据库中同一课程有几种写法，已合并为一门课程：\nMusic、<U+FF2D>usic → Music"));
        QCOMPARE(db.scalar("select count(*) from bjkb where kcm='Music'").toInt(), lessons);
        for (const char* table : {"rkqk", "rktmp", "bjkb", "jskb"})
            QCOMPARE(db.scalar(QString("select count(*) from %1 where kcm=?").arg(table), {"\uFF2Dusic"}).toInt(), 0);
    }
};

QTEST_MAIN(TestForeignFiles)
#include "test_foreign_files.moc"
