#pragma once
#include <QVector>

namespace orv {

// The position-and-order table: one order number per slot (period, day),
// 0 where the slot has none. Numbers written by clicks run 1..N without gaps.
class OrderTable {
public:
    OrderTable(int periods = 0, int days = 0) { resize(periods, days); }

    int periods() const { return m_periods; }
    int days() const { return m_days; }
    // Takes the grid's shape; numbers of slots still in it stay.
    void resize(int periods, int days);
    bool contains(int p, int d) const { return p >= 1 && p <= m_periods && d >= 1 && d <= m_days; }
    int at(int p, int d) const { return contains(p, d) ? m_numbers[index(p, d)] : 0; }
    void set(int p, int d, int n);
    bool isEmpty() const { return HighestOrderNumber() == 0; }
    // Every number and every full mark gone.
    void clear();

    int HighestOrderNumber() const;
    // The smallest number above k, else the highest number.
    int NextOrderNumber(int k) const;
    // A click: an empty slot gets the highest number + 1.
    void number(int p, int d);
    // A double-click: the slot's number goes and the numbers above close up.
    void takeOut(int p, int d);
    // A slot full in every class: marked and its number taken out.
    void markFull(int p, int d);
    bool isFull(int p, int d) const { return contains(p, d) && m_full[index(p, d)]; }

private:
    int index(int p, int d) const { return (p - 1) * m_days + (d - 1); }
    int m_periods = 0, m_days = 0;
    QVector<int> m_numbers;
    QVector<bool> m_full;
};

// The demonstration order: the fixed table for the week's days (5, 6, or 7
// and more, of which days 1..7 are filled; fewer than 5 days write nothing)
// cut to the periods a day, then closed up.
void FillDemoOrderTable(OrderTable& t);
// Closes the first gap in the numbers, lowering those above it.
void CloseUpOrderNumbers(OrderTable& t);

} // namespace orv
