#pragma once

// What the connection manager's sources share beyond its public header: the SDK link (the
// heavy SDK headers stay out of ConnectionManager.h), the request and relay forms and the logging
// helper.

#include <exception>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "source/Core/BrevikStomp.h"
#include "source/Core/ConnectionManager.h"
#include "source/Core/FrontPanel.h"

#include "ConnectionManager/ConnectionManager.h"
#include "Logging/AppLogger.h"
#include "SdkEvents/Whistleblower.h"

struct ConnectionManager::SdkLink {
    SdkLink(vlx::HidApi& hid, vlx::SimulatedDeviceFactory simulatedDevice)
        : sdkConnectionManager(hid, vlx::HidDeviceIds{}, std::move(simulatedDevice)) {}

    // Destroyed last: joins the SDK's threads and destroys a core object still held.
    vlx::ConnectionManager sdkConnectionManager;
    // Built before the owner's callbacks are connected to the facade, so its log line for an
    // event precedes the owner's handling; destroyed before the facade.
    Whistleblower eventLogger{sdkConnectionManager};
    // The callbacks on the facade's own notifications, for the object's whole life. Destroyed
    // before the facade, so the facade's threads, joined in its destructor, call none of them.
    std::vector<vlx::ScopedConnection> facadeConnections;
    // Every subscription of the current connection, to the core object's and the front panel's
    // notifications; cleared at disconnect, which ends them all.
    std::vector<vlx::ScopedConnection> connections;
};

template <typename Area, typename Step, typename... Args>
void ConnectionManager::request(Area vlx::BrevikStomp::*area, Step step, Args&&... args) {
    if (stomp_ != nullptr) {
        ((stomp_->*area).*step)(std::forward<Args>(args)...);
    }
}

namespace connection_manager_detail {

// The one conversion of the bridge: a byte string becomes a QString where the Qt signal takes
// one; everything else passes by value (unsigned slot numbers keep their value).
template <typename To, typename From> To convertArgument(const From& value) {
    if constexpr (std::is_same_v<To, QString> && std::is_same_v<From, std::string>) {
        return QString::fromStdString(value);
    } else {
        return static_cast<To>(value);
    }
}

} // namespace connection_manager_detail

// Every callback runs on the SDK worker and only posts a functor to the GUI thread, which converts
// the arguments and emits the Qt signal there unless the connection has ended meanwhile.
template <typename SdkSignal, typename... QtArgs>
void ConnectionManager::relay(std::uint64_t generation, SdkSignal& sdkSignal,
                              void (ConnectionManager::*qtSignal)(QtArgs...)) {
    auto callback = [this, generation, qtSignal](const auto&... args) {
        static_assert(sizeof...(args) == sizeof...(QtArgs), "a bridge row passes every argument on");
        postForConnection(generation, [this, qtSignal, values = std::make_tuple(args...)] {
            std::apply(
                [&](const auto&... value) {
                    (this->*qtSignal)(connection_manager_detail::convertArgument<std::decay_t<QtArgs>>(value)...);
                },
                values);
        });
    };
    sdk_->connections.emplace_back(sdkSignal.connect(callback));
}

inline void logBackend(spdlog::level::level_enum level, const std::string& text) {
    AppLogger::instance().log(LogCategory::Backend, level, text);
}

// Runs `request`; an exception it throws is logged as "<what> failed: ..." and goes no further.
template <typename Request> void guarded(const char* what, Request&& request) {
    try {
        request();
    } catch (const std::exception& error) {
        logBackend(spdlog::level::err, std::string(what) + " failed: " + error.what());
    }
}
