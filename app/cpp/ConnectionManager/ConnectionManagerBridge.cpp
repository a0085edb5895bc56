// ConnectionManager: the bridge from the SDK's notifications to the Qt signals. One subscription
// per row below, made when a device connects and ended all at once by the disconnect.
//
// Every callback runs on the SDK worker and does one thing: it copies the notification's
// arguments into a functor posted to the GUI thread. The functor converts them, updates the
// state a row names and emits the Qt signal there, unless the connection it was made for has
// ended meanwhile (see ConnectionManager::postForConnection).

#include "ConnectionManager/ConnectionManagerPrivate.h"

#include <string>
#include <utility>

#include "ConnectionManager/ConnectionManager.h"

void ConnectionManager::subscribeToDeviceNotifications() {
    const std::uint64_t gen = generation_.load();
    vlx::PresetInterface& preset = stomp_->presetInterface;
    vlx::SettingsInterface& settings = stomp_->settingsInterface;
    vlx::MixerInterface& mixer = stomp_->mixerInterface;
    vlx::WifiInterface& wifi = stomp_->wifiInterface;
    vlx::TunerInterface& tuner = stomp_->tunerInterface;
    vlx::BackupInterface& backup = stomp_->backupInterface;
    vlx::UserIRInterface& userIr = stomp_->userIRInterface;
    vlx::LooperInterface& looper = stomp_->looperInterface;
    vlx::MidiInterface& midi = stomp_->midiInterface;
    vlx::UpdateInterface& update = stomp_->updateInterface;
    auto& store = sdk_->connections;
    using CM = ConnectionManager;

    // The tables' rows first (ConnectionManager<Area>.table), then the irregular ones.
    relayTabledNotifications(gen);

    // Preset area.
    store.emplace_back(preset.productProfileReceived.connect([this, gen](const vlx::ProductProfile& profile) {
        postForConnection(gen, [this, profile] {
            setProductProfile(profile);
            Q_EMIT productProfileReceived();
        });
    }));
    store.emplace_back(
        preset.currentPresetInfoChanged.connect([this, gen](const std::string& name, bool isDirty, bool isFavorite) {
            // The Qt signal takes the two flags the other way round.
            postForConnection(gen, [this, name, isDirty, isFavorite] {
                Q_EMIT currentPresetInfoChanged(QString::fromStdString(name), isFavorite, isDirty);
            });
        }));
    relay(gen, preset.currentPresetDataReceived, &CM::currentPresetDSPChanged);
    relay(gen, preset.userPresetListUpdate, &CM::userPresetListUpdated);
    relay(gen, preset.favoritePresetListUpdate, &CM::favoritePresetListUpdated);
    relay(gen, preset.factoryPresetListUpdate, &CM::factoryPresetsListUpdated);
    relay(gen, preset.cloudPresetListUpdate, &CM::cloudPresetsListUpdated);
    relay(gen, preset.presetListEntriesChanged, &CM::presetListEntriesChanged);
    relay(gen, preset.presetMoved, &CM::presetMoved);
    relay(gen, preset.favoriteListEntriesChanged, &CM::favoriteListEntriesChanged);
    relay(gen, preset.favoritePresetAdded, &CM::favoritePresetAdded);
    relay(gen, preset.favoritePresetRemoved, &CM::favoritePresetRemoved);
    relay(gen, preset.favoritePresetMoved, &CM::favoritePresetMoved);
    relay(gen, preset.cloudPresetRemoved, &CM::cloudPresetRemoved);
    relay(gen, preset.cloudPresetAdded, &CM::cloudPresetAdded);
    relay(gen, preset.nextEmptyPresetSlotReceived, &CM::nextEmptyPresetSlotReceived);
    relay(gen, preset.importPresetResponse, &CM::importPresetResponseReceived);
    relay(gen, preset.exportPresetResponse, &CM::exportPresetResponseReceived);
    relay(gen, preset.importPresetFailed, &CM::importPresetFailed);
    relay(gen, preset.presetLimitReached, &CM::userPresetLimitReached);
    relay(gen, preset.footswitchLinkGroupSet, &CM::footswitchLinkGroupSet);
    relay(gen, preset.footswitchEffectsStateChanged, &CM::footswitchEffectsStateChanged);
    relay(gen, preset.presetLevelChanged, &CM::presetLevelChanged);
    relay(gen, preset.presetSpilloverChanged, &CM::presetSpilloverChanged);
    relay(gen, preset.ampControl1Changed, &CM::ampControl1Changed);
    relay(gen, preset.ampControl2Changed, &CM::ampControl2Changed);
    relay(gen, preset.inputImpedanceChanged, &CM::inputImpedanceChanged);
    relay(gen, preset.presetFootswitchColorActiveChanged, &CM::presetFootswitchColorActiveChanged);
    relay(gen, preset.presetFootswitchColorInactiveChanged, &CM::presetFootswitchColorInactiveChanged);
    relay(gen, preset.onLoadMidiMsgAssignmentsUpdated, &CM::midiMsgAssignmentsUpdated);
    relay(gen, preset.onLoadMidiMsgAssignmentAdded, &CM::midiMsgAssignmentAdded);
    relay(gen, preset.onLoadMidiMsgAssignmentRemoved, &CM::midiMsgAssignmentRemoved);
    relay(gen, preset.onLoadMidiMsgAssignmentChanged, &CM::midiMsgAssignmentChanged);
    relay(gen, preset.allBlockPresetsReceived, &CM::allBlockPresetsReceived);
    relay(gen, preset.blockPresetUpdated, &CM::blockPresetUpdated);
    relay(gen, preset.loadPresetFailed, &CM::presetLoadFailed);
    relay(gen, preset.sceneLoaded, &CM::sceneLoaded);
    // The scene rows keep the scene name list first, on the GUI thread where it is read.
    store.emplace_back(preset.sceneCreated.connect([this, gen](vlx::SceneSlot slot, const std::string& name) {
        postForConnection(gen, [this, slot, name] {
            // Appended whatever the slot: the device creates scenes at the end.
            sceneNames_.append(QString::fromStdString(name));
            Q_EMIT sceneCreated(slot, QString::fromStdString(name));
        });
    }));
    store.emplace_back(preset.sceneNameChanged.connect([this, gen](vlx::SceneSlot slot, const std::string& name) {
        postForConnection(gen, [this, slot, name] {
            sceneNames_.rename(static_cast<unsigned int>(slot), QString::fromStdString(name));
            Q_EMIT sceneNameChanged(slot, QString::fromStdString(name));
        });
    }));
    store.emplace_back(preset.sceneDeleted.connect([this, gen](vlx::SceneSlot slot) {
        postForConnection(gen, [this, slot] {
            sceneNames_.removeAt(static_cast<unsigned int>(slot));
            Q_EMIT sceneDeleted(slot);
        });
    }));
    store.emplace_back(preset.sceneListResponse.connect([this, gen](const std::vector<std::string>& names) {
        postForConnection(gen, [this, names] {
            sceneNames_.reset(names);
            Q_EMIT sceneListResponse(names);
        });
    }));
    store.emplace_back(preset.sceneMoved.connect([this, gen](vlx::SceneSlot from, vlx::SceneSlot to) {
        postForConnection(gen, [this, from, to] {
            sceneNames_.move(static_cast<unsigned int>(from), static_cast<unsigned int>(to));
            Q_EMIT sceneMoved(from, to);
        });
    }));
    store.emplace_back(preset.fxLoop1SceneEditSet.connect([this, gen](bool enabled) {
        postForConnection(gen, [this, enabled] { Q_EMIT nodeSceneEditChanged(NodeId("ACD_FxLoop1", "G1"), enabled); });
    }));
    store.emplace_back(preset.fxLoop2SceneEditSet.connect([this, gen](bool enabled) {
        postForConnection(gen, [this, enabled] { Q_EMIT nodeSceneEditChanged(NodeId("ACD_FxLoop2", "G1"), enabled); });
    }));
    store.emplace_back(preset.nodeSceneEditSet.connect(
        [this, gen](const std::string& groupName, const std::string& nodeName, bool enabled) {
            postForConnection(gen, [this, groupName, nodeName, enabled] {
                Q_EMIT nodeSceneEditChanged(NodeId(nodeName, groupName), enabled);
            });
        }));
    relay(gen, preset.headphoneOutputStateChanged, &CM::headphoneOutputStateChanged);
    relay(gen, preset.output1StateChanged, &CM::output1StateChanged);
    relay(gen, preset.output2StateChanged, &CM::output2StateChanged);

    // Settings area.
    relay(gen, settings.showFavoriteBlockPresetsChanged, &CM::showOnlyFavoriteBlocksChanged);
    relay(gen, settings.isSdCardMountedReceived, &CM::isSdCardMountedReceived);
    relay(gen, settings.systemFirmwareVersionReceived, &CM::systemFirmwareVersionReceived);
    relay(gen, settings.retainGlobalEqChanged, &CM::retainGlobalEQChanged);
    relay(gen, settings.displayBrightnessAutoChanged, &CM::displayBrightnessAutoChanged);
    relay(gen, settings.displayBrightnessLevelChanged, &CM::displayBrightnessLevelChanged);
    relay(gen, settings.looperPositionChanged, &CM::looperPositionChanged);
    relay(gen, settings.tunerDisplayChanged, &CM::tunerDisplayChanged);
    relay(gen, settings.wrapAroundSignalChainChanged, &CM::wrapAroundSignalPathChanged);
    relay(gen, settings.seamlessDelayChanged, &CM::seamlessDelayChanged);
    relay(gen, settings.presetFootswitchModeLayoutChanged, &CM::presetModeLayoutChanged);
    relay(gen, settings.songsFootswitchModeLayoutChanged, &CM::songsModeLayoutChanged);
    relay(gen, settings.songsLabelDisplayChanged, &CM::songsLabelDisplayChanged);
    relay(gen, settings.effectsFootswitchModeLayoutChanged, &CM::effectsModeLayoutChanged);
    relay(gen, settings.modeLayoutChanged, &CM::modeLayoutChanged);
    relay(gen, settings.tapLedChanged, &CM::tapLedChanged);
    relay(gen, settings.tapTempoModeChanged, &CM::tapTempoModeChanged);
    relay(gen, settings.defaultFootswitchColorActiveChanged, &CM::defaultFootswitchColorActiveChanged);
    relay(gen, settings.defaultFootswitchColorInactiveChanged, &CM::defaultFootswitchColorInactiveChanged);
    relay(gen, settings.defaultPresetFootswitchColorChanged, &CM::defaultPresetFootswitchColorChanged);
    relay(gen, settings.defaultPresetFootswitchColorInactiveChanged, &CM::defaultPresetFootswitchColorInactiveChanged);
    relay(gen, settings.sceneChangeBehaviorChanged, &CM::sceneChangeBehaviorChanged);
    relay(gen, settings.closeTunerOnPresetLoadChanged, &CM::closeTunerOnPresetLoadChanged);
    relay(gen, settings.instrumentInputPadActiveChanged, &CM::instrumentInputPadChanged);
    relay(gen, settings.lineInputGainChanged, &CM::lineInputGainChanged);
    relay(gen, settings.micInputGainChanged, &CM::micInputGainChanged);
    relay(gen, settings.plus45PhantomPowerChanged, &CM::plus45PhantomPowerChanged);
    relay(gen, settings.loop3LevelChanged, &CM::loop3LevelChanged);
    relay(gen, settings.loop4LevelChanged, &CM::loop4LevelChanged);
    relay(gen, settings.outputs1LevelChanged, &CM::output1LevelChanged);
    relay(gen, settings.outputs2LevelChanged, &CM::output2LevelChanged);
    relay(gen, settings.outputs1Changed, &CM::output1Changed);
    relay(gen, settings.outputs2Changed, &CM::output2Changed);
    relay(gen, settings.expressionGlobalVolumeChanged, &CM::expGlobalVolumeChanged);
    relay(gen, settings.expression1PolarityChanged, &CM::exp1PolarityChanged);
    relay(gen, settings.expression2PolarityChanged, &CM::exp2PolarityChanged);
    relay(gen, settings.expressionToeSwitchChanged, &CM::expToeSwitchChanged);
    relay(gen, settings.ampControl1PolarityChanged, &CM::ampCtrl1PolarityChanged);
    relay(gen, settings.ampControl2PolarityChanged, &CM::ampCtrl2PolarityChanged);
    relay(gen, settings.reampModeActiveChanged, &CM::reampModeActiveChanged);
    relay(gen, settings.sampleRateChanged, &CM::sampleRateChanged);
    relay(gen, settings.midiOutThruMergeChanged, &CM::midiOutThruMergeChanged);
    relay(gen, settings.midiReceiveChannelChanged, &CM::midiReceiveChannelChanged);
    relay(gen, settings.midiSendClockChanged, &CM::midiTransmitClockChanged);
    relay(gen, settings.midiReceiveClockChanged, &CM::midiReceiveClockChanged);
    relay(gen, settings.midiSendPresetChangeChanged, &CM::midiTransmitPCsChanged);
    relay(gen, settings.midiReceivePresetChangeChanged, &CM::midiReceivePCsChanged);
    relay(gen, settings.midiReceiveControlChangeChanged, &CM::midiReceiveCCsChanged);
    relay(gen, settings.midiChannelNameChanged, &CM::midiChannelNameChanged);
    relay(gen, settings.allMidiChannelNamesChanged, &CM::allMidiChannelNamesChanged);
    store.emplace_back(settings.factoryResetReceived.connect([this, gen](bool complete) {
        if (complete) {
            postForConnection(gen, [this] { Q_EMIT factoryResetComplete(); });
        }
    }));
    relay(gen, settings.bluetoothDeviceNameChanged, &CM::bluetoothDeviceNameChanged);
    relay(gen, settings.bluetoothEnabledChanged, &CM::bluetoothEnabledChanged);
    store.emplace_back(settings.bluetoothUnpairAllDevicesReceived.connect(
        [this, gen](bool) { postForConnection(gen, [this] { Q_EMIT allBluetoothDevicesUnpaired(); }); }));
    relay(gen, settings.bluetoothPairRequested, &CM::bluetoothPairRequested);
    relay(gen, settings.currentBPMRequestReceived, &CM::tapTempoBpmChanged);
    relay(gen, settings.tapTempoBpmChanged, &CM::tapTempoBpmChanged);

    // Mixer area: a channel's state feeds two signals, the second for channels 0 and 1 only.
    store.emplace_back(mixer.channelDisplayStateChanged.connect(
        [this, gen](vlx::MixerOutputID id, bool isStereo, float faderLevel, bool linkToMasterLvl, bool muteActive,
                    bool soloActive, bool cutActive, bool monoOutActive, bool globalEqActive,
                    const vlx::MixerInterface::SourceStates& sourceActive, bool preEnabled) {
            OutputChannelState state;
            state.faderLevel = faderLevel;
            state.linkToMasterLvl = linkToMasterLvl;
            state.isStereo = isStereo;
            state.muteActive = muteActive;
            state.soloActive = soloActive;
            state.cutActive = cutActive;
            state.monoOutActive = monoOutActive;
            state.globalEqActive = globalEqActive;
            state.sourceActive = sourceActive;
            state.preEnabled = preEnabled;
            postForConnection(gen, [this, id, state] { Q_EMIT outputMixerChannelStateChanged(id, state); });
        }));
    store.emplace_back(mixer.channelDisplayStateChanged.connect(
        [this, gen](vlx::MixerOutputID id, bool, float, bool, bool, bool, bool, bool, bool globalEqActive,
                    const vlx::MixerInterface::SourceStates&, bool) {
            const auto channel = static_cast<std::uint32_t>(id);
            if (channel == 0 || channel == 1) {
                postForConnection(gen,
                                  [this, id, globalEqActive] { Q_EMIT eqChannelStateChanged(id, globalEqActive); });
            }
        }));
    store.emplace_back(mixer.channelDisplayDataChanged.connect(
        [this, gen](vlx::MixerOutputID id, std::uint32_t timestamp, float sumSquaresL, float sumSquaresR,
                    bool clipStatusL, bool clipStatusR) {
            const OutputChannelData data{timestamp, sumSquaresL, sumSquaresR, clipStatusL, clipStatusR};
            postForConnection(gen, [this, id, data] { Q_EMIT outputMixerChannelDataChanged(id, data); });
        }));
    relay(gen, mixer.globalEqDisplayInfoChanged, &CM::globalEqDisplayInfoChanged);
    relay(gen, mixer.reAmpModeChanged, &CM::reAmpModeChanged);
    relay(gen, mixer.masterVolumeLevelChanged, &CM::masterVolumeLevelChanged);
    relay(gen, mixer.globalUserEqSet, &CM::userEqStateChanged);
    relay(gen, mixer.userEqNamesChanged, &CM::userEqNamesChagned);

    // Wi-Fi area. The status and list carry no passphrase, and nothing here logs.
    relay(gen, wifi.wifiStatusChanged, &CM::wifiStatusChanged);
    relay(gen, wifi.wifiNetworkForgotten, &CM::wifiNetworkForgotten);
    relay(gen, wifi.wifiNetworkListReceived, &CM::wifiNetworkListReceived);
    // Both errors share one callable.
    const auto wifiError = [this, gen] { postForConnection(gen, [this] { Q_EMIT wifiConnectionError(); }); };
    store.emplace_back(wifi.wifiErrorA.connect(wifiError));
    store.emplace_back(wifi.wifiErrorB.connect(wifiError));

    // Tuner area.
    relay(gen, tuner.tunerInputsChanged, &CM::tunerInputsChanged);
    relay(gen, tuner.tunerNoteStatusUpdated, &CM::tunerNoteStatusUpdated);
    relay(gen, tuner.tunerActiveChanged, &CM::tunerActiveChanged);
    relay(gen, tuner.tunerMutedChanged, &CM::tunerMutedChanged);
    relay(gen, tuner.updateTunerDisplay, &CM::updateTunerDisplay);
    relay(gen, tuner.tunerReferenceFrequencySet, &CM::tunerReferenceFrequencySet);

    // Backup area.
    store.emplace_back(
        backup.restoreFilesOnSdCardReceived.connect([this, gen](const std::vector<vlx::BackupFileListEntry>& entries) {
            BackupList files;
            for (const vlx::BackupFileListEntry& entry : entries) {
                files.append(QString::fromStdString(entry.filename));
            }
            postForConnection(gen, [this, files] { Q_EMIT restoreFilesOnSdCardReceived(files); });
        }));
    relay(gen, backup.backupStarted, &CM::localBackupStarted);
    relay(gen, backup.backupTransmitProgress, &CM::localBackupTransmitProgress);
    relay(gen, backup.backupTransmitComplete, &CM::localBackupTransmitComplete);
    relay(gen, backup.backupTransmitSuccess, &CM::backupTransmitSuccess);
    relay(gen, backup.backupTransmitSuccess, &CM::localBackupTransmitSuccess);
    relay(gen, backup.backupFailed, &CM::backupFailed);
    relay(gen, backup.backupFailed, &CM::localBackupFailed);
    relay(gen, backup.backupSuccess, &CM::localBackupSuccess);
    relay(gen, backup.restoreStarted, &CM::localRestoreStarted);
    relay(gen, backup.restoreTransmitProgress, &CM::localRestoreTransmitProgress);
    relay(gen, backup.restoreTransmitComplete, &CM::localRestoreTransmitComplete);
    relay(gen, backup.restoreFailed, &CM::localRestoreFailed);
    relay(gen, backup.restoreSuccess, &CM::localRestoreSuccess);
    relay(gen, backup.restartNeeded, &CM::restartNeeded);

    // User impulse responses.
    relay(gen, userIr.userIRListReceived, &CM::userIRListReceived);
    relay(gen, userIr.userIRAdded, &CM::userIRAdded);
    relay(gen, userIr.userIRMoved, &CM::userIRMoved);
    relay(gen, userIr.userIRRemoved, &CM::userIRRemoved);
    relay(gen, userIr.addUserIRFailed, &CM::addUserIRFailed);
    relay(gen, userIr.userIRLimitReached, &CM::userIRLimitReached);
    relay(gen, userIr.moveUserIRFailed, &CM::moveUserIRFailed);
    relay(gen, userIr.removeUserIRFailed, &CM::removeUserIRFailed);

    // Looper, DAW mode, firmware update.
    relay(gen, looper.looperDataChanged, &CM::looperDataChanged);
    relay(gen, looper.bvsLooperPositionChanged, &CM::bvsLooperPositionChanged);
    relay(gen, midi.dawModeClickChanged, &CM::dawModeClickChanged);
    relay(gen, midi.dawModePreRollChanged, &CM::dawModePreRollChanged);
    relay(gen, midi.dawModePunchInChanged, &CM::dawModePunchInChanged);
    relay(gen, midi.dawModeLoopChanged, &CM::dawModeLoopChanged);
    relay(gen, midi.dawModeReturnToZeroChanged, &CM::dawModeReturnToZeroChanged);
    relay(gen, midi.dawModeStopChanged, &CM::dawModeStopChanged);
    relay(gen, midi.dawModePlayChanged, &CM::dawModePlayChanged);
    relay(gen, midi.dawModeRecordChanged, &CM::dawModeRecordChanged);
    relay(gen, update.firmwareUpdateRequested, &CM::firmwareUpdateRequested);
}

void ConnectionManager::subscribeToFrontPanelNotifications() {
    const std::uint64_t gen = generation_.load();
    vlx::FrontPanel& panel = *frontPanel_;
    using CM = ConnectionManager;
    relayTabledPanelNotifications(gen);
    relay(gen, panel.encoderPressed, &CM::frontPanelEncoderPressed);
    relay(gen, panel.dualEncodersPressed, &CM::frontPanelDualEncodersPressed);
    relay(gen, panel.dualEncodersHeld, &CM::frontPanelDualEncodersHeld);
    relay(gen, panel.encoderHeld, &CM::frontPanelEncoderHeld);
    relay(gen, panel.encoderReleased, &CM::frontPanelEncoderReleased);
    relay(gen, panel.encoderTurned, &CM::frontPanelEncoderTurned);
    // The light level also goes back to the device while it is connected.
    sdk_->connections.emplace_back(panel.lightSensorChanged.connect([this, gen](float value) {
        postForConnection(gen, [this, value] {
            Q_EMIT frontPanelLightSensorChanged(value);
            updateLightSensor(value);
        });
    }));
}
