#include "invigilation/RandomAssignment.h"
#include "invigilation/InvigilationPlan.h"
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <numeric>
#include <vector>

namespace orv {
namespace {

constexpr int kSingleWidth = 980;
constexpr int kDoubleWidth = 1400;
// Random tries among the entries of one count before a pick counts its
// choices exactly: enough that a group with room to spare almost never needs
// the count, few enough that a crowded exam costs little more than the count.
constexpr int kTries = 24;

int uniformBelow(int n, std::mt19937& random) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

// The entries grouped by their count, each group removable and drawable in
// constant time, so a pick looks at the entries with the fewest exams first.
class ByCount {
public:
    // Only the entries `drawable` holds are ever drawn.
    explicit ByCount(const std::vector<int>& drawable)
        : m_groups{drawable}, m_level(std::size_t(drawable.empty() ? 0 : drawable.back() + 1)),
          m_at(m_level.size()) {
        for (std::size_t i = 0; i < drawable.size(); ++i)
            m_at[std::size_t(drawable[i])] = int(i);
    }
    int levels() const { return int(m_groups.size()); }
    const std::vector<int>& at(int level) const { return m_groups[std::size_t(level)]; }
    int any(int level, std::mt19937& random) const {
        const std::vector<int>& g = at(level);
        return g[std::size_t(uniformBelow(int(g.size()), random))];
    }
    void raise(int entry) {
        std::vector<int>& from = m_groups[std::size_t(m_level[std::size_t(entry)])];
        const int last = from.back();
        const int at = m_at[std::size_t(entry)];
        from[std::size_t(at)] = last;
        m_at[std::size_t(last)] = at;
        from.pop_back();
        const std::size_t level = std::size_t(++m_level[std::size_t(entry)]);
        if (level == m_groups.size())
            m_groups.emplace_back();
        m_at[std::size_t(entry)] = int(m_groups[level].size());
        m_groups[level].push_back(entry);
    }

private:
    std::vector<std::vector<int>> m_groups;
    std::vector<int> m_level;
    std::vector<int> m_at;
};

// One exam's view of the names: how many of its room cells hold each name
// now, and whether this run put it there. Entries of one name share it.
struct ExamNames {
    int* standing;
    char* drawn;
};

template <class Admits> int countOf(const std::vector<int>& entries, Admits admits) {
    return int(std::count_if(entries.begin(), entries.end(), admits));
}

// A uniform choice among the `count` entries that `admits`.
template <class Admits> int drawOf(const std::vector<int>& entries, int count, Admits admits, std::mt19937& random) {
    int k = uniformBelow(count, random);
    for (int e : entries)
        if (admits(e) && k-- == 0)
            return e;
    return -1;
}

} // namespace

AssignmentResult assignAtRandom(InvigilationPlan& plan, std::mt19937& random, const ExamDone& examDone) {
    AssignmentResult result;
    plan.setCols(plan.examCount > 0 ? plan.examCount + 1 : 2);
    plan.resetMarks();
    QVector<Invigilator>& list = plan.list();
    // The blank entry counts the blank cells: it keeps its count until the run has drawn.
    for (Invigilator& e : list)
        if (!e.name.isEmpty())
            e.count = 0;
    const int lastRoom = std::min(plan.roomCount + 2, plan.rows() - 1);
    const int lastExam = std::min(plan.examCount, plan.cols() - 1);
    result.noRooms = lastRoom < InvigilationPlan::kFirstRoomRow;
    result.noExams = lastExam < 1;
    if (result.noRooms || result.noExams)
        return result;
    // The entry of a blank cell (导入 lists every text a cell holds) names
    // nobody: it is never drawn, and a cell left blank is counted as empty.
    std::vector<int> drawable;
    for (int e = 0; e < list.size(); ++e)
        if (!list[e].name.trimmed().isEmpty())
            drawable.push_back(e);
    if (drawable.empty()) {
        result.emptyList = true;
        return result;
    }
    const int divisor = plan.invigilatorCount > 0 ? plan.invigilatorCount : int(list.size());
    const int cap = plan.roomCount * plan.examCount / divisor;
    for (int c = 1; c <= lastExam; ++c)
        plan.setColWidth(c, plan.doubleSupervision ? kDoubleWidth : kSingleWidth);

    QHash<QString, int> ids;
    std::vector<int> idOf;
    for (const Invigilator& e : list) {
        auto it = ids.constFind(e.name);
        if (it == ids.constEnd())
            it = ids.insert(e.name, int(ids.size()));
        idOf.push_back(*it);
    }
    const auto idOfText = [&ids](const QString& t) { return ids.value(t, -1); };
    const std::size_t names = std::size_t(ids.size());
    std::vector<int> standing(std::size_t(lastExam + 1) * names);
    std::vector<char> drawn(std::size_t(lastExam + 1) * names);
    const auto exam = [&](int c) { return ExamNames{&standing[std::size_t(c) * names], &drawn[std::size_t(c) * names]}; };
    for (int r = InvigilationPlan::kFirstRoomRow; r <= lastRoom; ++r)
        for (int c = 1; c <= lastExam; ++c)
            if (const int id = idOfText(plan.text(r, c)); id >= 0)
                ++exam(c).standing[id];

    ByCount byCount(drawable);
    // The entries with the fewest exams first, which spreads the exams
    // evenly; within a count, uniform among those whose name no room cell of
    // the exam holds, else among those this run has not put into the exam.
    // The cells of later rooms, and the target cell itself, still hold their
    // earlier texts. Counts up to the cap come first, then the rest.
    const auto pick = [&](ExamNames x) {
        const auto fresh = [&](int e) { return !x.drawn[idOf[std::size_t(e)]] && x.standing[idOf[std::size_t(e)]] == 0; };
        const auto free = [&](int e) { return !x.drawn[idOf[std::size_t(e)]]; };
        const auto drawFrom = [&](int level, const auto& admits) {
            const std::vector<int>& group = byCount.at(level);
            for (int t = 0; t < kTries; ++t)
                if (const int e = byCount.any(level, random); admits(e))
                    return e;
            const int n = countOf(group, admits);
            return n > 0 ? drawOf(group, n, admits, random) : -1;
        };
        for (int level = 0; level < byCount.levels(); ++level) {
            if (byCount.at(level).empty())
                continue;
            if (level <= cap)
                if (const int e = drawFrom(level, fresh); e >= 0)
                    return e;
            if (const int e = drawFrom(level, free); e >= 0)
                return e;
        }
        return -1;
    };

    // Exam by exam, each from the first room to the last: taking the fewest
    // exams first, every exam then draws on a round of the list, so the counts
    // stay one apart whenever the list is at least as long as an exam has rooms.
    for (int c = 1; c <= lastExam; ++c) {
        const ExamNames x = exam(c);
        for (int r = InvigilationPlan::kFirstRoomRow; r <= lastRoom; ++r) {
            const int e = pick(x);
            if (const int old = idOfText(plan.text(r, c)); old >= 0)
                --x.standing[old];
            if (e < 0) {
                ++result.emptyCells;
                plan.setText(r, c, QString());
                continue;
            }
            Invigilator& chosen = list[e];
            ++chosen.count;
            byCount.raise(e);
            const int id = idOf[std::size_t(e)];
            x.drawn[id] = 1;
            ++x.standing[id];
            plan.setText(r, c, chosen.name);
        }
        if (examDone)
            examDone(c, lastExam);
    }
    // The blank entry's count stays what its cells hold.
    for (Invigilator& e : list)
        if (e.name.isEmpty())
            e.count = result.emptyCells;
    return result;
}

QString assignmentMessage(const AssignmentResult& result) {
    if (result.noRooms || result.noExams) {
        QStringList missing;
        if (result.noRooms)
            missing << QStringLiteral("考试考场");
        if (result.noExams)
            missing << QStringLiteral("考试科目");
        const QString what = missing.join(QStringLiteral("和"));
        return QStringLiteral("还没有%1，无法安排监考！请先添加%1。").arg(what);
    }
    if (result.emptyList)
        return QStringLiteral("监考老师名单是空的，无法安排监考！请先添加监考老师。");
    if (result.emptyCells > 0)
        return QStringLiteral("监考老师不够，有%1个场次没有安排监考老师，请添加监考老师或手工安排！")
            .arg(result.emptyCells);
    return QString();
}

} // namespace orv
