#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vlx {

// Reads frames from the device into a small queue. Called on the thread that drives the
// message manager.
class IReceiver {
public:
    // Results of poll.
    static constexpr std::uint8_t kPollError = 0;
    static constexpr std::uint8_t kPollReportRead = 1;
    static constexpr std::uint8_t kPollNothingPending = 2;

    virtual ~IReceiver() = default;

    // Replaces `frame` with the next queued frame, reusing its storage; false (the frame left
    // as it was) when none is queued.
    virtual bool receive(std::vector<std::uint8_t>& frame) = 0;
    // Reads at most one pending input from the device into the queue, without waiting.
    virtual std::uint8_t poll() = 0;
    // Reads away whatever the device has pending; true when anything was discarded.
    virtual bool clearOldMessages() = 0;
    // Discards the frames already queued.
    virtual void clearQueue() = 0;
    virtual std::uint16_t maxFrameSize() = 0;
};

} // namespace vlx
