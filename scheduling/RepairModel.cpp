/*
 * Reads the class and teacher timetables and the counts of lessons still to place into flat arrays
 * indexed owner × slots + slot, where each cell holds a lesson index, kFree or kFixed. put and
 * exchange keep those cells in step with each Lesson's slot. Each (class, teacher, course) Kind
 * caches its rule verdicts: bans by slot, excluded courses and daily limits. These are judged once
 * during construction, and the penalty methods sum them per class day and teacher day.
 * heldLessons, holds and standingOf key lessons by textKey so a later read can tell which ones
 * stood still, and write applies a placement change through conditional updates in one
 * transaction.
 */
#include "scheduling/RepairModel.h"
#include "core/SchoolShape.h"
#include "core/SlotMarkers.h"
#include "platform/TextCompare.h"
#include "scheduling/RuleCheck.h"
#include <algorithm>
#include <unordered_map>

namespace orv {

namespace {

// Names as the database compares them, numbered in the order first met.
class Names {
public:
    // Ids index into the referenced vector, which id() appends to, so that vector must outlive
    // this object.
    explicit Names(std::vector<QString>& texts) : m_texts(texts) {}
    int id(const QString& name) {
        // Keyed on textKey, so spellings that key alike share one id and m_texts keeps the first
        // spelling; with three names known, a new one gets id 3.
        const auto [it, added] = m_ids.try_emplace(textKey(name), int(m_texts.size()));
        if (added)
            m_texts.push_back(name);
        return it->second;
    }
    // Unlike id(), never adds a name; -1 for a name not met yet.
    int find(const QString& name) const {
        const auto it = m_ids.find(textKey(name));
        return it == m_ids.end() ? -1 : it->second;
    }

private:
    std::vector<QString>& m_texts;
    std::unordered_map<QString, int> m_ids;
};

// One row of a timetable as read: `other` is the teacher of a class cell or
// the class of a teacher cell.
struct Row {
    qint64 rowid = 0;
    QString other, kcm;
    bool locked = false;
    // Counts every row landing on the cell, so a value above 1 marks a duplicated cell.
    int rows = 0; // rows found for the cell
};

// A row's other name, with the row's owner and slot.
struct Naming {
    QString other;
    int owner = 0, slot = 0;
};

// A null text is never free.
bool isFree(const QString& other) { return !other.isNull() && sameText(other, SlotMarkers::kFree); }

} // namespace

// Leaves m_slots at 0, so empty() is true, when the shape is missing or has no days or periods, or
// when the class table yields no usable cell.
RepairModel::RepairModel(JetDb& db) {
    const std::optional<SchoolShape> shape = SchoolShape::read(db);
    if (!shape || shape->days() <= 0 || shape->periodsPerDay() <= 0)
        return;
    Names classes(m_classNames), teachers(m_teacherNames), courses(m_courseNames);
    // For example, 5 days of 8 periods give 40 slots.
    const int days = shape->days(), periods = shape->periodsPerDay(), weekSlots = days * periods;

    // Both weeks, cell by cell; a cell's first row by rowid is the one the writes address.
    // `named` collects every row's other name with its owner and slot.
    const auto readWeeks = [&](const QString& sql, Names& owners, std::vector<Naming>* named) {
        std::vector<std::vector<Row>> weeks;
        const Recordset rs = db.query(sql);
        for (const QVariantList& r : rs.rows()) {
            // Columns by position: 0 rowid, 1 owner name, 2 and 3 the day and period, 4 the other
            // name, 5 course, 6 lock.
            const QVariant xq = r.value(2), jc = r.value(3);
            if (r.value(1).isNull() || xq.isNull() || jc.isNull())
                continue;
            const int d = xq.toInt(), p = jc.toInt();
            if (d < 1 || d > days || p < 1 || p > periods || xq.toDouble() != d || jc.toDouble() != p)
                continue;
            const int owner = owners.id(r.value(1).toString());
            // Owners get ids in first-met order, so a new id grows the weeks with blank weeks up
            // to it.
            if (owner >= int(weeks.size()))
                weeks.resize(size_t(owner) + 1, std::vector<Row>(size_t(weekSlots)));
            // Zero-based slot: with 8 periods, day 2 period 3 gives (2-1)*8+3-1 = 10.
            const int slot = (d - 1) * periods + p - 1;
            if (named)
                named->push_back({r.value(4).toString(), owner, slot});
            Row& cell = weeks[size_t(owner)][size_t(slot)];
            // Only the first row, which is the lowest rowid because the query orders by rowid,
            // fills the cell; later rows only raise the count.
            if (cell.rows++ == 0)
                cell = {r.value(0).toLongLong(), r.value(4).toString(), r.value(5).toString(), r.value(6).toInt() != 0, 1};
        }
        return weeks;
    };
    // Receives every class row, duplicates included, so any row naming a teacher marks him busy.
    std::vector<Naming> classTeachers;
    const std::vector<std::vector<Row>> classWeeks = readWeeks(
        QStringLiteral("select rowid, bjm, xq, jc, jsm, kcm, zt from bjkb order by rowid"), classes, &classTeachers);
    const std::vector<std::vector<Row>> teacherWeeks = readWeeks(
        QStringLiteral("select rowid, jsm, xq, jc, bjm, kcm, zt from jskb order by rowid"), teachers, nullptr);
    // Without class cells there is nothing to place; an empty teacher table alone does not stop
    // the model.
    if (classWeeks.empty())
        return;
    m_days = days;
    m_periods = periods;
    m_slots = weekSlots;

    // Every per-cell array below uses the index owner * weekSlots + slot.
    const size_t classCells = classWeeks.size() * size_t(weekSlots), teacherCells = teacherWeeks.size() * size_t(weekSlots);
    // Cells start fixed; only the passes below free them or give them a lesson.
    m_classCells.assign(classCells, kFixed);
    m_classRows.assign(classCells, 0);
    m_classFixedCourse.assign(classCells, -1);
    m_teacherCells.assign(teacherCells, kFixed);
    m_teacherRows.assign(teacherCells, 0);
    m_teacherFixedClass.assign(teacherCells, kNoClass);
    // Marks teacher cells a mirrored class lesson takes, so the teacher pass leaves them alone.
    std::vector<char> mirrored(teacherCells, 0);
    // A teacher the class table names at a slot is busy there, whatever his own row says.
    std::vector<int> classNaming(teacherCells, kNoClass);
    // The free marker and the empty-lesson teacher name nobody; names of teachers with no week of
    // their own are skipped.
    for (const Naming& n : classTeachers) {
        if (n.other.isNull() || isFree(n.other) || sameText(n.other, SlotMarkers::kEmptyLessonTeacher))
            continue;
        const int t = teachers.find(n.other);
        if (t >= 0 && t < int(teacherWeeks.size()))
            classNaming[size_t(t * weekSlots + n.slot)] = n.owner;
    }

    for (int c = 0; c < int(classWeeks.size()); ++c)
        for (int s = 0; s < weekSlots; ++s) {
            const Row& row = classWeeks[size_t(c)][size_t(s)];
            const size_t at = size_t(c * weekSlots + s);
            // A cell without rows keeps rowid 0 and stays fixed.
            m_classRows[at] = row.rowid;
            if (row.rows == 0)
                continue;
            // Free only when a single unlocked row reads free; a duplicated or locked free cell
            // stays fixed.
            if (row.rows == 1 && !row.locked && isFree(row.other)) {
                m_classCells[at] = kFree;
                continue;
            }
            if (row.other.isNull() || isFree(row.other))
                continue; // a locked free cell: nothing may go there
            // A lesson moves only when its teacher's cell mirrors it.
            const int t = teachers.find(row.other);
            const Row* mirror = t >= 0 && t < int(teacherWeeks.size()) ? &teacherWeeks[size_t(t)][size_t(s)] : nullptr;
            // Movable only with exactly one row on each side, the teacher's row naming this class
            // with the same course, and a real teacher.
            const bool mirrors = row.rows == 1 && mirror && mirror->rows == 1 && sameText(mirror->other, m_classNames[size_t(c)])
                                 && sameText(mirror->kcm, row.kcm) && !sameText(row.other, SlotMarkers::kEmptyLessonTeacher);
            if (!mirrors) {
                // The fixed cell keeps its course id so that excludedOnDay still counts it.
                m_classFixedCourse[at] = courses.id(row.kcm);
                continue;
            }
            Lesson l;
            l.cls = c;
            l.teacher = t;
            l.course = courses.id(row.kcm);
            l.slot = s;
            // A lock on either side locks the lesson: kempeChain and displace then refuse to move
            // it.
            l.locked = row.locked || mirror->locked;
            // Placed lessons are numbered class by class and then slot by slot, which kindOf's
            // backward search relies on.
            m_classCells[at] = int(m_lessons.size());
            mirrored[size_t(t * weekSlots + s)] = 1;
            // m_courseTexts stays parallel to m_lessons, one stored spelling per lesson.
            m_courseTexts.push_back(row.kcm);
            m_lessons.push_back(l);
        }
    for (int t = 0; t < int(teacherWeeks.size()); ++t)
        for (int s = 0; s < weekSlots; ++s) {
            const Row& row = teacherWeeks[size_t(t)][size_t(s)];
            const size_t at = size_t(t * weekSlots + s);
            m_teacherRows[at] = row.rowid;
            // Mirrored cells receive their lesson index after this loop.
            if (row.rows == 0 || mirrored[at])
                continue;
            // A class naming the teacher here wins over his own row, even a free one: the cell
            // stays fixed but counts towards his daily limits.
            if (classNaming[at] != kNoClass)
                m_teacherFixedClass[at] = classNaming[at];
            else if (row.rows == 1 && !row.locked && isFree(row.other))
                m_teacherCells[at] = kFree;
            else if (!row.other.isNull() && !isFree(row.other)) { // counts towards his daily limits
                const int c = classes.find(row.other);
                // A name that is no known class still counts against limits over all classes, but
                // it never matches a lesson's class.
                m_teacherFixedClass[at] = c >= 0 ? c : kOtherClass;
            }
        }
    // Runs after the teacher pass so that the lesson index replaces kFixed; the pointer difference
    // gives the index.
    for (const Lesson& l : m_lessons)
        m_teacherCells[size_t(l.teacher * weekSlots + l.slot)] = int(&l - m_lessons.data());

    // Lessons still to place, for classes and teachers that have a week.
    const Recordset left = db.query(QStringLiteral("select rowid, bjm, jsm, kcm, kss from rktmp where kss>0 order by rowid"));
    for (const QVariantList& r : left.rows()) {
        const int c = classes.find(r.value(1).toString()), t = teachers.find(r.value(2).toString());
        // Rows whose class or teacher has no week are dropped, so those lessons are never placed.
        if (c < 0 || c >= int(classWeeks.size()) || t < 0 || t >= int(teacherWeeks.size()))
            continue;
        Lesson l;
        l.cls = c;
        l.teacher = t;
        l.course = courses.id(r.value(3).toString());
        l.countRow = r.value(0).toLongLong();
        for (int n = r.value(4).toInt(); n > 0; --n) {
            m_courseTexts.push_back(r.value(3).toString());
            m_lessons.push_back(l);
        }
    }

    // The rules, judged once for each class, teacher and course that occur.
    RuleSnapshot rules(db);
    // Rules are queried only for a kind whose bans are still empty, which means it is new, since
    // weekSlots > 0 fills them.
    for (Lesson& l : m_lessons) {
        l.kind = kindOf(l.cls, l.teacher, l.course);
        Kind& k = m_kinds[size_t(l.kind)];
        if (!k.bans.empty())
            continue;
        const QString& bjm = m_classNames[size_t(l.cls)];
        // The kind is judged with the course spelling of its first lesson.
        const QString& kcm = m_courseTexts[size_t(&l - m_lessons.data())];
        k.bans.resize(size_t(weekSlots));
        for (int s = 0; s < weekSlots; ++s)
            k.bans[size_t(s)] = rules.timeBanned(s / periods + 1, s % periods + 1, bjm, kcm);
        for (const QString& other : rules.exclusionPartners(bjm, kcm))
            k.excludedCourses.push_back(courses.id(other));
        for (const DailyLimit& limit : dailyLimits(rules, m_teacherNames[size_t(l.teacher)], bjm))
            k.limits.push_back({limit.allClasses, limit.lessons});
    }
}

// Looks back from the newest kind and stops at the first kind of another class, because lessons
// arrive class by class; lessons still to place fall back to the full scan.
int RepairModel::kindOf(int cls, int teacher, int course) {
    for (int i = int(m_kinds.size()) - 1; i >= 0; --i) {
        const Kind& k = m_kinds[size_t(i)];
        if (k.cls == cls && k.teacher == teacher && k.course == course)
            return i;
        if (k.cls != cls)
            break; // lessons come class by class, then the ones left
    }
    for (int i = 0; i < int(m_kinds.size()); ++i) {
        const Kind& k = m_kinds[size_t(i)];
        if (k.cls == cls && k.teacher == teacher && k.course == course)
            return i;
    }
    // A new kind starts with empty bans, exclusions and limits, which the constructor fills.
    m_kinds.push_back({cls, teacher, course, {}, {}, {}});
    return int(m_kinds.size()) - 1;
}

// Does not check the target: the caller must know both cells there are free, or it overwrites
// whatever is there.
void RepairModel::put(int id, int slot) {
    Lesson& l = m_lessons[size_t(id)];
    if (l.slot >= 0) {
        classCell(l.cls, l.slot) = kFree;
        teacherCell(l.teacher, l.slot) = kFree;
    }
    l.slot = slot;
    if (slot >= 0) {
        classCell(l.cls, slot) = id;
        teacherCell(l.teacher, slot) = id;
    }
}

// Uses two passes. Freeing every old cell first stops one member's clearing from wiping a cell
// another member just entered. An id not at s1 is sent to s1.
void RepairModel::exchange(const std::vector<int>& ids, int s1, int s2) {
    for (int id : ids) {
        const Lesson& l = m_lessons[size_t(id)];
        classCell(l.cls, l.slot) = kFree;
        teacherCell(l.teacher, l.slot) = kFree;
    }
    for (int id : ids) {
        Lesson& l = m_lessons[size_t(id)];
        l.slot = l.slot == s1 ? s2 : s1;
        classCell(l.cls, l.slot) = id;
        teacherCell(l.teacher, l.slot) = id;
    }
}

// A breadth-first walk: each member looks at its class's and its teacher's cell at the opposite
// slot, and any lesson there joins.
bool RepairModel::kempeChain(int x, int s2, std::vector<int>& chain) {
    const int s1 = m_lessons[size_t(x)].slot;
    m_inChain.resize(m_lessons.size());
    // Clears only the marks the previous chain set, so `chain` must still hold the last result or
    // be empty.
    for (int id : chain)
        m_inChain[size_t(id)] = 0;
    chain.assign(1, x);
    m_inChain[size_t(x)] = 1;
    // A locked x fails at once, leaving the chain as x alone.
    bool ok = !m_lessons[size_t(x)].locked;
    for (size_t i = 0; ok && i < chain.size(); ++i) {
        const Lesson& l = m_lessons[size_t(chain[i])];
        const int other = l.slot == s1 ? s2 : s1;
        for (const int cell : {classCell(l.cls, other), teacherCell(l.teacher, other)}) {
            // Checking cell >= 0 comes first because kFree and kFixed are negative and cannot
            // index m_inChain.
            if (cell == kFree || (cell >= 0 && m_inChain[size_t(cell)]))
                continue;
            if (cell == kFixed || m_lessons[size_t(cell)].locked) {
                ok = false;
                break;
            }
            m_inChain[size_t(cell)] = 1;
            chain.push_back(cell);
        }
    }
    return ok;
}

namespace {
// The course too as the database compares it: a three-way swap asks about
// a lesson by the course its teacher's row spells.
QString heldKey(const QString& bjm, int xq, int jc, const QString& jsm, const QString& kcm) {
    // Each name passes through textKey, so keys compare the way Names compares.
    return QStringList{textKey(bjm), QString::number(xq), QString::number(jc), textKey(jsm), textKey(kcm)}.join(QChar(0x1f));
}
} // namespace

QSet<QString> RepairModel::heldLessons(JetDb& db) {
    QSet<QString> held;
    // Reads every class row whose jsm is not the free marker; values are taken by column position.
    const Recordset rs = db.query(QStringLiteral("select bjm, xq, jc, jsm, kcm from bjkb where jsm<>" ORV_FREE_SLOT_SQL));
    for (const QVariantList& r : rs.rows())
        held.insert(heldKey(r.value(0).toString(), r.value(1).toInt(), r.value(2).toInt(), r.value(3).toString(),
                            r.value(4).toString()));
    return held;
}

bool RepairModel::holds(const QSet<QString>& held, const QString& bjm, int xq, int jc, const QString& jsm,
                        const QString& kcm) {
    return held.contains(heldKey(bjm, xq, jc, jsm, kcm));
}

int RepairModel::movedSince(JetDb& db, const QSet<QString>& held) {
    const QSet<QString> now = heldLessons(db);
    // Counts only keys that vanished; lessons added since then are not counted.
    return int(std::count_if(held.begin(), held.end(), [&](const QString& key) { return !now.contains(key); }));
}

void RepairModel::hold(const QSet<QString>& held) {
    const std::vector<int> standing = standingOf(held);
    for (size_t i = 0; i < m_lessons.size(); ++i)
        if (standing[i] >= 0)
            m_lessons[i].locked = true;
}

std::vector<int> RepairModel::standingOf(const QSet<QString>& held) const {
    std::vector<int> standing(m_lessons.size(), -1);
    for (size_t i = 0; i < m_lessons.size(); ++i) {
        const Lesson& l = m_lessons[i];
        // The slot goes back to a one-based day and period, and the lesson's own stored course
        // spelling is used.
        if (l.slot >= 0 && holds(held, m_classNames[size_t(l.cls)], dayOf(l.slot) + 1, l.slot % m_periods + 1,
                                 m_teacherNames[size_t(l.teacher)], m_courseTexts[i]))
            standing[i] = l.slot;
    }
    return standing;
}

bool RepairModel::excludedOnDay(const Lesson& l) const {
    const std::vector<int>& others = m_kinds[size_t(l.kind)].excludedCourses;
    if (others.empty())
        return false;
    // The first cell of the lesson's day in its class: class 1, 40 slots, 8 periods and slot 10
    // give 40+8 = 48.
    const int first = l.cls * m_slots + dayOf(l.slot) * m_periods;
    for (int q = 0; q < m_periods; ++q) {
        const int cell = first + q;
        // The lesson's own cell is skipped.
        if (cell == l.cls * m_slots + l.slot)
            continue;
        const int other = m_classCells[size_t(cell)];
        // Free cells hold -1 in m_classFixedCourse, so they match no course.
        const int course = other >= 0 ? m_lessons[size_t(other)].course : m_classFixedCourse[size_t(cell)];
        if (course >= 0 && std::find(others.begin(), others.end(), course) != others.end())
            return true;
    }
    return false;
}

bool RepairModel::overDailyLimit(const Lesson& l) const {
    const Kind& k = m_kinds[size_t(l.kind)];
    if (k.limits.empty())
        return false;
    // Counts the teacher's whole day, including the lesson itself.
    const int first = l.teacher * m_slots + dayOf(l.slot) * m_periods;
    int all = 0, inClass = 0;
    for (int q = 0; q < m_periods; ++q) {
        const int id = m_teacherCells[size_t(first + q)];
        const int cls = id >= 0 ? m_lessons[size_t(id)].cls : m_teacherFixedClass[size_t(first + q)];
        // kNoClass cells count nowhere; kOtherClass counts only towards all classes.
        all += cls != kNoClass;
        inClass += cls == l.cls;
    }
    // With a limit of (false, 2) and three lessons of this class that day, inClass is 3 > 2, so
    // the limit is exceeded.
    for (const auto& [allClasses, most] : k.limits)
        if ((allClasses ? all : inClass) > most)
            return true;
    return false;
}

bool RepairModel::breaksRules(int id) const {
    const Lesson& l = m_lessons[size_t(id)];
    // An unplaced lesson never breaks a rule.
    return l.slot >= 0 && (banned(l, l.slot) || excludedOnDay(l) || overDailyLimit(l));
}

// A pair of lessons that exclude each other costs 2, one for each lesson.
int RepairModel::classDayPenalty(int cls, int day) const {
    const int first = cls * m_slots + day * m_periods;
    int penalty = 0;
    for (int p = 0; p < m_periods; ++p) {
        const int id = m_classCells[size_t(first + p)];
        if (id >= 0) {
            const Lesson& l = m_lessons[size_t(id)];
            penalty += banned(l, l.slot) + excludedOnDay(l);
        }
    }
    return penalty;
}

// Every lesson on an over-limit day adds one, so 4 lessons against a limit of 3 add 4, not 1;
// fixed cells add nothing themselves.
int RepairModel::teacherDayPenalty(int teacher, int day) const {
    const int first = teacher * m_slots + day * m_periods;
    int penalty = 0;
    for (int p = 0; p < m_periods; ++p) {
        const int id = m_teacherCells[size_t(first + p)];
        if (id >= 0)
            penalty += overDailyLimit(m_lessons[size_t(id)]);
    }
    return penalty;
}

// Sums every class day and every teacher day.
int RepairModel::totalPenalty() const {
    int penalty = 0;
    for (int d = 0; d < m_days; ++d) {
        for (int c = 0; c < classCount(); ++c)
            penalty += classDayPenalty(c, d);
        for (int t = 0; t < teacherCount(); ++t)
            penalty += teacherDayPenalty(t, d);
    }
    return penalty;
}

// Counts lessons whose slot is negative.
int RepairModel::lessonsLeft() const {
    int n = 0;
    for (const Lesson& l : m_lessons)
        n += l.slot < 0;
    return n;
}

std::vector<int> RepairModel::placement() const {
    std::vector<int> out(m_lessons.size());
    for (size_t i = 0; i < m_lessons.size(); ++i)
        out[i] = m_lessons[i].slot;
    return out;
}

// Takes out every lesson that must move before placing any, so a put cannot free a cell that
// another lesson has just entered; `placement` needs one entry per lesson.
void RepairModel::restore(const std::vector<int>& placement) {
    for (size_t i = 0; i < m_lessons.size(); ++i)
        if (m_lessons[i].slot >= 0 && m_lessons[i].slot != placement[i])
            put(int(i), -1);
    for (size_t i = 0; i < m_lessons.size(); ++i)
        if (m_lessons[i].slot != placement[i])
            put(int(i), placement[i]);
}

// Returns false before opening the transaction when any lesson would be taken out.
bool RepairModel::write(JetDb& db, const std::vector<int>& from, const std::vector<int>& to) const {
    // The cells that change, with who holds them before and after (-1 free).
    struct Change { int before = -1, after = -1; };
    std::unordered_map<int, Change> classChanges, teacherChanges;
    for (size_t i = 0; i < m_lessons.size(); ++i) {
        if (from[i] == to[i])
            continue;
        if (to[i] < 0)
            return false; // a lesson the tables hold placed is never taken out
        const Lesson& l = m_lessons[i];
        if (from[i] >= 0) {
            // A cell can get both a before and an after when one lesson leaves it and another
            // arrives.
            classChanges[l.cls * m_slots + from[i]].before = int(i);
            teacherChanges[l.teacher * m_slots + from[i]].before = int(i);
        }
        classChanges[l.cls * m_slots + to[i]].after = int(i);
        teacherChanges[l.teacher * m_slots + to[i]].after = int(i);
    }
    const QString free = SlotMarkers::kFree;
    // Writes one table's changed cells, each only while it still holds what it held
    // before (a free cell also `stillFree`); `holder` is the column naming the
    // other side, `holderOf` its name for a lesson.
    const auto writeCells = [&](const std::unordered_map<int, Change>& changes, const std::vector<qint64>& rows,
                                QLatin1String table, QLatin1String holder, const auto& holderOf, QLatin1String stillFree) {
        // %2 names the holder column in both the set and the where clause; each update also
        // requires the row to be unlocked (zt null or 0).
        const QString update = QStringLiteral("update %1 set %2=?, kcm=? where rowid=? and %2=? and ").arg(table, holder);
        for (const auto& [cell, change] : changes) {
            const QVariantList set = change.after >= 0
                ? QVariantList{holderOf(m_lessons[size_t(change.after)]), m_courseTexts[size_t(change.after)]}
                : QVariantList{free, SlotMarkers::kBlankCourse};
            const qint64 rowid = rows[size_t(cell)];
            // An occupied cell must still show its old holder and course; a free cell must still
            // read free and meet `stillFree`.
            const int n = change.before >= 0
                ? db.exec(update + QLatin1String("kcm=? and ifnull(zt,0)=0"),
                          set + QVariantList{rowid, holderOf(m_lessons[size_t(change.before)]), m_courseTexts[size_t(change.before)]})
                : db.exec(update + QLatin1String("ifnull(zt,0)=0") + stillFree, set + QVariantList{rowid, free});
            // Any update that touches other than exactly one row returns before tx.commit().
            if (n != 1)
                return false;
        }
        return true;
    };
    // The teacher table first: while the class table still holds what `from`
    // says, no class may name the teacher at a cell his row calls free.
    Transaction tx(db);
    if (!writeCells(teacherChanges, m_teacherRows, QLatin1String("jskb"), QLatin1String("bjm"),
                    [&](const Lesson& l) { return m_classNames[size_t(l.cls)]; },
                    QLatin1String(" and not exists (select 1 from bjkb where bjkb.jsm=jskb.jsm and bjkb.jsm<>" ORV_FREE_SLOT_SQL
                                  " and bjkb.xq=jskb.xq and bjkb.jc=jskb.jc)"))
        || !writeCells(classChanges, m_classRows, QLatin1String("bjkb"), QLatin1String("jsm"),
                       [&](const Lesson& l) { return m_teacherNames[size_t(l.teacher)]; }, QLatin1String("")))
        return false;
    // Each newly placed lesson takes one off its rktmp row, provided the count is still above
    // zero.
    for (size_t i = 0; i < m_lessons.size(); ++i)
        if (from[i] < 0 && to[i] >= 0
            && db.exec(QStringLiteral("update rktmp set kss=kss-1 where rowid=? and kss>0"), {m_lessons[i].countRow}) != 1)
            return false;
    tx.commit();
    return true;
}

} // namespace orv
