#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bv-stomp-shared-cpp/source/AssignmentTypes.h"
#include "bv-stomp-shared-cpp/source/ExpPedalAssignments/ExpPedalAssignments.h"
#include "bv-stomp-shared-cpp/source/FootswitchAssignments/FootswitchFunctions.h"
#include "bv-stomp-shared-cpp/source/OnLoadMidiMsgAssignments/OnLoadMidiMsgAssignments.h"
#include "dsp4-core/CddAcdTranslator/DisplayData.h"
#include "source/Handlers/BlockPresetsPart.h"
#include "source/Handlers/CurrentPresetPart.h"
#include "source/Handlers/PresetHandlerShared.h"
#include "source/Handlers/PresetListsPart.h"
#include "source/Handlers/PresetNodesPart.h"
#include "source/Handlers/PresetParametersPart.h"
#include "source/Handlers/PresetScenesPart.h"
#include "source/Handlers/PresetTransfersPart.h"
#include "source/Shared/CurrentPresetStructs.h"
#include "source/Shared/ModelRefs.h"
#include "source/Shared/PresetLists.h"
#include "source/Shared/PresetTabListTypes.h"

class CddAcdTranslator;
class ParameterChanged;
class PresetMessage;
class VelmarMessageBVS;

namespace vlx {

class PresetInterface;
class ServerComm;

// The worker-side half of the preset area, and the one object its users hold. It turns the
// preset interface's requests into messages, and hands every message from the device to the
// part of the area it belongs to through one table from message member to receive step. The
// parts keep the state of their areas: the preset lists and favourites, the current preset,
// the parameter road, the nodes, the scenes, the block presets, and preset import and export.
// What several parts use (the send path, the pending echoes, the document buffer) the handler
// owns and hands to them by reference.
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
    static constexpr std::size_t kDecompressionBufferSize = DocumentBuffer::kSize;
    // At most this many pending parameter changes and pending preset levels are kept.
    static constexpr std::size_t kMaxPendingEchoes = PresetEchoes::kMaxPendingEchoes;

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
    // Asks the device to show a value: filled as changeParameter fills its request, but nothing
    // is applied, recorded or signalled, and no answer is read. No interface operation leads
    // here.
    void requestDisplayParameter(GroupId groupId, NodeId nodeId, ParameterId parameterId,
                                 DisplayDataVariant displayData);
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

    // The inward parameter road (ParameterChanged).
    void handleParameterChanged(const ParameterChanged& message);

    // For tests and the data-sync check.
    const std::deque<PendingParameterChange>& pendingParameterChanges() const { return echoes_.parameterChanges; }
    const std::deque<float>& pendingPresetLevels() const { return echoes_.presetLevels; }

private:
    using ReceiveStep = void (*)(PresetHandler&, const PresetMessage&);
    // The receive step of a member of PresetMessage; nothing for a member the handler does not take.
    static ReceiveStep receiveStepFor(int member);
    // The step of one row: reads the member with its getter and hands it to the part's step.
    template <auto member, auto step> static void receive(PresetHandler& handler, const PresetMessage& message);
    // The part that owns a receive step.
    template <typename Part> Part& part();

    PresetInterface& presetInterface_;
    ModelRefs modelRefs_;
    PresetSender sender_;
    PresetEchoes echoes_;
    DocumentBuffer decompressionBuffer_;

    PresetListsPart lists_;
    CurrentPresetPart currentPreset_;
    PresetParametersPart parameters_;
    PresetNodesPart nodes_;
    PresetScenesPart scenes_;
    BlockPresetsPart blockPresets_;
    PresetTransfersPart transfers_;
};

} // namespace vlx
