#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "dsp4-core/Messaging/MessageManager.h"
#include "source/Core/SimulatedDevice.h"
#include "source/DemoDevice/DemoDeviceMessageHandler.h"
#include "source/DemoDevice/DemoDeviceStorage.h"

class VelmarMessageBVS;

namespace vlx {

class FrameQueue;

// Told, on the simulated device's thread, that the store at `storagePath` was found damaged,
// set aside as `keptPath` and replaced by a fresh one.
using DemoStoreReplacedNotice = std::function<void(const std::string& storagePath, const std::string& keptPath)>;
// Told, on the simulated device's thread, that the store at `storagePath` could not be opened,
// created or seeded (a folder, a special file, a full disk), with the reason. The device is not
// built then, so its connection fails.
using DemoStoreFailedNotice = std::function<void(const std::string& storagePath, const std::string& reason)>;

// The simulated Brevik Pro: answers the connection handshake, loopback tests and the preset
// list, favourite and current-preset requests from its SQLite store, over the two in-memory
// frame pipes of the connection manager (one 0x35 frame per message).
//
// Threading: built, run and destroyed on the simulated device's thread; the stop flag is the
// only thing another thread touches.
class DemoDevice : public ISimulatedDevice {
public:
    // Opens the store at `storagePath` (empty: a private temporary database); a damaged store
    // is replaced by a fresh one (DemoDeviceStorage) and `onStoreReplaced` told so. Throws
    // vlx::Exception when the store cannot be opened, created or seeded. The pipes and the
    // stop flag must outlive the device.
    DemoDevice(FrameQueue& toDevice, FrameQueue& fromDevice, const std::atomic<bool>* stopFlag,
               const std::string& storagePath, const DemoStoreReplacedNotice& onStoreReplaced = {});
    ~DemoDevice() override;

    // Runs turns, 1 ms apart, until the stop flag is set; returns at once when it already is.
    void run() override;
    // One turn: reads every waiting frame, handles every message decoded from them, then sends
    // at most one frame. A transport failure drops everything queued both ways.
    void runOnce();

    DemoDeviceStorage& storage() { return storage_; }

private:
    void receiveFrames();
    void sendFrame();
    void handleNextMessage(std::unique_ptr<VelmarMessageBVS> envelope);

    std::unique_ptr<MessageManager<VelmarMessageBVS>> messageManager_;
    DemoDeviceStorage storage_;
    DemoDeviceMessageHandler handler_;
    // Envelopes of a batch that has not ended yet, in arrival order.
    std::deque<std::unique_ptr<VelmarMessageBVS>> batch_;
    const std::atomic<bool>* stopFlag_;
};

// The factory to hand the connection manager: every connection to the simulated transport
// gets a fresh DemoDevice on `storagePath` (empty: a private temporary store for each device).
// A device that cannot be built is told to `onStoreFailed` before the factory throws on, since
// the connection manager's own record of it reaches no log. The factory keeps its own copy of
// the path, so any thread may run it.
SimulatedDeviceFactory demoDeviceFactory(std::string storagePath = std::string(),
                                         DemoStoreReplacedNotice onStoreReplaced = {},
                                         DemoStoreFailedNotice onStoreFailed = {});

} // namespace vlx
