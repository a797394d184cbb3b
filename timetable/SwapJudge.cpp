#include "timetable/SwapJudge.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "platform/TextCompare.h"
#include "scheduling/RuleCheck.h"
#include <QHash>
#include <QSet>

namespace orv {

namespace {

struct TeacherRow {
    QString cls, course;
    bool busy() const { return cls != SlotMarkers::kFree; }
};

QString slotKey(int d, int p) { return QString::number(d) + QLatin1Char('|') + QString::number(p); }

} // namespace

QString BusyReason(const QString& teacher, int d, int p, const QString& cls, const QString& course) {
    return teacher + DayName(d) + QStringLiteral("第") + QString::number(p)
           + QStringLiteral("节要") + TeacherSlotLesson(cls, course) + QStringLiteral("！");
}

QString NoAssignmentReason(const QString& teacher, const QString& cls) {
    return teacher + QStringLiteral("在") + cls + QStringLiteral("没有任课。");
}

QString NoTeacherRowReason(const QString& teacher, int d, int p) {
    if (teacher == SlotMarkers::kEmptyLessonTeacher)
        return QStringLiteral("选中的空课没有老师，只能与本班的空课对调。");
    return teacher + DayName(d) + QStringLiteral("第") + QString::number(p)
           + QStringLiteral("节在教师课表中没有记录！");
}

int JudgeSwapTargets(JetDb& db, TimetableCells& cells, const PickedLesson& pick, JudgeOptions options) {
    const QString& T = pick.teacher;
    // The slots where the picked teacher has a row, and his lesson at each
    // slot (the first by rowid): any lesson, and one of another class (a
    // combined class), from his own rows, then from the lessons other classes
    // hold where his row was freed on its own (a repair, a hand edit).
    QSet<QString> ownRows;
    QHash<QString, TeacherRow> busyAt, elsewhere;
    const auto note = [&](const QString& key, const TeacherRow& row) {
        if (!busyAt.contains(key))
            busyAt.insert(key, row);
        if (!sameText(row.cls, pick.cls) && !elsewhere.contains(key))
            elsewhere.insert(key, row);
    };
    const Recordset week = db.query(QStringLiteral("select xq, jc, bjm, kcm from jskb where jsm=? order by rowid"), {T});
    for (const QVariantList& r : week.rows()) {
        const QString key = slotKey(r.value(0).toInt(), r.value(1).toInt());
        const TeacherRow row{r.value(2).toString(), r.value(3).toString()};
        ownRows.insert(key);
        if (row.busy())
            note(key, row);
    }
    const Recordset taught = db.query(
        QStringLiteral("select xq, jc, bjm, kcm from bjkb where jsm=? and jsm<>" ORV_FREE_SLOT_SQL " and bjm<>? order by rowid"),
        {T, pick.cls});
    for (const QVariantList& r : taught.rows()) {
        const QString key = slotKey(r.value(0).toInt(), r.value(1).toInt());
        if (ownRows.contains(key))
            note(key, {r.value(2).toString(), r.value(3).toString()});
    }
    // Every teacher's row at the picked slot, the first by rowid, again with
    // the lessons other classes hold there.
    QHash<QString, TeacherRow> atPick;
    const Recordset slot = db.query(QStringLiteral("select jsm, bjm, kcm from jskb where xq=? and jc=? order by rowid"),
                                    {pick.d, pick.p});
    for (const QVariantList& r : slot.rows()) {
        const QString key = textKey(r.value(0).toString());
        if (!atPick.contains(key))
            atPick.insert(key, {r.value(1).toString(), r.value(2).toString()});
    }
    const Recordset taughtAtPick = db.query(
        QStringLiteral("select jsm, bjm, kcm from bjkb where jsm<>" ORV_FREE_SLOT_SQL " and xq=? and jc=? and bjm<>? order by rowid"),
        {pick.d, pick.p, pick.cls});
    for (const QVariantList& r : taughtAtPick.rows()) {
        const auto row = atPick.find(textKey(r.value(0).toString()));
        if (row != atPick.end() && !row->busy())
            *row = {r.value(1).toString(), r.value(2).toString()};
    }
    std::optional<RuleSnapshot> rules;
    if (options.ruleCheck)
        rules.emplace(db);
    // The teachers with an assignment in the class, keyed as the window's
    // last check before writing (the database) compares them.
    QSet<QString> assigned;
    if (options.targetNeedsAssignment) {
        const Recordset teachers = db.query(QStringLiteral("select distinct jsm from rkqk where bjm=?"), {pick.cls});
        for (const QVariantList& r : teachers.rows())
            assigned.insert(textKey(r.value(0).toString()));
    }

    const auto pickedBusyAtPick = elsewhere.constFind(slotKey(pick.d, pick.p));
    for (int p = 1; p <= cells.periods(); ++p) {
        for (int d = 1; d <= cells.days(); ++d) {
            if (p == pick.p && d == pick.d)
                continue;
            TimetableCell& cell = cells.at(p, d);
            // A code or reason of an earlier pick would rate this pick's target.
            cell.reasonCode = 0;
            cell.reason.clear();
            cell.pickedTeacherBusy = false;
            if (!cell.hasRow)
                continue;
            const auto unrated = cell.colour; // what a refused cell keeps
            const QString& U = cell.teacher;
            const auto refuse = [&](int code, const QString& who, int rd, int rp, const TeacherRow& row) {
                cell.swapState = 0;
                cell.reasonCode = code;
                cell.reason = BusyReason(who, rd, rp, row.cls, row.course);
            };
            const QString key = slotKey(d, p);
            const bool pickedHasRow = ownRows.contains(key);
            cell.pickedTeacherBusy = !pickedHasRow || elsewhere.contains(key);
            if (sameText(U, T)) { // one teacher however his rows spell him
                // His two lessons change slots: a class he also teaches at either
                // slot would have him teach two courses at once.
                if (const auto there = elsewhere.constFind(key); there != elsewhere.constEnd()) {
                    refuse(50, T, d, p, *there);
                } else if (pickedBusyAtPick != elsewhere.constEnd()) {
                    refuse(50, T, pick.d, pick.p, *pickedBusyAtPick);
                } else {
                    cell.colour = SwapColours::kSameTeacher;
                    cell.swapState = 30;
                }
            } else if (!pickedHasRow) {
                // Nothing tells where the picked teacher is (an empty lesson has no
                // teacher): a white cell whose click did nothing would look refused without a word.
                cell.swapState = 0;
                cell.reason = NoTeacherRowReason(T, d, p);
            } else {
                const bool freeCell = U == SlotMarkers::kFree;
                const auto r2 = freeCell ? atPick.constEnd() : atPick.constFind(textKey(U)); // U at the pick
                if (freeCell || r2 != atPick.constEnd()) {
                    const auto busyHere = busyAt.constFind(key); // T at the target
                    const bool pickedBusy = busyHere != busyAt.constEnd();
                    if (!pickedBusy && (freeCell || !r2->busy())) {
                        cell.colour = SwapColours::kFree;
                        cell.swapState = freeCell ? 10 : 20;
                    } else if (freeCell) {
                        refuse(10, T, d, p, *busyHere);
                    } else if (pickedBusy && !r2->busy()) {
                        refuse(20, T, d, p, *busyHere);
                    } else {
                        refuse(pickedBusy ? 40 : 30, U, pick.d, pick.p, *r2);
                    }
                }
            }
            if (options.targetNeedsAssignment && (cell.swapState == 20 || cell.swapState == 30)
                && !assigned.contains(textKey(U))) {
                cell.swapState = 0;
                cell.colour = unrated;
                cell.reason = NoAssignmentReason(U, pick.cls);
            }
            if (rules) {
                cell.rulesRefuseHere = !checktj(*rules, pick.d, pick.p, pick.cls, U, cell.course, SlotRef{d, p});
                cell.rulesRefusePick = !checktj(*rules, d, p, pick.cls, T, pick.course, SlotRef{pick.d, pick.p});
            }
            // A lock refuses whatever the rules say, so its grey is what the clerk
            // must see; a target refused in words (a teacher busy, no assignment)
            // keeps the refused look too: a rule's colour would offer the rules'
            // question for a swap the click refuses.
            if (cell.lock == 10)
                cell.colour = SwapColours::kLocked;
            else if (cell.swapState == 0 && !cell.reason.isEmpty())
                cell.colour = unrated;
            else if (cell.rulesRefuseHere && cell.rulesRefusePick)
                cell.colour = SwapColours::kRefusedBoth;
            else if (cell.rulesRefuseHere)
                cell.colour = SwapColours::kRefusedHere;
            else if (cell.rulesRefusePick)
                cell.colour = SwapColours::kRefusedPick;
        }
    }
    return 4 + (options.targetNeedsAssignment ? 1 : 0) + (rules ? rules->queries() : 0);
}

bool JudgeClassForPick(JetDb& db, const PickedLesson& pick, TimetableCells& cells, JudgeOptions options) {
    if (!LoadClassGrid(db, pick.cls, cells, LeftoverFreeRows::Keep))
        return false;
    JudgeSwapTargets(db, cells, pick, options);
    return true;
}

} // namespace orv
