#include "reports/TimetableWalls.h"
#include "core/BlankGrids.h"
#include "core/ErrorReport.h"
#include "core/MainProgressBar.h"
#include "core/Session.h"
#include "platform/DbError.h"
#include "platform/EventYield.h"
#include "platform/FittingText.h"
#include "platform/Prompt.h"
#include "platform/TextCompare.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
#include "platform/WindowGrowth.h"
#include "platform/WindowRegistry.h"
#include "reports/ExcelTemplateOutput.h"
#include "reports/WallDrawing.h"
#include "scheduling/RuleCheck.h"
#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <utility>

namespace orv {

namespace {
// The main window's bar is hidden when the work ends, however it ends.
struct MainBarShown {
    ~MainBarShown() { MainProgressBar::hide(); }
};

// Between two grids.
constexpr int kGridGap = 40;

const FittingTextDelegate& fittingOf(const TimetableGrid& g) {
    return *static_cast<const FittingTextDelegate*>(g.itemDelegate());
}

// Calls `f` for every cell of `t` that holds a text.
template <class F> void forEachText(const WallTimetable& t, F f) {
    for (int r = 0; r < t.rows; ++r)
        for (int c = 0; c < t.cols; ++c)
            if (const QString& text = t.texts[r * t.cols + c]; !text.isEmpty())
                f(r, c, text);
}
} // namespace

TimetableWall::TimetableWall(NameKind kind, const QString& title, int widthTwips, int heightTwips, int marginTwips)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                           | Qt::WindowCloseButtonHint),
      m_kind(kind), m_margin(twipsToPixels(marginTwips)) {
    setWindowTitle(title);
    resize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    dce = menuBar->addAction(QStringLiteral("导出到Excel"));
    dce->setObjectName(QStringLiteral("dce"));
    layout->setMenuBar(menuBar);
    VScroll1 = new QScrollArea(this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setFrameShape(QFrame::NoFrame);
    m_wall = new QWidget;
    VScroll1->setWidget(m_wall);
    layout->addWidget(VScroll1);
    m_ruler = new TimetableGrid(this);
    m_ruler->hide();
    prepare(*m_ruler);
    m_ruler->setRows(2);
    m_ruler->setCols(2);
    m_pages.append(WallTimetable{});
    m_grids.append(nullptr);
    addGrid(0);
    // The grids follow the width the window gives them, and are made as they come into view.
    VScroll1->installEventFilter(this);
    connect(VScroll1->verticalScrollBar(), &QScrollBar::valueChanged, this, &TimetableWall::makeGridsInView);
    connect(dce, &QAction::triggered, this, &TimetableWall::ExportGridsToExcel);
    // Built from the event loop, once the registry holds the window.
    QTimer::singleShot(0, this, &TimetableWall::build);
}

void TimetableWall::prepare(TimetableGrid& g) const {
    QFont font = g.font();
    if (font.pointSizeF() < kReadablePoints) {
        font.setPointSizeF(kReadablePoints);
        g.setFont(font);
    }
    g.setItemDelegate(new FittingTextDelegate({}, kReadablePoints, &g));
    g.setSelectionMode(QAbstractItemView::NoSelection);
}

TimetableGrid* TimetableWall::addGrid(int index) {
    auto* g = new TimetableGrid(m_wall);
    g->setObjectName(QStringLiteral("Mg_%1").arg(index));
    prepare(*g);
    if (index < m_drawn)
        m_pages[index].showIn(*g);
    m_grids[index] = g;
    applySizes(*g);
    g->setGeometry(gridPlace(index, gridsPerRow()));
    g->show();
    return g;
}

TimetableGrid* TimetableWall::Mg(int i) {
    if (i < 0 || i >= m_grids.size())
        return nullptr;
    return m_grids[i] ? m_grids[i] : addGrid(i);
}

int TimetableWall::gridsMade() const {
    return int(std::count_if(m_grids.cbegin(), m_grids.cend(), [](const TimetableGrid* g) { return g != nullptr; }));
}

void TimetableWall::makeGridsInView() {
    const int perRow = gridsPerRow();
    const int step = m_grids.first()->height() + twipsToPixels(kGridGap);
    const int top = VScroll1->verticalScrollBar()->value();
    const int screen = VScroll1->viewport()->height();
    // A screen above and below as well, so that a short scroll finds its grids made.
    const int firstRow = std::max(0, (top - screen - m_margin) / std::max(1, step));
    const int lastRow = std::max(0, (top + 2 * screen - m_margin) / std::max(1, step));
    const int last = std::min(m_drawn, (lastRow + 1) * perRow);
    for (int i = firstRow * perRow; i < last; ++i)
        if (!m_grids[i])
            addGrid(i);
}

int TimetableWall::measured(const QString& text, bool headRow, bool nameColumn, int width) {
    QHash<QString, int>& known = m_measures[(qint64(width + 1) << 2) | (headRow ? 2 : 0) | (nameColumn ? 1 : 0)];
    if (const auto at = known.constFind(text); at != known.cend())
        return *at;
    // The ruler's cells stand where the text would: among the heads or not.
    const int r = headRow ? 0 : 1, c = nameColumn ? 0 : 1;
    m_ruler->setTextMatrix(r, c, text);
    const QModelIndex index = m_ruler->model()->index(r, c);
    const int measure =
        width < 0 ? fittingOf(*m_ruler).namesWidth(*m_ruler, index) : fittingOf(*m_ruler).heightAt(*m_ruler, index, width);
    known.insert(text, measure);
    return measure;
}

void TimetableWall::widenFor(const WallTimetable& t) {
    forEachText(t, [&](int r, int c, const QString& text) {
        int& width = c == 0 ? m_sizes.nameWidth : m_sizes.dayWidth;
        width = std::max(width, measured(text, r == 0, c == 0, -1));
    });
}

void TimetableWall::heightenFor(const WallTimetable& t) {
    forEachText(t, [&](int r, int c, const QString& text) {
        const int width = c == 0 ? m_sizes.nameWidth : m_sizes.dayWidth;
        int& height = r == 0 ? m_sizes.headHeight : m_sizes.periodHeight;
        height = std::max(height, measured(text, r == 0, c == 0, width));
    });
}

void TimetableWall::applySizes(TimetableGrid& g) const {
    if (m_sizes.nameWidth == 0)
        return; // not measured yet
    for (int c = 0; c < g.cols(); ++c)
        g.setColumnWidth(c, c == 0 ? m_sizes.nameWidth : m_sizes.dayWidth);
    for (int r = 0; r < g.rows(); ++r)
        g.setRowHeight(r, r == 0 ? m_sizes.headHeight : m_sizes.periodHeight);
    g.fitToContents();
}

void TimetableWall::applySizes() {
    for (TimetableGrid* g : m_grids)
        if (g)
            applySizes(*g);
    layoutGrids();
}

int TimetableWall::gridsPerRow() const {
    const int width = m_grids.first()->width() + twipsToPixels(kGridGap);
    const auto across = [&](int room) { return std::max(1, (room - 2 * m_margin + twipsToPixels(kGridGap)) / width); };
    // Where the rows of grids run past the window's foot, the scroll bar takes its width.
    const int perRow = across(VScroll1->width());
    const int rowsOfGrids = (m_planned + perRow - 1) / perRow;
    if (2 * m_margin + rowsOfGrids * (m_grids.first()->height() + twipsToPixels(kGridGap)) <= VScroll1->height())
        return perRow;
    return across(VScroll1->width() - VScroll1->verticalScrollBar()->sizeHint().width());
}

QRect TimetableWall::gridPlace(int i, int perRow) const {
    const QSize size = m_grids.first()->size();
    const int gap = twipsToPixels(kGridGap);
    return QRect(m_margin + (i % perRow) * (size.width() + gap), m_margin + (i / perRow) * (size.height() + gap),
                 size.width(), size.height());
}

void TimetableWall::layoutGrids() {
    // In reading order, as many a row as the width holds; the content is
    // sized for all grids to come, so adding one moves nothing else.
    const int perRow = gridsPerRow();
    for (int i = 0; i < m_grids.size(); ++i)
        if (m_grids[i])
            m_grids[i]->setGeometry(gridPlace(i, perRow));
    const QRect last = gridPlace(m_planned - 1, perRow);
    const QRect lastOfRow = gridPlace(std::min(m_planned, perRow) - 1, perRow);
    m_wall->resize(lastOfRow.right() + 1 + m_margin, last.bottom() + 1 + m_margin);
    makeGridsInView();
}

void TimetableWall::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (m_opened)
        return;
    m_opened = true;
    // As large as the screen allows, title bar and borders included.
    if (const QScreen* s = screen()) {
        resize(s->availableGeometry().size());
        WindowGrowth::fitOnScreen(this);
    }
}

bool TimetableWall::eventFilter(QObject* watched, QEvent* event) {
    if (watched == VScroll1 && event->type() == QEvent::Resize)
        layoutGrids();
    return QWidget::eventFilter(watched, event);
}

void TimetableWall::closeEvent(QCloseEvent* e) {
    // Work under way ends at its next yield.
    m_closing = true;
    e->accept();
}

WallYield TimetableWall::yielding(std::function<bool()> due) {
    // The window may be closed, and deleted, while the event loop runs.
    QPointer<TimetableWall> self(this);
    // The main window's bar repaints at once whenever it moves: it moves once a frame.
    auto barPace = std::make_shared<FramePace>();
    // The program's end stops the work as the window's closing does.
    return [self, due = std::move(due), barPace] {
        if (!self || self->m_closing || programEnding())
            return false;
        if (!due())
            return true;
        if (barPace->due()) {
            MainProgressBar::setValue(self->m_progress);
            barPace->drawn();
        }
        yieldToEventLoop();
        return self && !self->m_closing && !programEnding();
    };
}

void TimetableWall::build() {
    if (m_started || m_closing)
        return;
    m_started = true;
    m_busy = true;
    QPointer<TimetableWall> self(this);
    MainBarShown bar;
    try {
        JetDb db = Session::db();
        const auto shape = SchoolShape::read(db);
        if (!shape) {
            Prompt::message(noSchoolSettingsText(), PromptIcon::Information, QStringLiteral("orvane"));
        } else {
            WallTimetable& first = m_pages.first();
            ShapeFirstWallGrid(first, *shape);
            // Without any name grid 0 keeps its heads and no further grid is made.
            const QStringList names = ReportNames::NavigationNames(db, m_kind);
            m_planned = std::max(1, int(names.size()));
            // The event loop runs as each grid starts: running it at every
            // lesson repainted the grid being drawn, at several times the
            // cost of the drawing.
            const WallYield yield = yielding([this, yielded = qsizetype(0)]() mutable {
                return std::exchange(yielded, m_pages.size()) != m_pages.size();
            });
            // The wall is a picture of one moment: the rules and weeks are read once.
            const auto rules = m_kind == NameKind::Class ? std::make_unique<RuleSnapshot>(db) : nullptr;
            const QHash<QString, QList<LessonRow>> lessons = ReadAllLessons(db, m_kind);
            // Each timetable drawn widens the cells where its texts need it,
            // and gets its grid when the clerk sees it. The heights wait for
            // the final widths, but for the grids made meanwhile.
            const auto fit = [&](int i) {
                const CellSizes before = m_sizes;
                widenFor(m_pages[i]);
                m_drawn = i + 1;
                if (m_grids[i])
                    m_pages[i].showIn(*m_grids[i]);
                else
                    makeGridsInView();
                if (m_grids[i])
                    heightenFor(m_pages[i]);
                if (m_sizes != before)
                    applySizes();
                else if (m_grids[i])
                    applySizes(*m_grids[i]);
            };
            const auto draw = [&](int i, const QString& name) {
                const bool drawn = DrawTimetableGrid(m_pages[i], lessons.value(textKey(name)), db, m_kind, name,
                                                     *shape, yield, rules.get());
                if (drawn)
                    fit(i);
                return drawn;
            };
            bool going = true;
            if (names.isEmpty())
                fit(0);
            else
                going = draw(0, names[0]);
            if (going && !names.isEmpty())
                MainProgressBar::show(0, int(names.size()));
            for (int i = 1; going && i < names.size(); ++i) {
                m_progress = i;
                m_pages.append(WallTimetable{});
                m_grids.append(nullptr);
                going = draw(i, names[i]);
            }
            // The rows as high as the final widths need.
            if (going) {
                m_sizes.headHeight = m_sizes.periodHeight = 0;
                for (const WallTimetable& t : m_pages)
                    heightenFor(t);
                applySizes();
            }
        }
    } catch (const DbError& e) {
        reportDbError(e.message());
    }
    if (!self)
        return; // the window went while the build yielded
    m_busy = false;
    m_built = true;
    emit built();
}

void TimetableWall::ExportGridsToExcel() {
    if (m_busy)
        return;
    m_busy = true;
    QPointer<TimetableWall> self(this);
    MainBarShown bar;
    const QList<WallTimetable> grids = m_pages;
    // The event loop runs once a frame: a wall of thousands has some 100,000 cells.
    const WallYield yield = yielding([pace = std::make_shared<FramePace>()] {
        if (!pace->due())
            return false;
        pace->drawn();
        return true;
    });
    ExcelTemplateOutput::run(
        {QStringLiteral("kb"), ExcelTemplateOutput::Ending::ShowForUser, ExcelTemplateOutput::kNoPrinterText,
         windowTitle()},
        [&](Worksheet& sheet) {
            JetDb db = Session::db();
            const auto shape = SchoolShape::read(db);
            MainProgressBar::show(0, int(grids.size()) - 1);
            m_progress = 0;
            const auto area = FillWallSheetWith(sheet, shape ? shape->xxm : QString(), grids, yield,
                                            [this](int i) { m_progress = i; });
            MainProgressBar::hide();
            return area;
        });
    if (self)
        m_busy = false;
}

frmkb::frmkb() : TimetableWall(NameKind::Class, QStringLiteral("各班课表"), 11745, 8490, 0) {}

frmkbr::frmkbr() : TimetableWall(NameKind::Teacher, QStringLiteral("个人课表"), 11910, 10155, 120) {}

void frmkbr::closeEvent(QCloseEvent* e) {
    TimetableWall::closeEvent(e);
    // The toggle of manual scheduling by teacher offers to open the wall again;
    // no window is loaded for it.
    if (QWidget* byTeacher = WindowRegistry::loaded(QStringLiteral("Frmrsdpk")))
        if (auto* toggle = byTeacher->findChild<QAbstractButton*>(QStringLiteral("Command8")))
            toggle->setText(QStringLiteral("打开个人课表"));
}

} // namespace orv
