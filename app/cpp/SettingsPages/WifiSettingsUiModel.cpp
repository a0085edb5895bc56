#include "SettingsPages/WifiSettingsUiModel.h"

#include "Mailbox/SnackbarMessageMailboxBackend.h"
#include "SettingsPages/CheckedLookup.h"

using settings_pages::assignIfChanged;

WifiSettingsUiModel::WifiSettingsUiModel(SnackbarMessageMailboxBackend& mailbox) : mailbox_(mailbox) {
    // Any new Wi-Fi action withdraws a connection-failure message still on screen; forgetting a
    // network is not one.
    const auto discardFailure = [this] { mailbox_.discard(MailboxEventType::WifiConnectionFailed); };
    for (auto signal : {&WifiSettingsUiModel::turnOn, &WifiSettingsUiModel::turnOff,
                        &WifiSettingsUiModel::requestNetworkList, &WifiSettingsUiModel::requestStatus,
                        &WifiSettingsUiModel::scanNetworks, &WifiSettingsUiModel::discardCurrentError}) {
        QObject::connect(this, signal, this, discardFailure, Qt::DirectConnection);
    }
    QObject::connect(this, &WifiSettingsUiModel::connectToNetwork, this, discardFailure, Qt::DirectConnection);
    QObject::connect(this, &WifiSettingsUiModel::disconnectFromNetwork, this, discardFailure, Qt::DirectConnection);
}

void WifiSettingsUiModel::setIsOn(bool on) {
    if (on) {
        Q_EMIT turnOn();
        rescan();
    } else {
        Q_EMIT turnOff();
    }
}

void WifiSettingsUiModel::rescan() {
    if (scanning_) {
        return;
    }
    if (!on_) {
        rescanPending_ = true;
        return;
    }
    rescanPending_ = false;
    forgotten_.clear();
    setScanning(true);
    Q_EMIT scanNetworks();
}

void WifiSettingsUiModel::connect(QString ssid, vlx::WifiSecurity security) {
    join(ssid, security, false, QString());
}

void WifiSettingsUiModel::connectToHidden(QString ssid, vlx::WifiSecurity security) {
    join(ssid, security, true, QString());
}

void WifiSettingsUiModel::connectWithPassword(QString ssid, vlx::WifiSecurity security, QString password) {
    join(ssid, security, false, password);
}

void WifiSettingsUiModel::connectToHiddenWithPassword(QString ssid, vlx::WifiSecurity security, QString password) {
    join(ssid, security, true, password);
}

void WifiSettingsUiModel::forget(QString ssid, vlx::WifiSecurity security) {
    Q_EMIT forgetNetwork(ssid.toStdString(), security);
}

void WifiSettingsUiModel::statusChanged(vlx::WifiStatus status) {
    if (assignIfChanged(on_, status.isEnabled)) {
        Q_EMIT isOnChanged(on_);
    }
    if (on_) {
        if (rescanPending_) {
            rescan();
        }
        if (status.isConnected) {
            setConnecting(false);
        }
    } else {
        setConnecting(false);
    }
    if (assignIfChanged(ipAddress_, QString::fromStdString(status.ipV4Address))) {
        Q_EMIT ipAddressChanged(ipAddress_);
    }
    if (assignIfChanged(macAddress_, QString::fromStdString(status.macAddress))) {
        Q_EMIT macAddressChanged(macAddress_);
    }
    Q_EMIT requestNetworkList();
}

void WifiSettingsUiModel::networkForgotten(std::string ssid, vlx::WifiSecurity security) {
    vlx::WifiNetworkInfo network;
    network.ssid = ssid;
    network.security = security;
    forgotten_.emplace(std::move(ssid), security);
    networks_.removeNetwork(network);
}

void WifiSettingsUiModel::networkListReceived(vlx::WifiNetworkList list) {
    setScanning(false);
    networks_.setNetworks(std::move(list));
    for (const auto& [ssid, security] : forgotten_) {
        vlx::WifiNetworkInfo network;
        network.ssid = ssid;
        network.security = security;
        networks_.removeNetwork(network);
    }
    Q_EMIT networksListModelChanged();
}

void WifiSettingsUiModel::connectionError() {
    mailbox_.post(MailboxEventType::WifiConnectionFailed);
    setConnecting(false);
}

void WifiSettingsUiModel::join(const QString& ssid, vlx::WifiSecurity security, bool hidden,
                               const QString& passphrase) {
    Q_EMIT connectToNetwork(ssid.toStdString(), security, hidden, passphrase.toStdString());
    setConnecting(true);
}

void WifiSettingsUiModel::setScanning(bool scanning) {
    if (assignIfChanged(scanning_, scanning)) {
        Q_EMIT isScanningChanged(scanning);
    }
}

void WifiSettingsUiModel::setConnecting(bool connecting) {
    if (assignIfChanged(connecting_, connecting)) {
        Q_EMIT isConnectingChanged(connecting);
    }
}
