#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/ConnectionTypes.h"
#include "source/Core/SimulatedDevice.h"
// looperDataChanged spells the looper report by its name in the looper interface.
#include "source/Interfaces/LooperInterface.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include "ConnectionManager/ConnectionManagerDevice.h"
#include "ConnectionManager/ConnectionManagerLooper.h"
#include "ConnectionManager/ConnectionManagerPresets.h"
#include "ConnectionManager/ConnectionManagerScenes.h"
#include "ConnectionManager/ConnectionManagerSettings.h"
#include "ConnectionManager/ConnectionManagerSongs.h"
#include "Operations/ExpFtswAssignmentOperationsAdapter.h"
#include "ConnectionManager/ManagerInterfaces.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"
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

    // Both on `mailbox`, which must outlive the notices.
    static ConnectionNotices snackbar(SnackbarMessageMailboxBackend& mailbox);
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
//
// The interface areas whose operations are plain requests and subscriptions are implemented by
// the area bases (ConnectionManagerSettings, ConnectionManagerSongs, ...), one per source file.
// The regular ones are rows of the area tables (ConnectionManager<Area>.table), which cmgen.py
// expands into the lines between its marks and ConnectionManager<Area>Table.inc.
// They derive virtually from their interfaces, as this class does, so that each interface stays
// one direct base of the manager (its cast by name answers) with the area's overrides.
class ConnectionManager : public QObject,
                          public ISignalChainManager,
                          public INodeInfoProvider,
                          public virtual SettingsManager,
                          public PresetAssignmentsManager,
                          public IFrontPanelConnector,
                          public virtual IPresetSettingsManager,
                          public virtual IPresetMidiSettingsManager,
                          public virtual ITapTempoManager,
                          public virtual IUserIRsManager,
                          public virtual ISongsManager,
                          public virtual ISetlistsManager,
                          public IOutputAssignManager,
                          public virtual ILooperManager,
                          public virtual IPresetsManager,
                          public virtual IBlockPresetManager,
                          public virtual ILocalBackupsManager,
                          public virtual IScenesManager,
                          public virtual IDawModeManager,
                          public virtual IUpdateManager,
                          public ConnectionManagerSettings,
                          public ConnectionManagerSongs,
                          public ConnectionManagerPresets,
                          public ConnectionManagerDevice,
                          public ConnectionManagerLooper,
                          public ConnectionManagerScenes {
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
    ConnectionManager(
        vlx::HidApi& hid, vlx::SimulatedDeviceFactory simulatedDevice,
        ConnectionNotices notices = ConnectionNotices::snackbar(SnackbarMessageMailboxBackend::instance()));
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
    // clang-format off
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerSignalChain.table.
    // ISignalChainManager
    QMetaObject::Connection subscribeParameterUpdateReceived(QObject* receiver, std::function<void(NodeId, vlx::ParameterId, vlx::DisplayDataVariant, bool)> callback) override;
    // End of the lines cmgen.py writes from ConnectionManagerSignalChain.table.
    // clang-format on
    void unusedParameterChange(const NodeId& node, const vlx::ParameterId& parameterId, const std::string& unused,
                               vlx::DisplayDataVariant value) override;
    void unusedRequest() override;
    std::vector<std::string> unusedListQuery() override;

    // INodeInfoProvider
    const NodeCategoryTable& getNodeCategories() const override;
    CategoryId getNodeCategory(const std::string& modelId) const override;
    NodeDisplayNames getNodeInfo(const std::string& modelId) const override;

    // IBaseAssignmentsManager, IExpPedalAssignmentsManager, IPresetFootswitchAssignmentsManager:
    // the assignment adapter's requests and signals.
    // clang-format off
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerAssignments.table.
    // IBaseAssignmentsManager
    QMetaObject::Connection subscribeAssignmentsModifiedFromAnotherDevice(QObject* receiver, std::function<void()> callback) override;
    // IExpPedalAssignmentsManager
    QMetaObject::Connection subscribeExpPedalAssignmentsUpdated(QObject* receiver, std::function<void(vlx::ExpPedalAssignments)> callback) override;
    QMetaObject::Connection subscribeExpPedalAssignmentAdded(QObject* receiver, std::function<void(vlx::ExpPedalType, vlx::ExpressionPedalFunction)> callback) override;
    QMetaObject::Connection subscribeExpPedalAssignmentChanged(QObject* receiver, std::function<void(ExpPedalAssignmentSlot, vlx::ExpressionPedalFunction)> callback) override;
    QMetaObject::Connection subscribeExpPedalAssignmentRemoved(QObject* receiver, std::function<void(ExpPedalAssignmentSlot)> callback) override;
    // IPresetFootswitchAssignmentsManager
    QMetaObject::Connection subscribePresetFootswitchAssignmentsChanged(QObject* receiver, std::function<void(vlx::FootswitchAssignments)> callback) override;
    QMetaObject::Connection subscribePresetFootswitchAssignmentChanged(QObject* receiver, std::function<void(AssignmentSlot, vlx::FootswitchFunction)> callback) override;
    QMetaObject::Connection subscribePresetFootswitchAssignmentCleared(QObject* receiver, std::function<void(AssignmentSlot)> callback) override;
    void sendMidiCCMessage(unsigned int channel, unsigned int cc, unsigned int value) override;
    void sendMidiPCMessage(unsigned int channel, unsigned int value) override;
    // End of the lines cmgen.py writes from ConnectionManagerAssignments.table.
    // clang-format on
    void addExpPedalAssignment(vlx::ExpPedalType pedal, const vlx::ExpressionPedalFunction& function) override;
    void changeExpPedalAssignment(ExpPedalAssignmentSlot slot, const vlx::ExpressionPedalFunction& function) override;
    void removeExpPedalAssignment(ExpPedalAssignmentSlot slot) override;
    void setFootswitchAssignment(AssignmentSlot slot, const vlx::FootswitchFunction& function, bool swap) override;
    void clearFootswitchAssignment(AssignmentSlot slot) override;

    // IFrontPanelConnector
    void setScreen(std::uint32_t controlAddress, std::uint32_t screenFormat, const std::string& topLine,
                   const std::string& bottomLine) override;
    void setColor(std::uint32_t controlAddress, std::uint32_t color) override;
    void setTempo(std::uint32_t controlAddress, std::uint64_t tapTempoPeriodMs) override;
    void setBrightness(std::uint32_t brightness) override;
    void setFlag(bool flag) override;
    // clang-format off
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerDevice.table.
    // IFrontPanelConnector
    QMetaObject::Connection subscribeFrontPanelConnectedChanged(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeFrontPanelEncoderPressed(QObject* receiver, std::function<void(vlx::EncoderAddress)> callback) override;
    QMetaObject::Connection subscribeFrontPanelDualEncodersPressed(QObject* receiver, std::function<void(vlx::EncoderAddress, vlx::EncoderAddress)> callback) override;
    QMetaObject::Connection subscribeFrontPanelDualEncodersHeld(QObject* receiver, std::function<void(vlx::EncoderAddress, vlx::EncoderAddress)> callback) override;
    QMetaObject::Connection subscribeFrontPanelEncoderHeld(QObject* receiver, std::function<void(vlx::EncoderAddress)> callback) override;
    QMetaObject::Connection subscribeFrontPanelEncoderReleased(QObject* receiver, std::function<void(vlx::EncoderAddress)> callback) override;
    QMetaObject::Connection subscribeFrontPanelEncoderTurned(QObject* receiver, std::function<void(vlx::EncoderAddress, int)> callback) override;
    QMetaObject::Connection subscribeFrontPanelLightSensorChanged(QObject* receiver, std::function<void(float)> callback) override;
    // End of the lines cmgen.py writes from ConnectionManagerDevice.table.
    // clang-format on

    // IOutputAssignManager
    void enableOutput(vlx::OutputType type, vlx::OutputAssign assign) override;
    // clang-format off
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerOutputs.table.
    // IOutputAssignManager
    QMetaObject::Connection subscribeHeadphoneOutputStateChanged(QObject* receiver, std::function<void(bool, vlx::OutputType)> callback) override;
    QMetaObject::Connection subscribeOutput1StateChanged(QObject* receiver, std::function<void(bool, vlx::OutputType)> callback) override;
    QMetaObject::Connection subscribeOutput2StateChanged(QObject* receiver, std::function<void(bool, vlx::OutputType)> callback) override;
    // End of the lines cmgen.py writes from ConnectionManagerOutputs.table.
    // clang-format on

    // A subscription row's signal is written from its row (cmgen.py's runs), any other by hand.
Q_SIGNALS:
    // clang-format off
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
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerSignalChain.table's signals from parameterUpdateReceived.
    void parameterUpdateReceived(NodeId, vlx::ParameterId, vlx::DisplayDataVariant, bool);
    // End of the lines cmgen.py writes from ConnectionManagerSignalChain.table's signals from parameterUpdateReceived.
    void factoryResetComplete();
    void signalChainModifiedFromAnotherDevice();
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerPresets.table's signals from nextEmptyPresetSlotReceived.
    void nextEmptyPresetSlotReceived(int presetSlot);
    // End of the lines cmgen.py writes from ConnectionManagerPresets.table's signals from nextEmptyPresetSlotReceived.
    void footswitchLinkGroupSet(vlx::FootswitchAddress address, vlx::LinkGroup group);
    void footswitchEffectsStateChanged(vlx::FootswitchAddress address, bool newIsActive);
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerPresets.table's signals from importPresetResponseReceived.
    void importPresetResponseReceived(std::string presetJson, vlx::PresetListType listType, uint presetSlot);
    void exportPresetResponseReceived(std::string presetJson, vlx::PresetListType listType, uint presetSlot);
    void importPresetFailed();
    void userPresetLimitReached();
    // End of the lines cmgen.py writes from ConnectionManagerPresets.table's signals from importPresetResponseReceived.
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerDevice.table's signals from frontPanelConnectedChanged.
    void frontPanelConnectedChanged(bool connected);
    void frontPanelEncoderPressed(vlx::EncoderAddress address);
    void frontPanelDualEncodersPressed(vlx::EncoderAddress address1, vlx::EncoderAddress address2);
    void frontPanelDualEncodersHeld(vlx::EncoderAddress address1, vlx::EncoderAddress address2);
    void frontPanelEncoderHeld(vlx::EncoderAddress address);
    void frontPanelEncoderReleased(vlx::EncoderAddress address);
    void frontPanelEncoderTurned(vlx::EncoderAddress address, int angle);
    void frontPanelLightSensorChanged(float normalizedValue);
    // End of the lines cmgen.py writes from ConnectionManagerDevice.table's signals from frontPanelConnectedChanged.
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerSettings.table's signals from swipeToLoadPresetChanged.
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
    // End of the lines cmgen.py writes from ConnectionManagerSettings.table's signals from swipeToLoadPresetChanged.
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerOutputs.table's signals from instrumentInputPadChanged.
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
    void userEqNamesChagned(std::string userEq1Name, std::string userEq2Name, std::string userEq3Name, std::string userEq4Name);
    void masterVolumeLevelChanged(float level);
    // End of the lines cmgen.py writes from ConnectionManagerOutputs.table's signals from instrumentInputPadChanged.
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerSettings.table's signals from tunerInputsChanged.
    void tunerInputsChanged(bool, bool);
    void tunerNoteStatusUpdated(int, float);
    void tunerActiveChanged(bool);
    void tunerMutedChanged(bool);
    void updateTunerDisplay(bool);
    void tunerReferenceFrequencySet(int);
    // End of the lines cmgen.py writes from ConnectionManagerSettings.table's signals from tunerInputsChanged.
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerPresets.table's signals from presetLevelChanged.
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
    // End of the lines cmgen.py writes from ConnectionManagerPresets.table's signals from presetLevelChanged.
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerSettings.table's signals from allBluetoothDevicesUnpaired.
    void allBluetoothDevicesUnpaired();
    void bluetoothDeviceNameChanged(QString);
    void bluetoothEnabledChanged(bool);
    void bluetoothPairRequested(uint);
    // End of the lines cmgen.py writes from ConnectionManagerSettings.table's signals from allBluetoothDevicesUnpaired.
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerPresets.table's signals from tapTempoBpmChanged.
    void tapTempoBpmChanged(float);
    // End of the lines cmgen.py writes from ConnectionManagerPresets.table's signals from tapTempoBpmChanged.
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerDevice.table's signals from userIRListReceived.
    void userIRListReceived(vlx::UserIRList userIRList);
    void userIRAdded(std::string name);
    void userIRMoved(uint oldSlot, uint newSlot);
    void userIRRemoved(uint slot);
    void addUserIRFailed(std::string irName);
    void userIRLimitReached();
    void moveUserIRFailed();
    void removeUserIRFailed();
    // End of the lines cmgen.py writes from ConnectionManagerDevice.table's signals from userIRListReceived.
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerOutputs.table's signals from headphoneOutputStateChanged.
    void headphoneOutputStateChanged(bool, vlx::OutputType);
    void output1StateChanged(bool, vlx::OutputType);
    void output2StateChanged(bool, vlx::OutputType);
    // End of the lines cmgen.py writes from ConnectionManagerOutputs.table's signals from headphoneOutputStateChanged.
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerPresets.table's signals from allBlockPresetsReceived.
    void allBlockPresetsReceived(std::map<std::string, std::vector<vlx::BlockPresetData>> blockPresets);
    void blockPresetUpdated(QString velmarId, std::vector<vlx::BlockPresetData> blockPresets);
    void showOnlyFavoriteBlocksChanged(bool);
    // End of the lines cmgen.py writes from ConnectionManagerPresets.table's signals from allBlockPresetsReceived.
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerDevice.table's signals from isSdCardMountedReceived.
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
    // End of the lines cmgen.py writes from ConnectionManagerDevice.table's signals from isSdCardMountedReceived.
    void backupTransmitSuccess(std::string data);
    void backupFailed();
    void restoreStarted();
    void restoreSuccess();
    void restoreFailed();
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerSongs.table's signals from songsListReceived.
    void songsListReceived(vlx::SongList);
    void songAdded(QString);
    void songRemoved(uint);
    void songsChanged(vlx::SongChangedList);
    void songPresetListReceived(uint, vlx::SongPresetList);
    void songBpmReceived(uint, float);
    void songPresetAssigned(uint, uint, uint, vlx::SceneSlot, QString, QString, vlx::RgbColor, vlx::RgbColor);
    void songPresetsChanged(vlx::SongPresetChangedList);
    // End of the lines cmgen.py writes from ConnectionManagerSongs.table's signals from songsListReceived.
    void songPresetMoved(uint, uint, uint);
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerSongs.table's signals from songPresetSwapped.
    void songPresetSwapped(uint, uint, uint);
    // End of the lines cmgen.py writes from ConnectionManagerSongs.table's signals from songPresetSwapped.
    void loadNextSongReceived();
    void loadPrevSongReceived();
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerSongs.table's signals from setlistsReceived.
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
    // End of the lines cmgen.py writes from ConnectionManagerSongs.table's signals from setlistsReceived.
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerLooper.table's signals from looperDataChanged.
    void looperDataChanged(vlx::LooperInterface::LooperData);
    void bvsLooperPositionChanged(vlx::BVSLooperPosition);
    // End of the lines cmgen.py writes from ConnectionManagerLooper.table's signals from looperDataChanged.
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerScenes.table's signals from sceneCreated.
    void sceneCreated(vlx::SceneSlot sceneSlot, QString sceneName);
    void sceneDeleted(vlx::SceneSlot sceneSlot);
    void sceneLoaded(vlx::SceneSlot sceneSlot, QString sceneName);
    void sceneNameChanged(vlx::SceneSlot sceneSlot, QString sceneName);
    void nodeSceneEditChanged(NodeId nodeId, bool enabled);
    void sceneListResponse(std::vector<std::string> sceneList);
    void sceneMoved(vlx::SceneSlot oldSlot, vlx::SceneSlot newSlot);
    // End of the lines cmgen.py writes from ConnectionManagerScenes.table's signals from sceneCreated.
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerLooper.table's signals from dawModeClickChanged.
    void dawModeClickChanged(bool active);
    void dawModePreRollChanged(bool active);
    void dawModePunchInChanged(bool active);
    void dawModeLoopChanged(bool active);
    void dawModeReturnToZeroChanged(bool active);
    void dawModeStopChanged(bool active);
    void dawModePlayChanged(bool active);
    void dawModeRecordChanged(bool active);
    // End of the lines cmgen.py writes from ConnectionManagerLooper.table's signals from dawModeClickChanged.
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerDevice.table's signals from firmwareUpdateRequested.
    void firmwareUpdateRequested();
    // End of the lines cmgen.py writes from ConnectionManagerDevice.table's signals from firmwareUpdateRequested.
    // clang-format on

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
    friend class ConnectionManagerDevice;
    friend class ConnectionManagerLooper;
    friend class ConnectionManagerPresets;
    friend class ConnectionManagerScenes;
    friend class ConnectionManagerSettings;
    friend class ConnectionManagerSongs;
    // The tests raise the SDK facade's own notifications through it (a front panel connecting).
    friend struct ConnectionManagerTestAccess;
    struct SdkLink;

    // One bridge row: a subscription to `sdkSignal` whose callback posts the emission of
    // `qtSignal` with the notification's arguments, converted, for the connection `generation`.
    // Defined in ConnectionManagerPrivate.h, for the bridge and the area tables' units.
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
    // The tables' bridge rows, one step per area (ConnectionManager<Area>Table.inc).
    // clang-format off
    // cmgen.py writes the lines from here to the end mark from the tables' relays.
    void relayDeviceNotifications(std::uint64_t generation);
    void relayLooperNotifications(std::uint64_t generation);
    void relayOutputsNotifications(std::uint64_t generation);
    void relayPresetsNotifications(std::uint64_t generation);
    void relayScenesNotifications(std::uint64_t generation);
    void relaySettingsNotifications(std::uint64_t generation);
    void relaySongsNotifications(std::uint64_t generation);
    void relayDevicePanelNotifications(std::uint64_t generation);
    void relayTabledNotifications(std::uint64_t generation) { relayDeviceNotifications(generation); relayLooperNotifications(generation); relayOutputsNotifications(generation); relayPresetsNotifications(generation); relayScenesNotifications(generation); relaySettingsNotifications(generation); relaySongsNotifications(generation); }
    void relayTabledPanelNotifications(std::uint64_t generation) { relayDevicePanelNotifications(generation); }
    // End of the lines cmgen.py writes from the tables' relays.
    // clang-format on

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
    SceneList sceneList_;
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
    SignalChainOperationsAdapter signalChainAdapter_;
    NodesOperationsAdapter nodesAdapter_{&assignmentAdapter_};
    ParameterOperationsAdapter parameterAdapter_;
    PresetsLoadingAdapter presetsLoadingAdapter_;
    PresetFootswitchAssignmentsValidator footswitchAssignmentsValidator_;
};
