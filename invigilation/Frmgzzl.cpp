/*
 * Fills the workload window from the saved plan. It shows workloadTable's rows in one column more
 * than the plan has fields and marks that last column as the count. A database failure is reported
 * instead of any rows.
 */
#include "invigilation/Frmgzzl.h"
#include "core/ErrorReport.h"
#include "core/Session.h"
#include "invigilation/Workload.h"

namespace orv {

Frmgzzl::Frmgzzl(QWidget* parent)
    : InvigilationTableWindow(QStringLiteral("工作量表"), QStringLiteral("监考工作量表"), 8295, 7695,
                              Placement::OnOwner, parent) {
    try {
        JetDb db = Session::db();
        const PlanStore::Table table = PlanStore::read(db);
        showRows(workloadTable(table), table.fieldCount + 1);
        setCountColumn(table.fieldCount);
    } catch (const DbError& e) {
        reportDbError(e.message());
    }
}

} // namespace orv
