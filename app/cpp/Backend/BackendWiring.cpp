#include "Backend/Backend.h"

#include "Mailbox/SnackbarMessageMailboxBackend.h"

// Backend::wireSignals: the data flow between the members, in the order of its groups. Every
// signal the connection manager raises for the SDK is emitted on the SDK's worker thread, so its
// connections are queued and run on the GUI thread from the event loop; every request from the
// models to the connection manager is queued too, so it never runs inside the emitting model's
// call. Connections between models run synchronously on the GUI thread. None is ever removed.
//
// A comment names each group that waits for a member still to come.

void Backend::wireSignals() {
    ConnectionManager* const cm = &connectionManager_;
    constexpr Qt::ConnectionType queued = Qt::QueuedConnection;

    // Group 1: connection manager to the device model (35, queued): with DeviceUiModel.
    // Group 2: device model to the signal-chain model (10): with DeviceUiModel and SignalChainUiModel.
    // Group 3: device model to the preset list selector and the other followers (22): with
    // DeviceUiModel. Until it lands, the preset rows come straight from the connection manager,
    // queued, in the same order, so that the preset lists follow the device.
    {
        PresetListSelector* const selector = &presetListSelector_;
        connect(cm, &ConnectionManager::userPresetListUpdated, selector, &PresetListSelector::onUserPresetListUpdated,
                queued);
        connect(cm, &ConnectionManager::factoryPresetsListUpdated, selector,
                &PresetListSelector::onFactoryPresetsListUpdated, queued);
        connect(cm, &ConnectionManager::cloudPresetsListUpdated, selector,
                &PresetListSelector::onCloudPresetListUpdated, queued);
        connect(cm, &ConnectionManager::presetListEntriesChanged, selector,
                &PresetListSelector::onPresetListEntriesChanged, queued);
        connect(cm, &ConnectionManager::favoritePresetListUpdated, selector,
                &PresetListSelector::onFavoritePresetListUpdated, queued);
        connect(cm, &ConnectionManager::presetMoved, selector, &PresetListSelector::onPresetMoved, queued);
        connect(cm, &ConnectionManager::favoritePresetMoved, selector, &PresetListSelector::onFavoritePresetMoved,
                queued);
        connect(cm, &ConnectionManager::favoritePresetAdded, selector, &PresetListSelector::onFavoritePresetAdded,
                queued);
        connect(cm, &ConnectionManager::favoritePresetRemoved, selector, &PresetListSelector::onFavoritePresetRemoved,
                queued);
        connect(cm, &ConnectionManager::favoriteListEntriesChanged, selector,
                &PresetListSelector::onFavoriteListEntriesChanged, queued);
        connect(cm, &ConnectionManager::cloudPresetAdded, selector, &PresetListSelector::onCloudPresetAdded, queued);
        connect(cm, &ConnectionManager::cloudPresetRemoved, selector, &PresetListSelector::onCloudPresetRemoved,
                queued);
        connect(cm, &ConnectionManager::presetLoaded, &presetNavigator_, &PresetListNavigator::onPresetLoaded, queued);
        connect(cm, &ConnectionManager::presetLoaded, selector, &PresetListSelector::onPresetLoaded, queued);
        connect(cm, &ConnectionManager::deviceConnectedChanged, &presetsManager_,
                &PresetsManager::onDeviceConnectedChanged, queued);
    }
    // Group 4: signal-chain model to the device model and the processor utilisation provider (5):
    // with SignalChainUiModel.
    // Group 5: cloud client and device model (5): with DeviceUiModel. Until it lands, the cloud
    // client hears of the connection straight from the connection manager.
    connect(cm, &ConnectionManager::deviceConnectedChanged, &cloudClient_, &CloudClient::onIsDeviceConnectedChanged,
            queued);
    // Group 6: requests from the device model to the connection manager (21): with DeviceUiModel.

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
    // Row 119 comes from DeviceUiModel's isConnectedChanged; until it lands, from the connection
    // manager.
    connect(
        cm, &ConnectionManager::deviceConnectedChanged, mixer,
        [mixer](bool connected) { mixer->onDeviceConnectedChanged(connected); }, queued);

    // Group 9: internet connectivity (1, direct), in the cloud client's context.
    connect(
        &cloudClient_, &CloudClient::isInternetConnectedChanged, &cloudClient_,
        [](bool connected) {
            SnackbarMessageMailboxBackend& mailbox = SnackbarMessageMailboxBackend::instance();
            if (connected) {
                mailbox.discard(MailboxEventType::NoInternet);
            } else {
                mailbox.post(MailboxEventType::NoInternet);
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

    // Group 11: assignment filter (4): with DeviceUiModel and NodesWithoutParamsAssignmentFilter.
    // Group 12: display brightness (1, queued): with FrontPanel.
    // Group 13: setlists to songs (2): with SetlistsUiManager and SongsManager.
}
