#pragma once

// The composition root: builds every manager and model the screens bind to, hands each the
// manager interfaces of the connection manager it needs, wires them together and starts the
// first device connection.
//
// Threading: built, used and destroyed on the GUI thread only. Members that hear from the SDK's
// worker thread hear through queued connections.
//
// Members are held by value and built in declaration order; each may point to earlier members
// only, so the reverse destruction order tears every model down before the connection manager
// whose interfaces it holds.

#include <optional>

#include "ConnectionManager/ConnectionManager.h"

#include <QFileInfo>
#include <QObject>
#include <QString>

#include "Assets/AssetsProvider.h"
#include "Backups/LocalBackupsModel.h"
#include "Cloud/CloudClient.h"
#include "Cloud/CloudSettings.h"
#include "Device/DeviceManager.h"
#include "Core/MouseClicker.h"
#include "Core/ProcessorUtilizationProvider.h"
#include "Device/BlockPresetCreator.h"
#include "Device/DawModeManager.h"
#include "Device/DeviceUiModel.h"
#include "Device/ScenesManager.h"
#include "Footswitches/FootswitchDisplayUpdater.h"
#include "Footswitches/FootswitchFunctionExecutor.h"
#include "Footswitches/FootswitchUiModel.h"
#include "FrontPanel/FrontPanel.h"
#include "Looper/LooperManager.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"
#include "Parameters/Translator.h"
#include "Presets/PresetListNavigator.h"
#include "Presets/PresetListSelector.h"
#include "Presets/PresetsManager.h"
#include "SettingsPages/GlobalSettingsUiModel.h"
#include "SignalChain/AssignmentNodeFilters.h"
#include "SignalChain/SignalChainUiModel.h"
#include "Songs/SetlistsUiManager.h"
#include "Songs/SongsManager.h"
#include "UserIRs/NodeCategoriesProvider.h"
#include "UserIRs/UserIRs.h"
#include "connectivity/UsbObserver.h"

namespace vlx {
class HidApi;
}

// How the program reaches devices. The defaults are the real USB library and no simulated device
// in the device list; "--demo" adds the simulated device with its store at `demoStorePath`.
struct BackendOptions {
    std::optional<QFileInfo> catalogueFile;
    bool offerSimulatedDevice = false;
    // Empty: the simulated device keeps a private temporary store.
    std::string demoStorePath;
    // Null: the demo device over `demoStorePath` (the tests' seam for a recording device).
    vlx::SimulatedDeviceFactory simulatedDeviceFactory;
    // Null: the system's hidapi library.
    vlx::HidApi* hid = nullptr;
    // False: no udev monitor (tests run without one).
    bool watchUsb = true;
};

class Backend : public QObject {
    Q_OBJECT
    Q_PROPERTY(BlockPresetCreator* blockPresetCreator READ blockPresetCreator CONSTANT)
    Q_PROPERTY(CloudClient* cloudClient READ cloudClient CONSTANT)
    Q_PROPERTY(DeviceManager* deviceManager READ deviceManager CONSTANT)
    Q_PROPERTY(DeviceUiModel* device READ device CONSTANT)
    Q_PROPERTY(FootswitchDisplayUpdater* footswitchDisplayUpdater READ footswitchDisplayUpdater CONSTANT)
    Q_PROPERTY(FootswitchFunctionExecutor* footswitchFunctionExecutor READ footswitchFunctionExecutor CONSTANT)
    Q_PROPERTY(FootswitchUiModel* footswitchUiModel READ footswitchUiModel CONSTANT)
    Q_PROPERTY(FrontPanel* frontPanel READ frontPanel CONSTANT)
    Q_PROPERTY(GlobalSettingsUiModel* globalSettings READ globalSettings CONSTANT)
    Q_PROPERTY(LocalBackupsModel* localBackupsModel READ localBackupsModel CONSTANT)
    Q_PROPERTY(LooperManager* looperManager READ looperManager CONSTANT)
    Q_PROPERTY(MouseClicker* mouseClicker READ mouseClicker CONSTANT)
    Q_PROPERTY(NodeCategoriesProvider* nodeCategoriesProvider READ nodeCategoriesProvider CONSTANT)
    Q_PROPERTY(NodesFilter* nodesWithoutParamsAssignmentFilter READ nodesWithoutParamsAssignmentFilter CONSTANT)
    Q_PROPERTY(NodesFilter* splitMixAssignmentFilter READ splitMixAssignmentFilter CONSTANT)
    Q_PROPERTY(PresetsManager* presetsManager READ presetsManager CONSTANT)
    Q_PROPERTY(ProcessorUtilizationProvider* processorUtilizationProvider READ processorUtilizationProvider CONSTANT)
    Q_PROPERTY(ScenesManager* scenesManager READ scenesManager CONSTANT)
    Q_PROPERTY(SetlistsUiManager* setlistsManager READ setlistsManager CONSTANT)
    Q_PROPERTY(SignalChainUiModel* signalChain READ signalChain CONSTANT)
    Q_PROPERTY(SongsManager* songsManager READ songsManager CONSTANT)
    Q_PROPERTY(Translator* translator READ translator CONSTANT)
    Q_PROPERTY(UserIRs* userIRs READ userIRs CONSTANT)

public:
    // Throws what AssetsProvider throws when the catalogue file cannot be opened; nothing has been
    // built then.
    // `mailbox` is the snackbar queue that every member posts to; it must outlive the object.
    explicit Backend(const std::optional<QFileInfo>& catalogueFile, QObject* parent = nullptr,
                     SnackbarMessageMailboxBackend& mailbox = SnackbarMessageMailboxBackend::instance());
    explicit Backend(BackendOptions options, QObject* parent = nullptr,
                     SnackbarMessageMailboxBackend& mailbox = SnackbarMessageMailboxBackend::instance());
    ~Backend() override;

    BlockPresetCreator* blockPresetCreator() { return &blockPresetCreator_; }
    CloudClient* cloudClient() { return &cloudClient_; }
    DeviceManager* deviceManager() { return &deviceManager_; }
    DeviceUiModel* device() { return &device_; }
    FootswitchDisplayUpdater* footswitchDisplayUpdater() { return &footswitchDisplayUpdater_; }
    FootswitchFunctionExecutor* footswitchFunctionExecutor() { return &footswitchFunctionExecutor_; }
    FootswitchUiModel* footswitchUiModel() { return &footswitchUiModel_; }
    FrontPanel* frontPanel() { return &frontPanel_; }
    GlobalSettingsUiModel* globalSettings() { return &globalSettings_; }
    LocalBackupsModel* localBackupsModel() { return &localBackupsModel_; }
    LooperManager* looperManager() { return &looperManager_; }
    MouseClicker* mouseClicker() { return &mouseClicker_; }
    NodeCategoriesProvider* nodeCategoriesProvider() { return &nodeCategoriesProvider_; }
    NodesFilter* nodesWithoutParamsAssignmentFilter() { return &nodesWithoutParamsAssignmentFilter_; }
    NodesFilter* splitMixAssignmentFilter() { return &splitMixAssignmentFilter_; }
    PresetsManager* presetsManager() { return &presetsManager_; }
    ProcessorUtilizationProvider* processorUtilizationProvider() { return &processorUtilizationProvider_; }
    ScenesManager* scenesManager() { return &scenesManager_; }
    SetlistsUiManager* setlistsManager() { return &setlistsManager_; }
    SignalChainUiModel* signalChain() { return &signalChain_; }
    SongsManager* songsManager() { return &songsManager_; }
    Translator* translator() { return &translator_; }
    UserIRs* userIRs() { return &userIRs_; }

    // For the program entry's root context, not for QML.
    PresetListSelector* presetListSelector() { return &presetListSelector_; }
    PresetListNavigator* presetNavigator() { return &presetNavigator_; }
    ConnectionManager* connectionManager() { return &connectionManager_; }

    // Each writes the message unchanged on the QML logger at its level.
    Q_INVOKABLE void logCritical(QString message);
    Q_INVOKABLE void logWarning(QString message);
    Q_INVOKABLE void logInfo(QString message);
    Q_INVOKABLE void logDebug(QString message);
    // Sends "Error report <id>" to crash reporting and returns the id (8 hexadecimal digits).
    Q_INVOKABLE QString generateErrorReport();

private:
    // The connections between the members (BackendWiring.cpp). Called once, from the constructor.
    void wireSignals();
    // The footswitch row model's and gesture executor's own inputs from the connection manager
    // (BackendWiring.cpp). Called once, from the constructor, before wireSignals: these belong
    // to those members' construction, so they precede the device model's receivers of the same
    // connection-manager signals.
    void wireFootswitchRow();
    void keepOutOfQmlOwnership();

    // The snackbar queue handed to the members that post to it. First, as they use it.
    SnackbarMessageMailboxBackend& mailbox_;
    // Only for the connection manager's construction: the HID library when none was handed in.
    std::unique_ptr<vlx::HidApi> ownHid_;

    // Members 1 to 28 in construction order.
    AssetsProvider assetsProvider_;       // (1)
    ConnectionManager connectionManager_; // (2)
    // The cloud client keeps a reference to its settings record.
    CloudSettings cloudSettings_;
    CloudClient cloudClient_;                                   // (3)
    DeviceUiModel device_;                                      // (4)
    DeviceManager deviceManager_;                               // (5)
    GlobalSettingsUiModel globalSettings_;                      // (6)
    PresetListSelector presetListSelector_;                     // (7)
    PresetListNavigator presetNavigator_;                       // (8)
    PresetsManager presetsManager_;                             // (9)
    ProcessorUtilizationProvider processorUtilizationProvider_; // (10)
    // The translator's view of the connection manager's control catalogue.
    ConnectionManagerTranslation translationSource_;
    Translator translator_;                                 // (11)
    SignalChainUiModel signalChain_;                        // (12)
    FrontPanel frontPanel_;                                 // (13)
    SongsManager songsManager_;                             // (14)
    LooperManager looperManager_;                           // (15)
    SetlistsUiManager setlistsManager_;                     // (16)
    DawModeManager dawModeManager_;                         // (17)
    FootswitchUiModel footswitchUiModel_;                   // (18)
    ScenesManager scenesManager_;                           // (19)
    FootswitchFunctionExecutor footswitchFunctionExecutor_; // (20)
    FootswitchDisplayUpdater footswitchDisplayUpdater_;     // (21)
    NodesWithoutParamsAssignmentFilter nodesWithoutParamsAssignmentFilter_; // (22)
    SplitMixAssignmentFilter splitMixAssignmentFilter_;                     // (23)
    NodeCategoriesProvider nodeCategoriesProvider_;                         // (24)
    UserIRs userIRs_;                                                       // (25)
    BlockPresetCreator blockPresetCreator_;                                 // (26)
    LocalBackupsModel localBackupsModel_;                                   // (27)
    MouseClicker mouseClicker_;                                             // (28)
    // The USB hot-plug observer: null without udev watching. Last, so it stops before the
    // device manager it feeds.
    std::unique_ptr<UsbObserver> usbObserver_;
};
