#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <thread>

#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"
#include "dsp4-core/Messaging/MessageManager.h"
#include "source/Core/ServerComm.h"
#include "source/Handlers/BackupHandler.h"
#include "source/Handlers/LooperHandler.h"
#include "source/Handlers/MidiHandler.h"
#include "source/Handlers/MixerHandler.h"
#include "source/Handlers/PresetHandler.h"
#include "source/Handlers/SetlistsHandler.h"
#include "source/Handlers/SettingsHandler.h"
#include "source/Handlers/SongsHandler.h"
#include "source/Handlers/TestHandler.h"
#include "source/Handlers/TunerHandler.h"
#include "source/Handlers/UserIRHandler.h"
#include "source/Handlers/WifiHandler.h"
#include "source/Interfaces/BackupInterface.h"
#include "source/Interfaces/LooperInterface.h"
#include "source/Interfaces/MidiInterface.h"
#include "source/Interfaces/MixerInterface.h"
#include "source/Interfaces/PresetInterface.h"
#include "source/Interfaces/SetlistsInterface.h"
#include "source/Interfaces/SettingsInterface.h"
#include "source/Interfaces/SongsInterface.h"
#include "source/Interfaces/TestInterface.h"
#include "source/Interfaces/TunerInterface.h"
#include "source/Interfaces/UpdateInterface.h"
#include "source/Interfaces/UserIRInterface.h"
#include "source/Interfaces/WifiInterface.h"
#include "source/Models/CurrentPresetModel.h"
#include "source/Shared/Clock.h"
#include "source/Shared/ModelRefs.h"
#include "source/Shared/PresetLists.h"
#include "source/Shared/TaskQueue.h"

class VelmarMessageBVS;

namespace vlx {

class ConnectionManager;

// The SDK core object of one connection. It owns the application-facing interfaces, the
// connection state with the message manager, the control translator, the device-state models,
// the area handlers, the task queue and the worker thread.
//
// Threads: the connect thread builds it and waits for isConnected / isDataSynced; the worker
// thread runs everything that touches the device (tasks, heartbeat, transport, routing); the
// application's threads append tasks through the interfaces and connect to their signals; the
// connection manager's release or connect thread destroys it, never the worker itself.
//
// Each worker turn: data-sync check, at most one task, heartbeat, one transport step, then
// routing of every decoded envelope; turns start on a fixed 1 ms cadence. An exception that
// escapes a task, a handler or a slot is logged and the worker goes on.
class BrevikStomp {
public:
    enum class Worker {
        Thread, // the constructor starts the worker thread
        Manual, // no thread: the owner drives the worker with runOnce (tests)
    };

    // Builds everything, then starts the worker, whose first act is the connection request.
    // `clock` must outlive the object.
    BrevikStomp(ConnectionManager& connectionManager, std::unique_ptr<MessageManager<VelmarMessageBVS>> messageManager,
                Clock& clock = systemClock(), Worker worker = Worker::Thread);
    // Stops and joins the worker; queued tasks and envelopes of an unfinished batch are
    // destroyed unrun and unrouted.
    ~BrevikStomp();

    BrevikStomp(const BrevikStomp&) = delete;
    BrevikStomp& operator=(const BrevikStomp&) = delete;

    // The device has accepted the connection.
    bool isConnected() const { return connected_.load(); }
    // The start-up data synchronisation is complete.
    bool isDataSynced() const { return dataSynced_.load(); }

    // Worker::Manual only: one turn of the worker loop without its pause; the first call
    // sends the connection request before its turn. Throws vlx::Exception when a worker
    // thread runs.
    void runOnce();

    // The application's entries to the device's areas.
    MixerInterface mixerInterface;
    PresetInterface presetInterface;
    SettingsInterface settingsInterface;
    TestInterface testInterface;
    WifiInterface wifiInterface;
    TunerInterface tunerInterface;
    BackupInterface backupInterface;
    SetlistsInterface setlistsInterface;
    SongsInterface songsInterface;
    UserIRInterface userIRInterface;
    MidiInterface midiInterface;
    LooperInterface looperInterface;
    UpdateInterface updateInterface;

private:
    friend class ServerComm;
    friend class ConnectionManager;

    // At most this many envelopes of an unfinished batch are held back for their batch end.
    static constexpr std::size_t kMaxPendingBatch = 1000;

    void run();
    void runTurn();
    void sendConnectionRequest();
    void runNextTask();
    void sendHeartbeat();
    void pollTransport();
    void checkDataSync();
    void routeMessage(std::unique_ptr<VelmarMessageBVS> message);
    void handleBatchedMessage(std::unique_ptr<VelmarMessageBVS> message);
    void startDataSync();
    void sendDataSyncRequests();
    void raiseCommunicationFailed();

    // True for the first caller only: a connect attempt reports its failure once, whether the
    // device refused it (worker) or the connect thread timed out.
    bool claimConnectionFailure() { return !connectionFailureClaimed_.exchange(true); }
    bool connectionFailureClaimed() const { return connectionFailureClaimed_.load(); }

    Clock& clock_;
    Clock::TimePoint lastPacedFrameTime_;
    ConnectionManager* connectionManager_;
    ServerComm serverComm_;
    CddAcdTranslator translator_;
    PresetLists presetLists_;
    CurrentPresetModel currentPresetModel_;
    StartTime startTime_;
    ModelRefs modelRefs_;
    MixerHandler mixerHandler_;
    PresetHandler presetHandler_;
    SettingsHandler settingsHandler_;
    TestHandler testHandler_;
    TunerHandler tunerHandler_;
    BackupHandler backupHandler_;
    WifiHandler wifiHandler_;
    SetlistsHandler setlistsHandler_;
    SongsHandler songsHandler_;
    UserIRHandler userIRHandler_;
    MidiHandler midiHandler_;
    LooperHandler looperHandler_;
    std::thread workerThread_;
    std::atomic<bool> stopRequested_{false};
    TaskQueue taskQueue_;
    std::deque<std::unique_ptr<VelmarMessageBVS>> pendingBatch_;
    std::atomic<bool> connected_{false};
    std::atomic<bool> dataSynced_{false};

    // Worker state beyond the object's core members.
    bool connectionRequestSent_ = false;
    // Set once a transport failure has been reported; cleared by the next good transport step.
    bool communicationFailureRaised_ = false;
    std::atomic<bool> connectionFailureClaimed_{false};
};

} // namespace vlx
