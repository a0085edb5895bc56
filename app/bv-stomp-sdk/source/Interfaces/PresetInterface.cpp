#include "source/Interfaces/PresetInterface.h"

#include <utility>

#include "source/Handlers/PresetHandler.h"
#include "source/Interfaces/QueuedCall.h"
#include "source/Shared/TaskQueue.h"

namespace vlx {

PresetInterface::PresetInterface(PresetHandler* handler, TaskQueue* taskQueue, ModelRefs* modelRefs)
    : handler_(handler), taskQueue_(taskQueue), modelRefs_(modelRefs) {}
PresetInterface::~PresetInterface() = default;

// Each task captures copies of the arguments, so the caller's objects may go away as soon as
// the method returns; a task runs once, so it hands its copies on by move. The enqueue result
// is not looked at: a request the queue cannot hold is lost, and nothing reports it.

void PresetInterface::activateDisplayParameter(const GroupId& groupId, const NodeId& nodeId,
                                               const ParameterId& parameterId, DisplayDataVariant displayData) {
    queueCall(*taskQueue_, handler_, &PresetHandler::activateDisplayParameter, groupId, nodeId, parameterId,
              std::move(displayData));
}

void PresetInterface::addCloudPreset(const std::string& presetJson) {
    queueCall(*taskQueue_, handler_, &PresetHandler::addCloudPreset, presetJson);
}

void PresetInterface::addExpPedalAssignment(ExpPedalType type, const ExpressionPedalFunction& function) {
    queueCall(*taskQueue_, handler_, &PresetHandler::addExpPedalAssignment, type, function);
}

void PresetInterface::addFavoritePreset(UserPresetSlotIndex slot) {
    queueCall(*taskQueue_, handler_, &PresetHandler::addFavoritePreset, slot);
}

void PresetInterface::addOnLoadMidiMsgAssignment(const OnLoadMidiMessageFunction& message) {
    queueCall(*taskQueue_, handler_, &PresetHandler::addOnLoadMidiMsgAssignment, message);
}

void PresetInterface::changeExpPedalAssignment(ExpPedalType type, unsigned int index,
                                               const ExpressionPedalFunction& function) {
    queueCall(*taskQueue_, handler_, &PresetHandler::changeExpPedalAssignment, type, index, function);
}

void PresetInterface::changeOnLoadMidiMsgAssignment(unsigned int index, const OnLoadMidiMessageFunction& message) {
    queueCall(*taskQueue_, handler_, &PresetHandler::changeOnLoadMidiMsgAssignment, index, message);
}

void PresetInterface::changeParameter(GroupId groupId, const NodeId& nodeId, const ParameterId& parameterId,
                                      DisplayDataVariant displayData) {
    queueCall(*taskQueue_, handler_, &PresetHandler::changeParameter, groupId, nodeId, parameterId,
              std::move(displayData));
}

void PresetInterface::changeParameterWire(const std::string& groupId, const NodeId& nodeId,
                                          const ParameterId& parameterId, bool value) {
    taskQueue_->enqueue([this, groupId = groupId, nodeId = nodeId, parameterId = parameterId, value = value]() mutable {
        handler_->changeParameterWire(std::move(groupId), std::move(nodeId), std::move(parameterId), value);
    });
}

void PresetInterface::changeParameterWire(const std::string& groupId, const NodeId& nodeId,
                                          const ParameterId& parameterId, const std::string& value) {
    taskQueue_->enqueue([this, groupId = groupId, nodeId = nodeId, parameterId = parameterId, value = value]() mutable {
        handler_->changeParameterWire(std::move(groupId), std::move(nodeId), std::move(parameterId), std::move(value));
    });
}

void PresetInterface::changeParameterWire(const std::string& groupId, const NodeId& nodeId,
                                          const ParameterId& parameterId, float value) {
    taskQueue_->enqueue([this, groupId = groupId, nodeId = nodeId, parameterId = parameterId, value = value]() mutable {
        handler_->changeParameterWire(std::move(groupId), std::move(nodeId), std::move(parameterId), value);
    });
}

void PresetInterface::changeParameterWire(const std::string& groupId, const NodeId& nodeId,
                                          const ParameterId& parameterId, int value) {
    taskQueue_->enqueue([this, groupId = groupId, nodeId = nodeId, parameterId = parameterId, value = value]() mutable {
        handler_->changeParameterWire(std::move(groupId), std::move(nodeId), std::move(parameterId), value);
    });
}

void PresetInterface::clearFootswitchAssignment(FootswitchAddress address, unsigned int functionIndex) {
    queueCall(*taskQueue_, handler_, &PresetHandler::clearFootswitchAssignment, address, functionIndex);
}

void PresetInterface::clearUserPreset(UserPresetSlotIndex slot) {
    queueCall(*taskQueue_, handler_, &PresetHandler::clearUserPreset, slot);
}

void PresetInterface::createScene(const std::string& sceneName) {
    queueCall(*taskQueue_, handler_, &PresetHandler::createScene, sceneName);
}

void PresetInterface::createSceneFrom(const std::string& sceneName, const SceneSlot& sceneSlot) {
    queueCall(*taskQueue_, handler_, &PresetHandler::createSceneFrom, sceneName, sceneSlot);
}

void PresetInterface::deleteScene(SceneSlot sceneSlot) {
    queueCall(*taskQueue_, handler_, &PresetHandler::deleteScene, sceneSlot);
}

void PresetInterface::disableAllActiveDisplayParameters() {
    queueCall(*taskQueue_, handler_, &PresetHandler::disableAllActiveDisplayParameters);
}

void PresetInterface::enableFxLoop1(bool enable) {
    queueCall(*taskQueue_, handler_, &PresetHandler::enableFxLoop1, enable);
}

void PresetInterface::enableFxLoop2(bool enable) {
    queueCall(*taskQueue_, handler_, &PresetHandler::enableFxLoop2, enable);
}

void PresetInterface::enableHeadphoneOutput(bool enable, OutputType output) {
    queueCall(*taskQueue_, handler_, &PresetHandler::enableHeadphoneOutput, enable, output);
}

void PresetInterface::enableOutput1(bool enable, OutputType output) {
    queueCall(*taskQueue_, handler_, &PresetHandler::enableOutput1, enable, output);
}

void PresetInterface::enableOutput2(bool enable, OutputType output) {
    queueCall(*taskQueue_, handler_, &PresetHandler::enableOutput2, enable, output);
}

void PresetInterface::exportPreset(PresetListType listType, unsigned int presetSlot) {
    queueCall(*taskQueue_, handler_, &PresetHandler::exportPreset, listType, presetSlot);
}

void PresetInterface::getCloudPresetList() {
    queueCall(*taskQueue_, handler_, &PresetHandler::requestPresetList, PresetListType::CloudPresets);
}

void PresetInterface::getCurrentPresetData() {
    queueCall(*taskQueue_, handler_, &PresetHandler::getCurrentPresetData);
}

void PresetInterface::getCurrentPresetInfo() {
    queueCall(*taskQueue_, handler_, &PresetHandler::getCurrentPresetInfo);
}

void PresetInterface::getCurrentSignalChain() {
    queueCall(*taskQueue_, handler_, &PresetHandler::getCurrentSignalChain);
}

void PresetInterface::getExpPedalAssignments() {
    queueCall(*taskQueue_, handler_, &PresetHandler::getExpPedalAssignments);
}

void PresetInterface::getFactoryPresetList() {
    queueCall(*taskQueue_, handler_, &PresetHandler::requestPresetList, PresetListType::FactoryPresets);
}

void PresetInterface::getFavoritePresetList() {
    queueCall(*taskQueue_, handler_, &PresetHandler::getFavoritePresetList);
}

void PresetInterface::getFootswitchAssignments() {
    queueCall(*taskQueue_, handler_, &PresetHandler::getFootswitchAssignments);
}

void PresetInterface::getNextEmptyPresetSlot(unsigned int afterSlot) {
    queueCall(*taskQueue_, handler_, &PresetHandler::getNextEmptyPresetSlot, afterSlot);
}

void PresetInterface::getNodeDefaultDisplayNames(VelmarId velmarId) {
    queueCall(*taskQueue_, handler_, &PresetHandler::getNodeDefaultDisplayNames, std::move(velmarId));
}

void PresetInterface::getNodeJson(GroupId groupId, NodeId nodeId) {
    queueCall(*taskQueue_, handler_, &PresetHandler::getNodeJson, groupId, std::move(nodeId));
}

void PresetInterface::getOnLoadMidiMsgAssignments() {
    queueCall(*taskQueue_, handler_, &PresetHandler::getOnLoadMidiMsgAssignments);
}

void PresetInterface::getProductProfile() {
    queueCall(*taskQueue_, handler_, &PresetHandler::getProductProfile);
}

void PresetInterface::getUserPresetList() {
    queueCall(*taskQueue_, handler_, &PresetHandler::requestPresetList, PresetListType::UserPresets);
}

void PresetInterface::importPreset(const std::string& presetJson) {
    queueCall(*taskQueue_, handler_, &PresetHandler::importPreset, presetJson);
}

void PresetInterface::insertNode(GroupId groupId, NodeId insertLocation, VelmarId velmarId) {
    queueCall(*taskQueue_, handler_, &PresetHandler::insertNode, groupId, std::move(insertLocation),
              std::move(velmarId));
}

void PresetInterface::insertNodeAtBlockIndex(GroupId groupId, NodeId insertLocation, VelmarId velmarId,
                                             unsigned int index) {
    queueCall(*taskQueue_, handler_, &PresetHandler::insertNodeAtBlockIndex, groupId, std::move(insertLocation),
              std::move(velmarId), index);
}

// The load requests share the handler's loadPreset; the slots a tab does not use are 0.

void PresetInterface::loadCloudPreset(CloudPresetSlotIndex slot) {
    taskQueue_->enqueue([this, slot] { handler_->loadPreset(TabType::CloudPresets, 0, 0, 0, 0, slot.value); });
}

void PresetInterface::loadCloudPresetDetached(const std::string& presetJson) {
    taskQueue_->enqueue([this, presetJson = presetJson]() mutable {
        handler_->loadCloudPresetDetached(TabType::CloudPresets, 0, 0, 0, std::move(presetJson));
    });
}

void PresetInterface::loadFactoryPreset(FactoryPresetSlotIndex slot) {
    taskQueue_->enqueue([this, slot] { handler_->loadPreset(TabType::FactoryPresets, 0, 0, 0, 0, slot.value); });
}

void PresetInterface::loadFavoritePreset(FavoritePresetSlotIndex slot) {
    taskQueue_->enqueue([this, slot] { handler_->loadPreset(TabType::FavoritePresets, 0, 0, 0, 0, slot.value); });
}

void PresetInterface::loadScene(SceneSlot sceneSlot) {
    queueCall(*taskQueue_, handler_, &PresetHandler::loadScene, sceneSlot);
}

void PresetInterface::loadSetlistSongPreset(SetlistSlotIndex setlist, SetlistSongSlotIndex setlistSong,
                                            SongSlotIndex song, SongPresetSlotIndex songPreset,
                                            UserPresetSlotIndex preset) {
    taskQueue_->enqueue([this, setlist, setlistSong, song, songPreset, preset] {
        handler_->loadPreset(TabType::Setlists, setlist.value, setlistSong.value, song.value, songPreset.value,
                             preset.value);
    });
}

void PresetInterface::loadSongPreset(SongSlotIndex song, SongPresetSlotIndex songPreset, UserPresetSlotIndex preset) {
    taskQueue_->enqueue([this, song, songPreset, preset] {
        handler_->loadPreset(TabType::Songs, 0, 0, song.value, songPreset.value, preset.value);
    });
}

void PresetInterface::loadUserPreset(UserPresetSlotIndex slot) {
    taskQueue_->enqueue([this, slot] { handler_->loadPreset(TabType::UserPresets, 0, 0, 0, 0, slot.value); });
}

void PresetInterface::moveBlockPreset(unsigned int oldIndex, unsigned int newIndex, VelmarId velmarId) {
    queueCall(*taskQueue_, handler_, &PresetHandler::moveBlockPreset, oldIndex, newIndex, std::move(velmarId));
}

void PresetInterface::moveFavoritePreset(FavoritePresetSlotIndex oldSlot, FavoritePresetSlotIndex newSlot) {
    queueCall(*taskQueue_, handler_, &PresetHandler::moveFavoritePreset, oldSlot, newSlot);
}

void PresetInterface::moveNode(GroupId sourceGroup, GroupId destGroup, NodeId nodeToMove, NodeId insertLocation) {
    queueCall(*taskQueue_, handler_, &PresetHandler::moveNode, sourceGroup, destGroup, std::move(nodeToMove),
              std::move(insertLocation));
}

void PresetInterface::moveScene(const SceneSlot& oldSlot, const SceneSlot& newSlot) {
    queueCall(*taskQueue_, handler_, &PresetHandler::moveScene, oldSlot, newSlot);
}

void PresetInterface::moveUserPreset(UserPresetSlotIndex oldSlot, UserPresetSlotIndex newSlot) {
    queueCall(*taskQueue_, handler_, &PresetHandler::moveUserPreset, oldSlot, newSlot);
}

void PresetInterface::pasteBlock(NodeId nodeId, GroupId groupId, const std::string& nodeJson) {
    queueCall(*taskQueue_, handler_, &PresetHandler::pasteBlock, std::move(nodeId), groupId, nodeJson);
}

void PresetInterface::removeBlockPreset(unsigned int index, VelmarId velmarId) {
    queueCall(*taskQueue_, handler_, &PresetHandler::removeBlockPreset, index, std::move(velmarId));
}

void PresetInterface::removeCloudPreset(CloudPresetSlotIndex slot) {
    queueCall(*taskQueue_, handler_, &PresetHandler::removeCloudPreset, slot);
}

void PresetInterface::removeExpPedalAssignment(ExpPedalType type, unsigned int index) {
    queueCall(*taskQueue_, handler_, &PresetHandler::removeExpPedalAssignment, type, index);
}

void PresetInterface::removeFavoritePreset(UserPresetSlotIndex slot) {
    queueCall(*taskQueue_, handler_, &PresetHandler::removeFavoritePreset, slot);
}

void PresetInterface::removeNode(GroupId groupId, NodeId nodeId) {
    queueCall(*taskQueue_, handler_, &PresetHandler::removeNode, groupId, std::move(nodeId));
}

void PresetInterface::removeOnLoadMidiMsgAssignment(unsigned int index) {
    queueCall(*taskQueue_, handler_, &PresetHandler::removeOnLoadMidiMsgAssignment, index);
}

void PresetInterface::renameBlockPreset(const std::string& name, unsigned int index, VelmarId velmarId) {
    queueCall(*taskQueue_, handler_, &PresetHandler::renameBlockPreset, name, index, std::move(velmarId));
}

void PresetInterface::renameCurrentPreset(DisplayName name) {
    queueCall(*taskQueue_, handler_, &PresetHandler::renameCurrentPreset, std::move(name));
}

void PresetInterface::replaceNode(GroupId groupId, NodeId nodeId, VelmarId velmarId) {
    queueCall(*taskQueue_, handler_, &PresetHandler::replaceNode, groupId, std::move(nodeId), std::move(velmarId));
}

void PresetInterface::replaceNodeWithBlock(GroupId groupId, NodeId nodeId, VelmarId velmarId, unsigned int index) {
    queueCall(*taskQueue_, handler_, &PresetHandler::replaceNodeWithBlock, groupId, std::move(nodeId),
              std::move(velmarId), index);
}

void PresetInterface::requestAllBlockPresets() {
    queueCall(*taskQueue_, handler_, &PresetHandler::requestAllBlockPresets);
}

void PresetInterface::requestCurrentSceneData() {
    queueCall(*taskQueue_, handler_, &PresetHandler::requestCurrentSceneData);
}

void PresetInterface::requestSceneList() {
    queueCall(*taskQueue_, handler_, &PresetHandler::requestSceneList);
}

void PresetInterface::saveBlockPreset(const std::string& name, NodeId nodeId, GroupId groupId) {
    queueCall(*taskQueue_, handler_, &PresetHandler::saveBlockPreset, name, std::move(nodeId), groupId);
}

void PresetInterface::saveCurrentPreset(UserPresetSlotIndex slot) {
    queueCall(*taskQueue_, handler_, &PresetHandler::saveCurrentPreset, slot);
}

void PresetInterface::setAmpControl1(bool isActive) {
    queueCall(*taskQueue_, handler_, &PresetHandler::setAmpControl1, isActive);
}

void PresetInterface::setAmpControl2(bool isActive) {
    queueCall(*taskQueue_, handler_, &PresetHandler::setAmpControl2, isActive);
}

void PresetInterface::setBlockPresetFavorite(unsigned int index, VelmarId velmarId, bool favorite) {
    queueCall(*taskQueue_, handler_, &PresetHandler::setBlockPresetFavorite, index, std::move(velmarId), favorite);
}

void PresetInterface::setExpAutoOffTime(float milliseconds) {
    queueCall(*taskQueue_, handler_, &PresetHandler::setExpAutoOffTime, milliseconds);
}

void PresetInterface::setFootswitchAssignment(FootswitchAddress address, unsigned int functionIndex,
                                              const FootswitchFunction& function, bool swap) {
    queueCall(*taskQueue_, handler_, &PresetHandler::setFootswitchAssignment, address, functionIndex, function, swap);
}

void PresetInterface::setFxLoop1Bypass(bool bypass) {
    queueCall(*taskQueue_, handler_, &PresetHandler::setFxLoop1Bypass, bypass);
}

void PresetInterface::setFxLoop1SceneEdit(bool enable) {
    queueCall(*taskQueue_, handler_, &PresetHandler::setFxLoop1SceneEdit, enable);
}

void PresetInterface::setFxLoop2Bypass(bool bypass) {
    queueCall(*taskQueue_, handler_, &PresetHandler::setFxLoop2Bypass, bypass);
}

void PresetInterface::setFxLoop2SceneEdit(bool enable) {
    queueCall(*taskQueue_, handler_, &PresetHandler::setFxLoop2SceneEdit, enable);
}

void PresetInterface::setNodeSceneEdit(GroupId groupId, NodeId nodeId, bool enable) {
    queueCall(*taskQueue_, handler_, &PresetHandler::setNodeSceneEdit, groupId, std::move(nodeId), enable);
}

void PresetInterface::setOnLoadDefault(unsigned int index, VelmarId velmarId) {
    queueCall(*taskQueue_, handler_, &PresetHandler::setOnLoadDefault, index, std::move(velmarId));
}

void PresetInterface::setPresetFootswitchColorActive(RgbColor color) {
    queueCall(*taskQueue_, handler_, &PresetHandler::setPresetFootswitchColorActive, color);
}

void PresetInterface::setPresetFootswitchColorInactive(RgbColor color) {
    queueCall(*taskQueue_, handler_, &PresetHandler::setPresetFootswitchColorInactive, color);
}

void PresetInterface::setPresetImpedanceMode(std::string mode) {
    queueCall(*taskQueue_, handler_, &PresetHandler::setPresetImpedanceMode, std::move(mode));
}

void PresetInterface::setPresetLevel(float level) {
    queueCall(*taskQueue_, handler_, &PresetHandler::setPresetLevel, level);
}

void PresetInterface::setPresetSpillover(bool isActive) {
    queueCall(*taskQueue_, handler_, &PresetHandler::setPresetSpillover, isActive);
}

void PresetInterface::setSceneAmpControl1(bool isActive) {
    queueCall(*taskQueue_, handler_, &PresetHandler::setSceneAmpControl1, isActive);
}

void PresetInterface::setSceneAmpControl2(bool isActive) {
    queueCall(*taskQueue_, handler_, &PresetHandler::setSceneAmpControl2, isActive);
}

void PresetInterface::setSceneName(SceneSlot sceneSlot, const std::string& sceneName) {
    queueCall(*taskQueue_, handler_, &PresetHandler::setSceneName, sceneSlot, sceneName);
}

void PresetInterface::switchTemplate(TemplateType templateType) {
    // Converted here, on the caller's thread; an unknown value is logged and travels as "".
    taskQueue_->enqueue(
        [this, name = templateTypeToString(templateType)]() mutable { handler_->switchTemplate(std::move(name)); });
}

void PresetInterface::undoReplaceNode(const std::string& originalNodeJson, GroupId groupId, NodeId nodeId) {
    queueCall(*taskQueue_, handler_, &PresetHandler::undoReplaceNode, originalNodeJson, groupId, std::move(nodeId));
}

void PresetInterface::updateBlockPreset(unsigned int index, NodeId nodeId, GroupId groupId) {
    queueCall(*taskQueue_, handler_, &PresetHandler::updateBlockPreset, index, std::move(nodeId), groupId);
}

} // namespace vlx
