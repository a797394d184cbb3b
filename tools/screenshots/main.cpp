// Opens every window of the program, one after another, on the demonstration
// school or on a generated school of N classes, and saves a picture of the
// whole screen with each: run on a virtual display of the size to look at
// (scripts/screenshots.sh). Every message is answered by itself (OK, No,
// nothing typed) and listed on standard error.
#include "app/Windows.h"
#include "app/orvane.h"
#include "core/Session.h"
#include "platform/Prompt.h"
#include "platform/WindowRegistry.h"
#include "tools/QuietPrompt.h"
#include "tools/ToolFolder.h"
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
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
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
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

    const QStringList windows = {
        "frmxxxx", "frmbjgl",  "frmjsgl",  "frmkcgl", "frmrkqk", "Frmkcxx", "Frmrkxx", "frmpkxd",  "frmxztj",
        "frmjdt",  "frmsdpk",  "Frmrsdpk", "frmzdtz", "frmsdtz", "frmcdxz", "frmkc",   "Frmpkjg",  "frmbjkb",
        "frmgrkb", "frmbjjs",  "frmjsbj",  "frmrkb",  "frmqxkc", "frmkb",   "frmkbr",  "frmmain",  "frmdr",
        "frmdrzkb1", "Frmjksz", "Frmjkb",  "Frmgzzl",
    };
    for (const QString& name : windows) {
        if (!WindowRegistry::isRegistered(name))
            continue;
        g_current = name;
        // Some windows switch to the school's database as they open (the wizard).
        Session::setConn(run.conn());
        try {
            if (QWidget* w = WindowRegistry::show(name)) {
                settle(1500); // the walls and lists build from the event loop
                shoot(name);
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
    return 0;
}
