#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "source/Builders/SdkValueTypes.h"
#include "source/Shared/ModelRefs.h"

class CddAcdTranslator;
class UserIRMessage;
class VelmarMessageBVS;

namespace vlx {

class ServerComm;
class UserIRInterface;
struct UserIRData;

// The worker-side half of the user impulse-response area: keeps a copy of the device's IR list
// in step with the device's events, and turns an audio file from the application into the IR the
// device stores (one channel, 44,100 Hz, 32-bit float, 4,096 samples, peak at -0.2 dBFS).
//
// Threads: everything runs on the worker except setAppDataPath (any thread, under a lock) and
// the conversion of an addition, which runs on the handler's import thread so the worker keeps
// its heartbeat and its traffic going meanwhile. The import thread touches only its own
// addition, ServerComm::send (which takes a lock) and the addUserIRFailed signal. The
// destructor waits for an import in progress; the input caps bound how long that takes.
class UserIRHandler {
public:
    // The pre-processor's settings for the device's IR format.
    static constexpr float kTargetSampleRate = 44100.0f;
    static constexpr float kOutputLength = 4096.0f;
    static constexpr float kNormalizeLevel = 0.9772372f; // -0.2 dBFS

    UserIRHandler(ServerComm& serverComm, CddAcdTranslator& translator, UserIRInterface& userIRInterface,
                  ModelRefs modelRefs);
    ~UserIRHandler();

    UserIRHandler(const UserIRHandler&) = delete;
    UserIRHandler& operator=(const UserIRHandler&) = delete;

    // Called by the router; the router keeps the envelope and frees it afterwards.
    void handleMessage(const UserIRMessage& message);

    // Logs the envelope and hands it to the connection; false when the connection refused it.
    bool send(std::unique_ptr<VelmarMessageBVS> envelope);

    // Any thread. An empty directory means the system's temporary directory.
    void setAppDataPath(std::string directory);

    // Request steps (worker thread); each returns the send result, which the task drops.
    bool getUserIRList();
    // Starts the conversion on the import thread and returns; an earlier import still running
    // is waited for first, so additions leave in the order they were asked for.
    void addUserIR(std::shared_ptr<UserIRData> addition);
    bool moveUserIR(unsigned int oldSlot, unsigned int newSlot);
    bool removeUserIR(unsigned int slot);

    // Waits until the import in progress, if any, has ended (tests, shutdown).
    void waitForImport();

    // The handler's copy of the device's list (worker thread).
    const UserIRList& userIRList() const { return userIRList_; }

private:
    // Rewrites the user-IR model's description and descriptor in the catalogue so that its
    // "file" control lists the names of the IR list, in list order (worker thread). A failure
    // logs and leaves the catalogue's records as they were.
    void populateUserIRs();

    // The import thread's work: convert, then send AddUserIR or raise addUserIRFailed.
    void importUserIR(const UserIRData& addition, const std::string& directory);

    ServerComm& serverComm_;
    UserIRInterface& userIRInterface_;
    [[maybe_unused]] ModelRefs modelRefs_;
    CddAcdTranslator& translator_;
    UserIRList userIRList_;

    std::mutex appDataPathMutex_;
    std::string appDataPath_;

    std::thread importThread_;
};

} // namespace vlx
