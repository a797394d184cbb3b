#include "reports/TimetableWalls.h"
#include "core/BlankGrids.h"
#include "core/ErrorReport.h"
#include "core/MainProgressBar.h"
#include "core/Session.h"
#include "platform/DbError.h"
#include "platform/EventYield.h"
#include "platform/FittingText.h"
#include "platform/Prompt.h"
#include "platform/TimetableGrid.h"
#include "platform/Twips.h"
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
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace orv {

namespace {
// The main window's bar is hidden when the work ends, however it ends.
struct MainBarShown {
    ~MainBarShown() { MainProgressBar::hide(); }
};

// Grid 0 as designed, before the school's shape sizes it.
constexpr int kDesignedGridWidth = 5775;
constexpr int kDesignedGridHeight = 3975;
// Between two grids of a row of grids.
constexpr int kGridGap = 40;
} // namespace

TimetableWall::TimetableWall(NameKind kind, const QString& title, int widthTwips, int heightTwips,
                             int firstGridTwips)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                           | Qt::WindowCloseButtonHint),
      m_kind(kind), m_widthTwips(widthTwips), m_heightTwips(heightTwips), m_firstGridTwips(firstGridTwips) {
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
    addGrid(0)->setSizeTwips(kDesignedGridWidth, kDesignedGridHeight);
    layoutGrids(1);
    connect(dce, &QAction::triggered, this, &TimetableWall::ExportGridsToExcel);
    // Built from the event loop, once the registry holds the window.
    QTimer::singleShot(0, this, &TimetableWall::build);
}

TimetableGrid* TimetableWall::addGrid(int index) {
    auto* g = new TimetableGrid(m_wall);
    g->setObjectName(QStringLiteral("Mg_%1").arg(index));
    g->setItemDelegate(new FittingTextDelegate(ShortClassNames, 6, g));
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grids.append(g);
    if (index > 0) {
        g->setGeometry(gridPlace(index));
        g->show();
    }
    return g;
}

void TimetableWall::layoutGrids(int count) {
    // Three a row, in order, rows of grids one under the other; the content is
    // sized once for all `count` grids, so adding one moves nothing else.
    for (int i = 0; i < m_grids.size(); ++i)
        m_grids[i]->setGeometry(gridPlace(i));
    const QRect last = gridPlace(count - 1);
    m_wall->resize(qMax(gridPlace(qMin(count, 3) - 1).right(), last.right()) + 1, last.bottom() + 1);
}

QRect TimetableWall::gridPlace(int i) const {
    const QSize size = m_grids.first()->size();
    const int first = twipsToPixels(m_firstGridTwips);
    return QRect(first + (i % 3) * (size.width() + twipsToPixels(kGridGap)), first + (i / 3) * size.height(),
                 size.width(), size.height());
}

void TimetableWall::closeEvent(QCloseEvent* e) {
    // Work under way ends at its next yield.
    m_closing = true;
    e->accept();
}

WallYield TimetableWall::yielding() {
    // The window may be closed, and deleted, while the event loop runs.
    QPointer<TimetableWall> self(this);
    // The program's end stops the work as the window's closing does.
    return [self] {
        if (!self || self->m_closing || programEnding())
            return false;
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
            TimetableGrid& first = *m_grids.first();
            ShapeFirstWallGrid(first, *shape, WallGridSize::ofWindow(m_widthTwips, m_heightTwips));
            // Without any name grid 0 keeps its heads and no further grid is made.
            const QStringList names = ReportNames::NavigationNames(db, m_kind);
            layoutGrids(qMax(1, int(names.size())));
            const WallYield yield = yielding();
            // The wall is a picture of one moment: the rules and weeks are read once.
            const auto rules = m_kind == NameKind::Class ? std::make_unique<RuleSnapshot>(db) : nullptr;
            const auto draw = [&](TimetableGrid& g, const QString& name) {
                return DrawTimetableGrid(g, first, db, m_kind, name, *shape, yield, rules.get());
            };
            bool going = names.isEmpty() || draw(first, names[0]);
            if (going && !names.isEmpty())
                MainProgressBar::show(0, int(names.size()));
            for (int i = 1; going && i < names.size(); ++i) {
                MainProgressBar::setValue(i);
                TimetableGrid* g = addGrid(i);
                going = draw(*g, names[i]);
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
    const QList<const TimetableGrid*> grids(m_grids.cbegin(), m_grids.cend());
    const WallYield yield = yielding();
    ExcelTemplateOutput::run(
        {QStringLiteral("kb"), ExcelTemplateOutput::Ending::ShowForUser, ExcelTemplateOutput::kNoPrinterText,
         windowTitle()},
        [&](Worksheet& sheet) {
            JetDb db = Session::db();
            const auto shape = SchoolShape::read(db);
            MainProgressBar::show(0, int(grids.size()) - 1);
            const auto area = FillWallSheet(sheet, shape ? shape->xxm : QString(), grids, yield,
                                            [](int i) { MainProgressBar::setValue(i); });
            MainProgressBar::hide();
            return area;
        });
    if (self)
        m_busy = false;
}

frmkb::frmkb() : TimetableWall(NameKind::Class, QStringLiteral("各班课表"), 11745, 8490, 0) {}

frmkbr::frmkbr() : TimetableWall(NameKind::Teacher, QStringLiteral("个人课表"), 11910, 10155, 120) {
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmkbr::closeEvent(QCloseEvent* e) {
    TimetableWall::closeEvent(e);
    // The toggle of manual scheduling by teacher offers to open the wall again;
    // no window is loaded for it.
    if (QWidget* byTeacher = WindowRegistry::loaded(QStringLiteral("Frmrsdpk")))
        if (auto* toggle = byTeacher->findChild<QAbstractButton*>(QStringLiteral("Command8")))
            toggle->setText(QStringLiteral("打开个人课表"));
}

} // namespace orv
