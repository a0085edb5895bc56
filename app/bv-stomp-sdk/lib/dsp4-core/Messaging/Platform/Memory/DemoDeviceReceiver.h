#pragma once

#include <cstdint>
#include <vector>

#include "dsp4-core/Messaging/IReceiver.h"

namespace vlx {

class FrameQueue;

// The in-memory receiver: frames are taken straight from a frame pipe, so there is nothing to
// read ahead and poll never reports an error. Called on the thread that drives its message
// manager.
class DemoDeviceReceiver : public IReceiver {
public:
    // `queue` must outlive the receiver.
    DemoDeviceReceiver(FrameQueue& queue, std::uint16_t maxFrameSize);

    // Swaps the oldest frame in; the pipe keeps `frame`'s old storage for a later frame.
    bool receive(std::vector<std::uint8_t>& frame) override;
    // kPollReportRead while a frame waits in the pipe, kPollNothingPending otherwise.
    std::uint8_t poll() override;
    // Discards every frame waiting in the pipe; true when there was one.
    bool clearOldMessages() override;
    // Nothing is queued on this side of the pipe.
    void clearQueue() override {}
    std::uint16_t maxFrameSize() override { return maxFrameSize_; }

private:
    FrameQueue& queue_;
    std::uint16_t maxFrameSize_;
};

} // namespace vlx
