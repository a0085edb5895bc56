#include "dsp4-core/Messaging/Platform/Memory/DemoDeviceSender.h"

#include "dsp4-core/Messaging/Platform/Memory/FrameQueue.h"
#include "dsp4-utility/VelmarLogger.h"

namespace vlx {

DemoDeviceSender::DemoDeviceSender(FrameQueue& queue, std::uint16_t maxFrameSize)
    : queue_(queue), maxFrameSize_(maxFrameSize) {}

bool DemoDeviceSender::send(std::unique_ptr<std::vector<std::uint8_t>> frame) {
    if (!frame) {
        VLX_LOG_WARN("Tried to send a nullptr message. Returning error status.");
        return false;
    }
    return queue_.enqueue(std::move(frame));
}

} // namespace vlx
