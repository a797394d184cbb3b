/*
 * Shows the saved plan's records as they are stored, with one column per field, or no columns when
 * there are no records. A database failure is reported instead.
 */
#include "invigilation/Frmjkb.h"
#include "core/ErrorReport.h"
#include "core/Session.h"
#include "invigilation/PlanStore.h"

namespace orv {

Frmjkb::Frmjkb(QWidget* parent)
    : InvigilationTableWindow(QStringLiteral("监考表"), QStringLiteral("监考表"), 8295, 7710, Placement::OnScreen,
                              parent) {
    try {
        JetDb db = Session::db();
        const PlanStore::Table table = PlanStore::read(db);
        showRows(table.records, table.records.isEmpty() ? 0 : table.fieldCount);
    } catch (const DbError& e) {
        reportDbError(e.message());
    }
}

} // namespace orv
