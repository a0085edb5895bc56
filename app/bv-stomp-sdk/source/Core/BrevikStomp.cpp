#include "source/Core/BrevikStomp.h"

#include "dsp4-core/CddAcdTranslator/CabinetLists.h" // holds one of the unread instances of the lists

#include <array>
#include <exception>
#include <string>
#include <unordered_map>

#include "VelmarMessageBVS.pb.h"
#include "dsp4-utility/Exception.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/Builders/ConnectionBuilders.h"
#include "source/Builders/DebugString.h"
#include "source/Builders/PresetBuilders.h"
#include "source/Builders/SettingsBuilders.h"
#include "source/Builders/UserIRBuilders.h"
#include "source/Core/ConnectionManager.h"
#include "source/Models/OutsideValues.h"
#include "source/Shared/BuiltInModels.h"

namespace vlx {
namespace {

constexpr const char* kTag = "BrevikStomp";
constexpr unsigned kLogTextLength = 150;
constexpr std::size_t kTaskQueueCapacity = 15;

// batchStatus values.
constexpr std::int32_t kSingleMessage = 0;
constexpr std::int32_t kBatchFirst = 1;
constexpr std::int32_t kBatchMiddle = 2;
constexpr std::int32_t kBatchLast = 3;

// The device that paces its input: frames to a client with this id leave at most one per
// kPacedFrameInterval; reading is not paced.
constexpr std::int32_t kPacedClientId = 3;
constexpr auto kPacedFrameInterval = std::chrono::milliseconds(30);
constexpr double kHeartbeatAfterSeconds = 0.25;
constexpr auto kTurnInterval = std::chrono::milliseconds(1);

// Runs one worker step; an exception that escapes it is logged so it never ends the worker.
template <typename Step> void runGuarded(const char* what, Step&& step) {
    try {
        step();
    } catch (const std::exception& error) {
        VLX_LOG_ERROR("Exception in worker step \"%s\": %s", what, error.what());
    } catch (...) {
        VLX_LOG_ERROR("Unknown exception in worker step \"%s\".", what);
    }
}

// The descriptors and control descriptions of the blocks of a signal chain that are not model
// units: the reserved split and mix nodes and the effects-loop blocks.
} // namespace

BrevikStomp::BrevikStomp(ConnectionManager& connectionManager,
                         std::unique_ptr<MessageManager<VelmarMessageBVS>> messageManager, Clock& clock, Worker worker)
    // The interfaces only store the addresses of their handlers and of the task queue, which
    // are built further down.
    : mixerInterface(&mixerHandler_, &taskQueue_),
      presetInterface(&presetHandler_, &taskQueue_, &modelRefs_),
      settingsInterface(&settingsHandler_, &taskQueue_),
      testInterface(&testHandler_, &taskQueue_),
      wifiInterface(&wifiHandler_, &taskQueue_),
      tunerInterface(&tunerHandler_, &taskQueue_),
      backupInterface(&backupHandler_, &taskQueue_),
      setlistsInterface(&setlistsHandler_, &taskQueue_),
      songsInterface(&songsHandler_, &taskQueue_),
      userIRInterface(&userIRHandler_, &taskQueue_),
      midiInterface(&midiHandler_, &taskQueue_),
      looperInterface(&looperHandler_, &taskQueue_),
      updateInterface(&backupHandler_, &taskQueue_),
      clock_(clock),
      lastPacedFrameTime_(clock.now()),
      connectionManager_(&connectionManager),
      serverComm_(std::move(messageManager), &connectionManager, this, clock),
      translator_(builtInRecords()),
      currentPresetModel_(translator_),
      startTime_{0, clock.now()},
      modelRefs_{&presetLists_, &currentPresetModel_, &startTime_},
      mixerHandler_(serverComm_, mixerInterface, modelRefs_),
      presetHandler_(serverComm_, translator_, presetInterface, modelRefs_),
      settingsHandler_(serverComm_, settingsInterface, modelRefs_, clock),
      testHandler_(serverComm_, testInterface, modelRefs_),
      tunerHandler_(serverComm_, tunerInterface, modelRefs_),
      backupHandler_(serverComm_, backupInterface, updateInterface, modelRefs_, clock),
      wifiHandler_(serverComm_, wifiInterface, modelRefs_),
      setlistsHandler_(serverComm_, setlistsInterface, modelRefs_),
      songsHandler_(serverComm_, songsInterface, modelRefs_),
      userIRHandler_(serverComm_, translator_, userIRInterface, modelRefs_),
      midiHandler_(serverComm_, midiInterface),
      looperHandler_(serverComm_, looperInterface, modelRefs_),
      taskQueue_(kTaskQueueCapacity) {
    // Before the worker runs, so that no refusal of the data synchronisation is missed. The
    // connection goes with the interface's signal, and the manager outlives every core object.
    presetInterface.deviceDataRefused.connect(
        [manager = connectionManager_](const std::string& why) { manager->deviceDataRefused(why); });
    // The translator is complete before the worker exists; starting the thread publishes
    // everything built so far to it.
    if (worker == Worker::Thread) {
        workerThread_ = std::thread(&BrevikStomp::run, this);
    }
}

BrevikStomp::~BrevikStomp() {
    stopRequested_.store(true);
    // Waits at most one turn of the worker.
    if (workerThread_.joinable()) {
        workerThread_.join();
    }
}

void BrevikStomp::runOnce() {
    if (workerThread_.joinable()) {
        VLX_THROW("runOnce needs a core object without a worker thread.");
    }
    if (!connectionRequestSent_) {
        VelmarLogger::log(kTag, "BrevikStomp worker thread started.");
        runGuarded("connection request", [this] { sendConnectionRequest(); });
    }
    runTurn();
}

void BrevikStomp::run() {
    VelmarLogger::log(kTag, "BrevikStomp worker thread started.");
    runGuarded("connection request", [this] { sendConnectionRequest(); });
    // Turns start on a fixed 1 ms grid, so the time a turn's work takes does not stretch the
    // cadence: one frame per turn keeps pace with the USB link's one report per millisecond.
    // A turn that overruns its tick waits for the next tick of the same grid rather than
    // running the missed turns back to back.
    Clock::TimePoint nextTurn = clock_.now() + kTurnInterval;
    while (!stopRequested_.load()) {
        runTurn();
        clock_.sleepUntil(nextTurn);
        nextTurn += kTurnInterval;
        const Clock::TimePoint now = clock_.now();
        if (nextTurn <= now) {
            nextTurn += kTurnInterval * ((now - nextTurn) / kTurnInterval + 1);
        }
    }
}

void BrevikStomp::runTurn() {
    runGuarded("task", [this] { runNextTask(); });
    runGuarded("heartbeat", [this] { sendHeartbeat(); });
    runGuarded("transport", [this] { pollTransport(); });
    while (serverComm_.isMessageWaiting()) {
        std::unique_ptr<VelmarMessageBVS> message = serverComm_.popMessage();
        if (!message) {
            VLX_LOG_ERROR("Received a nullptr message.");
            continue;
        }
        switch (message->batchstatus()) {
        case kSingleMessage:
            routeMessage(std::move(message));
            break;
        case kBatchFirst:
        case kBatchMiddle:
        case kBatchLast:
            handleBatchedMessage(std::move(message));
            break;
        default:
            break; // not a batch marker of this protocol: dropped
        }
    }
    // In the turn that handled the last answer the synchronisation waits for, not the next.
    runGuarded("data sync check", [this] { checkDataSync(); });
}

void BrevikStomp::sendConnectionRequest() {
    connectionRequestSent_ = true;
    if (!serverComm_.send(buildConnectionRequest())) {
        VLX_LOG_ERROR("Failed to send message.");
        raiseCommunicationFailed();
    }
}

void BrevikStomp::runNextTask() {
    Task task;
    if (taskQueue_.tryDequeue(task)) {
        task();
    }
}

void BrevikStomp::sendHeartbeat() {
    if (serverComm_.isConnected() && serverComm_.secondsSinceLastSend() > kHeartbeatAfterSeconds) {
        serverComm_.send(buildConnectionHeartbeat());
    }
}

void BrevikStomp::pollTransport() {
    using Manager = MessageManager<VelmarMessageBVS>;
    std::uint8_t result = Manager::kNothingToSend;
    if (serverComm_.clientId() == kPacedClientId) {
        // The slot is used up even when nothing is queued.
        if (clock_.now() - lastPacedFrameTime_ >= kPacedFrameInterval) {
            result = serverComm_.sendNextFrame();
            lastPacedFrameTime_ = clock_.now();
        }
    } else {
        result = serverComm_.sendNextFrame();
    }
    if (result != Manager::kSendFailed) {
        // Read every report that has arrived.
        result = serverComm_.pollForFrames();
        while (result == IReceiver::kPollReportRead) {
            serverComm_.receive();
            result = serverComm_.pollForFrames();
        }
    }
    if (result == IReceiver::kPollError) {
        VLX_LOG_ERROR("Failed to poll for frames.");
        serverComm_.reset();
        raiseCommunicationFailed();
    } else {
        communicationFailureRaised_ = false;
    }
}

void BrevikStomp::raiseCommunicationFailed() {
    // A dead link fails every turn; the application hears of it once per failure.
    if (communicationFailureRaised_) {
        return;
    }
    communicationFailureRaised_ = true;
    connectionManager_->deviceCommunicationFailed();
}

void BrevikStomp::checkDataSync() {
    if (dataSynced_.load()) {
        return;
    }
    if (presetLists_.isComplete() && currentPresetModel_.isReady()) {
        dataSynced_.store(true);
        connectionManager_->notifyCoreProgress();
    }
}

void BrevikStomp::routeMessage(std::unique_ptr<VelmarMessageBVS> message) {
    logReceivedText(kTag, *message, kLogTextLength);

    // Area number (the envelope's member) to the one receiver of that area.
    using Route = void (*)(BrevikStomp&, const VelmarMessageBVS&);
    static const std::unordered_map<int, Route> routes = {
        {VelmarMessageBVS::kTestMessage,
         [](BrevikStomp& core, const VelmarMessageBVS& m) { core.testHandler_.handleMessage(m.testmessage()); }},
        {VelmarMessageBVS::kPresetMessage,
         [](BrevikStomp& core, const VelmarMessageBVS& m) { core.presetHandler_.handleMessage(m.presetmessage()); }},
        {VelmarMessageBVS::kSettingsMessage,
         [](BrevikStomp& core, const VelmarMessageBVS& m) {
             core.settingsHandler_.handleMessage(m.settingsmessage());
         }},
        {VelmarMessageBVS::kConnectionMessage,
         [](BrevikStomp& core, const VelmarMessageBVS& m) {
             core.serverComm_.handleConnectionMessage(m.connectionmessage());
         }},
        {VelmarMessageBVS::kMixerMessage,
         [](BrevikStomp& core, const VelmarMessageBVS& m) { core.mixerHandler_.handleMessage(m.mixermessage()); }},
        {VelmarMessageBVS::kTunerMessage,
         [](BrevikStomp& core, const VelmarMessageBVS& m) { core.tunerHandler_.handleMessage(m.tunermessage()); }},
        {VelmarMessageBVS::kLooperMessage,
         [](BrevikStomp& core, const VelmarMessageBVS& m) { core.looperHandler_.handleMessage(m.loopermessage()); }},
        {VelmarMessageBVS::kBackupMessage,
         [](BrevikStomp& core, const VelmarMessageBVS& m) { core.backupHandler_.handleMessage(m.backupmessage()); }},
        {VelmarMessageBVS::kWifiMessage,
         [](BrevikStomp& core, const VelmarMessageBVS& m) { core.wifiHandler_.handleMessage(m.wifimessage()); }},
        {VelmarMessageBVS::kSongMessage,
         [](BrevikStomp& core, const VelmarMessageBVS& m) { core.songsHandler_.handleMessage(m.songmessage()); }},
        {VelmarMessageBVS::kSetlistMessage,
         [](BrevikStomp& core, const VelmarMessageBVS& m) {
             core.setlistsHandler_.handleMessage(m.setlistmessage());
         }},
        {VelmarMessageBVS::kUserIRMessage,
         [](BrevikStomp& core, const VelmarMessageBVS& m) { core.userIRHandler_.handleMessage(m.userirmessage()); }},
        {VelmarMessageBVS::kMidiMessage,
         [](BrevikStomp& core, const VelmarMessageBVS& m) { core.midiHandler_.handleMessage(m.midimessage()); }},
    };

    // Every report passes the number check here, before any handler sees it, so a new kind of
    // report cannot miss it. Its refusals and clamps reach the application's log with the other
    // refused device data.
    const outsidevalues::ReportLog toApplication = [this](const std::string& line) {
        presetInterface.deviceDataRefused(line);
    };
    if (outsidevalues::checkReportNumbers(*message, toApplication) == outsidevalues::Verdict::Refused) {
        serverComm_.recycle(std::move(message));
        return;
    }
    const auto area = static_cast<int>(message->type_case());
    const auto route = routes.find(area);
    if (route == routes.end()) {
        VLX_LOG_ERROR("Received unexpected message type while waiting for control message. Type: %u",
                      static_cast<unsigned>(area));
        return;
    }
    runGuarded("message handler", [&] { route->second(*this, *message); });
    serverComm_.recycle(std::move(message));
}

void BrevikStomp::handleBatchedMessage(std::unique_ptr<VelmarMessageBVS> message) {
    // A batch whose end never comes must not grow without limit.
    if (pendingBatch_.size() >= kMaxPendingBatch) {
        VLX_LOG_WARN("Dropped an unfinished batch of %zu messages.", pendingBatch_.size());
        pendingBatch_.clear();
    }
    const bool last = message->batchstatus() == kBatchLast;
    pendingBatch_.push_back(std::move(message));
    if (!last) {
        return;
    }
    while (!pendingBatch_.empty()) {
        std::unique_ptr<VelmarMessageBVS> next = std::move(pendingBatch_.front());
        pendingBatch_.pop_front();
        routeMessage(std::move(next));
    }
}

void BrevikStomp::startDataSync() {
    connected_.store(true);
    connectionManager_->notifyCoreProgress();
    // Runs in one of the next turns, so the batch never goes out from inside the routing of
    // the connection response.
    taskQueue_.enqueue([this] { sendDataSyncRequests(); });
}

void BrevikStomp::sendDataSyncRequests() {
    using Builder = std::unique_ptr<VelmarMessageBVS> (*)();
    static const std::array<Builder, 9> requests = {
        [] { return buildPresetListRequest(static_cast<std::uint32_t>(PresetListType::UserPresets)); },
        buildFavoriteListRequest,
        [] { return buildPresetListRequest(static_cast<std::uint32_t>(PresetListType::FactoryPresets)); },
        [] { return buildPresetListRequest(static_cast<std::uint32_t>(PresetListType::CloudPresets)); },
        buildProductProfileRequest,
        buildCurrentPresetInfoRequest,
        buildCurrentBPMRequest,
        buildUserIRListRequest,
        buildCurrentPresetDataRequest,
    };
    for (std::size_t i = 0; i < requests.size(); ++i) {
        std::unique_ptr<VelmarMessageBVS> request = requests[i]();
        request->set_batchstatus(i == 0 ? kBatchFirst : i + 1 == requests.size() ? kBatchLast : kBatchMiddle);
        serverComm_.send(std::move(request));
    }
}

} // namespace vlx
