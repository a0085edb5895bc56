#pragma once

// Tells when a USB device of interest is plugged in or unplugged: an arrival once the device has
// settled (200 ms without further device-node changes), a removal at once, and, once the event
// loop turns after construction, every device of interest already present. The device manager
// connects both signals to its rescan, which then finds the device through the SDK's scan.
//
// Only the vendor id decides whether an event is of interest (a watched vendor id 0: every
// device); the look-up of present devices asks for each watched vendor and product id exactly.
//
// Threading: lives on the thread that creates it (the GUI thread); the udev monitor is read from
// that thread's event loop through a socket notifier, and the signals are emitted there.

#include <memory>
#include <vector>

#include <QObject>
#include <QTimer>

#include "connectivity/UsbHotplugDebouncer.h"

class QSocketNotifier;
class UsbEventSource;

class UsbObserver : public QObject {
    Q_OBJECT

public:
    using UsbId = UsbIdValue;
    static constexpr int kSettleTimeMs = 200;

    // Watches with the udev monitor.
    explicit UsbObserver(std::vector<UsbId> watched, QObject* parent = nullptr);
    // Watches with `source` (the tests' seam).
    UsbObserver(std::vector<UsbId> watched, std::unique_ptr<UsbEventSource> source, QObject* parent = nullptr);
    ~UsbObserver() override;

Q_SIGNALS:
    void deviceAdded(UsbId);
    void deviceRemoved(UsbId);

private:
    void readEvents();
    void announcePresentDevices();

    std::unique_ptr<UsbEventSource> source_;
    QTimer settleTimer_;
    UsbHotplugDebouncer debouncer_;
    QSocketNotifier* notifier_ = nullptr;
};
