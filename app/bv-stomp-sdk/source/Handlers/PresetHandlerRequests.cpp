#include "source/Handlers/PresetHandler.h"

#include "PresetMessage.pb.h"
#include "VelmarMessageBVS.pb.h"

namespace vlx {

void PresetHandler::activateDisplayParameter(GroupId, NodeId, ParameterId, DisplayDataVariant) {}
void PresetHandler::addCloudPreset(std::string) {}
void PresetHandler::addExpPedalAssignment(ExpPedalType, ExpressionPedalFunction) {}
void PresetHandler::addFavoritePreset(UserPresetSlotIndex) {}
void PresetHandler::addOnLoadMidiMsgAssignment(OnLoadMidiMessageFunction) {}
void PresetHandler::changeExpPedalAssignment(ExpPedalType, unsigned int, ExpressionPedalFunction) {}
void PresetHandler::changeOnLoadMidiMsgAssignment(unsigned int, OnLoadMidiMessageFunction) {}
void PresetHandler::clearFootswitchAssignment(FootswitchAddress, unsigned int) {}
void PresetHandler::clearUserPreset(UserPresetSlotIndex) {}
void PresetHandler::createScene(std::string) {}
void PresetHandler::createSceneFrom(std::string, SceneSlot) {}
void PresetHandler::deleteScene(SceneSlot) {}
void PresetHandler::disableAllActiveDisplayParameters() {}
void PresetHandler::enableFxLoop1(bool) {}
void PresetHandler::enableFxLoop2(bool) {}
void PresetHandler::enableHeadphoneOutput(bool, OutputType) {}
void PresetHandler::enableOutput1(bool, OutputType) {}
void PresetHandler::enableOutput2(bool, OutputType) {}
void PresetHandler::exportPreset(PresetListType, unsigned int) {}
void PresetHandler::getCurrentPresetData() {}
void PresetHandler::getCurrentPresetInfo() {}
void PresetHandler::getCurrentSignalChain() {}
void PresetHandler::getExpPedalAssignments() {}
void PresetHandler::getFavoritePresetList() {}
void PresetHandler::getFootswitchAssignments() {}
void PresetHandler::getNextEmptyPresetSlot(unsigned int) {}
void PresetHandler::getNodeDefaultDisplayNames(VelmarId) {}
void PresetHandler::getNodeJson(GroupId, NodeId) {}
void PresetHandler::getOnLoadMidiMsgAssignments() {}
void PresetHandler::getProductProfile() {}
void PresetHandler::importPreset(std::string) {}
void PresetHandler::insertNode(GroupId, NodeId, VelmarId) {}
void PresetHandler::insertNodeAtBlockIndex(GroupId, NodeId, VelmarId, unsigned int) {}
void PresetHandler::loadPreset(TabType, unsigned int, unsigned int, unsigned int, unsigned int, unsigned int) {}
void PresetHandler::loadCloudPresetDetached(TabType, unsigned int, unsigned int, unsigned int, std::string) {}
void PresetHandler::loadScene(SceneSlot) {}
void PresetHandler::moveBlockPreset(unsigned int, unsigned int, VelmarId) {}
void PresetHandler::moveFavoritePreset(FavoritePresetSlotIndex, FavoritePresetSlotIndex) {}
void PresetHandler::moveNode(GroupId, GroupId, NodeId, NodeId) {}
void PresetHandler::moveScene(SceneSlot, SceneSlot) {}
void PresetHandler::moveUserPreset(UserPresetSlotIndex, UserPresetSlotIndex) {}
void PresetHandler::pasteBlock(NodeId, GroupId, std::string) {}
void PresetHandler::removeBlockPreset(unsigned int, VelmarId) {}
void PresetHandler::removeCloudPreset(CloudPresetSlotIndex) {}
void PresetHandler::removeExpPedalAssignment(ExpPedalType, unsigned int) {}
void PresetHandler::removeFavoritePreset(UserPresetSlotIndex) {}
void PresetHandler::removeNode(GroupId, NodeId) {}
void PresetHandler::removeOnLoadMidiMsgAssignment(unsigned int) {}
void PresetHandler::renameBlockPreset(std::string, unsigned int, VelmarId) {}
void PresetHandler::renameCurrentPreset(DisplayName) {}
void PresetHandler::replaceNode(GroupId, NodeId, VelmarId) {}
void PresetHandler::replaceNodeWithBlock(GroupId, NodeId, VelmarId, unsigned int) {}
void PresetHandler::requestAllBlockPresets() {}
void PresetHandler::requestCurrentSceneData() {}
void PresetHandler::requestPresetList(PresetListType) {}
void PresetHandler::requestSceneList() {}
void PresetHandler::saveBlockPreset(std::string, NodeId, GroupId) {}
void PresetHandler::saveCurrentPreset(UserPresetSlotIndex) {}
void PresetHandler::setAmpControl1(bool) {}
void PresetHandler::setAmpControl2(bool) {}
void PresetHandler::setBlockPresetFavorite(unsigned int, VelmarId, bool) {}
void PresetHandler::setExpAutoOffTime(float) {}
void PresetHandler::setFootswitchAssignment(FootswitchAddress, unsigned int, FootswitchFunction, bool) {}
void PresetHandler::setFxLoop1Bypass(bool) {}
void PresetHandler::setFxLoop2Bypass(bool) {}
void PresetHandler::setFxLoop1SceneEdit(bool) {}
void PresetHandler::setFxLoop2SceneEdit(bool) {}
void PresetHandler::setNodeSceneEdit(GroupId, NodeId, bool) {}
void PresetHandler::setOnLoadDefault(unsigned int, VelmarId) {}
void PresetHandler::setPresetFootswitchColorActive(RgbColor) {}
void PresetHandler::setPresetFootswitchColorInactive(RgbColor) {}
void PresetHandler::setPresetImpedanceMode(std::string) {}
void PresetHandler::setPresetLevel(float) {}
void PresetHandler::setPresetSpillover(bool) {}
void PresetHandler::setSceneAmpControl1(bool) {}
void PresetHandler::setSceneAmpControl2(bool) {}
void PresetHandler::setSceneName(SceneSlot, std::string) {}
void PresetHandler::switchTemplate(std::string) {}
void PresetHandler::undoReplaceNode(std::string, GroupId, NodeId) {}
void PresetHandler::updateBlockPreset(unsigned int, NodeId, GroupId) {}

} // namespace vlx
