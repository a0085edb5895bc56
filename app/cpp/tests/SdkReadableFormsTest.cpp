/*
 * Pins the exact text that SDK enums and records turn into, through operator<< or toString. The
 * tests build tables of named cases, each with the text produced and the text expected, and
 * expectForms compares them row by row. Enums come first, in and out of range, then small
 * structures, sequences, maps and nested records. The expected strings include trailing
 * separators, empty braces and doubled spaces, so tidying one of these forms fails its row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "SdkEvents/SdkEnumForms.h"
#include "SdkEvents/SdkRecordForms.h"

namespace {

namespace gs = vlx::GlobalSettings;

// A fresh stream for each value keeps the default formatting: a bool prints 1 or 0, and a flag set
// by one operator<< cannot reach the next case.
template <typename Value> std::string streamed(const Value& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

struct FormCase {
    const char* name;
    // Worked out while the table is built, so a form that throws stops the test before the table's
    // first comparison.
    std::string actual;
    std::string expected;
};

void expectForms(const std::vector<FormCase>& cases) {
    for (const auto& c : cases) {
        // EXPECT, not ASSERT: a failed row is reported by name and the rows after it still run.
        EXPECT_EQ(c.actual, c.expected) << c.name;
    }
}

// Numbers are cast straight to the enums, since many rows need a value that has no name. What such
// a value prints depends on the type: "Unknown" with or without the type's braces, empty braces
// for PresetListType(5), or no text at all for WifiSecurity(5).
TEST(SdkEnumForms, TextsShapesAndFallbacks) {
    // Some rows mark the edge of a range: SceneSlot(8) is the base scene and 9 is Unknown. Scene
    // slots count from 0 but read from 1, so SceneSlot(0) is scene1. MidiReceiveChannel has no
    // "Unknown" for large values: 4000000000 prints as _4000000000, read as unsigned, whereas
    // MixerOutputID prints 0xFFFFFFFF as -1.
    expectForms({
        {"two-valued 0", streamed(gs::AmpControl1Polarity(0)), "vlx::GlobalSettings::AmpControl1Polarity {Normal}"},
        // The two-valued settings only ask whether the value is 0: they never yield "Unknown".
        {"two-valued 7", streamed(gs::AmpControl1Polarity(7)), "vlx::GlobalSettings::AmpControl1Polarity {Reverse}"},
        {"two-valued max", streamed(gs::Outputs1(0xFFFFFFFFu)), "vlx::GlobalSettings::Outputs1 {Mono}"},
        {"toe switch", streamed(gs::ExpressionToeSwitch(2)), "vlx::GlobalSettings::ExpressionToeSwitch {Latching}"},
        {"outside table", streamed(gs::EffectsFootswitchModeLayout(2)),
         "vlx::GlobalSettings::EffectsFootswitchModeLayout {Unknown}"},
        {"list type empty fallback", streamed(vlx::PresetListType(5)), "vlx::PresetListType {}"},
        {"tab empty fallback", streamed(vlx::TabType(7)), "vlx::TabType {}"},
        {"security empty fallback", streamed(vlx::WifiSecurity(5)), ""},
        {"omni", streamed(gs::MidiReceiveChannel(0)), "vlx::GlobalSettings::MidiReceiveChannel {Omni}"},
        {"channel 16", streamed(gs::MidiReceiveChannel(16)), "vlx::GlobalSettings::MidiReceiveChannel {_16}"},
        {"channel huge", streamed(gs::MidiReceiveChannel(4000000000u)),
         "vlx::GlobalSettings::MidiReceiveChannel {_4000000000}"},
        {"scene behaviour is bare", streamed(gs::SceneChangeBehavior(1)), "Revert"},
        {"scene behaviour unknown", streamed(gs::SceneChangeBehavior(2)), "Unknown"},
        {"tap led 0", streamed(gs::TapLed(0)), "vlx::GlobalSettings::TapLed {On}"},
        {"tap led 1", streamed(gs::TapLed(1)), "vlx::GlobalSettings::TapLed {Momentary}"},
        {"tap led 2", streamed(gs::TapLed(2)), "vlx::GlobalSettings::TapLed {Off}"},
        {"midi options both", streamed(gs::MidiOptions(3)), "vlx::GlobalSettings::MidiOptions {MIDI + USB}"},
        {"default colour", streamed(gs::DefaultFootswitchColorActive(9)),
         "vlx::GlobalSettings::DefaultFootswitchColorActive {Purple}"},
        {"songs layout", streamed(gs::SongsFootswitchModeLayoutAuto(6)),
         "vlx::GlobalSettings::SongsFootswitchModeLayoutAuto {_3Presets3EffectsUpperLeft}"},
        {"sample rate", streamed(gs::SampleRate(5)), "vlx::GlobalSettings::SampleRate {_192000Hz}"},
        {"colour dim", streamed(vlx::RgbColor(19)), "vlx::RgbColor {Dim}"},
        {"colour not set", streamed(vlx::RgbColor(20)), "vlx::RgbColor {NotSet}"},
        {"colour negative", streamed(vlx::RgbColor(-1)), "vlx::RgbColor {Unknown}"},
        {"scene 0", streamed(vlx::SceneSlot(0)), "scene1"},
        {"base scene", streamed(vlx::SceneSlot(8)), "baseScene"},
        {"scene outside", streamed(vlx::SceneSlot(9)), "Unknown"},
        {"template 7", vlx::toString(vlx::TemplateType(7)), "Guitar / Mic Mix"},
        {"template 8", vlx::toString(vlx::TemplateType(8)), "Guitar / Mic Mix 2"},
        {"template 5", vlx::toString(vlx::TemplateType(5)), "Mic Parallel 1"},
        {"template outside", streamed(vlx::TemplateType(12)), "Unknown"},
        {"security 3", streamed(vlx::WifiSecurity(3)), "WPA/WPA2-Personal"},
        {"security 4", streamed(vlx::WifiSecurity(4)), "802.1x EAP"},
        {"band", streamed(vlx::BVSGlobalEQBands(5)), "_1kHz"},
        {"looper position", streamed(vlx::BVSLooperPosition(2)), "vlx::BVSLooperPosition {MicLinePre}"},
        {"setting looper position", streamed(gs::LooperPosition(2)),
         "vlx::GlobalSettings::LooperPosition {MicLinePre}"},
        {"pedal", streamed(vlx::ExpPedalType(4)), "vlx::ExpPedalType {ToeSwitch}"},
        {"output", streamed(vlx::OutputType(2)), "vlx::OutputType {USB12Input}"},
        {"user eq unsigned", streamed(vlx::UserEq(3)), "3"},
        {"mixer channel signed", streamed(vlx::MixerOutputID(0xFFFFFFFFu)), "-1"},
    });
}

TEST(SdkEnumForms, WifiStatusUserIRListAndOnLoadMessages) {
    vlx::WifiStatus off;
    // Just the security is set; OFF, "not connected" and the blanks in the expected text come from
    // the struct's defaults.
    off.security = vlx::WifiSecurity(3);
    // Filled by position, with MAC and IP before the SSID, though the text prints the SSID first.
    vlx::WifiStatus on{true, "aa:bb", true, "10.0.0.2", "Home", vlx::WifiSecurity(9)};

    vlx::OnLoadMidiMsgAssignments messages;
    // Channel, PC value, CC number and CC value, in that order. They print as stored: channel 16
    // stays 16, and a CC number of 0 is still shown.
    messages.add({1, 2, 3, 4});
    messages.add({16, 127, 0, 5});

    // Each IR name brings a comma and a space, the last one too, and the closing bracket adds its
    // own space, hence "B,  ]". The flag beside the name is not printed. On-load messages each
    // open with a line break and a tab, so an empty list gives no text.
    expectForms({
        {"status off", streamed(off), "vlx::WifiStatus {OFF, SSID: , WPA/WPA2-Personal, not connected, MAC: , IP: }"},
        // An unknown security leaves its separators side by side.
        {"status on", streamed(on), "vlx::WifiStatus {ON, SSID: Home, , connected, MAC: aa:bb, IP: 10.0.0.2}"},
        {"ir list", streamed(vlx::UserIRList{{"A", true}, {"B", false}}), "vlx::UserIRList: [ A, B,  ]"},
        {"ir list empty", streamed(vlx::UserIRList{}), "vlx::UserIRList: [  ]"},
        {"on-load messages", streamed(messages),
         "\n\tchannel: 1; pc value: 2; cc number: 3; cc value: 4\n\tchannel: 16; pc value: 127; cc number: 0; cc "
         "value: 5"},
        {"on-load empty", streamed(vlx::OnLoadMidiMsgAssignments{}), ""},
        {"one on-load message", streamed(vlx::OnLoadMidiMessageFunction{1, 2, 3, 4}),
         "\n\tchannel: 1; pc value: 2; cc number: 3; cc value: 4"},
    });
}

// Up to three elements are written out in full; from four on, the middle becomes "...". The rows
// for 3 and 4 pin that step.
TEST(SdkRecordForms, SequenceFormShowsFirstSecondAndLast) {
    // Elements run from 1 to count, so the last one shown must equal the size.
    const auto slots = [](unsigned int count) {
        std::vector<unsigned int> list;
        for (unsigned int i = 1; i <= count; ++i) {
            list.push_back(i);
        }
        return vlx::toString(list);
    };
    // The element's form depends on the list type. A SongList entry is its bare name, while a
    // SongChangedList entry quotes its texts and escapes quotes and backslashes: the three
    // characters a\b come out as four, a\\b. The C++ literals double those backslashes once more.
    expectForms({
        {"empty", slots(0), "std::vector {size=0, elements=[]}"},
        {"one", slots(1), "std::vector {size=1, elements=[1]}"},
        {"two", slots(2), "std::vector {size=2, elements=[1, 2]}"},
        {"three", slots(3), "std::vector {size=3, elements=[1, 2, 3]}"},
        {"four", slots(4), "std::vector {size=4, elements=[1, 2, ..., 4]}"},
        {"hundred", slots(100), "std::vector {size=100, elements=[1, 2, ..., 100]}"},
        {"texts", vlx::toString(std::vector<std::string>{"a", "b c"}), "std::vector {size=2, elements=[a, b c]}"},
        // A bool inside a list entry prints 1 or 0.
        {"block presets", vlx::toString(std::vector<vlx::BlockPresetData>{{"Crunch", true, "", "", false}}),
         "std::vector {size=1, elements=[BlockPreset {name=Crunch, dualCabEnabled=1, favorite=0}]}"},
        {"setlist change prints slots only", vlx::toString(vlx::SetlistChangedList{{4, "Gig"}, {7, "Tour"}}),
         "std::vector {size=2, elements=[4, 7]}"},
        {"song list unquoted", vlx::toString(vlx::SongList{{0, "Say \"hi\"", "", false, 120.0f}}),
         "std::vector {size=1, elements=[Say \"hi\"]}"},
        {"song change quoted", vlx::toString(vlx::SongChangedList{{2, "Say \"hi\"", "a\\b", true, 120.0f}}),
         "std::vector {size=1, elements=[SongChangedListEntry {songSlot=2, songName=\"Say \\\"hi\\\"\", "
         "songNotes=\"a\\\\b\", songBpm=120, songBpmActive=1}]}"},
        {"setlist song removed", vlx::toString(vlx::SetlistSongRemovedList{{1, 2}}),
         "std::vector {size=1, elements=[SetlistSongRemovedListEntry {setlistSlot=1, setlistSongSlot=2}]}"},
    });
}

TEST(SdkRecordForms, MapsSlotListsAndNetworks) {
    // The two 20s, here and in the preset slot below, do not appear in the text.
    std::vector<vlx::FavoriteSlot> favorites{{1, 12, "Lead", 20, 20}};
    std::vector<vlx::PresetSlot> presets{{vlx::PresetListType::UserPresets, 3, "Clean", 20, 20}};
    // The true prints as "saved", the false as "not connected" and 80 as the RSSI.
    vlx::WifiNetworkList networks{{"Home", vlx::WifiSecurity(3), true, false, 80}};

    // Map entries each end in a comma and a space, the last included, and come in key order, so
    // source 3 (BT) precedes 7. Floats in a map have six decimals, 0.500000, unlike the meter's
    // 0.5 in the next test. Slot lists use one tabbed line per entry in place of the general
    // std::vector form; an empty one still holds a line break, where an empty network list is just
    // "[]".
    expectForms({
        {"empty map", vlx::toString(std::map<vlx::StereoOutputChannelSource, bool>{}),
         "std::map {size=0, elements={}}"},
        {"sources",
         vlx::toString(std::map<vlx::StereoOutputChannelSource, bool>{{vlx::StereoOutputChannelSource(3), true},
                                                                      {vlx::StereoOutputChannelSource(7), false}}),
         "std::map {size=2, elements={BT: 1, Unknown: 0, }}"},
        {"bands", vlx::toString(std::map<vlx::BVSGlobalEQBands, float>{{vlx::BVSGlobalEQBands::_62Hz, 0.5f}}),
         "std::map {size=1, elements={_62Hz: 0.500000, }}"},
        {"favourites empty", vlx::toString(std::vector<vlx::FavoriteSlot>{}), "[\n]"},
        {"favourites", vlx::toString(favorites),
         "[\n\tvlx::FavoriteSlot {favoriteSlot=1, userSlot=12, displayName='Lead'}\n]"},
        {"preset slots", vlx::toString(presets),
         "[\n\tvlx::PresetSlot {listType='UserPresets', slot=3, displayName='Clean'}\n]"},
        {"networks empty", streamed(vlx::WifiNetworkList{}), "vlx::WifiNetworkList {[]}"},
        {"networks", streamed(networks),
         "vlx::WifiNetworkList {[\n\tvlx::WifiNetworkInfo {SSID: Home, WPA/WPA2-Personal, saved, not connected, "
         "RSSI: 80%}\n]}"},
    });
}

TEST(SdkRecordForms, ChainProfileAssignmentsAndDisplayData) {
    vlx::SignalChain chain;
    chain.templateType = vlx::TemplateType(3);
    // The header counts the empty middle group, giving guitarGroups=3, although that group gets no
    // line.
    chain.guitarGroups = {{{"amp1", "Tolliver57", {}}}, {}, {{"a", "X", {}}, {"b", "Y", {}}}};
    chain.micGroups = {{}};

    vlx::ProductProfile profile{{{"Amps", {"AC30", "BE100"}}}};

    vlx::FootswitchAssignments footswitches;
    footswitches.setFunction(vlx::FootswitchAddress(0), 0, vlx::FtswTunerFunction{});
    const std::string footswitchText = streamed(footswitches);

    vlx::ExpPedalAssignments pedals;
    // The other four pedals stay empty but still print, as vectors of size 0.
    pedals.addFunction(vlx::ExpPedalType::Exp2, vlx::ExpParamFunction{});

    vlx::SongPresetList songPresets;
    // Just entry 0 is filled; the list's other five entries print their defaults.
    songPresets[0].empty = false;
    songPresets[0].userPresetSlot = 5;
    songPresets[0].presetSceneSlot = vlx::SceneSlot(0);
    songPresets[0].footswitchLabel = "Intro";
    songPresets[0].footswitchColor = vlx::RgbColor::RedFull;
    // The text of an untouched entry: marked empty, on the base scene, with the colour Off.
    const std::string emptyEntry =
        "\tSongPresetListEntry {empty=1, userPresetSlot=0, presetSceneSlot=baseScene, footswitchLabel=, "
        "footswitchColor=Off}\n";

    vlx::MeterDisplayData meter;
    meter.displayValue.name32 = "Level";
    meter.position = 0.5f;
    vlx::TwoPositionSwitchDisplayData toggle;
    toggle.displayValue.name32 = "Bright";
    toggle.position = true;

    // The colon in "Footswitch 1:" keeps the search from matching the alternate, "Footswitch 1
    // (A)". Alternates follow the first ten addresses: 13 is 10 + 3, so it reads "Footswitch 3
    // (A)", and 20 is past the end. If "Footswitch 9 (A)" were missing, find would return npos and
    // substr would throw before a row is compared. The knob prints its text, not its 0.75.
    expectForms({
        // An empty group keeps its number: G1 and G3 only.
        {"chain", streamed(chain),
         "vlx::SignalChain {type='Guitar / Mic Series', guitarGroups=3, micGroups=1\n\tG1: std::vector {size=1, "
         "elements=[(*amp1, 'Tolliver57')]}\n\tG3: std::vector {size=2, elements=[(*a, 'X'), (*b, 'Y')]}\n}"},
        {"empty chain", streamed(vlx::SignalChain{}),
         "vlx::SignalChain {type='Guitar Series', guitarGroups=0, micGroups=0\n}"},
        {"profile", streamed(profile),
         "Categories: 1\n\tcategory: 'Amps', effects: std::vector {size=2, elements=[AC30, BE100]}\n"},
        {"footswitch first line", footswitchText.substr(0, footswitchText.find("    Footswitch 1:")),
         "vlx::FootswitchAssignments {\n    Footswitch 0: [ tuner, ],\n"},
        {"footswitch alternate", footswitchText.substr(footswitchText.find("    Footswitch 9 (A)")),
         "    Footswitch 9 (A): [ ],\n}"},
        {"footswitch address", streamed(vlx::FootswitchAddress(13)), "Footswitch 3 (A)"},
        {"footswitch address outside", streamed(vlx::FootswitchAddress(20)), "Unknown"},
        {"pedals", streamed(pedals),
         "vlx::ExpPedalAssignments {\n    ToeSwitch: std::vector {size=0, elements=[]}\n    Exp1: std::vector "
         "{size=0, elements=[]}\n    Exp2: std::vector {size=1, elements=[param]}\n    MidiExp1: std::vector "
         "{size=0, elements=[]}\n    MidiExp2: std::vector {size=0, elements=[]}\n}"},
        {"pedal function", streamed(vlx::ExpressionPedalFunction{vlx::ExpMidiFunction{}}),
         "vlx::ExpressionPedalFunction {midi}"},
        {"song presets", streamed(songPresets),
         "vlx::SongPresetList {\n\tSongPresetListEntry {empty=0, userPresetSlot=5, presetSceneSlot=scene1, "
         "footswitchLabel=Intro, footswitchColor=RedFull}\n" +
             emptyEntry + emptyEntry + emptyEntry + emptyEntry + emptyEntry + "}"},
        // The meter's float in general notation, the switch's bool as 1.
        {"meter", streamed(vlx::DisplayDataVariant{meter}), "MeterDisplayData { Level, 0.5 }"},
        {"toggle", streamed(vlx::DisplayDataVariant{toggle}), "TwoPositionSwitchDisplayData { Bright, 1 }"},
        {"knob", streamed(vlx::DisplayDataVariant{vlx::KnobDisplayData{{"7.5", "7.5"}, 0.75f, ""}}),
         "KnobDisplayData { 7.5 }"},
    });
    // One line break after the heading and one after each of the 20 addresses, with none after the
    // closing brace: 1 + 20 = 21.
    EXPECT_EQ(std::count(footswitchText.begin(), footswitchText.end(), '\n'), 21);
}

} // namespace
