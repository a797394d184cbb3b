#include "postmgmt/MarkerNames.h"
#include "core/NameForms.h"
#include "core/SlotMarkers.h"
#include "postmgmt/ListedNames.h"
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

QStringList RenameMarkerEmptyLessons(JetDb& db) {
    QStringList out;
    const Recordset rs = db.query(QStringLiteral("select rowid, bjm, xq, jc, kcm from bjkb where jsm=? and kcm is not null"
                                                 " order by bjm, xq, jc"),
                                  {SlotMarkers::kEmptyLessonTeacher});
    for (const QVariantList& r : rs.rows()) {
        const QString name = r.value(4).toString();
        if (!IsFreeMarker(name))
            continue;
        db.exec(QStringLiteral("update bjkb set kcm=? where rowid=?"), {SlotMarkers::kEmptyLessonCourse, r.value(0)});
        out << QStringLiteral("%1%2的空课“%3”改名为“%4”")
                   .arg(r.value(1).toString(), SlotText(r.value(2).toInt(), r.value(3).toInt()), name,
                        SlotMarkers::kEmptyLessonCourse);
    }
    return out;
}

} // namespace orv
