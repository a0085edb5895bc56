#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "ToneAnalysis.h"

#include "AllocationCounter.h"

#include "pitch/POG/POG.h"
#include "pitch/PolyChord/PolyChord.h"

namespace {

using tone_analysis::kPi;
using tone_analysis::kRate;
using tone_analysis::powerAt;
using tone_analysis::sine;
using tone_analysis::strongestCentsFrom;

constexpr int kBlock = 64;

// One second of a sine through `process`, the last half kept.
template <typename Effect> std::vector<float> runSine(Effect& effect, double hz) {
    std::vector<float> kept;
    for (int n = 0; n < 44100; ++n) {
        const float y = effect.process(sine(n, hz));
        if (n >= 22050) {
            kept.push_back(y);
        }
    }
    return kept;
}

// Each of POG's voices alone: a 440 Hz sine comes out at 440 Hz times the voice's ratio, well
// above the input frequency and the neighbouring octave voices.
TEST(POG, EachVoiceShiftsASineByItsRatio) {
    struct Case {
        void (POG::*setter)(float, bool);
        double ratio;
    };
    const Case cases[] = {{&POG::setOriginalLevel, 1.0}, {&POG::setDown2Level, 0.25}, {&POG::setDown1Level, 0.5},
                          {&POG::setFifthLevel, 1.5},    {&POG::setUp1Level, 2.0},    {&POG::setUp2Level, 4.0}};
    for (const Case& c : cases) {
        POG pog(kBlock, kRate);
        pog.setHiCut(0.0f, true);
        pog.setAttack(0.0f, true);
        (pog.*c.setter)(1.0f, true);
        const std::vector<float> out = runSine(pog, 440.0);
        const double wanted = powerAt(out, 440.0 * c.ratio);
        EXPECT_GT(wanted, 1e-4) << c.ratio;
        for (double other : {0.25, 0.5, 1.0, 2.0, 4.0}) {
            if (other != c.ratio) {
                EXPECT_GT(wanted, 10.0 * powerAt(out, 440.0 * other)) << c.ratio << " against " << other;
            }
        }
    }
}

TEST(POG, AllLevelsAtZeroAreSilenceAndTheHighCutSpansOneTo20Khz) {
    POG pog(kBlock, kRate);
    for (float level : {0.0f}) {
        pog.setOriginalLevel(level, true);
        pog.setDown2Level(level, true);
        pog.setDown1Level(level, true);
        pog.setFifthLevel(level, true);
        pog.setUp1Level(level, true);
        pog.setUp2Level(level, true);
    }
    float peak = 0.0f;
    for (int n = 0; n < 22050; ++n) {
        peak = std::max(peak, std::fabs(pog.process(sine(n, 330.0))));
    }
    EXPECT_EQ(peak, 0.0f);
    pog.setHiCut(0.0f, true);
    EXPECT_FLOAT_EQ(pog.getCutoffTargetHz(), 20000.0f);
    pog.setHiCut(1.0f, true);
    EXPECT_FLOAT_EQ(pog.getCutoffTargetHz(), 1000.0f);
}

TEST(PolyChord, AVoiceAtZeroIsOffAndTheOthersSoundTheirIntervals) {
    PolyChord chord(kBlock, kRate);
    chord.setBlend(1.0f, true);
    chord.setAttack(0.0f, true);
    chord.setLoFi(0.0f);
    chord.setVoice1(7);
    chord.setVoice2(0);
    chord.setVoice3(-12);
    EXPECT_TRUE(chord.isVoiceOn(0));
    EXPECT_FALSE(chord.isVoiceOn(1));
    EXPECT_TRUE(chord.isVoiceOn(2));
    const std::vector<float> out = runSine(chord, 440.0);
    const double fifth = powerAt(out, 440.0 * std::exp2(7.0 / 12.0));
    const double octaveDown = powerAt(out, 220.0);
    EXPECT_GT(fifth, 1e-4);
    EXPECT_GT(octaveDown, 1e-4);
    EXPECT_GT(fifth, 10.0 * powerAt(out, 440.0)) << "voice 2 is off: no unshifted voice";
    EXPECT_GT(octaveDown, 10.0 * powerAt(out, 440.0));

    // Blend 0 is the dry input.
    PolyChord dry(kBlock, kRate);
    dry.setBlend(0.0f, true);
    for (int n = 0; n < 1000; ++n) {
        ASSERT_EQ(dry.process(sine(n, 440.0)), sine(n, 440.0)) << n;
    }
}

TEST(PolyPitch, SetterFuzzKeepsTheOutputFiniteAndBoundedWithoutAllocating) {
    const float values[] = {
        0.0f, 1.0f, 0.5f, -3.0f, 4.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    POG pog(kBlock, kRate);
    PolyChord chord(kBlock, kRate);
    int n = 0;
    for (float v : values) {
        pog.setOriginalLevel(v, true);
        pog.setDown2Level(v, false);
        pog.setDown1Level(1.0f - v, false);
        pog.setFifthLevel(v, true);
        pog.setUp1Level(v, false);
        pog.setUp2Level(v, false);
        pog.setHiCut(v, false);
        pog.setAttack(v, false);
        chord.setBlend(std::isfinite(v) && std::fabs(v) < 10.0f ? v : 1.0f, false);
        chord.setAttack(v, false);
        chord.setLoFi(v);
        chord.setVoice1(std::isfinite(v) ? static_cast<int>(v * 12.0f) : -24);
        chord.setVoice2(std::isfinite(v) ? static_cast<int>(-v * 5.0f) : 12);
        AllocationCounter allocations;
        for (int i = 0; i < 8820; ++i, ++n) {
            const float x = (n / 4410) % 2 == 1 ? sine(n, 196.0 + 0.01 * (n % 4410)) : 0.0f;
            const float a = pog.process(x);
            const float b = chord.process(x);
            ASSERT_TRUE(std::isfinite(a) && std::isfinite(b)) << v;
            ASSERT_LT(std::fabs(a) + std::fabs(b), 50.0f) << v;
        }
        EXPECT_EQ(allocations.count(), 0u) << v;
    }
}

} // namespace
