/*
 * Maps each request word to its number of fields through one table, checks requests against it and
 * writes them as text. It also builds each request in its word's wire order. formatRequest relies
 * on requestFieldCount, so a word missing from the table can never be sent. The request reader
 * uses the same two lookups to know when a request is whole.
 */
#include "netserver/protocol/JointRequest.h"

namespace orv::net {

namespace {
// Holds a reference to one of the Word strings, not a copy.
struct WordFields {
    const QString& word;
    int fields;
};

const WordFields& entry(int i) {
    // The table is built on the first lookup, so the Word strings it refers to are read only when
    // a lookup runs.
    static const WordFields table[] = {
        {Word::Place, 5},           {Word::Delete, 5},           {Word::Lock, 5},
        {Word::RemainingLessons, 2}, {Word::SchoolShape, 0},      {Word::AllClasses, 1},
        {Word::Swap, 9},            {Word::ClassTimetable, 1},    {Word::SwapCandidates, 5},
        {Word::TeacherGrid, 1},     {Word::ClassGrid, 1},         {Word::TeacherTimetable, 1},
        {Word::TeachersOfClass, 1}, {Word::ClassesOfTeacher, 1},  {Word::Login, 2},
    };
    return table[i];
}
// This must equal the table's number of entries; every loop stops here, and entry() does no bounds
// check.
constexpr int WordCount = 15;

JointRequest make(const QString& word, QStringList fields) { return {word, std::move(fields)}; }
QString num(int n) { return QString::number(n); }
} // namespace

// A linear, exact, case-sensitive search; it gives -1 for anything not in the table, including the
// refusal word.
int requestFieldCount(const QString& word) {
    for (int i = 0; i < WordCount; ++i)
        if (entry(i).word == word)
            return entry(i).fields;
    return -1;
}

int longestRequestWord() {
    int longest = 0;
    for (int i = 0; i < WordCount; ++i)
        longest = std::max(longest, int(entry(i).word.size()));
    return longest;
}

std::optional<QString> formatRequest(const JointRequest& request) {
    // An unknown word yields -1, which no list size equals, so this one test covers both an
    // unknown word and a wrong field count.
    if (requestFieldCount(request.word) != request.fields.size())
        return std::nullopt;
    QString text = request.word + u',';
    for (const QString& field : request.fields) {
        if (field.contains(u','))
            return std::nullopt;
        // Every field, empty ones too, is closed by a comma: login("甲") gives "Cnn,甲,,", where the
        // empty second field shows only as the last comma.
        text += field + u',';
    }
    return text;
}

namespace Request {
JointRequest login(const QString& name) { return make(Word::Login, {name, QString()}); }
JointRequest schoolShape() { return make(Word::SchoolShape, {}); }
JointRequest allClasses() { return make(Word::AllClasses, {QStringLiteral("hqbjm")}); }
JointRequest teachersOfClass(const QString& cls) { return make(Word::TeachersOfClass, {cls}); }
JointRequest classesOfTeacher(const QString& teacher) { return make(Word::ClassesOfTeacher, {teacher}); }
JointRequest remainingLessons(const QString& teacher, const QString& cls) {
    return make(Word::RemainingLessons, {teacher, cls});
}
JointRequest classTimetable(const QString& cls) { return make(Word::ClassTimetable, {cls}); }
JointRequest classGrid(const QString& cls) { return make(Word::ClassGrid, {cls}); }
JointRequest teacherTimetable(const QString& teacher) { return make(Word::TeacherTimetable, {teacher}); }
JointRequest teacherGrid(const QString& teacher) { return make(Word::TeacherGrid, {teacher}); }
JointRequest swapCandidates(const QString& teacher, const QString& cls, const QString& course, int day, int period) {
    return make(Word::SwapCandidates, {teacher, cls, course, num(day), num(period)});
}
JointRequest place(const QString& cls, const QString& teacher, const QString& course, int day, int period) {
    return make(Word::Place, {cls, teacher, course, num(day), num(period)});
}
JointRequest remove(const QString& cls, const QString& course, const QString& teacher, int period, int day) {
    return make(Word::Delete, {cls, course, teacher, num(period), num(day)});
}
JointRequest lock(const QString& cls, const QString& course, const QString& teacher, int period, int day) {
    return make(Word::Lock, {cls, course, teacher, num(period), num(day)});
}
JointRequest swap(const QString& targetTeacher, const QString& targetCourse, const QString& cls,
                  int targetPeriod, int targetDay, int armedPeriod, int armedDay,
                  const QString& armedCourse, const QString& armedTeacher) {
    return make(Word::Swap, {targetTeacher, targetCourse, cls, num(targetPeriod), num(targetDay),
                             num(armedPeriod), num(armedDay), armedCourse, armedTeacher});
}
} // namespace Request

} // namespace orv::net
