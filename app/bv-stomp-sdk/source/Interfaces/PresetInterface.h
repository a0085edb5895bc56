#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bv-stomp-shared-cpp/source/AssignmentTypes.h"
#include "bv-stomp-shared-cpp/source/ExpPedalAssignments/ExpPedalAssignments.h"
#include "bv-stomp-shared-cpp/source/FootswitchAssignments/FootswitchAssignments.h"
#include "bv-stomp-shared-cpp/source/OnLoadMidiMsgAssignments/OnLoadMidiMsgAssignments.h"
#include "dsp4-core/CddAcdTranslator/DisplayData.h"
#include "dsp4-utility/Signal.h"
#include "source/Shared/CurrentPresetStructs.h"
#include "source/Shared/PresetLists.h"
#include "source/Shared/PresetTabListTypes.h"

namespace vlx {

class PresetHandler;
class TaskQueue;
struct ModelRefs;

// The application's entry to everything about presets: the preset lists and loading,
// favourites, cloud presets, the current preset's chain, nodes and parameters, scenes, block
// presets, its footswitch, expression-pedal and on-load MIDI assignments, outputs, amp
// controls, level, spillover, input impedance, FX loops and footswitch colours.
//
// Each request posts one task on the worker queue and returns at once; the task runs the
// PresetHandler step of the same name on the worker thread (the load and list requests share
// one step each, with the tab or list filled in here). Requests may be called from any of the
// queue's producer threads; requests from one thread reach the device in call order.
//
// The device's answers and events come back through the signals, raised on the worker thread.
// The direct queries at the end answer on the caller's thread from the current-preset model
// and the control translator, under their locks; they never throw.
//
// Built by the core object before its handler exists: the pointers are only stored here and
// used once the core object is complete.
class PresetInterface {
public:
    using ParameterValue = WireValueVariant;
    using BlockPresetMap = std::map<std::string, std::vector<BlockPresetData>>;

    // --- Data signals ---
    // display name, is dirty, is favourite
    Signal<void(std::string, bool, bool)> currentPresetInfoChanged;
    Signal<void(std::string)> currentPresetDataReceived;
    // tab, setlist slot, setlist song slot, song slot, song preset slot, preset slot, sync
    Signal<void(TabType, unsigned int, unsigned int, unsigned int, unsigned int, unsigned int, bool)> presetLoaded;
    // The whole list, the placeholder at index 0 included.
    Signal<void(std::vector<PresetDisplayData>)> userPresetListUpdate;
    // User slots in favourite order, the placeholder 0 at index 0 included.
    Signal<void(std::vector<unsigned int>)> favoritePresetListUpdate;
    Signal<void(std::vector<PresetDisplayData>)> factoryPresetListUpdate;
    Signal<void(std::vector<PresetDisplayData>)> cloudPresetListUpdate;
    Signal<void(std::vector<PresetSlot>)> presetListEntriesChanged;
    // old slot, new slot
    Signal<void(unsigned int, unsigned int)> presetMoved;
    Signal<void(unsigned int, unsigned int)> favoritePresetMoved;
    Signal<void(std::vector<FavoriteSlot>)> favoriteListEntriesChanged;
    // favourite slot, user slot, the user preset's entry
    Signal<void(unsigned int, unsigned int, PresetDisplayData)> favoritePresetAdded;
    // favourite slot, user slot
    Signal<void(unsigned int, unsigned int)> favoritePresetRemoved;
    Signal<void(PresetDisplayData)> cloudPresetAdded;
    Signal<void(unsigned int)> cloudPresetRemoved;
    // group id (wire string), node id, parameter id, display value, is local
    Signal<void(std::string, std::string, std::string, DisplayDataVariant, bool)> parameterChanged;
    Signal<void(std::string, std::string, std::string, std::string, std::string, std::string)> nodeMoved;
    Signal<void(std::string, std::string, std::string, NodeData)> nodeReplaced;
    Signal<void(std::string, std::string, std::string, NodeData)> nodeInserted;
    Signal<void(std::string, std::string, std::string)> nodeRemoved;
    // chain, scene loaded
    Signal<void(SignalChain, bool)> signalChainUpdated;
    Signal<void(ProductProfile)> productProfileReceived;
    Signal<void(FootswitchAssignments)> footswitchAssignmentsChanged;
    Signal<void(FootswitchAddress, unsigned int, FootswitchFunction)> footswitchAssignmentChanged;
    Signal<void(FootswitchAddress, unsigned int)> footswitchAssignmentCleared;
    Signal<void(bool)> fxLoop1EnableChanged;
    Signal<void(bool)> fxLoop2EnableChanged;
    Signal<void(bool)> fxLoop1BypassChanged;
    Signal<void(bool)> fxLoop2BypassChanged;
    Signal<void(ExpPedalAssignments)> expPedalAssignmentsUpdated;
    Signal<void(ExpPedalType, ExpressionPedalFunction)> expPedalAssignmentAdded;
    Signal<void(ExpPedalType, int, ExpressionPedalFunction)> expPedalAssignmentChanged;
    Signal<void(ExpPedalType, int)> expPedalAssignmentRemoved;
    Signal<void(bool)> ampControl1Changed;
    Signal<void(bool)> ampControl2Changed;
    Signal<void(float)> presetLevelChanged;
    Signal<void(bool)> presetSpilloverChanged;
    // enabled, output type
    Signal<void(bool, OutputType)> headphoneOutputStateChanged;
    Signal<void(bool, OutputType)> output1StateChanged;
    Signal<void(bool, OutputType)> output2StateChanged;
    Signal<void(std::string)> inputImpedanceChanged;
    Signal<void(int)> nextEmptyPresetSlotReceived;
    Signal<void(OnLoadMidiMsgAssignments)> onLoadMidiMsgAssignmentsUpdated;
    Signal<void(OnLoadMidiMessageFunction)> onLoadMidiMsgAssignmentAdded;
    Signal<void(unsigned int)> onLoadMidiMsgAssignmentRemoved;
    Signal<void(unsigned int, OnLoadMidiMessageFunction)> onLoadMidiMsgAssignmentChanged;
    Signal<void(FootswitchAddress, LinkGroup)> footswitchLinkGroupSet;
    // auto-off time in milliseconds
    Signal<void(float)> expAutoOffTimeSet;
    // model id, its block presets
    Signal<void(std::string, std::vector<BlockPresetData>)> blockPresetUpdated;
    // scene slot, scene name
    Signal<void(SceneSlot, std::string)> sceneLoaded;
    Signal<void(SceneSlot, std::string)> sceneCreated;
    Signal<void(SceneSlot)> sceneDeleted;
    // model id, index
    Signal<void(std::string, int)> onLoadDefaultChanged;
    // group id, node id, enabled
    Signal<void(std::string, std::string, bool)> nodeSceneEditSet;
    Signal<void(SceneSlot, std::string)> sceneNameChanged;
    Signal<void(bool)> fxLoop1SceneEditSet;
    Signal<void(bool)> fxLoop2SceneEditSet;
    // Preset JSON, list type, preset slot. The JSON's preset name is the device's, unchanged:
    // whoever names a file after it must make it safe first.
    Signal<void(std::string, PresetListType, unsigned int)> exportPresetResponse;
    Signal<void(std::string, PresetListType, unsigned int)> importPresetResponse;
    Signal<void(std::string, std::string, std::string)> nodeJsonResponse;
    Signal<void(std::string, std::string, std::string)> undoReplaceNodeResponse;
    Signal<void(std::vector<std::string>)> sceneListResponse;
    // old slot, new slot
    Signal<void(SceneSlot, SceneSlot)> sceneMoved;
    // address, new is active
    Signal<void(FootswitchAddress, bool)> footswitchEffectsStateChanged;
    Signal<void(BlockPresetMap)> allBlockPresetsReceived;
    Signal<void(RgbColor)> presetFootswitchColorActiveChanged;
    Signal<void(RgbColor)> presetFootswitchColorInactiveChanged;
    Signal<void(std::vector<DisplayParameterData>)> activeDisplayParametersChanged;
    // A value or a preset document of the device that was refused and not applied, with why (the
    // text of its log record). The core object passes it on to its connection manager's signal
    // of the same name, which the application subscribes to before any device data arrives.
    Signal<void(std::string)> deviceDataRefused;

    // --- Failure signals: the device's preset error codes 1 to 28, in code order ---
    Signal<void()> addCloudPresetFailed;
    Signal<void()> addFavoritePresetFailed;
    Signal<void()> changeParameterFailed;
    Signal<void()> clearUserPresetFailed;
    Signal<void()> insertNodeFailed;
    Signal<void()> loadPresetFailed;
    Signal<void()> moveFavoritePresetFailed;
    Signal<void()> moveNodeFailed;
    Signal<void()> moveUserPresetFailed;
    Signal<void()> removeCloudPresetFailed;
    Signal<void()> removeFavoritePresetFailed;
    Signal<void()> removeNodeFailed;
    Signal<void()> renameCurrentPresetFailed;
    Signal<void()> replaceNodeFailed;
    Signal<void()> saveCurrentPresetFailed;
    Signal<void()> switchTemplateFailed;
    // Codes 17 to 21, 27 and 28 name no request.
    Signal<void()> presetError17;
    Signal<void()> presetError18;
    Signal<void()> presetError19;
    Signal<void()> presetError20;
    Signal<void()> presetError21;
    Signal<void()> addOnLoadMidiMsgAssignmentFailed;
    Signal<void()> removeOnLoadMidiMsgAssignmentFailed;
    Signal<void()> changeOnLoadMidiMsgAssignmentFailed;
    Signal<void()> importPresetFailed;
    Signal<void()> presetLimitReached;
    Signal<void()> presetError27;
    Signal<void()> presetError28;

    PresetInterface(PresetHandler* handler, TaskQueue* taskQueue, ModelRefs* modelRefs);
    ~PresetInterface();

    PresetInterface(const PresetInterface&) = delete;
    PresetInterface& operator=(const PresetInterface&) = delete;

    // --- Requests ---
    void activateDisplayParameter(const GroupId& groupId, const NodeId& nodeId, const ParameterId& parameterId,
                                  DisplayDataVariant displayData);
    void addCloudPreset(const std::string& presetJson);
    void addExpPedalAssignment(ExpPedalType type, const ExpressionPedalFunction& function);
    void addFavoritePreset(UserPresetSlotIndex slot);
    void addOnLoadMidiMsgAssignment(const OnLoadMidiMessageFunction& message);
    void changeExpPedalAssignment(ExpPedalType type, unsigned int index, const ExpressionPedalFunction& function);
    void changeOnLoadMidiMsgAssignment(unsigned int index, const OnLoadMidiMessageFunction& message);
    void changeParameter(GroupId groupId, const NodeId& nodeId, const ParameterId& parameterId,
                         DisplayDataVariant displayData);
    // The group as its wire string ("G1" to "G7", "M1" to "M4", "SplitMix"); the value is sent
    // as it is.
    void changeParameterWire(const std::string& groupId, const NodeId& nodeId, const ParameterId& parameterId,
                             bool value);
    void changeParameterWire(const std::string& groupId, const NodeId& nodeId, const ParameterId& parameterId,
                             const std::string& value);
    void changeParameterWire(const std::string& groupId, const NodeId& nodeId, const ParameterId& parameterId,
                             float value);
    void changeParameterWire(const std::string& groupId, const NodeId& nodeId, const ParameterId& parameterId,
                             int value);
    // A string literal would otherwise convert to bool.
    void changeParameterWire(const std::string& groupId, const NodeId& nodeId, const ParameterId& parameterId,
                             const char* value) = delete;
    void clearFootswitchAssignment(FootswitchAddress address, unsigned int functionIndex);
    void clearUserPreset(UserPresetSlotIndex slot);
    void createScene(const std::string& sceneName);
    void createSceneFrom(const std::string& sceneName, const SceneSlot& sceneSlot);
    void deleteScene(SceneSlot sceneSlot);
    void disableAllActiveDisplayParameters();
    void enableFxLoop1(bool enable);
    void enableFxLoop2(bool enable);
    void enableHeadphoneOutput(bool enable, OutputType output);
    void enableOutput1(bool enable, OutputType output);
    void enableOutput2(bool enable, OutputType output);
    void exportPreset(PresetListType listType, unsigned int presetSlot);
    void getCloudPresetList();
    void getCurrentPresetData();
    void getCurrentPresetInfo();
    void getCurrentSignalChain();
    void getExpPedalAssignments();
    void getFactoryPresetList();
    void getFavoritePresetList();
    void getFootswitchAssignments();
    void getNextEmptyPresetSlot(unsigned int afterSlot);
    void getNodeDefaultDisplayNames(VelmarId velmarId);
    void getNodeJson(GroupId groupId, NodeId nodeId);
    void getOnLoadMidiMsgAssignments();
    void getProductProfile();
    void getUserPresetList();
    void importPreset(const std::string& presetJson);
    void insertNode(GroupId groupId, NodeId insertLocation, VelmarId velmarId);
    void insertNodeAtBlockIndex(GroupId groupId, NodeId insertLocation, VelmarId velmarId, unsigned int index);
    void loadCloudPreset(CloudPresetSlotIndex slot);
    void loadCloudPresetDetached(const std::string& presetJson);
    void loadFactoryPreset(FactoryPresetSlotIndex slot);
    void loadFavoritePreset(FavoritePresetSlotIndex slot);
    void loadScene(SceneSlot sceneSlot);
    void loadSetlistSongPreset(SetlistSlotIndex setlist, SetlistSongSlotIndex setlistSong, SongSlotIndex song,
                               SongPresetSlotIndex songPreset, UserPresetSlotIndex preset);
    void loadSongPreset(SongSlotIndex song, SongPresetSlotIndex songPreset, UserPresetSlotIndex preset);
    void loadUserPreset(UserPresetSlotIndex slot);
    void moveBlockPreset(unsigned int oldIndex, unsigned int newIndex, VelmarId velmarId);
    void moveFavoritePreset(FavoritePresetSlotIndex oldSlot, FavoritePresetSlotIndex newSlot);
    void moveNode(GroupId sourceGroup, GroupId destGroup, NodeId nodeToMove, NodeId insertLocation);
    void moveScene(const SceneSlot& oldSlot, const SceneSlot& newSlot);
    void moveUserPreset(UserPresetSlotIndex oldSlot, UserPresetSlotIndex newSlot);
    void pasteBlock(NodeId nodeId, GroupId groupId, const std::string& nodeJson);
    void removeBlockPreset(unsigned int index, VelmarId velmarId);
    void removeCloudPreset(CloudPresetSlotIndex slot);
    void removeExpPedalAssignment(ExpPedalType type, unsigned int index);
    void removeFavoritePreset(UserPresetSlotIndex slot);
    void removeNode(GroupId groupId, NodeId nodeId);
    void removeOnLoadMidiMsgAssignment(unsigned int index);
    void renameBlockPreset(const std::string& name, unsigned int index, VelmarId velmarId);
    void renameCurrentPreset(DisplayName name);
    void replaceNode(GroupId groupId, NodeId nodeId, VelmarId velmarId);
    void replaceNodeWithBlock(GroupId groupId, NodeId nodeId, VelmarId velmarId, unsigned int index);
    void requestAllBlockPresets();
    void requestCurrentSceneData();
    void requestSceneList();
    void saveBlockPreset(const std::string& name, NodeId nodeId, GroupId groupId);
    void saveCurrentPreset(UserPresetSlotIndex slot);
    void setAmpControl1(bool isActive);
    void setAmpControl2(bool isActive);
    void setBlockPresetFavorite(unsigned int index, VelmarId velmarId, bool favorite);
    void setExpAutoOffTime(float milliseconds);
    void setFootswitchAssignment(FootswitchAddress address, unsigned int functionIndex,
                                 const FootswitchFunction& function, bool swap);
    void setFxLoop1Bypass(bool bypass);
    void setFxLoop1SceneEdit(bool enable);
    void setFxLoop2Bypass(bool bypass);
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
    void setSceneName(SceneSlot sceneSlot, const std::string& sceneName);
    // The template goes to the handler as its text form; an unknown value becomes "".
    void switchTemplate(TemplateType templateType);
    void undoReplaceNode(const std::string& originalNodeJson, GroupId groupId, NodeId nodeId);
    void updateBlockPreset(unsigned int index, NodeId nodeId, GroupId groupId);

    // --- Direct queries, on the caller's thread ---
    // The model's two display names; two empty strings (logged) for an unknown model.
    std::pair<std::string, std::string> getNodeDisplayNames(const std::string& velmarId) const;
    // The display data of a parameter value.
    DisplayDataVariant getDisplayData(const std::string& velmarId, const std::string& parameterId,
                                      const ParameterValue& value) const;
    // The parameter value a wire value stands for (a list index becomes its item, and so on).
    ParameterValue getDisplayData(const std::string& velmarId, const std::string& parameterId,
                                  const std::string& wireValue) const;
    ParameterValue getDisplayData(const std::string& velmarId, const std::string& parameterId, int wireValue) const;
    ParameterValue getDisplayData(const std::string& velmarId, const std::string& parameterId,
                                  float wireValue) const;
    ParameterValue getDisplayData(const std::string& velmarId, const std::string& parameterId, bool wireValue) const;
    ParameterValue getDisplayData(const std::string& velmarId, const std::string& parameterId,
                                  const char* wireValue) const = delete;
    // The knob or slider position of a display value; 0 (logged) for other controls.
    float getPositionFromDisplayValue(const std::string& velmarId, const std::string& parameterId,
                                      float displayValue) const;
    // Whether the node is scene-edited in the current scene; false in the base scene.
    bool getNodeSceneEdit(const std::string& groupId, const std::string& nodeId) const;
    bool getFxLoop1SceneEdit() const;
    bool getFxLoop2SceneEdit() const;
    std::vector<std::string> getSceneList() const;
    std::vector<DisplayParameterData> getActiveDisplayParameters() const;

private:
    PresetHandler* handler_;
    TaskQueue* taskQueue_;
    ModelRefs* modelRefs_;
};

} // namespace vlx
