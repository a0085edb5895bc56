#pragma once

// Fixtures for the area interfaces and handlers, without threads.
//
// HandlerLink: a handler's send path with nothing behind it but a ServerComm over an in-memory
// pipe. Build a handler from `comm`, an interface and `modelRefs`, call its steps or its
// handleMessage directly, and read what it sent with takeSent().
//
// AreaFixture: one area's interface and handler wired to each other over a HandlerLink, with
// the task queue between them drained by the test and an EventLog for the area's signals.
//
// PipeCore: a whole core object in manual mode over the in-memory pipes, with the device's end
// driven by the test: deliver() what the device sends, turns() to run the worker, takeSent()
// for what reached the device.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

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
#include "source/Shared/TaskQueue.h"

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

// The member of `envelope` that is of the area message type `Message`, or null when it carries
// another area's message or none.
template <typename Message> const Message* areaMessage(const Envelope& envelope) {
    const google::protobuf::Descriptor* descriptor = Envelope::descriptor();
    const google::protobuf::Reflection* reflection = envelope.GetReflection();
    for (int i = 0; i < descriptor->field_count(); ++i) {
        const google::protobuf::FieldDescriptor* field = descriptor->field(i);
        if (field->message_type() == Message::descriptor() && reflection->HasField(envelope, field))
            return &static_cast<const Message&>(reflection->GetMessage(envelope, field));
    }
    return nullptr;
}

// The area message type a handler's handleMessage takes.
template <typename Step> struct HandledMessage;
template <typename Handler, typename Message> struct HandledMessage<void (Handler::*)(const Message&)> {
    using type = Message;
};

// The second interface of an area that has only one.
struct NoSecondInterface {};

// One area as the core object wires it, without the worker: `interface` queues its requests on
// `queue` and the test runs them with runTasks(); `handler` sends over `link` and is handed the
// device's messages with receive(). Area fixtures derive from it, watch the signals they check
// into `log`, and may name the interface as their tests do by a reference to `interface`.
//
// The handler is built with what it asks for: the link's send path, the interface (and the
// second one, for the backup handler, whose stall timer then runs only when the test steps it),
// `refs`, and the translator or the link's clock where its constructor takes one.
template <typename Interface, typename Handler, typename SecondInterface = NoSecondInterface> struct AreaFixture {
    using Message = typename HandledMessage<decltype(&Handler::handleMessage)>::type;

    // `translator` and `model`, when given, replace the link's (empty) translator and its
    // current-preset model in what the handler and the interface are given.
    explicit AreaFixture(bool connected = true, CddAcdTranslator* translator = nullptr,
                         vlx::CurrentPresetModel* model = nullptr)
        : link(connected), refs{&link.presetLists, model ? model : &link.currentPresetModel, &link.startTime},
          handler(makeHandler(translator ? *translator : link.translator)) {}

    // Runs every queued task, as the worker would one per turn.
    void runTasks() {
        vlx::Task task;
        while (queue.tryDequeue(task))
            task();
    }

    // What the handler sent since the last call, in sending order.
    std::vector<Envelope> sent() { return link.takeSent(); }

    // The area messages sent since the last call, in their one-line text form; an envelope of
    // another area or inside a batch fails the test.
    std::vector<std::string> sentTexts() {
        std::vector<std::string> texts;
        for (const Envelope& envelope : sent()) {
            EXPECT_EQ(envelope.batchstatus(), 0);
            const Message* message = areaMessage<Message>(envelope);
            EXPECT_NE(message, nullptr) << envelope.ShortDebugString();
            texts.push_back(message ? message->ShortDebugString() : envelope.ShortDebugString());
        }
        return texts;
    }

    // Makes one request through the interface and returns the area message of the one envelope
    // its task sent. Anything sent before the task ran, any other number of envelopes, or an
    // envelope of another area or inside a batch fails the test.
    Message requestSent(const std::function<void(Interface&)>& request) {
        request(interface);
        EXPECT_TRUE(sent().empty()) << "sent before the worker ran the task";
        runTasks();
        const std::vector<Envelope> envelopes = sent();
        EXPECT_EQ(envelopes.size(), 1u);
        if (envelopes.size() != 1)
            return Message();
        EXPECT_EQ(envelopes[0].batchstatus(), 0);
        const Message* message = areaMessage<Message>(envelopes[0]);
        EXPECT_NE(message, nullptr) << envelopes[0].ShortDebugString();
        return message ? *message : Message();
    }

    // Hands the device's area message to the handler, as the router does.
    void receive(const Message& message) { handler.handleMessage(message); }
    // The same with the message in protobuf text form.
    void receive(const std::string& text) {
        Message message;
        ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &message)) << text;
        handler.handleMessage(message);
    }

    HandlerLink link;
    vlx::ModelRefs refs;
    vlx::TaskQueue queue{15};
    Interface interface = makeInterface<Interface>();
    SecondInterface secondInterface = makeInterface<SecondInterface>();
    Handler handler;
    EventLog log;

private:
    template <typename Part> Part makeInterface() {
        if constexpr (std::is_same_v<Part, NoSecondInterface>) {
            return Part{};
        } else if constexpr (std::is_constructible_v<Part, Handler*, vlx::TaskQueue*, vlx::ModelRefs*>) {
            return Part(&handler, &queue, &refs);
        } else {
            return Part(&handler, &queue);
        }
    }

    Handler makeHandler(CddAcdTranslator& translator) {
        if constexpr (!std::is_same_v<SecondInterface, NoSecondInterface>) {
            return Handler(link.comm, interface, secondInterface, refs, link.clock, Handler::Timer::Manual);
        } else if constexpr (std::is_constructible_v<Handler, vlx::ServerComm&, CddAcdTranslator&, Interface&,
                                                     vlx::ModelRefs>) {
            return Handler(link.comm, translator, interface, refs);
        } else if constexpr (std::is_constructible_v<Handler, vlx::ServerComm&, Interface&, vlx::ModelRefs,
                                                     vlx::Clock&>) {
            return Handler(link.comm, interface, refs, link.clock);
        } else if constexpr (std::is_constructible_v<Handler, vlx::ServerComm&, Interface&, vlx::ModelRefs>) {
            return Handler(link.comm, interface, refs);
        } else {
            return Handler(link.comm, interface);
        }
    }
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
