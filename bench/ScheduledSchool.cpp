/*
 * Creates a new school file, fills it with the generated school, prepares it with the seed, runs
 * the scheduler, and reads back the class names.
 */
#include "bench/ScheduledSchool.h"
#include "bench/BenchSchool.h"
#include "core/Schema.h"
#include "scheduling/SchedulerRun.h"
#include <QFile>

namespace orv::bench {

QStringList makeScheduledSchool(const QString& path, int classes, std::uint32_t seed) {
    QFile(path).open(QIODevice::WriteOnly);
    JetDb db(path);
    Schema::createMissing(db, false);
    makeSchool(db, classes);
    RunProgress quiet;
    SchedulerRun run(db, quiet);
    run.prepare(seed);
    run.dnpk();
    QStringList names;
    // Grouping by class and ordering by lowest rowid lists each class where its first row entered
    // rktmp.
    const Recordset rs = db.query("select bjm from rktmp group by bjm order by min(rowid)");
    for (const QVariantList& r : rs.rows())
        names << r.value(0).toString();
    return names;
}

} // namespace orv::bench
