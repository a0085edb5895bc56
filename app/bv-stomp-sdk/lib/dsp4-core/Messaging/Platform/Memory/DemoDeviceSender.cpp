/*
 * Puts outgoing frames into a frame pipe and passes on its result; the maximum frame size is only
 * reported, not checked against the frame.
 */
#include "dsp4-core/Messaging/Platform/Memory/DemoDeviceSender.h"

#include "dsp4-core/Messaging/Platform/Memory/FrameQueue.h"

namespace vlx {

DemoDeviceSender::DemoDeviceSender(FrameQueue& queue, std::uint16_t maxFrameSize)
    : queue_(queue), maxFrameSize_(maxFrameSize) {}

bool DemoDeviceSender::send(const std::vector<std::uint8_t>& frame) {
    return queue_.enqueue(frame);
}

} // namespace vlx
