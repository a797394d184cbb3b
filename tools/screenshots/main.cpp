// Opens every window of the program, one after another, on the demonstration
// school or on a generated school of N classes, and saves a picture of the
// whole screen with each: run on a virtual display of the size to look at
// (scripts/screenshots.sh). Every message is answered by itself (OK, No,
// nothing typed) and listed on standard error.
#include "app/Windows.h"
#include "app/orvane.h"
#include "bench/BenchSchool.h"
#include "core/Session.h"
#include "platform/Prompt.h"
#include "platform/WindowRegistry.h"
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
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

// Answers every prompt at once; a modal window is shown, photographed and closed.
class QuietPrompt : public PromptBackend {
public:
    void message(const QString& text, PromptIcon, const QString&) override { note(text); }
    bool question(const QString& text, PromptIcon, const QString&) override {
        note(text);
        return false;
    }
    QString input(const QString& text, const QString&, const QString&) override {
        note(text);
        return {};
    }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    int execDialog(QDialog* dialog) override {
        dialog->show();
        settle(400);
        shoot(g_current + QStringLiteral("-") + dialog->metaObject()->className());
        dialog->reject();
        return QDialog::Rejected;
    }

private:
    static void note(const QString& text) {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(g_current), qPrintable(text.left(200)));
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int outAt = int(args.indexOf(QStringLiteral("--out")));
    const int classesAt = int(args.indexOf(QStringLiteral("--classes")));
    if (outAt < 0 || outAt + 1 >= args.size()) {
        std::fprintf(stderr, "usage: orv_screenshots --out FOLDER [--classes N]\n");
        return 2;
    }
    g_out = args[outAt + 1];
    QDir().mkpath(g_out);
    const int classes = classesAt >= 0 && classesAt + 1 < args.size() ? args[classesAt + 1].toInt() : 0;

    // A copy of the program folder's files, so the pictures never change the user's data.
    QTemporaryDir folder;
    const QDir bin(QCoreApplication::applicationDirPath());
    for (const QString f : {"orvane.mdb", "pk.mdb", "zkb.xlsx", "bjkb.xlsx"})
        QFile::copy(bin.filePath(f), QDir(folder.path()).filePath(f));
    Session::setProgramFolder(folder.path());
    if (classes > 0)
        bench::useScheduledSchool(folder.path(), classes);

    Prompt::setBackend(std::make_unique<QuietPrompt>());
    orvane main;
    registerWindows();
    Session::setConn(classes > 0 ? Session::schoolConn() : Session::demoConn());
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
        Session::setConn(classes > 0 ? Session::schoolConn() : Session::demoConn());
        try {
            if (WindowRegistry::show(name)) {
                settle(1500); // the walls and lists build from the event loop
                shoot(name);
            }
            WindowRegistry::unloadAll();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "[%s] failed: %s\n", qPrintable(name), e.what());
        }
        settle(100);
    }
    return 0;
}
