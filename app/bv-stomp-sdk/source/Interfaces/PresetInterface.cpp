#include "source/Interfaces/PresetInterface.h"

#include "source/Handlers/PresetHandler.h"
#include "source/Shared/TaskQueue.h"

namespace vlx {

void PresetInterface::activateDisplayParameter(const GroupId&, const NodeId&, const ParameterId&, DisplayDataVariant) {}
void PresetInterface::addCloudPreset(const std::string&) {}
void PresetInterface::addExpPedalAssignment(ExpPedalType, const ExpressionPedalFunction&) {}
void PresetInterface::addFavoritePreset(UserPresetSlotIndex) {}
void PresetInterface::addOnLoadMidiMsgAssignment(const OnLoadMidiMessageFunction&) {}
void PresetInterface::changeExpPedalAssignment(ExpPedalType, unsigned int, const ExpressionPedalFunction&) {}
void PresetInterface::changeOnLoadMidiMsgAssignment(unsigned int, const OnLoadMidiMessageFunction&) {}
void PresetInterface::changeParameter(GroupId, const NodeId&, const ParameterId&, DisplayDataVariant) {}
void PresetInterface::changeParameterWire(const std::string&, const NodeId&, const ParameterId&, bool) {}
void PresetInterface::changeParameterWire(const std::string&, const NodeId&, const ParameterId&, const std::string&) {}
void PresetInterface::changeParameterWire(const std::string&, const NodeId&, const ParameterId&, float) {}
void PresetInterface::changeParameterWire(const std::string&, const NodeId&, const ParameterId&, int) {}
void PresetInterface::clearFootswitchAssignment(FootswitchAddress, unsigned int) {}
void PresetInterface::clearUserPreset(UserPresetSlotIndex) {}
void PresetInterface::createScene(const std::string&) {}
void PresetInterface::createSceneFrom(const std::string&, const SceneSlot&) {}
void PresetInterface::deleteScene(SceneSlot) {}
void PresetInterface::disableAllActiveDisplayParameters() {}
void PresetInterface::enableFxLoop1(bool) {}
void PresetInterface::enableFxLoop2(bool) {}
void PresetInterface::enableHeadphoneOutput(bool, OutputType) {}
void PresetInterface::enableOutput1(bool, OutputType) {}
void PresetInterface::enableOutput2(bool, OutputType) {}
void PresetInterface::exportPreset(PresetListType, unsigned int) {}
void PresetInterface::getCloudPresetList() {}
void PresetInterface::getCurrentPresetData() {}
void PresetInterface::getCurrentPresetInfo() {}
void PresetInterface::getCurrentSignalChain() {}
void PresetInterface::getExpPedalAssignments() {}
void PresetInterface::getFactoryPresetList() {}
void PresetInterface::getFavoritePresetList() {}
void PresetInterface::getFootswitchAssignments() {}
void PresetInterface::getNextEmptyPresetSlot(unsigned int) {}
void PresetInterface::getNodeDefaultDisplayNames(VelmarId) {}
void PresetInterface::getNodeJson(GroupId, NodeId) {}
void PresetInterface::getOnLoadMidiMsgAssignments() {}
void PresetInterface::getProductProfile() {}
void PresetInterface::getUserPresetList() {}
void PresetInterface::importPreset(const std::string&) {}
void PresetInterface::insertNode(GroupId, NodeId, VelmarId) {}
void PresetInterface::insertNodeAtBlockIndex(GroupId, NodeId, VelmarId, unsigned int) {}
void PresetInterface::loadCloudPreset(CloudPresetSlotIndex) {}
void PresetInterface::loadCloudPresetDetached(const std::string&) {}
void PresetInterface::loadFactoryPreset(FactoryPresetSlotIndex) {}
void PresetInterface::loadFavoritePreset(FavoritePresetSlotIndex) {}
void PresetInterface::loadScene(SceneSlot) {}
void PresetInterface::loadSetlistSongPreset(SetlistSlotIndex, SetlistSongSlotIndex, SongSlotIndex, SongPresetSlotIndex, UserPresetSlotIndex) {}
void PresetInterface::loadSongPreset(SongSlotIndex, SongPresetSlotIndex, UserPresetSlotIndex) {}
void PresetInterface::loadUserPreset(UserPresetSlotIndex) {}
void PresetInterface::moveBlockPreset(unsigned int, unsigned int, VelmarId) {}
void PresetInterface::moveFavoritePreset(FavoritePresetSlotIndex, FavoritePresetSlotIndex) {}
void PresetInterface::moveNode(GroupId, GroupId, NodeId, NodeId) {}
void PresetInterface::moveScene(const SceneSlot&, const SceneSlot&) {}
void PresetInterface::moveUserPreset(UserPresetSlotIndex, UserPresetSlotIndex) {}
void PresetInterface::pasteBlock(NodeId, GroupId, const std::string&) {}
void PresetInterface::removeBlockPreset(unsigned int, VelmarId) {}
void PresetInterface::removeCloudPreset(CloudPresetSlotIndex) {}
void PresetInterface::removeExpPedalAssignment(ExpPedalType, unsigned int) {}
void PresetInterface::removeFavoritePreset(UserPresetSlotIndex) {}
void PresetInterface::removeNode(GroupId, NodeId) {}
void PresetInterface::removeOnLoadMidiMsgAssignment(unsigned int) {}
void PresetInterface::renameBlockPreset(const std::string&, unsigned int, VelmarId) {}
void PresetInterface::renameCurrentPreset(DisplayName) {}
void PresetInterface::replaceNode(GroupId, NodeId, VelmarId) {}
void PresetInterface::replaceNodeWithBlock(GroupId, NodeId, VelmarId, unsigned int) {}
void PresetInterface::requestAllBlockPresets() {}
void PresetInterface::requestCurrentSceneData() {}
void PresetInterface::requestSceneList() {}
void PresetInterface::saveBlockPreset(const std::string&, NodeId, GroupId) {}
void PresetInterface::saveCurrentPreset(UserPresetSlotIndex) {}
void PresetInterface::setAmpControl1(bool) {}
void PresetInterface::setAmpControl2(bool) {}
void PresetInterface::setBlockPresetFavorite(unsigned int, VelmarId, bool) {}
void PresetInterface::setExpAutoOffTime(float) {}
void PresetInterface::setFootswitchAssignment(FootswitchAddress, unsigned int, const FootswitchFunction&, bool) {}
void PresetInterface::setFxLoop1Bypass(bool) {}
void PresetInterface::setFxLoop1SceneEdit(bool) {}
void PresetInterface::setFxLoop2Bypass(bool) {}
void PresetInterface::setFxLoop2SceneEdit(bool) {}
void PresetInterface::setNodeSceneEdit(GroupId, NodeId, bool) {}
void PresetInterface::setOnLoadDefault(unsigned int, VelmarId) {}
void PresetInterface::setPresetFootswitchColorActive(RgbColor) {}
void PresetInterface::setPresetFootswitchColorInactive(RgbColor) {}
void PresetInterface::setPresetImpedanceMode(std::string) {}
void PresetInterface::setPresetLevel(float) {}
void PresetInterface::setPresetSpillover(bool) {}
void PresetInterface::setSceneAmpControl1(bool) {}
void PresetInterface::setSceneAmpControl2(bool) {}
void PresetInterface::setSceneName(SceneSlot, const std::string&) {}
void PresetInterface::switchTemplate(TemplateType) {}
void PresetInterface::undoReplaceNode(const std::string&, GroupId, NodeId) {}
void PresetInterface::updateBlockPreset(unsigned int, NodeId, GroupId) {}

} // namespace vlx
