#include "dsp4-core/Messaging/MessageFramer.h"

#include <algorithm>

#include "dsp4-core/Messaging/FrameFormat.h"
#include "dsp4-utility/VelmarLogger.h"

namespace vlx {

MessageFramer::MessageFramer(std::uint32_t maxFrameSize, std::uint32_t maxMessageSize,
                             MessageComposer::CompositionMode mode)
    : maxFrameSize_(maxFrameSize),
      maxPayloadSize_(maxFrameSize - static_cast<std::uint32_t>(frame::kHeaderSize)),
      maxMessageSize_(maxMessageSize),
      mode_(mode) {
    if (maxPayloadSize_ > frame::kMaxPayloadField) {
        VLX_LOG_ERROR("Max payload size too large to fit into 16-bit payloadSize field");
        // A payload longer than the length field can state would go out with a wrong length.
        maxPayloadSize_ = frame::kMaxPayloadField;
    } else if (mode_ == MessageComposer::Streaming && maxFrameSize_ < maxMessageSize_) {
        VLX_LOG_ERROR("Composer is in streaming mode, but max frame size is smaller than max message size. This is "
                      "illogical: see MessageComposer::CompositionMode.");
    }
}

std::uint32_t MessageFramer::maxMessageSize() const {
    return mode_ == MessageComposer::Streaming ? std::min(maxMessageSize_, maxPayloadSize_) : maxMessageSize_;
}

bool MessageFramer::getFrame(const std::vector<std::uint8_t>& message, std::uint16_t frameIndex,
                             std::vector<std::uint8_t>& frame) const {
    const std::size_t messageSize = message.size();
    if (messageSize > maxMessageSize_) {
        VLX_LOG_ERROR("Tried to get frame from a too-large message.");
    }
    // In streaming mode a multi-frame message would reach the receiver as a rejected 0x33
    // frame followed by its tail posing as a whole message; refuse it here instead.
    if (mode_ == MessageComposer::Streaming && messageSize > maxMessageSize()) {
        if (messageSize <= maxMessageSize_) {
            VLX_LOG_ERROR("Tried to get frame from a too-large message.");
        }
        return false;
    }

    const std::size_t offset = static_cast<std::size_t>(frameIndex) * maxPayloadSize_;
    if (frameIndex > 0 && offset >= messageSize) {
        VLX_LOG_ERROR("Tried to get a frame past the end of the message. Frame index: %u, message size: %u",
                      static_cast<unsigned>(frameIndex), static_cast<unsigned>(messageSize));
        return false;
    }
    const std::size_t remainder = messageSize - offset;
    std::size_t payloadSize = remainder;
    std::uint8_t type = frame::kEndType;
    if (remainder > maxPayloadSize_) {
        payloadSize = maxPayloadSize_;
        type = frameIndex == 0 ? frame::kStartType : frame::kContinueType;
    }

    frame.resize(frame::kHeaderSize + payloadSize);
    frame[0] = type;
    frame[1] = static_cast<std::uint8_t>(payloadSize >> 8);
    frame[2] = static_cast<std::uint8_t>(payloadSize & 0xFF);
    std::copy_n(message.begin() + static_cast<std::ptrdiff_t>(offset), payloadSize,
                frame.begin() + frame::kHeaderSize);
    return true;
}

} // namespace vlx
