#pragma once
#include <QObject>

namespace orv {

// Tells the windows that show the school's name or the database in use (the
// main window's caption and status panel) that either may have changed: another
// database was chosen or the school settings were saved. A replaced database
// file is told through DatabaseReleaseHook.
class SessionEvents : public QObject {
    Q_OBJECT
public:
    static SessionEvents& instance();
    static void announce() { emit instance().schoolChanged(); }

signals:
    void schoolChanged();
};

} // namespace orv
