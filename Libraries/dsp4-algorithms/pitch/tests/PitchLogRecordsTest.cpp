#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "LogCapture.h"

#include "pitch/DiatonicPitch/DiatonicPitchShifter.h"
#include "pitch/DiatonicPitch/FadeDelayLine.h"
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
    vlx::testing::expectStatedRecords({
        {"shifter mode unknown", [] { DiatonicPitchShifter(kBlock, kRate, 0.5f).setMode(5); }, "Error", shifter, "type 5 not recognized"},
        {"chromatic interval in diatonic mode", inMode(0, [](auto& s) { s.setChromaticPitchInterval(3.0f); }), "Warn", shifter, "setChromaticPitchInterval called in Diatonic mode"},
        {"diatonic interval in chromatic mode", inMode(1, [](auto& s) { s.setDiatonicPitchInterval(2); }), "Warn", shifter, "setDiatonicPitchInterval called in Chromatic mode"},
        {"fade delay above its maximum", [] { FadeDelayLine(0.5f, kRate).setDelay(0.7f, true); }, "Error", shifter, "delay > maxDelaySeconds, 0.700000 seconds"},
        {"fade delay below 0", [] { FadeDelayLine(0.5f, kRate).setDelay(-1.0f, false); }, "Error", shifter, "delay < 0, -1.000000 seconds"},
        {"whammy pedal above 1", [] { WhammyV5Classic(kBlock, kRate).setPedal(1.5f); }, "Warn", kPitch + "WhammyV5/WhammyV5Classic", "Whammy: Ignoring pedal setting = 1.500000, out of range"},
        {"whammy pedal", [] { WhammyV5Classic(kBlock, kRate).setPedal(0.5f); }, "Debug", "Whammy", "Pedal = 0.500000"},
        {"whammy interval re-applies the pedal", [] { WhammyV5Classic(kBlock, kRate).setPitch(2); }, "Debug", "Whammy", "Pedal = 0.000000"},
        {"detune interval unknown", [] { WhammyV5Detune(kBlock, kRate).setPitch("Wide"); }, "Warn", kPitch + "WhammyV5/WhammyV5Detune", "Ignoring Pitch Interval = Wide, out of range"},
        {"detune interval", [] { WhammyV5Detune(kBlock, kRate).setPitch("Deep"); }, "Debug", "Detune", "Pitch Interval = Deep"},
        {"detune mix above 1", [] { WhammyV5Detune(kBlock, kRate).setMix(2.0f, false); }, "Warn", kPitch + "WhammyV5/WhammyV5Detune", "Detune: Ignoring Mix = 2.000000, out of range"},
        {"harmony mix below 0", [] { WhammyV5Harmony(kBlock, kRate).setMix(-1.0f, false); }, "Warn", kPitch + "WhammyV5/WhammyV5Harmony", "Harmony Ignoring Mix = -1.000000, out of range"},
        {"harmony mix out of range uses one half", [] { WhammyV5Harmony(kBlock, kRate).setMix(-1.0f, false); }, "Debug", "Harmony", "Mix = 0.500000"},
        {"harmony mix", [] { WhammyV5Harmony(kBlock, kRate).setMix(0.25f, true); }, "Debug", "Harmony", "Mix = 0.250000"},
        {"harmony index above 8", [] { WhammyV5Harmony(kBlock, kRate).setPitch(9, false); }, "Warn", kPitch + "WhammyV5/WhammyV5Harmony", "Harmony: Ignoring Pitch Index = 9, out of range"},
    });
}

} // namespace
