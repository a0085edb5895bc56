/*
 * Joins an event source to the debouncer and the debouncer to Qt signals. A readable descriptor
 * activates the notifier, readEvents drains the source into the debouncer, and the expiry of the
 * settle timer leads back into it. Devices already present take another path: they are looked up
 * once and announced without settling.
 */
#include "connectivity/UsbObserver.h"

#include <QMetaType>
#include <QSocketNotifier>

#include "connectivity/UsbEventSource.h"

UsbObserver::UsbObserver(std::vector<UsbId> watched, QObject* parent)
    : UsbObserver(std::move(watched), makeUdevEventSource(), parent) {}

UsbObserver::UsbObserver(std::vector<UsbId> watched, std::unique_ptr<UsbEventSource> source, QObject* parent)
    : QObject(parent), source_(std::move(source)),
      debouncer_(std::move(watched), UsbHotplugDebouncer::Actions{
                                         [this](UsbId id) { Q_EMIT deviceAdded(id); },
                                         [this](UsbId id) { Q_EMIT deviceRemoved(id); },
                                         [this] { settleTimer_.start(); },
                                         [this] { settleTimer_.stop(); },
                                     }) {
    // For receivers on other threads.
    qRegisterMetaType<UsbId>("UsbId");
    settleTimer_.setSingleShot(true);
    // Starting a running QTimer restarts it, which is how node changes extend the wait: starts at
    // 0, 150 and 300 ms expire once, at 500 ms.
    settleTimer_.setInterval(kSettleTimeMs);
    connect(&settleTimer_, &QTimer::timeout, this, [this] { debouncer_.onSettleTimeout(); });
    if (source_->fileDescriptor() >= 0) {
        notifier_ = new QSocketNotifier(source_->fileDescriptor(), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { readEvents(); });
    }
    // Once the event loop turns, so that whoever built the observer has connected its signals.
    QTimer::singleShot(0, this, [this] { announcePresentDevices(); });
}

UsbObserver::~UsbObserver() {
    // The notifier goes before the source whose descriptor it watches.
    delete notifier_;
}

void UsbObserver::readEvents() {
    for (const UsbEventSource::Event& event : source_->readEvents()) {
        switch (event.kind) {
        case UsbEventSource::Kind::Arrival:
            debouncer_.onArrival(event.id);
            break;
        case UsbEventSource::Kind::Removal:
            debouncer_.onRemoval(event.id);
            break;
        case UsbEventSource::Kind::NodesChanged:
            debouncer_.onNodesChanged();
            break;
        }
    }
}

void UsbObserver::announcePresentDevices() {
    for (UsbId entry : debouncer_.watched()) {
        if (source_->isPresent(entry)) {
            // Sends the watched entry, not the identity of the device found, so an entry with a
            // wildcard half arrives at the receivers with that 0 in it.
            Q_EMIT deviceAdded(entry);
        }
    }
}
