#include "Device/DeviceUiModel.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickWindow>

#include "ConnectionManager/ManagerInterfaces.h"
#include "Logging/AppLogger.h"
#include "Logging/CrashReporting.h"
#include "Logging/FileHelpers.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"

// The requirement file is compiled into this static library; referencing its initialiser here
// also keeps the linker from dropping it.
static void initDeviceResources() {
    Q_INIT_RESOURCE(device_resources);
}

namespace {

const QString kFirmwareRequirementPath = QStringLiteral(":/firmware_version_requirement.json");

// True when exactly one of the two tabs is `tab`: the flag of that tab flipped.
bool flipped(vlx::TabType before, vlx::TabType after, vlx::TabType tab) {
    return (before == tab) != (after == tab);
}

} // namespace

DeviceUiModel::DeviceUiModel(const AssetsProvider* assets, INodeInfoProvider* nodeInfo,
                             IBlockPresetManager* blockPresets, IUpdateManager* updates,
                             SnackbarMessageMailboxBackend& mailbox)
    : loader_(blockPresets, assets, this), nodeInfo_(nodeInfo), updates_(updates), mailbox_(mailbox) {
    QQmlEngine::setObjectOwnership(&loader_, QQmlEngine::CppOwnership);
    updates_->subscribeFirmwareUpdateRequested(this, [this] {
        firmwareUpdateRequested_ = true;
        Q_EMIT isFirmwareUpdateRequestedChanged(); // every request, no comparison
    });
    // The one body of requestFirmwareUpdate() is the generated signal (see the header).
    QObject::connect(this, &DeviceUiModel::requestFirmwareUpdate, this, [this] { updates_->requestFirmwareUpdate(); });
}

DeviceUiModel::~DeviceUiModel() {
    dropBackupHandOver();
    dropRestoreHandOver();
}

QVersionNumber DeviceUiModel::readFirmwareRequirement(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        AppLogger::instance().log(LogCategory::Generic, spdlog::level::critical,
                                  "Cannot read the file with firmware version requirements");
        return {};
    }
    const QJsonObject requirement = QJsonDocument::fromJson(file.readAll()).object();
    return QVersionNumber(requirement.value(QStringLiteral("major")).toInt(),
                          requirement.value(QStringLiteral("minor")).toInt());
}

QString DeviceUiModel::requiredFirmwareVersion() {
    // Read once per process; a function-local static is initialised thread-safely.
    static const QString required = [] {
        initDeviceResources();
        return readFirmwareRequirement(kFirmwareRequirementPath).toString();
    }();
    return required;
}

void DeviceUiModel::executeBackupRequest(CloudBackupRequest* request) {
    if (request == nullptr) {
        return;
    }
    dropBackupHandOver();
    auto* handOver = new QObject;
    backupHandOver_ = handOver;
    const QPointer<CloudBackupRequest> guarded(request);
    QObject::connect(this, &DeviceUiModel::backupRequestSuccess, handOver, [this, guarded](const std::string& data) {
        const QPointer<CloudBackupRequest> target = guarded; // this handler ends with the hand-over
        dropBackupHandOver();
        if (target) {
            target->setData(QByteArray::fromStdString(data));
        }
    });
    QObject::connect(this, &DeviceUiModel::backupFailed, handOver, [this] {
        dropBackupHandOver();
        mailbox_.post(MailboxEventType::BackupFailed);
    });
    Q_EMIT backupStarted();
    Q_EMIT requestBackup();
}

CloudRestoreRequest* DeviceUiModel::makeRestoreRequest(int timestamp) {
    dropRestoreHandOver();
    if (restoreRequest_) {
        restoreRequest_->deleteLater();
    }
    // Owned by this model (the previous one goes with the next request), so that an abandoned
    // request does not outlive the program's objects.
    auto* request = new CloudRestoreRequest(timestamp, this);
    QQmlEngine::setObjectOwnership(request, QQmlEngine::CppOwnership);
    restoreRequest_ = request;
    QObject::connect(
        request, &CloudBackupRestoreRequest::dataChanged, this,
        [this](const QByteArray& data) { startRestoreHandOver(data); }, Qt::DirectConnection);
    return request;
}

void DeviceUiModel::startRestoreHandOver(const QByteArray& data) {
    dropRestoreHandOver(); // a second delivery of data starts over
    auto* handOver = new QObject;
    restoreHandOver_ = handOver;
    QObject::connect(this, &DeviceUiModel::restoreFinished, handOver, [this] {
        dropRestoreHandOver();
        mailbox_.post(MailboxEventType::RestoreSuccessful);
    });
    QObject::connect(this, &DeviceUiModel::restoreFailed, handOver, [this] {
        dropRestoreHandOver();
        mailbox_.post(MailboxEventType::RestoreFailed);
    });
    Q_EMIT requestRestore(data.toStdString());
}

// Ends a hand-over at once: its connections are cut now (a later event finds none, even before
// the event loop runs), and its context object is deleted at the next return to the event loop,
// since this may run inside one of its own handlers.
void DeviceUiModel::dropBackupHandOver() {
    if (QObject* handOver = backupHandOver_.data()) {
        backupHandOver_.clear();
        QObject::disconnect(this, nullptr, handOver, nullptr);
        handOver->deleteLater();
    }
}

void DeviceUiModel::dropRestoreHandOver() {
    if (QObject* handOver = restoreHandOver_.data()) {
        restoreHandOver_.clear();
        QObject::disconnect(this, nullptr, handOver, nullptr);
        handOver->deleteLater();
    }
}

void DeviceUiModel::setMainWindow(QQuickWindow* window) {
    mainWindow_ = window;
}

void DeviceUiModel::tryCaptureScreenshot() {
    captureScreenshot(mainWindow_.data());
}

void DeviceUiModel::notifyReadyForFirmwareUpdate() {
    updates_->notifyReadyForFirmwareUpdate();
}

void DeviceUiModel::onDeviceConnectedChanged(bool connected) {
    if (connected == connected_) {
        return;
    }
    connected_ = connected;
    if (!connected) {
        // The device that would answer the pending hand-overs is gone.
        dropBackupHandOver();
        dropRestoreHandOver();
        if (restoreRequest_) {
            restoreRequest_->deleteLater();
            restoreRequest_.clear();
        }
    }
    Q_EMIT isConnectedChanged(connected);
}

void DeviceUiModel::onProductProfileReceived() {
    loader_.rebuildRepository(nodeInfo_);
}

void DeviceUiModel::onPresetLoaded(LoadedPresetInfo loadedPresetInfo) {
    const vlx::TabType before = lastTab_;
    lastTab_ = loadedPresetInfo.tabType;
    if (flipped(before, lastTab_, vlx::TabType::FactoryPresets)) {
        Q_EMIT isFactoryPresetLoadedChanged(isFactoryPresetLoaded());
    }
    if (flipped(before, lastTab_, vlx::TabType::CloudPresets)) {
        Q_EMIT isAuditioningChanged(isAuditioning());
    }
    if (flipped(before, lastTab_, vlx::TabType::Songs)) {
        Q_EMIT isSongPresetLoadedChanged(isSongPresetLoaded());
    }
    Q_EMIT presetLoaded(loadedPresetInfo);
}

void DeviceUiModel::onSystemFirmwareVersionReceived(std::string displayName) {
    setCrashReportFirmwareVersion(displayName);
    firmwareVersion_ = QString::fromStdString(displayName);
    Q_EMIT currentFirmwareVersionChanged(); // every report, changed or not
}

void DeviceUiModel::onConnect() {
    if (!connected_) {
        Q_EMIT connect();
    }
}

void DeviceUiModel::onDisconnect() {
    if (connected_) {
        Q_EMIT disconnect();
    }
}
