#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "dsp4-core/Messaging/Platform/Memory/DemoDeviceReceiver.h"
#include "dsp4-core/Messaging/Platform/Memory/DemoDeviceSender.h"
#include "dsp4-core/Messaging/Platform/Memory/FrameQueue.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kPipeFrameSize = 0xFFFF;

// Frame number `index`: its number in the first two bytes, then a length that differs from
// its neighbours' so a slot reused for a shorter or longer frame shows.
Bytes numberedFrame(std::size_t index) {
    Bytes frame(2 + index % 7 * 10, static_cast<std::uint8_t>(index));
    frame[0] = static_cast<std::uint8_t>(index >> 8);
    frame[1] = static_cast<std::uint8_t>(index);
    return frame;
}

// Both ends of one pipe, as the two sides of the simulated link hold them.
struct Pipe {
    explicit Pipe(std::size_t capacity) : queue(capacity) {}
    vlx::FrameQueue queue;
    vlx::DemoDeviceSender sender{queue, kPipeFrameSize};
    vlx::DemoDeviceReceiver receiver{queue, kPipeFrameSize};
};

TEST(FramePipe, FramesComeOutInOrderAcrossWrapAndGrowth) {
    struct Case {
        std::string name;
        std::size_t capacity;
        std::vector<int> steps; // > 0: send that many frames; < 0: receive that many
    };
    const Case cases[] = {
        {"one slot, alternating", 1, {1, -1, 1, -1}},
        {"one slot, grown", 1, {5}},
        {"no slots asked for", 0, {3}},
        {"filled exactly", 15, {15}},
        {"grown past the first capacity", 15, {40}},
        {"grown while wrapped", 15, {10, -7, 30, -20, 5}},
        {"wrapped many times", 4, {3, -2, 3, -3, 3, -3, 3, -3}},
    };
    for (const Case& c : cases) {
        Pipe pipe(c.capacity);
        std::size_t sent = 0;
        std::size_t received = 0;
        Bytes frame;
        const auto receiveOne = [&] {
            ASSERT_EQ(pipe.receiver.poll(), vlx::IReceiver::kPollReportRead) << c.name << ", frame " << received;
            ASSERT_TRUE(pipe.receiver.receive(frame)) << c.name << ", frame " << received;
            EXPECT_EQ(frame, numberedFrame(received)) << c.name << ", frame " << received;
            ++received;
        };
        for (const int step : c.steps) {
            for (int i = 0; i < step; ++i) {
                ASSERT_TRUE(pipe.sender.send(numberedFrame(sent++))) << c.name;
            }
            for (int i = 0; i < -step; ++i) {
                receiveOne();
            }
            EXPECT_EQ(pipe.queue.size_approx(), sent - received) << c.name;
        }
        while (received < sent) {
            receiveOne();
        }
        EXPECT_EQ(pipe.receiver.poll(), vlx::IReceiver::kPollNothingPending) << c.name;
        EXPECT_FALSE(pipe.receiver.receive(frame)) << c.name;
        EXPECT_EQ(frame, numberedFrame(sent - 1)) << c.name << ": an empty pipe leaves the frame as it was";
    }
}

TEST(FramePipe, ClearingDiscardsWhatWaitsAndTheNextFrameComesThrough) {
    Pipe pipe(15);
    EXPECT_EQ(pipe.sender.maxFrameSize(), kPipeFrameSize);
    EXPECT_EQ(pipe.receiver.maxFrameSize(), kPipeFrameSize);
    EXPECT_FALSE(pipe.receiver.clearOldMessages()) << "nothing waited";
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(pipe.sender.send(numberedFrame(i)));
    }
    pipe.receiver.clearQueue();
    EXPECT_EQ(pipe.queue.size_approx(), 3u) << "clearQueue leaves the pipe alone";
    EXPECT_TRUE(pipe.receiver.clearOldMessages());
    EXPECT_EQ(pipe.receiver.poll(), vlx::IReceiver::kPollNothingPending);
    EXPECT_FALSE(pipe.receiver.clearOldMessages());

    ASSERT_TRUE(pipe.sender.send(numberedFrame(9)));
    Bytes frame;
    ASSERT_TRUE(pipe.receiver.receive(frame));
    EXPECT_EQ(frame, numberedFrame(9));
}

// What makes a steady-state round trip free of allocations: the taker's buffer and the slot
// trade storage, and the next frame is copied into the storage the slot got.
TEST(FramePipe, ASlotReusesTheStorageItWasGiven) {
    Pipe pipe(1);
    Bytes taker;
    taker.reserve(64);
    const std::uint8_t* takersStorage = taker.data();
    ASSERT_TRUE(pipe.sender.send(numberedFrame(1)));
    ASSERT_TRUE(pipe.receiver.receive(taker));
    EXPECT_NE(taker.data(), takersStorage) << "the slot's storage came out";
    ASSERT_TRUE(pipe.sender.send(numberedFrame(2)));
    ASSERT_TRUE(pipe.receiver.receive(taker));
    EXPECT_EQ(taker.data(), takersStorage) << "the frame went into the storage the slot was given";
    EXPECT_EQ(taker, numberedFrame(2));
}

// The SDK worker sends while the simulated device's thread takes, and the other way round.
TEST(FramePipe, OneThreadSendsWhileAnotherReceives) {
    constexpr std::size_t kFrames = 5000;
    Pipe pipe(15);
    std::thread producer([&] {
        for (std::size_t i = 0; i < kFrames; ++i) {
            ASSERT_TRUE(pipe.sender.send(numberedFrame(i)));
        }
    });
    Bytes frame;
    std::size_t received = 0;
    std::size_t outOfOrder = 0;
    while (received < kFrames) {
        if (pipe.receiver.poll() != vlx::IReceiver::kPollReportRead) {
            std::this_thread::yield();
            continue;
        }
        ASSERT_TRUE(pipe.receiver.receive(frame));
        outOfOrder += frame == numberedFrame(received) ? 0 : 1;
        ++received;
    }
    producer.join();
    EXPECT_EQ(outOfOrder, 0u);
    EXPECT_EQ(pipe.receiver.poll(), vlx::IReceiver::kPollNothingPending);
}

} // namespace
