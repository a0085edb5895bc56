// ConnectionManagerLooper: the looper and DAW-mode interfaces. The regular requests and
// subscriptions are rows of ConnectionManagerLooper.table; those here convert their arguments
// otherwise, call an overloaded step or keep state.

#include "ConnectionManager/ConnectionManagerPrivate.h"

#include <string>
#include <utility>

ConnectionManager& ConnectionManagerLooper::manager() {
    return static_cast<ConnectionManager&>(*this);
}

const ConnectionManager& ConnectionManagerLooper::manager() const {
    return static_cast<const ConnectionManager&>(*this);
}

// The rows of ConnectionManagerLooper.table, in this unit so that it reads the SDK headers once.
#include "ConnectionManager/ConnectionManagerLooperTable.inc"
