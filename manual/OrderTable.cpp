/*
 * Keeps one order number and one full mark per slot in two flat vectors, laid out row by period.
 * number appends the highest number plus one, while takeOut and markFull remove a number and lower
 * every number above it. The demonstration writes a fixed table and then closes its first gap.
 */
#include "manual/OrderTable.h"
#include <algorithm>

namespace orv {

// The new vectors are built apart because the row width changes the flat index. For example,
// growing 3×5 to 3×6 moves slot (2,1) from index 5 to index 6. Negative sizes count as 0.
void OrderTable::resize(int periods, int days) {
    QVector<int> numbers(std::max(0, periods) * std::max(0, days), 0);
    QVector<bool> full(numbers.size(), false);
    for (int p = 1; p <= std::min(periods, m_periods); ++p)
        for (int d = 1; d <= std::min(days, m_days); ++d) {
            numbers[(p - 1) * days + d - 1] = at(p, d);
            full[(p - 1) * days + d - 1] = isFull(p, d);
        }
    // The sizes change only after the copy, since at and isFull still read with the old row width.
    m_periods = std::max(0, periods);
    m_days = std::max(0, days);
    m_numbers = numbers;
    m_full = full;
}

// A slot outside the grid is ignored without notice.
void OrderTable::set(int p, int d, int n) {
    if (contains(p, d))
        m_numbers[index(p, d)] = n;
}

void OrderTable::clear() {
    m_numbers.fill(0);
    m_full.fill(false);
}

// Zeros take part, so a grid without numbers gives 0, as does a grid of no slots.
int OrderTable::HighestOrderNumber() const {
    return m_numbers.isEmpty() ? 0 : *std::max_element(m_numbers.begin(), m_numbers.end());
}

// One scan lowers h to each nonzero number lying between k and h. With 1, 2, 4, 7 and k = 2, h
// goes from 7 to 4. When k is at or above the highest number, the highest comes back.
int OrderTable::NextOrderNumber(int k) const {
    int h = HighestOrderNumber();
    for (int n : m_numbers)
        if (n != 0 && k < n && n < h)
            h = n;
    return h;
}

// With 1..3 placed, an empty slot in range gets 4, and a numbered slot keeps its number.
void OrderTable::number(int p, int d) {
    if (contains(p, d) && at(p, d) == 0)
        set(p, d, HighestOrderNumber() + 1);
}

// A slot outside the grid reads 0 and returns here. With 1, 2, 3, 4, taking out 2 leaves 1, 3, 4,
// which become 1, 2, 3.
void OrderTable::takeOut(int p, int d) {
    const int n = at(p, d);
    if (n == 0)
        return;
    set(p, d, 0);
    for (int& m : m_numbers)
        if (m > n)
            --m;
}

// The mark is set before takeOut, so a full slot ends with its mark and no number.
void OrderTable::markFull(int p, int d) {
    if (!contains(p, d))
        return;
    m_full[index(p, d)] = true;
    takeOut(p, d);
}

namespace {
constexpr int kDemoPeriods = 11;
const int kDemo5[kDemoPeriods][5] = {
    {1, 9, 3, 7, 5},      {10, 2, 8, 4, 6},     {11, 29, 12, 30, 13}, {16, 31, 15, 32, 14},
    {17, 34, 18, 33, 19}, {22, 36, 21, 35, 20}, {23, 37, 24, 38, 25}, {28, 40, 27, 39, 26},
    {43, 50, 42, 51, 41}, {44, 53, 45, 52, 46}, {49, 54, 48, 55, 47}};
const int kDemo6[kDemoPeriods][6] = {
    {1, 11, 3, 9, 5, 7},      {12, 2, 10, 4, 8, 6},     {13, 23, 15, 21, 17, 19}, {14, 24, 22, 16, 20, 18},
    {25, 46, 26, 47, 27, 48}, {30, 51, 29, 50, 28, 49}, {31, 52, 32, 53, 33, 54}, {36, 57, 35, 56, 34, 55},
    {37, 58, 38, 59, 39, 60}, {42, 63, 41, 62, 40, 61}, {43, 64, 44, 65, 45, 66}};
const int kDemo7[kDemoPeriods][7] = {
    {1, 13, 3, 11, 5, 9, 7},      {14, 2, 12, 4, 10, 6, 8},     {15, 51, 16, 52, 17, 53, 18},
    {22, 56, 21, 55, 20, 54, 19}, {23, 57, 24, 58, 25, 59, 26}, {30, 62, 29, 61, 28, 60, 27},
    {31, 63, 32, 64, 33, 65, 34}, {38, 68, 37, 67, 36, 66, 35}, {39, 69, 40, 70, 41, 71, 42},
    {46, 74, 45, 73, 44, 72, 43}, {47, 75, 48, 76, 49, 77, 50}};

// Reads row p-1, column d-1 of the table for the days given. Any value other than 5 or 6 reads the
// 7-day table, so p must lie within 1..11.
int demoNumber(int days, int p, int d) {
    if (days == 5)
        return kDemo5[p - 1][d - 1];
    if (days == 6)
        return kDemo6[p - 1][d - 1];
    return kDemo7[p - 1][d - 1];
}
} // namespace

void FillDemoOrderTable(OrderTable& t) {
    t.clear();
    if (t.days() < 5)
        return;
    // Days past 7 and periods past 11 stay 0 after the clear.
    const int days = std::min(t.days(), 7);
    const int periods = std::min(t.periods(), kDemoPeriods);
    for (int p = 1; p <= periods; ++p)
        for (int d = 1; d <= days; ++d)
            t.set(p, d, demoNumber(days, p, d));
    // With fewer than three periods the demonstration stops at the first
    // missing period and closes nothing up.
    if (t.periods() >= 3)
        CloseUpOrderNumbers(t);
}

// While the next number above a is a+1, nothing is missing. At the first gap, every number from n
// on drops by n-a-1. With 1, 2, 5, 6, a = 2 finds 5, and 5, 6 become 3, 4. A grid of zeros gives g
// = 0 and skips the loop.
void CloseUpOrderNumbers(OrderTable& t) {
    const int g = t.HighestOrderNumber();
    for (int a = 1; a < g; ++a) {
        const int n = t.NextOrderNumber(a);
        if (n == a + 1)
            continue;
        for (int p = 1; p <= t.periods(); ++p)
            for (int d = 1; d <= t.days(); ++d)
                if (t.at(p, d) >= n)
                    t.set(p, d, t.at(p, d) - (n - a - 1));
        // Any later gap stays as it is.
        return;
    }
}

} // namespace orv
