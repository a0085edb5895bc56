/*
 * Gives the receiving end of a frame pipe the receiver interface. Here poll only looks at the pipe
 * and takes nothing out, so repeated polls report the same waiting frame until receive removes it.
 */
#include "dsp4-core/Messaging/Platform/Memory/DemoDeviceReceiver.h"

#include "dsp4-core/Messaging/Platform/Memory/FrameQueue.h"

namespace vlx {

DemoDeviceReceiver::DemoDeviceReceiver(FrameQueue& queue, std::uint16_t maxFrameSize)
    : queue_(queue), maxFrameSize_(maxFrameSize) {}

bool DemoDeviceReceiver::receive(std::vector<std::uint8_t>& frame) {
    return queue_.try_dequeue(frame);
}

std::uint8_t DemoDeviceReceiver::poll() {
    return queue_.size_approx() != 0 ? IReceiver::kPollReportRead : IReceiver::kPollNothingPending;
}

bool DemoDeviceReceiver::clearOldMessages() {
    return queue_.clear() != 0;
}

} // namespace vlx
