#include "invigilation/Workload.h"
#include <QHash>

namespace orv {

QVector<QStringList> workloadTable(const PlanStore::Table& table) {
    const int fields = table.fieldCount;
    const int records = int(table.records.size());
    auto field = [&](int rec, int f) { return f < table.records[rec].size() ? table.records[rec][f] : QString(); };

    QVector<QStringList> grid;
    for (int i = 0; i < records && i < 3; ++i) {
        QStringList row;
        for (int f = 0; f < fields; ++f)
            row << field(i, f);
        row << (i == 2 ? QStringLiteral("合计") : QString());
        grid << row;
    }
    // One pass over the room cells, room by room: a text's row is made where
    // it first stands, and a later room of the same exam overwrites the earlier.
    const int firstNameRow = int(grid.size());
    QHash<QString, int> rowOf;
    QVector<int> counts;
    for (int j = 3; j < records; ++j)
        for (int b = 1; b < fields; ++b) {
            const QString name = field(j, b);
            auto at = rowOf.constFind(name);
            if (at == rowOf.constEnd()) {
                QStringList row(fields + 1);
                row[0] = name;
                at = rowOf.insert(name, int(grid.size()));
                grid << row;
                counts << 0;
            }
            grid[*at][b] = field(j, 0);
            ++counts[*at - firstNameRow];
        }
    for (int i = 0; i < counts.size(); ++i)
        grid[firstNameRow + i][fields] = QString::number(counts[i]);
    return grid;
}

} // namespace orv
