#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace vlx {

class FrameQueue;

// A device that lives inside the program and talks to the SDK over two in-memory frame pipes,
// one whole 0x35 frame per message (streaming composition).
//
// The connection manager builds a fresh one for every connection to the simulated device and
// runs it on a thread of its own; `run` returns once the stop flag it was built with is set.
class ISimulatedDevice {
public:
    virtual ~ISimulatedDevice() = default;

    // The device loop. Called once, on the simulated-device thread.
    virtual void run() = 0;
};

// Builds a simulated device over (pipe toward the device, pipe from the device, stop flag).
// Called on the simulated-device thread; it may throw vlx::Exception when the device cannot be
// built, which ends that thread with an error record.
using SimulatedDeviceFactory = std::function<std::unique_ptr<ISimulatedDevice>(
    FrameQueue& toDevice, FrameQueue& fromDevice, const std::atomic<bool>* stopFlag)>;

} // namespace vlx
