#include "scheduling/RuleMender.h"
#include "scheduling/RepairModel.h"
#include <algorithm>
#include <tuple>

namespace orv {

namespace {

// The longest Kempe chain tried: beyond it a mend changes more than a few cells.
constexpr size_t kLongestChain = 4;
// Decisions made again when rows change under the write.
constexpr int kAttempts = 3;

class Mender {
public:
    explicit Mender(RepairModel& m) : m_model(m), m_mark(m.lessons().size(), 0) {
        m_broken.resize(m.lessons().size());
        for (size_t i = 0; i < m_broken.size(); ++i)
            m_broken[i] = m.breaksRules(int(i));
    }

    bool broken(int id) const { return m_broken[size_t(id)]; }
    int brokenCount() const { return int(std::count(m_broken.begin(), m_broken.end(), 1)); }

    // The smallest move that mends and keeps the promise of RuleMender, made; false when none.
    bool mend(int x) {
        RepairModel& m = m_model;
        const int s1 = m.lessons()[size_t(x)].slot;
        using Key = std::tuple<size_t, int, int>; // lessons moved, class cells changed, cell
        Key best{kLongestChain + 1, 0, 0};
        int bestTo = -1;
        for (int s2 = 0; s2 < m.slotCount(); ++s2) {
            if (s2 == s1 || !m.kempeChain(x, s2, m_chain) || m_chain.size() > kLongestChain)
                continue;
            const Key key{m_chain.size(), 2 * classesIn(m_chain), s2};
            if (key < best && mends(s1, s2)) {
                best = key;
                bestTo = s2;
            }
        }
        if (bestTo < 0)
            return false;
        m.kempeChain(x, bestTo, m_chain);
        affected(s1, bestTo);
        m.exchange(m_chain, s1, bestTo);
        for (int id : m_affected)
            m_broken[size_t(id)] = m.breaksRules(id);
        return true;
    }

private:
    int classesIn(const std::vector<int>& chain) const {
        std::vector<int> classes;
        for (int id : chain) {
            const int c = m_model.lessons()[size_t(id)].cls;
            if (std::find(classes.begin(), classes.end(), c) == classes.end())
                classes.push_back(c);
        }
        return int(classes.size());
    }

    // Every lesson whose rules the chain's exchange between s1 and s2 can
    // change: those of its classes and of its teachers on both days.
    void affected(int s1, int s2) {
        RepairModel& m = m_model;
        for (int id : m_affected)
            m_mark[size_t(id)] = 0;
        m_affected.clear();
        const auto add = [&](int id) {
            if (id >= 0 && !m_mark[size_t(id)]) {
                m_mark[size_t(id)] = 1;
                m_affected.push_back(id);
            }
        };
        for (int id : m_chain) {
            const RepairModel::Lesson& l = m.lessons()[size_t(id)];
            for (const int day : {m.dayOf(s1), m.dayOf(s2)})
                for (int p = 0; p < m.periods(); ++p) {
                    add(m.classCell(l.cls, day * m.periods() + p));
                    add(m.teacherCell(l.teacher, day * m.periods() + p));
                }
        }
    }

    // Whether exchanging the chain found last between s1 and s2 leaves no
    // moved lesson breaking a rule, breaks no rule that held, and mends one.
    bool mends(int s1, int s2) {
        RepairModel& m = m_model;
        affected(s1, s2);
        int before = 0;
        for (int id : m_affected)
            before += m_broken[size_t(id)];
        m.exchange(m_chain, s1, s2);
        bool ok = true;
        int after = 0;
        for (int id : m_chain)
            ok = ok && !m.breaksRules(id);
        for (size_t i = 0; ok && i < m_affected.size(); ++i) {
            const int id = m_affected[i];
            const bool breaks = m.breaksRules(id);
            ok = !breaks || m_broken[size_t(id)];
            after += breaks;
        }
        m.exchange(m_chain, s1, s2);
        return ok && after < before;
    }

    RepairModel& m_model;
    std::vector<char> m_broken, m_mark;
    std::vector<int> m_chain, m_affected;
};

} // namespace

RuleMender::RuleMender(JetDb& db, RunProgress& progress) : m_db(db), m_progress(progress) {}

MendOutcome RuleMender::run() {
    MendOutcome outcome;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        RepairModel model(m_db);
        if (model.empty())
            return outcome;
        Mender mender(model);
        outcome.brokenBefore = outcome.brokenAfter = mender.brokenCount();
        std::vector<int> todo;
        for (int i = 0; i < int(model.lessons().size()); ++i)
            if (mender.broken(i) && !model.lessons()[size_t(i)].locked)
                todo.push_back(i);
        const std::vector<int> from = model.placement();
        m_progress.showInner(false);
        m_progress.outer(0, int(todo.size()));
        // Each pass tries every lesson still broken; a move may open the way for another.
        for (bool moved = true; moved && !outcome.stopped;) {
            moved = false;
            for (size_t n = 0; n < todo.size(); ++n) {
                const int x = todo[n];
                if (!mender.broken(x))
                    continue;
                m_progress.status(QStringLiteral("正在对") + model.teacherName(model.lessons()[size_t(x)].teacher)
                                  + QStringLiteral("不符合条件的课进行自动优化……"));
                m_progress.outer(int(n + 1), int(todo.size()));
                m_progress.yieldNow();
                if (m_progress.stopRequested()) {
                    outcome.stopped = true;
                    break;
                }
                moved = mender.mend(x) || moved;
            }
        }
        const std::vector<int> to = model.placement();
        outcome.moved = 0;
        for (size_t i = 0; i < to.size(); ++i)
            outcome.moved += from[i] != to[i];
        if (outcome.moved == 0)
            return outcome;
        if (model.write(m_db, from, to)) {
            outcome.brokenAfter = mender.brokenCount();
            return outcome;
        }
        outcome.moved = 0; // a row changed meanwhile: decide again
        if (outcome.stopped)
            return outcome;
    }
    return outcome;
}

} // namespace orv
