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
    const QList<TimetableGrid*>& grids() const { return m_grids; }
    TimetableGrid* Mg(int i) const { return m_grids.value(i); }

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
    TimetableGrid* addGrid(int index);
    // Widens the cells for the texts of `g`; heightens them for its texts at those widths.
    void widenFor(const TimetableGrid& g);
    void heightenFor(const TimetableGrid& g);
    // What `measure` answers for the cell at `index` given `width`, measured
    // once a build for each text: the same texts recur in grid after grid.
    int measured(const QModelIndex& index, int width, const std::function<int()>& measure);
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
    QHash<QString, int> m_measures;
    int m_progress = 0; // the grid being drawn, shown on the main window's bar at each frame
    QWidget* m_wall = nullptr; // the scrolled content
    QList<TimetableGrid*> m_grids;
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
