#pragma once

#include "ConnectionManager/ManagerInterfaces.h"

#include <QObject>
#include <QString>

// The Bluetooth page: whether Bluetooth is on, the name the device advertises, the pairing
// dialogue and the removal of all pairings. Writes are always sent and leave the properties as
// they are; the device's reports set them. Every pairing request is announced, also a repeated
// one; the page keeps no pairing state.
//
// GUI thread only; the service delivers its reports queued to this thread.
class BluetoothSettingsUiModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(QString deviceName READ deviceName WRITE setDeviceName NOTIFY deviceNameChanged)

public:
    explicit BluetoothSettingsUiModel(IBluetoothSettingsManager* service);

    bool enabled() const { return enabled_; }
    QString deviceName() const { return deviceName_; }
    void setEnabled(bool value);
    void setDeviceName(const QString& name);

    Q_INVOKABLE void unpairDevices();
    Q_INVOKABLE void acceptPairRequest();
    Q_INVOKABLE void rejectPairRequest();

    // The pass key as the device shows it: decimal, padded with leading zeros to six digits; a
    // longer number keeps all its digits.
    static QString passKeyText(unsigned int passKey);

Q_SIGNALS:
    void enabledChanged(bool);
    void deviceNameChanged(QString);
    void pairingRequested(QString);

private:
    IBluetoothSettingsManager* service_;
    bool enabled_ = false;
    QString deviceName_ = QStringLiteral("Brevik Pro");
};
