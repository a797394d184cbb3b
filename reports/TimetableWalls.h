#pragma once
#include "reports/ReportNames.h"
#include "reports/WallDrawing.h"
#include <QList>
#include <QWidget>

class QAction;
class QMenuBar;
class QScrollArea;

namespace orv {
class TimetableGrid;

// A wall of timetables: one grid per class (teacher) of the teaching
// assignments, in the order of their first assignment, three a row in a
// scrolling area; its menu 导出到Excel writes every grid into the sheet "kb".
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
    // The designed size of the window and the place of its first grid, in twips.
    TimetableWall(NameKind kind, const QString& title, int widthTwips, int heightTwips, int firstGridTwips);
    void closeEvent(QCloseEvent* e) override;

private:
    void build();
    void ExportGridsToExcel();
    TimetableGrid* addGrid(int index);
    void layoutGrids(int count);
    QRect gridPlace(int i) const;
    // Lets the event loop run; false once the window is closing (or gone).
    WallYield yielding();

    NameKind m_kind;
    int m_widthTwips;
    int m_heightTwips;
    int m_firstGridTwips;
    QWidget* m_wall = nullptr; // the scrolled content
    QList<TimetableGrid*> m_grids;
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
