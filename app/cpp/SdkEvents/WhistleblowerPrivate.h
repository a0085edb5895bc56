#pragma once

// The event logger's parts that its units share. The core object's notifications are subscribed
// in three units (Whistleblower<Area>Events.cpp) besides Whistleblower.cpp, so that their
// Boost.Signals2 connections, one instantiation per notification type and the bulk of the
// logger's compile time, build in parallel.

#include <mutex>
#include <utility>
#include <vector>

#include "SdkEvents/EventLine.h"
#include "SdkEvents/Whistleblower.h"
#include "dsp4-utility/Signal.h"

struct Whistleblower::Subscriptions {
    // Held for a whole connection-established slot and by the destructor while it detaches.
    // Lock order: this mutex, then a signal's own lock (connect, disconnect).
    std::mutex mutex;
    bool attached = true;                       // false once the destructor has run
    std::vector<vlx::ScopedConnection> core;    // the current core object's signals
    std::vector<vlx::ScopedConnection> manager; // the connection manager's; GUI thread only
};

// Connects slots to one core object's signals and keeps their scoped connections.
class Whistleblower::Subscriber {
public:
    explicit Subscriber(std::vector<vlx::ScopedConnection>& connections) : connections_(connections) {}

    // Every argument printed, in signal order. `name` is a literal: the slot holds nothing else.
    template <typename SignalType> void logAll(SignalType& signal, const char* name) {
        keep(signal.connect([name](const auto&... args) { logEvent(name, args...); }));
    }

    // Events whose arguments are left out, reduced or masked: the slot says what it prints.
    template <typename SignalType, typename Slot> void logWith(SignalType& signal, Slot slot) {
        keep(signal.connect(std::move(slot)));
    }

private:
    void keep(const vlx::Connection& connection) { connections_.emplace_back(connection); }

    std::vector<vlx::ScopedConnection>& connections_;
};
