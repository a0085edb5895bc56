#include "dsp4-core/Messaging/Platform/Memory/DemoDeviceReceiver.h"

#include "dsp4-core/Messaging/Platform/Memory/FrameQueue.h"

namespace vlx {

DemoDeviceReceiver::DemoDeviceReceiver(FrameQueue& queue, std::uint16_t maxFrameSize)
    : queue_(queue), maxFrameSize_(maxFrameSize) {}

bool DemoDeviceReceiver::receive(std::vector<std::uint8_t>& frame) {
    Frame element;
    if (!queue_.try_dequeue(element)) {
        return false;
    }
    frame.swap(*element);
    return true;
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
