// The connection manager end to end over the in-memory transport, against scripted peers on
// the simulated-device thread. Real threads run; time moves only when a test advances it.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FakeClock.h"
#include "FakeHidApi.h"
#include "LinkTestSupport.h"
#include "ScriptedPeer.h"
#include "source/Core/BrevikStomp.h"
#include "source/Core/ConnectionManager.h"

namespace {

using namespace std::chrono_literals;

const vlx::DeviceInfo kSimulated{vlx::kTransportSimulated, 0, "", ""};

// What the manager's signals reported, from whichever thread raised them.
struct Events {
    // Guards the fields below while the manager's threads are running, as signals arrive on those
    // threads.
    std::mutex mutex;
    std::condition_variable changed;
    int established = 0;
    int connectionFailed = 0;
    int communicationFailed = 0;
    vlx::BrevikStomp* core = nullptr;
    std::vector<std::string> loopbacks;
    std::vector<vlx::ScopedConnection> coreConnections;

    // The predicate runs with the mutex held, so it may read the fields directly but must not lock
    // the mutex itself. The limit is real time, not the fake clock's, and the result is false if
    // the predicate still does not hold when it runs out.
    template <typename Predicate> bool waitFor(Predicate ready, std::chrono::milliseconds limit = 20s) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, limit, ready);
    }
};

// Joins a connection manager to scripted peers, a fake HID layer and a fake clock, and records its
// signals in events. A test changes the script before it connects, then waits on events or
// advances the clock.
struct SimulatedLink {
    SimulatedLink() {
        manager = std::make_unique<vlx::ConnectionManager>(hid, vlx::HidDeviceIds{}, ScriptedPeer::factory(script),
                                                           clock);
        connections.emplace_back(manager->deviceConnectionEstablished.connect([this](vlx::BrevikStomp* core) {
            std::lock_guard<std::mutex> lock(events.mutex);
            ++events.established;
            events.core = core;
            // Subscribing inside the announcement means that the loopback handler is in place
            // before a test can get hold of the core. Each new connection brings its own
            // announcement and so its own subscription.
            events.coreConnections.emplace_back(core->testInterface.loopbackReceived.connect([this](std::string data) {
                std::lock_guard<std::mutex> inner(events.mutex);
                events.loopbacks.push_back(data);
                events.changed.notify_all();
            }));
            events.changed.notify_all();
        }));
        connections.emplace_back(manager->deviceConnectionFailed.connect([this] {
            std::lock_guard<std::mutex> lock(events.mutex);
            ++events.connectionFailed;
            events.changed.notify_all();
        }));
        connections.emplace_back(manager->deviceCommunicationFailed.connect([this] {
            std::lock_guard<std::mutex> lock(events.mutex);
            ++events.communicationFailed;
            events.changed.notify_all();
        }));
    }

    // Connects to the simulated device and waits for the announcement.
    vlx::BrevikStomp* connectAndWait(int expectedConnections) {
        // established keeps counting over the life of the link, so the n-th connect has to expect
        // n.
        manager->connect(kSimulated);
        EXPECT_TRUE(events.waitFor([&] { return events.established == expectedConnections; }));
        std::lock_guard<std::mutex> lock(events.mutex);
        return events.core;
    }

    // Advances time in small steps until a connection failure is reported; returns how far.
    FakeClock::Duration advanceUntilFailure(FakeClock::Duration step, FakeClock::Duration limit) {
        FakeClock::Duration advanced{};
        while (advanced < limit) {
            // Waits up to 2 ms of real time before each step, so that the manager's threads can
            // react to the time already advanced. With no failure the loop ends at the limit:
            // steps of 10 ms up to 10 s make 1000 passes. The result can run past the true
            // time-out, so callers check it only against a lower bound.
            if (events.waitFor([&] { return events.connectionFailed > 0; }, 2ms)) break;
            clock.advance(step);
            advanced += step;
        }
        return advanced;
    }

    // Joins every thread of the manager; afterwards no signal can arrive.
    void shutDown() { manager.reset(); }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // connections are cut before the manager goes, and events, script, clock and hid outlive the
    // manager that works with them.
    FakeHidApi hid;
    FakeClock clock;
    std::shared_ptr<PeerScript> script = std::make_shared<PeerScript>();
    Events events;
    std::unique_ptr<vlx::ConnectionManager> manager;
    std::vector<vlx::ScopedConnection> connections;
};

TEST(ConnectionManager, ConnectsToTheSimulatedDeviceAndCarriesItsMessages) {
    SimulatedLink link;
    vlx::BrevikStomp* core = link.connectAndWait(1);
    ASSERT_NE(core, nullptr);
    EXPECT_TRUE(core->isConnected());
    EXPECT_TRUE(core->isDataSynced());

    const std::vector<linktest::Envelope> received = link.script->received(0);
    // Must stop the test when it fails, because the loop below indexes the first ten messages.
    ASSERT_GE(received.size(), 10u);
    const std::vector<std::string> expected = {"4.1",  "2.4:1", "2.6",  "2.4:4", "2.4:3",
                                               "2.41", "2.1",   "3.66", "13.2",  "2.2"};
    // Only the first ten messages are pinned, in order; the device may have received more after
    // them.
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(linktest::kindOf(received[i]), expected[i]) << i;

    core->testInterface.loopback("ping");
    EXPECT_TRUE(link.events.waitFor([&] { return link.events.loopbacks.size() == 1; }));
    // An event the device sends on its own, as a batch.
    link.script->inject(linktest::loopbackEnvelope("event 1", 1));
    link.script->inject(linktest::loopbackEnvelope("event 2", 3));
    EXPECT_TRUE(link.events.waitFor([&] { return link.events.loopbacks.size() == 3; }));
    EXPECT_EQ(link.events.loopbacks, (std::vector<std::string>{"ping", "event 1", "event 2"}));

    EXPECT_TRUE(link.manager->disconnect());
    // Nothing is connected any more, so a second disconnect reports false.
    EXPECT_FALSE(link.manager->disconnect());
    link.shutDown();
    // All manager threads are joined by now, so the counters can be read without the mutex and can
    // no longer change.
    EXPECT_EQ(link.events.connectionFailed, 0);
    EXPECT_EQ(link.events.communicationFailed, 0);
}

TEST(ConnectionManager, EveryConnectGetsAFreshSimulatedDevice) {
    SimulatedLink link;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("connect " + std::to_string(round));
        ASSERT_NE(link.connectAndWait(round), nullptr);
        EXPECT_TRUE(link.manager->disconnect());
    }
    link.shutDown();
    EXPECT_EQ(link.script->peersStarted, 3);
    // Each disconnect must also end the device it belonged to; a peer left behind would still be
    // counted here.
    EXPECT_EQ(link.script->peersRunning, 0);
    for (int peer = 0; peer < 3; ++peer) {
        const auto received = link.script->received(peer);
        ASSERT_FALSE(received.empty()) << "peer " << peer;
        // Each device sees the opening message first, so a reconnect starts the exchange from the
        // beginning.
        EXPECT_EQ(linktest::kindOf(received.front()), "4.1") << "peer " << peer;
    }
    EXPECT_EQ(link.events.connectionFailed, 0);
}

TEST(ConnectionManager, DeviceThatNeverAnswersFailsOnceAfterTheConnectTimeout) {
    SimulatedLink link;
    link.script->connection = PeerScript::Connection::Ignore;
    link.manager->connect(kSimulated);
    // The first message must have reached the peer before the clock moves, so that the connect
    // attempt is under way when time starts to pass.
    ASSERT_TRUE(link.script->waitFor([&] { return !link.script->receivedByPeer.empty() && !link.script->receivedByPeer[0].empty(); }));

    const auto advanced = link.advanceUntilFailure(10ms, 10s);
    EXPECT_GT(advanced, 250ms);
    // A long jump after the failure gives any timer left running the chance to raise a second one,
    // which the count of 1 below would reveal.
    link.clock.advance(10s); // nothing is left to time out
    link.shutDown();
    EXPECT_EQ(link.events.connectionFailed, 1);
    EXPECT_EQ(link.events.established, 0);
}

TEST(ConnectionManager, DeviceThatNeverSynchronisesFailsOnceAfterTheDataSyncTimeout) {
    SimulatedLink link;
    link.script->answerDataSync = false;
    link.manager->connect(kSimulated);
    // Ten messages are as many as the opening sequence checked in the first test, so the
    // connection has been accepted and only the synchronisation is outstanding when the clock
    // starts to move.
    ASSERT_TRUE(link.script->waitFor([&] { return !link.script->receivedByPeer.empty() && link.script->receivedByPeer[0].size() >= 10; }));

    const auto advanced = link.advanceUntilFailure(100ms, 60s);
    EXPECT_GT(advanced, 5s);
    link.shutDown();
    EXPECT_EQ(link.events.connectionFailed, 1);
    EXPECT_EQ(link.events.established, 0);
}

TEST(ConnectionManager, RefusedConnectionFailsOnceThoughTheWaitWouldTimeOutToo) {
    SimulatedLink link;
    link.script->connection = PeerScript::Connection::Refuse;
    link.manager->connect(kSimulated);
    ASSERT_TRUE(link.events.waitFor([&] { return link.events.connectionFailed == 1; }));
    // The refusal has already been reported; these jumps go past the time at which the connect
    // wait would expire, and the count must stay at 1.
    link.clock.advance(1s);
    link.clock.advance(10s);
    link.shutDown();
    EXPECT_EQ(link.events.connectionFailed, 1);
    EXPECT_EQ(link.events.established, 0);
}

TEST(ConnectionManager, TransportsWithoutAConnectRaiseNothing) {
    SimulatedLink link;
    EXPECT_FALSE(link.manager->disconnect());
    // These three transports are passed over silently: no peer starts, and neither success nor
    // failure is signalled.
    link.manager->connect({vlx::kTransportNone, 0, "", ""});
    link.manager->connect({vlx::kTransportBluetooth, 0, "00:11:22:33:44:55", ""});
    link.manager->connect({vlx::kTransportOther, 0, "", ""});
    link.shutDown();
    EXPECT_EQ(link.events.connectionFailed, 0);
    EXPECT_EQ(link.events.established, 0);
    EXPECT_EQ(link.script->peersStarted, 0);
}

TEST(ConnectionManager, ScansForTheDeviceAndReportsAnOpenFailureOnce) {
    SimulatedLink link;
    const vlx::HidDeviceIds ids;
    // The middle interface has another product id and must be left out. The two matching ones are
    // both listed, although their entries are equal, so the scan does not merge duplicates.
    link.hid.interfaces = {{ids.vendorId, ids.productId}, {ids.vendorId, 99}, {ids.vendorId, ids.productId}};
    const std::vector<vlx::DeviceInfo> found = link.manager->scanForDevices();
    const vlx::DeviceInfo expected{vlx::kTransportUsbHid, ids.productId, "", ""};
    EXPECT_EQ(found, (std::vector<vlx::DeviceInfo>{expected, expected}));

    link.hid.openSucceeds = false;
    link.manager->connect(expected);
    ASSERT_TRUE(link.events.waitFor([&] { return link.events.connectionFailed == 1; }));
    link.shutDown();
    EXPECT_EQ(link.events.connectionFailed, 1);
    // One open call for one connect shows that a failed open is not tried again.
    ASSERT_EQ(link.hid.openCalls.size(), 1u);
    EXPECT_EQ(link.hid.openCalls[0].productId, ids.productId);
}

// Connect, use, disconnect and reconnect while several threads queue tasks: the case
// ThreadSanitizer watches.
TEST(ConnectionManager, ReconnectsWhileSeveralThreadsQueueTasks) {
    SimulatedLink link;
    constexpr int kThreads = 4;
    constexpr int kTasksPerThread = 25;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        vlx::BrevikStomp* core = link.connectAndWait(round);
        ASSERT_NE(core, nullptr);
        std::vector<std::thread> producers;
        for (int t = 0; t < kThreads; ++t) {
            producers.emplace_back([core, t] {
                for (int i = 0; i < kTasksPerThread; ++i) {
                    core->testInterface.loopback(std::to_string(t) + ":" + std::to_string(i));
                }
            });
        }
        // The producers use the raw core pointer, so they have to finish before the disconnect
        // below ends this connection.
        for (std::thread& producer : producers) producer.join();
        // The loopback list is never emptied between rounds, so the target grows by 4 * 25 = 100
        // each time: 100, 200, 300. Waiting for all of them before disconnecting means that no
        // queued task is cut off.
        const std::size_t expected = static_cast<std::size_t>(round * kThreads * kTasksPerThread);
        EXPECT_TRUE(link.events.waitFor([&] { return link.events.loopbacks.size() == expected; }));
        EXPECT_TRUE(link.manager->disconnect());
    }
    link.shutDown();
    EXPECT_EQ(link.events.connectionFailed, 0);
    EXPECT_EQ(link.events.communicationFailed, 0);
}

} // namespace
