#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>

#include "source/Shared/Clock.h"
#include "source/Shared/ModelRefs.h"

class BackupMessage;
class BackupRestoreData;
class BackupRestoreState;
class VelmarMessageBVS;

namespace vlx {

class ServerComm;
class BackupInterface;
class UpdateInterface;

// The worker-side half of the backup and firmware-update areas. It sends the requests of
// BackupInterface and UpdateInterface, collects and checks the chunks of a host backup, cuts and
// sends the chunks of a restore, and runs the backup/restore state machine that turns the
// device's BackupRestoreState reports into signals and fails a transfer whose reports stall.
//
// Threads: the worker runs the request steps and handleMessage; the backup thread steps the state
// machine every 500 ms to detect stalls; the restore sender sends one restore's packets
// (ServerComm::send takes a lock, so it may run beside the worker). The destructor stops and
// joins both threads, so it must not run on either of them. The restore sender is joined, not
// detached: it uses the handler and its connection, which a detached sender could outlive.
//
// Locks: stateLock_ is held exclusively for a whole state-machine step, signals included, so
// signal receivers must not step the machine again. Lock order: stateLock_ before dataLock_.
class BackupHandler {
public:
    enum class Timer {
        Thread, // the constructor starts the backup thread
        Manual, // no thread: the owner calls checkTimeouts (tests)
    };

    // A transfer fails when its reports have not changed for longer than this.
    static constexpr std::chrono::milliseconds kStallTimeout{30000};
    static constexpr std::chrono::milliseconds kTimerInterval{500};
    // Restore packets carry at most this many bytes, kRestorePacketPause apart.
    static constexpr std::uint32_t kRestoreChunkSize = 10000;
    static constexpr std::chrono::milliseconds kRestorePacketPause{10};

    // `clock` measures the stall time-out and paces the restore; it must outlive the handler.
    BackupHandler(ServerComm& serverComm, BackupInterface& backupInterface, UpdateInterface& updateInterface,
                  ModelRefs modelRefs, Clock& clock = systemClock(), Timer timer = Timer::Thread);
    ~BackupHandler();

    BackupHandler(const BackupHandler&) = delete;
    BackupHandler& operator=(const BackupHandler&) = delete;

    // Called by the router; the router keeps the envelope and frees it afterwards.
    void handleMessage(const BackupMessage& message);

    // Logs the envelope and hands it to the connection; false when the connection refused it.
    bool send(std::unique_ptr<VelmarMessageBVS> envelope);

    // Request steps (worker thread); each returns the send result, which the task drops.
    bool requestBackup();
    bool requestBackupToSdCard(const std::string& fileName);
    bool requestListOfRestoreFilesOnSdCard();
    bool requestRestoreFromSdCard(const std::string& fileName);
    bool requestFirmwareUpdate();
    bool notifyReadyForFirmwareUpdate();
    // Starts the restore sender with the data and returns at once; a sender still running from
    // an earlier restore is stopped first.
    void restoreFromBackup(std::string backupData);

    // One step of the state machine with a device report (or a report the handler makes up).
    void backupRestoreStateMachine(std::int32_t state, std::uint32_t progressSize, std::uint32_t progressTicks);
    // Repeats the recorded report, which only checks the stall time-out: the backup thread's step.
    void checkTimeouts();

    bool isBackupActive() const;
    bool isRestoreActive() const;
    bool isCurrentBackupCrc(std::int32_t crc) const;

    // Stops the restore sender between two packets and waits for it; for tests and shutdown.
    void stopRestoreSender();
    // Waits until the restore sender has sent its last packet (tests).
    void waitForRestoreSender();

private:
    void handleBackupRestoreData(const BackupRestoreData& chunk);
    void handleBackupRestoreState(const BackupRestoreState& report);
    void handleSdBackupFileListResponse(const BackupMessage& message);
    void handleFirmwareUpdateRequested();

    // The state machine's parts; stateLock_ is held exclusively.
    void stepLocked(std::int32_t state, std::uint32_t progressSize, std::uint32_t progressTicks, bool repetition);
    void actLocked(std::int32_t state, std::uint32_t progressSize, std::uint32_t progressTicks);
    std::int32_t applyState(std::int32_t state, std::uint32_t progressSize, std::uint32_t progressTicks);
    std::int32_t completeBackup();
    // A backup has ended, however: forget its data and whether it was for the host.
    void endBackupLocked();

    void run();
    void sendRestoreData(const std::string& data, std::uint32_t chunkSize);

    ServerComm& serverComm_;
    [[maybe_unused]] ModelRefs modelRefs_;
    Clock& clock_;
    BackupInterface& backupInterface_;
    UpdateInterface& updateInterface_;

    // Written on the worker, cleared inside a step on whichever thread runs it.
    std::atomic<bool> appBackupRequested_{false};

    mutable std::shared_mutex stateLock_;
    std::int32_t lastState_ = 0;
    std::uint32_t lastProgressSize_ = 0;
    std::uint32_t lastProgressTicks_ = 0;
    Clock::TimePoint lastChangeTime_;
    std::atomic<bool> backupActive_{false};
    std::atomic<bool> restoreActive_{false};

    mutable std::shared_mutex dataLock_;
    std::int32_t expectedCrc_ = 0;
    std::uint32_t declaredBytes_ = 0;
    std::string backupData_;

    // The backup thread sleeps on timerWake_ so the destructor can end it at once.
    std::mutex timerMutex_;
    std::condition_variable timerWake_;
    bool stopRequested_ = false;
    std::thread backupThread_;

    // The restore sender: owned and joined, stopped between two packets by restoreStop_.
    std::atomic<bool> restoreStop_{false};
    std::thread restoreThread_;
};

} // namespace vlx
