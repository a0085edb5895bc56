#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vlx {

// The steady clock behind every time-out, pacing interval and pause of the SDK's threads.
// Injected so tests move time themselves instead of waiting for it.
class Clock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Duration = std::chrono::steady_clock::duration;

    virtual ~Clock() = default;

    virtual TimePoint now() const = 0;
    // Pauses the calling thread until `deadline` on this clock.
    virtual void sleepUntil(TimePoint deadline) = 0;
    // Waits on `condition` until it is notified or `deadline` on this clock has passed; `lock`
    // is held on entry and on return. May return early, so callers check their state again.
    virtual void waitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                           TimePoint deadline) = 0;
};

// std::chrono::steady_clock, std::this_thread::sleep_until and the condition variable's
// wait_until. Safe from any thread.
Clock& systemClock();

} // namespace vlx
