/*
 * Pins the tables that translate between device values, screen values and texts, through sample
 * look-ups, entry counts and whole-list comparisons. The settings-page maps differ in key and
 * value type, so forward and reverse wrap each one as a function from int to int, and a single
 * list of cases can run them all. invalidArgumentText turns a refused reverse look-up into its
 * message, which the tests compare as text. The remaining tests read the tables directly; no test
 * changes a table, so their order does not matter.
 */
#include <QStringList>

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Constants/AppConstantTables.h"

using namespace constant_tables;

namespace {

// The settings-page maps in numbers, so that one table of cases covers maps of different types.
template <typename Key, typename Value> std::function<int(int)> forward(const ConstantMap<Key, Value>& map) {
    // The map is captured by reference and must outlive the returned function. The tables passed
    // in have static storage; a temporary map would leave the function with a dangling reference.
    return [&map](int deviceValue) { return static_cast<int>(map.at(static_cast<Key>(deviceValue))); };
}

// Goes from the screen value back to the device value. When several device values share one screen
// value, keyOf answers with the first listed.
template <typename Key, typename Value> std::function<int(int)> reverse(const ConstantMap<Key, Value>& map) {
    return [&map](int screenValue) { return static_cast<int>(map.keyOf(static_cast<Value>(screenValue))); };
}

// Returns the message of the expected exception so that a test can compare it. If nothing is
// thrown, the fixed text at the end differs from the expected messages and shows up in the
// failure; an exception of another type passes through and fails the test.
std::string invalidArgumentText(const std::function<void()>& lookup) {
    try {
        lookup();
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    return "no std::invalid_argument";
}

// Four entries leave three, because the second entry for key 1 is dropped. Its value Momentary is
// then unknown in the reverse direction too, and keyOf refuses it. On is listed under 1 and 3, and
// keyOf gives 1.
TEST(ConstantMap, FirstListedEntryWinsBothWays) {
    const ConstantMap<int, TapLed::Value> map{
        {1, TapLed::On}, {2, TapLed::Off}, {1, TapLed::Momentary}, {3, TapLed::On}};
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(map.at(1), TapLed::On);
    EXPECT_EQ(map.keyOf(TapLed::On), 1);
    EXPECT_EQ(map.find(4), nullptr);
    // The three look-ups fail differently: find gives null, at throws out_of_range on a map
    // without a fallback, and keyOf throws invalid_argument.
    EXPECT_THROW(map.at(4), std::out_of_range);
    EXPECT_EQ(invalidArgumentText([&map] { map.keyOf(TapLed::Momentary); }),
              "Cannot retrieve map key for a given value of type TapLed::Value");
}

// Two groups of rows cover special cases. Preset layout Unknown stands for several device values,
// and the reverse look-up sends the first listed, 3. The auto-on map has three entries, two of
// them for 1 and 2, so 5 and -1 cannot both be listed; at still answers Unknown for both instead
// of throwing.
TEST(AppConstantTables, SettingsPagesTranslateDeviceValues) {
    const struct {
        const char* table;
        std::function<int(int)> lookup;
        int given;
        int expected;
    } cases[] = {
        {"footswitch colour 1 shows Dim", forward(footswitchColorByDeviceValue), 1, FootswitchColors::Dim},
        {"footswitch colour 2 shows PinkFull", forward(footswitchColorByDeviceValue), 2, FootswitchColors::PinkFull},
        {"PurpleFull sends 9", reverse(footswitchColorByDeviceValue), FootswitchColors::PurpleFull, 9},
        {"preset layout 1", forward(presetModeLayoutByDeviceValue), 1, PresetModeLayout::ThreePresetsThreeEffects},
        {"preset layout 2", forward(presetModeLayoutByDeviceValue), 2, PresetModeLayout::ThreeEffectsThreePresets},
        {"preset layout 8", forward(presetModeLayoutByDeviceValue), 8, PresetModeLayout::Unknown},
        {"preset Unknown sends the first of its six", reverse(presetModeLayoutByDeviceValue), PresetModeLayout::Unknown,
         3},
        {"songs layout 0", forward(songsModeLayoutByDeviceValue), 0, SongsModeLayout::SixPresetsOff},
        {"songs layout 6", forward(songsModeLayoutByDeviceValue), 6,
         SongsModeLayout::ThreePresetsThreeEffectsUpperLeft},
        {"songs label 0", forward(songsLabelDisplayByDeviceValue), 0, SongsLabelDisplay::LabelAndPreset},
        {"LabelOnly sends 1", reverse(songsLabelDisplayByDeviceValue), SongsLabelDisplay::LabelOnly, 1},
        {"effects layout 1", forward(effectsModeLayoutByDeviceValue), 1, EffectsModeLayout::EightEffects},
        {"mode 1", forward(modeLayoutByDeviceValue), 1, ModeLayout::Effect},
        {"tap LED 2", forward(tapLedByDeviceValue), 2, TapLed::Off},
        {"Momentary sends 1", reverse(tapLedByDeviceValue), TapLed::Momentary, 1},
        {"tap tempo 1", forward(tapTempoModeByDeviceValue), 1, TapTempoMode::Preset},
        {"scene change 1", forward(sceneChangeBehaviorByDeviceValue), 1, SceneChangeBehavior::Revert},
        {"expression volume 2", forward(expGlobalVolumeByDeviceValue), 2,
         static_cast<int>(ExpGlobalVolume::Volume::ExpressionTwo)},
        {"MIDI options 3", forward(midiOptionsByDeviceValue), 3, static_cast<int>(MidiOptions::Value::Midi_Usb)},
        {"MIDI out 1", forward(midiOutByDeviceValue), 1, static_cast<int>(MidiOut::Value::Thru)},
        {"receive clock 2", forward(midiReceiveClockByDeviceValue), 2, static_cast<int>(MidiReceiveClock::Value::Usb)},
        {"sample rate 5", forward(sampleRateByDeviceValue), 5, static_cast<int>(SampleRate::Value::Rate192000Hz)},
        {"Rate88200Hz sends 2", reverse(sampleRateByDeviceValue), static_cast<int>(SampleRate::Value::Rate88200Hz), 2},
        {"looper position 2", forward(looperPositionByDeviceValue), 2,
         static_cast<int>(LooperPosition::Position::MicLinePre)},
        {"auto-on 2", forward(expAutoOnByDeviceValue), 2, static_cast<int>(ExpAutoOn::Type::Toe)},
        {"auto-on 5 falls back", forward(expAutoOnByDeviceValue), 5, static_cast<int>(ExpAutoOn::Type::Unknown)},
        {"auto-on -1 falls back", forward(expAutoOnByDeviceValue), -1, static_cast<int>(ExpAutoOn::Type::Unknown)},
        {"Heel sends 1", reverse(expAutoOnByDeviceValue), static_cast<int>(ExpAutoOn::Type::Heel), 1},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, as the look-ups themselves are only numbers. The
        // trace ends with each pass of the loop.
        SCOPED_TRACE(c.table);
        EXPECT_EQ(c.lookup(c.given), c.expected);
    }
}

// A count notices what sample look-ups miss. Since a repeated key is dropped when a map is built,
// listing one device value twice by mistake in place of another makes the size one too small.
TEST(AppConstantTables, SettingsPagesHaveOneEntryPerDeviceValue) {
    const struct {
        const char* table;
        std::size_t size;
        std::size_t expected;
    } cases[] = {
        {"footswitchColorByDeviceValue", footswitchColorByDeviceValue.size(), 10},
        {"presetModeLayoutByDeviceValue", presetModeLayoutByDeviceValue.size(), 9},
        {"songsModeLayoutByDeviceValue", songsModeLayoutByDeviceValue.size(), 7},
        {"songsLabelDisplayByDeviceValue", songsLabelDisplayByDeviceValue.size(), 2},
        {"effectsModeLayoutByDeviceValue", effectsModeLayoutByDeviceValue.size(), 2},
        {"modeLayoutByDeviceValue", modeLayoutByDeviceValue.size(), 2},
        {"tapLedByDeviceValue", tapLedByDeviceValue.size(), 3},
        {"tapTempoModeByDeviceValue", tapTempoModeByDeviceValue.size(), 2},
        {"sceneChangeBehaviorByDeviceValue", sceneChangeBehaviorByDeviceValue.size(), 2},
        {"expGlobalVolumeByDeviceValue", expGlobalVolumeByDeviceValue.size(), 3},
        {"midiOptionsByDeviceValue", midiOptionsByDeviceValue.size(), 4},
        {"midiOutByDeviceValue", midiOutByDeviceValue.size(), 3},
        {"midiReceiveClockByDeviceValue", midiReceiveClockByDeviceValue.size(), 3},
        {"sampleRateByDeviceValue", sampleRateByDeviceValue.size(), 6},
        {"looperPositionByDeviceValue", looperPositionByDeviceValue.size(), 4},
        {"expAutoOnByDeviceValue", expAutoOnByDeviceValue.size(), 3},
        {"inputImpedanceByName", inputImpedanceByName.size(), 7},
        {"taperByName", taperByName.size(), 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.size, c.expected) << c.table;
    }
}

// These screen values exist in their enums but have no entry to send. For the taper and impedance
// maps, Unknown is what at gives for an unlisted text, yet keyOf(Unknown) is refused: the fallback
// works in the forward direction only. The message carries the value type, which tells the maps
// apart.
TEST(AppConstantTables, ScreenValuesWithoutDeviceValueAreRefusedByName) {
    EXPECT_EQ(invalidArgumentText([] { footswitchColorByDeviceValue.keyOf(FootswitchColors::PinkDimmed); }),
              "Cannot retrieve map key for a given value of type FootswitchColors::Rgb");
    EXPECT_EQ(invalidArgumentText([] { songsModeLayoutByDeviceValue.keyOf(SongsModeLayout::Unknown); }),
              "Cannot retrieve map key for a given value of type SongsModeLayout::Layout");
    EXPECT_EQ(invalidArgumentText([] { taperByName.keyOf(Taper::Type::Unknown); }),
              "Cannot retrieve map key for a given value of type Taper::Type");
    EXPECT_EQ(invalidArgumentText([] { inputImpedanceByName.keyOf(InputImpedance::Unknown); }),
              "Cannot retrieve map key for a given value of type InputImpedance::Value");
}

TEST(AppConstantTables, DeviceTextsMatchExactly) {
    EXPECT_EQ(inputImpedanceByName.at("1M+330p"), InputImpedance::Fixed1mPlusCap);
    EXPECT_EQ(inputImpedanceByName.at("auto"), InputImpedance::Auto);
    // An unlisted text gives Unknown rather than an exception. That includes the empty text and
    // "1m", whose letter case is not adjusted.
    EXPECT_EQ(inputImpedanceByName.at("2M"), InputImpedance::Unknown);
    EXPECT_EQ(inputImpedanceByName.at("1m"), InputImpedance::Unknown);
    EXPECT_EQ(inputImpedanceByName.at(""), InputImpedance::Unknown);
    EXPECT_EQ(inputImpedanceByName.keyOf(InputImpedance::Fixed22kPlusCap), "22k+330p");

    EXPECT_EQ(taperByName.at("t30r"), Taper::Type::Fast);
    EXPECT_EQ(taperByName.at("t50"), Taper::Type::Normal);
    EXPECT_EQ(taperByName.at("t20"), Taper::Type::Unknown);
    // The final "r" alone separates "t10r" (Faster) from "t10" (Slower), so comparing by prefix
    // would mix up opposite tapers.
    EXPECT_EQ(taperByName.keyOf(Taper::Type::Faster), "t10r");
    EXPECT_EQ(taperByName.keyOf(Taper::Type::Slower), "t10");
}

TEST(AppConstantTables, InputPathsFollowTheTemplate) {
    EXPECT_EQ(inputPaths, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(inputPathNames.at(0), QStringLiteral("Upper Path"));
    EXPECT_EQ(inputPathNames.at(2), QStringLiteral("USB 1/2"));

    // Stops the test on a wrong size, so that the loop does not run over an incomplete table.
    ASSERT_EQ(inputPathsEnabledByTemplate.size(), 12u);
    // The template numbers whose second flag must be set. Type 6 is in the set and expects true,
    // type 5 is not and expects false; the first and third flags must be set for every template.
    const std::set<int> withLowerPath{3, 6, 10, 11};
    for (const auto& [type, enabled] : inputPathsEnabledByTemplate) {
        const int number = static_cast<int>(type);
        SCOPED_TRACE(number);
        EXPECT_TRUE(enabled[0]);
        EXPECT_EQ(enabled[1], withLowerPath.count(number) == 1);
        EXPECT_TRUE(enabled[2]);
    }
    // Ties two enumerators by name to their flags, because the loop above knows the templates only
    // as numbers.
    EXPECT_EQ(inputPathsEnabledByTemplate.at(SignalPathTemplate::Type::GtrMicParallel),
              (InputPathFlags{true, true, true}));
    EXPECT_FALSE(inputPathsEnabledByTemplate.at(SignalPathTemplate::Type::GtrMicMix)[1]);

    EXPECT_EQ(templatesWithoutSplitMix, (std::set<SignalPathTemplate::Type>{SignalPathTemplate::Type::GtrSeries,
                                                                            SignalPathTemplate::Type::GtrMicSeries,
                                                                            SignalPathTemplate::Type::MicSeries}));

    EXPECT_EQ(outputChannelNames.size(), 6u);
    // The ids count from 0 while the names count from 1 and restart for USB: id 0 is "output_1",
    // but id 3 is "usb1_2" and id 5 is "usb_4".
    EXPECT_EQ(outputChannelNames.at(vlx::MixerOutputID{0}), QStringLiteral("output_1"));
    EXPECT_EQ(outputChannelNames.at(vlx::MixerOutputID{3}), QStringLiteral("usb1_2"));
    EXPECT_EQ(outputChannelNames.at(vlx::MixerOutputID{5}), QStringLiteral("usb_4"));
}

// A level of 0.5 is the flat setting, as preset 1 shows across its bands. Preset 3 climbs from 0
// through 0.25 and 0.375 and is flat from band 3 on; preset 2 falls to 0 at the top. These
// fractions are exact in binary, so comparing floats for equality is sound here.
TEST(AppConstantTables, GlobalEqCurvesAndLabels) {
    const auto& lowCut = globalEqPresetLevels.at(3);
    EXPECT_EQ(lowCut[0], 0.0f);
    EXPECT_EQ(lowCut[1], 0.25f);
    EXPECT_EQ(lowCut[2], 0.375f);
    for (std::size_t band = 3; band < lowCut.size(); ++band) {
        EXPECT_EQ(lowCut[band], 0.5f) << band;
    }
    const auto& highCut = globalEqPresetLevels.at(2);
    EXPECT_EQ(highCut[7], 0.5f);
    EXPECT_EQ(highCut[8], 0.25f);
    EXPECT_EQ(highCut[9], 0.0f);
    EXPECT_EQ(globalEqPresetLevels.at(1),
              (GlobalEqBandLevels{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}));
    // Presets with a curve start at 1; a caller holding 0 gets none from this table.
    EXPECT_FALSE(globalEqPresetLevels.contains(0));

    QStringList labels;
    for (const auto& [band, label] : globalEqBandLabels) {
        // Compared before the label is appended, so the bands must come in the order 0, 1, 2 and
        // so on without a gap. The last one, VOL, is band 10 and has no counterpart among the ten
        // levels of a curve.
        EXPECT_EQ(band, labels.size());
        labels << label;
    }
    EXPECT_EQ(labels.join(' '), QStringLiteral("31 62 125 250 500 1k 2k 4k 8k 16k VOL"));
}

TEST(AppConstantTables, NodeLibraryCategories) {
    // Reduces a category list to its numbers, so that one comparison checks membership and order
    // together. It is generic so that it accepts lists of different types.
    const auto ids = [](const auto& entries) {
        std::vector<int> result;
        for (const auto& entry : entries) {
            result.push_back(static_cast<int>(entry.id));
        }
        return result;
    };
    // Number 3 belongs to neither list: the amps end at 2 and the effects begin at 4.
    EXPECT_EQ(ids(ampCategories), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ampCategories.front().displayName, QStringLiteral("Combo Amps"));
    EXPECT_EQ(ids(effectCategories), (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(effectCategories.back().displayName, QStringLiteral("Synth"));
    EXPECT_EQ(unknownCategory.displayName, QStringLiteral("Unknown"));
    EXPECT_EQ(unknownCategory.id, CategoryId::Unknown);

    // Split, Mix and Unknown have no entry here, so code that holds one of these ids must check
    // before looking it up.
    EXPECT_EQ(categoriesById.size(), 16u);
    EXPECT_FALSE(categoriesById.contains(CategoryId::Split));
    EXPECT_FALSE(categoriesById.contains(CategoryId::Mix));
    EXPECT_FALSE(categoriesById.contains(CategoryId::Unknown));
    EXPECT_EQ(categoriesById.at(CategoryId::ImpulseResponse).displayName, QStringLiteral("Impulse Response"));
    EXPECT_EQ(categoriesByName.size(), 16u);
    // The key is the text shown to the user, which can differ from the enumerator: "Dynamics"
    // leads to DynamicRange.
    EXPECT_EQ(categoriesByName.at(QStringLiteral("Dynamics")).id, CategoryId::DynamicRange);
    EXPECT_EQ(categoriesByName.at(QStringLiteral("FX Loops")).id, CategoryId::FxLoops);
    EXPECT_FALSE(categoriesByName.contains(QStringLiteral("2 IN 1 OUT")));
}

TEST(AppConstantTables, BlockControlTables) {
    EXPECT_EQ(parametricEqKindByModel.at("ACD_HighLowPass"), ParametricEqKind::HighLowPass);
    // Checks the number behind the enumerator, so a reordering of the enum fails here even though
    // the names stay valid.
    EXPECT_EQ(static_cast<int>(parametricEqKindByModel.at("ACD_FiveBandParamEQ")), 5);
    EXPECT_EQ(static_cast<int>(parametricEqKindByModel.at("ACD_HighPass")), 1);
    // Model names match as a whole: "ACD_HighPass" is listed, yet the longer name finds nothing.
    EXPECT_FALSE(parametricEqKindByModel.contains("ACD_HighPass2"));
    // These two lists are vectors, so their order is part of the check, unlike in the sets below.
    EXPECT_EQ(gainControlIds, (std::vector<std::string>{"gaindb", "gain", "cutdb"}));
    EXPECT_EQ(frequencyControlIds, (std::vector<std::string>{"frequency", "fc"}));

    EXPECT_EQ(ampBaseControlIds, (std::set<std::string>{"bypass", "outputLevel", "gatePreset"}));
    EXPECT_EQ(bandFilterTypeControlIds.count("filter5type"), 1u);
    EXPECT_EQ(separateControlsByModel.size(), 9u);
    EXPECT_EQ(separateControlsByModel.at("ACD_UA1176"),
              (std::set<std::string>{"ratio", "metermode", "gainreductionactive"}));
    EXPECT_EQ(separateControlsByModel.at("ACD_BVDrovinV3CabIR").count("overdrive"), 1u);
    EXPECT_EQ(separateControlsByModel.at("ACD_StepFilterDelay").count("bypassType"), 1u);
    // A cabinet variant does not inherit the controls of its base model: "ACD_UA1176" is listed,
    // but with "CabIR" appended the look-up gives null. A variant needs an entry of its own, as
    // "ACD_BVDrovinV3CabIR" has.
    EXPECT_EQ(separateControlsByModel.find("ACD_UA1176CabIR"), nullptr);

    EXPECT_EQ(irParameterControlIds.highCutFilter, "lpf");
    EXPECT_EQ(irParameterControlIds.lowCutFilter, "hpf");
    EXPECT_EQ(irParameterControlIds.lowFreqResonance, "lowfreqresonance");
}

// The ending has to match whole and with its dot, in any letter case: "Room.wave" and "Room.aiff"
// are longer than an accepted ending, and "Roomwav" lacks the dot. An empty text is refused as
// well.
TEST(AppConstantTables, UserIrImportTakesWavAndAifInAnyCase) {
    const struct {
        const char* url;
        bool accepted;
    } cases[] = {
        {"file:///home/me/Room.WAV", true},
        {"Room.wav", true},
        {"Hall.Aif", true},
        {"Room.wave", false},
        {"Room.aiff", false},
        {"Roomwav", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hasUserIrFileExtension(QString::fromLatin1(c.url)), c.accepted) << c.url;
    }
}

// Controls 10 and 11 have a screen but no LED ring, which accounts for 12 entries in one table and
// 10 in the other. Code that looks up a ring must expect null for them.
TEST(AppConstantTables, FrontPanelScreensAndLedRings) {
    EXPECT_EQ(screenByControl.at(10), 10);
    EXPECT_EQ(screenByControl.at(11), 11);
    EXPECT_EQ(screenByControl.at(4), 4);
    EXPECT_EQ(screenByControl.size(), 12u);
    EXPECT_THROW(screenByControl.at(12), std::out_of_range);

    // Has to be an ASSERT, because the next line dereferences the same look-up.
    ASSERT_NE(ledRingByControl.find(4), nullptr);
    EXPECT_EQ(*ledRingByControl.find(4), 4);
    EXPECT_EQ(ledRingByControl.find(10), nullptr);
    EXPECT_EQ(ledRingByControl.find(11), nullptr);
    EXPECT_EQ(ledRingByControl.size(), 10u);
}

} // namespace
