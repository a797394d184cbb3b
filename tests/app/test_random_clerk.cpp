// A seeded random clerk: from a seed it draws a sequence of the write-path
// table's paths, and of paths whose classes, cells, modes, counts and answers
// chance chooses (every run: 自动排课 in each mode with a pre-placement by
// hand and by 电脑辅助排课 before 电脑继续排课, 保留原课表增加班级 of a class
// added in 班级 and given courses in 任课信息, 课程优化, 课时平衡, 模仿排课;
// 数据库 导出/导入; 排后管理's 添加 for a teacher new to the class, then its
// 删除 in 按班手动排课 or by pdel; 换名 of a shared course onto the teacher
// who shares it; 导入任课 with a row repeated; the trial run 任课信息 and
// 导入任课 offer, when answered 是), a path that writes drawn three times as often as one
// that changes nothing, and runs them one after the other on a starting file
// (ClerkStartingFiles.h: the marked school, its tables with plain text
// columns, a teacher named "NULL", 35 classes over six days with bans,
// lessons that fit nowhere and a ban already broken; and files written
// elsewhere: assignments without waiting rows, names no list holds, a
// full-width look-alike of a listed teacher, one assignment on two rows).
// After every step the file must stay sound (every lesson's class and
// teacher listed, every lesson an assignment or an empty lesson, the free
// rows of bjkb and jskb mirrored, no count left below zero, per assignment
// placed + waiting = assigned, one row per class, teacher and course), every
// mark the ledger lost (locks, lists, head teachers, rules, the week) must
// have been named in a question the step asked (or be dropped by the path's
// meaning, as its table row says); a new mark comes from the path's meaning
// or a question answered 是; what the clerk set by hand before the write (a
// ban, a count typed) is his, whether the write then goes or is refused; a
// lesson newly against a rule, or newly at a blocked period of its teacher,
// is named in what the step showed. After every run (a new timetable, 课时平衡
// and 课程优化 too) its closing message states the lessons left and the given
// lessons moved as the two readings differ, names each moved lesson when few
// and every lesson against a rule, and a run that did not finish moved no
// given lesson but to place a freed one or mend a rule (ClerkRunChecks.h, read
// from the tables).
//
// ctest runs two seeds of every starting file. A longer run, e.g. three at
// once on seed ranges:
//   ORV_CLERK_FILES=large ORV_CLERK_SEEDS=1-500 ORV_CLERK_STEPS=12 QTEST_FUNCTION_TIMEOUT=86400000
//     QT_QPA_PLATFORM=offscreen build/tests/test_random_clerk -maxwarnings 0
// (ORV_CLERK_SEEDS=from-to or a,b,c; ORV_CLERK_FILES=marked,plaintext,
// nullteacher,large,nowhere,nowaiting,unlisted,lookalike,splitrows). Each seed prints its sequence; a failure
// prints the file, the seed and the shortest failing sequence found by
// dropping steps, as ORV_CLERK_FILES=… ORV_CLERK_SEQUENCE=path/seed,… which
// replays it; ORV_CLERK_SKIP=name|name leaves out the paths whose names
// start so (to look past a fault already found). kKnownFindings lists the
// faults a file shows today for a finding another change mends.
#include "tests/support/TestPrelude.h"
#define ORV_WRITE_PATH_TABLE_ONLY
#include "tests/app/test_write_paths.cpp"
#include "tests/app/ClerkRunChecks.h"
#include "tests/app/ClerkStartingFiles.h"
#include "manual/HandOver.h"
#include <QRandomGenerator>
#include <memory>
#include <stdexcept>

namespace {

using Rng = QRandomGenerator;

// A path of the clerk: `prepare` readies the file before the marks are read
// (lessons taken back to wait, as a clerk's 删除 leaves them); `drive` runs it.
struct ClerkPath {
    QString name;
    std::function<void(JetDb&, Rng&)> prepare;
    std::function<QStringList(Drive&, Rng&)> drive;
    bool needsMarks = false; // drives the marks of the fresh school by name
    // Stands in for a row whose marks are gone. The paths added after
    // sequences were found stay out, so those sequences replay as found.
    bool standsIn = true;
    int weight = 3;          // how often it is drawn: a path that writes nothing is drawn a third as often
};

// The run a step watches (set by the path just before it starts the run),
// and the answers a path fixes for questions that start so; the rest the
// clerk answers by chance.
WatchedRun g_run;
QList<QPair<QString, bool>> g_fixedAnswers;
QList<QPair<QString, bool>> g_fixedAnswersWithin; // for questions that hold the text anywhere

void watchRun(JetDb& db, const ScriptedPrompt& prompt, const QStringList& freedClasses, bool newTimetable) {
    g_run.active = true;
    g_run.newTimetable = newTimetable;
    g_run.countsStated = true;
    g_run.movesAsked = false;
    g_run.freedClasses = freedClasses;
    g_run.before = TimetableReading::read(db);
    g_run.shownBefore = prompt.shown().size();
}
void watchRun(Drive& s, const QStringList& freedClasses, bool newTimetable) {
    watchRun(s.db, s.prompt, freedClasses, newTimetable);
}

// The trial run 任课信息 and 导入任课 offer as they close, once the clerk's
// 是 starts it: a new timetable, watched as every run is.
const QString kTrialRunOffer = QStringLiteral("是否想看看电脑全自动试排？");

QString anyOf(const QStringList& list, Rng& rng) { return list.value(int(rng.bounded(int(list.size())))); }

QStringList classesOf(JetDb& db) { return db.query("select bjm from bjgl order by rowid").columnTexts(); }

// A class holding at least one lesson, by chance.
QString classWithLessons(JetDb& db, Rng& rng) {
    return anyOf(db.query("select distinct bjm from bjkb where jsm not in ('null',' ') order by bjm").columnTexts(), rng);
}


// Some classes by chance (one to `most`), in the class order.
QStringList someClasses(JetDb& db, Rng& rng, int most) {
    QStringList all = classesOf(db), out;
    const int n = 1 + int(rng.bounded(most));
    for (int i = 0; i < n && !all.isEmpty(); ++i)
        out << all.takeAt(int(rng.bounded(int(all.size()))));
    std::sort(out.begin(), out.end(), [&](const QString& a, const QString& b) {
        return classesOf(db).indexOf(a) < classesOf(db).indexOf(b);
    });
    return out;
}

// The clerk's pre-placement in 按班手动排课 after a hand-over: a few lessons
// of classes by chance placed by CTRL+click into free cells by chance, then
// maybe 电脑辅助排课 on some grades and courses.
QStringList prePlace(Drive& s, Rng& rng) {
    QStringList notes;
    auto* w = WindowRegistry::get<frmsdpk>("frmsdpk");
    const int byHand = int(rng.bounded(4));
    for (int i = 0; i < byHand; ++i) {
        const Recordset waiting = s.db.query("select bjm,kcm from rktmp where kss>0 order by rowid");
        if (waiting.isEmpty())
            break;
        const QVariantList pick = waiting.row(int(rng.bounded(int(waiting.rows().size()))));
        const QString cls = pick[0].toString();
        const Recordset free = s.db.query("select jc,xq from bjkb where bjm=? and jsm='null' and ifnull(zt,0)=0 order by xq,jc", {cls});
        if (free.isEmpty())
            continue;
        const QVariantList cell = free.row(int(rng.bounded(int(free.rows().size()))));
        const int row = int(listTexts(w->List2).indexOf(cls));
        if (row < 0)
            continue;
        w->List2->setCurrentRow(row);
        emit w->List2->itemClicked(w->List2->item(row));
        w->List3->clear();
        w->List3->addItem(cls);
        w->Combo1->setCurrentText(pick[1].toString());
        w->Check3->setChecked(false);
        w->Check4->setChecked(false);
        clickCell(w->Mg, cell[0].toInt(), cell[1].toInt(), Qt::ControlModifier);
        notes << QString("%1的%2 by hand at 星期%3第%4节").arg(cls, pick[1].toString(), cell[1].toString(), cell[0].toString());
    }
    if (rng.bounded(2)) {
        w->Check3->setChecked(false);
        w->guideClick(0);
        for (int i = 0; i < w->List6->count(); ++i)
            if (rng.bounded(2))
                w->List6->item(i)->setCheckState(Qt::Checked);
        if (w->List6->count() > 0)
            w->List6->item(int(rng.bounded(w->List6->count())))->setCheckState(Qt::Checked);
        w->guideClick(1);
        for (int i = 0; i < w->List5->count(); ++i)
            if (rng.bounded(3) == 0)
                w->List5->item(i)->setCheckState(Qt::Checked);
        if (w->List5->count() > 0)
            w->List5->item(int(rng.bounded(w->List5->count())))->setCheckState(Qt::Checked);
        w->guideClick(5); // the order table filled as the guide fills it
        w->Command16->click();
        notes << "电脑辅助排课";
    }
    return notes;
}

// 排课 in a mode: `mode` 1 to 4; for 3 and 4 `classes` are chosen in the
// dialog. By chance the clerk hands over to 按班手动排课, places a few
// lessons there and hands back with 电脑继续排课.
QStringList runMode(Drive& s, Rng& rng, int mode, const QStringList& classes) {
    const bool handOver = rng.bounded(3) == 0;
    g_fixedAnswers = {{"执行此操作将删除您已排好的旧课表", rng.bounded(6) != 0},
                      {"数据准备完成，是否真的进行人工预排？", handOver},
                      {"尽量多用电脑辅助排课", true},
                      {"是否需要对刚才排成功的课进行备份？", false},
                      {"电脑辅助排课越多", true},
                      {"是否显示全部课表?", false}};
    // The classes the dialog frees: none when its question was answered 否
    // (the dialog stays open and is closed, and the run goes on freeing nothing).
    auto freed = std::make_shared<QStringList>(classes);
    if (mode == 3 || mode == 4)
        s.prompt.onDialog([classes, mode, freed](QDialog* dlg) {
            auto* d = qobject_cast<ClassResetDialog*>(dlg);
            // 增加班级 finds its new classes itself: the clerk only confirms.
            for (const QString& cls : mode == 3 ? classes : QStringList()) {
                const int row = int(listTexts(d->List2).indexOf(cls));
                if (row < 0)
                    continue;
                d->List2->setCurrentRow(row);
                d->Command2->click();
            }
            d->Command1->click();
            if (d->result() != QDialog::Accepted) {
                freed->clear();
                g_run.freedClasses.clear();
            }
            return int(QDialog::Accepted);
        });
    auto* w = WindowRegistry::get<frmjdt>("frmjdt");
    w->show();
    QRadioButton* modes[] = {w->Option1, w->Option2, w->Option3, w->Option4};
    modes[mode - 1]->click();
    QStringList notes{QString("mode %1 %2").arg(mode).arg(classes.join("、"))};
    if (!handOver) {
        watchRun(s, mode == 1 ? classesOf(s.db) : classes, mode == 1);
        w->Command1->click();
        settleDeletes();
        return notes;
    }
    w->Command1->click();
    settleDeletes();
    auto* manual = qobject_cast<frmsdpk*>(WindowRegistry::loaded("frmsdpk"));
    if (!manual || !manual->isVisible())
        return notes << "no hand-over";
    notes << prePlace(s, rng);
    // What the clerk placed is what the run builds on.
    watchRun(s, *freed, false);
    manual->Command1->click();
    // The hand-over starts the run from the event loop.
    if (!QTest::qWaitFor([] { return !HandOverBusy(); }, 3600 * 1000))
        return notes << "the hand-over did not end";
    settleDeletes();
    return notes << "电脑继续排课";
}

// A class the clerk adds in the grade of a class by chance whose grade lists
// courses: "初一(7)班", the grade's first number not taken.
QString newClassOfAGrade(JetDb& db, Rng& rng) {
    const QStringList grades = db.query("select distinct njm from kcgl").columnTexts();
    QStringList graded;
    for (const QString& cls : classesOf(db))
        if (grades.contains(GradeOfClass(cls)))
            graded << cls;
    if (graded.isEmpty())
        throw std::out_of_range("no class of a grade with courses");
    const QString grade = GradeOfClass(anyOf(graded, rng));
    for (int n = 1;; ++n)
        if (const QString cls = QString("%1(%2)班").arg(grade).arg(n);
            db.scalar("select count(*) from bjgl where bjm=?", {cls}).toInt() == 0)
            return cls;
}

// A cell of the 任课 matrix, a class's row and a course's column, given a
// teacher as the clerk types him (是 to the question); false where the
// matrix shows no such row or column.
bool giveInMatrix(const QString& cls, const QString& course, const QString& teacher) {
    auto* w = WindowRegistry::get<MatrixEditor>("Frmrkxx");
    w->show();
    static const QRegularExpression marks("[\\x{200E}\\x{200F}\\x{2066}-\\x{2069}]");
    const auto shown = [&](int r, int c) { return w->Mg->textMatrix(r, c).remove(marks); };
    int row = -1, col = -1;
    for (int r = 1; r < w->Mg->rows(); ++r)
        if (shown(r, 0) == cls)
            row = r;
    for (int c = 1; c < w->Mg->cols(); ++c)
        if (shown(0, c) == course)
            col = c;
    if (row < 0 || col < 0) {
        w->close();
        return false;
    }
    doubleClickCell(w->Mg, row, col);
    w->Text1->setText(teacher);
    QTest::keyClick(w->Text1, Qt::Key_Return);
    w->close();
    settleDeletes();
    return true;
}

// 保留原课表增加班级 as the clerk comes to it: a class added in 班级 with a
// head teacher, some of its grade's courses given to teachers by chance, the
// first in 任课信息 (by a double-click on the teacher, 是 to adding it), each
// other there or in the 任课 matrix by chance, the checks of 任课信息
// answered 否 as it closes, then the run in that mode, its answers and a
// pre-placement by chance.
QStringList addClassAndRun(Drive& s, Rng& rng) {
    const QString cls = newClassOfAGrade(s.db, rng);
    const QStringList teachers = s.db.query("select jsm from jsgl order by rowid").columnTexts();
    const QString head = anyOf(teachers, rng);
    addListRow("frmbjgl", {{"Text1", cls}, {"Text2", head}});
    closeAllWindowsQuietly();
    QStringList notes{QString("%1 added, head teacher %2").arg(cls, head)};
    if (s.db.scalar("select count(*) from bjgl where bjm=?", {cls}).toInt() == 0)
        return notes << "not listed";
    g_fixedAnswers = {{"是否真的添加", true}, {"是否真的将", true}};
    g_fixedAnswersWithin = {{"还没有安排老师教，是否安排？", false}, {"是否删掉多余的？", false}, {"是否想看看电脑全自动试排？", false}};
    auto* w = WindowRegistry::get<frmrkqk>("frmrkqk");
    w->show();
    auto* classList = w->findChild<QListWidget*>("List3");
    auto* courseList = w->findChild<QListWidget*>("List2");
    auto* teacherList = w->findChild<QListWidget*>("List1");
    w->selectClass(int(listTexts(classList).indexOf(cls)));
    QStringList courses = listTexts(courseList);
    if (courses.isEmpty() || teacherList->count() == 0)
        return notes << "no course or teacher to give";
    QList<QPair<QString, QString>> inMatrix; // course, teacher
    const int given = 1 + int(rng.bounded(int(courses.size())));
    for (int i = 0; i < given; ++i) {
        const QString course = courses.takeAt(int(rng.bounded(int(courses.size()))));
        const int teacher = int(rng.bounded(teacherList->count()));
        if (i > 0 && rng.bounded(2)) {
            inMatrix.append({course, teacherList->item(teacher)->text()});
            continue;
        }
        w->selectClass(int(listTexts(classList).indexOf(cls))); // each add goes on to the next class
        courseList->setCurrentRow(int(listTexts(courseList).indexOf(course)));
        doubleClickCell(teacherList, teacher, 0);
        notes << course + " by " + teacherList->item(teacher)->text();
    }
    w->close();
    settleDeletes();
    closeAllWindowsQuietly();
    for (const auto& [course, teacher] : inMatrix)
        notes << course + " by " + teacher + (giveInMatrix(cls, course, teacher) ? " in the matrix" : ", no matrix cell");
    closeAllWindowsQuietly();
    g_fixedAnswersWithin.clear();
    notes << runMode(s, rng, 4, {cls});
    notes << QString("%1 placed, %2 wait")
                 .arg(s.db.scalar("select count(*) from bjkb where bjm=? and jsm not in ('null',' ')", {cls}).toInt())
                 .arg(s.db.scalar("select coalesce(sum(kss),0) from rktmp where bjm=?", {cls}).toInt());
    return notes << "新有：" + HeadTeacherName(cls, head);
}

// 排后管理's 添加 of a lesson for an assignment new to a class by chance:
// into a free cell by chance, one of the class's courses by chance, for a
// listed teacher free then who teaches the class nothing (a substitute).
// Then its 删除 in 按班手动排课, or over the network by pdel.
QStringList addThenDelete(Drive& s, Rng& rng, bool overNetwork) {
    const QString cls = anyOf(classesOf(s.db), rng);
    const Recordset cells = s.db.query(
        "select b.jc,b.xq,j.jsm from bjkb b, jskb j where b.bjm=? and b.jsm='null' and ifnull(b.zt,0)=0"
        " and j.xq=b.xq and j.jc=b.jc and j.bjm='null' and ifnull(j.zt,0)=0 and j.jsm in (select jsm from jsgl)"
        " and not exists (select 1 from rkqk r where r.bjm=b.bjm and r.jsm=j.jsm) order by b.xq,b.jc,j.jsm", {cls});
    const QStringList courses = s.db.query("select distinct kcm from rkqk where bjm=? order by kcm", {cls}).columnTexts();
    if (cells.isEmpty() || courses.isEmpty())
        throw std::out_of_range("no free cell with a free teacher new to the class");
    const QVariantList at = cells.row(int(rng.bounded(int(cells.rows().size()))));
    const int period = at[0].toInt(), day = at[1].toInt();
    const QString teacher = at[2].toString(), course = anyOf(courses, rng);
    QStringList notes{QString("%1星期%2第%3节 %4的%5").arg(cls).arg(day).arg(period).arg(teacher, course)};
    g_fixedAnswers = {{"是否真的在", true}};
    g_fixedAnswersWithin = {{"是否真的删除", true}};
    frmkc* w = managementWindow(cls);
    clickCell(w->Mg, period, day);
    w->Command6->click();
    w->Combo1->setEditText(teacher);
    w->Combo2->setEditText(course);
    w->Command8->click();
    closeAllWindowsQuietly();
    if (s.db.scalar("select jsm from bjkb where bjm=? and xq=? and jc=?", {cls, day, period}).toString() != teacher)
        return notes << "not added";
    if (overNetwork)
        return notes << "pdel: " + ask(s.db, "pdel", {cls, course, teacher, QString::number(period), QString::number(day)});
    frmsdpk* m = manualWindow(cls, "menud");
    clickCell(m->Mg, period, day, {}, Qt::RightButton);
    return notes << "删除 in 按班手动排课";
}

// 排后管理's 换名 of a class's course from one of the two teachers who
// share it onto the other, who already teaches that class and course.
QStringList handOverOntoSharer(Drive& s, Rng& rng) {
    const Recordset shared = s.db.query(
        "select a.bjm,a.kcm,a.jsm,b.jsm from rkqk a, rkqk b where a.bjm=b.bjm and a.kcm=b.kcm and a.jsm<>b.jsm"
        " and exists (select 1 from bjkb k where k.bjm=a.bjm and k.jsm=a.jsm and k.kcm=a.kcm) order by a.rowid,b.rowid");
    if (shared.isEmpty())
        throw std::out_of_range("no course two teachers share");
    const QVariantList a = shared.row(int(rng.bounded(int(shared.rows().size()))));
    g_fixedAnswers = {{"是否", true}};
    handOverInManagement(s, a[0].toString(), a[1].toString(), a[2].toString(), a[3].toString());
    return {QString("%1的%2: %3 → %4").arg(a[0].toString(), a[1].toString(), a[2].toString(), a[3].toString())};
}

// 导入任课 of the list sheet exported, one of its rows by chance written
// again below the last; the questions answered by chance.
QStringList importWithARepeatedRow(Drive& s, Rng& rng) {
    QString repeated;
    importChangedAssignments(s, false, rng.bounded(2) == 1, [&](Worksheet& sheet) {
        int end = 2;
        while (!sheet.text(end, 1).isEmpty())
            ++end;
        if (end == 2)
            return;
        const int row = 2 + int(rng.bounded(end - 2));
        for (int c = 1; c <= 4; ++c)
            sheet.setValue(end, c, sheet.value(row, c));
        repeated = QString("%1 %2 %3 %4").arg(sheet.text(row, 1), sheet.text(row, 2), sheet.text(row, 3), sheet.text(row, 4));
    }, 0);
    return {"repeated: " + repeated};
}

// The paths whose arguments chance chooses.
QList<ClerkPath> chancePaths() {
    return {
        {"排后管理: a swap there and back in a class by chance", {},
         [](Drive& s, Rng& rng) {
             frmkc* w = managementWindow(classWithLessons(s.db, rng));
             return swapThereAndBack(w, [] {}) ? QStringList() : QStringList("no swap offered");
         }},
        {"排后管理: CTRL+click on a lesson by chance", {},
         [](Drive& s, Rng& rng) {
             const QString cls = classWithLessons(s.db, rng);
             const Recordset rs = s.db.query("select jc,xq,jsm,kcm from bjkb where bjm=? and jsm not in ('null',' ')"
                                             " order by xq,jc", {cls});
             const QVariantList l = rs.row(int(rng.bounded(int(rs.rows().size()))));
             frmkc* w = managementWindow(cls);
             clickCell(w->Mg, l[0].toInt(), l[1].toInt(), Qt::ControlModifier);
             // The clerk's lock or unlock of that lesson.
             const QString lock = LessonLockName(cls, l[1].toInt(), l[0].toInt(), l[2].toString(), l[3].toString());
             return QStringList{"新有：" + lock, "不再有：" + lock};
         }},
        {"排课: 删除旧课表重排, the answers and a pre-placement by chance", {},
         [](Drive& s, Rng& rng) { return runMode(s, rng, 1, {}); }},
        {"排课: 删除部分班级重排 of classes by chance",  {},
         [](Drive& s, Rng& rng) { return runMode(s, rng, 3, someClasses(s.db, rng, 3)); }},
        {"排课: 电脑继续排课 with courses of classes by chance waiting",
         [](JetDb& db, Rng& rng) {
             const int n = 1 + int(rng.bounded(3));
             for (int i = 0; i < n; ++i)
                 freeFirstCourse(db, classWithLessons(db, rng));
         },
         [](Drive& s, Rng& rng) { return runMode(s, rng, 2, {}); }},
        {"调课: 课程优化, watched",  {},
         [](Drive& s, Rng&) {
             watchRun(s, {}, false);
             g_run.countsStated = false;
             g_run.movesAsked = true;
             optimiseRules(s);
             return QStringList();
         }},
        {"调课: 课时平衡, watched",  {},
         [](Drive& s, Rng&) {
             watchRun(s, {}, false);
             g_run.countsStated = false;
             g_run.movesAsked = true;
             auto* w = WindowRegistry::get<frmzdtz>("frmzdtz");
             w->show();
             w->Command16->click();
             settleDeletes();
             return QStringList();
         }},
        {"按班手动排课: 模仿排课 of a class by chance after a course of it freed, from a class by chance",
         [](JetDb& db, Rng& rng) { freeFirstCourse(db, classWithLessons(db, rng)); },
         [](Drive& s, Rng& rng) {
             const QString cls = s.db.scalar("select bjm from rktmp where kss>0 order by rowid").toString();
             if (cls.isEmpty())
                 throw std::out_of_range("nothing waits");
             const QString model = anyOf(classesOf(s.db), rng);
             frmsdpk* w = manualWindow(cls, {});
             w->Combo4->setCurrentText(model);
             w->Combo5->setCurrentText(cls);
             watchRun(s, {}, false);
             g_run.countsStated = false;
             w->Command10->click();
             return QStringList{"from " + model};
         }},
        {"数据库: 导出 to a copy by chance, then 导入 of it", {},
         [](Drive& s, Rng& rng) {
             orvane main;
             s.school.use(); // the main window opens on the school
             const QString copy = s.school.folder.file(QString("copy%1.mdb").arg(rng.generate()));
             for (const bool exporting : {true, false}) {
                 s.prompt.onDialog([&](QDialog* d) {
                     d->findChild<QLineEdit*>("Text1")->setText(copy);
                     QTest::mouseClick(d->findChild<QPushButton*>(exporting ? "Command1" : "Command3"), Qt::LeftButton);
                     return int(QDialog::Accepted);
                 });
                 MenuActions::openDatabaseCopy(main, exporting);
                 settleDeletes();
             }
             return QStringList();
         }},
        {"导入总课表: a lesson of a class by chance moved to a free cell by chance in the sheet", {},
         [](Drive& s, Rng& rng) {
             const QString cls = classWithLessons(s.db, rng);
             const Recordset lessons =
                 s.db.query("select xq,jc,jsm from bjkb where bjm=? and jsm not in ('null',' ') order by xq,jc", {cls});
             const QVariantList from = lessons.row(int(rng.bounded(int(lessons.rows().size()))));
             // A cell where the teacher is free too: a sheet that sets him in two
             // classes at once asks for a combined class, which the import makes.
             const Recordset free = s.db.query("select b.xq,b.jc from bjkb b where b.bjm=? and b.jsm='null' and not exists"
                                               " (select 1 from jskb j where j.jsm=? and j.xq=b.xq and j.jc=b.jc"
                                               " and j.bjm<>'null') order by b.xq,b.jc", {cls, from[2]});
             if (free.isEmpty())
                 throw std::out_of_range("no free cell");
             const QVariantList to = free.row(int(rng.bounded(int(free.rows().size()))));
             importMasterTimetable(s, [&](Worksheet& sheet) {
                 moveInSheet(sheet, masterCell(sheet, cls, from[0].toInt(), from[1].toInt()),
                             masterCell(sheet, cls, to[0].toInt(), to[1].toInt()));
             });
             return QStringList();
         }},
        {"导入总课表: unchanged, with a lesson of a class by chance waiting",
         [](JetDb& db, Rng& rng) { takeOneLessonBack(db, classWithLessons(db, rng)); },
         [](Drive& s, Rng&) {
             importMasterTimetable(s);
             return QStringList();
         }},
        {"任课: a cell of the assignment matrix by chance given a teacher by chance, listed or new", {},
         [](Drive& s, Rng& rng) {
             auto* w = WindowRegistry::get<MatrixEditor>("Frmrkxx");
             w->show();
             const int r = 1 + int(rng.bounded(std::max(1, w->Mg->rows() - 1)));
             const int c = 1 + int(rng.bounded(std::max(1, w->Mg->cols() - 1)));
             doubleClickCell(w->Mg, r, c);
             const QStringList teachers = s.db.query("select jsm from jsgl order by rowid").columnTexts() << "新老师";
             const QString was = w->Mg->textMatrix(r, c), count = anyOf(teachers, rng);
             w->Text1->setText(count);
             QTest::keyClick(w->Text1, Qt::Key_Return);
             return QStringList(QString("%1 × %2: %3 → %4").arg(w->Mg->textMatrix(r, 0), w->Mg->textMatrix(0, c), was, count));
         }},
        {"排课: 保留原课表增加班级 of a class added by chance, its courses given to teachers by chance", {},
         [](Drive& s, Rng& rng) { return addClassAndRun(s, rng); }},
        {"排后管理: 添加 of a lesson for a teacher new to the class, then 删除 of it in 按班手动排课", {},
         [](Drive& s, Rng& rng) { return addThenDelete(s, rng, false); }, false, false},
        {"排后管理: 添加 of a lesson for a teacher new to the class, then pdel of it over the network", {},
         [](Drive& s, Rng& rng) { return addThenDelete(s, rng, true); }, false, false},
        {"排后管理: 换名 of a shared course onto the teacher who shares it", {},
         [](Drive& s, Rng& rng) { return handOverOntoSharer(s, rng); }, false, false},
        {"导入任课: 输入方法二 with a row by chance repeated", {},
         [](Drive& s, Rng& rng) { return importWithARepeatedRow(s, rng); }, false, false},
    };
}

// Rows of the table the clerk does not draw. The first writes its new class
// and assignment by SQL with no course listed for the class's grade, a file
// the editors never make; a later 总课表 import then lists the course, a new
// grade count no question asked for.
// The copy's row writes one file name: drawn twice, it meets its own
// earlier copy, and a 否 to "…已经存在，是否覆盖？" restores that older file
// (its combined classes, locks and all) by the clerk's own choice; the
// clerk's own 导出/导入 row names a new copy each time instead.
const QStringList kNotDrawn{"排课: 保留原课表增加班级 of a class taught by the blocked teacher",
                            "数据库: 导出 and 导入 of the copy"};

// Rows that write by SQL what 修复 or 课程优化 is then to mend. On the file
// holding the NULL teacher both are refused until he is renamed, so what
// the row wrote would stay for every later step to meet: there the step
// draws another path.
const QStringList kMendedAfterSql{
    "排后管理: 修复 of a teacher row that disagrees and of locked lessons of no assignment",
    "排后管理: 修复 of a file whose empty lesson is named the free cell's marker",
    "调课: 课程优化 after a ban on a slot holding a lesson",
    "调课: 课程优化 after a ban on a combined class's slot keeps the class combined, names the break"};

// Rows of the table that need no mark of the fresh school; the others pick
// its locked lesson, empty lesson, blocked periods or combined class by
// name, and run only while every such mark stands and nothing waits.
const QStringList kWithoutMarks{
    "排后管理: 修复 of a sound file", "调课: 课时平衡", "排课: 删除旧课表重排 answered 否 keeps the old timetable",
    "排课: 电脑继续排课 with nothing left to place", "排课: 保留原课表增加班级 with no class to add",
    "学校信息: 确定 unchanged", "班级: 修改 of the first class unchanged", "教师: 修改 of the first teacher unchanged",
    "课程: 修改 of the first course unchanged", "按班手动排课: 备份, then 恢复 of that backup",
    "课程: the course matrix's first count typed again",
    "任课: the assignment matrix's first count typed again", "打开: the school opened again mends nothing of a sound file",
    "导入总课表: two unchanged round trips"};

// A row whose name says it changes nothing (a round trip, a 否, a thing
// typed again) is drawn a third as often as one that writes.
bool changesNothing(const QString& name) {
    for (const char* word : {"unchanged", "there and back", "again", "answered 否", "否 keeps", "with nothing",
                             "with no class", "of a sound file", "and back", "then 恢复"})
        if (name.contains(QString::fromUtf8(word)))
            return true;
    return false;
}

// Every path the clerk draws from: the table's rows, then those of chance.
// A row the table expects to leave the file unsound (a fault known and not
// yet mended) is not drawn: it would fail every seed that draws it.
QList<ClerkPath> clerkPaths() {
    QList<ClerkPath> out;
    for (const auto& named : paths()) {
        const char* name = named.first;
        const auto path = named.second;
        if (!kNotDrawn.contains(QString::fromUtf8(name)) && knownIntegrityFault(name).isEmpty())
            out.append({QString::fromUtf8(name), {}, [path](Drive& s, Rng&) { return path(s); },
                        !kWithoutMarks.contains(QString::fromUtf8(name))});
    }
    out += chancePaths();
    for (ClerkPath& p : out)
        p.weight = changesNothing(p.name) ? 1 : 3;
    return out;
}

// Whether every mark the fresh school held that rows pick by name still
// stands, its marked classes and teacher are listed, and what waits is what
// waited in the fresh file.
bool freshMarksStand(JetDb& db, const MarkedSchool& school, const ClerkMarks& fresh, int freshWaiting) {
    const ClerkMarks now = ClerkMarks::read(db);
    for (MarkKind kind : {MarkKind::LessonLock, MarkKind::FreeCellLock, MarkKind::BlockedPeriod, MarkKind::EmptyLesson,
                          MarkKind::CombinedClass})
        for (const ClerkMarks::Mark& m : fresh.marks(kind)) {
            bool stands = false;
            for (const ClerkMarks::Mark& n : now.marks(kind))
                stands = stands || n.name == m.name;
            if (!stands)
                return false;
        }
    const QStringList classes = markedClasses(school.marks) << school.marks.sharedClass;
    for (const QString& cls : classes)
        if (db.scalar("select count(*) from bjgl where bjm=?", {cls}).toInt() == 0)
            return false;
    return db.scalar("select count(*) from jsgl where jsm=?", {school.marks.blockedTeacher}).toInt() > 0
           && db.scalar("select coalesce(sum(kss),0) from rktmp").toInt() == freshWaiting;
}

// Paths left out of a run by name (ORV_CLERK_SKIP, names parted by '|'), to
// look past a fault already found.
bool skipped(const QString& name) {
    for (const QString& skip : qEnvironmentVariable("ORV_CLERK_SKIP").split('|', Qt::SkipEmptyParts))
        if (name.startsWith(skip))
            return true;
    return false;
}

struct Step {
    int path = 0;
    quint32 seed = 0; // of the step's arguments and answers
};

QString sequenceText(const QList<Step>& steps) {
    QStringList out;
    for (const Step& s : steps)
        out << QString("%1/%2").arg(s.path).arg(s.seed);
    return out.join(',');
}

// A lesson lock the ledger names by its teacher and course: when a question
// asked hands the lesson to another teacher or course, the lock stays on its
// cell under the new name.
bool lockStaysOnItsCell(const ClerkMarks::Difference& d, const QList<ClerkMarks::Difference>& diffs, const QString& asked) {
    if (d.kind != MarkKind::LessonLock || asked.isEmpty())
        return false;
    const QString cell = d.name.section("锁定的", 0, 0);
    for (const ClerkMarks::Difference& n : diffs)
        if (n.kind == MarkKind::LessonLock && !n.lost && n.name.section("锁定的", 0, 0) == cell)
            return true;
    return false;
}

// A combined class the ledger names by its teacher is named where a
// question names its slot, course and classes under any teacher: a step
// that first hands it to another teacher (导入任课, then its trial run)
// names it under him.
bool combinedNamedUnderItsNewTeacher(const ClerkMarks::Difference& d, const QString& asked) {
    static const QRegularExpression byTeacher("^(.*)老师(星期.*的合班课)$");
    const QRegularExpressionMatch m = byTeacher.match(d.name);
    return d.kind == MarkKind::CombinedClass && m.hasMatch() && asked.contains("老师" + m.captured(2));
}

// A teacher's blocked period or head-teacher role named in the words of a
// delete's question: "王老师有2节空课（星期六第7节、星期六第8节），是初一(5)班
// 的班主任。删除后这些都一并删除。是否继续？"
bool namedByTeacherDelete(const ClerkMarks::Difference& d, const QString& asked) {
    static const QRegularExpression blocked("^(.*)老师(星期.第\\d+节)的空课$"), head("^(.*)的班主任(.*)$");
    for (const QString& q : asked.split('\n')) {
        if (!q.contains("删除后这些都一并删除"))
            continue;
        if (const auto m = blocked.match(d.name); d.kind == MarkKind::BlockedPeriod && m.hasMatch()
            && q.startsWith(m.captured(1) + "老师") && q.section("空课（", 1).section("）", 0, 0).split("、").contains(m.captured(2)))
            return true;
        if (const auto m = head.match(d.name); d.kind == MarkKind::HeadTeacher && m.hasMatch()
            && q.startsWith(m.captured(2) + "老师") && q.contains(m.captured(1)) && q.contains("的班主任"))
            return true;
    }
    return false;
}

// The names the lists hold: classes, teachers, and each grade's courses.
QStringList listedNames(JetDb& db) {
    return db.query("select '班级'||bjm from bjgl union all select '教师'||jsm from jsgl"
                    " union all select '课程'||njm||'的'||kcm from kcgl").columnTexts();
}

// Assignments and what waits kept as one row per class, teacher and course,
// and nothing waiting that is no assignment.
QStringList assignmentRowFaults(JetDb& db) {
    QStringList out;
    for (const char* table : {"rkqk", "rktmp"}) {
        const Recordset twice =
            db.query(QString("select bjm,jsm,kcm,count(*) from %1 group by bjm,jsm,kcm having count(*)>1").arg(table));
        for (const QVariantList& r : twice.rows())
            out << QString("%1 holds %2 rows of %3 %4 %5").arg(table, r[3].toString(), r[0].toString(), r[1].toString(),
                                                               r[2].toString());
    }
    const Recordset stray = db.query("select bjm,jsm,kcm,kss from rktmp t where kss<>0 and not exists (select 1 from rkqk a"
                                     " where a.bjm=t.bjm and a.jsm=t.jsm and a.kcm=t.kcm)");
    for (const QVariantList& r : stray.rows())
        out << QString("%1 lessons wait of no assignment: %2 %3 %4").arg(r[3].toString(), r[0].toString(), r[1].toString(),
                                                                        r[2].toString());
    return out;
}

// Lessons and weeks of names no list holds.
QStringList unlistedNameFaults(JetDb& db) {
    QStringList faults;
    for (const QString& lesson : namesFaults(db))
        faults << "a lesson of no listed class, teacher or assignment: " + lesson;
    // Nor a free row: a week kept for a name no list holds.
    faults << db.query("select 'a timetable row of a class no list holds: '||bjm||' ('||count(*)||' rows)' from bjkb"
                       " where bjm is not null and bjm not in (select bjm from bjgl) group by bjm"
                       " union all select 'a timetable row of a teacher no list holds: '||jsm||' ('||count(*)||' rows)'"
                       " from jskb where jsm is not null and jsm not in (select jsm from jsgl) group by jsm order by 1")
                  .columnTexts();
    return faults;
}

// What breaks the rules after a step; empty when sound.
QStringList stepFaults(JetDb& db, const QSet<QString>& combined, const ClerkMarks& before, const QStringList& expected,
                       const QList<QPair<QString, bool>>& answered, const ScriptedPrompt& prompt,
                       const QStringList& listsBefore, const TimetableReading& timetableBefore) {
    QStringList faults;
    if (const QString broken = integrityFaults(db, combined); !broken.isEmpty())
        faults << broken;
    faults << unlistedNameFaults(db);
    if (const int n = db.scalar("select count(*) from rktmp where kss<0").toInt())
        faults << QString("%1 counts of lessons left below zero").arg(n);
    faults << assignmentRowFaults(db);
    QString asked, shownTexts;
    bool saidYes = false;
    for (const Shown& shown : prompt.shown()) {
        if (shown.kind == Shown::Question)
            asked += shown.text + u'\n';
        shownTexts += shown.text + u'\n';
    }
    for (const auto& [text, yes] : answered)
        saidYes = saidYes || yes;
    const QList<ClerkMarks::Difference> diffs = before.changesTo(ClerkMarks::read(db));
    for (const ClerkMarks::Difference& d : diffs) {
        if (expected.contains(d.text()))
            continue;
        // A question names a class's many bans of one day together: "…班星期二的不排课条件3项".
        static const QRegularExpression classDay("^(.*星期.)(第|全天)");
        const QRegularExpressionMatch day = classDay.match(d.name);
        const bool banOfDayNamed =
            d.kind == MarkKind::Rule && day.hasMatch() && asked.contains(day.captured(1) + "的不排课条件");
        if (d.lost && !asked.contains(d.name) && !lockStaysOnItsCell(d, diffs, asked) && !banOfDayNamed
            && !combinedNamedUnderItsNewTeacher(d, asked) && !namedByTeacherDelete(d, asked))
            faults << "not named before the write: " + d.text();
        else if (!d.lost && !saidYes && !asked.contains(d.name))
            faults << "a new mark nobody asked for: " + d.text();
    }
    // A name gone from a list was named in a question first.
    const QStringList listsAfter = listedNames(db);
    for (const QString& name : listsBefore)
        if (!listsAfter.contains(name) && !asked.contains(name.mid(2).section("的", -1)))
            faults << "gone from the lists unasked: " + name;
    const TimetableReading after = TimetableReading::read(db);
    if (g_run.active) {
        QString closing;
        for (qsizetype i = g_run.shownBefore; i < prompt.shown().size(); ++i)
            if (prompt.shown()[i].kind == Shown::Message)
                closing = prompt.shown()[i].text;
        faults << runFaults(g_run, after, closing);
    } else {
        faults << newBreaksUnnamed(timetableBefore, after, shownTexts);
    }
    faults << newBlockedUnnamed(timetableBefore, after, shownTexts);
    if (!faults.isEmpty() && !diffs.isEmpty())
        faults << "(the ledger's differences: " + texts(diffs).join("、") + "; asked: " + QString(asked).replace('\n', ' ') + ")";
    return faults;
}

// Faults the clerk meets today for a finding another change mends (or one
// the clerk found and reported, not yet assigned): a fault line the entry's
// pattern matches, after a path whose name the entry's `paths` matches from
// its start, on one of its files (none: every file), is reported as a known
// finding and does not fail. An entry about the file as it was brought
// (`paths` kAsBrought) matches after any path, but only a line the file
// already showed once opened, word for word (counts included), or a week of
// a name no list holds that has only lost rows since (a week made smaller
// takes its rows at the slots that go): a step that makes it worse, or the
// same fault anywhere else, is no longer hidden. The lead empties this list
// once the mending branches are merged.
struct KnownFinding {
    QList<StartingFile> files;
    const char* paths;
    const char* pattern;
    const char* finding;
};
const char* const kAsBrought = nullptr;
const QList<KnownFinding> kKnownFindings{
    {{StartingFile::MarkerTeacher}, kAsBrought, "^bjkb .*: free row with course ",
     "not a step's fault: the file brought in holds a teacher named NULL, whose lessons the timetables read as"
     " free cells until he is renamed; every run refuses the file until then"},
    {{StartingFile::MarkerTeacher}, kAsBrought, "^placed \\+ left <> assigned: NULL ",
     "not a step's fault: the NULL teacher's lessons read as free cells, so they count as neither placed nor"
     " waiting until he is renamed"},
    {{StartingFile::Unlisted}, kAsBrought,
     "^(a lesson of no listed class, teacher or assignment|a timetable row of a (class|teacher) no list holds): ",
     "not a step's fault: the file brought in holds lessons and a week of names no list holds; every run refuses the"
     " file, naming them, until they are listed or 修复 removes them"},
    {{StartingFile::Unlisted}, "调课: 课程优化 after a ban", "^a lesson newly against a rule, named nowhere: ",
     "not a fault: the row sets a ban by SQL for 课程优化 to break, and every run refuses this file (it names the"
     " names no list holds), so the lesson under the ban stays"},
    {{StartingFile::MarkerTeacher}, "按班手动排课: CTRL\\+click places a freed lesson back|按人手动排课: a freed lesson placed back",
     "^not placed back: ",
     "not a fault: the row (按班手动排课 or 按人手动排课) expects a placement, and a placement by hand refuses a file"
     " holding the NULL teacher, as every run does"},
    {{StartingFile::Unlisted}, "按人手动排课: a freed lesson placed back", "^not placed back: ",
     "not a fault: 按人手动排课 places the chosen teachers' lessons by the computer's assisted placement, which refuses"
     " this file as every run does (it names the names no list holds), so the lesson stays freed"},
    {{StartingFile::LargeBans}, "学校信息: a week of 4 days", "^(a new mark nobody asked for: 新有|not named before the write: 不再有)：每周",
     "not a fault: the row's own expectation is made for a five-day school; the clerk typed the new week"},
};

// Whether the file showed `fault` when opened: word for word, or as a
// week of the same name no list holds that had as many rows or more.
bool broughtSo(const QString& fault, const QSet<QString>& brought) {
    if (brought.contains(fault))
        return true;
    static const QRegularExpression rows("^(a timetable row of a (?:class|teacher) no list holds: .*) \\((\\d+) rows\\)$");
    const QRegularExpressionMatch now = rows.match(fault);
    if (!now.hasMatch())
        return false;
    for (const QString& line : brought)
        if (const QRegularExpressionMatch was = rows.match(line);
            was.hasMatch() && was.captured(1) == now.captured(1) && was.captured(2).toInt() >= now.captured(2).toInt())
            return true;
    return false;
}

QString knownFindingOf(StartingFile file, const QString& path, const QString& fault, const QSet<QString>& brought) {
    for (const KnownFinding& k : kKnownFindings) {
        const bool onPath = k.paths == kAsBrought
                                ? broughtSo(fault, brought)
                                : QRegularExpression("^(?:" + QString::fromUtf8(k.paths) + ")").match(path).hasMatch();
        if ((k.files.isEmpty() || k.files.contains(file)) && onPath
            && QRegularExpression(QString::fromUtf8(k.pattern)).match(fault).hasMatch())
            return QString::fromUtf8(k.finding);
    }
    return {};
}

// The fault lines no known finding covers, and the ledger's line; none when
// every line is known.
QString unknownFaults(StartingFile file, const QString& path, const QString& faults, const QSet<QString>& brought,
                      QStringList* known = nullptr) {
    QStringList out, notes; // notes: the run's message, shown with a fault no finding covers
    for (const QString& line : faults.split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith("(the run's message: ")) {
            notes << line;
        } else if (const QString finding = knownFindingOf(file, path, line, brought); !finding.isEmpty()) {
            if (known)
                *known << finding + ": " + line;
        } else if (!line.startsWith("(the ledger's differences")) {
            out << line;
        }
    }
    if (out.isEmpty())
        return {};
    out << notes;
    if (faults.contains("\n(the ledger's differences"))
        out << faults.section("\n(the ledger's differences", 1).prepend("(the ledger's differences");
    return out.join('\n');
}

// Runs the steps on a fresh copy of the starting file; the first fault no
// known finding covers (empty when none) and the step it came after (its
// index). `log` lists each step as it runs.
QString runSteps(StartingFile file, const QList<ClerkPath>& all, const QList<Step>& steps, int* failedAt, bool log,
                 QStringList* ran = nullptr, QStringList* known = nullptr) {
    if (file != StartingFile::Marked)
        clerkfiles::templateOf(file); // built before the sequence's folder stands
    MarkedSchool school{MarkedSchool::Demonstration};
    QStringList opened; // what opening the file told (a file written elsewhere is mended, and named)
    {
        ScriptedPrompt::Scope opening(ScriptedPrompt::Scope::Quiet);
        startFrom(school, file);
        opened = opening->texts();
    }
    if (log && !opened.isEmpty())
        qInfo().noquote() << "  opened: " + opened.join(" / ").replace('\n', ' ');
    JetDb db = school.db();
    // The faults the file shows as opened, before any step.
    const QStringList broughtLines =
        integrityFaults(db, combinedSlots(db)).split('\n', Qt::SkipEmptyParts) + unlistedNameFaults(db);
    const QSet<QString> brought(broughtLines.begin(), broughtLines.end());
    WindowSettings<frmsdpk::Settings> manualSettings("frmsdpk");
    manualSettings->yieldEveryMs = 0;
    const ClerkMarks fresh = ClerkMarks::read(db);
    const int freshWaiting = db.scalar("select coalesce(sum(kss),0) from rktmp").toInt();
    const auto popupRunner = frmsdpk::popupRunner;
    QList<int> withoutMarks;
    for (int p = 0; p < all.size(); ++p)
        if (!all[p].needsMarks && all[p].standsIn)
            withoutMarks << p;
    for (int i = 0; i < steps.size(); ++i) {
        Rng rng(steps[i].seed);
        // Once the marks a row picks are gone (or its SQL would stay unmended),
        // the step draws a path that needs none instead.
        const bool stands = (!all[steps[i].path].needsMarks || freshMarksStand(db, school, fresh, freshWaiting))
                            && !(file == StartingFile::MarkerTeacher && kMendedAfterSql.contains(all[steps[i].path].name));
        const ClerkPath& path = stands ? all[steps[i].path] : all[withoutMarks[int(rng.bounded(int(withoutMarks.size())))]];
        QStringList expected, notes;
        QString fault;
        g_run = {};
        g_fixedAnswers.clear();
        g_fixedAnswersWithin.clear();
        {
            ScriptedPrompt::Scope prompt(ScriptedPrompt::Scope::Quiet);
            QList<QPair<QString, bool>> answered;
            prompt->answerOthersBy([&](const QString& text) {
                for (const auto& [starts, yes] : g_fixedAnswers)
                    if (text.startsWith(starts)) {
                        answered.append({text, yes});
                        return yes;
                    }
                for (const auto& [within, yes] : g_fixedAnswersWithin)
                    if (text.contains(within)) {
                        answered.append({text, yes});
                        return yes;
                    }
                const bool yes = rng.bounded(2) == 1;
                answered.append({text, yes});
                if (yes && text.contains(kTrialRunOffer) && !g_run.active)
                    watchRun(db, *prompt, classesOf(db), true);
                return yes;
            });
            try {
                if (path.prepare)
                    path.prepare(db, rng);
            } catch (const std::out_of_range&) {
                notes << "nothing to prepare";
            }
            const ClerkMarks before = ClerkMarks::read(db);
            const QSet<QString> combinedBefore = combinedSlots(db);
            const QList<CombinedLesson> combinedLessonsBefore = CombinedLessons(db);
            const QStringList listsBefore = listedNames(db);
            const TimetableReading timetableBefore = TimetableReading::read(db);
            Drive drive{school, db, *prompt, before};
            if (notes.isEmpty()) {
                try {
                    expected = path.drive(drive, rng);
                    expected << drive.setByHand;
                } catch (const std::out_of_range& e) {
                    notes << QString("not applicable here (%1)").arg(e.what());
                }
            }
            closeAllWindowsQuietly();
            frmsdpk::popupRunner = popupRunner;
            for (const QString& e : expected)
                if (!e.startsWith("新有：") && !e.startsWith("不再有："))
                    notes << e; // the row's own check, made for the fresh school
            // A combined class moved or handed whole is sound.
            const QSet<QString> combined = combinedBefore + combinedKeptWhole(db, combinedLessonsBefore);
            fault = stepFaults(db, combined, before, expected, answered, *prompt, listsBefore, timetableBefore).join('\n');
            fault = unknownFaults(file, path.name, fault, brought, known);
        }
        g_run = {};
        if (ran)
            *ran << QString("  %1. [%2/%3] %4%5").arg(i + 1).arg(steps[i].path).arg(steps[i].seed).arg(path.name,
                                                                        notes.isEmpty() ? QString() : " — " + notes.join("; "));
        if (log)
            qInfo().noquote() << QString("  step %1: %2%3").arg(i + 1).arg(path.name,
                                                                        notes.isEmpty() ? QString() : " — " + notes.join("; "));
        if (!fault.isEmpty()) {
            *failedAt = i;
            return fault;
        }
    }
    return {};
}

// The shortest failing sequence: the steps up to the failure, each dropped
// in turn while the rest still fail (with the same first fault line).
QList<Step> shrink(StartingFile file, const QList<ClerkPath>& all, QList<Step> steps, const QString& fault) {
    const QString first = fault.section('\n', 0, 0);
    for (qsizetype i = steps.size() - 2; i >= 0; --i) {
        QList<Step> fewer = steps;
        fewer.removeAt(i);
        int at = -1;
        const QString again = runSteps(file, all, fewer, &at, false);
        if (!again.isEmpty() && again.section('\n', 0, 0).section(':', 0, 0) == first.section(':', 0, 0))
            steps = fewer.mid(0, at + 1);
    }
    return steps;
}

QList<quint32> seedsToRun() {
    const QString given = qEnvironmentVariable("ORV_CLERK_SEEDS");
    if (given.isEmpty())
        return {1, 2};
    QList<quint32> seeds;
    if (given.contains('-')) {
        for (quint32 s = given.section('-', 0, 0).toUInt(); s <= given.section('-', 1, 1).toUInt(); ++s)
            seeds << s;
    } else {
        for (const QString& s : given.split(',', Qt::SkipEmptyParts))
            seeds << s.toUInt();
    }
    return seeds;
}

// The starting files of a run: ORV_CLERK_FILES names them (as
// kStartingFiles does; parted by ','), else every one.
QList<StartingFile> filesToRun() {
    const QStringList given = qEnvironmentVariable("ORV_CLERK_FILES").split(',', Qt::SkipEmptyParts);
    QList<StartingFile> out;
    for (const StartingFileName& f : kStartingFiles)
        if (given.isEmpty() || given.contains(QString::fromLatin1(f.name)))
            out << f.file;
    return out;
}

// A sequence of steps from a seed, each path drawn by its weight.
QList<Step> drawSteps(const QList<ClerkPath>& all, quint32 seed, int count) {
    Rng rng(seed);
    int total = 0;
    for (const ClerkPath& p : all)
        total += p.weight;
    QList<Step> steps;
    while (steps.size() < count) {
        int pick = int(rng.bounded(total)), path = 0;
        while (pick >= all[path].weight)
            pick -= all[path++].weight;
        const Step step{path, rng.generate()};
        if (!skipped(all[step.path].name))
            steps.append(step);
    }
    return steps;
}

} // namespace

class TestRandomClerk : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeAllWindowsQuietly(); }

    void everyStepKeepsTheFileSoundAndNamesWhatItDrops_data() {
        QTest::addColumn<int>("file");
        QTest::addColumn<quint32>("seed");
        // Seed by seed, every file at each: a long run stopped early has met every file.
        for (quint32 seed : seedsToRun())
            for (StartingFile file : filesToRun())
                QTest::addRow("%s seed %u", qPrintable(startingFileName(file)), seed) << int(file) << seed;
    }
    void everyStepKeepsTheFileSoundAndNamesWhatItDrops() {
        QFETCH(int, file);
        QFETCH(quint32, seed);
        const StartingFile start = StartingFile(file);
        const int count = qEnvironmentVariableIsSet("ORV_CLERK_STEPS") ? qEnvironmentVariableIntValue("ORV_CLERK_STEPS") : 8;
        const QList<ClerkPath> all = clerkPaths();
        QList<Step> steps = drawSteps(all, seed, count);
        // A sequence as a failure printed it, "path/seed,path/seed,…", replayed as it stands.
        if (const QString replay = qEnvironmentVariable("ORV_CLERK_SEQUENCE"); !replay.isEmpty()) {
            steps.clear();
            for (const QString& step : replay.split(',', Qt::SkipEmptyParts))
                steps.append({step.section('/', 0, 0).toInt(), step.section('/', 1, 1).toUInt()});
        }
        qInfo().noquote() << QString("%1, seed %2, %3 steps:").arg(startingFileName(start)).arg(seed).arg(steps.size());
        int at = -1;
        QStringList known;
        const QString fault = runSteps(start, all, steps, &at, true, nullptr, &known);
        for (const QString& k : known)
            qInfo().noquote() << "  known finding: " + k;
        if (fault.isEmpty())
            return;
        const QList<Step> shortest = shrink(start, all, steps.mid(0, at + 1), fault);
        int shortAt = -1;
        QStringList ran;
        const QString shortFault = runSteps(start, all, shortest, &shortAt, false, &ran);
        QFAIL(qPrintable(QString("%1 seed %2 fails after step %3:\n%4\nshortest failing sequence"
                                 " (ORV_CLERK_FILES=%1 ORV_CLERK_SEQUENCE=%5):\n%6\n%7")
                             .arg(startingFileName(start)).arg(seed).arg(at + 1)
                             .arg(fault, sequenceText(shortest), ran.join('\n'), shortFault)));
    }

    // Sequences the clerk found failing, replayed as found (a path added to
    // the table may shift their numbers: replay them anew then).
    void foundSequencesStaySound_data() {
        QTest::addColumn<int>("file");
        QTest::addColumn<QString>("sequence");
        QTest::addRow("a hand-over back to 按班手动排课 says nothing after the run's message")
            << int(StartingFile::FitsNowhere) << QString("24/483259262,12/3867720476");
        QTest::addRow("a lesson 排后管理 added for a teacher new to the class, deleted in 按班手动排课, stays counted")
            << int(StartingFile::Marked) << QString("111/5");
        QTest::addRow("a lesson 排后管理 added for a teacher new to the class, deleted by pdel, stays counted")
            << int(StartingFile::Marked) << QString("112/5");
        QTest::addRow("换名 onto the teacher who shares the course keeps one assignment row")
            << int(StartingFile::Marked) << QString("113/5");
        QTest::addRow("换名 onto the teacher who shares the course after 导入任课 keeps his assignment's place")
            << int(StartingFile::FitsNowhere) << QString("95/3135487576,113/262565496");
        QTest::addRow("导入任课 of a sheet with a row repeated keeps one assignment row")
            << int(StartingFile::Marked) << QString("114/5");
        QTest::addRow("调课's 课程调动 on a file holding a teacher named NULL leaves his lessons where they stood")
            << int(StartingFile::MarkerTeacher) << QString("6/3346658430");
        QTest::addRow("保留原课表增加班级 on a file without waiting rows moves none of a placed class's lessons")
            << int(StartingFile::NoWaitingRows) << QString("55/920634408,96/4232505067");
        QTest::addRow("电脑继续排课 on a file without waiting rows keeps every assignment counted")
            << int(StartingFile::NoWaitingRows) << QString("102/750103764");
        QTest::addRow("a week of 4 days on the file holding a teacher named NULL loses none of his lessons")
            << int(StartingFile::MarkerTeacher) << QString("24/1333898517");
        QTest::addRow("a week of 4 days on the file with names no list holds takes their rows on the day that goes")
            << int(StartingFile::Unlisted) << QString("24/1333898517");
        QTest::addRow("换名 onto a teacher whose blocked periods fill his day names what his daily limit now refuses")
            << int(StartingFile::Marked) << QString("92/2704120562,80/2027408127,93/416045112,91/1259151335");
        // What the clerk set by hand before a write that is then refused stays his.
        QTest::addRow("a ban set before a 总课表 import refused over a class added twice")
            << int(StartingFile::Marked) << QString("38/3426151285,38/2011301432,97/1659405914");
        QTest::addRow("a ban set before a placement by hand the file holding a teacher named NULL refuses")
            << int(StartingFile::MarkerTeacher) << QString("96/7");
        QTest::addRow("a grade's count typed before 导入任课 the file holding a teacher named NULL refuses")
            << int(StartingFile::MarkerTeacher) << QString("95/7");
        QTest::addRow("a combined lesson moved over the network, refused back onto the ban set there, moved whole")
            << int(StartingFile::NoWaitingRows) << QString("79/1785647012,84/1148863334");
    }
    void foundSequencesStaySound() {
        QFETCH(int, file);
        QFETCH(QString, sequence);
        const QList<ClerkPath> all = clerkPaths();
        QList<Step> steps;
        for (const QString& step : sequence.split(','))
            steps.append({step.section('/', 0, 0).toInt(), step.section('/', 1, 1).toUInt()});
        int at = -1;
        QStringList known;
        const QString fault = runSteps(StartingFile(file), all, steps, &at, true, nullptr, &known);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

QTEST_MAIN(TestRandomClerk)
#include "test_random_clerk.moc"
