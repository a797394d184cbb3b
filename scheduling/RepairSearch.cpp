#include "scheduling/RepairSearch.h"
#include "scheduling/RepairModel.h"
#include <QElapsedTimer>
#include <algorithm>
#include <climits>
#include <memory>
#include <random>
#include <unordered_map>

namespace orv {

namespace {

// A lesson left outweighs any number of broken rules.
constexpr long long kLeftWeight = 1LL << 24;
// How many lessons one placement may displace in turn.
constexpr int kEjectionDepth = 4;

// The classes and teachers, by day, whose rule penalty a move can change.
class Groups {
public:
    void clear() { m_classes.clear(); m_teachers.clear(); }
    void add(const RepairModel::Lesson& l, int day) {
        addOnce(m_classes, {l.cls, day});
        addOnce(m_teachers, {l.teacher, day});
    }
    int penalty(const RepairModel& m) const {
        int sum = 0;
        for (const auto& [c, d] : m_classes)
            sum += m.classDayPenalty(c, d);
        for (const auto& [t, d] : m_teachers)
            sum += m.teacherDayPenalty(t, d);
        return sum;
    }

private:
    using Group = std::pair<int, int>;
    static void addOnce(std::vector<Group>& groups, Group g) {
        if (std::find(groups.begin(), groups.end(), g) == groups.end())
            groups.push_back(g);
    }
    std::vector<Group> m_classes, m_teachers;
};

class Engine {
public:
    Engine(JetDb& db, RunProgress& progress, const RepairBounds& bounds, const QSet<QString>* held,
           const QSet<QString>* guarded)
        : m_db(db), m_progress(progress), m_held(held), m_guarded(guarded), m_random(bounds.seed) {
        load();
        m_outcome.leftBefore = m_left;
        m_outcome.penaltyBefore = m_penalty;
        m_leftToBeat = m_left;
        const long long lessons = m_model ? (long long)m_model->lessons().size() : 0;
        m_maxSteps = bounds.steps > 0 ? bounds.steps : 400 * std::max(lessons, 100LL);
        m_maxMs = bounds.milliseconds > 0 ? bounds.milliseconds : 1500 + 20 * (m_model ? m_model->classCount() : 0);
        m_maxStalled = bounds.stalledSteps > 0 ? bounds.stalledSteps : 2000;
    }

    RepairOutcome run() {
        if (!m_model || (m_left == 0 && m_penalty == 0)) {
            m_outcome.leftAfter = m_left;
            m_outcome.penaltyAfter = m_penalty;
            return m_outcome;
        }
        m_outcome.ran = true;
        m_clock.start();
        m_progress.status(kRepairText);
        m_progress.showInner(false);
        m_progress.outer(0, m_maxMs);
        const bool goOn = placeEveryLeft();
        while (goOn && m_model && (m_left > 0 || m_penalty > 0) && m_step < m_maxSteps && m_step - m_bestStep < m_maxStalled
               && m_clock.elapsed() < m_maxMs) {
            if (m_progress.yieldDue() && !yield())
                break;
            ++m_step;
            // Where guarded lessons stand, only placements move them: a walk
            // of rule repairs between them would drift the whole timetable.
            if (m_left > 0 && (m_penalty == 0 || m_step % 4 == 0 || m_guarded))
                placeOneLeft();
            else if (!repairOne() && m_left == 0)
                break; // only locked lessons break rules: nothing can mend them
            keepIfBest();
        }
        if (m_model && !m_outcome.stopped)
            descend();
        if (m_model)
            returnHome();
        commitBest();
        m_outcome.steps = m_step;
        m_outcome.leftAfter = m_writtenLeft;
        m_outcome.penaltyAfter = m_writtenPenalty;
        return m_outcome;
    }

private:
    RepairModel& model() { return *m_model; }
    long long cost() const { return m_left * kLeftWeight + m_penalty; }

    void load() {
        m_model = std::make_unique<RepairModel>(m_db);
        if (m_model->empty()) {
            m_model.reset();
            return;
        }
        m_left = m_model->lessonsLeft();
        m_penalty = m_model->totalPenalty();
        m_home = m_written = m_best = m_model->placement();
        m_writtenLeft = m_left;
        m_writtenPenalty = m_penalty;
        m_bestCost = cost();
        m_tabu.assign(m_model->lessons().size() * size_t(m_model->slotCount()), 0);
        m_chain.clear();
        if (m_held)
            m_model->hold(*m_held);
        m_guardedAt.clear();
        if (m_guarded)
            m_guardedAt = m_model->standingOf(*m_guarded);
        m_displacedUntil.clear();
        m_nextLeft = 0;
        m_bestStep = m_step;
    }

    // Writes the best timetable found when it is better than what the tables
    // hold, or as good with lessons gone home (returnHome).
    void commitBest() {
        if (!m_model || m_best == m_written || m_bestCost > m_writtenLeft * kLeftWeight + m_writtenPenalty)
            return;
        if (!m_model->write(m_db, m_written, m_best)) {
            load(); // a row changed meanwhile: start again from the tables as they are
            return;
        }
        m_written = m_best;
        m_writtenLeft = int(m_bestCost / kLeftWeight);
        m_writtenPenalty = int(m_bestCost % kLeftWeight);
    }

    // False when the search is to stop.
    bool yield() {
        commitBest();
        if (!m_model)
            return false;
        m_progress.outer(int(std::min<qint64>(m_clock.elapsed(), m_maxMs)), m_maxMs);
        const QString before = m_db.changeMark();
        m_progress.yieldNow();
        if (m_progress.stopRequested()) {
            m_outcome.stopped = true;
            return false;
        }
        if (m_db.changeMark() != before) {
            load();
            if (!m_model)
                return false;
        }
        return true;
    }

    // A new best counts only when every lesson the tables hold placed is still placed.
    // Where guarded lessons may move, it must also place more than the
    // search found placed: mending a rule alone moves none of them.
    void keepIfBest() {
        if (cost() >= m_bestCost || (m_guarded && m_left >= m_leftToBeat))
            return;
        const std::vector<RepairModel::Lesson>& lessons = model().lessons();
        for (size_t i = 0; i < lessons.size(); ++i)
            if (m_written[i] >= 0 && lessons[i].slot < 0)
                return;
        // A guarded lesson moves only where its rules hold.
        for (size_t i = 0; i < m_guardedAt.size(); ++i)
            if (m_guardedAt[i] >= 0 && lessons[i].slot != m_guardedAt[i] && model().breaksRules(int(i)))
                return;
        m_best = model().placement();
        m_bestCost = cost();
        m_bestStep = m_step;
    }

    bool chain(int x, int s2) { return model().kempeChain(x, s2, m_chain); }

    void chainGroups(int s1, int s2) {
        m_groups.clear();
        for (int id : m_chain) {
            m_groups.add(model().lessons()[size_t(id)], model().dayOf(s1));
            m_groups.add(model().lessons()[size_t(id)], model().dayOf(s2));
        }
    }

    // The change of penalty when the chain found last is exchanged between
    // s1 and s2 and, when `x` is given, x then goes to slot `at`.
    int delta(int s1, int s2, int x = -1, int at = -1) {
        RepairModel& m = model();
        chainGroups(s1, s2);
        if (x >= 0)
            m_groups.add(m.lessons()[size_t(x)], m.dayOf(at));
        const int before = m_groups.penalty(m);
        m.exchange(m_chain, s1, s2);
        if (x >= 0)
            m.put(x, at);
        const int after = m_groups.penalty(m);
        if (x >= 0)
            m.put(x, -1);
        m.exchange(m_chain, s1, s2);
        return after - before;
    }

    int placeDelta(int x, int at) {
        RepairModel& m = model();
        m_groups.clear();
        m_groups.add(m.lessons()[size_t(x)], m.dayOf(at));
        const int before = m_groups.penalty(m);
        m.put(x, at);
        const int after = m_groups.penalty(m);
        m.put(x, -1);
        return after - before;
    }

    // Of equal candidates, each is kept with equal chance (seeded).
    bool better(int d, int& bestDelta, int& ties) {
        if (d < bestDelta) {
            bestDelta = d;
            ties = 1;
            return true;
        }
        return d == bestDelta && std::uniform_int_distribution<int>(0, ties++)(m_random) == 0;
    }

    // False when the search is to stop.
    bool placeEveryLeft() {
        for (size_t i = 0; i < model().lessons().size(); ++i) {
            if (model().lessons()[i].slot >= 0)
                continue;
            place(int(i), 0);
            keepIfBest();
            if (m_progress.yieldDue()) {
                const size_t lessons = model().lessons().size();
                if (!yield())
                    return false;
                if (model().lessons().size() != lessons)
                    return true; // read afresh: the main loop places what is left
            }
        }
        return true;
    }

    void placeOneLeft() {
        const std::vector<RepairModel::Lesson>& lessons = model().lessons();
        for (size_t n = 0; n < lessons.size(); ++n) {
            const size_t i = (m_nextLeft + n) % lessons.size();
            if (lessons[i].slot < 0) {
                m_nextLeft = i + 1;
                place(int(i), 0);
                return;
            }
        }
    }

    // Places left lesson x where its class is free: directly, or after the
    // Kempe chain that frees its teacher there; failing both, by displacing
    // a lesson, which is placed in turn. True when x stands.
    bool place(int x, int depth) {
        RepairModel& m = model();
        const RepairModel::Lesson l = m.lessons()[size_t(x)];
        const int weekSlots = m.slotCount();
        int bestDelta = INT_MAX, ties = 0, bestAt = -1, bestFrom = -1, bestTo = -1;
        for (int a = 0; a < weekSlots; ++a) {
            if (m.classCell(l.cls, a) != RepairModel::kFree)
                continue;
            const int busy = m.teacherCell(l.teacher, a);
            if (busy == RepairModel::kFree) {
                if (better(placeDelta(x, a), bestDelta, ties))
                    bestAt = a, bestFrom = bestTo = -1;
                continue;
            }
            if (busy < 0)
                continue;
            for (int b = 0; b < weekSlots; ++b) {
                if (b == a || m.teacherCell(l.teacher, b) != RepairModel::kFree || !chain(busy, b))
                    continue;
                m.exchange(m_chain, a, b);
                const bool frees = m.classCell(l.cls, a) == RepairModel::kFree
                                   && m.teacherCell(l.teacher, a) == RepairModel::kFree;
                m.exchange(m_chain, a, b);
                if (frees && better(delta(a, b, x, a), bestDelta, ties))
                    bestAt = a, bestFrom = busy, bestTo = b;
            }
        }
        if (bestAt >= 0) {
            if (bestFrom >= 0) {
                chain(bestFrom, bestTo);
                const int d = delta(bestAt, bestTo);
                m.exchange(m_chain, bestAt, bestTo);
                m_penalty += d;
            }
            m_penalty += placeDelta(x, bestAt);
            m.put(x, bestAt);
            --m_left;
            return true;
        }
        return depth < kEjectionDepth && displace(x, depth);
    }

    // The penalty change when left lesson x takes slot a from lesson `out`,
    // which leaves the timetable; kept when `keep`, else undone.
    int takeSlot(int x, int out, int a, bool keep) {
        RepairModel& m = model();
        m_groups.clear();
        m_groups.add(m.lessons()[size_t(x)], m.dayOf(a));
        m_groups.add(m.lessons()[size_t(out)], m.dayOf(a));
        const int before = m_groups.penalty(m);
        m.put(out, -1);
        m.put(x, a);
        const int d = m_groups.penalty(m) - before;
        if (!keep) {
            m.put(x, -1);
            m.put(out, a);
        }
        return d;
    }

    // Puts left lesson x in place of an unlocked lesson of its class (where
    // its teacher is free) or of its teacher (where its class is free); the
    // displaced lesson, not displaced lately, is then placed.
    bool displace(int x, int depth) {
        RepairModel& m = model();
        const RepairModel::Lesson l = m.lessons()[size_t(x)];
        int bestDelta = INT_MAX, ties = 0, bestAt = -1, bestOut = -1;
        for (int a = 0; a < m.slotCount(); ++a) {
            const int inClass = m.classCell(l.cls, a), inTeacher = m.teacherCell(l.teacher, a);
            int out = -1;
            if (inClass >= 0 && (inTeacher == RepairModel::kFree || inTeacher == inClass))
                out = inClass;
            else if (inClass == RepairModel::kFree && inTeacher >= 0)
                out = inTeacher;
            if (out < 0 || m.lessons()[size_t(out)].locked || (m_displacedUntil.count(out) && m_displacedUntil[out] > m_step))
                continue;
            if (better(takeSlot(x, out, a, false), bestDelta, ties))
                bestAt = a, bestOut = out;
        }
        if (bestAt < 0)
            return false;
        m_penalty += takeSlot(x, bestOut, bestAt, true);
        m_displacedUntil[bestOut] = m_step + 20 + long(m_random() % 20);
        place(bestOut, depth + 1); // left as it was when it finds no place: one lesson left either way
        return true;
    }

    // The model and the figures as the best timetable found has them.
    RepairModel& restoreBest() {
        RepairModel& m = model();
        m.restore(m_best);
        m_left = int(m_bestCost / kLeftWeight);
        m_penalty = int(m_bestCost % kLeftWeight);
        return m;
    }

    // The search may end at a bound while a lesson still breaks a rule that
    // one move mends (into a free cell of its class, the shortest chain):
    // from the best timetable, every such lesson takes its best chain that
    // lowers the penalty (of equal ones the shortest, which moves fewest
    // lessons), until none does.
    void descend() {
        RepairModel& m = restoreBest();
        for (bool moved = true; moved;) {
            moved = false;
            for (int x = 0; x < int(m.lessons().size()); ++x) {
                if (m.lessons()[size_t(x)].locked || !m.breaksRules(x))
                    continue;
                const int s1 = m.lessons()[size_t(x)].slot;
                int bestDelta = 0, bestTo = -1;
                size_t bestLength = 0;
                for (int s2 = 0; s2 < m.slotCount(); ++s2) {
                    if (s2 == s1 || !chain(x, s2))
                        continue;
                    const int d = delta(s1, s2);
                    if (d < bestDelta || (d == bestDelta && bestTo >= 0 && m_chain.size() < bestLength))
                        bestDelta = d, bestTo = s2, bestLength = m_chain.size();
                }
                if (bestTo < 0)
                    continue;
                chain(x, bestTo);
                m.exchange(m_chain, s1, bestTo);
                m_penalty += bestDelta;
                moved = true;
            }
        }
        keepIfBest();
    }

    // The best timetable may have moved lessons on the way that the
    // placements it won do not need. Where guarded lessons stand, they go back
    // where they stood when the search began, in groups: a moved lesson with
    // whatever now stands in its class's or its teacher's cell there, and
    // what stands at their homes in turn (a swap, a cycle of moves, however
    // long the search made it). A group goes home at once when each of its
    // lessons stood somewhere (none is a placement the search won) and no
    // more rules break.
    void returnHome() {
        if (!m_guarded)
            return;
        RepairModel& m = restoreBest();
        std::vector<int> group, from;
        for (bool moved = true; moved;) {
            moved = false;
            for (size_t i = 0; i < m_home.size(); ++i) {
                if (m.lessons()[i].slot == m_home[i] || !homeGroup(int(i), group))
                    continue;
                m_groups.clear();
                from.clear();
                for (int id : group) {
                    const RepairModel::Lesson& l = m.lessons()[size_t(id)];
                    m_groups.add(l, m.dayOf(l.slot));
                    m_groups.add(l, m.dayOf(m_home[size_t(id)]));
                    from.push_back(l.slot);
                }
                const int before = m_groups.penalty(m);
                for (int id : group)
                    m.put(id, -1);
                for (int id : group)
                    m.put(id, m_home[size_t(id)]);
                const int d = m_groups.penalty(m) - before;
                if (d > 0) {
                    for (int id : group)
                        m.put(id, -1);
                    for (size_t n = 0; n < group.size(); ++n)
                        m.put(group[n], from[n]);
                    continue;
                }
                m_penalty += d;
                moved = true;
            }
        }
        if (cost() <= m_bestCost) {
            m_best = m.placement();
            m_bestCost = cost();
        }
    }

    // The lessons that go home with moved lesson x (see returnHome), into
    // `group`; false when one of them stood nowhere, stands home already, or
    // a home cell is fixed.
    bool homeGroup(int x, std::vector<int>& group) {
        RepairModel& m = model();
        group.assign(1, x);
        for (size_t n = 0; n < group.size(); ++n) {
            const RepairModel::Lesson& l = m.lessons()[size_t(group[n])];
            const int home = m_home[size_t(group[n])];
            if (home < 0 || l.slot < 0 || l.slot == home)
                return false;
            for (const int there : {m.classCell(l.cls, home), m.teacherCell(l.teacher, home)}) {
                if (there == RepairModel::kFixed)
                    return false;
                if (there >= 0 && std::find(group.begin(), group.end(), there) == group.end())
                    group.push_back(there);
            }
        }
        return true;
    }

    // One lesson that breaks a rule moves by its best Kempe chain that is not
    // tabu. False when no unlocked lesson breaks a rule.
    bool repairOne() {
        RepairModel& m = model();
        const int count = int(m.lessons().size());
        const int start = std::uniform_int_distribution<int>(0, count - 1)(m_random);
        int x = -1;
        for (int n = 0; n < count && x < 0; ++n) {
            const int i = (start + n) % count;
            if (!m.lessons()[size_t(i)].locked && m.breaksRules(i))
                x = i;
        }
        if (x < 0)
            return false;
        const int s1 = m.lessons()[size_t(x)].slot;
        int bestDelta = INT_MAX, ties = 0, bestTo = -1;
        for (int s2 = 0; s2 < m.slotCount(); ++s2) {
            if (s2 == s1 || !chain(x, s2))
                continue;
            const int d = delta(s1, s2);
            const bool tabu = std::any_of(m_chain.begin(), m_chain.end(), [&](int id) {
                const int other = m.lessons()[size_t(id)].slot == s1 ? s2 : s1;
                return m_tabu[size_t(id) * size_t(m.slotCount()) + size_t(other)] > m_step;
            });
            if (tabu && cost() + d >= m_bestCost)
                continue; // tabu, and no new best
            if (better(d, bestDelta, ties))
                bestTo = s2;
        }
        if (bestTo < 0)
            return true;
        chain(x, bestTo);
        m_penalty += bestDelta;
        for (int id : m_chain)
            m_tabu[size_t(id) * size_t(m.slotCount()) + size_t(m.lessons()[size_t(id)].slot)] =
                m_step + 10 + long(m_random() % 10);
        m.exchange(m_chain, s1, bestTo);
        return true;
    }

    JetDb& m_db;
    RunProgress& m_progress;
    const QSet<QString>* m_held;
    const QSet<QString>* m_guarded;
    std::vector<int> m_guardedAt; // by lesson: where a guarded one stood when read, else -1
    int m_leftToBeat = 0;         // lessons left when the search began
    std::mt19937 m_random;
    std::unique_ptr<RepairModel> m_model;
    RepairOutcome m_outcome;
    long long m_maxSteps = 0;
    long long m_maxStalled = 0;
    int m_maxMs = 0;
    QElapsedTimer m_clock;

    long long m_step = 0;
    long long m_bestStep = 0; // the step that found the best timetable, or read the tables
    int m_left = 0, m_penalty = 0;
    std::vector<int> m_written, m_best; // placements: what the tables hold, the best found
    std::vector<int> m_home;            // where each lesson stood when the tables were read (not what a yield wrote since)
    int m_writtenLeft = 0, m_writtenPenalty = 0;
    long long m_bestCost = 0;
    std::vector<long long> m_tabu; // by lesson and slot: the step until which it may not return there
    std::unordered_map<int, long long> m_displacedUntil;
    size_t m_nextLeft = 0;

    std::vector<int> m_chain;
    Groups m_groups;
};

} // namespace

RepairSearch::RepairSearch(JetDb& db, RunProgress& progress, RepairBounds bounds, const QSet<QString>* held,
                           const QSet<QString>* guarded)
    : m_db(db), m_progress(progress), m_bounds(bounds), m_held(held), m_guarded(guarded) {}

RepairOutcome RepairSearch::run() { return Engine(m_db, m_progress, m_bounds, m_held, m_guarded).run(); }

} // namespace orv
