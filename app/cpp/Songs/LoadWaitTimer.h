#pragma once

#include <chrono>
#include <functional>
#include <memory>

// The deadline of a wait for the device: a song's data, the load of a song's first preset, a
// setlist's song list. The device may never answer (a lost reply, a disconnect mid-request), and
// a wait that never ends would leave songs or setlists unloadable, so every such wait is bounded
// by one of these. Injected so that tests expire it by a call instead of sleeping.
//
// GUI thread only: `expired` runs on the thread that called start().
class LoadWaitTimer {
public:
    virtual ~LoadWaitTimer() = default;
    // Starts the wait, or restarts it when it is running; `expired` replaces any earlier callback.
    virtual void start(std::function<void()> expired) = 0;
    // Ends the wait without calling back; nothing happens when it is not running.
    virtual void stop() = 0;
};

// Long enough for the slowest answer the device gives to a song or setlist request.
inline constexpr std::chrono::milliseconds kLoadWaitTimeout{10000};

// A single-shot Qt timer of the given length.
std::unique_ptr<LoadWaitTimer> makeLoadWaitTimer(std::chrono::milliseconds timeout = kLoadWaitTimeout);
