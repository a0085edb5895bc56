#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "source/Shared/Clock.h"

// Time that moves only when the test says so. Threads that pause on it only yield, so no
// time-out can expire while the test is not looking and no test waits for real time.
class FakeClock : public vlx::Clock {
public:
    TimePoint now() const override { return TimePoint(Duration(ticks_.load())); }
    void sleepUntil(TimePoint) override { std::this_thread::yield(); }
    // Lets the notifying side run, then returns as if woken: the waiter checks its state again.
    void waitUntil(std::condition_variable&, std::unique_lock<std::mutex>& lock, TimePoint) override {
        lock.unlock();
        std::this_thread::yield();
        lock.lock();
    }

    void advance(Duration step) { ticks_.fetch_add(step.count()); }

private:
    // Not zero, so no code mistakes the epoch for "never".
    std::atomic<Duration::rep> ticks_{std::chrono::duration_cast<Duration>(std::chrono::hours(1)).count()};
};
