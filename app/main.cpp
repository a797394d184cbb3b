#include "app/Application.h"
#include "app/StartOptions.h"
#include "app/Windows.h"
#include "app/orvane.h"
#include "platform/JetDb.h"
#include <QScreen>

int main(int argc, char** argv) {
    orv::Application app(argc, argv);
    orv::registerWindows();
    auto* main = new orv::orvane;
    orv::applyStartOptions(*main, app.arguments());
    // Without a window manager (a virtual display) maximising does nothing,
    // so the window takes the screen's size first.
    if (QScreen* screen = app.primaryScreen())
        main->setGeometry(screen->availableGeometry());
    main->showMaximized();
    const int code = app.exec();
    // A run the closing ended held its connections until it unwound.
    orv::JetDb::closeAll();
    return code;
}
