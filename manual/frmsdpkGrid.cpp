// Manual scheduling by class: the class grid, the teacher preview, the
// lesson swap engine's host, the modifier clicks and the popup menus.
#include "core/ChangeStamp.h"
#include "core/MarkerNames.h"
#include "core/Session.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "manual/ManualWords.h"
#include "manual/frmsdpk.h"
#include "platform/FittingText.h"
#include "platform/Prompt.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include "platform/WindowRegistry.h"
#include "reports/TeacherTimetableOpener.h"
#include "timetable/TimetableWrites.h"
#include "timetable/CellPainting.h"
#include "platform/CurrentRowDrive.h"
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

namespace {
using ManualWords::kTitle;
using ManualWords::kWall;

} // namespace

// Shows a menu at the mouse pointer and returns the action picked, or null when the menu closes
// with none; it is a static function object that can be assigned, and GridModifierClick opens both
// popup menus only through it.
std::function<QAction*(QMenu*)> frmsdpk::popupRunner = [](QMenu* menu) { return menu->exec(QCursor::pos()); };

// Builds the class grid and the teacher preview, then wires the grid's mouse signals: a
// double-click picks a lesson, and a release may move the pick and then always goes on to the
// modifier click.
void frmsdpk::buildGridFrames() {
    buildMainGridFrame(QStringLiteral("选好班级和课程，按住CTRL单击！"), 9000, 4800);
    Text1 = new QLineEdit(Frame6);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->hide();

    buildPreviewFrame();
    // The teacher's week at the smallest readable size: beside the queues
    // it shows all its days.
    QFont small = Mg1->font();
    // The size only ever shrinks: a font already under kReadablePoints keeps its own size.
    small.setPointSizeF(std::min(small.pointSizeF(), kReadablePoints));
    Mg1->setFont(small);
    wzhsx = new TimetableGrid(this);
    wzhsx->setObjectName(QStringLiteral("wzhsx"));

    connect(Mg, &TimetableGrid::cellDoubleClicked2, this, [this] { SelectLessonAt(); });
    // The release handler's steps run in order: the move into the target comes before the modifier
    // click, so the click sees the grid as the move left it.
    connect(Mg, &TimetableGrid::cellReleased, this,
            [this](int, int, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool endsDoubleClick) {
                // With Ctrl held during an assisted run, the release does nothing at all, neither
                // the move nor the modifier click or menus.
                if (m_assisting && (modifiers & Qt::ControlModifier))
                    return; // the assisted run places by itself
                if (button == Qt::LeftButton && !endsDoubleClick) // a double-click's pick is no click on the pick
                    SwapIntoTarget();
                GridModifierClick(button, modifiers);
            });
}

// Builds the grid's popup menu, with backup, restore, refresh, lock, unlock, delete and
// all-timetables entries, and a second menu for empty lessons; each action gets an object name so
// it can be found by name.
void frmsdpk::buildMenus() {
    menup = new QMenu(QStringLiteral("popu"), this);
    menup->setObjectName(QStringLiteral("menup"));
    const auto item = [](QMenu* menu, const char* name, const char* text) {
        QAction* a = menu->addAction(QString::fromUtf8(text));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    backup = item(menup, "backup", "备份");
    rest = item(menup, "rest", "恢复");
    menup->addSeparator();
    menuf = item(menup, "menuf", "刷新");
    menup->addSeparator();
    menuS = item(menup, "menuS", "锁定");
    menuj = item(menup, "menuj", "解锁");
    menup->addSeparator();
    menud = item(menup, "menud", "删除");
    menup->addSeparator();
    sztj = item(menup, "sztj", "各班课表");
    menukk = new QMenu(QStringLiteral("mnkk"), this);
    menukk->setObjectName(QStringLiteral("menukk"));
    rnkk = item(menukk, "rnkk", "空课换名");
    clkk = item(menukk, "clkk", "清除空课");

    // An empty ChosenClass makes LoadClassGrid fall back to the first class in List2.
    connect(menuf, &QAction::triggered, this, [this] { LoadClassGrid(ChosenClass); });
    connect(menuS, &QAction::triggered, this, [this] {
        // A database handle is taken for each cell in turn, so one per class when several are
        // chosen.
        eachChosenCell([this](int p, int d) { JetDb db = Session::db(); m_engine.lockCell(db, p, d); });
    });
    connect(menuj, &QAction::triggered, this, [this] {
        eachChosenCell([this](int p, int d) { JetDb db = Session::db(); m_engine.unlockCell(db, p, d); });
    });
    connect(backup, &QAction::triggered, this, [this] { BackUpDatabase(); });
    connect(rest, &QAction::triggered, this, [this] {
        if (File1->count() == 0)
            Prompt::message(QStringLiteral("还没有备份文件！"), PromptIcon::Information, QStringLiteral("Tesmar"));
    });
    connect(rnkk, &QAction::triggered, this, [this] { openRenameBox(); });
    connect(clkk, &QAction::triggered, this, [this] { clearEmptyLessons(); });
    connect(menud, &QAction::triggered, this, [this] { eachChosenCell([this](int p, int d) { DeleteCellLesson(p, d); }); });
    // The window comes back to the front whether or not the all-timetables window was shown.
    connect(sztj, &QAction::triggered, this, [this] {
        if (Prompt::question(QStringLiteral("是否显示全部课表?"), PromptIcon::Question, QStringLiteral("ORVANE")))
            WindowRegistry::show(kWall);
        activateWindow();
    });
}

// Loads a class into the swap engine and repaints; with an empty name and an empty List2 the
// engine is loaded with the empty name. DbError is not caught here.
void frmsdpk::LoadClassGrid(QString cls) {
    if (cls.isEmpty() && List2->count() > 0)
        cls = List2->item(0)->text();
    JetDb db = Session::db();
    m_engine.load(db, cls);
    paintClassGrid();
}

// ShownClass and the frame's title change before the load, so after a DbError they name the class
// while the grid still shows what was drawn before.
void frmsdpk::ShowClass(const QString& cls) {
    ShownClass = cls;
    Frame6->setTitle(cls + QStringLiteral("课表预览"));
    try {
        LoadClassGrid(cls);
    } catch (const DbError&) {
        // Drawing ends where it failed.
    }
}

void frmsdpk::paintClassGrid() {
    const TimetableCells& cells = m_engine.cells();
    PaintTimetableCells(*Mg, cells);
    // The order array is resized to the grid's periods and days before paintOrder draws it, so the
    // two always have the same shape.
    m_order.resize(cells.periods(), cells.days());
    paintOrder();
    giveWeeksTheirRoom();
}

// Texts and colours are cleared first, so when LoadTeacherGrid returns false the preview is left
// empty, and that early return also skips giveWeeksTheirRoom below.
void frmsdpk::ShowTeacherGrid(const QString& teacher) {
    Mg1->clearTexts();
    Mg1->resetCellColors();
    try {
        JetDb db = Session::db();
        TimetableCells cells;
        if (!LoadTeacherGrid(db, teacher, cells, TeacherCellText::CourseOverClass))
            return;
        Frame8->setTitle(previewTitle(teacher));
        shapePreview(cells.periods(), cells.days());
        // Each period gets the same height: the grid's height less 100 twips, shared over its rows
        // and rounded half to even, e.g. (1350 − 100) / 4 = 312.5 gives 312.
        for (int p = 1; p <= cells.periods(); ++p)
            wzhsx->setRowHeightTwips(p, roundHalfEven(double(wzhsx->heightTwips() - 100) / wzhsx->rows()));
        for (int p = 1; p <= cells.periods(); ++p)
            for (int d = 1; d <= cells.days(); ++d)
                Mg1->setTextMatrix(p, d, cells.at(p, d).text);
    } catch (const DbError&) {
        // The preview ends where it failed.
    }
    giveWeeksTheirRoom(); // another teacher's week asks another width
}

void frmsdpk::PreviewTeacherOfClassCourse(const QString& cls, const QString& course) {
    try {
        JetDb db = Session::db();
        // When several rows match, the oldest by rowid names the teacher; with no row the preview
        // stays as it was.
        const QVariant jsm =
            db.scalar(QStringLiteral("select jsm from rktmp where bjm=? and kcm=? order by rowid"), {cls, course});
        if (jsm.isValid())
            ShowTeacherGrid(jsm.toString());
    } catch (const DbError&) {
    }
}

void frmsdpk::SelectLessonAt() {
    const int p = Mg->row();
    const int d = Mg->col();
    if (!m_engine.cells().contains(p, d))
        return;
    // Combo2 takes the day (column) and Combo3 the period (row).
    Combo2->setCurrentText(QString::number(d));
    Combo3->setCurrentText(QString::number(p));
    JetDb db = Session::db();
    if (m_engine.selectLessonAt(db, p, d)) {
        paintClassGrid();
        // After repainting, the current cell is set back on the lesson just picked.
        Mg->setCell(p, d);
    }
}

void frmsdpk::SwapIntoTarget() {
    const int p = Mg->row();
    const int d = Mg->col();
    if (!m_engine.cells().contains(p, d))
        return;
    // A lesson moved by hand into a file holding a marker name would read as
    // a free cell, as a run's would: refused as every run refuses.
    if (m_engine.pickActive() && RunRefusedOverMarkerNames()) {
        m_engine.dropPick();
        ShowClass(m_engine.shownClass()); // the pick's colours go
        return;
    }
    // The preview switches to the teacher of the target cell before the engine moves the picked
    // lesson there.
    ShowTeacherGrid(m_engine.cells().at(p, d).teacher);
    Combo2->setCurrentText(QString::number(d));
    Combo3->setCurrentText(QString::number(p));
    JetDb db = Session::db();
    m_engine.swapIntoTarget(db, p, d);
}

void frmsdpk::redrawClass() { ShowClass(ChosenClass); }

void frmsdpk::lockChanged(int p, int d) { PaintCellLock(*Mg, m_engine.cells(), p, d); }

void frmsdpk::escapePressed() {
    if (!m_engine.pickActive())
        return;
    try {
        LoadClassGrid(m_engine.shownClass());
    } catch (const DbError&) {
        // The pick's colours stay on the grid after the failed reload, but the dropped pick leaves
        // nothing to move.
        m_engine.dropPick(); // the colours stay, but no click moves the lesson
    }
}

void frmsdpk::swapCommitted(const SwapMove&) {
    // Once a swap is committed, the all-timetables window is closed if it is open, and this window
    // takes focus back.
    if (WindowRegistry::isLoaded(kWall))
        WindowRegistry::unload(kWall);
    activateWindow();
}

void frmsdpk::placeAt(int p, int d) {
    Combo2->setCurrentText(QString::number(d));
    Combo3->setCurrentText(QString::number(p));
    if (!m_assisting)
        repaint(); // the assisted run paints at its frames
    // What 确定 does, called directly: the run may end inside it when the
    // program ends, and that end must not pass through the button's own code.
    runPlacement();
}

void frmsdpk::openTeacherTable(const QString& teacher) { OpenTeacherTimetable(teacher); }

void frmsdpk::GridModifierClick(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    {
        JetDb db = Session::db();
        m_engine.modifierClick(db, Mg->row(), Mg->col(), modifiers);
    }
    if (button != Qt::RightButton)
        return;
    // For a right click the current cell is moved to the cell under the mouse, and the menus act
    // on that cell.
    const int p = Mg->mouseRow();
    const int d = Mg->mouseCol();
    Mg->setCell(p, d);
    const TimetableCells& cells = m_engine.cells();
    if (!cells.contains(p, d))
        return;
    // The main menu opens only on a cell with text whose teacher is not the empty-lesson marker.
    if (!Mg->textMatrix(p, d).isEmpty() && cells.at(p, d).teacher != SlotMarkers::kEmptyLessonTeacher)
        popupRunner(menup);
    // The arrays as the first menu's item left them decide the second menu.
    if (m_engine.cells().contains(p, d) && m_engine.cells().at(p, d).teacher == SlotMarkers::kEmptyLessonTeacher)
        popupRunner(menukk);
}

// Applies an operation at the current cell's period and day to the shown class, or, when List3
// holds classes, to each of them in turn. Without applies, a cell counts only when it has text.
void frmsdpk::eachChosenCell(const std::function<void(int p, int d)>& operation,
                             const std::function<bool(int p, int d)>& applies) {
    const int p = Mg->row();
    const int d = Mg->col();
    // The period and day are read once from the grid, and contains is checked for each class
    // again, since classes can have grids of different sizes.
    const auto test = [&] {
        return m_engine.cells().contains(p, d) && (applies ? applies(p, d) : !Mg->textMatrix(p, d).isEmpty());
    };
    if (List3->count() == 0) {
        if (test())
            operation(p, d);
        return;
    }
    const QString shown = m_engine.shownClass();
    // E.g. with A and B in List3 while C is shown, cell (3, 2) is acted on in A and B where it has
    // text, then C is chosen again in List2.
    for (int i = 0; i < List3->count(); ++i) {
        ChooseRow(List3, i); // choosing it there draws the class
        if (test())
            operation(p, d);
    }
    // The walk drew each chosen class in turn: the class the clerk was looking at comes back.
    for (QListWidget* list : {List3, List2})
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == shown) {
                ChooseRow(list, i);
                return;
            }
}

// Deletes one lesson after a question; out-of-range cells and empty-lesson cells are ignored, and
// a refusal over marker names ends it silently.
void frmsdpk::DeleteCellLesson(int p, int d) {
    if (!m_engine.cells().contains(p, d))
        return;
    const TimetableCell c = m_engine.cells().at(p, d);
    if (c.teacher == SlotMarkers::kEmptyLessonTeacher)
        return;
    const QString cls = m_engine.shownClass();
    JetDb db = Session::db();
    if (HandWriteRefusedOverMarkerNames(db))
        return;
    // The combined class it parts is named first.
    QStringList question{DeletePartsCombined(db, cls, c.teacher, d, p)};
    // Removes the empty note that comes back when no combined class is parted, so the question
    // does not start with a blank line.
    question.removeAll(QString());
    question << QStringLiteral("是否真的删除") + c.teacher + QStringLiteral("老师在") + cls + QStringLiteral("的这一节")
                    + c.course + QStringLiteral("？");
    if (!Prompt::question(question.join(u'\n'), PromptIcon::Question, kTitle))
        return;
    // The cell's values, its lock included, go with the delete; when deleteLesson returns false
    // the clerk is told the timetable changed and the grid is reloaded without logging.
    if (!TimetableWrites::deleteLesson(db, cls, CellValues{p, d, c.teacher, c.course, c.lock})) {
        Prompt::message(timetableChangedText(), PromptIcon::Information, kTitle);
        LoadClassGrid(cls);
        return;
    }
    LoadClassGrid(cls);
    // The log is written only after a successful delete and the reload.
    logo(db, QString(), cls);
}

} // namespace orv
