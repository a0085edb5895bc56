/*
 * Checks that protobuf envelopes turn into the expected bytes and back, and that bad input is
 * refused. Tables of named cases drive most of it, with small helpers building the input messages.
 * The later tests decode into a message that already holds data, comparing the result with
 * protobuf's own fresh parse and checking that nested objects are reused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/util/message_differencer.h>

#include "VelmarMessageBVS.pb.h"
#include "dsp4-core/Messaging/PbDecoder.h"
#include "dsp4-core/Messaging/PbEncoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Envelope = VelmarMessageBVS;

// The flag is set to true so that the nested request has content; the whole envelope encodes to
// six bytes, the number the limit cases below rely on.
std::unique_ptr<Envelope> connectionRequest() {
    auto envelope = std::make_unique<Envelope>();
    envelope->mutable_connectionmessage()->mutable_connectionrequest()->set_dummy(true);
    return envelope;
}

// The size limit is inclusive: the six-byte request passes with a limit of 6 and is refused with
// 5. An envelope with nothing set is refused however large the limit is.
TEST(PbEncoder, EncodesOrRefuses) {
    struct Case {
        const char* name;
        std::uint16_t limit;
        std::unique_ptr<Envelope> message;
        Bytes expected; // empty: refused
    };
    // Only the marker is set and no area, which is still enough to be encoded. Protobuf
    // sign-extends a negative value to 64 bits, so -1 takes ten bytes after the one-byte tag,
    // eleven in all.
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
        // An empty `expected` stands for a refusal, so a case cannot expect a successful but empty
        // result. The buffer's content is compared only after a success.
        ASSERT_EQ(encoded, !c.expected.empty());
        if (encoded) {
            EXPECT_EQ(bytes, c.expected);
        }
    }
}

// Separates input that is merely unfamiliar from input that is broken. Empty bytes and an unknown
// area still decode, with area 0 because no known member is set; a length running past the end, a
// bad wire type or invalid UTF-8 gives null.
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
    // One decoder serves all the cases, so a message it refuses must not disturb the next one.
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

// A field this schema does not know has to survive decoding and encoding. The bytes can be
// compared directly because the unknown field already stands last in the input, and protobuf
// writes unknown fields after the known ones.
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

Bytes encoded(const Envelope& envelope) {
    const std::string text = envelope.SerializeAsString();
    return Bytes(text.begin(), text.end());
}

// Fills three strings, a float and the batch marker, so that calls with different arguments give
// messages of one shape with other contents.
Bytes parameterChange(const std::string& nodeId, float value, std::int32_t batchStatus = 0) {
    Envelope envelope;
    ChangeParameter* change = envelope.mutable_presetmessage()->mutable_changeparameter();
    change->set_groupid("G1");
    change->set_nodeid(nodeId);
    change->set_parameterid("volume");
    change->set_floatval(value);
    envelope.set_batchstatus(batchStatus);
    return encoded(envelope);
}

// Leaves out the group and parameter ids that parameterChange sets. Decoded over such a message,
// it shows whether the old ids are cleared as well as the float replaced by a string.
Bytes textChange(const std::string& nodeId, const std::string& text) {
    Envelope envelope;
    ChangeParameter* change = envelope.mutable_presetmessage()->mutable_changeparameter();
    change->set_nodeid(nodeId);
    change->set_stringval(text);
    return encoded(envelope);
}

// One message decoded into again and again: each result must be the message a fresh parse of
// the same bytes gives (same fields, same presence, same bytes when encoded again), whatever
// the message held before.
TEST(PbDecoder, DecodingIntoAUsedMessageGivesWhatAFreshParseGives) {
    struct Step {
        const char* name;
        Bytes bytes;
        bool decodes;
    };
    // The order matters, because each step starts from what the one before left in the message.
    // The batch marker 2, for example, is followed by a change without it, and each refused input
    // by a valid one.
    const Step steps[] = {
        {"parameter change", parameterChange("ACD_AC30Brilliant_1", 0.62f), true},
        {"same shape, shorter strings", parameterChange("A", 0.5f), true},
        {"same shape, longer strings, batch marker", parameterChange("ACD_AC30Brilliant_with_a_long_id", 0.1f, 2),
         true},
        {"batch marker gone", parameterChange("ACD_AC30Brilliant_1", 0.2f), true},
        {"oneof value turns to a string", textChange("ACD_AC30Brilliant_1", "a text longer than fifteen"), true},
        {"and back to a float", parameterChange("ACD_AC30Brilliant_1", 0.3f), true},
        {"other area", Bytes{0x22, 0x04, 0x0A, 0x02, 0x08, 0x01}, true},
        {"empty bytes: nothing set", Bytes{}, true},
        {"connection request", Bytes{0x22, 0x04, 0x0A, 0x02, 0x08, 0x01}, true},
        {"area present but empty", Bytes{0x22, 0x00}, true},
        {"empty area, then a request in it", Bytes{0x22, 0x04, 0x0A, 0x02, 0x08, 0x01}, true},
        {"request without its flag", Bytes{0x22, 0x02, 0x0A, 0x00}, true},
        {"preset area with unknown field 15", Bytes{0x12, 0x00, 0x7A, 0x01, 0x2A}, true},
        {"preset area, unknown field gone", Bytes{0x12, 0x00}, true},
        {"two members: the last wins", Bytes{0x22, 0x00, 0x12, 0x00}, true},
        {"one member twice", Bytes{0x12, 0x00, 0x12, 0x00}, true},
        {"length past the end", Bytes{0x12, 0x05, 0x0A}, false},
        {"after a failure", parameterChange("ACD_AC30Brilliant_1", 0.4f), true},
        {"string not UTF-8", Bytes{0x0A, 0x05, 0x0A, 0x03, 0x0A, 0x01, 0xFF}, false},
        {"after a failure in the same shape", parameterChange("ACD_AC30Brilliant_1", 0.5f), true},
    };
    vlx::PbDecoder<Envelope> decoder;
    // Lives outside the loop so that it carries its old contents from step to step, while `fresh`
    // starts empty each time.
    Envelope reused;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Envelope fresh;
        // Checks the table itself against protobuf: a step marked as decoding must also parse
        // there, and a refused one must fail in both.
        ASSERT_EQ(fresh.ParseFromArray(step.bytes.data(), static_cast<int>(step.bytes.size())), step.decodes);
        ASSERT_EQ(decoder.decodeInto(step.bytes, reused), step.decodes);
        // After a refusal the reused message's contents are not compared; the step that follows
        // shows that it can still be decoded into.
        if (step.decodes) {
            EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(reused, fresh))
                << reused.ShortDebugString() << " | " << fresh.ShortDebugString();
            // Comparing the encoded bytes as well covers what gets written out, such as a leftover
            // unknown field.
            EXPECT_EQ(reused.SerializeAsString(), fresh.SerializeAsString());
            EXPECT_EQ(reused.type_case(), fresh.type_case());
        }
    }
}

// Messages of one shape decode into the nested messages already there.
TEST(PbDecoder, KeepsTheNestedMessagesOfARepeatedShape) {
    vlx::PbDecoder<Envelope> decoder;
    Envelope message;
    ASSERT_TRUE(decoder.decodeInto(parameterChange("ACD_AC30Brilliant_1", 0.62f), message));
    // Remembers the address of the nested message, not a copy. Finding the same address after the
    // second decode shows that the object was refilled rather than replaced, and the new id and
    // value are then read through it.
    const ChangeParameter* change = &message.presetmessage().changeparameter();
    ASSERT_TRUE(decoder.decodeInto(parameterChange("ACD_AC30Brilliant_2", 0.7f), message));
    EXPECT_EQ(&message.presetmessage().changeparameter(), change);
    EXPECT_EQ(change->nodeid(), "ACD_AC30Brilliant_2");
    EXPECT_EQ(change->floatval(), 0.7f);
}

} // namespace
