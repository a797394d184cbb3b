#include "invigilation/Workload.h"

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
    QStringList names;
    for (int j = 3; j < records; ++j)
        for (int b = 1; b < fields; ++b)
            if (!names.contains(field(j, b)))
                names << field(j, b);
    for (const QString& name : names) {
        QStringList row(fields + 1);
        row[0] = name;
        int count = 0;
        for (int j = 3; j < records; ++j)
            for (int b = 1; b < fields; ++b)
                if (field(j, b) == name) {
                    row[b] = field(j, 0);
                    ++count;
                }
        row[fields] = QString::number(count);
        grid << row;
    }
    return grid;
}

} // namespace orv
