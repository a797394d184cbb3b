#pragma once
#include <QString>

namespace orv {

// The order in which names of people, classes and courses are listed for a
// person to read: Chinese by pinyin, numbers inside a name by value (初一(2)班
// before 初一(10)班), the Chinese numerals of a class's grade too (初二(1)班
// before 初十(1)班, 初一 before 初二), Latin letters after Chinese. Texts the order holds equal
// but that differ still differ, by code point, so the order is total.
// SQL reaches the same order as "order by <column> collate PINYIN".
int compareNames(const QString& a, const QString& b);

// The collation name that SQL uses for this order.
inline constexpr const char* kNameCollation = "PINYIN";

} // namespace orv
