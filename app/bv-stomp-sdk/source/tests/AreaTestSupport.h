#pragma once

// Fixtures for the area interfaces and handlers, without threads.
//
// HandlerLink: a handler's send path with nothing behind it but a ServerComm over an in-memory
// pipe. Build a handler from `comm`, an interface and `modelRefs`, call its steps or its
// handleMessage directly, and read what it sent with takeSent().
//
// PipeCore: a whole core object in manual mode over the in-memory pipes, with the device's end
// driven by the test: deliver() what the device sends, turns() to run the worker, takeSent()
// for what reached the device.

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "FakeClock.h"
#include "FakeHidApi.h"
#include "LinkTestSupport.h"
#include "VelmarMessageBVS.pb.h"
#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"
#include "dsp4-core/Messaging/MessageManager.h"
#include "dsp4-core/Messaging/Platform/Memory/FrameQueue.h"
#include "dsp4-utility/Signal.h"
#include "source/Core/BrevikStomp.h"
#include "source/Core/ConnectionManager.h"
#include "source/Core/ServerComm.h"
#include "source/Models/CurrentPresetModel.h"
#include "source/Shared/ModelRefs.h"
#include "source/Shared/PresetLists.h"

namespace areatest {

using Envelope = linktest::Envelope;
using Manager = linktest::Manager;
using linktest::pipeEnd;

// Reads every envelope that has arrived at `end`.
inline std::vector<Envelope> drain(Manager& end) {
    while (end.pollForFrames() == vlx::IReceiver::kPollReportRead)
        end.receive();
    std::vector<Envelope> envelopes;
    while (end.isMessageWaiting())
        envelopes.push_back(*end.popMessage());
    return envelopes;
}

// The text of one signal argument in EventLog lines: bool as true/false, an enumeration as its
// number, a string quoted, an array or vector as [a, b]. Overloads for further types must be
// found by argument-dependent lookup (declare them in the type's namespace).
inline std::string toText(bool value) {
    return value ? "true" : "false";
}
inline std::string toText(const std::string& value) {
    return "\"" + value + "\"";
}
template <typename T> std::string toText(const T& value);
template <typename T, std::size_t N> std::string toText(const std::array<T, N>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < N; ++i)
        text += (i ? ", " : "") + toText(values[i]);
    return text + "]";
}
template <typename T> std::string toText(const std::vector<T>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i)
        text += (i ? ", " : "") + toText(values[i]);
    return text + "]";
}
template <typename T> std::string toText(const T& value) {
    std::ostringstream out;
    if constexpr (std::is_enum_v<T>) {
        out << static_cast<std::underlying_type_t<T>>(value);
    } else {
        out << value;
    }
    return out.str();
}

// Records the signals it watches, as "name(arg, arg)" lines in the order they were raised.
struct EventLog {
    template <typename... Args> void watch(vlx::Signal<void(Args...)>& signal, std::string name) {
        connections.emplace_back(signal.connect([this, name](Args... args) {
            std::string line = name + "(";
            std::string separator;
            ((line += separator + toText(args), separator = ", "), ...);
            events.push_back(line + ")");
        }));
    }
    // The lines recorded since the last call.
    std::vector<std::string> take() { return std::exchange(events, {}); }

    std::vector<std::string> events;
    std::vector<vlx::ScopedConnection> connections;
};

struct HandlerLink {
    // Connected: the device has assigned `clientId`, so every envelope passes.
    explicit HandlerLink(bool connected = true) {
        if (connected)
            connect();
    }

    void connect(std::int32_t clientId = 0) {
        comm.handleConnectionMessage(linktest::connectionResponse(clientId).connectionmessage());
    }

    // What the handler sent since the last call, in sending order.
    std::vector<Envelope> takeSent() {
        while (comm.sendNextFrame() == Manager::kFrameSent) {
        }
        return drain(*device);
    }

    FakeClock clock;
    vlx::FrameQueue toDevice{15};
    vlx::FrameQueue fromDevice{15};
    vlx::ServerComm comm{pipeEnd(toDevice, fromDevice), nullptr, nullptr, clock};
    std::unique_ptr<Manager> device = pipeEnd(fromDevice, toDevice);
    CddAcdTranslator translator{{}, {}};
    vlx::PresetLists presetLists;
    vlx::CurrentPresetModel currentPresetModel{translator};
    vlx::StartTime startTime{0, clock.now()};
    vlx::ModelRefs modelRefs{&presetLists, &currentPresetModel, &startTime};
};

struct PipeCore {
    PipeCore() {
        core = std::make_unique<vlx::BrevikStomp>(connectionManager, pipeEnd(toDevice, fromDevice), clock,
                                                  vlx::BrevikStomp::Worker::Manual);
    }

    void turns(int count = 1) {
        for (int i = 0; i < count; ++i)
            core->runOnce();
    }

    // The device sends `envelope`; it is routed by a later turn.
    void deliver(const Envelope& envelope) {
        device->send(std::make_unique<Envelope>(envelope));
        while (device->sendNextFrame() == Manager::kFrameSent) {
        }
    }

    // What reached the device since the last call.
    std::vector<Envelope> takeSent() { return drain(*device); }

    // Completes the handshake and lets the data-sync batch leave; forgets what was sent.
    void connect(std::int32_t clientId = 0) {
        turns();
        deliver(linktest::connectionResponse(clientId));
        turns(12);
        takeSent();
    }

    FakeHidApi hid;
    FakeClock clock;
    vlx::ConnectionManager connectionManager{hid, {}, {}, clock};
    vlx::FrameQueue toDevice{15};
    vlx::FrameQueue fromDevice{15};
    std::unique_ptr<Manager> device = pipeEnd(fromDevice, toDevice);
    std::unique_ptr<vlx::BrevikStomp> core;
};

} // namespace areatest
