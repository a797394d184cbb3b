#pragma once
#include <QString>
#include <functional>

namespace orv {
// Shows a failure (a database error's own text) where the user acted, in a
// message box; the window stays usable.
void reportDbError(const QString& message);
// Runs a step of a handler; a database error it raises is reported so.
void reportingDbErrors(const std::function<void()>& step);
}
