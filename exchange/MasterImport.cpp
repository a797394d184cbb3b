#include "exchange/MasterImport.h"
#include "core/ClerkMarks.h"
#include "core/ErrorReport.h"
#include "core/Schema.h"
#include "core/SlotMarkers.h"
#include "core/WeekReshape.h"
#include "exchange/AssignmentImport.h"
#include "exchange/GradeCourses.h"
#include "exchange/ImportMessages.h"
#include "exchange/KeptNameList.h"
#include "exchange/LessonsLeft.h"
#include "exchange/MasterWaiting.h"
#include "exchange/MasterWeek.h"
#include "platform/AnsweringWork.h"
#include "platform/DbError.h"
#include "platform/JetDb.h"
#include "platform/Prompt.h"
#include "platform/TextCompare.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/WorkbookError.h"
#include "scheduling/NewRuleBreaks.h"
#include <QHash>
#include <QSet>
#include <algorithm>

namespace orv {

namespace {

const QString kInsertSlot = QStringLiteral("insert into %1 (jsm,bjm,xq,jc,kcm,rom,zt) values (?,?,?,?,?,?,?)");


// The lessons of the class timetable (a teacher, a course), as the school
// settings count them when the week changes.
int lessonsOf(JetDb& db) {
    if (!db.tableExists(QStringLiteral("bjkb")))
        return 0;
    return db.scalar(QStringLiteral("select count(*) from bjkb where jsm<>" ORV_FREE_SLOT_SQL " and jsm<>' '")).toInt();
}

// The lessons of the school's class timetable, teachers named.
LessonCells heldLessons(JetDb& db) {
    LessonCells out;
    if (!db.tableExists(QStringLiteral("bjkb")))
        return out;
    const Recordset rs =
        db.query(QStringLiteral("select jsm,bjm,xq,jc,kcm from bjkb where jsm<>" ORV_FREE_SLOT_SQL " and jsm<>' '"));
    for (const QVariantList& r : rs.rows())
        out.push_back({r[0].toString(), r[1].toString(), r[2].toInt(), r[3].toInt(), r[4].toString()});
    return out;
}

// The week the import read, in the settings row, written when the school has none.
void writeShape(JetDb& db, const SchoolShape& week) {
    if (db.exec(QStringLiteral("update xxxx set zskts=?,swkss=?,xwkss=?,wskss=?"),
                {week.zskts, week.swkss, week.xwkss, week.wskss})
        == 0) {
        const QVariant xxm = week.xxm.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(week.xxm);
        db.exec(QStringLiteral("insert into xxxx (xxm,zskts,swkss,xwkss,wskss) values (?,?,?,?,?)"),
                {xxm, week.zskts, week.swkss, week.xwkss, week.wskss});
    }
}

// Every class of the sheets, in the order they give them: one whose week is
// all free is a class too, so no row of the class timetable is left without
// its class.
QStringList classesOf(const LessonCells& cells) {
    QStringList classes;
    QSet<QString> seen;
    for (const LessonCell& l : cells)
        if (!seen.contains(textKey(l.bjm))) {
            seen.insert(textKey(l.bjm));
            classes << l.bjm;
        }
    return classes;
}

// rkqk, rktmp and kktmp from the class timetable just written; an empty
// lesson is no assignment, as manual scheduling keeps it. An assignment the
// school held keeps its Id, so the list keeps its order; a new one follows.
// The held counts stay and what the sheets do not place waits (keepHeldCounts).
void writeAssignmentsFromTimetable(JetDb& db, const HeldAssignments& held) {
    const Recordset read = db.query(QStringLiteral(
        "select jsm,bjm,kcm,count(*) from bjkb where jsm<>" ORV_FREE_SLOT_SQL
        " and jsm<>'' and jsm<>? group by bjm,jsm,kcm order by bjm,count(*),jsm,kcm;"),
        {SlotMarkers::kEmptyLessonTeacher});
    ImportRows placed;
    for (const QVariantList& r : read.rows())
        placed.push_back({r[0].toString(), r[1].toString(), r[2].toString(), r[3].toInt()});
    QHash<QString, int> waiting;
    writeAssignmentTable(db, keepHeldCounts(placed, held, waiting), AssignmentOrder::Held, {});
    writeLessonsLeft(db, waiting);
    if (db.tableExists(QStringLiteral("kktmp")))
        db.exec(QStringLiteral("Drop table kktmp"));
    db.exec(QStringLiteral("select count(bjm) as kss,bjm into kktmp from bjkb where jsm<>" ORV_FREE_SLOT_SQL " group by bjm order by bjm;"));
}

// Every lesson, and a free row for each teacher at each day and period of the
// imported shape where the teacher has no lesson, or the blocked period kept there.
void writeTeacherTimetable(JetDb& db, const LessonCells& cells, const LessonCells& blocked, const QStringList& teachers,
                           const std::function<int()>& rom, const ExportProgress& view) {
    Schema::recreateTable(db, QStringLiteral("jskb"));
    int days = 0, periods = 0;
    QSet<QString> busy; // teacher key, day, period
    auto key = [](const QString& t, int xq, int jc) { return textKey(t) + QChar(0) + QString::number(xq * 100000 + jc); };
    for (const LessonCell& l : cells) {
        days = std::max(days, l.xq);
        periods = std::max(periods, l.jc);
        busy.insert(key(l.jsm, l.xq, l.jc));
    }
    QHash<QString, const LessonCell*> blockedAt;
    for (const LessonCell& b : blocked)
        blockedAt.insert(key(b.jsm, b.xq, b.jc), &b);
    const QString insert = kInsertSlot.arg(QStringLiteral("jskb"));
    for (const LessonCell& l : cells)
        if (namesTeacher(l.jsm))
            db.exec(insert, {l.jsm, l.bjm, l.xq, l.jc, l.kcm, l.rom, l.zt});
    view.showStatus(QStringLiteral("正在导入教师课程表……"));
    view.setBarRange(0, int(teachers.size()));
    for (int t = 0; t < teachers.size(); ++t) {
        view.setBarValue(t + 1);
        for (int xq = 1; xq <= days; ++xq)
            for (int jc = 1; jc <= periods; ++jc) {
                const QString at = key(teachers[t], xq, jc);
                if (busy.contains(at))
                    continue;
                if (const LessonCell* b = blockedAt.value(at))
                    db.exec(insert, {teachers[t], b->bjm, xq, jc, b->kcm, rom(), b->zt});
                else
                    db.exec(insert, {teachers[t], SlotMarkers::kFree, xq, jc, SlotMarkers::kBlankCourse, rom(),
                                     SlotMarkers::kUnlocked});
            }
    }
}

// What the import drops that only a trial shows, found by writing it on
// trial and rolling it back: the grades' weekly counts of a course (`kcgl`)
// it changes, named as the clerk's marks are, and the combined classes it
// parts. A combined class the sheets move whole to another period is kept.
struct TrialLosses {
    QStringList courseCounts;
    QStringList combined;
    QStringList countsAfter; // what the counts it rewrites become
    AssignmentChanges assignments; // over a timetable: lessons left waiting, assignments added or raised
};

QString combinedKey(const CombinedLesson& l) { return l.teacher + QChar(0) + l.classes.join(QChar(0)); }
QString combinedSlotKey(const CombinedLesson& l) {
    return combinedKey(l) + QChar(0) + QString::number(l.day) + QChar(0) + QString::number(l.period);
}

QStringList combinedParted(const QList<CombinedLesson>& before, const QList<CombinedLesson>& after) {
    QHash<QString, int> left; // each teacher's combined lessons of the same classes, before less after
    QSet<QString> stays;
    for (const CombinedLesson& l : before)
        ++left[combinedKey(l)];
    for (const CombinedLesson& l : after) {
        --left[combinedKey(l)];
        stays.insert(combinedSlotKey(l));
    }
    QStringList out;
    for (const CombinedLesson& l : before)
        if (left.value(combinedKey(l)) > 0 && !stays.contains(combinedSlotKey(l))) {
            --left[combinedKey(l)];
            out << CombinedClassName(l);
        }
    return out;
}

TrialLosses trialLosses(JetDb& db, const LessonCells& cells, const RomSource& roms) {
    Transaction trial(db);
    const ClerkMarks before = ClerkMarks::read(db);
    const QList<CombinedLesson> combinedBefore = CombinedLessons(db);
    const LessonCells held = heldLessons(db);
    const AssignmentReading assignmentsBefore = AssignmentReading::read(db);
    writeMasterTimetable(db, cells, roms(), {});
    TrialLosses out;
    // A school without a timetable gets its assignments from the sheets: nothing of it to name.
    if (!held.empty())
        out.assignments = assignmentChanges(assignmentsBefore, AssignmentReading::read(db), held, cells);
    const QList<ClerkMarks::Difference> changes = before.changesTo(ClerkMarks::read(db));
    for (const ClerkMarks::Difference& d : changes)
        if (d.lost && d.kind == ClerkMarks::Kind::CourseCount)
            out.courseCounts << d.name;
    out.countsAfter = countsRewritten(changes);
    out.combined = combinedParted(combinedBefore, CombinedLessons(db));
    return out;
}

} // namespace

MasterWrite writeMasterTimetable(JetDb& db, LessonCells cells, const std::function<int()>& rom,
                                 const ExportProgress& view) {
    Transaction tx(db);
    view.showBar(true);
    view.showStatus(QStringLiteral("正在导入班级课程表……"));
    MasterWrite done;
    const HeldAssignments held = readHeldAssignments(db, cells);
    done.locks = keepLocks(db, cells, held.unplaced);
    const std::optional<SchoolShape> before = SchoolShape::read(db);
    done.week = weekAfterImport(before, cells);
    WeekReshape(before, done.week).applyToBans(db);
    Schema::recreateTable(db, QStringLiteral("bjkb"));
    const QString insert = kInsertSlot.arg(QStringLiteral("bjkb"));
    for (const LessonCell& l : cells)
        db.exec(insert, {l.jsm, l.bjm, l.xq, l.jc, l.kcm, l.rom, l.zt});
    writeShape(db, done.week);
    const ImportRows heldRows = heldAssignments(db);
    writeAssignmentsFromTimetable(db, held);
    const ImportRows rows = heldAssignments(db);
    // The sheets show only who teaches: every listed teacher they leave out
    // stays, with a free week (a new teacher, one whose classes went to another).
    const QStringList teachers =
        withListedTeachers(db, distinctInOrder(rows, &ImportRow::jsm), [](const QString&) { return true; });
    const QStringList classes = rebuildTeachersAndClasses(db, teachers, classesOf(cells), view);
    writeGradeCourses(db, heldRows, rows, classes, GradeCourseSource::AllClasses);
    writeTeacherTimetable(db, cells, done.locks.blocked, teachers, rom, view);
    view.showStatus(QStringLiteral("课程信息导入成功……"));
    view.showBar(false);
    tx.commit();
    return done;
}

bool ImportMasterTimetable(JetDb& db, const QString& workbookPath, const QStringList& sheets, const RomSource& roms,
                           const ExportProgress& view) {
    view.showHint(false);
    view.showStatus(QStringLiteral("准备检查数据……"));
    if (sheets.isEmpty()) {
        Prompt::message(QStringLiteral("至少选择一张表！"), PromptIcon::Information, QStringLiteral("orvane"));
        return false;
    }
    std::vector<ReadSheet> read;
    try {
        // A layout the top of a sheet refuses is refused before the sheets are
        // read; then each is read no further than a master timetable reaches,
        // on a thread of its own, while the window answers.
        {
            Workbook top = whileAnswering([&] { return Workbook::loadHead(workbookPath, 3); });
            for (const QString& name : sheets)
                if (const Worksheet* s = top.findSheet(name))
                    if (const auto heads = masterHeadingFailure(*s)) {
                        showImportFailure(*heads);
                        return false;
                    }
        }
        Workbook book = whileAnswering(
            [&] { return Workbook::loadWithin(workbookPath, sheets, masterLastRow(), masterLastColumn()); });
        for (const QString& name : sheets)
            if (const Worksheet* s = book.findSheet(name))
                if (const auto over = masterOverflowFailure(*s)) {
                    showImportFailure(*over);
                    return false;
                }
        for (const QString& name : sheets) {
            auto parsed = parseMasterSheet(book.sheet(name), roms(), view);
            if (const ImportFailure* f = std::get_if<ImportFailure>(&parsed)) {
                showImportFailure(*f);
                return false;
            }
            read.push_back({name, std::move(std::get<LessonCells>(parsed))});
        }
    } catch (const WorkbookError& e) {
        reportWorkbookError(e);
        return false;
    }
    if (const auto disagree = checkSheetsAgree(read)) {
        showImportFailure(*disagree);
        return false;
    }
    LessonCells cells;
    for (const ReadSheet& sheet : read)
        cells.insert(cells.end(), sheet.cells.begin(), sheet.cells.end());
    if (std::none_of(cells.begin(), cells.end(), [](const LessonCell& l) { return l.jsm != SlotMarkers::kFree; })) {
        showImportFailure({noDataText(), true});
        return false;
    }
    const DoubleBookings doubles = findDoubleBookings(cells, heldLessons(db));
    if (doubles.teachers > 0 && Prompt::question(doubles.report, PromptIcon::Information, QStringLiteral("orvane")))
        return false;
    const std::optional<SchoolShape> before = SchoolShape::read(db);
    const SchoolShape week = weekAfterImport(before, cells);
    const WeekReshape reshape(before, week);
    // The marks outside the new week (bans included) are named once: in the
    // week's question, or with the others when the school had no week to ask about.
    const MarkLines outside = reshape.marksRemoved(db);
    const QString change = weekChangeQuestion(
        before, week, {lessonsOf(db), countLessons(cells), reshape.bansMoved(db)}, outsideWeekLines(outside));
    if (!change.isEmpty() && !Prompt::question(change, PromptIcon::Question, QStringLiteral("orvane")))
        return false;
    TrialLosses losses;
    try {
        losses = trialLosses(db, cells, roms);
    } catch (const DbError& e) {
        showImportFailure({e.message() + QStringLiteral("\n没有导入任何数据。")});
        return false;
    }
    const QString lost = lostLocksQuestion(keepLocks(db, cells, readHeldAssignments(db, cells).unplaced),
                                           change.isEmpty() ? outside : MarkLines(), losses.courseCounts,
                                           losses.combined, losses.countsAfter, losses.assignments.waiting,
                                           losses.assignments.raised);
    if (!lost.isEmpty() && !Prompt::question(lost, PromptIcon::Question, QStringLiteral("orvane")))
        return false;
    MasterWrite written;
    const NewRuleBreaks ruleBreaks(db);
    try {
        written = writeMasterTimetable(db, std::move(cells), roms(), view);
    } catch (const DbError& e) {
        showImportFailure({e.message() + QStringLiteral("\n没有导入任何数据。")});
        return false;
    }
    // What was written, as the question counted it. Lessons kept despite a
    // conflict stand as combined classes; the clerk is told how many, so he
    // knows to look.
    const int waiting = db.scalar(QStringLiteral("select sum(kss) from rktmp")).toInt();
    const TimetableLessons lessons{
        db.scalar(QStringLiteral("select sum(kss) from rkqk")).toInt() - waiting,
        db.scalar(QStringLiteral("select count(*) from bjkb where jsm=?"), {SlotMarkers::kEmptyLessonTeacher}).toInt()};
    QString done = masterImportDone(db.scalar(QStringLiteral("select count(*) from bjgl")).toInt(),
                                    db.scalar(QStringLiteral("select count(*) from rkqk")).toInt(), lessons,
                                    waiting, written.week)
                   + keptLocksText(written.locks);
    if (doubles.teachers > 0)
        done += QStringLiteral("其中%1位老师的%2节课有冲突，已按合班课保存，请检查。").arg(doubles.teachers).arg(doubles.lessons);
    Prompt::message(done + ruleBreaks.textSince(db), PromptIcon::Information, QStringLiteral("orvane"));
    return true;
}

} // namespace orv
