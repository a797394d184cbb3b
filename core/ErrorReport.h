#pragma once
#include <QString>

namespace orv {
// Shows a failure (a database error's own text) where the user acted, in a
// message box; the window stays usable.
void reportDbError(const QString& message);
}
