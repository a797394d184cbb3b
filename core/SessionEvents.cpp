/*
 * One shared emitter, made on first use, that the windows connect to for schoolChanged.
 */
#include "core/SessionEvents.h"

namespace orv {

SessionEvents& SessionEvents::instance() {
    static SessionEvents events;
    return events;
}

} // namespace orv
