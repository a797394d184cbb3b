#include "manual/AssistedPlacement.h"
#include <algorithm>

namespace orv {

AssistedEnd RunAssistedPlacement(AssistedHost& host, OrderTable& order, QVector<QueuedCourse> queue) {
    for (int j = 0; j < queue.size(); ++j) {
        host.markFullSlots(order);
        const int highest = order.HighestOrderNumber();
        if (!queue[j].ticked)
            continue;
        host.chooseClassesAndCourse(queue[j].course);
        queue[j].ticked = false;
        host.courseTakenUp(j, std::none_of(queue.begin(), queue.end(), [](const QueuedCourse& c) { return c.ticked; }));
        for (int k = 1; k <= highest; ++k) {
            if (host.courseDone())
                break;
            for (int p = 1; p <= order.periods(); ++p)
                for (int d = 1; d <= order.days(); ++d) {
                    if (order.at(p, d) == k && !host.placeAt(p, d))
                        return AssistedEnd::NoClassLeft;
                    host.yieldNow();
                }
        }
    }
    return AssistedEnd::Finished;
}

} // namespace orv

#include "core/SlotMarkers.h"
#include "platform/JetDb.h"

namespace orv {

void MarkFullSlots(JetDb& db, const QStringList& classes, OrderTable& order) {
    if (classes.isEmpty())
        return;
    QStringList marks;
    QVariantList params{SlotMarkers::kFree};
    for (const QString& c : classes) {
        marks << QStringLiteral("?");
        params << c;
    }
    const Recordset rs = db.query(QStringLiteral("select xq, jc, count(distinct bjm) from bjkb where jsm<>? and bjm in (%1)"
                                                 " group by xq, jc order by xq, jc")
                                      .arg(marks.join(QLatin1Char(','))),
                                  params);
    const int all = int(QSet<QString>(classes.begin(), classes.end()).size());
    for (const QVariantList& r : rs.rows())
        if (r.value(2).toInt() == all)
            order.markFull(r.value(1).toInt(), r.value(0).toInt());
}

} // namespace orv
