#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace orv::net {

// The port the server listens on and the client connects to.
constexpr quint16 JointPort = 1234;

// Request words, compared exactly (letter case counts).
namespace Word {
inline const QString Login = QStringLiteral("Cnn");
inline const QString SchoolShape = QStringLiteral("xxxx");
inline const QString AllClasses = QStringLiteral("bjm");
inline const QString TeachersOfClass = QStringLiteral("jsm");
inline const QString ClassesOfTeacher = QStringLiteral("rkbj");
inline const QString RemainingLessons = QStringLiteral("kcm");
inline const QString ClassTimetable = QStringLiteral("tckcb");
inline const QString ClassGrid = QStringLiteral("glkcb");
inline const QString TeacherTimetable = QStringLiteral("jskcb");
inline const QString TeacherGrid = QStringLiteral("tcgljsb");
inline const QString SwapCandidates = QStringLiteral("gljsb");
inline const QString Place = QStringLiteral("djpk");
inline const QString Delete = QStringLiteral("pdel");
inline const QString Lock = QStringLiteral("psuo");
inline const QString Swap = QStringLiteral("qdd");
// The server's refusal of a request it cannot serve; not a request word.
inline const QString Refusal = QStringLiteral("Err");
} // namespace Word

// A request: its word and its fields in wire order. On the wire the word and
// every field end with ",", so the receiver knows a request is whole once the
// word's number of fields has arrived ("xxxx,", "Cnn,甲,,").
struct JointRequest {
    QString word;
    QStringList fields;
    bool operator==(const JointRequest&) const = default;
};

// Number of fields a request word carries, or -1 for a word that is none.
int requestFieldCount(const QString& word);
// Characters of the longest request word: a sender's first comma comes no later.
int longestRequestWord();

// The wire text of a request; empty when the word is unknown, the field count
// is not the word's, or a field holds a "," (it would end the field early).
std::optional<QString> formatRequest(const JointRequest& request);

// Builders in the field order each word carries on the wire (`djpk` and
// `gljsb` send the day before the period; `pdel`, `psuo` and `qdd` the period
// before the day). Day and period travel as whole decimal numbers.
namespace Request {
JointRequest login(const QString& name);
JointRequest schoolShape();
JointRequest allClasses();
JointRequest teachersOfClass(const QString& cls);
JointRequest classesOfTeacher(const QString& teacher);
JointRequest remainingLessons(const QString& teacher, const QString& cls);
JointRequest classTimetable(const QString& cls);
JointRequest classGrid(const QString& cls);
JointRequest teacherTimetable(const QString& teacher);
JointRequest teacherGrid(const QString& teacher);
JointRequest swapCandidates(const QString& teacher, const QString& cls, const QString& course, int day, int period);
JointRequest place(const QString& cls, const QString& teacher, const QString& course, int day, int period);
JointRequest remove(const QString& cls, const QString& course, const QString& teacher, int period, int day);
JointRequest lock(const QString& cls, const QString& course, const QString& teacher, int period, int day);
// Target slot first (a free target has an empty teacher and course), then the armed lesson.
JointRequest swap(const QString& targetTeacher, const QString& targetCourse, const QString& cls,
                  int targetPeriod, int targetDay, int armedPeriod, int armedDay,
                  const QString& armedCourse, const QString& armedTeacher);
} // namespace Request

} // namespace orv::net
