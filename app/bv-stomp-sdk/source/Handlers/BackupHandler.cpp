/*
 * Requests backups, restores and firmware updates from the device, and turns its answers into
 * calls on the backup and update interfaces. State reports, faulty chunks and the timer's stall
 * checks all end in stepLocked and actLocked, which run under stateLock_ and keep one active flag
 * for backup and one for restore. Backup chunks collect in backupData_ under dataLock_ until a
 * completion report has them checked and delivered; where both locks are held, stateLock_ is taken
 * first. Restore data travels the other way, on a sender thread of its own that does not touch the
 * state machine.
 */
#include "source/Handlers/BackupHandler.h"

#include "dsp4-core/CddAcdTranslator/CabinetLists.h" // holds one of the unread instances of the lists

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "BackupMessage.pb.h"
#include "VelmarMessageBVS.pb.h"
#include "dsp4-utility/Crc32.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/Builders/BackupBuilders.h"
#include "source/Core/ServerComm.h"
#include "source/Handlers/HandlerFrame.h"
#include "source/Interfaces/BackupInterface.h"
#include "source/Interfaces/UpdateInterface.h"

namespace vlx {
namespace {

constexpr const char* kTag = "BackupHandler";

// BackupRestoreState.State.
enum : std::int32_t {
    kIdle = 0,
    kBackupStarted = 1,
    kBackupInProgress = 2,
    kBackupFailed = 3,
    // Means only that the transfer is over: completeBackup turns it into kBackupSuccess or
    // kBackupFailed, so it is not recorded as the last state.
    kBackupComplete = 4,
    kRestoreStarted = 5,
    kRestoreInProgress = 6,
    // Does not end a restore, which stays active until kRestoreSuccess, kRestoreFailed or a stall.
    kRestoreComplete = 7,
    kRestoreFailed = 8,
    kRestoreSuccess = 9,
    kBackupSuccess = 10,
    kSdBackupStarted = 11,
    kSdRestoreStarted = 12,
};

// The wire carries the CRC-32 as a signed field with the same bits.
std::int32_t wireCrc(const std::string& data) {
    // A CRC of 0xFFFFFFFF becomes -1, for example; both sides of each comparison are in this
    // signed form.
    return static_cast<std::int32_t>(crc32(data.data(), data.size()));
}

} // namespace

BackupHandler::BackupHandler(ServerComm& serverComm, BackupInterface& backupInterface, UpdateInterface& updateInterface,
                             ModelRefs modelRefs, Clock& clock, Timer timer)
    : serverComm_(serverComm),
      modelRefs_(modelRefs),
      clock_(clock),
      backupInterface_(backupInterface),
      updateInterface_(updateInterface),
      lastChangeTime_(clock.now()) {
    // The thread starts in the body, once the members it locks and reads are constructed. With
    // another Timer value no thread runs, and stalls are noticed only when checkTimeouts is
    // called.
    if (timer == Timer::Thread) {
        backupThread_ = std::thread(&BackupHandler::run, this);
    }
}

BackupHandler::~BackupHandler() {
    // Both threads use this object and must be joined before its members go; destroying a
    // std::thread that is still joinable terminates the program.
    stopRestoreSender();
    {
        // Setting the flag under the mutex keeps the wake-up from falling between run() testing
        // the flag and starting to wait, which would delay the join by a whole interval.
        std::lock_guard<std::mutex> lock(timerMutex_);
        stopRequested_ = true;
    }
    timerWake_.notify_all();
    if (backupThread_.joinable()) {
        backupThread_.join();
    }
}

bool BackupHandler::send(std::unique_ptr<VelmarMessageBVS> envelope) {
    // The log reads the envelope, so it has to come before the move. A null envelope skips the log
    // and is still passed to the link, whose result is returned.
    if (envelope) {
        logSending(kTag, envelope->backupmessage());
    }
    return serverComm_.send(std::move(envelope));
}

bool BackupHandler::requestBackup() {
    // Set before sending, so that an answer handled on another thread already finds it.
    // completeBackup reads it to choose between checking and delivering the received data and
    // merely reporting an SD-card backup.
    appBackupRequested_.store(true);
    return send(buildBackupRequest());
}

bool BackupHandler::requestBackupToSdCard(const std::string& fileName) {
    appBackupRequested_.store(false);
    return send(buildSdBackupRequest(fileName));
}

// The answer arrives later through handleSdBackupFileListResponse; the return value tells only
// about the sending.
bool BackupHandler::requestListOfRestoreFilesOnSdCard() {
    return send(buildSdBackupFileListRequest());
}

bool BackupHandler::requestRestoreFromSdCard(const std::string& fileName) {
    return send(buildSdRestoreRequest(fileName));
}

bool BackupHandler::requestFirmwareUpdate() {
    VelmarLogger::log(kTag, "Requesting a firmware update.");
    return send(buildRequestFirmwareUpdate());
}

// The application's reply to firmwareUpdateRequested(); the handler does not send it by itself
// when the device asks.
bool BackupHandler::notifyReadyForFirmwareUpdate() {
    return send(buildFirmwareUpdateRequestedResponse());
}

void BackupHandler::restoreFromBackup(std::string backupData) {
    // The packet format counts bytes in 32-bit fields.
    if (backupData.size() > static_cast<std::size_t>(INT32_MAX)) {
        // Refused before the running sender is stopped, so oversized data leaves an earlier
        // restore undisturbed.
        VLX_LOG_WARN("Restore data of %zu bytes is too large to send.", backupData.size());
        return;
    }
    // One restore at a time; a new one replaces a sender that has not finished.
    stopRestoreSender();
    // stopRestoreSender leaves the flag set, so it must be cleared before the new thread starts,
    // and only after the join, or the old sender could miss its stop.
    restoreStop_.store(false);
    // The lambda owns the data, so the reference that sendRestoreData works on stays valid for the
    // whole run of the thread.
    restoreThread_ = std::thread([this, data = std::move(backupData)] { sendRestoreData(data, kRestoreChunkSize); });
}

// Blocks until the sender notices the flag, which it tests once per packet; the wait can therefore
// include a send and the pause after it.
void BackupHandler::stopRestoreSender() {
    restoreStop_.store(true);
    waitForRestoreSender();
}

void BackupHandler::waitForRestoreSender() {
    // False when no sender was started or it has already been joined, so repeated calls do
    // nothing.
    if (restoreThread_.joinable()) {
        restoreThread_.join();
    }
}

// Runs on the restore thread. chunkSize must not be zero, since the packet count is found by
// dividing by it.
void BackupHandler::sendRestoreData(const std::string& data, std::uint32_t chunkSize) {
    VelmarLogger::log(kTag, "%s()", "sendRestoreData");
    // Computed over the whole data, not per packet, and repeated in each packet along with the
    // total size and count.
    const std::int32_t crc = wireCrc(data);
    const auto size = static_cast<std::uint32_t>(data.size());
    VelmarLogger::log(kTag, "Total backup data size: %u", size);
    // Whole chunks plus one: data of an exact multiple of the chunk size ends with an empty
    // packet, and empty data goes as one empty packet; the device expects exactly this count.
    const std::uint32_t count = size / chunkSize + 1;
    VelmarLogger::log(kTag, "Will create %u packets.", count);
    std::uint32_t start = 0;
    // i counts from 0 but packets are numbered from 1 on the wire, as in the backup chunks coming
    // from the device.
    for (std::uint32_t i = 0; i < count; ++i) {
        if (restoreStop_.load()) {
            return;
        }
        VelmarLogger::log(kTag, "Processing packet %u with start at %u, len at %u, and bufferSize at %u.", i, start,
                          chunkSize, size);
        // start grows by len and so cannot pass size, which keeps the subtraction from wrapping.
        // With chunks of 1000, 2500 bytes go as 1000, 1000 and 500, and 2000 bytes as 1000, 1000
        // and 0.
        const std::uint32_t len = std::min(size - start, chunkSize);
        VelmarLogger::log(kTag, "Creating slice with start %u and len %u.", start, len);
        // For the closing empty packet start equals size, which substr still accepts; it throws
        // only beyond that.
        const std::string slice = data.substr(start, len);
        VelmarLogger::log(kTag, "Slice %x is %u long", static_cast<unsigned>(start), len);
        // Straight to the link, without the "Sending %s" record of a request.
        if (!serverComm_.send(buildBackupRestoreData(0, crc, size, count, i + 1, slice))) {
            // A failed send ends the sender without a callback. If the device had reported the
            // restore as started, it stays active until another report or the stall timeout.
            return;
        }
        start += len;
        // Packets are spaced by a pause; after the last one there is nothing left to hold back.
        if (i + 1 < count) {
            clock_.sleepUntil(clock_.now() + kRestorePacketPause);
        }
    }
}

void BackupHandler::handleMessage(const BackupMessage& message) {
    logReceived(kTag, message);
    switch (message.type_case()) {
    case BackupMessage::kBackupRestoreData:
        handleBackupRestoreData(message.backuprestoredata());
        break;
    case BackupMessage::kBackupRestoreState:
        handleBackupRestoreState(message.backuprestorestate());
        break;
    case BackupMessage::kSdBackupFileListResponse:
        handleSdBackupFileListResponse(message);
        break;
    case BackupMessage::kFirmwareUpdateRequested:
        handleFirmwareUpdateRequested();
        break;
    // Also reached by a message with no type set.
    default:
        VLX_LOG_ERROR(kUnexpectedMessageType, static_cast<unsigned>(message.type_case()));
        break;
    }
}

void BackupHandler::handleBackupRestoreState(const BackupRestoreState& report) {
    VelmarLogger::log(kTag, "%s(%d, %d, %d)", "handleBackupRestoreState", static_cast<int>(report.state()),
                      static_cast<int>(report.progresssize()), static_cast<int>(report.progressticks()));
    backupRestoreStateMachine(report.state(), report.progresssize(), report.progressticks());
}

void BackupHandler::handleSdBackupFileListResponse(const BackupMessage& message) {
    std::vector<BackupFileListEntry> files;
    for (const SdBackupFileListRecord& record : message.sdbackupfilelistresponse().record()) {
        files.push_back({record.filename()});
    }
    // Called for an empty list too, so the application learns that no files were found.
    backupInterface_.restoreFilesOnSdCardReceived(files);
}

void BackupHandler::handleFirmwareUpdateRequested() {
    VelmarLogger::log(kTag, "Firmware update has been requested.");
    updateInterface_.firmwareUpdateRequested();
}

void BackupHandler::handleBackupRestoreData(const BackupRestoreData& chunk) {
    VelmarLogger::log(kTag, "%s()", "handleBackupRestoreData");
    VelmarLogger::log(kTag, "Backup CRC: %d", static_cast<int>(chunk.crc()));
    VelmarLogger::log(kTag, "Backup bytes: %d", static_cast<int>(chunk.numbytes()));
    VelmarLogger::log(kTag, "Backup #chunks: %d", static_cast<int>(chunk.numchunks()));
    VelmarLogger::log(kTag, "Backup chunk#: %d", static_cast<int>(chunk.chunknum()));
    // Chunks count only between a start report and the end of that backup; others are dropped. The
    // call releases stateLock_ before dataLock_ is taken below, so the two are not held in the
    // reverse order.
    if (!isBackupActive()) {
        return;
    }
    const char* fault = nullptr;
    {
        std::unique_lock<std::shared_mutex> lock(dataLock_);
        // The first chunk sets what the later ones are measured against. If it arrives again,
        // collection starts over; the other chunks are appended in order of arrival.
        if (chunk.chunknum() == 1) {
            expectedCrc_ = chunk.crc();
            declaredBytes_ = chunk.numbytes();
            backupData_.clear();
        }
        if (chunk.crc() != expectedCrc_) {
            fault = "Backup CRC invalid.";
        } else if (chunk.chunkdata().size() > declaredBytes_ - backupData_.size()) {
            // Data beyond the size the first chunk announced cannot belong to this backup.
            fault = "Backup data exceeds its announced size.";
        } else {
            // Appending only here keeps backupData_ no longer than declaredBytes_, so the
            // subtraction above cannot wrap. With 1000 bytes announced and 900 held, a chunk of
            // 200 is refused because only 100 remain.
            backupData_ += chunk.chunkdata();
        }
    }
    // The data lock is released before the machine runs: the step takes it after stateLock_.
    if (fault) {
        VLX_LOG_WARN("%s", fault);
        // Goes through the normal validation, so if the backup has ended since the check above,
        // this only logs a warning.
        backupRestoreStateMachine(kBackupFailed, 0, 0);
    }
}

bool BackupHandler::isBackupActive() const {
    // Although the flag is atomic, the lock makes the caller wait for a step in progress. The
    // interface callbacks run inside such a step and must not call this, since their thread
    // already holds the lock exclusively.
    std::shared_lock<std::shared_mutex> lock(stateLock_);
    return backupActive_.load();
}

bool BackupHandler::isRestoreActive() const {
    std::shared_lock<std::shared_mutex> lock(stateLock_);
    return restoreActive_.load();
}

bool BackupHandler::isCurrentBackupCrc(std::int32_t crc) const {
    std::shared_lock<std::shared_mutex> lock(dataLock_);
    // After a backup ends the expected value is 0, so a crc of 0 then matches.
    return crc == expectedCrc_;
}

void BackupHandler::backupRestoreStateMachine(std::int32_t state, std::uint32_t progressSize,
                                              std::uint32_t progressTicks) {
    std::unique_lock<std::shared_mutex> lock(stateLock_);
    // All three values must be equal. A device that keeps sending the same progress counts as
    // silent, because a repetition does not renew lastChangeTime_.
    const bool repetition =
        state == lastState_ && progressSize == lastProgressSize_ && progressTicks == lastProgressTicks_;
    stepLocked(state, progressSize, progressTicks, repetition);
}

void BackupHandler::checkTimeouts() {
    // The recorded report is read in the same exclusive section as the repetition test, so a
    // timer step never re-processes a report the worker has just replaced.
    std::unique_lock<std::shared_mutex> lock(stateLock_);
    // Passing true limits this step to the stall test, so the recorded report is not acted on
    // again.
    stepLocked(lastState_, lastProgressSize_, lastProgressTicks_, true);
}

void BackupHandler::run() {
    std::unique_lock<std::mutex> lock(timerMutex_);
    while (!stopRequested_) {
        // The timer mutex is released during the check, so the destructor can set its flag
        // meanwhile and no interface callback runs under this mutex.
        lock.unlock();
        checkTimeouts();
        lock.lock();
        // The predicate absorbs spurious wake-ups and ends the wait at once when a stop is
        // requested.
        timerWake_.wait_for(lock, kTimerInterval, [this] { return stopRequested_; });
    }
}

// The caller holds stateLock_ exclusively. A new report is checked against the active flags here,
// and actLocked then carries it out.
void BackupHandler::stepLocked(std::int32_t state, std::uint32_t progressSize, std::uint32_t progressTicks,
                               bool repetition) {
    const Clock::TimePoint now = clock_.now();
    if (repetition) {
        const bool stalled = now - lastChangeTime_ > kStallTimeout;
        // With both machines active, the backup fails first. That renews lastChangeTime_, so the
        // restore gets another full timeout before it fails as well.
        if (stalled && backupActive_.load()) {
            VLX_LOG_WARN("Timed out waiting for backup data.");
            VelmarLogger::log(kTag, "%s(%d, %d, %d)", "backupRestoreStateMachine", static_cast<int>(state),
                              static_cast<int>(progressSize), static_cast<int>(progressTicks));
            actLocked(kBackupFailed, progressSize, progressTicks);
        } else if (stalled && restoreActive_.load()) {
            VLX_LOG_WARN("Timed out waiting for restore data.");
            VelmarLogger::log(kTag, "%s(%d, %d, %d)", "backupRestoreStateMachine", static_cast<int>(state),
                              static_cast<int>(progressSize), static_cast<int>(progressTicks));
            actLocked(kRestoreFailed, progressSize, progressTicks);
        }
        return;
    }
    VelmarLogger::log(kTag, "%s(%d, %d, %d)", "backupRestoreStateMachine", static_cast<int>(state),
                      static_cast<int>(progressSize), static_cast<int>(progressTicks));
    // A start needs its own machine idle, and the other reports need it active. A rejected report
    // returns before actLocked, so it neither replaces the recorded report nor renews the stall
    // clock.
    switch (state) {
    case kBackupStarted:
    case kSdBackupStarted:
        if (backupActive_.load()) {
            VLX_LOG_WARN("Invalid backup state (%d).", static_cast<int>(state));
            return;
        }
        VelmarLogger::log(kTag, "Entered backup state machine.");
        // Set before actLocked, which expects the flag to be up when it handles a start.
        backupActive_.store(true);
        break;
    case kRestoreStarted:
    case kSdRestoreStarted:
        if (restoreActive_.load()) {
            VLX_LOG_WARN("Invalid restore state (%d).", static_cast<int>(state));
            return;
        }
        VelmarLogger::log(kTag, "Entered restore state machine.");
        restoreActive_.store(true);
        break;
    case kBackupInProgress:
    case kBackupFailed:
    case kBackupComplete:
    case kBackupSuccess:
        if (!backupActive_.load()) {
            VLX_LOG_WARN("Invalid backup state (%d).", static_cast<int>(state));
            return;
        }
        break;
    case kRestoreInProgress:
    case kRestoreComplete:
    case kRestoreFailed:
    case kRestoreSuccess:
        if (!restoreActive_.load()) {
            VLX_LOG_WARN("Invalid restore state (%d).", static_cast<int>(state));
            return;
        }
        break;
    default:
        VLX_LOG_WARN("Invalid restore state (%d).", static_cast<int>(state));
        return;
    }
    actLocked(state, progressSize, progressTicks);
}

void BackupHandler::actLocked(std::int32_t state, std::uint32_t progressSize, std::uint32_t progressTicks) {
    // The switch uses the result and not the incoming state, because a kBackupComplete comes back
    // as success or failure and must close the machine in this same step.
    const std::int32_t result = applyState(state, progressSize, progressTicks);
    switch (result) {
    case kBackupStarted:
    case kBackupInProgress:
    case kSdBackupStarted:
        if (!backupActive_.load()) {
            VLX_LOG_ERROR("Invalid backup state (%d).", static_cast<int>(result));
        }
        break;
    case kBackupFailed:
    case kBackupSuccess:
        if (backupActive_.load()) {
            VelmarLogger::log(kTag, "Exited backup state machine.");
            backupActive_.store(false);
            // Takes dataLock_ exclusively. completeBackup has returned by now and given up its
            // shared hold; calling this from inside it would deadlock.
            endBackupLocked();
        } else {
            VLX_LOG_ERROR("Invalid backup state (%d).", static_cast<int>(result));
        }
        break;
    case kRestoreStarted:
    case kRestoreInProgress:
    case kRestoreComplete:
    case kSdRestoreStarted:
        if (!restoreActive_.load()) {
            VLX_LOG_ERROR("Invalid restore state (%d).", static_cast<int>(result));
        }
        break;
    case kRestoreFailed:
    case kRestoreSuccess:
        if (restoreActive_.load()) {
            VelmarLogger::log(kTag, "Exited restore state machine.");
            restoreActive_.store(false);
        } else {
            VLX_LOG_ERROR("Invalid restore state (%d).", static_cast<int>(result));
        }
        break;
    // A fallback that shuts both machines down; stepLocked passes on only states whose results are
    // handled above.
    default:
        VLX_LOG_ERROR("Invalid restore state (%d).", static_cast<int>(result));
        if (backupActive_.load()) {
            endBackupLocked();
        }
        backupActive_.store(false);
        restoreActive_.store(false);
        break;
    }
    // Both machines idle: the recorded report goes back to (IDLE, 0, 0).
    if (!backupActive_.load() && !restoreActive_.load()) {
        // With the record cleared, the next backup's start report counts as new even if it equals
        // the previous one, for example (1, 0, 0) twice with a finished backup in between.
        lastState_ = kIdle;
        lastProgressSize_ = 0;
        lastProgressTicks_ = 0;
    } else {
        lastState_ = result;
        lastProgressSize_ = progressSize;
        lastProgressTicks_ = progressTicks;
    }
    // Read again after the callbacks, so the time they take does not count towards the stall.
    lastChangeTime_ = clock_.now();
}

// Makes the interface calls for a state and returns the state reached, which differs from the
// argument only for kBackupComplete. The calls run under stateLock_.
std::int32_t BackupHandler::applyState(std::int32_t state, std::uint32_t progressSize,
                                                      std::uint32_t progressTicks) {
    BackupInterface& backup = backupInterface_;
    switch (state) {
    case kBackupStarted:
    case kSdBackupStarted:
        backup.backupStarted();
        return state;
    case kBackupInProgress:
        backup.backupTransmitProgress(progressSize, progressTicks);
        return state;
    case kBackupFailed:
        backup.backupFailed();
        return state;
    case kBackupComplete:
        return completeBackup();
    case kRestoreStarted:
    case kSdRestoreStarted:
        backup.restoreStarted();
        return state;
    case kRestoreInProgress:
        backup.restoreTransmitProgress(progressSize, progressTicks);
        return state;
    case kRestoreComplete:
        backup.restoreTransmitComplete();
        return state;
    case kRestoreFailed:
        backup.restoreFailed();
        // A restart is asked for after a failed restore just as after a successful one, and after
        // the outcome has been reported.
        backup.restartNeeded();
        return state;
    case kRestoreSuccess:
        backup.restoreSuccess();
        backup.restartNeeded();
        return state;
    case kBackupSuccess:
        backup.backupSuccess();
        return state;
    default:
        VLX_LOG_ERROR("Invalid argument.");
        return state;
    }
}

// Decides how a finished transfer ends, makes the matching interface calls and returns the final
// state. Lowering the flag and dropping the data are left to actLocked.
std::int32_t BackupHandler::completeBackup() {
    if (!appBackupRequested_.load()) {
        // An SD-card backup: its data stays on the device.
        backupInterface_.backupTransmitComplete();
        return applyState(kBackupSuccess, 0, 0);
    }
    // Held until the return, so no chunk can change backupData_ while it is checked and handed
    // over.
    std::shared_lock<std::shared_mutex> lock(dataLock_);
    // Zero when no first chunk arrived since the last backup ended, or when it announced no bytes.
    // Without this test, empty data would pass the length check below.
    if (declaredBytes_ == 0) {
        applyState(kBackupFailed, 0, 0);
        VLX_LOG_WARN("Backup data is empty.");
        return kBackupFailed;
    }
    // Both the length and the CRC-32 must match what the first chunk announced: a backup with
    // chunks missing is incomplete even if its CRC happened to match.
    if (backupData_.size() != declaredBytes_) {
        applyState(kBackupFailed, 0, 0);
        VLX_LOG_WARN("Backup data is incomplete.");
        return kBackupFailed;
    }
    if (wireCrc(backupData_) != expectedCrc_) {
        applyState(kBackupFailed, 0, 0);
        VLX_LOG_WARN("Backup CRC invalid.");
        return kBackupFailed;
    }
    // The data is delivered before backupSuccess() is reported, and endBackupLocked empties the
    // buffer soon after both calls.
    backupInterface_.backupTransmitSuccess(backupData_);
    return applyState(kBackupSuccess, 0, 0);
}

void BackupHandler::endBackupLocked() {
    // The next backup starts from nothing: an SD-card backup must not meet the host check of an
    // earlier host backup, nor a host backup without chunks deliver the previous one's bytes.
    appBackupRequested_.store(false);
    std::unique_lock<std::shared_mutex> lock(dataLock_);
    expectedCrc_ = 0;
    declaredBytes_ = 0;
    backupData_.clear();
    // clear() keeps the capacity, so this asks the string to give back the memory of what may be a
    // large backup.
    backupData_.shrink_to_fit();
}

} // namespace vlx
