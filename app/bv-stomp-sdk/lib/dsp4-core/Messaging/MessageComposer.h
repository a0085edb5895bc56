#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vlx {

// Reassembles received frames into encoded messages.
//
// One composer per connection, used only by the thread that drives the message manager
// (the SDK worker, or the simulated device's thread). A rejected frame is logged, dropped
// together with the partial message, and the composer carries on as if idle; messages already
// completed stay queued until popMessage takes them.
class MessageComposer {
public:
    enum CompositionMode : std::uint32_t {
        Framed = 0,    // discrete frames, each delivered whole (USB HID)
        Streaming = 1, // a byte stream of whole-message 0x35 frames (simulated device)
    };

    MessageComposer(std::uint32_t maxFrameSize, std::uint32_t maxMessageSize, CompositionMode mode);

    // Framed mode: one frame. Streaming mode: the next chunk of the byte stream, which may
    // hold several frames or part of one. True when the call completed at least one message.
    bool addFrame(const std::vector<std::uint8_t>& frame);

    // Swaps the oldest completed message into `message`; the storage `message` held stays
    // with the composer for a later message, so a caller that keeps passing the same vector
    // makes no allocation once the sizes have been seen. False when none waits.
    bool popMessage(std::vector<std::uint8_t>& message);

    void clear();

private:
    bool addFramed(const std::vector<std::uint8_t>& frame);
    bool addStreaming(const std::vector<std::uint8_t>& chunk);
    void completeMessage(std::size_t from, std::size_t length);

    std::uint32_t maxFrameSize_;
    std::uint32_t maxPayloadSize_;
    std::uint32_t maxMessageSize_;
    CompositionMode mode_;

    std::vector<std::uint8_t> workBuffer_;
    // Framed: payload bytes gathered for the message under way (0 = idle).
    // Streaming: bytes of the current frame consumed so far, header included.
    std::uint32_t position_ = 0;
    std::uint16_t expectedPayload_ = 0; // streaming only
    // Completed messages are completed_[completedRead_, completedCount_); the slots past them
    // keep their storage for reuse. Empty again once everything completed has been popped.
    std::vector<std::vector<std::uint8_t>> completed_;
    std::size_t completedRead_ = 0;
    std::size_t completedCount_ = 0;
};

// The framed-mode acceptance rules, applied in order to one received frame while the
// composer holds `position` payload bytes of a message under way. Returns the error text of
// the first rule the frame breaks, or an empty string when the frame is acceptable.
std::string framedFrameFault(const std::vector<std::uint8_t>& frame, std::uint32_t position,
                             std::uint32_t maxFrameSize, std::uint32_t maxPayloadSize,
                             std::uint32_t maxMessageSize);

} // namespace vlx
