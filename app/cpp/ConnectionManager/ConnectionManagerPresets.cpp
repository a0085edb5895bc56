// ConnectionManagerPresets: the preset, block-preset, preset-settings, preset-MIDI and tap-tempo
// interfaces. Requests follow the common contract of ManagerInterfaces.h: while no device is
// connected they do nothing; subscriptions are queued connections to the signal of the same name.

#include "ConnectionManager/ConnectionManagerPrivate.h"

#include <string>
#include <utility>

void ConnectionManagerPresets::importPreset(const std::string& presetJson) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::importPreset, presetJson);
}

void ConnectionManagerPresets::exportPreset(vlx::PresetListType list, unsigned int presetSlot) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::exportPreset, list, presetSlot);
}

void ConnectionManagerPresets::getNextEmptyPresetSlot(unsigned int afterSlot) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::getNextEmptyPresetSlot, afterSlot);
}

QMetaObject::Connection ConnectionManagerPresets::subscribeImportPresetResponseReceived(
    QObject* receiver, std::function<void(std::string, vlx::PresetListType, unsigned int)> callback) {
    return manager().subscribe(&ConnectionManager::importPresetResponseReceived, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerPresets::subscribeExportPresetResponseReceived(
    QObject* receiver, std::function<void(std::string, vlx::PresetListType, unsigned int)> callback) {
    return manager().subscribe(&ConnectionManager::exportPresetResponseReceived, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerPresets::subscribeImportPresetFailed(QObject* receiver,
                                                                              std::function<void()> callback) {
    return manager().subscribe(&ConnectionManager::importPresetFailed, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerPresets::subscribeNextEmptyPresetSlotReceived(QObject* receiver, std::function<void(int)> callback) {
    return manager().subscribe(&ConnectionManager::nextEmptyPresetSlotReceived, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerPresets::subscribeUserPresetLimitReached(QObject* receiver,
                                                                                  std::function<void()> callback) {
    return manager().subscribe(&ConnectionManager::userPresetLimitReached, receiver, std::move(callback));
}

void ConnectionManagerPresets::requestAllBlockPresets() {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::requestAllBlockPresets);
}

void ConnectionManagerPresets::getNodeDefaultDisplayNames(const QString& modelId) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::getNodeDefaultDisplayNames,
                      modelId.toStdString());
}

void ConnectionManagerPresets::setShowFavoriteBlockPresets(bool value) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setShowFavoriteBlockPresets,
                      value);
}

QMetaObject::Connection
ConnectionManagerPresets::subscribeAllBlockPresetsReceived(QObject* receiver,
                                                           std::function<void(BlockPresetsByModel)> callback) {
    return manager().subscribe(&ConnectionManager::allBlockPresetsReceived, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerPresets::subscribeBlockPresetUpdated(
    QObject* receiver, std::function<void(QString, std::vector<vlx::BlockPresetData>)> callback) {
    return manager().subscribe(&ConnectionManager::blockPresetUpdated, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerPresets::subscribeShowOnlyFavoriteBlocksChanged(QObject* receiver,
                                                                 std::function<void(bool)> callback) {
    return manager().subscribe(&ConnectionManager::showOnlyFavoriteBlocksChanged, receiver, std::move(callback));
}

void ConnectionManagerPresets::setPresetLevel(float value) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::setPresetLevel, value);
}

void ConnectionManagerPresets::setPresetSpillover(bool value) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::setPresetSpillover, value);
}

void ConnectionManagerPresets::setAmpControl1(bool value) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::setAmpControl1, value);
}

void ConnectionManagerPresets::setAmpControl2(bool value) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::setAmpControl2, value);
}

void ConnectionManagerPresets::setSceneAmpControl1(bool value) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::setSceneAmpControl1, value);
}

void ConnectionManagerPresets::setSceneAmpControl2(bool value) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::setSceneAmpControl2, value);
}

void ConnectionManagerPresets::setPresetImpedanceMode(const std::string& value) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::setPresetImpedanceMode, value);
}

void ConnectionManagerPresets::setPresetFootswitchColorActive(vlx::RgbColor rgbColor) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::setPresetFootswitchColorActive,
                      rgbColor);
}

void ConnectionManagerPresets::setPresetFootswitchColorInactive(vlx::RgbColor rgbColor) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::setPresetFootswitchColorInactive,
                      rgbColor);
}

QMetaObject::Connection ConnectionManagerPresets::subscribePresetLevelChanged(QObject* receiver,
                                                                              std::function<void(float)> callback) {
    return manager().subscribe(&ConnectionManager::presetLevelChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerPresets::subscribePresetSpilloverChanged(QObject* receiver,
                                                                                  std::function<void(bool)> callback) {
    return manager().subscribe(&ConnectionManager::presetSpilloverChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerPresets::subscribeAmpControl1Changed(QObject* receiver,
                                                                              std::function<void(bool)> callback) {
    return manager().subscribe(&ConnectionManager::ampControl1Changed, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerPresets::subscribeAmpControl2Changed(QObject* receiver,
                                                                              std::function<void(bool)> callback) {
    return manager().subscribe(&ConnectionManager::ampControl2Changed, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerPresets::subscribeInputImpedanceChanged(QObject* receiver, std::function<void(std::string)> callback) {
    return manager().subscribe(&ConnectionManager::inputImpedanceChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerPresets::subscribePresetFootswitchColorActiveChanged(QObject* receiver,
                                                                      std::function<void(vlx::RgbColor)> callback) {
    return manager().subscribe(&ConnectionManager::presetFootswitchColorActiveChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerPresets::subscribePresetFootswitchColorInactiveChanged(QObject* receiver,
                                                                        std::function<void(vlx::RgbColor)> callback) {
    return manager().subscribe(&ConnectionManager::presetFootswitchColorInactiveChanged, receiver, std::move(callback));
}

void ConnectionManagerPresets::addOnLoadMidiMsgAssignment(
    const vlx::OnLoadMidiMessageFunction& onLoadMidiMessageFunction) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::addOnLoadMidiMsgAssignment,
                      onLoadMidiMessageFunction);
}

void ConnectionManagerPresets::removeOnLoadMidiMsgAssignment(unsigned int messageIndex) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::removeOnLoadMidiMsgAssignment,
                      messageIndex);
}

void ConnectionManagerPresets::changeOnLoadMidiMsgAssignment(
    unsigned int messageIndex, const vlx::OnLoadMidiMessageFunction& onLoadMidiMessageFunction) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::changeOnLoadMidiMsgAssignment,
                      messageIndex, onLoadMidiMessageFunction);
}

QMetaObject::Connection ConnectionManagerPresets::subscribeMidiMsgAssignmentsUpdated(
    QObject* receiver, std::function<void(vlx::OnLoadMidiMsgAssignments)> callback) {
    return manager().subscribe(&ConnectionManager::midiMsgAssignmentsUpdated, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerPresets::subscribeMidiMsgAssignmentAdded(
    QObject* receiver, std::function<void(vlx::OnLoadMidiMessageFunction)> callback) {
    return manager().subscribe(&ConnectionManager::midiMsgAssignmentAdded, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerPresets::subscribeMidiMsgAssignmentRemoved(QObject* receiver,
                                                            std::function<void(unsigned int)> callback) {
    return manager().subscribe(&ConnectionManager::midiMsgAssignmentRemoved, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerPresets::subscribeMidiMsgAssignmentChanged(
    QObject* receiver, std::function<void(unsigned int, vlx::OnLoadMidiMessageFunction)> callback) {
    return manager().subscribe(&ConnectionManager::midiMsgAssignmentChanged, receiver, std::move(callback));
}

void ConnectionManagerPresets::requestCurrentTapTempoBPM() {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::requestCurrentTapTempoBPM);
}

void ConnectionManagerPresets::setTapTempoBpm(float value) {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setTapTempoBpm, value);
}

void ConnectionManagerPresets::tempoButtonTap() {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::tempoButtonTap);
}

QMetaObject::Connection ConnectionManagerPresets::subscribeTapTempoBpmChanged(QObject* receiver,
                                                                              std::function<void(float)> callback) {
    return manager().subscribe(&ConnectionManager::tapTempoBpmChanged, receiver, std::move(callback));
}

// `list` is the preset browser's list choice: 1 factory, 2 user, 3 favourites, 4 cloud, 5 songs,
// 6 setlists. A partial load sends nothing: it only reports the slot as loaded.
void ConnectionManagerPresets::loadPreset(int list, int presetSlot, bool partially) {
    manager().presetsLoadingAdapter_.loadPreset(list, presetSlot, partially);
}

void ConnectionManagerPresets::requestPresetLists() {
    if (manager().stomp_ != nullptr) {
        manager().stomp_->presetInterface.getUserPresetList();
        manager().stomp_->presetInterface.getFavoritePresetList();
    }
}

// IBlockPresetManager: the SDK takes the arguments in its own order.

void ConnectionManagerPresets::saveBlockPreset(const NodeId& node, const QString& blockDisplayName) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::saveBlockPreset,
                      blockDisplayName.toStdString(), node.name, toSdkGroupId(node.group));
}

void ConnectionManagerPresets::updateBlockPreset(const NodeId& node, unsigned int index) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::updateBlockPreset, index, node.name,
                      toSdkGroupId(node.group));
}

void ConnectionManagerPresets::removeBlockPreset(const QString& modelId, unsigned int index) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::removeBlockPreset, index,
                      modelId.toStdString());
}

void ConnectionManagerPresets::renameBlockPreset(const QString& modelId, unsigned int index, const QString& newName) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::renameBlockPreset,
                      newName.toStdString(), index, modelId.toStdString());
}

void ConnectionManagerPresets::moveBlockPreset(const QString& modelId, unsigned int oldIndex, unsigned int newIndex) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::moveBlockPreset, oldIndex, newIndex,
                      modelId.toStdString());
}

void ConnectionManagerPresets::setBlockPresetFavorite(const QString& modelId, unsigned int index, bool favorite) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::setBlockPresetFavorite, index,
                      modelId.toStdString(), favorite);
}

ConnectionManager& ConnectionManagerPresets::manager() {
    return static_cast<ConnectionManager&>(*this);
}

const ConnectionManager& ConnectionManagerPresets::manager() const {
    return static_cast<const ConnectionManager&>(*this);
}
