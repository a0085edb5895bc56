#include "SdkEvents/Whistleblower.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "SdkEvents/EventLine.h"
#include "dsp4-utility/Signal.h"
#include "source/Core/BrevikStomp.h"
#include "source/Core/ConnectionManager.h"

struct Whistleblower::Subscriptions {
    // Held for a whole connection-established slot and by the destructor while it detaches.
    // Lock order: this mutex, then a signal's own lock (connect, disconnect).
    std::mutex mutex;
    bool attached = true;                       // false once the destructor has run
    std::vector<vlx::ScopedConnection> core;    // the current core object's signals
    std::vector<vlx::ScopedConnection> manager; // the connection manager's; GUI thread only
};

namespace {

using vlx::eventline::Masked;

// Connects slots to one core object's signals and keeps their scoped connections.
class Subscriber {
public:
    explicit Subscriber(std::vector<vlx::ScopedConnection>& connections) : connections_(connections) {}

    // Every argument printed, in signal order. `name` is a literal: the slot holds nothing else.
    template <typename SignalType> void logAll(SignalType& signal, const char* name) {
        keep(signal.connect([name](const auto&... args) { logEvent(name, args...); }));
    }

    // Events whose arguments are left out, reduced or masked: the slot says what it prints.
    template <typename SignalType, typename Slot> void logWith(SignalType& signal, Slot slot) {
        keep(signal.connect(std::move(slot)));
    }

private:
    void keep(const vlx::Connection& connection) { connections_.emplace_back(connection); }

    std::vector<vlx::ScopedConnection>& connections_;
};

template <typename Interface>
using FailureTable = std::vector<std::pair<vlx::Signal<void()> Interface::*, std::string>>;

} // namespace

Whistleblower::Whistleblower(vlx::ConnectionManager& connectionManager)
    : connectionManager_(connectionManager), subscriptions_(std::make_shared<Subscriptions>()) {
    logEvent("__cdecl Whistleblower::Whistleblower(class vlx::ConnectionManager &)");

    auto& manager = subscriptions_->manager;
    // The slot holds the shared subscriptions rather than relying on the logger: an emission that
    // took its slot list before the destructor disconnected it may still call the slot, which
    // then finds the logger detached.
    manager.emplace_back(connectionManager_.deviceConnectionEstablished.connect(
        [this, subscriptions = subscriptions_](vlx::BrevikStomp* core) {
            const std::lock_guard<std::mutex> lock(subscriptions->mutex);
            if (!subscriptions->attached) {
                return;
            }
            try {
                onDeviceConnectionEstablished(core);
            } catch (...) {
                // A failed connect (out of memory) leaves this core partly traced; the SDK's
                // connect thread must not see the exception.
            }
        }));
    manager.emplace_back(connectionManager_.deviceConnectionFailed.connect([] { logEvent("DeviceConnectionFailed"); }));
    manager.emplace_back(
        connectionManager_.deviceCommunicationFailed.connect([] { logEvent("DeviceCommunicationFailed"); }));
    manager.emplace_back(connectionManager_.frontPanelConnectionEstablished.connect(
        [name = "FrontPanelConnectionEstablished"](vlx::FrontPanel*) { logEvent(name); }));
    manager.emplace_back(
        connectionManager_.frontPanelConnectionFailed.connect([] { logEvent("FrontPanelConnectionFailed"); }));
    manager.emplace_back(
        connectionManager_.frontPanelCommunicationFailed.connect([] { logEvent("FrontPanelCommunicationFailed"); }));
}

Whistleblower::~Whistleblower() {
    {
        // Waits for a connection-established slot in progress; any later one finds the logger
        // detached and returns without touching it.
        const std::lock_guard<std::mutex> lock(subscriptions_->mutex);
        subscriptions_->attached = false;
        subscriptions_->core.clear();
    }
    subscriptions_->manager.clear();
    logEvent("__cdecl Whistleblower::~Whistleblower(void)");
}

void Whistleblower::onDeviceConnectionEstablished(vlx::BrevikStomp* core) {
    core_ = core;
    logEvent("DeviceConnectionEstablished");
    // The earlier core object's slots: already gone with it after a disconnection, still
    // connected when the same core object is announced again. Either way one slot per signal.
    subscriptions_->core.clear();
    if (core_ == nullptr) {
        return;
    }
    subscribePresetEvents();
    subscribeSettingsEvents();
    subscribeWifiEvents();
    subscribeTunerEvents();
    subscribeMixerEvents();
    subscribeSongAndSetlistEvents();
    subscribeBackupEvents();
    subscribeUpdateEvents();
    subscribeFailureEvents();
    subscribeUserIREvents();
}

void Whistleblower::subscribePresetEvents() {
    auto& preset = core_->presetInterface;
    Subscriber on(subscriptions_->core);

    on.logAll(preset.presetLimitReached, "PresetLimitReached");
    // The bulky arguments are left out: the preset data, every model's block presets, the JSON.
    on.logWith(preset.currentPresetDataReceived,
               [name = "CurrentPresetDataReceived"](const std::string&) { logEvent(name); });
    on.logWith(preset.allBlockPresetsReceived,
               [name = "AllBlockPresetsReceived"](const vlx::PresetInterface::BlockPresetMap&) { logEvent(name); });
    on.logWith(preset.importPresetResponse,
               [name = "ImportPresetResponse"](const std::string&, vlx::PresetListType listType, unsigned int slot) {
                   logEvent(name, listType, slot);
               });
    on.logWith(preset.exportPresetResponse,
               [name = "ExportPresetResponse"](const std::string&, vlx::PresetListType listType, unsigned int slot) {
                   logEvent(name, listType, slot);
               });

    on.logAll(preset.fxLoop1EnableChanged, "FxLoop1EnableChanged");
    on.logAll(preset.fxLoop2EnableChanged, "FxLoop2EnableChanged");
    on.logAll(preset.fxLoop1BypassChanged, "FxLoop1BypassChanged");
    on.logAll(preset.fxLoop2BypassChanged, "FxLoop2BypassChanged");
    on.logAll(preset.presetSpilloverChanged, "PresetSpilloverChanged");
    on.logAll(preset.ampControl1Changed, "AmpControl1Changed");
    on.logAll(preset.ampControl2Changed, "AmpControl2Changed");
    on.logAll(preset.fxLoop1SceneEditSet, "fxLoop1SceneEditSet");
    on.logAll(preset.fxLoop2SceneEditSet, "fxLoop2SceneEditSet");
    on.logAll(preset.presetLevelChanged, "PresetLevelChanged");
    on.logAll(preset.cloudPresetRemoved, "CloudPresetRemoved");
    on.logAll(preset.onLoadMidiMsgAssignmentRemoved, "onLoadMidiMsgAssignmentRemoved");
    on.logAll(preset.presetMoved, "PresetMoved");
    on.logAll(preset.favoritePresetMoved, "FavoritePresetMoved");
    on.logAll(preset.favoritePresetRemoved, "FavoritePresetRemoved");
    on.logAll(preset.favoritePresetAdded, "FavoritePresetAdded");
    on.logAll(preset.cloudPresetAdded, "CloudPresetAdded");
    on.logAll(preset.userPresetListUpdate, "UserPresetListUpdate");
    on.logAll(preset.factoryPresetListUpdate, "FactoryPresetListUpdate");
    on.logAll(preset.cloudPresetListUpdate, "CloudPresetListUpdate");
    on.logAll(preset.favoritePresetListUpdate, "FavoritePresetListUpdate");
    on.logAll(preset.favoriteListEntriesChanged, "FavoriteListEntriesChanged");
    on.logAll(preset.presetListEntriesChanged, "PresetListEntriesChanged");
    on.logAll(preset.currentPresetInfoChanged, "CurrentPresetInfoChanged");
    on.logAll(preset.presetLoaded, "PresetLoaded");
    on.logAll(preset.productProfileReceived, "ProductProfileReceived");
    on.logAll(preset.signalChainUpdated, "SignalChainUpdated");
    on.logAll(preset.nodeRemoved, "NodeRemoved");
    on.logAll(preset.nodeJsonResponse, "NodeJsonResponse");
    on.logAll(preset.undoReplaceNodeResponse, "UndoReplaceNodeResponse");
    on.logAll(preset.nodeInserted, "NodeInserted");
    on.logAll(preset.nodeReplaced, "NodeReplaced");
    on.logAll(preset.nodeMoved, "NodeMoved");
    on.logAll(preset.parameterChanged, "ParameterChanged");
    on.logAll(preset.nodeSceneEditSet, "nodeSceneEditSet");
    on.logAll(preset.sceneDeleted, "sceneDeleted");
    on.logAll(preset.sceneLoaded, "sceneLoaded");
    on.logAll(preset.sceneCreated, "sceneCreated");
    on.logAll(preset.sceneNameChanged, "sceneNameChanged");
    on.logAll(preset.sceneListResponse, "sceneListResponse");
    on.logAll(preset.blockPresetUpdated, "BlockPresetUpdated");
    on.logAll(preset.onLoadDefaultChanged, "onLoadDefaultChanged");
    on.logAll(preset.onLoadMidiMsgAssignmentsUpdated, "onLoadMidiMsgAssignmentsUpdated");
    on.logAll(preset.onLoadMidiMsgAssignmentAdded, "onLoadMidiMsgAssignmentAdded");
    on.logAll(preset.onLoadMidiMsgAssignmentChanged, "onLoadMidiMsgAssignmentChanged");
    on.logAll(preset.expPedalAssignmentsUpdated, "ExpPedalAssignmentsUpdated");
    on.logAll(preset.expPedalAssignmentAdded, "ExpPedalAssignmentAdded");
    on.logAll(preset.expPedalAssignmentChanged, "ExpPedalAssignmentChanged");
    on.logAll(preset.expPedalAssignmentRemoved, "ExpPedalAssignmentRemoved");
    on.logAll(preset.footswitchAssignmentsChanged, "FootswitchAssignmentsChanged");
    on.logAll(preset.footswitchAssignmentChanged, "FootswitchAssignmentChanged");
    on.logAll(preset.footswitchAssignmentCleared, "FootswitchAssignmentCleared");
    on.logAll(preset.output1StateChanged, "Output1StateChanged");
    on.logAll(preset.output2StateChanged, "Output2StateChanged");
    on.logAll(preset.headphoneOutputStateChanged, "HeadphoneOutputStateChanged");
    on.logAll(preset.presetFootswitchColorActiveChanged, "PresetFootswitchColorActiveChanged");
    on.logAll(preset.presetFootswitchColorInactiveChanged, "PresetFootswitchColorInactiveChanged");

    on.logAll(core_->settingsInterface.showFavoriteBlockPresetsChanged, "ShowFavoriteBlockPresetsChanged");
}

void Whistleblower::subscribeSettingsEvents() {
    auto& settings = core_->settingsInterface;
    Subscriber on(subscriptions_->core);

    // The seventeen channel names are left out; the pairing PIN is a secret and never printed.
    on.logWith(settings.allMidiChannelNamesChanged,
               [name = "AllMidiChannelNamesChanged"](const vlx::GlobalSettings::MidiChannelNames&) { logEvent(name); });
    on.logWith(settings.bluetoothPairRequested,
               [name = "BluetoothPairRequested"](unsigned int) { logEvent(name, Masked{}); });

    on.logAll(settings.retainGlobalEqChanged, "RetainGlobalEqChanged");
    on.logAll(settings.displayBrightnessAutoChanged, "DisplayBrightnessAutoChanged");
    on.logAll(settings.wrapAroundSignalChainChanged, "WrapAroundSignalChainChanged");
    on.logAll(settings.swipeToLoadPresetMobileChanged, "SwipeToLoadPresetMobileChanged");
    on.logAll(settings.swipeToLoadPresetHardwareChanged, "SwipeToLoadPresetHardwareChanged");
    on.logAll(settings.closeTunerOnPresetLoadChanged, "CloseTunerOnPresetLoadChanged");
    on.logAll(settings.instrumentInputPadActiveChanged, "InstrumentInputPadActiveChanged");
    on.logAll(settings.plus45PhantomPowerChanged, "Plus45PhantomPowerChanged");
    on.logAll(settings.reampModeActiveChanged, "ReampModeActiveChanged");
    on.logAll(settings.bluetoothEnabledChanged, "BluetoothEnabledChanged");
    on.logAll(settings.bluetoothUnpairAllDevicesReceived, "BluetoothUnpairAllDevicesReceived");
    on.logAll(settings.displayBrightnessLevelChanged, "DisplayBrightnessLevelChanged");
    on.logAll(settings.currentBPMRequestReceived, "CurrentBPMRequestReceived");
    on.logAll(settings.tapTempoBpmChanged, "TapTempoBpmChanged");
    on.logAll(settings.lineInputGainChanged, "LineInputGainChanged");
    on.logAll(settings.micInputGainChanged, "MicInputGainChanged");
    on.logAll(settings.systemFirmwareVersionReceived, "SystemFirmwareVersionReceived");
    on.logAll(settings.bluetoothDeviceNameChanged, "BluetoothDeviceNameChanged");
    on.logAll(settings.midiChannelNameChanged, "MidiChannelNameChanged");
    on.logAll(settings.isSdCardMountedReceived, "isSdCardMountedReceived");
    on.logAll(settings.ampControl1PolarityChanged, "AmpControl1PolarityChanged");
    on.logAll(settings.ampControl2PolarityChanged, "AmpControl2PolarityChanged");
    on.logAll(settings.defaultFootswitchColorActiveChanged, "DefaultFootswitchColorActiveChanged");
    on.logAll(settings.defaultFootswitchColorInactiveChanged, "DefaultFootswitchColorInactiveChanged");
    on.logAll(settings.defaultPresetFootswitchColorChanged, "DefaultPresetFootswitchColorChanged");
    on.logAll(settings.defaultPresetFootswitchColorInactiveChanged, "DefaultPresetFootswitchColorInactiveChanged");
    on.logAll(settings.effectsFootswitchModeLayoutChanged, "EffectsFootswitchModeLayoutChanged");
    on.logAll(settings.expression1PolarityChanged, "Expression1PolarityChanged");
    on.logAll(settings.expression2PolarityChanged, "Expression2PolarityChanged");
    on.logAll(settings.expressionGlobalVolumeChanged, "ExpressionGlobalVolumeChanged");
    on.logAll(settings.expressionToeSwitchChanged, "ExpressionToeSwitchChanged");
    on.logAll(settings.loop3LevelChanged, "Loop3LevelChanged");
    on.logAll(settings.loop4LevelChanged, "Loop4LevelChanged");
    on.logAll(settings.looperPositionChanged, "LooperPositionChanged");
    on.logAll(settings.midiSendClockChanged, "MidiSendClockChanged");
    on.logAll(settings.midiReceivePresetChangeChanged, "MidiReceivePresetChangeChanged");
    on.logAll(settings.midiSendPresetChangeChanged, "MidiSendPresetChangeChanged");
    on.logAll(settings.midiReceiveControlChangeChanged, "MidiReceiveControlChangeChanged");
    on.logAll(settings.midiOutThruMergeChanged, "MidiOutThruMergeChanged");
    on.logAll(settings.midiReceiveChannelChanged, "MidiReceiveChannelChanged");
    on.logAll(settings.midiReceiveClockChanged, "MidiReceiveClockChanged");
    on.logAll(settings.modeLayoutChanged, "ModeLayoutChanged");
    on.logAll(settings.outputs1Changed, "Outputs1Changed");
    on.logAll(settings.outputs1LevelChanged, "Outputs1LevelChanged");
    on.logAll(settings.outputs2Changed, "Outputs2Changed");
    on.logAll(settings.outputs2LevelChanged, "Outputs2LevelChanged");
    on.logAll(settings.presetFootswitchModeLayoutChanged, "PresetFootswitchModeLayoutChanged");
    on.logAll(settings.sampleRateChanged, "SampleRateChanged");
    on.logAll(settings.sceneChangeBehaviorChanged, "SceneChangeBehaviorChanged");
    on.logAll(settings.songsFootswitchModeLayoutChanged, "SongsFootswitchModeLayoutChanged");
    on.logAll(settings.songsLabelDisplayChanged, "SongsLabelDisplayChanged");
    on.logAll(settings.tapLedChanged, "TapLedChanged");
    on.logAll(settings.tapTempoModeChanged, "TapTempoModeChanged");
    on.logAll(settings.tunerDisplayChanged, "TunerDisplayChanged");

    // The looper's own position shares its event name with the global setting; the argument's
    // qualified name tells the two lines apart.
    auto& looper = core_->looperInterface;
    on.logAll(looper.looperDataChanged, "LooperDataChanged");
    on.logAll(looper.bvsLooperPositionChanged, "LooperPositionChanged");
}

void Whistleblower::subscribeWifiEvents() {
    auto& wifi = core_->wifiInterface;
    Subscriber on(subscriptions_->core);
    on.logAll(wifi.wifiStatusChanged, "WifiStatusChanged");
    on.logAll(wifi.wifiNetworkForgotten, "NetworkForgotten");
    on.logAll(wifi.wifiNetworkListReceived, "NetworkListReceived");
}

void Whistleblower::subscribeTunerEvents() {
    auto& tuner = core_->tunerInterface;
    Subscriber on(subscriptions_->core);
    on.logAll(tuner.tunerInputsChanged, "TunerInputsChanged [Line, Mic]");
    on.logAll(tuner.tunerActiveChanged, "TunerIsActiveChanged");
    on.logAll(tuner.tunerMutedChanged, "TunerIsMutedChanged");
    on.logWith(tuner.updateTunerDisplay, [name = "UpdateTunerDisplay"](bool) { logEvent(name); });
}

void Whistleblower::subscribeMixerEvents() {
    auto& mixer = core_->mixerInterface;
    Subscriber on(subscriptions_->core);
    on.logAll(mixer.channelDisplayStateChanged, "ChannelDisplayStateChanged");
    on.logAll(mixer.reAmpModeChanged, "ReAmpModeChanged");
    on.logAll(mixer.masterVolumeLevelChanged, "MasterVolumeLevelChanged");
    on.logAll(mixer.globalEqDisplayInfoChanged, "GlobalEqDisplayInfoChanged");
    on.logAll(mixer.globalUserEqSet, "GlobalUserEqSet");
    on.logAll(mixer.globalUserEqSaved, "GlobalUserEqSaved");
}

void Whistleblower::subscribeSongAndSetlistEvents() {
    auto& songs = core_->songsInterface;
    auto& setlists = core_->setlistsInterface;
    Subscriber on(subscriptions_->core);

    on.logAll(songs.songAdded, "SongAdded");
    on.logAll(songs.songRemoved, "SongRemoved");
    on.logAll(songs.songMoved, "SongMoved");
    on.logAll(songs.songPresetMoved, "SongPresetMoved");
    on.logAll(songs.songPresetSwapped, "SongPresetSwapped");
    on.logAll(songs.songBpmReceived, "SongBpmReceived");
    on.logAll(songs.songPresetAssigned, "SongPresetAssigned");
    on.logAll(songs.songListReceived, "SongListReceived");
    on.logAll(songs.songChanged, "SongChanged");
    on.logAll(songs.songPresetListReceived, "SongPresetListReceived");
    on.logAll(songs.songPresetChanged, "SongPresetChanged");

    on.logAll(setlists.setlistAdded, "SetlistAdded");
    on.logAll(setlists.setlistRemoved, "SetlistRemoved");
    on.logAll(setlists.setlistMoved, "SetlistMoved");
    on.logAll(setlists.setlistSongAdded, "SetlistSongAdded");
    on.logAll(setlists.setlistSongMoved, "SetlistSongMoved");
    on.logAll(setlists.setlistListReceived, "SetlistListReceived");
    on.logAll(setlists.setlistChanged, "SetlistChanged");
    on.logAll(setlists.setlistSongListReceived, "SetlistSongListReceived");
    on.logAll(setlists.setlistSongChanged, "SetlistSongChanged");
    on.logAll(setlists.setlistSongRemoved, "SetlistSongRemoved");
}

void Whistleblower::subscribeBackupEvents() {
    auto& backup = core_->backupInterface;
    Subscriber on(subscriptions_->core);

    on.logAll(backup.backupStarted, "BackupStarted");
    on.logAll(backup.backupTransmitComplete, "BackupTransmitComplete");
    on.logAll(backup.backupSuccess, "BackupSuccess");
    on.logAll(backup.restoreStarted, "RestoreStarted");
    on.logAll(backup.restoreTransmitComplete, "RestoreTransmitComplete");
    on.logAll(backup.restoreSuccess, "RestoreSuccess");
    on.logAll(backup.restartNeeded, "RestartNeeded");
    on.logAll(backup.backupTransmitProgress, "BackupTransmitProgress");
    on.logAll(backup.restoreTransmitProgress, "RestoreTransmitProgress");
    // The backup data and the SD card's file list are reduced to their sizes.
    on.logWith(backup.backupTransmitSuccess, [name = "BackupTransmitSuccess"](const std::string& data) {
        logEvent(name, static_cast<std::uint64_t>(data.size()));
    });
    on.logWith(backup.restoreFilesOnSdCardReceived,
               [name = "RestoreFilesOnSdCardReceived"](const std::vector<vlx::BackupFileListEntry>& files) {
                   logEvent(name, static_cast<std::uint64_t>(files.size()));
               });
}

void Whistleblower::subscribeUpdateEvents() {
    Subscriber on(subscriptions_->core);
    on.logAll(core_->updateInterface.firmwareUpdateRequested, "FirmwareUpdateRequested");
}

void Whistleblower::subscribeUserIREvents() {
    auto& userIR = core_->userIRInterface;
    Subscriber on(subscriptions_->core);
    on.logAll(userIR.userIRListReceived, "UserIRListReceived");
    on.logAll(userIR.userIRAdded, "UserIRAdded");
    on.logAll(userIR.addUserIRFailed, "AddUserIRFailed");
    on.logAll(userIR.userIRMoved, "UserIRMoved");
    on.logAll(userIR.userIRRemoved, "UserIRRemoved");
    on.logAll(userIR.userIRLimitReached, "UserIRLimitReached");
    on.logAll(userIR.moveUserIRFailed, "MoveUserIRFailed");
    on.logAll(userIR.removeUserIRFailed, "RemoveUserIRFailed");
}

template <typename Interface, typename Table>
void Whistleblower::connectFailureSignals(Interface& interface, const Table& table) {
    Subscriber on(subscriptions_->core);
    for (const auto& [failure, name] : table) {
        on.logWith(interface.*failure, [name = name] { logEvent(name); });
    }
}

void Whistleblower::subscribeFailureEvents() {
    using vlx::BackupInterface;
    using vlx::MixerInterface;
    using vlx::PresetInterface;
    using vlx::SetlistsInterface;
    using vlx::SettingsInterface;
    using vlx::SongsInterface;
    using vlx::WifiInterface;

    const FailureTable<MixerInterface> mixer = {
        {&MixerInterface::clearMutesFailed, "clearMutesFailed"},
        {&MixerInterface::clearSolosFailed, "clearSolosFailed"},
        {&MixerInterface::resetChannelClippingFailed, "resetChannelClippingFailed"},
        {&MixerInterface::setChannelFaderLevelFailed, "setChannelFaderLevelFailed"},
        {&MixerInterface::setChannelGlobalEqStateFailed, "setChannelGlobalEqStateFailed"},
        {&MixerInterface::setChannelMonoMixdownFailed, "setChannelMonoMixdownFailed"},
        {&MixerInterface::setChannelMuteStateFailed, "setChannelMuteStateFailed"},
        {&MixerInterface::setChannelSoloStateFailed, "setChannelSoloStateFailed"},
        {&MixerInterface::setChannelSourceStateFailed, "setChannelSourceStateFailed"},
        {&MixerInterface::setGlobalEqBandLevelFailed, "setGlobalEqBandLevelFailed"},
        {&MixerInterface::setGlobalEqOverallGainFailed, "setGlobalEqOverallGainFailed"},
        {&MixerInterface::setReampModeFailed, "setReampModeFailed"},
        {&MixerInterface::setChannelPreEnabledFailed, "setChannelPreEnabledFailed"},
    };
    const FailureTable<PresetInterface> preset = {
        {&PresetInterface::addCloudPresetFailed, "addCloudPresetFailed"},
        {&PresetInterface::addFavoritePresetFailed, "addFavoritePresetFailed"},
        {&PresetInterface::changeParameterFailed, "changeParameterFailed"},
        {&PresetInterface::clearUserPresetFailed, "clearUserPresetFailed"},
        {&PresetInterface::insertNodeFailed, "insertNodeFailed"},
        {&PresetInterface::loadPresetFailed, "loadPresetFailed"},
        {&PresetInterface::moveFavoritePresetFailed, "moveFavoritePresetFailed"},
        {&PresetInterface::moveNodeFailed, "moveNodeFailed"},
        {&PresetInterface::moveUserPresetFailed, "moveUserPresetFailed"},
        {&PresetInterface::removeCloudPresetFailed, "removeCloudPresetFailed"},
        {&PresetInterface::removeFavoritePresetFailed, "removeFavoritePresetFailed"},
        {&PresetInterface::removeNodeFailed, "removeNodeFailed"},
        {&PresetInterface::renameCurrentPresetFailed, "renameCurrentPresetFailed"},
        {&PresetInterface::replaceNodeFailed, "replaceNodeFailed"},
        {&PresetInterface::saveCurrentPresetFailed, "saveCurrentPresetFailed"},
        {&PresetInterface::switchTemplateFailed, "switchTemplateFailed"},
        {&PresetInterface::addOnLoadMidiMsgAssignmentFailed, "addOnLoadMidiMsgAssignmentFailed"},
        {&PresetInterface::changeOnLoadMidiMsgAssignmentFailed, "changeOnLoadMidiMsgAssignmentFailed"},
        {&PresetInterface::removeOnLoadMidiMsgAssignmentFailed, "removeOnLoadMidiMsgAssignmentFailed"},
        {&PresetInterface::importPresetFailed, "ImportPresetFailed"},
    };
    const FailureTable<SettingsInterface> settings = {
        {&SettingsInterface::setRetainGlobalEqFailed, "setRetainGlobalEqFailed"},
        {&SettingsInterface::setDisplayBrightnessAutoFailed, "setDisplayBrightnessAutoFailed"},
        {&SettingsInterface::setDisplayBrightnessLevelFailed, "setDisplayBrightnessLevelFailed"},
        {&SettingsInterface::setLooperPositionFailed, "setLooperPositionFailed"},
        {&SettingsInterface::setInstrumentInputPadActiveFailed, "setInstrumentInputPadActiveFailed"},
        {&SettingsInterface::setMicInputGainFailed, "setMicInputGainFailed"},
        {&SettingsInterface::setLineInputGainFailed, "setLineInputGainFailed"},
        {&SettingsInterface::setPlus45PhantomPowerFailed, "setPlus45PhantomPowerFailed"},
        {&SettingsInterface::setLoop3LevelFailed, "setLoop3LevelFailed"},
        {&SettingsInterface::setLoop4LevelFailed, "setLoop4LevelFailed"},
        {&SettingsInterface::setOutputs1LevelFailed, "setOutputs1LevelFailed"},
        {&SettingsInterface::setOutputs1Failed, "setOutputs1Failed"},
        {&SettingsInterface::setOutputs2LevelFailed, "setOutputs2LevelFailed"},
        {&SettingsInterface::setOutputs2Failed, "setOutputs2Failed"},
        {&SettingsInterface::setExpressionGlobalVolumeFailed, "setExpressionGlobalVolumeFailed"},
        {&SettingsInterface::setExpression1PolarityFailed, "setExpression1PolarityFailed"},
        {&SettingsInterface::setExpression2PolarityFailed, "setExpression2PolarityFailed"},
        {&SettingsInterface::setExpressionToeSwitchFailed, "setExpressionToeSwitchFailed"},
        {&SettingsInterface::setAmpControl1PolarityFailed, "setAmpControl1PolarityFailed"},
        {&SettingsInterface::setAmpControl2PolarityFailed, "setAmpControl2PolarityFailed"},
        {&SettingsInterface::setReampModeActiveFailed, "setReampModeActiveFailed"},
        {&SettingsInterface::setSampleRateFailed, "setSampleRateFailed"},
        {&SettingsInterface::setMidiOutThruMergeFailed, "setMidiOutThruMergeFailed"},
        {&SettingsInterface::setMidiReceiveChannelFailed, "setMidiReceiveChannelFailed"},
        {&SettingsInterface::setMidiSendClockFailed, "setMidiSendClockFailed"},
        {&SettingsInterface::setMidiReceiveClockFailed, "setMidiReceiveClockFailed"},
        {&SettingsInterface::setMidiSendPresetControlChangeFailed, "setMidiSendPresetControlChangeFailed"},
        {&SettingsInterface::setMidiReceivePresetChangeFailed, "setMidiReceivePresetChangeFailed"},
        {&SettingsInterface::setMidiReceiveControlChangeFailed, "setMidiReceiveControlChangeFailed"},
        {&SettingsInterface::setMidiChannelNameFailed, "setMidiChannelNameFailed"},
        {&SettingsInterface::setPresetFootswitchModeLayoutFailed, "setPresetFootswitchModeLayoutFailed"},
        {&SettingsInterface::setSongsFootswitchModeLayoutAutoFailed, "setSongsFootswitchModeLayoutAutoFailed"},
        {&SettingsInterface::setSongsLabelDisplayFailed, "setSongsLabelDisplayFailed"},
        {&SettingsInterface::setEffectsFootswitchModeLayoutFailed, "setEffectsFootswitchModeLayoutFailed"},
        {&SettingsInterface::setTapTempoModeFailed, "setTapTempoModeFailed"},
        {&SettingsInterface::setTapLedFailed, "setTapLedFailed"},
        {&SettingsInterface::setSceneBehaviorFailed, "setSceneBehaviorFailed"},
        {&SettingsInterface::setCloseTunerOnPresetLoadFailed, "setCloseTunerOnPresetLoadFailed"},
        {&SettingsInterface::setBluetoothEnabledFailed, "setBluetoothEnabledFailed"},
        {&SettingsInterface::setBluetoothDeviceNameFailed, "setBluetoothDeviceNameFailed"},
        {&SettingsInterface::bluetoothUnpairAllDevicesFailed, "bluetoothUnpairAllDevicesFailed"},
        {&SettingsInterface::currentBPMRequestFailed, "currentBPMRequestFailed"},
        {&SettingsInterface::setTapTempoBpmFailed, "setTapTempoBpmFailed"},
        {&SettingsInterface::setFootswitchLedsFailed, "setFootswitchLedsFailed"},
        {&SettingsInterface::setMidiMappingFailed, "setMidiMappingFailed"},
        {&SettingsInterface::setWifiEnabledFailed, "setWifiEnabledFailed"},
    };
    const FailureTable<WifiInterface> wifi = {
        {&WifiInterface::enableWifiFailed, "enableWifiFailed"},
        {&WifiInterface::disableWifiFailed, "disableWifiFailed"},
        {&WifiInterface::connectToNetworkFailed, "connectToNetworkFailed"},
        {&WifiInterface::connectToNetworkFailedInvalidKey, "connectToNetworkFailedInvalidKey"},
        {&WifiInterface::disconnectFromNetworkFailed, "disconnectFromNetworkFailed"},
        {&WifiInterface::forgetNetworkFailed, "forgetNetworkFailed"},
    };
    const FailureTable<BackupInterface> backup = {
        {&BackupInterface::backupFailed, "backupFailed"},
        {&BackupInterface::restoreFailed, "restoreFailed"},
    };
    const FailureTable<SongsInterface> songs = {
        {&SongsInterface::addSongFailed, "addSongFailed"},
        {&SongsInterface::moveSongFailed, "moveSongFailed"},
        {&SongsInterface::removeSongFailed, "removeSongFailed"},
        {&SongsInterface::renameSongFailed, "renameSongFailed"},
        {&SongsInterface::swapSongPresetFailed, "swapSongPresetFailed"},
        {&SongsInterface::clearSongPresetFailed, "clearSongPresetFailed"},
        {&SongsInterface::assignSongPresetFailed, "assignSongPresetFailed"},
        {&SongsInterface::setSongNotesFailed, "setSongNotesFailed"},
        {&SongsInterface::setSongBpmFailed, "setSongBpmFailed"},
        {&SongsInterface::setSongBpmActiveFailed, "setSongBpmActiveFailed"},
    };
    const FailureTable<SetlistsInterface> setlists = {
        {&SetlistsInterface::addSetlistFailed, "addSetlistFailed"},
        {&SetlistsInterface::moveSetlistFailed, "moveSetlistFailed"},
        {&SetlistsInterface::removeSetlistFailed, "removeSetlistFailed"},
        {&SetlistsInterface::renameSetlistFailed, "renameSetlistFailed"},
        {&SetlistsInterface::addSetlistSongFailed, "addSetlistSongFailed"},
        {&SetlistsInterface::moveSetlistSongFailed, "moveSetlistSongFailed"},
        {&SetlistsInterface::removeSetlistSongFailed, "removeSetlistSongFailed"},
    };

    connectFailureSignals(core_->mixerInterface, mixer);
    connectFailureSignals(core_->presetInterface, preset);
    connectFailureSignals(core_->settingsInterface, settings);
    connectFailureSignals(core_->wifiInterface, wifi);
    connectFailureSignals(core_->backupInterface, backup);
    connectFailureSignals(core_->songsInterface, songs);
    connectFailureSignals(core_->setlistsInterface, setlists);
}
