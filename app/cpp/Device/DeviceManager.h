#pragma once

#include <cstdint>
#include <vector>

#include "Core/ConnectionTypes.h"
#include "Core/DeviceInfoList.h"

#include <QObject>
#include <QSettings>
#include <QVariant>

// The screens' view of device discovery and connection: the devices the last scan found, the
// requests to scan, connect and disconnect (signals, carried to the connection manager through
// queued connections), and the automatic reconnection to the device that was connected last,
// which is remembered in the per-user settings store.
//
// The automatic reconnection scans up to three times for the remembered device and then asks to
// connect to it; a connect request (automatic or manual) is tried up to three times. The three
// progress flags change only through their setters, which emit on change; every end of a
// connection attempt also ends the automatic reconnection.
//
// GUI thread only: the slots are reached through queued connections, and the settings store is
// used from the GUI thread alone.
class SnackbarMessageMailboxBackend;

class DeviceManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(QAbstractListModel* availableDevices READ availableDevices CONSTANT)
    Q_PROPERTY(QVariant connectedDeviceId READ connectedDeviceId NOTIFY connectedDeviceIdChanged)
    Q_PROPERTY(bool rescanInProgress READ rescanInProgress NOTIFY rescanInProgressChanged)
    Q_PROPERTY(bool connectionInProgress READ connectionInProgress NOTIFY connectionInProgressChanged)
    Q_PROPERTY(bool autoconnectionInProgress READ autoconnectionInProgress NOTIFY autoconnectionInProgressChanged)

public:
    // Scans (and connect attempts) of one request: the first plus two repeats.
    static constexpr std::uint64_t kMaxRetries = 2;

    // `mailbox` takes the connection-failure message; it must outlive the manager. Without one,
    // the process's snackbar queue.
    explicit DeviceManager(QObject* parent = nullptr);
    explicit DeviceManager(SnackbarMessageMailboxBackend& mailbox, QObject* parent = nullptr);

    QAbstractListModel* availableDevices() { return &availableDevices_; }
    // The connected device's address (kind 1) or identifier (every other kind).
    QVariant connectedDeviceId() const;
    bool rescanInProgress() const { return rescanInProgress_; }
    bool connectionInProgress() const { return connectionInProgress_; }
    bool autoconnectionInProgress() const { return autoconnectionInProgress_; }

    Q_INVOKABLE void rescan();
    // Forgets the remembered device, then asks the connection manager to disconnect.
    Q_INVOKABLE void disconnect();
    // Connects to the device at `index` of the list; a row outside the list is ignored with a
    // warning.
    Q_INVOKABLE void connectTo(int index);
    Q_INVOKABLE void tryConnectToLastConnectedDevice();

    // For the USB hot-plug observer: a device arrived or left, so the list may be stale. Not a
    // slot, so that the screens do not see it; connect it with a functor connection.
    void rescanAfterDeviceChange();

    // The remembered device, the target of every connect request.
    const vlx::DeviceInfo& lastConnectedDevice() const { return lastConnectedDevice_; }

Q_SIGNALS:
    void connectedDeviceIdChanged();
    void rescanInProgressChanged(bool);
    void connectionInProgressChanged(bool);
    void autoconnectionInProgressChanged(bool);
    void requestAvailableDevices();
    void connectDevice(vlx::DeviceInfo device);
    void disconnectConnectedDevice();

public Q_SLOTS:
    void onAvailableDevicesChanged(std::vector<vlx::DeviceInfo> devices);
    void onConnectedDeviceChanged(vlx::DeviceInfo device);
    void onConnectionRequestFailed();
    void onConnectionRequestSucceed();
    // No behaviour depends on the application state; the program entry connects it.
    void onApplicationStateChanged(Qt::ApplicationState state);

private:
    void setRescanInProgress(bool value);
    void setConnectionInProgress(bool value);
    void setAutoconnectionInProgress(bool value);
    void restoreLastConnectedDevice();
    void storeLastConnectedDevice(const vlx::DeviceInfo& device);
    void forgetLastConnectedDevice();

    QSettings settings_;
    vlx::DeviceInfo lastConnectedDevice_;
    vlx::DeviceInfo connectedDevice_;
    DeviceInfoList availableDevices_;
    std::uint64_t connectionRetries_ = 0;
    std::uint64_t rescanRetries_ = 0;
    bool rescanInProgress_ = false;
    bool connectionInProgress_ = false;
    bool autoconnectionInProgress_ = false;
    // The snackbar queue this object posts to and discards from (not owned; lives to exit).
    SnackbarMessageMailboxBackend& mailbox_;
};
