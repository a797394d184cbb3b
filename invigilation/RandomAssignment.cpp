#include "invigilation/RandomAssignment.h"
#include "invigilation/InvigilationPlan.h"
#include <QHash>
#include <QSet>
#include <QStringList>

namespace orv {
namespace {

constexpr int kSingleWidth = 980;
constexpr int kDoubleWidth = 1400;
constexpr int kTiers = 3;

// Uniform choice within each tier in one pass over the list: the k-th
// admissible entry of a tier replaces the tier's choice with chance 1/k.
struct TierDraw {
    int seen[kTiers] = {};
    int chosen[kTiers] = {-1, -1, -1};

    void offer(int tier, int entry, std::mt19937& random) {
        for (int t = tier; t < kTiers; ++t) {
            ++seen[t];
            if (std::uniform_int_distribution<int>(1, seen[t])(random) == 1)
                chosen[t] = entry;
        }
    }
    int best() const {
        for (int t = 0; t < kTiers; ++t)
            if (chosen[t] >= 0)
                return chosen[t];
        return -1;
    }
};

} // namespace

AssignmentResult assignAtRandom(InvigilationPlan& plan, std::mt19937& random) {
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

    // Per exam: the texts standing in its room cells now, and the names this run put there.
    QVector<QHash<QString, int>> standing(lastExam + 1);
    QVector<QSet<QString>> drawn(lastExam + 1);
    for (int r = InvigilationPlan::kFirstRoomRow; r <= lastRoom; ++r)
        for (int c = 1; c <= lastExam; ++c)
            ++standing[c][plan.text(r, c)];

    for (int r = InvigilationPlan::kFirstRoomRow; r <= lastRoom; ++r)
        for (int c = 1; c <= lastExam; ++c) {
            TierDraw draw;
            for (int i = 0; i < list.size(); ++i) {
                const Invigilator& e = list[i];
                if (drawn[c].contains(e.name))
                    continue;
                const int tier = e.count > cap ? 2 : standing[c].contains(e.name) ? 1 : 0;
                draw.offer(tier, i, random);
            }
            const QString old = plan.text(r, c);
            if (--standing[c][old] == 0)
                standing[c].remove(old);
            const int pick = draw.best();
            QString name;
            if (pick < 0) {
                ++result.emptyCells;
            } else {
                ++list[pick].count;
                name = list[pick].name;
                drawn[c].insert(name);
            }
            plan.setText(r, c, name);
            ++standing[c][name];
            plan.setColWidth(c, plan.doubleSupervision ? kDoubleWidth : kSingleWidth);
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
