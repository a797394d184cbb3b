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
// Random tries among the entries within the cap before a pick counts its
// choices exactly: enough that a list with room to spare almost never needs
// the count, few enough that a crowded exam costs little more than the count.
constexpr int kTries = 24;

int uniformBelow(int n, std::mt19937& random) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

// The entries whose count is still within the cap, removable and drawable
// in constant time.
class WithinCap {
public:
    explicit WithinCap(int entries) : m_entries(std::size_t(entries)), m_at(std::size_t(entries)) {
        std::iota(m_entries.begin(), m_entries.end(), 0);
        std::iota(m_at.begin(), m_at.end(), 0);
    }
    const std::vector<int>& entries() const { return m_entries; }
    int any(std::mt19937& random) const { return m_entries[std::size_t(uniformBelow(size(), random))]; }
    int size() const { return int(m_entries.size()); }
    void remove(int entry) {
        const int last = m_entries.back();
        const int at = m_at[std::size_t(entry)];
        m_entries[std::size_t(at)] = last;
        m_at[std::size_t(last)] = at;
        m_entries.pop_back();
    }

private:
    std::vector<int> m_entries;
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

AssignmentResult assignAtRandom(InvigilationPlan& plan, std::mt19937& random, const RoomDone& roomDone) {
    AssignmentResult result;
    plan.setCols(plan.examCount > 0 ? plan.examCount + 1 : 2);
    plan.resetMarks();
    QVector<Invigilator>& list = plan.list();
    for (Invigilator& e : list)
        e.count = 0;
    const int lastRoom = std::min(plan.roomCount + 2, plan.rows() - 1);
    const int lastExam = std::min(plan.examCount, plan.cols() - 1);
    result.noRooms = lastRoom < InvigilationPlan::kFirstRoomRow;
    result.noExams = lastExam < 1;
    if (result.noRooms || result.noExams)
        return result;
    if (list.isEmpty()) {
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

    WithinCap within(int(list.size()));
    std::vector<int> everyEntry(std::size_t(list.size()));
    std::iota(everyEntry.begin(), everyEntry.end(), 0);
    // Uniform among the entries within the cap whose name no room cell of
    // the exam holds; else among those this run has not put into the exam;
    // else among every entry it has not put there. The cells of later rooms,
    // and the target cell itself, still hold their earlier texts.
    const auto pick = [&](ExamNames x) {
        const auto fresh = [&](int e) { return !x.drawn[idOf[std::size_t(e)]] && x.standing[idOf[std::size_t(e)]] == 0; };
        const auto free = [&](int e) { return !x.drawn[idOf[std::size_t(e)]]; };
        for (int t = 0; t < kTries && within.size() > 0; ++t)
            if (const int e = within.any(random); fresh(e))
                return e;
        if (const int n = countOf(within.entries(), fresh); n > 0)
            return drawOf(within.entries(), n, fresh, random);
        if (const int n = countOf(within.entries(), free); n > 0)
            return drawOf(within.entries(), n, free, random);
        if (const int n = countOf(everyEntry, free); n > 0)
            return drawOf(everyEntry, n, free, random);
        return -1;
    };

    const int rooms = lastRoom - InvigilationPlan::kFirstRoomRow + 1;
    for (int r = InvigilationPlan::kFirstRoomRow; r <= lastRoom; ++r) {
        for (int c = 1; c <= lastExam; ++c) {
            const ExamNames x = exam(c);
            const int e = pick(x);
            if (const int old = idOfText(plan.text(r, c)); old >= 0)
                --x.standing[old];
            if (e < 0) {
                ++result.emptyCells;
                plan.setText(r, c, QString());
                continue;
            }
            Invigilator& chosen = list[e];
            if (++chosen.count == cap + 1)
                within.remove(e);
            const int id = idOf[std::size_t(e)];
            x.drawn[id] = 1;
            ++x.standing[id];
            plan.setText(r, c, chosen.name);
        }
        if (roomDone)
            roomDone(r - InvigilationPlan::kFirstRoomRow + 1, rooms);
    }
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
