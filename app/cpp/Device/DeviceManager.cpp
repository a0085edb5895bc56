/*
 * Runs scanning, connecting and reconnecting as a small state machine made of three progress flags
 * and two retry counters. Requests leave as signals, and the answers come back through the slots,
 * which either finish the attempt or send the request again. The remembered device is the target
 * of each connect request, so it is set before connectDevice is emitted. Settings are written once
 * a device has really connected, and cleared when the user disconnects.
 */
#include "Device/DeviceManager.h"

#include <algorithm>
#include <string>

#include <QQmlEngine>

#include "Logging/AppLogger.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"

namespace {

// Holds a plain true as the mark that a device is remembered, and is also the group under which
// the other keys lie.
const QString kLastDeviceKey = QStringLiteral("lastConnectedDevice");
const QString kTransportTypeKey = QStringLiteral("lastConnectedDevice/transportType");
const QString kIdKey = QStringLiteral("lastConnectedDevice/id");
const QString kAddressKey = QStringLiteral("lastConnectedDevice/address");
const QString kDeviceNameKey = QStringLiteral("lastConnectedDevice/deviceName");

void logGeneric(spdlog::level::level_enum level, const std::string& text) {
    AppLogger::instance().log(LogCategory::Generic, level, text);
}

} // namespace

DeviceManager::DeviceManager(QObject* parent) : DeviceManager(SnackbarMessageMailboxBackend::instance(), parent) {}

DeviceManager::DeviceManager(SnackbarMessageMailboxBackend& mailbox, QObject* parent)
    : QObject(parent), mailbox_(mailbox) {
    // The list is a member of this object, so the QML engine must never take it over and delete
    // it.
    QQmlEngine::setObjectOwnership(&availableDevices_, QQmlEngine::CppOwnership);
    restoreLastConnectedDevice();
    // Runs directly inside setConnectionInProgress(false), so no path that ends an attempt has to
    // clear the automatic flag itself.
    connect(this, &DeviceManager::connectionInProgressChanged, this, [this](bool inProgress) {
        if (!inProgress) {
            setAutoconnectionInProgress(false);
        }
    });
}

// The variant holds a string for Bluetooth and a number otherwise, so code comparing ids must
// expect both types.
QVariant DeviceManager::connectedDeviceId() const {
    if (connectedDevice_.transportType == vlx::kTransportBluetooth) {
        return QString::fromStdString(connectedDevice_.address);
    }
    return connectedDevice_.identifier;
}

void DeviceManager::rescan() {
    // A scan already under way serves this caller too. The flag stays set until
    // onAvailableDevicesChanged delivers a list.
    if (rescanInProgress_) {
        return;
    }
    setRescanInProgress(true);
    Q_EMIT requestAvailableDevices();
}

void DeviceManager::rescanAfterDeviceChange() {
    rescan();
}

void DeviceManager::disconnect() {
    // Has to happen here, because the report of the disconnect that follows leaves the remembered
    // device in place.
    forgetLastConnectedDevice();
    Q_EMIT disconnectConnectedDevice();
}

void DeviceManager::connectTo(int index) {
    const std::optional<vlx::DeviceInfo> device = availableDevices_.deviceAt(index);
    if (!device) {
        logGeneric(spdlog::level::warn, "Device list has no row " + std::to_string(index) + "; nothing to connect to");
        return;
    }
    // Kept in memory only, as the target for repeats after a failure; the settings follow when the
    // device reports as connected.
    lastConnectedDevice_ = *device;
    setConnectionInProgress(true);
    Q_EMIT connectDevice(lastConnectedDevice_);
}

void DeviceManager::tryConnectToLastConnectedDevice() {
    if (!isValidDevice(lastConnectedDevice_)) {
        return;
    }
    logGeneric(spdlog::level::debug, "Trying to connect automatically to the last connected device...");
    // Both flags go up before the scan, since the handler of its result reads the automatic flag
    // to decide whether to connect. If a scan is already running, rescan() does nothing and that
    // scan's result is used.
    setConnectionInProgress(true);
    setAutoconnectionInProgress(true);
    rescan();
}

void DeviceManager::onAvailableDevicesChanged(std::vector<vlx::DeviceInfo> devices) {
    if (!rescanInProgress_) {
        return; // nobody here asked for this scan
    }
    // USB devices move to the front and the order within each group stays: Bluetooth A, USB B,
    // Bluetooth C, USB D are shown as B, D, A, C. The search further down uses the untouched
    // original.
    std::vector<vlx::DeviceInfo> shown = devices;
    std::stable_partition(shown.begin(), shown.end(),
                          [](const vlx::DeviceInfo& device) { return device.transportType == vlx::kTransportUsbHid; });
    availableDevices_.setDevices(std::move(shown));
    // A scan may not find the device in use, which must still appear in the list.
    if (isValidDevice(connectedDevice_) && !availableDevices_.contains(connectedDevice_)) {
        availableDevices_.addDevice(connectedDevice_);
    }
    // Must come before the repeat below, because rescan() returns at once while this flag is set.
    setRescanInProgress(false);

    if (!autoconnectionInProgress_) {
        return;
    }
    const auto found = std::find_if(devices.begin(), devices.end(), [this](const vlx::DeviceInfo& device) {
        return isSameDevice(device, lastConnectedDevice_);
    });
    if (found != devices.end()) {
        lastConnectedDevice_ = *found; // the device may report a new name
        rescanRetries_ = 0;
        Q_EMIT connectDevice(lastConnectedDevice_);
    } else if (rescanRetries_ < kMaxRetries) {
        // With a limit of 2, the first miss raises the counter to 1 and the second to 2, each
        // starting a new scan; the third miss gives up.
        ++rescanRetries_;
        rescan();
    } else {
        rescanRetries_ = 0;
        // Also ends the automatic reconnection, through the connection made in the constructor.
        setConnectionInProgress(false);
        mailbox_.post(MailboxEventType::ConnectionUnsuccessful);
    }
}

void DeviceManager::onConnectedDeviceChanged(vlx::DeviceInfo device) {
    // Set before the signal, as connectedDeviceId() reads it.
    connectedDevice_ = device;
    Q_EMIT connectedDeviceIdChanged();
    if (!isValidDevice(device)) {
        return; // a disconnect: the remembered device stays
    }
    storeLastConnectedDevice(device);
    if (!availableDevices_.contains(device)) {
        availableDevices_.addDevice(device);
    }
}

void DeviceManager::onConnectionRequestFailed() {
    auto& mailbox = mailbox_;
    if (!connectionInProgress_) {
        // No attempt is running, so a failure message would tell the user nothing useful.
        mailbox.discard(MailboxEventType::ConnectionUnsuccessful);
        return;
    }
    // Failures one and two each send the request again and withdraw the failure message. The third
    // leaves any queued message for the user, resets the counter and ends the attempt.
    if (connectionRetries_ < kMaxRetries) {
        ++connectionRetries_;
        mailbox.discard(MailboxEventType::ConnectionUnsuccessful);
        Q_EMIT connectDevice(lastConnectedDevice_);
        return;
    }
    connectionRetries_ = 0;
    setConnectionInProgress(false);
}

void DeviceManager::onConnectionRequestSucceed() {
    setConnectionInProgress(false);
    // Gives the next request its full number of repeats.
    connectionRetries_ = 0;
}

void DeviceManager::onApplicationStateChanged(Qt::ApplicationState) {}

void DeviceManager::setRescanInProgress(bool value) {
    if (rescanInProgress_ != value) {
        rescanInProgress_ = value;
        Q_EMIT rescanInProgressChanged(value);
    }
}

void DeviceManager::setConnectionInProgress(bool value) {
    if (connectionInProgress_ != value) {
        connectionInProgress_ = value;
        Q_EMIT connectionInProgressChanged(value);
    }
}

void DeviceManager::setAutoconnectionInProgress(bool value) {
    if (autoconnectionInProgress_ != value) {
        autoconnectionInProgress_ = value;
        Q_EMIT autoconnectionInProgressChanged(value);
    }
}

void DeviceManager::restoreLastConnectedDevice() {
    // Without the mark, the remembered device keeps its default values.
    if (settings_.value(kLastDeviceKey).isNull()) {
        return;
    }
    lastConnectedDevice_.transportType = settings_.value(kTransportTypeKey).toInt();
    lastConnectedDevice_.identifier = settings_.value(kIdKey).toInt();
    lastConnectedDevice_.address = settings_.value(kAddressKey).toString().toStdString();
    lastConnectedDevice_.deviceName = settings_.value(kDeviceNameKey).toString().toStdString();
    logGeneric(spdlog::level::debug, "Last connected device successfully restored");
}

void DeviceManager::storeLastConnectedDevice(const vlx::DeviceInfo& device) {
    // Memory and settings change together, so a restart restores the same target.
    lastConnectedDevice_ = device;
    settings_.setValue(kLastDeviceKey, true);
    settings_.setValue(kTransportTypeKey, device.transportType);
    settings_.setValue(kIdKey, device.identifier);
    settings_.setValue(kAddressKey, QString::fromStdString(device.address));
    settings_.setValue(kDeviceNameKey, QString::fromStdString(device.deviceName));
}

void DeviceManager::forgetLastConnectedDevice() {
    lastConnectedDevice_ = vlx::DeviceInfo{};
    // Removing the first key also removes the group below it; the others are named for clarity.
    for (const QString& key : {kLastDeviceKey, kTransportTypeKey, kIdKey, kAddressKey, kDeviceNameKey}) {
        settings_.remove(key);
    }
}
