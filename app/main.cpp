#include "app/Application.h"
#include "app/Windows.h"
#include "app/orvane.h"

int main(int argc, char** argv) {
    orv::Application app(argc, argv);
    orv::registerWindows();
    auto* main = new orv::orvane;
    main->showMaximized();
    return app.exec();
}
