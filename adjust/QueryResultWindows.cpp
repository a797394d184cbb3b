// The two query results windows and the venue view of the adjust-by-class window.
#include "adjust/QueryResultWindows.h"
#include "adjust/ConflictQueries.h"
#include "platform/Place.h"
#include "swapwindows/SwapWindowParts.h"
#include "adjust/VenueLessons.h"
#include "adjust/frmzdtz.h"
#include "core/CombinedCellText.h"
#include "core/ErrorReport.h"
#include "core/GridSetup.h"
#include "core/SchoolShape.h"
#include "core/Session.h"
#include "core/TextRoutines.h"
#include "platform/CurrentRowDrive.h"
#include "platform/FittingText.h"
#include "platform/GridFill.h"
#include "platform/Prompt.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowGrowth.h"
#include "platform/WindowRegistry.h"
#include "reports/ReportNames.h"
#include "reports/TeacherTimetableOpener.h"
#include "timetable/CellPainting.h"
#include "platform/Named.h"
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QListWidget>
#include <QPushButton>

namespace orv {

namespace {
// showResult finds, refills and shows the two result windows through these registry keys.
const QString kClassWindow = QStringLiteral("frmcxjg");
const QString kTeacherWindow = QStringLiteral("Frmcxjgjs");
const QString kNoSchool = QStringLiteral("本校还没有数据！系统将关闭！");

// The class result window lets empty cells be picked, skips the rules check, toggles locks on
// Ctrl-click and, when loading, keeps leftover free rows and shows each cell's course alone.
SwapOptions queryResultOptions() {
    SwapOptions o;
    o.pickLockedText = QStringLiteral("这节课已被锁定，不能参加对调。可以按住CTRL单击解锁！！");
    o.targetLockedText = QStringLiteral("这节课已被锁定，不能对调。可以按住CTRL单击解锁！！");
    o.emptyLessonPicks = true;
    o.ruleCheck = false;
    o.ctrlLocks = true;
    o.altOnFreeAnswered = false;
    o.lockQuestionAfterSwap = true;
    o.swapFailedText = timetableChangedText();
    o.loadLeftovers = LeftoverFreeRows::Keep;
    o.loadText = ClassCellText::CourseAlone;
    return o;
}

// Two rows a period (row 2i − 1 and 2i), weekday names above, the lower rows coloured.
void shapeTwoRowGrid(TimetableGrid& g, const SchoolShape& s, long lowerRowColour) {
    // Period i uses row 2i − 1 for its number and upper text and row 2i for the coloured lower
    // text; with 8 periods and 5 days the grid is 17 rows by 6 columns.
    const int P = s.periodsPerDay();
    const int D = s.days();
    g.clearTexts();
    g.resetCellColors();
    g.setRows(2 * P + 1);
    g.setCols(D + 1);
    for (int i = 1; i <= P; ++i)
        g.setTextMatrix(2 * i - 1, 0, QString::number(i));
    for (int d = 1; d <= D; ++d) {
        g.setTextMatrix(0, d, WeekdayName(d));
        for (int i = 1; i <= P; ++i)
            g.setCellBackColor(2 * i, d, lowerRowColour);
    }
}

// Every period and day in view, the days sharing the width by what they
// hold and the rows growing where a course of two words wraps: no name cut.
void FillNamesWhole(TimetableGrid& g) {
    // The delegate is parented to the grid, which deletes it along with itself.
    g.setItemDelegate(new FittingTextDelegate({}, kReadablePoints, &g));
    NarrowHeadingColumn(g);
    FillGridView(g, GridRows::GrowToTexts, GridCols::ByTexts);
}

// Marks the whole column of a day, heading to last row.
void markDay(TimetableGrid& g, int day) {
    // Column 0 holds period numbers, so day 0 and any day past the shown week mark nothing.
    if (day < 1 || day >= g.cols())
        return;
    // The current cell moves to the heading row first, then the whole column from row 0 to the
    // last row is selected.
    g.setCell(0, day);
    g.setRangeSelected(QTableWidgetSelectionRange(0, day, g.rows() - 1, day), true);
}

void fillList(QListWidget* list, const QStringList& names) {
    list->clear();
    list->addItems(names);
}

// A result list names some of the school's classes or teachers: it is made
// as wide as the longest of them all, and its frames and window with it.
void fitListToSchool(QWidget& window, QListWidget& list, NameKind kind, std::initializer_list<QWidget*> around) {
    // The list is filled with every name of the kind only to measure the widest one; the caller
    // fills in the actual result afterwards.
    try {
        JetDb db = Session::db();
        fillList(&list, ReportNames::NavigationNames(db, kind));
        WidenForLongestEntry(window, list, around);
    } catch (const DbError&) {
        // Without the names the list keeps its width.
    }
    // The list is cleared whether or not the names were read, so the measuring names never appear
    // as a result.
    list.clear();
}
} // namespace

// The notice comes first; a top-level window named "orvane" that accepts endProgram ends the
// program itself, otherwise the event loop exits with code 0.
void EndProgramForMissingSchool() {
    adjustNotice(kNoSchool);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("orvane") && QMetaObject::invokeMethod(w, "endProgram"))
            return;
    QCoreApplication::exit(0);
}

// ---------------------------------------------------------------- frmcxjg

frmcxjg::frmcxjg(QWidget* parent)
    : QDialog(parent), m_state(WindowRegistry::state<FrmcxjgState>(kClassWindow)), m_engine(*this, queryResultOptions()) {
    setWindowTitle(QStringLiteral("查询结果"));
    resize(twipsToPixels(9255), twipsToPixels(6420));
    Frame2 = named(new QGroupBox(QStringLiteral("课表信息"), this), "Frame2");
    place(Frame2, 120, 60, 7575, 4575);
    const HeadedGrid week = addHeadedGrid(Frame2, "Label1", "Mg", swapHeadingFont(), 7335, 540, 3975);
    Label1 = week.heading;
    Mg = week.grid;
    Frame1 = named(new QGroupBox(QStringLiteral("班级列表"), this), "Frame1");
    place(Frame1, 7800, 60, 1335, 4575);
    List1 = named(new QListWidget(Frame1), "List1");
    place(List1, 120, 240, 1095, 4215);
    Frame3 = named(new QGroupBox(QStringLiteral("提示信息"), this), "Frame3");
    place(Frame3, 120, 4700, 9015, 1575);
    Label4 = named(new QLabel(QStringLiteral("◆　暂时还没有选择，双击可以看到提示。"), Frame3), "Label4");
    // The list is sized before the key and hint are laid out, so both use the hint frame's widened
    // width.
    fitListToSchool(*this, *List1, NameKind::Class, {Frame1, Frame3});
    // The key may take two rows on a narrow frame: the pick's line follows it.
    // The window judges without the rules, so their colours are not in it.
    const int keyFoot = addSwapLegend(Frame3, 120, 300, false);
    place(Label4, 120, 780, 8775, 600);
    // The hint is kept at least 60 twips below the key's foot and then fills the rest of the
    // frame, less a 60-twip margin.
    Label4->move(Label4->x(), std::max(Label4->y(), keyFoot + twipsToPixels(60)));
    Label4->resize(Frame3->width() - 2 * Label4->x(), Frame3->height() - Label4->y() - twipsToPixels(60));
    // The grid and its frame take the extra width and height, the class list's frame moves right
    // and grows taller, and the hint frame moves down and grows wider.
    new WindowGrowth(this, {
                               {Frame2, 0, 0, 1, 1},
                               {Label1, 0, 0, 1, 0},
                               {Mg, 0, 0, 1, 1},
                               {Frame1, 1, 0, 0, 1},
                               {List1, 0, 0, 0, 1},
                               {Frame3, 0, 1, 1, 0},
                               {Label4, 0, 0, 1, 0},
                           });
    centreOnScreen(this);

    connectSwapGrid(Mg, this);
    // Each change of the list's current row runs listClicked with that row.
    DriveByCurrentRow(List1, [this](int row) { listClicked(row); });

    // Unlike the teacher and venue windows, a missing school shape only leaves the grid unset
    // here; the program does not end.
    reportingDbErrors([this] {
        JetDb db = Session::db();
        if (SchoolShape::read(db)) {
            SetupTimetableGrid(*Mg, 0, 0);
            FillNamesWhole(*Mg);
        }
    });
    // This draws the first class of the stored result; an empty result leaves the grid blank.
    ShowTimetableAt(0);
}

frmcxjg::~frmcxjg() = default;

void frmcxjg::showResult(const QStringList& classes, int cxlx, bool show) {
    // This is read before get so that a new window is not redrawn twice: its constructor already
    // draws position 0, and only an open window needs the redraw.
    const bool wasLoaded = WindowRegistry::isLoaded(kClassWindow);
    auto* w = WindowRegistry::get<frmcxjg>(kClassWindow);
    if (!w)
        return;
    fillList(w->List1, classes);
    // cxlx sets what a list click marks: 1 selects the found lesson, 2 marks the found day, and
    // any other value only draws the class.
    w->m_state.cxlx = cxlx;
    // A refill draws the new result's first class; the opening has just done so.
    if (wasLoaded)
        w->ShowTimetableAt(0);
    if (show)
        WindowRegistry::show(kClassWindow);
}

void frmcxjg::ShowTimetableAt(int position) {
    try {
        JetDb db = Session::db();
        // The class is taken from the stored result in the database, not from the list's text, so
        // position indexes the result's order.
        const QStringList classes = ConflictQueries::resultClasses(db);
        // An empty result or a position out of range leaves the window unchanged.
        if (position < 0 || position >= classes.size())
            return;
        // Position and class are stored before loading, so redrawClass can repeat the draw after a
        // swap.
        m_state.currentClassPos = position;
        m_state.currentClass = classes.at(position);
        Label4->setText(kNothingPickedHint);
        m_engine.load(db, m_state.currentClass);
        if (const std::optional<SchoolShape> shape = SchoolShape::read(db))
            Label1->setText(ShownHeading(shape->xxm, m_state.currentClass));
        paint();
    } catch (const DbError&) {
        // The drawing ends silently; what it set stays.
    }
}

// The row first draws the class at that result position, then looks up the first cxjg row for the
// name shown in that list row.
void frmcxjg::listClicked(int index) {
    ShowTimetableAt(index);
    reportingDbErrors([&] {
        JetDb db = Session::db();
        const QString cls = List1->item(index) ? List1->item(index)->text() : QString();
        const Recordset match = db.query(
            QStringLiteral("select jc, xq from cxjg where bjm=? order by rowid limit 1"), {cls});
        // A class of an earlier result: drawn, nothing more.
        if (match.isEmpty())
            return;
        const int period = match.row(0).value(0).toInt();
        const int day = match.row(0).value(1).toInt();
        if (m_state.cxlx == 1)
            SelectLessonAt(period, day);
        else if (m_state.cxlx == 2)
            markDay(*Mg, day);
    });
}

void frmcxjg::SelectLessonAt(int period, int day) {
    reportingDbErrors([&] {
        JetDb db = Session::db();
        // When the engine turns the cell down, nothing is repainted and the hint stays as it was.
        if (!m_engine.selectLessonAt(db, period, day))
            return;
        // The grid is repainted before the current cell is set, so the selection sits on the new
        // drawing.
        paint();
        Mg->setCell(period, day);
        const TimetableCell& c = m_engine.cells().at(period, day);
        Label4->setText(QStringLiteral("您选中的是") + m_state.currentClass + DayName(day)
                        + QStringLiteral("第") + QString::number(period) + QStringLiteral("节，") + c.teacher
                        + QStringLiteral("的") + c.course + QStringLiteral("课。"));
    });
}

// The current row is taken as the period and the current column as the day.
void frmcxjg::gridDoubleClick() { SelectLessonAt(Mg->row(), Mg->col()); }

// An error from a swap attempt is reported rather than thrown out of the click handler.
void frmcxjg::gridClick() {
    reportingDbErrors([this] {
        JetDb db = Session::db();
        m_engine.swapIntoTarget(db, Mg->row(), Mg->col());
    });
}

void frmcxjg::GridModifierClick(Qt::KeyboardModifiers modifiers) {
    reportingDbErrors([&] {
        JetDb db = Session::db();
        m_engine.modifierClick(db, Mg->row(), Mg->col(), modifiers);
    });
}

void frmcxjg::paint() { PaintTimetableCells(*Mg, m_engine.cells()); }

// The redraw goes by stored position, not by class name.
void frmcxjg::redrawClass() { ShowTimetableAt(m_state.currentClassPos); }

// Only the lock appearance of cell (p, d) is repainted, taken from the engine's cells.
void frmcxjg::lockChanged(int p, int d) { PaintCellLock(*Mg, m_engine.cells(), p, d); }

void frmcxjg::openTeacherTable(const QString& teacher) { OpenTeacherTimetable(teacher); }

// ---------------------------------------------------------------- Frmcxjgjs

Frmcxjgjs::Frmcxjgjs(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("查询结果"));
    resize(twipsToPixels(9255), twipsToPixels(6420));
    auto* list = new QGroupBox(QStringLiteral("教师列表"), this);
    place(list, 7800, 60, 1335, 6135);
    List1 = named(new QListWidget(list), "List1");
    place(List1, 120, 240, 1095, 5775);
    // The list is sized to the school's teachers before the week frame is placed beside it.
    fitListToSchool(*this, *List1, NameKind::Teacher, {list});
    auto* week = new QGroupBox(QStringLiteral("课表信息"), this);
    place(week, 120, 60, 7575, 6135);
    const HeadedGrid headed = addHeadedGrid(week, "Label1", "Mg", swapHeadingFont(), 7335, 540, 5475);
    Label1 = headed.heading;
    Mg = headed.grid;
    new WindowGrowth(this, {
                               {week, 0, 0, 1, 1},
                               {Label1, 0, 0, 1, 0},
                               {Mg, 0, 0, 1, 1},
                               {list, 1, 0, 0, 1},
                               {List1, 0, 0, 0, 1},
                           });
    centreOnScreen(this);
    DriveByCurrentRow(List1, [this](int row) { listClicked(row); });
    // Only double-clicks are connected: this window passes a lesson on to the adjust window and
    // does no swapping itself.
    connect(Mg, &TimetableGrid::cellDoubleClicked2, this, [this] { gridDoubleClick(); });

    reportingDbErrors([this] {
        JetDb db = Session::db();
        const std::optional<SchoolShape> shape = SchoolShape::read(db);
        // Without a school the program ends; m_hasShape stays false, so later draws do nothing.
        if (!shape) {
            EndProgramForMissingSchool();
            return;
        }
        // The colour is an RGB long, r + 256·g + 65536·b, here red 255, green 200, blue 150.
        shapeTwoRowGrid(*Mg, *shape, 255 + 200 * 256 + 150 * 65536);
        FillNamesWhole(*Mg);
        // This is set only once the grid is shaped; DrawTeacherTwoRows checks it before touching
        // any cell.
        m_hasShape = true;
    });
    ShowTimetableAt(0);
}

void Frmcxjgjs::showResult(const QStringList& teachers) {
    const bool wasLoaded = WindowRegistry::isLoaded(kTeacherWindow);
    auto* w = WindowRegistry::get<Frmcxjgjs>(kTeacherWindow);
    if (!w)
        return;
    fillList(w->List1, teachers);
    if (wasLoaded)
        w->ShowTimetableAt(0);
    // Unlike the class window, this window is always shown.
    WindowRegistry::show(kTeacherWindow);
}

void Frmcxjgjs::ShowTimetableAt(int position) {
    try {
        JetDb db = Session::db();
        const QStringList teachers = ConflictQueries::resultTeachers(db);
        if (position >= 0 && position < teachers.size())
            DrawTeacherTwoRows(teachers.at(position));
    } catch (const DbError&) {
    }
}

void Frmcxjgjs::DrawTeacherTwoRows(const QString& teacher) {
    if (!m_hasShape)
        return;
    JetDb db = Session::db();
    // Another teacher's lessons must not stay shown as this one's.
    for (int r = 1; r < Mg->rows(); ++r)
        for (int c = 1; c < Mg->cols(); ++c)
            Mg->setTextMatrix(r, c, QString());
    if (const std::optional<SchoolShape> shape = SchoolShape::read(db))
        Label1->setText(ShownHeading(shape->xxm, teacher));
    // Lessons are ordered by period, day, then insertion, so the lessons of one cell are added in
    // a stable order.
    const Recordset rs = db.query(
        QStringLiteral("select kcm, xq, jc, bjm from jskb where jsm=? order by jc, xq, rowid"), {teacher});
    // A combined class's rows name the course once and every class, parted by "、".
    QMap<std::pair<int, int>, CombinedCellText> cells;
    for (const QVariantList& row : rs.rows()) {
        const int d = row.value(1).toInt();
        const int p = row.value(2).toInt();
        // With 17 rows, period 8 fits in row 16 and period 9 is skipped; days outside the columns
        // are skipped as well.
        if (d < 1 || d >= Mg->cols() || 2 * p >= Mg->rows() || p < 1)
            continue;
        // All rows of one slot share one CombinedCellText; both lines are rewritten after each
        // add, so the last write holds every class seen.
        CombinedCellText& cell = cells[{p, d}];
        cell.add(row.value(0).toString(), row.value(3).toString());
        Mg->setTextMatrix(2 * p - 1, d, QStringLiteral(" ") + cell.course());
        Mg->setTextMatrix(2 * p, d, QStringLiteral(" ") + cell.other());
    }
}

void Frmcxjgjs::listClicked(int index) {
    ShowTimetableAt(index);
    reportingDbErrors([&] {
        JetDb db = Session::db();
        const QString teacher = List1->item(index) ? List1->item(index)->text() : QString();
        // An invalid QVariant means no cxjg row exists for this teacher.
        const QVariant day =
            db.scalar(QStringLiteral("select xq from cxjg where jsm=? order by rowid limit 1"), {teacher});
        // A name of an earlier result: drawn without a day marked.
        if (day.isValid())
            markDay(*Mg, day.toInt());
    });
}

void Frmcxjgjs::gridDoubleClick() {
    const int r = Mg->row();
    const int c = Mg->col();
    // The class name sits in the even row, so a click on row 3 or row 4 reads row 4.
    const int classRow = r % 2 == 0 ? r : r + 1;
    // Column 0 gives an empty name, and so does a row past the grid.
    const QString cls = c >= 1 && classRow < Mg->rows() ? Mg->textMatrix(classRow, c).trimmed() : QString();
    if (cls.isEmpty()) {
        adjustNotice(QStringLiteral("这儿是空的，请重新选择！！"));
        return;
    }
    frmzdtz* adjust = frmzdtz::showWindow();
    if (!adjust)
        return;
    adjust->repaint();
    adjust->sj(frmzdtz::fh(cls));
    // The period passed on is (r + 1) / 2, so rows 3 and 4 both give period 2.
    adjust->xdkc((r + 1) / 2, c);
}

// ---------------------------------------------------------------- frmcdxz

frmcdxz::frmcdxz(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("场地限制"));
    resize(twipsToPixels(10095), twipsToPixels(7575));
    auto* week = new QGroupBox(QStringLiteral("课表信息"), this);
    place(week, 120, 60, 9855, 5175);
    const HeadedGrid headed = addHeadedGrid(week, "Label1", "Mg", swapHeadingFont(), 9615, 540, 4515);
    Label1 = headed.heading;
    Mg = headed.grid;
    auto* manage = new QGroupBox(QStringLiteral("课表管理"), this);
    place(manage, 120, 5280, 9855, 855);
    place(new QLabel(QStringLiteral("切换到"), manage), 120, 360, 735, 300);
    Combo2 = named(new QComboBox(manage), "Combo2");
    // The box is editable so it can show a prompt until a cell click fills it with choices.
    Combo2->setEditable(true);
    Combo2->setEditText(QStringLiteral("点击课表"));
    place(Combo2, 900, 300, 2055, 360);
    place(new QLabel(QStringLiteral("，进行手动调整。"), manage), 3000, 360, 2000, 300);
    Command2 = named(new QPushButton(QStringLiteral("确定"), manage), "Command2");
    place(Command2, 8400, 300, 1215, 375);
    auto* hint = new QGroupBox(QStringLiteral("提示信息"), this);
    place(hint, 120, 6180, 9855, 1215);
    Label2 = named(new QLabel(hint), "Label2");
    Label2->setWordWrap(true);
    place(Label2, 120, 300, 9615, 800);
    // The grid takes the extra room, the frames below it move down.
    new WindowGrowth(this, {
                               {week, 0, 0, 1, 1},
                               {Label1, 0, 0, 1, 0},
                               {Mg, 0, 0, 1, 1},
                               {manage, 0, 1, 1, 0},
                               {Command2, 1, 0, 0, 0},
                               {hint, 0, 1, 1, 0},
                               {Label2, 0, 0, 1, 0},
                           });
    // A cell lists every teacher or class of its period: wrapped, and whole
    // in its tool tip; a row too short for its list grows to show it.
    Mg->setItemDelegate(new FittingTextDelegate({}, kReadablePoints, Mg));
    // It opens larger than laid out, as far as the screen allows, for the long lists.
    resize(twipsToPixels(15000), twipsToPixels(10500));
    centreOnScreen(this);
    // Only the single-click handler is supplied: a click fills the hint and the class choice.
    connectSwapGrid(Mg, this, {{}, [this](int, int) { gridClick(); }, {}, {}});
    connect(Command2, &QPushButton::clicked, this, [this] { jump(); });

    // The grid and hint are filled only when the shape was read; without it the constructor stops
    // with the button disabled.
    bool hasShape = false;
    reportingDbErrors([&] {
        JetDb db = Session::db();
        const std::optional<SchoolShape> shape = SchoolShape::read(db);
        if (!shape) {
            EndProgramForMissingSchool();
            return;
        }
        shapeTwoRowGrid(*Mg, *shape, 255 + 180 * 256 + 150 * 65536);
        FillGridView(*Mg, GridRows::GrowToTexts); // every period and day in view unless a list asks for more
        hasShape = true;
    });
    // The button stays disabled until a cell click has chosen a period and a day.
    Command2->setEnabled(false);
    if (!hasShape)
        return;
    auto* adjust = qobject_cast<frmzdtz*>(WindowRegistry::loaded(QStringLiteral("frmzdtz")));
    // The course comes from an open adjust window's course box; without one, the venue table is
    // rebuilt for an empty course name.
    FillVenueGrid(adjust ? adjust->Combo11->currentText() : QString());
    Label2->setText(QStringLiteral("点击课程表将显示相关信息……"));
}

// Text is appended to the cells, not set, so a freshly shaped grid is expected; each lesson adds a
// space and its teacher in the upper row and its class in the lower row.
void frmcdxz::FillVenueGrid(const QString& course) {
    // A failed rebuild is shown; the grid keeps its headings and `cdxz` its rows.
    reportingDbErrors([&] {
        JetDb db = Session::db();
        const std::vector<VenueLesson> lessons = RebuildVenueTable(db, course);
        if (const std::optional<SchoolShape> shape = SchoolShape::read(db))
            Label1->setText(ShownHeading(shape->xxm, course));
        for (const VenueLesson& l : lessons) {
            // Days outside the columns and periods whose lower row is past the grid are skipped.
            if (l.day < 1 || l.day >= Mg->cols() || l.period < 1 || 2 * l.period >= Mg->rows())
                continue;
            const int r = 2 * l.period;
            Mg->setTextMatrix(r - 1, l.day, Mg->textMatrix(r - 1, l.day) + QStringLiteral(" ") + l.teacher);
            Mg->setTextMatrix(r, l.day, Mg->textMatrix(r, l.day) + QStringLiteral(" ") + l.cls);
        }
    });
}

void frmcdxz::FillVenueClassChoice(int row, int column) {
    Combo2->clear();
    // The choices come from VenueCellEntries applied to the lower row's text, and the first one
    // becomes current.
    Combo2->addItems(VenueCellEntries(Mg->textMatrix(row, column)));
    Combo2->setCurrentIndex(0);
}

void frmcdxz::gridClick() {
    const int r = Mg->row();
    const int c = Mg->col();
    // Both rows of a period map to it, so rows 5 and 6 give 3; the heading row gives 0 and is
    // ignored.
    const int n = (r + 1) / 2;
    if (n < 1 || c < 1)
        return;
    // The lower row holds the classes and the upper row the teachers of that slot.
    Label2->setText(SlotName(c, n) + QStringLiteral("：分别安排了") + Mg->textMatrix(2 * n, c) + QStringLiteral("。老师分别是")
                    + Mg->textMatrix(2 * n - 1, c) + QStringLiteral("。"));
    FillVenueClassChoice(2 * n, c);
    // The chosen period and day are kept for jump, which passes them on with the class in the box.
    ChosenPeriod = n;
    ChosenDay = c;
    Command2->setEnabled(true);
}

void frmcdxz::jump() {
    // The window is hidden first, then the adjust window gets the choice, and this window is
    // unloaded last.
    hide();
    if (frmzdtz* adjust = frmzdtz::showWindow())
        adjust->cdbj(ChosenPeriod, ChosenDay, Combo2->currentText());
    WindowRegistry::unload(QStringLiteral("frmcdxz"));
}

} // namespace orv
