#pragma once
#include <QString>

namespace orv {
class WorkbookError;

// Shows a failure (a database error's own text) where the user acted, in a
// message box; the window stays usable.
void reportDbError(const QString& message);
// Shows a workbook failure (information icon, title "orvane"); a missing
// printer shows the output's own printer text.
void reportWorkbookError(const WorkbookError& e, const QString& printerText = QString());
}
