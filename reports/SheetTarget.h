#pragma once
#include <QString>
#include <QVariant>

namespace orv {

// A block of cells, rows and columns counted from 1 (column 1 = A).
struct CellRange {
    int top = 1;
    int left = 1;
    int bottom = 1;
    int right = 1;
    CellRange() = default;
    CellRange(int row1, int column1, int row2, int column2)
        : top(row1), left(column1), bottom(row2), right(column2) {}
};

// What the report fills write on a template sheet: values, merges and the
// borders they draw.
class SheetTarget {
public:
    enum class Edge { Left, Right, Top, Bottom };
    virtual ~SheetTarget() = default;
    virtual QString text(int row, int column) const = 0;
    virtual void setValue(int row, int column, const QVariant& value) = 0;
    virtual void merge(const CellRange& range) = 0;
    // Every edge of every cell of the range.
    virtual void setBorders(const CellRange& range, const QString& line = QStringLiteral("thin")) = 0;
    virtual void setEdge(const CellRange& range, Edge edge, const QString& line) = 0;
};

} // namespace orv
