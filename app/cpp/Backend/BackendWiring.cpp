#include "Backend/Backend.h"

#include "Mailbox/SnackbarMessageMailboxBackend.h"

// Backend::wireFootswitchRow: what the footswitch row model and the gesture executor hear from
// the connection manager directly.
// Backend::wireSignals: the data flow between the members, in the order of its groups. Every
// signal the connection manager raises for the SDK is emitted on the SDK's worker thread, so its
// connections are queued and run on the GUI thread from the event loop; every request from the
// models to the connection manager is queued too, so it never runs inside the emitting model's
// call. Connections between models run synchronously on the GUI thread. None is ever removed.
// Where one signal has several receivers, they are called in the order connected here.

void Backend::wireFootswitchRow() {
    ConnectionManager* const cm = &connectionManager_;
    constexpr Qt::ConnectionType queued = Qt::QueuedConnection;

    // The row model's inputs from the device, queued like the rest of its inputs; made before
    // the device model's, so a loaded preset reaches the row model first.
    FootswitchUiModel* const row = &footswitchUiModel_;
    connect(cm, &ConnectionManager::presetLoaded, row, &FootswitchUiModel::onPresetLoaded, queued);
    connect(cm, &ConnectionManager::songPresetAssigned, row, &FootswitchUiModel::onSongPresetAssigned, queued);
    connect(cm, &ConnectionManager::setlistSongsReceived, row, &FootswitchUiModel::onSetlistsSongsReceived, queued);

    // The executor's handlers are plain member functions: each runs in the executor's context,
    // on the GUI thread, from the event loop.
    FootswitchFunctionExecutor* const gestures = &footswitchFunctionExecutor_;
    connect(
        cm, &ConnectionManager::footswitchEffectsStateChanged, gestures,
        [gestures](vlx::FootswitchAddress address, bool newIsActive) {
            gestures->onFootswitchEffectsStateChanged(address, newIsActive);
        },
        queued);
    connect(
        cm, &ConnectionManager::loadNextSongReceived, gestures, [gestures] { gestures->onLoadNextSongReceived(); },
        queued);
    connect(
        cm, &ConnectionManager::loadPrevSongReceived, gestures, [gestures] { gestures->onLoadPrevSongReceived(); },
        queued);
}

void Backend::wireSignals() {
    // Queued rows copy their arguments; these two are not among the start-up registrations.
    static const bool registered = [] {
        qRegisterMetaType<std::vector<uint>>("std::vector<uint>");
        qRegisterMetaType<SignalPathTemplate::Type>("SignalPathTemplate::Type");
        return true;
    }();
    (void)registered;

    ConnectionManager* const cm = &connectionManager_;
    DeviceUiModel* const device = &device_;
    constexpr Qt::ConnectionType queued = Qt::QueuedConnection;

    // Group 1: connection manager to the device model (35, queued). The cloud and the SD-card
    // restore reach the screens through the same three device-model signals.
    connect(cm, &ConnectionManager::deviceConnectedChanged, device, &DeviceUiModel::onDeviceConnectedChanged, queued);
    connect(cm, &ConnectionManager::productProfileReceived, device, &DeviceUiModel::onProductProfileReceived, queued);
    connect(cm, &ConnectionManager::systemFirmwareVersionReceived, device,
            &DeviceUiModel::onSystemFirmwareVersionReceived, queued);
    connect(cm, &ConnectionManager::currentPresetInfoChanged, device, &DeviceUiModel::currentPresetInfoChanged, queued);
    connect(cm, &ConnectionManager::nodeRemoved, device, &DeviceUiModel::nodeRemoved, queued);
    connect(cm, &ConnectionManager::nodeMoved, device, &DeviceUiModel::nodeMoved, queued);
    connect(cm, &ConnectionManager::nodeInserted, device, &DeviceUiModel::nodeInserted, queued);
    connect(cm, &ConnectionManager::nodeReplaced, device, &DeviceUiModel::nodeReplaced, queued);
    connect(cm, &ConnectionManager::userPresetListUpdated, device, &DeviceUiModel::userPresetListUpdated, queued);
    connect(cm, &ConnectionManager::factoryPresetsListUpdated, device, &DeviceUiModel::factoryPresetsListUpdated,
            queued);
    connect(cm, &ConnectionManager::cloudPresetsListUpdated, device, &DeviceUiModel::cloudPresetsListUpdated, queued);
    connect(cm, &ConnectionManager::presetListEntriesChanged, device, &DeviceUiModel::presetListEntriesChanged, queued);
    connect(cm, &ConnectionManager::presetLoaded, device, &DeviceUiModel::onPresetLoaded, queued);
    connect(cm, &ConnectionManager::presetLoadFailed, device, &DeviceUiModel::presetLoadFailed, queued);
    connect(cm, &ConnectionManager::favoritePresetListUpdated, device, &DeviceUiModel::favoritePresetListUpdated,
            queued);
    connect(cm, &ConnectionManager::favoritePresetAdded, device, &DeviceUiModel::favoritePresetAdded, queued);
    connect(cm, &ConnectionManager::favoritePresetRemoved, device, &DeviceUiModel::favoritePresetRemoved, queued);
    connect(cm, &ConnectionManager::favoriteListEntriesChanged, device, &DeviceUiModel::favoriteListEntriesChanged,
            queued);
    connect(cm, &ConnectionManager::cloudPresetRemoved, device, &DeviceUiModel::cloudPresetRemoved, queued);
    connect(cm, &ConnectionManager::cloudPresetAdded, device, &DeviceUiModel::cloudPresetAdded, queued);
    connect(cm, &ConnectionManager::currSignalChainChanged, device, &DeviceUiModel::currentSignalChainChanged, queued);
    connect(cm, &ConnectionManager::currentPresetDSPChanged, device, &DeviceUiModel::currentPresetDSPChanged, queued);
    connect(cm, &ConnectionManager::parameterUpdateReceived, device, &DeviceUiModel::parameterUpdateReceived, queued);
    connect(cm, &ConnectionManager::factoryResetComplete, device, &DeviceUiModel::factoryResetComplete, queued);
    connect(cm, &ConnectionManager::backupTransmitSuccess, device, &DeviceUiModel::backupRequestSuccess, queued);
    connect(cm, &ConnectionManager::backupFailed, device, &DeviceUiModel::backupFailed, queued);
    connect(cm, &ConnectionManager::restoreStarted, device, &DeviceUiModel::restoreStarted, queued);
    connect(cm, &ConnectionManager::localRestoreStarted, device, &DeviceUiModel::restoreStarted, queued);
    connect(cm, &ConnectionManager::restoreSuccess, device, &DeviceUiModel::restoreFinished, queued);
    connect(cm, &ConnectionManager::localRestoreSuccess, device, &DeviceUiModel::restoreFinished, queued);
    connect(cm, &ConnectionManager::restoreFailed, device, &DeviceUiModel::restoreFailed, queued);
    connect(cm, &ConnectionManager::localRestoreFailed, device, &DeviceUiModel::restoreFailed, queued);
    connect(cm, &ConnectionManager::signalChainModifiedFromAnotherDevice, device,
            &DeviceUiModel::signalChainModifiedFromAnotherDevice, queued);
    connect(cm, &ConnectionManager::presetMoved, device, &DeviceUiModel::presetMoved, queued);
    connect(cm, &ConnectionManager::favoritePresetMoved, device, &DeviceUiModel::favoritePresetMoved, queued);

    // Group 2: device model to the signal-chain model (10). A loaded preset reaches the chain
    // model first, before every follower of group 3.
    SignalChainUiModel* const chain = &signalChain_;
    connect(device, &DeviceUiModel::currentPresetInfoChanged, chain, &SignalChainUiModel::onCurrentPresetInfoChanged);
    connect(device, &DeviceUiModel::presetLoaded, chain, &SignalChainUiModel::onPresetLoaded);
    connect(device, &DeviceUiModel::currentPresetDSPChanged, chain, &SignalChainUiModel::currentPresetDSPChanged);
    connect(device, &DeviceUiModel::currentSignalChainChanged, chain, &SignalChainUiModel::onCurrentSignalChainChanged);
    connect(device, &DeviceUiModel::nodeRemoved, chain, &SignalChainUiModel::onNodeRemoved);
    connect(device, &DeviceUiModel::nodeInserted, chain, &SignalChainUiModel::onNodeInserted);
    connect(device, &DeviceUiModel::nodeReplaced, chain, &SignalChainUiModel::onNodeReplaced);
    connect(device, &DeviceUiModel::nodeMoved, chain, &SignalChainUiModel::onNodeMoved);
    connect(device, &DeviceUiModel::parameterUpdateReceived, chain, &SignalChainUiModel::onParameterUpdateReceived);
    connect(device, &DeviceUiModel::signalChainModifiedFromAnotherDevice, chain,
            &SignalChainUiModel::modifiedFromAnotherDevice);

    // Group 3: device model to the preset list selector and the other followers (22).
    PresetListSelector* const selector = &presetListSelector_;
    connect(device, &DeviceUiModel::userPresetListUpdated, selector, &PresetListSelector::onUserPresetListUpdated);
    connect(device, &DeviceUiModel::factoryPresetsListUpdated, selector,
            &PresetListSelector::onFactoryPresetsListUpdated);
    connect(device, &DeviceUiModel::cloudPresetsListUpdated, selector, &PresetListSelector::onCloudPresetListUpdated);
    connect(device, &DeviceUiModel::presetListEntriesChanged, selector,
            &PresetListSelector::onPresetListEntriesChanged);
    connect(device, &DeviceUiModel::favoritePresetListUpdated, selector,
            &PresetListSelector::onFavoritePresetListUpdated);
    connect(device, &DeviceUiModel::presetMoved, selector, &PresetListSelector::onPresetMoved);
    connect(device, &DeviceUiModel::favoritePresetMoved, selector, &PresetListSelector::onFavoritePresetMoved);
    connect(device, &DeviceUiModel::favoritePresetAdded, selector, &PresetListSelector::onFavoritePresetAdded);
    connect(device, &DeviceUiModel::favoritePresetRemoved, selector, &PresetListSelector::onFavoritePresetRemoved);
    connect(device, &DeviceUiModel::favoriteListEntriesChanged, selector,
            &PresetListSelector::onFavoriteListEntriesChanged);
    connect(device, &DeviceUiModel::cloudPresetAdded, selector, &PresetListSelector::onCloudPresetAdded);
    connect(device, &DeviceUiModel::cloudPresetRemoved, selector, &PresetListSelector::onCloudPresetRemoved);
    connect(device, &DeviceUiModel::favoritePresetAdded, &footswitchUiModel_,
            &FootswitchUiModel::onFavoritePresetsListChanged);
    connect(device, &DeviceUiModel::favoritePresetRemoved, &footswitchUiModel_,
            &FootswitchUiModel::onFavoritePresetsListChanged);
    connect(device, &DeviceUiModel::presetLoaded, &presetNavigator_, &PresetListNavigator::onPresetLoaded);
    connect(device, &DeviceUiModel::presetLoaded, selector, &PresetListSelector::onPresetLoaded);
    connect(device, &DeviceUiModel::isConnectedChanged, &presetsManager_, &PresetsManager::onDeviceConnectedChanged);
    connect(device, &DeviceUiModel::presetLoaded, &scenesManager_, &ScenesManager::onPresetLoaded);
    connect(device, &DeviceUiModel::presetLoaded, &songsManager_, &SongsManager::onPresetLoaded);
    connect(device, &DeviceUiModel::presetLoaded, songsManager_.activeSongModel(), &SongUiModel::onPresetLoaded);
    connect(device, &DeviceUiModel::presetLoaded, &setlistsManager_, &SetlistsUiManager::onPresetLoaded);
    connect(device, &DeviceUiModel::isConnectedChanged, &userIRs_, &UserIRs::onIsDeviceConnectedChanged);
    // The song and setlist managers wait on the device for songs and presets; a disconnect ends
    // those waits, since the device can no longer answer.
    connect(device, &DeviceUiModel::isConnectedChanged, &songsManager_, &SongsManager::onDeviceConnectedChanged);
    connect(device, &DeviceUiModel::isConnectedChanged, &setlistsManager_,
            &SetlistsUiManager::onDeviceConnectedChanged);

    // Group 4: signal-chain model to the device model and the processor utilisation provider (5).
    // The provider's operations belong to its non-QObject interface: each row calls it in the
    // provider's context.
    ProcessorUtilizationProvider* const provider = &processorUtilizationProvider_;
    AbstractProcessorUtilizationProvider* const utilization = provider;
    connect(chain, &SignalChainUiModel::requestCurrentPresetDSP, device, &DeviceUiModel::requestCurrentPresetDSP);
    connect(chain, &SignalChainUiModel::nodeInserted, provider,
            [utilization](const QString& velmarId) { utilization->addNode(velmarId); });
    connect(chain, &SignalChainUiModel::nodeDeleted, provider,
            [utilization](const QString& velmarId) { utilization->removeNode(velmarId); });
    connect(chain, &SignalChainUiModel::nodeReplaced, provider,
            [utilization](const QString& oldVelmarId, const QString& newVelmarId) {
                utilization->replaceNode(oldVelmarId, newVelmarId);
            });
    connect(chain, &SignalChainUiModel::allNodesReplaced, provider,
            [utilization](const QStringList& velmarIds) { utilization->setNodes(velmarIds); });

    // Group 5: cloud client and device model (5).
    connect(device, &DeviceUiModel::isConnectedChanged, &cloudClient_, &CloudClient::onIsDeviceConnectedChanged);
    connect(&cloudClient_, &CloudClient::backupSaved, device, &DeviceUiModel::backupFinished);
    connect(&cloudClient_, &CloudClient::backupFailed, device, &DeviceUiModel::backupFailed);
    connect(&cloudClient_, &CloudClient::restoreStarted, device, &DeviceUiModel::restoreStarted);
    connect(&cloudClient_, &CloudClient::restoreFailed, device, &DeviceUiModel::restoreFailed);

    // Group 6: requests from the device model to the connection manager (21). The requests are
    // queued; the four hardware-footswitch rows re-raise the connection manager's front-panel
    // encoder signals at once.
    connect(device, &DeviceUiModel::connect, cm, &ConnectionManager::connectToFirstDevice, queued);
    connect(device, &DeviceUiModel::disconnect, cm, &ConnectionManager::onDisconnect, queued);
    connect(device, &DeviceUiModel::auditionCloudPreset, cm, &ConnectionManager::onAuditionCloudPreset, queued);
    connect(device, &DeviceUiModel::clearPreset, cm, &ConnectionManager::onClearPreset, queued);
    connect(device, &DeviceUiModel::saveAsCurrentPreset, cm, &ConnectionManager::onSaveAsCurrentPreset, queued);
    connect(device, &DeviceUiModel::moveMyPreset, cm, &ConnectionManager::onMoveMyPreset, queued);
    connect(device, &DeviceUiModel::moveFavoritePreset, cm, &ConnectionManager::onMoveFavoritePreset, queued);
    connect(device, &DeviceUiModel::createPreset, cm, &ConnectionManager::onCreatePreset, queued);
    connect(device, &DeviceUiModel::addFavorite, cm, &ConnectionManager::onAddFavorite, queued);
    connect(device, &DeviceUiModel::removeFavorite, cm, &ConnectionManager::onRemoveFavorite, queued);
    connect(device, &DeviceUiModel::deleteDownloadedPreset, cm, &ConnectionManager::onDeleteDownloadedPreset, queued);
    connect(device, &DeviceUiModel::saveDownloadedPreset, cm, &ConnectionManager::onSaveDownloadedPreset, queued);
    connect(device, &DeviceUiModel::requestFactoryReset, cm, &ConnectionManager::onRequestFactoryReset, queued);
    connect(device, &DeviceUiModel::switchTemplate, cm, &ConnectionManager::onSwitchTemplate, queued);
    connect(device, &DeviceUiModel::requestBackup, cm, &ConnectionManager::onRequestBackup, queued);
    connect(device, &DeviceUiModel::requestRestore, cm, &ConnectionManager::onRequestRestore, queued);
    connect(device, &DeviceUiModel::requestCurrentPresetDSP, cm, &ConnectionManager::onRequestCurrentPresetDSP, queued);
    connect(device, &DeviceUiModel::pressHardwareFootswitch, cm, &ConnectionManager::frontPanelEncoderPressed);
    connect(device, &DeviceUiModel::holdHardwareFootswitch, cm, &ConnectionManager::frontPanelEncoderHeld);
    connect(device, &DeviceUiModel::releaseHardwareFootswitch, cm, &ConnectionManager::frontPanelEncoderReleased);
    connect(device, &DeviceUiModel::turnHardwareFootswitch, cm, &ConnectionManager::frontPanelEncoderTurned);

    // Group 7: Wi-Fi settings (12, queued).
    WifiSettingsUiModel* const wifi = globalSettings_.wifiSettings();
    connect(wifi, &WifiSettingsUiModel::turnOn, cm, &ConnectionManager::onWifiOn, queued);
    connect(wifi, &WifiSettingsUiModel::turnOff, cm, &ConnectionManager::onWifiOff, queued);
    connect(wifi, &WifiSettingsUiModel::scanNetworks, cm, &ConnectionManager::onWifiScanNetworks, queued);
    connect(wifi, &WifiSettingsUiModel::requestStatus, cm, &ConnectionManager::onWifiRequestStatus, queued);
    connect(wifi, &WifiSettingsUiModel::requestNetworkList, cm, &ConnectionManager::onWifiRequestNetworkList, queued);
    connect(wifi, &WifiSettingsUiModel::connectToNetwork, cm, &ConnectionManager::onWifiConnectToNetwork, queued);
    connect(wifi, &WifiSettingsUiModel::disconnectFromNetwork, cm, &ConnectionManager::onWifiDisconnectFromNetwork,
            queued);
    connect(wifi, &WifiSettingsUiModel::forgetNetwork, cm, &ConnectionManager::onWifiForgetNetwork, queued);
    connect(cm, &ConnectionManager::wifiStatusChanged, wifi, &WifiSettingsUiModel::statusChanged, queued);
    connect(cm, &ConnectionManager::wifiNetworkForgotten, wifi, &WifiSettingsUiModel::networkForgotten, queued);
    connect(cm, &ConnectionManager::wifiNetworkListReceived, wifi, &WifiSettingsUiModel::networkListReceived, queued);
    connect(cm, &ConnectionManager::wifiConnectionError, wifi, &WifiSettingsUiModel::connectionError, queued);

    // Group 8: output mixer (9, queued).
    OutputMixerUiSettings* const mixer = globalSettings_.outputMixerSettings();
    connect(mixer, &OutputMixerUiSettings::channelFaderLevelChanged, cm, &ConnectionManager::onChannelFaderLevelChanged,
            queued);
    connect(mixer, &OutputMixerUiSettings::channelSrcStateChanged, cm, &ConnectionManager::onChannelSrcStateChanged,
            queued);
    connect(mixer, &OutputMixerUiSettings::channelMuteStateChanged, cm, &ConnectionManager::onChannelMuteStateChanged,
            queued);
    connect(mixer, &OutputMixerUiSettings::channelSoloStateChanged, cm, &ConnectionManager::onChannelSoloStateChanged,
            queued);
    connect(mixer, &OutputMixerUiSettings::channelLinkToMasterChanged, cm,
            &ConnectionManager::onChannelLinkToMasterChanged, queued);
    connect(mixer, &OutputMixerUiSettings::channelPreEnabledChanged, cm, &ConnectionManager::onChannelPreEnabledChanged,
            queued);
    connect(
        cm, &ConnectionManager::outputMixerChannelStateChanged, mixer,
        [mixer](vlx::MixerOutputID id, OutputChannelState state) { mixer->onChannelStateChanged(id, state); }, queued);
    connect(
        cm, &ConnectionManager::outputMixerChannelDataChanged, mixer,
        [mixer](vlx::MixerOutputID id, OutputChannelData data) { mixer->onChannelDataChanged(id, data); }, queued);
    connect(
        device, &DeviceUiModel::isConnectedChanged, mixer,
        [mixer](bool connected) { mixer->onDeviceConnectedChanged(connected); }, queued);

    // Group 9: internet connectivity (1, direct), in the cloud client's context.
    connect(
        &cloudClient_, &CloudClient::isInternetConnectedChanged, &cloudClient_,
        [this](bool connected) {
            if (connected) {
                mailbox_.discard(MailboxEventType::NoInternet);
            } else {
                mailbox_.post(MailboxEventType::NoInternet);
            }
        },
        Qt::DirectConnection);

    // Group 10: device manager (7, queued).
    connect(cm, &ConnectionManager::availableDevicesChanged, &deviceManager_, &DeviceManager::onAvailableDevicesChanged,
            queued);
    connect(cm, &ConnectionManager::connectedDeviceChanged, &deviceManager_, &DeviceManager::onConnectedDeviceChanged,
            queued);
    connect(cm, &ConnectionManager::deviceConnectionEstablished, &deviceManager_,
            &DeviceManager::onConnectionRequestSucceed, queued);
    connect(cm, &ConnectionManager::deviceConnectionFailed, &deviceManager_, &DeviceManager::onConnectionRequestFailed,
            queued);
    connect(&deviceManager_, &DeviceManager::requestAvailableDevices, cm, &ConnectionManager::onRequestAvailableDevices,
            queued);
    connect(&deviceManager_, &DeviceManager::disconnectConnectedDevice, cm, &ConnectionManager::onDisconnect, queued);
    connect(&deviceManager_, &DeviceManager::connectDevice, cm, &ConnectionManager::onConnectDevice, queued);

    // Group 11: assignment filter (4), plain member functions; the trailing signal arguments they
    // do not take are dropped.
    NodesWithoutParamsAssignmentFilter* const filter = &nodesWithoutParamsAssignmentFilter_;
    connect(device, &DeviceUiModel::currentSignalChainChanged, filter,
            &NodesWithoutParamsAssignmentFilter::rebuildFromSignalChain);
    connect(device, &DeviceUiModel::nodeInserted, filter, &NodesWithoutParamsAssignmentFilter::onNodeInserted);
    connect(device, &DeviceUiModel::nodeRemoved, filter, &NodesWithoutParamsAssignmentFilter::onNodeRemoved);
    connect(device, &DeviceUiModel::nodeReplaced, filter, &NodesWithoutParamsAssignmentFilter::onNodeReplaced);

    // Group 12: display brightness (1, queued). The level arrives from the SDK's worker thread;
    // the handler runs in the connection manager's context on the GUI thread, where the front
    // panel lives. The step is the level times 31, cut toward zero.
    FrontPanel* const frontPanel = &frontPanel_;
    connect(
        cm, &ConnectionManager::displayBrightnessLevelChanged, cm,
        [frontPanel](float normalized) { frontPanel->setBrightness(FrontPanelBrightness::fromNormalized(normalized)); },
        queued);

    // Group 13: setlists to songs (2).
    connect(&setlistsManager_, &SetlistsUiManager::currSetlistIndexChanged, &songsManager_,
            &SongsManager::onCurrSetlistIndexChanged);
    connect(setlistsManager_.openSetlist(), &SetlistModel::currSongIndexChanged, &songsManager_,
            &SongsManager::onCurrSetlistSongIndexChanged);
}
