#pragma once

#include <cstdint>
#include <vector>

#include "dsp4-core/Messaging/IEncoder.h"
#include "dsp4-utility/VelmarLogger.h"

namespace vlx {

// Encodes protobuf messages (T is a generated message class). Stateless apart from its limit,
// so any thread may use its own encoder.
template <typename T> class PbEncoder : public IEncoder<T> {
public:
    explicit PbEncoder(std::uint16_t maxMessageSize = 0xFFFF) : maxMessageSize_(maxMessageSize) {}

    // The size is computed once and the message serialised straight into `bytes`, which
    // allocates only when they have never held a message this large.
    bool encode(const T& message, std::vector<std::uint8_t>& bytes) override {
        const std::size_t size = message.ByteSizeLong();
        if (size > maxMessageSize_) {
            VLX_LOG_WARN("Tried to encode a messagePtr that would be too large.");
            return false;
        }
        // An envelope with nothing set serialises to nothing; such a message is never sent.
        if (size == 0) {
            VLX_LOG_WARN("Failed to encode messagePtr.");
            return false;
        }
        bytes.resize(size);
        message.SerializeWithCachedSizesToArray(bytes.data());
        return true;
    }

private:
    std::uint16_t maxMessageSize_;
};

} // namespace vlx
