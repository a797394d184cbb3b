// Adjustment by class: controls, opening, class navigation and the public tools.
#include "adjust/frmzdtz.h"
#include "adjust/LessonDistribution.h"
#include "platform/Place.h"
#include "swapwindows/SwapWindowParts.h"
#include "core/ErrorReport.h"
#include "core/GridSetup.h"
#include "core/SchoolShape.h"
#include "core/Session.h"
#include "core/SlotMarkers.h"
#include "core/TextRoutines.h"
#include "platform/FittingText.h"
#include "platform/GridFill.h"
#include "platform/Prompt.h"
#include "platform/TextCompare.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowGrowth.h"
#include "platform/WindowRegistry.h"
#include "reports/ReportNames.h"
#include "reports/TeacherTimetableOpener.h"
#include "timetable/CellPainting.h"
#include "timetable/SlotChecks.h"
#include "timetable/SwapLog.h"
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace orv {

namespace {
// Key under which WindowRegistry keeps this window and its state: the constructor takes m_state
// from it, and showWindow shows the window by it.
const QString kByClassWindow = QStringLiteral("frmzdtz");
// The size the window opens at, or its screen's free area when smaller.
constexpr int kByClassWideTwips = 15000;
constexpr int kByClassTallTwips = 11250;
// Shown by load when the school's settings can't be read; the opening then stops before any grid
// or list is filled.
const QString kNoSettings = QStringLiteral("还没输好数据！推荐您先填写Excel表格，然后从Excel表格中导入数据！");

// Options for this window's swap engine. A locked pick and a locked target give the same message,
// which tells the clerk that CTRL and a click unlock the lesson; ctrlLocks is set to match.
SwapOptions byClassOptions() {
    SwapOptions o;
    o.pickLockedText = QStringLiteral("这节课已被锁定，不能对调。可以按住CTRL单击解锁！！");
    o.targetLockedText = o.pickLockedText;
    o.emptyLessonPicks = true;
    o.ctrlLocks = true;
    o.unlockNamesSlot = false;
    return o;
}

// Sets the object name and returns the same pointer, so a widget can be created, named and stored
// in one expression.
template <class T> T* named(T* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// Entries of the three part-of-day boxes (Combo17, Combo14, Combo13).
const QStringList kPartsOfDay{QStringLiteral("全天"), QStringLiteral("上午"), QStringLiteral("下午"),
                              QStringLiteral("晚上")};
} // namespace

frmzdtz::frmzdtz(QWidget* parent)
    : QDialog(parent), m_state(WindowRegistry::state<FrmzdtzState>(kByClassWindow)), m_engine(*this, byClassOptions()) {
    setWindowTitle(QStringLiteral("按班调整"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // The controls come first: centreOnScreen needs the size buildControls sets, and load fills
    // the grids and boxes built there.
    buildControls();
    centreOnScreen(this);
    load();
}

frmzdtz::~frmzdtz() = default;

// qobject_cast gives null when the registry's window under this key is not a frmzdtz.
frmzdtz* frmzdtz::showWindow() { return qobject_cast<frmzdtz*>(WindowRegistry::show(kByClassWindow)); }

void frmzdtz::buildControls() {
    Frame2 = named(new QGroupBox(QStringLiteral("课表信息"), this), "Frame2");
    const HeadedGrid week = addHeadedGrid(Frame2, "Label1", "Mg", swapHeadingFont(), 8295, 600, 3015);
    Label1 = week.heading;
    Mg = week.grid;
    QVBoxLayout* weekLines = tightLines(Frame2);
    weekLines->addWidget(Label1);
    // The grid takes the stretch, so the heading keeps its own height and the week takes the rest
    // of Frame2.
    weekLines->addWidget(Mg, 1);

    Frame1 = named(new QGroupBox(QStringLiteral("课表管理"), this), "Frame1");
    const auto button = [](QWidget* parent, const char* name, const char* text) {
        return named(new QPushButton(QString::fromUtf8(text), parent), QString::fromLatin1(name));
    };
    Command1 = button(Frame1, "Command1", "第一");
    Command2 = button(Frame1, "Command2", "向上");
    Command3 = button(Frame1, "Command3", "向下");
    Command4 = button(Frame1, "Command4", "最后");
    Command16 = button(Frame1, "Command16", "课时平衡");
    Command18 = button(Frame1, "Command18", "课程优化");
    Command17 = button(Frame1, "Command17", "显示日志");
    Command5 = button(Frame1, "Command5", "刷新");
    cmdClose = button(Frame1, "cmdClose", "关闭(&C)");
    QVBoxLayout* buttons = tightLines(Frame1);
    for (QPushButton* b : {Command1, Command2, Command3, Command4, Command16, Command18, Command17, Command5, cmdClose}) {
        // In a QDialog push buttons are auto-default; without this, Enter would press a walk or
        // close button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);

    Frame6 = named(new QGroupBox(QStringLiteral("课时分布"), this), "Frame6");
    Mgfb = named(new TimetableGrid(Frame6), "Mgfb");
    Mgfb->setToolTip(QStringLiteral("双击重新排序！"));
    tightLines(Frame6)->addWidget(Mgfb);
    // The distribution keeps the height of its rows; the week's row (stretch 1 below) takes all
    // spare height.
    Frame6->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    buildOptionRows();

    Frame5 = named(new QGroupBox(QStringLiteral("调课情况记录"), this), "Frame5");
    Text1 = addSwapLogBox(Frame5, 9735, 3480);
    tightLines(Frame5)->addWidget(Text1);
    // This must follow buildOptionRows and the log box, because showLog shows or hides Frame5 and
    // Frame3 and renames Command17.
    showLog(m_state.logShown);

    Frame4 = named(new QGroupBox(QStringLiteral("友情提示"), this), "Frame4");
    Frame4->setAutoFillBackground(true); // it covers the option rows while the balancing runs
    // Frame4 is placed by position and kept out of the layout, so when shown it lies over the
    // option rows rather than taking a row of its own.
    place(Frame4, 120, 9900, 9975, 1095);
    Bar1 = named(new QProgressBar(Frame4), "Bar1");
    place(Bar1, 120, 240, 9735, 255);
    Label19 = named(new QLabel(QStringLiteral("按住Ctrl左击，可以锁定和解锁某节课。按住Alt左击，可以打开老师的个人课表。"),
                               Frame4),
                    "Label19");
    place(Label19, 120, 600, 9735, 375);
    Frame4->hide();

    // The week takes the height the rest leaves, the buttons keep to its
    // right; below it the distribution, exactly as tall as its rows, and the
    // option rows, in whose place the log shows at the same height.
    auto* window = new QGridLayout(this);
    tighten(window);
    window->addWidget(Frame2, 0, 0);
    window->addWidget(Frame1, 0, 1);
    window->addWidget(Frame6, 1, 0, 1, 2);
    window->addWidget(Frame3, 2, 0, 1, 2);
    // Frame3 and Frame5 share the same cell; showLog keeps only one of them visible.
    window->addWidget(Frame5, 2, 0, 1, 2);
    window->setRowStretch(0, 1);
    window->setRowMinimumHeight(2, Frame3->sizeHint().height());
    // With an Ignored vertical policy the log box's own preferred height can't make row 2 taller,
    // so it takes exactly the height the option rows set for that row.
    Frame5->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    // It opens as large as the screen allows, so that a long course name
    // takes one line of its cell.
    resize(twipsToPixels(kByClassWideTwips), twipsToPixels(kByClassTallTwips));

    connectSwapGrid(Mg, this);
    // A double-click on the distribution flips its order and draws the class again.
    connect(Mgfb, &TimetableGrid::cellDoubleClicked2, this, [this] { resortDistribution(); });
    // The four walk buttons move over m_state.classes; each one hands the new position to sj.
    connectClassWalk(Command1, Command2, Command3, Command4, m_state.classes, this, [this](int p) { sj(p); });
    // Refresh reloads the class at the current position from the database.
    connect(Command5, &QPushButton::clicked, this, [this] { sj(m_state.classes.navPosition); });
    connect(Command17, &QPushButton::clicked, this, [this] { toggleLog(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    connect(Command16, &QPushButton::clicked, this, [this] { BalanceCourseDays(); });
    connect(Command18, &QPushButton::clicked, this, [this] { optimiseRules(); });
}

void frmzdtz::buildOptionRows() {
    Frame3 = named(new QGroupBox(QStringLiteral("优化选项"), this), "Frame3");
    auto* rows = new QVBoxLayout(Frame3);
    // Only side margins: the rows start right below the group box caption.
    rows->setContentsMargins(twipsToPixels(120), 0, twipsToPixels(120), 0); // below the caption
    rows->setSpacing(twipsToPixels(60));
    // One sentence of labels and boxes with its buttons at the right end.
    const auto sentence = [rows](std::initializer_list<QWidget*> parts, std::initializer_list<QPushButton*> buttons) {
        auto* line = new QWidget;
        line->setFixedHeight(twipsToPixels(330));
        rows->addWidget(line);
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        for (QWidget* w : parts) {
            w->setParent(line);
            h->addWidget(w);
        }
        h->addStretch(1);
        for (QPushButton* b : buttons) {
            b->setParent(line);
            b->setAutoDefault(false);
            h->addWidget(b);
        }
    };
    const auto text = [](const char* t) { return new QLabel(QString::fromUtf8(t)); };
    // The option rows' boxes take typed text as well as their entries.
    const auto combo = [](const char* name) {
        auto* c = named(new QComboBox, QString::fromLatin1(name));
        c->setEditable(true);
        // NoInsert: text typed and confirmed with Enter is read as the current text but is not
        // added to the entries.
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };
    const auto button = [](const char* name, const char* t) {
        return named(new QPushButton(QString::fromUtf8(t)), QString::fromLatin1(name));
    };
    Label2 = named(new QLabel, "Label2");
    Combo1 = combo("Combo1");
    Combo2 = combo("Combo2");
    Combo3 = combo("Combo3");
    Command6 = button("Command6", "确定");
    // Label2 opens the sentence; LoadClassView sets it to "将" and the class shown, so the row
    // names that class.
    sentence({Label2, Combo1, text("课调动到星期"), Combo2, text("第"), Combo3, text("节。")}, {Command6});
    Combo11 = combo("Combo11");
    Command15 = button("Command15", "确定");
    sentence({text("列出整个学校"), Combo11, text("课的课程表，方便场地调整。")}, {Command15});
    Combo15 = combo("Combo15");
    Combo16 = combo("Combo16");
    Combo17 = combo("Combo17");
    Command14 = button("Command14", "确定");
    sentence({text("移走"), Combo15, text("老师星期"), Combo16, text("的"), Combo17, text("的所有课务。")}, {Command14});
    Combo8 = combo("Combo8");
    Combo9 = combo("Combo9");
    Command9 = button("Command9", "查询");
    sentence({text("是否存在"), Combo8, text("课安排到第"), Combo9, text("课上了？")}, {Command9});
    Combo19 = combo("Combo19");
    Combo21 = combo("Combo21");
    Command10 = button("Command10", "查询");
    sentence({text("是否存在"), Combo19, text("课在同一天同一班安排了"), Combo21, text("节以上的班？")}, {Command10});
    Combo18 = combo("Combo18");
    Command11 = button("Command11", "查询");
    sentence({text("是否存在某老师在某天安排了"), Combo18, text("节以上？")}, {Command11});
    Combo14 = combo("Combo14");
    Command12 = button("Command12", "查询");
    sentence({text("是否存在某老师在某天的"), Combo14, text("没有课?")}, {Command12});
    Combo12 = combo("Combo12");
    Combo13 = combo("Combo13");
    Combo10 = combo("Combo10");
    Command13 = button("Command13", "查询");
    sentence({text("是否存在"), text("某班在星期"), Combo12, text("的"), Combo13, text("安排了"), Combo10, text("课？")},
             {Command13});
    Combo7 = combo("Combo7");
    Command8 = button("Command8", "查看");
    Command7 = button("Command7", "确定");
    sentence({text("场地限制"), Combo7, text("不允许安排在同一节课。")}, {Command8, Command7});
    rows->addStretch(1);

    for (QComboBox* c : {Combo17, Combo14, Combo13})
        c->addItems(kPartsOfDay);
    Combo7->addItems({QStringLiteral("微机"), QStringLiteral("体育"), QStringLiteral("音乐"), QStringLiteral("美术")});
    // Combo4 and Label4 are hidden: load fills Combo4 with grades and uses its current text for
    // Combo10's courses, and Label4 takes the pick description.
    Combo4 = named(new QComboBox(this), "Combo4");
    Combo4->hide();
    Label4 = named(new QLabel(this), "Label4");
    Label4->hide();

    connect(Command6, &QPushButton::clicked, this, [this] { courseMove(); });
    int query = 1;
    for (QPushButton* b : {Command9, Command10, Command11, Command12, Command13, Command14})
        connect(b, &QPushButton::clicked, this, [this, n = query++] { runQuery(n); });
    connect(Command7, &QPushButton::clicked, this, [this] { spreadVenue(); });
    for (QPushButton* b : {Command15, Command8})
        connect(b, &QPushButton::clicked, this, [] { WindowRegistry::show(QStringLiteral("frmcdxz")); });
}

void frmzdtz::load() {
    try {
        JetDb db = Session::db();
        const std::optional<SchoolShape> shape = SchoolShape::read(db);
        if (!shape) {
            Prompt::message(kNoSettings, PromptIcon::Information, QStringLiteral("orvane"));
            return;
        }
        // One row per day plus one: 5 days give 6 rows.
        Mgfb->setRows(shape->days() + 1);
        FitDistributionGrid(*Mgfb);
        SetupTimetableGrid(*Mg, -100, 100);
        // Every period and day in view, at any window size, unless a cell's
        // text needs a taller row: the grid then scrolls. A picked lesson's
        // larger text shrinks into its cell rather than make its row taller.
        Mg->setItemDelegate(new FittingTextDelegate({}, kReadablePoints, Mg));
        NarrowHeadingColumn(*Mg);
        FillGridView(*Mg, GridRows::GrowToTexts);
        // With 5 days and 8 periods, Combo2 lists 1 to 5 and Combo3 lists 1 to 8.
        for (int p = 1; p <= shape->periodsPerDay(); ++p)
            Combo3->addItem(QString::number(p));
        for (int d = 1; d <= shape->days(); ++d)
            Combo2->addItem(QString::number(d));
        // The grades in kcgl, one entry each, in pinyin order.
        Combo4->addItems(
            db.query(QStringLiteral("select njm from kcgl group by njm order by njm collate PINYIN")).columnTexts());
        // The courses of the grade in Combo4, each once, in the order their first record appears
        // in the table.
        Combo10->addItems(db.query(QStringLiteral("select kcm from kcgl where njm=? group by kcm order by min(rowid)"),
                                   {Combo4->currentText()})
                              .columnTexts());
        // Shows the first class of the list before the query boxes are filled.
        sj(0);
        FillQueryCombos();
    } catch (const DbError&) {
        // The opening ends where it failed; the window shows what it has.
    }
}

void frmzdtz::sj(int position) {
    try {
        JetDb db = Session::db();
        NameNavigator nav(NameKind::Class, m_state.classes);
        // showAt gives no name for a position outside the list; the class shown then stays as it
        // is.
        if (const std::optional<QString> cls = nav.showAt(db, position))
            LoadClassView(*cls);
    } catch (const DbError&) {
        // The walk ends silently; what was drawn stays.
    }
}

int frmzdtz::fh(const QString& cls) {
    JetDb db = Session::db();
    // indexOfText gives a negative index for a missing class, which max turns into 0. So fh can't
    // tell a missing class from the first one.
    return std::max(0, int(indexOfText(ReportNames::NavigationNames(db, NameKind::Class), cls)));
}

void frmzdtz::cdbj(int period, int day, const QString& cls) {
    try {
        JetDb db = Session::db();
        const QStringList names = ReportNames::NavigationNames(db, NameKind::Class);
        const int at = int(indexOfText(names, cls));
        if (at >= 0) {
            // The walk's state becomes name, position and last position: the 5th of 30 classes
            // gives {name, 4, 29}, so the walk buttons continue from there.
            m_state.classes = NavigatorState{names[at], at, int(names.size()) - 1};
            LoadClassView(names[at]);
        }
        // When the class is not in the list, the pick is tried on the class already shown. The
        // contains test keeps a slot outside the week from reaching the engine.
        if (m_engine.cells().contains(period, day) && m_engine.selectLessonAt(db, period, day)) {
            paintClass();
            Mg->setCell(period, day);
        }
    } catch (const DbError&) {
    }
}

// The same pick as SelectLessonAt, with the arguments in period, day order.
void frmzdtz::xdkc(int period, int day) { SelectLessonAt(day, period); }

void frmzdtz::SelectLessonAt(int day, int period) {
    reportingDbErrors([&] {
        JetDb db = Session::db();
        if (!m_engine.selectLessonAt(db, period, day))
            return;
        paintClass();
        Mg->setCell(period, day);
        // Label4 is hidden; it holds the engine's description of the pick.
        Label4->setText(m_engine.pickDescription());
    });
}

bool frmzdtz::IsSlotLocked(const QString& cls, int day, int period) {
    JetDb db = Session::db();
    // Reads the lock from the database, not from the cells the engine holds, so it works for any
    // class, shown or not.
    return orv::IsSlotLocked(db, cls, day, period);
}

void frmzdtz::LoadClassView(const QString& cls) {
    JetDb db = Session::db();
    const std::optional<SchoolShape> shape = SchoolShape::read(db);
    Frame6->setTitle(cls + QStringLiteral("课时分布"));
    if (shape)
        PaintDistribution(*Mgfb,
                          ReadDistribution(db, cls, DistributionAxis::Day, shape->days(), !m_state.dayGridOrderFlipped),
                          DistributionAxis::Day, shape->periodsPerDay() * 70);
    Label4->setText(kNothingPickedHint);
    m_engine.load(db, cls);
    if (shape) {
        // Kept only when the settings read; otherwise the values from the last class drawn stay.
        m_state.loadedShape = LoadedShapeValues{shape->swkss, shape->xwkss, shape->wskss, shape->zskts};
        Label1->setText(ShownHeading(shape->xxm, cls));
        // repaint draws the heading at once instead of at the next turn of the event loop.
        Label1->repaint();
    }
    Label2->setText(QStringLiteral("将") + cls);
    paintClass();
}

void frmzdtz::paintClass() { PaintTimetableCells(*Mg, m_engine.cells()); }

void frmzdtz::toggleLog() {
    // The new state follows what is on screen, the visibility of Frame5, rather than the stored
    // flag.
    m_state.logShown = !Frame5->isVisible();
    showLog(m_state.logShown);
}

void frmzdtz::showLog(bool shown) {
    // The log takes the option rows' place; both frames at once would draw
    // one caption over the other.
    Frame5->setVisible(shown);
    Frame3->setVisible(!shown);
    Command17->setText(shown ? QStringLiteral("隐藏日志") : QStringLiteral("显示日志"));
}

void frmzdtz::resortDistribution() {
    // The flag is passed negated to ReadDistribution, so each double-click swaps the order the
    // next drawing uses.
    m_state.dayGridOrderFlipped = !m_state.dayGridOrderFlipped;
    // With no class current the walk starts at the first class; otherwise the same class is drawn
    // again, and DbError is reported.
    if (m_state.classes.currentName.isEmpty())
        sj(0);
    else
        reportingDbErrors([this] { LoadClassView(m_state.classes.currentName); });
}

void frmzdtz::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // std::exchange returns the old value, so only the first show fits the window to its screen;
    // later shows keep the size it had.
    if (!std::exchange(m_fitted, true))
        WindowGrowth::fitOnScreen(this);
}

void frmzdtz::keyPressEvent(QKeyEvent* e) {
    // Esc presses the log button, the window's cancel button.
    if (!clickOnEscape(e, Command17))
        QDialog::keyPressEvent(e);
}

} // namespace orv
