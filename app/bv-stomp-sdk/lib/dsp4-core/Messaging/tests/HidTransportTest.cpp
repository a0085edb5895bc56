/*
 * Runs the HID device, sender and receiver against a scripted HID library, so no hardware is
 * needed. Tests queue up read results or set the write result, call the class under test, and then
 * look at the calls the fake recorded. The device tests come first and manage opening themselves;
 * the transport tests share a fixture that starts with an open device.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FakeHidApi.h"
#include "dsp4-core/Messaging/Platform/Linux/HidapiDevice.h"
#include "dsp4-core/Messaging/Platform/Linux/HidapiReceiver.h"
#include "dsp4-core/Messaging/Platform/Linux/HidapiSender.h"
#include "dsp4-utility/Exception.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The next queued frame, or null when none is queued.
std::unique_ptr<Bytes> received(vlx::HidapiReceiver& receiver) {
    // The returned pointer tells "no frame" from a frame, which a bare vector could not do without
    // a second value.
    auto frame = std::make_unique<Bytes>();
    return receiver.receive(*frame) ? std::move(frame) : nullptr;
}

constexpr vlx::HidDeviceIds kIds{0x1234, 68};

// Leading blanks, a plus sign and trailing text are accepted, as long as a number from 0 to 65535
// can be read. Empty, non-numeric, negative and too large texts are refused.
TEST(HidapiDevice, OpenParsesTheProductIdText) {
    struct Case {
        std::string text;
        bool opens;             // hidapi is asked to open
        std::uint16_t productId; // ... with this product id
    };
    const Case cases[] = {
        {"68", true, 68},
        {"  68", true, 68},
        {"68abc", true, 68},
        {"+68", true, 68},
        {"0", true, 0},
        {"65535", true, 65535},
        {"", false, 0},
        {"abc", false, 0},
        {"99999999999", false, 0},
        {"65604", false, 0}, // 68 + 65536: would open product 68 if cut to 16 bits
        {"-1", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        // A new fake for each case keeps the call counts separate, so openCalls[0] belongs to this
        // case.
        FakeHidApi hid;
        vlx::HidapiDevice device(hid, kIds);
        EXPECT_EQ(device.open(c.text), c.opens);
        EXPECT_EQ(device.isOpen(), c.opens);
        // A refused text must not reach the library at all, not even with a fallback id.
        ASSERT_EQ(hid.openCalls.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(hid.openCalls[0].vendorId, 0x1234);
            EXPECT_EQ(hid.openCalls[0].productId, c.productId);
            EXPECT_EQ(device.handle(), hid.openHandle());
        }
    }
}

TEST(HidapiDevice, OpenFailureLeavesItClosed) {
    FakeHidApi hid;
    hid.openSucceeds = false;
    vlx::HidapiDevice device(hid, kIds);
    EXPECT_FALSE(device.open("68"));
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(device.handle(), nullptr);
}

// The closes add up to three: one explicit, one when the second open replaces a handle that is
// still open, and one from the destructor.
TEST(HidapiDevice, ClosesOnceAndOnDestruction) {
    // Declared outside the inner block so that it outlives the device and can still record the
    // close made by the destructor.
    FakeHidApi hid;
    {
        vlx::HidapiDevice device(hid, kIds);
        device.close(); // closed already: only a warning
        EXPECT_TRUE(hid.closedHandles.empty());
        ASSERT_TRUE(device.open("68"));
        device.close();
        EXPECT_FALSE(device.isOpen());
        device.close();
        EXPECT_EQ(hid.closedHandles.size(), 1u);
        ASSERT_TRUE(device.open("68"));
        // The fake returns the same handle for each open, so only the number of closes shows that
        // the earlier one was released.
        ASSERT_TRUE(device.open("68")); // the first handle is not leaked
        EXPECT_EQ(hid.closedHandles.size(), 2u);
    }
    EXPECT_EQ(hid.closedHandles.size(), 3u);
}

// The query names the vendor and passes product id 0, which the fake treats as a match for any
// product. An id listed by two interfaces appears twice: the result is 68, 12, 68, without sorting
// or merging.
TEST(HidapiDevice, ListsEveryInterfaceOfTheVendorInOrder) {
    FakeHidApi hid;
    hid.interfaces = {{0x1234, 68}, {0x9999, 68}, {0x1234, 12}, {0x1234, 68}};
    EXPECT_EQ(vlx::HidapiDevice::listProductIds(hid, kIds), (std::vector<std::uint16_t>{68, 12, 68}));
    ASSERT_EQ(hid.enumerateCalls.size(), 1u);
    EXPECT_EQ(hid.enumerateCalls[0], (std::pair<std::uint16_t, std::uint16_t>{0x1234, 0}));

    hid.interfaces.clear();
    EXPECT_TRUE(vlx::HidapiDevice::listProductIds(hid, kIds).empty());
}

class HidTransport : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on an open
    // device.
    void SetUp() override { ASSERT_TRUE(device.open("68")); }

    // Must stay declared before `device`: members are destroyed in reverse order, and the device
    // closes its handle through this object when it goes.
    FakeHidApi hid;
    vlx::HidapiDevice device{hid, kIds};
};

TEST_F(HidTransport, SenderWritesOneZeroPaddedReportPerFrame) {
    vlx::HidapiSender sender(&device, 64);
    EXPECT_EQ(sender.maxFrameSize(), 63);
    // Longer frames first: a shorter one after them must not carry their bytes.
    for (std::size_t frameSize : {70u, 63u, 10u, 1u}) {
        SCOPED_TRACE(frameSize);
        hid.writes.clear();
        Bytes frame(frameSize);
        // The values start at 1 and reach 70 at most, so no frame byte can be mistaken for zero
        // fill.
        for (std::size_t i = 0; i < frameSize; ++i) frame[i] = static_cast<std::uint8_t>(i + 1);

        EXPECT_TRUE(sender.send(frame));
        ASSERT_EQ(hid.writes.size(), 1u);
        Bytes expected{0};
        expected.insert(expected.end(), frame.begin(), frame.end());
        // Cuts as well as pads: the 70-byte frame makes 71 bytes with the report number and keeps
        // its first 63, while the 10-byte one gains 53 zeros.
        expected.resize(64, 0);
        EXPECT_EQ(hid.writes[0], expected);
        EXPECT_EQ(hid.writeHandles.back(), hid.openHandle());
    }
}

TEST_F(HidTransport, SenderReportsWriteErrors) {
    vlx::HidapiSender sender(&device, 64);
    hid.writeResult = -1;
    EXPECT_FALSE(sender.send(Bytes{0x35, 0, 1, 7}));
    // The failed write is not tried again.
    EXPECT_EQ(hid.writes.size(), 1u);
}

TEST_F(HidTransport, PollReadsWithoutWaitingAndGivesItsResultCodes) {
    vlx::HidapiReceiver receiver(&device, 64, 0);
    EXPECT_EQ(receiver.maxFrameSize(), 63);
    // Scripts one read of each kind. Only the last, a full report, may put anything into the
    // queue, hence the failed receives after the first two.
    hid.reads = {{0, {}}, {-1, {}}, FakeHidApi::report(Bytes(64, 0x11))};

    EXPECT_EQ(receiver.poll(), vlx::IReceiver::kPollNothingPending);
    EXPECT_EQ(received(receiver), nullptr);
    EXPECT_EQ(receiver.poll(), vlx::IReceiver::kPollError);
    EXPECT_EQ(received(receiver), nullptr);
    EXPECT_EQ(receiver.poll(), vlx::IReceiver::kPollReportRead);
    // Whatever the outcome, each read asks for a whole report and passes on the time-out given to
    // the constructor.
    for (const auto& call : hid.readCalls) {
        EXPECT_EQ(call.length, 64u);
        EXPECT_EQ(call.timeoutMs, 0);
    }
}

TEST_F(HidTransport, ReceiveDropsTheReportNumberAndZeroFillsShortReports) {
    vlx::HidapiReceiver receiver(&device, 64, 0);
    Bytes full(64);
    // Gives the values 0x80 to 0xBF, none of them zero, so bytes left over from this report would
    // show up in the shorter one read next.
    for (std::size_t i = 0; i < full.size(); ++i) full[i] = static_cast<std::uint8_t>(0x80 + i);
    Bytes shortReport{0x00, 0x35, 0x00, 0x01, 0x5A};
    hid.reads = {FakeHidApi::report(full), FakeHidApi::report(shortReport)};

    ASSERT_EQ(receiver.poll(), 1);
    ASSERT_EQ(receiver.poll(), 1);
    // One buffer for both frames, as the message manager reads them.
    Bytes frame;
    ASSERT_TRUE(receiver.receive(frame));
    EXPECT_EQ(frame, Bytes(full.begin() + 1, full.end()));
    ASSERT_TRUE(receiver.receive(frame));
    Bytes expected{0x35, 0x00, 0x01, 0x5A};
    expected.resize(63, 0); // nothing left over from the longer report before it
    EXPECT_EQ(frame, expected);
    // With the queue empty, receive returns false and leaves the caller's buffer as it was.
    EXPECT_FALSE(receiver.receive(frame));
    EXPECT_EQ(frame, expected);
}

// Polls 27 times for a queue of 25. The last two reports are dropped, yet their polls still return
// 1, because a report was read from the device; the frames that come out are numbers 0 to 24.
TEST_F(HidTransport, QueueHoldsTwentyFiveReportsAndDropsFurtherOnes) {
    vlx::HidapiReceiver receiver(&device, 64, 0);
    for (int i = 0; i < 27; ++i) hid.reads.push_back(FakeHidApi::report(Bytes(64, static_cast<std::uint8_t>(i))));
    for (int i = 0; i < 27; ++i) EXPECT_EQ(receiver.poll(), 1) << "poll " << i;

    for (int i = 0; i < 25; ++i) {
        auto frame = received(receiver);
        ASSERT_NE(frame, nullptr) << "frame " << i;
        EXPECT_EQ(frame->front(), i);
    }
    EXPECT_EQ(received(receiver), nullptr);

    // The ring wraps: room again once frames are taken.
    hid.reads.push_back(FakeHidApi::report(Bytes(64, 0x55)));
    // Both indices stand at 25 now, so this report goes into the last slot and the write index
    // returns to 0.
    EXPECT_EQ(receiver.poll(), 1);
    EXPECT_EQ(received(receiver)->front(), 0x55);
}

TEST_F(HidTransport, ClearQueueDropsQueuedReports) {
    vlx::HidapiReceiver receiver(&device, 64, 0);
    hid.reads = {FakeHidApi::report(Bytes(64, 1)), FakeHidApi::report(Bytes(64, 2))};
    receiver.poll();
    receiver.poll();
    receiver.clearQueue();
    EXPECT_EQ(received(receiver), nullptr);
    hid.reads = {FakeHidApi::report(Bytes(64, 3))};
    receiver.poll();
    // The report read after clearing must come out first, not one of the two that were dropped.
    EXPECT_EQ(received(receiver)->front(), 3);
}

TEST_F(HidTransport, ClearOldMessagesReadsAwayWhatIsPending) {
    struct Case {
        const char* name;
        std::vector<FakeHidApi::Read> pending;
        bool discarded;
        // Script entries left unread, which shows where the loop stopped: with a report, an error
        // and another report, the first is discarded, the error ends the loop and one remains.
        std::size_t readsLeft;
    };
    const Case cases[] = {
        {"nothing pending", {}, false, 0},
        {"three reports", {FakeHidApi::report(Bytes(64, 1)), FakeHidApi::report(Bytes(10, 2)),
                           FakeHidApi::report(Bytes(64, 3))}, true, 0},
        {"error stops the loop", {FakeHidApi::report(Bytes(64, 1)), {-1, {}}, FakeHidApi::report(Bytes(64, 2))},
         true, 1},
        {"error first", {{-1, {}}}, false, 0},
        {"nothing pending stops the loop", {{0, {}}, FakeHidApi::report(Bytes(64, 2))}, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vlx::HidapiReceiver receiver(&device, 64, 0);
        hid.reads.assign(c.pending.begin(), c.pending.end());
        EXPECT_EQ(receiver.clearOldMessages(), c.discarded);
        EXPECT_EQ(hid.reads.size(), c.readsLeft);
        // Reports read away while clearing must not turn up in the receiver's own queue.
        EXPECT_EQ(received(receiver), nullptr);
    }
}

// Tries the sizes just outside the accepted range of 1 to 64. A smaller report is allowed and
// shrinks the frame with it: 32 bytes leave 31.
TEST_F(HidTransport, ReceiverRefusesReportsLargerThanItsSlots) {
    EXPECT_THROW(vlx::HidapiReceiver(&device, 65, 0), vlx::Exception);
    EXPECT_THROW(vlx::HidapiReceiver(&device, 0, 0), vlx::Exception);
    vlx::HidapiReceiver smaller(&device, 32, 0);
    EXPECT_EQ(smaller.maxFrameSize(), 31);
}

} // namespace
