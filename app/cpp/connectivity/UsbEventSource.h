#pragma once

// Where the USB hot-plug observer learns of devices: a file descriptor that turns readable when
// device events are pending, the events read from it, and a look-up of the devices present. One
// real source (the udev monitor on the usb and hidraw subsystems, UdevEventSource.cpp, the only
// user of libudev) and the tests' fake.
//
// Threading: used by the observer's thread only.

#include <memory>
#include <vector>

#include "connectivity/UsbHotplugDebouncer.h"

class UsbEventSource {
public:
    enum class Kind {
        Arrival,      // a USB device appeared
        Removal,      // a USB device went away
        NodesChanged, // a device node (hidraw, interface) of some device came or went
    };
    struct Event {
        Kind kind = Kind::NodesChanged;
        UsbIdValue id = 0; // 0 when the event names no readable identity
    };

    virtual ~UsbEventSource() = default;

    // Readable while events are pending; -1 when the source could not start (then only the
    // initial look-up works).
    virtual int fileDescriptor() const = 0;
    // The events pending now, in order; never blocks.
    virtual std::vector<Event> readEvents() = 0;
    // Whether a device with exactly this vendor and product id is present (0 in either matches
    // any).
    virtual bool isPresent(UsbIdValue id) = 0;
};

// The udev monitor. Logs and returns a source without a descriptor when udev is unavailable.
std::unique_ptr<UsbEventSource> makeUdevEventSource();

// The identity in a udev PRODUCT property ("<vendor hex>/<product hex>/<bcdDevice hex>"); 0 when
// the text does not have that form.
UsbIdValue usbIdFromProductProperty(const char* product);
