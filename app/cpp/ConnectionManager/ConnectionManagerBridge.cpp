// ConnectionManager: the bridge from the SDK's notifications to the Qt signals. The regular rows,
// which pass a notification's arguments on to one signal, are the relays of the area tables
// (ConnectionManager<Area>.table, expanded into ConnectionManager<Area>Table.inc); the rows here
// convert their arguments otherwise or keep state. One subscription per row, made when a device
// connects and ended all at once by the disconnect.
//
// Every callback runs on the SDK worker and does one thing: it copies the notification's
// arguments into a functor posted to the GUI thread. The functor converts them, updates the
// state a row names and emits the Qt signal there, unless the connection it was made for has
// ended meanwhile (see ConnectionManager::postForConnection).

#include "ConnectionManager/ConnectionManagerPrivate.h"

#include <string>
#include <utility>

#include "ConnectionManager/ConnectionManager.h"
#include "Core/FxLoopBlocks.h"

void ConnectionManager::subscribeToDeviceNotifications() {
    const std::uint64_t gen = generation_.load();
    vlx::PresetInterface& preset = stomp_->presetInterface;
    vlx::SettingsInterface& settings = stomp_->settingsInterface;
    vlx::MixerInterface& mixer = stomp_->mixerInterface;
    vlx::WifiInterface& wifi = stomp_->wifiInterface;
    vlx::BackupInterface& backup = stomp_->backupInterface;
    auto& store = sdk_->connections;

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
    // The scene rows keep the scene name list first, on the GUI thread where it is read.
    store.emplace_back(preset.sceneCreated.connect([this, gen](vlx::SceneSlot slot, const std::string& name) {
        postForConnection(gen, [this, slot, name] {
            // Appended whatever the slot: the device creates scenes at the end.
            sceneList_.append(QString::fromStdString(name));
            Q_EMIT sceneCreated(slot, QString::fromStdString(name));
        });
    }));
    store.emplace_back(preset.sceneNameChanged.connect([this, gen](vlx::SceneSlot slot, const std::string& name) {
        postForConnection(gen, [this, slot, name] {
            sceneList_.rename(static_cast<unsigned int>(slot), QString::fromStdString(name));
            Q_EMIT sceneNameChanged(slot, QString::fromStdString(name));
        });
    }));
    store.emplace_back(preset.sceneDeleted.connect([this, gen](vlx::SceneSlot slot) {
        postForConnection(gen, [this, slot] {
            sceneList_.removeAt(static_cast<unsigned int>(slot));
            Q_EMIT sceneDeleted(slot);
        });
    }));
    store.emplace_back(preset.sceneListResponse.connect([this, gen](const std::vector<std::string>& names) {
        postForConnection(gen, [this, names] {
            sceneList_.reset(names);
            Q_EMIT sceneListResponse(names);
        });
    }));
    store.emplace_back(preset.sceneMoved.connect([this, gen](vlx::SceneSlot from, vlx::SceneSlot to) {
        postForConnection(gen, [this, from, to] {
            sceneList_.move(static_cast<unsigned int>(from), static_cast<unsigned int>(to));
            Q_EMIT sceneMoved(from, to);
        });
    }));
    store.emplace_back(preset.fxLoop1SceneEditSet.connect([this, gen](bool enabled) {
        postForConnection(gen, [this, enabled] { Q_EMIT nodeSceneEditChanged(FX_LOOP_1_BLOCK_ID.nodeId, enabled); });
    }));
    store.emplace_back(preset.fxLoop2SceneEditSet.connect([this, gen](bool enabled) {
        postForConnection(gen, [this, enabled] { Q_EMIT nodeSceneEditChanged(FX_LOOP_2_BLOCK_ID.nodeId, enabled); });
    }));
    store.emplace_back(preset.nodeSceneEditSet.connect(
        [this, gen](const std::string& groupName, const std::string& nodeName, bool enabled) {
            postForConnection(gen, [this, groupName, nodeName, enabled] {
                Q_EMIT nodeSceneEditChanged(NodeId(nodeName, groupName), enabled);
            });
        }));

    // Settings area.
    store.emplace_back(settings.factoryResetReceived.connect([this, gen](bool complete) {
        if (complete) {
            postForConnection(gen, [this] { Q_EMIT factoryResetComplete(); });
        }
    }));
    store.emplace_back(settings.bluetoothUnpairAllDevicesReceived.connect(
        [this, gen](bool) { postForConnection(gen, [this] { Q_EMIT allBluetoothDevicesUnpaired(); }); }));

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

    // Wi-Fi area: both errors share one callable.
    const auto wifiError = [this, gen] { postForConnection(gen, [this] { Q_EMIT wifiConnectionError(); }); };
    store.emplace_back(wifi.wifiErrorA.connect(wifiError));
    store.emplace_back(wifi.wifiErrorB.connect(wifiError));

    // Backup area.
    store.emplace_back(
        backup.restoreFilesOnSdCardReceived.connect([this, gen](const std::vector<vlx::BackupFileListEntry>& entries) {
            BackupList files;
            for (const vlx::BackupFileListEntry& entry : entries) {
                files.append(QString::fromStdString(entry.filename));
            }
            postForConnection(gen, [this, files] { Q_EMIT restoreFilesOnSdCardReceived(files); });
        }));
}

void ConnectionManager::subscribeToFrontPanelNotifications() {
    const std::uint64_t gen = generation_.load();
    vlx::FrontPanel& panel = *frontPanel_;
    relayTabledPanelNotifications(gen);
    // The light level also goes back to the device while it is connected.
    sdk_->connections.emplace_back(panel.lightSensorChanged.connect([this, gen](float value) {
        postForConnection(gen, [this, value] {
            Q_EMIT frontPanelLightSensorChanged(value);
            updateLightSensor(value);
        });
    }));
}
