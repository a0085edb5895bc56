#pragma once

#include "SettingsPages/BluetoothSettingsUiModel.h"
#include "SettingsPages/FootswitchUiSettings.h"
#include "SettingsPages/GlobalEqUiSettings.h"
#include "SettingsPages/InputOutputUiSettings.h"
#include "SettingsPages/OutputMixerUiSettings.h"
#include "SettingsPages/TunerSettingsUiModel.h"
#include "SettingsPages/UserPreferencesUiModel.h"
#include "SettingsPages/WifiSettingsUiModel.h"

#include <QObject>

// The entry point of the device-wide settings screens: one page object per screen, each built
// with the one settings interface it needs. Holds no state of its own and sends nothing; the
// pages live exactly as long as this object and are never deleted by the QML engine.
//
// GUI thread only. `settings` must be valid: the pages subscribe while they are built.
class GlobalSettingsUiModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(BluetoothSettingsUiModel* bluetoothSettings READ bluetoothSettings CONSTANT)
    Q_PROPERTY(UserPreferencesUiModel* userPreferences READ userPreferences CONSTANT)
    Q_PROPERTY(GlobalEqUiSettings* globalEqSettings READ globalEqSettings CONSTANT)
    Q_PROPERTY(FootswitchUiSettings* footswitchSettings READ footswitchSettings CONSTANT)
    Q_PROPERTY(TunerSettingsUiModel* tunerSettings READ tunerSettings CONSTANT)
    Q_PROPERTY(OutputMixerUiSettings* outputMixerSettings READ outputMixerSettings CONSTANT)
    Q_PROPERTY(InputOutputUiSettings* ioSettings READ ioSettings CONSTANT)
    Q_PROPERTY(WifiSettingsUiModel* wifiSettings READ wifiSettings CONSTANT)

public:
    explicit GlobalSettingsUiModel(SettingsManager* settings);

    BluetoothSettingsUiModel* bluetoothSettings() { return &bluetooth_; }
    UserPreferencesUiModel* userPreferences() { return &userPreferences_; }
    GlobalEqUiSettings* globalEqSettings() { return &globalEq_; }
    FootswitchUiSettings* footswitchSettings() { return &footswitch_; }
    TunerSettingsUiModel* tunerSettings() { return &tuner_; }
    OutputMixerUiSettings* outputMixerSettings() { return &outputMixer_; }
    InputOutputUiSettings* ioSettings() { return &inputOutput_; }
    WifiSettingsUiModel* wifiSettings() { return &wifi_; }

private:
    // Built in this order, destroyed in the reverse one (Wi-Fi first).
    BluetoothSettingsUiModel bluetooth_;
    UserPreferencesUiModel userPreferences_;
    FootswitchUiSettings footswitch_;
    InputOutputUiSettings inputOutput_;
    GlobalEqUiSettings globalEq_;
    OutputMixerUiSettings outputMixer_;
    TunerSettingsUiModel tuner_;
    WifiSettingsUiModel wifi_;
};
