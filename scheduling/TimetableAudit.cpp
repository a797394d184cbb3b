/*
 * Measures whether the timetable tables are sound and lists the lessons that a rule refuses.
 * lessonsBreakingRules reads the rules once into a snapshot and checks each class-timetable lesson
 * at its own slot. ruleBreakLines turns that result into display lines. TimetableAudit::of gathers
 * counts of assigned, placed and left lessons, teacher clashes, mismatches between the class and
 * teacher tables, and rule breaks.
 */
#include "scheduling/TimetableAudit.h"
#include "core/TextRoutines.h"
#include "core/SlotMarkers.h"

namespace orv {

namespace {
// A class cell that holds a lesson: neither free nor the class's empty lesson.
const QString kLesson = QStringLiteral("b.jsm<>" ORV_FREE_SLOT_SQL " and b.jsm<>' '");

// The rule kinds as the rule editor's tabs name them.
QString ruleName(RuleKind kind) {
    switch (kind) {
    case RuleKind::TimeBan: return QStringLiteral("尽量不排");
    case RuleKind::DailyLimit: return QStringLiteral("节数限制");
    case RuleKind::Exclusion: return QStringLiteral("互斥课");
    case RuleKind::None: break;
    }
    // RuleKind::None, and any value outside the listed cases, gives an empty name.
    return {};
}
} // namespace

QStringList ruleBreakLines(const std::vector<RuleBreak>& breaks) {
    QStringList lines;
    for (const RuleBreak& r : breaks)
        lines << QStringLiteral("%1 %2 第%3节 %4（%5）")
                     .arg(r.bjm, DayName(r.xq), QString::number(r.jc), r.kcm, ruleName(r.kind));
    return lines;
}

std::vector<RuleBreak> lessonsBreakingRules(JetDb& db) {
    // Nothing changes the timetable meanwhile: the weeks are read once.
    RuleSnapshot facts(db);
    // Every week at once where a rule asks about weeks; without such rules none is read.
    if (facts.asksWeeks())
        facts.readAllLessons();
    std::vector<RuleBreak> out;
    const Recordset lessons =
        db.query(QStringLiteral("select b.xq, b.jc, b.bjm, b.jsm, b.kcm from bjkb b where ") + kLesson
                 + QStringLiteral(" order by b.rowid"));
    for (const QVariantList& l : lessons.rows()) {
        RuleBreak r{l.value(2).toString(), l.value(3).toString(), l.value(4).toString(), l.value(0).toInt(),
                    l.value(1).toInt()};
        r.kind = refusingRule(facts, r.xq, r.jc, r.bjm, r.jsm, r.kcm, SlotRef{r.xq, r.jc});
        // Only lessons with a refusing rule are kept, in the rowid order of `bjkb`.
        if (r.kind != RuleKind::None)
            out.push_back(r);
    }
    return out;
}

TimetableAudit TimetableAudit::of(JetDb& db) {
    TimetableAudit a;
    // coalesce turns the sum over an empty table into 0 instead of null.
    a.lessonsAssigned = db.scalar(QStringLiteral("select coalesce(sum(kss),0) from rkqk")).toInt();
    a.lessonsPlaced = db.scalar(QStringLiteral("select count(*) from bjkb b where ") + kLesson).toInt();
    a.lessonsLeft = db.scalar(QStringLiteral("select coalesce(sum(kss),0) from rktmp where kss>0")).toInt();
    // Each group of one teacher at one slot adds its size minus one. Three class lessons of one
    // teacher on day 2, period 3 add 2; a single lesson adds 0.
    a.teacherClashes = db.scalar(QStringLiteral("select coalesce(sum(n-1),0) from (select count(*) as n from bjkb b where ")
                                 + kLesson + QStringLiteral(" group by b.jsm, b.xq, b.jc)")).toInt();
    // The two directions are counted separately and added. The first counts class lessons with no
    // teacher cell of the same teacher, class, day, period and course. The second counts teacher
    // cells that name a class (neither free nor blank) with no matching class lesson.
    a.mirrorMismatches =
        db.scalar(QStringLiteral("select count(*) from bjkb b where ") + kLesson
                  + QStringLiteral(" and not exists (select 1 from jskb t where t.jsm=b.jsm and t.bjm=b.bjm"
                                   " and t.xq=b.xq and t.jc=b.jc and t.kcm=b.kcm)")).toInt()
        + db.scalar(QStringLiteral("select count(*) from jskb t where t.bjm<>" ORV_FREE_SLOT_SQL " and t.bjm<>''"
                                   " and not exists (select 1 from bjkb b where b.jsm=t.jsm and b.bjm=t.bjm"
                                   " and b.xq=t.xq and b.jc=t.jc and b.kcm=t.kcm)")).toInt();
    // This reads the class timetable again through lessonsBreakingRules, with its own rule
    // snapshot.
    a.ruleViolations = int(lessonsBreakingRules(db).size());
    return a;
}

} // namespace orv
