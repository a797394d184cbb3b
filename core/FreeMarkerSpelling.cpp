#include "core/FreeMarkerSpelling.h"
#include "core/MarkerNames.h"
#include "core/SlotMarkers.h"
#include "platform/JetDb.h"
#include <optional>
#include <vector>

namespace orv {

namespace {

struct MarkerColumn {
    const char* table;
    const char* column;
    const char* shown; // the timetable as the clerk knows it
    const char* list;  // the list whose names the column holds
};

const MarkerColumn kColumns[] = {{"bjkb", "jsm", "班级课表", "教师信息"}, {"jskb", "bjm", "教师课表", "班级信息"}};

bool listHoldsMarkerName(const std::vector<ListMarkers>& markers, const QString& list) {
    for (const ListMarkers& m : markers)
        if (m.list == list && !m.blurring.isEmpty())
            return true;
    return false;
}

} // namespace

QStringList RespellFreeMarkers(JetDb& db) {
    QStringList told;
    std::optional<std::vector<ListMarkers>> markers; // read once, and only where a spelling differs
    for (const MarkerColumn& c : kColumns) {
        const QString table = QString::fromLatin1(c.table), column = QString::fromLatin1(c.column);
        if (!db.tableExists(table))
            continue;
        // The column compares without letter case; the marker's own spelling is told apart byte for byte.
        const QString other = QStringLiteral("%1=? and %1<>? collate binary").arg(column);
        const Recordset spellings =
            db.query(QStringLiteral("select %1, count(*) from %2 where %3 group by %1 collate binary order by %1 collate binary")
                         .arg(column, table, other),
                     {SlotMarkers::kFree, SlotMarkers::kFree});
        if (spellings.isEmpty())
            continue;
        if (!markers)
            markers = MarkerNamesInLists(db);
        if (listHoldsMarkerName(*markers, QString::fromUtf8(c.list)))
            continue;
        db.exec(QStringLiteral("update %1 set %2=? where %3").arg(table, column, other),
                {SlotMarkers::kFree, SlotMarkers::kFree, SlotMarkers::kFree});
        for (const QVariantList& s : spellings.rows())
            told << QStringLiteral("%1中的“%2”：%3处").arg(QString::fromUtf8(c.shown), s[0].toString()).arg(s[1].toInt());
    }
    return told;
}

} // namespace orv
