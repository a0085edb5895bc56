#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vlx {

// Turns a protocol message into the bytes that travel in frames.
template <typename T> class IEncoder {
public:
    virtual ~IEncoder() = default;

    // Replaces `bytes` with the encoded message, reusing their storage; false (the bytes then
    // undefined) when it cannot be encoded.
    virtual bool encode(const T& message, std::vector<std::uint8_t>& bytes) = 0;
};

} // namespace vlx
