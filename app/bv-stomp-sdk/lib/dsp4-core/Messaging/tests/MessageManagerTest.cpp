#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "VelmarMessageBVS.pb.h"
#include "dsp4-core/Messaging/MessageFramer.h"
#include "dsp4-core/Messaging/MessageManager.h"
#include "dsp4-core/Messaging/PbDecoder.h"
#include "dsp4-core/Messaging/PbEncoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Envelope = VelmarMessageBVS;
using Manager = vlx::MessageManager<Envelope>;
using vlx::IReceiver;
using vlx::MessageComposer;

// Records every frame; writes fail while `fail` is set.
struct ScriptedSender : vlx::ISender {
    explicit ScriptedSender(std::uint16_t frameSize) : frameSize(frameSize) {}
    bool send(const Bytes& frame) override {
        if (fail) return false;
        sent.push_back(frame);
        return true;
    }
    std::uint16_t maxFrameSize() override { return frameSize; }

    std::uint16_t frameSize;
    bool fail = false;
    std::vector<Bytes> sent;
};

// Hands out queued frames; poll reports whether one is queued (or an error when told).
struct ScriptedReceiver : vlx::IReceiver {
    explicit ScriptedReceiver(std::uint16_t frameSize) : frameSize(frameSize) {}
    bool receive(Bytes& frame) override {
        if (frames.empty()) return false;
        frame = std::move(frames.front());
        frames.pop_front();
        return true;
    }
    std::uint8_t poll() override {
        if (pollError) return kPollError;
        return frames.empty() ? kPollNothingPending : kPollReportRead;
    }
    bool clearOldMessages() override {
        ++clearOldCalls;
        return false;
    }
    void clearQueue() override {
        ++clearQueueCalls;
        frames.clear();
    }
    std::uint16_t maxFrameSize() override { return frameSize; }

    std::uint16_t frameSize;
    bool pollError = false;
    std::deque<Bytes> frames;
    int clearOldCalls = 0;
    int clearQueueCalls = 0;
};

// A manager over scripted ends, which stay reachable through the raw pointers.
struct Link {
    explicit Link(MessageComposer::CompositionMode mode = MessageComposer::Framed, std::uint16_t frameSize = 63,
                  std::uint16_t capacity = 1000)
        : mode(mode), frameSize(frameSize) {
        auto ownedSender = std::make_unique<ScriptedSender>(frameSize);
        auto ownedReceiver = std::make_unique<ScriptedReceiver>(frameSize);
        sender = ownedSender.get();
        receiver = ownedReceiver.get();
        manager = std::make_unique<Manager>(std::move(ownedSender), std::move(ownedReceiver),
                                            std::make_unique<vlx::PbEncoder<Envelope>>(),
                                            std::make_unique<vlx::PbDecoder<Envelope>>(), 0xFFFF, capacity, capacity, mode);
    }

    // Queues the frames of an encoded message for the receiver.
    void deliver(const Envelope& message) {
        const std::string encoded = message.SerializeAsString();
        const Bytes bytes(encoded.begin(), encoded.end());
        const vlx::MessageFramer framer(frameSize, 0xFFFF, mode);
        for (std::uint16_t index = 0;; ++index) {
            Bytes frame;
            framer.getFrame(bytes, index, frame);
            const bool last = frame[0] == 0x35;
            receiver->frames.push_back(frame);
            if (last) break;
        }
    }

    MessageComposer::CompositionMode mode;
    std::uint16_t frameSize;
    ScriptedSender* sender;
    ScriptedReceiver* receiver;
    std::unique_ptr<Manager> manager;
};

// An envelope of exactly `encodedSize` bytes (at least 8): a preset-data event padded with
// its JSON bytes. Where a length prefix grows by a byte, the batch marker makes up the gap.
std::unique_ptr<Envelope> envelopeOfSize(std::size_t encodedSize, char fill = 'p') {
    auto envelope = std::make_unique<Envelope>();
    auto* data = envelope->mutable_presetmessage()->mutable_currentpresetdatachanged();
    for (const int batchStatus : {0, 1}) {
        envelope->set_batchstatus(batchStatus);
        for (std::size_t payload = encodedSize; payload > 0; --payload) {
            data->set_presetjson(std::string(payload, fill));
            const std::size_t size = envelope->ByteSizeLong();
            if (size == encodedSize) return envelope;
            if (size < encodedSize) break;
        }
    }
    ADD_FAILURE() << "no envelope of " << encodedSize << " bytes";
    return envelope;
}

std::unique_ptr<Envelope> loopback(const std::string& text) {
    auto envelope = std::make_unique<Envelope>();
    envelope->mutable_testmessage()->mutable_loopbacktest()->set_data(text);
    return envelope;
}

TEST(MessageManager, SendsOneFramePerCallInOrder) {
    Link link;
    ASSERT_TRUE(link.manager->send(envelopeOfSize(130)));
    ASSERT_TRUE(link.manager->send(loopback("x")));
    EXPECT_EQ(link.manager->sendNextFrame(), Manager::kFrameSent);
    EXPECT_EQ(link.manager->sendNextFrame(), Manager::kFrameSent);
    EXPECT_EQ(link.manager->sendNextFrame(), Manager::kFrameSent);
    EXPECT_EQ(link.manager->sendNextFrame(), Manager::kFrameSent); // the loopback, one frame
    EXPECT_EQ(link.manager->sendNextFrame(), Manager::kNothingToSend);

    ASSERT_EQ(link.sender->sent.size(), 4u);
    const std::uint8_t expectedTypes[] = {0x33, 0x34, 0x35, 0x35};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(link.sender->sent[i][0], expectedTypes[i]) << "frame " << i;

    // The frames compose into the messages that were sent.
    MessageComposer composer(63, 0xFFFF, MessageComposer::Framed);
    for (const Bytes& frame : link.sender->sent) composer.addFrame(frame);
    Bytes message;
    const std::string first = envelopeOfSize(130)->SerializeAsString();
    ASSERT_TRUE(composer.popMessage(message));
    EXPECT_EQ(message, Bytes(first.begin(), first.end()));
    const std::string second = loopback("x")->SerializeAsString();
    ASSERT_TRUE(composer.popMessage(message));
    EXPECT_EQ(message, Bytes(second.begin(), second.end()));
}

TEST(MessageManager, FullSendRingRefusesUntilTheOldestMessageIsStarted) {
    Link link(MessageComposer::Framed, 63, 3);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(link.manager->send(loopback("m")));
    EXPECT_FALSE(link.manager->send(loopback("refused")));
    EXPECT_EQ(link.manager->sendNextFrame(), Manager::kFrameSent);
    EXPECT_TRUE(link.manager->send(loopback("m")));
}

TEST(MessageManager, RefusesWhatCannotBeEncodedOrFramed) {
    struct Case {
        const char* name;
        MessageComposer::CompositionMode mode;
        std::uint16_t frameSize;
        std::unique_ptr<Envelope> message;
        bool accepted;
    };
    Case cases[] = {
        {"null message", MessageComposer::Framed, 63, nullptr, false},
        {"empty envelope", MessageComposer::Framed, 63, std::make_unique<Envelope>(), false},
        {"65,535 bytes over HID", MessageComposer::Framed, 63, envelopeOfSize(65535), true},
        {"65,536 bytes over HID", MessageComposer::Framed, 63, envelopeOfSize(65536), false},
        {"65,532 bytes streamed", MessageComposer::Streaming, 65535, envelopeOfSize(65532), true},
        {"65,533 bytes streamed", MessageComposer::Streaming, 65535, envelopeOfSize(65533), false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Link link(c.mode, c.frameSize);
        EXPECT_EQ(link.manager->send(std::move(c.message)), c.accepted);
        EXPECT_EQ(link.manager->sendNextFrame(), c.accepted ? Manager::kFrameSent : Manager::kNothingToSend);
    }
}

TEST(MessageManager, FailedWriteResendsTheSameFrame) {
    Link link;
    ASSERT_TRUE(link.manager->send(envelopeOfSize(130)));
    ASSERT_EQ(link.manager->sendNextFrame(), Manager::kFrameSent);
    link.sender->fail = true;
    EXPECT_EQ(link.manager->sendNextFrame(), Manager::kSendFailed);
    EXPECT_EQ(link.manager->sendNextFrame(), Manager::kSendFailed);
    link.sender->fail = false;
    EXPECT_EQ(link.manager->sendNextFrame(), Manager::kFrameSent);
    EXPECT_EQ(link.manager->sendNextFrame(), Manager::kFrameSent);
    ASSERT_EQ(link.sender->sent.size(), 3u);
    EXPECT_EQ(link.sender->sent[1][0], 0x34);
    EXPECT_EQ(link.sender->sent[2][0], 0x35);
}

TEST(MessageManager, ResetDropsBothDirectionsAndClearsTheReceiver) {
    Link link;
    ASSERT_TRUE(link.manager->send(envelopeOfSize(130, 'a')));
    ASSERT_TRUE(link.manager->send(envelopeOfSize(130, 'b')));
    ASSERT_EQ(link.manager->sendNextFrame(), Manager::kFrameSent);
    ASSERT_EQ(link.manager->sendNextFrame(), Manager::kFrameSent);
    // A decoded message waits, and half of another one is composed.
    link.deliver(*loopback("waiting"));
    link.deliver(*envelopeOfSize(130));
    ASSERT_TRUE(link.manager->receive());
    ASSERT_TRUE(link.manager->receive());
    ASSERT_TRUE(link.manager->isMessageWaiting());

    link.manager->reset();
    EXPECT_FALSE(link.manager->isMessageWaiting());
    EXPECT_EQ(link.receiver->clearQueueCalls, 1);
    EXPECT_EQ(link.receiver->clearOldCalls, 1);
    // Neither the third frame of the first message nor the second message is sent.
    EXPECT_EQ(link.manager->sendNextFrame(), Manager::kNothingToSend);
    // The half-composed message is gone: a new one composes from its own first frame.
    link.deliver(*loopback("fresh"));
    while (link.manager->receive()) {
    }
    auto message = link.manager->popMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->testmessage().loopbacktest().data(), "fresh");
}

TEST(MessageManager, ReceivesDecodesAndDropsWhatItCannotKeep) {
    Link link(MessageComposer::Framed, 63, 2);
    EXPECT_FALSE(link.manager->receive());
    EXPECT_EQ(link.manager->popMessage(), nullptr);

    link.deliver(*envelopeOfSize(130));
    EXPECT_EQ(link.manager->pollForFrames(), IReceiver::kPollReportRead);
    EXPECT_TRUE(link.manager->receive()); // only starts the message
    EXPECT_FALSE(link.manager->isMessageWaiting());
    EXPECT_TRUE(link.manager->receive());
    EXPECT_TRUE(link.manager->receive());
    EXPECT_TRUE(link.manager->isMessageWaiting());

    // Bytes that do not decode are dropped; a third message does not fit the ring of two.
    link.receiver->frames.push_back({0x35, 0x00, 0x02, 0x27, 0x00});
    link.deliver(*loopback("second"));
    link.deliver(*loopback("third"));
    while (link.manager->receive()) {
    }
    EXPECT_EQ(link.manager->pollForFrames(), IReceiver::kPollNothingPending);
    ASSERT_NE(link.manager->popMessage(), nullptr);
    auto second = link.manager->popMessage();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->testmessage().loopbacktest().data(), "second");
    EXPECT_FALSE(link.manager->isMessageWaiting());
}

} // namespace
