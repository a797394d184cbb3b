/*
 * Runs the invigilation setup dialog as a thin view over the InvigilationPlan m_plan. Each button,
 * grid or list event calls one plan method and then mirror, which redraws the grid mg, the list
 * Mg1, the summary and the option from the plan. Text2 is an editor placed over a grid cell; its
 * text reaches the plan through commitEditor, which runs before grid clicks, on a current-cell
 * change and when mg gains focus. The computer assignment shows a progress bar, disables the
 * plan's controls and holds back closing until it ends. Closing asks whether to save, and a failed
 * save keeps the window open.
 */
#include "invigilation/Frmjksz.h"
#include "core/ErrorReport.h"
#include "core/Session.h"
#include "invigilation/Frmgzzl.h"
#include "invigilation/Frmjkb.h"
#include "invigilation/PlanStore.h"
#include "invigilation/RandomAssignment.h"
#include "platform/EventYield.h"
#include "platform/Place.h"
#include "platform/Prompt.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include "platform/WindowRegistry.h"
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <chrono>

namespace orv {
namespace {

// Width in twips, used as the header's default and for every plan column whose stored width is
// zero or less.
constexpr int kDefaultColWidth = 960;
// Twips for the list's count column; widenColumnsToTexts may still widen it.
constexpr int kCountColWidth = 500;

// Only Red maps to red. mirror skips None, so any other shade is painted white.
QColor shadeColor(CellShade s) { return s == CellShade::Red ? QColor(255, 0, 0) : QColor(255, 255, 255); }

// Database work of a button: a failure is shown and the window stays usable.
template <class F> void guarded(F&& work) {
    // Only DbError is caught, and the caller goes on after the report; toggleSupervision, for one,
    // still redraws.
    try {
        work();
    } catch (const DbError& e) {
        reportDbError(e.message());
    }
}

} // namespace

std::mt19937& Frmjksz::random() {
    // Seeded once from the system clock on the first call and shared by every Frmjksz, so
    // successive assignments continue one sequence.
    static std::mt19937 generator(unsigned(std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

Frmjksz::Frmjksz(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("监考设置"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    resize(twipsToPixels(11550), twipsToPixels(7935));
    // The controls must exist before load, which fills them. load is not wrapped in guarded, so a
    // DbError from it leaves the constructor.
    buildControls();
    load();
}

void Frmjksz::buildControls() {
    auto* frame1 = new QGroupBox(QStringLiteral("监考表"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    mg = new TimetableGrid(frame1);
    mg->setObjectName(QStringLiteral("mg"));
    mg->setFixedRows(0);
    mg->setFixedCols(0);
    mg->setFirstColumnFrozen(true); // the room names stay in view when the exams scroll
    mg->horizontalHeader()->setDefaultSectionSize(twipsToPixels(kDefaultColWidth));
    (new QVBoxLayout(frame1))->addWidget(mg);
    // Text2 stays hidden until a double click opens editing. Its key presses, mg's focus and the
    // viewport's resizes all reach eventFilter.
    Text2 = new QLineEdit(mg);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setFrame(false);
    Text2->hide();
    Text2->installEventFilter(this);
    mg->installEventFilter(this);
    mg->viewport()->installEventFilter(this);

    auto* frame5 = new QGroupBox(QStringLiteral("工作量"), this);
    frame5->setObjectName(QStringLiteral("Frame5"));
    Mg1 = new TimetableGrid(frame5);
    Mg1->setObjectName(QStringLiteral("Mg1"));
    // Row 0 is the header ("姓名", "场数"), so list row i+1 holds the plan's invigilator i.
    Mg1->setFixedRows(1);
    Mg1->setFixedCols(0);
    Mg1->setCols(2);
    Mg1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // as wide as its columns, see fitList
    (new QVBoxLayout(frame5))->addWidget(Mg1);

    auto* frame3 = new QGroupBox(QStringLiteral("监考选项"), this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    auto* options = new QVBoxLayout(frame3);
    // showOption checks Option[int(m_plan.option)], so this order must match the PlanOption
    // values.
    const PlanOption order[5] = {PlanOption::Date, PlanOption::Subject, PlanOption::Room, PlanOption::Teacher,
                                 PlanOption::Time};
    for (int i = 0; i < 5; ++i) {
        Option[i] = new QRadioButton(InvigilationPlan::optionCaption(order[i]), frame3);
        Option[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        options->addWidget(Option[i]);
        const PlanOption o = order[i];
        // Only a user's click emits clicked; setChecked from load or showOption does not reach
        // chooseOption.
        connect(Option[i], &QRadioButton::clicked, this, [this, o] { chooseOption(o); });
    }

    Frame4 = new QGroupBox(QStringLiteral("考试科目"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto* entry = new QVBoxLayout(Frame4);
    Text1 = new QLineEdit(Frame4);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->installEventFilter(this);
    entry->addWidget(Text1);
    Command1 = new QPushButton(QStringLiteral("添加"), Frame4);
    Command2 = new QPushButton(QStringLiteral("删除"), Frame4);
    auto* entryButtons = new QHBoxLayout;
    entryButtons->addWidget(Command1);
    entryButtons->addWidget(Command2);
    entry->addLayout(entryButtons);

    auto* frame6 = new QGroupBox(QStringLiteral("监考安排"), this);
    frame6->setObjectName(QStringLiteral("Frame6"));
    auto* plan = new QVBoxLayout(frame6);
    Command6 = new QPushButton(QStringLiteral("考场上移"), frame6);
    Command7 = new QPushButton(QStringLiteral("考场下移"), frame6);
    Command8 = new QPushButton(QStringLiteral("导入"), frame6);
    Command5 = new QPushButton(QStringLiteral("双人监考"), frame6);
    Command3 = new QPushButton(QStringLiteral("电脑安排"), frame6);
    Command4 = new QPushButton(QStringLiteral("刷新"), frame6);
    for (QPushButton* b : {Command6, Command7, Command8, Command5, Command3, Command4})
        plan->addWidget(b);

    auto* frame2 = new QGroupBox(QStringLiteral("友情提示"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* hints = new QGridLayout(frame2);
    Label2 = new QLabel(QStringLiteral("双击监考表可以直接修改。按住CTRL单击，可以添加监考老师。先双击选择，然后单击可以对调。"),
                        frame2);
    Label2->setWordWrap(true);
    Label1 = new QLabel(frame2);
    Label1->setWordWrap(true);
    Bar1 = new QProgressBar(frame2);
    Bar1->hide();
    // The bar stands in the hint's place while 电脑安排 runs.
    keepRoomWhenHidden({Label2, Bar1});
    // Label2 and Bar1 share cell (0,0); assign shows one and hides the other.
    hints->addWidget(Label2, 0, 0);
    hints->addWidget(Bar1, 0, 0);
    hints->addWidget(Label1, 1, 0);

    const std::pair<QWidget*, const char*> named[] = {
        {Command1, "Command1"}, {Command2, "Command2"}, {Command3, "Command3"}, {Command4, "Command4"},
        {Command5, "Command5"}, {Command6, "Command6"}, {Command7, "Command7"}, {Command8, "Command8"},
        {Label1, "Label1"},     {Label2, "Label2"},     {Bar1, "Bar1"}};
    // The buttons and labels get their object names in one pass here.
    for (const auto& [w, name] : named)
        w->setObjectName(QString::fromLatin1(name));
    // Enter in an entry box or the cell editor presses no button.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    // assign disables these widgets during a run; disabling the group boxes also disables every
    // button and radio button inside them.
    m_planControls = {mg, Mg1, frame3, Frame4, frame6};

    auto* side = new QVBoxLayout;
    side->addWidget(frame3);
    side->addWidget(Frame4);
    side->addWidget(frame6);
    side->addStretch(1); // the buttons stand where they stand whatever the window's height
    auto* top = new QHBoxLayout;
    // Only the grid's frame stretches; the list's width is fixed by fitList.
    top->addWidget(frame1, 1);
    top->addWidget(frame5);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(frame2);

    connect(Command1, &QPushButton::clicked, this, &Frmjksz::addEntry);
    connect(Command2, &QPushButton::clicked, this, &Frmjksz::deleteEntry);
    connect(Command3, &QPushButton::clicked, this, &Frmjksz::assign);
    connect(Command4, &QPushButton::clicked, this, &Frmjksz::refreshHighlights);
    connect(Command5, &QPushButton::clicked, this, &Frmjksz::toggleSupervision);
    connect(Command6, &QPushButton::clicked, this, &Frmjksz::moveRoomUp);
    connect(Command7, &QPushButton::clicked, this, &Frmjksz::moveRoomDown);
    connect(Command8, &QPushButton::clicked, this, &Frmjksz::reload);
    connect(mg, &QTableWidget::cellClicked, this, &Frmjksz::gridClick);
    connect(mg, &TimetableGrid::cellDoubleClicked2, this, &Frmjksz::gridDoubleClick);
    connect(mg, &TimetableGrid::cellPressed, this,
            [this](int r, int c, Qt::MouseButton, Qt::KeyboardModifiers mods) {
                // Only Control alone counts, so Ctrl+Shift with a press does not add a supervisor.
                if (mods == Qt::ControlModifier)
                    gridCtrlClick(r, c);
            });
    // mirror and followPickedRoom block mg's signals, so only a move made by the user commits the
    // editor.
    connect(mg, &QTableWidget::currentCellChanged, this, [this] { commitEditor(); });
    for (QScrollBar* bar : {mg->horizontalScrollBar(), mg->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, Text2, &QWidget::hide);
    connect(Mg1, &QTableWidget::cellClicked, this, &Frmjksz::listClick);
    connect(Mg1, &QTableWidget::cellDoubleClicked, this, &Frmjksz::listDoubleClick);
}

void Frmjksz::load() {
    JetDb db = Session::db();
    m_plan.open(db);
    // Nothing is emitted here. Setting m_shownOption to the plan's option keeps the first mirror
    // from calling showOption.
    Option[0]->setChecked(true);
    Text1->setText(m_plan.entryText);
    Frame4->setTitle(m_plan.entryCaption);
    m_shownOption = m_plan.option;
    mirror();
}

// Redraws everything from the plan each time. It calls showOption only when the plan's option
// differs from the one shown last.
void Frmjksz::mirror() {
    const InvigilationPlan& p = m_plan;
    // Redrawing moves no current cell as far as the events go: no commit runs inside it.
    const QSignalBlocker quietGrid(mg);
    const QSignalBlocker quietList(Mg1);
    mg->setRows(p.rows());
    mg->setCols(p.cols());
    // Colors are cleared first, so a cell whose shade went back to None loses its old color.
    mg->resetCellColors();
    for (int r = 0; r < p.rows(); ++r)
        for (int c = 0; c < p.cols(); ++c) {
            mg->setTextMatrix(r, c, p.text(r, c));
            if (p.color(r, c) != CellShade::None)
                mg->setCellBackColor(r, c, shadeColor(p.color(r, c)));
        }
    for (int c = 0; c < p.cols(); ++c)
        mg->setColWidthTwips(c, p.colWidth(c) > 0 ? p.colWidth(c) : kDefaultColWidth);
    // A plan loaded or typed by hand may hold pairs in a column set for one
    // name: every text shows whole, a pair's two names on one line.
    mg->widenColumnsToLines();
    // The width column 0 wants after widening is kept before fitRoomColumn caps it. Each viewport
    // resize caps this kept width again, so the column can grow back when the window widens.
    m_roomColumnWidth = mg->columnWidth(0);
    fitRoomColumn();
    mg->mergeEqualNeighbours(0);

    const QVector<Invigilator>& list = p.list();
    Mg1->setRows(int(list.size()) + 1);
    Mg1->setTextMatrix(0, 0, QStringLiteral("姓名"));
    Mg1->setTextMatrix(0, 1, QStringLiteral("场数"));
    for (int i = 0; i < list.size(); ++i) {
        Mg1->setTextMatrix(i + 1, 0, list[i].name);
        Mg1->setTextMatrix(i + 1, 1, QString::number(list[i].count));
    }
    // Order matters: the stored name width, then widening to the texts, then fitList measuring the
    // header's final length.
    Mg1->setColWidthTwips(0, p.listNameWidth);
    Mg1->setColWidthTwips(1, kCountColWidth);
    Mg1->widenColumnsToTexts();
    fitList();

    Label1->setText(p.summary);
    // The caption names the mode the next click switches to.
    Command5->setText(p.doubleSupervision ? QStringLiteral("单人监考") : QStringLiteral("双人监考"));
    if (p.option != m_shownOption)
        showOption();
}

// The list is as wide as its columns and its scroll bar: the rest of the
// window's width goes to the grid.
void Frmjksz::fitList() {
    // Header length is the sum of the column widths; the frame is counted on both sides.
    Mg1->setFixedWidth(Mg1->horizontalHeader()->length() + Mg1->verticalScrollBar()->sizeHint().width() +
                       2 * Mg1->frameWidth());
}

// The room names take at most a third of the grid's view, so the exams stay
// in view beside them: a longer name wraps within that third, its row
// growing to its lines.
void Frmjksz::fitRoomColumn() {
    // With a kept width of 300 and a viewport of 600, the width is min(300, 200) = 200. A viewport
    // narrower than 3 still leaves 1.
    const int width = std::min(m_roomColumnWidth, std::max(1, mg->viewport()->width() / 3));
    if (mg->columnWidth(0) != width)
        mg->setColumnWidth(0, width);
    const int margins = 2 * (mg->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, mg) + 1) + 2;
    const QFontMetrics metrics(mg->font());
    const QAbstractItemView* view = mg; // the row's cells at their columns' widths
    const int plain = mg->verticalHeader()->defaultSectionSize();
    for (int r = InvigilationPlan::kFirstRoomRow; r < mg->rows(); ++r) {
        // Only column 0's text decides. When the room name fits, the row keeps the plain height
        // whatever the other cells hold.
        const bool oneLine = metrics.horizontalAdvance(mg->textMatrix(r, 0)) + margins <= width;
        const int height = oneLine ? plain : std::max(plain, view->sizeHintForRow(r));
        if (mg->rowHeight(r) != height)
            mg->setRowHeight(r, height);
    }
}

// The option chosen by the plan (a click on the grid or the list) acts as if clicked.
void Frmjksz::showOption() {
    // Updated first, so the next mirror does not call showOption again.
    m_shownOption = m_plan.option;
    Option[int(m_plan.option)]->setChecked(true);
    Frame4->setTitle(m_plan.entryCaption);
    Text1->setText(m_plan.entryText);
    Text1->setFocus();
    // The entry text is selected for every option except Room and Teacher.
    if (m_plan.option != PlanOption::Room && m_plan.option != PlanOption::Teacher)
        Text1->selectAll();
}

void Frmjksz::chooseOption(PlanOption option) {
    m_plan.chooseOption(option);
    showOption();
}

void Frmjksz::addEntry() {
    // Focus goes back to the entry only when add reports true; the redraw happens either way.
    if (m_plan.add(Text1->text()))
        Text1->setFocus();
    mirror();
}

void Frmjksz::deleteEntry() {
    m_plan.remove(mg->row(), mg->col());
    mirror();
}

// A plan at the program's limits takes a moment: the bar shows the rooms
// done and the window repaints, while the plan's controls and the window's
// closing wait for the run's end.
void Frmjksz::assign() {
    // pace.yield lets events through during the run, so a second call can arrive before the first
    // ends; it returns at once.
    if (m_running)
        return;
    m_running = true;
    for (QWidget* w : m_planControls)
        w->setEnabled(false);
    Bar1->setValue(0);
    Label2->hide();
    Bar1->show();
    FramePace pace;
    AssignmentResult result;
    bool ended = false;
    try {
        // The callback hands the bar update to pace.yield and then calls endIfProgramEnding. A
        // ProgramEnding thrown from the run ends it with result left default.
        result = assignAtRandom(m_plan, random(), [&](int done, int exams) {
            pace.yield([&] {
                Bar1->setMaximum(exams);
                Bar1->setValue(done);
            });
            endIfProgramEnding();
        });
    } catch (const ProgramEnding&) {
        ended = true; // the window goes with the program; nothing more is shown
    }
    // This runs on both the normal path and the ProgramEnding path, so the controls and the hint
    // come back before any return.
    Bar1->hide();
    Label2->show();
    for (QWidget* w : m_planControls)
        w->setEnabled(true);
    m_running = false;
    if (ended)
        return;
    mirror();
    // An empty message shows no prompt.
    const QString message = assignmentMessage(result);
    if (!message.isEmpty())
        Prompt::message(message, PromptIcon::Information);
}

void Frmjksz::refreshHighlights() {
    m_plan.refreshHighlights();
    mirror();
}

void Frmjksz::toggleSupervision() {
    guarded([this] {
        JetDb db = Session::db();
        // The argument is evaluated before the call. A DbError while reading the teachers
        // therefore leaves the plan unchanged, and mirror redraws it as it was.
        m_plan.toggleSupervision(PlanStore::assignmentTeachers(db));
    });
    mirror();
}

void Frmjksz::moveRoomUp() {
    m_plan.moveRoomUp();
    mirror();
    // This must follow mirror: mirror resets the grid's rows, and setCell needs the rows that
    // exist after the move.
    followPickedRoom();
}

void Frmjksz::moveRoomDown() {
    m_plan.moveRoomDown();
    mirror();
    followPickedRoom();
}

// The grid's current cell goes with the moved room, so the frame shows the
// room the next move acts on.
void Frmjksz::followPickedRoom() {
    // Does nothing when the picked row is not a room row or lies past the grid's end.
    if (!m_plan.isRoomRow(m_plan.pickedRow) || m_plan.pickedRow >= mg->rows())
        return;
    const QSignalBlocker quiet(mg); // the current cell moves; no cell was left by the user
    // std::max keeps column 0 when the grid has no current column (-1). Blocking signals keeps
    // this move from committing the editor.
    mg->setCell(m_plan.pickedRow, std::max(0, mg->col()));
}

void Frmjksz::reload() {
    guarded([this] {
        JetDb db = Session::db();
        const PlanStore::Table table = PlanStore::read(db);
        // When the import is refused, nothing is redrawn and the editor stays as it was.
        if (!m_plan.importSaved(table.records, table.fieldCount))
            return;
        // The editor is hidden without a commit, since its cell may not exist in the imported
        // plan.
        Text2->hide();
        mirror();
    });
}

void Frmjksz::gridClick(int r, int c) {
    // The typed text reaches the plan before the click changes its state.
    commitEditor();
    m_plan.click(r, c);
    // An editor left open with empty text is not hidden by commitEditor, so it is hidden here.
    Text2->hide();
    mirror();
}

void Frmjksz::gridDoubleClick(int r, int c) {
    commitEditor();
    // doubleClick reports whether the cell opens for editing; the grid is redrawn in both cases.
    const bool edit = m_plan.doubleClick(r, c);
    mirror();
    if (!edit)
        return;
    // The editor stands over the whole cell, the room names staying in view beside it.
    mg->scrollTo(mg->model()->index(r, c));
    Text2->setGeometry(mg->cellRect(r, c));
    Text2->setText(m_plan.text(r, c));
    Text2->show();
    Text2->raise();
    Text2->setFocus();
    Text2->selectAll();
}

void Frmjksz::gridCtrlClick(int r, int c) {
    commitEditor();
    // The chosen invigilator becomes the list's current row only when it is a data row, 1 through
    // rows − 1; row 0 is the header.
    if (m_plan.chosenListRow >= 1 && m_plan.chosenListRow < Mg1->rows())
        Mg1->setCell(m_plan.chosenListRow, 0);
    m_plan.ctrlClick(r, c);
    mirror();
}

void Frmjksz::commitEditor() {
    // An empty editor commits nothing and stays as it is.
    if (Text2->isHidden() || Text2->text().isEmpty())
        return;
    const QString typed = Text2->text();
    // The editor is hidden before the commit. If hiding it moves focus to mg, the FocusIn calls
    // commitEditor again, which then returns because Text2 is hidden.
    Text2->hide();
    m_plan.commitEditor(typed);
    mirror();
}

void Frmjksz::listClick(int r, int c) {
    // A click on header row 0 is ignored.
    if (r < 1)
        return;
    m_plan.listClick(r, Mg1->textMatrix(r, c));
    mirror();
}

void Frmjksz::listDoubleClick(int r, int c) {
    m_plan.listDoubleClick(r, c);
    mirror();
}

bool Frmjksz::eventFilter(QObject* obj, QEvent* e) {
    // Any key typed in the editor clears the plan's exchangePending flag.
    if (obj == Text2 && e->type() == QEvent::KeyPress)
        m_plan.exchangePending = false;
    else if (obj == mg && e->type() == QEvent::FocusIn)
        commitEditor();
    else if (obj == mg->viewport() && e->type() == QEvent::Resize)
        fitRoomColumn();
    else if (obj == Text1 && e->type() == QEvent::MouseButtonDblClick) {
        Text1->setFocus();
        Text1->selectAll();
        // Consuming the double click keeps the line edit's own handling from replacing the
        // whole-text selection.
        return true;
    }
    return QDialog::eventFilter(obj, e);
}

// Escape goes through close, so the running guard and the save question in closeEvent apply.
void Frmjksz::reject() { close(); }

void Frmjksz::closeEvent(QCloseEvent* e) {
    // The window cannot close while assign runs.
    if (m_running) {
        e->ignore();
        return;
    }
    // Answering No closes the window without saving.
    if (Prompt::question(QStringLiteral("是否保存监考表？"), PromptIcon::Information)) {
        try {
            JetDb db = Session::db();
            PlanStore::save(db, m_plan.rowsToSave(), m_plan.examCount);
        } catch (const DbError& err) {
            // The saved plan stays as it was, and so does the window with the work in it.
            reportDbError(err.message());
            // The window stays open with the unsaved plan.
            e->ignore();
            return;
        }
    }
    e->accept();
}

void registerInvigilationWindows() {
    // Each window is opened by its name; every call of a factory creates a new window.
    WindowRegistry::registerWindow(QStringLiteral("Frmjksz"), [] { return new Frmjksz; });
    WindowRegistry::registerWindow(QStringLiteral("Frmjkb"), [] { return new Frmjkb; });
    WindowRegistry::registerWindow(QStringLiteral("Frmgzzl"), [] { return new Frmgzzl; });
}

} // namespace orv
