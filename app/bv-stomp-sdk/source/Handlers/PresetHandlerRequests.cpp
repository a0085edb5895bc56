// The preset handler's request steps: each builds one envelope from its arguments and sends
// it; the steps that answer from the current-preset model emit at once and send nothing.

#include "source/Handlers/PresetHandler.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "PresetMessage.pb.h"
#include "VelmarMessageBVS.pb.h"
#include "dsp4-utility/VelmarLogger.h"
#include "dsp4-utility/compression/Lz4.h"
#include "source/Builders/PresetBuilders.h"
#include "source/Interfaces/PresetInterface.h"
#include "source/Models/CurrentPresetModel.h"

namespace vlx {
namespace {

// Enumerations travel as their numbers in uint32 fields.
template <typename Enum> std::uint32_t number(Enum value) {
    return static_cast<std::uint32_t>(value);
}

// The compact JSON text of an assignment function; nothing (logged) when it cannot be written.
// dump() keeps its strict error handler, so a string that is not valid UTF-8 throws here
// instead of reaching the device.
template <typename Function> std::optional<std::string> functionJson(const Function& function) {
    try {
        nlohmann::json json;
        to_json(json, function);
        return json.dump();
    } catch (const std::exception& error) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Failed to parse json: %s", error.what());
        return std::nullopt;
    }
}

// The preset text as one LZ4 block, cut to its compressed size; nothing when it cannot be
// compressed (Lz4::compress logs the cause).
std::optional<std::string> compressPresetJson(const std::string& text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    const int sourceSize = static_cast<int>(text.size());
    std::string compressed(static_cast<std::size_t>(std::max(Lz4::compressBound(sourceSize), 0)), '\0');
    const int size = Lz4::compress(text.data(), sourceSize, compressed.data(), static_cast<int>(compressed.size()));
    if (size <= 0) {
        return std::nullopt;
    }
    compressed.resize(static_cast<std::size_t>(size));
    return compressed;
}

} // namespace

// --- Steps that answer from the current-preset model ---
// Each holds the model's mutex while it reads or changes the model, copies what it reports and
// emits after releasing the lock, so a slot may call the direct queries.

void PresetHandler::activateDisplayParameter(GroupId groupId, NodeId nodeId, ParameterId parameterId,
                                             DisplayDataVariant displayData) {
    if (!wireGroupId(groupId)) {
        return;
    }
    CurrentPresetModel& model = *modelRefs_.currentPresetModel;
    std::vector<DisplayParameterData> parameters;
    {
        std::lock_guard<std::mutex> lock(model.mutex);
        model.activeDisplayParameters.push_back(
            DisplayParameterData{std::move(parameterId), std::move(nodeId), groupId, std::move(displayData)});
        parameters = model.activeDisplayParameters;
    }
    presetInterface_.activeDisplayParametersChanged(std::move(parameters));
}

void PresetHandler::disableAllActiveDisplayParameters() {
    CurrentPresetModel& model = *modelRefs_.currentPresetModel;
    {
        std::lock_guard<std::mutex> lock(model.mutex);
        model.activeDisplayParameters.clear();
    }
    presetInterface_.activeDisplayParametersChanged({});
}

void PresetHandler::getCurrentSignalChain() {
    presetInterface_.signalChainUpdated(
        modelRefs_.currentPresetModel->withLock([](CurrentPresetModel& model) { return model.getSignalChain(); }),
        false);
}

void PresetHandler::getExpPedalAssignments() {
    presetInterface_.expPedalAssignmentsUpdated(
        modelRefs_.currentPresetModel->withLock([](CurrentPresetModel& model) { return model.expPedalAssignments; }));
}

void PresetHandler::getFootswitchAssignments() {
    presetInterface_.footswitchAssignmentsChanged(
        modelRefs_.currentPresetModel->withLock([](CurrentPresetModel& model) { return model.footswitchAssignments; }));
}

void PresetHandler::getOnLoadMidiMsgAssignments() {
    presetInterface_.onLoadMidiMsgAssignmentsUpdated(
        modelRefs_.currentPresetModel->withLock([](CurrentPresetModel& model) { return model.onLoadMidiMsgAssignments; }));
}

void PresetHandler::getProductProfile() {
    presetInterface_.productProfileReceived(
        modelRefs_.currentPresetModel->withLock([](CurrentPresetModel& model) { return model.productProfile; }));
}

// The level is applied at once so the application need not wait for the device; the device's
// report of it is then dropped as this client's echo (the pending level).
void PresetHandler::setPresetLevel(float level) {
    send(buildSetPresetLevel(level));
    CurrentPresetModel& model = *modelRefs_.currentPresetModel;
    {
        std::lock_guard<std::mutex> lock(model.mutex);
        if (model.clientId != 1 && model.clientId != 3) {
            return;
        }
        model.host.setPresetLevel(level);
    }
    presetInterface_.presetLevelChanged(level);
    echoes_.addPresetLevel(level);
}

// --- Steps that carry a function as JSON ---

void PresetHandler::addExpPedalAssignment(ExpPedalType type, ExpressionPedalFunction function) {
    if (auto json = functionJson(function)) {
        send(buildAddExpPedalAssignment(number(type), *json));
    }
}

void PresetHandler::changeExpPedalAssignment(ExpPedalType type, unsigned int index, ExpressionPedalFunction function) {
    if (auto json = functionJson(function)) {
        send(buildChangeExpPedalAssignment(number(type), index, *json));
    }
}

void PresetHandler::addOnLoadMidiMsgAssignment(OnLoadMidiMessageFunction message) {
    if (auto json = functionJson(message)) {
        send(buildAddOnLoadMidiMsgAssignment(*json));
    }
}

void PresetHandler::changeOnLoadMidiMsgAssignment(unsigned int index, OnLoadMidiMessageFunction message) {
    if (auto json = functionJson(message)) {
        send(buildChangeOnLoadMidiMsgAssignment(index, *json));
    }
}

void PresetHandler::setFootswitchAssignment(FootswitchAddress address, unsigned int functionIndex,
                                            FootswitchFunction function, bool swap) {
    if (auto json = functionJson(function)) {
        send(buildSetFootswitchAssignment(number(address), functionIndex, *json, swap));
    }
}

// --- Steps that carry a compressed preset text ---
// A text that cannot be compressed ends a transfer that waits for an answer with the failure the
// device would have reported, so that its caller is not left waiting.

void PresetHandler::addCloudPreset(std::string presetJson) {
    const auto compressed = compressPresetJson(presetJson);
    if (!compressed) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Failed to compress cloud preset json.");
        presetInterface_.addCloudPresetFailed();
        return;
    }
    send(buildAddCloudPreset(*compressed));
}

void PresetHandler::importPreset(std::string presetJson) {
    const auto compressed = compressPresetJson(presetJson);
    if (!compressed) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Failed to compress preset json to import.");
        presetInterface_.importPresetFailed();
        return;
    }
    // A request that cannot leave (larger than one link message, the send queue full, the link
    // down) gets no answer: the import fails now instead of waiting out its time-out.
    if (!send(buildImportPresetRequest(*compressed))) {
        VLX_LOG_ERROR_AT(kPresetHandlerSource,
                         "Preset to import not sent: %zu bytes compressed, larger than one link message or the link "
                         "is not ready.",
                         compressed->size());
        presetInterface_.importPresetFailed();
    }
}

void PresetHandler::loadCloudPresetDetached(TabType tab, unsigned int setlistSlot, unsigned int setlistSongSlot,
                                            unsigned int songSlot, std::string presetJson) {
    const auto compressed = compressPresetJson(presetJson);
    if (!compressed) {
        // Unlike the transfers above, nothing waits for an answer to a detached load, so the
        // log is the whole report: the application keeps the preset it shows.
        VLX_LOG_ERROR_AT(kPresetHandlerSource, "Failed to compress detached preset json.");
        return;
    }
    send(buildLoadPresetDetached(number(tab), setlistSlot, setlistSongSlot, songSlot, *compressed));
}

// --- Steps that name a group ---
// A group outside 0 to 11 is refused (wireGroupId logs it): nothing is sent or changed. Sent as
// groupIdToString's fallback "G1" it would change a group the caller never named.

void PresetHandler::getNodeJson(GroupId groupId, NodeId nodeId) {
    if (const auto group = wireGroupId(groupId)) {
        send(buildNodeJsonRequest(*group, nodeId));
    }
}

void PresetHandler::insertNode(GroupId groupId, NodeId insertLocation, VelmarId velmarId) {
    if (const auto group = wireGroupId(groupId)) {
        send(buildInsertNode(*group, insertLocation, velmarId));
    }
}

void PresetHandler::insertNodeAtBlockIndex(GroupId groupId, NodeId insertLocation, VelmarId velmarId,
                                           unsigned int index) {
    if (const auto group = wireGroupId(groupId)) {
        send(buildInsertNodeAtBlockIndex(*group, insertLocation, velmarId, index));
    }
}

void PresetHandler::moveNode(GroupId sourceGroup, GroupId destGroup, NodeId nodeToMove, NodeId insertLocation) {
    const auto source = wireGroupId(sourceGroup);
    const auto destination = wireGroupId(destGroup);
    if (source && destination) {
        send(buildMoveNode(*source, *destination, nodeToMove, insertLocation));
    }
}

void PresetHandler::pasteBlock(NodeId nodeId, GroupId groupId, std::string nodeJson) {
    if (const auto group = wireGroupId(groupId)) {
        send(buildPasteBlock(nodeId, *group, nodeJson));
    }
}

void PresetHandler::removeNode(GroupId groupId, NodeId nodeId) {
    if (const auto group = wireGroupId(groupId)) {
        send(buildRemoveNode(*group, nodeId));
    }
}

void PresetHandler::replaceNode(GroupId groupId, NodeId nodeId, VelmarId velmarId) {
    if (const auto group = wireGroupId(groupId)) {
        send(buildReplaceNode(*group, nodeId, velmarId));
    }
}

void PresetHandler::replaceNodeWithBlock(GroupId groupId, NodeId nodeId, VelmarId velmarId, unsigned int index) {
    if (const auto group = wireGroupId(groupId)) {
        send(buildReplaceNodeWithBlock(*group, nodeId, velmarId, index));
    }
}

void PresetHandler::saveBlockPreset(std::string name, NodeId nodeId, GroupId groupId) {
    if (const auto group = wireGroupId(groupId)) {
        send(buildSaveBlockPreset(name, nodeId, *group));
    }
}

// Switching scene editing off drops every pending parameter change, also when the connection
// then refuses the message.
void PresetHandler::setNodeSceneEdit(GroupId groupId, NodeId nodeId, bool enable) {
    const auto group = wireGroupId(groupId);
    if (!group) {
        return;
    }
    if (!enable) {
        echoes_.parameterChanges.clear();
    }
    send(buildSetNodeSceneEdit(*group, nodeId, enable));
}

void PresetHandler::undoReplaceNode(std::string originalNodeJson, GroupId groupId, NodeId nodeId) {
    if (const auto group = wireGroupId(groupId)) {
        send(buildUndoReplaceNode(originalNodeJson, *group, nodeId));
    }
}

void PresetHandler::updateBlockPreset(unsigned int index, NodeId nodeId, GroupId groupId) {
    if (const auto group = wireGroupId(groupId)) {
        send(buildUpdateBlockPreset(index, nodeId, *group));
    }
}

// --- Plain requests ---

void PresetHandler::addFavoritePreset(UserPresetSlotIndex slot) {
    send(buildAddFavorite(slot.value));
}

void PresetHandler::clearFootswitchAssignment(FootswitchAddress address, unsigned int functionIndex) {
    send(buildClearFootswitchAssignment(number(address), functionIndex));
}

void PresetHandler::clearUserPreset(UserPresetSlotIndex slot) {
    send(buildClearUserPreset(slot.value));
}

void PresetHandler::createScene(std::string sceneName) {
    send(buildCreateScene(sceneName));
}

void PresetHandler::createSceneFrom(std::string sceneName, SceneSlot sceneSlot) {
    send(buildCreateSceneFrom(sceneName, number(sceneSlot)));
}

void PresetHandler::deleteScene(SceneSlot sceneSlot) {
    send(buildDeleteScene(number(sceneSlot)));
}

void PresetHandler::enableFxLoop1(bool enable) {
    send(buildEnableFxLoop1(enable));
}

void PresetHandler::enableFxLoop2(bool enable) {
    send(buildEnableFxLoop2(enable));
}

void PresetHandler::enableHeadphoneOutput(bool enable, OutputType output) {
    send(buildEnableHeadphoneOutput(enable, number(output)));
}

void PresetHandler::enableOutput1(bool enable, OutputType output) {
    send(buildEnableOutput1(enable, number(output)));
}

void PresetHandler::enableOutput2(bool enable, OutputType output) {
    send(buildEnableOutput2(enable, number(output)));
}

void PresetHandler::exportPreset(PresetListType listType, unsigned int presetSlot) {
    send(buildExportPresetRequest(number(listType), presetSlot));
}

void PresetHandler::getCurrentPresetData() {
    send(buildCurrentPresetDataJsonRequest());
}

void PresetHandler::getCurrentPresetInfo() {
    send(buildCurrentPresetInfoRequest());
}

void PresetHandler::getFavoritePresetList() {
    send(buildFavoriteListRequest());
}

void PresetHandler::getNextEmptyPresetSlot(unsigned int afterSlot) {
    send(buildRequestNextEmptyPresetSlot(static_cast<std::int32_t>(afterSlot)));
}

void PresetHandler::getNodeDefaultDisplayNames(VelmarId velmarId) {
    send(buildNodeDefaultDisplayNamesRequest(velmarId));
}

void PresetHandler::loadPreset(TabType tab, unsigned int setlistSlot, unsigned int setlistSongSlot,
                               unsigned int songSlot, unsigned int songPresetSlot, unsigned int presetSlot) {
    send(buildLoadPreset(number(tab), setlistSlot, setlistSongSlot, songSlot, songPresetSlot, presetSlot));
}

void PresetHandler::loadScene(SceneSlot sceneSlot) {
    send(buildLoadScene(number(sceneSlot)));
}

void PresetHandler::moveBlockPreset(unsigned int oldIndex, unsigned int newIndex, VelmarId velmarId) {
    send(buildMoveBlockPreset(oldIndex, newIndex, velmarId));
}

void PresetHandler::moveFavoritePreset(FavoritePresetSlotIndex oldSlot, FavoritePresetSlotIndex newSlot) {
    send(buildMoveFavorite(oldSlot.value, newSlot.value));
}

void PresetHandler::moveScene(SceneSlot oldSlot, SceneSlot newSlot) {
    send(buildMoveScene(number(oldSlot), number(newSlot)));
}

void PresetHandler::moveUserPreset(UserPresetSlotIndex oldSlot, UserPresetSlotIndex newSlot) {
    send(buildMoveUserPreset(oldSlot.value, newSlot.value));
}

void PresetHandler::removeBlockPreset(unsigned int index, VelmarId velmarId) {
    send(buildRemoveBlockPreset(index, velmarId));
}

void PresetHandler::removeCloudPreset(CloudPresetSlotIndex slot) {
    send(buildRemoveCloudPreset(slot.value));
}

void PresetHandler::removeExpPedalAssignment(ExpPedalType type, unsigned int index) {
    send(buildRemoveExpPedalAssignment(number(type), index));
}

void PresetHandler::removeFavoritePreset(UserPresetSlotIndex slot) {
    send(buildRemoveFavorite(slot.value));
}

void PresetHandler::removeOnLoadMidiMsgAssignment(unsigned int index) {
    send(buildRemoveOnLoadMidiMsgAssignment(index));
}

void PresetHandler::renameBlockPreset(std::string name, unsigned int index, VelmarId velmarId) {
    send(buildRenameBlockPreset(name, index, velmarId));
}

void PresetHandler::renameCurrentPreset(DisplayName name) {
    send(buildRenameCurrentPreset(name.value));
}

void PresetHandler::requestAllBlockPresets() {
    send(buildRequestAllBlockPresets());
}

void PresetHandler::requestCurrentSceneData() {
    send(buildCurrentSceneDataRequest());
}

void PresetHandler::requestPresetList(PresetListType listType) {
    send(buildPresetListRequest(number(listType)));
}

void PresetHandler::requestSceneList() {
    send(buildSceneListRequest());
}

void PresetHandler::saveCurrentPreset(UserPresetSlotIndex slot) {
    send(buildSaveCurrentPreset(slot.value));
}

void PresetHandler::setAmpControl1(bool isActive) {
    send(buildSetAmpControl1(isActive));
}

void PresetHandler::setAmpControl2(bool isActive) {
    send(buildSetAmpControl2(isActive));
}

void PresetHandler::setBlockPresetFavorite(unsigned int index, VelmarId velmarId, bool favorite) {
    send(buildSetFavoriteBlockPreset(velmarId, index, favorite));
}

void PresetHandler::setExpAutoOffTime(float milliseconds) {
    send(buildSetExpAutoOffTime(milliseconds));
}

void PresetHandler::setFxLoop1Bypass(bool bypass) {
    send(buildSetFxLoop1Bypass(bypass));
}

void PresetHandler::setFxLoop2Bypass(bool bypass) {
    send(buildSetFxLoop2Bypass(bypass));
}

void PresetHandler::setFxLoop1SceneEdit(bool enable) {
    send(buildSetFxLoop1SceneEdit(enable));
}

void PresetHandler::setFxLoop2SceneEdit(bool enable) {
    send(buildSetFxLoop2SceneEdit(enable));
}

void PresetHandler::setOnLoadDefault(unsigned int index, VelmarId velmarId) {
    send(buildSetOnLoadDefault(index, velmarId));
}

void PresetHandler::setPresetFootswitchColorActive(RgbColor color) {
    send(buildSetPresetFootswitchColorActive(number(color)));
}

void PresetHandler::setPresetFootswitchColorInactive(RgbColor color) {
    send(buildSetPresetFootswitchColorInactive(number(color)));
}

void PresetHandler::setPresetImpedanceMode(std::string mode) {
    send(buildSetPresetInputImpedanceMode(mode));
}

void PresetHandler::setPresetSpillover(bool isActive) {
    send(buildSetPresetSpillover(isActive));
}

void PresetHandler::setSceneAmpControl1(bool isActive) {
    send(buildSetSceneAmpControl1(isActive));
}

void PresetHandler::setSceneAmpControl2(bool isActive) {
    send(buildSetSceneAmpControl2(isActive));
}

void PresetHandler::setSceneName(SceneSlot sceneSlot, std::string sceneName) {
    send(buildSetSceneName(number(sceneSlot), sceneName));
}

void PresetHandler::switchTemplate(std::string templateType) {
    send(buildSwitchTemplate(templateType));
}

} // namespace vlx
