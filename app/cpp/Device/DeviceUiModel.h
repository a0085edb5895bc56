#pragma once

#include <string>
#include <vector>

#include "Core/ConnectionTypes.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVersionNumber>

#include "Cloud/CloudBackupRestoreRequest.h"
#include "Core/NodeId.h"
#include "Core/SignalPathTemplate.h"
#include "NodeLibrary/CategoryNodesLoader.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"

class AssetsProvider;
class IBlockPresetManager;
class INodeInfoProvider;
class IUpdateManager;
class QQuickWindow;

// The connected device as the screens see it, and the hub between the connection manager and the
// preset, chain, song, setlist and scene models.
//
// - State: connection, firmware versions, the firmware-update request and three flags of the tab
//   of the last loaded preset (cloud audition, factory preset, song preset).
// - Event relays: the composition root connects each connection-manager event queued to the
//   signal of the same meaning here, and that on to its consumers; apart from presetLoaded and
//   backupStarted this model emits none of them itself.
// - Requests: the screens' preset and device requests are signals here, connected by the
//   composition root to the connection manager's slots.
// - Cloud backup and restore hand-overs between the device and the cloud request objects.
//
// GUI thread only. Every object handed to QML stays owned by the native side. At most one backup
// and one restore hand-over are pending at a time; a new one replaces the pending one, and a
// disconnect drops both (and the pending restore request).
class DeviceUiModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(CategoryNodesLoader* categoryNodesLoader READ categoryNodesLoader CONSTANT)
    Q_PROPERTY(QString firmwareVersion READ firmwareVersion NOTIFY currentFirmwareVersionChanged)
    Q_PROPERTY(QString requiredFirmwareVersion READ requiredFirmwareVersion CONSTANT)
    Q_PROPERTY(bool isFirmwareUpdateRequested READ isFirmwareUpdateRequested NOTIFY isFirmwareUpdateRequestedChanged)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY isConnectedChanged)
    Q_PROPERTY(bool isAuditioning READ isAuditioning NOTIFY isAuditioningChanged)
    Q_PROPERTY(bool isFactoryPresetLoaded READ isFactoryPresetLoaded NOTIFY isFactoryPresetLoadedChanged)
    Q_PROPERTY(bool isSongPresetLoaded READ isSongPresetLoaded NOTIFY isSongPresetLoadedChanged)
    Q_PROPERTY(bool screenshotsEnabled READ screenshotsEnabled CONSTANT)

public:
    // None of the four is owned; all must outlive the model.
    DeviceUiModel(const AssetsProvider* assets, INodeInfoProvider* nodeInfo, IBlockPresetManager* blockPresets,
                  IUpdateManager* updates,
                  SnackbarMessageMailboxBackend& mailbox = SnackbarMessageMailboxBackend::instance());
    ~DeviceUiModel() override;

    CategoryNodesLoader* categoryNodesLoader() { return &loader_; }
    QString firmwareVersion() const { return firmwareVersion_; }
    // The built-in requirement as "major.minor"; empty when the resource could not be read.
    static QString requiredFirmwareVersion();
    bool isFirmwareUpdateRequested() const { return firmwareUpdateRequested_; }
    bool isConnected() const { return connected_; }
    bool isAuditioning() const { return lastTab_ == vlx::TabType::CloudPresets; }
    bool isFactoryPresetLoaded() const { return lastTab_ == vlx::TabType::FactoryPresets; }
    bool isSongPresetLoaded() const { return lastTab_ == vlx::TabType::Songs; }
    bool screenshotsEnabled() const { return false; }

    // Reads a firmware requirement file: {"major": int, "minor": int}, a missing or non-numeric key
    // reading 0 and a text that is no JSON object 0.0. A file that cannot be opened is logged at
    // critical level and gives the empty version.
    static QVersionNumber readFirmwareRequirement(const QString& path);

    // Called by the program entry once the main window exists; used for screenshots.
    void setMainWindow(QQuickWindow* window);

    Q_INVOKABLE void executeBackupRequest(CloudBackupRequest* request);
    // The request stays owned by this model (the QML engine never collects it) until the next
    // restore request, a disconnect or the model's end.
    Q_INVOKABLE CloudRestoreRequest* makeRestoreRequest(int timestamp);
    Q_INVOKABLE void tryCaptureScreenshot();
    // Also listed as a request signal of the same name (see the class body): calling either
    // meta-object entry sends one firmware-update request.
    Q_INVOKABLE void requestFirmwareUpdate();
    Q_INVOKABLE void notifyReadyForFirmwareUpdate();

public Q_SLOTS:
    void onDeviceConnectedChanged(bool connected);
    void onProductProfileReceived();
    // Updates the tab flags (each notified only when it flips), then relays presetLoaded.
    void onPresetLoaded(LoadedPresetInfo loadedPresetInfo);
    void onSystemFirmwareVersionReceived(std::string displayName);
    void onConnect();
    void onDisconnect();

Q_SIGNALS:
    // Property notifications.
    void currentFirmwareVersionChanged();
    void isFirmwareUpdateRequestedChanged();
    void isConnectedChanged(bool);
    void isAuditioningChanged(bool);
    void isFactoryPresetLoadedChanged(bool);
    void isSongPresetLoadedChanged(bool);

    // Device events, relayed.
    void systemFirmwareVersionReceived(std::string displayName);
    void currentPresetInfoChanged(QString presetName, bool isFavorite, bool isDirty);
    void userPresetListUpdated(std::vector<vlx::PresetDisplayData> userPresets);
    void factoryPresetsListUpdated(std::vector<vlx::PresetDisplayData> factoryPresets);
    void cloudPresetsListUpdated(std::vector<vlx::PresetDisplayData> cloudPresets);
    void presetListEntriesChanged(std::vector<vlx::PresetSlot> listEntries);
    void presetLoaded(LoadedPresetInfo loadedPresetInfo);
    void presetMoved(uint oldSlot, uint newSlot);
    void favoritePresetMoved(uint oldSlot, uint newSlot);
    void presetLoadFailed();
    void currentSignalChainChanged(vlx::SignalChain signalChain, bool sceneLoaded);
    void currentPresetDSPChanged(QString presetDSP);
    void nodeRemoved(NodeId node, std::string displayData);
    void nodeMoved(NodeId node, NodeId newPosition, std::string newNodeId, std::string displayData);
    void nodeInserted(vlx::NodeData node, NodeId position, std::string displayData);
    void nodeReplaced(vlx::NodeData node, NodeId replacedNode, std::string displayData);
    void parameterUpdateReceived(NodeId, vlx::ParameterId, vlx::DisplayDataVariant, bool);
    void favoritePresetListUpdated(std::vector<uint> favoritePresets);
    void favoritePresetAdded(uint favoriteSlot, uint userSlot, vlx::PresetDisplayData displayData);
    void favoritePresetRemoved(uint favoriteSlot, uint userSlot);
    void favoriteListEntriesChanged(std::vector<vlx::FavoriteSlot> listEntries);
    void cloudPresetRemoved(uint presetSlot);
    void cloudPresetAdded(vlx::PresetDisplayData displayData);
    void factoryResetComplete();
    void restoreStarted();
    void restoreFinished();
    void restoreFailed();
    void backupStarted();
    void backupFinished();
    void backupFailed();
    void signalChainModifiedFromAnotherDevice();

    // Requests of the screens. connect and disconnect hide QObject's functions of those names
    // inside this class: call QObject::connect explicitly here.
    void connect();
    void disconnect();
    void auditionCloudPreset(QString cloudPresetData);
    void saveAsCurrentPreset(int presetSlot, QString newPresetName);
    void moveMyPreset(int oldSlot, int newSlot);
    void moveFavoritePreset(int oldSlot, int newSlot);
    void addFavorite(int presetSlot);
    void removeFavorite(int presetSlot);
    void createPreset(int presetSlot);
    void clearPreset(int presetSlot);
    void deleteDownloadedPreset(int zeroIndex);
    void saveDownloadedPreset(QString presetJson);
    void requestCurrentPresetDSP();
    void switchTemplate(SignalPathTemplate::Type templateType);
    void requestBackup();
    void backupRequestSuccess(std::string data);
    void requestRestore(std::string data);
    void requestFactoryReset();
#ifdef Q_MOC_RUN
    // Seen by the meta-object compiler only: the class's meta-object has this request as a signal
    // as well as the invokable method above. The compiler-generated body of this signal is the
    // one definition of requestFirmwareUpdate(); the constructor connects it to the update
    // manager, so both meta-object entries send exactly one request.
    void requestFirmwareUpdate();
#endif
    void pressHardwareFootswitch(vlx::EncoderAddress address);
    void holdHardwareFootswitch(vlx::EncoderAddress address);
    void releaseHardwareFootswitch(vlx::EncoderAddress address);
    void turnHardwareFootswitch(vlx::EncoderAddress address, int angle);

private:
    void startRestoreHandOver(const QByteArray& data);
    void dropBackupHandOver();
    void dropRestoreHandOver();

    CategoryNodesLoader loader_;
    INodeInfoProvider* const nodeInfo_;
    IUpdateManager* const updates_;
    QPointer<QQuickWindow> mainWindow_;
    vlx::TabType lastTab_ = vlx::TabType::NotSet;
    QString firmwareVersion_;
    bool firmwareUpdateRequested_ = false;
    bool connected_ = false;
    // The context object of each pending hand-over: its connections end with it.
    QPointer<QObject> backupHandOver_;
    QPointer<QObject> restoreHandOver_;
    QPointer<CloudRestoreRequest> restoreRequest_;
    // The snackbar queue this object posts to and discards from (not owned; lives to exit).
    SnackbarMessageMailboxBackend& mailbox_;
};
