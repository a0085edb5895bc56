/*
 * Tests when and where a Signal's slots run: on the thread that raises it, with connections that
 * may change during an emission or from another thread, and until a ScopedConnection ends.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "dsp4-utility/Signal.h"

namespace {

TEST(Signal, SlotsRunOnTheRaisingThread) {
    vlx::Signal<void(int)> signal;
    std::thread::id slotThread;
    int received = 0;
    signal.connect([&](int value) {
        slotThread = std::this_thread::get_id();
        received = value;
    });
    std::thread::id raisingThread;
    std::thread worker([&] {
        raisingThread = std::this_thread::get_id();
        signal(42);
    });
    // The join orders the worker's writes before the reads below, so the plain variables need no
    // lock.
    worker.join();
    EXPECT_EQ(received, 42);
    EXPECT_EQ(slotThread, raisingThread);
    EXPECT_NE(slotThread, std::this_thread::get_id());
}

// Slots are called outside the signal's lock: a slot may change the connections of the very
// signal that calls it, and changes take effect from the next emission on.
TEST(Signal, SlotMayConnectAndDisconnectDuringEmission) {
    vlx::Signal<void()> signal;
    std::vector<const char*> calls;
    vlx::Connection self;
    // The slot captures self by reference because connect has not returned yet; self is filled in
    // before the first emission.
    self = signal.connect([&] {
        calls.push_back("first");
        self.disconnect();
        signal.connect([&] { calls.push_back("late"); });
    });
    signal.connect([&] { calls.push_back("second"); });

    signal();
    EXPECT_EQ(calls, (std::vector<const char*>{"first", "second"}));
    calls.clear();
    signal();
    EXPECT_EQ(calls, (std::vector<const char*>{"second", "late"}));
}

TEST(Signal, ScopedConnectionDisconnectsWhenItGoesAway) {
    vlx::Signal<void()> signal;
    int calls = 0;
    {
        vlx::ScopedConnection scoped = signal.connect([&] { ++calls; });
        signal();
        EXPECT_EQ(signal.num_slots(), 1u);
    }
    signal();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(signal.num_slots(), 0u);
}

TEST(Signal, ConcurrentEmissionAndConnection) {
    vlx::Signal<void()> signal;
    std::atomic<int> calls{0};
    signal.connect([&] { ++calls; });
    std::thread raiser([&] {
        for (int i = 0; i < 2000; ++i) {
            signal();
        }
    });
    for (int i = 0; i < 200; ++i) {
        // extra dies at the end of each pass, so the loop makes 200 connects and 200 disconnects
        // alongside the raiser.
        vlx::ScopedConnection extra = signal.connect([] {});
    }
    raiser.join();
    // The counting slot was connected before the thread started, so no emission may miss it.
    EXPECT_EQ(calls.load(), 2000);
}

} // namespace
