// Switching a footswitch of the current preset on screen: what reaches the blocks, the MIDI and
// amp-control services and the looper, and how switch links turn the other footswitches off.
// Against a signal chain of real node models over fake services.

#include "FootswitchTestSupport.h"

#include "ParameterTestSupport.h"
#include "SignalChainFakes.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "Device/ScenesManager.h"
#include "FakeLooperReports.h"
#include "FakeSettingsServices.h"
#include "FootswitchFunctions/FixedFootswitchFunctions.h"
#include "FootswitchFunctions/FootswitchFunctionsList.h"
#include "FootswitchFunctions/PresetFootswitchAssignments.h"
#include "Footswitches/PresetFootswitchAssignmentsExecutor.h"
#include "Looper/LooperManager.h"
#include "Parameters/DiscreteParameters.h"
#include "Parameters/ParametersModel.h"
#include "SignalChain/SignalChainUiModel.h"

using Requests = std::vector<std::string>;

namespace {

// Splits what reaches the chain in two: knob values sent untranslated land in wireValues with
// their number, while the inherited changes record requests for lists and switches by node and
// parameter only.
class RecordingChainManager : public FakeSignalChainManager {
public:
    using FakeSignalChainManager::changeParameterWire;
    std::vector<std::string> wireValues; // "<node> <parameter> <value>"

    void changeParameterWire(const std::string&, const vlx::NodeId& node, const vlx::ParameterId& parameter,
                             float value) override {
        // QString::number writes at most six significant digits, so the float 0.2 is recorded as
        // "0.2" and can be compared as text.
        wireValues.push_back(node + " " + parameter + " " + QString::number(value).toStdString());
    }
};

// Keeps the looper commands in the order they arrive, so a test can compare the whole sequence,
// repeats included.
class RecordingLooper : public FakeLooperReports {
public:
    Requests commands;
    void recDub() override { commands.push_back("recDub"); }
    void playStop() override { commands.push_back("playStop"); }
    void oneShot() override { commands.push_back("oneShot"); }
    void undo() override { commands.push_back("undo"); }
    void halfSpeedToggle() override { commands.push_back("halfSpeed"); }
    void fwdRwdToggle() override { commands.push_back("reverse"); }
};

// The off text has index 0 and the on text index 1, and the control starts out showing the off
// text.
vlx::TwoPositionSwitchControlData twoPositions(const std::string& off, const std::string& on) {
    vlx::TwoPositionSwitchControlData control;
    control.displayListItems = listItems({off, on});
    control.displayData = vlx::TwoPositionSwitchDisplayData{{off, off}, false};
    return control;
}

// Adds a bypass that starts at "Off" to the plain node, so tests can read whether a footswitch
// toggled the block.
vlx::NodeData block(const std::string& velmarId) {
    vlx::NodeData node = nodeData(velmarId);
    node.parameters.push_back({"bypass", twoPositions("Off", "On")});
    return node;
}

// The members are built in the order declared, and the later ones take pointers to the earlier
// ones. The executor comes last, so it is destroyed before the chain, the managers and the
// translator it was given.
struct ExecutorFixture {
    ChainAssets assets;
    FakeNodeInfoProvider profile = chainProfile();
    RecordingChainManager chainManager;
    FakeExpPedalAssignments pedals;
    FakeFootswitchAssignments footswitches;
    FakeSettingsServices settings;
    FakeOutputAssign outputs;
    FakeScenes scenes;
    FakeTranslation translation;
    Translator translator{&translation};
    // The same settings fake fills three of the service parameters, so its call list gathers the
    // calls made through any of them.
    SignalChainUiModel chain{&assets.provider, &chainManager, &profile, &pedals,  &footswitches, &settings,
                             &settings,        &settings,     &outputs, &scenes, nullptr,       &translator};
    ScenesManager scenesManager{&scenes};
    RecordingLooper looperService;
    LooperManager looper{&looperService};
    PresetFootswitchAssignmentsExecutor executor;

    // Group 1 holds a fuzz (bypass, a knob, a two-position switch, a list), a compressor and a
    // block this application does not know; the executor drives footswitch 0.
    ExecutorFixture() {
        vlx::NodeData fuzz = block("ACD_Fuzz");
        fuzz.parameters.push_back({"drive", knobDescription(0.0f, 10.0f, 0.1f)});
        fuzz.parameters.push_back({"mode", twoPositions("Vintage", "Modern")});
        fuzz.parameters.push_back({"type", multiDescription({"Silicon", "Germanium", "Hybrid"})});
        // The shown texts match the wire texts here, index by index, so the assigned values 0, 1
        // and 2 can be looked up as texts in the parameters.
        translation.entries["mode"] = {"Vintage", "Modern"};
        translation.entries["type"] = {"Silicon", "Germanium", "Hybrid"};
        vlx::SignalChain signalChain;
        signalChain.guitarGroups = {{fuzz, block("ACD_UA1176"), block("RUVO_Unknown")}};
        // Loads the blocks into the model before the executor is given the chain, so every test
        // starts with nodes in place.
        chain.onCurrentSignalChainChanged(signalChain, false);

        executor.setAssignments(chain.assignments()->list(0));
        executor.setSignalChain(&chain);
        executor.setTranslator(&translator);
        executor.setScenesManager(&scenesManager);
        executor.setLooperManager(&looper);
    }

    // Takes pairs of a footswitch address and its functions; the index in the inner list becomes
    // the place. {0, {a, b}} puts a at 0.0 and b at 0.1. All of it is reported in one go, as a
    // device would report a whole preset.
    void assign(const std::vector<std::pair<unsigned, std::vector<vlx::FootswitchFunction>>>& byAddress) {
        vlx::FootswitchAssignments all;
        for (const auto& [address, records] : byAddress) {
            for (unsigned place = 0; place < records.size(); ++place) {
                all.setFunction(vlx::FootswitchAddress{static_cast<int>(address)}, place, records[place]);
            }
        }
        footswitches.reportAll(all);
    }

    // Follows the pointers unchecked, so it is only for blocks of the fixture's chain that have a
    // node model. The block name comes first in a NodeId and the group second, the reverse of the
    // records made in onOff.
    BypassParameter* bypass(const char* velmarId) {
        return chain.nodeModelForId(NodeId(velmarId, "G1"))->parametersModel()->bypass();
    }
    // The place is not checked against the size of the list, so the test has to have assigned it
    // first.
    AbstractFootswitchFunction* function(unsigned address, std::size_t place) {
        return chain.assignments()->list(address)->functions()[place];
    }
};

// The nodes keep the order given, which matters because the executor walks them in turn. Link
// group 0, the default, links nothing: two footswitches that both have it do not turn each other
// off.
vlx::FtswOnOffFunction onOff(std::vector<std::string> nodes, int link = 0, bool active = true) {
    vlx::FtswOnOffFunction r;
    for (const std::string& node : nodes) {
        r.nodes.push_back({"G1", node});
    }
    r.linkGroup = vlx::LinkGroup{link};
    r.isActive = active;
    return r;
}

// a is the value sent when the footswitch goes on and b the one sent when it goes off.
vlx::FtswMidiFunction cc(std::uint32_t channel, std::uint32_t number, std::uint32_t a, std::uint32_t b, int link = 0) {
    vlx::FtswMidiFunction r;
    r.channel = channel;
    r.cc = number;
    r.valueA = a;
    r.valueB = b;
    r.linkGroup = vlx::LinkGroup{link};
    return r;
}

// Always addresses the fuzz in group 1. Knobs take their values as floats, switches and lists as
// the integer index of an entry; a belongs to the on state and b to the off state.
vlx::FtswParameterChangeFunction paramChange(const std::string& parameter, vlx::FtswParameterValue a,
                                             vlx::FtswParameterValue b) {
    vlx::FtswParameterChangeFunction r;
    r.groupId = "G1";
    r.nodeId = "ACD_Fuzz";
    r.parameterId = parameter;
    r.valueA = std::move(a);
    r.valueB = std::move(b);
    return r;
}

} // namespace

TEST(PresetFootswitchAssignmentsExecutor, InputsNotifyOnlyWhenTheyChange) {
    ExecutorFixture f;
    QSignalSpy chainChanged(&f.executor, &PresetFootswitchAssignmentsExecutor::signalChainChanged);
    // The fixture has already set this chain, so setting it again is no change and gives no
    // signal.
    f.executor.setSignalChain(&f.chain);
    EXPECT_EQ(chainChanged.count(), 0);
    f.executor.setSignalChain(nullptr);
    EXPECT_EQ(chainChanged.count(), 1);

    // A destroyed input reads as none, and setting none then is no change.
    QSignalSpy looperChanged(&f.executor, &PresetFootswitchAssignmentsExecutor::looperManagerChanged);
    {
        // The scope ends the manager's life while the executor still refers to it.
        LooperManager transient{&f.looperService};
        f.executor.setLooperManager(&transient);
    }
    EXPECT_EQ(f.executor.looperManager(), nullptr);
    f.executor.setLooperManager(nullptr);
    // The one signal comes from setting the transient manager; neither its destruction nor the
    // null set afterwards adds another.
    EXPECT_EQ(looperChanged.count(), 1);

    // Without a signal chain nothing is carried out.
    f.assign({{0, {onOff({"ACD_Fuzz"}), cc(1, 7, 127, 0)}}});
    f.executor.onFootswitchStateChanged(true);
    EXPECT_FALSE(f.bypass("ACD_Fuzz")->toggled());
    EXPECT_EQ(f.footswitches.take(), Requests{});
}

TEST(PresetFootswitchAssignmentsExecutor, SwitchLinksCountSharedNodesAndTurnTheOthersOff) {
    struct Case {
        const char* name;
        std::vector<vlx::FootswitchFunction> own;
        std::vector<vlx::FootswitchFunction> other; // footswitch 1
        bool fuzzToggled;
        bool compressorToggled;
        std::size_t bypassRequests;
        Requests requests; // to the device, in order
    };
    // A node is toggled when an odd number of the functions taking part name it. In the first case
    // the fuzz is named twice and stays as it is; in the second the fuzz and the compressor are
    // named once each, so both toggle with one request apiece. An inactive function on the other
    // footswitch does not take part.
    const std::vector<Case> cases{
        // Both footswitches switch the fuzz: leaving it alone is the same as switching it twice.
        // The other footswitch's MIDI function sends nothing; both its functions go inactive.
        {"shared node in one link",
         {onOff({"ACD_Fuzz"}, 1)},
         {onOff({"ACD_Fuzz"}, 1), cc(2, 9, 100, 5, 1)},
         false,
         false,
         0,
         {"set 1.0 on-off", "set 1.1 midi"}},
        {"the other footswitch's own node is switched back",
         {onOff({"ACD_Fuzz"}, 1)},
         {onOff({"ACD_UA1176"}, 1)},
         true,
         true,
         2,
         {"set 1.0 on-off"}},
        {"no link", {onOff({"ACD_Fuzz"})}, {onOff({"ACD_Fuzz"})}, true, false, 1, {}},
        {"another link", {onOff({"ACD_Fuzz"}, 1)}, {onOff({"ACD_Fuzz"}, 2)}, true, false, 1, {}},
        {"linked but inactive", {onOff({"ACD_Fuzz"}, 1)}, {onOff({"ACD_Fuzz"}, 1, false)}, true, false, 1, {}},
        // The walk ends at a block this application does not know.
        {"unknown block ends the walk", {onOff({"RUVO_Unknown", "ACD_Fuzz"})}, {}, false, false, 0, {}},
        {"block missing from the chain is passed over", {onOff({"ACD_Gone", "ACD_Fuzz"})}, {}, true, false, 1, {}},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, since toggled blocks and recorded requests would carry over
        // into the next one.
        ExecutorFixture f;
        // Cases with an empty second list leave footswitch 1 without functions.
        f.assign({{0, c.own}, {1, c.other}});
        f.executor.onFootswitchStateChanged(true);
        EXPECT_EQ(f.bypass("ACD_Fuzz")->toggled(), c.fuzzToggled) << c.name;
        EXPECT_EQ(f.bypass("ACD_UA1176")->toggled(), c.compressorToggled) << c.name;
        EXPECT_EQ(f.chainManager.changes.size(), c.bypassRequests) << c.name;
        // Only the linked footswitch is written back to the device, one "set" for each function
        // that went inactive, in order of place.
        EXPECT_EQ(f.footswitches.take(), c.requests) << c.name;
        EXPECT_TRUE(f.function(0, 0)->active()) << c.name << ": its own functions keep their state";
    }
}

TEST(PresetFootswitchAssignmentsExecutor, LinkedFootswitchesGoToTheirInactiveValues) {
    ExecutorFixture f;
    vlx::FtswParameterChangeFunction change = paramChange("drive", 0.8f, 0.2f);
    // Only this function shares link group 3 with footswitch 0. The amp control beside it is given
    // no link, yet it goes off too: one linked function turns off its whole footswitch.
    change.linkGroup = vlx::LinkGroup{3};
    f.assign({{0, {cc(1, 7, 127, 0, 3)}}, {4, {change, vlx::FtswAmpControl1Function{}}}});
    f.executor.onFootswitchStateChanged(true);
    // The linked footswitch takes its second value, 0.2, although the pressed one went on.
    EXPECT_EQ(f.chainManager.wireValues, Requests{"ACD_Fuzz drive 0.2"});
    EXPECT_EQ(f.settings.takeCalls(), Requests{"setAmpControl1 false"});
    // The order counts: the linked footswitch is turned off first, and the pressed one sends its
    // own message last.
    EXPECT_EQ(f.footswitches.take(), (Requests{"set 4.0 param", "set 4.1 ampcontrol1", "cc 1 7 127"}));
    EXPECT_FALSE(f.function(4, 0)->active());
    EXPECT_FALSE(f.function(4, 1)->active());
}

TEST(PresetFootswitchAssignmentsExecutor, MidiMessagesFollowTheState) {
    vlx::FtswMidiPCFunction pc;
    pc.channel = 3;
    pc.pc = 5;
    struct Case {
        vlx::FootswitchFunction record;
        bool state;
        const char* sent;
    };
    // A control change sends its first value for on and its second for off, so 20 and 90 with the
    // state off give 90. A program change sends its number for on and 0 for off. Channels are
    // passed on as they stand, from 2 to 16.
    const std::vector<Case> cases{
        {cc(2, 11, 127, 0), true, "cc 2 11 127"},
        {cc(2, 11, 127, 0), false, "cc 2 11 0"},
        {cc(16, 64, 20, 90), false, "cc 16 64 90"},
        {pc, true, "pc 3 5"},
        {pc, false, "pc 3 0"},
    };
    for (const Case& c : cases) {
        ExecutorFixture f;
        f.assign({{0, {c.record}}});
        f.executor.onFootswitchStateChanged(c.state);
        EXPECT_EQ(f.footswitches.take(), Requests{c.sent}) << c.sent;
    }
}

TEST(PresetFootswitchAssignmentsExecutor, LooperFunctionsSendTheirCommandOnEveryChange) {
    using T = vlx::LooperFunctionType;
    // Each list covers two state changes, on and then off. A command goes out for both, so the
    // state itself does not matter; Single is the one type that sends nothing.
    const std::vector<std::pair<T, Requests>> cases{
        {T::Single, {}},
        {T::PlayStop, {"playStop", "playStop"}},
        {T::RecDub, {"recDub", "recDub"}},
        {T::OneShot, {"oneShot", "oneShot"}},
        {T::Undo, {"undo", "undo"}},
        {T::HalfSpeed, {"halfSpeed", "halfSpeed"}},
        {T::Reverse, {"reverse", "reverse"}},
    };
    for (const auto& [type, commands] : cases) {
        ExecutorFixture f;
        vlx::FtswLooperFunction looper;
        looper.looperType = type;
        f.assign({{0, {looper}}});
        f.executor.onFootswitchStateChanged(true);
        f.executor.onFootswitchStateChanged(false);
        EXPECT_EQ(f.looperService.commands, commands) << static_cast<int>(type);
    }
}

TEST(PresetFootswitchAssignmentsExecutor, AmpControlsActOnThePresetOrTheCurrentScene) {
    struct Case {
        bool second;
        int scene; // 8 the base scene
        bool state;
        const char* call;
    };
    // On the base scene the preset's call is made; on scene 2 the call for that scene is made
    // instead. The flag second picks the amp control, and the state is passed on as it is.
    const std::vector<Case> cases{
        {false, 8, true, "setAmpControl1 true"},       {false, 8, false, "setAmpControl1 false"},
        {true, 8, true, "setAmpControl2 true"},        {false, 2, true, "setSceneAmpControl1 true"},
        {true, 2, false, "setSceneAmpControl2 false"},
    };
    for (const Case& c : cases) {
        ExecutorFixture f;
        f.assign({{0, {c.second ? vlx::FootswitchFunction{vlx::FtswAmpControl2Function{}}
                                : vlx::FootswitchFunction{vlx::FtswAmpControl1Function{}}}}});
        f.scenes.reportLoaded(static_cast<vlx::SceneSlot>(c.scene), QString());
        // Drops whatever the setup has recorded, so that the comparison sees only what the
        // footswitch change causes.
        f.settings.takeCalls();
        f.executor.onFootswitchStateChanged(c.state);
        EXPECT_EQ(f.settings.takeCalls(), Requests{c.call}) << c.call;
    }
    // Without a scenes manager the preset's amp control is switched.
    ExecutorFixture f;
    f.assign({{0, {vlx::FtswAmpControl1Function{}}}});
    // Scene 2 is loaded on purpose: with a scenes manager this would be the scene's call, so the
    // expected preset call shows that the executor no longer knows the scene.
    f.scenes.reportLoaded(static_cast<vlx::SceneSlot>(2), QString());
    f.executor.setScenesManager(nullptr);
    f.settings.takeCalls();
    f.executor.onFootswitchStateChanged(true);
    EXPECT_EQ(f.settings.takeCalls(), Requests{"setAmpControl1 true"});
}

TEST(PresetFootswitchAssignmentsExecutor, ExecutionStopsAtThePlaceholder) {
    ExecutorFixture f;
    f.assign({{0, {onOff({"ACD_Fuzz"})}}});
    // Reports a function at place 2 while place 1 has none, which leaves a placeholder in the gap.
    f.footswitches.reportChanged(AssignmentSlot{vlx::FootswitchAddress{0}, 2}, cc(1, 7, 127, 0));
    // Confirms the gap before the execution; without the placeholder the test would say nothing
    // about stopping at one.
    ASSERT_NE(qobject_cast<PlaceholderFootswitchFunction*>(f.function(0, 1)), nullptr);
    f.executor.onFootswitchStateChanged(true);
    // The function before the placeholder is carried out and the MIDI message behind it is not
    // sent.
    EXPECT_TRUE(f.bypass("ACD_Fuzz")->toggled());
    EXPECT_EQ(f.footswitches.take(), Requests{});
}

TEST(PresetFootswitchAssignmentsExecutor, ParameterChangesByParameterKind) {
    struct Case {
        const char* name;
        vlx::FtswParameterChangeFunction record;
        bool state;
        // Null means that no knob value may be sent, which is compared as an empty list.
        const char* wireValue;                                        // to a knob, untranslated
        std::vector<std::pair<NodeId, vlx::ParameterId>> requested; // lists and switches
    };
    const NodeId fuzz("ACD_Fuzz", "G1");
    // The switch starts at "Vintage", index 0. Value 1 shows as "Modern" and causes a request,
    // while value 0 is where it already stands and causes none. The list goes from "Silicon" to
    // index 2, "Hybrid". The fuzz has no "tone" parameter, so that record does nothing.
    const std::vector<Case> cases{
        {"knob, active value", paramChange("drive", 0.75f, 0.25f), true, "ACD_Fuzz drive 0.75", {}},
        {"knob, inactive value", paramChange("drive", 0.75f, 0.25f), false, "ACD_Fuzz drive 0.25", {}},
        {"switch by its shown text", paramChange("mode", 1, 0), true, nullptr, {{fuzz, "mode"}}},
        {"switch already there", paramChange("mode", 1, 0), false, nullptr, {}},
        {"list by its shown text", paramChange("type", 0, 2), false, nullptr, {{fuzz, "type"}}},
        {"missing parameter", paramChange("tone", 1, 0), true, nullptr, {}},
    };
    for (const Case& c : cases) {
        ExecutorFixture f;
        f.assign({{0, {c.record}}});
        f.executor.onFootswitchStateChanged(c.state);
        // Both records are checked in every case, so a knob that also went out as a list request,
        // or the reverse, would fail.
        EXPECT_EQ(f.chainManager.wireValues, c.wireValue ? Requests{c.wireValue} : Requests{}) << c.name;
        EXPECT_EQ(f.chainManager.changes, c.requested) << c.name;
    }
    // The list moved to the entry that the inactive value shows as.
    ExecutorFixture f;
    // Repeats the list case because the recorded requests name only the parameter; the entry
    // chosen has to be read from the model.
    f.assign({{0, {paramChange("type", 0, 2)}}});
    f.executor.onFootswitchStateChanged(false);
    auto* list = qobject_cast<MultiParameter*>(
        f.chain.nodeModelForId(fuzz)->parametersModel()->parameterById(vlx::ParameterId("type")));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->selectedIndex(), 2);
}
