/*
 * Drives a ServerComm over in-memory frame queues, with a fake clock in place of real time. One
 * test follows how send results and the time since the last send change before the handshake,
 * after accepted messages and with a full ring. The other lets a second thread send while the test
 * thread plays the worker and takes out the frames.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "FakeClock.h"
#include "LinkTestSupport.h"
#include "VelmarMessageBVS.pb.h"
#include "dsp4-core/Messaging/PbDecoder.h"
#include "dsp4-core/Messaging/PbEncoder.h"
#include "dsp4-core/Messaging/Platform/Memory/DemoDeviceReceiver.h"
#include "dsp4-core/Messaging/Platform/Memory/DemoDeviceSender.h"
#include "dsp4-core/Messaging/Platform/Memory/FrameQueue.h"
#include "source/Builders/ConnectionBuilders.h"
#include "source/Builders/TestBuilders.h"
#include "source/Core/ServerComm.h"

namespace {

using namespace std::chrono_literals;
using linktest::Envelope;
using Manager = vlx::MessageManager<Envelope>;

// A connection state over an in-memory pipe, without a core object: only connection messages
// pass (no client id is ever assigned here).
struct PipeComm {
    // The capacity is passed for both message rings, so a test can pick a small one to reach the
    // full state quickly.
    explicit PipeComm(std::uint16_t capacity = 1000)
        : comm(std::make_unique<Manager>(std::make_unique<vlx::DemoDeviceSender>(toDevice, 0xFFFF),
                                         std::make_unique<vlx::DemoDeviceReceiver>(fromDevice, 0xFFFF),
                                         std::make_unique<vlx::PbEncoder<Envelope>>(),
                                         std::make_unique<vlx::PbDecoder<Envelope>>(), 0xFFFF, capacity, capacity,
                                         vlx::MessageComposer::Streaming),
               nullptr, nullptr, clock) {}

    // The clock and both queues must stay declared before comm: members are built in declaration
    // order, and comm's initializer uses all three.
    FakeClock clock;
    vlx::FrameQueue toDevice{15};
    vlx::FrameQueue fromDevice{15};
    vlx::ServerComm comm;
};

TEST(ServerComm, OnlyAcceptedSendsMoveTheLastSendTime) {
    PipeComm link(2);
    EXPECT_FALSE(link.comm.isConnected());
    link.clock.advance(1s);
    // Refused without touching the send time, so the full second since the start remains.
    EXPECT_FALSE(link.comm.send(vlx::buildLoopbackTest("before the handshake")));
    EXPECT_DOUBLE_EQ(link.comm.secondsSinceLastSend(), 1.0);

    // These two messages fill the ring of two, and nothing in this test calls sendNextFrame to
    // empty it.
    EXPECT_TRUE(link.comm.send(vlx::buildConnectionRequest()));
    EXPECT_TRUE(link.comm.send(vlx::buildConnectionHeartbeat()));
    EXPECT_DOUBLE_EQ(link.comm.secondsSinceLastSend(), 0.0);
    // Refused by the full send ring, yet the attempt counts as a send.
    link.clock.advance(1s);
    EXPECT_FALSE(link.comm.send(vlx::buildConnectionHeartbeat()));
    // The clock moved on by 1 s before the refused call, so an untouched send time would read 1.0
    // here.
    EXPECT_DOUBLE_EQ(link.comm.secondsSinceLastSend(), 0.0);
}

// The backup restore sender calls send from its own thread while the worker sends frames.
TEST(ServerComm, SendFromASecondThreadIsSerialisedWithTheWorker) {
    PipeComm link;
    constexpr int kMessages = 500;
    std::thread restoreSender([&] {
        // A refused send is retried until it is accepted, so exactly 500 messages enter the ring.
        for (int i = 0; i < kMessages; ++i) {
            while (!link.comm.send(vlx::buildConnectionHeartbeat())) std::this_thread::yield();
        }
    });
    int frames = 0;
    std::vector<std::uint8_t> frame;
    while (frames < kMessages) {
        if (link.comm.sendNextFrame() == Manager::kFrameSent) {
            // Taking each frame out at once keeps the pipe from filling up. One heartbeat makes
            // one frame, which is why frames can be counted against messages.
            ASSERT_TRUE(link.toDevice.try_dequeue(frame));
            ++frames;
        }
    }
    // Joining first means no further send can arrive before the check that the ring is empty.
    restoreSender.join();
    EXPECT_EQ(link.comm.sendNextFrame(), Manager::kNothingToSend);
}

} // namespace
