// Opens every window of the program (or those of --windows a,b,...), one
// after another, on the demonstration school or on a generated school of N
// classes (either with English names: --english), and saves a picture of the
// whole screen with each: run on a virtual display of the size to look at
// (scripts/screenshots.sh). Every message is answered by itself (OK, No,
// nothing typed) and listed on standard error.
#include "adjust/frmsdtz.h"
#include "adjust/frmzdtz.h"
#include "app/Application.h"
#include "app/Windows.h"
#include "app/orvane.h"
#include "core/DatabaseFile.h"
#include "core/Session.h"
#include "core/SlotMarkers.h"
#include "netclient/clnmain.h"
#include "netserver/frmmain.h"
#include "platform/Prompt.h"
#include "platform/TimetableGrid.h"
#include "platform/WindowRegistry.h"
#include "tools/ClientTeacher.h"
#include "tools/QuietPrompt.h"
#include "tools/ToolFolder.h"
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <tuple>
#include <cstdio>

using namespace orv;

namespace {

QString g_out;
QString g_current;

void settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void shoot(const QString& name) {
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    shot.save(QDir(g_out).filePath(name + QStringLiteral(".png")));
    // A window past the screen's edge is named: the picture cannot show what lies beyond.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !screen.contains(w->frameGeometry()))
            std::fprintf(stderr, "[%s] %s %d x %d at %d,%d reaches past the screen\n", qPrintable(name),
                         w->metaObject()->className(), w->frameGeometry().width(), w->frameGeometry().height(),
                         w->frameGeometry().x(), w->frameGeometry().y());
}

// Sends what a mouse sends for a click on a grid's cell, or a double-click
// (press, release, double-click, release).
void mouseOn(TimetableGrid* grid, int row, int col, bool twice) {
    const QModelIndex cell = grid->model()->index(row, col);
    grid->scrollTo(cell);
    grid->setCurrentIndex(cell);
    const QPoint at = grid->visualRect(cell).center();
    QList<QEvent::Type> types{QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
    if (twice)
        types << QEvent::MouseButtonDblClick << QEvent::MouseButtonRelease;
    for (const QEvent::Type type : types) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &event);
    }
}

// The lesson with the longest name in the class grid of manual scheduling
// by class, picked by a double-click as the mouse sends it (press, release,
// double-click, release): its swaps coloured, its teacher's week previewed.
void pickLongestLesson(QWidget* window) {
    auto* grid = window->findChild<TimetableGrid*>(QStringLiteral("Mg"));
    if (!grid)
        return;
    int row = 0, col = 0;
    for (int r = 1; r < grid->rows(); ++r)
        for (int c = 1; c < grid->cols(); ++c)
            if (grid->textMatrix(r, c).size() > grid->textMatrix(row, col).size() || row == 0) {
                row = r;
                col = c;
            }
    mouseOn(grid, row, col, true);
}

// The row of `list` with the longest text (the first of them).
int longestRow(const QListWidget* list) {
    int longest = 0;
    for (int i = 1; i < list->count(); ++i)
        if (list->item(i)->text().size() > list->item(longest)->text().size())
            longest = i;
    return longest;
}

// 按人调整 on the class of the longest name: its lesson of 四 第5节 (else its
// first lesson) picked, then the first green lesson of another teacher
// clicked, its question answered 否: the target's teacher's week beside it.
void clickGreenTarget(frmsdtz* w) {
    if (w->List1->count() == 0)
        return;
    w->List1->setCurrentRow(longestRow(w->List1));
    settle(300);
    const TimetableCells& cells = w->engine().cells();
    const auto pickable = [&](int p, int d) { return cells.contains(p, d) && cells.at(p, d).holdsLesson() && !cells.at(p, d).lock; };
    int row = 5, col = 4;
    for (int p = 1; !pickable(row, col) && p <= cells.periods(); ++p)
        for (int d = 1; d <= cells.days() && !pickable(row, col); ++d)
            std::tie(row, col) = std::pair{p, d};
    mouseOn(w->Mg, row, col, true);
    settle(300);
    for (int p = 1; p <= cells.periods(); ++p)
        for (int d = 1; d <= cells.days(); ++d)
            if (cells.at(p, d).holdsLesson() && cells.at(p, d).teacher != cells.at(row, col).teacher
                && w->Mg->cellBackColor(p, d) == QColor(0, 255, 0)) {
                mouseOn(w->Mg, p, d, false);
                return;
            }
}

// The rule editor's page 互斥课 with a rule between the two longest courses
// for the first classes: the page's grid with the school's longest names.
void addLongestExclusions(QWidget* editor) {
    auto* tabs = editor->findChild<QTabBar*>(QStringLiteral("TabStrip1"));
    auto* has = editor->findChild<QComboBox*>(QStringLiteral("Combo8"));
    auto* other = editor->findChild<QComboBox*>(QStringLiteral("Combo7"));
    auto* names = editor->findChild<QListWidget*>(QStringLiteral("List2"));
    auto* add = editor->findChild<QPushButton*>(QStringLiteral("Command5"));
    if (!tabs || !has || !other || !names || !add)
        return;
    tabs->setCurrentIndex(2);
    QStringList courses;
    for (int i = 0; i < has->count(); ++i)
        courses << has->itemText(i);
    std::sort(courses.begin(), courses.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    has->setEditText(courses.value(0));
    other->setEditText(courses.value(1));
    for (int i = 1; i < std::min(names->count(), 8); ++i)
        names->item(i)->setCheckState(Qt::Checked);
    add->click();
}

// The client program's window logged in to the server window over loopback
// as the school's first teacher whose name it takes (clientTeacher), with the class of the longest name, a
// teacher and one of the teacher's classes chosen: at the screen's size and
// at its smallest.
void shootClient() {
    frmmain::setEndpoint(QHostAddress::LocalHost, 0);
    auto* server = qobject_cast<frmmain*>(WindowRegistry::show(QStringLiteral("frmmain")));
    if (!server || !server->server().isListening())
        return;
    JetDb db = Session::db();
    const QString teacher = tools::clientTeacher(db);
    g_current = QStringLiteral("orvaneclient");
    clnmain client(ClientSettings{.serverPort = server->server().port()});
    client.start();
    client.connectDialog()->TextUser->setText(teacher);
    client.connectDialog()->TextSvrIP->setText(QStringLiteral("127.0.0.1"));
    client.connectDialog()->CmdCnn_Click();
    settle(1500);
    for (QListWidget* list : {client.List1, client.List2, client.List3}) {
        if (list->count() == 0)
            break;
        const int row = list == client.List1 ? longestRow(list) : 0;
        list->setCurrentRow(row);
        emit list->itemClicked(list->item(row));
        settle(800);
    }
    client.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    settle(500);
    shoot(g_current);
    client.showNormal();
    client.setGeometry(QRect(QPoint(0, 0), client.minimumSize()));
    settle(500);
    shoot(g_current + QStringLiteral("-smallest"));
    WindowRegistry::unloadAll();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    UseProgramFont(); // the windows as the clerk sees them
    tools::ToolFolder run("orv_screenshots", app.arguments());
    if (!run.ok())
        return 2;
    g_out = run.out;

    // A modal window is shown, photographed and closed.
    Prompt::setBackend(std::make_unique<tools::QuietPrompt>(g_current, [](QDialog* dialog) {
        dialog->show();
        settle(400);
        shoot(g_current + QStringLiteral("-") + dialog->metaObject()->className());
        dialog->reject();
        return int(QDialog::Rejected);
    }));
    orvane main;
    registerWindows();
    Session::setConn(run.conn());
    main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main.show();
    g_current = QStringLiteral("orvane");
    settle(500);
    shoot(g_current);

    QStringList windows = {
        "frmxxxx", "frmbjgl",  "frmjsgl",  "frmkcgl", "frmrkqk", "Frmkcxx", "Frmrkxx", "frmpkxd",  "frmxztj",
        "frmjdt",  "frmsdpk",  "Frmrsdpk", "frmzdtz", "frmcxjg", "Frmcxjgjs", "frmsdtz", "frmcdxz", "frmkc",   "Frmpkjg",  "frmbjkb",
        "frmgrkb", "frmbjjs",  "frmjsbj",  "frmrkb",  "frmqxkc", "frmkb",   "frmkbr",  "frmmain",  "frmdr",
        "frmdrzkb1", "Frmjksz", "Frmjkb",  "Frmgzzl",
    };
    // `--windows a,b` photographs only those windows.
    if (const int at = int(app.arguments().indexOf(QStringLiteral("--windows"))); at >= 0 && at + 1 < app.arguments().size())
        windows = app.arguments()[at + 1].split(u',');
    for (const QString& name : windows) {
        if (!WindowRegistry::isRegistered(name))
            continue;
        g_current = name;
        // Some windows switch to the school's database as they open (the wizard).
        Session::setConn(run.conn());
        try {
            // The venue view shows the course chosen in 按班调整: the one
            // with the most lessons at one time.
            if (name == QStringLiteral("frmcdxz"))
                if (frmzdtz* adjust = frmzdtz::showWindow()) {
                    JetDb db = Session::db();
                    adjust->Combo11->setCurrentText(
                        db.scalar(QStringLiteral("select kcm from bjkb where jsm<>" ORV_FREE_SLOT_SQL " and jsm<>' ' group by kcm, "
                                                 "xq, jc order by count(*) desc limit 1"))
                            .toString());
                }
            // The query results of 按班调整: the classes with any lesson of its
            // busiest course, the teachers with more than one lesson a day.
            if (name == QStringLiteral("frmcxjg") || name == QStringLiteral("Frmcxjgjs"))
                if (frmzdtz* adjust = frmzdtz::showWindow()) {
                    JetDb db = Session::db();
                    adjust->Combo19->setCurrentText(
                        db.scalar(QStringLiteral("select kcm from bjkb where jsm<>" ORV_FREE_SLOT_SQL " and jsm<>' ' group by kcm "
                                                 "order by count(*) desc limit 1"))
                            .toString());
                    adjust->Combo21->setCurrentText(QStringLiteral("1"));
                    adjust->Combo18->setCurrentText(QStringLiteral("1"));
                    const char* query = name == QStringLiteral("frmcxjg") ? "Command10" : "Command11";
                    adjust->findChild<QPushButton*>(QString::fromLatin1(query))->click();
                }
            // 按班手动排课 lists the folder's backups: one of the school in use.
            if (name == QStringLiteral("frmsdpk"))
                BackUpDatabase();
            if (QWidget* w = WindowRegistry::show(name)) {
                settle(1500); // the walls and lists build from the event loop
                // The manual windows with every name chosen, so their status grids show rows.
                if (auto* chooseAll = w->findChild<QPushButton*>(QStringLiteral("Command3"));
                    chooseAll && (name == QStringLiteral("frmsdpk") || name == QStringLiteral("Frmrsdpk"))) {
                    chooseAll->click();
                    // The first name drawn, with its lessons and its preview.
                    if (auto* names = w->findChild<QListWidget*>(QStringLiteral("List2")); names && names->count() > 0) {
                        names->setCurrentRow(0);
                        emit names->itemClicked(names->item(0));
                    }
                    settle(300);
                }
                // The class timetable of the longest class name.
                if (auto* names = name == QStringLiteral("frmbjkb") ? w->findChild<QListWidget*>(QStringLiteral("List1")) : nullptr) {
                    names->setCurrentRow(longestRow(names));
                    settle(300);
                }
                shoot(name);
                if (name == QStringLiteral("frmxztj")) {
                    addLongestExclusions(w);
                    settle(300);
                    shoot(name + QStringLiteral("-exclusions"));
                }
                if (name == QStringLiteral("frmsdpk") || name == QStringLiteral("frmzdtz") || name == QStringLiteral("frmsdtz")) {
                    pickLongestLesson(w);
                    settle(300);
                    shoot(name + QStringLiteral("-picked"));
                }
                // 按人手动排课 with the class of the teacher's first lesson previewed.
                if (auto* preview = name == QStringLiteral("Frmrsdpk") ? w->findChild<QPushButton*>(QStringLiteral("Command9")) : nullptr)
                    if (auto* week = w->findChild<TimetableGrid*>(QStringLiteral("Mg"))) {
                        for (int cell = 0; cell < (week->rows() - 1) * (week->cols() - 1); ++cell)
                            if (const int r = 1 + cell / (week->cols() - 1), c = 1 + cell % (week->cols() - 1);
                                !week->textMatrix(r, c).isEmpty()) {
                                mouseOn(week, r, c, false);
                                break;
                            }
                        preview->click();
                        settle(300);
                        shoot(name + QStringLiteral("-class-preview"));
                    }
                // 排后管理's 换名 line, its boxes filled with the school's names.
                if (auto* handover = name == QStringLiteral("frmkc") ? w->findChild<QPushButton*>(QStringLiteral("Command9")) : nullptr) {
                    handover->click();
                    settle(300);
                    shoot(name + QStringLiteral("-handover"));
                }
                if (auto* byTeacher = qobject_cast<frmsdtz*>(w)) {
                    clickGreenTarget(byTeacher);
                    settle(500);
                    shoot(name + QStringLiteral("-target"));
                }
                // 按人调整 with its period distribution, then its teacher list, in view.
                if (auto* tabs = name == QStringLiteral("frmsdtz") ? w->findChild<QTabWidget*>(QStringLiteral("Tabs")) : nullptr) {
                    tabs->setCurrentIndex(1);
                    if (auto* list = w->findChild<QPushButton*>(QStringLiteral("Command6")))
                        list->click();
                    settle(300);
                    shoot(name + QStringLiteral("-periods-teachers"));
                }
                // The school settings again with no days typed: the sample shrinks, the panel stays.
                if (auto* days = name == QStringLiteral("frmxxxx") ? w->findChild<QLineEdit*>(QStringLiteral("z")) : nullptr) {
                    days->setText(QStringLiteral("0"));
                    settle(300);
                    shoot(name + QStringLiteral("-0days"));
                }
                // The management window once more after an arrow key in its class list.
                if (auto* classes = name == QStringLiteral("frmkc") ? w->findChild<QListWidget*>(QStringLiteral("List1")) : nullptr) {
                    classes->setFocus();
                    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
                    QApplication::sendEvent(classes, &down);
                    settle(500);
                    shoot(name + QStringLiteral("-next-class"));
                }
            }
            WindowRegistry::unloadAll();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "[%s] failed: %s\n", qPrintable(name), e.what());
        }
        settle(100);
    }
    // The copy window in both of its modes, as the backup and restore menu items open it.
    for (const auto& [mode, name] : {std::pair{-1, "frmdrdc-export"}, std::pair{0, "frmdrdc-import"}}) {
        g_current = QString::fromLatin1(name);
        main.drdc = mode;
        if (WindowRegistry::show(QStringLiteral("frmdrdc"))) {
            settle(500);
            shoot(g_current);
        }
        WindowRegistry::unloadAll();
        settle(100);
    }
    Session::setConn(run.conn());
    shootClient();
    return 0;
}
