/*
 * Forwards each clock call straight to the standard library; all callers of systemClock() share
 * one instance that holds no state.
 */
#include "source/Shared/Clock.h"

#include <thread>

namespace vlx {
namespace {

class SteadyClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    void sleepUntil(TimePoint deadline) override { std::this_thread::sleep_until(deadline); }
    void waitUntil(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                   TimePoint deadline) override {
        condition.wait_until(lock, deadline);
    }
};

} // namespace

Clock& systemClock() {
    // Built on the first call; the language makes that initialisation thread-safe.
    static SteadyClock clock;
    return clock;
}

} // namespace vlx
