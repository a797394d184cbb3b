#include "netserver/RequestDispatcher.h"
#include "core/MarkerNames.h"
#include "core/SchoolShape.h"
#include "netserver/LessonRequests.h"
#include "netserver/ReadRequests.h"
#include "netserver/ServerTexts.h"
#include "netserver/SwapRequests.h"
#include "netserver/protocol/WholeNumber.h"
#include "platform/DbError.h"

namespace orv::RequestDispatcher {

namespace {
using net::JointReply;
using net::JointRequest;
namespace W = net::Word;

// What each field must hold: a name that may be empty, one that may not, or a
// day or period of the school's week.
enum Kind : char { Any = 'a', Name = 'n', Day = 'd', Period = 'p' };

// What a word's request writes into the timetable, and so which file the
// main program refuses the same write by hand on: none; a lesson moved,
// deleted or locked (a name read as a marker, as the timetable windows
// refuse it); a lesson placed from those left to place (a marker name or a
// name no list holds, as a hand placement refuses it, as every run does).
enum class Writes { Nothing, Lessons, Placement };

struct WordKind {
    QString word;
    QString fields;
    Writes writes = Writes::Nothing;
};

const WordKind* kindOf(const QString& word) {
    static const QList<WordKind> table = {
        {W::AllClasses, "a"},
        {W::TeachersOfClass, "n"},
        {W::ClassesOfTeacher, "n"},
        {W::RemainingLessons, "nn"},
        {W::ClassTimetable, "n"},
        {W::ClassGrid, "n"},
        {W::TeacherTimetable, "n"},
        {W::TeacherGrid, "n"},
        {W::SwapCandidates, "nnndp"},
        {W::Place, "aaadp", Writes::Placement},
        {W::Delete, "nnapd", Writes::Lessons},
        {W::Lock, "nnapd", Writes::Lessons},
        {W::Swap, "aanpdpdnn", Writes::Lessons},
        {W::SchoolShape, ""},
    };
    for (const WordKind& k : table)
        if (k.word == word)
            return &k;
    return nullptr;
}

// Why the file takes no write of this kind, in the main program's words for
// the same write by hand: a lesson of a name read as a marker could not be
// told from a free cell, and one placed for a name no list holds would be
// scheduled for nothing listed.
std::optional<QString> fileRefusal(JetDb& db, Writes writes) {
    switch (writes) {
    case Writes::Nothing: return std::nullopt;
    case Writes::Lessons: return MarkerNamesRefusal(db);
    case Writes::Placement: return RunRefusal(db);
    }
    return std::nullopt;
}

// The request's days and periods as numbers (in field order); nothing when a
// field does not hold what its kind asks.
std::optional<QList<int>> checkFields(JetDb& db, const JointRequest& r, const QString& kinds) {
    if (kinds.size() != r.fields.size())
        return std::nullopt;
    QList<int> numbers;
    std::optional<SchoolShape> shape;
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        const QString& field = r.fields[i];
        const QChar kind = kinds[i];
        if (kind == u'n' && field.trimmed().isEmpty())
            return std::nullopt;
        if (kind != u'd' && kind != u'p')
            continue;
        const std::optional<qint16> n = net::parseWholeNumber(field);
        if (!shape)
            shape = ReadRequests::shapeOf(db);
        const int top = kind == u'd' ? shape->days() : shape->periodsPerDay();
        if (!n || *n < 1 || *n > top)
            return std::nullopt;
        numbers << *n;
    }
    return numbers;
}

QString weekPayload(const QList<net::TimetableCell>& cells) { return net::timetablePayload(cells); }

QString payloadOf(JetDb& db, const JointRequest& r, const QList<int>& n, ClientView* view) {
    const QStringList& f = r.fields;
    const QString& w = r.word;
    if (w == W::SchoolShape)
        return ReadRequests::schoolShape(db);
    if (w == W::AllClasses)
        return ReadRequests::allClasses(db);
    if (w == W::TeachersOfClass)
        return ReadRequests::teachersOfClass(db, f[0]);
    if (w == W::ClassesOfTeacher)
        return ReadRequests::classesOfTeacher(db, f[0]);
    if (w == W::RemainingLessons)
        return ReadRequests::remainingLessons(db, f[0], f[1]);
    if (w == W::ClassTimetable || w == W::ClassGrid)
        return weekPayload(ReadRequests::classWeek(db, f[0]));
    if (w == W::TeacherTimetable || w == W::TeacherGrid)
        return weekPayload(ReadRequests::teacherWeek(db, f[0]));
    if (w == W::SwapCandidates)
        return weekPayload(ReadRequests::teacherWeek(db, f[0])) +
               net::swapStatusPayload(SwapRequests::rateTargets(db, {f[1], f[0], f[2], n[1], n[0]}));
    if (w == W::Place)
        return LessonRequests::place(db, f[1], f[0], f[2], n[0], n[1]);
    if (w == W::Delete)
        return LessonRequests::remove(db, f[0], f[2], f[1], n[0], n[1]);
    if (w == W::Lock)
        return LessonRequests::lock(db, f[0], f[2], f[1], n[0], n[1]);
    // qdd: target teacher, target course, class, target period and day, armed period and day, course, teacher.
    return SwapRequests::swap(db, f[2], {f[0], f[1], n[0], n[1]}, {f[8], f[7], n[2], n[3]},
                              view && view->armed ? &*view->armed : nullptr);
}
} // namespace

bool isTeacher(JetDb& db, const QString& name) {
    return !db.query(QStringLiteral("select top 1 jsm from jsgl where jsm=?"), {name}).isEmpty();
}

JointReply serve(JetDb& db, const JointRequest& r, ClientView* view) {
    // The log-in is the connection's own; every other word has its kind.
    const WordKind* kind = r.word == W::Login ? nullptr : kindOf(r.word);
    if (!kind)
        return {W::Refusal, ServerText::NotRecognised};
    try {
        const std::optional<QList<int>> numbers = checkFields(db, r, kind->fields);
        if (!numbers)
            return {W::Refusal, ServerText::BadFields};
        if (auto refusal = fileRefusal(db, kind->writes))
            return {W::Refusal, std::move(*refusal)};
        if (r.word == W::Place)
            if (const auto refusal = LessonRequests::placeRefusal(db, r.fields[1], r.fields[0], r.fields[2]))
                return {W::Refusal, *refusal};
        const QString payload = payloadOf(db, r, *numbers, view);
        // What the client was shown with the ratings it arms a swap by.
        if (view && r.word == W::SwapCandidates)
            view->armed = SwapRequests::viewAtArming(db, {r.fields[1], r.fields[0], r.fields[2], (*numbers)[1], (*numbers)[0]});
        return {r.word, payload};
    } catch (const std::exception&) {
        return {W::Refusal, ServerText::Failed};
    }
}

} // namespace orv::RequestDispatcher
