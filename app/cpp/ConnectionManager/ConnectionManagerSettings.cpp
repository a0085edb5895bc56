// ConnectionManagerSettings: the user-preference, footswitch, tuner and Bluetooth settings
// interfaces (the input/output ones are in ConnectionManagerOutputs.cpp).
// Requests follow the common contract of ManagerInterfaces.h: while no device is connected they do
// nothing; subscriptions are queued connections to the signal of the same name.

#include "ConnectionManager/ConnectionManagerPrivate.h"

#include <string>
#include <utility>

void ConnectionManagerSettings::setWrapAroundSignalChain(bool value) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setWrapAroundSignalChain, value);
}

void ConnectionManagerSettings::setRetainGlobalEq(bool value) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setRetainGlobalEq, value);
}

void ConnectionManagerSettings::setDisplayBrightnessAuto(bool value) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setDisplayBrightnessAuto, value);
}

void ConnectionManagerSettings::setDisplayBrightnessLevel(float value) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setDisplayBrightnessLevel, value);
}

void ConnectionManagerSettings::setLooperPosition(vlx::GlobalSettings::LooperPosition looperPosition) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setLooperPosition, looperPosition);
}

void ConnectionManagerSettings::setSeamlessDelay(bool value) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setSeamlessDelay, value);
}

void ConnectionManagerSettings::setTunerDisplay(vlx::GlobalSettings::TunerDisplay tunerDisplay) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setTunerDisplay, tunerDisplay);
}

QMetaObject::Connection
ConnectionManagerSettings::subscribeSwipeToLoadPresetChanged(QObject* receiver, std::function<void(bool)> callback) {
    return manager().subscribe(&ConnectionManager::swipeToLoadPresetChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSettings::subscribeWrapAroundSignalPathChanged(QObject* receiver, std::function<void(bool)> callback) {
    return manager().subscribe(&ConnectionManager::wrapAroundSignalPathChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeRetainGlobalEQChanged(QObject* receiver,
                                                                                  std::function<void(bool)> callback) {
    return manager().subscribe(&ConnectionManager::retainGlobalEQChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSettings::subscribeDisplayBrightnessAutoChanged(QObject* receiver,
                                                                 std::function<void(bool)> callback) {
    return manager().subscribe(&ConnectionManager::displayBrightnessAutoChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSettings::subscribeDisplayBrightnessLevelChanged(QObject* receiver,
                                                                  std::function<void(float)> callback) {
    return manager().subscribe(&ConnectionManager::displayBrightnessLevelChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeLooperPositionChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::LooperPosition)> callback) {
    return manager().subscribe(&ConnectionManager::looperPositionChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeSeamlessDelayChanged(QObject* receiver,
                                                                                 std::function<void(bool)> callback) {
    return manager().subscribe(&ConnectionManager::seamlessDelayChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeTunerDisplayChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::TunerDisplay)> callback) {
    return manager().subscribe(&ConnectionManager::tunerDisplayChanged, receiver, std::move(callback));
}

void ConnectionManagerSettings::setPresetFootswitchModeLayout(
    vlx::GlobalSettings::PresetFootswitchModeLayout presetFootswitchModeLayout) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setPresetFootswitchModeLayout,
                      presetFootswitchModeLayout);
}

void ConnectionManagerSettings::setSongsFootswitchModeLayoutAuto(
    vlx::GlobalSettings::SongsFootswitchModeLayoutAuto songsFootswitchModeLayoutAuto) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setSongsFootswitchModeLayoutAuto,
                      songsFootswitchModeLayoutAuto);
}

void ConnectionManagerSettings::setSongsLabelDisplay(vlx::GlobalSettings::SongsLabelDisplay songsLabelDisplay) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setSongsLabelDisplay,
                      songsLabelDisplay);
}

void ConnectionManagerSettings::setEffectsFootswitchModeLayout(
    vlx::GlobalSettings::EffectsFootswitchModeLayout effectsFootswitchModeLayout) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setEffectsFootswitchModeLayout,
                      effectsFootswitchModeLayout);
}

void ConnectionManagerSettings::setTapLed(vlx::GlobalSettings::TapLed tapLed) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setTapLed, tapLed);
}

void ConnectionManagerSettings::setTapTempoMode(vlx::GlobalSettings::TapTempoMode tapTempoMode) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setTapTempoMode, tapTempoMode);
}

void ConnectionManagerSettings::setDefaultFootswitchColorActive(
    vlx::GlobalSettings::DefaultFootswitchColorActive defaultFootswitchColorActive) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setDefaultFootswitchColorActive,
                      defaultFootswitchColorActive);
}

void ConnectionManagerSettings::setDefaultFootswitchColorInactive(
    vlx::GlobalSettings::DefaultFootswitchColorActive defaultFootswitchColorActive) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setDefaultFootswitchColorInactive,
                      defaultFootswitchColorActive);
}

void ConnectionManagerSettings::setDefaultPresetFootswitchColor(
    vlx::GlobalSettings::DefaultFootswitchColorActive defaultFootswitchColorActive) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setDefaultPresetFootswitchColor,
                      defaultFootswitchColorActive);
}

void ConnectionManagerSettings::setDefaultPresetFootswitchColorInactive(
    vlx::GlobalSettings::DefaultFootswitchColorActive defaultFootswitchColorActive) {
    manager().request(&vlx::BrevikStomp::settingsInterface,
                      &vlx::SettingsInterface::setDefaultPresetFootswitchColorInactive, defaultFootswitchColorActive);
}

void ConnectionManagerSettings::setSceneChangeBehavior(vlx::GlobalSettings::SceneChangeBehavior sceneChangeBehavior) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setSceneChangeBehavior,
                      sceneChangeBehavior);
}

void ConnectionManagerSettings::setCloseTunerOnPresetLoad(bool value) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setCloseTunerOnPresetLoad, value);
}

QMetaObject::Connection ConnectionManagerSettings::subscribePresetModeLayoutChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::PresetFootswitchModeLayout)> callback) {
    return manager().subscribe(&ConnectionManager::presetModeLayoutChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeSongsModeLayoutChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::SongsFootswitchModeLayoutAuto)> callback) {
    return manager().subscribe(&ConnectionManager::songsModeLayoutChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeSongsLabelDisplayChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::SongsLabelDisplay)> callback) {
    return manager().subscribe(&ConnectionManager::songsLabelDisplayChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeEffectsModeLayoutChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::EffectsFootswitchModeLayout)> callback) {
    return manager().subscribe(&ConnectionManager::effectsModeLayoutChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSettings::subscribeModeLayoutChanged(QObject* receiver,
                                                      std::function<void(vlx::GlobalSettings::ModeLayout)> callback) {
    return manager().subscribe(&ConnectionManager::modeLayoutChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSettings::subscribeTapLedChanged(QObject* receiver,
                                                  std::function<void(vlx::GlobalSettings::TapLed)> callback) {
    return manager().subscribe(&ConnectionManager::tapLedChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeTapTempoModeChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::TapTempoMode)> callback) {
    return manager().subscribe(&ConnectionManager::tapTempoModeChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeDefaultFootswitchColorActiveChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::DefaultFootswitchColorActive)> callback) {
    return manager().subscribe(&ConnectionManager::defaultFootswitchColorActiveChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeDefaultFootswitchColorInactiveChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::DefaultFootswitchColorActive)> callback) {
    return manager().subscribe(&ConnectionManager::defaultFootswitchColorInactiveChanged, receiver,
                               std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeDefaultPresetFootswitchColorChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::DefaultFootswitchColorActive)> callback) {
    return manager().subscribe(&ConnectionManager::defaultPresetFootswitchColorChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeDefaultPresetFootswitchColorInactiveChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::DefaultFootswitchColorActive)> callback) {
    return manager().subscribe(&ConnectionManager::defaultPresetFootswitchColorInactiveChanged, receiver,
                               std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeSceneChangeBehaviorChanged(
    QObject* receiver, std::function<void(vlx::GlobalSettings::SceneChangeBehavior)> callback) {
    return manager().subscribe(&ConnectionManager::sceneChangeBehaviorChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSettings::subscribeCloseTunerOnPresetLoadChanged(QObject* receiver,
                                                                  std::function<void(bool)> callback) {
    return manager().subscribe(&ConnectionManager::closeTunerOnPresetLoadChanged, receiver, std::move(callback));
}

void ConnectionManagerSettings::setTunerIsActive(bool value) {
    manager().request(&vlx::BrevikStomp::tunerInterface, &vlx::TunerInterface::setTunerIsActive, value);
}

void ConnectionManagerSettings::setTunerIsMuted(bool value) {
    manager().request(&vlx::BrevikStomp::tunerInterface, &vlx::TunerInterface::setTunerIsMuted, value);
}

void ConnectionManagerSettings::setTunerMicInputEnabled(bool value) {
    manager().request(&vlx::BrevikStomp::tunerInterface, &vlx::TunerInterface::setTunerMicInputEnabled, value);
}

void ConnectionManagerSettings::setTunerLineInputEnabled(bool value) {
    manager().request(&vlx::BrevikStomp::tunerInterface, &vlx::TunerInterface::setTunerLineInputEnabled, value);
}

void ConnectionManagerSettings::setTunerReferenceFrequency(int value) {
    manager().request(&vlx::BrevikStomp::tunerInterface, &vlx::TunerInterface::setTunerReferenceFrequency, value);
}

QMetaObject::Connection ConnectionManagerSettings::subscribeTunerActiveChanged(QObject* receiver,
                                                                               std::function<void(bool)> callback) {
    return manager().subscribe(&ConnectionManager::tunerActiveChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeTunerMutedChanged(QObject* receiver,
                                                                              std::function<void(bool)> callback) {
    return manager().subscribe(&ConnectionManager::tunerMutedChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSettings::subscribeTunerInputsChanged(QObject* receiver, std::function<void(bool, bool)> callback) {
    return manager().subscribe(&ConnectionManager::tunerInputsChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSettings::subscribeTunerNoteStatusUpdated(QObject* receiver,
                                                           std::function<void(int, float)> callback) {
    return manager().subscribe(&ConnectionManager::tunerNoteStatusUpdated, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerSettings::subscribeUpdateTunerDisplay(QObject* receiver,
                                                                               std::function<void(bool)> callback) {
    return manager().subscribe(&ConnectionManager::updateTunerDisplay, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSettings::subscribeTunerReferenceFrequencySet(QObject* receiver, std::function<void(int)> callback) {
    return manager().subscribe(&ConnectionManager::tunerReferenceFrequencySet, receiver, std::move(callback));
}

void ConnectionManagerSettings::requestBluetoothUnpairAllDevices() {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::requestBluetoothUnpairAllDevices);
}

void ConnectionManagerSettings::setBluetoothDeviceName(const QString& qString) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setBluetoothDeviceName,
                      qString.toStdString());
}

void ConnectionManagerSettings::setBluetoothEnabled(bool value) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setBluetoothEnabled, value);
}

void ConnectionManagerSettings::acceptBluetoothPairRequest() {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::acceptBluetoothPairRequest);
}

void ConnectionManagerSettings::rejectBluetoothPairRequest() {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::rejectBluetoothPairRequest);
}

QMetaObject::Connection
ConnectionManagerSettings::subscribeAllBluetoothDevicesUnpaired(QObject* receiver, std::function<void()> callback) {
    return manager().subscribe(&ConnectionManager::allBluetoothDevicesUnpaired, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSettings::subscribeBluetoothDeviceNameChanged(QObject* receiver,
                                                               std::function<void(QString)> callback) {
    return manager().subscribe(&ConnectionManager::bluetoothDeviceNameChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSettings::subscribeBluetoothEnabledChanged(QObject* receiver, std::function<void(bool)> callback) {
    return manager().subscribe(&ConnectionManager::bluetoothEnabledChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerSettings::subscribeBluetoothPairRequested(QObject* receiver,
                                                           std::function<void(unsigned int)> callback) {
    return manager().subscribe(&ConnectionManager::bluetoothPairRequested, receiver, std::move(callback));
}

// IUserPreferencesManager: swiping to load a preset is the application's own setting.

void ConnectionManagerSettings::setSwipeToLoadPreset(bool value) {
    if (manager().stomp_ != nullptr) {
        Q_EMIT manager().swipeToLoadPresetChanged(value);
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

ConnectionManager& ConnectionManagerSettings::manager() {
    return static_cast<ConnectionManager&>(*this);
}

const ConnectionManager& ConnectionManagerSettings::manager() const {
    return static_cast<const ConnectionManager&>(*this);
}
