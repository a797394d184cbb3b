#pragma once
#include <QSize>
#include <QStringList>
#include <initializer_list>
#include <vector>

class QAbstractItemView;
class QWidget;

namespace orv {
class TimetableGrid;

// How the rows after the headings share the view's height.
enum class GridRows {
    Share,       // alike, whatever their texts: nothing to scroll
    GrowToTexts, // alike, but a row whose cells need more height to show their
                 // texts whole (their size hints at their columns' widths)
                 // takes it, and the grid scrolls down to the rows below
    Own,         // each as tall as its texts need, whatever the view's height:
                 // a list of rows that scrolls down
};

// How the columns after the headings share the view's width.
enum class GridCols {
    Share,   // alike, whatever their texts
    ByTexts, // by what they hold: each at least as wide as the longest word
             // of its texts (a run between blanks or line ends, at the
             // cell's own font), so a name never breaks (but a class name's
             // remark, which a fitting delegate breaks before the week
             // scrolls: NameBreaks); the room left goes
             // to the columns whose texts need it to stand on one line (at
             // the smallest size a fitting delegate draws them at, where the
             // room holds no more), then to all alike. Where even the least
             // widths do not fit, the widest columns give up alike what the
             // room lacks, where the room cannot hold their longest names,
             // so every column stays in view: a long name breaks between its
             // characters (never inside one) or, in a row too low for its
             // lines, a fitting delegate cuts it with "…" and shows it whole
             // in the tool tip. The grid scrolls sideways where its names fit
             // but not its texts in their rows' height (a window may give it
             // more height), or columns of a short course do not fit.
};

// The rows and columns after the grid's fixed headings share its whole view,
// however many there are and however large the grid grows, as `rows` and
// `cols` say. The headings keep the size they have.
void FillGridView(TimetableGrid& grid, GridRows rows = GridRows::Share, GridCols cols = GridCols::Share);

// Grids that stand side by side, each filled as FillGridView does, whose
// rows stand level: with rows growing to their texts each row as tall as the
// tallest of them asks; with rows sharing (GridRows::Share) every row alike
// in the least of their views, whatever their texts, and the columns (by
// texts) each wide enough for its texts to show in their rows' height, whole
// or in their shorter form, never cut with "…". The grids have the same rows.
void FillLevelGridViews(std::initializer_list<TimetableGrid*> grids, GridRows rows, GridCols cols);

// While it lives, grids filled by FillGridView keep their rows' and columns'
// sizes whatever their texts or views do: a long run that draws a grid now
// and then measures and lays it out once, at its end. Each grid that changed
// meanwhile is shared when this ends.
class GridSharingHeld {
public:
    explicit GridSharingHeld(std::initializer_list<TimetableGrid*> grids);
    ~GridSharingHeld();
    GridSharingHeld(const GridSharingHeld&) = delete;
    GridSharingHeld& operator=(const GridSharingHeld&) = delete;

private:
    void hold(bool held);
    std::vector<TimetableGrid*> m_grids;
};

// Narrows the heading column of a week grid to its period numbers (two
// digits at least), so that the days sharing the rest get more of the width.
void NarrowHeadingColumn(TimetableGrid& grid);
// The width NarrowHeadingColumn gives the heading column.
int NarrowHeadingWidth(const TimetableGrid& grid);

// The width the columns after a grid's headings need to show their texts
// with no word broken (the least widths GridCols::ByTexts gives), every cell
// after the headings at the grid's own size but for any one of them drawn at
// `largerPoints`, as a picked lesson is; with `points` given, the cells at
// that size instead of the grid's own.
int LeastSharingWidth(const TimetableGrid& grid, double largerPoints, double points = 0);

// The height a grid whose rows grow to their texts (GridRows::GrowToTexts)
// needs for every row to show them whole at the columns' present widths,
// every cell after the headings at its own size but for any one of them
// drawn at `largerPoints`, as a picked lesson is; its frame included.
int LeastGrowingHeight(const TimetableGrid& grid, double largerPoints);

// The least width a grid filled by texts (GridCols::ByTexts) needs to show
// every column whole: the headings as they are, the others at their least,
// its frame included.
int LeastGridWidth(const TimetableGrid& grid);

// How much wider and taller the grid must be for each of its sharing rows and
// columns to show its text whole (the largest one sets the share of all);
// zero along an axis where it already has the room.
QSize GridShortfall(const TimetableGrid& grid);

// The width a list needs for its longest entry to show whole beside a
// vertical scroll bar, frame included.
int LongestEntryWidth(const QAbstractItemView& list);
// The same for the longest of `entries`, which the list may hold later: a
// list refilled with each choice keeps one width for all of them.
int LongestEntryWidth(const QAbstractItemView& list, const QStringList& entries);
// The width a list needs for the longest of its entries whose text `among`
// holds to show whole beside a vertical scroll bar, frame included, measured
// as the list lays its entries out (on one line unless it wraps them).
int LongestEntryWidthAmong(const QAbstractItemView& list, const QStringList& among);

// The width a list that wraps its entries between words (setWordWrap) needs
// for its longest word to show whole beside a vertical scroll bar, an
// entry's check box and frame included.
int LongestWordWidth(const QAbstractItemView& list);

// Widens a list, the controls named around it and its window by what the
// list lacks for its longest entry to show whole beside a vertical scroll bar.
void WidenForLongestEntry(QWidget& window, QAbstractItemView& list, std::initializer_list<QWidget*> around);

} // namespace orv
