#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bv-stomp-shared-cpp/source/AssignmentTypes.h"
#include "bv-stomp-shared-cpp/source/ExpPedalAssignments.h"
#include "bv-stomp-shared-cpp/source/FootswitchFunctions.h"
#include "bv-stomp-shared-cpp/source/OnLoadMidiMsgAssignments.h"
#include "dsp4-core/CddAcdTranslator/DisplayData.h"
#include "source/Shared/CurrentPresetStructs.h"
#include "source/Shared/ModelRefs.h"
#include "source/Shared/PresetLists.h"
#include "source/Shared/PresetTabListTypes.h"

class AllBlockPresetsResponse;
class AmpControl1Changed;
class AmpControl2Changed;
class BlockPresetUpdated;
class ClearFootswitchAssignment;
class CloudPresetAdded;
class CloudPresetRemoved;
class CurrentPresetDataChanged;
class CurrentPresetDataJsonResponse;
class CurrentPresetInfoChanged;
class ExpAutoOffTimeSet;
class ExpPedalAssignmentAdded;
class ExpPedalAssignmentChanged;
class ExpPedalAssignmentRemoved;
class FavoriteAdded;
class FavoriteChanged;
class FavoriteListResponse;
class FavoriteMoved;
class FavoriteRemoved;
class FootswitchEffectsStateChanged;
class FootswitchLinkGroupSet;
class FxLoop1BypassChanged;
class FxLoop1EnableChanged;
class FxLoop2BypassChanged;
class FxLoop2EnableChanged;
class HeadphoneOutputStateChanged;
class NextEmptyPresetSlotResponse;
class OnLoadDefaultChanged;
class OnLoadMidiMsgAssignmentAdded;
class OnLoadMidiMsgAssignmentChanged;
class OnLoadMidiMsgAssignmentRemoved;
class Output1StateChanged;
class Output2StateChanged;
class ParameterChanged;
class PresetChanged;
class PresetErrorMessage;
class PresetFootswitchColorActiveChanged;
class PresetFootswitchColorInactiveChanged;
class PresetInputImpedanceModeChanged;
class PresetLevelChanged;
class PresetListResponse;
class PresetLoaded;
class PresetMessage;
class PresetSpilloverChanged;
class ProductProfileResponse;
class SetFootswitchAssignment;
class UserPresetMoved;
class VelmarMessageBVS;
class CddAcdTranslator;
class DspUnitHost;
class SceneLoaded;
class SceneCreated;
class SceneDeleted;
class SceneNameSet;
class SceneMoved;
class SceneListResponse;
class NodeSceneEditSet;
class FxLoop1SceneEditSet;
class FxLoop2SceneEditSet;
class NodeInserted;
class NodeRemoved;
class NodeMoved;
class NodeReplaced;
class TemplateSwitched;
class NodeJsonResponse;
class UndoReplaceNodeResponse;
class ExportPresetResponse;
class ImportPresetResponse;

namespace vlx {

class PresetInterface;
class ServerComm;

// A parameter change this client sent whose echo has not come back yet.
struct PendingParameterChange {
    std::string groupId; // wire string
    std::string nodeId;
    std::string parameterId;

    bool operator==(const PendingParameterChange& other) const {
        return groupId == other.groupId && nodeId == other.nodeId && parameterId == other.parameterId;
    }
};

// The worker-side half of the preset area. It keeps the current-preset model and the preset
// lists in step with the device, turns the preset interface's requests into messages, and
// carries the LZ4-compressed preset JSON both ways.
//
// Echoes: the device reports every parameter and preset-level change, also the ones this
// client caused, with the originator's id. A change this client applied at once is remembered
// as pending, and the first matching report from this client is then dropped. The pending
// lists are bounded: a peer that never echoes makes the oldest entries fall out instead of
// growing them for the whole session.
//
// Threading: worker thread only; the handler takes no lock of its own. It writes the
// current-preset model under the model's mutex (the GUI thread reads it) and raises every
// signal after releasing it. Lock order: the model's mutex, then the translator's.
class PresetHandler {
public:
    // Working area for every decompression; a longer text counts as a decompression failure.
    static constexpr std::size_t kDecompressionBufferSize = 300000;
    // At most this many pending parameter changes and pending preset levels are kept.
    static constexpr std::size_t kMaxPendingEchoes = 256;

    PresetHandler(ServerComm& serverComm, CddAcdTranslator& translator, PresetInterface& presetInterface,
                  ModelRefs modelRefs);

    PresetHandler(const PresetHandler&) = delete;
    PresetHandler& operator=(const PresetHandler&) = delete;

    // Called by the router; the router keeps the envelope and frees it afterwards.
    void handleMessage(const PresetMessage& message);

    // Logs and hands the envelope to the connection; true when the connection accepted it.
    bool send(std::unique_ptr<VelmarMessageBVS> message);

    // "SplitMix", "G1" to "G7", "M1" to "M4". Out of range: "G1" with an Error record.
    static std::string groupIdToString(GroupId groupId);
    // The reverse, exact and case-sensitive. Any other text: G1 with an Error record.
    static GroupId groupIdFromString(const std::string& text);

    // The parameter ids of the list that the handler reports, in their order: the ids that
    // every stereo unit registers for itself are left out.
    static std::vector<std::string> removeIgnoredParameters(const std::vector<std::string>& parameterIds);

    // --- Request steps, run by PresetInterface's tasks ---
    // A step that names a group outside 0 to 11 is refused with an Error record: nothing is
    // sent and nothing changes.
    void activateDisplayParameter(GroupId groupId, NodeId nodeId, ParameterId parameterId,
                                  DisplayDataVariant displayData);
    void addCloudPreset(std::string presetJson);
    void addExpPedalAssignment(ExpPedalType type, ExpressionPedalFunction function);
    void addFavoritePreset(UserPresetSlotIndex slot);
    void addOnLoadMidiMsgAssignment(OnLoadMidiMessageFunction message);
    void changeExpPedalAssignment(ExpPedalType type, unsigned int index, ExpressionPedalFunction function);
    void changeOnLoadMidiMsgAssignment(unsigned int index, OnLoadMidiMessageFunction message);
    void changeParameter(GroupId groupId, NodeId nodeId, ParameterId parameterId, DisplayDataVariant displayData);
    void changeParameterWire(std::string groupId, NodeId nodeId, ParameterId parameterId, std::string value);
    void changeParameterWire(std::string groupId, NodeId nodeId, ParameterId parameterId, int value);
    void changeParameterWire(std::string groupId, NodeId nodeId, ParameterId parameterId, float value);
    void changeParameterWire(std::string groupId, NodeId nodeId, ParameterId parameterId, bool value);
    void changeParameterWire(std::string groupId, NodeId nodeId, ParameterId parameterId,
                             const char* value) = delete;
    void clearFootswitchAssignment(FootswitchAddress address, unsigned int functionIndex);
    void clearUserPreset(UserPresetSlotIndex slot);
    void createScene(std::string sceneName);
    void createSceneFrom(std::string sceneName, SceneSlot sceneSlot);
    void deleteScene(SceneSlot sceneSlot);
    void disableAllActiveDisplayParameters();
    void enableFxLoop1(bool enable);
    void enableFxLoop2(bool enable);
    void enableHeadphoneOutput(bool enable, OutputType output);
    void enableOutput1(bool enable, OutputType output);
    void enableOutput2(bool enable, OutputType output);
    void exportPreset(PresetListType listType, unsigned int presetSlot);
    void getCurrentPresetData();
    void getCurrentPresetInfo();
    void getCurrentSignalChain();
    void getExpPedalAssignments();
    void getFavoritePresetList();
    void getFootswitchAssignments();
    void getNextEmptyPresetSlot(unsigned int afterSlot);
    void getNodeDefaultDisplayNames(VelmarId velmarId);
    void getNodeJson(GroupId groupId, NodeId nodeId);
    void getOnLoadMidiMsgAssignments();
    void getProductProfile();
    void importPreset(std::string presetJson);
    void insertNode(GroupId groupId, NodeId insertLocation, VelmarId velmarId);
    void insertNodeAtBlockIndex(GroupId groupId, NodeId insertLocation, VelmarId velmarId, unsigned int index);
    void loadPreset(TabType tab, unsigned int setlistSlot, unsigned int setlistSongSlot, unsigned int songSlot,
                    unsigned int songPresetSlot, unsigned int presetSlot);
    void loadCloudPresetDetached(TabType tab, unsigned int setlistSlot, unsigned int setlistSongSlot,
                                 unsigned int songSlot, std::string presetJson);
    void loadScene(SceneSlot sceneSlot);
    void moveBlockPreset(unsigned int oldIndex, unsigned int newIndex, VelmarId velmarId);
    void moveFavoritePreset(FavoritePresetSlotIndex oldSlot, FavoritePresetSlotIndex newSlot);
    void moveNode(GroupId sourceGroup, GroupId destGroup, NodeId nodeToMove, NodeId insertLocation);
    void moveScene(SceneSlot oldSlot, SceneSlot newSlot);
    void moveUserPreset(UserPresetSlotIndex oldSlot, UserPresetSlotIndex newSlot);
    void pasteBlock(NodeId nodeId, GroupId groupId, std::string nodeJson);
    void removeBlockPreset(unsigned int index, VelmarId velmarId);
    void removeCloudPreset(CloudPresetSlotIndex slot);
    void removeExpPedalAssignment(ExpPedalType type, unsigned int index);
    void removeFavoritePreset(UserPresetSlotIndex slot);
    void removeNode(GroupId groupId, NodeId nodeId);
    void removeOnLoadMidiMsgAssignment(unsigned int index);
    void renameBlockPreset(std::string name, unsigned int index, VelmarId velmarId);
    void renameCurrentPreset(DisplayName name);
    void replaceNode(GroupId groupId, NodeId nodeId, VelmarId velmarId);
    void replaceNodeWithBlock(GroupId groupId, NodeId nodeId, VelmarId velmarId, unsigned int index);
    void requestAllBlockPresets();
    void requestCurrentSceneData();
    void requestPresetList(PresetListType listType);
    void requestSceneList();
    void saveBlockPreset(std::string name, NodeId nodeId, GroupId groupId);
    void saveCurrentPreset(UserPresetSlotIndex slot);
    void setAmpControl1(bool isActive);
    void setAmpControl2(bool isActive);
    void setBlockPresetFavorite(unsigned int index, VelmarId velmarId, bool favorite);
    void setExpAutoOffTime(float milliseconds);
    void setFootswitchAssignment(FootswitchAddress address, unsigned int functionIndex, FootswitchFunction function,
                                 bool swap);
    void setFxLoop1Bypass(bool bypass);
    void setFxLoop2Bypass(bool bypass);
    void setFxLoop1SceneEdit(bool enable);
    void setFxLoop2SceneEdit(bool enable);
    void setNodeSceneEdit(GroupId groupId, NodeId nodeId, bool enable);
    void setOnLoadDefault(unsigned int index, VelmarId velmarId);
    void setPresetFootswitchColorActive(RgbColor color);
    void setPresetFootswitchColorInactive(RgbColor color);
    void setPresetImpedanceMode(std::string mode);
    void setPresetLevel(float level);
    void setPresetSpillover(bool isActive);
    void setSceneAmpControl1(bool isActive);
    void setSceneAmpControl2(bool isActive);
    void setSceneName(SceneSlot sceneSlot, std::string sceneName);
    void switchTemplate(std::string templateType);
    void undoReplaceNode(std::string originalNodeJson, GroupId groupId, NodeId nodeId);
    void updateBlockPreset(unsigned int index, NodeId nodeId, GroupId groupId);

    // The inward parameter road (ParameterChanged); public for the node events, which apply a
    // change the same way.
    void handleParameterChanged(const ParameterChanged& message);

    // For tests and the data-sync check.
    const std::deque<PendingParameterChange>& pendingParameterChanges() const { return pendingParameterChanges_; }
    const std::deque<float>& pendingPresetLevels() const { return pendingPresetLevels_; }

private:
    // The wire string of a group, or nothing (with an Error record) outside 0 to 11.
    static std::optional<std::string> wireGroupId(GroupId groupId);
    // The group of a wire string, exactly; nothing (and no record) for any other text.
    static std::optional<GroupId> knownGroupId(const std::string& text);
    void addPendingParameterChange(PendingParameterChange change);
    void addPendingPresetLevel(float level);
    // Decompresses into the working buffer; the text, or nothing when it fails.
    std::optional<std::string> decompress(const std::string& compressed);

    // Receive steps.
    void handlePresetListResponse(const PresetListResponse& message);
    void handlePresetChanged(const PresetChanged& message);
    void handleFavoriteListResponse(const FavoriteListResponse& message);
    void handleFavoriteAdded(const FavoriteAdded& message);
    void handleFavoriteChanged(const FavoriteChanged& message);
    void handleFavoriteRemoved(const FavoriteRemoved& message);
    void handleFavoriteMoved(const FavoriteMoved& message);
    void handleUserPresetMoved(const UserPresetMoved& message);
    void handleCloudPresetAdded(const CloudPresetAdded& message);
    void handleCloudPresetRemoved(const CloudPresetRemoved& message);
    void handlePresetLoaded(const PresetLoaded& message);
    void handleNextEmptyPresetSlotResponse(const NextEmptyPresetSlotResponse& message);
    void handlePresetErrorMessage(const PresetErrorMessage& message);

    void handleCurrentPresetDataChanged(const CurrentPresetDataChanged& message);
    void handleCurrentPresetInfoChanged(const CurrentPresetInfoChanged& message);
    void handleCurrentPresetDataJsonResponse(const CurrentPresetDataJsonResponse& message);
    void handleProductProfileResponse(const ProductProfileResponse& message);
    void handleAllBlockPresetsResponse(const AllBlockPresetsResponse& message);
    void handleBlockPresetUpdated(const BlockPresetUpdated& message);
    void handleFxLoop1EnableChanged(const FxLoop1EnableChanged& message);
    void handleFxLoop2EnableChanged(const FxLoop2EnableChanged& message);
    void handleFxLoop1BypassChanged(const FxLoop1BypassChanged& message);
    void handleFxLoop2BypassChanged(const FxLoop2BypassChanged& message);
    void handleAmpControl1Changed(const AmpControl1Changed& message);
    void handleAmpControl2Changed(const AmpControl2Changed& message);
    void handlePresetSpilloverChanged(const PresetSpilloverChanged& message);
    void handlePresetInputImpedanceModeChanged(const PresetInputImpedanceModeChanged& message);
    void handleExpAutoOffTimeSet(const ExpAutoOffTimeSet& message);
    void handleHeadphoneOutputStateChanged(const HeadphoneOutputStateChanged& message);
    void handleOutput1StateChanged(const Output1StateChanged& message);
    void handleOutput2StateChanged(const Output2StateChanged& message);
    void handlePresetFootswitchColorActiveChanged(const PresetFootswitchColorActiveChanged& message);
    void handlePresetFootswitchColorInactiveChanged(const PresetFootswitchColorInactiveChanged& message);
    void handleFootswitchLinkGroupSet(const FootswitchLinkGroupSet& message);
    void handleFootswitchEffectsStateChanged(const FootswitchEffectsStateChanged& message);
    void handleOnLoadDefaultChanged(const OnLoadDefaultChanged& message);
    void handlePresetLevelChanged(const PresetLevelChanged& message);
    void handleSetFootswitchAssignment(const SetFootswitchAssignment& message);
    void handleClearFootswitchAssignment(const ClearFootswitchAssignment& message);
    void handleExpPedalAssignmentAdded(const ExpPedalAssignmentAdded& message);
    void handleExpPedalAssignmentChanged(const ExpPedalAssignmentChanged& message);
    void handleExpPedalAssignmentRemoved(const ExpPedalAssignmentRemoved& message);
    void handleOnLoadMidiMsgAssignmentAdded(const OnLoadMidiMsgAssignmentAdded& message);
    void handleOnLoadMidiMsgAssignmentChanged(const OnLoadMidiMsgAssignmentChanged& message);
    void handleOnLoadMidiMsgAssignmentRemoved(const OnLoadMidiMsgAssignmentRemoved& message);

    // Scenes.
    void handleSceneLoaded(const SceneLoaded& message);
    void handleSceneCreated(const SceneCreated& message);
    void handleSceneDeleted(const SceneDeleted& message);
    void handleSceneNameSet(const SceneNameSet& message);
    void handleSceneMoved(const SceneMoved& message);
    void handleSceneListResponse(const SceneListResponse& message);
    void handleNodeSceneEditSet(const NodeSceneEditSet& message);
    void handleFxLoop1SceneEditSet(const FxLoop1SceneEditSet& message);
    void handleFxLoop2SceneEditSet(const FxLoop2SceneEditSet& message);

    // Node events.
    void handleNodeInserted(const NodeInserted& message);
    void handleNodeRemoved(const NodeRemoved& message);
    void handleNodeMoved(const NodeMoved& message);
    void handleNodeReplaced(const NodeReplaced& message);
    void handleTemplateSwitched(const TemplateSwitched& message);
    void handleNodeJsonResponse(const NodeJsonResponse& message);
    void handleUndoReplaceNodeResponse(const UndoReplaceNodeResponse& message);
    // The node `nodeId` of `group` with the control data of its described controls; sets
    // `displayName` to its model's first display name on the way. The caller holds the model's
    // mutex. Throws for an unknown node or model.
    NodeData describeNode(DspUnitHost& group, const std::string& nodeId, std::string& displayName);
    // The first display name of a model; throws vlx::Exception for an unknown model.
    std::string displayNameOf(const std::string& velmarId) const;

    // Preset transfers.
    void handleExportPresetResponse(const ExportPresetResponse& message);
    void handleImportPresetResponse(const ImportPresetResponse& message);

    ServerComm& serverComm_;
    PresetInterface& presetInterface_;
    ModelRefs modelRefs_;
    CddAcdTranslator& translator_;
    std::deque<PendingParameterChange> pendingParameterChanges_;
    std::deque<float> pendingPresetLevels_;
    std::string decompressionBuffer_;
};

} // namespace vlx
