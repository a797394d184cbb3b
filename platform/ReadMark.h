#pragma once
#include "platform/JetDb.h"

namespace orv {

// Whether what a loop read from the database still stands: nothing was
// written through this thread's connection and the event loop did not run
// (when another window, a network client or another program may write)
// since mark(). Code that keeps rows in memory across many steps asks it
// instead of reading them again at every step.
class ReadMark {
public:
    explicit ReadMark(JetDb& db) : m_db(db) { mark(); }
    void mark();
    bool holds();

private:
    JetDb& m_db;
    qint64 m_changes = -1;
    quint64 m_loopRuns = 0;
};

} // namespace orv
