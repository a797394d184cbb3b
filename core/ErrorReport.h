#pragma once
#include <QString>
#include <functional>

namespace orv {
class WorkbookError;

// Shows a failure (a database error's own text) where the user acted, in a
// message box; the window stays usable.
void reportDbError(const QString& message);
// Runs a step of a handler; a database error it raises is reported so.
void reportingDbErrors(const std::function<void()>& step);
// Shows a workbook failure (information icon, title "orvane"); a missing
// printer shows the output's own printer text.
void reportWorkbookError(const WorkbookError& e, const QString& printerText = QString());
}
