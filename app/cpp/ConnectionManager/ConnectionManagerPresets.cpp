// ConnectionManager: the preset, block-preset, preset-settings, preset-MIDI and tap-tempo
// interfaces. Requests follow the common contract of ManagerInterfaces.h: while no device is
// connected they do nothing; subscriptions are queued connections to the signal of the same name.

#include "ConnectionManager/ConnectionManagerPrivate.h"

#include <string>
#include <utility>

void ConnectionManager::importPreset(const std::string& presetJson) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::importPreset, presetJson);
}

void ConnectionManager::exportPreset(vlx::PresetListType list, unsigned int presetSlot) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::exportPreset, list, presetSlot);
}

void ConnectionManager::getNextEmptyPresetSlot(unsigned int afterSlot) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::getNextEmptyPresetSlot, afterSlot);
}

QMetaObject::Connection ConnectionManager::subscribeImportPresetResponseReceived(
    QObject* receiver, std::function<void(std::string, vlx::PresetListType, unsigned int)> callback) {
    return subscribe(&ConnectionManager::importPresetResponseReceived, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeExportPresetResponseReceived(
    QObject* receiver, std::function<void(std::string, vlx::PresetListType, unsigned int)> callback) {
    return subscribe(&ConnectionManager::exportPresetResponseReceived, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeImportPresetFailed(QObject* receiver,
                                                                       std::function<void()> callback) {
    return subscribe(&ConnectionManager::importPresetFailed, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeNextEmptyPresetSlotReceived(QObject* receiver,
                                                                                std::function<void(int)> callback) {
    return subscribe(&ConnectionManager::nextEmptyPresetSlotReceived, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeUserPresetLimitReached(QObject* receiver,
                                                                           std::function<void()> callback) {
    return subscribe(&ConnectionManager::userPresetLimitReached, receiver, std::move(callback));
}

void ConnectionManager::requestAllBlockPresets() {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::requestAllBlockPresets);
}

void ConnectionManager::getNodeDefaultDisplayNames(const QString& modelId) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::getNodeDefaultDisplayNames,
            modelId.toStdString());
}

void ConnectionManager::setShowFavoriteBlockPresets(bool value) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setShowFavoriteBlockPresets, value);
}

QMetaObject::Connection
ConnectionManager::subscribeAllBlockPresetsReceived(QObject* receiver,
                                                    std::function<void(BlockPresetsByModel)> callback) {
    return subscribe(&ConnectionManager::allBlockPresetsReceived, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeBlockPresetUpdated(
    QObject* receiver, std::function<void(QString, std::vector<vlx::BlockPresetData>)> callback) {
    return subscribe(&ConnectionManager::blockPresetUpdated, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeShowOnlyFavoriteBlocksChanged(QObject* receiver,
                                                                                  std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::showOnlyFavoriteBlocksChanged, receiver, std::move(callback));
}

void ConnectionManager::setPresetLevel(float value) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::setPresetLevel, value);
}

void ConnectionManager::setPresetSpillover(bool value) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::setPresetSpillover, value);
}

void ConnectionManager::setAmpControl1(bool value) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::setAmpControl1, value);
}

void ConnectionManager::setAmpControl2(bool value) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::setAmpControl2, value);
}

void ConnectionManager::setSceneAmpControl1(bool value) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::setSceneAmpControl1, value);
}

void ConnectionManager::setSceneAmpControl2(bool value) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::setSceneAmpControl2, value);
}

void ConnectionManager::setPresetImpedanceMode(const std::string& value) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::setPresetImpedanceMode, value);
}

void ConnectionManager::setPresetFootswitchColorActive(vlx::RgbColor rgbColor) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::setPresetFootswitchColorActive, rgbColor);
}

void ConnectionManager::setPresetFootswitchColorInactive(vlx::RgbColor rgbColor) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::setPresetFootswitchColorInactive, rgbColor);
}

QMetaObject::Connection ConnectionManager::subscribePresetLevelChanged(QObject* receiver,
                                                                       std::function<void(float)> callback) {
    return subscribe(&ConnectionManager::presetLevelChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribePresetSpilloverChanged(QObject* receiver,
                                                                           std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::presetSpilloverChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeAmpControl1Changed(QObject* receiver,
                                                                       std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::ampControl1Changed, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeAmpControl2Changed(QObject* receiver,
                                                                       std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::ampControl2Changed, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeInputImpedanceChanged(QObject* receiver,
                                                                          std::function<void(std::string)> callback) {
    return subscribe(&ConnectionManager::inputImpedanceChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribePresetFootswitchColorActiveChanged(QObject* receiver,
                                                               std::function<void(vlx::RgbColor)> callback) {
    return subscribe(&ConnectionManager::presetFootswitchColorActiveChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribePresetFootswitchColorInactiveChanged(QObject* receiver,
                                                                 std::function<void(vlx::RgbColor)> callback) {
    return subscribe(&ConnectionManager::presetFootswitchColorInactiveChanged, receiver, std::move(callback));
}

void ConnectionManager::addOnLoadMidiMsgAssignment(const vlx::OnLoadMidiMessageFunction& onLoadMidiMessageFunction) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::addOnLoadMidiMsgAssignment,
            onLoadMidiMessageFunction);
}

void ConnectionManager::removeOnLoadMidiMsgAssignment(unsigned int messageIndex) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::removeOnLoadMidiMsgAssignment, messageIndex);
}

void ConnectionManager::changeOnLoadMidiMsgAssignment(unsigned int messageIndex,
                                                      const vlx::OnLoadMidiMessageFunction& onLoadMidiMessageFunction) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::changeOnLoadMidiMsgAssignment, messageIndex,
            onLoadMidiMessageFunction);
}

QMetaObject::Connection
ConnectionManager::subscribeMidiMsgAssignmentsUpdated(QObject* receiver,
                                                      std::function<void(vlx::OnLoadMidiMsgAssignments)> callback) {
    return subscribe(&ConnectionManager::midiMsgAssignmentsUpdated, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeMidiMsgAssignmentAdded(QObject* receiver,
                                                   std::function<void(vlx::OnLoadMidiMessageFunction)> callback) {
    return subscribe(&ConnectionManager::midiMsgAssignmentAdded, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeMidiMsgAssignmentRemoved(QObject* receiver, std::function<void(unsigned int)> callback) {
    return subscribe(&ConnectionManager::midiMsgAssignmentRemoved, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeMidiMsgAssignmentChanged(
    QObject* receiver, std::function<void(unsigned int, vlx::OnLoadMidiMessageFunction)> callback) {
    return subscribe(&ConnectionManager::midiMsgAssignmentChanged, receiver, std::move(callback));
}

void ConnectionManager::requestCurrentTapTempoBPM() {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::requestCurrentTapTempoBPM);
}

void ConnectionManager::setTapTempoBpm(float value) {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::setTapTempoBpm, value);
}

void ConnectionManager::tempoButtonTap() {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::tempoButtonTap);
}

QMetaObject::Connection ConnectionManager::subscribeTapTempoBpmChanged(QObject* receiver,
                                                                       std::function<void(float)> callback) {
    return subscribe(&ConnectionManager::tapTempoBpmChanged, receiver, std::move(callback));
}

// `list` is the preset browser's list choice: 1 factory, 2 user, 3 favourites, 4 cloud, 5 songs,
// 6 setlists. A partial load sends nothing: it only reports the slot as loaded.
void ConnectionManager::loadPreset(int list, int presetSlot, bool partially) {
    presetsLoadingAdapter_.loadPreset(list, presetSlot, partially);
}

void ConnectionManager::requestPresetLists() {
    if (stomp_ != nullptr) {
        stomp_->presetInterface.getUserPresetList();
        stomp_->presetInterface.getFavoritePresetList();
    }
}

// IBlockPresetManager: the SDK takes the arguments in its own order.

void ConnectionManager::saveBlockPreset(const NodeId& node, const QString& blockDisplayName) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::saveBlockPreset, blockDisplayName.toStdString(),
            node.name, toSdkGroupId(node.group));
}

void ConnectionManager::updateBlockPreset(const NodeId& node, unsigned int index) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::updateBlockPreset, index, node.name,
            toSdkGroupId(node.group));
}

void ConnectionManager::removeBlockPreset(const QString& modelId, unsigned int index) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::removeBlockPreset, index, modelId.toStdString());
}

void ConnectionManager::renameBlockPreset(const QString& modelId, unsigned int index, const QString& newName) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::renameBlockPreset, newName.toStdString(), index,
            modelId.toStdString());
}

void ConnectionManager::moveBlockPreset(const QString& modelId, unsigned int oldIndex, unsigned int newIndex) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::moveBlockPreset, oldIndex, newIndex,
            modelId.toStdString());
}

void ConnectionManager::setBlockPresetFavorite(const QString& modelId, unsigned int index, bool favorite) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::setBlockPresetFavorite, index,
            modelId.toStdString(), favorite);
}
