// ConnectionManagerPresets: the preset, block-preset, preset-settings, preset-MIDI and tap-tempo
// interfaces. The regular requests and subscriptions are rows of ConnectionManagerPresets.table;
// those here convert their arguments otherwise, call an overloaded step or keep state.

#include "ConnectionManager/ConnectionManagerPrivate.h"

#include <string>
#include <utility>

// `list` is the preset browser's list choice: 1 factory, 2 user, 3 favourites, 4 cloud, 5 songs,
// 6 setlists. A partial load sends nothing: it only reports the slot as loaded.
void ConnectionManagerPresets::loadPreset(Selection::Choice list, int presetSlot, bool partially) {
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

// The rows of ConnectionManagerPresets.table, in this unit so that it reads the SDK headers once.
#include "ConnectionManager/ConnectionManagerPresetsTable.inc"
