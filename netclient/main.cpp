// The network client program: the connect dialog first, then the client window.
#include "netclient/clnmain.h"
#include "platform/ChineseDialogs.h"
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    orv::installChineseDialogs(app);
    orv::setUpClientProgram();
    orv::clnmain window;
    window.start();
    return app.exec();
}
