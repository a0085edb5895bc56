#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace vlx {

// Turns the bytes of one reassembled message back into a protocol message.
template <typename T> class IDecoder {
public:
    virtual ~IDecoder() = default;

    // Null when the bytes do not parse.
    virtual std::unique_ptr<T> decode(const std::vector<std::uint8_t>& bytes) = 0;

    // Decodes into `message`, replacing what it held; false when the bytes do not parse (the
    // message is then unspecified). A decoder may reuse the message's storage; this default
    // builds a new message and moves it in.
    virtual bool decodeInto(const std::vector<std::uint8_t>& bytes, T& message) {
        std::unique_ptr<T> decoded = decode(bytes);
        if (!decoded) {
            return false;
        }
        message = std::move(*decoded);
        return true;
    }
};

} // namespace vlx
