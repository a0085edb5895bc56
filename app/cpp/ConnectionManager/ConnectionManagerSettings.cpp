// ConnectionManager: the user-preference, footswitch, tuner and Bluetooth settings interfaces.
// Requests follow the common contract of ManagerInterfaces.h: while no device is connected they do
// nothing; subscriptions are queued connections to the signal of the same name.

#include "ConnectionManager/ConnectionManagerPrivate.h"

#include <string>
#include <utility>

void ConnectionManager::setWrapAroundSignalChain(bool value) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setWrapAroundSignalChain, value);
}

void ConnectionManager::setRetainGlobalEq(bool value) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setRetainGlobalEq, value);
}

void ConnectionManager::setDisplayBrightnessAuto(bool value) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setDisplayBrightnessAuto, value);
}

void ConnectionManager::setDisplayBrightnessLevel(float value) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setDisplayBrightnessLevel, value);
}

void ConnectionManager::setLooperPosition(vlx::GlobalSettings::LooperPosition looperPosition) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setLooperPosition, looperPosition);
}

void ConnectionManager::setSeamlessDelay(bool value) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setSeamlessDelay, value);
}

void ConnectionManager::setTunerDisplay(vlx::GlobalSettings::TunerDisplay tunerDisplay) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setTunerDisplay, tunerDisplay);
}

QMetaObject::Connection ConnectionManager::subscribeSwipeToLoadPresetChanged(QObject* receiver,
                                                                             std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::swipeToLoadPresetChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeWrapAroundSignalPathChanged(QObject* receiver,
                                                                                std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::wrapAroundSignalPathChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeRetainGlobalEQChanged(QObject* receiver,
                                                                          std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::retainGlobalEQChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeDisplayBrightnessAutoChanged(QObject* receiver,
                                                                                 std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::displayBrightnessAutoChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeDisplayBrightnessLevelChanged(QObject* receiver,
                                                                                  std::function<void(float)> callback) {
    return subscribe(&ConnectionManager::displayBrightnessLevelChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeLooperPositionChanged(QObject* receiver,
                                                  std::function<void(vlx::GlobalSettings::LooperPosition)> callback) {
    return subscribe(&ConnectionManager::looperPositionChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeSeamlessDelayChanged(QObject* receiver,
                                                                         std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::seamlessDelayChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeTunerDisplayChanged(QObject* receiver,
                                                std::function<void(vlx::GlobalSettings::TunerDisplay)> callback) {
    return subscribe(&ConnectionManager::tunerDisplayChanged, receiver, std::move(callback));
}

void ConnectionManager::setPresetFootswitchModeLayout(
    vlx::GlobalSettings::PresetFootswitchModeLayout presetFootswitchModeLayout) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setPresetFootswitchModeLayout,
            presetFootswitchModeLayout);
}

void ConnectionManager::setSongsFootswitchModeLayoutAuto(
    vlx::GlobalSettings::SongsFootswitchModeLayoutAuto songsFootswitchModeLayoutAuto) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setSongsFootswitchModeLayoutAuto,
            songsFootswitchModeLayoutAuto);
}

void ConnectionManager::setSongsLabelDisplay(vlx::GlobalSettings::SongsLabelDisplay songsLabelDisplay) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setSongsLabelDisplay, songsLabelDisplay);
}

void ConnectionManager::setEffectsFootswitchModeLayout(
    vlx::GlobalSettings::EffectsFootswitchModeLayout effectsFootswitchModeLayout) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setEffectsFootswitchModeLayout,
            effectsFootswitchModeLayout);
}

void ConnectionManager::setTapLed(vlx::GlobalSettings::TapLed tapLed) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setTapLed, tapLed);
}

void ConnectionManager::setTapTempoMode(vlx::GlobalSettings::TapTempoMode tapTempoMode) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setTapTempoMode, tapTempoMode);
}

void ConnectionManager::setDefaultFootswitchColorActive(
    vlx::GlobalSettings::DefaultFootswitchColorActive defaultFootswitchColorActive) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setDefaultFootswitchColorActive,
            defaultFootswitchColorActive);
}

void ConnectionManager::setDefaultFootswitchColorInactive(
    vlx::GlobalSettings::DefaultFootswitchColorActive defaultFootswitchColorActive) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setDefaultFootswitchColorInactive,
            defaultFootswitchColorActive);
}

void ConnectionManager::setDefaultPresetFootswitchColor(
    vlx::GlobalSettings::DefaultFootswitchColorActive defaultFootswitchColorActive) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setDefaultPresetFootswitchColor,
            defaultFootswitchColorActive);
}

void ConnectionManager::setDefaultPresetFootswitchColorInactive(
    vlx::GlobalSettings::DefaultFootswitchColorActive defaultFootswitchColorActive) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setDefaultPresetFootswitchColorInactive,
            defaultFootswitchColorActive);
}

void ConnectionManager::setSceneChangeBehavior(vlx::GlobalSettings::SceneChangeBehavior sceneChangeBehavior) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setSceneChangeBehavior, sceneChangeBehavior);
}

void ConnectionManager::setCloseTunerOnPresetLoad(bool value) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setCloseTunerOnPresetLoad, value);
}

QMetaObject::Connection ConnectionManager::subscribePresetModeLayoutChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::PresetFootswitchModeLayout)> callback) {
    return subscribe(&ConnectionManager::presetModeLayoutChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeSongsModeLayoutChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::SongsFootswitchModeLayoutAuto)> callback) {
    return subscribe(&ConnectionManager::songsModeLayoutChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeSongsLabelDisplayChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::SongsLabelDisplay)> callback) {
    return subscribe(&ConnectionManager::songsLabelDisplayChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeEffectsModeLayoutChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::EffectsFootswitchModeLayout)> callback) {
    return subscribe(&ConnectionManager::effectsModeLayoutChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeModeLayoutChanged(QObject* receiver,
                                              std::function<void(vlx::GlobalSettings::ModeLayout)> callback) {
    return subscribe(&ConnectionManager::modeLayoutChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeTapLedChanged(QObject* receiver,
                                          std::function<void(vlx::GlobalSettings::TapLed)> callback) {
    return subscribe(&ConnectionManager::tapLedChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeTapTempoModeChanged(QObject* receiver,
                                                std::function<void(vlx::GlobalSettings::TapTempoMode)> callback) {
    return subscribe(&ConnectionManager::tapTempoModeChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeDefaultFootswitchColorActiveChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::DefaultFootswitchColorActive)> callback) {
    return subscribe(&ConnectionManager::defaultFootswitchColorActiveChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeDefaultFootswitchColorInactiveChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::DefaultFootswitchColorActive)> callback) {
    return subscribe(&ConnectionManager::defaultFootswitchColorInactiveChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeDefaultPresetFootswitchColorChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::DefaultFootswitchColorActive)> callback) {
    return subscribe(&ConnectionManager::defaultPresetFootswitchColorChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeDefaultPresetFootswitchColorInactiveChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::DefaultFootswitchColorActive)> callback) {
    return subscribe(&ConnectionManager::defaultPresetFootswitchColorInactiveChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeSceneChangeBehaviorChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::SceneChangeBehavior)> callback) {
    return subscribe(&ConnectionManager::sceneChangeBehaviorChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeCloseTunerOnPresetLoadChanged(QObject* receiver,
                                                                                  std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::closeTunerOnPresetLoadChanged, receiver, std::move(callback));
}

void ConnectionManager::setTunerIsActive(bool value) {
    request(&vlx::BrevikStomp::tunerInterface, &vlx::TunerInterface::setTunerIsActive, value);
}

void ConnectionManager::setTunerIsMuted(bool value) {
    request(&vlx::BrevikStomp::tunerInterface, &vlx::TunerInterface::setTunerIsMuted, value);
}

void ConnectionManager::setTunerMicInputEnabled(bool value) {
    request(&vlx::BrevikStomp::tunerInterface, &vlx::TunerInterface::setTunerMicInputEnabled, value);
}

void ConnectionManager::setTunerLineInputEnabled(bool value) {
    request(&vlx::BrevikStomp::tunerInterface, &vlx::TunerInterface::setTunerLineInputEnabled, value);
}

void ConnectionManager::setTunerReferenceFrequency(int value) {
    request(&vlx::BrevikStomp::tunerInterface, &vlx::TunerInterface::setTunerReferenceFrequency, value);
}

QMetaObject::Connection ConnectionManager::subscribeTunerActiveChanged(QObject* receiver,
                                                                       std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::tunerActiveChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeTunerMutedChanged(QObject* receiver,
                                                                      std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::tunerMutedChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeTunerInputsChanged(QObject* receiver,
                                                                       std::function<void(bool, bool)> callback) {
    return subscribe(&ConnectionManager::tunerInputsChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeTunerNoteStatusUpdated(QObject* receiver,
                                                                           std::function<void(int, float)> callback) {
    return subscribe(&ConnectionManager::tunerNoteStatusUpdated, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeUpdateTunerDisplay(QObject* receiver,
                                                                       std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::updateTunerDisplay, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeTunerReferenceFrequencySet(QObject* receiver,
                                                                               std::function<void(int)> callback) {
    return subscribe(&ConnectionManager::tunerReferenceFrequencySet, receiver, std::move(callback));
}

void ConnectionManager::requestBluetoothUnpairAllDevices() {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::requestBluetoothUnpairAllDevices);
}

void ConnectionManager::setBluetoothDeviceName(const QString& qString) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setBluetoothDeviceName,
            qString.toStdString());
}

void ConnectionManager::setBluetoothEnabled(bool value) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setBluetoothEnabled, value);
}

void ConnectionManager::acceptBluetoothPairRequest() {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::acceptBluetoothPairRequest);
}

void ConnectionManager::rejectBluetoothPairRequest() {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::rejectBluetoothPairRequest);
}

QMetaObject::Connection ConnectionManager::subscribeAllBluetoothDevicesUnpaired(QObject* receiver,
                                                                                std::function<void()> callback) {
    return subscribe(&ConnectionManager::allBluetoothDevicesUnpaired, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeBluetoothDeviceNameChanged(QObject* receiver,
                                                                               std::function<void(QString)> callback) {
    return subscribe(&ConnectionManager::bluetoothDeviceNameChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeBluetoothEnabledChanged(QObject* receiver,
                                                                            std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::bluetoothEnabledChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeBluetoothPairRequested(QObject* receiver,
                                                                           std::function<void(unsigned int)> callback) {
    return subscribe(&ConnectionManager::bluetoothPairRequested, receiver, std::move(callback));
}

// IUserPreferencesManager: swiping to load a preset is the application's own setting.

void ConnectionManager::setSwipeToLoadPreset(bool value) {
    if (stomp_ != nullptr) {
        Q_EMIT swipeToLoadPresetChanged(value);
    }
}

QMetaObject::Connection
ConnectionManager::subscribeFootswitchEffectsStateChanged(QObject* receiver,
                                                          std::function<void(vlx::FootswitchAddress, bool)> callback) {
    return subscribe(&ConnectionManager::footswitchEffectsStateChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeFootswitchLinkGroupSet(
    QObject* receiver, std::function<void(vlx::FootswitchAddress, vlx::LinkGroup)> callback) {
    return subscribe(&ConnectionManager::footswitchLinkGroupSet, receiver, std::move(callback));
}
