#include "source/Interfaces/PresetInterface.h"

#include <utility>

#include "source/Handlers/PresetHandler.h"
#include "source/Shared/TaskQueue.h"

namespace vlx {

// Each task captures copies of the arguments, so the caller's objects may go away as soon as
// the method returns; a task runs once, so it hands its copies on by move. The enqueue result
// is not looked at: a request the queue cannot hold is lost, and nothing reports it.

void PresetInterface::activateDisplayParameter(const GroupId& groupId, const NodeId& nodeId,
                                               const ParameterId& parameterId, DisplayDataVariant displayData) {
    taskQueue_->enqueue([this, groupId, nodeId = nodeId, parameterId = parameterId,
                         displayData = std::move(displayData)]() mutable {
        handler_->activateDisplayParameter(groupId, std::move(nodeId), std::move(parameterId), std::move(displayData));
    });
}

void PresetInterface::addCloudPreset(const std::string& presetJson) {
    taskQueue_->enqueue([this, presetJson = presetJson]() mutable { handler_->addCloudPreset(std::move(presetJson)); });
}

void PresetInterface::addExpPedalAssignment(ExpPedalType type, const ExpressionPedalFunction& function) {
    taskQueue_->enqueue(
        [this, type, function = function]() mutable { handler_->addExpPedalAssignment(type, std::move(function)); });
}

void PresetInterface::addFavoritePreset(UserPresetSlotIndex slot) {
    taskQueue_->enqueue([this, slot] { handler_->addFavoritePreset(slot); });
}

void PresetInterface::addOnLoadMidiMsgAssignment(const OnLoadMidiMessageFunction& message) {
    taskQueue_->enqueue([this, message] { handler_->addOnLoadMidiMsgAssignment(message); });
}

void PresetInterface::changeExpPedalAssignment(ExpPedalType type, unsigned int index,
                                               const ExpressionPedalFunction& function) {
    taskQueue_->enqueue([this, type, index, function = function]() mutable {
        handler_->changeExpPedalAssignment(type, index, std::move(function));
    });
}

void PresetInterface::changeOnLoadMidiMsgAssignment(unsigned int index, const OnLoadMidiMessageFunction& message) {
    taskQueue_->enqueue([this, index, message] { handler_->changeOnLoadMidiMsgAssignment(index, message); });
}

void PresetInterface::changeParameter(GroupId groupId, const NodeId& nodeId, const ParameterId& parameterId,
                                      DisplayDataVariant displayData) {
    taskQueue_->enqueue(
        [this, groupId, nodeId = nodeId, parameterId = parameterId, displayData = std::move(displayData)]() mutable {
            handler_->changeParameter(groupId, std::move(nodeId), std::move(parameterId), std::move(displayData));
        });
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
    taskQueue_->enqueue(
        [this, address, functionIndex] { handler_->clearFootswitchAssignment(address, functionIndex); });
}

void PresetInterface::clearUserPreset(UserPresetSlotIndex slot) {
    taskQueue_->enqueue([this, slot] { handler_->clearUserPreset(slot); });
}

void PresetInterface::createScene(const std::string& sceneName) {
    taskQueue_->enqueue([this, sceneName = sceneName]() mutable { handler_->createScene(std::move(sceneName)); });
}

void PresetInterface::createSceneFrom(const std::string& sceneName, const SceneSlot& sceneSlot) {
    taskQueue_->enqueue([this, sceneName = sceneName, sceneSlot]() mutable {
        handler_->createSceneFrom(std::move(sceneName), sceneSlot);
    });
}

void PresetInterface::deleteScene(SceneSlot sceneSlot) {
    taskQueue_->enqueue([this, sceneSlot] { handler_->deleteScene(sceneSlot); });
}

void PresetInterface::disableAllActiveDisplayParameters() {
    taskQueue_->enqueue([this] { handler_->disableAllActiveDisplayParameters(); });
}

void PresetInterface::enableFxLoop1(bool enable) {
    taskQueue_->enqueue([this, enable] { handler_->enableFxLoop1(enable); });
}

void PresetInterface::enableFxLoop2(bool enable) {
    taskQueue_->enqueue([this, enable] { handler_->enableFxLoop2(enable); });
}

void PresetInterface::enableHeadphoneOutput(bool enable, OutputType output) {
    taskQueue_->enqueue([this, enable, output] { handler_->enableHeadphoneOutput(enable, output); });
}

void PresetInterface::enableOutput1(bool enable, OutputType output) {
    taskQueue_->enqueue([this, enable, output] { handler_->enableOutput1(enable, output); });
}

void PresetInterface::enableOutput2(bool enable, OutputType output) {
    taskQueue_->enqueue([this, enable, output] { handler_->enableOutput2(enable, output); });
}

void PresetInterface::exportPreset(PresetListType listType, unsigned int presetSlot) {
    taskQueue_->enqueue([this, listType, presetSlot] { handler_->exportPreset(listType, presetSlot); });
}

void PresetInterface::getCloudPresetList() {
    taskQueue_->enqueue([this] { handler_->requestPresetList(PresetListType::CloudPresets); });
}

void PresetInterface::getCurrentPresetData() {
    taskQueue_->enqueue([this] { handler_->getCurrentPresetData(); });
}

void PresetInterface::getCurrentPresetInfo() {
    taskQueue_->enqueue([this] { handler_->getCurrentPresetInfo(); });
}

void PresetInterface::getCurrentSignalChain() {
    taskQueue_->enqueue([this] { handler_->getCurrentSignalChain(); });
}

void PresetInterface::getExpPedalAssignments() {
    taskQueue_->enqueue([this] { handler_->getExpPedalAssignments(); });
}

void PresetInterface::getFactoryPresetList() {
    taskQueue_->enqueue([this] { handler_->requestPresetList(PresetListType::FactoryPresets); });
}

void PresetInterface::getFavoritePresetList() {
    taskQueue_->enqueue([this] { handler_->getFavoritePresetList(); });
}

void PresetInterface::getFootswitchAssignments() {
    taskQueue_->enqueue([this] { handler_->getFootswitchAssignments(); });
}

void PresetInterface::getNextEmptyPresetSlot(unsigned int afterSlot) {
    taskQueue_->enqueue([this, afterSlot] { handler_->getNextEmptyPresetSlot(afterSlot); });
}

void PresetInterface::getNodeDefaultDisplayNames(VelmarId velmarId) {
    taskQueue_->enqueue([this, velmarId = std::move(velmarId)]() mutable {
        handler_->getNodeDefaultDisplayNames(std::move(velmarId));
    });
}

void PresetInterface::getNodeJson(GroupId groupId, NodeId nodeId) {
    taskQueue_->enqueue(
        [this, groupId, nodeId = std::move(nodeId)]() mutable { handler_->getNodeJson(groupId, std::move(nodeId)); });
}

void PresetInterface::getOnLoadMidiMsgAssignments() {
    taskQueue_->enqueue([this] { handler_->getOnLoadMidiMsgAssignments(); });
}

void PresetInterface::getProductProfile() {
    taskQueue_->enqueue([this] { handler_->getProductProfile(); });
}

void PresetInterface::getUserPresetList() {
    taskQueue_->enqueue([this] { handler_->requestPresetList(PresetListType::UserPresets); });
}

void PresetInterface::importPreset(const std::string& presetJson) {
    taskQueue_->enqueue([this, presetJson = presetJson]() mutable { handler_->importPreset(std::move(presetJson)); });
}

void PresetInterface::insertNode(GroupId groupId, NodeId insertLocation, VelmarId velmarId) {
    taskQueue_->enqueue(
        [this, groupId, insertLocation = std::move(insertLocation), velmarId = std::move(velmarId)]() mutable {
            handler_->insertNode(groupId, std::move(insertLocation), std::move(velmarId));
        });
}

void PresetInterface::insertNodeAtBlockIndex(GroupId groupId, NodeId insertLocation, VelmarId velmarId,
                                             unsigned int index) {
    taskQueue_->enqueue(
        [this, groupId, insertLocation = std::move(insertLocation), velmarId = std::move(velmarId), index]() mutable {
            handler_->insertNodeAtBlockIndex(groupId, std::move(insertLocation), std::move(velmarId), index);
        });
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
    taskQueue_->enqueue([this, sceneSlot] { handler_->loadScene(sceneSlot); });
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
    taskQueue_->enqueue([this, oldIndex, newIndex, velmarId = std::move(velmarId)]() mutable {
        handler_->moveBlockPreset(oldIndex, newIndex, std::move(velmarId));
    });
}

void PresetInterface::moveFavoritePreset(FavoritePresetSlotIndex oldSlot, FavoritePresetSlotIndex newSlot) {
    taskQueue_->enqueue([this, oldSlot, newSlot] { handler_->moveFavoritePreset(oldSlot, newSlot); });
}

void PresetInterface::moveNode(GroupId sourceGroup, GroupId destGroup, NodeId nodeToMove, NodeId insertLocation) {
    taskQueue_->enqueue([this, sourceGroup, destGroup, nodeToMove = std::move(nodeToMove),
                         insertLocation = std::move(insertLocation)]() mutable {
        handler_->moveNode(sourceGroup, destGroup, std::move(nodeToMove), std::move(insertLocation));
    });
}

void PresetInterface::moveScene(const SceneSlot& oldSlot, const SceneSlot& newSlot) {
    taskQueue_->enqueue([this, oldSlot, newSlot] { handler_->moveScene(oldSlot, newSlot); });
}

void PresetInterface::moveUserPreset(UserPresetSlotIndex oldSlot, UserPresetSlotIndex newSlot) {
    taskQueue_->enqueue([this, oldSlot, newSlot] { handler_->moveUserPreset(oldSlot, newSlot); });
}

void PresetInterface::pasteBlock(NodeId nodeId, GroupId groupId, const std::string& nodeJson) {
    taskQueue_->enqueue([this, nodeId = std::move(nodeId), groupId, nodeJson = nodeJson]() mutable {
        handler_->pasteBlock(std::move(nodeId), groupId, std::move(nodeJson));
    });
}

void PresetInterface::removeBlockPreset(unsigned int index, VelmarId velmarId) {
    taskQueue_->enqueue([this, index, velmarId = std::move(velmarId)]() mutable {
        handler_->removeBlockPreset(index, std::move(velmarId));
    });
}

void PresetInterface::removeCloudPreset(CloudPresetSlotIndex slot) {
    taskQueue_->enqueue([this, slot] { handler_->removeCloudPreset(slot); });
}

void PresetInterface::removeExpPedalAssignment(ExpPedalType type, unsigned int index) {
    taskQueue_->enqueue([this, type, index] { handler_->removeExpPedalAssignment(type, index); });
}

void PresetInterface::removeFavoritePreset(UserPresetSlotIndex slot) {
    taskQueue_->enqueue([this, slot] { handler_->removeFavoritePreset(slot); });
}

void PresetInterface::removeNode(GroupId groupId, NodeId nodeId) {
    taskQueue_->enqueue(
        [this, groupId, nodeId = std::move(nodeId)]() mutable { handler_->removeNode(groupId, std::move(nodeId)); });
}

void PresetInterface::removeOnLoadMidiMsgAssignment(unsigned int index) {
    taskQueue_->enqueue([this, index] { handler_->removeOnLoadMidiMsgAssignment(index); });
}

void PresetInterface::renameBlockPreset(const std::string& name, unsigned int index, VelmarId velmarId) {
    taskQueue_->enqueue([this, name = name, index, velmarId = std::move(velmarId)]() mutable {
        handler_->renameBlockPreset(std::move(name), index, std::move(velmarId));
    });
}

void PresetInterface::renameCurrentPreset(DisplayName name) {
    taskQueue_->enqueue([this, name = std::move(name)]() mutable { handler_->renameCurrentPreset(std::move(name)); });
}

void PresetInterface::replaceNode(GroupId groupId, NodeId nodeId, VelmarId velmarId) {
    taskQueue_->enqueue([this, groupId, nodeId = std::move(nodeId), velmarId = std::move(velmarId)]() mutable {
        handler_->replaceNode(groupId, std::move(nodeId), std::move(velmarId));
    });
}

void PresetInterface::replaceNodeWithBlock(GroupId groupId, NodeId nodeId, VelmarId velmarId, unsigned int index) {
    taskQueue_->enqueue([this, groupId, nodeId = std::move(nodeId), velmarId = std::move(velmarId), index]() mutable {
        handler_->replaceNodeWithBlock(groupId, std::move(nodeId), std::move(velmarId), index);
    });
}

void PresetInterface::requestAllBlockPresets() {
    taskQueue_->enqueue([this] { handler_->requestAllBlockPresets(); });
}

void PresetInterface::requestCurrentSceneData() {
    taskQueue_->enqueue([this] { handler_->requestCurrentSceneData(); });
}

void PresetInterface::requestSceneList() {
    taskQueue_->enqueue([this] { handler_->requestSceneList(); });
}

void PresetInterface::saveBlockPreset(const std::string& name, NodeId nodeId, GroupId groupId) {
    taskQueue_->enqueue([this, name = name, nodeId = std::move(nodeId), groupId]() mutable {
        handler_->saveBlockPreset(std::move(name), std::move(nodeId), groupId);
    });
}

void PresetInterface::saveCurrentPreset(UserPresetSlotIndex slot) {
    taskQueue_->enqueue([this, slot] { handler_->saveCurrentPreset(slot); });
}

void PresetInterface::setAmpControl1(bool isActive) {
    taskQueue_->enqueue([this, isActive] { handler_->setAmpControl1(isActive); });
}

void PresetInterface::setAmpControl2(bool isActive) {
    taskQueue_->enqueue([this, isActive] { handler_->setAmpControl2(isActive); });
}

void PresetInterface::setBlockPresetFavorite(unsigned int index, VelmarId velmarId, bool favorite) {
    taskQueue_->enqueue([this, index, velmarId = std::move(velmarId), favorite]() mutable {
        handler_->setBlockPresetFavorite(index, std::move(velmarId), favorite);
    });
}

void PresetInterface::setExpAutoOffTime(float milliseconds) {
    taskQueue_->enqueue([this, milliseconds] { handler_->setExpAutoOffTime(milliseconds); });
}

void PresetInterface::setFootswitchAssignment(FootswitchAddress address, unsigned int functionIndex,
                                              const FootswitchFunction& function, bool swap) {
    taskQueue_->enqueue([this, address, functionIndex, function = function, swap]() mutable {
        handler_->setFootswitchAssignment(address, functionIndex, std::move(function), swap);
    });
}

void PresetInterface::setFxLoop1Bypass(bool bypass) {
    taskQueue_->enqueue([this, bypass] { handler_->setFxLoop1Bypass(bypass); });
}

void PresetInterface::setFxLoop1SceneEdit(bool enable) {
    taskQueue_->enqueue([this, enable] { handler_->setFxLoop1SceneEdit(enable); });
}

void PresetInterface::setFxLoop2Bypass(bool bypass) {
    taskQueue_->enqueue([this, bypass] { handler_->setFxLoop2Bypass(bypass); });
}

void PresetInterface::setFxLoop2SceneEdit(bool enable) {
    taskQueue_->enqueue([this, enable] { handler_->setFxLoop2SceneEdit(enable); });
}

void PresetInterface::setNodeSceneEdit(GroupId groupId, NodeId nodeId, bool enable) {
    taskQueue_->enqueue([this, groupId, nodeId = std::move(nodeId), enable]() mutable {
        handler_->setNodeSceneEdit(groupId, std::move(nodeId), enable);
    });
}

void PresetInterface::setOnLoadDefault(unsigned int index, VelmarId velmarId) {
    taskQueue_->enqueue([this, index, velmarId = std::move(velmarId)]() mutable {
        handler_->setOnLoadDefault(index, std::move(velmarId));
    });
}

void PresetInterface::setPresetFootswitchColorActive(RgbColor color) {
    taskQueue_->enqueue([this, color] { handler_->setPresetFootswitchColorActive(color); });
}

void PresetInterface::setPresetFootswitchColorInactive(RgbColor color) {
    taskQueue_->enqueue([this, color] { handler_->setPresetFootswitchColorInactive(color); });
}

void PresetInterface::setPresetImpedanceMode(std::string mode) {
    taskQueue_->enqueue(
        [this, mode = std::move(mode)]() mutable { handler_->setPresetImpedanceMode(std::move(mode)); });
}

void PresetInterface::setPresetLevel(float level) {
    taskQueue_->enqueue([this, level] { handler_->setPresetLevel(level); });
}

void PresetInterface::setPresetSpillover(bool isActive) {
    taskQueue_->enqueue([this, isActive] { handler_->setPresetSpillover(isActive); });
}

void PresetInterface::setSceneAmpControl1(bool isActive) {
    taskQueue_->enqueue([this, isActive] { handler_->setSceneAmpControl1(isActive); });
}

void PresetInterface::setSceneAmpControl2(bool isActive) {
    taskQueue_->enqueue([this, isActive] { handler_->setSceneAmpControl2(isActive); });
}

void PresetInterface::setSceneName(SceneSlot sceneSlot, const std::string& sceneName) {
    taskQueue_->enqueue([this, sceneSlot, sceneName = sceneName]() mutable {
        handler_->setSceneName(sceneSlot, std::move(sceneName));
    });
}

void PresetInterface::switchTemplate(TemplateType templateType) {
    // Converted here, on the caller's thread; an unknown value is logged and travels as "".
    taskQueue_->enqueue(
        [this, name = templateTypeToString(templateType)]() mutable { handler_->switchTemplate(std::move(name)); });
}

void PresetInterface::undoReplaceNode(const std::string& originalNodeJson, GroupId groupId, NodeId nodeId) {
    taskQueue_->enqueue([this, originalNodeJson = originalNodeJson, groupId, nodeId = std::move(nodeId)]() mutable {
        handler_->undoReplaceNode(std::move(originalNodeJson), groupId, std::move(nodeId));
    });
}

void PresetInterface::updateBlockPreset(unsigned int index, NodeId nodeId, GroupId groupId) {
    taskQueue_->enqueue([this, index, nodeId = std::move(nodeId), groupId]() mutable {
        handler_->updateBlockPreset(index, std::move(nodeId), groupId);
    });
}

} // namespace vlx
