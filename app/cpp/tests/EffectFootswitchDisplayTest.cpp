// What an effect footswitch shows: its label, "MULTI", or the texts, layout and LED of its one
// function, with the looper's state for the looper functions; against a signal chain of real
// node models over fake services.

#include "FootswitchTestSupport.h"

#include "ParameterTestSupport.h"
#include "SignalChainFakes.h"

#include <gtest/gtest.h>

#include "FakeSettingsServices.h"
#include "Footswitches/EffectFootswitchDisplay.h"
#include "FootswitchFunctions/FootswitchFunctionsList.h"
#include "SignalChain/NodeUiModel.h"
#include "SignalChain/SignalChainUiModel.h"

using namespace FootswitchColors;

namespace {

using LooperState = vlx::LooperState;
using LooperType = vlx::LooperFunctionType;

// Members are built in declaration order and destroyed in reverse, so the fakes stand before the
// chain model and the list that keep pointers to them. The one settings fake fills three
// consecutive parameters of the chain model.
struct EffectFixture {
    ChainAssets assets;
    FakeNodeInfoProvider profile = chainProfile();
    FakeSignalChainManager chainManager;
    FakeExpPedalAssignments pedals;
    FakeFootswitchAssignments footswitches;
    FakeSettingsServices settings;
    FakeOutputAssign outputs;
    FakeScenes scenes;
    SignalChainUiModel chain{&assets.provider, &chainManager, &profile, &pedals,  &footswitches, &settings,
                             &settings,        &settings,     &outputs, &scenes, nullptr,       nullptr};
    FootswitchFunctionsList list{&footswitches, &scenes, nullptr, vlx::FootswitchAddress{2}};

    // Group 1 holds a fuzz with a gain knob.
    EffectFixture() {
        // The chain model learns its nodes from this report, so it has to come before any lookup
        // by id. The parameter's id is "drive" while the table expects the text "GAIN", which
        // shows that the second line carries a display name and not the raw id.
        vlx::NodeData fuzz = nodeData("ACD_Fuzz");
        fuzz.parameters.push_back({"drive", knobDescription(0.0f, 10.0f, 0.1f)});
        vlx::SignalChain signalChain;
        signalChain.guitarGroups = {{fuzz}};
        chain.onCurrentSignalChainChanged(signalChain, false);
    }
    // The expected text is read from the node model, so the table need not repeat the profile's
    // short name. The lookup result is dereferenced unchecked, which holds as long as the
    // constructor puts ACD_Fuzz into group G1.
    QString fuzzName() const { return chain.nodeModelForId(NodeId("ACD_Fuzz", "G1"))->shortNodeName().toUpper(); }
};

// Works for each record type that has these three fields. The record comes in by value, so a
// temporary can be passed straight in and the changed copy returned.
template <typename Record> Record colored(Record r, vlx::RgbColor a, vlx::RgbColor b, bool active) {
    r.colorA = a;
    r.colorB = b;
    r.isActive = active;
    return r;
}

// Purple differs from the green, blue and red that the looper cases expect for certain states. An
// expected PurpleFull therefore proves that the record's own colour came through, as for play/stop
// while playing.
vlx::FtswLooperFunction looper(LooperType type, vlx::RgbColor a = vlx::RgbColor::PurpleFull) {
    vlx::FtswLooperFunction r;
    r.looperType = type;
    r.colorA = a;
    return r;
}

// Takes the names by value so that each string can be moved into its node. An empty list gives a
// function without nodes, the case that shows "ON OFF".
vlx::FtswOnOffFunction onOff(std::vector<std::string> nodes) {
    vlx::FtswOnOffFunction r;
    for (std::string& node : nodes) {
        r.nodes.push_back({"G1", std::move(node)});
    }
    return r;
}

// The ids are stored without a check against the chain, which lets a case name a missing block or
// parameter. A missing block leaves both lines blank; a missing parameter blanks just the second.
vlx::FtswParameterChangeFunction change(const std::string& node, const std::string& parameter) {
    vlx::FtswParameterChangeFunction r;
    r.groupId = "G1";
    r.nodeId = node;
    r.parameterId = parameter;
    return r;
}

} // namespace

TEST(EffectFootswitchDisplay, TextsLayoutAndLedByTheFunctions) {
    struct Case {
        const char* name;
        std::vector<vlx::FootswitchFunction> records;
        LooperState looperState;
        // Splits the single looper's S_STOP into two displays: false gives "STOPPED" in blue, true
        // gives "RECORD" with the LED off. The recording case sets it too and still expects
        // "RECORDING", so the flag does not override that state.
        bool singleLooperStopped;
        const char* line1; // "<fuzz>" for the fuzz's short name in capitals
        const char* line2;
        // The format goes with the function and the looper's state, not with whether the second
        // line is blank: "parameter gone" keeps 1 with no second text, and play/stop moves between
        // 4, 5 and 2 as the looper plays, stops and records.
        int format;
        Rgb led;
        // True in two cases, the single looper recording and overdubbing, and there the LED colour
        // is Off. Play/stop while recording stays a steady RedFull.
        bool blink;
    };
    const auto red = vlx::RgbColor::RedFull;
    // As colorB, Dim means a dimmed colorA rather than a colour of its own: red with Dim gives
    // RedDimmed when inactive and RedFull when active.
    const auto dim = vlx::RgbColor::Dim;
    const LooperState stop = LooperState::S_STOP;
    // With several functions the text and the LED come from different places. In "two functions"
    // the text is "MULTI" but the LED is RedDimmed, from the first record's red, Dim and inactive;
    // a label on the first record replaces "MULTI". "two blocks" also shows "MULTI", although the
    // fixture's chain holds just one of them.
    const std::vector<Case> cases{
        {"nothing assigned", {}, stop, false, "", "", 0, Off, false},
        {"two functions", {colored(midiRecord(1), red, dim, false), midiRecord(2)}, stop, false, "MULTI", "", 0,
         RedDimmed, false},
        {"a label wins", {colored(midiRecord(1, "LEAD"), red, dim, true), midiRecord(2)}, stop, false, "LEAD", "", 0,
         RedFull, false},
        {"block on/off", {onOff({"ACD_Fuzz"})}, stop, false, "<fuzz>", "", 0, RedFull, false},
        {"block gone from the chain", {onOff({"ACD_Gone"})}, stop, false, "", "", 0, RedFull, false},
        {"no block", {onOff({})}, stop, false, "ON OFF", "", 0, RedFull, false},
        {"two blocks", {onOff({"ACD_Fuzz", "ACD_Cab1"})}, stop, false, "MULTI", "", 0, RedFull, false},
        {"parameter change", {change("ACD_Fuzz", "drive")}, stop, false, "<fuzz>", "GAIN", 1, RedFull, false},
        {"parameter gone", {change("ACD_Fuzz", "tone")}, stop, false, "<fuzz>", "", 1, RedFull, false},
        {"parameter of a block gone", {change("ACD_Gone", "drive")}, stop, false, "", "", 1, RedFull, false},
        {"tap tuner", {vlx::FtswTapTunerFunction{}}, stop, false, "TAP 90 BPM", "HOLD: TUNER", 1, RedFull, false},
        {"tap", {colored(vlx::FtswTapFunction{}, red, dim, false)}, stop, false, "TAP 90 BPM", "", 0, RedDimmed,
         false},
        {"mode", {vlx::FtswModeFunction{}}, stop, false, "MODE", "HOLD: LOOPER", 1, RedFull, false},
        {"tuner", {vlx::FtswTunerFunction{}}, stop, false, "TUNER", "", 0, RedFull, false},
        {"amp control 2", {vlx::FtswAmpControl2Function{}}, stop, false, "AMP CTRL 2", "", 0, RedFull, false},
        {"program change", {vlx::FtswMidiPCFunction{}}, stop, false, "MIDI PC", "", 0, RedFull, false},
        {"single looper playing", {looper(LooperType::Single)}, LooperState::S_PLAY, false, "EZ LOOPER", "PLAYING", 1,
         GreenFull, false},
        {"single looper stopped", {looper(LooperType::Single)}, stop, false, "EZ LOOPER", "STOPPED", 1, BlueFull,
         false},
        {"single looper stopped by a hold", {looper(LooperType::Single)}, stop, true, "EZ LOOPER", "RECORD", 1, Off,
         false},
        {"single looper recording", {looper(LooperType::Single)}, LooperState::S_RECORD, true, "EZ LOOPER",
         "RECORDING", 1, Off, true},
        {"single looper overdubbing", {looper(LooperType::Single)}, LooperState::S_DUB, false, "EZ LOOPER",
         "OVERDUBBING", 1, Off, true},
        {"single looper one-shot", {looper(LooperType::Single)}, LooperState::S_ONE_SHOT, false, "EZ LOOPER", "", 1,
         Off, false},
        {"single looper idle", {looper(LooperType::Single)}, LooperState::S_INIT, false, "EZ LOOPER", "RECORD", 1, Off,
         false},
        {"play/stop playing", {looper(LooperType::PlayStop)}, LooperState::S_PLAY, false, "PLAYING", "STOP", 4,
         PurpleFull, false},
        {"play/stop stopped", {looper(LooperType::PlayStop)}, stop, false, "PLAY", "STOPPED", 5, BlueFull, false},
        {"play/stop recording", {looper(LooperType::PlayStop)}, LooperState::S_RECORD, false, "PLAY", "STOP", 2,
         RedFull, false},
        {"rec/dub overdubbing", {looper(LooperType::RecDub, vlx::RgbColor::CyanFull)}, LooperState::S_DUB, false,
         "RECORD", "OVERDUBBING", 5, CyanFull, false},
        {"rec/dub recording", {looper(LooperType::RecDub)}, LooperState::S_RECORD, false, "RECORDING", "OVERDUB", 4,
         PurpleFull, false},
        {"one-shot idle", {looper(LooperType::OneShot)}, LooperState::S_INIT, false, "1-SHOT", "", 0, Off, false},
        {"undo", {looper(LooperType::Undo)}, LooperState::S_PLAY, false, "UNDO", "", 0, Off, false},
        {"reverse, forward", {looper(LooperType::Reverse)}, LooperState::S_PLAY, false, "REVERSE", "", 0, GreenFull,
         false},
    };
    for (const Case& c : cases) {
        // A new fixture per case keeps one row's assignments from reaching the next.
        EffectFixture f;
        f.list.setAssignments(c.records);
        EffectDisplayContext context;
        context.signalChain = &f.chain;
        // The tap cases expect "TAP 90 BPM" from 90.4, so the tempo is shown without its decimals.
        context.tapTempoBpm = 90.4f;
        context.looperData.state = c.looperState;
        context.singleLooperStopped = c.singleLooperStopped;
        const EffectDisplay display = effectFootswitchDisplay(&f.list, context);
        const QString line1 = QString::fromLatin1(c.line1);
        // Swaps the placeholder for the real name, which exists only once the fixture has been
        // built.
        EXPECT_EQ(display.state.displayString1, line1 == "<fuzz>" ? f.fuzzName() : line1) << c.name;
        EXPECT_EQ(display.state.displayString2, QString::fromLatin1(c.line2)) << c.name;
        EXPECT_EQ(display.state.displayFormat, c.format) << c.name;
        EXPECT_EQ(display.state.ledColor, c.led) << c.name;
        // Holds for the tap and the blinking looper cases too; blinking is reported through
        // looperBlink, not through a tempo on the LED.
        EXPECT_EQ(display.state.ledTempoMs, -1) << c.name;
        EXPECT_EQ(display.looperBlink, c.blink) << c.name;
    }
    // A null list must give a blank display, even with a default context that has been given no
    // signal chain.
    EXPECT_EQ(effectFootswitchDisplay(nullptr, EffectDisplayContext{}).state.displayString1, "");
}

// Calls functionDisplay with a bare record, so no list, label or signal chain takes part.
TEST(EffectFootswitchDisplay, HalfSpeedAndReverseLightWhileTheLooperRunsThatWay) {
    EffectDisplayContext context;
    context.looperData.state = LooperState::S_PLAY;
    context.looperData.speed = 1;
    context.looperData.direction = 1;
    EXPECT_EQ(functionDisplay(looper(LooperType::HalfSpeed), context).state.ledColor, PurpleFull);
    EXPECT_EQ(functionDisplay(looper(LooperType::Reverse), context).state.ledColor, PurpleFull);
    // Direction stays at 1 while speed drops to 0, so the change from the record's purple to green
    // shows that half speed follows the speed alone.
    context.looperData.speed = 0;
    EXPECT_EQ(functionDisplay(looper(LooperType::HalfSpeed), context).state.ledColor, GreenFull);
}
