// The tuner area: TunerInterface requests through the task queue into TunerHandler and out as
// envelopes, and the device's tuner reports into signals. Without threads, except the last test,
// which runs the connection manager's worker against the scripted peer on its own thread.

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "AreaTestSupport.h"
#include "ScriptedPeer.h"
#include "TunerMessage.pb.h"
#include "VelmarMessageBVS.pb.h"
#include "source/Handlers/TunerHandler.h"
#include "source/Interfaces/TunerInterface.h"

namespace {

using areatest::Envelope;

// Constructing the fixture subscribes the log to six signals, so each raised signal becomes one
// text line that starts with the name given here and can be fetched with log.take(). A signal that
// isn't watched here never reaches the log, and the checks for an empty log can't notice it.
struct TunerArea : areatest::AreaFixture<vlx::TunerInterface, vlx::TunerHandler> {
    TunerArea() {
        log.watch(interface.tunerActiveChanged, "tunerActiveChanged");
        log.watch(interface.tunerNoteStatusUpdated, "tunerNoteStatusUpdated");
        log.watch(interface.tunerInputsChanged, "tunerInputsChanged");
        log.watch(interface.tunerMutedChanged, "tunerMutedChanged");
        log.watch(interface.tunerReferenceFrequencySet, "tunerReferenceFrequencySet");
        log.watch(interface.updateTunerDisplay, "updateTunerDisplay");
    }
};

// Each row makes one interface call and checks three things: which member of the message was set,
// its exact text, and that no watched signal was raised before the device answered.
TEST(TunerArea, EveryRequestSendsOneEnvelopeAndRaisesNothingByItself) {
    struct Case {
        const char* name;
        std::function<void(vlx::TunerInterface&)> call;
        // The field number of the expected member, compared with type_case(), which protobuf
        // numbers the same way.
        int member;
        std::string body;
    };
    // In the deactivate row the false flag is a default value and isn't printed, yet the
    // submessage itself is still set, so the member stays 1 and the body is empty. In the last row
    // -1 wraps to 2^32 - 1 = 4294967295 when it becomes an unsigned field.
    const std::vector<Case> cases = {
        {"activate", [](auto& t) { t.setTunerIsActive(true); }, 1, "activateTuner { isActive: true }"},
        {"deactivate", [](auto& t) { t.setTunerIsActive(false); }, 1, "activateTuner { }"},
        {"mute", [](auto& t) { t.setTunerIsMuted(true); }, 5, "setTunerIsMuted { isMuted: true }"},
        {"line input", [](auto& t) { t.setTunerLineInputEnabled(true); }, 7,
         "setTunerLineInputEnabled { enabled: true }"},
        {"mic input", [](auto& t) { t.setTunerMicInputEnabled(true); }, 8, "setTunerMicInputEnabled { enabled: true }"},
        {"reference 440", [](auto& t) { t.setTunerReferenceFrequency(440); }, 10,
         "setTunerReferenceFrequency { referenceFrequency: 440 }"},
        {"reference -1, unchecked, as its bit pattern", [](auto& t) { t.setTunerReferenceFrequency(-1); }, 10,
         "setTunerReferenceFrequency { referenceFrequency: 4294967295 }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new area for each row keeps log lines and queued work of one row out of the next.
        TunerArea area;
        const TunerMessage sent = area.requestSent(c.call);
        EXPECT_EQ(static_cast<int>(sent.type_case()), c.member);
        EXPECT_EQ(sent.ShortDebugString(), c.body);
        EXPECT_TRUE(area.log.take().empty());
    }
}

TEST(TunerArea, DeviceReportsRaiseTheirSignals) {
    struct Case {
        const char* name;
        std::function<void(TunerMessage&)> fill;
        // The complete list of log lines in order; an empty list means the message must pass
        // silently.
        std::vector<std::string> expected;
    };
    // Fields a row leaves unset arrive as defaults: the note row without cents expects 0, and the
    // inputs row sets only the microphone, so the line input comes first as false. Note number
    // 4294967295 is expected to come out as -1.
    const std::vector<Case> cases = {
        {"activated",
         [](TunerMessage& m) { m.mutable_tuneractivated()->set_isactive(true); },
         {"tunerActiveChanged(true)"}},
        {"note",
         [](TunerMessage& m) {
             // The first mutable call selects the member and the second returns the same
             // submessage, so both values end up in one report.
             m.mutable_tunernotestatus()->set_midinotenumber(69);
             m.mutable_tunernotestatus()->set_midicents(-3.5f);
         },
         {"tunerNoteStatusUpdated(69, -3.5)"}},
        {"no note identified",
         [](TunerMessage& m) { m.mutable_tunernotestatus()->set_midinotenumber(4294967295u); },
         {"tunerNoteStatusUpdated(-1, 0)"}},
        {"muted",
         [](TunerMessage& m) { m.mutable_tunerismutedchanged()->set_ismuted(true); },
         {"tunerMutedChanged(true)"}},
        {"inputs, line first",
         [](TunerMessage& m) { m.mutable_tunerinputschanged()->set_micinputenabled(true); },
         {"tunerInputsChanged(false, true)"}},
        {"reference",
         [](TunerMessage& m) { m.mutable_tunerreferencefrequencyset()->set_referencefrequency(432); },
         {"tunerReferenceFrequencySet(432)"}},
        {"display",
         [](TunerMessage& m) { m.mutable_updatetunerdisplay()->set_isactive(true); },
         {"updateTunerDisplay(true)"}},
        {"a request from the device", [](TunerMessage& m) { m.mutable_activatetuner()->set_isactive(true); }, {}},
        {"the note request", [](TunerMessage& m) { m.mutable_requesttunernotestatus()->set_placeholder(true); }, {}},
        {"no member", [](TunerMessage&) {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TunerArea area;
        TunerMessage message;
        c.fill(message);
        // The handler is called directly on the test thread, so the log can be read right after it
        // without waiting.
        area.handler.handleMessage(message);
        EXPECT_EQ(area.log.take(), c.expected);
    }
}

// The four areas end to end with real threads: the connection manager's worker against the
// scripted peer. Slots run on the worker thread, so the test waits on a condition variable.
TEST(TunerArea, AreasAnswerOverTheConnectionManagerAndTheScriptedPeer) {
    FakeHidApi hid;
    FakeClock clock;
    auto script = std::make_shared<PeerScript>();
    std::mutex mutex;
    std::condition_variable changed;
    // Written by the slot under the mutex and first read under it by the wait below. The pointer
    // is not owned here.
    vlx::BrevikStomp* core = nullptr;
    std::vector<std::string> events;
    std::vector<vlx::ScopedConnection> connections;
    // Takes the mutex itself, so it must not be called by code that already holds it: std::mutex
    // is not recursive.
    const auto record = [&](std::string line) {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(std::move(line));
        changed.notify_all();
    };
    // Declared last and reset at the end: every thread that raises signals is joined before the
    // slots' state goes away.
    auto manager =
        std::make_unique<vlx::ConnectionManager>(hid, vlx::HidDeviceIds{}, ScriptedPeer::factory(script), clock);
    connections.emplace_back(manager->deviceConnectionEstablished.connect([&](vlx::BrevikStomp* established) {
        std::lock_guard<std::mutex> lock(mutex);
        connections.emplace_back(established->tunerInterface.tunerActiveChanged.connect(
            [&](bool active) { record("tunerActiveChanged(" + areatest::toText(active) + ")"); }));
        connections.emplace_back(established->mixerInterface.masterVolumeLevelChanged.connect(
            [&](float level) { record("masterVolumeLevelChanged(" + areatest::toText(level) + ")"); }));
        connections.emplace_back(
            established->wifiInterface.forgetNetworkFailed.connect([&] { record("forgetNetworkFailed()"); }));
        connections.emplace_back(
            established->looperInterface.bvsLooperPositionChanged.connect([&](vlx::BVSLooperPosition position) {
                record("bvsLooperPositionChanged(" + areatest::toText(position) + ")");
            }));
        // Set only after the four subscriptions exist. Once the test sees a non-null core, no
        // answer to its requests can arrive unobserved.
        core = established;
        changed.notify_all();
    }));
    // The predicate runs with the mutex held, so callers read core and events in it without
    // locking. It is checked before sleeping, so an earlier notification is not lost, and the
    // result is false if it still fails after 20 seconds.
    const auto waitFor = [&](auto ready) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), ready);
    };

    manager->connect(vlx::DeviceInfo{vlx::kTransportSimulated, 0, "", ""});
    // Has to be an ASSERT, because the lines below dereference core.
    ASSERT_TRUE(waitFor([&] { return core != nullptr; }));

    core->tunerInterface.setTunerIsActive(true);
    core->mixerInterface.setMasterVolume(0.5f);
    core->wifiInterface.forgetNetwork("Studio", static_cast<vlx::WifiSecurity>(3));
    core->looperInterface.setPosition(vlx::BVSLooperPosition::MicLinePost);
    // This waits on the peer's side, for what has arrived there, not on the local condition
    // variable.
    ASSERT_TRUE(script->waitFor([&] {
        int areas = 0;
        // Until the list has a first entry, index 0 would be out of range.
        if (script->receivedByPeer.empty())
            return false;
        for (const Envelope& envelope : script->receivedByPeer[0]) {
            // The || chain is evaluated before +=, so an envelope adds 1 if it belongs to one of
            // the four areas and 0 otherwise. Other traffic is not counted, and the four requests
            // above bring the sum to 4.
            areas += envelope.has_tunermessage() || envelope.has_mixermessage() || envelope.has_wifimessage() ||
                     envelope.has_loopermessage();
        }
        return areas == 4;
    }));
    std::vector<std::string> requests;
    // Keeps arrival order while dropping other envelopes, so the comparison below also proves that
    // the requests were sent in call order.
    for (const Envelope& envelope : script->received(0)) {
        if (envelope.has_tunermessage())
            requests.push_back(envelope.tunermessage().ShortDebugString());
        if (envelope.has_mixermessage())
            requests.push_back(envelope.mixermessage().ShortDebugString());
        if (envelope.has_wifimessage())
            requests.push_back(envelope.wifimessage().ShortDebugString());
        if (envelope.has_loopermessage())
            requests.push_back(envelope.loopermessage().ShortDebugString());
    }
    EXPECT_EQ(requests,
              (std::vector<std::string>{"activateTuner { isActive: true }", "SetMasterLevel { masterLevel: 0.5 }",
                                        "wifiForgetNetwork { ssid: \"Studio\" security: 3 }",
                                        "setLooperPosition { positionEnum: 3 }"}));

    Envelope activated;
    activated.mutable_tunermessage()->mutable_tuneractivated()->set_isactive(true);
    Envelope level;
    level.mutable_mixermessage()->mutable_masterlevelinfochanged()->set_masterlevel(0.5f);
    Envelope refused;
    // The signal expected for this error carries no argument, so the code 6 doesn't appear in the
    // event text.
    refused.mutable_wifimessage()->mutable_wifierror()->set_error(6);
    Envelope position;
    position.mutable_loopermessage()->mutable_looperpositionchanged()->set_position(3);
    for (const Envelope* envelope : {&activated, &level, &refused, &position})
        script->inject(*envelope);
    // Waits for exactly four events, one for each injected envelope; the list compared next also
    // fixes their order.
    ASSERT_TRUE(waitFor([&] { return events.size() == 4; }));
    {
        // The worker is still running and could append, so events is read under the lock.
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(events, (std::vector<std::string>{"tunerActiveChanged(true)", "masterVolumeLevelChanged(0.5)",
                                                    "forgetNetworkFailed()", "bvsLooperPositionChanged(3)"}));
    }
    EXPECT_TRUE(manager->disconnect());
    manager.reset();
}

} // namespace
