#pragma once
#include <QString>
#include <optional>

namespace orv::net {

// A day or period field: a decimal number whose fraction is dropped
// ("2.33333333333333" is 2); nothing when it is not a number or its whole
// part lies outside the 16-bit range.
std::optional<qint16> parseWholeNumber(const QString& field);

} // namespace orv::net
