#pragma once

#include "SettingsPages/WifiNetworksListModel.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"

#include <set>
#include <string>
#include <utility>

#include <QObject>
#include <QString>

// The Wi-Fi page: on and off, scanning, the networks found, joining (open, with a passphrase,
// hidden) and forgetting networks, and the device's addresses. It reaches the device only through
// its request signals, which the composition root connects to the connection manager's Wi-Fi
// slots, and hears back through the four report slots.
//
// The passphrase exists only in the argument of connectToNetwork on its way to the device: this
// page never stores, logs or shows it.
//
// GUI thread only.
class WifiSettingsUiModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isOn READ isOn WRITE setIsOn NOTIFY isOnChanged)
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY isScanningChanged)
    Q_PROPERTY(bool isConnecting READ isConnecting NOTIFY isConnectingChanged)
    Q_PROPERTY(QString ipAddress READ ipAddress NOTIFY ipAddressChanged)
    Q_PROPERTY(QString macAddress READ macAddress NOTIFY macAddressChanged)
    Q_PROPERTY(WifiNetworksListModel* networksListModel READ networksListModel NOTIFY networksListModelChanged)

public:
    explicit WifiSettingsUiModel(SnackbarMessageMailboxBackend& mailbox = SnackbarMessageMailboxBackend::instance());

    bool isOn() const { return on_; }
    bool isScanning() const { return scanning_; }
    bool isConnecting() const { return connecting_; }
    QString ipAddress() const { return ipAddress_; }
    QString macAddress() const { return macAddress_; }
    WifiNetworksListModel* networksListModel() { return &networks_; }
    // True asks the device to switch Wi-Fi on and to scan once it is on; false to switch it off.
    // The property follows the device's next status.
    void setIsOn(bool on);

    // Scans now when Wi-Fi is on and no scan runs; while it is off, once a status says it is on.
    Q_INVOKABLE void rescan();
    Q_INVOKABLE void connect(QString ssid, vlx::WifiSecurity security);
    Q_INVOKABLE void connectToHidden(QString ssid, vlx::WifiSecurity security);
    Q_INVOKABLE void connectWithPassword(QString ssid, vlx::WifiSecurity security, QString password);
    Q_INVOKABLE void connectToHiddenWithPassword(QString ssid, vlx::WifiSecurity security, QString password);
    Q_INVOKABLE void forget(QString ssid, vlx::WifiSecurity security);

public Q_SLOTS:
    void statusChanged(vlx::WifiStatus status);
    // The network stays out of the list, whatever later lists say, until the next scan.
    void networkForgotten(std::string ssid, vlx::WifiSecurity security);
    void networkListReceived(vlx::WifiNetworkList list);
    void connectionError();

Q_SIGNALS:
    void isOnChanged(bool);
    void isScanningChanged(bool);
    void isConnectingChanged(bool);
    void ipAddressChanged(QString);
    void macAddressChanged(QString);
    void networksListModelChanged();
    void turnOn();
    void turnOff();
    void requestNetworkList();
    void requestStatus();
    void scanNetworks();
    void connectToNetwork(std::string ssid, vlx::WifiSecurity security, bool isHidden, std::string passphrase);
    void disconnectFromNetwork(std::string ssid, vlx::WifiSecurity security);
    void forgetNetwork(std::string ssid, vlx::WifiSecurity security);
    void discardCurrentError();

private:
    void join(const QString& ssid, vlx::WifiSecurity security, bool hidden, const QString& passphrase);
    void setScanning(bool scanning);
    void setConnecting(bool connecting);

    bool on_ = false;
    bool scanning_ = false;
    bool connecting_ = false;
    bool rescanPending_ = false;
    QString ipAddress_;
    QString macAddress_;
    WifiNetworksListModel networks_;
    std::set<std::pair<std::string, vlx::WifiSecurity>> forgotten_;
    // The snackbar queue this object posts to and discards from (not owned; lives to exit).
    SnackbarMessageMailboxBackend& mailbox_;
};
