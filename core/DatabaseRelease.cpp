/*
 * A process-wide list holds every live hook. Construction appends it and destruction removes it;
 * releaseAll and reopenAll call each listed hook's function in list order.
 */
#include "core/DatabaseRelease.h"
#include <QList>

namespace orv {

namespace {
QList<DatabaseReleaseHook*>& hooks() {
    static QList<DatabaseReleaseHook*> all;
    return all;
}
} // namespace

DatabaseReleaseHook::DatabaseReleaseHook(std::function<void()> release, std::function<void()> reopen)
    : m_release(std::move(release)), m_reopen(std::move(reopen)) {
    hooks().append(this);
}

DatabaseReleaseHook::~DatabaseReleaseHook() { hooks().removeOne(this); }

void DatabaseReleaseHook::releaseAll() {
    // Walks a copy of the list, so hooks added or removed by a call do not change this pass.
    for (DatabaseReleaseHook* h : QList(hooks()))
        h->m_release();
}

void DatabaseReleaseHook::reopenAll() {
    for (DatabaseReleaseHook* h : QList(hooks()))
        h->m_reopen();
}

} // namespace orv
