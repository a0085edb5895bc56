#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dsp4-core/Messaging/ISender.h"

namespace vlx {

class FrameQueue;

// The in-memory sender: each frame becomes one element of a frame pipe. Used on both ends of
// the simulated connection; called by the pipe's one producing thread.
class DemoDeviceSender : public ISender {
public:
    // `queue` must outlive the sender; the simulated link uses frames of up to 65,535 bytes.
    DemoDeviceSender(FrameQueue& queue, std::uint16_t maxFrameSize);

    // True unless the pipe cannot grow; the frame is released then.
    bool send(std::unique_ptr<std::vector<std::uint8_t>> frame) override;
    std::uint16_t maxFrameSize() override { return maxFrameSize_; }

private:
    FrameQueue& queue_;
    std::uint16_t maxFrameSize_;
};

} // namespace vlx
