#include "source/Interfaces/BackupInterface.h"

#include <utility>

#include "source/Handlers/BackupHandler.h"
#include "source/Interfaces/QueuedCall.h"
#include "source/Interfaces/UpdateInterface.h"

namespace vlx {

UpdateInterface::UpdateInterface(BackupHandler* handler, TaskQueue* taskQueue)
    : handler_(handler), taskQueue_(taskQueue) {}
UpdateInterface::~UpdateInterface() = default;

BackupInterface::BackupInterface(BackupHandler* handler, TaskQueue* taskQueue)
    : handler_(handler), taskQueue_(taskQueue) {}
BackupInterface::~BackupInterface() = default;

// Each task holds copies of the arguments and calls the handler step on the worker thread; the
// enqueue result is not looked at (a request the queue cannot hold is lost unreported).

void BackupInterface::requestBackup() {
    queueCall(*taskQueue_, handler_, &BackupHandler::requestBackup);
}

void BackupInterface::requestBackupToSdCard(std::string fileName) {
    queueCall(*taskQueue_, handler_, &BackupHandler::requestBackupToSdCard, std::move(fileName));
}

void BackupInterface::requestListOfRestoreFilesOnSdCard() {
    queueCall(*taskQueue_, handler_, &BackupHandler::requestListOfRestoreFilesOnSdCard);
}

void BackupInterface::requestRestoreFromSdCard(std::string fileName) {
    queueCall(*taskQueue_, handler_, &BackupHandler::requestRestoreFromSdCard, std::move(fileName));
}

void BackupInterface::restoreFromBackup(std::string backupData) {
    queueCall(*taskQueue_, handler_, &BackupHandler::restoreFromBackup, std::move(backupData));
}

void UpdateInterface::requestFirmwareUpdate() {
    queueCall(*taskQueue_, handler_, &BackupHandler::requestFirmwareUpdate);
}

void UpdateInterface::notifyReadyForFirmwareUpdate() {
    queueCall(*taskQueue_, handler_, &BackupHandler::notifyReadyForFirmwareUpdate);
}

} // namespace vlx
