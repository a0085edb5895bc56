#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dsp4-core/Messaging/Platform/Linux/HidDeviceIds.h"
#include "dsp4-core/Messaging/Platform/Linux/HidapiDevice.h"
#include "dsp4-core/Messaging/Platform/Memory/FrameQueue.h"
#include "dsp4-utility/Signal.h"
#include "source/Core/SimulatedDevice.h"
#include "source/Shared/Clock.h"
#include "source/Shared/DeviceInfo.h"

namespace vlx {

class BrevikStomp;
class FrontPanel;
class HidApi;

// The SDK's entry point for finding and connecting to a device. The application owns one for
// the program's whole life and calls it from its GUI thread.
//
// Each connection gets a fresh transport stack and a fresh core object, built on a connect
// thread that waits for the handshake (0.25 s) and the data synchronisation (5 s) and then
// announces the core object, or reports the failure. Disconnecting hands the core object to a
// release thread, which destroys it and then closes the device. A connection to the simulated
// device starts a fresh simulated device on a thread of its own each time.
//
// Threading: the GUI thread calls the public operations; the connect thread, the release
// thread and the SDK worker also touch the manager. The current core object and the thread
// handles are guarded by one mutex, which is never held while joining a thread or raising a
// signal. No thread ever joins itself. Signals are raised on the threads named below; do not
// destroy the manager from inside one of its slots.
class ConnectionManager {
public:
    // Connect thread: the core object has connected and synchronised its data.
    Signal<void(BrevikStomp*)> deviceConnectionEstablished;
    // Connect thread (open failure, time-out), or the SDK worker (the device refused the
    // connection): at most once per connect attempt.
    Signal<void()> deviceConnectionFailed;
    // SDK worker: a frame could not be sent or a report not read; once per failure.
    Signal<void()> deviceCommunicationFailed;
    // SDK worker: the device sent a value or a preset document that the SDK refused; the text
    // says what and why (PresetInterface::deviceDataRefused of every core object, from its
    // first message on).
    Signal<void(std::string)> deviceDataRefused;
    // The front-panel board link; never raised in this program.
    Signal<void(FrontPanel*)> frontPanelConnectionEstablished;
    Signal<void()> frontPanelConnectionFailed;
    Signal<void()> frontPanelCommunicationFailed;

    // `hid` and `clock` must outlive the manager. `simulatedDevice` builds the device for the
    // simulated transport; without one, such a connect times out.
    explicit ConnectionManager(HidApi& hid, HidDeviceIds ids = {}, SimulatedDeviceFactory simulatedDevice = {},
                               Clock& clock = systemClock());
    // Joins every thread (a connect still waiting gives up after its time-outs first), stops
    // the simulated device, then destroys a core object left connected.
    ~ConnectionManager();

    ConnectionManager(const ConnectionManager&) = delete;
    ConnectionManager& operator=(const ConnectionManager&) = delete;

    // One {kTransportUsbHid, product id, "", ""} record per HID interface of the device.
    std::vector<DeviceInfo> scanForDevices();
    // Starts the connect thread for the record's transport; waits for an earlier connect and
    // release to end first.
    void connect(const DeviceInfo& device);
    // False when no core object exists; otherwise hands it to the release thread. A connect
    // still waiting for the device gives up without a signal.
    bool disconnect();
    // Whether `core` is the core object of the current connection. A caller that learned of a
    // core object through a signal raised on another thread checks this before using it: a
    // disconnect or a later connect may have destroyed it since. Takes the manager's mutex.
    bool isCurrentCore(const BrevikStomp* core);
    // The front-panel board link has no transport in this program.
    void connectFrontPanel() {}

    // Called by the core object's worker once it has connected, synchronised its data or had
    // its connection refused: wakes the connect thread waiting for that. Takes the manager's
    // mutex briefly, which is never held while a worker is joined.
    void notifyCoreProgress();

private:
    void connectHid(std::int32_t productId);
    void connectDemoDevice();
    void runDemoDevice();
    void restartSimulatedDevice();
    void attachAndWait(std::unique_ptr<BrevikStomp> core);
    void waitForDevice(BrevikStomp* core);
    void releaseCurrentCore();
    void releaseDevice(std::unique_ptr<BrevikStomp> core);
    // Joins `thread` unless it is the calling thread; such a handle is kept and joined later
    // by another thread.
    void joinOrRetire(std::thread thread);
    void joinRetired();

    HidApi& hid_;
    HidDeviceIds ids_;
    SimulatedDeviceFactory simulatedDeviceFactory_;
    Clock& clock_;
    HidapiDevice device_;
    FrameQueue appToDevice_;
    FrameQueue deviceToApp_;
    // Tells the simulated device to end; set by the destructor and before a fresh simulated
    // device replaces the running one.
    std::atomic<bool> stopFlag_{false};

    std::mutex mutex_; // guards everything below
    // Notified after the current core object's state moved on; the connect thread waits on it
    // with mutex_ instead of polling.
    std::condition_variable coreProgress_;
    bool destroying_ = false;
    std::thread simulatedDeviceThread_;
    std::unique_ptr<BrevikStomp> core_;
    std::thread connectThread_;
    std::thread releaseThread_;
    std::vector<std::thread> retiredThreads_;
};

// The record of the simulated transport, {kTransportSimulated, 0, "", ""}. Where the simulated
// device keeps its store is the business of the factory handed to the manager
// (demoDeviceFactory(storagePath)), not of this record.
DeviceInfo makeDemoDeviceInfo();

} // namespace vlx
