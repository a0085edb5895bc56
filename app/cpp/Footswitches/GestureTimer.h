#pragma once

// The timers and the clock of the footswitch gesture executor, behind a seam so that tests drive
// holds, auto-repeat and delayed loads by calls instead of waiting. The real ones are Qt timers
// living on the GUI thread and the steady clock.

#include <chrono>
#include <functional>
#include <memory>

class GestureTimer {
public:
    virtual ~GestureTimer() = default;
    // (Re)starts the countdown; the timer's callback runs after `intervalMs`, once or every
    // interval as the timer was made.
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

struct GestureTiming {
    using Clock = std::chrono::steady_clock;
    // A timer owned by the caller, whose callback runs on the GUI thread.
    std::function<std::unique_ptr<GestureTimer>(bool repeating, std::function<void()> fired)> makeTimer;
    std::function<Clock::time_point()> now;

    // Qt timers of the calling thread and the steady clock.
    static GestureTiming real();
};
