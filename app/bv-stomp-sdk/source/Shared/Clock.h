#pragma once

#include <chrono>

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
};

// std::chrono::steady_clock and std::this_thread::sleep_until. Safe from any thread.
Clock& systemClock();

} // namespace vlx
