// Post-scheduling management: controls, opening, browsing, the swap engine's host.
#include "postmgmt/frmkc.h"
#include "platform/Place.h"
#include "swapwindows/SwapWindowParts.h"
#include "core/ErrorReport.h"
#include "core/GridSetup.h"
#include "core/SchoolShape.h"
#include "core/Session.h"
#include "core/TextRoutines.h"
#include "platform/CurrentRowDrive.h"
#include "platform/GridFill.h"
#include "platform/NameBoxes.h"
#include "platform/Prompt.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowGrowth.h"
#include "reports/TeacherTimetableOpener.h"
#include "timetable/CellPainting.h"
#include "timetable/TimetableCells.h"
#include "platform/Named.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <algorithm>

namespace orv {

namespace {

SwapOptions managementOptions() {
    SwapOptions o;
    o.pickLockedText = QStringLiteral("这节课已被锁定，不能参加对调。可以按住CTRL单击解锁！！");
    o.targetLockedText = QStringLiteral("这节课已被锁定，不能对调。可以按住CTRL单击解锁！！");
    o.ctrlLocks = true;
    o.altOnFreeAnswered = false;
    o.lockQuestionAfterSwap = true;
    return o;
}


} // namespace

// The engine gets this window as its host and the management options before the body runs, so it
// exists before buildControls creates Mg or any other control it will later paint into.
frmkc::frmkc(QWidget* parent) : QDialog(parent), m_engine(*this, managementOptions()) {
    setWindowTitle(QStringLiteral("排后管理"));
    // The check has no button: the tip tells the clerk where to double-click.
    setToolTip(QStringLiteral("双击窗口的空白处（表格、按钮和方框以外）可以检查课表有没有问题。"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // The order matters. buildControls makes Frame3, whose grown height buildLowerFrames copies
    // for Frame4, Frame5 and Frame7. load then calls ShowTimetableAt, which hides Frame4, so both
    // builders must run before it.
    buildControls();
    buildLowerFrames();
    load();
    // The class list as wide as its longest name, the window's right edge
    // moving with it.
    WidenForLongestEntry(*this, *List1, {Frame6});
    // The week grid takes the extra room; the class list keeps to its right,
    // the buttons and the frames of hints and inputs below it.
    new WindowGrowth(this, {
                               {Frame2, 0, 0, 1, 1},
                               {Label1, 0, 0, 1, 0},
                               {Mg, 0, 0, 1, 1},
                               {Frame6, 1, 0, 0, 1},
                               {List1, 0, 0, 0, 1},
                               {Frame1, 0, 1, 0, 0},
                               {Frame3, 0, 1, 1, 0},
                               {Label4, 0, 0, 1, 0},
                               {Label7, 0, 0, 1, 0},
                               {Frame4, 0, 0, 1, 0},
                               {Frame5, 0, 1, 1, 0},
                               {Frame7, 0, 1, 1, 0},
                           });
    // It opens large enough for every course of the week to show whole, as
    // far as the screen allows.
    resize(size() + GridShortfall(*Mg));
    // Centring comes after the resize, so the window is centred at its final size.
    centreOnScreen(this);
}

frmkc::~frmkc() = default;

void frmkc::buildControls() {
    // place and the sizes here are in twips, converted with twipsToPixels. Pixel offsets such as
    // `lower` below are applied separately with move.
    resize(twipsToPixels(11100), twipsToPixels(8520));
    Frame2 = named(new QGroupBox(QStringLiteral("课表信息"), this), "Frame2");
    place(Frame2, 120, 120, 9015, 4815);
    // addHeadedGrid gives back both the week's heading label and its grid, placed inside Frame2.
    const HeadedGrid week = addHeadedGrid(Frame2, "Label1", "Mg", swapHeadingFont(), 8775, 600, 3975);
    Label1 = week.heading;
    Mg = week.grid;

    Frame6 = named(new QGroupBox(QStringLiteral("班级列表"), this), "Frame6");
    place(Frame6, 9240, 120, 1695, 4815);
    List1 = named(new QListWidget(Frame6), "List1");
    place(List1, 120, 240, 1455, 4455);

    Frame1 = named(new QGroupBox(QStringLiteral("课表管理"), this), "Frame1");
    place(Frame1, 120, 5040, 10815, 855);
    // With autoDefault off, Enter typed into the combo boxes or the SQL text does not click
    // whichever button has focus.
    const auto button = [this](const char* name, const char* text) {
        auto* b = named(new QPushButton(QString::fromUtf8(text), Frame1), name);
        b->setAutoDefault(false);
        return b;
    };
    Command1 = button("Command1", "第一");
    Command2 = button("Command2", "向上");
    Command3 = button("Command3", "向下");
    Command4 = button("Command4", "最后");
    Command5 = button("Command5", "刷新");
    Command7 = button("Command7", "删除");
    Command6 = button("Command6", "添加");
    Command9 = button("Command9", "换名");
    Command12 = button("Command12", "SQL");
    Command12->setToolTip(QStringLiteral("一般老师，请不要使用此功能！"));
    Command13 = button("Command13", "修复");
    Command13->setToolTip(QStringLiteral("请谨慎使用修复按钮！"));
    cmdClose = button("cmdClose", "关闭");
    // The buttons run left to right, each 900 twips wide with a 60-twip gap. The eleventh, 关闭,
    // starts at 120 + 10 × 960 = 9720 and ends at 10620, inside Frame1's 10815.
    int left = 120;
    for (QPushButton* b : {Command1, Command2, Command3, Command4, Command5, Command7, Command6, Command9, Command12,
                           Command13, cmdClose}) {
        place(b, left, 300, 900, 375);
        left += 960;
    }

    Frame3 = named(new QGroupBox(QStringLiteral("友情提示"), this), "Frame3");
    place(Frame3, 120, 6000, 10815, 1095);
    // A key of two rows moves the hint lines down, and the frame grows to hold them.
    const int keyFoot = addSwapLegend(Frame3, 240, 300, true);
    // keyFoot is in pixels. `lower` is how far the key reaches past 15 twips above the first hint
    // line's 570-twip top, and it is never negative. If twipsToPixels(15) were 1,
    // twipsToPixels(570) were 38 and keyFoot were 50, every hint line would move down 13 pixels
    // and the frame would grow by 13.
    const int lower = std::max(0, keyFoot + twipsToPixels(15) - twipsToPixels(570));
    Frame3->resize(Frame3->width(), Frame3->height() + lower);
    // Each hint line is placed in twips, then shifted down by the same pixel overflow the frame
    // grew by.
    const auto hintLine = [lower](QWidget* w, int top, int width) {
        place(w, 240, top, width, 255);
        w->move(w->x(), w->y() + lower);
    };
    Label4 = named(new QLabel(QStringLiteral("◆　暂时还没有选择，双击可以看到提示。"), Frame3), "Label4");
    hintLine(Label4, 570, 10335);
    Label7 = named(new QLabel(QStringLiteral("按住Ctrl左击，可以锁定和解锁某节课。按住Alt左击，可以打开老师的个人课表。"),
                              Frame3),
                   "Label7");
    hintLine(Label7, 825, 10335);
    // While the check runs its bar stands in the help line's place, clear of the hint above.
    Bar1 = named(new QProgressBar(Frame3), "Bar1");
    // The bar takes Label7's top but is narrower. It stays hidden until the check shows it.
    hintLine(Bar1, 825, 8535);
    Bar1->hide();

    connectSwapGrid(Mg, this);
    // The four walk buttons move over m_nav, and every position they land on is shown through
    // ShowTimetableAt.
    connectClassWalk(Command1, Command2, Command3, Command4, m_nav, this, [this](int p) { ShowTimetableAt(p); });
    connect(Command5, &QPushButton::clicked, this, [this] { refresh(); });
    DriveByCurrentRow(List1, [this](int) { listClicked(); });
    connect(Command6, &QPushButton::clicked, this, [this] { addClicked(); });
    connect(Command7, &QPushButton::clicked, this, [this] { deleteClicked(); });
    connect(Command9, &QPushButton::clicked, this, [this] { ShowHandoverFrame(); });
    // The SQL button only reveals Frame7. raise puts it above Frame3 and the other frames sharing
    // its place.
    connect(Command12, &QPushButton::clicked, this, [this] {
        Frame7->show();
        Frame7->raise();
    });
    connect(Command13, &QPushButton::clicked, this, [this] { repairClicked(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
}

void frmkc::buildLowerFrames() {
    // Frame4 "输入信息" covers the hint frame.
    Frame4 = named(new QGroupBox(QStringLiteral("输入信息"), Frame3), "Frame4");
    place(Frame4, 0, 0, 10815, 1095);
    // Frame4 is a child of Frame3 at (0, 0), so it covers the hints whole. Its height copies the
    // height Frame3 grew to in buildControls.
    Frame4->resize(Frame4->width(), Frame3->height()); // as tall as the hints it covers
    // The filled background keeps the hint lines beneath from showing through.
    Frame4->setAutoFillBackground(true);
    Label8 = named(new QLabel(Frame4), "Label8");
    Label8->setAlignment(Qt::AlignCenter);
    place(Label8, 120, 420, 3600, 315);
    Combo1 = named(new QComboBox(Frame4), "Combo1");
    Combo1->setEditable(true);
    place(Combo1, 3840, 360, 2000, 375);
    auto* label9 = named(new QLabel(QStringLiteral("老师的"), Frame4), "Label9");
    place(label9, 5940, 420, 800, 315);
    Combo2 = named(new QComboBox(Frame4), "Combo2");
    Combo2->setEditable(true);
    place(Combo2, 6780, 360, 2000, 375);
    Command8 = named(new QPushButton(QStringLiteral("确定"), Frame4), "Command8");
    Command8->setAutoDefault(false);
    place(Command8, 9000, 330, 1215, 435);
    Frame4->hide();
    connect(Command8, &QPushButton::clicked, this, [this] { AddLesson(); });

    // Frame5 and Frame7 are children of the dialog placed where Frame3 stands. Shown, they lie
    // over the hints.
    Frame5 = named(new QGroupBox(QStringLiteral("换名"), this), "Frame5");
    place(Frame5, 120, 6000, 10815, 1095);
    Frame5->resize(Frame5->width(), Frame3->height()); // as tall as the hints it covers
    Frame5->setAutoFillBackground(true);
    int x = 120;
    // put lays each widget after the last with a 60-twip gap. word and combo also add theirs to
    // m_handoverRow, which fitHandoverBoxes lays out again later.
    const auto put = [&](QWidget* w, int width) {
        place(w, x, 400, width, 375);
        x += width + 60;
    };
    const auto word = [&](const char* text, int width) {
        auto* label = new QLabel(QString::fromUtf8(text), Frame5);
        put(label, width);
        m_handoverRow << label;
    };
    const auto combo = [&](const char* name) {
        auto* c = named(new QComboBox(Frame5), name);
        c->setEditable(true);
        c->setMinimumWidth(twipsToPixels(1300));
        put(c, 1300);
        m_handoverRow << c;
        return c;
    };
    word("将", 240);
    Combo3 = combo("Combo3");
    word("老师", 420);
    Combo6 = combo("Combo6");
    word("的", 240);
    Combo4 = combo("Combo4");
    word("给", 240);
    Combo5 = combo("Combo5");
    word("上", 240);
    Check1 = named(new QCheckBox(QStringLiteral("我要合班，不考虑冲突！"), Frame5), "Check1");
    // Check1 sits on a second line and is not in m_handoverRow, so fitHandoverBoxes leaves it
    // where it is.
    place(Check1, 120, 780, 2800, 300);
    Label15 = named(new QLabel(QStringLiteral("<a href=\"#\"><b>是否冲突？</b></a>"), Frame5), "Label15");
    Label15->setFont(QFont(QStringLiteral("宋体"), 9));
    // Label15 starts where the last word, 上, ended and joins the row.
    place(Label15, x, 420, 1000, 315);
    m_handoverRow << Label15;
    Command10 = named(new QPushButton(QStringLiteral("确定"), Frame5), "Command10");
    Command10->setAutoDefault(false);
    place(Command10, 9480, 330, 1215, 435);
    Frame5->hide();
    // textEdited fires only for the clerk's own typing, not for text set by code. m_typedBoxes
    // therefore holds just the boxes the clerk typed into.
    for (QComboBox* box : {Combo3, Combo6, Combo4, Combo5})
        connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, box] { m_typedBoxes.insert(box); });
    // activated fires when the clerk picks an entry. Choosing a teacher refills the classes, and
    // choosing a class refills the courses.
    connect(Combo3, &QComboBox::activated, this, [this] { fillClassesOfTeacher(); });
    connect(Combo6, &QComboBox::activated, this, [this] { fillCoursesOfClass(); });
    connect(Label15, &QLabel::linkActivated, this, [this] {
        // The message appears only when CheckRenameConflict returns true.
        if (CheckRenameConflict())
            Prompt::message(QStringLiteral("没有冲突，可以换名！"), PromptIcon::Information, QStringLiteral("换名"));
    });
    connect(Command10, &QPushButton::clicked, this, [this] { RenameTeacherAssignment(); });

    Frame7 = named(new QGroupBox(QStringLiteral("SQL"), this), "Frame7");
    place(Frame7, 120, 6000, 10815, 1095);
    Frame7->resize(Frame7->width(), Frame3->height()); // as tall as the hints it covers
    Frame7->setAutoFillBackground(true);
    Text1 = named(new QTextEdit(Frame7), "Text1");
    Text1->setAcceptRichText(false);
    Text1->setFont(QFont(QStringLiteral("宋体"), 14));
    Text1->setToolTip(QStringLiteral("非专业人士，请不要使用此功能！"));
    place(Text1, 120, 240, 9000, 735);
    Command11 = named(new QPushButton(QStringLiteral("执行"), Frame7), "Command11");
    Command11->setAutoDefault(false);
    place(Command11, 9360, 330, 1215, 435);
    Frame7->hide();
    connect(Command11, &QPushButton::clicked, this, [this] { runStatement(); });
}

// The line takes the frame's width; 确定 follows it, no further left than it stands.
void frmkc::fitHandoverBoxes() {
    const int gap = twipsToPixels(60);
    // The boxes may reach this far: the frame's inner right edge less the button's width and two
    // gaps, so they stop short of 确定.
    const int right = Frame5->contentsRect().right() - Command10->width() - 2 * gap;
    LayOutNameBoxes(m_handoverRow, twipsToPixels(120), right, gap);
    // 确定 moves right of Label15 when the row runs long, and never stands left of 9480 twips.
    Command10->move(std::max(twipsToPixels(9480), Label15->geometry().right() + 2 * gap), Command10->y());
}

void frmkc::load() {
    try {
        JetDb db = Session::db();
        const std::optional<SchoolShape> shape = SchoolShape::read(db);
        // Without a school shape the window opens with an empty grid and list.
        if (!shape)
            return;
        SetupTimetableGrid(*Mg, 0, 200);
        // Every period and day in view where the room allows, each course whole.
        FillGridView(*Mg, GridRows::GrowToTexts, GridCols::ByTexts);
        List1->addItems(ReportNames::NavigationNames(db, NameKind::Class));
        if (List1->count() > 0)
            ChooseRow(List1, 0);
        // Position 0 is shown even when the list is empty. showAt then yields no class and the
        // grid is left untouched.
        ShowTimetableAt(0);
    } catch (const DbError&) {
        // The opening ends where it failed; the window shows what it has.
    }
}

void frmkc::ShowTimetableAt(int position) {
    // Showing another week drops any half-made addition and any locked lesson chosen on the old
    // week.
    Frame4->hide();
    m_lockedChoice.reset();
    try {
        JetDb db = Session::db();
        NameNavigator nav(NameKind::Class, m_nav);
        const std::optional<QString> cls = nav.showAt(db, position);
        // No class at this position: the heading, hint and grid keep what they showed.
        if (!cls)
            return;
        Label4->setText(kDrawHint);
        m_engine.load(db, *cls);
        if (const std::optional<SchoolShape> shape = SchoolShape::read(db))
            Label1->setText(TimetableHeading(shape->xxm, *cls));
        paintClass();
    } catch (const DbError& e) {
        // A week that cannot be read (its table dropped in the SQL console)
        // leaves no other class's week on show: the grid is blanked and the
        // clerk told why.
        TimetableCells blank;
        // The blank week takes the engine's current shape, so the grid keeps its rows and columns
        // while it is cleared.
        blank.reshape(m_engine.cells().periods(), m_engine.cells().days());
        PaintTimetableCells(*Mg, blank);
        Label1->clear();
        reportDbError(e.message());
    }
}

void frmkc::listClicked() {
    try {
        JetDb db = Session::db();
        const QStringList names = ReportNames::NavigationNames(db, NameKind::Class);
        // The chosen name is looked up in a freshly read list. With no current item, or a name no
        // longer there, indexOf gives -1, and the position passed is one past the end: 5 for five
        // names.
        const QString chosen = List1->currentItem() ? List1->currentItem()->text() : QString();
        const qsizetype at = names.indexOf(chosen);
        ShowTimetableAt(at < 0 ? int(names.size()) : int(at));
    } catch (const DbError& e) {
        reportDbError(e.message());
    }
}

void frmkc::refresh() {
    // The week at the current position is read again. The rename and SQL frames are hidden here,
    // and ShowTimetableAt hides Frame4 itself.
    ShowTimetableAt(m_nav.navPosition);
    Frame5->hide();
    Frame7->hide();
}

void frmkc::paintClass() { PaintTimetableCells(*Mg, m_engine.cells()); }

void frmkc::gridDoubleClick() {
    reportingDbErrors([this] {
        JetDb db = Session::db();
        // The grid's current row is the period and its column the day.
        const int p = Mg->row(), d = Mg->col();
        // chooseLockedLesson has first say. When it takes the double click, no lesson is selected.
        if (chooseLockedLesson(p, d))
            return;
        // contains is checked first, so selectLessonAt is never asked about a cell outside the
        // week.
        if (!m_engine.cells().contains(p, d) || !m_engine.selectLessonAt(db, p, d))
            return;
        Frame4->hide();
        paintClass();
        // After the repaint the double-clicked cell is made current again.
        Mg->setCell(p, d);
        const TimetableCell& cell = m_engine.cells().at(p, d);
        // For example "您选中的是" + class + day + "第3节，" + teacher + "的" + course + "课。" for period 3.
        Label4->setText("您选中的是" + m_engine.shownClass() + DayName(d) + "第" + QString::number(p) + "节，"
                        + cell.teacher + "的" + cell.course + "课。");
    });
}

void frmkc::gridClick() {
    // The input and rename frames close before the engine swaps the selected lesson into the
    // clicked cell.
    Frame4->hide();
    Frame5->hide();
    reportingDbErrors([this] {
        JetDb db = Session::db();
        m_engine.swapIntoTarget(db, Mg->row(), Mg->col());
    });
}

void frmkc::GridModifierClick(Qt::KeyboardModifiers modifiers) {
    // Capturing by reference is enough: reportingDbErrors is given the lambda directly, so
    // `modifiers` is still in scope whenever it runs.
    reportingDbErrors([&] {
        JetDb db = Session::db();
        m_engine.modifierClick(db, Mg->row(), Mg->col(), modifiers);
    });
}

void frmkc::redrawClass() { ShowTimetableAt(m_nav.navPosition); }

// Only the changed cell's lock mark is repainted, not the whole week.
void frmkc::lockChanged(int p, int d) { PaintCellLock(*Mg, m_engine.cells(), p, d); }

// The management window takes no action of its own after a committed swap.
void frmkc::swapCommitted(const SwapMove&) {}

void frmkc::openTeacherTable(const QString& teacher) { OpenTeacherTimetable(teacher); }

void frmkc::mouseDoubleClickEvent(QMouseEvent* e) {
    // The window's own surface, outside its frames and controls.
    if (childAt(e->position().toPoint()) == nullptr)
        CheckTimetableConsistency();
    QDialog::mouseDoubleClickEvent(e);
}

} // namespace orv
