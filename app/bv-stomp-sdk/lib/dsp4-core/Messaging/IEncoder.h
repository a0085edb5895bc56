#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vlx {

// Turns a protocol message into the bytes that travel in frames.
template <typename T> class IEncoder {
public:
    virtual ~IEncoder() = default;

    // Consumes the message in every case; null when it cannot be encoded.
    virtual std::unique_ptr<std::vector<std::uint8_t>> encode(std::unique_ptr<T> message) = 0;
};

} // namespace vlx
