// The MIDI and factory-test interfaces and handlers without threads: each handler with its real
// interface, a task queue drained by the test and a captured send path.

#include <gtest/gtest.h>

#include <google/protobuf/text_format.h>

#include <functional>
#include <string>
#include <vector>

#include "AreaTestSupport.h"
#include "MidiMessage.pb.h"
#include "TestMessage.pb.h"
#include "source/Handlers/MidiHandler.h"
#include "source/Handlers/TestHandler.h"
#include "source/Interfaces/MidiInterface.h"
#include "source/Interfaces/TestInterface.h"
#include "source/Shared/TaskQueue.h"

namespace {

using areatest::Envelope;
using Strings = std::vector<std::string>;

// Builds a message from protobuf text format, so that a case can show its input in the same
// notation as the expected output. The check is EXPECT_TRUE because the ASSERT macros return
// without a value and can't be used in a function that returns one. After a typo the text is
// printed and the test goes on with what was parsed. Empty text is valid and gives a message with
// no member set.
template <typename Message> Message parse(const std::string& text) {
    Message message;
    EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &message)) << text;
    return message;
}

// Joins the real interface and handler. The signals connected in the constructor are written to
// the log as lines such as "dawModeClickChanged(true)". An empty log therefore speaks only for the
// signals watched here, so a new signal must be added to this list before a test can expect it or
// its absence.
struct MidiArea : areatest::AreaFixture<vlx::MidiInterface, vlx::MidiHandler> {
    MidiArea() {
        log.watch(interface.midiMessageAcknowledged, "midiMessageAcknowledged");
        log.watch(interface.dawModeClickChanged, "dawModeClickChanged");
        log.watch(interface.dawModePreRollChanged, "dawModePreRollChanged");
        log.watch(interface.dawModePunchInChanged, "dawModePunchInChanged");
        log.watch(interface.dawModeLoopChanged, "dawModeLoopChanged");
        log.watch(interface.dawModeReturnToZeroChanged, "dawModeReturnToZeroChanged");
        log.watch(interface.dawModeStopChanged, "dawModeStopChanged");
        log.watch(interface.dawModePlayChanged, "dawModePlayChanged");
        log.watch(interface.dawModeRecordChanged, "dawModeRecordChanged");
    }
};

TEST(MidiArea, EachRequestQueuesOneTaskThatSendsItsMember) {
    struct Case {
        const char* name;
        std::function<void(vlx::MidiInterface&)> call;
        const char* sent;
    };
    // Zero fields don't appear in the text form. The DAW notes show no channel because they go out
    // on channel 0, and "sendMidiNoteOn { note: 94 }" is the release with velocity 0.
    const std::vector<Case> cases = {
        {"control change", [](auto& m) { m.sendMidiCCMessage(1, 7, 100); },
         "sendMidiCC { channel: 1 cc: 7 value: 100 }"},
        // Out-of-range numbers go to the device unchanged; program 0 travels as an absent field.
        {"control change out of range", [](auto& m) { m.sendMidiCCMessage(17, 300, 128); },
         "sendMidiCC { channel: 17 cc: 300 value: 128 }"},
        {"program change off", [](auto& m) { m.sendMidiPCMessage(2, 0); }, "sendMidiPC { channel: 2 }"},
        {"note-on", [](auto& m) { m.sendMidiNoteOnMessage(3, 60, 90); },
         "sendMidiNoteOn { channel: 3 note: 60 velocity: 90 }"},
        {"click", [](auto& m) { m.sendDawNote90(); }, "sendMidiNoteOn { note: 90 velocity: 127 }"},
        {"pre-roll", [](auto& m) { m.sendDawNote91(); }, "sendMidiNoteOn { note: 91 velocity: 127 }"},
        {"punch-in", [](auto& m) { m.sendDawNote92(); }, "sendMidiNoteOn { note: 92 velocity: 127 }"},
        {"loop", [](auto& m) { m.sendDawNote93(); }, "sendMidiNoteOn { note: 93 velocity: 127 }"},
        {"return to zero pressed", [](auto& m) { m.sendDawNote94(true); }, "sendMidiNoteOn { note: 94 velocity: 127 }"},
        {"return to zero released", [](auto& m) { m.sendDawNote94(false); }, "sendMidiNoteOn { note: 94 }"},
        {"stop", [](auto& m) { m.sendDawNote95(); }, "sendMidiNoteOn { note: 95 velocity: 127 }"},
        {"play", [](auto& m) { m.sendDawNote96(); }, "sendMidiNoteOn { note: 96 velocity: 127 }"},
        {"record", [](auto& m) { m.sendDawNote97(); }, "sendMidiNoteOn { note: 97 velocity: 127 }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh area per case, so the count of one queued task and the one sent text can't
        // include leftovers from the case before.
        MidiArea area;
        c.call(area.interface);
        EXPECT_TRUE(area.sentTexts().empty()) << "sent before the worker ran the task";
        EXPECT_EQ(area.queue.size_approx(), 1u);
        area.runTasks();
        EXPECT_EQ(area.sentTexts(), Strings{c.sent});
        // Sending a DAW note doesn't change the displayed DAW state by itself; in these tests
        // those signals come from received notes.
        EXPECT_EQ(area.log.take(), Strings{});
    }
}

TEST(MidiArea, AcknowledgementsAndDawNotesRaiseTheirSignals) {
    // Velocity 127 means true and the other tested values, 126, 100 and absent, mean false. Notes
    // 89 and 98 sit just outside the handled range 90 to 97, and 4294967295 would turn into -1 if
    // it were narrowed to a signed int. A note on channel 1 is ignored, and an acknowledgement
    // needs status 1 exactly.
    const std::vector<std::pair<std::string, Strings>> cases = {
        {"midiMessageResponse { status: 1 }", {"midiMessageAcknowledged()"}},
        {"midiMessageResponse { }", {}},
        {"midiMessageResponse { status: 2 }", {}},
        {"midiNoteOnReceived { note: 90 velocity: 127 }", {"dawModeClickChanged(true)"}},
        {"midiNoteOnReceived { note: 91 velocity: 127 }", {"dawModePreRollChanged(true)"}},
        {"midiNoteOnReceived { note: 92 }", {"dawModePunchInChanged(false)"}},
        {"midiNoteOnReceived { note: 93 velocity: 100 }", {"dawModeLoopChanged(false)"}},
        {"midiNoteOnReceived { note: 94 velocity: 127 }", {"dawModeReturnToZeroChanged(true)"}},
        {"midiNoteOnReceived { note: 95 velocity: 127 }", {"dawModeStopChanged(true)"}},
        {"midiNoteOnReceived { note: 96 velocity: 127 }", {"dawModePlayChanged(true)"}},
        {"midiNoteOnReceived { note: 97 velocity: 126 }", {"dawModeRecordChanged(false)"}},
        {"midiNoteOnReceived { channel: 1 note: 96 velocity: 127 }", {}},
        {"midiNoteOnReceived { note: 89 velocity: 127 }", {}},
        {"midiNoteOnReceived { note: 98 velocity: 127 }", {}},
        {"midiNoteOnReceived { note: 4294967295 velocity: 127 }", {}},
        // Members only this client sends, and an empty message: dropped.
        {"sendMidiCC { channel: 1 cc: 2 value: 3 }", {}},
        {"", {}},
    };
    for (const auto& [text, raised] : cases) {
        SCOPED_TRACE(text);
        MidiArea area;
        // The handler is called directly, so the signal is raised before this call returns and no
        // task has to be run.
        area.handler.handleMessage(parse<MidiMessage>(text));
        EXPECT_EQ(area.log.take(), raised);
        EXPECT_TRUE(area.sentTexts().empty());
    }
}

struct TestArea : areatest::AreaFixture<vlx::TestInterface, vlx::TestHandler> {
    TestArea() { log.watch(interface.loopbackReceived, "loopbackReceived"); }
};

TEST(TestArea, LoopbackTextGoesOutAndItsEchoComesBack) {
    TestArea area;
    {
        // The text is changed and then destroyed before the task runs. A task that kept a
        // reference instead of its own copy would send the wrong text or read a dead string.
        std::string text = "ping";
        area.interface.loopback(text);
        text.assign("changed after the call");
    }
    vlx::Task task;
    // Stops the test if nothing was queued, as there would be no task to run below.
    ASSERT_TRUE(area.queue.tryDequeue(task));
    task();
    const std::vector<Envelope> sent = area.link.takeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].testmessage().ShortDebugString(), "loopbackTest { data: \"ping\" }");

    // The presence of the member decides, not its content: an empty loopbackTest still raises the
    // signal with "", while a message without a member raises nothing. Three messages therefore
    // give two lines.
    area.handler.handleMessage(parse<TestMessage>("loopbackTest { data: \"ping\" }"));
    area.handler.handleMessage(parse<TestMessage>("loopbackTest { }"));
    area.handler.handleMessage(parse<TestMessage>(""));
    EXPECT_EQ(area.log.take(), (Strings{"loopbackReceived(\"ping\")", "loopbackReceived(\"\")"}));
}

} // namespace
