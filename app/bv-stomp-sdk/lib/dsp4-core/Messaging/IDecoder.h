#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vlx {

// Turns the bytes of one reassembled message back into a protocol message.
template <typename T> class IDecoder {
public:
    virtual ~IDecoder() = default;

    // Null when the bytes do not parse.
    virtual std::unique_ptr<T> decode(const std::vector<std::uint8_t>& bytes) = 0;
};

} // namespace vlx
