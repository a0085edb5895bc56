#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dsp4-core/Messaging/IEncoder.h"
#include "dsp4-utility/VelmarLogger.h"

namespace vlx {

// Encodes protobuf messages (T is a generated message class). Stateless apart from its limit,
// so any thread may use its own encoder.
template <typename T> class PbEncoder : public IEncoder<T> {
public:
    explicit PbEncoder(std::uint16_t maxMessageSize = 0xFFFF) : maxMessageSize_(maxMessageSize) {}

    std::unique_ptr<std::vector<std::uint8_t>> encode(std::unique_ptr<T> message) override {
        if (!message) {
            VLX_LOG_WARN("Tried to encode a nullptr messagePtr. Returning nullptr. \r\n");
            return nullptr;
        }
        if (message->ByteSizeLong() > maxMessageSize_) {
            VLX_LOG_WARN("Tried to encode a messagePtr that would be too large.");
            return nullptr;
        }
        const std::string bytes = message->SerializeAsString();
        // An envelope with nothing set serialises to nothing; such a message is never sent.
        if (bytes.empty()) {
            VLX_LOG_WARN("Failed to encode messagePtr.");
            return nullptr;
        }
        return std::make_unique<std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    }

private:
    std::uint16_t maxMessageSize_;
};

} // namespace vlx
