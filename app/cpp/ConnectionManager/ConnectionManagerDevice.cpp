// ConnectionManagerDevice: the user IR, local backup, update and front-panel interfaces. Requests follow
// the common contract of ManagerInterfaces.h: while no device is connected they do nothing;
// subscriptions are queued connections to the signal of the same name.

#include "ConnectionManager/ConnectionManagerPrivate.h"

#include <string>
#include <utility>

void ConnectionManagerDevice::getUserIRList() {
    manager().request(&vlx::BrevikStomp::userIRInterface, &vlx::UserIRInterface::getUserIRList);
}

void ConnectionManagerDevice::moveUserIR(unsigned int oldSlot, unsigned int newSlot) {
    manager().request(&vlx::BrevikStomp::userIRInterface, &vlx::UserIRInterface::moveUserIR, oldSlot, newSlot);
}

void ConnectionManagerDevice::removeUserIR(unsigned int slot) {
    manager().request(&vlx::BrevikStomp::userIRInterface, &vlx::UserIRInterface::removeUserIR, slot);
}

QMetaObject::Connection
ConnectionManagerDevice::subscribeUserIRListReceived(QObject* receiver, std::function<void(vlx::UserIRList)> callback) {
    return manager().subscribe(&ConnectionManager::userIRListReceived, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerDevice::subscribeUserIRAdded(QObject* receiver,
                                                                      std::function<void(std::string)> callback) {
    return manager().subscribe(&ConnectionManager::userIRAdded, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerDevice::subscribeUserIRMoved(QObject* receiver,
                                              std::function<void(unsigned int, unsigned int)> callback) {
    return manager().subscribe(&ConnectionManager::userIRMoved, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerDevice::subscribeUserIRRemoved(QObject* receiver,
                                                                        std::function<void(unsigned int)> callback) {
    return manager().subscribe(&ConnectionManager::userIRRemoved, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerDevice::subscribeAddUserIRFailed(QObject* receiver,
                                                                          std::function<void(std::string)> callback) {
    return manager().subscribe(&ConnectionManager::addUserIRFailed, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerDevice::subscribeUserIRLimitReached(QObject* receiver,
                                                                             std::function<void()> callback) {
    return manager().subscribe(&ConnectionManager::userIRLimitReached, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerDevice::subscribeMoveUserIRFailed(QObject* receiver,
                                                                           std::function<void()> callback) {
    return manager().subscribe(&ConnectionManager::moveUserIRFailed, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerDevice::subscribeRemoveUserIRFailed(QObject* receiver,
                                                                             std::function<void()> callback) {
    return manager().subscribe(&ConnectionManager::removeUserIRFailed, receiver, std::move(callback));
}

void ConnectionManagerDevice::requestIsSdCardMounted() {
    manager().request(&vlx::BrevikStomp::settingsInterface, &vlx::SettingsInterface::requestIsSdCardMounted);
}

void ConnectionManagerDevice::requestBackupToSdCard(const QString& filename) {
    manager().request(&vlx::BrevikStomp::backupInterface, &vlx::BackupInterface::requestBackupToSdCard,
                      filename.toStdString());
}

void ConnectionManagerDevice::requestRestoreFromSdCard(const QString& filename) {
    manager().request(&vlx::BrevikStomp::backupInterface, &vlx::BackupInterface::requestRestoreFromSdCard,
                      filename.toStdString());
}

void ConnectionManagerDevice::requestListOfRestoreFilesOnSdCard() {
    manager().request(&vlx::BrevikStomp::backupInterface, &vlx::BackupInterface::requestListOfRestoreFilesOnSdCard);
}

QMetaObject::Connection
ConnectionManagerDevice::subscribeIsSdCardMountedReceived(QObject* receiver,
                                                          std::function<void(bool, std::string)> callback) {
    return manager().subscribe(&ConnectionManager::isSdCardMountedReceived, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerDevice::subscribeRestoreFilesOnSdCardReceived(QObject* receiver,
                                                               std::function<void(BackupList)> callback) {
    return manager().subscribe(&ConnectionManager::restoreFilesOnSdCardReceived, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerDevice::subscribeLocalBackupStarted(QObject* receiver,
                                                                             std::function<void()> callback) {
    return manager().subscribe(&ConnectionManager::localBackupStarted, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerDevice::subscribeLocalBackupTransmitProgress(QObject* receiver,
                                                              std::function<void(int, int)> callback) {
    return manager().subscribe(&ConnectionManager::localBackupTransmitProgress, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerDevice::subscribeLocalBackupTransmitComplete(QObject* receiver,
                                                                                      std::function<void()> callback) {
    return manager().subscribe(&ConnectionManager::localBackupTransmitComplete, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerDevice::subscribeLocalBackupTransmitSuccess(QObject* receiver,
                                                             std::function<void(std::string)> callback) {
    return manager().subscribe(&ConnectionManager::localBackupTransmitSuccess, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerDevice::subscribeLocalBackupFailed(QObject* receiver,
                                                                            std::function<void()> callback) {
    return manager().subscribe(&ConnectionManager::localBackupFailed, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerDevice::subscribeLocalBackupSuccess(QObject* receiver,
                                                                             std::function<void()> callback) {
    return manager().subscribe(&ConnectionManager::localBackupSuccess, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerDevice::subscribeLocalRestoreStarted(QObject* receiver,
                                                                              std::function<void()> callback) {
    return manager().subscribe(&ConnectionManager::localRestoreStarted, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerDevice::subscribeLocalRestoreTransmitProgress(
    QObject* receiver, std::function<void(unsigned int, unsigned int)> callback) {
    return manager().subscribe(&ConnectionManager::localRestoreTransmitProgress, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerDevice::subscribeLocalRestoreTransmitComplete(QObject* receiver,
                                                                                       std::function<void()> callback) {
    return manager().subscribe(&ConnectionManager::localRestoreTransmitComplete, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerDevice::subscribeLocalRestoreFailed(QObject* receiver,
                                                                             std::function<void()> callback) {
    return manager().subscribe(&ConnectionManager::localRestoreFailed, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerDevice::subscribeLocalRestoreSuccess(QObject* receiver,
                                                                              std::function<void()> callback) {
    return manager().subscribe(&ConnectionManager::localRestoreSuccess, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerDevice::subscribeRestartNeeded(QObject* receiver,
                                                                        std::function<void()> callback) {
    return manager().subscribe(&ConnectionManager::restartNeeded, receiver, std::move(callback));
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

void ConnectionManagerDevice::requestFirmwareUpdate() {
    manager().request(&vlx::BrevikStomp::updateInterface, &vlx::UpdateInterface::requestFirmwareUpdate);
}

void ConnectionManagerDevice::notifyReadyForFirmwareUpdate() {
    manager().request(&vlx::BrevikStomp::updateInterface, &vlx::UpdateInterface::notifyReadyForFirmwareUpdate);
}

QMetaObject::Connection ConnectionManagerDevice::subscribeFirmwareUpdateRequested(QObject* receiver,
                                                                                  std::function<void()> callback) {
    return manager().subscribe(&ConnectionManager::firmwareUpdateRequested, receiver, std::move(callback));
}

void ConnectionManagerDevice::addUserIR(const QString& name, const QByteArray& irData) {
    manager().request(&vlx::BrevikStomp::userIRInterface, &vlx::UserIRInterface::addUserIR, name.toStdString(),
                      std::string(irData.constData(), static_cast<std::size_t>(irData.size())));
}

// IFrontPanelConnector: the front-panel board has no link in this program and the SDK's
// front panel offers no such operations, so these do nothing with or without a board.

void ConnectionManager::setScreen(std::uint32_t, std::uint32_t, const std::string&, const std::string&) {}

void ConnectionManager::setColor(std::uint32_t, std::uint32_t) {}

void ConnectionManager::setTempo(std::uint32_t, std::uint64_t) {}

void ConnectionManager::setBrightness(std::uint32_t) {}

void ConnectionManager::setFlag(bool) {}

ConnectionManager& ConnectionManagerDevice::manager() {
    return static_cast<ConnectionManager&>(*this);
}

const ConnectionManager& ConnectionManagerDevice::manager() const {
    return static_cast<const ConnectionManager&>(*this);
}
