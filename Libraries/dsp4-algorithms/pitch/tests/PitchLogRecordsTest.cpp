#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "StandardOutputFlush.h"

#include "dsp4-math/AutoCorrelator.h"
#include "pitch/Bramlet/Bramlet.h"
#include "pitch/DiatonicPitch/DiatonicPitchComputer.h"
#include "pitch/DiatonicPitch/DiatonicPitchShifter.h"
#include "pitch/DiatonicPitch/FadeDelayLine.h"
#include "pitch/Freqout/FindPeaks.h"
#include "pitch/Freqout/Freqout.h"
#include "pitch/Freqout/FreqoutLFO.h"
#include "pitch/Freqout/FrequencyDomainDataClass.h"
#include "pitch/MicroPitch/MicroPitch.h"
#include "pitch/POG/POG.h"
#include "pitch/WaveMorphSynth/WaveMorphSynth.h"
#include "pitch/WhammyV5/WhammyV5Classic.h"
#include "pitch/WhammyV5/WhammyV5Detune.h"
#include "pitch/WhammyV5/WhammyV5Harmony.h"

namespace {

constexpr int kBlock = 64;
constexpr float kRate = 44100.0f;

const std::string kPitch = "Libraries/dsp4-algorithms/pitch/";

// A shifter in the given mode, then the call.
std::function<void()> inMode(int mode, std::function<void(DiatonicPitchShifter&)> call) {
    return [=] {
        DiatonicPitchShifter shifter(kBlock, kRate, 0.5f);
        shifter.setMode(mode);
        call(shifter);
    };
}

// The pitch effects' records: the diatonic shifter's mode and delay errors and its mode warnings;
// the pedal effects' warnings for a setting they ignore and the traces of what they take.
TEST(PitchLogRecords, SettersLogTheirRecords) {
    const std::string shifter = kPitch + "DiatonicPitch/DiatonicPitchShifter";
    vlx::testing::expectRecords({
        {"shifter mode unknown", [] { DiatonicPitchShifter(kBlock, kRate, 0.5f).setMode(5); }, "Error", shifter, "type 5 not recognized"},
        {"chromatic interval in diatonic mode", inMode(0, [](auto& s) { s.setChromaticPitchInterval(3.0f); }), "Warn", shifter, "setChromaticPitchInterval called in Diatonic mode"},
        {"diatonic interval in chromatic mode", inMode(1, [](auto& s) { s.setDiatonicPitchInterval(2); }), "Warn", shifter, "setDiatonicPitchInterval called in Chromatic mode"},
        {"key above 11", [] { DiatonicPitchComputer().setKey(12); }, "Error", kPitch + "DiatonicPitch/DiatonicPitchComputer", "key < 0 || key >= NUM_CHROMATIC_PITCHES, 12"},
        {"key below 0", [] { DiatonicPitchComputer().setKey(-1); }, "Error", kPitch + "DiatonicPitch/DiatonicPitchComputer", "key < 0 || key >= NUM_CHROMATIC_PITCHES, -1"},
        {"scale above 8", [] { DiatonicPitchComputer().setScale(9); }, "Error", kPitch + "DiatonicPitch/DiatonicPitchComputer", "scale < 0 || scale >= NUM_SCALES, 9"},
        {"scale below 0", [] { DiatonicPitchComputer().setScale(-1); }, "Error", kPitch + "DiatonicPitch/DiatonicPitchComputer", "scale < 0 || scale >= NUM_SCALES, -1"},
        {"interval above 14", [] { DiatonicPitchComputer().setInterval(15); }, "Error", kPitch + "DiatonicPitch/DiatonicPitchComputer", "interval < -7 || interval > 14, 15"},
        {"interval below -7", [] { DiatonicPitchComputer().setInterval(-8); }, "Error", kPitch + "DiatonicPitch/DiatonicPitchComputer", "interval < -7 || interval > 14, -8"},
        {"fade delay above its maximum", [] { FadeDelayLine(0.5f, kRate).setDelay(0.7f, true); }, "Error", shifter, "delay > maxDelaySeconds, 0.700000 seconds"},
        {"fade delay below 0", [] { FadeDelayLine(0.5f, kRate).setDelay(-1.0f, false); }, "Error", shifter, "delay < 0, -1.000000 seconds"},
        {"shifter sync time above its maximum", [] { DiatonicPitchShifter(kBlock, kRate, 0.5f).setSyncTime(0.7f, true); }, "Error", shifter, "delay > maxDelaySeconds, 0.700000 seconds"},
        {"whammy pedal above 1", [] { WhammyV5Classic(kBlock, kRate).setPedal(1.5f); }, "Warn", kPitch + "WhammyV5/WhammyV5Classic", "Whammy: Ignoring pedal setting = 1.500000, out of range"},
        {"whammy pedal below 0", [] { WhammyV5Classic(kBlock, kRate).setPedal(-0.5f); }, "Warn", kPitch + "WhammyV5/WhammyV5Classic", "Whammy: Ignoring pedal setting = -0.500000, out of range"},
        {"whammy pedal", [] { WhammyV5Classic(kBlock, kRate).setPedal(0.5f); }, "Debug", "Whammy", "Pedal = 0.500000"},
        // The constructor sets the pedal and then the interval, which re-applies it; the setter re-applies it once more.
        {"whammy interval re-applies the pedal", [] { WhammyV5Classic(kBlock, kRate).setPitch(2); }, "Debug", "Whammy", "Pedal = 0.000000", 0, 3},
        {"whammy interval", [] { WhammyV5Classic(kBlock, kRate).setPitch(7); }, "Debug", "Whammy", "Pitch Interval = +5th"},
        {"detune interval unknown", [] { WhammyV5Detune(kBlock, kRate).setPitch("Wide"); }, "Warn", kPitch + "WhammyV5/WhammyV5Detune", "Ignoring Pitch Interval = Wide, out of range"},
        {"detune interval", [] { WhammyV5Detune(kBlock, kRate).setPitch("Deep"); }, "Debug", "Detune", "Pitch Interval = Deep"},
        {"detune interval empty", [] { WhammyV5Detune(kBlock, kRate).setPitch(""); }, "Warn", kPitch + "WhammyV5/WhammyV5Detune", "Ignoring Pitch Interval = , out of range"},
        {"detune interval unknown takes the shallow range", [] { WhammyV5Detune(kBlock, kRate).setPitch("Wide"); }, "Debug", "Detune", "Pitch Interval = Shallow"},
        {"detune mix above 1", [] { WhammyV5Detune(kBlock, kRate).setMix(2.0f, false); }, "Warn", kPitch + "WhammyV5/WhammyV5Detune", "Detune: Ignoring Mix = 2.000000, out of range"},
        {"harmony mix below 0", [] { WhammyV5Harmony(kBlock, kRate).setMix(-1.0f, false); }, "Warn", kPitch + "WhammyV5/WhammyV5Harmony", "Harmony Ignoring Mix = -1.000000, out of range"},
        {"harmony mix above 1", [] { WhammyV5Harmony(kBlock, kRate).setMix(1.5f, false); }, "Warn", kPitch + "WhammyV5/WhammyV5Harmony", "Harmony Ignoring Mix = 1.500000, out of range"},
        {"harmony index below 0", [] { WhammyV5Harmony(kBlock, kRate).setPitch(-2, false); }, "Warn", kPitch + "WhammyV5/WhammyV5Harmony", "Harmony: Ignoring Pitch Index = -2, out of range"},
        // The constructor's one half, then the setter's.
        {"harmony mix out of range uses one half", [] { WhammyV5Harmony(kBlock, kRate).setMix(-1.0f, false); }, "Debug", "Harmony", "Mix = 0.500000", 0, 2},
        {"harmony mix", [] { WhammyV5Harmony(kBlock, kRate).setMix(0.25f, true); }, "Debug", "Harmony", "Mix = 0.250000"},
        {"harmony index above 8", [] { WhammyV5Harmony(kBlock, kRate).setPitch(9, false); }, "Warn", kPitch + "WhammyV5/WhammyV5Harmony", "Harmony: Ignoring Pitch Index = 9, out of range"},
        {"harmony mix not a number", [] { WhammyV5Harmony(kBlock, kRate).setMix(std::numeric_limits<float>::quiet_NaN(), false); }, "Warn", kPitch + "WhammyV5/WhammyV5Harmony", "Harmony Ignoring Mix = nan, out of range"},
        {"detune mix below 0", [] { WhammyV5Detune(kBlock, kRate).setMix(-0.3f, true); }, "Warn", kPitch + "WhammyV5/WhammyV5Detune", "Detune: Ignoring Mix = -0.300000, out of range"},
        {"detune mix not a number", [] { WhammyV5Detune(kBlock, kRate).setMix(std::numeric_limits<float>::quiet_NaN(), false); }, "Warn", kPitch + "WhammyV5/WhammyV5Detune", "Detune: Ignoring Mix = nan, out of range"},
        {"harmony index below 0", [] { WhammyV5Harmony(kBlock, kRate).setPitch(-1, false); }, "Warn", kPitch + "WhammyV5/WhammyV5Harmony", "Harmony: Ignoring Pitch Index = -1, out of range"},
        {"detune pedal", [] { WhammyV5Detune(kBlock, kRate).setPedal(0.25f, false); }, "Debug", "Detune", "Pedal = 0.250000"},
        {"detune pedal sets the mix", [] { WhammyV5Detune(kBlock, kRate).setPedal(0.8f, false); }, "Debug", "Detune", "Mix = 0.500000"},
        {"detune mix", [] { WhammyV5Detune(kBlock, kRate).setMix(0.75f, true); }, "Debug", "Detune", "Mix = 0.750000"},
        {"harmony pedal", [] { WhammyV5Harmony(kBlock, kRate).setPedal(0.5f, false); }, "Debug", "Harmony", "Pedal = 0.500000"},
        {"harmony pitch index", [] { WhammyV5Harmony(kBlock, kRate).setPitch(3, false); }, "Debug", "Harmony", "Pitch Index = 3"},
    });
}

// A peak search over a 64-bin spectrum between the given bins.
void searchPeaks(int lower, int upper) {
    std::vector<float> magnitudes(64, 0.0f);
    std::vector<std::int32_t> bins(64);
    std::vector<float> values(64);
    FindPeaks(64, 0, 7.0078e-5f).findpeaks(magnitudes.data(), lower, upper, bins.data(), values.data());
}

// The feedback generator's records: its knobs out of 0..1 under its source, the tone generator's
// at the lines it names, the spectral frame's transform lengths, the peak search's bounds.
TEST(PitchLogRecords, FeedbackGeneratorLogsItsRecords) {
    const std::string freqout = kPitch + "Freqout/Freqout";
    const std::string lfo = kPitch + "Freqout/FreqoutLFO";
    const std::string frame = kPitch + "Freqout/FrequencyDomainDataClass";
    const std::string peaks = kPitch + "Freqout/FindPeaks";
    vlx::testing::expectRecords({
        {"onset below 0", [] { Freqout(kBlock, kRate).setOnset(-0.5f, false); }, "Error", freqout, "Knob value received for onset is below 0"},
        {"onset above 1", [] { Freqout(kBlock, kRate).setOnset(1.5f, true); }, "Error", freqout, "Knob value received for onset is above 1"},
        {"level below 0", [] { Freqout(kBlock, kRate).setLevel(-0.5f, false); }, "Error", freqout, "Knob value received for level is below 0"},
        {"level above 1", [] { Freqout(kBlock, kRate).setLevel(2.0f, false); }, "Error", freqout, "Knob value received for level is above 1"},
        {"tone onset below 0", [] { FreqoutLFO(kBlock, 256, kRate).setOnset(-0.2f, false); }, "Error", lfo, "Knob value received for depth is below 0", 37},
        {"tone onset above 1", [] { FreqoutLFO(kBlock, 256, kRate).setOnset(1.2f, false); }, "Error", lfo, "Knob value received for depth is above 1", 40},
        {"tone level below 0", [] { FreqoutLFO(kBlock, 256, kRate).setLevel(-0.2f, false); }, "Error", lfo, "Knob value received for depth is below 0", 64},
        {"tone level above 1", [] { FreqoutLFO(kBlock, 256, kRate).setLevel(1.2f, true); }, "Error", lfo, "Knob value received for depth is above 1", 67},
        {"frame shorter than 32", [] { FrequencyDomainDataClass(16, kRate); }, "Error", frame, "Error: minimum FFT transformation length is 32.000000", 65},
        {"frame shorter than 32 has no set-up", [] { FrequencyDomainDataClass(16, kRate); }, "Error", frame, "Error: fft length is not decomposable into small prime factors.", 70},
        {"frame of a length with a factor 7", [] { FrequencyDomainDataClass(224, kRate); }, "Error", frame, "Error: fft length is not decomposable into small prime factors.", 70},
        {"peaks below bin 2", [] { searchPeaks(1, 20); }, "Error", peaks, "Lower Bin Bound violates basic function of findpeaks."},
        {"peaks above the last bin but two", [] { searchPeaks(2, 63); }, "Error", peaks, "Upper Bin Bound violates basic function of findpeaks."},
    });
}

// The generator's analysis hands the peak search its bounds as the rate gives them, ceil(70 M / fs)
// and floor(1500 M / fs): at 192 kHz the lower one is bin 1 and at 2 kHz the upper one lies past
// bin 1022, so every analysis (one each 512-sample block) logs the finder's record once, while at
// 44.1 and 96 kHz the bounds lie inside and nothing is logged.
TEST(PitchLogRecords, TheGeneratorsAnalysisLogsAPeakBoundPastTheFindersLimits) {
    const std::string peaks = kPitch + "Freqout/FindPeaks";
    const struct {
        float rate;
        const char* lower;
        const char* upper;
    } rows[] = {{192000.0f, "Lower Bin Bound violates basic function of findpeaks.", nullptr},
                {2000.0f, nullptr, "Upper Bin Bound violates basic function of findpeaks."},
                {96000.0f, nullptr, nullptr},
                {kRate, nullptr, nullptr}};
    constexpr int kBlocks = 3;
    for (const auto& row : rows) {
        Freqout generator(512, row.rate);
        std::vector<float> in(512, 0.0f), out(512);
        // Each analysis windows a new frame into the analyser's time buffer (this input never
        // repeats one), so a block after which the buffer changed ran one.
        const FrequencyDomainDataClass& frame = generator.getAnalyzer().getFrame();
        std::vector<float> lastFrame(static_cast<std::size_t>(frame.preparedLength), 0.0f);
        int analyses = 0;
        vlx::testing::LogCapture capture;
        for (int b = 0; b < kBlocks; ++b) {
            for (std::size_t i = 0; i < in.size(); ++i) {
                in[i] = 0.3f * std::sin(0.05f * static_cast<float>(b * 512 + static_cast<int>(i)));
            }
            generator.process(in.data(), in.data(), out.data(), out.data());
            if (!std::equal(lastFrame.begin(), lastFrame.end(), frame.timeFrame.get())) {
                ++analyses;
                std::copy_n(frame.timeFrame.get(), lastFrame.size(), lastFrame.begin());
            }
        }
        EXPECT_EQ(analyses, kBlocks) << row.rate;
        int lower = 0, upper = 0, others = 0;
        for (const vlx::testing::LogRecord& r : capture.records()) {
            const bool finder = r.level == "Error" && r.source == peaks;
            if (finder && row.lower != nullptr && r.text == row.lower) {
                ++lower;
            } else if (finder && row.upper != nullptr && r.text == row.upper) {
                ++upper;
            } else {
                ++others;
                ADD_FAILURE() << row.rate << " Hz: " << vlx::testing::describe(r);
            }
        }
        EXPECT_EQ(lower, row.lower != nullptr ? kBlocks : 0) << row.rate;
        EXPECT_EQ(upper, row.upper != nullptr ? kBlocks : 0) << row.rate;
        EXPECT_EQ(others, 0) << row.rate;
    }
}

// The settings the pedal effects take silently: a pitch position outside 0..9 is "+Oct", and a
// pedal outside 0..1 is 0 on the detune and the harmony; only the traces of what they take are
// logged, never a warning. A fresh harmony logs the traces of its first settings in their order.
TEST(PitchLogRecords, ThePedalEffectsTakeSomeSettingsWithoutAWarning) {
    struct Case {
        const char* name;
        std::function<void()> trigger;
        std::vector<std::pair<std::string, std::string>> traces; // tag, text
    };
    const Case cases[] = {
        {"whammy pitch position 42", [] { WhammyV5Classic(kBlock, kRate).setPitch(42); },
         {{"Whammy", "Pedal = 0.000000"}, {"Whammy", "Pitch Interval = +Oct"}}},
        {"detune pedal -0.1", [] { WhammyV5Detune(kBlock, kRate).setPedal(-0.1f, false); },
         {{"Detune", "Mix = 0.000000"}, {"Detune", "Pedal = 0.000000"}}},
        {"harmony pedal 2", [] { WhammyV5Harmony(kBlock, kRate).setPedal(2.0f, false); },
         {{"Harmony", "Pedal = 0.000000"}}},
        {"whammy pitch position -1", [] { WhammyV5Classic(kBlock, kRate).setPitch(-1); },
         {{"Whammy", "Pedal = 0.000000"}, {"Whammy", "Pitch Interval = +Oct"}}},
        {"detune pedal 1.5", [] { WhammyV5Detune(kBlock, kRate).setPedal(1.5f, false); },
         {{"Detune", "Mix = 0.000000"}, {"Detune", "Pedal = 0.000000"}}},
        {"detune pedal not a number", [] { WhammyV5Detune(kBlock, kRate).setPedal(std::numeric_limits<float>::quiet_NaN(), false); },
         {{"Detune", "Mix = 0.000000"}, {"Detune", "Pedal = 0.000000"}}},
        // At once: the mix heads for the pedal's share, the pedal is traced, then the mix is set
        // again, at once.
        {"detune pedal at once", [] { WhammyV5Detune(kBlock, kRate).setPedal(0.8f, true); },
         {{"Detune", "Mix = 0.500000"}, {"Detune", "Pedal = 0.800000"}, {"Detune", "Mix = 0.500000"}}},
        {"harmony pedal -0.5", [] { WhammyV5Harmony(kBlock, kRate).setPedal(-0.5f, false); },
         {{"Harmony", "Pedal = 0.000000"}}},
        {"harmony pedal not a number", [] { WhammyV5Harmony(kBlock, kRate).setPedal(std::numeric_limits<float>::quiet_NaN(), false); },
         {{"Harmony", "Pedal = 0.000000"}}},
        // Built: the heel, then "+Oct" (which re-applies the heel), in that order.
        {"whammy as built", [] { const WhammyV5Classic built(kBlock, kRate); },
         {{"Whammy", "Pedal = 0.000000"}, {"Whammy", "Pedal = 0.000000"}, {"Whammy", "Pitch Interval = +Oct"}}},
        {"whammy on an outside buffer as built",
         [] {
             std::vector<float> outside(kBlock, 0.0f);
             const WhammyV5Classic built(kBlock, kRate, outside.data());
         },
         {{"Whammy", "Pedal = 0.000000"}, {"Whammy", "Pedal = 0.000000"}, {"Whammy", "Pitch Interval = +Oct"}}},
        // Built: the mix, then the pair (which re-applies the pedal), then the pedal.
        {"harmony as built", [] { const WhammyV5Harmony built(kBlock, kRate); },
         {{"Harmony", "Mix = 0.500000"}, {"Harmony", "Pedal = 0.000000"}, {"Harmony", "Pitch Index = 0"}, {"Harmony", "Pedal = 0.000000"}}},
    };
    for (const Case& c : cases) {
        std::vector<vlx::testing::LogRecord> records;
        {
            vlx::testing::LogCapture capture;
            c.trigger();
            records = capture.records();
        }
        // Construction logs too; the call's own records are the last ones.
        ASSERT_GE(records.size(), c.traces.size()) << c.name;
        const std::size_t first = records.size() - c.traces.size();
        for (std::size_t k = 0; k < records.size(); ++k) {
            EXPECT_EQ(records[k].level, "Debug") << c.name << ": " << vlx::testing::describe(records[k]);
        }
        for (std::size_t k = 0; k < c.traces.size(); ++k) {
            EXPECT_EQ(records[first + k].source, c.traces[k].first) << c.name;
            EXPECT_EQ(records[first + k].text, c.traces[k].second) << c.name;
        }
    }
}

// The pedal shifter's pedal outside 0..1, a NaN among them: the warning with the rejected value, then
// the heel taken as a setting of its own, traced "Pedal = 0.000000", and nothing after it (the
// rejected value is never traced as the pedal).
TEST(PitchLogRecords, TheShiftersPedalOutOfRangeWarnsThenTakesTheHeel) {
    const std::string source = kPitch + "WhammyV5/WhammyV5Classic";
    const struct {
        float pedal;
        const char* shown;
    } cases[] = {{1.5f, "1.500000"}, {-0.5f, "-0.500000"}, {std::numeric_limits<float>::quiet_NaN(), "nan"}};
    for (const auto& c : cases) {
        WhammyV5Classic whammy(kBlock, kRate);
        whammy.setPedal(0.7f);
        std::vector<vlx::testing::LogRecord> records;
        {
            vlx::testing::LogCapture capture;
            whammy.setPedal(c.pedal);
            records = capture.records();
        }
        ASSERT_EQ(records.size(), 2u) << c.shown;
        EXPECT_EQ(records[0].level, "Warn") << c.shown;
        EXPECT_EQ(records[0].source, source) << c.shown;
        EXPECT_EQ(records[0].text, std::string("Whammy: Ignoring pedal setting = ") + c.shown + ", out of range");
        EXPECT_EQ(records[1].level, "Debug") << c.shown;
        EXPECT_EQ(records[1].source, "Whammy") << c.shown;
        EXPECT_EQ(records[1].text, "Pedal = 0.000000") << c.shown;
    }
}

// The harmony's settings, each with every record it logs, in order: a mix or pair outside its range
// warns once with the rejected value, then the stand-in is taken and traced (a pair re-applies the
// stored pedal, traced before the pair); one inside traces alone.
TEST(PitchLogRecords, TheHarmonysSettingsLogEachRecordOnceInOrder) {
    const std::string source = kPitch + "WhammyV5/WhammyV5Harmony";
    const vlx::testing::LogRecord pedal{"Debug", "Harmony", 0, "Pedal = 0.700000"};
    const struct {
        const char* name;
        std::function<void(WhammyV5Harmony&)> set;
        std::vector<vlx::testing::LogRecord> records;
    } cases[] = {
        {"mix below 0", [](WhammyV5Harmony& h) { h.setMix(-0.2f, false); },
         {{"Warn", source, 0, "Harmony Ignoring Mix = -0.200000, out of range"}, {"Debug", "Harmony", 0, "Mix = 0.500000"}}},
        {"mix not a number", [](WhammyV5Harmony& h) { h.setMix(std::numeric_limits<float>::quiet_NaN(), true); },
         {{"Warn", source, 0, "Harmony Ignoring Mix = nan, out of range"}, {"Debug", "Harmony", 0, "Mix = 0.500000"}}},
        {"mix inside", [](WhammyV5Harmony& h) { h.setMix(0.3f, false); }, {{"Debug", "Harmony", 0, "Mix = 0.300000"}}},
        {"pair above 8", [](WhammyV5Harmony& h) { h.setPitch(9, false); },
         {{"Warn", source, 0, "Harmony: Ignoring Pitch Index = 9, out of range"}, pedal, {"Debug", "Harmony", 0, "Pitch Index = 0"}}},
        {"pair below 0", [](WhammyV5Harmony& h) { h.setPitch(-1, true); },
         {{"Warn", source, 0, "Harmony: Ignoring Pitch Index = -1, out of range"}, pedal, {"Debug", "Harmony", 0, "Pitch Index = 0"}}},
        {"pair inside", [](WhammyV5Harmony& h) { h.setPitch(4, false); }, {pedal, {"Debug", "Harmony", 0, "Pitch Index = 4"}}},
        {"pedal inside", [](WhammyV5Harmony& h) { h.setPedal(0.2f, true); }, {{"Debug", "Harmony", 0, "Pedal = 0.200000"}}},
    };
    for (const auto& c : cases) {
        WhammyV5Harmony harmony(kBlock, kRate);
        harmony.setPitch(3, false);
        harmony.setPedal(0.7f, false);
        std::vector<vlx::testing::LogRecord> records;
        {
            vlx::testing::LogCapture capture;
            c.set(harmony);
            records = capture.records();
        }
        ASSERT_EQ(records.size(), c.records.size()) << c.name;
        for (std::size_t k = 0; k < records.size(); ++k) {
            vlx::testing::LogRecord got = records[k];
            got.line = 0; // the warning's line is the source's own
            EXPECT_EQ(vlx::testing::describe(got), vlx::testing::describe(c.records[k])) << c.name;
        }
    }
}

// A frame of a rejected length logs each of its records once: below 32 points the short length,
// then the missing set-up; a length of 32 or more that the transform does not take (48, not a
// multiple of 32; 224, a factor 7) the missing set-up alone.
TEST(PitchLogRecords, AFrameOfARejectedLengthLogsEachRecordOnce) {
    const std::string source = kPitch + "Freqout/FrequencyDomainDataClass";
    const vlx::testing::LogRecord shortLength{"Error", source, 65, "Error: minimum FFT transformation length is 32.000000"};
    const vlx::testing::LogRecord noSetUp{"Error", source, 70, "Error: fft length is not decomposable into small prime factors."};
    const struct {
        int length;
        std::vector<vlx::testing::LogRecord> records;
    } cases[] = {{16, {shortLength, noSetUp}}, {31, {shortLength, noSetUp}}, {48, {noSetUp}}, {224, {noSetUp}}};
    for (const auto& c : cases) {
        std::vector<vlx::testing::LogRecord> records;
        {
            vlx::testing::LogCapture capture;
            const FrequencyDomainDataClass frame(c.length, kRate);
            records = capture.records();
        }
        ASSERT_EQ(records.size(), c.records.size()) << c.length;
        for (std::size_t k = 0; k < records.size(); ++k) {
            EXPECT_EQ(vlx::testing::describe(records[k]), vlx::testing::describe(c.records[k])) << c.length;
        }
    }
}

// Each "Error" record of the pitch-shifter core and its delay line, the pitch detector, the spectral
// frame and the tone generator is followed at once by a flush of standard output; the same setters in
// range log nothing and flush nothing. The core, the scale logic and the tone are built beforehand, so
// that only the setter's own call is judged; a frame's and a detector's records come from their
// construction.
TEST(PitchLogRecords, ErrorRecordsFlushStandardOutput) {
    DiatonicPitchShifter core(kBlock, kRate, 0.5f);
    DiatonicPitchComputer computer;
    FreqoutLFO tone(kBlock, 512, kRate);
    const struct {
        const char* name;
        std::function<void()> call;
        bool flushes;
    } cases[] = {
        {"mode unknown", [&] { core.setMode(5); }, true},
        {"mode chromatic", [&] { core.setMode(1); }, false},
        {"sync time above the maximum", [&] { core.setSyncTime(0.7f, true); }, true},
        {"sync time below 0", [&] { core.setSyncTime(-0.1f, false); }, true},
        {"sync time in range", [&] { core.setSyncTime(0.2f, true); }, false},
        {"key above 11", [&] { computer.setKey(12); }, true},
        {"scale below 0", [&] { computer.setScale(-1); }, true},
        {"interval above 14", [&] { computer.setInterval(15); }, true},
        {"interval in range", [&] { computer.setInterval(14); }, false},
        {"detector stride below 1", [] { AutoCorrelator(kRate, 1389, 0, 0, -66.32f); }, true},
        {"detector stride 4", [] { AutoCorrelator(kRate, 1389, 0, 4, -66.32f); }, false},
        {"frame of 16 points", [] { FrequencyDomainDataClass(16, kRate); }, true},
        {"frame of a length with a factor 7", [] { FrequencyDomainDataClass(224, kRate); }, true},
        {"frame of 2048 points", [] { FrequencyDomainDataClass(2048, kRate); }, false},
        {"tone onset below 0", [&] { tone.setOnset(-0.2f, false); }, true},
        {"tone onset above 1", [&] { tone.setOnset(1.3f, true); }, true},
        {"tone level below 0", [&] { tone.setLevel(-0.4f, false); }, true},
        {"tone level above 1", [&] { tone.setLevel(1.2f, true); }, true},
        {"tone onset and level not a number", [&] {
             tone.setOnset(std::numeric_limits<float>::quiet_NaN(), false);
             tone.setLevel(std::numeric_limits<float>::quiet_NaN(), true);
         }, false},
        {"tone onset and level in range", [&] {
             tone.setOnset(0.5f, false);
             tone.setLevel(1.0f, true);
         }, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vlx::testing::flushesStandardOutput(c.call), c.flushes) << c.name;
    }
}

// A frame of an accepted length, the feedback generator's 2048 points or 8192, builds without a
// record.
TEST(PitchLogRecords, AFrameOfAnAcceptedLengthLogsNothing) {
    for (const int length : {2048, 8192}) {
        vlx::testing::LogCapture capture;
        const FrequencyDomainDataClass frame(length, kRate);
        EXPECT_EQ(frame.preparedLength, length);
        for (const auto& record : capture.records()) {
            ADD_FAILURE() << length << ": " << vlx::testing::describe(record);
        }
    }
}

// The micro-pitch doubler, the octaver and the polyphonic octave generator reject no value and log
// nothing of their own, from any setter or block, past their controls' ranges too: the doubler's
// feedback above 0.95 and the generator's attack outside 0..1 are held without a word, and every
// other value is used as it comes (a delay of 0.6 s too; only a negative delay, which the delay
// line refuses with its own error, is left out here).
TEST(PitchLogRecords, TheMicroPitchOctaveAndPogLogNothing) {
    const std::vector<float> in(kBlock, 0.25f);
    for (const float value : {0.5f, 1.0f, 1.5f, -0.5f, 0.0f}) {
        MicroPitch micro(kBlock, kRate);
        Bramlet octave(kBlock, kRate);
        POG pog(kBlock, kRate);
        vlx::testing::LogCapture capture;
        micro.setMix(value, true);
        micro.setPitchL(60.0f * value, true);
        micro.setPitchR(-60.0f * value, false);
        micro.setDlyLeft(0.4f * std::fabs(value), true);
        micro.setDlyRight(0.4f * std::fabs(value), false);
        micro.setFeedback(value, false);
        micro.setSpread(value, true);
        std::vector<float> outL(kBlock), outR(kBlock);
        micro.process(in.data(), in.data(), outL.data(), outR.data());

        octave.setLevel(value, true);
        octave.setOctdown(value, false);
        octave.setOctup(value, true);
        std::vector<float> block(in);
        octave.process(block.data());

        pog.setOriginalLevel(value, true);
        pog.setDown2Level(value, false);
        pog.setDown1Level(value, true);
        pog.setFifthLevel(value, false);
        pog.setUp1Level(value, true);
        pog.setUp2Level(value, false);
        pog.setAttack(value);
        pog.setHiCut(value, true);
        for (const float x : in) {
            pog.process(x);
        }
        for (const auto& record : capture.records()) {
            ADD_FAILURE() << value << ": " << vlx::testing::describe(record);
        }
    }
}

// The wave-morphing synthesiser reports nothing: its construction, every setter with values inside
// and past the controls' ranges (a NaN too) and its blocks, in each freeze mode with the freeze on
// (Auto's onset detector running on a loud note), leave no record of its own. The parts it is built
// from keep theirs: the followers' and the pitch wheel's taper traces, and the low-passes' report of
// a resonance at or below 0, which they take as 1.
TEST(PitchLogRecords, TheWaveMorphSynthLogsNothing) {
    std::vector<float> in(kBlock), outL(kBlock), outR(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        in[static_cast<std::size_t>(i)] = 0.8f * std::sin(0.063f * static_cast<float>(i));
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const float value : {0.5f, 0.0f, 1.0f, -3.0f, 300.0f, nan}) {
        vlx::testing::LogCapture capture;
        WaveMorphSynth synth(kBlock, kRate);
        const int choice = std::isnan(value) ? 9 : static_cast<int>(value);
        for (const bool immediate : {true, false}) {
            synth.setWaveMorph(value, immediate);
            synth.setSpread(value, immediate);
            synth.setAttack(value);
            synth.setLpfFc(20000.0f * value);
            synth.setLpfQ(10.0f * value);
            synth.setEnvAmount(value);
            synth.setEnvSensitivity(value);
            synth.setEnvDestination(choice);
            synth.setOsc1Waveform(choice);
            synth.setOsc1Pitch(-24.0f * value);
            synth.setPitchWheel(value, immediate);
            synth.setLfoShape(choice);
            synth.setLfoDepth(value);
            synth.setRateHz(20.0f * value, immediate);
            synth.setLfoDestination(choice);
            synth.setSynthFreezeGlissando(value);
            synth.setMasterVolume(value, immediate);
            synth.setMix(value, immediate);
            synth.setPreset(choice);
            for (const int mode : {0, 1, 2, choice}) {
                synth.setSynthFreezeMode(mode);
                for (const int freeze : {1, 2, 0, choice}) {
                    synth.setSynthFreeze(freeze);
                    for (int block = 0; block < 4; ++block) {
                        synth.process(in.data(), in.data(), outL.data(), outR.data());
                    }
                }
            }
        }
        for (const auto& record : capture.records()) {
            const bool theParts = record.source == "AttackReleaseFilter" || record.source == "TaperPiecewiseLinear" ||
                                  (record.source == "Libraries/dsp4-math/SVLpf" && !(10.0f * value > 0.0f));
            if (!theParts) {
                ADD_FAILURE() << value << ": " << vlx::testing::describe(record);
            }
        }
    }
}

} // namespace
