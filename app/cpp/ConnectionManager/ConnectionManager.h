#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ConnectionManager/ConnectionTypes.h"
#include "source/Core/SimulatedDevice.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include "ConnectionManager/ExpFtswAssignmentOperationsAdapter.h"
#include "ConnectionManager/ManagerInterfaces.h"
#include "ConnectionManager/SceneList.h"
#include "Core/SignalPathTemplate.h"
#include "Operations/NodesOperationsAdapter.h"
#include "Operations/ParameterOperationsAdapter.h"
#include "Operations/PresetFootswitchAssignmentsValidator.h"
#include "Operations/PresetsLoadingAdapter.h"
#include "Operations/SignalChainOperationsAdapter.h"

namespace vlx {
class BrevikStomp;
class ConnectionManager;
class FrontPanel;
class HidApi;
} // namespace vlx

// What the connection manager shows the user about a connection attempt: a failed attempt posts
// the "connection unsuccessful" snackbar message, an established connection withdraws it. Either
// may be empty (tests count them instead).
struct ConnectionNotices {
    std::function<void()> postConnectionUnsuccessful;
    std::function<void()> discardConnectionUnsuccessful;

    // Both on the process-wide snackbar mailbox.
    static ConnectionNotices snackbar();
};

// The application's one gateway to the device: owns the SDK's connection facade, connects to a
// device, turns every SDK notification into a Qt signal, and offers the manager interfaces
// through which the user-interface models issue requests.
//
// Threading. The object and all its state belong to the GUI thread; every request is issued
// from there (the SDK's task queue has a single producer). The SDK calls its connection
// callbacks on its connect thread and raises its notifications on its worker thread: each such
// callback only posts one functor to the GUI thread, which drops itself when the connection it
// belongs to is no longer the current one. Every Qt signal of this class is therefore emitted on
// the GUI thread, and none is emitted for a connection after its disconnect. No exception leaves
// a slot or a posted functor; such an exception is logged on the Backend logger.
class ConnectionManager : public QObject,
                          public ISignalChainManager,
                          public INodeInfoProvider,
                          public SettingsManager,
                          public PresetAssignmentsManager,
                          public IFrontPanelConnector,
                          public IPresetSettingsManager,
                          public IPresetMidiSettingsManager,
                          public ITapTempoManager,
                          public IUserIRsManager,
                          public ISongsManager,
                          public ISetlistsManager,
                          public IOutputAssignManager,
                          public ILooperManager,
                          public IPresetsManager,
                          public IBlockPresetManager,
                          public ILocalBackupsManager,
                          public IScenesManager,
                          public IDawModeManager,
                          public IUpdateManager {
    Q_OBJECT
    Q_INTERFACES(IUserPreferencesManager IFootswitchSettingsManager IGlobalEqSettingsManager ITapTempoManager
                     IFrontPanelConnector IPresetFootswitchAssignmentsManager IExpPedalAssignmentsManager
                         IUserIRsManager IPresetSettingsManager ISongsManager ISetlistsManager IOutputAssignManager
                             ILooperManager IBlockPresetManager ILocalBackupsManager IPresetsManager IScenesManager
                                 IDawModeManager IUpdateManager)

public:
    static constexpr int kMeterIntervalMs = 40;
    // Room for every subscription of one connection (192, and 7 more with a front panel), so
    // subscribing never reallocates.
    static constexpr std::size_t kConnectionStoreCapacity = 200;

    // `hid` must outlive the object. `simulatedDevice` builds the device behind the simulated
    // transport (vlx::demoDeviceFactory in the program).
    ConnectionManager(vlx::HidApi& hid, vlx::SimulatedDeviceFactory simulatedDevice,
                      ConnectionNotices notices = ConnectionNotices::snackbar());
    // Does not disconnect or signal: the SDK facade, destroyed last, joins its threads and
    // destroys a core object still held.
    ~ConnectionManager() override;

    // Disconnects, scans, and connects to the first device found; nothing when none is found.
    void connectToFirstDevice();
    // When set, every scan also lists the simulated device, after the USB devices (the "--demo"
    // start). GUI thread only.
    void setOffersSimulatedDevice(bool offers) { offersSimulatedDevice_ = offers; }

    bool isDeviceConnected() const { return stomp_ != nullptr; }
    bool hasFrontPanel() const { return frontPanel_ != nullptr; }
    // The device last asked for; transport type 4 after a disconnect.
    const vlx::DeviceInfo& connectedDevice() const { return connectedDevice_; }
    // The SDK core object of the current connection; null while none is connected. GUI thread.
    vlx::BrevikStomp* core() const { return stomp_; }
    // Subscriptions held for the current connection.
    std::size_t subscriptionCount() const;

    // Subscriptions for the footswitch functions (same contract as the interfaces' ones).
    QMetaObject::Connection
    subscribeFootswitchEffectsStateChanged(QObject* receiver,
                                           std::function<void(vlx::FootswitchAddress, bool)> callback);
    QMetaObject::Connection
    subscribeFootswitchLinkGroupSet(QObject* receiver,
                                    std::function<void(vlx::FootswitchAddress, vlx::LinkGroup)> callback);
    QMetaObject::Connection subscribeLoadNextSongReceived(QObject* receiver, std::function<void()> callback);
    QMetaObject::Connection subscribeLoadPrevSongReceived(QObject* receiver, std::function<void()> callback);
    void setFxLoop1Bypass(bool bypassed);
    void setFxLoop2Bypass(bool bypassed);

    // Value translation through the SDK's control translator, synchronous on the GUI thread.
    // Without a device: the default display data, the integer 0, and 0.
    vlx::DisplayDataVariant translateWireValue(const std::string& modelId, const vlx::ParameterId& parameterId,
                                               vlx::WireValueVariant wireValue) const;
    vlx::WireValueVariant translatePositionValue(const std::string& modelId, const vlx::ParameterId& parameterId,
                                                 const std::string& position) const;
    vlx::WireValueVariant translatePositionValue(const std::string& modelId, const vlx::ParameterId& parameterId,
                                                 int position) const;
    vlx::WireValueVariant translatePositionValue(const std::string& modelId, const vlx::ParameterId& parameterId,
                                                 float position) const;
    vlx::WireValueVariant translatePositionValue(const std::string& modelId, const vlx::ParameterId& parameterId,
                                                 bool position) const;
    float getPositionFromDisplayValue(const std::string& modelId, const vlx::ParameterId& parameterId,
                                      float displayValue) const;

    // Rebuilds the node-category table from a product profile.
    void setProductProfile(const vlx::ProductProfile& profile);
    // Forwards the front panel's light sensor reading to the device while connected.
    void updateLightSensor(float normalizedValue);
    void connectToFrontPanel();

    // ISignalChainManager
    void auditionNode(const NodeAuditionData& audition) override;
    void cancelNodeAudition() override;
    void commitNodeAudition() override;
    void removeNode(const NodeId& node) override;
    void replaceNode(const NodeId& place, const std::string& modelId) override;
    void moveNode(const NodeId& node, const NodeId& newPosition, QVariant extra) override;
    void changeParameter(const NodeId& node, const vlx::ParameterId& parameterId,
                         vlx::DisplayDataVariant value) override;
    void changeParameterWire(const std::string& groupId, const vlx::NodeId& nodeId, const vlx::ParameterId& parameterId,
                             std::monostate value) override;
    void changeParameterWire(const std::string& groupId, const vlx::NodeId& nodeId, const vlx::ParameterId& parameterId,
                             const std::string& value) override;
    void changeParameterWire(const std::string& groupId, const vlx::NodeId& nodeId, const vlx::ParameterId& parameterId,
                             float value) override;
    void changeParameterWire(const std::string& groupId, const vlx::NodeId& nodeId, const vlx::ParameterId& parameterId,
                             int value) override;
    void changeParameterWire(const std::string& groupId, const vlx::NodeId& nodeId, const vlx::ParameterId& parameterId,
                             bool value) override;
    QMetaObject::Connection subscribeParameterUpdateReceived(
        QObject* receiver,
        std::function<void(NodeId, vlx::ParameterId, vlx::DisplayDataVariant, bool)> callback) override;
    void unusedParameterChange(const NodeId& node, const vlx::ParameterId& parameterId, const std::string& unused,
                               vlx::DisplayDataVariant value) override;
    void unusedRequest() override;
    std::vector<std::string> unusedListQuery() override;

    // INodeInfoProvider
    const NodeCategoryTable& getNodeCategories() const override;
    CategoryId getNodeCategory(const std::string& modelId) const override;
    NodeDisplayNames getNodeInfo(const std::string& modelId) const override;

    // IPresetsManager
    void importPreset(const std::string& presetJson) override;
    void exportPreset(vlx::PresetListType list, unsigned int presetSlot) override;
    void loadPreset(int list, int presetSlot, bool partially) override;
    void getNextEmptyPresetSlot(unsigned int afterSlot) override;
    void requestPresetLists() override;
    QMetaObject::Connection subscribeImportPresetResponseReceived(
        QObject* receiver, std::function<void(std::string, vlx::PresetListType, unsigned int)> callback) override;
    QMetaObject::Connection subscribeExportPresetResponseReceived(
        QObject* receiver, std::function<void(std::string, vlx::PresetListType, unsigned int)> callback) override;
    QMetaObject::Connection subscribeImportPresetFailed(QObject* receiver, std::function<void()> callback) override;
    QMetaObject::Connection subscribeNextEmptyPresetSlotReceived(QObject* receiver,
                                                                 std::function<void(int)> callback) override;
    QMetaObject::Connection subscribeUserPresetLimitReached(QObject* receiver, std::function<void()> callback) override;

    // IScenesManager
    void createScene(const QString& sceneName, vlx::SceneSlot source) override;
    void deleteScene(vlx::SceneSlot sceneSlot) override;
    void loadScene(vlx::SceneSlot sceneSlot) override;
    void moveScene(vlx::SceneSlot oldSlot, vlx::SceneSlot newSlot) override;
    void setSceneName(vlx::SceneSlot sceneSlot, const QString& name) override;
    void setSceneEdit(const NodeId& node, bool enabled) override;
    bool isSceneEditEnabled(const NodeId& node) const override;
    QString getSceneName(unsigned int index) const override;
    std::vector<QString> getSceneNames() const override;
    QMetaObject::Connection subscribeSceneCreated(QObject* receiver,
                                                  std::function<void(vlx::SceneSlot, QString)> callback) override;
    QMetaObject::Connection subscribeSceneDeleted(QObject* receiver,
                                                  std::function<void(vlx::SceneSlot)> callback) override;
    QMetaObject::Connection subscribeSceneLoaded(QObject* receiver,
                                                 std::function<void(vlx::SceneSlot, QString)> callback) override;
    QMetaObject::Connection subscribeSceneNameChanged(QObject* receiver,
                                                      std::function<void(vlx::SceneSlot, QString)> callback) override;
    QMetaObject::Connection subscribeNodeSceneEditChanged(QObject* receiver,
                                                          std::function<void(NodeId, bool)> callback) override;
    QMetaObject::Connection subscribeSceneListResponse(QObject* receiver,
                                                       std::function<void(std::vector<std::string>)> callback) override;
    QMetaObject::Connection subscribeSceneMoved(QObject* receiver,
                                                std::function<void(vlx::SceneSlot, vlx::SceneSlot)> callback) override;

    // IBlockPresetManager
    void requestAllBlockPresets() override;
    void getNodeDefaultDisplayNames(const QString& modelId) override;
    void saveBlockPreset(const NodeId& node, const QString& blockDisplayName) override;
    void updateBlockPreset(const NodeId& node, unsigned int index) override;
    void removeBlockPreset(const QString& modelId, unsigned int index) override;
    void renameBlockPreset(const QString& modelId, unsigned int index, const QString& newName) override;
    void moveBlockPreset(const QString& modelId, unsigned int oldIndex, unsigned int newIndex) override;
    void setBlockPresetFavorite(const QString& modelId, unsigned int index, bool favorite) override;
    void setShowFavoriteBlockPresets(bool value) override;
    QMetaObject::Connection
    subscribeAllBlockPresetsReceived(QObject* receiver, std::function<void(BlockPresetsByModel)> callback) override;
    QMetaObject::Connection
    subscribeBlockPresetUpdated(QObject* receiver,
                                std::function<void(QString, std::vector<vlx::BlockPresetData>)> callback) override;
    QMetaObject::Connection subscribeShowOnlyFavoriteBlocksChanged(QObject* receiver,
                                                                   std::function<void(bool)> callback) override;

    // ISongsManager
    void addSong(const QString& songName) override;
    void removeSong(unsigned int songSlot) override;
    void renameSong(unsigned int songSlot, const QString& songName) override;
    void setSongNotes(unsigned int songSlot, const QString& songNotes) override;
    void setSongBpmActive(unsigned int songSlot, bool active) override;
    void getSongPresetList(unsigned int songSlot) override;
    void getSongBpm(unsigned int songSlot) override;
    void assignSongPreset(unsigned int songSlot, unsigned int songPresetSlot, unsigned int userPresetSlot,
                          vlx::SceneSlot presetSceneSlot, const QString& footswitchLabel, vlx::RgbColor footswitchColor,
                          vlx::RgbColor footswitchColorInactive) override;
    void clearSongPreset(unsigned int songSlot, unsigned int songPresetSlot) override;
    void swapSongPreset(unsigned int songSlot, unsigned int songPresetSlotA, unsigned int songPresetSlotB) override;
    void loadSongPreset(vlx::SongSlotIndex songSlot, vlx::SongPresetSlotIndex songPresetSlot,
                        vlx::UserPresetSlotIndex userPresetSlot) override;
    void loadSetlistSongPreset(vlx::SetlistSlotIndex setlistSlot, vlx::SetlistSongSlotIndex setlistSongSlot,
                               vlx::SongSlotIndex songSlot, vlx::SongPresetSlotIndex songPresetSlot,
                               vlx::UserPresetSlotIndex userPresetSlot) override;
    QMetaObject::Connection subscribeSongsListReceived(QObject* receiver,
                                                       std::function<void(vlx::SongList)> callback) override;
    QMetaObject::Connection subscribeSongAdded(QObject* receiver, std::function<void(QString)> callback) override;
    QMetaObject::Connection subscribeSongRemoved(QObject* receiver,
                                                 std::function<void(unsigned int)> callback) override;
    QMetaObject::Connection subscribeSongsChanged(QObject* receiver,
                                                  std::function<void(vlx::SongChangedList)> callback) override;
    QMetaObject::Connection
    subscribeSongPresetListReceived(QObject* receiver,
                                    std::function<void(unsigned int, vlx::SongPresetList)> callback) override;
    QMetaObject::Connection subscribeSongBpmReceived(QObject* receiver,
                                                     std::function<void(unsigned int, float)> callback) override;
    QMetaObject::Connection
    subscribeSongPresetAssigned(QObject* receiver,
                                std::function<void(unsigned int, unsigned int, unsigned int, vlx::SceneSlot, QString,
                                                   QString, vlx::RgbColor, vlx::RgbColor)>
                                    callback) override;
    QMetaObject::Connection
    subscribeSongPresetsChanged(QObject* receiver, std::function<void(vlx::SongPresetChangedList)> callback) override;
    QMetaObject::Connection
    subscribeSongPresetSwapped(QObject* receiver,
                               std::function<void(unsigned int, unsigned int, unsigned int)> callback) override;

    // ISetlistsManager
    void getSetlistList() override;
    void addSetlist(const QString& setlistName) override;
    void moveSetlist(unsigned int oldSetlistSlot, unsigned int newSetlistSlot) override;
    void removeSetlist(unsigned int setlistSlot) override;
    void renameSetlist(unsigned int setlistSlot, const QString& setlistName) override;
    void getSetlistSongList(unsigned int setlistSlot) override;
    void addSetlistSong(unsigned int setlistSlot, unsigned int songSlot) override;
    void moveSetlistSong(unsigned int setlistSlot, unsigned int oldSetlistSongSlot,
                         unsigned int newSetlistSongSlot) override;
    void removeSetlistSong(unsigned int setlistSlot, unsigned int setlistSongSlot) override;
    QMetaObject::Connection subscribeSetlistsReceived(QObject* receiver,
                                                      std::function<void(vlx::SetlistList)> callback) override;
    QMetaObject::Connection subscribeSetlistAdded(QObject* receiver, std::function<void(QString)> callback) override;
    QMetaObject::Connection subscribeSetlistMoved(QObject* receiver,
                                                  std::function<void(SlotNumber, SlotNumber)> callback) override;
    QMetaObject::Connection subscribeSetlistRemoved(QObject* receiver,
                                                    std::function<void(SlotNumber)> callback) override;
    QMetaObject::Connection subscribeSetlistChanged(QObject* receiver,
                                                    std::function<void(vlx::SetlistChangedList)> callback) override;
    QMetaObject::Connection
    subscribeSetlistSongsReceived(QObject* receiver,
                                  std::function<void(SlotNumber, vlx::SetlistSongList)> callback) override;
    QMetaObject::Connection subscribeSetlistSongAdded(QObject* receiver,
                                                      std::function<void(SlotNumber, SlotNumber)> callback) override;
    QMetaObject::Connection
    subscribeSetlistSongMoved(QObject* receiver,
                              std::function<void(SlotNumber, SlotNumber, SlotNumber)> callback) override;
    QMetaObject::Connection
    subscribeSetlistSongChanged(QObject* receiver, std::function<void(vlx::SetlistSongChangedList)> callback) override;
    QMetaObject::Connection
    subscribeSetlistSongRemoved(QObject* receiver, std::function<void(vlx::SetlistSongRemovedList)> callback) override;

    // IUserPreferencesManager
    void setSwipeToLoadPreset(bool value) override;
    void setWrapAroundSignalChain(bool value) override;
    void setRetainGlobalEq(bool value) override;
    void setDisplayBrightnessAuto(bool value) override;
    void setDisplayBrightnessLevel(float value) override;
    void setLooperPosition(vlx::GlobalSettings::LooperPosition looperPosition) override;
    void setSeamlessDelay(bool value) override;
    void setTunerDisplay(vlx::GlobalSettings::TunerDisplay tunerDisplay) override;
    QMetaObject::Connection subscribeSwipeToLoadPresetChanged(QObject* receiver,
                                                              std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeWrapAroundSignalPathChanged(QObject* receiver,
                                                                 std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeRetainGlobalEQChanged(QObject* receiver,
                                                           std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeDisplayBrightnessAutoChanged(QObject* receiver,
                                                                  std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeDisplayBrightnessLevelChanged(QObject* receiver,
                                                                   std::function<void(float)> callback) override;
    QMetaObject::Connection
    subscribeLooperPositionChanged(QObject* receiver,
                                   std::function<void(vlx::GlobalSettings::LooperPosition)> callback) override;
    QMetaObject::Connection subscribeSeamlessDelayChanged(QObject* receiver,
                                                          std::function<void(bool)> callback) override;
    QMetaObject::Connection
    subscribeTunerDisplayChanged(QObject* receiver,
                                 std::function<void(vlx::GlobalSettings::TunerDisplay)> callback) override;

    // IFootswitchSettingsManager
    void
    setPresetFootswitchModeLayout(vlx::GlobalSettings::PresetFootswitchModeLayout presetFootswitchModeLayout) override;
    void setSongsFootswitchModeLayoutAuto(
        vlx::GlobalSettings::SongsFootswitchModeLayoutAuto songsFootswitchModeLayoutAuto) override;
    void setSongsLabelDisplay(vlx::GlobalSettings::SongsLabelDisplay songsLabelDisplay) override;
    void setEffectsFootswitchModeLayout(
        vlx::GlobalSettings::EffectsFootswitchModeLayout effectsFootswitchModeLayout) override;
    void setTapLed(vlx::GlobalSettings::TapLed tapLed) override;
    void setTapTempoMode(vlx::GlobalSettings::TapTempoMode tapTempoMode) override;
    void setDefaultFootswitchColorActive(
        vlx::GlobalSettings::DefaultFootswitchColorActive defaultFootswitchColorActive) override;
    void setDefaultFootswitchColorInactive(
        vlx::GlobalSettings::DefaultFootswitchColorActive defaultFootswitchColorActive) override;
    void setDefaultPresetFootswitchColor(
        vlx::GlobalSettings::DefaultFootswitchColorActive defaultFootswitchColorActive) override;
    void setDefaultPresetFootswitchColorInactive(
        vlx::GlobalSettings::DefaultFootswitchColorActive defaultFootswitchColorActive) override;
    void setSceneChangeBehavior(vlx::GlobalSettings::SceneChangeBehavior sceneChangeBehavior) override;
    void setCloseTunerOnPresetLoad(bool value) override;
    QMetaObject::Connection subscribePresetModeLayoutChanged(
        QObject* receiver, std::function<void(vlx::GlobalSettings::PresetFootswitchModeLayout)> callback) override;
    QMetaObject::Connection subscribeSongsModeLayoutChanged(
        QObject* receiver, std::function<void(vlx::GlobalSettings::SongsFootswitchModeLayoutAuto)> callback) override;
    QMetaObject::Connection
    subscribeSongsLabelDisplayChanged(QObject* receiver,
                                      std::function<void(vlx::GlobalSettings::SongsLabelDisplay)> callback) override;
    QMetaObject::Connection subscribeEffectsModeLayoutChanged(
        QObject* receiver, std::function<void(vlx::GlobalSettings::EffectsFootswitchModeLayout)> callback) override;
    QMetaObject::Connection
    subscribeModeLayoutChanged(QObject* receiver,
                               std::function<void(vlx::GlobalSettings::ModeLayout)> callback) override;
    QMetaObject::Connection subscribeTapLedChanged(QObject* receiver,
                                                   std::function<void(vlx::GlobalSettings::TapLed)> callback) override;
    QMetaObject::Connection
    subscribeTapTempoModeChanged(QObject* receiver,
                                 std::function<void(vlx::GlobalSettings::TapTempoMode)> callback) override;
    QMetaObject::Connection subscribeDefaultFootswitchColorActiveChanged(
        QObject* receiver, std::function<void(vlx::GlobalSettings::DefaultFootswitchColorActive)> callback) override;
    QMetaObject::Connection subscribeDefaultFootswitchColorInactiveChanged(
        QObject* receiver, std::function<void(vlx::GlobalSettings::DefaultFootswitchColorActive)> callback) override;
    QMetaObject::Connection subscribeDefaultPresetFootswitchColorChanged(
        QObject* receiver, std::function<void(vlx::GlobalSettings::DefaultFootswitchColorActive)> callback) override;
    QMetaObject::Connection subscribeDefaultPresetFootswitchColorInactiveChanged(
        QObject* receiver, std::function<void(vlx::GlobalSettings::DefaultFootswitchColorActive)> callback) override;
    QMetaObject::Connection subscribeSceneChangeBehaviorChanged(
        QObject* receiver, std::function<void(vlx::GlobalSettings::SceneChangeBehavior)> callback) override;
    QMetaObject::Connection subscribeCloseTunerOnPresetLoadChanged(QObject* receiver,
                                                                   std::function<void(bool)> callback) override;

    // IOSettingsManager
    void setInstrumentInputPadActive(bool value) override;
    void setLineInputGain(int value) override;
    void setMicInputGain(int value) override;
    void setPlus45PhantomPower(bool value) override;
    void setLoop3Level(vlx::GlobalSettings::Loop3Level loop3Level) override;
    void setLoop4Level(vlx::GlobalSettings::Loop4Level loop4Level) override;
    void setOutputs1(vlx::GlobalSettings::Outputs1 outputs1) override;
    void setOutputs2(vlx::GlobalSettings::Outputs2 outputs2) override;
    void setOutputs1Level(vlx::GlobalSettings::Outputs1Level outputs1Level) override;
    void setOutputs2Level(vlx::GlobalSettings::Outputs2Level outputs2Level) override;
    void setExpressionGlobalVolume(vlx::GlobalSettings::ExpressionGlobalVolume expressionGlobalVolume) override;
    void setExpression1Polarity(vlx::GlobalSettings::Expression1Polarity expression1Polarity) override;
    void setExpression2Polarity(vlx::GlobalSettings::Expression2Polarity expression2Polarity) override;
    void setExpressionToeSwitch(vlx::GlobalSettings::ExpressionToeSwitch expressionToeSwitch) override;
    void setAmpControl1Polarity(vlx::GlobalSettings::AmpControl1Polarity ampControl1Polarity) override;
    void setAmpControl2Polarity(vlx::GlobalSettings::AmpControl2Polarity ampControl2Polarity) override;
    void setReampModeActive(bool value) override;
    void setSampleRate(vlx::GlobalSettings::SampleRate sampleRate) override;
    void setMidiOutThruMerge(vlx::GlobalSettings::MidiOutThruMerge midiOutThruMerge) override;
    void setMidiReceiveChannel(vlx::GlobalSettings::MidiReceiveChannel midiReceiveChannel) override;
    void setMidiSendClock(vlx::GlobalSettings::MidiOptions midiOptions) override;
    void setMidiReceiveClock(vlx::GlobalSettings::MidiReceiveClock midiReceiveClock) override;
    void setMidiSendPresetControlChange(vlx::GlobalSettings::MidiOptions midiOptions) override;
    void setMidiReceivePresetChange(vlx::GlobalSettings::MidiOptions midiOptions) override;
    void setMidiReceiveControlChange(vlx::GlobalSettings::MidiOptions midiOptions) override;
    void setMidiChannelName(vlx::GlobalSettings::MidiReceiveChannel midiReceiveChannel,
                            const std::string& value2) override;
    QMetaObject::Connection subscribeInstrumentInputPadChanged(QObject* receiver,
                                                               std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeLineInputGainChanged(QObject* receiver,
                                                          std::function<void(int)> callback) override;
    QMetaObject::Connection subscribeMicInputGainChanged(QObject* receiver, std::function<void(int)> callback) override;
    QMetaObject::Connection subscribePlus45PhantomPowerChanged(QObject* receiver,
                                                               std::function<void(bool)> callback) override;
    QMetaObject::Connection
    subscribeLoop3LevelChanged(QObject* receiver,
                               std::function<void(vlx::GlobalSettings::Loop3Level)> callback) override;
    QMetaObject::Connection
    subscribeLoop4LevelChanged(QObject* receiver,
                               std::function<void(vlx::GlobalSettings::Loop4Level)> callback) override;
    QMetaObject::Connection
    subscribeOutput1Changed(QObject* receiver, std::function<void(vlx::GlobalSettings::Outputs1)> callback) override;
    QMetaObject::Connection
    subscribeOutput2Changed(QObject* receiver, std::function<void(vlx::GlobalSettings::Outputs2)> callback) override;
    QMetaObject::Connection
    subscribeOutput1LevelChanged(QObject* receiver,
                                 std::function<void(vlx::GlobalSettings::Outputs1Level)> callback) override;
    QMetaObject::Connection
    subscribeOutput2LevelChanged(QObject* receiver,
                                 std::function<void(vlx::GlobalSettings::Outputs2Level)> callback) override;
    QMetaObject::Connection
    subscribeExpGlobalVolumeChanged(QObject* receiver,
                                    std::function<void(vlx::GlobalSettings::ExpressionGlobalVolume)> callback) override;
    QMetaObject::Connection
    subscribeExp1PolarityChanged(QObject* receiver,
                                 std::function<void(vlx::GlobalSettings::Expression1Polarity)> callback) override;
    QMetaObject::Connection
    subscribeExp2PolarityChanged(QObject* receiver,
                                 std::function<void(vlx::GlobalSettings::Expression2Polarity)> callback) override;
    QMetaObject::Connection
    subscribeExpToeSwitchChanged(QObject* receiver,
                                 std::function<void(vlx::GlobalSettings::ExpressionToeSwitch)> callback) override;
    QMetaObject::Connection
    subscribeAmpCtrl1PolarityChanged(QObject* receiver,
                                     std::function<void(vlx::GlobalSettings::AmpControl1Polarity)> callback) override;
    QMetaObject::Connection
    subscribeAmpCtrl2PolarityChanged(QObject* receiver,
                                     std::function<void(vlx::GlobalSettings::AmpControl2Polarity)> callback) override;
    QMetaObject::Connection subscribeReampModeActiveChanged(QObject* receiver,
                                                            std::function<void(bool)> callback) override;
    QMetaObject::Connection
    subscribeSampleRateChanged(QObject* receiver,
                               std::function<void(vlx::GlobalSettings::SampleRate)> callback) override;
    QMetaObject::Connection
    subscribeMidiOutThruMergeChanged(QObject* receiver,
                                     std::function<void(vlx::GlobalSettings::MidiOutThruMerge)> callback) override;
    QMetaObject::Connection
    subscribeMidiReceiveChannelChanged(QObject* receiver,
                                       std::function<void(vlx::GlobalSettings::MidiReceiveChannel)> callback) override;
    QMetaObject::Connection
    subscribeMidiTransmitClockChanged(QObject* receiver,
                                      std::function<void(vlx::GlobalSettings::MidiOptions)> callback) override;
    QMetaObject::Connection
    subscribeMidiReceiveClockChanged(QObject* receiver,
                                     std::function<void(vlx::GlobalSettings::MidiReceiveClock)> callback) override;
    QMetaObject::Connection
    subscribeMidiTransmitPCsChanged(QObject* receiver,
                                    std::function<void(vlx::GlobalSettings::MidiOptions)> callback) override;
    QMetaObject::Connection
    subscribeMidiReceivePCsChanged(QObject* receiver,
                                   std::function<void(vlx::GlobalSettings::MidiOptions)> callback) override;
    QMetaObject::Connection
    subscribeMidiReceiveCCsChanged(QObject* receiver,
                                   std::function<void(vlx::GlobalSettings::MidiOptions)> callback) override;
    QMetaObject::Connection
    subscribeMidiChannelNameChanged(QObject* receiver,
                                    std::function<void(unsigned int, std::string)> callback) override;
    QMetaObject::Connection
    subscribeAllMidiChannelNamesChanged(QObject* receiver,
                                        std::function<void(vlx::GlobalSettings::MidiChannelNames)> callback) override;

    // IGlobalEqSettingsManager
    void setChannelGlobalEqState(vlx::MixerOutputID mixerOutputID, bool value2) override;
    void setGlobalEqBandLevel(vlx::BVSGlobalEQBands bVSGlobalEQBands, float value2) override;
    void setGlobalEqOverallGain(float value) override;
    void setGlobalUserEq(vlx::UserEq userEq) override;
    void saveGlobalUserEq(vlx::UserEq userEq) override;
    void setUserEqName(vlx::UserEq userEq, const std::string& value2) override;
    QMetaObject::Connection
    subscribeGlobalEqDisplayInfoChanged(QObject* receiver,
                                        std::function<void(GlobalEqBandLevels, float)> callback) override;
    QMetaObject::Connection
    subscribeEqChannelStateChanged(QObject* receiver, std::function<void(vlx::MixerOutputID, bool)> callback) override;
    QMetaObject::Connection subscribeUserEqStateChanged(QObject* receiver,
                                                        std::function<void(vlx::UserEq)> callback) override;
    QMetaObject::Connection subscribeUserEqNamesChagned(
        QObject* receiver, std::function<void(std::string, std::string, std::string, std::string)> callback) override;

    // IOutputMixerManager
    void setMasterVolume(float value) override;
    void startChannelMetering() override;
    void stopChannelMetering() override;
    void requestAllChannelsDisplayData() override;
    QMetaObject::Connection subscribeMasterVolumeLevelChanged(QObject* receiver,
                                                              std::function<void(float)> callback) override;

    // ITunerSettingsManager
    void setTunerIsActive(bool value) override;
    void setTunerIsMuted(bool value) override;
    void setTunerMicInputEnabled(bool value) override;
    void setTunerLineInputEnabled(bool value) override;
    void setTunerReferenceFrequency(int value) override;
    QMetaObject::Connection subscribeTunerActiveChanged(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeTunerMutedChanged(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeTunerInputsChanged(QObject* receiver,
                                                        std::function<void(bool, bool)> callback) override;
    QMetaObject::Connection subscribeTunerNoteStatusUpdated(QObject* receiver,
                                                            std::function<void(int, float)> callback) override;
    QMetaObject::Connection subscribeUpdateTunerDisplay(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeTunerReferenceFrequencySet(QObject* receiver,
                                                                std::function<void(int)> callback) override;

    // IBluetoothSettingsManager
    void requestBluetoothUnpairAllDevices() override;
    void setBluetoothDeviceName(const QString& qString) override;
    void setBluetoothEnabled(bool value) override;
    void acceptBluetoothPairRequest() override;
    void rejectBluetoothPairRequest() override;
    QMetaObject::Connection subscribeAllBluetoothDevicesUnpaired(QObject* receiver,
                                                                 std::function<void()> callback) override;
    QMetaObject::Connection subscribeBluetoothDeviceNameChanged(QObject* receiver,
                                                                std::function<void(QString)> callback) override;
    QMetaObject::Connection subscribeBluetoothEnabledChanged(QObject* receiver,
                                                             std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeBluetoothPairRequested(QObject* receiver,
                                                            std::function<void(unsigned int)> callback) override;

    // IBaseAssignmentsManager, IExpPedalAssignmentsManager, IPresetFootswitchAssignmentsManager:
    // the assignment adapter's requests and signals.
    QMetaObject::Connection subscribeAssignmentsModifiedFromAnotherDevice(QObject* receiver,
                                                                          std::function<void()> callback) override;
    void addExpPedalAssignment(vlx::ExpPedalType pedal, const vlx::ExpressionPedalFunction& function) override;
    void changeExpPedalAssignment(ExpPedalAssignmentSlot slot, const vlx::ExpressionPedalFunction& function) override;
    void removeExpPedalAssignment(ExpPedalAssignmentSlot slot) override;
    QMetaObject::Connection
    subscribeExpPedalAssignmentsUpdated(QObject* receiver,
                                        std::function<void(vlx::ExpPedalAssignments)> callback) override;
    QMetaObject::Connection subscribeExpPedalAssignmentAdded(
        QObject* receiver, std::function<void(vlx::ExpPedalType, vlx::ExpressionPedalFunction)> callback) override;
    QMetaObject::Connection subscribeExpPedalAssignmentChanged(
        QObject* receiver, std::function<void(ExpPedalAssignmentSlot, vlx::ExpressionPedalFunction)> callback) override;
    QMetaObject::Connection
    subscribeExpPedalAssignmentRemoved(QObject* receiver,
                                       std::function<void(ExpPedalAssignmentSlot)> callback) override;
    void setFootswitchAssignment(AssignmentSlot slot, const vlx::FootswitchFunction& function, bool swap) override;
    void clearFootswitchAssignment(AssignmentSlot slot) override;
    QMetaObject::Connection
    subscribePresetFootswitchAssignmentsChanged(QObject* receiver,
                                                std::function<void(vlx::FootswitchAssignments)> callback) override;
    QMetaObject::Connection subscribePresetFootswitchAssignmentChanged(
        QObject* receiver, std::function<void(AssignmentSlot, vlx::FootswitchFunction)> callback) override;
    QMetaObject::Connection
    subscribePresetFootswitchAssignmentCleared(QObject* receiver,
                                               std::function<void(AssignmentSlot)> callback) override;
    void sendMidiCCMessage(unsigned int channel, unsigned int cc, unsigned int value) override;
    void sendMidiPCMessage(unsigned int channel, unsigned int value) override;

    // IPresetSettingsManager
    void setPresetLevel(float value) override;
    void setPresetSpillover(bool value) override;
    void setAmpControl1(bool value) override;
    void setAmpControl2(bool value) override;
    void setSceneAmpControl1(bool value) override;
    void setSceneAmpControl2(bool value) override;
    void setPresetImpedanceMode(const std::string& value) override;
    void setPresetFootswitchColorActive(vlx::RgbColor rgbColor) override;
    void setPresetFootswitchColorInactive(vlx::RgbColor rgbColor) override;
    QMetaObject::Connection subscribePresetLevelChanged(QObject* receiver,
                                                        std::function<void(float)> callback) override;
    QMetaObject::Connection subscribePresetSpilloverChanged(QObject* receiver,
                                                            std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeAmpControl1Changed(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeAmpControl2Changed(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeInputImpedanceChanged(QObject* receiver,
                                                           std::function<void(std::string)> callback) override;
    QMetaObject::Connection
    subscribePresetFootswitchColorActiveChanged(QObject* receiver,
                                                std::function<void(vlx::RgbColor)> callback) override;
    QMetaObject::Connection
    subscribePresetFootswitchColorInactiveChanged(QObject* receiver,
                                                  std::function<void(vlx::RgbColor)> callback) override;

    // IPresetMidiSettingsManager
    void addOnLoadMidiMsgAssignment(const vlx::OnLoadMidiMessageFunction& onLoadMidiMessageFunction) override;
    void removeOnLoadMidiMsgAssignment(unsigned int messageIndex) override;
    void changeOnLoadMidiMsgAssignment(unsigned int messageIndex,
                                       const vlx::OnLoadMidiMessageFunction& onLoadMidiMessageFunction) override;
    QMetaObject::Connection
    subscribeMidiMsgAssignmentsUpdated(QObject* receiver,
                                       std::function<void(vlx::OnLoadMidiMsgAssignments)> callback) override;
    QMetaObject::Connection
    subscribeMidiMsgAssignmentAdded(QObject* receiver,
                                    std::function<void(vlx::OnLoadMidiMessageFunction)> callback) override;
    QMetaObject::Connection subscribeMidiMsgAssignmentRemoved(QObject* receiver,
                                                              std::function<void(unsigned int)> callback) override;
    QMetaObject::Connection subscribeMidiMsgAssignmentChanged(
        QObject* receiver, std::function<void(unsigned int, vlx::OnLoadMidiMessageFunction)> callback) override;

    // IUserIRsManager
    void getUserIRList() override;
    void addUserIR(const QString& name, const QByteArray& irData) override;
    void moveUserIR(unsigned int oldSlot, unsigned int newSlot) override;
    void removeUserIR(unsigned int slot) override;
    QMetaObject::Connection subscribeUserIRListReceived(QObject* receiver,
                                                        std::function<void(vlx::UserIRList)> callback) override;
    QMetaObject::Connection subscribeUserIRAdded(QObject* receiver, std::function<void(std::string)> callback) override;
    QMetaObject::Connection subscribeUserIRMoved(QObject* receiver,
                                                 std::function<void(unsigned int, unsigned int)> callback) override;
    QMetaObject::Connection subscribeUserIRRemoved(QObject* receiver,
                                                   std::function<void(unsigned int)> callback) override;
    QMetaObject::Connection subscribeAddUserIRFailed(QObject* receiver,
                                                     std::function<void(std::string)> callback) override;
    QMetaObject::Connection subscribeUserIRLimitReached(QObject* receiver, std::function<void()> callback) override;
    QMetaObject::Connection subscribeMoveUserIRFailed(QObject* receiver, std::function<void()> callback) override;
    QMetaObject::Connection subscribeRemoveUserIRFailed(QObject* receiver, std::function<void()> callback) override;

    // ILocalBackupsManager
    void requestIsSdCardMounted() override;
    void requestBackupToSdCard(const QString& filename) override;
    void requestRestoreFromSdCard(const QString& filename) override;
    void requestListOfRestoreFilesOnSdCard() override;
    QMetaObject::Connection subscribeIsSdCardMountedReceived(QObject* receiver,
                                                             std::function<void(bool, std::string)> callback) override;
    QMetaObject::Connection subscribeRestoreFilesOnSdCardReceived(QObject* receiver,
                                                                  std::function<void(BackupList)> callback) override;
    QMetaObject::Connection subscribeLocalBackupStarted(QObject* receiver, std::function<void()> callback) override;
    QMetaObject::Connection subscribeLocalBackupTransmitProgress(QObject* receiver,
                                                                 std::function<void(int, int)> callback) override;
    QMetaObject::Connection subscribeLocalBackupTransmitComplete(QObject* receiver,
                                                                 std::function<void()> callback) override;
    QMetaObject::Connection subscribeLocalBackupTransmitSuccess(QObject* receiver,
                                                                std::function<void(std::string)> callback) override;
    QMetaObject::Connection subscribeLocalBackupFailed(QObject* receiver, std::function<void()> callback) override;
    QMetaObject::Connection subscribeLocalBackupSuccess(QObject* receiver, std::function<void()> callback) override;
    QMetaObject::Connection subscribeLocalRestoreStarted(QObject* receiver, std::function<void()> callback) override;
    QMetaObject::Connection
    subscribeLocalRestoreTransmitProgress(QObject* receiver,
                                          std::function<void(unsigned int, unsigned int)> callback) override;
    QMetaObject::Connection subscribeLocalRestoreTransmitComplete(QObject* receiver,
                                                                  std::function<void()> callback) override;
    QMetaObject::Connection subscribeLocalRestoreFailed(QObject* receiver, std::function<void()> callback) override;
    QMetaObject::Connection subscribeLocalRestoreSuccess(QObject* receiver, std::function<void()> callback) override;
    QMetaObject::Connection subscribeRestartNeeded(QObject* receiver, std::function<void()> callback) override;

    // ITapTempoManager
    void requestCurrentTapTempoBPM() override;
    void setTapTempoBpm(float value) override;
    void tempoButtonTap() override;
    QMetaObject::Connection subscribeTapTempoBpmChanged(QObject* receiver,
                                                        std::function<void(float)> callback) override;

    // IDawModeManager
    void sendDawClick() override;
    void sendDawPreRoll() override;
    void sendDawPunchIn() override;
    void sendDawLoop() override;
    void sendDawReturnToZero(bool pressed) override;
    void sendDawStop() override;
    void sendDawPlay() override;
    void sendDawRecord() override;
    QMetaObject::Connection subscribeDawModeClickChanged(QObject* receiver,
                                                         std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeDawModePreRollChanged(QObject* receiver,
                                                           std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeDawModePunchInChanged(QObject* receiver,
                                                           std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeDawModeLoopChanged(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeDawModeReturnToZeroChanged(QObject* receiver,
                                                                std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeDawModeStopChanged(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeDawModePlayChanged(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeDawModeRecordChanged(QObject* receiver,
                                                          std::function<void(bool)> callback) override;

    // IFrontPanelConnector
    void setScreen(std::uint32_t controlAddress, std::uint32_t screenFormat, const std::string& topLine,
                   const std::string& bottomLine) override;
    void setColor(std::uint32_t controlAddress, std::uint32_t color) override;
    void setTempo(std::uint32_t controlAddress, std::uint64_t tapTempoPeriodMs) override;
    void setBrightness(std::uint32_t brightness) override;
    void setFlag(bool flag) override;
    QMetaObject::Connection subscribeFrontPanelConnectedChanged(QObject* receiver,
                                                                std::function<void(bool)> callback) override;
    QMetaObject::Connection
    subscribeFrontPanelEncoderPressed(QObject* receiver, std::function<void(vlx::EncoderAddress)> callback) override;
    QMetaObject::Connection subscribeFrontPanelDualEncodersPressed(
        QObject* receiver, std::function<void(vlx::EncoderAddress, vlx::EncoderAddress)> callback) override;
    QMetaObject::Connection subscribeFrontPanelDualEncodersHeld(
        QObject* receiver, std::function<void(vlx::EncoderAddress, vlx::EncoderAddress)> callback) override;
    QMetaObject::Connection subscribeFrontPanelEncoderHeld(QObject* receiver,
                                                           std::function<void(vlx::EncoderAddress)> callback) override;
    QMetaObject::Connection
    subscribeFrontPanelEncoderReleased(QObject* receiver, std::function<void(vlx::EncoderAddress)> callback) override;
    QMetaObject::Connection
    subscribeFrontPanelEncoderTurned(QObject* receiver,
                                     std::function<void(vlx::EncoderAddress, int)> callback) override;
    QMetaObject::Connection subscribeFrontPanelLightSensorChanged(QObject* receiver,
                                                                  std::function<void(float)> callback) override;

    // IOutputAssignManager
    void enableOutput(vlx::OutputType type, vlx::OutputAssign assign) override;
    QMetaObject::Connection
    subscribeHeadphoneOutputStateChanged(QObject* receiver,
                                         std::function<void(bool, vlx::OutputType)> callback) override;
    QMetaObject::Connection subscribeOutput1StateChanged(QObject* receiver,
                                                         std::function<void(bool, vlx::OutputType)> callback) override;
    QMetaObject::Connection subscribeOutput2StateChanged(QObject* receiver,
                                                         std::function<void(bool, vlx::OutputType)> callback) override;

    // ILooperManager
    void requestData() override;
    void setPosition(vlx::BVSLooperPosition bVSLooperPosition) override;
    void setVolume(float value) override;
    void incrementVolume() override;
    void decrementVolume() override;
    void setHighPassFc(float value) override;
    void setLowPassFc(float value) override;
    void recDub() override;
    void playStop() override;
    void oneShot() override;
    void undo() override;
    void halfSpeedToggle() override;
    void fwdRwdToggle() override;
    QMetaObject::Connection
    subscribeLooperDataChanged(QObject* receiver,
                               std::function<void(vlx::LooperInterface::LooperData)> callback) override;
    QMetaObject::Connection
    subscribeBvsLooperPositionChanged(QObject* receiver, std::function<void(vlx::BVSLooperPosition)> callback) override;

    // IUpdateManager
    void requestFirmwareUpdate() override;
    void notifyReadyForFirmwareUpdate() override;
    QMetaObject::Connection subscribeFirmwareUpdateRequested(QObject* receiver,
                                                             std::function<void()> callback) override;

Q_SIGNALS:
    void availableDevicesChanged(std::vector<vlx::DeviceInfo> devices);
    void deviceConnectedChanged(bool connected);
    void deviceConnectionEstablished();
    void deviceConnectionFailed();
    void connectedDeviceChanged(vlx::DeviceInfo device);
    void systemFirmwareVersionReceived(std::string displayName);
    void productProfileReceived();
    void currentPresetInfoChanged(QString presetName, bool isFavorite, bool isDirty);
    void userPresetListUpdated(std::vector<vlx::PresetDisplayData> userPresets);
    void factoryPresetsListUpdated(std::vector<vlx::PresetDisplayData> factoryPresets);
    void presetListEntriesChanged(std::vector<vlx::PresetSlot> listEntries);
    void presetMoved(uint oldSlot, uint newSlot);
    void presetLoaded(LoadedPresetInfo loadedPresetInfo);
    void presetLoadFailed();
    void favoritePresetListUpdated(std::vector<uint> favoritePresets);
    void favoritePresetAdded(uint favoriteSlot, uint userSlot, vlx::PresetDisplayData displayData);
    void favoritePresetRemoved(uint favoriteSlot, uint userSlot);
    void favoritePresetMoved(uint oldSlot, uint newSlot);
    void favoriteListEntriesChanged(std::vector<vlx::FavoriteSlot> listEntries);
    void cloudPresetsListUpdated(std::vector<vlx::PresetDisplayData> cloudPresets);
    void cloudPresetRemoved(uint presetSlot);
    void cloudPresetAdded(vlx::PresetDisplayData displayData);
    void wifiStatusChanged(vlx::WifiStatus status);
    void wifiNetworkForgotten(std::string ssid, vlx::WifiSecurity security);
    void wifiNetworkListReceived(vlx::WifiNetworkList list);
    void wifiConnectionError();
    void outputMixerChannelStateChanged(vlx::MixerOutputID id, OutputChannelState state);
    void outputMixerChannelDataChanged(vlx::MixerOutputID id, OutputChannelData data);
    void reAmpModeChanged(bool isActive);
    void currentPresetDSPChanged(QString presetDSP);
    void currSignalChainChanged(vlx::SignalChain signalChain, bool sceneLoaded);
    void nodeInserted(vlx::NodeData node, NodeId pos, std::string displayData);
    void nodeRemoved(NodeId node, std::string displayData);
    void nodeMoved(NodeId node, NodeId newPosition, std::string newNodeId, std::string displayData);
    void nodeReplaced(vlx::NodeData node, NodeId replacedNode, std::string displayData);
    void parameterUpdateReceived(NodeId, vlx::ParameterId, vlx::DisplayDataVariant, bool);
    void factoryResetComplete();
    void signalChainModifiedFromAnotherDevice();
    void nextEmptyPresetSlotReceived(int presetSlot);
    void footswitchLinkGroupSet(vlx::FootswitchAddress address, vlx::LinkGroup group);
    void footswitchEffectsStateChanged(vlx::FootswitchAddress address, bool newIsActive);
    void importPresetResponseReceived(std::string presetJson, vlx::PresetListType listType, uint presetSlot);
    void exportPresetResponseReceived(std::string presetJson, vlx::PresetListType listType, uint presetSlot);
    void importPresetFailed();
    void userPresetLimitReached();
    void frontPanelConnectedChanged(bool connected);
    void frontPanelEncoderPressed(vlx::EncoderAddress address);
    void frontPanelDualEncodersPressed(vlx::EncoderAddress address1, vlx::EncoderAddress address2);
    void frontPanelDualEncodersHeld(vlx::EncoderAddress address1, vlx::EncoderAddress address2);
    void frontPanelEncoderHeld(vlx::EncoderAddress address);
    void frontPanelEncoderReleased(vlx::EncoderAddress address);
    void frontPanelEncoderTurned(vlx::EncoderAddress address, int angle);
    void frontPanelLightSensorChanged(float normalizedValue);
    void swipeToLoadPresetChanged(bool enabled);
    void wrapAroundSignalPathChanged(bool enabled);
    void retainGlobalEQChanged(bool retain);
    void displayBrightnessAutoChanged(bool enabled);
    void displayBrightnessLevelChanged(float normalized);
    void looperPositionChanged(vlx::GlobalSettings::LooperPosition position);
    void seamlessDelayChanged(bool value);
    void tunerDisplayChanged(vlx::GlobalSettings::TunerDisplay tunerDisplay);
    void presetModeLayoutChanged(vlx::GlobalSettings::PresetFootswitchModeLayout);
    void songsModeLayoutChanged(vlx::GlobalSettings::SongsFootswitchModeLayoutAuto);
    void songsLabelDisplayChanged(vlx::GlobalSettings::SongsLabelDisplay);
    void effectsModeLayoutChanged(vlx::GlobalSettings::EffectsFootswitchModeLayout);
    void modeLayoutChanged(vlx::GlobalSettings::ModeLayout);
    void tapLedChanged(vlx::GlobalSettings::TapLed);
    void tapTempoModeChanged(vlx::GlobalSettings::TapTempoMode);
    void defaultFootswitchColorActiveChanged(vlx::GlobalSettings::DefaultFootswitchColorActive);
    void defaultFootswitchColorInactiveChanged(vlx::GlobalSettings::DefaultFootswitchColorActive);
    void defaultPresetFootswitchColorChanged(vlx::GlobalSettings::DefaultFootswitchColorActive);
    void defaultPresetFootswitchColorInactiveChanged(vlx::GlobalSettings::DefaultFootswitchColorActive);
    void sceneChangeBehaviorChanged(vlx::GlobalSettings::SceneChangeBehavior);
    void closeTunerOnPresetLoadChanged(bool);
    void instrumentInputPadChanged(bool);
    void lineInputGainChanged(int);
    void micInputGainChanged(int);
    void plus45PhantomPowerChanged(bool);
    void loop3LevelChanged(vlx::GlobalSettings::Loop3Level);
    void loop4LevelChanged(vlx::GlobalSettings::Loop4Level);
    void output1LevelChanged(vlx::GlobalSettings::Outputs1Level);
    void output2LevelChanged(vlx::GlobalSettings::Outputs2Level);
    void output1Changed(vlx::GlobalSettings::Outputs1);
    void output2Changed(vlx::GlobalSettings::Outputs2);
    void expGlobalVolumeChanged(vlx::GlobalSettings::ExpressionGlobalVolume);
    void exp1PolarityChanged(vlx::GlobalSettings::Expression1Polarity);
    void exp2PolarityChanged(vlx::GlobalSettings::Expression2Polarity);
    void expToeSwitchChanged(vlx::GlobalSettings::ExpressionToeSwitch);
    void ampCtrl1PolarityChanged(vlx::GlobalSettings::AmpControl1Polarity);
    void ampCtrl2PolarityChanged(vlx::GlobalSettings::AmpControl2Polarity);
    void reampModeActiveChanged(bool);
    void sampleRateChanged(vlx::GlobalSettings::SampleRate);
    void midiOutThruMergeChanged(vlx::GlobalSettings::MidiOutThruMerge);
    void midiReceiveChannelChanged(vlx::GlobalSettings::MidiReceiveChannel);
    void midiTransmitClockChanged(vlx::GlobalSettings::MidiOptions);
    void midiReceiveClockChanged(vlx::GlobalSettings::MidiReceiveClock);
    void midiTransmitPCsChanged(vlx::GlobalSettings::MidiOptions);
    void midiReceivePCsChanged(vlx::GlobalSettings::MidiOptions);
    void midiReceiveCCsChanged(vlx::GlobalSettings::MidiOptions);
    void midiChannelNameChanged(uint channel, std::string name);
    void allMidiChannelNamesChanged(std::array<std::string, vlx::GlobalSettings::NUM_MIDI_CHANNELS> channels);
    void globalEqDisplayInfoChanged(std::map<vlx::BVSGlobalEQBands, float> bandLevels, float overallGain);
    void eqChannelStateChanged(vlx::MixerOutputID id, bool state);
    void userEqStateChanged(vlx::UserEq userEq);
    void userEqNamesChagned(std::string userEq1Name, std::string userEq2Name, std::string userEq3Name,
                            std::string userEq4Name);
    void masterVolumeLevelChanged(float level);
    void tunerInputsChanged(bool, bool);
    void tunerNoteStatusUpdated(int, float);
    void tunerActiveChanged(bool);
    void tunerMutedChanged(bool);
    void updateTunerDisplay(bool);
    void tunerReferenceFrequencySet(int);
    void presetLevelChanged(float);
    void presetSpilloverChanged(bool);
    void ampControl1Changed(bool);
    void ampControl2Changed(bool);
    void inputImpedanceChanged(std::string);
    void presetFootswitchColorActiveChanged(vlx::RgbColor);
    void presetFootswitchColorInactiveChanged(vlx::RgbColor);
    void midiMsgAssignmentsUpdated(vlx::OnLoadMidiMsgAssignments);
    void midiMsgAssignmentAdded(vlx::OnLoadMidiMessageFunction);
    void midiMsgAssignmentRemoved(uint);
    void midiMsgAssignmentChanged(uint, vlx::OnLoadMidiMessageFunction);
    void allBluetoothDevicesUnpaired();
    void bluetoothDeviceNameChanged(QString);
    void bluetoothEnabledChanged(bool);
    void bluetoothPairRequested(uint);
    void tapTempoBpmChanged(float);
    void userIRListReceived(vlx::UserIRList userIRList);
    void userIRAdded(std::string name);
    void userIRMoved(uint oldSlot, uint newSlot);
    void userIRRemoved(uint slot);
    void addUserIRFailed(std::string irName);
    void userIRLimitReached();
    void moveUserIRFailed();
    void removeUserIRFailed();
    void headphoneOutputStateChanged(bool, vlx::OutputType);
    void output1StateChanged(bool, vlx::OutputType);
    void output2StateChanged(bool, vlx::OutputType);
    void allBlockPresetsReceived(std::map<std::string, std::vector<vlx::BlockPresetData>> blockPresets);
    void blockPresetUpdated(QString velmarId, std::vector<vlx::BlockPresetData> blockPresets);
    void showOnlyFavoriteBlocksChanged(bool);
    void isSdCardMountedReceived(bool, std::string);
    void restoreFilesOnSdCardReceived(BackupList);
    void localBackupStarted();
    void localBackupTransmitProgress(int, int);
    void localBackupTransmitComplete();
    void localBackupTransmitSuccess(std::string data);
    void localBackupFailed();
    void localBackupSuccess();
    void localRestoreStarted();
    void localRestoreTransmitProgress(uint size, uint fill);
    void localRestoreTransmitComplete();
    void localRestoreFailed();
    void localRestoreSuccess();
    void restartNeeded();
    void backupTransmitSuccess(std::string data);
    void backupFailed();
    void restoreStarted();
    void restoreSuccess();
    void restoreFailed();
    void songsListReceived(vlx::SongList);
    void songAdded(QString);
    void songRemoved(uint);
    void songsChanged(vlx::SongChangedList);
    void songPresetListReceived(uint, vlx::SongPresetList);
    void songBpmReceived(uint, float);
    void songPresetAssigned(uint, uint, uint, vlx::SceneSlot, QString, QString, vlx::RgbColor, vlx::RgbColor);
    void songPresetsChanged(vlx::SongPresetChangedList);
    void songPresetMoved(uint, uint, uint);
    void songPresetSwapped(uint, uint, uint);
    void loadNextSongReceived();
    void loadPrevSongReceived();
    void setlistsReceived(vlx::SetlistList);
    void setlistAdded(QString);
    void setlistMoved(SlotNumber, SlotNumber);
    void setlistRemoved(SlotNumber);
    void setlistChanged(vlx::SetlistChangedList);
    void setlistSongsReceived(SlotNumber, vlx::SetlistSongList);
    void setlistSongAdded(SlotNumber, SlotNumber);
    void setlistSongMoved(SlotNumber, SlotNumber, SlotNumber);
    void setlistSongChanged(vlx::SetlistSongChangedList);
    void setlistSongRemoved(vlx::SetlistSongRemovedList);
    void looperDataChanged(vlx::LooperInterface::LooperData);
    void bvsLooperPositionChanged(vlx::BVSLooperPosition);
    void sceneCreated(vlx::SceneSlot sceneSlot, QString sceneName);
    void sceneDeleted(vlx::SceneSlot sceneSlot);
    void sceneLoaded(vlx::SceneSlot sceneSlot, QString sceneName);
    void sceneNameChanged(vlx::SceneSlot sceneSlot, QString sceneName);
    void nodeSceneEditChanged(NodeId nodeId, bool enabled);
    void sceneListResponse(std::vector<std::string> sceneList);
    void sceneMoved(vlx::SceneSlot oldSlot, vlx::SceneSlot newSlot);
    void dawModeClickChanged(bool active);
    void dawModePreRollChanged(bool active);
    void dawModePunchInChanged(bool active);
    void dawModeLoopChanged(bool active);
    void dawModeReturnToZeroChanged(bool active);
    void dawModeStopChanged(bool active);
    void dawModePlayChanged(bool active);
    void dawModeRecordChanged(bool active);
    void firmwareUpdateRequested();

public Q_SLOTS:
    void onConnectDevice(vlx::DeviceInfo device);
    void onDisconnect();
    void onRequestAvailableDevices();
    void onAuditionCloudPreset(QString cloudPresetData);
    void onClearPreset(int presetSlot);
    void onSaveAsCurrentPreset(int presetSlot, QString ampName);
    void onMoveMyPreset(int oldSlot, int newSlot);
    void onMoveFavoritePreset(int oldSlot, int newSlot);
    void onAddFavorite(int presetSlot);
    void onRemoveFavorite(int presetSlot);
    void onCreatePreset(int presetSlot);
    void onDeleteDownloadedPreset(int presetSlot);
    void onSaveDownloadedPreset(QString presetJson);
    void onRequestCurrentPresetDSP();
    void onSwitchTemplate(SignalPathTemplate::Type type);
    void onWifiOn();
    void onWifiOff();
    void onWifiRequestNetworkList();
    void onWifiRequestStatus();
    void onWifiScanNetworks();
    void onWifiConnectToNetwork(std::string ssid, vlx::WifiSecurity security, bool isHidden, std::string passphrase);
    void onWifiDisconnectFromNetwork(std::string ssid, vlx::WifiSecurity security);
    void onWifiForgetNetwork(std::string ssid, vlx::WifiSecurity security);
    void onChannelFaderLevelChanged(vlx::MixerOutputID id, float value);
    void onChannelSrcStateChanged(vlx::MixerOutputID id, vlx::StereoOutputChannelSource src, bool value);
    void onChannelMuteStateChanged(vlx::MixerOutputID id, bool value);
    void onChannelSoloStateChanged(vlx::MixerOutputID id, bool value);
    void onChannelLinkToMasterChanged(vlx::MixerOutputID id, bool value);
    void onChannelPreEnabledChanged(vlx::MixerOutputID id, bool value);
    void onRequestFactoryReset();
    void onRequestBackup();
    void onRequestRestore(std::string data);

private:
    struct SdkLink;

    // One bridge row: a subscription to `sdkSignal` whose callback posts the emission of
    // `qtSignal` with the notification's arguments, converted, for the connection `generation`.
    // Defined where the subscriptions are made.
    template <typename SdkSignal, typename... QtArgs>
    void relay(std::uint64_t generation, SdkSignal& sdkSignal, void (ConnectionManager::*qtSignal)(QtArgs...));

    // The subscription contract of the manager interfaces: `callback` on `signal`, queued, with
    // `receiver` as context.
    template <typename... Args, typename Callback>
    QMetaObject::Connection subscribe(void (ConnectionManager::*signal)(Args...), QObject* receiver,
                                      Callback callback) {
        return QObject::connect(this, signal, receiver, std::move(callback), Qt::QueuedConnection);
    }
    // The same contract on a signal of the assignment adapter.
    template <typename... Args, typename Callback>
    QMetaObject::Connection subscribe(void (ExpFtswAssignmentOperationsAdapter::*signal)(Args...), QObject* receiver,
                                      Callback callback) {
        return QObject::connect(&assignmentAdapter_, signal, receiver, std::move(callback), Qt::QueuedConnection);
    }

    // The request contract of the manager interfaces: `step` of the SDK area `area` with `args`
    // while a device is connected, nothing otherwise. Defined with the SDK link
    // (ConnectionManagerPrivate.h), where the core object's type is complete.
    template <typename Area, typename Step, typename... Args>
    void request(Area vlx::BrevikStomp::*area, Step step, Args&&... args);

    // The steps of the SDK's callbacks, run on the GUI thread (see the class comment).
    void onDeviceConnected(vlx::BrevikStomp* core);
    void onDeviceConnectionFailed();
    void onDeviceCommunicationFailed(std::uint64_t generation);
    void onFrontPanelConnected(vlx::FrontPanel* panel);
    void onMeterTimer();
    // The disconnect's steps; `releaseCore` asks the SDK to release the core object.
    void endConnection(bool releaseCore);

    std::vector<vlx::DeviceInfo> scanDevices();
    void requestDeviceStatus();
    // Attaches the operations adapters to the core object, or detaches them with null; always
    // before the core object is handed back to the SDK for release.
    void attachOperations(vlx::BrevikStomp* core);
    void subscribeToDeviceNotifications();
    void subscribeToFrontPanelNotifications();

    // Runs the steps that postToGui hands over.
    bool event(QEvent* event) override;
    // Runs `step` on the GUI thread later (a posted event of high priority), guarded against
    // exceptions. Any thread.
    void postToGui(std::function<void()> step);
    // Runs `step` on the GUI thread unless the connection of `generation` has ended by then.
    // Any thread.
    void postForConnection(std::uint64_t generation, std::function<void()> step);
    bool isCurrent(std::uint64_t generation) const { return generation_.load() == generation; }

    // Declaration order is construction order; the SDK link is destroyed last.
    std::unique_ptr<SdkLink> sdk_;
    vlx::BrevikStomp* stomp_ = nullptr;
    vlx::FrontPanel* frontPanel_ = nullptr;
    bool offersSimulatedDevice_ = false;
    vlx::DeviceInfo connectedDevice_;
    NodeCategoryTable nodeCategories_;
    // Bound to the core object while a device is connected; its data outlive a disconnect.
    ExpFtswAssignmentOperationsAdapter assignmentAdapter_;
    // The current preset's scene names in slot order, kept by the scene notifications; like the
    // category table it survives a disconnect. Guarded by its own lock; reads take copies.
    SceneList sceneNames_;
    QTimer meterTimer_;
    ConnectionNotices notices_;
    std::string appDataPath_;
    // Moves on at every connect and disconnect (GUI thread); functors posted for a connection
    // carry its value and drop themselves once it has moved on. Read by SDK threads.
    std::atomic<std::uint64_t> generation_{0};
    // Counts the steps posted to the GUI thread; its release and acquire only order the
    // hand-over for tools that cannot see Qt's own synchronisation.
    std::atomic<std::uint64_t> postedSteps_{0};
    // The operations adapters, on the GUI thread; destroyed before the SDK link.
    ParameterOperationsAdapter parameterAdapter_;
    NodesOperationsAdapter nodesAdapter_{&assignmentAdapter_};
    SignalChainOperationsAdapter signalChainAdapter_;
    PresetsLoadingAdapter presetsLoadingAdapter_;
    PresetFootswitchAssignmentsValidator footswitchValidator_;
};
