#pragma once
#include <QString>

namespace orv {

// The LIKE pattern "begins with `text`": `%`, `_` and the escape character
// itself stand for themselves. Use it with "like ? escape '\'".
QString LikePrefix(const QString& text);

} // namespace orv
