#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DspMeasure.h"

#include "dsp4-math/BqPeak.h"
#include "dsp4-math/BqPeakDouble.h"
#include "dsp4-math/SmoothedValue.h"
#include "filter/KestrilPEQ/KestrilPEQ.h"
#include "filter/KestrilPEQ/KestrilPEQDouble.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 256;

const KestrilPEQ::Band kLow{0.0f, 82.0f, 0.6f};
const KestrilPEQ::Band kMid{0.0f, 700.0f, 0.7f};
const KestrilPEQ::Band kHigh{0.0f, 4000.0f, 0.5f};

// The two forms' declarations: built from (block size, sample rate, low, middle, high triple), a
// triple three floats in four floats' room; the knobs and the middle frequency take the value
// alone; the block runs in place. The single-precision form's one virtual operation is reset (no
// virtual destructor); the double form has none.
template <typename Eq> constexpr bool kDeclaredAsTheToneControl =
    std::is_constructible_v<Eq, int, float, const KestrilPEQ::Band&, const KestrilPEQ::Band&, const KestrilPEQ::Band&> &&
    std::is_same_v<decltype(&Eq::setBass), void (Eq::*)(float)> &&
    std::is_same_v<decltype(&Eq::setMid), void (Eq::*)(float)> &&
    std::is_same_v<decltype(&Eq::setTreble), void (Eq::*)(float)> &&
    std::is_same_v<decltype(&Eq::setMidFreq), void (Eq::*)(float)> &&
    std::is_same_v<decltype(&Eq::process), void (Eq::*)(float*)> && std::is_same_v<decltype(&Eq::reset), void (Eq::*)()>;
static_assert(kDeclaredAsTheToneControl<KestrilPEQ>);
static_assert(kDeclaredAsTheToneControl<KestrilPEQDouble>);
static_assert(std::is_polymorphic_v<KestrilPEQ> && !std::has_virtual_destructor_v<KestrilPEQ>);
static_assert(!std::is_polymorphic_v<KestrilPEQDouble>);
static_assert(sizeof(KestrilPEQ::Band) == 4 * sizeof(float) && std::is_same_v<decltype(KestrilPEQ::Band::q), float>);

// Steady-state gain in dB of a sine at hz.
template <typename Eq> float gainDb(Eq& eq, float hz) {
    const auto run = [&](float* block) { eq.process(block); };
    return static_cast<float>(dspmeasure::sineGainDb(run, kBlock, kRate, hz, 1.0, 1.0));
}

template <typename Eq> class KestrilTonestack : public ::testing::Test {};
using Forms = ::testing::Types<KestrilPEQ, KestrilPEQDouble>;
TYPED_TEST_SUITE(KestrilTonestack, Forms);

TYPED_TEST(KestrilTonestack, KnobsSpanFifteenDecibelsEitherSideAtTheBandCentres) {
    struct Case {
        const char* name;
        float bass, mid, treble, midHz, probeHz, expectedDb, toleranceDb;
    };
    // Every knob at 0.5 leaves only the -15 dB pad; a knob at 1 lifts its centre by 15 dB.
    for (const Case c : {Case{"flat", 0.5f, 0.5f, 0.5f, 700.0f, 1000.0f, -15.0f, 0.05f},
                         Case{"bass up", 1.0f, 0.5f, 0.5f, 700.0f, 82.0f, 0.0f, 0.3f},
                         Case{"bass down", 0.0f, 0.5f, 0.5f, 700.0f, 82.0f, -30.0f, 0.3f},
                         Case{"mid up at 1 kHz", 0.5f, 1.0f, 0.5f, 1000.0f, 1000.0f, 0.0f, 0.3f},
                         Case{"treble up", 0.5f, 0.5f, 1.0f, 700.0f, 4000.0f, 0.0f, 0.3f}}) {
        TypeParam eq(kBlock, kRate, kLow, kMid, kHigh);
        eq.setBass(c.bass);
        eq.setMid(c.mid);
        eq.setTreble(c.treble);
        eq.setMidFreq(c.midHz);
        eq.reset();
        EXPECT_NEAR(gainDb(eq, c.probeHz), c.expectedDb, c.toleranceDb) << c.name;
    }
}

TYPED_TEST(KestrilTonestack, FlatBandsPassDcAtThePadAndHostileSettersStayFinite) {
    TypeParam eq(kBlock, kRate, kLow, kMid, kHigh);
    eq.reset();
    std::vector<float> block(kBlock, 1.0f);
    for (int b = 0; b < 50; ++b) {
        block.assign(block.size(), 1.0f);
        eq.process(block.data());
    }
    // DC settles under the pad's 0.177827941 because a float band's output comes in steps of its state's
    // spacing: the low band's state sits near 1315 (2^-13 steps, 0.1777345 settled), the double form's
    // float middle band's near 37 (2^-18 steps, 0.1778259), to half a unit of the seventh digit.
    const float settled = std::is_same_v<TypeParam, KestrilPEQ> ? 0.1777345f : 0.1778259f;
    EXPECT_NEAR(block.back(), settled, 5e-8f);
    EXPECT_LT(block.back(), 0.177827941f);

    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1e9f, 1e9f, 10.0f}) {
        eq.setBass(bad);
        eq.setMid(bad);
        eq.setTreble(bad);
        eq.setMidFreq(bad);
        for (int b = 0; b < 20; ++b) {
            block.assign(block.size(), 0.25f);
            AllocationCounter allocations;
            eq.process(block.data());
            ASSERT_EQ(allocations.count(), 0u);
            for (float y : block) {
                ASSERT_TRUE(std::isfinite(y)) << bad;
            }
        }
    }
}

// The pad: with flat bands (each band's first tap is then 1) the first output of an impulse after a
// reset is 1 x 0.177827941, as a float.
TYPED_TEST(KestrilTonestack, TheInputPadIs0Point177827941) {
    TypeParam eq(kBlock, kRate, kLow, kMid, kHigh);
    eq.reset();
    std::vector<float> block(kBlock, 0.0f);
    block[0] = 1.0f;
    eq.process(block.data());
    EXPECT_EQ(block[0], static_cast<float>(1.0 * 0.177827941));
}

// Built and not reset, the smoothers start from 0 toward their targets (amplitudes 1 and the middle
// band at 500 Hz): the first output lies below the pad, and once they have settled the tonestack runs
// as one set to 500 Hz and reset (to the smoothers' last rounding), not as one at 600 Hz. The middle
// knob is moved off flat in all three, so that its frequency is heard.
TYPED_TEST(KestrilTonestack, AnUnresetTonestackGlidesInFromZeroToItsTargets) {
    TypeParam fresh(kBlock, kRate, kLow, kMid, kHigh);
    std::vector<float> block(kBlock, 1.0f);
    fresh.process(block.data());
    EXPECT_LT(std::fabs(block[0]), 0.9f * 0.177827941f);
    TypeParam at500(kBlock, kRate, kLow, kMid, kHigh), at600(kBlock, kRate, kLow, kMid, kHigh);
    for (TypeParam* eq : {&fresh, &at500, &at600}) {
        eq->setMid(0.9f);
    }
    at500.setMidFreq(500.0f);
    at500.reset();
    at600.setMidFreq(600.0f);
    at600.reset();
    unsigned seed = 5u;
    double miss500 = 0.0, miss600 = 0.0;
    for (int b = 0; b < 400; ++b) {
        std::vector<float> x(kBlock);
        for (float& v : x) {
            seed = seed * 1664525u + 1013904223u;
            v = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
        }
        std::vector<float> y = x, z = x;
        fresh.process(x.data());
        at500.process(y.data());
        at600.process(z.data());
        if (b >= 200) {
            for (int i = 0; i < kBlock; ++i) {
                miss500 = std::max(miss500, static_cast<double>(std::fabs(x[i] - y[i])));
                miss600 = std::max(miss600, static_cast<double>(std::fabs(x[i] - z[i])));
            }
        }
    }
    EXPECT_LT(miss500, 1e-4);
    EXPECT_GT(miss600, 1e-2);
}

// Built and not reset, block for block against the bands and smoothers themselves: the three
// amplitudes and the middle frequency start at 0 and glide to 1, 1, 1 and 500 Hz (and then to the
// knobs' amplitudes, unclamped past 0..1) through 49.73592 Hz smoothers, stepped every sample at
// the sample rate in the single-precision form and once a block at the block rate in the double form.
TEST(KestrilTonestackGlide, TheControlsGlideFromZeroAtTheSampleRateOrOnceABlock) {
    const auto noiseBlock = [](unsigned& seed) {
        std::vector<float> x(kBlock);
        for (float& v : x) {
            seed = seed * 1664525u + 1013904223u;
            v = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
        }
        return x;
    };
    const auto knobs = [](auto& eq, SmoothedValue& low, SmoothedValue& mid, SmoothedValue& high) {
        eq.setBass(0.2f);
        eq.setMid(0.8f);
        eq.setTreble(0.65f);
        low.setTarget(std::pow(10.0f, (30.0f * 0.2f - 15.0f) / 40.0f));
        mid.setTarget(std::pow(10.0f, (30.0f * 0.8f - 15.0f) / 40.0f));
        high.setTarget(std::pow(10.0f, (30.0f * 0.65f - 15.0f) / 40.0f));
    };
    // Knobs past either end are taken as they come: -0.2 is -21 dB, 1.2 is +21 dB, 1.1 is +18 dB.
    const auto beyond = [](auto& eq, SmoothedValue& low, SmoothedValue& mid, SmoothedValue& high) {
        eq.setBass(-0.2f);
        eq.setMid(1.2f);
        eq.setTreble(1.1f);
        low.setTarget(std::pow(10.0f, (30.0f * -0.2f - 15.0f) / 40.0f));
        mid.setTarget(std::pow(10.0f, (30.0f * 1.2f - 15.0f) / 40.0f));
        high.setTarget(std::pow(10.0f, (30.0f * 1.1f - 15.0f) / 40.0f));
    };
    {
        KestrilPEQ eq(kBlock, kRate, kLow, kMid, kHigh);
        BqPeak low(0.0f, 82.0f, 0.6f, kRate), mid(0.0f, 700.0f, 0.7f, kRate), high(0.0f, 4000.0f, 0.5f, kRate);
        SmoothedValue lowA(49.73592f, kRate), midA(49.73592f, kRate), highA(49.73592f, kRate), midHz(49.73592f, kRate);
        lowA.setTarget(1.0f);
        midA.setTarget(1.0f);
        highA.setTarget(1.0f);
        midHz.setTarget(500.0f);
        unsigned seed = 21u;
        for (int b = 0; b < 40; ++b) {
            if (b == 10) {
                knobs(eq, lowA, midA, highA);
            }
            if (b == 20) {
                beyond(eq, lowA, midA, highA);
            }
            std::vector<float> x = noiseBlock(seed), y = x;
            eq.process(x.data());
            for (int i = 0; i < kBlock; ++i) {
                low.setGainLinear(lowA.process());
                mid.setAllParameters(midA.process(), midHz.process(), 0.7f);
                high.setGainLinear(highA.process());
                const auto trimmed = static_cast<float>(static_cast<double>(y[i]) * 0.177827941);
                ASSERT_EQ(x[i], high.processSample(mid.processSample(low.processSample(trimmed))))
                    << "block " << b << ", sample " << i;
            }
        }
    }
    {
        KestrilPEQDouble eq(kBlock, kRate, kLow, kMid, kHigh);
        BqPeakDouble low(0.0f, 82.0f, 0.6f, kRate);
        BqPeak mid(0.0f, 700.0f, 0.7f, kRate), high(0.0f, 4000.0f, 0.5f, kRate);
        const float blockRate = kRate / kBlock;
        SmoothedValue lowA(49.73592f, blockRate), midA(49.73592f, blockRate), highA(49.73592f, blockRate),
            midHz(49.73592f, blockRate);
        lowA.setTarget(1.0f);
        midA.setTarget(1.0f);
        highA.setTarget(1.0f);
        midHz.setTarget(500.0f);
        unsigned seed = 22u;
        for (int b = 0; b < 40; ++b) {
            if (b == 10) {
                knobs(eq, lowA, midA, highA);
            }
            if (b == 20) {
                beyond(eq, lowA, midA, highA);
            }
            std::vector<float> x = noiseBlock(seed), y = x;
            eq.process(x.data());
            low.setGainLinear(static_cast<double>(lowA.process()));
            const float m = midA.process();
            const float h = highA.process();
            mid.setAllParameters(m, midHz.process(), 0.7f);
            high.setGainLinear(h);
            for (int i = 0; i < kBlock; ++i) {
                const auto trimmed = static_cast<float>(static_cast<double>(y[i]) * 0.177827941);
                ASSERT_EQ(x[i], high.processSample(mid.processSample(low.processSample(trimmed))))
                    << "double, block " << b << ", sample " << i;
            }
        }
    }
}

// Reset after a run clears the three bands' states and takes every glide to its target: from there
// the tonestack plays bit for bit as a fresh one with the same knobs reset at once.
TYPED_TEST(KestrilTonestack, ResetAfterARunClearsTheBandsAndEndsTheGlides) {
    const auto set = [](TypeParam& eq) {
        eq.setBass(0.15f);
        eq.setMid(0.85f);
        eq.setTreble(0.3f);
        eq.setMidFreq(1200.0f);
    };
    const auto noiseBlock = [](unsigned& seed) {
        std::vector<float> x(kBlock);
        for (float& v : x) {
            seed = seed * 1664525u + 1013904223u;
            v = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
        }
        return x;
    };
    TypeParam used(kBlock, kRate, kLow, kMid, kHigh), fresh(kBlock, kRate, kLow, kMid, kHigh);
    unsigned seed = 31u;
    for (int b = 0; b < 3; ++b) {
        std::vector<float> x = noiseBlock(seed);
        used.process(x.data());
    }
    set(used); // mid-glide when reset
    std::vector<float> x = noiseBlock(seed);
    used.process(x.data());
    used.reset();
    set(fresh);
    fresh.reset();
    for (int b = 0; b < 4; ++b) {
        std::vector<float> a = noiseBlock(seed), c = a;
        used.process(a.data());
        fresh.process(c.data());
        ASSERT_EQ(a, c) << "block " << b;
    }
}

// A middle frequency outside 20..20000 Hz is reported and applied all the same: 10 Hz is not 20 Hz,
// 25 kHz not 20 kHz.
TYPED_TEST(KestrilTonestack, AMiddleFrequencyOutsideItsRangeIsStillApplied) {
    const auto run = [](float hz) {
        TypeParam eq(kBlock, kRate, kLow, kMid, kHigh);
        eq.setMid(0.9f);
        eq.setMidFreq(hz);
        eq.reset();
        std::vector<float> out;
        unsigned seed = 9u;
        for (int b = 0; b < 40; ++b) {
            std::vector<float> x(kBlock);
            for (float& v : x) {
                seed = seed * 1664525u + 1013904223u;
                v = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
            }
            eq.process(x.data());
            out.insert(out.end(), x.begin(), x.end());
        }
        return out;
    };
    EXPECT_NE(run(10.0f), run(20.0f));
    EXPECT_NE(run(25000.0f), run(20000.0f));
    // Where the peak can no longer be designed it is designed at the nearest frequency that can:
    // 10 Hz below, half the rate less 10 Hz above (22040 Hz here); nearer half the rate than that
    // the band is still moved (22000 Hz is not held at some lower figure).
    EXPECT_EQ(run(2.0f), run(10.0f));
    EXPECT_NE(run(11.0f), run(10.0f));
    const float highest = 0.5f * kRate - 10.0f;
    for (const float hz : {30000.0f, 0.5f * kRate, std::nextafter(0.5f * kRate, 0.0f), 22045.0f}) {
        EXPECT_EQ(run(hz), run(highest)) << hz;
    }
    for (const float hz : {22000.0f, 22039.0f}) {
        EXPECT_NE(run(hz), run(highest)) << hz;
    }
}

// A band at the top hold stays bounded under the input that finds a pole on z = -1, an alternating
// one, where a band moved right up to half the rate runs it up to infinity.
TYPED_TEST(KestrilTonestack, AMiddleBandAtTheTopHoldStaysBoundedAtHalfTheRate) {
    for (const float rate : {44100.0f, 96000.0f}) {
        TypeParam eq(kBlock, rate, kLow, kMid, kHigh);
        eq.setMid(1.0f);
        eq.setMidFreq(std::nextafter(0.5f * rate, 0.0f));
        eq.reset();
        float peak = 0.0f;
        std::vector<float> x(kBlock);
        for (int b = 0; b < 2000; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                x[static_cast<std::size_t>(i)] = (i % 2 == 0) ? 1e-2f : -1e-2f;
            }
            eq.process(x.data());
            for (const float v : x) {
                peak = std::max(peak, std::isfinite(v) ? std::fabs(v) : std::numeric_limits<float>::infinity());
            }
        }
        EXPECT_LT(peak, 1.0f) << rate;
    }
}

TEST(KestrilControls, KnobMapsToTheBandAmplitudeUnclamped) {
    EXPECT_FLOAT_EQ(KestrilControls::amplitudeForKnob(0.0f), 0.42169650f);
    EXPECT_FLOAT_EQ(KestrilControls::amplitudeForKnob(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(KestrilControls::amplitudeForKnob(1.0f), 2.3713737f);
    EXPECT_EQ(KestrilControls::amplitudeForKnob(1.2f), std::pow(10.0f, 21.0f / 40.0f));
    // Between the ends and below 0 the law is the same line: -7.5 dB at 0.25, +7.5 dB at 0.75, -21 dB
    // at -0.2.
    EXPECT_FLOAT_EQ(KestrilControls::amplitudeForKnob(0.25f), 0.64938163f);
    EXPECT_FLOAT_EQ(KestrilControls::amplitudeForKnob(0.75f), 1.5399265f);
    EXPECT_FLOAT_EQ(KestrilControls::amplitudeForKnob(-0.2f), 0.29853826f);
}

} // namespace
