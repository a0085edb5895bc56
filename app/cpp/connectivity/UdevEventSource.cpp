// The udev monitor behind the USB hot-plug observer: kernel device events of the usb subsystem's
// devices (arrival, removal) and of the hidraw nodes (device-node changes), and the look-up of
// present devices through a udev enumeration. The only user of libudev.

#include "connectivity/UsbEventSource.h"

#include <libudev.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "Logging/AppLogger.h"

// The slashes delimit the fields, whose widths vary. "1d6b/2/510" gives vendor 0x1d6b and product
// 2, packed as 0x00021d6b; the release is parsed only to check the form.
UsbIdValue usbIdFromProductProperty(const char* product) {
    if (product == nullptr) {
        return 0;
    }
    unsigned int vendor = 0;
    unsigned int productId = 0;
    unsigned int release = 0;
    char rest = 0;
    // The fourth conversion catches trailing text: "1d6b/2/510" converts three fields and passes,
    // "1d6b/2/510/1" converts four and is refused. Without the range checks the casts would drop
    // high bits and turn 0x11d6b into 0x1d6b.
    if (std::sscanf(product, "%x/%x/%x%c", &vendor, &productId, &release, &rest) != 3 || vendor > 0xFFFFu ||
        productId > 0xFFFFu) {
        return 0;
    }
    return makeUsbId(static_cast<std::uint16_t>(vendor), static_cast<std::uint16_t>(productId));
}

namespace {

void logUdev(spdlog::level::level_enum level, const std::string& text) {
    AppLogger::instance().log(LogCategory::Infrastructure, level, text);
}

// Reads a sysfs attribute written as bare hex, such as "1d6b". A missing or unparsable one gives
// 0, which in isPresent satisfies only a wildcard half.
unsigned int hexAttribute(udev_device* device, const char* name) {
    const char* text = udev_device_get_sysattr_value(device, name);
    return text == nullptr ? 0u : static_cast<unsigned int>(std::strtoul(text, nullptr, 16));
}

// Owns the udev context and the monitor, and either may be null. Without the context nothing
// works; without the monitor only isPresent does, because it enumerates through the context alone.
class UdevEventSource final : public UsbEventSource {
public:
    UdevEventSource() : udev_(udev_new()) {
        if (udev_ == nullptr) {
            logUdev(spdlog::level::err, "Failed to register for USB notifications! " + std::to_string(errno));
            return;
        }
        // "udev" selects events sent after the udev daemon has run its rules, not the raw kernel
        // events.
        monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
        // The null test must come first, since the other calls use the monitor. The two matches
        // are alternatives, and both are set before receiving starts so that no unfiltered event
        // gets queued.
        if (monitor_ == nullptr || udev_monitor_filter_add_match_subsystem_devtype(monitor_, "usb", "usb_device") < 0 ||
            udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) < 0 ||
            udev_monitor_enable_receiving(monitor_) < 0) {
            logUdev(spdlog::level::err, "Failed to register for USB notifications! " + std::to_string(errno));
            if (monitor_ != nullptr) {
                udev_monitor_unref(monitor_);
                monitor_ = nullptr;
            }
        }
    }
    ~UdevEventSource() override {
        if (monitor_ != nullptr) {
            udev_monitor_unref(monitor_);
        }
        if (udev_ != nullptr) {
            udev_unref(udev_);
        }
    }

    int fileDescriptor() const override { return monitor_ == nullptr ? -1 : udev_monitor_get_fd(monitor_); }

    std::vector<Event> readEvents() override {
        std::vector<Event> events;
        if (monitor_ == nullptr) {
            return events;
        }
        // The monitor's socket is non-blocking: null once nothing is pending.
        while (udev_device* device = udev_monitor_receive_device(monitor_)) {
            // The event holds only a kind and a number, so the device can be released right after.
            events.push_back(classify(device));
            udev_device_unref(device);
        }
        return events;
    }

    bool isPresent(UsbIdValue id) override {
        if (udev_ == nullptr) {
            return false;
        }
        udev_enumerate* enumerate = udev_enumerate_new(udev_);
        if (enumerate == nullptr) {
            return false;
        }
        udev_enumerate_add_match_subsystem(enumerate, "usb");
        // Leaves out the USB interfaces, which are in the same subsystem but carry no idVendor or
        // idProduct.
        udev_enumerate_add_match_property(enumerate, "DEVTYPE", "usb_device");
        bool found = false;
        if (udev_enumerate_scan_devices(enumerate) >= 0) {
            udev_list_entry* entry = nullptr;
            udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate)) {
                udev_device* device = udev_device_new_from_syspath(udev_, udev_list_entry_get_name(entry));
                if (device == nullptr) {
                    // The device can vanish between the scan and this call; the others still have
                    // to be checked.
                    continue;
                }
                const unsigned int vendor = hexAttribute(device, "idVendor");
                const unsigned int product = hexAttribute(device, "idProduct");
                udev_device_unref(device);
                // Each half is a wildcard on its own: 0x00001d6b accepts any product of vendor
                // 0x1d6b.
                if ((usbVendorId(id) == 0 || usbVendorId(id) == vendor) &&
                    (usbProductId(id) == 0 || usbProductId(id) == product)) {
                    found = true;
                    break;
                }
            }
        }
        udev_enumerate_unref(enumerate);
        return found;
    }

private:
    // Whatever is not the adding or removal of a whole USB device becomes NodesChanged: hidraw
    // events, but also other actions on a USB device, such as "bind". Those therefore prolong the
    // settling of an arrival.
    static Event classify(udev_device* device) {
        const char* action = udev_device_get_action(device);
        const char* subsystem = udev_device_get_subsystem(device);
        const char* type = udev_device_get_devtype(device);
        const bool usbDevice = subsystem != nullptr && std::strcmp(subsystem, "usb") == 0 && type != nullptr &&
                               std::strcmp(type, "usb_device") == 0;
        if (usbDevice && action != nullptr) {
            // The event's own properties: on removal the device's attributes are gone already.
            const UsbIdValue id = usbIdFromProductProperty(udev_device_get_property_value(device, "PRODUCT"));
            if (std::strcmp(action, "add") == 0) {
                return Event{Kind::Arrival, id};
            }
            if (std::strcmp(action, "remove") == 0) {
                return Event{Kind::Removal, id};
            }
        }
        return Event{Kind::NodesChanged, 0};
    }

    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
};

} // namespace

std::unique_ptr<UsbEventSource> makeUdevEventSource() {
    return std::make_unique<UdevEventSource>();
}
