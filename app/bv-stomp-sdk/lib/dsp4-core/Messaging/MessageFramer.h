#pragma once

#include <cstdint>
#include <vector>

#include "dsp4-core/Messaging/MessageComposer.h"

namespace vlx {

// Cuts an encoded message into frames. Stateless between calls: the caller counts the frame
// index and knows the message is done once it has sent the 0x35 frame.
class MessageFramer {
public:
    MessageFramer(std::uint32_t maxFrameSize, std::uint32_t maxMessageSize,
                  MessageComposer::CompositionMode mode);

    // Replaces `frame` with frame number `frameIndex` (from 0) of `message`, reusing its
    // storage. False (the frame left as it was) when there is no such frame: the index lies
    // past the message's last frame, or, in streaming mode, the message is larger than one
    // frame can carry (a streaming receiver only accepts whole 0x35 frames).
    bool getFrame(const std::vector<std::uint8_t>& message, std::uint16_t frameIndex,
                  std::vector<std::uint8_t>& frame) const;

    // The largest message this framer delivers intact: M in framed mode, min(M, F - 3) in
    // streaming mode. Callers refuse larger messages before framing them.
    std::uint32_t maxMessageSize() const;

private:
    std::uint32_t maxFrameSize_;
    std::uint32_t maxPayloadSize_;
    std::uint32_t maxMessageSize_;
    MessageComposer::CompositionMode mode_;
};

} // namespace vlx
