#pragma once
#include <functional>

namespace orv {

// Holders of a database connection that stays open between user actions (the
// network server) let go of the database file while a restore or an import
// replaces it, and take it up again afterwards. A holder keeps its hook for as
// long as it holds the connection.
class DatabaseReleaseHook {
public:
    DatabaseReleaseHook(std::function<void()> release, std::function<void()> reopen);
    ~DatabaseReleaseHook();
    DatabaseReleaseHook(const DatabaseReleaseHook&) = delete;
    DatabaseReleaseHook& operator=(const DatabaseReleaseHook&) = delete;

    // Run by whoever replaces the database file, around the replacement.
    static void releaseAll();
    static void reopenAll();

private:
    std::function<void()> m_release;
    std::function<void()> m_reopen;
};

} // namespace orv
