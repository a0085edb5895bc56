#pragma once

#include <string>
#include <vector>

#include "dsp4-utility/Signal.h"
#include "source/Builders/SdkValueTypes.h"

namespace vlx {

class BackupHandler;
class TaskQueue;

// The application's entry to backups and restores: a backup of the whole device to the host and
// its restore, backups to and restores from the device's SD card, and the list of SD-card
// backups. The backup data is opaque: the application keeps the bytes of backupTransmitSuccess
// unchanged and hands exactly such bytes to restoreFromBackup.
//
// Every request posts one task on the worker queue and returns at once; the task runs the
// BackupHandler step of the same name. The signals are raised on the worker thread, except the
// stall failures (backupFailed, restoreFailed with restartNeeded), which the handler's timer
// thread raises; receivers must not assume the worker thread.
//
// Built by the core object before its handler exists: the pointers are only stored here and
// used from queued tasks, which run once the core object is complete.
class BackupInterface {
public:
    Signal<void(const std::vector<BackupFileListEntry>&)> restoreFilesOnSdCardReceived;
    Signal<void()> backupStarted;
    Signal<void(unsigned int, unsigned int)> backupTransmitProgress; // progress size, progress ticks
    Signal<void()> backupTransmitComplete;                           // an SD-card backup is complete
    Signal<void(std::string)> backupTransmitSuccess;                 // the host backup's data
    Signal<void()> backupFailed;
    Signal<void()> backupSuccess;
    Signal<void()> restoreStarted;
    Signal<void(unsigned int, unsigned int)> restoreTransmitProgress; // progress size, progress ticks
    Signal<void()> restoreTransmitComplete;
    Signal<void()> restoreFailed;
    Signal<void()> restoreSuccess;
    // Follows restoreFailed and restoreSuccess: the device restarts after a restore.
    Signal<void()> restartNeeded;

    BackupInterface(BackupHandler* handler, TaskQueue* taskQueue);
    ~BackupInterface();

    BackupInterface(const BackupInterface&) = delete;
    BackupInterface& operator=(const BackupInterface&) = delete;

    void requestBackup();
    void requestBackupToSdCard(std::string fileName);
    void requestListOfRestoreFilesOnSdCard();
    void requestRestoreFromSdCard(std::string fileName);
    void restoreFromBackup(std::string backupData);

private:
    BackupHandler* handler_;
    TaskQueue* taskQueue_;
};

} // namespace vlx
