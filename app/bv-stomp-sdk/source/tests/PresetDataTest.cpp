// The preset handler's receive side for the current preset: the compressed preset document
// (all sections or none), the preset's name and flags, its JSON text, the product profile, the
// block presets, the setting events, the preset level with its echo, the assignment events and
// the device's error codes. The handler works on a real current-preset model with the built-in
// control descriptions and the split and mix nodes; no threads.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "AllocationCounter.h"
#include "AreaTestSupport.h"
#include "PresetMessage.pb.h"
#include "PresetTestSupport.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/DspUnitSystem/JsonInput.h"
#include "dsp4-core/DspUnitSystem/ProcessorUtilizationManager.h"
#include "dsp4-core/DspUnitSystem/UtilizationProfiles.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "source/Handlers/PresetHandler.h"
#include "source/Interfaces/PresetInterface.h"
#include "source/Models/CurrentPresetModel.h"

namespace vlx {
// Signal argument texts for the event log (found by argument-dependent lookup).
static std::string toText(const SignalChain& chain) {
    // Only the first guitar group goes into the text, as its node ids joined by spaces; the other
    // guitar groups and the microphone groups are left out. A test that has to see a block in G2
    // or G3 therefore asks the host for it and can't rely on this line.
    std::string g1;
    // A chain with no guitar groups gives an empty list here, so index 0 is read only when it
    // exists. The conditional mixes a temporary with an existing vector, so its result is a copy,
    // which the range-for keeps alive for the whole loop.
    for (const NodeData& node : chain.guitarGroups.empty() ? std::vector<NodeData>{} : chain.guitarGroups[0]) {
        g1 += (g1.empty() ? "" : " ") + node.nodeId;
    }
    // One digit per route, in the order of the routing array: headphones, out1 and out2 of the
    // instrument output, then the same three of the combo output and of the USB input. Outputs
    // 101, 010 and 110 thus read as r101010110.
    std::string routes;
    for (bool route : chain.outputRouting) {
        routes += route ? "1" : "0";
    }
    // The field order is a contract with kPresetState, kOtherState and the literal event lines
    // below, which are compared as whole strings. The four digits after fx are loop 1 enabled,
    // loop 2 enabled, loop 1 bypassed, loop 2 bypassed, so fx1001 means loop 1 on and loop 2
    // bypassed. A change to the order or the spacing has to be repeated in those strings.
    return "t" + std::to_string(static_cast<int>(chain.templateType)) + " G1=[" + g1 + "] L" +
           areatest::toText(chain.presetLevel) + " fx" + std::to_string(chain.fxLoop1Enabled) +
           std::to_string(chain.fxLoop2Enabled) + std::to_string(chain.fxLoop1Bypassed) +
           std::to_string(chain.fxLoop2Bypassed) + " amp" + std::to_string(chain.ampControl1) +
           std::to_string(chain.ampControl2) + " r" + routes + " c" +
           std::to_string(static_cast<int>(chain.presetFootswitchColorActive)) + "/" +
           std::to_string(static_cast<int>(chain.presetFootswitchColorInactive)) + " " + chain.inputImpedanceMode;
}
static std::string toText(const FootswitchAssignments& assignments) {
    // The functions of the footswitch lists are added up, so the text tells how many are assigned
    // but not where. Tests that care about the place ask getFunction with an address and an index.
    std::size_t count = 0;
    for (const auto& list : assignments.getAssignments()) {
        count += list.size();
    }
    return std::to_string(count) + " functions";
}
static std::string toText(const ExpPedalAssignments& assignments) {
    std::size_t count = 0;
    // Walks the pedal types by number, 0 to 4, matching the five lists a preset's exp section
    // holds. A further type would have to be added to this bound, or its functions would be
    // missing from the count.
    for (int type = 0; type <= 4; ++type) {
        count += assignments.getFunctionCount(static_cast<ExpPedalType>(type));
    }
    return std::to_string(count) + " functions";
}
static std::string toText(const OnLoadMidiMessageFunction& message) {
    return std::to_string(message.channel) + "/" + std::to_string(message.pcValue) + "/" +
           std::to_string(message.ccNumber) + "/" + std::to_string(message.ccValue);
}
static std::string toText(const OnLoadMidiMsgAssignments& assignments) {
    return std::to_string(assignments.size()) + " messages";
}
static std::string toText(const FootswitchFunction& function) {
    // The visitor is generic, so it compiles only while each alternative of the variant has a func
    // member of the same type. The event log therefore shows just the function's kind, such as
    // tuner or midi; its other fields have to be checked on the model.
    return std::visit([](const auto& record) { return record.func; }, function);
}
static std::string toText(const ExpressionPedalFunction& function) {
    return std::visit([](const auto& record) { return record.func; }, function);
}
static std::string toText(const ProductProfile& profile) {
    std::string text;
    // Categories and units are written in stored order and not sorted, so the text also checks
    // that the device's order survives: units B and A in category Drive read as Drive[B A].
    for (const EffectCategory& category : profile.effectCategories) {
        std::string units;
        for (const std::string& unit : category.dspUnits) {
            units += (units.empty() ? "" : " ") + unit;
        }
        text += (text.empty() ? "" : " ") + category.categoryName + "[" + units + "]";
    }
    return text;
}
static std::string toText(const BlockPresetData& preset) {
    // The d and f digits are the dual-cabinet and the favourite flag. A preset P1 with both
    // cabinets on, ids a and c, and no favourite mark reads as P1 d1 a/c f0.
    return preset.name + " d" + std::to_string(preset.dualCabEnabled) + " " + preset.cab1Id + "/" + preset.cab2Id +
           " f" + std::to_string(preset.favorite);
}
static std::string toText(const PresetInterface::BlockPresetMap& map) {
    std::string text;
    // The text follows the iteration order of the map, which the all-block-presets test relies on
    // when it expects the model ids sorted.
    for (const auto& [modelId, presets] : map) {
        text += (text.empty() ? "" : " ") + modelId + ":" + areatest::toText(presets);
    }
    return "{" + text + "}";
}
} // namespace vlx

namespace {

using json = nlohmann::json;
using linktest::lz4Block;
using Lines = std::vector<std::string>;

// The four signals a received preset document raises, in this order. They come for an applied
// document and for a refused one alike, so a test that compares only these names can't tell the
// two apart; it has to compare state() as well.
const Lines kPresetSignals = {"signalChainUpdated", "footswitchAssignmentsChanged", "expPedalAssignmentsUpdated",
                              "onLoadMidiMsgAssignmentsUpdated"};

// Not an LZ4 block: a literal run that claims more bytes than follow.
const std::string kCorrupt("\xF0\xFF\xFF\x01", 4);

// Arrays nested `depth` levels deep, as text: a value this deep cannot be built as a JSON value
// and printed without the recursion the limit guards against.
std::string nestedArrays(std::size_t depth) {
    // The text is twice as long as it is deep: depth 2 gives [[]], and depth 100,000 gives the 200
    // kB used in the nesting cases.
    return std::string(depth, '[') + std::string(depth, ']');
}

// One output record of outputMixerSettings. The three arguments land in three neighbouring places
// of the model's routing, in the same order.
json outputs(bool headphones, bool out1, bool out2) {
    return {{"headphones", headphones}, {"out1", out1}, {"out2", out2}};
}

// The ftsw section needs its full set of ten lists, even when they hold nothing: a document with
// three is among the refused ones in the bad-section test.
json emptyFootswitches() {
    json ftsw = json::array();
    for (int i = 0; i < 10; ++i) {
        ftsw.push_back(json::array());
    }
    return ftsw;
}

// A preset with something in every section: the AC30 in G1 of gtrMicMix, a tap function on
// footswitch 0, one pedal function, one on-load message and both colours.
json presetDocument() {
    // The values are picked so that neighbouring flags differ, which makes a swapped pair visible
    // in the state text: loops enabled true and false, bypassed false and true, amp controls true
    // and false. kPresetState is the line this document must produce, so the two have to be
    // changed together.
    json ftsw = emptyFootswitches();
    ftsw[0].push_back({{"func", "tap"}});
    // In a braced json value, a list whose items are all pairs that start with a string becomes an
    // object; anything else becomes an array. Lists are therefore spelled json::array(...) here,
    // so that a list of one record isn't taken for something else.
    return {{"audioGraph", presettest::amplifierAudioGraph("gtrMicMix")},
            {"ftsw", ftsw},
            {"fxLoop", {{"fxLoop1Enabled", true}, {"fxLoop2Enabled", false}, {"fxLoop1Bypassed", false},
                        {"fxLoop2Bypassed", true}}},
            {"exp",
             {{"exp1", json::array({{{"func", "midi"}, {"channel", 2}, {"cc", 7}}})},
              {"exp2", nullptr},
              {"midiExp1", nullptr},
              {"midiExp2", nullptr},
              {"toe", nullptr}}},
            {"ampControl", {{"ampControl1", true}, {"ampControl2", false}}},
            {"outputMixerSettings",
             {{"instrumentOutput", outputs(true, false, true)},
              {"comboOutput", outputs(false, true, false)},
              {"USB12Input", outputs(true, true, false)}}},
            {"inputImpedanceMode", "auto"},
            {"onLoadMidiMsgs", json::array({{{"channel", 1}, {"pcValue", 2}, {"ccNumber", 3}, {"ccValue", 4}}})},
            {"presetFootswitchColorActive", 13},
            {"presetFootswitchColorInactive", 2}};
}

// A preset that differs from presetDocument() in every section.
json otherDocument() {
    // Serves as the earlier preset in most tests: it is loaded first, and a refused document must
    // leave exactly its state, kOtherState, behind. Because it differs in each section, a document
    // applied only in part would show up in the text.
    return {{"audioGraph",
             {{"presetLevel", 0.25},
              {"template", "gtrSeries"},
              {"spillover", true},
              {"splitMix", {{"splitPoints", json::array()}, {"mixPoints", json::array()}}},
              {"guitarNodes", json::object()},
              {"micNodes", json::object()}}},
            {"ftsw", emptyFootswitches()},
            {"fxLoop", {{"fxLoop1Enabled", false}, {"fxLoop2Enabled", true}, {"fxLoop1Bypassed", true},
                        {"fxLoop2Bypassed", false}}},
            {"exp", {{"exp1", nullptr}, {"exp2", nullptr}, {"midiExp1", nullptr}, {"midiExp2", nullptr}, {"toe", nullptr}}},
            {"ampControl", {{"ampControl1", false}, {"ampControl2", true}}},
            {"outputMixerSettings",
             {{"instrumentOutput", outputs(true, true, true)},
              {"comboOutput", outputs(true, true, true)},
              {"USB12Input", outputs(true, true, true)}}},
            {"inputImpedanceMode", "1M"},
            {"onLoadMidiMsgs", json::array()},
            {"presetFootswitchColorActive", 5},
            {"presetFootswitchColorInactive", 6}};
}

// Packs the text the way the handler expects it, as an LZ4 block inside the message. Text that is
// no valid JSON may be passed too, which lets a test get past decompression and fail in the
// parser. sceneLoaded comes back as the last argument of signalChainUpdated.
PresetMessage presetData(const std::string& text, bool sceneLoaded = false) {
    PresetMessage message;
    message.mutable_currentpresetdatachanged()->set_presetjson(lz4Block(text));
    message.mutable_currentpresetdatachanged()->set_sceneloaded(sceneLoaded);
    return message;
}

struct PresetDataArea : presettest::PresetHandlerOverModel {
    PresetDataArea() {
        // An event shows in the log only if its signal is watched here, so an expected empty log
        // says nothing about an unwatched one. deviceDataRefused is not in this list, and the
        // tests that need it connect to it themselves. The second argument is the name the log
        // line starts with, and the expected lines repeat it letter by letter.
        events.watch(presets.currentPresetInfoChanged, "currentPresetInfoChanged");
        events.watch(presets.signalChainUpdated, "signalChainUpdated");
        events.watch(presets.footswitchAssignmentsChanged, "footswitchAssignmentsChanged");
        events.watch(presets.expPedalAssignmentsUpdated, "expPedalAssignmentsUpdated");
        events.watch(presets.onLoadMidiMsgAssignmentsUpdated, "onLoadMidiMsgAssignmentsUpdated");
        events.watch(presets.currentPresetDataReceived, "currentPresetDataReceived");
        events.watch(presets.productProfileReceived, "productProfileReceived");
        events.watch(presets.allBlockPresetsReceived, "allBlockPresetsReceived");
        events.watch(presets.blockPresetUpdated, "blockPresetUpdated");
        events.watch(presets.fxLoop1EnableChanged, "fxLoop1EnableChanged");
        events.watch(presets.fxLoop2EnableChanged, "fxLoop2EnableChanged");
        events.watch(presets.fxLoop1BypassChanged, "fxLoop1BypassChanged");
        events.watch(presets.fxLoop2BypassChanged, "fxLoop2BypassChanged");
        events.watch(presets.ampControl1Changed, "ampControl1Changed");
        events.watch(presets.ampControl2Changed, "ampControl2Changed");
        events.watch(presets.presetSpilloverChanged, "presetSpilloverChanged");
        events.watch(presets.inputImpedanceChanged, "inputImpedanceChanged");
        events.watch(presets.expAutoOffTimeSet, "expAutoOffTimeSet");
        events.watch(presets.headphoneOutputStateChanged, "headphoneOutputStateChanged");
        events.watch(presets.output1StateChanged, "output1StateChanged");
        events.watch(presets.output2StateChanged, "output2StateChanged");
        events.watch(presets.presetFootswitchColorActiveChanged, "presetFootswitchColorActiveChanged");
        events.watch(presets.presetFootswitchColorInactiveChanged, "presetFootswitchColorInactiveChanged");
        events.watch(presets.footswitchLinkGroupSet, "footswitchLinkGroupSet");
        events.watch(presets.footswitchEffectsStateChanged, "footswitchEffectsStateChanged");
        events.watch(presets.onLoadDefaultChanged, "onLoadDefaultChanged");
        events.watch(presets.presetLevelChanged, "presetLevelChanged");
        events.watch(presets.footswitchAssignmentChanged, "footswitchAssignmentChanged");
        events.watch(presets.footswitchAssignmentCleared, "footswitchAssignmentCleared");
        events.watch(presets.expPedalAssignmentAdded, "expPedalAssignmentAdded");
        events.watch(presets.expPedalAssignmentChanged, "expPedalAssignmentChanged");
        events.watch(presets.expPedalAssignmentRemoved, "expPedalAssignmentRemoved");
        events.watch(presets.onLoadMidiMsgAssignmentAdded, "onLoadMidiMsgAssignmentAdded");
        events.watch(presets.onLoadMidiMsgAssignmentChanged, "onLoadMidiMsgAssignmentChanged");
        events.watch(presets.onLoadMidiMsgAssignmentRemoved, "onLoadMidiMsgAssignmentRemoved");
        events.watch(presets.changeParameterFailed, "changeParameterFailed");
        events.watch(presets.presetLimitReached, "presetLimitReached");
        events.watch(presets.addCloudPresetFailed, "addCloudPresetFailed");
        events.watch(presets.presetError28, "presetError28");
    }

    // The names of the signals raised since the last call.
    Lines signalNames() {
        // take() empties the log, so a call returns what came since the last one. Each line is cut
        // at its first bracket: signalChainUpdated(t7 ...) becomes signalChainUpdated. That suits
        // tests which only ask which signals came and in which order.
        Lines names;
        for (const std::string& line : events.take()) {
            names.push_back(line.substr(0, line.find('(')));
        }
        return names;
    }

    // Everything a preset document sets, as one line.
    std::string state() {
        // The lambda limits the first lock to the copy of the chain. It has to be released before
        // the second lock below, since std::mutex can't be locked twice by one thread. For the
        // same reason, state() must not be called by a test that already holds model.mutex.
        const vlx::SignalChain chain = [&] {
            std::lock_guard<std::mutex> lock(model.mutex);
            return model.getSignalChain();
        }();
        // The remaining parts are read straight from the model under a second lock. Spillover and
        // the three assignment sets are not in the chain's text, so they are added here; without
        // them a document that changed only its footswitches would go unnoticed.
        std::lock_guard<std::mutex> lock(model.mutex);
        return vlx::toText(chain) + " spill" + std::to_string(model.host.getSpillover()) + " ftsw " +
               vlx::toText(model.footswitchAssignments) + " exp " + vlx::toText(model.expPedalAssignments) +
               " midi " + vlx::toText(model.onLoadMidiMsgAssignments);
    }

    // A second name for the fixture's log, bound before the constructor body runs, so the watch
    // calls there can already use it.
    areatest::EventLog& events = log;
};

// presetDocument() as state() prints it. Template gtrMicMix shows as t7, the flags as fx1001 and
// amp10, and the three output records true/false/true, false/true/false and true/true/false as
// r101010110. The colours 13 and 2 show as c13/2, and each assignment section holds one entry.
const std::string kPresetState =
    "t7 G1=[amp] L0.5 fx1001 amp10 r101010110 c13/2 auto spill0 ftsw 1 functions exp 1 functions midi 1 messages";
// otherDocument() in the same form: template gtrSeries is t0, the groups are empty, the flags are
// the reverse of the first document's, and the nine routes are on. Spillover is 1 here and 0 in
// the other line.
const std::string kOtherState =
    "t0 G1=[] L0.25 fx0110 amp01 r111111111 c5/6 1M spill1 ftsw 0 functions exp 0 functions midi 0 messages";

// The device sends a preset in two messages, first the name and flags, then the document. The test
// sends them in that order and checks that the model counts as ready only once both have arrived.
TEST(PresetData, AWholeDocumentFillsTheModelAndIsReportedInOrder) {
    PresetDataArea area;
    PresetMessage info;
    info.mutable_currentpresetinfochanged()->set_displayname("Clean");
    info.mutable_currentpresetinfochanged()->set_isdirty(true);
    area.receive(info);
    EXPECT_TRUE(area.model.presetInfoReceived);
    // The info message alone is not enough: presetInfoReceived is set, but the document's own
    // flag, presetDataReceived, is still missing.
    EXPECT_FALSE(area.model.isReady());

    // The document is sent with sceneLoaded true, which must come out as the second argument of
    // signalChainUpdated. The one comparison below covers the order of the signals and the values
    // they carry, the info message's signal included.
    area.receive(presetData(presetDocument().dump(), true));
    EXPECT_EQ(area.events.take(),
              (Lines{"currentPresetInfoChanged(\"Clean\", true, false)",
                     "signalChainUpdated(t7 G1=[amp] L0.5 fx1001 amp10 r101010110 c13/2 auto, true)",
                     "footswitchAssignmentsChanged(1 functions)", "expPedalAssignmentsUpdated(1 functions)",
                     "onLoadMidiMsgAssignmentsUpdated(1 messages)"}));
    EXPECT_EQ(area.state(), kPresetState);
    // Name and flags come from the earlier info message, so these lines also show that applying
    // the document doesn't reset them.
    EXPECT_EQ(area.model.displayName, "Clean");
    EXPECT_TRUE(area.model.isDirty);
    EXPECT_FALSE(area.model.isFavorite);
    EXPECT_TRUE(area.model.presetDataReceived);
    EXPECT_TRUE(area.model.isReady());
    // The state text only counts functions, so the place is checked here: the tap function must
    // sit at index 0 of footswitch 0. The getter gives an empty optional for a place without a
    // function, hence the ASSERT before it is opened.
    const auto tap = area.model.footswitchAssignments.getFunction(vlx::FootswitchAddress{0}, 0);
    ASSERT_TRUE(tap.has_value());
    EXPECT_EQ(vlx::toText(tap->get()), "tap");

    // A document without the two colours leaves them not set (20).
    json withoutColours = presetDocument();
    // The two colours are the optional part of a document: without them it still loads, and the
    // colours 13 and 2 of the preset before don't linger. Compare the input impedance mode, whose
    // absence refuses the whole document in the next test.
    withoutColours.erase("presetFootswitchColorActive");
    withoutColours.erase("presetFootswitchColorInactive");
    area.receive(presetData(withoutColours.dump()));
    EXPECT_EQ(area.model.presetFootswitchColorActive, vlx::RgbColor::NotSet);
    EXPECT_EQ(area.model.presetFootswitchColorInactive, vlx::RgbColor::NotSet);
    EXPECT_EQ(area.signalNames(), kPresetSignals);
}

// All sections or none: each case breaks one place of an otherwise good document. The handler must
// notice it before it stores anything, wherever in the document the bad place lies, yet raise the
// four preset signals, which then carry the state that was kept.
TEST(PresetData, ADocumentWithAnyBadSectionChangesNothingButIsStillReported) {
    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
    };
    // Several numbers sit just past a type's range, where a plain narrowing would turn them into
    // something believable. 4294967297 is 2^32 + 1 and would become MIDI channel 1 in 32 bits;
    // 2147483648 is 2^31, one more than a signed 32-bit number can hold. Such values have to
    // refuse the document, not load as another number.
    const Case cases[] = {
        {"no outputMixerSettings", [](json& d) { d.erase("outputMixerSettings"); }},
        {"an output record without out2", [](json& d) { d["outputMixerSettings"]["USB12Input"].erase("out2"); }},
        {"audio graph without a template (read last)", [](json& d) { d["audioGraph"].erase("template"); }},
        {"three footswitches", [](json& d) { d["ftsw"] = json::array({json::array(), json::array(), json::array()}); }},
        {"pedal lists without toe", [](json& d) { d["exp"].erase("toe"); }},
        {"an FX-loop flag of the wrong type", [](json& d) { d["fxLoop"]["fxLoop2Bypassed"] = "yes"; }},
        {"an on-load message without ccValue", [](json& d) { d["onLoadMidiMsgs"][0].erase("ccValue"); }},
        {"a colour that is no number", [](json& d) { d["presetFootswitchColorInactive"] = "red"; }},
        {"a colour beyond 32 bits", [](json& d) { d["presetFootswitchColorActive"] = 1e12; }},
        {"no input impedance mode", [](json& d) { d.erase("inputImpedanceMode"); }},
        // Values that would land in the wrong place or be stored impossible.
        {"a group key with two digits", [](json& d) { d["audioGraph"]["guitarNodes"]["G11"] = json::array(); }},
        {"a lower-case group key", [](json& d) { d["audioGraph"]["guitarNodes"]["g1"] = json::array(); }},
        {"a group key naming no group", [](json& d) { d["audioGraph"]["micNodes"]["X"] = json::array(); }},
        {"an empty group key", [](json& d) { d["audioGraph"]["micNodes"][""] = json::array(); }},
        {"a group that is no list", [](json& d) { d["audioGraph"]["guitarNodes"]["G2"] = json::object(); }},
        {"a node id twice",
         [](json& d) {
             // Appends a copy of the first record to its own group, so the id amp occurs twice in
             // G1. Two nodes with one id could not be told apart by the calls that name a node by
             // group and id.
             d["audioGraph"]["guitarNodes"]["G1"].push_back(d["audioGraph"]["guitarNodes"]["G1"][0]);
         }},
        {"a node named like its group",
         [](json& d) {
             // The copied record gets the id G3 and is put in group G3, so that node and group
             // would answer to the same name.
             json node = d["audioGraph"]["guitarNodes"]["G1"][0];
             node["nodeId"] = "G3";
             d["audioGraph"]["guitarNodes"]["G3"] = json::array({node});
         }},
        {"a preset level beyond float", [](json& d) { d["audioGraph"]["presetLevel"] = 1e300; }},
        {"a preset level that is a text", [](json& d) { d["audioGraph"]["presetLevel"] = "0.5"; }},
        {"an on-load MIDI channel beyond 32 bits", [](json& d) { d["onLoadMidiMsgs"][0]["channel"] = 4294967297ULL; }},
        {"an on-load MIDI value below zero", [](json& d) { d["onLoadMidiMsgs"][0]["pcValue"] = -1; }},
        {"a pedal MIDI channel beyond int", [](json& d) { d["exp"]["exp1"][0]["channel"] = 4294967297ULL; }},
        {"a footswitch MIDI channel beyond 32 bits",
         [](json& d) { d["ftsw"][1] = json::array({{{"func", "midi"}, {"channel", 4294967297ULL}}}); }},
        {"a footswitch colour beyond 32 bits", [](json& d) { d["ftsw"][0][0]["colorA"] = 2147483648LL; }},
        {"a footswitch colour that is a boolean", [](json& d) { d["ftsw"][0][0]["colorB"] = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case, so that the damage of one case doesn't carry over into the
        // next.
        json spoilt = presetDocument();
        c.spoil(spoilt);

        // First round: the spoilt document meets a model that has had no preset. The model must
        // look as it did when it was made, and presetDataReceived must stay false, so that it
        // doesn't count as ready.
        PresetDataArea area;
        const std::string fresh = area.state();
        area.receive(presetData(spoilt.dump()));
        EXPECT_EQ(area.signalNames(), kPresetSignals);
        EXPECT_EQ(area.state(), fresh);
        EXPECT_FALSE(area.model.presetDataReceived);

        // Second round: the same handler must still accept a good document after the refusal, and
        // the spoilt one sent again must then leave that preset in place. These checks are
        // ASSERTs, since the comparison at the end of the loop means nothing if the good document
        // didn't load.
        area.receive(presetData(otherDocument().dump()));
        ASSERT_EQ(area.state(), kOtherState);
        ASSERT_TRUE(area.model.presetDataReceived);
        // Drops the four signals of the good document; otherwise the next signalNames() would
        // return eight names.
        area.events.take();
        area.receive(presetData(spoilt.dump()));
        EXPECT_EQ(area.signalNames(), kPresetSignals);
        EXPECT_EQ(area.state(), kOtherState);
    }
}

// What the readers take loads whole: a boolean in a footswitch function's, a pedal function's or
// an on-load message's number, or in the preset level, reads as 0 or 1, and a preset level has no
// bound.
TEST(PresetData, BooleanAssignmentNumbersAndAnyFiniteLevelLoad) {
    using Model = vlx::CurrentPresetModel;
    struct Case {
        const char* what;
        std::function<void(json&)> change;
        std::function<bool(Model&)> holds;
    };
    // Returns null if footswitch 1 has no function or one of another kind, so a case fails instead
    // of reading the wrong record. The pointer leads into the model itself, not into the local
    // optional, and is good only while the caller holds the model's lock and the assignments don't
    // change.
    const auto footswitch1 = [](Model& m) -> const vlx::FtswMidiFunction* {
        const auto function = m.footswitchAssignments.getFunction(vlx::FootswitchAddress{1}, 0);
        return function ? std::get_if<vlx::FtswMidiFunction>(&function->get()) : nullptr;
    };
    const Case cases[] = {
        {"a footswitch MIDI function with booleans",
         [](json& d) {
             // Replaces the empty list of footswitch 1 and leaves the tap function on footswitch 0
             // alone. true must arrive as 1 and false as 0.
             d["ftsw"][1] = json::array({{{"func", "midi"}, {"channel", true}, {"cc", false}, {"valueA", true}}});
         },
         [&](Model& m) {
             const auto* midi = footswitch1(m);
             return midi != nullptr && midi->channel == 1 && midi->cc == 0 && midi->valueA == 1;
         }},
        {"an on-load message with booleans",
         [](json& d) {
             d["onLoadMidiMsgs"][0]["pcValue"] = true;
             d["onLoadMidiMsgs"][0]["ccValue"] = false;
         },
         [](Model& m) {
             // Only pcValue and ccValue were changed to booleans; channel still holds the number 1
             // from presetDocument(). at(0) throws if the message list is empty, which fails the
             // test.
             const auto& message = m.onLoadMidiMsgAssignments.messages().at(0);
             return message.channel == 1 && message.pcValue == 1 && message.ccValue == 0;
         }},
        {"a pedal MIDI function with booleans",
         [](json& d) {
             d["exp"]["exp1"][0] = {{"func", "midi"}, {"channel", true}, {"cc", false}, {"toe", true}};
         },
         [](Model& m) {
             // The pointer from get_if leads into what function holds, so it is used only while
             // that local is alive. An empty result or a function of another kind gives null and
             // fails the case.
             const auto function = m.expPedalAssignments.getFunction(vlx::ExpPedalType::Exp1, 0);
             const auto* midi = function ? std::get_if<vlx::ExpMidiFunction>(&*function) : nullptr;
             return midi != nullptr && midi->channel == 1 && midi->cc == 0 && midi->toe == 1;
         }},
        {"a preset level of true", [](json& d) { d["audioGraph"]["presetLevel"] = true; },
         [](Model& m) { return m.host.getPresetLevel() == 1.0f; }},
        {"a preset level of false", [](json& d) { d["audioGraph"]["presetLevel"] = false; },
         [](Model& m) { return m.host.getPresetLevel() == 0.0f; }},
        {"a preset level of 5", [](json& d) { d["audioGraph"]["presetLevel"] = 5; },
         [](Model& m) { return m.host.getPresetLevel() == 5.0f; }},
        {"a preset level of -0.5", [](json& d) { d["audioGraph"]["presetLevel"] = -0.5; },
         [](Model& m) { return m.host.getPresetLevel() == -0.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json document = presetDocument();
        c.change(document);
        PresetDataArea area;
        // Another preset is loaded first, so that presetDataReceived is already true and a refused
        // document would leave kOtherState. It is the changed state further down that shows the
        // second document was taken in.
        area.receive(presetData(otherDocument().dump()));
        area.events.take();
        area.receive(presetData(document.dump()));
        EXPECT_EQ(area.signalNames(), kPresetSignals);
        EXPECT_TRUE(area.model.presetDataReceived);
        EXPECT_NE(area.state(), kOtherState);
        // Locked only after the last call of state(), which takes the same mutex itself. The check
        // functions read the model directly and count on this lock.
        std::lock_guard<std::mutex> lock(area.model.mutex);
        EXPECT_TRUE(c.holds(area.model));
    }
}

// Every number of a document passes its control's check before anything is applied: a value
// that is not finite, does not fit a float or is no level refuses the whole document (the
// previous preset stays); a unit control or a pedal end outside the control's range is clamped.
TEST(PresetData, ValuesFromOutsideAreCheckedBeforeTheDocumentIsApplied) {
    // Writes a number into the finished text that a json value can't carry: 1e999 is beyond
    // double, so it has to be put in after dump(). The document holds a marker string, and the
    // marker is replaced together with its quotes, turning "volume":"@volume@" into
    // "volume":1e999. The marker must be in the document; if it isn't, find() gives npos and
    // replace() throws.
    const auto withText = [](json document, const char* marker, const char* number) {
        std::string text = document.dump();
        const std::string quoted = std::string("\"") + marker + "\"";
        text.replace(text.find(quoted), quoted.size(), number);
        return text;
    };
    // Puts one param function on the second pedal, tied to the amp's volume in G1, with the heel
    // at 0 and the toe as given. The toe is a json value, so a case can pass a double or a full
    // 64-bit integer without converting it first.
    const auto pedalOnVolume = [](json& d, json toe) {
        d["exp"]["exp2"] = json::array({{{"func", "param"}, {"nodeId", "amp"}, {"paramId", "volume"},
                                         {"groupId", "G1"}, {"taper", "t50"}, {"valueType", "float"},
                                         {"heel", 0.0}, {"toe", toe}}});
    };
    struct Refusal {
        const char* what;
        std::string text;
    };
    // Returns the finished text and not the json value, so that these cases fit in the same table
    // as the one whose number exists only as text.
    const auto spoilt = [](const std::function<void(json&)>& spoil) {
        json document = presetDocument();
        spoil(document);
        return document.dump();
    };
    const Refusal refusals[] = {
        {"a preset level of 1e300", spoilt([](json& d) { d["audioGraph"]["presetLevel"] = 1e300; })},
        {"a volume written 1e999", withText(
                                       [] {
                                           json d = presetDocument();
                                           // The marker stands where the amp's volume belongs;
                                           // withText then swaps it for the number.
                                           d["audioGraph"]["guitarNodes"]["G1"][0]["dspUnitParameters"]["volume"] =
                                               "@volume@";
                                           return d;
                                       }(),
                                       "@volume@", "1e999")},
        {"a volume beyond float",
         spoilt([](json& d) { d["audioGraph"]["guitarNodes"]["G1"][0]["dspUnitParameters"]["volume"] = 1e39; })},
        {"a split crossover of 1e300", spoilt([](json& d) {
             // Gives the chain a single split point with one parameter, to show that the numbers
             // of the split nodes are checked as well as those of the blocks in a group. 1e300
             // fits a double but not a float.
             d["audioGraph"]["splitMix"]["splitPoints"] =
                       json::array({{{"nodeId", "split1"}, {"parameters", {{"xoverFreq", 1e300}}}}});
         })},
        {"a pedal end of 1e300", spoilt([&](json& d) { pedalOnVolume(d, 1e300); })},
    };
    // Each refused document arrives on top of a loaded preset, and that preset's full state has to
    // survive. A check made halfway through applying would leave a mix of both presets and fail
    // the comparison.
    for (const Refusal& c : refusals) {
        SCOPED_TRACE(c.what);
        PresetDataArea area;
        area.receive(presetData(otherDocument().dump()));
        area.events.take();
        area.receive(presetData(c.text));
        EXPECT_EQ(area.signalNames(), kPresetSignals);
        EXPECT_EQ(area.state(), kOtherState);
    }

    // Clamped: the document loads with the control at the end of its range.
    struct Clamp {
        const char* what;
        std::function<void(json&)> spoil;
        // Takes the whole fixture and not just the model, because the unit controls are looked up
        // through its parameter() helper, by group, node and parameter.
        std::function<float(PresetDataArea&)> stored;
        float expected;
    };
    // The cast holds only for a control that stores a float, as the amp's volume does here;
    // static_cast doesn't check it. Another kind of control would need its own type in the cast.
    const auto volume = [](PresetDataArea& a) {
        return static_cast<Parameter<float>&>(a.parameter("G1", "amp", "volume")).get();
    };
    // The line between refusing and clamping is whether a float can hold the number. 3.4e38 is
    // just below the largest float, about 3.4028e38, so it loads and is clamped to 1, while 1e39
    // in the table above refuses the document. -1e9 fits as well and is clamped to 0.
    const Clamp clamps[] = {
        {"a volume of -1e9",
         [](json& d) { d["audioGraph"]["guitarNodes"]["G1"][0]["dspUnitParameters"]["volume"] = -1e9; }, volume,
         0.0f},
        {"a volume of 3.4e38",
         [](json& d) { d["audioGraph"]["guitarNodes"]["G1"][0]["dspUnitParameters"]["volume"] = 3.4e38; }, volume,
         1.0f},
        {"a mix pan of -1e9",
         [](json& d) {
             // The single mix point gets a pan far below its range. The value is read back from
             // the SplitMix group, where the split and mix nodes can be found by id.
             d["audioGraph"]["splitMix"]["mixPoints"] =
                       json::array({{{"nodeId", "mix1"}, {"parameters", {{"panA", -1e9}}}}});
         },
         [](PresetDataArea& a) { return static_cast<Parameter<float>&>(a.parameter("SplitMix", "mix1", "panA")).get(); },
         0.0f},
        {"a pedal toe of 2^64-1", [&](json& d) { pedalOnVolume(d, std::numeric_limits<std::uint64_t>::max()); },
         [](PresetDataArea& a) {
             // The toe is sent as the largest unsigned 64-bit integer and has to be stored as the
             // float 1. If the function is missing, is of another kind or holds its toe in another
             // type, the lambda gives -1, which is no expected value and so fails the case.
             const auto function = a.model.expPedalAssignments.getFunction(vlx::ExpPedalType::Exp2, 0);
             const auto* param = function ? std::get_if<vlx::ExpParamFunction>(&*function) : nullptr;
             const float* toe = param ? std::get_if<float>(&param->toe) : nullptr;
             return toe ? *toe : -1.0f;
         },
         1.0f},
    };
    for (const Clamp& c : clamps) {
        SCOPED_TRACE(c.what);
        json document = presetDocument();
        c.spoil(document);
        PresetDataArea area;
        area.receive(presetData(document.dump()));
        ASSERT_TRUE(area.model.presetDataReceived);
        // Compared exactly and without a tolerance: the ends of the ranges, 0 and 1, have exact
        // float values, and a clamped control must sit on the end itself.
        EXPECT_EQ(c.stored(area), c.expected);
    }
}

// The chain rules of the model library hold for a whole document from the device too, checked
// before a single unit is built: a document at every limit (one convolution model, two cabinets
// counted as one block with its second cabinet on, the external cabinet that no limit counts,
// two loopers, two FX loops that may share the jacks) loads; one block more on any rule is
// refused, the previous preset stays, and receiving it allocates about what a document refused
// before building for another reason does: a small fraction of what building the legal chain adds.
TEST(PresetData, ADocumentBreakingAChainRuleIsRefusedBeforeAnythingIsBuilt) {
    // A node record with the four keys the loader is given for a block here. Parameters are
    // optional; with none, an empty object is sent.
    const auto block = [](const std::string& nodeId, const std::string& modelId, json parameters = json::object()) {
        return json{{"nodeId", nodeId}, {"nodeType", "dspUnit"}, {"VelmarId", modelId}, {"dspUnitParameters", parameters}};
    };
    // Adds seven blocks in G2 and G3 to the document with the amplifier in G1. Each is allowed
    // together with the others, so in the refusal table the one block that is added is the only
    // possible reason for a refusal.
    const auto atTheLimits = [&] {
        json document = presetDocument();
        json& guitar = document["audioGraph"]["guitarNodes"];
        guitar["G2"] = json::array({block("conv", "ACD_HarwickDriveConv"),
                                    block("dualcab", "ACD_CabSimBVS", {{"cabsim2enabled", true}}),
                                    block("external", "ACD_ExternalCab")});
        guitar["G3"] = json::array({block("looper1", "ACD_Ravell"), block("looper2", "ACD_Ravell"),
                                    block("loop3", "ACD_FxLoop3"), block("loop4", "ACD_FxLoop4")});
        return document;
    };
    // Adds one block to the legal chain. If the group isn't in the document yet, operator[]
    // creates it as null and push_back turns the null into a list, so a case can name a new group.
    // The path picks the guitar or the microphone side.
    const auto withBlock = [&](const char* group, json record, const char* path = "guitarNodes") {
        json document = atTheLimits();
        document["audioGraph"][path][group].push_back(std::move(record));
        return document.dump();
    };
    vlx::ProductProfile profile;
    // The same profile is put into the model of each fixture in this test, before the first
    // document arrives. The runs then differ only in the document, which keeps their byte counts
    // comparable.
    profile.effectCategories = {{"combos", {"ACD_Ochrel"}},
                                {"cabinets", {"ACD_ExternalCab"}},
                                {"reverb", {"ACD_HarwickDriveConv", "ACD_BVChamberConv"}},
                                {"delay", {"ACD_Ravell"}},
                                {"fxLoops", {"ACD_FxLoop3", "ACD_FxLoop4", "ACD_FxLoop3_4"}}};

    PresetDataArea legal;
    legal.model.productProfile = profile;
    // The measured document replaces a loaded preset in this run as in the refused ones, so the
    // starting point of the counts is the same.
    legal.receive(presetData(otherDocument().dump()));
    std::size_t legalBytes = 0;
    {
        // The counter lives only in this block, and its total is read before it goes away. Making
        // the message takes place inside the block too, so the parse, the checks, the units and
        // the packing of the document all end up in legalBytes.
        const AllocationCounter allocations;
        legal.receive(presetData(atTheLimits().dump()));
        legalBytes = allocations.bytes();
    }
    ASSERT_TRUE(legal.model.presetDataReceived);
    EXPECT_NE(legal.state(), kOtherState);
    // Looks up blocks of both groups by id, since the state text shows only G1. The cast is to a
    // reference and throws if the group is no DspUnitHost, so a wrong type fails the test and
    // doesn't give a null pointer.
    for (const auto& [group, node] : {std::pair<const char*, const char*>{"G2", "conv"}, {"G2", "dualcab"},
                                      {"G2", "external"}, {"G3", "looper2"}, {"G3", "loop4"}}) {
        EXPECT_NE(dynamic_cast<DspUnitHost&>(*legal.model.host.getNode(group)).getNode(node), nullptr) << node;
    }

    // What receiving a document costs when it is refused before building for another reason (a preset
    // level no float holds): the parse and the checks, no unit.
    std::size_t refusedBytes = 0;
    {
        // The legal chain again, with the level as its only fault. The document is about as large
        // as the legal one, so its cost stands for parsing and checking a chain of this size.
        json outOfRange = atTheLimits();
        outOfRange["audioGraph"]["presetLevel"] = 1e300;
        PresetDataArea area;
        area.model.productProfile = profile;
        area.receive(presetData(otherDocument().dump()));
        const AllocationCounter allocations;
        area.receive(presetData(outOfRange.dump()));
        refusedBytes = allocations.bytes();
        EXPECT_EQ(area.state(), kOtherState);
    }
    // Both numbers are unsigned, so the subtraction in the next line would wrap to a huge value if
    // a refusal cost more than the load. This check stops the test before that.
    ASSERT_GT(legalBytes, refusedBytes);
    // What the units themselves cost. The limit for a refusal further down is refusedBytes plus a
    // twentieth of this: with 1,050,000 bytes for the load and 50,000 for the refusal, the build
    // counts 1,000,000 and a refused chain has to stay below 100,000.
    const std::size_t buildBytes = legalBytes - refusedBytes;

    // One case for each rule, always the legal chain plus one block. The first five go into guitar
    // group G4; the last is an FX loop that is refused for being on the microphone side.
    const std::pair<const char*, std::string> refusals[] = {
        {"a second convolution model", withBlock("G4", block("conv2", "ACD_BVChamberConv"))},
        {"a third cabinet", withBlock("G4", block("combo", "ACD_Ochrel"))},
        {"a third looper", withBlock("G4", block("looper3", "ACD_Ravell"))},
        {"the stereo FX loop beside a mono one", withBlock("G4", block("loop34", "ACD_FxLoop3_4"))},
        {"the same FX loop twice", withBlock("G4", block("loop3again", "ACD_FxLoop3"))},
        {"the amp's FX loop on the microphone line", withBlock("M1", block("amploop", "ACD_FxLoop1"), "micNodes")},
    };
    for (const auto& [what, text] : refusals) {
        SCOPED_TRACE(what);
        PresetDataArea area;
        area.model.productProfile = profile;
        area.receive(presetData(otherDocument().dump()));
        area.events.take();
        std::size_t bytes = 0;
        {
            // Counts only the packing and receiving of this text, which was made beforehand. If
            // units were built first and thrown away after the refusal, the state would still be
            // right, but this number would give it away.
            const AllocationCounter allocations;
            area.receive(presetData(text));
            bytes = allocations.bytes();
        }
        EXPECT_EQ(area.signalNames(), kPresetSignals);
        EXPECT_EQ(area.state(), kOtherState);
        EXPECT_LT(bytes, refusedBytes + buildBytes / 20)
                  << "refused after " << bytes << " bytes; a document refused before building took " << refusedBytes
                  << ", the legal chain " << legalBytes;
    }
}

// A document whose blocks cost more than the processor budget is applied, not refused: the
// whole chain is built and the host reports the document's total, so no block more fits.
TEST(PresetData, ADocumentOverTheBudgetIsApplied) {
    struct Case {
        const char* what;
        const char* modelId;
        std::size_t count;
    };
    const Case cases[] = {
        {"40 fuzzes of 2 % beside the amplifier", "ACD_VariFuzz", 40},
        {"8 spectral delays, twice the budget and more", "ACD_SpectralDelay", 8},
    };
    // The cost table is read here from the profile itself, apart from the host, so the expected
    // total doesn't come from the code under test.
    const ProcessorUtilizationManager costs{DspArchive(vlx::UTILIZATION_PROFILE_BVSTOMP)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json document = presetDocument();
        json& g2 = document["audioGraph"]["guitarNodes"]["G2"];
        // Starts the group as an empty list, so that it holds exactly count blocks in the end. g2
        // refers into the document, so what is added to it is in the text that dump() gives later.
        g2 = json::array();
        for (std::size_t k = 0; k < c.count; ++k) {
            // The ids n0, n1 and so on have to differ: a node id used twice refuses the document
            // for another reason than the one looked at here.
            g2.push_back({{"nodeId", "n" + std::to_string(k)},
                          {"nodeType", "dspUnit"},
                          {"VelmarId", c.modelId},
                          {"dspUnitParameters", json::object()}});
        }
        PresetDataArea area;
        area.receive(presetData(otherDocument().dump()));
        std::vector<std::string> refusals;
        // Connected after the first document, so the list holds only what the second one raises.
        // The event log doesn't show this signal, and the four preset signals come for a refused
        // document as well.
        area.presets.deviceDataRefused.connect([&refusals](const std::string& why) { refusals.push_back(why); });
        area.receive(presetData(document.dump()));

        // The text after the check is worked out only if the check fails, and then the list has at
        // least one entry, so front() is never called on an empty list.
        EXPECT_TRUE(refusals.empty()) << refusals.front();
        EXPECT_NE(area.state(), kOtherState);
        std::lock_guard<std::mutex> lock(area.model.mutex);
        EXPECT_EQ(dynamic_cast<DspUnitHost&>(*area.model.host.getNode("G2")).getNodeIds().size(), c.count);
        // The account sums the blocks' costs in document order as floats.
        float total = costs.getUtilization(presettest::kAmplifierId);
        // Added one at a time and not multiplied, since float rounding depends on the steps: forty
        // additions need not give the same last digits as one product. The amplifier comes first,
        // as it does in the document.
        for (std::size_t k = 0; k < c.count; ++k) {
            total += costs.getUtilization(c.modelId);
        }
        EXPECT_FLOAT_EQ(area.model.host.getCpuUsage(), total);
        // The remaining share stops at exactly 0 and doesn't go negative when the blocks cost more
        // than the budget.
        EXPECT_EQ(area.model.host.getCpuRemaining(), 0.0f);
    }
}

// Whatever refuses a document (a chain rule, a value out of range) or a preset level, the
// refusal is raised once with the text of its log record, for the application's log: the
// document's one carries the reason (after the source place that threw).
TEST(PresetData, ARefusedDocumentOrLevelSaysWhy) {
    // Fills G2 with one block per model name, with ids n0, n1 and so on, beside the amplifier in
    // G1. Two convolution models in this list are enough to break a chain rule.
    const auto withGuitarBlocks = [](const std::vector<std::string>& models) {
        json document = presetDocument();
        json& g2 = document["audioGraph"]["guitarNodes"]["G2"];
        g2 = json::array();
        for (std::size_t k = 0; k < models.size(); ++k) {
            g2.push_back({{"nodeId", "n" + std::to_string(k)},
                          {"nodeType", "dspUnit"},
                          {"VelmarId", models[k]},
                          {"dspUnitParameters", json::object()}});
        }
        return document;
    };
    json levelOutOfRange = presetDocument();
    levelOutOfRange["audioGraph"]["presetLevel"] = 1e300;
    PresetMessage level;
    // The level comes in a message of its own, not in a document, so this case takes a different
    // way through the handler but must end in the same refusal signal. NaN can be sent because the
    // field is a binary float.
    level.mutable_presetlevelchanged()->set_presetlevel(std::numeric_limits<float>::quiet_NaN());
    struct Case {
        const char* what;
        PresetMessage message;
        std::string start;
        std::string reason;
    };
    const Case cases[] = {
        {"a chain rule", presetData(withGuitarBlocks({"ACD_HarwickDriveConv", "ACD_BVChamberConv"}).dump()),
         "Invalid preset received: ", ": the chain has more than one convolution model (2)"},
        {"a value out of range", presetData(levelOutOfRange.dump()),
         "Invalid preset received: ", ": Number out of range: 1e+300 at /audioGraph/presetLevel"},
        {"a preset level that is no number", level, "Preset level refused, not a finite number: nan", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PresetDataArea area;
        // The profile is given before any document arrives and lists both convolution models, like
        // the profile in the chain rule test.
        area.model.productProfile.effectCategories = {{"reverb", {"ACD_HarwickDriveConv", "ACD_BVChamberConv"}}};
        area.receive(presetData(otherDocument().dump()));
        std::vector<std::string> refusals;
        // Connected only after the earlier preset has loaded, so the count of one below belongs to
        // the case's own message.
        area.presets.deviceDataRefused.connect([&refusals](const std::string& why) { refusals.push_back(why); });
        area.receive(c.message);
        // An ASSERT, because the next lines open refusals[0]. It also catches a refusal that is
        // reported twice, once where it is found and once where it is handled.
        ASSERT_EQ(refusals.size(), 1u);
        // rfind with position 0 can match only at the very start, so this is a test for a prefix.
        // The reason is searched anywhere in the text, because the place that threw stands between
        // the two and would tie the test to a source line.
        EXPECT_EQ(refusals[0].rfind(c.start, 0), 0u) << refusals[0];
        EXPECT_NE(refusals[0].find(c.reason), std::string::npos) << refusals[0];
        EXPECT_EQ(area.state(), kOtherState);
    }
}

// A deeply nested value inside a node record reaches the host's node loading: past the limit
// it is refused like malformed text (reported, nothing applied), at the limit it loads.
TEST(PresetData, NestingPastTheLimitIsRefusedAndChangesNothing) {
    // The record sits five levels deep: document, audioGraph, guitarNodes, G1, the record.
    constexpr std::size_t kRecordDepth = 5;
    // Puts the arrays into the amplifier's record under a key of its own. The marker with its two
    // quotes is 10 characters long, which is the count replaced. The text is built by hand because
    // a json value this deep would need the recursion that the limit is there to avoid.
    const auto documentWith = [](std::size_t depth) {
        json document = presetDocument();
        document["audioGraph"]["guitarNodes"]["G1"][0]["extra"] = "@nested@";
        std::string text = document.dump();
        text.replace(text.find("\"@nested@\""), 10, nestedArrays(depth));
        return text;
    };
    struct Case {
        const char* what;
        std::size_t depth;
        bool loads;
    };
    // The depths allow for the five levels around the value. With arrays kMaxJsonNesting - 5 deep
    // the document is nested exactly to the limit and loads; one more array puts it a level past
    // and refuses it. The last case is deep enough to overflow the stack of a reader that recursed
    // without a limit.
    const Case cases[] = {
        {"at the limit", vlx::kMaxJsonNesting - kRecordDepth, true},
        {"one level past it", vlx::kMaxJsonNesting - kRecordDepth + 1, false},
        {"100,000 levels (200 kB)", 100000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PresetDataArea area;
        area.receive(presetData(otherDocument().dump()));
        ASSERT_EQ(area.state(), kOtherState);
        area.events.take();

        area.receive(presetData(documentWith(c.depth)));
        EXPECT_EQ(area.signalNames(), kPresetSignals);
        // When the document loads, the result is the plain kPresetState: the additional key in the
        // record doesn't show in the state.
        EXPECT_EQ(area.state(), c.loads ? kPresetState : kOtherState);
    }
}

// Shows where reporting starts. Bytes that can't be unpacked, or none at all, raise no signal;
// text that unpacks but doesn't parse raises the four preset signals. In all three cases the model
// stays as it was.
TEST(PresetData, UnreadableDocumentsAreNotReported) {
    struct Case {
        const char* what;
        std::string bytes;
        Lines signals;
    };
    const Case cases[] = {
        {"corrupt compression", kCorrupt, {}},
        {"empty", "", {}},
        {"compressed text that is no JSON", lz4Block("{\"audioGraph\":"), kPresetSignals},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PresetDataArea area;
        const std::string fresh = area.state();
        PresetMessage message;
        // Set directly and not through presetData(), which would compress the bytes and so turn
        // the corrupt block into a valid one.
        message.mutable_currentpresetdatachanged()->set_presetjson(c.bytes);
        area.receive(message);
        EXPECT_EQ(area.signalNames(), c.signals);
        EXPECT_EQ(area.state(), fresh);
        EXPECT_FALSE(area.model.presetDataReceived);
    }
}

// This reply is for showing or saving the document, so its text must keep the order the device
// sent: zeta before alpha. A plain nlohmann::json object would sort its keys and give alpha first.
// Text that can't be read still raises the signal, with an empty text, so whoever asked gets an
// answer; only a block that can't be unpacked raises nothing.
TEST(PresetData, PresetJsonTextKeepsTheDevicesMemberOrderWithoutWhitespace) {
    struct Case {
        const char* what;
        std::string bytes;
        Lines events;
    };
    const Case cases[] = {
        {"member order kept",
         lz4Block("{ \"zeta\" : 1,\n  \"alpha\" : [ 1, 2.5, \"x y\" ],\t\"\xC3\xBC\" : { } }"),
         {"currentPresetDataReceived(\"{\"zeta\":1,\"alpha\":[1,2.5,\"x y\"],\"\xC3\xBC\":{}}\")"}},
        {"not JSON", lz4Block("{\"a\":"), {"currentPresetDataReceived(\"\")"}},
        {"invalid UTF-8", lz4Block("{\"a\":\"\xFF\"}"), {"currentPresetDataReceived(\"\")"}},
        {"corrupt compression", kCorrupt, {}},
        {"nested at the limit", lz4Block(nestedArrays(vlx::kMaxJsonNesting)),
         {"currentPresetDataReceived(\"" + nestedArrays(vlx::kMaxJsonNesting) + "\")"}},
        {"nested one level past the limit", lz4Block(nestedArrays(vlx::kMaxJsonNesting + 1)),
         {"currentPresetDataReceived(\"\")"}},
        {"nested 100,000 levels (200 kB)", lz4Block(nestedArrays(100000)), {"currentPresetDataReceived(\"\")"}},
    };
    // The limit applies here from the outermost array on, with no record around it:
    // kMaxJsonNesting levels come back unchanged, and one more gives the empty text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PresetDataArea area;
        PresetMessage message;
        message.mutable_currentpresetdatajsonresponse()->set_presetjson(c.bytes);
        area.receive(message);
        EXPECT_EQ(area.events.take(), c.events);
    }
}

TEST(PresetData, ProductProfileReplacesTheModelsOnlyWhenItReads) {
    PresetDataArea area;
    // Sends one profile and returns what it raised. The fixture is shared by all calls, so a
    // profile that was taken in stays for the calls after it, which the bad ones below depend on.
    const auto receive = [&](const std::string& profile) {
        PresetMessage message;
        message.mutable_productprofileresponse()->set_profilejson(profile);
        area.receive(message);
        return area.events.take();
    };
    EXPECT_EQ(receive(R"({"effectCategories":[{"categoryName":"Drive","dspUnits":[{"VelmarId":"B"},{"VelmarId":"A"}]},)"
                      R"({"categoryName":"Amp","dspUnits":[]}]})"),
              Lines{"productProfileReceived(Drive[B A] Amp[])"});
    // The units as plain model ids, or both forms in one list.
    EXPECT_EQ(receive(R"({"effectCategories":[{"categoryName":"Mod","dspUnits":["C","D"]},)"
                      R"({"categoryName":"Amp","dspUnits":["E",{"VelmarId":"F"}]}]})"),
              Lines{"productProfileReceived(Mod[C D] Amp[E F])"});
    // Each of these fails in another place: no units, a category list that is an object, a unit
    // that is a number, a unit record without the model id, no JSON, no categories. The signal
    // still comes each time and carries the profile kept from before, so a category named Lost
    // must not turn up.
    for (const char* bad :
         {R"({"effectCategories":[{"categoryName":"Lost"}]})",
          R"({"effectCategories":{"categoryName":"Lost","dspUnits":[]}})",
          R"({"effectCategories":[{"categoryName":"Lost","dspUnits":[1]}]})",
          R"({"effectCategories":[{"categoryName":"Lost","dspUnits":[{"id":"G"}]}]})", "not json", "{}"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(receive(bad), Lines{"productProfileReceived(Mod[C D] Amp[E F])"});
    }
    std::lock_guard<std::mutex> lock(area.model.mutex);
    EXPECT_EQ(vlx::toText(area.model.productProfile), "Mod[C D] Amp[E F]");
}

TEST(PresetData, AllBlockPresets) {
    struct Case {
        const char* what;
        std::string bytes;
        Lines events;
    };
    // A complete block preset, which reads as P1 d1 c1/c2 f0 in the log. It is used in a good map
    // and in a document that is a list and not a map, so in the second only the outer shape is
    // wrong.
    const std::string entry = R"({"name":"P1","dualCabsEnabled":true,"cab1Id":"c1","cab2Id":"c2","favorite":false})";
    const Case cases[] = {
        {"ordered by model id, entries in array order",
         lz4Block(R"({"ZModel":[)" + entry + R"(,{"name":"P0","dualCabsEnabled":false,"cab1Id":"","cab2Id":"",)"
                  R"("favorite":true}],"AModel":[]})"),
         {"allBlockPresetsReceived({AModel:[] ZModel:[P1 d1 c1/c2 f0, P0 d0 / f1]})"}},
        {"an entry without favorite", lz4Block(R"({"M":[{"name":"P1","dualCabsEnabled":true,"cab1Id":"",)"
                                               R"("cab2Id":""}]})"),
         {}},
        {"not a map", lz4Block("[" + entry + "]"), {}},
        {"corrupt compression", kCorrupt, {}},
    };
    // A bad entry drops the whole answer and not just itself: the map with the entry that lacks
    // favorite raises no signal. Unlike the product profile, nothing is reported in that case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PresetDataArea area;
        PresetMessage message;
        message.mutable_allblockpresetsresponse()->set_blockpresetsmap(c.bytes);
        area.receive(message);
        EXPECT_EQ(area.events.take(), c.events);
    }
}

TEST(PresetData, BlockPresetUpdated) {
    struct Case {
        const char* what;
        const char* modelId;
        // The message carries parallel lists, and preset i is put together from item i of each. In
        // the first case, index 0 takes P1, true, a, c and false and becomes P1 d1 a/c f0.
        std::vector<std::string> names;
        std::vector<bool> dualCabs;
        std::vector<std::string> cab1;
        std::vector<std::string> cab2;
        std::vector<bool> favorites;
        Lines events;
    };
    // For the cabinet model the lists must be of the same length, the two with cabinet names
    // included; a list that is short or long drops the event, since the items could no longer be
    // matched up. For another model the cabinet lists aren't looked at, so two cab1 names beside
    // one preset do no harm there.
    const Case cases[] = {
        {"cabinet", "ACD_CabSimBVS", {"P1", "P2"}, {true, false}, {"a", "b"}, {"c", "d"}, {false, true},
         {"blockPresetUpdated(\"ACD_CabSimBVS\", [P1 d1 a/c f0, P2 d0 b/d f1])"}},
        {"cabinet with one cab1 name", "ACD_CabSimBVS", {"P1", "P2"}, {true, false}, {"a"}, {"c", "d"}, {false, true},
         {}},
        {"another model ignores the cabinet names", "ACD_AC30Brilliant", {"P1"}, {false}, {"a", "b"}, {}, {true},
         {"blockPresetUpdated(\"ACD_AC30Brilliant\", [P1 d0 / f1])"}},
        {"a favourite flag missing", "ACD_AC30Brilliant", {"P1", "P2"}, {false, false}, {}, {}, {true}, {}},
        {"a dual-cab flag too many", "ACD_AC30Brilliant", {"P1"}, {false, true}, {}, {}, {true}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PresetDataArea area;
        PresetMessage message;
        BlockPresetUpdated* updated = message.mutable_blockpresetupdated();
        updated->set_velmarid(c.modelId);
        for (const auto& name : c.names) updated->add_blocknames(name);
        for (bool flag : c.dualCabs) updated->add_dualcabsenabled(flag);
        for (const auto& name : c.cab1) updated->add_cab1names(name);
        for (const auto& name : c.cab2) updated->add_cab2names(name);
        for (bool flag : c.favorites) updated->add_favoriteblocks(flag);
        area.receive(message);
        EXPECT_EQ(area.events.take(), c.events);
    }
}

TEST(PresetData, SettingEventsStoreAndReportTheStoredValue) {
    using Model = vlx::CurrentPresetModel;
    struct Case {
        const char* what;
        std::function<void(PresetMessage&)> fill;
        Lines events;
        std::function<bool(Model&)> stored;
    };
    // The routing of a new model, with the nine routes on. The case with output type 3 compares
    // against it unchanged; the others against it with one route off.
    const vlx::OutputRouting allOn{true, true, true, true, true, true, true, true, true};
    // The index is output type times 3 plus 0 for headphones, 1 for output 1 or 2 for output 2.
    // Headphones of type 2 give 6, output 1 of type 0 gives 1, and output 2 of type 1 gives 5. The
    // values are captured by copy, because the returned check is used long after this call has
    // ended.
    const auto routingWithout = [allOn](std::size_t index) {
        return [allOn, index](Model& m) {
            vlx::OutputRouting expected = allOn;
            expected[index] = false;
            return m.outputRouting == expected;
        };
    };
    // The output cases set only the output type. The on/off field is left out and reads as false,
    // which is why the events say false and the route is expected to be off. Cases whose check
    // simply returns true look at the signal alone.
    const Case cases[] = {
        {"FX loop 1 enabled", [](PresetMessage& m) { m.mutable_fxloop1enablechanged()->set_enable(true); },
         {"fxLoop1EnableChanged(true)"}, [](Model& m) { return m.fxLoopState.fxLoop1Enabled; }},
        {"FX loop 2 enabled", [](PresetMessage& m) { m.mutable_fxloop2enablechanged()->set_enable(true); },
         {"fxLoop2EnableChanged(true)"}, [](Model& m) { return m.fxLoopState.fxLoop2Enabled; }},
        {"FX loop 1 bypassed", [](PresetMessage& m) { m.mutable_fxloop1bypasschanged()->set_bypass(true); },
         {"fxLoop1BypassChanged(true)"}, [](Model& m) { return m.fxLoopState.fxLoop1Bypassed; }},
        {"FX loop 2 bypassed", [](PresetMessage& m) { m.mutable_fxloop2bypasschanged()->set_bypass(true); },
         {"fxLoop2BypassChanged(true)"}, [](Model& m) { return m.fxLoopState.fxLoop2Bypassed; }},
        {"amp control 1", [](PresetMessage& m) { m.mutable_ampcontrol1changed()->set_ison(true); },
         {"ampControl1Changed(true)"}, [](Model& m) { return m.ampControl1 && !m.ampControl2; }},
        {"amp control 2", [](PresetMessage& m) { m.mutable_ampcontrol2changed()->set_ison(true); },
         {"ampControl2Changed(true)"}, [](Model& m) { return m.ampControl2 && !m.ampControl1; }},
        {"spillover off", [](PresetMessage& m) { m.mutable_presetspilloverchanged()->set_ison(false); },
         {"presetSpilloverChanged(false)"}, [](Model& m) { return !m.host.getSpillover(); }},
        {"impedance", [](PresetMessage& m) { m.mutable_presetinputimpedancemodechanged()->set_presetinputimpedancemode("1M"); },
         {"inputImpedanceChanged(\"1M\")"}, [](Model& m) { return m.inputImpedanceMode == "1M"; }},
        {"auto-off time", [](PresetMessage& m) { m.mutable_expautoofftimeset()->set_expautoofftimems(450.0f); },
         {"expAutoOffTimeSet(450)"}, [](Model& m) { return m.expAutoOffTimeMs == 450.0f; }},
        {"headphones of USB 1/2",
         [](PresetMessage& m) { m.mutable_headphoneoutputstatechanged()->set_output(2); },
         {"headphoneOutputStateChanged(false, 2)"}, routingWithout(6)},
        {"output 1 of the instrument output", [](PresetMessage& m) { m.mutable_output1statechanged()->set_output(0); },
         {"output1StateChanged(false, 0)"}, routingWithout(1)},
        {"output 2 of the combo output", [](PresetMessage& m) { m.mutable_output2statechanged()->set_output(1); },
         {"output2StateChanged(false, 1)"}, routingWithout(5)},
        {"headphones of output type 3: ignored",
         [](PresetMessage& m) { m.mutable_headphoneoutputstatechanged()->set_output(3); }, {},
         [allOn](Model& m) { return m.outputRouting == allOn; }},
        {"active colour: reported, not stored",
         [](PresetMessage& m) { m.mutable_presetfootswitchcoloractivechanged()->set_value(13); },
         {"presetFootswitchColorActiveChanged(13)"},
         [](Model& m) { return m.presetFootswitchColorActive == vlx::RgbColor::NotSet; }},
        {"inactive colour: reported, not stored",
         [](PresetMessage& m) { m.mutable_presetfootswitchcolorinactivechanged()->set_value(4); },
         {"presetFootswitchColorInactiveChanged(4)"},
         [](Model& m) { return m.presetFootswitchColorInactive == vlx::RgbColor::NotSet; }},
        {"link group",
         [](PresetMessage& m) {
             // The two fields are set in the opposite order to the signal's arguments: the address
             // 14 comes first in the event, then the group 2. Two different numbers make a swap
             // visible.
             m.mutable_footswitchlinkgroupset()->set_linkgroup(2);
             m.mutable_footswitchlinkgroupset()->set_footswitchaddress(14);
         },
         {"footswitchLinkGroupSet(14, 2)"}, [](Model&) { return true; }},
        {"effects state",
         [](PresetMessage& m) {
             // Address and new state must arrive unchanged; the check of the model is left open
             // here.
             m.mutable_footswitcheffectsstatechanged()->set_footswitchaddress(3);
             m.mutable_footswitcheffectsstatechanged()->set_newisactive(true);
         },
         {"footswitchEffectsStateChanged(3, true)"}, [](Model&) { return true; }},
        {"on-load default",
         [](PresetMessage& m) {
             m.mutable_onloaddefaultchanged()->set_velmarid("ACD_AC30Brilliant");
             m.mutable_onloaddefaultchanged()->set_index(2);
         },
         {"onLoadDefaultChanged(\"ACD_AC30Brilliant\", 2)"}, [](Model&) { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case, so that a case starts from the defaults and a setting from
        // the one before can't make its check pass.
        PresetDataArea area;
        PresetMessage message;
        c.fill(message);
        area.receive(message);
        EXPECT_EQ(area.events.take(), c.events);
        std::lock_guard<std::mutex> lock(area.model.mutex);
        EXPECT_TRUE(c.stored(area.model));
    }
}

// The originator id says which client caused the change. In the test below, 1 is this client and 2
// is another one.
PresetMessage levelEcho(float level, std::uint32_t originatorId) {
    PresetMessage message;
    message.mutable_presetlevelchanged()->set_presetlevel(level);
    message.mutable_presetlevelchanged()->set_originatorid(originatorId);
    return message;
}

// This client shows its own level at once, so the device's echo of it would be a second report.
// The handler keeps a list of pending levels and drops an echo only if it has this client's id and
// matches an entry, which is then used up.
TEST(PresetData, PresetLevelEchoOfThisClientIsDroppedOncePerPendingLevel) {
    PresetDataArea area;
    // Takes the model's lock itself, so it must not be called while a test holds it.
    const auto hostLevel = [&] {
        std::lock_guard<std::mutex> lock(area.model.mutex);
        return area.model.host.getPresetLevel();
    };
    // The signal comes right away and one pending level is recorded, before the device has
    // answered.
    area.handler.setPresetLevel(0.5f);
    EXPECT_EQ(area.events.take(), Lines{"presetLevelChanged(0.5)"});
    ASSERT_EQ(area.handler.pendingPresetLevels().size(), 1u);

    area.receive(levelEcho(0.5f, 1));
    EXPECT_TRUE(area.events.take().empty());
    EXPECT_TRUE(area.handler.pendingPresetLevels().empty());

    // No pending level left: the same echo again is applied.
    area.receive(levelEcho(0.5f, 1));
    EXPECT_EQ(area.events.take(), Lines{"presetLevelChanged(0.5)"});

    // Another client's level is applied although a pending level matches it.
    area.handler.setPresetLevel(0.25f);
    area.events.take();
    // Two levels from client 2 while 0.25 is pending. 0.8 matches nothing and is applied; 0.25
    // equals the pending level but has the wrong id, so it is applied too and the pending entry
    // stays for this client's own echo.
    area.receive(levelEcho(0.8f, 2));
    EXPECT_FLOAT_EQ(hostLevel(), 0.8f);
    area.receive(levelEcho(0.25f, 2));
    EXPECT_EQ(area.events.take(), (Lines{"presetLevelChanged(0.8)", "presetLevelChanged(0.25)"}));
    EXPECT_EQ(area.handler.pendingPresetLevels().size(), 1u);

    // This client's echo of a level it has no pending record for is applied.
    area.receive(levelEcho(0.75f, 1));
    // The id is this client's, but 0.75 isn't pending, since only 0.25 is. It counts as news and
    // is applied, and the entry for 0.25 is again left alone.
    EXPECT_EQ(area.events.take(), Lines{"presetLevelChanged(0.75)"});
    EXPECT_FLOAT_EQ(hostLevel(), 0.75f);
    EXPECT_EQ(area.handler.pendingPresetLevels().size(), 1u);

    // Any finite level is a level: above +12 dB and below zero, the host takes it as reported.
    for (const float level : {5.0f, -0.5f}) {
        // The second round leaves the host at -0.5, which is the value the refused levels further
        // down are compared with.
        area.receive(levelEcho(level, 2));
        EXPECT_EQ(area.events.take(), Lines{"presetLevelChanged(" + areatest::toText(level) + ")"});
        EXPECT_EQ(hostLevel(), level);
    }

    // A reported level that is no number is refused: nothing stored, nothing shown.
    for (const float refused : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity()}) {
        // A NaN must not reach the host: it equals nothing, not even itself, so a stored one could
        // not be matched or compared later. The two infinities are refused in the same way, and no
        // signal is raised.
        area.receive(levelEcho(refused, 2));
        EXPECT_TRUE(area.events.take().empty()) << refused;
        EXPECT_EQ(hostLevel(), -0.5f) << refused;
    }
}

TEST(PresetData, AssignmentEvents) {
    using Model = vlx::CurrentPresetModel;
    struct Step {
        const char* what;
        std::function<void(PresetMessage&)> fill;
        Lines events;
        // Checks the model after the step. The steps build on each other, so what a check expects
        // includes the functions that earlier steps have left behind.
        std::function<bool(Model&)> holds;
    };
    // Builds the message for address 3, index 0. The returned lambda keeps only the pointer to the
    // text, which is fine here because the texts are string literals and live as long as the
    // program.
    const auto setFootswitch = [](const char* functionJson) {
        return [functionJson](PresetMessage& m) {
            m.mutable_setfootswitchassignment()->set_footswitchaddress(3);
            m.mutable_setfootswitchassignment()->set_functionindex(0);
            m.mutable_setfootswitchassignment()->set_functionjson(functionJson);
        };
    };
    // Pedal type 1 is Exp2 in the model, which is why the pedals helper reads that list.
    const auto addPedal = [](const char* functionJson) {
        return [functionJson](PresetMessage& m) {
            m.mutable_exppedalassignmentadded()->set_exppedaltypeenum(1);
            m.mutable_exppedalassignmentadded()->set_exppedalfuncjson(functionJson);
        };
    };
    const auto changePedal = [](unsigned index, const char* functionJson) {
        return [index, functionJson](PresetMessage& m) {
            m.mutable_exppedalassignmentchanged()->set_exppedaltypeenum(1);
            m.mutable_exppedalassignmentchanged()->set_functionindex(index);
            m.mutable_exppedalassignmentchanged()->set_functionjson(functionJson);
        };
    };
    // Gives the kind of the first function on footswitch 3, or none if that place is empty, so
    // that a cleared footswitch can be compared like the others.
    const auto footswitch = [](Model& m) -> std::string {
        const auto function = m.footswitchAssignments.getFunction(vlx::FootswitchAddress{3}, 0);
        return function ? vlx::toText(function->get()) : "none";
    };
    // Joins the kinds in list order, such as param midi. The order matters for the steps that
    // change or remove by index.
    const auto pedals = [](Model& m) -> std::string {
        std::string text;
        for (unsigned i = 0; i < m.expPedalAssignments.getFunctionCount(vlx::ExpPedalType::Exp2); ++i) {
            text += (text.empty() ? "" : " ") + vlx::toText(*m.expPedalAssignments.getFunction(vlx::ExpPedalType::Exp2, i));
        }
        return text;
    };
    const auto midi = [](Model& m) -> std::string {
        std::string text;
        for (const auto& message : m.onLoadMidiMsgAssignments.messages()) {
            text += (text.empty() ? "" : " ") + vlx::toText(message);
        }
        return text;
    };
    const char* param = R"({"func":"param","nodeId":"amp","paramId":"volume","taper":"t50","valueType":"float",)"
                        R"("groupId":"G1","heel":0.0,"toe":1.0})";
    // The order of the steps is part of the test. Note how the sections differ on bad input: a
    // footswitch function that can't be read is replaced by ampcontrol1 and reported, while a
    // pedal function or an on-load message that can't be read is dropped with no signal and no
    // change.
    const Step steps[] = {
        {"footswitch set",
         setFootswitch(R"({"func":"tuner","colorA":9})"),
         {"footswitchAssignmentChanged(3, 0, tuner)"},
         [&](Model& m) { return footswitch(m) == "tuner"; }},
        // A document that cannot be read places the amp-control-1 function all the same.
        {"footswitch set with unreadable JSON",
         setFootswitch("{\"func\":"),
         {"footswitchAssignmentChanged(3, 0, ampcontrol1)"},
         [&](Model& m) { return footswitch(m) == "ampcontrol1"; }},
        {"footswitch set again",
         setFootswitch(R"({"func":"tuner"})"),
         {"footswitchAssignmentChanged(3, 0, tuner)"},
         [&](Model& m) { return footswitch(m) == "tuner"; }},
        // A boolean in a number field reads as 0 or 1: the function read is placed.
        {"footswitch set with booleans in its numbers",
         setFootswitch(R"({"func":"midiPC","channel":true,"pc":false})"),
         {"footswitchAssignmentChanged(3, 0, midiPC)"},
         [](Model& m) {
             // Looks into the record because the log shows only the kind: channel true must be
             // stored as 1 and pc false as 0.
             const auto function = m.footswitchAssignments.getFunction(vlx::FootswitchAddress{3}, 0);
             const auto* pc = function ? std::get_if<vlx::FtswMidiPCFunction>(&function->get()) : nullptr;
             return pc != nullptr && pc->channel == 1 && pc->pc == 0;
         }},
        {"footswitch set with a field of the wrong type",
         setFootswitch(R"({"func":"tap","colorA":"red"})"),
         {"footswitchAssignmentChanged(3, 0, ampcontrol1)"},
         [&](Model& m) { return footswitch(m) == "ampcontrol1"; }},
        {"footswitch cleared",
         [](PresetMessage& m) {
             m.mutable_clearfootswitchassignment()->set_footswitchaddress(3);
             m.mutable_clearfootswitchassignment()->set_functionindex(0);
         },
         {"footswitchAssignmentCleared(3, 0)"},
         [&](Model& m) { return footswitch(m) == "none"; }},
        {"pedal param added",
         addPedal(param),
         {"expPedalAssignmentAdded(1, param)"},
         [&](Model& m) { return pedals(m) == "param"; }},
        {"pedal midi added",
         addPedal(R"({"func":"midi","channel":3})"),
         {"expPedalAssignmentAdded(1, midi)"},
         [&](Model& m) { return pedals(m) == "param midi"; }},
        {"pedal kind toe: rejected",
         addPedal(R"({"func":"toe"})"),
         {},
         [&](Model& m) { return pedals(m) == "param midi"; }},
        {"pedal without func: dropped",
         addPedal(R"({"channel":3})"),
         {},
         [&](Model& m) { return pedals(m) == "param midi"; }},
        {"pedal JSON unreadable: dropped", addPedal("{"), {}, [&](Model& m) { return pedals(m) == "param midi"; }},
        {"pedal param missing keys: dropped",
         addPedal(R"({"func":"param"})"),
         {},
         [&](Model& m) { return pedals(m) == "param midi"; }},
        {"pedal changed",
         changePedal(0, R"({"func":"on-off","nodeId":"amp","groupId":"G1"})"),
         {"expPedalAssignmentChanged(1, 0, on-off)"},
         [&](Model& m) { return pedals(m) == "on-off midi"; }},
        {"pedal change of another kind: rejected",
         changePedal(0, R"({"func":"toe"})"),
         {},
         [&](Model& m) { return pedals(m) == "on-off midi"; }},
        {"pedal changed past the end: reported, model refuses",
         changePedal(5, R"({"func":"midi"})"),
         {"expPedalAssignmentChanged(1, 5, midi)"},
         [&](Model& m) { return pedals(m) == "on-off midi"; }},
        {"pedal removed",
         [](PresetMessage& m) {
             // Removes index 0 of the two functions on-off and midi. The later one moves up, so
             // the list then reads midi.
             m.mutable_exppedalassignmentremoved()->set_exppedaltypeenum(1);
             m.mutable_exppedalassignmentremoved()->set_functionindex(0);
         },
         {"expPedalAssignmentRemoved(1, 0)"},
         [&](Model& m) { return pedals(m) == "midi"; }},
        {"on-load message added",
         [](PresetMessage& m) {
             m.mutable_onloadmidimsgassignmentadded()->set_onloadmidimsgfuncjson(
                 R"({"channel":1,"pcValue":2,"ccNumber":3,"ccValue":4})");
         },
         {"onLoadMidiMsgAssignmentAdded(1/2/3/4)"},
         [&](Model& m) { return midi(m) == "1/2/3/4"; }},
        {"on-load message without ccValue: dropped",
         [](PresetMessage& m) {
             // The message lacks ccValue, and all four numbers are needed, so nothing is added:
             // the list keeps its one entry and no default is filled in.
             m.mutable_onloadmidimsgassignmentadded()->set_onloadmidimsgfuncjson(
                 R"({"channel":1,"pcValue":2,"ccNumber":3})");
         },
         {},
         [&](Model& m) { return midi(m) == "1/2/3/4"; }},
        {"on-load message changed",
         [](PresetMessage& m) {
             m.mutable_onloadmidimsgassignmentchanged()->set_messageindex(0);
             m.mutable_onloadmidimsgassignmentchanged()->set_messagejson(
                 R"({"channel":5,"pcValue":6,"ccNumber":7,"ccValue":8})");
         },
         {"onLoadMidiMsgAssignmentChanged(0, 5/6/7/8)"},
         [&](Model& m) { return midi(m) == "5/6/7/8"; }},
        {"on-load message change unreadable: dropped",
         [](PresetMessage& m) {
             m.mutable_onloadmidimsgassignmentchanged()->set_messageindex(0);
             m.mutable_onloadmidimsgassignmentchanged()->set_messagejson("[");
         },
         {},
         [&](Model& m) { return midi(m) == "5/6/7/8"; }},
        {"on-load message changed to booleans",
         [](PresetMessage& m) {
             m.mutable_onloadmidimsgassignmentchanged()->set_messageindex(0);
             m.mutable_onloadmidimsgassignmentchanged()->set_messagejson(
                 R"({"channel":true,"pcValue":false,"ccNumber":7,"ccValue":true})");
         },
         {"onLoadMidiMsgAssignmentChanged(0, 1/0/7/1)"},
         [&](Model& m) { return midi(m) == "1/0/7/1"; }},
        {"on-load message removed",
         [](PresetMessage& m) { m.mutable_onloadmidimsgassignmentremoved()->set_messageindex(0); },
         {"onLoadMidiMsgAssignmentRemoved(0)"},
         [&](Model& m) { return midi(m).empty(); }},
    };
    // One fixture for all steps, unlike most tables in these tests, since a step such as change or
    // remove needs what an earlier one added.
    PresetDataArea area;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        PresetMessage message;
        step.fill(message);
        area.receive(message);
        EXPECT_EQ(area.events.take(), step.events);
        // Locked after the message has been handled and for the rest of the round only, so the
        // next receive() runs without it.
        std::lock_guard<std::mutex> lock(area.model.mutex);
        EXPECT_TRUE(step.holds(area.model));
    }
}

// An assignment event naming a footswitch address, place, pedal type or index that the model
// holds no list or function for leaves the model as it was, and is still reported with the
// numbers as received (the index of a pedal event as a signed number). The preset document holds
// one function on footswitch 0 and one function of pedal type 0.
TEST(PresetData, AssignmentEventsTheModelRefusesAreStillReported) {
    using Fill = std::function<void(PresetMessage&)>;
    const char* tuner = R"({"func":"tuner"})";
    const char* midiPedal = R"({"func":"midi","channel":3})";
    // The inner lambda copies address, place and text, as it runs only after this helper has
    // returned. Fill is named as the return type so that the different lambdas fit in one table.
    const auto setFootswitch = [tuner](std::uint32_t address, std::uint32_t place) -> Fill {
        return [=](PresetMessage& m) {
            m.mutable_setfootswitchassignment()->set_footswitchaddress(address);
            m.mutable_setfootswitchassignment()->set_functionindex(place);
            m.mutable_setfootswitchassignment()->set_functionjson(tuner);
        };
    };
    const auto clearFootswitch = [](std::uint32_t address, std::uint32_t place) -> Fill {
        return [=](PresetMessage& m) {
            m.mutable_clearfootswitchassignment()->set_footswitchaddress(address);
            m.mutable_clearfootswitchassignment()->set_functionindex(place);
        };
    };
    const auto addPedal = [midiPedal](std::uint32_t type) -> Fill {
        return [=](PresetMessage& m) {
            m.mutable_exppedalassignmentadded()->set_exppedaltypeenum(type);
            m.mutable_exppedalassignmentadded()->set_exppedalfuncjson(midiPedal);
        };
    };
    const auto changePedal = [midiPedal](std::uint32_t type, std::uint32_t index) -> Fill {
        return [=](PresetMessage& m) {
            m.mutable_exppedalassignmentchanged()->set_exppedaltypeenum(type);
            m.mutable_exppedalassignmentchanged()->set_functionindex(index);
            m.mutable_exppedalassignmentchanged()->set_functionjson(midiPedal);
        };
    };
    const auto removePedal = [](std::uint32_t type, std::uint32_t index) -> Fill {
        return [=](PresetMessage& m) {
            m.mutable_exppedalassignmentremoved()->set_exppedaltypeenum(type);
            m.mutable_exppedalassignmentremoved()->set_functionindex(index);
        };
    };
    // Numbers at the edge of 32 bits show which fields are reported as signed. As an address or a
    // pedal index, 2^32-1 comes out as -1, and 2^31 as an address as -2147483648, while the place
    // of a footswitch function stays unsigned and reads 4294967295.
    constexpr std::uint32_t kAll = 0xFFFFFFFF;
    constexpr std::uint32_t kSignBit = 0x80000000;
    struct Case {
        const char* what;
        Fill fill;
        Lines events;
    };
    // Each case misses by address, place, type or index. Clearing place 1 of footswitch 0 and
    // changing index 1 of pedal type 0 miss by just one, since both lists hold a single function
    // at 0; the large numbers would go far outside the lists if they were used as an index
    // unchecked.
    const Case cases[] = {
        {"footswitch set at address 20", setFootswitch(20, 0), {"footswitchAssignmentChanged(20, 0, tuner)"}},
        {"footswitch set at address 2^31", setFootswitch(kSignBit, 0),
         {"footswitchAssignmentChanged(-2147483648, 0, tuner)"}},
        {"footswitch set at place 5", setFootswitch(3, 5), {"footswitchAssignmentChanged(3, 5, tuner)"}},
        {"footswitch set at place 2^32-1", setFootswitch(3, kAll),
         {"footswitchAssignmentChanged(3, 4294967295, tuner)"}},
        {"footswitch cleared at address 2^32-1", clearFootswitch(kAll, 0), {"footswitchAssignmentCleared(-1, 0)"}},
        {"footswitch cleared at place 1000", clearFootswitch(0, 1000), {"footswitchAssignmentCleared(0, 1000)"}},
        {"footswitch cleared past its one function", clearFootswitch(0, 1), {"footswitchAssignmentCleared(0, 1)"}},
        {"pedal added to type 5", addPedal(5), {"expPedalAssignmentAdded(5, midi)"}},
        {"pedal changed on type 2^32-1", changePedal(kAll, 0), {"expPedalAssignmentChanged(-1, 0, midi)"}},
        {"pedal changed at index 1", changePedal(0, 1), {"expPedalAssignmentChanged(0, 1, midi)"}},
        {"pedal changed at index 2^32-1", changePedal(0, kAll), {"expPedalAssignmentChanged(0, -1, midi)"}},
        {"pedal removed from type 5", removePedal(5, 0), {"expPedalAssignmentRemoved(5, 0)"}},
        {"pedal removed at index 1000", removePedal(0, 1000), {"expPedalAssignmentRemoved(0, 1000)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PresetDataArea area;
        // Loaded with a real preset, so that there is something a misdirected event could damage:
        // a function cleared, changed or removed in the wrong place would change the counts in the
        // state text, and the check after the event would see it.
        area.receive(presetData(presetDocument().dump()));
        ASSERT_EQ(area.state(), kPresetState);
        area.events.take();

        PresetMessage message;
        c.fill(message);
        area.receive(message);
        EXPECT_EQ(area.events.take(), c.events);
        // The counts and the rest of the state are as before the event, although the signal was
        // raised. A listener can't conclude from the signal that the model has changed.
        EXPECT_EQ(area.state(), kPresetState);
    }
}

TEST(PresetData, DeviceErrorCodesRaiseTheirFailureSignal) {
    PresetDataArea area;
    area.receive(presetData(presetDocument().dump()));
    area.events.take();
    // Two changes made by this client on two controls, each leaving a pending entry that waits for
    // the device. They are what code 3 has to clear.
    area.handler.changeParameter(vlx::GroupId::G1, "amp", "volume", vlx::KnobDisplayData{{"", ""}, 0.5f, ""});
    area.handler.changeParameter(vlx::GroupId::G1, "amp", "treble", vlx::KnobDisplayData{{"", ""}, 0.5f, ""});
    ASSERT_EQ(area.handler.pendingParameterChanges().size(), 2u);
    area.events.take();

    // Code 3: the pending changes are gone by the time the failure is reported.
    std::size_t pendingAtSignal = 99;
    // Reads the list from inside the signal, because looking at it after receive() couldn't tell
    // whether it was emptied before or after the report. A listener that updates its display on
    // the failure must already find no pending change. The connection is declared after the
    // counter it writes to and so is destroyed before it.
    const vlx::ScopedConnection watch =
        area.presets.changeParameterFailed.connect([&] { pendingAtSignal = area.handler.pendingParameterChanges().size(); });
    struct Case {
        std::uint32_t code;
        Lines events;
    };
    // Four codes have a signal of their own; 0 and 29 stand for codes that raise none. Code 3
    // comes first, while the two pending changes are still there.
    const Case cases[] = {
        {3, {"changeParameterFailed()"}}, {1, {"addCloudPresetFailed()"}}, {26, {"presetLimitReached()"}},
        {28, {"presetError28()"}},        {0, {}},                         {29, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        PresetMessage message;
        message.mutable_preseterror()->set_error(c.code);
        area.receive(message);
        EXPECT_EQ(area.events.take(), c.events);
    }
    // Checked after the loop; only the changeParameterFailed signal of code 3 writes to this
    // value, so the later codes don't affect it.
    EXPECT_EQ(pendingAtSignal, 0u);
}

} // namespace
