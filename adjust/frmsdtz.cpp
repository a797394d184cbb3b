// Adjustment by teacher: controls, loading, the walks over teachers and
// classes, the two lists, refreshing, closing and the row-count diagnostic.
#include "adjust/frmsdtz.h"
#include "platform/WindowGrowth.h"
#include "adjust/LessonDistribution.h"
#include "platform/Place.h"
#include "swapwindows/SwapWindowParts.h"
#include "core/ErrorReport.h"
#include "core/GridSetup.h"
#include "core/SchoolShape.h"
#include "core/Session.h"
#include "core/SlotMarkers.h"
#include "platform/CurrentRowDrive.h"
#include "platform/FittingText.h"
#include "platform/GridFill.h"
#include "platform/NameBreaks.h"
#include "platform/Prompt.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowRegistry.h"
#include "reports/ReportNames.h"
#include "timetable/SwapJudge.h"
#include "timetable/SwapLog.h"
#include "platform/Named.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QScrollBar>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QResizeEvent>
#include <QShowEvent>
#include <algorithm>
#include <tuple>
#include <QVBoxLayout>

namespace orv {

namespace {
const QString kName = QStringLiteral("frmsdtz");
// The size the window opens at, as far as the screen allows.
constexpr int kByTeacherWideTwips = 20490, kByTeacherTallTwips = 11070;
// The width of the column of buttons and hints beside the distributions.
constexpr int kSideTwips = 6300;

// A cell's text with each class name's remark left out ("English
// 初一(1)班(实验班)" reads "English 初一(1)班"): what tells the classes apart.
QString withoutRemarks(const QString& text) {
    QString out = text;
    for (qsizetype at = remarkStart(out); at >= 0; at = remarkStart(out)) {
        qsizetype end = at + 1;
        while (end < out.size() && out[end] != u')' && out[end] != u'\uFF09')
            ++end;
        out.remove(at, end + 1 - at);
    }
    return out;
}

SwapOptions byTeacherOptions() {
    SwapOptions o;
    o.pickLockedText = QStringLiteral("这节课已被锁定，不能参加对调。可以按住CTRL单击解锁！！");
    o.targetLockedText = QStringLiteral("这节课已被锁定，不能对调。可以按住CTRL单击解锁！！");
    o.ctrlLocks = true;
    o.targetNeedsAssignment = true; // judged with the window's last check (allowSwap)
    o.swapFailedText = QStringLiteral("对调失败，请重试！");
    o.swapFailedTitle = QStringLiteral("ORVANE");
    return o;
}


} // namespace

frmsdtz::frmsdtz(QWidget* parent)
    : QDialog(parent), m_state(WindowRegistry::state<FrmsdtzState>(kName)), m_engine(*this, byTeacherOptions()) {
    setWindowTitle(QStringLiteral("按人调整"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    // The list's rows are measured once a turn of the event loop, when the
    // layout has placed what the last change asked for: each measure then
    // sees the height the one before it gave.
    m_listFit.setSingleShot(true);
    m_listFit.setInterval(0);
    connect(&m_listFit, &QTimer::timeout, this, [this] { fitListRows(); });
    buildControls();
    // A week that comes to scroll sideways (its texts too wide for their
    // rows) asks the list shown beside it for height.
    for (TimetableGrid* g : {Mg, Mg1})
        connect(g->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int most) {
            if (most > 0)
                m_listFit.start();
        });
    centreOnScreen(this);
    load();
}

frmsdtz::~frmsdtz() = default;

int frmsdtz::showModally() {
    QWidget* w = WindowRegistry::window(kName);
    if (w && w->isVisible())
        w->hide(); // open from the menu: shown modally for this call
    return WindowRegistry::showModal(kName);
}

void frmsdtz::buildControls() {
    QFont heading = font();
    heading.setPointSize(12);
    heading.setBold(true);

    // The two weeks side by side across the top, each half the width, their
    // rows level, take whatever height the rest leaves. Below them, under a
    // tab each, the two distribution grids and the swap log: the weeks of
    // six days with English names need the height of both grids at once.
    // Beside the tabs the buttons (or a list in their place) and the hints
    // with the pick's line, always in view.
    FrameTeacher = named(new QGroupBox(QStringLiteral("教师课表"), this), "FrameTeacher");
    const HeadedGrid teacherWeek = addHeadedGrid(FrameTeacher, "Label8", "Mg1", heading, 7095, 600, 4095);
    Label8 = teacherWeek.heading;
    Mg1 = teacherWeek.grid;
    Mg1->setToolTip(QStringLiteral("点击可以切换班级！"));
    FrameClass = named(new QGroupBox(QStringLiteral("班级课表"), this), "FrameClass");
    const HeadedGrid classWeek = addHeadedGrid(FrameClass, "Label1", "Mg", heading, 6975, 600, 4095);
    Label1 = classWeek.heading;
    Mg = classWeek.grid;
    for (const HeadedGrid& week : {teacherWeek, classWeek}) {
        QVBoxLayout* lines = tightLines(week.grid->parentWidget());
        lines->addWidget(week.heading);
        lines->addWidget(week.grid, 1);
    }

    FrameButtons = named(new QGroupBox(QStringLiteral("课表管理"), this), "FrameButtons");
    const auto button = [](QWidget* parent, const char* name, const char* text) {
        auto* b = named(new QPushButton(QString::fromUtf8(text), parent), name);
        b->setAutoDefault(false);
        return b;
    };
    Command1 = button(FrameButtons, "Command1", "第一");
    Command2 = button(FrameButtons, "Command2", "向上");
    Command3 = button(FrameButtons, "Command3", "向下");
    Command4 = button(FrameButtons, "Command4", "最后");
    Command5 = button(FrameButtons, "Command5", "刷新");
    Command6 = button(FrameButtons, "Command6", "教师列表");
    Command7 = button(FrameButtons, "Command7", "班级列表");
    cmdClose = button(FrameButtons, "cmdClose", "关闭(&C)");
    Check1 = named(new QCheckBox(QStringLiteral("按班切换"), FrameButtons), "Check1");
    // Five buttons a row, in the order of the walk.
    auto* buttons = new QGridLayout(FrameButtons);
    tighten(buttons);
    int entry = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{Command1, Command2, Command3, Command4, Command5, Command6,
                                                      Command7, cmdClose, Check1}) {
        buttons->addWidget(w, entry / 5, entry % 5);
        ++entry;
    }

    FrameTeachers = named(new QGroupBox(QStringLiteral("教师列表"), this), "FrameTeachers");
    FrameClasses = named(new QGroupBox(QStringLiteral("班级列表"), this), "FrameClasses");
    List2 = named(new QListWidget(FrameTeachers), "List2");
    List1 = named(new QListWidget(FrameClasses), "List1");
    Command8 = button(FrameTeachers, "Command8", "返回");
    Command9 = button(FrameClasses, "Command9", "返回");
    for (const auto& [frame, list, back] : {std::tuple{FrameTeachers, List2, Command8}, {FrameClasses, List1, Command9}}) {
        QVBoxLayout* lines = tightLines(frame);
        lines->addWidget(list, 1);
        lines->addWidget(back);
        frame->hide();
    }

    FrameDays = named(new QGroupBox(QStringLiteral("课时分布"), this), "FrameDays");
    Mgfb = named(new TimetableGrid(FrameDays), "Mgfb");
    FramePeriods = named(new QGroupBox(QStringLiteral("位置分布"), this), "FramePeriods");
    mgwzfb = named(new TimetableGrid(FramePeriods), "mgwzfb");
    for (const auto& [frame, grid] : {std::pair{FrameDays, Mgfb}, {FramePeriods, mgwzfb}}) {
        grid->setToolTip(QStringLiteral("双击重新排序！"));
        QVBoxLayout* lines = tightLines(frame);
        lines->addWidget(grid);
        lines->addStretch(1);
    }

    FrameLog = named(new QGroupBox(QStringLiteral("调课情况记录"), this), "FrameLog");
    Text1 = addSwapLogBox(FrameLog, 4000, 1500);
    tightLines(FrameLog)->addWidget(Text1);
    buildTips();
    Tabs = named(new QTabWidget(this), "Tabs");
    Tabs->addTab(FrameDays, QStringLiteral("课时分布"));
    Tabs->addTab(FramePeriods, QStringLiteral("位置分布"));
    Tabs->addTab(FrameLog, QStringLiteral("调课情况记录"));

    QVBoxLayout* window = tightLines(this);
    auto* weeks = new QHBoxLayout;
    weeks->addWidget(FrameTeacher, 1);
    weeks->addWidget(FrameClass, 1);
    window->addLayout(weeks, 1);
    auto* lower = new QHBoxLayout;
    lower->addWidget(Tabs, 1);
    auto* side = new QVBoxLayout;
    // A list takes the room the buttons leave to the hints.
    side->addWidget(FrameButtons);
    for (QWidget* w : std::initializer_list<QWidget*>{FrameTeachers, FrameClasses})
        side->addWidget(w, 1);
    side->addWidget(FrameTips);
    lower->addLayout(side);
    window->addLayout(lower);
    fillLists();
    widenButtonColumn();
    // It opens as large as the screen allows: the week grids' cells name a
    // course and a class each.
    resize(twipsToPixels(kByTeacherWideTwips), twipsToPixels(kByTeacherTallTwips));

    connect(Check1, &QCheckBox::clicked, this,
            [this](bool ticked) { ShowTimetableAt(ticked ? NameKind::Class : NameKind::Teacher, 0); });
    int index = 0;
    for (QPushButton* b : {Command1, Command2, Command3, Command4})
        connect(b, &QPushButton::clicked, this, [this, i = index++] { walk(i); });
    connect(Command5, &QPushButton::clicked, this, [this] { refresh(); });
    const auto swapFrames = [this](QPushButton* b, QGroupBox* from, QGroupBox* to) {
        connect(b, &QPushButton::clicked, this, [this, from, to] {
            from->hide();
            to->show();
            // Measured once the frame has its place.
            m_listMayGrow = true;
            m_listFit.start();
        });
    };
    swapFrames(Command6, FrameButtons, FrameTeachers);
    swapFrames(Command7, FrameButtons, FrameClasses);
    swapFrames(Command8, FrameTeachers, FrameButtons);
    swapFrames(Command9, FrameClasses, FrameButtons);
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    DriveByCurrentRow(List1, [this](int row) {
        m_state.currentClass = List1->item(row)->text();
        reportingDbErrors([this] { LoadClassGrid(m_state.currentClass); });
    });
    DriveByCurrentRow(List2, [this](int row) {
        const QString teacher = List2->item(row)->text();
        reportingDbErrors([this, teacher] { LoadTeacherGrid(teacher); });
    });
    connect(Mgfb, &TimetableGrid::cellDoubleClicked2, this, [this] { resort(false); });
    connect(mgwzfb, &TimetableGrid::cellDoubleClicked2, this, [this] { resort(true); });
    connectSwapGrid(Mg, this,
                    {[this](int r, int c) { classDoubleClick(r, c); }, [this](int r, int c) { classClick(r, c); },
                     [this](int r, int c, Qt::KeyboardModifiers m) { GridModifierClick(r, c, m); },
                     [this](int r, int c) { return m_engine.targetRefusal(r, c).has_value(); }});
    connectSwapGrid(Mg1, this,
                    {[this](int r, int c) { teacherDoubleClick(r, c); }, [this](int r, int c) { teacherClick(r, c); }, {}, {}});
}

void frmsdtz::fillLists() {
    try {
        JetDb db = Session::db();
        List1->addItems(ReportNames::NavigationNames(db, NameKind::Class));
        List2->addItems(ReportNames::NavigationNames(db, NameKind::Teacher));
    } catch (const DbError&) {
        // The lists stay empty; the loading then ends where it fails.
    }
}

void frmsdtz::widenButtonColumn() {
    // The check box's caption and every list entry show whole, and the tips
    // beside the column read in lines of a fair length.
    const int lists = std::max(LongestEntryWidth(*List1), LongestEntryWidth(*List2));
    for (QListWidget* list : {List1, List2}) {
        list->setMinimumWidth(lists);
        // A list shown in the buttons' place takes the height they leave,
        // and what the weeks can spare (fitListRows); beyond that it scrolls.
        list->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        list->setMinimumHeight(4 * list->fontMetrics().lineSpacing());
    }
    FrameTips->setFixedWidth(std::max(twipsToPixels(kSideTwips), FrameClasses->minimumSizeHint().width()));
}

void frmsdtz::fitListRows() {
    // The weeks keep two lines of the readable size a period (a course over
    // its class) and every day and period in view; the list shown takes the
    // height they can spare beyond that, as far as its names need, and never
    // less than four rows. A week drawn later whose names need more height
    // (days scrolled out of view) takes it back from the list, a row a turn,
    // until it shows whole; only a list newly shown or a resized window lets
    // the list grow again.
    const bool mayGrow = std::exchange(m_listMayGrow, false);
    QFont readable = Mg->font();
    readable.setPointSizeF(kReadablePoints);
    const int period = 2 * QFontMetrics(readable).lineSpacing() + 4;
    const int weeksLeast = Mg->rowHeight(0) + (Mg->rows() - 1) * period + 2 * Mg->frameWidth();
    int spare = std::min(Mg->height(), Mg1->height()) - weeksLeast;
    // Nor lower than the weeks' frames can be: the window would grow instead.
    for (const QWidget* week : {FrameTeacher, FrameClass})
        spare = std::min(spare, week->height() - week->minimumSizeHint().height());
    const auto whole = [](const TimetableGrid* g) {
        return g->horizontalHeader()->length() <= g->viewport()->width()
               && g->verticalHeader()->length() <= g->viewport()->height();
    };
    const bool weeksWhole = whole(Mg) && whole(Mg1);
    for (QListWidget* list : {List1, List2}) {
        if (!list->isVisible())
            continue;
        const int least = 4 * list->fontMetrics().lineSpacing();
        const int row = std::max(1, list->sizeHintForRow(0));
        const int all = list->count() * row + 2 * list->frameWidth();
        const int change = weeksWhole ? (mayGrow ? spare : std::min(spare, 0)) : std::min(spare, -row);
        // From its least height, not its present one: beside taller tabs a
        // list stands taller than its least, and the weeks lose only `spare`.
        const int height = std::clamp(list->minimumHeight() + change, least, std::max(least, all));
        if (height < list->minimumHeight() && !weeksWhole)
            m_listFit.start(); // measured again once the weeks have the height
        list->setMinimumHeight(height);
    }
}

void frmsdtz::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    m_listMayGrow = true;
    m_listFit.start();
}

void frmsdtz::buildTips() {
    // The key two entries a row, then the pick and the hint, each wrapped to
    // the frame's width.
    FrameTips = named(new QGroupBox(QStringLiteral("友情提示"), this), "FrameTips");
    QVBoxLayout* lines = tightLines(FrameTips);
    auto* key = new QGridLayout;
    key->setVerticalSpacing(twipsToPixels(30));
    lines->addLayout(key);
    int entry = 0;
    for (const KeyEntry& e : {KeyEntry{255, "老师相同，可对调。"}, KeyEntry{65280, "没有冲突，可对调。"},
                              KeyEntry{0xFFFFFF, "有冲突，不可对调。"}, KeyEntry{kKeyLocked, "被锁定。"}}) {
        key->addWidget(keySquare(FrameTips, e.colour, twipsToPixels(180)), entry / 2, 3 * (entry % 2));
        key->addWidget(new QLabel(QString::fromUtf8(e.text), FrameTips), entry / 2, 3 * (entry % 2) + 1);
        ++entry;
    }
    // The rules' colours and the reserved period in one row of short words,
    // so the weeks above keep their height.
    auto* more = new QHBoxLayout;
    for (const KeyEntry& e : {KeyEntry{SwapColours::kRefusedPick, "调来违反约束"},
                              KeyEntry{SwapColours::kRefusedHere, "调去违反约束"}, KeyEntry{kKeyReserved, "锁定的空节（预留）"}}) {
        more->addWidget(keySquare(FrameTips, e.colour, twipsToPixels(180)));
        more->addWidget(new QLabel(QString::fromUtf8(e.text), FrameTips));
        more->addSpacing(twipsToPixels(120));
    }
    more->addStretch(1);
    lines->addLayout(more);
    key->setColumnStretch(2, 1);
    key->setColumnStretch(5, 1);
    const auto wrapped = [lines](QLabel* label) {
        label->setWordWrap(true);
        lines->addWidget(label);
        return label;
    };
    Label4 = named(wrapped(new QLabel(QStringLiteral("◆　暂时还没有选择，双击可以看到提示。"), FrameTips)), "Label4");
    wrapped(new QLabel(QStringLiteral("按住Ctrl左击，可以锁定和解锁某节课。按住Alt左击，可以打开老师的个人课表。"), FrameTips));
    lines->addStretch(1);
}

void frmsdtz::load() {
    try {
        m_state.classFollowsTeacherGrid = true;
        JetDb db = Session::db();
        const std::optional<SchoolShape> shape = SchoolShape::read(db);
        if (!shape)
            return;
        Mgfb->setRows(shape->days() + 1);
        mgwzfb->setRows(shape->periodsPerDay() + 1);
        for (TimetableGrid* g : {Mgfb, mgwzfb})
            FitDistributionGrid(*g);
        SetupTimetableGrid(*Mg, -80, 50);
        // Every period and day of both weeks in view after every click, at
        // any window size: the periods share the height, and a text shrinks
        // or breaks within its row (a course of two words between them);
        // where even that cannot show it, a class name leaves out its
        // remark, the whole text staying in the tool tip. The days share
        // the width by what they hold. The two weeks' rows stand level, so
        // a teacher's lesson sits beside the same period of the class.
        for (TimetableGrid* g : {Mg, Mg1})
            g->setItemDelegate(new FittingTextDelegate(withoutRemarks, kReadablePoints, g));
        ShowTimetableAt(NameKind::Class, 0);
        ShowTimetableAt(NameKind::Teacher, 0);
        for (TimetableGrid* g : {Mg, Mg1})
            NarrowHeadingColumn(*g);
        FillLevelGridViews({Mg1, Mg}, GridRows::Share, GridCols::ByTexts);
        keepWeeksWhole();
    } catch (const DbError&) {
        // The loading ends where it failed; the window shows what it has.
    }
}

void frmsdtz::ShowTimetableAt(NameKind list, int p) {
    try {
        JetDb db = Session::db();
        NameNavigator nav(list, list == NameKind::Class ? m_state.classes : m_state.teachers);
        const std::optional<QString> name = nav.showAt(db, p);
        if (!name)
            return;
        if (list == NameKind::Class) {
            m_state.currentClass = *name;
            LoadClassGrid(*name);
        } else {
            LoadTeacherGrid(*name);
        }
    } catch (const DbError&) {
        // The walk ends silently; what was drawn stays.
    }
}

void frmsdtz::RefreshGrids() {
    if (m_state.chosenClass.isEmpty())
        m_state.chosenClass = m_state.currentClass;
    reportingDbErrors([this] {
        LoadClassGrid(m_state.chosenClass);
        if (m_state.currentTeacher != SlotMarkers::kFree)
            LoadTeacherGrid(m_state.currentTeacher);
        else
            ShowTimetableAt(NameKind::Teacher, 0);
    });
    m_state.classFollowsTeacherGrid = true;
}

void frmsdtz::walk(int button) {
    RefreshGrids();
    const NameKind list = Check1->isChecked() ? NameKind::Class : NameKind::Teacher;
    NavigatorState& s = list == NameKind::Class ? m_state.classes : m_state.teachers;
    const QString title = QStringLiteral("ORVANE");
    int p = 0;
    switch (button) {
    case 0:
        break;
    case 1:
        if (s.navPosition == 0)
            Prompt::message(QStringLiteral("已到了最前！"), PromptIcon::Information, title);
        else
            p = s.navPosition - 1;
        break;
    case 2:
        if (s.navPosition == s.navLast)
            Prompt::message(QStringLiteral("已到了最后！"), PromptIcon::Information, title);
        p = s.navPosition == s.navLast ? s.navLast : s.navPosition + 1;
        break;
    default:
        p = s.navLast;
        break;
    }
    ShowTimetableAt(list, p);
}

void frmsdtz::refresh() {
    reportingDbErrors([this] {
        if (!m_state.chosenClass.isEmpty())
            LoadClassGrid(m_state.chosenClass);
        else
            ShowTimetableAt(NameKind::Class, m_state.classes.navPosition);
        if (m_state.currentTeacher != SlotMarkers::kFree)
            LoadTeacherGrid(m_state.currentTeacher);
        else
            ShowTimetableAt(NameKind::Teacher, 0);
    });
    m_state.classFollowsTeacherGrid = true;
}

void frmsdtz::resort(bool periodGrid) {
    bool& flag = periodGrid ? m_state.periodGridOrderFlipped : m_state.dayGridOrderFlipped;
    flag = !flag;
    if (!m_state.chosenClass.isEmpty()) {
        reportingDbErrors([this] { LoadClassGrid(m_state.chosenClass); });
        return;
    }
    RefreshGrids();
    ShowTimetableAt(NameKind::Teacher, 0);
}

void frmsdtz::CompareClassRowCounts() {
    reportingDbErrors([] {
        JetDb db = Session::db();
        for (const QString& cls : ReportNames::NavigationNames(db, NameKind::Class)) {
            const int b = db.scalar(QStringLiteral("select count(*) from bjkb where bjm=?"), {cls}).toInt();
            const int j = db.scalar(QStringLiteral("select count(*) from jskb where bjm=?"), {cls}).toInt();
            if (b - j != 2)
                Prompt::message(QString::number(b - j) + cls);
        }
    });
}

void frmsdtz::closeEvent(QCloseEvent* e) {
    FrameTips->setTitle(QStringLiteral("正在检查调整结果是否正确，请稍候！"));
    repaint();
    QDialog::closeEvent(e);
}

void frmsdtz::keyPressEvent(QKeyEvent* e) {
    // Esc presses 关闭(&C), the window's cancel button: the window closes and unloads.
    if (!clickOnEscape(e, cmdClose))
        QDialog::keyPressEvent(e);
}

void frmsdtz::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!std::exchange(m_fitted, true)) {
        keepWeeksWhole(); // measured now that the window's borders are known
        WindowGrowth::fitOnScreen(this);
    }
}

void frmsdtz::mouseDoubleClickEvent(QMouseEvent* e) {
    // Only the window's own surface, outside every control.
    if (!childAt(e->position().toPoint()))
        CompareClassRowCounts();
    QDialog::mouseDoubleClickEvent(e);
}

} // namespace orv
