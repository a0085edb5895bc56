/*
 * Finds matching USB devices and runs one connection at a time: a connect thread builds a
 * transport with a core object on top and waits until that core is connected and synchronised, and
 * a release thread tears it down after a disconnect. Application calls, the core's worker and
 * these threads share `core_` and the thread handles under `mutex_`. Handles and cores are moved
 * out under the mutex but joined or destroyed after it is released, because the threads being
 * waited for may need it. The outcome reaches the application through the established and failed
 * signals.
 */
#include "source/Core/ConnectionManager.h"

#include <chrono>
#include <exception>
#include <utility>

#include "VelmarMessageBVS.pb.h"
#include "dsp4-core/Messaging/MessageManager.h"
#include "dsp4-core/Messaging/PbDecoder.h"
#include "dsp4-core/Messaging/PbEncoder.h"
#include "dsp4-core/Messaging/Platform/Linux/HidapiReceiver.h"
#include "dsp4-core/Messaging/Platform/Linux/HidapiSender.h"
#include "dsp4-core/Messaging/Platform/Memory/DemoDeviceReceiver.h"
#include "dsp4-core/Messaging/Platform/Memory/DemoDeviceSender.h"
#include "dsp4-utility/Exception.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/Core/BrevikStomp.h"

namespace vlx {
namespace {

using Manager = MessageManager<VelmarMessageBVS>;

constexpr const char* kTag = "ConnectionManager";
constexpr std::uint16_t kMaxMessageSize = 0xFFFF;
constexpr std::uint16_t kRingCapacity = 1000;
constexpr std::uint16_t kHidReportSize = 64;
constexpr int kHidReadTimeoutMs = 0;
constexpr std::uint16_t kPipeFrameSize = 0xFFFF;
constexpr std::size_t kPipeCapacity = 15;

constexpr double kConnectTimeoutSeconds = 0.25;
constexpr double kDataSyncTimeoutSeconds = 5.0;

double secondsSince(const Clock& clock, Clock::TimePoint start) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(clock.now() - start);
    return std::chrono::duration<double>(elapsed).count();
}

// The top of the connect and release threads: an exception (from a slot, or out of memory)
// is logged instead of ending the program.
template <typename Body> void runThreadBody(const char* name, Body&& body) {
    try {
        body();
    } catch (const std::exception& error) {
        VLX_LOG_ERROR("Exception on the %s thread: %s", name, error.what());
    } catch (...) {
        VLX_LOG_ERROR("Unknown exception on the %s thread.", name);
    }
}

} // namespace

ConnectionManager::ConnectionManager(HidApi& hid, HidDeviceIds ids, SimulatedDeviceFactory simulatedDevice,
                                     Clock& clock)
    : hid_(hid),
      ids_(ids),
      simulatedDeviceFactory_(std::move(simulatedDevice)),
      clock_(clock),
      device_(hid, ids),
      appToDevice_(kPipeCapacity),
      deviceToApp_(kPipeCapacity) {}

// The teardown order follows who can start what: the simulated device first, then the connect
// thread, then the release thread, and last a core that is still attached. With the threads joined
// before it, nothing here is still waiting on that core when it goes.
ConnectionManager::~ConnectionManager() {
    std::thread simulated;
    std::thread connecting;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the same lock that takes the handle, so a concurrent `restartSimulatedDevice`
        // has either stored its thread already, and it is taken here, or sees the flag and starts
        // none.
        destroying_ = true;
        stopFlag_.store(true);
        simulated = std::move(simulatedDeviceThread_);
    }
    joinOrRetire(std::move(simulated));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        connecting = std::move(connectThread_);
    }
    joinOrRetire(std::move(connecting));
    // Taken only now: a connect that timed out while being joined started a release.
    std::thread releasing;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        releasing = std::move(releaseThread_);
    }
    joinOrRetire(std::move(releasing));
    joinRetired();

    std::unique_ptr<BrevikStomp> core;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        core = std::move(core_);
    }
    // Destroying the core joins its worker, which may be blocked on `mutex_` in
    // `notifyCoreProgress`; holding the mutex here would deadlock.
    core.reset();
}

std::vector<DeviceInfo> ConnectionManager::scanForDevices() {
    std::vector<DeviceInfo> devices;
    for (const std::uint16_t productId : HidapiDevice::listProductIds(hid_, ids_)) {
        if (productId == ids_.productId) {
            devices.push_back({kTransportUsbHid, productId, std::string(), std::string()});
        }
    }
    return devices;
}

// Blocks the caller until an earlier attempt has ended, then returns while the new one runs on its
// own thread. The connect thread is joined before the release handle is read, since a timed-out
// attempt starts a release as its last step. When a listener calls this from the connect thread
// itself, that thread is retired instead of joined.
void ConnectionManager::connect(const DeviceInfo& device) {
    // A connect never overlaps an earlier connect or a running release.
    std::thread previous;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        previous = std::move(connectThread_);
    }
    joinOrRetire(std::move(previous));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        previous = std::move(releaseThread_);
    }
    joinOrRetire(std::move(previous));
    joinRetired();

    std::thread next;
    switch (device.transportType) {
    case kTransportUsbHid: {
        // Copied into the thread, because the caller's `device` may be gone before the thread
        // reads it.
        const std::int32_t productId = device.identifier;
        next = std::thread([this, productId] { runThreadBody("connect", [&] { connectHid(productId); }); });
        break;
    }
    case kTransportBluetooth:
        next = std::thread([address = device.address] { (void)address; });
        break;
    case kTransportOther:
        next = std::thread([] {});
        break;
    case kTransportSimulated:
        next = std::thread([this] { runThreadBody("connect", [&] { connectDemoDevice(); }); });
        break;
    default:
        VLX_LOG_ERROR("Attempted to connect using invalid transport.");
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Only when connect is called from two threads at once; never overwrite a running thread.
    if (connectThread_.joinable()) {
        retiredThreads_.push_back(std::move(connectThread_));
    }
    connectThread_ = std::move(next);
}

// The null test matters when no core is attached: a null argument would otherwise equal the empty
// `core_` and count as current.
bool ConnectionManager::isCurrentCore(const BrevikStomp* core) {
    std::lock_guard<std::mutex> lock(mutex_);
    return core != nullptr && core_.get() == core;
}

// True means that a release has been started, not that it has finished; false means there was no
// core to release. The core is destroyed on a separate thread because its destructor joins the
// worker, and a worker that got here through a signal could not join itself.
bool ConnectionManager::disconnect() {
    std::unique_ptr<BrevikStomp> core;
    std::thread previous;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!core_) {
            return false;
        }
        // Taken out here, so a connect thread still waiting for it stops looking at it.
        core = std::move(core_);
        previous = std::move(releaseThread_);
    }
    joinOrRetire(std::move(previous));
    std::thread release([this, core = std::move(core)]() mutable {
        runThreadBody("release", [&] { releaseDevice(std::move(core)); });
    });
    std::lock_guard<std::mutex> lock(mutex_);
    // Another disconnect may have stored its thread while the mutex was free, and assigning over a
    // joinable `std::thread` ends the program.
    if (releaseThread_.joinable()) {
        retiredThreads_.push_back(std::move(releaseThread_));
    }
    releaseThread_ = std::move(release);
    return true;
}

void ConnectionManager::connectHid(std::int32_t productId) {
    releaseCurrentCore();
    if (!device_.open(std::to_string(productId))) {
        VLX_LOG_WARN("Failed to open the device connection.");
        deviceConnectionFailed();
        return;
    }
    auto decoder = std::make_unique<PbDecoder<VelmarMessageBVS>>(kMaxMessageSize);
    auto encoder = std::make_unique<PbEncoder<VelmarMessageBVS>>(kMaxMessageSize);
    auto receiver = std::make_unique<HidapiReceiver>(&device_, kHidReportSize, kHidReadTimeoutMs);
    auto sender = std::make_unique<HidapiSender>(&device_, kHidReportSize);
    auto messageManager = std::make_unique<Manager>(std::move(sender), std::move(receiver), std::move(encoder),
                                                    std::move(decoder), kMaxMessageSize, kRingCapacity, kRingCapacity,
                                                    MessageComposer::Framed);
    // Discards what the device sent before; the core object's server communication resets
    // it once more when it takes it over.
    messageManager->reset();
    // The constructor already starts the worker, so the device may have answered before the core
    // is stored in `core_`. That progress is not lost, because `waitForDevice` tests the core's
    // state before it first sleeps.
    attachAndWait(std::make_unique<BrevikStomp>(*this, std::move(messageManager), clock_));
}

void ConnectionManager::connectDemoDevice() {
    releaseCurrentCore();
    restartSimulatedDevice();
    auto decoder = std::make_unique<PbDecoder<VelmarMessageBVS>>(kMaxMessageSize);
    auto encoder = std::make_unique<PbEncoder<VelmarMessageBVS>>(kMaxMessageSize);
    auto receiver = std::make_unique<DemoDeviceReceiver>(deviceToApp_, kPipeFrameSize);
    auto sender = std::make_unique<DemoDeviceSender>(appToDevice_, kPipeFrameSize);
    auto messageManager = std::make_unique<Manager>(std::move(sender), std::move(receiver), std::move(encoder),
                                                    std::move(decoder), kMaxMessageSize, kRingCapacity, kRingCapacity,
                                                    MessageComposer::Streaming);
    attachAndWait(std::make_unique<BrevikStomp>(*this, std::move(messageManager), clock_));
}

void ConnectionManager::restartSimulatedDevice() {
    // The simulated device of an earlier connection has answered its one connection request
    // already, so every connection gets a fresh one.
    std::thread previous;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (destroying_) {
            return;
        }
        previous = std::move(simulatedDeviceThread_);
        stopFlag_.store(true);
    }
    joinOrRetire(std::move(previous));

    // Both ends are idle now (the old core object and the old device are gone): nothing of the
    // old connection reaches the new.
    appToDevice_.clear();
    deviceToApp_.clear();

    // The mutex was free during the join, so destruction may have begun meanwhile. Without a
    // second test this would clear the destructor's stop request and start a thread that the
    // destructor has already passed over.
    std::lock_guard<std::mutex> lock(mutex_);
    if (destroying_) {
        return;
    }
    // Cleared before the thread starts; otherwise the new device could see the stop request meant
    // for the old one.
    stopFlag_.store(false);
    simulatedDeviceThread_ = std::thread([this] { runDemoDevice(); });
}

// Body of the simulated device's thread. An empty factory is logged like any other failure, while
// a factory that returns null ends the thread quietly. Whoever joins this thread waits until `run`
// returns, which is why the stop flag is set before each join.
void ConnectionManager::runDemoDevice() {
    try {
        if (!simulatedDeviceFactory_) {
            VLX_THROW("No simulated device is available.");
        }
        std::unique_ptr<ISimulatedDevice> device = simulatedDeviceFactory_(appToDevice_, deviceToApp_, &stopFlag_);
        if (device) {
            device->run();
        }
    } catch (const std::exception& error) {
        VLX_LOG_ERROR("Error running demo device. Reason: %s", error.what());
    } catch (...) {
        VLX_LOG_ERROR("Error running demo device. Reason: %s", "unknown exception");
    }
}

void ConnectionManager::releaseCurrentCore() {
    // A core object left from before is destroyed before the transport is built again, so two
    // workers never share the device or the pipes.
    std::unique_ptr<BrevikStomp> previous;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        previous = std::move(core_);
    }
    previous.reset();
}

void ConnectionManager::attachAndWait(std::unique_ptr<BrevikStomp> core) {
    // Kept as a plain pointer because ownership moves into `core_` below; `waitForDevice` uses it
    // to recognise its own core.
    BrevikStomp* current = core.get();
    std::unique_ptr<BrevikStomp> replaced;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        replaced = std::move(core_);
        core_ = std::move(core);
    }
    replaced.reset();
    waitForDevice(current);
}

void ConnectionManager::notifyCoreProgress() {
    // Taking the mutex orders the worker's state change before the connect thread's next
    // check, so the wake-up cannot fall between that check and its wait.
    { std::lock_guard<std::mutex> lock(mutex_); }
    coreProgress_.notify_all();
}

// Runs on the connect thread and passes through both stages in turn, each with a fresh start time.
// A disconnect by the application ends it without a signal.
void ConnectionManager::waitForDevice(BrevikStomp* core) {
    VelmarLogger::log(kTag, "waitForDevice");

    enum class Stage { Connecting, Synchronising };
    for (const Stage stage : {Stage::Connecting, Stage::Synchronising}) {
        const double limitSeconds = stage == Stage::Connecting ? kConnectTimeoutSeconds : kDataSyncTimeoutSeconds;
        const Clock::TimePoint start = clock_.now();
        const Clock::TimePoint deadline =
            start + std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(limitSeconds));
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            // Has to come first: once another thread has taken the core out, `core` may point to a
            // destroyed object. While it is still in `core_` and the mutex is held, it can be
            // dereferenced.
            if (core_.get() != core) {
                lock.unlock();
                VelmarLogger::log(kTag, "Connection attempt ended by a disconnect.");
                return;
            }
            if (core->connectionFailureClaimed()) {
                // The device refused the connection and the worker has reported it.
                lock.unlock();
                disconnect();
                return;
            }
            // Tested before the time limit, so a device that gets ready just as the time runs out
            // still counts as a success.
            if (stage == Stage::Connecting ? core->isConnected() : core->isDataSynced()) {
                break;
            }
            // The comparison is strict: at exactly 0.25 seconds the connecting stage still goes
            // on, at 0.26 it has timed out.
            if (secondsSince(clock_, start) > limitSeconds) {
                // Claimed while the mutex still keeps the core alive. If the worker reported a
                // refusal just before, the claim fails and the application does not hear of the
                // same failure twice.
                const bool report = core->claimConnectionFailure();
                lock.unlock();
                if (stage == Stage::Connecting) {
                    VLX_LOG_WARN("Device connection timed out after %.3f seconds.", limitSeconds);
                } else {
                    VLX_LOG_WARN("Data sync timed out after %.3f seconds.", limitSeconds);
                }
                // Needs the mutex released, since `disconnect` locks it itself. It comes before
                // the failure signal, so a listener that connects again at once finds the old core
                // detached and waits for its release.
                disconnect();
                if (report) {
                    deviceConnectionFailed();
                }
                return;
            }
            // Woken by notifyCoreProgress; the deadline only bounds the wait.
            clock_.waitUntil(coreProgress_, lock, deadline);
        }
    }
    // The mutex is free here, so a listener can call `connect` or `disconnect` from this signal.
    deviceConnectionEstablished(core);
}

void ConnectionManager::releaseDevice(std::unique_ptr<BrevikStomp> core) {
    // The worker is joined and the transport destroyed before the device closes.
    core.reset();
    device_.close();
}

// Takes the handle by value, and an empty one is ignored. A thread cannot join itself, so the
// calling thread's own handle is kept in `retiredThreads_` for a later call from another thread.
void ConnectionManager::joinOrRetire(std::thread thread) {
    if (!thread.joinable()) {
        return;
    }
    if (thread.get_id() == std::this_thread::get_id()) {
        std::lock_guard<std::mutex> lock(mutex_);
        retiredThreads_.push_back(std::move(thread));
        return;
    }
    thread.join();
}

void ConnectionManager::joinRetired() {
    std::vector<std::thread> retired;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapped out because `joinOrRetire` locks the mutex itself and may put the calling
        // thread's handle back into the list, which can therefore be non-empty afterwards.
        retired.swap(retiredThreads_);
    }
    for (std::thread& thread : retired) {
        joinOrRetire(std::move(thread));
    }
}

// For this transport `connect` reads nothing but the type, so the number and the strings stay
// empty.
DeviceInfo makeDemoDeviceInfo() {
    return {kTransportSimulated, 0, std::string(), std::string()};
}

} // namespace vlx
