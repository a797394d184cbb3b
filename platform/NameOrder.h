#pragma once
#include <QStringList>

namespace orv {

// The order in which names of people, classes and courses are listed for a
// person to read: Chinese by pinyin, Latin letters after Chinese, numbers
// inside a name by value whether written in ASCII or full-width digits, with
// or without brackets (初一(2)班 before 初一(10)班 and 高一2班 before 高一10班),
// and the Chinese numerals of a grade or class number too (一年级 before
// 十年级, 初一 before 初二 before 高一, 七年级 before 九年级). Texts the order
// holds equal but that differ still differ, by code point, so the order is
// total on every text.
// SQL reaches the same order as "order by <column> collate PINYIN".
int compareNames(const QString& a, const QString& b);

// `names` in the order of compareNames, each name read once rather than at
// every comparison: the sort for a long list.
QStringList sortedByName(const QStringList& names);

// The collation name that SQL uses for this order.
inline constexpr const char* kNameCollation = "PINYIN";

} // namespace orv
