#include <array>
#include <cmath>
#include <complex>
#include <memory>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"

#include "dist/LargeOverdrive/LargeOverdrive.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/ThreeBandTone.h"
#include "dsp4-math/UpDownSampler.h"

// Every knob takes the value and the init flag.
static_assert(std::is_same_v<decltype(&LargeOverdrive::setLevel), void (LargeOverdrive::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&LargeOverdrive::setGain), void (LargeOverdrive::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&LargeOverdrive::setLowTone), void (LargeOverdrive::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&LargeOverdrive::setMidTone), void (LargeOverdrive::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&LargeOverdrive::setHighTone), void (LargeOverdrive::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&RationalExtended::setDenominatorCoefficient), void (RationalExtended::*)(int, float)>);
// The curve keeps its working numerator and denominator (3 + 3) and both multiplier rows whole (6 + 6).
static_assert(sizeof(RationalExtended) == 18 * sizeof(float));

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float gain;
    float level;
    float low;
    float mid;
    float high;
};

void apply(LargeOverdrive& drive, const Knobs& k, bool immediate) {
    drive.setGain(k.gain, immediate);
    drive.setLevel(k.level, immediate);
    drive.setLowTone(k.low, immediate);
    drive.setMidTone(k.mid, immediate);
    drive.setHighTone(k.high, immediate);
}

BlockRun runOf(std::shared_ptr<LargeOverdrive> drive, int blockSize) {
    return monoRun(drive, blockSize);
}

// New drives at the unit's input level 1.0.
Factory factoryOf(const Knobs& k) {
    return [k](int blockSize) {
        auto drive = std::make_shared<LargeOverdrive>(blockSize, kRate, 1.0f);
        apply(*drive, k, true);
        return runOf(drive, blockSize);
    };
}

// The curve's worked values at both ends of the gain range, its oddness, and the input held below
// the denominator's zero (about 15.9): far beyond it the curve gives what it gives at the limit.
TEST(RationalExtended, WorkedValuesAndTheLimitBelowThePole) {
    struct Case {
        float gain;
        float x;
        float y;
    };
    const Case cases[] = {
        {0.0f, 0.1f, 0.4935f}, {0.0f, 1.0f, 0.8770f}, {1.0f, 0.01f, 0.8113f},
        {1.0f, 0.1f, 0.8901f}, {1.0f, 1.0f, 0.9525f}, {1.0f, 5.0f, 1.3025f},
    };
    for (const Case& c : cases) {
        RationalExtended shaper;
        shaper.setDenominatorCoefficient(2, c.gain);
        // To half a unit in the figure's fourth place.
        EXPECT_NEAR(shaper.process(c.x), c.y, 5e-5f) << c.gain << " " << c.x;
        EXPECT_NEAR(shaper.process(-c.x), -c.y, 5e-5f) << c.gain << " " << c.x;
    }
    // Each polynomial nested, (k0 b + k1) b + k2 in float: at b = 0.031 the denominator summed by its
    // powers would give the next float down at gain 0 (0x1.f79eeap-3) and two down at gain 1.
    for (const auto& [gain, y] : {std::pair{0.0f, 0x1.f79eecp-3f}, std::pair{1.0f, 0x1.bbc5c6p-1f}}) {
        RationalExtended nested;
        nested.setDenominatorCoefficient(2, gain);
        EXPECT_EQ(nested.process(0.031f), y) << gain;
        EXPECT_EQ(nested.process(-0.031f), -y) << gain;
    }
    // Loud inputs short of the pole follow the law (the curve rises steeply toward it) ...
    const Case loud[] = {{1.0f, 14.0f, 7.41274f}, {1.0f, 15.5f, 33.9655f}, {0.0f, 15.5f, 28.3549f}};
    for (const Case& c : loud) {
        RationalExtended steep;
        steep.setDenominatorCoefficient(2, c.gain);
        EXPECT_NEAR(steep.process(c.x), c.y, 1e-5f * c.y) << c.gain << " " << c.x;
    }
    // ... and from the largest float short of the pole at the top of the gain range on, every input
    // reads as that one: a finite sample at every gain, never the infinity or NaN of the zero itself.
    RationalExtended shaper;
    shaper.setDenominatorCoefficient(2, 1.0f);
    const float atLimit = shaper.process(RationalExtended::kLargestInput);
    for (float x : {15.92f, 15.95f, 16.0f, 1e6f, INFINITY}) {
        EXPECT_EQ(shaper.process(x), atLimit) << x;
    }
    EXPECT_GT(atLimit, 1e7f);
    for (float gain = 1.0f; gain >= 0.0f; gain = gain > 0.999f ? std::nextafter(gain, 0.0f) : gain - 0.001f) {
        RationalExtended top;
        top.setDenominatorCoefficient(2, gain);
        ASSERT_TRUE(std::isfinite(top.process(1e6f))) << gain;
        ASSERT_GT(top.process(1e6f), 0.0f) << gain;
    }
    EXPECT_EQ(shaper.process(0.0f), 0.0f);
    // Beyond the order, and below index 0 (which would write ahead of the denominator, into the
    // numerator): logged, nothing changes, the curve reads as before at every input.
    const std::array<float, 3> denominator = shaper.getDenominator();
    const float small = shaper.process(0.05f);
    for (const int index : {3, -1}) {
        shaper.setDenominatorCoefficient(index, 0.0f);
        EXPECT_EQ(shaper.getDenominator(), denominator) << index;
        EXPECT_EQ(shaper.process(RationalExtended::kLargestInput), atLimit) << index;
        EXPECT_EQ(shaper.process(0.05f), small) << index;
    }
}

// The small-signal slope 0.8936 / |q2| runs from about 10.9 at gain 0 to about 875 at gain 1, and
// the denominator's zero (the pole the input hold keeps clear of) lies near 16.0 and 15.92.
TEST(RationalExtended, SlopeAtTheOriginAndThePoleFollowTheGain) {
    const struct {
        float gain;
        double slope, slopeHalfUnit;
        double pole, poleHalfUnit;
    } cases[] = {{0.0f, 10.9, 0.05, 16.0, 0.05}, {1.0f, 875.0, 0.5, 15.92, 0.005}};
    for (const auto& c : cases) {
        RationalExtended shaper;
        shaper.setDenominatorCoefficient(2, c.gain);
        constexpr float kTiny = 1e-9f;
        EXPECT_NEAR(shaper.process(kTiny) / kTiny, c.slope, c.slopeHalfUnit) << c.gain;
        const std::array<float, 3>& q = shaper.getDenominator();
        const double q0 = q[0], q1 = q[1], q2 = q[2];
        const double pole = (-q1 + std::sqrt(q1 * q1 - 4.0 * q0 * q2)) / (2.0 * q0);
        EXPECT_NEAR(pole, c.pole, c.poleHalfUnit) << c.gain;
    }
}

// The curve's table: numerator 0, -0.8936129808, 0 and denominator 0.062823, -1, -0.005107, with
// interpolation rows 1, 1, 1, 1, 1, 16 and 1, 1, 1, 1, 1, 0.2. A new curve keeps the base q2; the
// gain moves it from 16 x -0.005107 = -0.081712 at 0 to 0.2 x -0.005107 = -0.0010214 at 1 along a
// straight line in the gain, and a control outside 0..1 is held to the nearest end.
TEST(RationalExtended, TheTableAndTheConstantTermItMoves) {
    EXPECT_EQ(RationalExtended::kBase, (std::array<float, 6>{0.0f, -0.8936129808f, 0.0f, 0.062823f, -1.0f, -0.005107f}));
    EXPECT_EQ(RationalExtended::kRows,
              (std::array<float, 12>{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 16.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.2f}));
    RationalExtended shaper;
    EXPECT_EQ(shaper.getDenominator(), (std::array<float, 3>{0.062823f, -1.0f, -0.005107f}));
    const struct {
        float control;
        double q2;
        double halfUnit;
    } cases[] = {{0.0f, -0.081712, 5e-7},     {1.0f, -0.0010214, 5e-8}, {-2.0f, -0.081712, 5e-7},
                 {3.0f, -0.0010214, 5e-8},    // a control between the ends moves q2 along the straight line:
                 {0.5f, -0.0413667, 5e-8},    // 8.1 x -0.005107
                 {0.25f, -0.06153935, 5e-9}}; // 12.05 x -0.005107
    for (const auto& c : cases) {
        shaper.setDenominatorCoefficient(2, c.control);
        EXPECT_NEAR(shaper.getDenominator()[2], c.q2, c.halfUnit) << c.control;
        EXPECT_EQ(shaper.getDenominator()[0], 0.062823f) << c.control;
        EXPECT_EQ(shaper.getDenominator()[1], -1.0f) << c.control;
    }
}

// The input scale is 1 / 4.2426 = 0.23570 of the input level; the fixed sections are the listed
// coefficients, the high-pass 3 dB down at 200 Hz and the low-pass at 1000 Hz (44100 Hz rate).
TEST(LargeOverdrive, InputScaleAndFixedSections) {
    EXPECT_NEAR(1.0f / LargeOverdrive::kFullScaleDivisor, 0.23570f, 5e-6f);
    EXPECT_EQ(LargeOverdrive::kInputHighPass,
              (std::array<float, 5>{-0.97190326f, 0.0f, 0.0f, -0.9859516f, 0.9859516f}));
    EXPECT_EQ(LargeOverdrive::kOutputLowPass,
              (std::array<float, 5>{-0.86678845f, 0.0f, 0.0f, 0.066605777f, 0.066605777f}));
    const auto gainDb = [](const std::array<float, 5>& c, float hz) {
        FixedBiquad section(c[0], c[1], c[2], c[3], c[4]);
        std::vector<float> signal = sine(hz, 0.5f, 44100);
        section.processRange(signal.data(), signal.data() + signal.size(), signal.data());
        return toDb(toneAmplitude(signal, hz, signal.size() / 2) / 0.5f);
    };
    EXPECT_NEAR(gainDb(LargeOverdrive::kInputHighPass, 200.0f), -3.0103f, 0.01f);
    EXPECT_NEAR(gainDb(LargeOverdrive::kInputHighPass, 5000.0f), 0.0f, 0.01f);
    EXPECT_NEAR(gainDb(LargeOverdrive::kOutputLowPass, 1000.0f), -3.0103f, 0.01f);
    EXPECT_NEAR(gainDb(LargeOverdrive::kOutputLowPass, 20.0f), 0.0f, 0.01f);
}

// The fixed section in direct form II with every term in use (the pedal's own sections leave a2 and
// b2 at 0): w = x - a1 w1 - a2 w2, y = b0 w + b1 w1 + b2 w2 from the states before the update, then
// w2 = w1, w1 = w. Built in its stored order (a1, a2, b2, b1, b0); H(z) = (1 + 2/z + 3/z^2) /
// (1 + 0.5/z + 0.25/z^2) has the impulse response 1, 1.5, 2, -1.375, 0.1875, exact in float.
TEST(LargeOverdrive, TheFixedSectionRunsEveryTermInDirectFormTwo) {
    FixedBiquad section(0.5f, 0.25f, 3.0f, 2.0f, 1.0f);
    std::vector<float> impulse{1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    section.processRange(impulse.data(), impulse.data() + 2, impulse.data());
    section.processRange(impulse.data() + 2, impulse.data() + impulse.size(), impulse.data() + 2);
    EXPECT_EQ(impulse, (std::vector<float>{1.0f, 1.5f, 2.0f, -1.375f, 0.1875f}));
    section.reset();
    std::vector<float> again{1.0f, 0.0f};
    section.processRange(again.data(), again.data() + again.size(), again.data());
    EXPECT_EQ(again, (std::vector<float>{1.0f, 1.5f})) << "reset clears both states";
}

// A +40 dB sine takes the shaper's input past the pole's neighbourhood, where the curve runs up to its
// hold's 3.2e7: loud, but finite, and silence settles after it. A full-scale sine stays below 2.5.
TEST(LargeOverdrive, FamilyProperties) {
    for (const Knobs& k : {Knobs{1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, Knobs{0.0f, 1.0f, 0.0f, 0.5f, 1.0f}}) {
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 1e8f, 400, "LargeOverdrive");
        EXPECT_LT(peakOf(runBlocks(factoryOf(k)(kBlock), sine(220.0f, 1.0f, kBlock * 100), kBlock)), 2.5f);
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-5f, "LargeOverdrive");
    }
}

// The tone bands run linearly from -30 dB at 0 to unity at 1 (0.51581 at 0.5); until a tone setting
// arrives the bands sit at -120 dB.
TEST(LargeOverdrive, ToneBandsAndTheirStartingLevel) {
    const std::vector<float> in = sine(100.0f, 0.001f, kBlock * 200);
    const auto level = [&](float tone) {
        const std::vector<float> out = runBlocks(factoryOf({0.0f, 1.0f, tone, tone, tone})(kBlock), in, kBlock);
        return toneAmplitude(out, 100.0f, out.size() / 2);
    };
    const float full = level(1.0f);
    EXPECT_NEAR(toDb(level(0.0f) / full), -30.0f, 0.05f);
    // The floor's gain 10^(-30/20), 0.031623 to its places.
    EXPECT_NEAR(level(0.0f) / full, 0.031623f / 0.99999988f, 5e-7f);
    // Everything after the shaper is linear and the same in both runs but the band gains, equal in
    // all three bands: the ratio is the band gain's, to half a unit in its fifth place.
    EXPECT_NEAR(level(0.5f) / full, 0.51581f / 0.99999988f, 5e-6f);

    auto untouched = std::make_shared<LargeOverdrive>(kBlock, kRate, 1.0f);
    untouched->setGain(0.0f, true);
    untouched->setLevel(1.0f, true);
    const std::vector<float> out = runBlocks(runOf(untouched, kBlock), in, kBlock);
    EXPECT_NEAR(toDb(toneAmplitude(out, 100.0f, out.size() / 2) / full), -120.0f, 0.5f);
}

// All three tone knobs at 1 pass the signal at the band gains' top, 0.99999988 (to its eighth place):
// 1.2e-7 below unity, which is 1e-7 to one digit. The gain is fitted over a block of noise (the
// three bands' sum rounds sample by sample).
TEST(LargeOverdrive, ToneKnobsAtOnePassTheSignalAtUnity) {
    const ThreeBandTone::Parameters& settings = LargeOverdrive::toneSettings();
    for (float top : {settings.gain1Max, settings.gain2Max, settings.gain3Max}) {
        EXPECT_NEAR(top, 0.99999988f, 5e-9f);
    }
    ThreeBandTone tone(settings, kBlock, kRate);
    tone.setControl1(1.0f, true);
    tone.setControl2(1.0f, true);
    tone.setControl3(1.0f, true);
    const std::vector<float> in = noise(kBlock * 400, 9, 0.5f);
    std::vector<float> out(in.size());
    for (std::size_t i = 0; i < in.size(); i += kBlock) {
        tone.processBlock(in.data() + i, in.data() + i + kBlock, out.data() + i);
    }
    double crossed = 0.0, power = 0.0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        crossed += static_cast<double>(in[i]) * out[i];
        power += static_cast<double>(in[i]) * in[i];
    }
    const double gain = crossed / power;
    EXPECT_NEAR(gain, 0.99999988, 1e-8);
    EXPECT_NEAR(1.0 - gain, 1e-7, 5e-8) << "within 1e-7 of unity, to that figure's digit";
}

// A NaN knob is taken as 1; knobs outside 0..1 act as the ends.
TEST(LargeOverdrive, NanKnobsActAsOneAndOutOfRangeAsTheEnds) {
    const std::vector<float> in = noise(kBlock * 30, 3, 0.3f);
    const auto run = [&](const Knobs& k) { return runBlocks(factoryOf(k)(kBlock), in, kBlock); };
    const float nan = std::nanf("");
    EXPECT_EQ(run({nan, nan, nan, nan, nan}), run({1.0f, 1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(run({-3.0f, 2.0f, -1.0f, 7.0f, 0.5f}), run({0.0f, 1.0f, 0.0f, 1.0f, 0.5f}));
}

// A gain change reaches the curve at the next block; gliding settles where immediate starts.
TEST(LargeOverdrive, GlidesSettleAndSetterFuzzStaysFinite) {
    auto gliding = std::make_shared<LargeOverdrive>(kBlock, kRate, 1.0f);
    apply(*gliding, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, true);
    apply(*gliding, {0.9f, 0.8f, 0.7f, 0.6f, 0.5f}, false);
    const std::vector<float> in = noise(kBlock * 400, 8, 0.2f);
    expectGlideSettles(runOf(gliding, kBlock), factoryOf({0.9f, 0.8f, 0.7f, 0.6f, 0.5f})(kBlock), in, 1e-4f);

    auto drive = std::make_shared<LargeOverdrive>(kBlock, kRate, 1.0f);
    expectSetterFuzzStaysFinite(
        runOf(drive, kBlock),
        [&](float a, float b, int step) {
            apply(*drive, {a, b, a, b, a}, step % 2 == 0);
        },
        100.0f, 2.5f);
}

// reset jumps both smoothers to their targets and clears the two fixed sections, both oversampling
// filters and the tone's low-passes: a drive that ran loud, glides toward new gain and level and is
// then reset plays on as a new drive whose knobs are set there at once.
TEST(LargeOverdrive, ResetJumpsTheSmoothersAndClearsEveryFilterState) {
    auto used = std::make_shared<LargeOverdrive>(kBlock, kRate, 1.0f);
    apply(*used, {0.2f, 0.8f, 0.3f, 0.6f, 0.9f}, true);
    const std::vector<float> loud = noise(kBlock * 20, 61, 0.9f);
    (void)runBlocks(runOf(used, kBlock), loud, kBlock);
    used->setGain(0.9f, false);
    used->setLevel(0.4f, false);
    used->reset();

    auto fresh = std::make_shared<LargeOverdrive>(kBlock, kRate, 1.0f);
    apply(*fresh, {0.9f, 0.4f, 0.3f, 0.6f, 0.9f}, true);
    const std::vector<float> in = noise(kBlock * 20, 62, 0.5f);
    EXPECT_EQ(runBlocks(runOf(used, kBlock), in, kBlock), runBlocks(runOf(fresh, kBlock), in, kBlock));
}

// The tone splits at 300 Hz and 1080 Hz with one-poles (1 - exp(-2 pi f / fs)): with the low band
// at 1 and the others at -30 dB, a quiet tone comes out by that split's response against all three
// bands at 1 (everything before the tone is the same in both runs), at probes across both splits.
TEST(LargeOverdrive, TheToneSplitsAt300And1080Hz) {
    const auto onePole = [](double hz, double f) {
        const double b = std::exp(-2.0 * 3.14159265358979323846 * hz / static_cast<double>(kRate));
        const std::complex<double> z = std::polar(1.0, -2.0 * 3.14159265358979323846 * f / static_cast<double>(kRate));
        return (1.0 - b) / (1.0 - b * z);
    };
    const double floorGain = std::pow(10.0, -30.0 / 20.0), topGain = std::pow(10.0, -0.000001 / 20.0);
    for (float hz : {150.0f, 300.0f, 600.0f, 1080.0f, 2500.0f}) {
        const std::vector<float> in = sine(hz, 1e-4f, kBlock * 400);
        const auto level = [&](const Knobs& k) {
            const std::vector<float> out = runBlocks(factoryOf(k)(kBlock), in, kBlock);
            return static_cast<double>(toneAmplitude(out, hz, out.size() / 2));
        };
        const std::complex<double> h1 = onePole(1080.0, hz), low = onePole(300.0, hz) * h1;
        const double expected = std::abs(low + floorGain * (h1 - low) + floorGain * (1.0 - h1)) / topGain;
        EXPECT_NEAR(level({0.0f, 1.0f, 1.0f, 0.0f, 0.0f}) / level({0.0f, 1.0f, 1.0f, 1.0f, 1.0f}), expected, 2e-3 * expected)
            << hz << " Hz";
    }
}

// The level is stepped every sample with the default 0.0032 s smoother and multiplies last: a level
// moving from 1 to 0.5 scales each sample by the smoother's value against a level held at 1.
TEST(LargeOverdrive, TheLevelGlidesPerSampleWithTheDefaultSmoother) {
    auto held = std::make_shared<LargeOverdrive>(kBlock, kRate, 1.0f);
    auto gliding = std::make_shared<LargeOverdrive>(kBlock, kRate, 1.0f);
    apply(*held, {0.5f, 1.0f, 1.0f, 1.0f, 1.0f}, true);
    apply(*gliding, {0.5f, 1.0f, 1.0f, 1.0f, 1.0f}, true);
    gliding->setLevel(0.5f, false);
    SmoothedValue expected(1.0f, TimeConstantSec{0.0032f}, kRate);
    expected.setTarget(0.5f, false);
    const std::vector<float> in = noise(kBlock * 10, 41, 0.5f);
    const std::vector<float> a = runBlocks(runOf(held, kBlock), in, kBlock);
    const std::vector<float> b = runBlocks(runOf(gliding, kBlock), in, kBlock);
    for (std::size_t i = 0; i < in.size(); ++i) {
        const float l = expected.process();
        if (std::fabs(a[i]) > 1e-6f) {
            ASSERT_NEAR(b[i] / a[i], l, 1e-5f) << i;
        }
    }
}

// The tone's gains move toward their targets once a block by 1 - exp(-2 pi 10 n / fs): with all three
// bands alike the tone is that gain times its input, so bands moving from -30 dB to the top scale
// each block by the moved gain against bands held at the top.
TEST(LargeOverdrive, TheToneGainsGlideAtTenHertzOnceABlock) {
    auto held = std::make_shared<LargeOverdrive>(kBlock, kRate, 1.0f);
    auto gliding = std::make_shared<LargeOverdrive>(kBlock, kRate, 1.0f);
    apply(*held, {0.5f, 1.0f, 1.0f, 1.0f, 1.0f}, true);
    apply(*gliding, {0.5f, 1.0f, 0.0f, 0.0f, 0.0f}, true);
    apply(*gliding, {0.5f, 1.0f, 1.0f, 1.0f, 1.0f}, false);
    const double top = std::pow(10.0, -0.000001 / 20.0);
    const double step = 1.0 - std::exp(-2.0 * 3.14159265358979323846 * 10.0 * kBlock / static_cast<double>(kRate));
    double g = std::pow(10.0, -30.0 / 20.0);
    const std::vector<float> in = noise(kBlock * 40, 43, 0.5f);
    const std::vector<float> a = runBlocks(runOf(held, kBlock), in, kBlock);
    const std::vector<float> b = runBlocks(runOf(gliding, kBlock), in, kBlock);
    for (int block = 0; block < 40; ++block) {
        g += (top - g) * step;
        for (int i = block * kBlock; i < (block + 1) * kBlock; ++i) {
            if (std::fabs(a[static_cast<std::size_t>(i)]) > 1e-5f) {
                ASSERT_NEAR(b[static_cast<std::size_t>(i)] / a[static_cast<std::size_t>(i)], g / top, 1e-4 * g) << block << " " << i;
            }
        }
    }
}

// The chain block for block with its own parts: x input level / 4.2426; the 200 Hz fixed high-pass;
// the gain stepped every sample with the default 0.0032 s smoother, the shaper's q2 set from each step
// (the last holding for the block); at 3x the shaper between the up and down filters; the 1000 Hz
// fixed low-pass; the tone split at 300/1080 Hz with its -30 dB .. -0.000001 dB gains from -120 dB;
// the level. The first blocks run unset, with gain and level at 0.5 as built; a gain change mid-run
// glides.
TEST(LargeOverdrive, TheChainRunsItsPartsAndTheGainGlidesPerSample) {
    // The fixed sections keep their listed coefficients at any rate: at 96 kHz they are the same.
    for (const float rate : {kRate, 96000.0f}) {
        auto drive = std::make_shared<LargeOverdrive>(kBlock, rate, 1.0f);
        const float floorGain = std::pow(10.0f, -30.0f / 20.0f), topGain = std::pow(10.0f, -0.000001f / 20.0f),
                    startGain = std::pow(10.0f, -120.0f / 20.0f);
        ThreeBandTone tone({300.0f, 1080.0f, floorGain, topGain, startGain, floorGain, topGain, startGain, floorGain,
                            topGain, startGain},
                           kBlock, rate);
        FixedBiquad highPass(-0.97190326f, 0.0f, 0.0f, -0.9859516f, 0.9859516f);
        FixedBiquad lowPass(-0.86678845f, 0.0f, 0.0f, 0.066605777f, 0.066605777f);
        UpDownSampler::UpSampleFilter36 up, down;
        RationalExtended shaper;
        SmoothedValue gain(0.5f, TimeConstantSec{0.0032f}, rate), level(0.5f, TimeConstantSec{0.0032f}, rate);
        std::vector<float> os(3 * kBlock);
        for (int b = 0; b < 30; ++b) {
            if (b == 3) {
                apply(*drive, {0.2f, 0.8f, 0.3f, 0.6f, 0.9f}, true);
                tone.setControl1(0.3f, true);
                tone.setControl2(0.6f, true);
                tone.setControl3(0.9f, true);
                gain.setTarget(0.2f, true);
                level.setTarget(0.8f, true);
            }
            if (b == 10) {
                drive->setGain(0.9f, false);
                gain.setTarget(0.9f, false);
            }
            const std::vector<float> in = noise(kBlock, 380 + b, 0.8f);
            std::vector<float> out(kBlock), x(kBlock);
            drive->process(in.data(), in.data() + kBlock, out.data());
            for (int i = 0; i < kBlock; ++i) {
                x[i] = in[i] * (1.0f / 4.2426f);
            }
            highPass.processRange(x.data(), x.data() + kBlock, x.data());
            for (int i = 0; i < kBlock; ++i) {
                shaper.setDenominatorCoefficient(2, gain.process());
            }
            upsample3x(x.data(), x.data() + kBlock, os.data());
            UpDownSampler::filterAround(up, down, os.data(), 3 * kBlock,
                                        [&](float* chunk, int count) { shaper.process(chunk, chunk + count, chunk); });
            downsample3x(os.data(), os.data() + 3 * kBlock, x.data());
            lowPass.processRange(x.data(), x.data() + kBlock, x.data());
            tone.processBlock(x.data(), x.data() + kBlock, x.data());
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_EQ(out[i], level.process() * x[i]) << rate << " Hz, block " << b << ", sample " << i;
            }
        }
    }
}

// The level the drive is built with scales its input and nothing else.
TEST(LargeOverdrive, TheBuiltLevelScalesTheInput) {
    drive_test::expectTwiceTheLevelPlaysHalfTheInput(
        [](float level) {
            auto drive = std::make_shared<LargeOverdrive>(kBlock, kRate, level);
            drive->setGain(0.6f, true);
            drive->setLevel(0.8f, true);
            drive->setLowTone(0.5f, true);
            drive->setMidTone(0.5f, true);
            drive->setHighTone(0.5f, true);
            return drive_test::BlockRun([drive](const float* in, float* out) { drive->process(in, in + kBlock, out); });
        },
        kBlock);
}

// Every knob jumps with the init flag and glides without it.
TEST(LargeOverdrive, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<LargeOverdrive>(
        "LargeOverdrive",
        [](int blockSize) {
            auto d = std::make_shared<LargeOverdrive>(blockSize, kRate, 1.0f);
            d->setGain(0.4f, true);
            d->setLevel(0.4f, true);
            d->setLowTone(0.4f, true);
            d->setMidTone(0.4f, true);
            d->setHighTone(0.4f, true);
            return d;
        },
        monoRun<LargeOverdrive>, kBlock,
        {{"gain", [](LargeOverdrive& d, bool f) { d.setGain(0.9f, f); }},
         {"level", [](LargeOverdrive& d, bool f) { d.setLevel(0.9f, f); }},
         {"low tone", [](LargeOverdrive& d, bool f) { d.setLowTone(0.9f, f); }},
         {"mid tone", [](LargeOverdrive& d, bool f) { d.setMidTone(0.9f, f); }},
         {"high tone", [](LargeOverdrive& d, bool f) { d.setHighTone(0.9f, f); }}});
}

} // namespace
