#pragma once
#include <QApplication>

namespace orv {

// The program's application object: Chinese font and standard dialogs, and a last safety net
// that shows a database failure raised while handling a user's action as a
// message box instead of ending the program.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The Chinese face the program shows its windows in, where the system has
// one; otherwise the system's own font stays.
void UseProgramFont();

} // namespace orv
