// The settings and MIDI areas end to end through a core object over the in-memory transport:
// first driven turn by turn with the device's end in the test's hands, then with real threads
// against the scripted peer of the connection manager.

#include <gtest/gtest.h>

#include <google/protobuf/text_format.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AreaTestSupport.h"
#include "ScriptedPeer.h"
#include "source/Core/BrevikStomp.h"
#include "source/Core/ConnectionManager.h"

namespace {

using areatest::Envelope;
using Strings = std::vector<std::string>;

// A text that does not parse only fails the test; the envelope is returned all the same, so the
// caller goes on with whatever was read. The batch status stays 0 for a message that stands alone,
// while the batch test passes 1 for the first envelope, 2 for one in between and 3 for the last.
Envelope settingsEnvelope(const std::string& text, std::int32_t batchStatus = 0) {
    Envelope envelope;
    EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, envelope.mutable_settingsmessage())) << text;
    envelope.set_batchstatus(batchStatus);
    return envelope;
}

Strings settingsTexts(const std::vector<Envelope>& envelopes) {
    Strings texts;
    for (const Envelope& envelope : envelopes) {
        if (envelope.has_settingsmessage())
            texts.push_back(envelope.settingsmessage().ShortDebugString());
    }
    return texts;
}

TEST(SettingsOverCore, NothingLeavesBeforeTheHandshake) {
    areatest::PipeCore link;
    areatest::EventLog log;
    log.watch(link.core->settingsInterface.micInputGainChanged, "micInputGainChanged");
    link.core->settingsInterface.requestUserPreferences();
    link.core->settingsInterface.setMicInputGain(2);
    // The setters only queue work, so the turns are needed for the gain signal; without connect()
    // they must still produce no settings message.
    link.turns(4);
    EXPECT_EQ(settingsTexts(link.takeSent()), Strings{});
    // The own change is still reported; it stays pending.
    EXPECT_EQ(log.take(), Strings{"micInputGainChanged(2)"});
}

TEST(SettingsOverCore, OwnGainRoundTripAndRoutedReports) {
    areatest::PipeCore link;
    link.connect();
    vlx::SettingsInterface& settings = link.core->settingsInterface;
    areatest::EventLog log;
    log.watch(settings.micInputGainChanged, "micInputGainChanged");
    log.watch(settings.retainGlobalEqChanged, "retainGlobalEqChanged");
    log.watch(settings.looperPositionChanged, "looperPositionChanged");
    log.watch(settings.setMicInputGainFailed, "setMicInputGainFailed");

    settings.setMicInputGain(5);
    EXPECT_EQ(log.take(), Strings{}) << "nothing happens before the worker runs the task";
    link.turns();
    EXPECT_EQ(log.take(), Strings{"micInputGainChanged(5)"});
    EXPECT_EQ(settingsTexts(link.takeSent()), Strings{"micInputGain { value: 5 originatorId: 1 }"});

    // The setter left one pending echo, so this first report is swallowed and the equal second one
    // is raised. Error 24 then raises the gain's failure signal, which gives the two entries
    // expected below, in that order.
    link.deliver(settingsEnvelope("micInputGain { value: 5 originatorId: 1 }"));
    link.deliver(settingsEnvelope("micInputGain { value: 5 originatorId: 1 }"));
    link.deliver(settingsEnvelope("settingsError { error: 24 }"));
    link.turns();
    EXPECT_EQ(log.take(), (Strings{"micInputGainChanged(5)", "setMicInputGainFailed()"}));

    // A batch is handled only when its last envelope arrives, then in arrival order.
    link.deliver(settingsEnvelope("retainGlobalEq { value: true }", 1));
    link.deliver(settingsEnvelope("looperPosition { value: 3 }", 2));
    // Three turns with the batch still open show that the missing last envelope holds the signals
    // back, not a worker that has yet to run.
    link.turns(3);
    EXPECT_EQ(log.take(), Strings{});
    // The empty member reads as false. Both reports of the same setting are raised, true first and
    // false last, so a batch is not reduced to its final values.
    link.deliver(settingsEnvelope("retainGlobalEq { }", 3));
    link.turns();
    EXPECT_EQ(log.take(),
              (Strings{"retainGlobalEqChanged(true)", "looperPositionChanged(3)", "retainGlobalEqChanged(false)"}));
}

TEST(MidiOverCore, DawNoteOutAndStateBack) {
    areatest::PipeCore link;
    link.connect();
    areatest::EventLog log;
    log.watch(link.core->midiInterface.dawModePlayChanged, "dawModePlayChanged");

    link.core->midiInterface.sendDawNote96();
    link.turns();
    const std::vector<Envelope> sent = link.takeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].midimessage().ShortDebugString(), "sendMidiNoteOn { note: 96 velocity: 127 }");

    Envelope state;
    // Note 96 at velocity 127 is what the play state is read from. The log was watching before the
    // send, so the single entry also proves that sending the note raised nothing by itself.
    state.mutable_midimessage()->mutable_midinoteonreceived()->set_note(96);
    state.mutable_midimessage()->mutable_midinoteonreceived()->set_velocity(127);
    link.deliver(state);
    link.turns();
    EXPECT_EQ(log.take(), Strings{"dawModePlayChanged(true)"});
}

// The same road with real threads: the connection manager's connect thread, the SDK worker and
// the scripted peer on the simulated-device thread. What the slots record is guarded by the
// script's mutex, under which the test waits.
TEST(SettingsOverCore, GroupRequestAnsweredByTheScriptedPeer) {
    FakeHidApi hid;
    FakeClock clock;
    auto script = std::make_shared<PeerScript>();
    vlx::BrevikStomp* core = nullptr;
    Strings raised;
    std::vector<vlx::ScopedConnection> connections;
    vlx::ConnectionManager manager(hid, {}, ScriptedPeer::factory(script), clock);
    vlx::ScopedConnection established = manager.deviceConnectionEstablished.connect([&](vlx::BrevikStomp* stomp) {
        std::lock_guard<std::mutex> lock(script->mutex);
        core = stomp;
        // The slot is attached before the outer lock is released, so once the test sees a core, no
        // later LED report can be missed. It takes the same non-recursive mutex and must therefore
        // not run inside the outer slot.
        connections.emplace_back(stomp->settingsInterface.tapLedChanged.connect([&](vlx::GlobalSettings::TapLed led) {
            std::lock_guard<std::mutex> inner(script->mutex);
            raised.push_back("tapLedChanged(" + areatest::toText(led) + ")");
            script->changed.notify_all();
        }));
        script->changed.notify_all();
    });

    manager.connect({vlx::kTransportSimulated, 0, "", ""});
    ASSERT_TRUE(script->waitFor([&] { return core != nullptr; }));
    core->settingsInterface.requestFootswitchSettings();
    ASSERT_TRUE(script->waitFor([&] {
        // The whole list is searched, since other envelopes may have arrived ahead of the request.
        // The answer is injected only after the request was seen, which fixes the order across the
        // threads.
        for (const Envelope& envelope : script->receivedByPeer[0]) {
            if (envelope.has_settingsmessage() && envelope.settingsmessage().has_footswitchsettingsrequest()) {
                return true;
            }
        }
        return false;
    }));
    script->inject(settingsEnvelope("footswitchSettingsResponse { tapLed { value: 1 } }"));
    ASSERT_TRUE(script->waitFor([&] { return !raised.empty(); }));
    // This lock is declared last and so released first, before the connection and the manager are
    // torn down.
    std::lock_guard<std::mutex> lock(script->mutex);
    EXPECT_EQ(raised, Strings{"tapLedChanged(1)"});
}

} // namespace
