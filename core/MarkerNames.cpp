#include "core/MarkerNames.h"
#include "core/ErrorReport.h"
#include "core/NameForms.h"
#include "core/Session.h"
#include "core/SlotMarkers.h"
#include "platform/Prompt.h"
#include <QHash>
#include <QSet>
#include <optional>
#include <utility>
#include <vector>

namespace orv {

namespace {

// A table and column holding names of one kind, and the rows of it that
// name one (a timetable's free rows and a class's empty lesson name none).
struct HeldIn {
    const char* table;
    const char* column;
    const char* rows; // an SQL condition, or empty for every row
    const char* shown; // the table as the clerk knows it
};

struct NamedKind {
    const char* list;   // the list's name as its window heads it
    const char* what;   // "教师名"
    bool blursSlots;
    // The list and the assignments first: a name they hold is renamed in the
    // list; then the lessons left to place and the timetable rows naming one.
    std::vector<HeldIn> heldIn;
};

const char* const kLessonsLeft = "待排的课";
const char* const kClassWeeks = "班级课表";
const char* const kTeacherWeeks = "教师课表";

// Rows that name what they are for: lessons left to place, a class's lessons
// (not its free rows nor its empty lessons) and a teacher's (not his free
// rows nor his blocked periods).
#define ORV_WAITING_ROWS "kss>0"
#define ORV_CLASS_LESSON_ROWS ORV_TEACHER_LESSON_SQL("jsm")
#define ORV_TEACHER_LESSON_ROWS "bjm<>" ORV_FREE_SLOT_SQL " and bjm<>''"

const std::vector<NamedKind>& kinds() {
    static const std::vector<NamedKind> all{
        {"班级信息", "班级名", true,
         {{"bjgl", "bjm", "", "班级信息"}, {"rkqk", "bjm", "", "任课信息"},
          {"rktmp", "bjm", ORV_WAITING_ROWS, kLessonsLeft}, {"bjkb", "bjm", ORV_CLASS_LESSON_ROWS, kClassWeeks}}},
        {"教师信息", "教师名", true,
         {{"jsgl", "jsm", "", "教师信息"}, {"rkqk", "jsm", "", "任课信息"},
          {"rktmp", "jsm", ORV_WAITING_ROWS, kLessonsLeft}, {"jskb", "jsm", ORV_TEACHER_LESSON_ROWS, kTeacherWeeks}}},
        {"课程信息", "课程名", false,
         {{"kcgl", "kcm", "", "课程信息"}, {"rkqk", "kcm", "", "任课信息"},
          {"rktmp", "kcm", ORV_WAITING_ROWS, kLessonsLeft}, {"bjkb", "kcm", ORV_CLASS_LESSON_ROWS, kClassWeeks},
          {"jskb", "kcm", ORV_TEACHER_LESSON_ROWS, kTeacherWeeks}}},
    };
    return all;
}

// The list and the assignments come first in every kind's places.
constexpr size_t kRenamedWhere = 2;

} // namespace

std::vector<ListMarkers> MarkerNamesInLists(JetDb& db) {
    std::vector<ListMarkers> out;
    for (const NamedKind& k : kinds()) {
        ListMarkers found{QString::fromUtf8(k.list), {}, {}};
        QStringList names;             // in the order first met
        QHash<QString, QStringList> at; // name -> where it stands
        QHash<QString, bool> renamable; // held by the list or the assignments
        for (size_t i = 0; i < k.heldIn.size(); ++i) {
            const HeldIn& h = k.heldIn[i];
            const QString table = QString::fromLatin1(h.table), column = QString::fromLatin1(h.column);
            if (!db.tableExists(table) || !db.columns(table).contains(column, Qt::CaseInsensitive))
                continue;
            QString sql = QStringLiteral("select distinct %1 from %2 where %1 is not null").arg(column, table);
            if (*h.rows)
                sql += QStringLiteral(" and ") + QString::fromLatin1(h.rows);
            const Recordset rs = db.query(sql);
            for (const QVariantList& r : rs.rows()) {
                const QString name = r.value(0).toString();
                if (!NameForms::isMarker(NameForms::nameForm(name)))
                    continue;
                if (!at.contains(name))
                    names << name;
                QStringList& places = at[name];
                if (!places.contains(QString::fromUtf8(h.shown)))
                    places << QString::fromUtf8(h.shown);
                renamable[name] = renamable.value(name) || i < kRenamedWhere;
            }
        }
        for (const QString& name : std::as_const(names)) {
            const QString refusal = *NameForms::markerRefusal(QString::fromUtf8(k.what), NameForms::nameForm(name));
            // A name only the lessons left to place or the timetables hold
            // names lessons of nothing listed: 修复 takes them off.
            found.lines << (renamable.value(name)
                                ? refusal + QStringLiteral("，请在%1管理中改名。").arg(found.list)
                                : refusal + QStringLiteral("。它只在%1中，%2和任课信息中没有它，请在排后管理中用修复去掉它。")
                                                .arg(at.value(name).join(QStringLiteral("、")), found.list));
            if (k.blursSlots && IsFreeMarker(name) && renamable.value(name))
                found.blurring << found.lines.last();
        }
        if (!found.lines.isEmpty())
            out.push_back(found);
    }
    return out;
}

bool IsFreeMarker(const QString& name) {
    return NameForms::isMarker(name) && name != SlotMarkers::kEmptyLessonCourse;
}

std::optional<QString> MarkerNamesRefusal(JetDb& db) {
    QStringList lines;
    for (const ListMarkers& m : MarkerNamesInLists(db))
        lines << m.lines;
    if (lines.isEmpty())
        return std::nullopt;
    return QStringLiteral("下边的名称是课表中的标记，用这些名称的课与空节次或空课分不清，改名以前不能排课：\n")
           + lines.join(QLatin1Char('\n'));
}

namespace {
// The classes and teachers that rows of the assignments, the lessons left to
// place and, with `weeks`, the timetables name and their list does not hold.
QStringList unlistedNames(JetDb& db, bool weeks) {
    struct Where {
        const char* table;
        const char* rows; // an SQL condition, or empty for every row
        const char* shown;
    };
    struct Kind {
        const char* list;
        const char* listTable;
        const char* column;
        const char* what;
        Where ownWeek, otherWeek; // its own week whole (free rows too), the other's lessons
    };
    static const Kind kinds[] = {
        {"班级信息", "bjgl", "bjm", "班级", {"bjkb", "", kClassWeeks}, {"jskb", ORV_TEACHER_LESSON_ROWS, kTeacherWeeks}},
        {"教师信息", "jsgl", "jsm", "教师", {"jskb", "", kTeacherWeeks}, {"bjkb", ORV_CLASS_LESSON_ROWS, kClassWeeks}}};
    QStringList lines;
    for (const Kind& k : kinds) {
        const QString list = QString::fromLatin1(k.listTable), column = QString::fromLatin1(k.column);
        std::vector<Where> places{{"rkqk", "", "任课信息"}, {"rktmp", ORV_WAITING_ROWS, kLessonsLeft}};
        if (weeks)
            places.insert(places.end(), {k.ownWeek, k.otherWeek});
        QStringList names;
        QHash<QString, QStringList> at;
        for (const Where& w : places) {
            const QString table = QString::fromLatin1(w.table);
            if (!db.tableExists(table) || !db.tableExists(list))
                continue;
            const QString listed = QStringLiteral(" and %1 not in (select %1 from %2 where %1 is not null)").arg(column, list);
            const QString rows = *w.rows ? QStringLiteral(" and ") + QString::fromLatin1(w.rows) : QString();
            const Recordset rs = db.query(
                QStringLiteral("select %1 from %2 where %1 is not null%3%4 group by %1 order by min(rowid)").arg(column, table, listed, rows));
            for (const QVariantList& r : rs.rows()) {
                const QString name = r.value(0).toString();
                // A marker is refused as one; the blank is no name.
                if (NameForms::nameForm(name).isEmpty() || NameForms::isMarker(NameForms::nameForm(name)))
                    continue;
                if (!at.contains(name))
                    names << name;
                at[name] << QString::fromUtf8(w.shown);
            }
        }
        for (const QString& name : std::as_const(names))
            lines << QStringLiteral("%1“%2”在%3中有，%4中没有，请在%4管理中添加，或在排后管理中用修复去掉它的课。")
                         .arg(QString::fromUtf8(k.what), NameForms::shownApart(name), at.value(name).join(QStringLiteral("、")),
                              QString::fromUtf8(k.list));
    }
    return lines;
}

const QString kUnlistedHead = QStringLiteral("下边的名称不在名单中，它们的课不能排：\n");
} // namespace

QStringList UnlistedNamesToPlace(JetDb& db) { return unlistedNames(db, false); }

QString UnlistedNamesText(JetDb& db) {
    const QStringList lines = unlistedNames(db, true);
    return lines.isEmpty() ? QString() : kUnlistedHead + lines.join(QLatin1Char('\n'));
}

std::optional<QString> RunRefusal(JetDb& db) {
    QStringList told;
    if (const auto markers = MarkerNamesRefusal(db))
        told << *markers;
    if (const QStringList unlisted = UnlistedNamesToPlace(db); !unlisted.isEmpty())
        told << kUnlistedHead + unlisted.join(QLatin1Char('\n'));
    if (told.isEmpty())
        return std::nullopt;
    return told.join(QStringLiteral("\n\n"));
}

void RefuseRunOn(JetDb& db) {
    if (auto refusal = RunRefusal(db))
        throw RunRefused(std::move(*refusal));
}

void ShowRunRefusal(const RunRefused& refused) {
    Prompt::message(refused.text, PromptIcon::Information, QStringLiteral("orvane"));
}

bool RunRefusedOverMarkerNames() {
    std::optional<QString> refusal;
    try {
        JetDb db = Session::db();
        refusal = RunRefusal(db);
    } catch (const DbError& e) {
        reportDbError(e.message());
        return true;
    }
    if (!refusal)
        return false;
    ShowRunRefusal(RunRefused(std::move(*refusal)));
    return true;
}

bool HandWriteRefusedOverMarkerNames(JetDb& db) {
    const auto refusal = MarkerNamesRefusal(db);
    if (refusal)
        Prompt::message(*refusal, PromptIcon::Information, QStringLiteral("orvane"));
    return refusal.has_value();
}

} // namespace orv
