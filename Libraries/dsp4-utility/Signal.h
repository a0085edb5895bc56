#pragma once

// The signal type of every SDK notification.
//
// A signal may be raised from any thread; its slots run on the raising thread. Emission copies
// the slot list under the signal's own lock and calls the copies with the lock released, so a
// slot may connect, disconnect or raise other signals without deadlock. Keep a
// ScopedConnection for as long as the receiver lives: it disconnects when it goes away.
//
// This header pulls in Boost.Signals2: include it where signals are declared or connected,
// not from widely included headers that only pass objects around.
//
// A class that holds signals defines its constructor and destructor out of line, in its own
// source: inline, they instantiate the construction and destruction of every one of its signals
// in each unit that includes the class (seconds of compile time for the SDK's area interfaces).

#include <functional>

#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

namespace vlx {

template <typename Signature> using Signal = boost::signals2::signal<Signature>;

// For a notification of more than ten arguments: Boost's default slot type (boost::function)
// and its default combiner stop at ten, so these slots are stored as std::function. Otherwise
// the same as Signal.
template <typename Signature> struct WideSignalOf;
template <typename Result, typename... Args> struct WideSignalOf<Result(Args...)> {
    using type = boost::signals2::signal<Result(Args...), boost::signals2::optional_last_value<Result>, int,
                                         std::less<int>, std::function<Result(Args...)>,
                                         std::function<Result(const boost::signals2::connection&, Args...)>,
                                         boost::signals2::mutex>;
};
template <typename Signature> using WideSignal = typename WideSignalOf<Signature>::type;

using Connection = boost::signals2::connection;
using ScopedConnection = boost::signals2::scoped_connection;

} // namespace vlx
