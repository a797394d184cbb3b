#include "netserver/SwapRequests.h"
#include "core/ClerkMarks.h"
#include "core/SlotMarkers.h"
#include "netserver/ServerTexts.h"
#include "netserver/protocol/CombinedLessonText.h"
#include "platform/TextCompare.h"
#include "scheduling/RuleCheck.h"
#include "timetable/SwapJudge.h"
#include "timetable/TimetableWrites.h"
#include <QHash>
#include <functional>

namespace orv::SwapRequests {

namespace {
using net::SwapStatus;

// The engine's judgement of one target, in the order the client's colours expect.
// An empty lesson is known by its blank teacher, whatever course it is named by.
bool emptyLesson(const TimetableCell& cell) { return !cell.hasRow || cell.teacher.trimmed().isEmpty(); }

SwapStatus rate(const TimetableCell& cell, int p, int d, const ArmedLesson& armed, bool armedLocked) {
    if (p == armed.period && d == armed.day)
        return SwapStatus::Vren;
    if (armedLocked)
        return SwapStatus::VDsuo;
    if (cell.pickedTeacherBusy)
        return SwapStatus::VDyou;
    if (emptyLesson(cell))
        return SwapStatus::VDkong;
    // A lock refuses a free cell too: the clerk reserved that period.
    if (cell.lock == 10)
        return SwapStatus::VDsuo;
    const bool rulesRefuse = cell.rulesRefuseHere || cell.rulesRefusePick;
    if (cell.teacher == SlotMarkers::kFree)
        return cell.swapState != 10 ? SwapStatus::VDyou : cell.rulesRefusePick ? SwapStatus::VDtj : SwapStatus::Vlu;
    // The database reads a name without its letter case: "Beena" and "beena" are one teacher.
    if (sameText(cell.teacher, armed.teacher))
        return cell.swapState != 30 ? SwapStatus::VDyou : rulesRefuse ? SwapStatus::Vtj : SwapStatus::Vlulu;
    // Another teacher's lesson: only an exchange the engine allows (state 20) goes on.
    if (cell.swapState != 20)
        return cell.reasonCode == 20 ? SwapStatus::VDyou : SwapStatus::Vsyou;
    return rulesRefuse ? SwapStatus::Vtj : SwapStatus::Vlu;
}

// Why a target rated so is refused, in the words of the main program's windows where they have some.
QString refusalOf(SwapStatus status, const TimetableCell& cell, const QString& cls, int p, int d) {
    switch (status) {
    case SwapStatus::VDsuo:
        return cell.teacher == SlotMarkers::kFree ? ReservedPeriodText(cls, d, p) : ServerText::TargetLocked;
    case SwapStatus::VDkong: return ServerText::EmptyTarget;
    case SwapStatus::VDtj:
    case SwapStatus::Vtj: return ServerText::RulesRefuse;
    case SwapStatus::VDyou:
    case SwapStatus::Vsyou:
        return cell.reason.isEmpty() ? ServerText::TeacherBusy : cell.reason;
    case SwapStatus::Vren:
    case SwapStatus::Vlu:
    case SwapStatus::Vlulu: break;
    }
    return QString();
}

QString refused(const QString& why) { return ServerText::SwapFailed + why; }

// The class's week judged against the armed lesson.
TimetableCells judged(JetDb& db, const ArmedLesson& armed) {
    TimetableCells cells;
    JudgeClassForPick(db, {armed.cls, armed.teacher, armed.course, armed.period, armed.day}, cells);
    return cells;
}

// The cell still holds what the client saw there (a free cell: nothing).
bool asSeen(const TimetableCell& cell, const SeenLesson& seen) {
    if (!cell.hasRow)
        return false;
    if (seen.teacher.trimmed().isEmpty() && seen.course.trimmed().isEmpty())
        return cell.teacher == SlotMarkers::kFree;
    return cell.teacher.trimmed() == seen.teacher.trimmed() && cell.course.trimmed() == seen.course.trimmed();
}

CellValues valuesOf(const TimetableCell& cell, int p, int d) { return {p, d, cell.teacher, cell.course, cell.lock}; }

bool armedLocked(const TimetableCells& cells, const ArmedLesson& armed) {
    return cells.contains(armed.period, armed.day) && cells.at(armed.period, armed.day).lock == 10;
}

// A teacher whose rows a swap touches: not a free cell's marker, not an empty lesson's blank.
bool hasTeacherRows(const QString& teacher) { return teacher != SlotMarkers::kFree && !teacher.trimmed().isEmpty(); }

// The classes of the combined lesson the teacher gives `cls` at (p, d), in
// the class order; empty where he teaches it alone there.
QStringList combinedClasses(JetDb& db, const QString& teacher, int p, int d, const QString& cls) {
    const std::optional<CombinedLesson> l = CombinedLessonOf(db, cls, teacher, d, p);
    return l ? l->classes : QStringList();
}

// The combined classes of one class read once, as combinedClasses() finds
// them one slot at a time: rating a whole week asks for every cell.
class ClassCombined {
public:
    ClassCombined(JetDb& db, const QString& cls) {
        for (const CombinedLesson& l : CombinedLessonsOfClass(db, cls))
            m_classes.insert(key(l.teacher, l.period, l.day), l.classes);
    }
    QStringList of(const QString& teacher, int p, int d) const {
        if (teacher.trimmed().isEmpty())
            return {};
        return m_classes.value(key(teacher, p, d));
    }

private:
    // A teacher's rows may spell him in another letter case: the database
    // reads them as one name, and so does the key.
    static QString key(const QString& teacher, int p, int d) {
        return QString::number(p) + QLatin1Char('|') + QString::number(d) + QLatin1Char('|') + textKey(teacher);
    }
    QHash<QString, QStringList> m_classes;
};

// Where a target's teacher teaches the class a combined lesson: its classes.
using CombinedAt = std::function<QStringList(const QString& teacher, int p, int d)>;

// Every other class of the armed combined lesson can go with it to (p, d):
// its lesson there unlocked, its cell at the target free and unreserved, the
// rules allowing its course there.
bool wholeFits(JetDb& db, const ArmedLesson& a, const QStringList& classes, int p, int d) {
    for (const QString& k : classes) {
        if (k == a.cls)
            continue;
        const Recordset from = db.query(QStringLiteral("select ifnull(kcm,''), ifnull(zt,0) from bjkb where bjm=? and xq=?"
                                                       " and jc=? and jsm=?"),
                                        {k, a.day, a.period, a.teacher});
        const Recordset to = db.query(QStringLiteral("select jsm, ifnull(zt,0) from bjkb where bjm=? and xq=? and jc=?"),
                                      {k, d, p});
        if (from.rows().size() != 1 || from.rows()[0][1].toInt() == SlotMarkers::kLocked || to.rows().size() != 1
            || to.rows()[0][0].toString() != SlotMarkers::kFree || to.rows()[0][1].toInt() == SlotMarkers::kLocked)
            return false;
        if (!checktj(db, d, p, k, a.teacher, from.rows()[0][0].toString(), SlotRef{a.day, a.period}))
            return false;
    }
    return true;
}

// A target judged with the combined classes the swap would touch: an armed
// combined lesson goes only whole into a cell free in each of its classes
// (else VDyou, the armed teacher teaching another class at the armed slot);
// another teacher's combined lesson is no exchange (Vsyou, that teacher
// teaching another class at the target). `why` tells the clerk's words for
// a target refused so.
struct Judged {
    SwapStatus status;
    QString why;
};
bool allowed(SwapStatus s) { return s == SwapStatus::Vlu || s == SwapStatus::Vlulu; }

Judged judgeWithCombined(JetDb& db, const TimetableCell& cell, int p, int d, const ArmedLesson& armed, bool locked,
                         const QStringList& armedClasses, const CombinedAt& combinedAt) {
    const SwapStatus status = rate(cell, p, d, armed, locked);
    if (p == armed.period && d == armed.day)
        return {status, {}};
    // The engine refuses the same teacher's two lessons where either is combined (code 50): named here.
    if (status == SwapStatus::VDyou && cell.reasonCode == 50) {
        if (!armedClasses.isEmpty())
            return {status, net::CombinedArmedRefusal(armedClasses.join(QStringLiteral("、")))};
        const QStringList targetClasses = combinedAt(cell.teacher, p, d);
        if (!targetClasses.isEmpty())
            return {status, net::CombinedTargetRefusal(targetClasses.join(QStringLiteral("、")))};
    }
    if (!allowed(status))
        return {status, {}};
    if (!armedClasses.isEmpty()) {
        if (cell.teacher == SlotMarkers::kFree && wholeFits(db, armed, armedClasses, p, d))
            return {status, {}};
        return {SwapStatus::VDyou, net::CombinedArmedRefusal(armedClasses.join(QStringLiteral("、")))};
    }
    const QStringList targetClasses = combinedAt(cell.teacher, p, d);
    if (!targetClasses.isEmpty())
        return {SwapStatus::Vsyou, net::CombinedTargetRefusal(targetClasses.join(QStringLiteral("、")))};
    return {status, {}};
}

// Keys of ArmedView::rows: a class cell, and one teacher's rows at a slot
// (his name as the database tells names apart: the class timetable the
// client names him from may spell him in another letter case).
QString cellKey(int p, int d) { return QStringLiteral("c|%1|%2").arg(p).arg(d); }
QString teacherKey(const QString& teacher, int p, int d) {
    return QStringLiteral("t|%1|%2|%3").arg(p).arg(d).arg(textKey(teacher));
}

// Adds each row's values to the text of its key. Columns: the key's parts
// (a teacher or none, then period and day), then the values kept.
void collect(QHash<QString, QString>& into, const Recordset& rs, bool teacherRows) {
    QHash<QString, QString> found;
    for (const QVariantList& r : rs.rows()) {
        const int at = teacherRows ? 1 : 0;
        const int p = r.value(at).toInt(), d = r.value(at + 1).toInt();
        const QString key = teacherRows ? teacherKey(r.value(0).toString(), p, d) : cellKey(p, d);
        QString& text = found[key];
        for (qsizetype i = at + 2; i < r.size(); ++i)
            text += r.value(i).toString() + QChar(0x1f);
        text += QChar(0x1e);
    }
    // Each query gives all rows of its keys: a key another query gave already holds the same.
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        into.insert(it.key(), it.value());
}

const QString kClassRows = QStringLiteral("select jc, xq, jsm, kcm, ifnull(zt,0) from bjkb where bjm=?");
const QString kTeacherRows = QStringLiteral("select jsm, jc, xq, bjm, kcm, ifnull(zt,0) from jskb where ");

QString classCellNow(JetDb& db, const QString& cls, int p, int d) {
    QHash<QString, QString> rows;
    collect(rows, db.query(kClassRows + QStringLiteral(" and jc=? and xq=? order by rowid"), {cls, p, d}), false);
    return rows.value(cellKey(p, d));
}

QString teacherRowsNow(JetDb& db, const QString& teacher, int p, int d) {
    QHash<QString, QString> rows;
    collect(rows, db.query(kTeacherRows + QStringLiteral("jsm=? and jc=? and xq=? order by rowid"), {teacher, p, d}), true);
    return rows.value(teacherKey(teacher, p, d));
}

// Both cells, and the armed teacher's and the target teacher's rows at both
// slots, hold what the client was shown when it armed the lesson.
bool unchangedSince(JetDb& db, const ArmedView& view, const QString& targetTeacher, const SeenLesson& target) {
    const ArmedLesson& a = view.armed;
    const QList<std::pair<int, int>> both = {{a.period, a.day}, {target.period, target.day}};
    for (const auto& [p, d] : both) {
        if (view.rows.value(cellKey(p, d)) != classCellNow(db, a.cls, p, d))
            return false;
        for (const QString& teacher : {a.teacher, targetTeacher})
            if (hasTeacherRows(teacher) && view.rows.value(teacherKey(teacher, p, d)) != teacherRowsNow(db, teacher, p, d))
                return false;
    }
    return true;
}

bool sameArmedLesson(const ArmedLesson& a, const QString& cls, const SeenLesson& armed) {
    return a.cls == cls && a.teacher == armed.teacher && a.course == armed.course && a.period == armed.period
           && a.day == armed.day;
}
} // namespace

ArmedView viewAtArming(JetDb& db, const ArmedLesson& armed) {
    ArmedView view{armed, {}};
    collect(view.rows, db.query(kClassRows + QStringLiteral(" order by rowid"), {armed.cls}), false);
    collect(view.rows, db.query(kTeacherRows + QStringLiteral("jsm=? order by rowid"), {armed.teacher}), true);
    collect(view.rows, db.query(kTeacherRows + QStringLiteral("jc=? and xq=? order by rowid"), {armed.period, armed.day}),
            true);
    collect(view.rows,
            db.query(QStringLiteral("select j.jsm, j.jc, j.xq, j.bjm, j.kcm, ifnull(j.zt,0) from"
                                    " (select distinct jsm, xq, jc from bjkb where bjm=?) b"
                                    " join jskb j on j.jsm=b.jsm and j.xq=b.xq and j.jc=b.jc order by j.rowid"),
                     {armed.cls}),
            true);
    return view;
}

QList<SwapStatus> rateTargets(JetDb& db, const ArmedLesson& armed) {
    const TimetableCells cells = judged(db, armed);
    const bool locked = armedLocked(cells, armed);
    const ClassCombined combined(db, armed.cls);
    const CombinedAt combinedAt = [&](const QString& teacher, int p, int d) { return combined.of(teacher, p, d); };
    const QStringList classes = combined.of(armed.teacher, armed.period, armed.day);
    QList<SwapStatus> out;
    for (int p = 1; p <= cells.periods(); ++p)
        for (int d = 1; d <= cells.days(); ++d)
            out.append(judgeWithCombined(db, cells.at(p, d), p, d, armed, locked, classes, combinedAt).status);
    return out;
}

QString swap(JetDb& db, const QString& cls, const SeenLesson& target, const SeenLesson& armed, const ArmedView* view) {
    Transaction tx(db);
    const ArmedLesson lesson{cls, armed.teacher, armed.course, armed.period, armed.day};
    const TimetableCells cells = judged(db, lesson);
    if (!cells.contains(target.period, target.day) || !cells.contains(armed.period, armed.day))
        return refused(timetableChangedText());
    const TimetableCell& here = cells.at(armed.period, armed.day);
    if (!here.hasRow || !sameText(here.teacher, armed.teacher) || here.course != armed.course)
        return refused(timetableChangedText());
    if (here.lock == 10)
        return refused(ServerText::ArmedLocked);
    if (target.period == armed.period && target.day == armed.day)
        return ServerText::Swapped;
    const TimetableCell& there = cells.at(target.period, target.day);
    if (!asSeen(there, target))
        return refused(timetableChangedText());
    if (view && sameArmedLesson(view->armed, cls, armed) && !unchangedSince(db, *view, there.teacher, target))
        return refused(timetableChangedText());
    const QStringList classes = combinedClasses(db, armed.teacher, armed.period, armed.day, cls);
    const CombinedAt combinedAt = [&](const QString& teacher, int p, int d) {
        return combinedClasses(db, teacher, p, d, cls);
    };
    const Judged verdict = judgeWithCombined(db, there, target.period, target.day, lesson, false, classes, combinedAt);
    if (!allowed(verdict.status))
        return refused(verdict.why.isEmpty() ? refusalOf(verdict.status, there, cls, target.period, target.day)
                                             : verdict.why);
    if (!classes.isEmpty()) {
        if (!TimetableWrites::moveCombined(db, classes, armed.teacher, armed.period, armed.day, target.period, target.day))
            return refused(timetableChangedText());
        tx.commit();
        return ServerText::Swapped;
    }
    const SwapMove move{cls, valuesOf(here, armed.period, armed.day), valuesOf(there, target.period, target.day),
                        there.swapState};
    if (!TimetableWrites::swap(db, move))
        return refused(timetableChangedText());
    tx.commit();
    return ServerText::Swapped;
}

} // namespace orv::SwapRequests
