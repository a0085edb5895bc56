#pragma once

// The settling rule of the USB hot-plug observer, apart from any platform and any clock: an
// arrival is announced only after the device has been quiet for the settle time (the caller's
// timer), a removal at once. While an arrival settles, every further device-node change restarts
// the settle time; an arrival of another device announces the settling one at once and settles
// the new one. A removal leaves a settling arrival settling.
//
// Threading: one thread (the observer's); the actions run inside the calls.

#include <cstdint>
#include <functional>
#include <vector>

// One USB identity: the vendor id in the low 16 bits, the product id in the high 16 bits. A
// watched entry with vendor id 0 matches every device.
using UsbIdValue = std::uint32_t;

constexpr UsbIdValue makeUsbId(std::uint16_t vendorId, std::uint16_t productId) {
    return (UsbIdValue{productId} << 16) | vendorId;
}
constexpr std::uint16_t usbVendorId(UsbIdValue id) {
    return static_cast<std::uint16_t>(id & 0xFFFFu);
}
constexpr std::uint16_t usbProductId(UsbIdValue id) {
    return static_cast<std::uint16_t>(id >> 16);
}

class UsbHotplugDebouncer {
public:
    struct Actions {
        std::function<void(UsbIdValue)> announceAdded;
        std::function<void(UsbIdValue)> announceRemoved;
        // (Re)starts the settle timer; its expiry calls onSettleTimeout.
        std::function<void()> startSettleTimer;
        std::function<void()> stopSettleTimer;
    };

    UsbHotplugDebouncer(std::vector<UsbIdValue> watched, Actions actions);

    // Only the vendor id is compared (a watched vendor id 0 matches every device).
    bool isWatched(UsbIdValue id) const;
    bool settling() const { return hasPending_; }

    void onArrival(UsbIdValue id);
    void onRemoval(UsbIdValue id);
    void onNodesChanged();
    void onSettleTimeout();

    const std::vector<UsbIdValue>& watched() const { return watched_; }

private:
    std::vector<UsbIdValue> watched_;
    Actions actions_;
    UsbIdValue pendingId_ = 0;
    bool hasPending_ = false;
};
