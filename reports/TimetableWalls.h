#pragma once
#include "reports/ReportNames.h"
#include "reports/WallDrawing.h"
#include <QHash>
#include <QList>
#include <functional>
#include <QWidget>

class QAction;
class QMenuBar;
class QScrollArea;

namespace orv {
class TimetableGrid;

// A wall of timetables: one grid per class (teacher) of the teaching
// assignments, in the order of their first assignment, in a scrolling area;
// its menu 导出到Excel writes every grid into the sheet "kb".
//
// The window opens as large as its screen allows. Every grid has the same
// cells, sized so that every text of the wall shows whole at a readable size
// with no name split (a course of several words wraps between its words);
// as many grids stand side by side as the window's width holds, and they
// follow its width when it is resized.
//
// Every timetable is drawn, and measured, as the wall is built, but a grid
// is made only for the timetables in view (and a screen's height around
// them), the others as the clerk scrolls to them: a wall of thousands shows
// as soon as its first screen, and its export writes every timetable.
//
// The wall is built once, from the event loop right after the window is made
// (and registered), never inside its making: the drawing yields, and whoever
// asks for the window meanwhile finds this one. A close while the wall builds
// or exports (or the program's end) ends that work at its next yield, and the window goes at once:
// an unload always removes a wall, and the next showing builds a fresh one.
class TimetableWall : public QWidget {
    Q_OBJECT
public:
    QMenuBar* menuBar = nullptr;
    QAction* dce = nullptr;         // 导出到Excel
    QScrollArea* VScroll1 = nullptr; // the scrolling area holding the grids

    bool isBuilt() const { return m_built; }
    bool isBusy() const { return m_busy; }
    // The timetables the wall holds (while it builds: those begun so far).
    int gridCount() const { return int(m_pages.size()); }
    // The grid of timetable i, made now when it is not yet; nullptr past the last.
    TimetableGrid* Mg(int i);
    // How many timetables have a grid.
    int gridsMade() const;

signals:
    // The build has ended (completely or not).
    void built();

protected:
    // The designed size of the window, and the margin around the grids, in twips.
    TimetableWall(NameKind kind, const QString& title, int widthTwips, int heightTwips, int marginTwips);
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What every grid's cells need: the name and period column, the day
    // columns, the heading row and the period rows, in pixels.
    struct CellSizes {
        int nameWidth = 0, dayWidth = 0, headHeight = 0, periodHeight = 0;
        bool operator==(const CellSizes&) const = default;
    };

    void build();
    void ExportGridsToExcel();
    void prepare(TimetableGrid& g) const;
    TimetableGrid* addGrid(int index);
    // Makes the grids of the drawn timetables in view, or near it.
    void makeGridsInView();
    // Widens the cells for the texts of `t`; heightens them for its texts at those widths.
    void widenFor(const WallTimetable& t);
    void heightenFor(const WallTimetable& t);
    // A text's width (`width` < 0: its widest name on one line) or its height
    // at `width`, in a cell of the heading row, the name column or the
    // others, measured once a build: the same texts recur in grid after grid.
    int measured(const QString& text, bool headRow, bool nameColumn, int width);
    void applySizes(TimetableGrid& g) const;
    // Gives every grid the cells' sizes and lays the wall out again.
    void applySizes();
    void layoutGrids();
    int gridsPerRow() const;
    QRect gridPlace(int i, int perRow) const;
    // Lets the event loop run when `due` answers true, showing the bar's
    // value first; false once the window is closing (or gone).
    WallYield yielding(std::function<bool()> due);

    NameKind m_kind;
    int m_margin;     // pixels around the grids
    int m_planned = 1; // grids the wall will hold
    CellSizes m_sizes;
    QHash<qint64, QHash<QString, int>> m_measures; // by width and kind of cell, then text
    TimetableGrid* m_ruler = nullptr; // a hidden grid of the wall's look, for measuring
    int m_progress = 0; // the grid being drawn, shown on the main window's bar at each frame
    QWidget* m_wall = nullptr; // the scrolled content
    QList<WallTimetable> m_pages;
    int m_drawn = 0; // the timetables drawn whole, from the first
    QList<TimetableGrid*> m_grids; // nullptr where no grid is made yet
    bool m_opened = false;
    bool m_started = false;
    bool m_built = false;
    bool m_busy = false;
    bool m_closing = false;
};

// 各班课表: every class's week, lessons refused by a rule coloured by the rule.
class frmkb : public TimetableWall {
    Q_OBJECT
public:
    explicit frmkb();
};

// 个人课表: every teacher's week, each lesson showing class and course. Its
// closing sets the caption of manual scheduling by teacher's Command8 back
// to "打开个人课表" when that window is open.
class frmkbr : public TimetableWall {
    Q_OBJECT
public:
    explicit frmkbr();

protected:
    void closeEvent(QCloseEvent* e) override;
};

} // namespace orv
