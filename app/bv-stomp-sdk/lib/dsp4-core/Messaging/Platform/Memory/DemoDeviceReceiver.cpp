#include "dsp4-core/Messaging/Platform/Memory/DemoDeviceReceiver.h"

#include "dsp4-core/Messaging/Platform/Memory/FrameQueue.h"

namespace vlx {

DemoDeviceReceiver::DemoDeviceReceiver(FrameQueue& queue, std::uint16_t maxFrameSize)
    : queue_(queue), maxFrameSize_(maxFrameSize) {}

std::unique_ptr<std::vector<std::uint8_t>> DemoDeviceReceiver::receive() {
    Frame frame;
    if (!queue_.try_dequeue(frame)) {
        return nullptr;
    }
    return frame;
}

std::uint8_t DemoDeviceReceiver::poll() {
    return queue_.size_approx() != 0 ? IReceiver::kPollReportRead : IReceiver::kPollNothingPending;
}

bool DemoDeviceReceiver::clearOldMessages() {
    bool discarded = false;
    Frame frame;
    while (queue_.try_dequeue(frame)) {
        discarded = true;
    }
    return discarded;
}

} // namespace vlx
