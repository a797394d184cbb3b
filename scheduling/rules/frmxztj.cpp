/*
 * Implements the rule editor dialog, where three rule pages share one grid layout. The tab bar
 * switches which page's frames and buttons are visible, and page 1 also switches between by-class
 * and by-teacher controls. The constructor builds every widget; load then reads the stored rules
 * into the three grids and fills the combo boxes and chooser lists from the session database. Each
 * 添加 button turns the entries ticked in List2 into rows at the top of its grid, and deleteRow
 * clears or removes a row. confirm gathers all three grids through rulesInGrids and saves them in
 * one call. m_tab and the Option radio buttons decide which controls show and how a List1 pick
 * refills List2, and m_rulesRead gates saving.
 */
#include "scheduling/rules/frmxztj.h"
#include "core/ErrorReport.h"
#include "core/GradeList.h"
#include "core/SchoolShape.h"
#include "core/Session.h"
#include "core/TickAllList.h"
#include "platform/GridFill.h"
#include "platform/Prompt.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowRegistry.h"
#include "scheduling/rules/RuleChoices.h"
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>

namespace orv {

namespace {

// Fixed texts shared by the rows the add handlers build and the rows load builds from stored
// rules; kChoose is the placeholder that several boxes show first.
const QString kTickAll = QStringLiteral("全选");
const QString kChoose = QStringLiteral("请选择");
const QString kBanWord = QStringLiteral("尽量不安排");
const QString kLimitWord = QStringLiteral("同一天不超");
const QString kLessonsWord = QStringLiteral("课时");
const QString kHasWord = QStringLiteral("某天安排了");

// Every rule grid has five columns, one header row and one blank data row; gridEmpty treats that
// blank row as no rules as long as its column 0 stays empty.
TimetableGrid* makeRuleGrid(const QString& name, const QStringList& header) {
    auto* g = new TimetableGrid;
    g->setObjectName(name);
    g->setFixedCols(0);
    g->setFixedRows(1);
    g->setCols(5);
    g->setRows(2);
    g->resetCellColors(); // no fixed column: the data cells of column 0 are plain
    for (int c = 0; c < 5; ++c)
        g->setTextMatrix(0, c, header[c]);
    // Each column as wide as its names ask, a long course wrapped between its
    // words; a rule row as tall as its texts.
    FillGridView(*g, GridRows::Own, GridCols::ByTexts);
    return g;
}

// Editable boxes that never add typed text to their items, so the add handlers can set any text
// with setEditText and read it back with currentText without growing the choices.
QComboBox* makeBox(const QString& name) {
    auto* b = new QComboBox;
    b->setObjectName(name);
    b->setEditable(true);
    b->setInsertPolicy(QComboBox::NoInsert);
    b->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return b;
}

QPushButton* makeButton(const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    // With autoDefault off, pressing Enter in an editable box does not press a button of the
    // dialog such as 确定.
    b->setAutoDefault(false);
    return b;
}

QGroupBox* makeFrame(const QString& name, const QString& caption) {
    auto* f = new QGroupBox(caption);
    f->setObjectName(name);
    return f;
}

// The edit text is set after the items because addItems on an empty editable box shows the first
// item; the text need not be one of the items.
void fillBox(QComboBox* box, const QStringList& items, const QString& text) {
    box->clear();
    box->addItems(items);
    box->setEditText(text);
}

// Only row 1, column 0 decides emptiness. For example, a fresh grid has rows() 2 and an empty
// textMatrix(1,0), so it is empty; a row 1 with texts but a blank column 0 also counts as empty.
bool gridEmpty(const TimetableGrid& g) { return g.rows() < 2 || g.textMatrix(1, 0).isEmpty(); }

// Adds a rule at the top: into the blank first data row when the grid is
// empty, otherwise as a new row 1 above the others.
void insertRuleRow(TimetableGrid& g, const QStringList& cells) {
    if (!gridEmpty(g))
        g.insertRow(1);
    // cells.value(c) gives an empty string for a missing cell, so a list shorter than five leaves
    // the remaining columns blank.
    for (int c = 0; c < 5; ++c)
        g.setTextMatrix(1, c, cells.value(c));
}

// Appends a stored rule below those shown (the first fills the blank row).
void appendRuleRow(TimetableGrid& g, const QStringList& cells) {
    // Growing by one row keeps the stored order. The first rule fills row 1 of the 2-row grid; the
    // second makes rows() 3 and is written at rows()-1 = 2.
    if (!gridEmpty(g))
        g.setRows(g.rows() + 1);
    for (int c = 0; c < 5; ++c)
        g.setTextMatrix(g.rows() - 1, c, cells.value(c));
}

} // namespace

frmxztj::frmxztj(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("设置条件"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Controls must exist before load fills them, and load must finish before widestPageWidth
    // measures, so the filled boxes (AdjustToContents) count in the width.
    buildControls();
    load();
    // As wide as the widest page: switching tabs and modes keeps the window's size.
    setMinimumWidth(widestPageWidth());
    adjustSize();
    // Centres the dialog in the screen's available area; when screen() is null, no move is made.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void frmxztj::buildControls() {
    // Tab indexes 0 to 2 become pages 1 to 3 in the currentChanged handler below.
    TabStrip1 = new QTabBar;
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->addTab(QStringLiteral("尽量不排"));
    TabStrip1->addTab(QStringLiteral("节数限制"));
    TabStrip1->addTab(QStringLiteral("互斥课"));

    // Page 1: time bans.
    Frame1 = makeFrame(QStringLiteral("Frame1"), QStringLiteral("我的建议"));
    // Mg holds the class, day, period and course in columns 0, 1, 2 and 4; rulesInGrids skips
    // column 3, which holds the fixed kBanWord.
    Mg = makeRuleGrid(QStringLiteral("Mg"), {"班级", "星期", "节次", "要求", "课程"});
    (new QVBoxLayout(Frame1))->addWidget(Mg);
    Frame2 = makeFrame(QStringLiteral("Frame2"), QStringLiteral("建议"));
    // Combo1 (class) and Combo4 (course) show only in mode 按班, and Combo5 (teacher) with Label4
    // only in 按人; all four share this one sentence row, which showControls switches.
    Combo1 = makeBox(QStringLiteral("Combo1"));
    Combo5 = makeBox(QStringLiteral("Combo5"));
    Combo2 = makeBox(QStringLiteral("Combo2"));
    Combo3 = makeBox(QStringLiteral("Combo3"));
    Combo4 = makeBox(QStringLiteral("Combo4"));
    Label4 = new QLabel(QStringLiteral("任何课"));
    Label4->setObjectName(QStringLiteral("Label4"));
    {
        auto* row = new QHBoxLayout(Frame2);
        row->addWidget(Combo1);
        row->addWidget(Combo5);
        row->addWidget(new QLabel(QStringLiteral("星期")));
        row->addWidget(Combo2);
        row->addWidget(new QLabel(QStringLiteral("第")));
        row->addWidget(Combo3);
        row->addWidget(new QLabel(QStringLiteral("节尽量不安排")));
        row->addWidget(Combo4);
        row->addWidget(Label4);
        row->addStretch();
    }

    // Page 2: daily limits.
    Frame6 = makeFrame(QStringLiteral("Frame6"), QStringLiteral("我的建议"));
    // Mg3 keeps the teacher in column 0, the scope from Combo13 in column 1 and the limit in
    // column 3; columns 2 and 4 hold fixed words that rulesInGrids skips.
    Mg3 = makeRuleGrid(QStringLiteral("Mg3"), {"老师", "班级", "要求", "节数", "课时"});
    (new QVBoxLayout(Frame6))->addWidget(Mg3);
    Frame5 = makeFrame(QStringLiteral("Frame5"), QStringLiteral("建议"));
    Combo11 = makeBox(QStringLiteral("Combo11"));
    Combo13 = makeBox(QStringLiteral("Combo13"));
    Combo14 = makeBox(QStringLiteral("Combo14"));
    {
        auto* row = new QHBoxLayout(Frame5);
        row->addWidget(Combo11);
        row->addWidget(new QLabel(QStringLiteral("老师在")));
        row->addWidget(Combo13);
        row->addWidget(new QLabel(QStringLiteral("每天尽量不超过")));
        row->addWidget(Combo14);
        row->addWidget(new QLabel(kLessonsWord));
        row->addStretch();
    }

    // Page 3: same-day exclusions.
    Frame3 = makeFrame(QStringLiteral("Frame3"), QStringLiteral("我的建议"));
    // Mg2 keeps the class in column 0, the course that is present in column 2 and the course to
    // keep off that day in column 4; columns 1 and 3 are fixed words.
    Mg2 = makeRuleGrid(QStringLiteral("Mg2"), {"班级", "说明", "课程", "要求", "课程"});
    (new QVBoxLayout(Frame3))->addWidget(Mg2);
    Frame4 = makeFrame(QStringLiteral("Frame4"), QStringLiteral("建议"));
    Combo10 = makeBox(QStringLiteral("Combo10"));
    Combo8 = makeBox(QStringLiteral("Combo8"));
    Combo7 = makeBox(QStringLiteral("Combo7"));
    {
        auto* row = new QHBoxLayout(Frame4);
        row->addWidget(Combo10);
        row->addWidget(new QLabel(kHasWord));
        row->addWidget(Combo8);
        row->addWidget(new QLabel(QStringLiteral("则同一天尽量不安排")));
        row->addWidget(Combo7);
        row->addStretch();
    }

    // The chooser on the right.
    Frame7 = makeFrame(QStringLiteral("Frame7"), QStringLiteral("班级选择"));
    // List1 offers grade entries or courses to narrow the choice; List2 holds the classes or
    // teachers that every 添加 reads through TickedEntries.
    List1 = new QListWidget;
    List1->setObjectName(QStringLiteral("List1"));
    List2 = new QListWidget;
    List2->setObjectName(QStringLiteral("List2"));
    {
        auto* col = new QVBoxLayout(Frame7);
        col->addWidget(List1, 1);
        col->addWidget(List2, 2);
    }
    AttachTickAll(*List2);

    Option1 = new QRadioButton(QStringLiteral("按班"));
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("按人"));
    Option2->setObjectName(QStringLiteral("Option2"));
    // Checked to match the initial page 1 in mode 按班 set at the end of buildControls.
    Option1->setChecked(true);

    // Each page has its own 确定, 删除 and 添加 buttons, and page 1 has a second 添加 for mode 按人;
    // showControls shows only the current page's.
    Command3 = makeButton(QStringLiteral("Command3"), QStringLiteral("确定"));
    Command2 = makeButton(QStringLiteral("Command2"), QStringLiteral("删除"));
    Command1 = makeButton(QStringLiteral("Command1"), QStringLiteral("添加"));
    Command4 = makeButton(QStringLiteral("Command4"), QStringLiteral("添加"));
    Command8 = makeButton(QStringLiteral("Command8"), QStringLiteral("确定"));
    Command9 = makeButton(QStringLiteral("Command9"), QStringLiteral("删除"));
    Command10 = makeButton(QStringLiteral("Command10"), QStringLiteral("添加"));
    Command7 = makeButton(QStringLiteral("Command7"), QStringLiteral("确定"));
    Command6 = makeButton(QStringLiteral("Command6"), QStringLiteral("删除"));
    Command5 = makeButton(QStringLiteral("Command5"), QStringLiteral("添加"));

    // A page is the set of controls its tab shows; the pages share places.
    auto* layout = new QGridLayout(this);
    layout->addWidget(TabStrip1, 0, 0, 1, 2);
    // The three grid frames share cell (1,0) and the three sentence frames share cell (2,0); only
    // the current page's frames are visible, so they never overlap.
    for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame6), static_cast<QWidget*>(Frame3)})
        layout->addWidget(w, 1, 0);
    for (QWidget* w : {static_cast<QWidget*>(Frame2), static_cast<QWidget*>(Frame5), static_cast<QWidget*>(Frame4)})
        layout->addWidget(w, 2, 0);
    // The chooser spans rows 1 to 3 of column 1, beside the grid, the sentence and the button row.
    layout->addWidget(Frame7, 1, 1, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Option1);
    buttons->addWidget(Option2);
    buttons->addStretch();
    for (QPushButton* b : {Command3, Command2, Command1, Command4, Command8, Command9, Command10, Command7, Command6,
                           Command5})
        buttons->addWidget(b);
    layout->addLayout(buttons, 3, 0);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(0, 1);
    for (QGroupBox* f : {Frame1, Frame6, Frame3})
        f->setMinimumSize(520, 300);
    Frame7->setFixedWidth(180);

    // The tab index is 0-based, while pages are numbered 1 to 3.
    connect(TabStrip1, &QTabBar::currentChanged, this, [this](int index) { showPage(index + 1); });
    connect(Option1, &QRadioButton::clicked, this, [this] { setByClass(true); });
    connect(Option2, &QRadioButton::clicked, this, [this] { setByClass(false); });
    // Every change of List1's current row refills List2; the fill functions block List1's signals
    // while rewriting it, so rebuilding List1 does not trigger this.
    connect(List1, &QListWidget::currentRowChanged, this, &frmxztj::refillList2);

    connect(Command1, &QPushButton::clicked, this, &frmxztj::addTimeBansByClass);
    connect(Command4, &QPushButton::clicked, this, &frmxztj::addTimeBansByTeacher);
    connect(Command10, &QPushButton::clicked, this, &frmxztj::addDailyLimits);
    connect(Command5, &QPushButton::clicked, this, &frmxztj::addExclusions);
    connect(Command2, &QPushButton::clicked, this, [this] { deleteRow(Mg); });
    connect(Command9, &QPushButton::clicked, this, [this] { deleteRow(Mg3); });
    connect(Command6, &QPushButton::clicked, this, [this] { deleteRow(Mg2); });
    // All three 确定 buttons run the same confirm, which saves every grid, not only the visible
    // page's.
    for (QPushButton* b : {Command3, Command8, Command7})
        connect(b, &QPushButton::clicked, this, &frmxztj::confirm);

    // Page 1 in mode 按班 until loading has filled it.
    m_tab = 1;
    showControls(1, true);
}

void frmxztj::load() {
    try {
        // All reads share one try: a DbError at any step skips the rest, so the grids and boxes
        // stay as far as they were filled.
        JetDb db = Session::db();
        RuleChoices choices(db);
        // The chooser starts in the initial page-1 by-class form; this call opens its own database
        // handle.
        fillListsByClass();

        const std::optional<SchoolShape> shape = SchoolShape::read(db);
        const QStringList classes = choices.assignedClasses();
        const QStringList teachers = choices.assignedTeachers();
        const QStringList courses = choices.assignedCourses();

        // Stored rules are appended in read order, each row given its page's fixed words in the
        // columns rulesInGrids ignores.
        const RuleSet rules = RuleTables(db).read();
        for (const TimeBanRow& r : rules.timeBans)
            appendRuleRow(*Mg, {r.bjm, r.day, r.period, kBanWord, r.kcm});
        for (const DailyLimitRow& r : rules.dailyLimits)
            appendRuleRow(*Mg3, {r.jsm, r.scope, kLimitWord, r.limit, kLessonsWord});
        for (const ExclusionRow& r : rules.exclusions)
            appendRuleRow(*Mg2, {r.bjm, kHasWord, r.kcm, QStringLiteral("同一天不安排"), r.kcm1});
        // Set only after all three rule lists are in the grids; a throw before this line leaves it
        // false and the 确定 buttons disabled.
        m_rulesRead = true;

        fillBox(Combo1, QStringList{kChoose} + classes, kChoose);
        fillBox(Combo10, QStringList{kChoose} + classes, kChoose);
        // Combo13 starts at RuleWords::kAnyClass and offers RuleWords::kSameClass before the class
        // names.
        fillBox(Combo13, QStringList{RuleWords::kAnyClass, RuleWords::kSameClass} + classes, RuleWords::kAnyClass);
        fillBox(Combo11, QStringList{kChoose} + teachers, kChoose);
        // teachers.value(0) is empty when there are no teachers, and the box then shows no text;
        // the same holds for the course boxes.
        fillBox(Combo5, teachers, teachers.value(0));
        for (QComboBox* box : {Combo4, Combo7, Combo8})
            fillBox(box, courses, courses.value(0));
        QStringList days{RuleWords::kWholeWeek};
        QStringList periods{RuleWords::kMorning, RuleWords::kAfternoon};
        // Without a school shape, the day and period boxes offer only the whole-week and half-day
        // words. With 5 days and 8 periods, the boxes offer 6 day choices and 10 period choices.
        for (int d = 1; shape && d <= shape->days(); ++d)
            days << QString::number(d);
        for (int p = 1; shape && p <= shape->periodsPerDay(); ++p)
            periods << QString::number(p);
        fillBox(Combo2, days, RuleWords::kWholeWeek);
        fillBox(Combo3, periods, RuleWords::kMorning);
        // Limits 1 to 5 are offered with 2 preselected; the box is editable, so another number can
        // be typed.
        fillBox(Combo14, {"1", "2", "3", "4", "5"}, QStringLiteral("2"));
    } catch (const DbError& e) {
        // The editor still opens with what it could read; the failure is shown.
        reportDbError(e.message());
    }
    // Rules that could not be read are not overwritten: the editor then only
    // closes, by its close box.
    for (QPushButton* b : {Command3, Command8, Command7})
        b->setEnabled(m_rulesRead);
}

// Which refill a List1 click makes: classes on page 3, or on page 1 by class.
bool frmxztj::classRefill() const { return m_tab == 3 || (m_tab != 2 && Option1->isChecked()); }

// Fills List1 with grade entries from the scheduled classes and List2 with all those classes; a
// later pick in List1 narrows List2 to one grade through refillList2.
void frmxztj::fillListsByClass() {
    JetDb db = Session::db();
    const QStringList classes = RuleChoices(db).scheduledClasses();
    // The blocker keeps clear and the refill from emitting currentRowChanged into refillList2.
    const QSignalBlocker block(List1);
    List1->clear();
    AddGradeEntries(*List1, PickableGrades(classes));
    FillTickAllList(*List2, kTickAll, classes);
}

void frmxztj::fillListsByTeacher() {
    JetDb db = Session::db();
    RuleChoices choices(db);
    const QSignalBlocker block(List1);
    List1->clear();
    List1->addItems(choices.scheduledCourses());
    FillTickAllList(*List2, kTickAll, choices.scheduledTeachers());
}

void frmxztj::refillList2(int list1Row) {
    // A negative row means List1 has no current entry; List2 then keeps what it holds.
    if (list1Row < 0)
        return;
    const QListWidgetItem& entry = *List1->item(list1Row);
    JetDb db = Session::db();
    RuleChoices choices(db);
    // Page 3, and page 1 in mode 按班, list the classes of the picked grade; page 2, and page 1 in
    // mode 按人, list the teachers of the picked course.
    if (classRefill())
        FillTickAllList(*List2, kTickAll, choices.scheduledClassesOfGrade(GradeOfEntry(entry)));
    else
        FillTickAllList(*List2, kTickAll, choices.scheduledTeachersOfCourse(entry.text()));
}

// Only visibility changes here and the lists are not refilled. byClass matters only on page 1,
// because Combo1, Combo4, Combo5 and Label4 sit inside Frame2, which is hidden on the other pages.
void frmxztj::showControls(int tab, bool byClass) {
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, Option1, Option2, Command3, Command2})
        w->setVisible(tab == 1);
    for (QWidget* w : std::initializer_list<QWidget*>{Frame5, Frame6, Command8, Command9, Command10})
        w->setVisible(tab == 2);
    for (QWidget* w : std::initializer_list<QWidget*>{Frame3, Frame4, Command5, Command6, Command7})
        w->setVisible(tab == 3);
    Combo1->setVisible(byClass);
    Combo4->setVisible(byClass);
    Combo5->setVisible(!byClass);
    Label4->setVisible(!byClass);
    // Page 1 shows exactly one 添加: Command1 adds by class and Command4 adds by teacher.
    Command1->setVisible(tab == 1 && byClass);
    Command4->setVisible(tab == 1 && !byClass);
}

int frmxztj::widestPageWidth() {
    int widest = 0;
    // Shows each of the four page-and-mode views in turn. invalidate makes the size hint follow
    // the new visibility instead of a cached value.
    for (const auto& [tab, byClass] : {std::pair{1, true}, {1, false}, {2, true}, {3, true}}) {
        showControls(tab, byClass);
        layout()->invalidate();
        widest = std::max(widest, layout()->totalSizeHint().width());
    }
    // Restores the view the user is on, taken from m_tab and the radio buttons.
    showControls(m_tab, Option1->isChecked());
    return widest;
}

void frmxztj::showPage(int tab) {
    m_tab = tab;
    // Each page starts with by-class visibility; page 1 then also resets its mode, page 2 fills
    // the lists by teacher and page 3 by class.
    showControls(tab, true);
    if (tab == 1) {
        // setChecked does not emit clicked, so setByClass is called explicitly to refill the
        // lists.
        Option1->setChecked(true);
        setByClass(true);
    } else if (tab == 2) {
        fillListsByTeacher();
    } else {
        fillListsByClass();
    }
}

void frmxztj::setByClass(bool byClass) {
    showControls(m_tab, byClass);
    if (byClass) {
        fillListsByClass();
    } else {
        fillListsByTeacher();
        // Combo5 shows the placeholder, which is not among its items, until a teacher is added.
        Combo5->setEditText(kChoose);
    }
}

// Reads whatever the boxes show, including typed text that is not among their items.
void frmxztj::addTimeBanRow() {
    insertRuleRow(*Mg, {Combo1->currentText(), Combo2->currentText(), Combo3->currentText(), kBanWord,
                        Combo4->currentText()});
}

// Each ticked class is written into Combo1 first, so its row takes the day, period and course now
// in the other boxes; Combo1 keeps the last class afterwards.
void frmxztj::addTimeBansByClass() {
    for (const QString& cls : TickedEntries(*List2)) {
        Combo1->setEditText(cls);
        addTimeBanRow();
    }
}

// A teacher's ban becomes one time ban for each class and course the
// teacher is to teach.
void frmxztj::addTimeBansByTeacher() {
    JetDb db = Session::db();
    RuleChoices choices(db);
    for (const QString& teacher : TickedEntries(*List2)) {
        // Combo5 only shows the teacher being added; the row itself takes the class from Combo1
        // and the course from Combo4.
        Combo5->setEditText(teacher);
        // Every (kcm, bjm) pair becomes one row, inserted at the top, so the last pair of the last
        // teacher ends up in row 1.
        for (const auto& [kcm, bjm] : choices.coursesAndClassesOfTeacher(teacher)) {
            Combo1->setEditText(bjm);
            Combo4->setEditText(kcm);
            addTimeBanRow();
        }
    }
}

// One row per ticked teacher, each taking the scope now in Combo13 and the limit now in Combo14;
// later rows go above earlier ones.
void frmxztj::addDailyLimits() {
    for (const QString& teacher : TickedEntries(*List2)) {
        Combo11->setEditText(teacher);
        insertRuleRow(*Mg3, {Combo11->currentText(), Combo13->currentText(), kLimitWord, Combo14->currentText(),
                             kLessonsWord});
    }
}

// One row per ticked class with the course pair now in Combo8 and Combo7; nothing checks that the
// two courses differ.
void frmxztj::addExclusions() {
    for (const QString& cls : TickedEntries(*List2)) {
        Combo10->setEditText(cls);
        insertRuleRow(*Mg2, {Combo10->currentText(), kHasWord, Combo8->currentText(), QStringLiteral("同一天不排"),
                             Combo7->currentText()});
    }
}

void frmxztj::deleteRow(TimetableGrid* grid) {
    // With only one data row left, that row is cleared instead of removed, so each grid keeps its
    // header and one data row as gridEmpty and appendRuleRow expect.
    if (grid->rows() <= 2) {
        for (int c = 0; c < 5; ++c)
            grid->setTextMatrix(1, c, QString());
        return;
    }
    // row() is the current row; a header row 0 or a missing -1 falls back to row 1, so the header
    // is never removed.
    grid->removeRow(std::max(1, grid->row()));
}

// Reads every data row, top to bottom, of each grid whose row 1 has text in column 0; newly added
// rules come first because they were inserted at the top.
RuleSet frmxztj::rulesInGrids() const {
    RuleSet rules;
    if (!gridEmpty(*Mg))
        for (int r = 1; r < Mg->rows(); ++r)
            rules.timeBans.append({Mg->textMatrix(r, 0), Mg->textMatrix(r, 1), Mg->textMatrix(r, 2),
                                   Mg->textMatrix(r, 4)});
    if (!gridEmpty(*Mg3))
        for (int r = 1; r < Mg3->rows(); ++r)
            rules.dailyLimits.append({Mg3->textMatrix(r, 0), Mg3->textMatrix(r, 1), Mg3->textMatrix(r, 3)});
    if (!gridEmpty(*Mg2))
        for (int r = 1; r < Mg2->rows(); ++r)
            rules.exclusions.append({Mg2->textMatrix(r, 0), Mg2->textMatrix(r, 2), Mg2->textMatrix(r, 4)});
    return rules;
}

void frmxztj::confirm() {
    // Answering No still closes the dialog and touches the scheduling window, dropping the grid
    // edits.
    const bool save = Prompt::question(QStringLiteral("是否保存？"), PromptIcon::Information, QStringLiteral("orvane"));
    if (save && m_rulesRead) {
        try {
            JetDb db = Session::db();
            // save returns an empty text on success and a refusal text otherwise.
            const QString refusal = RuleTables(db).save(rulesInGrids());
            if (!refusal.isEmpty()) {
                // Nothing was written; the rows stay for correcting.
                Prompt::message(refusal, PromptIcon::Information, QStringLiteral("约束条件"));
                return;
            }
        } catch (const DbError& e) {
            reportDbError(e.message());
            // After a database error the dialog stays open with its rows.
            return;
        }
    }
    // Reached after a save or a No answer; the scheduling window is touched in both cases.
    accept();
    touchSchedulingWindow();
}

// The scheduling window, when it is open, shows that the rules changed: its
// algorithm frame gives way to its banner.
void frmxztj::touchSchedulingWindow() {
    QWidget* w = WindowRegistry::loaded(QStringLiteral("frmjdt"));
    if (!w)
        return;
    // Each child is found by object name and changed only when found.
    if (QWidget* frame = w->findChild<QWidget*>(QStringLiteral("Frame2")))
        frame->hide();
    if (QWidget* banner = w->findChild<QWidget*>(QStringLiteral("Label2")))
        banner->show();
}

} // namespace orv
