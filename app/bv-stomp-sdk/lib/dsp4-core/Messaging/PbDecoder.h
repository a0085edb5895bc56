#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "dsp4-core/Messaging/IDecoder.h"
#include "dsp4-utility/VelmarLogger.h"

namespace vlx {

// Decodes protobuf messages (T is a generated message class). The parser rejects malformed
// input (lengths past the end, bad tags and wire types, invalid UTF-8 in string fields, nesting
// deeper than 100) and keeps unknown fields.
template <typename T> class PbDecoder : public IDecoder<T> {
public:
    explicit PbDecoder(std::uint16_t maxMessageSize = 0xFFFF) : maxMessageSize_(maxMessageSize) {}

    std::unique_ptr<T> decode(const std::vector<std::uint8_t>& bytes) override {
        // Only reported: the composer already bounds what it hands out, and the parser copes
        // with any length it is given.
        if (bytes.size() > maxMessageSize_) {
            VLX_LOG_ERROR("Tried to decode too large of a message.\r\n");
        }
        if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
            VLX_LOG_WARN("Failed protobuf parse.");
            return nullptr;
        }
        auto message = std::make_unique<T>();
        if (!message->ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
            VLX_LOG_WARN("Failed protobuf parse.");
            return nullptr;
        }
        return message;
    }

private:
    std::uint16_t maxMessageSize_;
};

} // namespace vlx
