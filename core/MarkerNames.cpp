#include "core/MarkerNames.h"
#include "core/ErrorReport.h"
#include "core/NameForms.h"
#include "core/Session.h"
#include "core/SlotMarkers.h"
#include "platform/Prompt.h"
#include <QSet>

namespace orv {

namespace {

struct NamedKind {
    const char* list;   // the list's name as its window heads it
    const char* what;   // "教师名"
    const char* table;  // the list's table
    const char* column;
    bool blursSlots;
};

const NamedKind kKinds[] = {
    {"班级信息", "班级名", "bjgl", "bjm", true},
    {"教师信息", "教师名", "jsgl", "jsm", true},
    {"课程信息", "课程名", "kcgl", "kcm", false},
};

} // namespace

std::vector<ListMarkers> MarkerNamesInLists(JetDb& db) {
    std::vector<ListMarkers> out;
    for (const NamedKind& k : kKinds) {
        ListMarkers found{QString::fromUtf8(k.list), {}, {}};
        QSet<QString> seen;
        for (const QString& table : {QString::fromLatin1(k.table), QStringLiteral("rkqk")}) {
            if (!db.tableExists(table))
                continue;
            const Recordset rs = db.query(QStringLiteral("select distinct %1 from %2 where %1 is not null").arg(k.column, table));
            for (const QVariantList& r : rs.rows()) {
                const QString name = r.value(0).toString();
                const auto refusal = NameForms::markerRefusal(QString::fromUtf8(k.what), NameForms::nameForm(name));
                if (!refusal || seen.contains(name))
                    continue;
                seen.insert(name);
                found.lines << *refusal + QStringLiteral("，请在%1管理中改名。").arg(found.list);
                if (k.blursSlots && IsFreeMarker(name))
                    found.blurring << found.lines.last();
            }
        }
        if (!found.lines.isEmpty())
            out.push_back(found);
    }
    return out;
}

bool IsFreeMarker(const QString& name) {
    return NameForms::isMarker(name) && name != SlotMarkers::kEmptyLessonCourse;
}

bool RunRefusedOverMarkerNames() {
    QStringList lines;
    try {
        JetDb db = Session::db();
        for (const ListMarkers& m : MarkerNamesInLists(db))
            lines << m.lines;
    } catch (const DbError& e) {
        reportDbError(e.message());
        return true;
    }
    if (lines.isEmpty())
        return false;
    Prompt::message(QStringLiteral("下边的名称是课表中的标记，用这些名称的课与空节次或空课分不清，改名以前不能排课：\n")
                        + lines.join(QLatin1Char('\n')),
                    PromptIcon::Information, QStringLiteral("orvane"));
    return true;
}

} // namespace orv
