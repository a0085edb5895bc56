// ConnectionManager: the user IR, local backup, update and front-panel interfaces. Requests follow
// the common contract of ManagerInterfaces.h: while no device is connected they do nothing;
// subscriptions are queued connections to the signal of the same name.

#include "ConnectionManager/ConnectionManagerPrivate.h"

#include <string>
#include <utility>

void ConnectionManager::getUserIRList() {
    request(&vlx::BrevikStomp::userIRInterface, &vlx::UserIRInterface::getUserIRList);
}

void ConnectionManager::moveUserIR(unsigned int oldSlot, unsigned int newSlot) {
    request(&vlx::BrevikStomp::userIRInterface, &vlx::UserIRInterface::moveUserIR, oldSlot, newSlot);
}

void ConnectionManager::removeUserIR(unsigned int slot) {
    request(&vlx::BrevikStomp::userIRInterface, &vlx::UserIRInterface::removeUserIR, slot);
}

QMetaObject::Connection ConnectionManager::subscribeUserIRListReceived(QObject* receiver,
                                                                       std::function<void(vlx::UserIRList)> callback) {
    return subscribe(&ConnectionManager::userIRListReceived, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeUserIRAdded(QObject* receiver,
                                                                std::function<void(std::string)> callback) {
    return subscribe(&ConnectionManager::userIRAdded, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeUserIRMoved(QObject* receiver, std::function<void(unsigned int, unsigned int)> callback) {
    return subscribe(&ConnectionManager::userIRMoved, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeUserIRRemoved(QObject* receiver,
                                                                  std::function<void(unsigned int)> callback) {
    return subscribe(&ConnectionManager::userIRRemoved, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeAddUserIRFailed(QObject* receiver,
                                                                    std::function<void(std::string)> callback) {
    return subscribe(&ConnectionManager::addUserIRFailed, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeUserIRLimitReached(QObject* receiver,
                                                                       std::function<void()> callback) {
    return subscribe(&ConnectionManager::userIRLimitReached, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeMoveUserIRFailed(QObject* receiver,
                                                                     std::function<void()> callback) {
    return subscribe(&ConnectionManager::moveUserIRFailed, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeRemoveUserIRFailed(QObject* receiver,
                                                                       std::function<void()> callback) {
    return subscribe(&ConnectionManager::removeUserIRFailed, receiver, std::move(callback));
}

void ConnectionManager::requestIsSdCardMounted() {
    request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::requestIsSdCardMounted);
}

void ConnectionManager::requestBackupToSdCard(const QString& filename) {
    request(&vlx::BrevikStomp::backupInterface, &vlx::BackupInterface::requestBackupToSdCard, filename.toStdString());
}

void ConnectionManager::requestRestoreFromSdCard(const QString& filename) {
    request(&vlx::BrevikStomp::backupInterface, &vlx::BackupInterface::requestRestoreFromSdCard,
            filename.toStdString());
}

void ConnectionManager::requestListOfRestoreFilesOnSdCard() {
    request(&vlx::BrevikStomp::backupInterface, &vlx::BackupInterface::requestListOfRestoreFilesOnSdCard);
}

QMetaObject::Connection
ConnectionManager::subscribeIsSdCardMountedReceived(QObject* receiver,
                                                    std::function<void(bool, std::string)> callback) {
    return subscribe(&ConnectionManager::isSdCardMountedReceived, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeRestoreFilesOnSdCardReceived(QObject* receiver, std::function<void(BackupList)> callback) {
    return subscribe(&ConnectionManager::restoreFilesOnSdCardReceived, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeLocalBackupStarted(QObject* receiver,
                                                                       std::function<void()> callback) {
    return subscribe(&ConnectionManager::localBackupStarted, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeLocalBackupTransmitProgress(QObject* receiver, std::function<void(int, int)> callback) {
    return subscribe(&ConnectionManager::localBackupTransmitProgress, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeLocalBackupTransmitComplete(QObject* receiver,
                                                                                std::function<void()> callback) {
    return subscribe(&ConnectionManager::localBackupTransmitComplete, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeLocalBackupTransmitSuccess(QObject* receiver, std::function<void(std::string)> callback) {
    return subscribe(&ConnectionManager::localBackupTransmitSuccess, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeLocalBackupFailed(QObject* receiver,
                                                                      std::function<void()> callback) {
    return subscribe(&ConnectionManager::localBackupFailed, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeLocalBackupSuccess(QObject* receiver,
                                                                       std::function<void()> callback) {
    return subscribe(&ConnectionManager::localBackupSuccess, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeLocalRestoreStarted(QObject* receiver,
                                                                        std::function<void()> callback) {
    return subscribe(&ConnectionManager::localRestoreStarted, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeLocalRestoreTransmitProgress(QObject* receiver,
                                                         std::function<void(unsigned int, unsigned int)> callback) {
    return subscribe(&ConnectionManager::localRestoreTransmitProgress, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeLocalRestoreTransmitComplete(QObject* receiver,
                                                                                 std::function<void()> callback) {
    return subscribe(&ConnectionManager::localRestoreTransmitComplete, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeLocalRestoreFailed(QObject* receiver,
                                                                       std::function<void()> callback) {
    return subscribe(&ConnectionManager::localRestoreFailed, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeLocalRestoreSuccess(QObject* receiver,
                                                                        std::function<void()> callback) {
    return subscribe(&ConnectionManager::localRestoreSuccess, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeRestartNeeded(QObject* receiver, std::function<void()> callback) {
    return subscribe(&ConnectionManager::restartNeeded, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeFrontPanelConnectedChanged(QObject* receiver,
                                                                               std::function<void(bool)> callback) {
    return subscribe(&ConnectionManager::frontPanelConnectedChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeFrontPanelEncoderPressed(QObject* receiver,
                                                     std::function<void(vlx::EncoderAddress)> callback) {
    return subscribe(&ConnectionManager::frontPanelEncoderPressed, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeFrontPanelDualEncodersPressed(
    QObject* receiver, std::function<void(vlx::EncoderAddress, vlx::EncoderAddress)> callback) {
    return subscribe(&ConnectionManager::frontPanelDualEncodersPressed, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeFrontPanelDualEncodersHeld(
    QObject* receiver, std::function<void(vlx::EncoderAddress, vlx::EncoderAddress)> callback) {
    return subscribe(&ConnectionManager::frontPanelDualEncodersHeld, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeFrontPanelEncoderHeld(QObject* receiver,
                                                  std::function<void(vlx::EncoderAddress)> callback) {
    return subscribe(&ConnectionManager::frontPanelEncoderHeld, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeFrontPanelEncoderReleased(QObject* receiver,
                                                      std::function<void(vlx::EncoderAddress)> callback) {
    return subscribe(&ConnectionManager::frontPanelEncoderReleased, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeFrontPanelEncoderTurned(QObject* receiver,
                                                    std::function<void(vlx::EncoderAddress, int)> callback) {
    return subscribe(&ConnectionManager::frontPanelEncoderTurned, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeFrontPanelLightSensorChanged(QObject* receiver,
                                                                                 std::function<void(float)> callback) {
    return subscribe(&ConnectionManager::frontPanelLightSensorChanged, receiver, std::move(callback));
}

void ConnectionManager::requestFirmwareUpdate() {
    request(&vlx::BrevikStomp::updateInterface, &vlx::UpdateInterface::requestFirmwareUpdate);
}

void ConnectionManager::notifyReadyForFirmwareUpdate() {
    request(&vlx::BrevikStomp::updateInterface, &vlx::UpdateInterface::notifyReadyForFirmwareUpdate);
}

QMetaObject::Connection ConnectionManager::subscribeFirmwareUpdateRequested(QObject* receiver,
                                                                            std::function<void()> callback) {
    return subscribe(&ConnectionManager::firmwareUpdateRequested, receiver, std::move(callback));
}

void ConnectionManager::addUserIR(const QString& name, const QByteArray& irData) {
    request(&vlx::BrevikStomp::userIRInterface, &vlx::UserIRInterface::addUserIR, name.toStdString(),
            std::string(irData.constData(), static_cast<std::size_t>(irData.size())));
}

// IFrontPanelConnector: the front-panel board has no link in this program and the SDK's
// front panel offers no such operations, so these do nothing with or without a board.

void ConnectionManager::setScreen(std::uint32_t, std::uint32_t, const std::string&, const std::string&) {}

void ConnectionManager::setColor(std::uint32_t, std::uint32_t) {}

void ConnectionManager::setTempo(std::uint32_t, std::uint64_t) {}

void ConnectionManager::setBrightness(std::uint32_t) {}

void ConnectionManager::setFlag(bool) {}
