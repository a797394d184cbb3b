#pragma once
#include "platform/JetDb.h"
#include <QSet>
#include <QString>
#include <vector>

namespace orv {

// Both timetables, the lessons still to place and the rules, read into plain
// arrays for the repair search: a week is days × periods cells, a cell holds
// a lesson, is free, or is fixed (a locked row, an empty lesson, a cell the
// tables do not mirror); a row without a lock value is unlocked, as the
// timetable windows show it. A teacher is busy at a cell when either table says
// so: his free row does not free him where a class lesson names him. Rules
// are judged as the rule check judges them.
class RepairModel {
public:
    static constexpr int kFree = -1;
    static constexpr int kFixed = -2;

    struct Lesson {
        int cls = 0, teacher = 0, course = 0;
        int kind = 0;     // index of its (class, teacher, course)
        int slot = -1;    // -1: not placed
        bool locked = false;
        qint64 countRow = 0; // `rktmp` row it is counted on while not placed
    };

    // Reads the timetables of the school; empty() when there is nothing to
    // work on (no school settings or no timetable).
    explicit RepairModel(JetDb& db);
    bool empty() const { return m_slots == 0; }

    int days() const { return m_days; }
    int periods() const { return m_periods; }
    int slotCount() const { return m_slots; }
    int dayOf(int slot) const { return slot / m_periods; }
    int classCount() const { return int(m_classNames.size()); }
    int teacherCount() const { return int(m_teacherNames.size()); }
    const QString& teacherName(int teacher) const { return m_teacherNames[size_t(teacher)]; }

    std::vector<Lesson>& lessons() { return m_lessons; }
    const std::vector<Lesson>& lessons() const { return m_lessons; }
    int& classCell(int cls, int slot) { return m_classCells[size_t(cls * m_slots + slot)]; }
    int& teacherCell(int teacher, int slot) { return m_teacherCells[size_t(teacher * m_slots + slot)]; }

    // Moves lesson `id` to `slot` (-1 takes it out); the cells must allow it.
    void put(int id, int slot);
    // Lessons standing at s1 or s2 change to the other slot (a Kempe chain's move).
    void exchange(const std::vector<int>& ids, int s1, int s2);
    // The Kempe chain that takes lesson x from its slot to s2, into `chain`:
    // every lesson at either slot linked to it through a class or a teacher
    // (x alone when its class and teacher are free at s2; two lessons of one
    // class exchanging places when their teachers are free at each other's).
    // False when it meets a fixed cell or a locked lesson.
    bool kempeChain(int x, int s2, std::vector<int>& chain);
    // Holds in place every lesson that still stands where heldLessons() read
    // it: it moves no more than a locked one.
    void hold(const QSet<QString>& held);
    // By lesson: its slot where it still stands where heldLessons() read it, else -1.
    std::vector<int> standingOf(const QSet<QString>& held) const;
    // The lessons the class timetable holds now, as hold() knows them.
    static QSet<QString> heldLessons(JetDb& db);
    // Whether `held` names the lesson of this class cell.
    static bool holds(const QSet<QString>& held, const QString& bjm, int xq, int jc, const QString& jsm, const QString& kcm);
    // How many lessons of `held` the class timetable no longer holds where they stood.
    static int movedSince(JetDb& db, const QSet<QString>& held);
    // Puts every lesson where `placement` says.
    void restore(const std::vector<int>& placement);

    // What breaks the rules: one for each lesson at a banned cell, each lesson
    // whose course meets an excluded course that day, and each lesson beyond
    // a teacher's daily limit. 0 exactly when the rule check accepts every
    // lesson where it stands.
    int classDayPenalty(int cls, int day) const;
    int teacherDayPenalty(int teacher, int day) const;
    int totalPenalty() const;
    int lessonsLeft() const;
    // Whether the rule check refuses the placed lesson where it stands.
    bool breaksRules(int id) const;
    bool banned(const Lesson& l, int slot) const { return m_kinds[size_t(l.kind)].bans[size_t(slot)]; }

    // A copy of where every lesson stands.
    std::vector<int> placement() const;

    // Writes the placement `to` over `from` (which the tables hold now) in
    // one transaction: each changed cell is re-tested to hold what `from`
    // says (a teacher's free cell also that no class names him there), each
    // lesson placed comes off its `rktmp` count. False, with
    // nothing written, when a row changed meanwhile.
    bool write(JetDb& db, const std::vector<int>& from, const std::vector<int>& to) const;

private:
    struct Kind {
        int cls, teacher, course;
        std::vector<char> bans;               // by slot
        std::vector<int> excludedCourses;     // courses it may not share a day with
        std::vector<std::pair<bool, int>> limits; // (counted in all classes, at most)
    };
    int kindOf(int cls, int teacher, int course);
    bool excludedOnDay(const Lesson& l) const;
    bool overDailyLimit(const Lesson& l) const;

    int m_days = 0, m_periods = 0, m_slots = 0;
    std::vector<QString> m_classNames, m_teacherNames, m_courseNames;
    std::vector<Kind> m_kinds;
    std::vector<Lesson> m_lessons;
    std::vector<int> m_classCells, m_teacherCells;
    std::vector<qint64> m_classRows, m_teacherRows; // rowid of each cell
    // What fixed cells hold that the rules count: a class cell's course, a
    // teacher cell's class (kOtherClass: a name that is no class's).
    static constexpr int kNoClass = -1;
    static constexpr int kOtherClass = -2;
    std::vector<int> m_classFixedCourse, m_teacherFixedClass;
    std::vector<QString> m_courseTexts;             // each lesson's course as stored
    std::vector<char> m_inChain;                    // kempeChain's marks, by lesson
};

} // namespace orv
