#pragma once

#include "dsp4-utility/Signal.h"

namespace vlx {

class BackupHandler;
class TaskQueue;

// The application's entry to the firmware-update hand-shake: the device asks for an update with
// firmwareUpdateRequested, the application answers with notifyReadyForFirmwareUpdate;
// requestFirmwareUpdate asks the device to enter its update. Served by BackupHandler.
//
// Every request posts one task on the worker queue and returns at once; the signal is raised on
// the worker thread.
//
// Built by the core object before its handler exists: the pointers are only stored here and
// used from queued tasks, which run once the core object is complete.
class UpdateInterface {
public:
    Signal<void()> firmwareUpdateRequested;

    UpdateInterface(BackupHandler* handler, TaskQueue* taskQueue);
    ~UpdateInterface();

    UpdateInterface(const UpdateInterface&) = delete;
    UpdateInterface& operator=(const UpdateInterface&) = delete;

    void requestFirmwareUpdate();
    void notifyReadyForFirmwareUpdate();

private:
    BackupHandler* handler_;
    TaskQueue* taskQueue_;
};

} // namespace vlx
