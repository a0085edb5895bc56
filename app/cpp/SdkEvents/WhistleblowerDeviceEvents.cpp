// The event logger's subscriptions to the notifications of the Wi-Fi, tuner, mixer, songs,
// setlists, backup, update and user IR areas, and to every area's failure signals
// (WhistleblowerPrivate.h).

#include "SdkEvents/WhistleblowerPrivate.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "SdkEvents/EventLine.h"
#include "dsp4-utility/Signal.h"
#include "source/Core/BrevikStomp.h"

namespace {

// Connects one logging slot to each listed signal of the core object. Signals connected by name go
// through a Subscriber. Failure signals without arguments go through tables of member pointers
// that connectFailureSignals walks. The subscribe methods read core_, which
// onDeviceConnectionEstablished sets and checks for null before it calls them, and add their
// connections to subscriptions_->core, which it has just cleared. Running one again without that
// clear would leave two slots on each of its signals and log each emission twice. FailureTable
// accepts only Signal<void()> members, so a signal that carries arguments cannot be entered.
template <typename Interface>
using FailureTable = std::vector<std::pair<vlx::Signal<void()> Interface::*, std::string>>;

} // namespace

// Relies on core_ being non-null, which the caller checks first, and on the subscriptions' lock
// that the caller holds. The same holds for the other subscribe methods.
void Whistleblower::subscribeWifiEvents() {
    auto& wifi = core_->wifiInterface;
    // The Subscriber holds only a reference to the vector, so its end at the closing brace
    // disconnects nothing. The slots stay connected until subscriptions_->core is cleared or
    // destroyed.
    Subscriber on(subscriptions_->core);
    // logAll takes the arguments from the signal's own signature, so no parameter list is repeated
    // here. If the signal gains a parameter, the line gains it too, and logEvent must then be able
    // to print that type.
    on.logAll(wifi.wifiStatusChanged, "WifiStatusChanged");
    on.logAll(wifi.wifiNetworkForgotten, "NetworkForgotten");
    on.logAll(wifi.wifiNetworkListReceived, "NetworkListReceived");
}

void Whistleblower::subscribeTunerEvents() {
    auto& tuner = core_->tunerInterface;
    Subscriber on(subscriptions_->core);
    // The bracketed part is plain text in the event name. It comes from this literal and not from
    // the arguments, so it has to be edited by hand if the signal's arguments change.
    on.logAll(tuner.tunerInputsChanged, "TunerInputsChanged [Line, Mic]");
    on.logAll(tuner.tunerActiveChanged, "TunerIsActiveChanged");
    on.logAll(tuner.tunerMutedChanged, "TunerIsMutedChanged");
    // Uses logWith because logAll would print the flag. The slot takes the bool to match the
    // signal and drops it, so true and false give the same line.
    on.logWith(tuner.updateTunerDisplay, [name = "UpdateTunerDisplay"](bool) { logEvent(name); });
}

void Whistleblower::subscribeMixerEvents() {
    auto& mixer = core_->mixerInterface;
    Subscriber on(subscriptions_->core);
    on.logAll(mixer.channelDisplayStateChanged, "ChannelDisplayStateChanged");
    // This signal and the settings interface's reampModeActiveChanged are separate, and each has
    // its own slot. The log names differ as well: ReAmpModeChanged here, ReampModeActiveChanged
    // there.
    on.logAll(mixer.reAmpModeChanged, "ReAmpModeChanged");
    on.logAll(mixer.masterVolumeLevelChanged, "MasterVolumeLevelChanged");
    on.logAll(mixer.globalEqDisplayInfoChanged, "GlobalEqDisplayInfoChanged");
    on.logAll(mixer.globalUserEqSet, "GlobalUserEqSet");
    on.logAll(mixer.globalUserEqSaved, "GlobalUserEqSaved");
}

// Both interfaces share one Subscriber, since it is tied to the connection list and not to an
// interface. Their connections are therefore dropped together with the rest of the core object's.
void Whistleblower::subscribeSongAndSetlistEvents() {
    auto& songs = core_->songsInterface;
    auto& setlists = core_->setlistsInterface;
    Subscriber on(subscriptions_->core);

    on.logAll(songs.songAdded, "SongAdded");
    // A plain text search for SongRemoved also finds SetlistSongRemoved, which comes from the
    // setlists interface. The same goes for SongAdded, SongMoved, SongChanged and
    // SongListReceived.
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

// Covers starts, progress and completion for backup and restore. The two failure signals,
// backupFailed and restoreFailed, are connected in subscribeFailureEvents, so a sequence that
// fails ends in the log with a name from that table.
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
    // Nothing here thins out progress: each emission writes its own line, so a transfer that
    // reports progress 20 times adds 20 lines.
    on.logAll(backup.backupTransmitProgress, "BackupTransmitProgress");
    on.logAll(backup.restoreTransmitProgress, "RestoreTransmitProgress");
    // The backup data and the SD card's file list are reduced to their sizes.
    on.logWith(backup.backupTransmitSuccess, [name = "BackupTransmitSuccess"](const std::string& data) {
        // The cast gives logEvent one fixed type on all platforms, as std::size_t and
        // std::uint64_t can be different types of the same width. For data of 4096 bytes the value
        // passed is 4096. Empty data still gives a line, with 0.
        logEvent(name, static_cast<std::uint64_t>(data.size()));
    });
    on.logWith(backup.restoreFilesOnSdCardReceived,
               [name = "RestoreFilesOnSdCardReceived"](const std::vector<vlx::BackupFileListEntry>& files) {
                   // Only the number of entries is passed on, so a list of three files logs 3 and
                   // none of the entries' contents. An empty list logs 0, which keeps the reply
                   // visible in the log.
                   logEvent(name, static_cast<std::uint64_t>(files.size()));
               });
}

// Has a single signal to connect, so the interface is reached directly through core_ without a
// local reference.
void Whistleblower::subscribeUpdateEvents() {
    Subscriber on(subscriptions_->core);
    on.logAll(core_->updateInterface.firmwareUpdateRequested, "FirmwareUpdateRequested");
}

void Whistleblower::subscribeUserIREvents() {
    auto& userIR = core_->userIRInterface;
    Subscriber on(subscriptions_->core);
    on.logAll(userIR.userIRListReceived, "UserIRListReceived");
    on.logAll(userIR.userIRAdded, "UserIRAdded");
    // The three failures in this method are connected here by name and are absent from the tables
    // in subscribeFailureEvents. Entering them there as well would log each one twice. logAll fits
    // a signal with or without arguments, whereas the tables accept only signals without any.
    on.logAll(userIR.addUserIRFailed, "AddUserIRFailed");
    on.logAll(userIR.userIRMoved, "UserIRMoved");
    on.logAll(userIR.userIRRemoved, "UserIRRemoved");
    on.logAll(userIR.userIRLimitReached, "UserIRLimitReached");
    on.logAll(userIR.moveUserIRFailed, "MoveUserIRFailed");
    on.logAll(userIR.removeUserIRFailed, "RemoveUserIRFailed");
}

// Walks the table and applies each member pointer to the given object, which turns an entry into a
// real signal of this core object. The template is defined in this unit, so its calls belong here
// too: a call from another unit would have no definition to instantiate. An empty table connects
// nothing.
template <typename Interface, typename Table>
void Whistleblower::connectFailureSignals(Interface& interface, const Table& table) {
    Subscriber on(subscriptions_->core);
    for (const auto& [failure, name] : table) {
        // The init capture copies the string into the slot. The binding itself refers to an
        // element of the caller's table, which is destroyed when subscribeFailureEvents returns,
        // while the slot lives on with the connection. Capturing by reference would leave the slot
        // reading a dead string at the first failure.
        on.logWith(interface.*failure, [name = name] { logEvent(name); });
    }
}

// Builds one table for each interface and then connects them all. Adding a failure signal takes
// one table entry, and a signal of an interface without a table also needs a new table and a call
// at the end.
void Whistleblower::subscribeFailureEvents() {
    using vlx::BackupInterface;
    using vlx::MixerInterface;
    using vlx::PresetInterface;
    using vlx::SetlistsInterface;
    using vlx::SettingsInterface;
    using vlx::SongsInterface;
    using vlx::WifiInterface;

    // The entries name members of the class, not of an object, so the table can be built without
    // touching core_. The text is independent of the pointer: the compiler checks that the member
    // exists but not that the name beside it matches.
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
    // The logged names follow the members' own spelling with a lower-case first letter, except
    // ImportPresetFailed, which matters to a case-sensitive search of the log.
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
    // By far the longest table, with 46 of the 104 entries. Its setWifiEnabledFailed is a signal
    // of the settings interface and is separate from enableWifiFailed and disableWifiFailed in the
    // Wi-Fi table.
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
    // connectToNetworkFailed and connectToNetworkFailedInvalidKey are two signals with a slot
    // each. The logger does not merge them, so if both are raised for one attempt, two lines
    // appear.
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

    // Each table has to go with the interface it was built for, since a member pointer of an
    // unrelated class does not compile against the object. The seven calls add 13, 20, 46, 6, 2,
    // 10 and 7 slots, 104 in all. If one throws, the connections already kept stay in
    // subscriptions_->core, and the exception ends in the connection-established slot.
    connectFailureSignals(core_->mixerInterface, mixer);
    connectFailureSignals(core_->presetInterface, preset);
    connectFailureSignals(core_->settingsInterface, settings);
    connectFailureSignals(core_->wifiInterface, wifi);
    connectFailureSignals(core_->backupInterface, backup);
    connectFailureSignals(core_->songsInterface, songs);
    connectFailureSignals(core_->setlistsInterface, setlists);
}
