/*
 * Keeps at most one waiting arrival, in pendingId_ and hasPending_, and turns each event into
 * announcements and timer starts through the actions given to it.
 */
#include "connectivity/UsbHotplugDebouncer.h"

#include <algorithm>
#include <utility>

UsbHotplugDebouncer::UsbHotplugDebouncer(std::vector<UsbIdValue> watched, Actions actions)
    : watched_(std::move(watched)), actions_(std::move(actions)) {}

bool UsbHotplugDebouncer::isWatched(UsbIdValue id) const {
    return std::any_of(watched_.begin(), watched_.end(), [id](UsbIdValue entry) {
        return usbVendorId(entry) == 0 || usbVendorId(entry) == usbVendorId(id);
    });
}

void UsbHotplugDebouncer::onArrival(UsbIdValue id) {
    if (!isWatched(id)) {
        return;
    }
    // A repeated arrival of the waiting id only restarts the timer, so it is announced once.
    if (hasPending_ && pendingId_ != id) {
        actions_.announceAdded(pendingId_);
    }
    pendingId_ = id;
    hasPending_ = true;
    actions_.startSettleTimer();
}

void UsbHotplugDebouncer::onRemoval(UsbIdValue id) {
    if (isWatched(id)) {
        actions_.announceRemoved(id);
    }
}

void UsbHotplugDebouncer::onNodesChanged() {
    if (hasPending_) {
        actions_.startSettleTimer();
    }
}

void UsbHotplugDebouncer::onSettleTimeout() {
    actions_.stopSettleTimer();
    if (hasPending_) {
        // Cleared before the announcement, so an action that calls back in finds nothing waiting.
        hasPending_ = false;
        actions_.announceAdded(pendingId_);
    }
}
