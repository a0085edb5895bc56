// ConnectionManager: construction, connecting and disconnecting, the status requests after a
// connect, the product profile, metering, the value of the manager interfaces' node-category
// queries, and the request slots. The bridge of SDK notifications is in
// ConnectionManagerBridge.cpp.

#include "ConnectionManager/ConnectionManagerPrivate.h"

#include "ConnectionManager/ConnectionManager.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include <QCoreApplication>
#include <QEvent>
#include <QStandardPaths>

#include "Constants/SpecialBlockIds.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"
#include "source/Shared/ChainRules.h"

namespace {

vlx::DeviceInfo noDevice() {
    vlx::DeviceInfo device;
    device.transportType = vlx::kTransportNone;
    device.identifier = 0;
    return device;
}

// Equal for the connection manager: same transport and, for transport 1, same address, for the
// others same identifier; the name never counts.
bool sameDevice(const vlx::DeviceInfo& a, const vlx::DeviceInfo& b) {
    if (a.transportType != b.transportType) {
        return false;
    }
    return a.transportType == vlx::kTransportBluetooth ? a.address == b.address : a.identifier == b.identifier;
}

std::string deviceInfoToString(const vlx::DeviceInfo& device) {
    return "{ transportType: " + std::to_string(device.transportType) +
           ", identifier: " + std::to_string(device.identifier) + ", deviceName: " + device.deviceName +
           ", address: " + device.address + " }";
}

} // namespace

ConnectionNotices ConnectionNotices::snackbar(SnackbarMessageMailboxBackend& mailbox) {
    return {[backend = &mailbox] { backend->post(MailboxEventType::ConnectionUnsuccessful); },
            [backend = &mailbox] { backend->discard(MailboxEventType::ConnectionUnsuccessful); }};
}

ConnectionManager::ConnectionManager(vlx::HidApi& hid, vlx::SimulatedDeviceFactory simulatedDevice,
                                     ConnectionNotices notices)
    : sdk_(std::make_unique<SdkLink>(hid, std::move(simulatedDevice))), connectedDevice_(noDevice()),
      notices_(std::move(notices)) {
    registerConnectionMetaTypes();
    sdk_->connections.reserve(kConnectionStoreCapacity);

    // The facade calls these on its connect thread (established, failed) or on the SDK worker
    // (communication failed); each hands its step to the GUI thread.
    vlx::ConnectionManager& facade = sdk_->sdkConnectionManager;
    sdk_->facadeConnections.emplace_back(facade.deviceConnectionEstablished.connect(
        [this](vlx::BrevikStomp* core) { postToGui([this, core] { onDeviceConnected(core); }); }));
    sdk_->facadeConnections.emplace_back(facade.frontPanelConnectionEstablished.connect(
        [this](vlx::FrontPanel* panel) { postToGui([this, panel] { onFrontPanelConnected(panel); }); }));
    sdk_->facadeConnections.emplace_back(
        facade.deviceConnectionFailed.connect([this] { postToGui([this] { onDeviceConnectionFailed(); }); }));
    sdk_->facadeConnections.emplace_back(facade.deviceCommunicationFailed.connect([this] {
        // The generation read here is the one of the connection whose worker failed (or a later
        // one, which the disconnect then ends just the same).
        const std::uint64_t generation = generation_.load();
        postToGui([this, generation] { onDeviceCommunicationFailed(generation); });
    }));
    // Logged at once on the SDK worker (the log takes any thread): the SDK's own record of a
    // refusal reaches no log, and this is the only word of why a value or a preset did not load.
    sdk_->facadeConnections.emplace_back(
        facade.deviceDataRefused.connect([](const std::string& refusal) { logBackend(spdlog::level::err, refusal); }));

    meterTimer_.setInterval(kMeterIntervalMs);
    meterTimer_.setSingleShot(false);
    meterTimer_.setTimerType(Qt::PreciseTimer);
    connect(&meterTimer_, &QTimer::timeout, this, &ConnectionManager::onMeterTimer, Qt::QueuedConnection);

    // The operations adapters emit on the GUI thread; these relays keep the connection kinds the
    // receivers were written for. They are made once, here, rather than with each device
    // connection: an adapter emits only while it is attached to a connection, so the store of a
    // connection holds its SDK subscriptions alone.
    using CM = ConnectionManager;
    using Nodes = NodesOperationsAdapter;
    connect(&parameterAdapter_, &ParameterOperationsAdapter::parameterUpdateReceived, this,
            &CM::parameterUpdateReceived, Qt::QueuedConnection);
    connect(&nodesAdapter_, &Nodes::nodeInserted, this, &CM::nodeInserted, Qt::QueuedConnection);
    connect(&nodesAdapter_, &Nodes::nodeRemoved, this, &CM::nodeRemoved, Qt::QueuedConnection);
    connect(&nodesAdapter_, &Nodes::nodeReplaced, this, &CM::nodeReplaced, Qt::QueuedConnection);
    connect(&nodesAdapter_, &Nodes::nodeMoved, this, &CM::nodeMoved, Qt::QueuedConnection);
    // A move renames the block and may change its group: the chain is asked for again. Without a
    // device the request is dropped.
    connect(
        this, &CM::nodeMoved, this, [this] { signalChainAdapter_.requestCurrentSignalChain(); }, Qt::QueuedConnection);
    connect(&nodesAdapter_, &Nodes::signalChainModifiedFromAnotherDevice, this,
            &CM::signalChainModifiedFromAnotherDevice, Qt::QueuedConnection);
    connect(&nodesAdapter_, &Nodes::fxLoop1Removed, &footswitchAssignmentsValidator_,
            &PresetFootswitchAssignmentsValidator::onFxLoop1Removed, Qt::QueuedConnection);
    connect(&nodesAdapter_, &Nodes::fxLoop2Removed, &footswitchAssignmentsValidator_,
            &PresetFootswitchAssignmentsValidator::onFxLoop2Removed, Qt::QueuedConnection);
    connect(&signalChainAdapter_, &SignalChainOperationsAdapter::currSignalChainChanged, this,
            &CM::currSignalChainChanged, Qt::DirectConnection);
    connect(&signalChainAdapter_, &SignalChainOperationsAdapter::currSignalChainChanged, &nodesAdapter_,
            [this](const vlx::SignalChain& chain, bool) { nodesAdapter_.onCurrSignalChainChanged(chain); },
            Qt::QueuedConnection);
    connect(&presetsLoadingAdapter_, &PresetsLoadingAdapter::presetLoaded, this, &CM::presetLoaded,
            Qt::DirectConnection);
}

ConnectionManager::~ConnectionManager() {
    // Nothing queued for this object may run any more; the SDK link goes last of the members.
    generation_.fetch_add(1);
    attachOperations(nullptr);
    sdk_->connections.clear();
}

void ConnectionManager::attachOperations(vlx::BrevikStomp* core) {
    parameterAdapter_.setStomp(core);
    nodesAdapter_.setStomp(core);
    signalChainAdapter_.setStomp(core);
    presetsLoadingAdapter_.setStomp(core);
    if (core != nullptr) {
        footswitchAssignmentsValidator_.setAssignmentsAdapter(&assignmentAdapter_);
    }
}

std::size_t ConnectionManager::subscriptionCount() const {
    return sdk_->connections.size();
}

namespace {

// One step handed from an SDK thread to the GUI thread.
class GuiStepEvent : public QEvent {
public:
    static QEvent::Type type() {
        static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }
    explicit GuiStepEvent(std::function<void()> step) : QEvent(type()), step_(std::move(step)) {}
    void run() const { step_(); }

private:
    std::function<void()> step_;
};

} // namespace

void ConnectionManager::postToGui(std::function<void()> step) {
    try {
        auto* event = new GuiStepEvent(std::move(step));
        // Qt's hand-over of posted events synchronises through locks that a thread sanitizer
        // cannot see (Qt is not built with it); this release, paired with the acquire in
        // event(), states the order the hand-over guarantees anyway.
        postedSteps_.fetch_add(1, std::memory_order_release);
        QCoreApplication::postEvent(this, event, Qt::HighEventPriority);
    } catch (...) {
        // Posting failed for lack of memory; the event is lost rather than the SDK thread.
    }
}

bool ConnectionManager::event(QEvent* event) {
    // Before the event is looked at: it may be a step another thread made.
    postedSteps_.load(std::memory_order_acquire);
    if (event->type() != GuiStepEvent::type()) {
        return QObject::event(event);
    }
    try {
        static_cast<GuiStepEvent*>(event)->run();
    } catch (const std::exception& error) {
        logBackend(spdlog::level::err, std::string("Device event failed: ") + error.what());
    } catch (...) {
        logBackend(spdlog::level::err, "Device event failed with an unknown exception");
    }
    return true;
}

void ConnectionManager::postForConnection(std::uint64_t generation, std::function<void()> step) {
    postToGui([this, generation, step = std::move(step)] {
        if (isCurrent(generation)) {
            step();
        }
    });
}

void ConnectionManager::connectToFirstDevice() {
    onDisconnect();
    const std::vector<vlx::DeviceInfo> devices = scanDevices();
    if (!devices.empty()) {
        onConnectDevice(devices.front());
    }
}

void ConnectionManager::onConnectDevice(vlx::DeviceInfo device) {
    try {
        if (isDeviceConnected() && sameDevice(connectedDevice_, device)) {
            return;
        }
        logBackend(spdlog::level::info,
                   "Trying to establish connection with the device: " + deviceInfoToString(device));
        onDisconnect();
        connectedDevice_ = device;
        sdk_->sdkConnectionManager.connect(device);
    } catch (const std::exception& error) {
        logBackend(spdlog::level::err, std::string("Connecting failed: ") + error.what());
    }
}

void ConnectionManager::onDeviceConnected(vlx::BrevikStomp* core) {
    // A disconnect or a later connect may have ended this core object since the SDK reported it.
    if (core == stomp_ || !sdk_->sdkConnectionManager.isCurrentCore(core)) {
        return;
    }
    if (stomp_ != nullptr) {
        // The SDK replaced the core object we held without a disconnect of ours; it has released
        // that one itself.
        endConnection(false);
    }
    if (appDataPath_.empty()) {
        appDataPath_ = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
    }
    stomp_ = core;
    generation_.fetch_add(1);
    stomp_->userIRInterface.setAppDataPath(appDataPath_);
    attachOperations(core);
    subscribeToDeviceNotifications();
    assignmentAdapter_.setDevice(stomp_);
    requestDeviceStatus();

    Q_EMIT deviceConnectedChanged(isDeviceConnected());
    Q_EMIT deviceConnectionEstablished();
    Q_EMIT connectedDeviceChanged(connectedDevice_);
    if (notices_.discardConnectionUnsuccessful) {
        notices_.discardConnectionUnsuccessful();
    }
}

void ConnectionManager::onDeviceConnectionFailed() {
    onDisconnect();
    if (notices_.postConnectionUnsuccessful) {
        notices_.postConnectionUnsuccessful();
    }
    Q_EMIT deviceConnectionFailed();
}

void ConnectionManager::onDeviceCommunicationFailed(std::uint64_t generation) {
    if (isCurrent(generation)) {
        onDisconnect();
    }
}

void ConnectionManager::onFrontPanelConnected(vlx::FrontPanel* panel) {
    if (!isDeviceConnected()) {
        return;
    }
    frontPanel_ = panel;
    subscribeToFrontPanelNotifications();
    Q_EMIT frontPanelConnectedChanged(true);
}

void ConnectionManager::connectToFrontPanel() {
    if (frontPanel_ == nullptr) {
        logBackend(spdlog::level::info, "Trying to establish connection with the front panel");
        sdk_->sdkConnectionManager.connectFrontPanel();
    }
}

void ConnectionManager::onDisconnect() {
    if (isDeviceConnected()) {
        endConnection(true);
    }
}

void ConnectionManager::endConnection(bool releaseCore) {
    try {
        // Functors already posted for this connection drop themselves from here on.
        generation_.fetch_add(1);
        sdk_->connections.clear();
        attachOperations(nullptr);
        assignmentAdapter_.setDevice(nullptr);
        if (releaseCore) {
            sdk_->sdkConnectionManager.disconnect();
        }
        stomp_ = nullptr;
        frontPanel_ = nullptr;
        connectedDevice_ = noDevice();
        meterTimer_.stop();
        Q_EMIT frontPanelConnectedChanged(false);
        Q_EMIT deviceConnectedChanged(false);
        Q_EMIT connectedDeviceChanged(connectedDevice_);
        AppLogger::instance().log(LogCategory::Generic, spdlog::level::debug,
                                  "Device and its front panel are disconnected");
    } catch (const std::exception& error) {
        logBackend(spdlog::level::err, std::string("Disconnecting failed: ") + error.what());
    }
}

void ConnectionManager::onRequestAvailableDevices() {
    try {
        const std::vector<vlx::DeviceInfo> devices = scanDevices();
        Q_EMIT availableDevicesChanged(devices);
        logBackend(spdlog::level::info, "Device scanning finished. Found devices: " + std::to_string(devices.size()));
    } catch (const std::exception& error) {
        logBackend(spdlog::level::err, std::string("Device scan failed: ") + error.what());
    }
}

std::vector<vlx::DeviceInfo> ConnectionManager::scanDevices() {
    std::vector<vlx::DeviceInfo> devices = sdk_->sdkConnectionManager.scanForDevices();
    if (offersSimulatedDevice_) {
        devices.push_back(vlx::makeDemoDeviceInfo());
    }
    return devices;
}

void ConnectionManager::requestDeviceStatus() {
    logBackend(spdlog::level::info, "requestDeviceStatus");
    vlx::BrevikStomp& core = *stomp_;
    core.settingsInterface.requestSystemFirmwareVersion();
    core.presetInterface.getUserPresetList();
    core.presetInterface.getFactoryPresetList();
    core.presetInterface.getFavoritePresetList();
    core.presetInterface.getCloudPresetList();
    core.userIRInterface.getUserIRList();
    core.songsInterface.getSongList();
    core.setlistsInterface.getSetlistList();
    core.presetInterface.getProductProfile();
    core.settingsInterface.requestUserPreferences();
    core.settingsInterface.requestFootswitchSettings();
    core.settingsInterface.requestInputSettings();
    core.settingsInterface.requestOutputSettings();
    core.settingsInterface.requestExpressionControlSettings();
    core.settingsInterface.requestUsbSettings();
    core.settingsInterface.requestMidiSettings();
    core.settingsInterface.requestBluetoothSettings();
    core.settingsInterface.requestInternalSettings();
    core.presetInterface.getCurrentPresetInfo();
    core.presetInterface.getOnLoadMidiMsgAssignments();
    core.presetInterface.requestSceneList();
    core.presetInterface.requestCurrentSceneData();
    signalChainAdapter_.requestCurrentSignalChain();
    assignmentAdapter_.requestExpPedalAssignments(true);
    assignmentAdapter_.requestFootswitchAssignments(true);
    core.mixerInterface.requestAllChannelsDisplayData();
    core.mixerInterface.requestAllChannelsDisplayState();
    core.mixerInterface.requestGlobalEqDisplayInfo();
    core.mixerInterface.requestReAmpMode();
    core.mixerInterface.requestMasterVolumeLevel();
    core.looperInterface.requestData();
}

void ConnectionManager::setProductProfile(const vlx::ProductProfile& profile) {
    if (!nodeCategories_.empty()) {
        nodeCategories_.clear();
        logBackend(spdlog::level::warn, "Product profile already exists, reinitializing it.");
    }
    // The same table the SDK checks a device's preset against (the user impulse response and the
    // amp's two effects loops added). The impulse-response category ("IR") gets only the user
    // impulse-response model id (the SDK's copy of USER_IR_VELMAR_ID) when the profile brings no
    // such category; one that the profile brings is kept as it is. The loops go to the front of the effects-loop list, loop 1
    // first, where the chain model offers them before the unit loops, and only to a profile that
    // has such a list: a profile without one has no effects-loop category to show them in.
    // The SDK's table is keyed by category name, so it is walked here in the profile's own order:
    // several names the application does not know all file under Unknown, and the first of them
    // in the device's list keeps that entry, not the alphabetically first.
    const vlx::chainrules::CategoryTable table = vlx::chainrules::categoryTable(profile);
    for (const vlx::EffectCategory& category : profile.effectCategories) {
        nodeCategories_.try_emplace(categoryIdFromSdkName(category.categoryName), table.at(category.categoryName));
    }
    nodeCategories_.try_emplace(CategoryId::ImpulseResponse, table.at("IR"));
    signalChainAdapter_.setProductProfile(profile);
}

CategoryId ConnectionManager::getNodeCategory(const std::string& modelId) const {
    if (modelId == UNKNOWN_VELMAR_ID) {
        return CategoryId::Unknown;
    }
    if (modelId == CAB_SIM_VELMAR_ID) {
        return CategoryId::Cabinets;
    }
    for (const auto& [category, modelIds] : nodeCategories_) {
        for (const std::string& id : modelIds) {
            if (id == modelId) {
                return category;
            }
        }
    }
    throw std::runtime_error("Could not find category for node: " + modelId);
}

void ConnectionManager::onMeterTimer() {
    if (isDeviceConnected()) {
        stomp_->mixerInterface.requestAllChannelsDisplayData();
    }
}

void ConnectionManager::updateLightSensor(float normalizedValue) {
    if (isDeviceConnected()) {
        stomp_->settingsInterface.updateLightSensor(normalizedValue);
    }
}

// The request slots. Each is a no-op without a device, except the backup and restore requests,
// which report it. The requests only queue a task for the SDK worker; none throws in practice,
// but a slot lets nothing escape into the event loop.
namespace {
template <typename Index> Index slotIndex(int slot) {
    return Index{static_cast<std::uint32_t>(slot)};
}
vlx::UserPresetSlotIndex userSlot(int slot) {
    return slotIndex<vlx::UserPresetSlotIndex>(slot);
}
} // namespace

#define VARNOCK_DEVICE_REQUEST(name, body)                                                                             \
    guarded(name, [&] {                                                                                                \
        if (isDeviceConnected()) {                                                                                     \
            vlx::BrevikStomp& core = *stomp_;                                                                          \
            body;                                                                                                      \
        }                                                                                                              \
    })

void ConnectionManager::onAuditionCloudPreset(QString cloudPresetData) {
    guarded("onAuditionCloudPreset", [&] { presetsLoadingAdapter_.auditionCloudPreset(cloudPresetData); });
}
void ConnectionManager::onClearPreset(int presetSlot) {
    VARNOCK_DEVICE_REQUEST("onClearPreset", core.presetInterface.clearUserPreset(userSlot(presetSlot)));
}
void ConnectionManager::onSaveAsCurrentPreset(int presetSlot, QString ampName) {
    VARNOCK_DEVICE_REQUEST("onSaveAsCurrentPreset", {
        core.presetInterface.renameCurrentPreset(vlx::DisplayName{ampName.toStdString()});
        core.presetInterface.saveCurrentPreset(userSlot(presetSlot));
    });
}
void ConnectionManager::onMoveMyPreset(int oldSlot, int newSlot) {
    VARNOCK_DEVICE_REQUEST("onMoveMyPreset", core.presetInterface.moveUserPreset(userSlot(oldSlot), userSlot(newSlot)));
}
void ConnectionManager::onMoveFavoritePreset(int oldSlot, int newSlot) {
    VARNOCK_DEVICE_REQUEST("onMoveFavoritePreset",
                           core.presetInterface.moveFavoritePreset(slotIndex<vlx::FavoritePresetSlotIndex>(oldSlot),
                                                                   slotIndex<vlx::FavoritePresetSlotIndex>(newSlot)));
}
void ConnectionManager::onAddFavorite(int presetSlot) {
    VARNOCK_DEVICE_REQUEST("onAddFavorite", core.presetInterface.addFavoritePreset(userSlot(presetSlot)));
}
void ConnectionManager::onRemoveFavorite(int presetSlot) {
    VARNOCK_DEVICE_REQUEST("onRemoveFavorite", core.presetInterface.removeFavoritePreset(userSlot(presetSlot)));
}
void ConnectionManager::onCreatePreset(int presetSlot) {
    VARNOCK_DEVICE_REQUEST("onCreatePreset", {
        core.presetInterface.loadUserPreset(userSlot(presetSlot));
        core.presetInterface.renameCurrentPreset(vlx::DisplayName{"New Preset"});
    });
}
void ConnectionManager::onDeleteDownloadedPreset(int presetSlot) {
    VARNOCK_DEVICE_REQUEST("onDeleteDownloadedPreset",
                           core.presetInterface.removeCloudPreset(slotIndex<vlx::CloudPresetSlotIndex>(presetSlot)));
}
void ConnectionManager::onSaveDownloadedPreset(QString presetJson) {
    VARNOCK_DEVICE_REQUEST("onSaveDownloadedPreset", core.presetInterface.addCloudPreset(presetJson.toStdString()));
}
void ConnectionManager::onRequestCurrentPresetDSP() {
    VARNOCK_DEVICE_REQUEST("onRequestCurrentPresetDSP", core.presetInterface.getCurrentPresetData());
}
// A type the template table does not know logs the mapping's own message as it stands.
void ConnectionManager::onSwitchTemplate(SignalPathTemplate::Type type) {
    if (!isDeviceConnected()) {
        return;
    }
    try {
        stomp_->presetInterface.switchTemplate(toSdkTemplateType(type));
    } catch (const std::exception& error) {
        logBackend(spdlog::level::err, error.what());
    }
}
void ConnectionManager::onWifiOn() {
    VARNOCK_DEVICE_REQUEST("onWifiOn", core.wifiInterface.enableWifi());
}
void ConnectionManager::onWifiOff() {
    VARNOCK_DEVICE_REQUEST("onWifiOff", core.wifiInterface.disableWifi());
}
void ConnectionManager::onWifiRequestNetworkList() {
    VARNOCK_DEVICE_REQUEST("onWifiRequestNetworkList", core.wifiInterface.requestNetworkList());
}
void ConnectionManager::onWifiRequestStatus() {
    VARNOCK_DEVICE_REQUEST("onWifiRequestStatus", core.wifiInterface.requestStatus());
}
void ConnectionManager::onWifiScanNetworks() {
    VARNOCK_DEVICE_REQUEST("onWifiScanNetworks", core.wifiInterface.scanNetworks());
}
// The passphrase goes to the device only; it is never logged.
void ConnectionManager::onWifiConnectToNetwork(std::string ssid, vlx::WifiSecurity security, bool isHidden,
                                               std::string passphrase) {
    VARNOCK_DEVICE_REQUEST("onWifiConnectToNetwork",
                           core.wifiInterface.connectToNetwork(ssid, security, isHidden, passphrase));
}
void ConnectionManager::onWifiDisconnectFromNetwork(std::string ssid, vlx::WifiSecurity security) {
    VARNOCK_DEVICE_REQUEST("onWifiDisconnectFromNetwork", core.wifiInterface.disconnectFromNetwork(ssid, security));
}
void ConnectionManager::onWifiForgetNetwork(std::string ssid, vlx::WifiSecurity security) {
    VARNOCK_DEVICE_REQUEST("onWifiForgetNetwork", core.wifiInterface.forgetNetwork(ssid, security));
}
void ConnectionManager::onChannelFaderLevelChanged(vlx::MixerOutputID id, float value) {
    VARNOCK_DEVICE_REQUEST("onChannelFaderLevelChanged", core.mixerInterface.setChannelFaderLevel(id, value));
}
void ConnectionManager::onChannelSrcStateChanged(vlx::MixerOutputID id, vlx::StereoOutputChannelSource src,
                                                 bool value) {
    VARNOCK_DEVICE_REQUEST("onChannelSrcStateChanged", core.mixerInterface.setChannelSourceState(id, src, value));
}
void ConnectionManager::onChannelMuteStateChanged(vlx::MixerOutputID id, bool value) {
    VARNOCK_DEVICE_REQUEST("onChannelMuteStateChanged", core.mixerInterface.setChannelMuteState(id, value));
}
void ConnectionManager::onChannelSoloStateChanged(vlx::MixerOutputID id, bool value) {
    VARNOCK_DEVICE_REQUEST("onChannelSoloStateChanged", core.mixerInterface.setChannelSoloState(id, value));
}
void ConnectionManager::onChannelLinkToMasterChanged(vlx::MixerOutputID id, bool value) {
    VARNOCK_DEVICE_REQUEST("onChannelLinkToMasterChanged", core.mixerInterface.setMasterLvlLinkState(id, value));
}
void ConnectionManager::onChannelPreEnabledChanged(vlx::MixerOutputID id, bool value) {
    VARNOCK_DEVICE_REQUEST("onChannelPreEnabledChanged", core.mixerInterface.setChannelPreEnabled(id, value));
}
void ConnectionManager::onRequestFactoryReset() {
    VARNOCK_DEVICE_REQUEST("onRequestFactoryReset", core.settingsInterface.requestFactoryReset());
}

#undef VARNOCK_DEVICE_REQUEST

void ConnectionManager::onRequestBackup() {
    guarded("onRequestBackup", [&] {
        if (!isDeviceConnected()) {
            logBackend(spdlog::level::err, "Request backup failed due to missing device connection");
            Q_EMIT backupFailed();
            return;
        }
        stomp_->backupInterface.requestBackup();
    });
}

void ConnectionManager::onRequestRestore(std::string data) {
    guarded("onRequestRestore", [&] {
        if (!isDeviceConnected()) {
            logBackend(spdlog::level::err, "Request restore failed due to missing device connection");
            Q_EMIT restoreFailed();
            return;
        }
        stomp_->backupInterface.restoreFromBackup(std::move(data));
    });
}
