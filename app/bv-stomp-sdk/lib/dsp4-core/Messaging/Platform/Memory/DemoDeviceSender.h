#pragma once

#include <cstdint>
#include <vector>

#include "dsp4-core/Messaging/ISender.h"

namespace vlx {

class FrameQueue;

// The in-memory sender: each frame becomes one element of a frame pipe. Used on both ends of
// the simulated connection; called on the thread that drives its message manager.
class DemoDeviceSender : public ISender {
public:
    // `queue` must outlive the sender; the simulated link uses frames of up to 65,535 bytes.
    DemoDeviceSender(FrameQueue& queue, std::uint16_t maxFrameSize);

    // Copies the frame into the pipe's next slot, reusing that slot's storage. True unless the
    // pipe cannot grow.
    bool send(const std::vector<std::uint8_t>& frame) override;
    std::uint16_t maxFrameSize() override { return maxFrameSize_; }

private:
    FrameQueue& queue_;
    std::uint16_t maxFrameSize_;
};

} // namespace vlx
