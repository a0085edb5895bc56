#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VelmarMessageBVS.pb.h"
#include "dsp4-core/Messaging/PbDecoder.h"
#include "dsp4-core/Messaging/PbEncoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Envelope = VelmarMessageBVS;

std::unique_ptr<Envelope> connectionRequest() {
    auto envelope = std::make_unique<Envelope>();
    envelope->mutable_connectionmessage()->mutable_connectionrequest()->set_dummy(true);
    return envelope;
}

TEST(PbEncoder, EncodesOrRefuses) {
    struct Case {
        const char* name;
        std::uint16_t limit;
        std::unique_ptr<Envelope> message;
        Bytes expected; // empty: refused
    };
    auto batchOnly = std::make_unique<Envelope>();
    batchOnly->set_batchstatus(-1);
    Case cases[] = {
        {"connection request", 0xFFFF, connectionRequest(), {0x22, 0x04, 0x0A, 0x02, 0x08, 0x01}},
        {"exactly at the limit", 6, connectionRequest(), {0x22, 0x04, 0x0A, 0x02, 0x08, 0x01}},
        {"one byte over the limit", 5, connectionRequest(), {}},
        {"nothing set", 0xFFFF, std::make_unique<Envelope>(), {}},
        {"negative batch marker", 0xFFFF, std::move(batchOnly),
         {0x50, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        vlx::PbEncoder<Envelope> encoder(c.limit);
        // Longer than any result: a reused buffer must hold exactly the new message.
        Bytes bytes(40, 0xEE);
        const bool encoded = encoder.encode(*c.message, bytes);
        ASSERT_EQ(encoded, !c.expected.empty());
        if (encoded) {
            EXPECT_EQ(bytes, c.expected);
        }
    }
}

TEST(PbDecoder, DecodesOrRefuses) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool decodes;
        int area; // the envelope's member number when it decodes
    };
    Case cases[] = {
        {"connection request", Bytes{0x22, 0x04, 0x0A, 0x02, 0x08, 0x01}, true, Envelope::kConnectionMessage},
        {"empty bytes: no member", Bytes{}, true, 0},
        {"two members: the last wins", Bytes{0x22, 0x00, 0x12, 0x00}, true, Envelope::kPresetMessage},
        {"unknown area 15", Bytes{0x7A, 0x00}, true, 0},
        {"length past the end", Bytes{0x22, 0x05, 0x0A, 0x02, 0x08, 0x01}, false, 0},
        {"bad wire type", Bytes{0x27, 0x00}, false, 0},
        {"string not UTF-8", Bytes{0x0A, 0x05, 0x0A, 0x03, 0x0A, 0x01, 0xFF}, false, 0},
    };
    vlx::PbDecoder<Envelope> decoder;
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Envelope> message = decoder.decode(c.bytes);
        ASSERT_EQ(message != nullptr, c.decodes);
        if (message) {
            EXPECT_EQ(static_cast<int>(message->type_case()), c.area);
        }
    }
}

TEST(PbDecoder, KeepsUnknownFieldsWhenEncodedAgain) {
    vlx::PbDecoder<Envelope> decoder;
    vlx::PbEncoder<Envelope> encoder;
    const Bytes withField15 = {0x12, 0x00, 0x7A, 0x01, 0x2A};
    std::unique_ptr<Envelope> message = decoder.decode(withField15);
    ASSERT_NE(message, nullptr);
    Bytes again;
    ASSERT_TRUE(encoder.encode(*message, again));
    EXPECT_EQ(again, withField15);
}

} // namespace
