#include "dsp4-core/Messaging/MessageComposer.h"

#include <algorithm>

#include "dsp4-core/Messaging/FrameFormat.h"
#include "dsp4-utility/StringFormat.h"
#include "dsp4-utility/VelmarLogger.h"

namespace vlx {

std::string framedFrameFault(const std::vector<std::uint8_t>& frame, std::uint32_t position,
                             std::uint32_t maxFrameSize, std::uint32_t maxPayloadSize,
                             std::uint32_t maxMessageSize) {
    const std::size_t frameSize = frame.size();
    if (frameSize <= frame::kHeaderSize) {
        return "Received a malformed or empty message.";
    }
    if (frameSize > maxFrameSize) {
        return formatString("Frame too large. Frame size: %u, max frame size: %u",
                            static_cast<unsigned>(frameSize), static_cast<unsigned>(maxFrameSize));
    }
    const std::uint8_t type = frame[0];
    const std::uint32_t payloadSize = frame::payloadLength(frame.data());
    if (type != frame::kStartType && type != frame::kContinueType && type != frame::kEndType) {
        return formatString("Received message's type is not valid. (type = %u, size = %u).\nReturning false.",
                            static_cast<unsigned>(type), static_cast<unsigned>(payloadSize));
    }
    if (static_cast<std::uint64_t>(position) + payloadSize > maxMessageSize) {
        return "Received message is too large. Returning false.";
    }
    if (payloadSize > maxPayloadSize) {
        return "Payload size too large. Returning false.";
    }
    if (payloadSize == 0) {
        return "Payload size is 0. Returning false.";
    }
    // The HID receiver always delivers whole padded frames, but a frame from any other source
    // may be shorter than its length field claims; never read past what was received.
    if (frameSize - frame::kHeaderSize < payloadSize) {
        return formatString("Frame shorter than its payload size. Frame size: %u, payload size: %u. Returning false.",
                            static_cast<unsigned>(frameSize), static_cast<unsigned>(payloadSize));
    }
    if (type == frame::kStartType && position > 0) {
        return "Received a start frame while already composing a message. This could mean that an end frame "
               "wasdropped. Returning false.";
    }
    if (type == frame::kContinueType && position == 0) {
        return "Received a continue frame while not composing a message. This could mean that a start frame "
               "wasdropped. Returning false.";
    }
    return {};
}

namespace {

// The largest payload a streaming frame may carry: a streaming message must arrive as one
// whole 0x35 frame, and must fit the message limit.
std::uint32_t streamingPayloadLimit(std::uint32_t maxPayloadSize, std::uint32_t maxMessageSize) {
    return std::min(maxPayloadSize, maxMessageSize);
}

} // namespace

MessageComposer::MessageComposer(std::uint32_t maxFrameSize, std::uint32_t maxMessageSize, CompositionMode mode)
    : maxFrameSize_(maxFrameSize),
      maxPayloadSize_(maxFrameSize - static_cast<std::uint32_t>(frame::kHeaderSize)),
      maxMessageSize_(maxMessageSize),
      mode_(mode) {
    if (maxPayloadSize_ > frame::kMaxPayloadField) {
        VLX_LOG_ERROR("Max payload size too large to fit into 16-bit payloadSize field");
    }
    // A streaming frame is gathered whole, header included, so the buffer must also hold the
    // header plus the largest accepted payload; with the sizes the link uses this is M itself.
    const std::size_t streamingNeed =
        frame::kHeaderSize + std::min<std::uint32_t>(streamingPayloadLimit(maxPayloadSize_, maxMessageSize_),
                                                     frame::kMaxPayloadField);
    workBuffer_.assign(mode_ == Streaming ? std::max<std::size_t>(maxMessageSize_, streamingNeed)
                                          : maxMessageSize_,
                       0);
}

bool MessageComposer::addFrame(const std::vector<std::uint8_t>& frame) {
    switch (mode_) {
    case Framed:
        return addFramed(frame);
    case Streaming:
        return addStreaming(frame);
    }
    VLX_LOG_ERROR("Composer is in unexpected composition mode.");
    return false;
}

bool MessageComposer::addFramed(const std::vector<std::uint8_t>& frame) {
    const std::string fault = framedFrameFault(frame, position_, maxFrameSize_, maxPayloadSize_, maxMessageSize_);
    if (!fault.empty()) {
        VLX_LOG_ERROR("%s", fault.c_str());
        position_ = 0;
        return false;
    }
    const std::uint16_t payloadSize = frame::payloadLength(frame.data());
    std::copy_n(frame.begin() + frame::kHeaderSize, payloadSize, workBuffer_.begin() + position_);
    position_ += payloadSize;
    if (frame[0] != frame::kEndType) {
        return false;
    }
    completeMessage(0, position_);
    position_ = 0;
    return true;
}

bool MessageComposer::addStreaming(const std::vector<std::uint8_t>& chunk) {
    const std::uint32_t payloadLimit = streamingPayloadLimit(maxPayloadSize_, maxMessageSize_);
    bool completedAny = false;
    for (const std::uint8_t byte : chunk) {
        if (position_ == 0) {
            if (byte != frame::kEndType) {
                VLX_LOG_ERROR("Wrong type received. Type: %u", static_cast<unsigned>(byte));
                position_ = 0;
                return completedAny;
            }
            position_ = 1;
        } else if (position_ < frame::kHeaderSize) {
            workBuffer_[position_++] = byte;
            if (position_ == frame::kHeaderSize) {
                expectedPayload_ = frame::payloadLength(workBuffer_.data());
                if (expectedPayload_ > payloadLimit) {
                    VLX_LOG_ERROR("Payload size is too large.");
                    position_ = 0;
                    expectedPayload_ = 0;
                    return completedAny;
                }
            }
        } else if (expectedPayload_ > 0) {
            workBuffer_[position_++] = byte;
            if (position_ == expectedPayload_ + frame::kHeaderSize) {
                completeMessage(frame::kHeaderSize, expectedPayload_);
                position_ = 0;
                expectedPayload_ = 0;
                completedAny = true;
            }
        } else {
            VLX_LOG_ERROR("Unexpected situation during composition. compositionIndex: %u, data size: %u, byte: %x",
                          static_cast<unsigned>(position_), static_cast<unsigned>(chunk.size()),
                          static_cast<unsigned>(byte));
            position_ = 0;
            expectedPayload_ = 0;
            return completedAny;
        }
    }
    return completedAny;
}

void MessageComposer::completeMessage(std::size_t from, std::size_t length) {
    if (completedCount_ == completed_.size()) {
        completed_.emplace_back();
    }
    completed_[completedCount_++].assign(workBuffer_.begin() + static_cast<std::ptrdiff_t>(from),
                                         workBuffer_.begin() + static_cast<std::ptrdiff_t>(from + length));
}

bool MessageComposer::popMessage(std::vector<std::uint8_t>& message) {
    if (completedRead_ == completedCount_) {
        return false;
    }
    message.swap(completed_[completedRead_++]);
    if (completedRead_ == completedCount_) {
        completedRead_ = 0;
        completedCount_ = 0;
    }
    return true;
}

void MessageComposer::clear() {
    position_ = 0;
    expectedPayload_ = 0;
    completedRead_ = 0;
    completedCount_ = 0;
}

} // namespace vlx
