#pragma once
// What the window-fit tests measure: cut texts, cut list entries, names
// broken over lines, windows larger than the smallest screen; the schools
// they measure on, and the screen of 1366 x 768 they run on.
#include "app/Application.h"
#include "app/Windows.h"
#include "core/Session.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TestFolder.h"
#include <QApplication>
#include <QStringList>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <initializer_list>

namespace orv {
class TimetableGrid;
}

namespace orv::test {

// The demonstration school in use, every window registered, every prompt
// answered quietly.
struct DemoSchool {
    TestFolder folder;
    ScriptedPrompt::Scope prompt{ScriptedPrompt::Scope::Quiet};
    DemoSchool() {
        Session::setConn(Session::demoConn());
        registerWindows();
    }
};

// The program's own face for the length of a test: the windows measured as
// the clerk sees them.
struct ProgramFont {
    QFont before = QApplication::font();
    ProgramFont() { UseProgramFont(); }
    ~ProgramFont() { QApplication::setFont(before); }
};

// The school of the test's data row (columns classes, english and days, as
// addSchoolRows gives them) in use, seen in the program's face.
struct RowSchool {
    ProgramFont face;
    DemoSchool school;
    int classes = 0;
    bool english = false;
    int days = 5;
    RowSchool();
};

// A window that reports each of its paints.
class PaintWatcher : public QWidget {
public:
    explicit PaintWatcher(std::function<void()> painted) : m_painted(std::move(painted)) {}

protected:
    void paintEvent(QPaintEvent*) override { m_painted(); }

private:
    std::function<void()> m_painted;
};

// The entries of `w`'s lists wider than their list's view (or, where a list
// wraps them, not whole in their rows), and the columns of `grids` narrower
// than their heading or a text of theirs, wrapped where the grid wraps, needs
// (a column of a pixel or two is hidden on purpose).
QStringList cutEntries(QWidget* w, std::initializer_list<QTableView*> grids);
// The combo boxes of `w` in view whose name is not shown whole, in the box or
// in its open list.
QStringList cutNameBoxes(QWidget* w);
bool wholeInView(const TimetableGrid* g);
// Every column of `g` within its view: nothing to scroll sideways.
bool daysInView(const TimetableGrid* g);
// The cells of a grid that do not show their whole text.
QStringList cutCells(const TimetableGrid* g);
// A grid's rows and columns against its view: "Mg: 600 x 300 in 580 x 300".
QString gridShape(const TimetableGrid* g);
// The demonstration school, or a scheduled school of `classes` classes and
// `days` days a week, with English course and teacher names where asked.
void useSchool(DemoSchool& school, int classes, bool english, int days = 5);
// The data rows of the three schools (classes, english, days): demonstration,
// 35 classes with English names, 120 classes.
void addSchoolRows();
// The cells of a grid that break a word.
QStringList brokenWords(const TimetableGrid* g);
QStringList namesCut(const TimetableGrid* g);
// A window fits a 1366 x 768 screen whole with room for its title bar.
bool fitsTheScreen(const QWidget* w);
// Waits until `w` is shown and tells whether its frame lies within the screen.
bool exposedOnTheScreen(QWidget* w);
// The captions of `w` that their controls cut.
QStringList cutCaptions(QWidget* w);
// The captions and grid cells of `w` not shown whole. The rows grow to their
// texts on a later turn of the event loop: wait on it (QTRY_VERIFY2).
QStringList cutTexts(QWidget* w);
// The names of `g`'s cells wider than the room their cell leaves them.
QStringList splitNames(const TimetableGrid* g);

// Runs `tests` in an application whose one offscreen screen is as large as
// the smallest screen the windows must fit (1366 x 768).
int runOnTheSmallestScreen(int argc, char** argv, const std::function<int()>& tests);

} // namespace orv::test
