/*
 * Implements the main window: a scaled background picture, three status panels, a hidden progress
 * bar over the bottom edge, and the menu. At start `load()` sets the demonstration connection. It
 * moves to the school database when the first `admin` row of the demonstration database holds `jb`
 * = 2. Switching sets the session connection and updates panel 2 and the caption. Closing writes
 * `jb` (1 or 2) back into that row, so the next start reopens the same database, then hides every
 * window and exits.
 */
#include "app/orvane.h"
#include "app/MainMenu.h"
#include "core/DatabaseRelease.h"
#include "core/ErrorReport.h"
#include "core/MainProgressBar.h"
#include "core/SchoolShape.h"
#include "core/Schema.h"
#include "core/Session.h"
#include "core/SessionEvents.h"
#include "platform/EventYield.h"
#include "platform/JetDb.h"
#include "platform/Prompt.h"
#include "platform/Twips.h"
#include "platform/WindowRegistry.h"
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>

namespace orv {
namespace {

// Cleared when the window goes, so no one reaches a main window that is gone.
QPointer<orvane> g_instance;

// The widths are in twips and converted with `twipsToPixels` when `load()` sizes the panels.
const int kPanelWidthsTwips[3] = {6000, 3000, 9000};
const int kBarHeightTwips = 320;

// The picture is drawn once at a fixed size; the label scales it to the window.
QPixmap backgroundPicture() {
    QPixmap pm(960, 600);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, pm.height());
    g.setColorAt(0, QColor(0x2B, 0x5F, 0x8A));
    g.setColorAt(1, QColor(0xCF, 0xE3, 0xF2));
    p.fillRect(pm.rect(), g);
    p.setPen(QColor(255, 255, 255, 60));
    // A faint timetable lattice.
    for (int x = 120; x < pm.width(); x += 120)
        p.drawLine(x, 80, x, pm.height() - 60);
    // Vertical lines fall every 120 px from 120 to 840. Horizontal lines fall every 60 px from 80
    // to 500, because 560 is not below 560.
    for (int y = 80; y < pm.height() - 40; y += 60)
        p.drawLine(60, y, pm.width() - 60, y);
    return pm;
}

} // namespace

orvane::orvane(QWidget* parent) : QMainWindow(parent) {
    // The pointer is set first, so code reached during construction, such as the menu and
    // `load()`, already finds this window through `instance()`.
    g_instance = this;
    setObjectName(QStringLiteral("orvane"));
    setWindowTitle(QStringLiteral("orvanevidezi"));

    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setPixmap(backgroundPicture());
    m_image->setScaledContents(true);
    setCentralWidget(new QWidget(this));
    // Reparented into the central widget and lowered, the picture stays under that widget's other
    // children. `layoutOverlays` sizes it.
    m_image->setParent(centralWidget());
    m_image->lower();

    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(bar);
        m_panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        bar->addWidget(m_panels[i]);
    }

    m_kcbar = new QProgressBar(this);
    m_kcbar->setObjectName(QStringLiteral("kcbar"));
    m_kcbar->hide();
    // `MainProgressBar` gets this bar, so other code can drive it without reaching the window.
    MainProgressBar::setBar(m_kcbar);

    buildMainMenu(*this);
    // The caption and status panel 2 follow the database in use and its school name,
    // whichever window switched the database, saved the settings or replaced the file.
    connect(&SessionEvents::instance(), &SessionEvents::schoolChanged, this, &orvane::showSchoolInUse);
    // The hook's second callback refreshes the caption and panel 2; its first callback is empty.
    m_reopenHook = std::make_unique<DatabaseReleaseHook>([] {}, [this] { showSchoolInUse(); });
    load();
}

orvane::~orvane() = default;

orvane* orvane::instance() { return g_instance; }

QString orvane::demoStatusText() { return QStringLiteral("当前数据库：演示课表"); }
QString orvane::schoolStatusText() { return QStringLiteral("当前数据库：本校课表"); }

QString orvane::xxqm() {
    // The school title is the name in the school settings of the database in use.
    try {
        // A `DbError`, or a database without school settings, gives an empty name, so the caption
        // ends at the dash.
        JetDb db = Session::db();
        if (const auto shape = SchoolShape::read(db))
            return shape->xxm;
    } catch (const DbError&) {
    }
    return QString();
}

void orvane::load() {
    // Every failure ends the loading silently; the window keeps what was set.
    try {
        // While `m_loading` is set, `showDemoDatabase` shows no message and skips the caption and
        // the check. `load()` updates the caption itself.
        m_loading = true;
        showDemoDatabase();
        m_panels[0]->setFixedWidth(twipsToPixels(kPanelWidthsTwips[0]));
        m_panels[0]->setText(QStringLiteral("排课软件技术支持：请查阅程序目录中的帮助页"));
        updateCaption();
        m_loading = false;
        m_panels[1]->setFixedWidth(twipsToPixels(kPanelWidthsTwips[1]));
        m_panels[1]->setText(demoStatusText());

        JetDb demo = Session::demoDb();
        Recordset rs = demo.query(QStringLiteral("select * from admin "));
        // Only a non-null `jb` of 2 chooses the school database, and it is set directly, without
        // `showSchoolDatabase`'s message or check. Any other value keeps the demonstration
        // database.
        if (rs.value(QStringLiteral("jb")).toInt() == 2 && !rs.isNull(QStringLiteral("jb"))) {
            Session::setConn(Session::schoolConn());
            m_panels[1]->setText(schoolStatusText());
            updateCaption();
        }
        m_panels[2]->setFixedWidth(twipsToPixels(kPanelWidthsTwips[2]));
        // The ticker has no page to load here and stays silent.
    } catch (const std::exception&) {
        m_loading = false;
    }
}

void orvane::showSchoolInUse() {
    updateCaption();
    // Panel 2 follows the connection in use, whichever window made the switch.
    m_panels[1]->setText(Session::isDemoDatabase() ? demoStatusText() : schoolStatusText());
}

void orvane::updateCaption() { setWindowTitle(QStringLiteral("orvanevideziV5.3—") + xxqm()); }

void orvane::showDemoDatabase() {
    Session::setConn(Session::demoConn());
    if (!m_loading)
        Prompt::message(QStringLiteral("您现在打开的是《青岚初级中学》的一套完整课表，你可以用它来学习《ORVANEvidezi》的使用方法！"),
                        PromptIcon::Information, QStringLiteral("ORVANE"));
    m_panels[1]->setText(demoStatusText());
    if (!m_loading) {
        updateCaption();
        checkDatabaseInUse();
    }
}

void orvane::showSchoolDatabase() {
    // Clearing the flag here means a later `showDemoDatabase` shows its message even if `load()`
    // ended early.
    m_loading = false;
    Session::setConn(Session::schoolConn());
    Prompt::message(QStringLiteral("您现在打开的是你们学校的数据库，您可以用它为学校排课！"),
                    PromptIcon::Information, QStringLiteral("ORVANE"));
    m_panels[1]->setText(schoolStatusText());
    updateCaption();
    checkDatabaseInUse();
}

void orvane::checkDatabaseInUse() {
    // The check opens its own connection to the file the session uses, so a missing file or a
    // missing table is reported right after the switch.
    const QString path = JetDb::pathFromConn(Session::conn());
    try {
        JetDb db(path);
        const QStringList missing = Schema::missingTables(db);
        if (!missing.isEmpty())
            reportDbError(QStringLiteral("数据库文件 %1 缺少数据表：%2").arg(path, missing.join(QStringLiteral("、"))));
    } catch (const DbError& e) {
        reportDbError(e.message());
    }
}

void orvane::writeMarker() {
    JetDb demo = Session::demoDb();
    // `jb` is 1 when the session is on the demonstration connection and 2 otherwise; `load()`
    // reads it at the next start.
    const int jb = Session::conn() == Session::demoConn() ? 1 : 2;
    // Only the first row counts; rows are in insertion order.
    const QVariant first = demo.scalar(QStringLiteral("select rowid from admin order by rowid limit 1"));
    // An empty `admin` table throws. `closeEvent` reports the error and closes anyway.
    if (!first.isValid())
        throw DbError(QStringLiteral("数据库文件 %1 的数据表 admin 中没有记录。").arg(demo.filePath()));
    demo.exec(QStringLiteral("update admin set jb=? where rowid=?"), {jb, first});
}

void orvane::endProgram() {
    // Other windows vanish without their own closing steps.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->hide();
    hide();
    // Long work under way ends at its next yield, showing nothing; it still
    // holds its connections then, which main() closes once it has unwound.
    setProgramEnding(true);
    if (!insideYield())
        JetDb::closeAll();
    QCoreApplication::exit(0);
}

void orvane::closeEvent(QCloseEvent* e) {
    try {
        writeMarker();
    } catch (const DbError& err) {
        reportDbError(err.message());
    }
    // The close is accepted even when the marker could not be written.
    e->accept();
    endProgram();
}

void orvane::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    layoutOverlays();
}

void orvane::layoutOverlays() {
    // The picture fills the central widget. The bar sits at the window's bottom-left and is raised
    // above the other children.
    m_image->setGeometry(0, 0, centralWidget()->width(), centralWidget()->height());
    const int h = twipsToPixels(kBarHeightTwips);
    m_kcbar->setGeometry(twipsToPixels(10), height() - h, twipsToPixels(6000), h);
    m_kcbar->raise();
}

// Panels are numbered 1 to 3, so panel 1 is `m_panels[0]`.
QString orvane::panelText(int panel) const { return m_panels[panel - 1]->text(); }
void orvane::setPanelText(int panel, const QString& text) { m_panels[panel - 1]->setText(text); }

} // namespace orv
