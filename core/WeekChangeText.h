#pragma once
#include <QString>

namespace orv {

// The words every change of the school's week is told in.

// "2、3、4" for the numbers from `from` to `to`.
QString numbersText(int from, int to);

// "下午课时数由3节减为1节，去掉第6、7节。": `first` is the number before the
// first that goes (numbered in the old week) or comes (in the new one);
// `beforeParts` and `afterParts` follow the two counts when given
// ("（上午4节、下午3节）").
QString weekChangeLine(const QString& what, const QString& unit, int before, int after, int first,
                       const QString& beforeParts = {}, const QString& afterParts = {});

} // namespace orv
