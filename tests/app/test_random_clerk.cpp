// A seeded random clerk: from a seed it draws a sequence of the write-path
// table's paths, and of a few paths whose class, cell, count and answers
// chance chooses, and runs them one after the other on the marked school.
// After every step the file must stay sound (every lesson's class and
// teacher listed, every lesson an assignment or an empty lesson, the free
// rows of bjkb and jskb mirrored, no count left below zero) and every mark
// the ledger lost must have been named in a question the step asked (or be
// dropped by the path's meaning, as its table row says); a new mark comes
// from the path's meaning or a question answered 是.
//
// ctest runs a few fixed seeds. A longer run:
//   ORV_CLERK_SEEDS=1,2,3 ORV_CLERK_STEPS=200 QT_QPA_PLATFORM=offscreen tests/test_random_clerk -maxwarnings 0
// (ORV_CLERK_SEEDS=from-to runs a range). Each seed prints its sequence; a
// failure prints the seed and the shortest failing sequence found by
// dropping steps, each step as [path/seed]; ORV_CLERK_SEQUENCE=path/seed,…
// replays such a sequence; ORV_CLERK_SKIP=name|name leaves out the paths
// whose names start so (to look past a fault already found).
#define ORV_WRITE_PATH_TABLE_ONLY
#include "tests/app/test_write_paths.cpp"
#include <QRandomGenerator>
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
};

QString anyOf(const QStringList& list, Rng& rng) { return list.value(int(rng.bounded(int(list.size())))); }

QStringList classesOf(JetDb& db) { return db.query("select bjm from bjgl order by rowid").columnTexts(); }

// A class holding at least one lesson, by chance.
QString classWithLessons(JetDb& db, Rng& rng) {
    return anyOf(db.query("select distinct bjm from bjkb where jsm not in ('null',' ') order by bjm").columnTexts(), rng);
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
        {"排课: 删除部分班级重排 of a class by chance", {},
         [](Drive& s, Rng& rng) {
             const QString cls = anyOf(classesOf(s.db), rng);
             // A class with locked or combined lessons is asked about first: 是 or 否 by chance.
             const bool asks = s.db.scalar("select count(*) from bjkb b where b.bjm=? and b.jsm not in ('null',' ') and"
                                           " (b.zt=1 or exists (select 1 from bjkb o where o.jsm=b.jsm and o.xq=b.xq"
                                           " and o.jc=b.jc and o.bjm<>b.bjm))", {cls}).toInt() > 0;
             if (asks)
                 rng.bounded(2) ? s.prompt.answerYes() : s.prompt.answerNo();
             resetClass(cls, s.prompt, false);
             // The question counts the class's locked lessons; a reset that
             // frees them drops their locks by its meaning, as the table's row has it.
             const QStringList classLocks = lost(s.before, {MarkKind::LessonLock}, cls);
             const QString asked = questionsAsked(s.prompt);
             QStringList out = asked.contains(QString("%1有%2节锁定的课").arg(cls).arg(classLocks.size())) ? classLocks : QStringList();
             return out << "of " + cls;
         }},
        {"排课: 电脑继续排课 with a course of a class by chance waiting",
         [](JetDb& db, Rng& rng) { freeFirstCourse(db, classWithLessons(db, rng)); },
         [](Drive& s, Rng&) {
             runScheduling(&frmjdt::Option2, s.prompt);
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
    };
}

// Rows of the table the clerk does not draw. The first writes its new class
// and assignment by SQL with no course listed for the class's grade, a file
// the editors never make; a later 总课表 import then lists the course, a new
// grade count no question asked for.
// The copy's row writes one file name: drawn twice, it meets its own
// earlier copy, and a 否 to "…已经存在，是否覆盖？" restores that older file
// (its combined classes, locks and all) by the clerk's own choice.
const QStringList kNotDrawn{"排课: 保留原课表增加班级 of a class taught by the blocked teacher",
                            "数据库: 导出 and 导入 of the copy"};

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

// Every path the clerk draws from: the table's rows, then those of chance.
// A row the table expects to leave the file unsound (a fault known and not
// yet mended) is not drawn: it would fail every seed that draws it.
QList<ClerkPath> clerkPaths() {
    QList<ClerkPath> out;
    for (const auto& [name, path] : paths())
        if (!kNotDrawn.contains(QString::fromUtf8(name)) && knownIntegrityFault(name).isEmpty())
            out.append({QString::fromUtf8(name), {}, [path](Drive& s, Rng&) { return path(s); },
                        !kWithoutMarks.contains(QString::fromUtf8(name))});
    return out + chancePaths();
}

// Whether every mark the fresh school held that rows pick by name still
// stands, its marked classes and teacher are listed, and nothing waits.
bool freshMarksStand(JetDb& db, const MarkedSchool& school, const ClerkMarks& fresh) {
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
           && db.scalar("select coalesce(sum(kss),0) from rktmp").toInt() == 0;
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

// What breaks the rules after a step; empty when sound.
QStringList stepFaults(JetDb& db, const QSet<QString>& combined, const ClerkMarks& before, const QStringList& expected,
                       const QList<QPair<QString, bool>>& answered, const ScriptedPrompt& prompt) {
    QStringList faults;
    if (const QString broken = integrityFaults(db, combined); !broken.isEmpty())
        faults << broken;
    for (const QString& lesson : namesFaults(db))
        faults << "a lesson of no listed class, teacher or assignment: " + lesson;
    if (const int n = db.scalar("select count(*) from rktmp where kss<0").toInt())
        faults << QString("%1 counts of lessons left below zero").arg(n);
    QString asked;
    bool saidYes = false;
    for (const Shown& shown : prompt.shown())
        if (shown.kind == Shown::Question)
            asked += shown.text + u'\n';
    for (const auto& [text, yes] : answered)
        saidYes = saidYes || yes;
    const QList<ClerkMarks::Difference> diffs = before.changesTo(ClerkMarks::read(db));
    for (const ClerkMarks::Difference& d : diffs) {
        if (expected.contains(d.text()))
            continue;
        if (d.lost && !asked.contains(d.name) && !lockStaysOnItsCell(d, diffs, asked))
            faults << "not named before the write: " + d.text();
        else if (!d.lost && !saidYes && !asked.contains(d.name))
            faults << "a new mark nobody asked for: " + d.text();
    }
    if (!faults.isEmpty() && !diffs.isEmpty())
        faults << "(the ledger's differences: " + texts(diffs).join("、") + "; asked: " + QString(asked).replace('\n', ' ') + ")";
    return faults;
}

// Runs the steps on a fresh marked school; the first fault (empty when none)
// and the step it came after (its index). `log` lists each step as it runs.
QString runSteps(const QList<ClerkPath>& all, const QList<Step>& steps, int* failedAt, bool log, QStringList* ran = nullptr) {
    MarkedSchool school{MarkedSchool::Demonstration};
    JetDb db = school.db();
    const ClerkMarks fresh = ClerkMarks::read(db);
    const auto popupRunner = frmsdpk::popupRunner;
    QList<int> withoutMarks;
    for (int p = 0; p < all.size(); ++p)
        if (!all[p].needsMarks)
            withoutMarks << p;
    for (int i = 0; i < steps.size(); ++i) {
        Rng rng(steps[i].seed);
        // Once the marks a row picks are gone, the step draws a path that needs none instead.
        const bool stands = !all[steps[i].path].needsMarks || freshMarksStand(db, school, fresh);
        const ClerkPath& path = stands ? all[steps[i].path] : all[withoutMarks[int(rng.bounded(int(withoutMarks.size())))]];
        QStringList expected, notes;
        QString fault;
        {
            ScriptedPrompt::Scope prompt(ScriptedPrompt::Scope::Quiet);
            QList<QPair<QString, bool>> answered;
            prompt->answerOthersBy([&](const QString& text) {
                const bool yes = rng.bounded(2) == 1;
                answered.append({text, yes});
                return yes;
            });
            try {
                if (path.prepare)
                    path.prepare(db, rng);
            } catch (const std::out_of_range&) {
                notes << "nothing to prepare";
            }
            const ClerkMarks before = ClerkMarks::read(db);
            const QSet<QString> combined = combinedSlots(db);
            Drive drive{school, db, *prompt, before};
            if (notes.isEmpty()) {
                try {
                    expected = path.drive(drive, rng);
                } catch (const std::out_of_range& e) {
                    notes << QString("not applicable here (%1)").arg(e.what());
                }
            }
            closeAllWindowsQuietly();
            frmsdpk::popupRunner = popupRunner;
            for (const QString& e : expected)
                if (!e.startsWith("新有：") && !e.startsWith("不再有："))
                    notes << e; // the row's own check, made for the fresh school
            fault = stepFaults(db, combined, before, expected, answered, *prompt).join('\n');
        }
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

// The shortest failing prefix: the steps up to the failure, each dropped in
// turn while the rest still fail.
QList<Step> shrink(const QList<ClerkPath>& all, QList<Step> steps) {
    for (qsizetype i = steps.size() - 2; i >= 0; --i) {
        QList<Step> fewer = steps;
        fewer.removeAt(i);
        int at = -1;
        if (!runSteps(all, fewer, &at, false).isEmpty())
            steps = fewer.mid(0, at + 1);
    }
    return steps;
}

QList<quint32> seedsToRun() {
    const QString given = qEnvironmentVariable("ORV_CLERK_SEEDS");
    if (given.isEmpty())
        return {1, 2, 3};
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

} // namespace

class TestRandomClerk : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeAllWindowsQuietly(); }

    void everyStepKeepsTheFileSoundAndNamesWhatItDrops_data() {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : seedsToRun())
            QTest::addRow("seed %u", seed) << seed;
    }
    void everyStepKeepsTheFileSoundAndNamesWhatItDrops() {
        QFETCH(quint32, seed);
        const int count = qEnvironmentVariableIsSet("ORV_CLERK_STEPS") ? qEnvironmentVariableIntValue("ORV_CLERK_STEPS") : 8;
        const QList<ClerkPath> all = clerkPaths();
        Rng rng(seed);
        QList<Step> steps;
        while (steps.size() < count) {
            const Step step{int(rng.bounded(int(all.size()))), rng.generate()};
            if (!skipped(all[step.path].name))
                steps.append(step);
        }
        // A sequence as a failure printed it, "path/seed,path/seed,…", replayed as it stands.
        if (const QString replay = qEnvironmentVariable("ORV_CLERK_SEQUENCE"); !replay.isEmpty()) {
            steps.clear();
            for (const QString& step : replay.split(',', Qt::SkipEmptyParts))
                steps.append({step.section('/', 0, 0).toInt(), step.section('/', 1, 1).toUInt()});
        }
        qInfo().noquote() << QString("seed %1, %2 steps:").arg(seed).arg(count);
        int at = -1;
        const QString fault = runSteps(all, steps, &at, true);
        if (fault.isEmpty())
            return;
        const QList<Step> shortest = shrink(all, steps.mid(0, at + 1));
        int shortAt = -1;
        QStringList ran;
        const QString shortFault = runSteps(all, shortest, &shortAt, false, &ran);
        QFAIL(qPrintable(QString("seed %1 fails after step %2:\n%3\nshortest failing sequence (as it ran):\n%4\n%5")
                             .arg(seed).arg(at + 1).arg(fault, ran.join('\n'), shortFault)));
    }
};

QTEST_MAIN(TestRandomClerk)
#include "test_random_clerk.moc"
