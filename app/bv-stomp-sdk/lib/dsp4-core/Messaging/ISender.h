#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vlx {

// Writes frames to the device. Called on the thread that drives the message manager.
class ISender {
public:
    virtual ~ISender() = default;

    // True when the frame was written; the caller keeps the frame's storage for the next one.
    virtual bool send(const std::vector<std::uint8_t>& frame) = 0;
    virtual std::uint16_t maxFrameSize() = 0;
};

} // namespace vlx
