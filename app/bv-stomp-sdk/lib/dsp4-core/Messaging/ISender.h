#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vlx {

// Writes frames to the device. Called on the thread that drives the message manager.
class ISender {
public:
    virtual ~ISender() = default;

    // Consumes the frame in every case; true when it was written.
    virtual bool send(std::unique_ptr<std::vector<std::uint8_t>> frame) = 0;
    virtual std::uint16_t maxFrameSize() = 0;
};

} // namespace vlx
