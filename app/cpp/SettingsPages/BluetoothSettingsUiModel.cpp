#include "SettingsPages/BluetoothSettingsUiModel.h"

#include "SettingsPages/CheckedLookup.h"

using settings_pages::assignIfChanged;

BluetoothSettingsUiModel::BluetoothSettingsUiModel(IBluetoothSettingsManager* service) : service_(service) {
    service_->subscribeBluetoothDeviceNameChanged(this, [this](const QString& name) {
        if (assignIfChanged(deviceName_, name)) {
            Q_EMIT deviceNameChanged(name);
        }
    });
    service_->subscribeBluetoothEnabledChanged(this, [this](bool value) {
        if (assignIfChanged(enabled_, value)) {
            Q_EMIT enabledChanged(value);
        }
    });
    service_->subscribeBluetoothPairRequested(
        this, [this](unsigned int passKey) { Q_EMIT pairingRequested(passKeyText(passKey)); });
}

void BluetoothSettingsUiModel::setEnabled(bool value) {
    service_->setBluetoothEnabled(value);
}

void BluetoothSettingsUiModel::setDeviceName(const QString& name) {
    service_->setBluetoothDeviceName(name);
}

void BluetoothSettingsUiModel::unpairDevices() {
    service_->requestBluetoothUnpairAllDevices();
}

void BluetoothSettingsUiModel::acceptPairRequest() {
    service_->acceptBluetoothPairRequest();
}

void BluetoothSettingsUiModel::rejectPairRequest() {
    service_->rejectBluetoothPairRequest();
}

QString BluetoothSettingsUiModel::passKeyText(unsigned int passKey) {
    return QStringLiteral("%1").arg(passKey, 6, 10, QLatin1Char('0'));
}
