#include "source/Interfaces/BackupInterface.h"

#include <utility>

#include "source/Handlers/BackupHandler.h"
#include "source/Interfaces/UpdateInterface.h"
#include "source/Shared/TaskQueue.h"

namespace vlx {

// Each task holds copies of the arguments and calls the handler step on the worker thread; the
// enqueue result is not looked at (a request the queue cannot hold is lost unreported).

void BackupInterface::requestBackup() {
    taskQueue_->enqueue([this] { handler_->requestBackup(); });
}

void BackupInterface::requestBackupToSdCard(std::string fileName) {
    taskQueue_->enqueue([this, fileName = std::move(fileName)] { handler_->requestBackupToSdCard(fileName); });
}

void BackupInterface::requestListOfRestoreFilesOnSdCard() {
    taskQueue_->enqueue([this] { handler_->requestListOfRestoreFilesOnSdCard(); });
}

void BackupInterface::requestRestoreFromSdCard(std::string fileName) {
    taskQueue_->enqueue([this, fileName = std::move(fileName)] { handler_->requestRestoreFromSdCard(fileName); });
}

void BackupInterface::restoreFromBackup(std::string backupData) {
    // The task is run once; it hands its copy of the data on to the restore sender.
    taskQueue_->enqueue(
        [this, backupData = std::move(backupData)]() mutable { handler_->restoreFromBackup(std::move(backupData)); });
}

void UpdateInterface::requestFirmwareUpdate() {
    taskQueue_->enqueue([this] { handler_->requestFirmwareUpdate(); });
}

void UpdateInterface::notifyReadyForFirmwareUpdate() {
    taskQueue_->enqueue([this] { handler_->notifyReadyForFirmwareUpdate(); });
}

} // namespace vlx
