#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "dsp4-core/Messaging/MessageComposer.h"
#include "dsp4-core/Messaging/MessageFramer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using vlx::MessageComposer;
using vlx::MessageFramer;

constexpr std::uint32_t kHidFrame = 63;
constexpr std::uint32_t kStreamFrame = 65535;
constexpr std::uint32_t kMaxMessage = 65535;

Bytes patterned(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    return bytes;
}

// Frame `index` of `message`, or null when the framer has no such frame.
std::unique_ptr<Bytes> frameOf(const MessageFramer& framer, const Bytes& message, std::uint16_t index) {
    auto frame = std::make_unique<Bytes>();
    return framer.getFrame(message, index, *frame) ? std::move(frame) : nullptr;
}

// The oldest completed message, or null when none waits.
std::unique_ptr<Bytes> popped(MessageComposer& composer) {
    auto message = std::make_unique<Bytes>();
    return composer.popMessage(*message) ? std::move(message) : nullptr;
}

// A frame with the given header and `totalSize - 3` bytes of fill after it.
Bytes rawFrame(std::uint8_t type, std::uint16_t lengthField, std::size_t totalSize, std::uint8_t fill = 0xA5) {
    Bytes frame(totalSize, fill);
    if (totalSize > 0) frame[0] = type;
    if (totalSize > 1) frame[1] = static_cast<std::uint8_t>(lengthField >> 8);
    if (totalSize > 2) frame[2] = static_cast<std::uint8_t>(lengthField & 0xFF);
    return frame;
}

Bytes wholeFrame(std::uint8_t type, const Bytes& payload) {
    Bytes frame = rawFrame(type, static_cast<std::uint16_t>(payload.size()), 3);
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

// Every frame of a message, as the message manager asks for them: up to the 0x35 frame.
std::vector<Bytes> frameAll(const MessageFramer& framer, const Bytes& message) {
    std::vector<Bytes> frames;
    for (std::uint32_t index = 0; index <= 0xFFFF; ++index) {
        auto frame = frameOf(framer, message, static_cast<std::uint16_t>(index));
        if (!frame) break;
        frames.push_back(*frame);
        if (frames.back()[0] == 0x35) break;
    }
    return frames;
}

TEST(MessageFramer, CutsMessagesIntoTheFrameSequence) {
    struct Expected {
        std::uint8_t type;
        std::size_t payload;
    };
    struct Case {
        const char* name;
        std::uint32_t frameSize;
        MessageComposer::CompositionMode mode;
        std::size_t messageSize;
        std::vector<Expected> frames;
    };
    const Case cases[] = {
        {"HID 1 byte", kHidFrame, MessageComposer::Framed, 1, {{0x35, 1}}},
        {"HID 60 bytes", kHidFrame, MessageComposer::Framed, 60, {{0x35, 60}}},
        {"HID 61 bytes", kHidFrame, MessageComposer::Framed, 61, {{0x33, 60}, {0x35, 1}}},
        {"HID 120 bytes", kHidFrame, MessageComposer::Framed, 120, {{0x33, 60}, {0x35, 60}}},
        {"HID 130 bytes", kHidFrame, MessageComposer::Framed, 130, {{0x33, 60}, {0x34, 60}, {0x35, 10}}},
        {"stream 300 bytes", kStreamFrame, MessageComposer::Streaming, 300, {{0x35, 300}}},
        {"stream 65532 bytes", kStreamFrame, MessageComposer::Streaming, 65532, {{0x35, 65532}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MessageFramer framer(c.frameSize, kMaxMessage, c.mode);
        const Bytes message = patterned(c.messageSize);
        const auto frames = frameAll(framer, message);
        ASSERT_EQ(frames.size(), c.frames.size());
        std::size_t offset = 0;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const Bytes& frame = frames[i];
            const std::size_t payload = c.frames[i].payload;
            ASSERT_EQ(frame.size(), 3 + payload) << "frame " << i;
            EXPECT_EQ(frame[0], c.frames[i].type) << "frame " << i;
            EXPECT_EQ(frame[1], payload >> 8) << "frame " << i;
            EXPECT_EQ(frame[2], payload & 0xFF) << "frame " << i;
            EXPECT_TRUE(std::equal(frame.begin() + 3, frame.end(), message.begin() + offset)) << "frame " << i;
            offset += payload;
        }
        EXPECT_EQ(offset, message.size());
    }
}

TEST(MessageFramer, LargestMessageOverHidTakes1093Frames) {
    const MessageFramer framer(kHidFrame, kMaxMessage, MessageComposer::Framed);
    const Bytes message = patterned(65535);
    const auto frames = frameAll(framer, message);
    ASSERT_EQ(frames.size(), 1093u);
    EXPECT_EQ(frames.front()[0], 0x33);
    for (std::size_t i = 1; i + 1 < frames.size(); ++i) {
        ASSERT_EQ(frames[i][0], 0x34) << "frame " << i;
        ASSERT_EQ(frames[i].size(), 63u) << "frame " << i;
    }
    EXPECT_EQ(frames.back(), wholeFrame(0x35, Bytes(message.end() - 15, message.end())));
}

TEST(MessageFramer, GivesNoFramePastTheEndOfTheMessage) {
    const MessageFramer framer(kHidFrame, kMaxMessage, MessageComposer::Framed);
    const Bytes message = patterned(130);
    EXPECT_NE(frameOf(framer, message, 2), nullptr);
    EXPECT_EQ(frameOf(framer, message, 3), nullptr);
    EXPECT_EQ(frameOf(framer, message, 0xFFFF), nullptr);
}

// A streaming receiver accepts only whole 0x35 frames, so a message above one frame's payload
// must fail at the sender instead of arriving as its own last slice.
TEST(MessageFramer, StreamingRefusesMessagesLargerThanOneFrame) {
    const MessageFramer streaming(kStreamFrame, kMaxMessage, MessageComposer::Streaming);
    EXPECT_EQ(streaming.maxMessageSize(), 65532u);
    for (std::size_t size : {65533u, 65534u, 65535u, 70000u}) {
        EXPECT_EQ(frameOf(streaming, patterned(size), 0), nullptr) << size << " bytes";
        EXPECT_EQ(frameOf(streaming, patterned(size), 1), nullptr) << size << " bytes";
    }
    const MessageFramer framed(kHidFrame, kMaxMessage, MessageComposer::Framed);
    EXPECT_EQ(framed.maxMessageSize(), 65535u);
}

TEST(MessageComposer, FramedRoundTripIgnoresHidFillBytes) {
    const MessageFramer framer(kHidFrame, kMaxMessage, MessageComposer::Framed);
    MessageComposer composer(kHidFrame, kMaxMessage, MessageComposer::Framed);
    for (std::size_t size : {1u, 59u, 60u, 61u, 130u, 4096u, 65535u}) {
        SCOPED_TRACE(size);
        const Bytes message = patterned(size);
        const auto frames = frameAll(framer, message);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            Bytes report = frames[i];
            report.resize(kHidFrame, 0); // the HID receiver always delivers 63 bytes
            EXPECT_EQ(composer.addFrame(report), i + 1 == frames.size()) << "frame " << i;
        }
        auto composed = popped(composer);
        ASSERT_NE(composed, nullptr);
        EXPECT_EQ(*composed, message);
        EXPECT_EQ(popped(composer), nullptr);
    }
}

// Each case puts the composer in a state (idle, or 60 bytes into a message), offers one frame,
// and names the first rule the frame breaks. The frames break several rules at once where
// that shows the order. Limits: frame 63, payload 60, message 100.
TEST(MessageComposer, FramedRulesRejectInOrderWithTheirTexts) {
    constexpr std::uint32_t kMessage = 100;
    struct Case {
        const char* name;
        bool composing;
        Bytes frame;
        std::string fault; // empty: accepted
    };
    const Case cases[] = {
        {"empty", false, {}, "Received a malformed or empty message."},
        {"header only", true, rawFrame(0x35, 0, 3), "Received a malformed or empty message."},
        {"64 bytes with a bad type", false, rawFrame(0x99, 0, 64), "Frame too large. Frame size: 64, max frame size: 63"},
        {"bad type, length 0", true, rawFrame(0x36, 0, 10),
         "Received message's type is not valid. (type = 54, size = 0).\nReturning false."},
        {"past the message limit and the payload limit", true, rawFrame(0x33, 61, 63),
         "Received message is too large. Returning false."},
        {"payload above 60, continue while idle", false, rawFrame(0x34, 61, 63),
         "Payload size too large. Returning false."},
        {"payload 0, continue while idle", false, rawFrame(0x34, 0, 63), "Payload size is 0. Returning false."},
        {"length beyond the frame", false, rawFrame(0x35, 20, 10),
         "Frame shorter than its payload size. Frame size: 10, payload size: 20. Returning false."},
        {"start while composing", true, rawFrame(0x33, 10, 63),
         "Received a start frame while already composing a message. This could mean that an end frame wasdropped. "
         "Returning false."},
        {"continue while idle", false, rawFrame(0x34, 10, 63),
         "Received a continue frame while not composing a message. This could mean that a start frame wasdropped. "
         "Returning false."},
        {"start while idle", false, rawFrame(0x33, 60, 63), ""},
        {"continue while composing", true, rawFrame(0x34, 40, 63), ""},
        {"end while idle", false, rawFrame(0x35, 60, 63), ""},
        {"end while composing", true, rawFrame(0x35, 1, 4), ""},
    };
    const Bytes start = rawFrame(0x33, 60, 63);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vlx::framedFrameFault(c.frame, c.composing ? 60 : 0, kHidFrame, kHidFrame - 3, kMessage), c.fault);
        if (c.fault.empty()) continue;

        // A rejected frame also throws away the message under way: the next end frame is a
        // message of its own.
        MessageComposer composer(kHidFrame, kMessage, MessageComposer::Framed);
        if (c.composing) {
            ASSERT_FALSE(composer.addFrame(start));
        }
        EXPECT_FALSE(composer.addFrame(c.frame));
        EXPECT_EQ(popped(composer), nullptr);
        ASSERT_TRUE(composer.addFrame(wholeFrame(0x35, {0xEE})));
        EXPECT_EQ(*popped(composer), Bytes{0xEE});
    }
}

TEST(MessageComposer, StartWhileComposingLosesBothMessagesUntilTheNextStart) {
    MessageComposer composer(kHidFrame, kMaxMessage, MessageComposer::Framed);
    EXPECT_FALSE(composer.addFrame(wholeFrame(0x33, Bytes(60, 0x01))));
    EXPECT_FALSE(composer.addFrame(wholeFrame(0x33, Bytes(60, 0x02))));
    EXPECT_FALSE(composer.addFrame(wholeFrame(0x34, Bytes(60, 0x03))));
    EXPECT_TRUE(composer.addFrame(wholeFrame(0x35, {0x04, 0x05})));
    EXPECT_EQ(*popped(composer), (Bytes{0x04, 0x05}));

    EXPECT_FALSE(composer.addFrame(wholeFrame(0x33, Bytes(60, 0x06))));
    EXPECT_TRUE(composer.addFrame(wholeFrame(0x35, {0x07})));
    Bytes expected(60, 0x06);
    expected.push_back(0x07);
    EXPECT_EQ(*popped(composer), expected);
}

TEST(MessageComposer, CompletedMessagesOutliveErrorsUntilCleared) {
    MessageComposer composer(kHidFrame, kMaxMessage, MessageComposer::Framed);
    ASSERT_TRUE(composer.addFrame(wholeFrame(0x35, {0x01})));
    ASSERT_TRUE(composer.addFrame(wholeFrame(0x35, {0x02})));
    EXPECT_FALSE(composer.addFrame(Bytes{}));
    EXPECT_FALSE(composer.addFrame(rawFrame(0x77, 1, 10)));
    EXPECT_EQ(*popped(composer), Bytes{0x01});

    // clear drops the waiting message and the one under way.
    EXPECT_FALSE(composer.addFrame(wholeFrame(0x33, Bytes(60, 0x03))));
    composer.clear();
    EXPECT_EQ(popped(composer), nullptr);
    EXPECT_FALSE(composer.addFrame(wholeFrame(0x34, Bytes(60, 0x04))));
    EXPECT_TRUE(composer.addFrame(wholeFrame(0x35, {0x05})));
    EXPECT_EQ(*popped(composer), Bytes{0x05});
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(MessageComposer, StreamingCompletesSeveralMessagesInOneChunk) {
    const MessageFramer framer(kStreamFrame, kMaxMessage, MessageComposer::Streaming);
    MessageComposer composer(kStreamFrame, kMaxMessage, MessageComposer::Streaming);
    const Bytes a = patterned(5), b = patterned(4764), c = {0x42};
    const Bytes chunk = concat({*frameOf(framer, a, 0), *frameOf(framer, b, 0), *frameOf(framer, c, 0)});
    EXPECT_TRUE(composer.addFrame(chunk));
    EXPECT_EQ(*popped(composer), a);
    EXPECT_EQ(*popped(composer), b);
    EXPECT_EQ(*popped(composer), c);
    EXPECT_EQ(popped(composer), nullptr);
}

TEST(MessageComposer, StreamingCarriesOneMessageAcrossChunks) {
    const MessageFramer framer(kStreamFrame, kMaxMessage, MessageComposer::Streaming);
    MessageComposer composer(kStreamFrame, kMaxMessage, MessageComposer::Streaming);
    const Bytes message = patterned(65532);
    const Bytes frame = *frameOf(framer, message, 0);
    const Bytes next = *frameOf(framer, Bytes{0x09}, 0);
    // Cut inside the header, inside the payload, and with the next frame's start in the last chunk.
    EXPECT_FALSE(composer.addFrame(Bytes(frame.begin(), frame.begin() + 2)));
    EXPECT_FALSE(composer.addFrame(Bytes(frame.begin() + 2, frame.begin() + 40000)));
    EXPECT_EQ(popped(composer), nullptr);
    EXPECT_TRUE(composer.addFrame(concat({Bytes(frame.begin() + 40000, frame.end()), Bytes(next.begin(), next.begin() + 1)})));
    EXPECT_EQ(*popped(composer), message);
    EXPECT_TRUE(composer.addFrame(Bytes(next.begin() + 1, next.end())));
    EXPECT_EQ(*popped(composer), Bytes{0x09});
}

// Each bad chunk starts with a good message, then breaks the stream; the rest of that chunk is
// dropped and the next chunk starts afresh.
TEST(MessageComposer, StreamingErrorsDropTheRestOfTheChunk) {
    constexpr std::uint32_t kSmallFrame = 16; // payload limit 13
    struct Case {
        const char* name;
        Bytes breakage;
    };
    const Case cases[] = {
        {"wrong type", {0x33, 0x00, 0x01, 0x10}},
        {"payload above the limit", {0x35, 0x00, 0x0E, 0x10}},
        {"zero payload length", {0x35, 0x00, 0x00, 0x35}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageComposer composer(kSmallFrame, kMaxMessage, MessageComposer::Streaming);
        const Bytes good = wholeFrame(0x35, {0x01, 0x02});
        const Bytes dropped = wholeFrame(0x35, {0x03});
        EXPECT_TRUE(composer.addFrame(concat({good, c.breakage, dropped})));
        EXPECT_EQ(*popped(composer), (Bytes{0x01, 0x02}));
        EXPECT_EQ(popped(composer), nullptr);
        EXPECT_TRUE(composer.addFrame(wholeFrame(0x35, {0x04})));
        EXPECT_EQ(*popped(composer), Bytes{0x04});
    }
}

TEST(MessageComposer, UnknownModeAcceptsNothing) {
    MessageComposer composer(kHidFrame, kMaxMessage, static_cast<MessageComposer::CompositionMode>(7));
    EXPECT_FALSE(composer.addFrame(wholeFrame(0x35, {0x01})));
    EXPECT_EQ(popped(composer), nullptr);
}

} // namespace
