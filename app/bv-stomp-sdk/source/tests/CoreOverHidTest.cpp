// The core object driven turn by turn (no worker thread) over the scripted HID library, with
// time under the test's control.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FakeClock.h"
#include "FakeHidApi.h"
#include "LinkTestSupport.h"
#include "VelmarMessageBVS.pb.h"
#include "dsp4-core/Messaging/PbDecoder.h"
#include "dsp4-core/Messaging/PbEncoder.h"
#include "dsp4-core/Messaging/Platform/Linux/HidapiReceiver.h"
#include "dsp4-core/Messaging/Platform/Linux/HidapiSender.h"
#include "source/Core/BrevikStomp.h"
#include "source/Core/ConnectionManager.h"

namespace {

using namespace std::chrono_literals;
using linktest::Bytes;
using linktest::Envelope;

// One core object over the scripted HID library, as the connection manager builds it.
struct HidCore {
    // Worker::Manual leaves stepping to the test, so nothing moves until turns() calls runOnce().
    HidCore() {
        device.open("68");
        // The sender and the receiver are both handed a raw pointer to the same device, which
        // therefore has to outlive the core that ends up owning them.
        auto manager = std::make_unique<vlx::MessageManager<Envelope>>(
            std::make_unique<vlx::HidapiSender>(&device, 64), std::make_unique<vlx::HidapiReceiver>(&device, 64, 0),
            std::make_unique<vlx::PbEncoder<Envelope>>(), std::make_unique<vlx::PbDecoder<Envelope>>(), 0xFFFF, 1000,
            1000, vlx::MessageComposer::Framed);
        core = std::make_unique<vlx::BrevikStomp>(connectionManager, std::move(manager), clock,
                                                  vlx::BrevikStomp::Worker::Manual);
        // These slots capture this, so a HidCore has to stay where it was built; each test makes
        // one as a local and neither copies nor moves it.
        connections.emplace_back(connectionManager.deviceCommunicationFailed.connect([this] { ++communicationFailures; }));
        connections.emplace_back(connectionManager.deviceConnectionFailed.connect([this] { ++connectionFailures; }));
        connections.emplace_back(
            core->testInterface.loopbackReceived.connect([this](std::string data) { loopbacks.push_back(data); }));
    }

    void turns(int count = 1) {
        for (int i = 0; i < count; ++i) core->runOnce();
    }
    // Only queues input: one envelope may take several reports, and the core sees none of them
    // until the next turn.
    void deliver(const Envelope& envelope) {
        for (Bytes& report : linktest::hidReports(envelope)) hid.reads.push_back(FakeHidApi::report(report));
    }
    // Decodes everything written since construction, so index 0 is the connection request and
    // tests that want later traffic have to remember an offset first.
    std::vector<Envelope> sent() const { return linktest::decodeHidReports(hid.writes); }
    // Completes the handshake with `clientId` and sends the data-sync batch on its way.
    void connect(std::int32_t clientId = 0) {
        // The first turn writes the request. The twelve after the answer is queued are enough to
        // read it and send the nine data-sync requests, so tests can take the count at that point
        // as their baseline.
        turns();
        deliver(linktest::connectionResponse(clientId));
        turns(12);
    }

    FakeHidApi hid;
    FakeClock clock;
    vlx::HidapiDevice device{hid};
    vlx::ConnectionManager connectionManager{hid, {}, {}, clock};
    std::unique_ptr<vlx::BrevikStomp> core;
    int communicationFailures = 0;
    int connectionFailures = 0;
    std::vector<std::string> loopbacks;
    std::vector<vlx::ScopedConnection> connections;
};

TEST(CoreOverHid, FirstReportIsTheConnectionRequestAndNothingElsePassesBeforeTheAnswer) {
    HidCore link;
    // Queued ahead of the first turn, so it is already waiting when the handshake is written and
    // would show up as a second write if the core let it through.
    link.core->testInterface.loopback("too early");
    link.turns();
    // The whole report is compared, so the zero padding behind the ten leading bytes is checked as
    // well.
    Bytes expected(64, 0);
    const Bytes handshake = {0x00, 0x35, 0x00, 0x06, 0x22, 0x04, 0x0A, 0x02, 0x08, 0x01};
    std::copy(handshake.begin(), handshake.end(), expected.begin());
    ASSERT_EQ(link.hid.writes.size(), 1u);
    EXPECT_EQ(link.hid.writes[0], expected);

    link.turns(5);
    EXPECT_EQ(link.hid.writes.size(), 1u) << "a request went out before the handshake";
    EXPECT_FALSE(link.core->isConnected());
}

TEST(CoreOverHid, DataSyncGoesOutAsOneBatchAndCompletesAfterTheExpectedAnswers) {
    HidCore link;
    link.turns();
    link.deliver(linktest::connectionResponse(7));
    link.turns();
    EXPECT_TRUE(link.core->isConnected());
    link.turns(12);

    // Ten envelopes: the connection request and the nine requests of the batch. That is why
    // request i is read from sent[i + 1] below.
    const std::vector<Envelope> sent = link.sent();
    ASSERT_EQ(sent.size(), 10u);
    const std::vector<std::string> expectedKinds = {"2.4:1", "2.6", "2.4:4", "2.4:3", "2.41",
                                                    "2.1",   "3.66", "13.2", "2.2"};
    for (std::size_t i = 0; i < expectedKinds.size(); ++i) {
        SCOPED_TRACE("request " + std::to_string(i + 1));
        const Envelope& request = sent[i + 1];
        EXPECT_EQ(linktest::kindOf(request), expectedKinds[i]);
        // Batch status 1 opens a batch, 2 continues it and 3 closes it, so of the nine requests
        // the first carries 1, the last 3 and the seven between them 2.
        EXPECT_EQ(request.batchstatus(), i == 0 ? 1 : i == 8 ? 3 : 2);
    }

    // Everything but the current preset's data: not synchronised, however long it runs.
    std::vector<Envelope> answers;
    for (const Envelope& request : sent) {
        for (const Envelope& answer : linktest::dataSyncAnswers(request)) answers.push_back(answer);
    }
    ASSERT_EQ(answers.size(), 6u);
    // Stops one short of the end: answers 0 to 4 are delivered and answer 5 is held back for the
    // final step.
    for (std::size_t i = 0; i + 1 < answers.size(); ++i) link.deliver(answers[i]);
    link.turns(20);
    EXPECT_FALSE(link.core->isDataSynced());

    // The last answer is routed at the end of a turn, and the check follows in that same turn.
    link.deliver(answers.back());
    link.turns();
    EXPECT_TRUE(link.core->isDataSynced());
}

TEST(CoreOverHid, HeartbeatOnlyOnAQuietLink) {
    HidCore link;
    link.connect();
    const std::size_t before = link.sent().size();
    // Recounts from the full write history on each call, so the expected values are running totals
    // and not counts per step.
    const auto heartbeats = [&] {
        int count = 0;
        for (const Envelope& envelope : link.sent()) count += linktest::kindOf(envelope) == "4.4" ? 1 : 0;
        return count;
    };

    // The limit is strict: at 250 ms nothing goes out, and 1 ms later, at 251 ms, the heartbeat
    // does.
    link.clock.advance(250ms);
    link.turns();
    EXPECT_EQ(heartbeats(), 0) << "0.25 s exactly is not yet quiet enough";
    link.clock.advance(1ms);
    link.turns();
    EXPECT_EQ(heartbeats(), 1);
    EXPECT_EQ(link.sent().size(), before + 1);

    // A message every 0.1 s keeps the link busy: no heartbeat.
    for (int i = 0; i < 10; ++i) {
        link.clock.advance(100ms);
        link.core->testInterface.loopback("busy");
        link.turns();
    }
    EXPECT_EQ(heartbeats(), 1);
}

TEST(CoreOverHid, ClientId3PacesFramesButStillReadsEveryTurn) {
    HidCore link;
    link.turns();
    link.deliver(linktest::connectionResponse(3));
    link.turns();
    // The turn that reads the answer writes nothing yet; the connection request is still the only
    // report.
    ASSERT_EQ(link.hid.writes.size(), 1u);

    // The nine data-sync requests (and, once the link has been quiet for 0.25 s, a heartbeat),
    // one frame each: 30 ms apart on a clock that moves 10 ms a turn.
    std::vector<FakeClock::TimePoint> writeTimes;
    // Forty turns of 10 ms cover 400 ms, while nine frames at 30 ms need 8 x 30 = 240 ms from
    // first to last, so all of them fit.
    for (int turn = 0; turn < 40; ++turn) {
        const std::size_t readsBefore = link.hid.readCalls.size();
        const std::size_t writesBefore = link.hid.writes.size();
        link.turns();
        // Pacing may hold back writes only. If a waiting frame also blocked reading, incoming
        // reports would pile up for the length of the interval.
        EXPECT_GT(link.hid.readCalls.size(), readsBefore) << "turn " << turn << " read nothing";
        if (link.hid.writes.size() > writesBefore) writeTimes.push_back(link.clock.now());
        link.clock.advance(10ms);
    }
    ASSERT_GE(writeTimes.size(), 9u);
    for (std::size_t i = 1; i < writeTimes.size(); ++i) {
        EXPECT_GE(writeTimes[i] - writeTimes[i - 1], 30ms) << "frame " << i;
    }

    // The pacing slot is used up even when nothing waits: a message queued just after an
    // idle slot leaves one full interval later.
    link.clock.advance(30ms);
    link.turns(); // idle slot
    link.core->testInterface.loopback("paced");
    const std::size_t before = link.hid.writes.size();
    // The idle slot was taken at time 0, so the message must still be waiting at 10 and 20 ms and
    // leaves at 30 ms.
    for (int step = 1; step <= 2; ++step) {
        link.clock.advance(10ms);
        link.turns();
        EXPECT_EQ(link.hid.writes.size(), before) << "after " << step * 10 << " ms";
    }
    link.clock.advance(10ms);
    link.turns();
    EXPECT_EQ(link.hid.writes.size(), before + 1);
}

TEST(CoreOverHid, DeadLinkReportsOncePerFailureAndReArmsAfterAGoodStep) {
    HidCore link;
    link.connect();
    for (int i = 0; i < 10; ++i) link.hid.reads.push_back({-1, {}}); // the resets read too
    // Five turns run into failing reads but only one failure is signalled, since the report stays
    // disarmed until a step succeeds.
    link.turns(5);
    EXPECT_EQ(link.communicationFailures, 1);
    link.turns(); // nothing pending: a good step
    link.hid.reads.push_back({-1, {}});
    link.turns();
    EXPECT_EQ(link.communicationFailures, 2);

    // A failed write also counts, and the worker goes on.
    link.turns();
    // The result stays at -1 for all three turns, and the count still rises by just one, from 2 to
    // 3.
    link.hid.writeResult = -1;
    link.core->testInterface.loopback("lost");
    link.turns(3);
    EXPECT_EQ(link.communicationFailures, 3);
}

TEST(CoreOverHid, ConnectionErrorTakesTheClientIdAndFailsTheAttemptOnce) {
    HidCore link;
    link.connect();
    link.deliver(linktest::connectionError(5));
    // Both errors are read in the same turn, but only one of them is signalled as a failed
    // connection.
    link.deliver(linktest::connectionError(-1));
    link.turns();
    EXPECT_EQ(link.connectionFailures, 1);

    const std::size_t before = link.hid.writes.size();
    link.core->testInterface.loopback("refused");
    link.turns(3);
    EXPECT_EQ(link.hid.writes.size(), before) << "sent without a client id";
}

TEST(CoreOverHid, TasksRunOnePerTurnInOrder) {
    HidCore link;
    link.connect();
    const std::size_t before = link.sent().size();
    for (int i = 0; i < 20; ++i) link.core->testInterface.loopback("task " + std::to_string(i));
    for (int turn = 1; turn <= 20; ++turn) {
        link.turns();
        // Each turn must add exactly one envelope, so two tasks in one turn fail here just as a
        // skipped turn does.
        ASSERT_EQ(link.sent().size(), before + turn) << "turn " << turn;
    }
    const std::vector<Envelope> sent = link.sent();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(sent[before + i].testmessage().loopbacktest().data(), "task " + std::to_string(i));
    }
}

TEST(CoreOverHid, RoutesBatchesWholeAndInArrivalOrder) {
    HidCore link;
    link.connect();
    // The statuses 1, 2, 2 open a batch and keep it open, so a, b and c are held and no slot runs,
    // however many turns pass.
    link.deliver(linktest::loopbackEnvelope("a", 1));
    link.deliver(linktest::loopbackEnvelope("b", 2));
    link.deliver(linktest::loopbackEnvelope("c", 2));
    link.turns(3);
    EXPECT_TRUE(link.loopbacks.empty());

    // Status 3 closes the batch and releases a to d together. The envelope with status 7 is
    // discarded, and the last one, a 3 with no batch open, is routed on its own. One turn reads
    // all three.
    link.deliver(linktest::loopbackEnvelope("d", 3));
    link.deliver(linktest::loopbackEnvelope("dropped", 7));
    link.deliver(linktest::loopbackEnvelope("alone", 3));
    link.turns();
    EXPECT_EQ(link.loopbacks, (std::vector<std::string>{"a", "b", "c", "d", "alone"}));
}

TEST(CoreOverHid, UnroutableAndFailingMessagesDoNotStopTheWorker) {
    HidCore link;
    link.connect();
    // Connected after the recording slot of HidCore, which still sees "boom" before this one
    // throws. The exception must not keep "after", read in the same turn, from being routed.
    vlx::ScopedConnection throwing = link.core->testInterface.loopbackReceived.connect(+[](std::string data) {
        if (data == "boom") throw std::runtime_error("slot failed");
    });
    Envelope unknownArea;
    // The length is given because the second byte is zero; built from the bare literal, the string
    // would end after one byte.
    unknownArea.ParseFromString(std::string("\x7A\x00", 2)); // area 15: no member
    link.deliver(unknownArea);
    link.deliver(linktest::loopbackEnvelope("boom"));
    link.deliver(linktest::loopbackEnvelope("after"));
    link.turns();
    EXPECT_EQ(link.loopbacks, (std::vector<std::string>{"boom", "after"}));
}

TEST(CoreOverHid, AnUnfinishedBatchIsBounded) {
    HidCore link;
    link.connect();
    // 1,001 envelopes of a batch whose end never came, read over a few turns.
    for (int i = 0; i < 1001; ++i) {
        link.deliver(linktest::loopbackEnvelope("held " + std::to_string(i), 2));
        if (i % 200 == 199) link.turns();
    }
    link.turns();
    link.deliver(linktest::loopbackEnvelope("end", 3));
    link.turns();
    // The thousand oldest were dropped; the newest and the end are routed.
    EXPECT_EQ(link.loopbacks, (std::vector<std::string>{"held 1000", "end"}));
}

} // namespace
