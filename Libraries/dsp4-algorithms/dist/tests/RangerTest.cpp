#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"
#include "DriveTestSignals.h"
#include "DspMeasure.h"

#include "dist/Ranger/Ranger.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/RangerTables.h"

// The pedal's forms: the gain and the output level take the init flag, the trims the knob alone; the
// stereo block and the mono one.
static_assert(std::is_same_v<decltype(&Ranger::setGain), void (Ranger::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Ranger::setOutputLevel), void (Ranger::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Ranger::setHighTrim), void (Ranger::*)(float)>);
static_assert(std::is_same_v<decltype(&Ranger::setLowTrim), void (Ranger::*)(float)>);
static_assert(std::is_same_v<decltype(static_cast<void (Ranger::*)(float*, float*, float*, float*)>(&Ranger::process)),
                             void (Ranger::*)(float*, float*, float*, float*)>);
static_assert(std::is_same_v<decltype(static_cast<void (Ranger::*)(const float*, float*)>(&Ranger::process)),
                             void (Ranger::*)(const float*, float*)>);

namespace {

using drivetest::sine;
using dspmeasure::amplitudeAt;
using dspmeasure::peakOf;

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr int kSettle = 22050;

std::vector<float> run(Ranger& pedal, const std::vector<float>& in, int block = kBlock) {
    bool sidesAlike = false;
    std::vector<float> out = drivetest::runStereo(pedal, in, static_cast<std::size_t>(block), sidesAlike);
    EXPECT_TRUE(sidesAlike);
    return out;
}

struct Settings {
    float gain = 0.5f;
    float lowTrim = 0.5f;
    float highTrim = 0.5f;
    float levelDb = 0.0f;
    bool trims = true;
};

void apply(Ranger& pedal, const Settings& s) {
    pedal.setGain(s.gain, true);
    pedal.setOutputLevel(s.levelDb, true);
    if (s.trims) {
        pedal.setLowTrim(s.lowTrim);
        pedal.setHighTrim(s.highTrim);
    }
}

double smallSignalGain(const Settings& s, float freqHz) {
    Ranger pedal(kBlock, kRate, 1.0f);
    apply(pedal, s);
    const float amplitude = 1e-4f;
    return amplitudeAt(run(pedal, sine(2 * kSettle, freqHz, kRate, amplitude)), freqHz, kRate, kSettle) / amplitude;
}

// Each control heard as the ratio of two settings at one frequency; small signals keep the curve
// on its slope at 0, so the rest of the chain cancels.
TEST(Ranger, ControlsMoveTheirStagesByTheirStatedAmounts) {
    struct Case {
        const char* what;
        Settings a;
        Settings b;
        float freqHz;
        double ratio; // gain(b) / gain(a)
        double tolerance;
    };
    Settings base;
    Settings gain0 = base, gain1 = base, low0 = base, low1 = base, high0 = base, high1 = base, quiet = base;
    gain0.gain = 0.0f;
    gain1.gain = 1.0f;
    low0.lowTrim = 0.0f;
    low1.lowTrim = 1.0f;
    high0.highTrim = 0.0f;
    high1.highTrim = 1.0f;
    quiet.levelDb = -12.0f;
    Settings loud = base, faint = base;
    loud.levelDb = 40.0f;
    faint.levelDb = -150.0f;
    const auto twoPoleHighPass = [](double fc, double f) { return (f * f) / (f * f + fc * fc); };
    const auto twoPoleLowPass = [](double fc, double f) { return (fc * fc) / (f * f + fc * fc); };
    const Case cases[] = {
        // drive 10^-1.2 * 32 / 4.2426 (about 0.476) at gain 0, the limit 32 / 4.2426 (about 7.54) at 1
        {"gain", gain0, gain1, 4000.0f, 1.0 / std::pow(10.0, -1.2), 0.01},
        // low trim 20 Hz against 200 Hz, heard at 100 Hz through both high-passes
        {"low trim", low0, low1, 100.0f, twoPoleHighPass(200.0, 100.0) / twoPoleHighPass(20.0, 100.0), 0.1},
        // high trim 500 Hz against fs / 2.1 = 21000 Hz, heard at 2000 Hz through both low-passes
        {"high trim", high1, high0, 2000.0f, twoPoleLowPass(500.0, 2000.0) / twoPoleLowPass(21000.0, 2000.0), 0.1},
        // -12 dB gives 0.2512, to half a unit in its fourth place (the level scales the output last,
        // so the ratio is the factor itself).
        {"level", base, quiet, 4000.0f, 0.2512, 0.00005 / 0.2512},
        // The level in dB has no limit: 40 dB and -150 dB scale by 100 and 10^-7.5.
        {"level above 24 dB", base, loud, 4000.0f, 100.0, 0.005},
        {"level below -120 dB", base, faint, 4000.0f, std::pow(10.0, -7.5), 0.005},
    };
    for (const Case& c : cases) {
        const double measured = smallSignalGain(c.b, c.freqHz) / smallSignalGain(c.a, c.freqHz);
        EXPECT_NEAR(measured / c.ratio, 1.0, c.tolerance) << c.what;
    }
}

// The filters as built and as the trims tune them, each against one built from its figures: the 8000
// Hz input low-pass, the 2136 Hz coupling at three times the rate and the 30 Hz output high-pass; the
// low trims at 10 Hz until set, then 20 Hz (knob 0) to 200 Hz (knob 1), exact; the high trims at
// 15000 Hz until set, then 500 Hz to fs/2.1 (21000 Hz), through the fast exponential. And the drive
// into the curve: 10^-1.2 x 32/4.2426 (about 0.476) at gain 0, 32/4.2426 (about 7.54) at gain 1.
TEST(Ranger, TheFiltersAndTheDriveAreTheirFigures) {
    using drivetest::expectBuiltAs;
    Ranger pedal(kBlock, kRate, 1.0f);
    expectBuiltAs(pedal.getInputLowPass(), OnePoleLpf(8000.0f, kRate), "input low-pass");
    expectBuiltAs(pedal.getInputCoupling(), OnePoleLag(2136.0f, 3.0f * kRate, 0.0f), "input coupling");
    expectBuiltAs(pedal.getOutputCoupling(), OnePoleLag(30.0f, kRate, 0.0f), "output coupling");
    for (int which = 0; which < 2; ++which) {
        expectBuiltAs(pedal.getLowTrim(which), OnePoleLag(10.0f, kRate, 0.0f), "low trim as built");
        expectBuiltAs(pedal.getHighTrim(which), OnePoleLpf(15000.0f, kRate), "high trim as built");
    }
    for (const auto& [knob, lowHz, highHz] : {std::tuple{0.0f, 20.0f, 500.0f}, std::tuple{1.0f, 200.0f, kRate / 2.1f}}) {
        pedal.setLowTrim(knob);
        pedal.setHighTrim(knob);
        OnePoleLpf high(15000.0f, kRate);
        high.setFreqFast(highHz);
        for (int which = 0; which < 2; ++which) {
            expectBuiltAs(pedal.getLowTrim(which), OnePoleLag(lowHz, kRate, 0.0f), "low trim");
            expectBuiltAs(pedal.getHighTrim(which), high, "high trim");
        }
    }
    // Mid-travel the trims stand on their tapers' middles: "t20" gives 0.2 (56 Hz), "t10" 0.1 (2550 Hz).
    pedal.setLowTrim(0.5f);
    pedal.setHighTrim(0.5f);
    const float lowMid = StandardTaper("t20").calc(0.5f);
    const float highMid = StandardTaper("t10").calc(0.5f);
    EXPECT_NEAR(lowMid * 180.0f + 20.0f, 56.0f, 5e-4f);
    EXPECT_NEAR(highMid * (kRate / 2.1f - 500.0f) + 500.0f, 2550.0f, 5e-3f);
    OnePoleLpf highAtMid(15000.0f, kRate);
    highAtMid.setFreqFast(highMid * (kRate / 2.1f - 500.0f) + 500.0f);
    for (int which = 0; which < 2; ++which) {
        expectBuiltAs(pedal.getLowTrim(which), OnePoleLag(lowMid * 180.0f + 20.0f, kRate, 0.0f), "low trim at 0.5");
        expectBuiltAs(pedal.getHighTrim(which), highAtMid, "high trim at 0.5");
    }
    EXPECT_NEAR(kRate / 2.1f, 21000.0f, 0.5f);
    drivetest::expectSamplerOf(pedal.getOversampler(), kBlock, 3, 6, "oversampler");
    EXPECT_EQ(pedal.getInputScale(), 1.0f / 4.2426f);
    EXPECT_EQ(Ranger(kBlock, kRate, 2.5f).getInputScale(), 2.5f / 4.2426f); // the argument over 4.2426
    EXPECT_EQ(pedal.getDriveMultiplier(), 32.0f);
    EXPECT_EQ(pedal.getCurve().getScale(), 0.9999999f);
    pedal.setGain(0.0f, true);
    EXPECT_NEAR(pedal.getGain() * pedal.getDriveMultiplier() * pedal.getInputScale(), 0.476f, 5e-4f);
    // Mid-travel "t30" gives 0.3, and the floor 10^-1.2 comes on top: 0.3630957.
    pedal.setGain(0.5f, true);
    EXPECT_NEAR(pedal.getGain(), 0.3630957f, 1e-7f);
    pedal.setGain(1.0f, true);
    EXPECT_NEAR(pedal.getGain() * pedal.getDriveMultiplier() * pedal.getInputScale(), 7.54f, 5e-3f);
    // The curve takes its input held to [-1, 1]: past either end it gives the end's value.
    const PiecewiseCubic& curve = pedal.getCurve();
    for (const float x : {1.001f, 1.5f, 40.0f}) {
        EXPECT_EQ(curve.calc(x), curve.calc(1.0f)) << x;
        EXPECT_EQ(curve.calc(-x), curve.calc(-1.0f)) << -x;
    }
    EXPECT_NE(curve.calc(0.99f), curve.calc(1.0f));
    EXPECT_NE(curve.calc(-0.99f), curve.calc(-1.0f));
}

// The high trim's top corner is fs / 2.1 to the float nearest it at every rate, not only where the
// quotient is whole (44100 Hz): 22857.1426 Hz at 48000, 45714.2852 Hz at 96000, at knob 1 and on the
// taper (a corner a float step high moves the fast pole at knobs such as 0.253 and 0.357 at 48000 Hz).
TEST(Ranger, TheHighTrimsTopCornerIsTheNearestFloatToTheRateOver2Point1) {
    using drivetest::expectBuiltAs;
    for (const float rate : {48000.0f, 96000.0f, 32000.0f}) {
        const float top = static_cast<float>(static_cast<double>(rate) / 2.1);
        for (const float knob : {1.0f, 0.5f, 0.253f, 0.357f}) {
            Ranger pedal(kBlock, rate, 1.0f);
            pedal.setHighTrim(knob);
            OnePoleLpf high(15000.0f, rate);
            high.setFreqFast(StandardTaper("t10").calc(knob) * (top - 500.0f) + 500.0f);
            for (int which = 0; which < 2; ++which) {
                SCOPED_TRACE(std::to_string(rate) + " Hz, knob " + std::to_string(knob));
                expectBuiltAs(pedal.getHighTrim(which), high, "high trim");
            }
        }
    }
    EXPECT_EQ(static_cast<float>(48000.0 / 2.1), 22857.142578125f);
}

// The pedal runs at its sample rate's integer part: at 44100.9 Hz every filter, the trims' corners
// (fs/2.1 at high trim 1: 21000 Hz, not 21000.43) and the glides' block rate are those of 44100 Hz.
TEST(Ranger, ItRunsAtItsSampleRatesIntegerPart) {
    using drivetest::expectBuiltAs;
    Ranger pedal(kBlock, 44100.9f, 1.0f);
    Ranger whole(kBlock, kRate, 1.0f);
    expectBuiltAs(pedal.getInputLowPass(), OnePoleLpf(8000.0f, kRate), "input low-pass");
    expectBuiltAs(pedal.getInputCoupling(), OnePoleLag(2136.0f, 3.0f * kRate, 0.0f), "input coupling");
    expectBuiltAs(pedal.getOutputCoupling(), OnePoleLag(30.0f, kRate, 0.0f), "output coupling");
    pedal.setLowTrim(0.3f);
    pedal.setHighTrim(1.0f);
    OnePoleLpf high(15000.0f, kRate);
    high.setFreqFast(kRate / 2.1f);
    for (int which = 0; which < 2; ++which) {
        expectBuiltAs(pedal.getLowTrim(which),
                      OnePoleLag(StandardTaper("t20").calc(0.3f) * 180.0f + 20.0f, kRate, 0.0f), "low trim");
        expectBuiltAs(pedal.getHighTrim(which), high, "high trim");
    }
    apply(pedal, Settings{0.6f, 0.3f, 1.0f, -3.0f});
    apply(whole, Settings{0.6f, 0.3f, 1.0f, -3.0f});
    pedal.setGain(0.9f, false);
    whole.setGain(0.9f, false);
    const std::vector<float> in = drivetest::noise(kBlock * 40, 21u);
    EXPECT_EQ(run(pedal, in), run(whole, in));
}

TEST(Ranger, TheCurveInvertsAndTheUnsetPedalIsSilent) {
    Ranger pedal(kBlock, kRate, 1.0f);
    apply(pedal, Settings{});
    const std::vector<float> edge = run(pedal, std::vector<float>(256, 1e-3f));
    float largest = 0.0f;
    for (float y : edge) {
        largest = std::fabs(y) > std::fabs(largest) ? y : largest;
    }
    EXPECT_LT(largest, 0.0f);
    Ranger unset(kBlock, kRate, 1.0f);
    EXPECT_EQ(peakOf(run(unset, sine(8192, 3000.0f, kRate, 0.5f))), 0.0f);
}

TEST(Ranger, OutputIsBoundedAndSilenceSettles) {
    for (float db : {-40.0f, 0.0f, 40.0f}) {
        Ranger pedal(kBlock, kRate, 1.0f);
        Settings loud;
        loud.gain = 1.0f;
        loud.highTrim = 1.0f;
        loud.lowTrim = 0.0f;
        apply(pedal, loud);
        EXPECT_LT(peakOf(run(pedal, sine(22050, 3000.0f, kRate, std::pow(10.0f, db / 20.0f)))), 3.0f) << db;
    }
    Ranger pedal(kBlock, kRate, 1.0f);
    apply(pedal, Settings{});
    run(pedal, drivetest::noise(22050, 2u));
    std::vector<float> tail = run(pedal, std::vector<float>(44100, 0.0f));
    tail.erase(tail.begin(), tail.begin() + 33075);
    EXPECT_LT(peakOf(tail), 1e-4f);
}

// Gain and level start at 0 and, set live, take one 49.73592 Hz step a block toward their targets;
// -12 dB is 0.2512.
TEST(Ranger, GainAndLevelStepOnceABlockFromZero) {
    const float weight = SmoothedValue(0.0f, 49.73592f, kRate / kBlock).getInputWeight();
    Ranger pedal(kBlock, kRate, 1.0f);
    EXPECT_EQ(pedal.getGain(), 0.0f);
    EXPECT_EQ(pedal.getLevel(), 0.0f);
    pedal.setGain(1.0f, false);
    pedal.setOutputLevel(-12.0f, false);
    const std::vector<float> in(kBlock, 0.0f);
    run(pedal, in);
    EXPECT_NEAR(pedal.getGain(), weight, 1e-6f);
    EXPECT_NEAR(pedal.getLevel(), 0.2512f * weight, 5e-5f * weight);
    pedal.setOutputLevel(-12.0f, true);
    EXPECT_NEAR(pedal.getLevel(), 0.2512f, 5e-5f);
}

TEST(Ranger, ImmediateJumpsOthersGlideAndResetSettles) {
    const std::vector<float> in = sine(kBlock, 4000.0f, kRate, 1e-3f);
    Ranger jump(kBlock, kRate, 1.0f);
    Ranger glide(kBlock, kRate, 1.0f);
    apply(jump, Settings{});
    apply(glide, Settings{});
    glide.setOutputLevel(-120.0f, true);
    glide.setOutputLevel(0.0f, false);
    for (int b = 0; b < 4; ++b) {
        run(jump, in);
        run(glide, in);
    }
    EXPECT_LT(peakOf(run(glide, in)), 0.9f * peakOf(run(jump, in)));
    Ranger reset(kBlock, kRate, 1.0f);
    apply(reset, Settings{});
    reset.setOutputLevel(-120.0f, true);
    reset.setOutputLevel(0.0f, false);
    run(reset, in);
    reset.reset();
    Ranger fresh(kBlock, kRate, 1.0f);
    apply(fresh, Settings{});
    EXPECT_EQ(run(reset, in), run(fresh, in));
}

// The stereo form plays 0.5 x left + 0.5 x right.
TEST(Ranger, TheStereoFormHearsTheAverageOfItsInputs) {
    drive_test::expectStereoFormHearsTheAverage<Ranger>(
        [] {
            auto pedal = std::make_shared<Ranger>(kBlock, kRate, 1.0f);
            apply(*pedal, Settings{0.7f, 0.3f, 0.8f, -6.0f});
            return pedal;
        },
        kBlock, "Ranger");
    // The mono form runs the same chain from its input block into its output block: what the stereo
    // form gives both sides for that input on both.
    Ranger stereo(kBlock, kRate, 1.0f), mono(kBlock, kRate, 1.0f);
    apply(stereo, Settings{0.7f, 0.3f, 0.8f, -6.0f});
    apply(mono, Settings{0.7f, 0.3f, 0.8f, -6.0f});
    const std::vector<float> in = drivetest::noise(kBlock * 20, 37u);
    std::vector<float> out(in.size());
    for (std::size_t at = 0; at < in.size(); at += kBlock) {
        mono.process(in.data() + at, out.data() + at);
    }
    EXPECT_EQ(run(stereo, in), out);
}

// The block as its steps, on copies of the pedal's stages as built and tuned: the mean of the
// inputs; the gain's and the level's steps; the 8000 Hz low-pass and the two low trims; three times
// up through the anti-imaging filter; the 2136 Hz coupling, x g·32·(input scale), the curve and its
// offset taken off; the anti-aliasing filter and every third sample; the 30 Hz coupling, the two
// high trims and x l. Gain and level glide from 0 and again half-way, where the trims move too.
TEST(Ranger, TheBlockIsItsStepsBitForBit) {
    constexpr int kBlocks = 100;
    const float blockRate = kRate / kBlock;
    Ranger pedal(kBlock, kRate, 1.3f);
    OnePoleLpf inputLowPass = pedal.getInputLowPass();
    OnePoleLag inputCoupling = pedal.getInputCoupling(), outputCoupling = pedal.getOutputCoupling();
    OnePoleLag lowTrim1 = pedal.getLowTrim(0), lowTrim2 = pedal.getLowTrim(1);
    OnePoleLpf highTrim1 = pedal.getHighTrim(0), highTrim2 = pedal.getHighTrim(1);
    const PiecewiseCubic curve = pedal.getCurve();
    UpDownSampler oversampler(kBlock, 3, 6);
    SmoothedValue gain(blockRate), level(blockRate);
    const auto setBoth = [&](float gainKnob, float levelDb, float lowKnob, float highKnob) {
        pedal.setGain(gainKnob, false);
        pedal.setOutputLevel(levelDb, false);
        pedal.setLowTrim(lowKnob);
        pedal.setHighTrim(highKnob);
        Ranger targets(kBlock, kRate, 1.3f);
        targets.setGain(gainKnob, true);
        targets.setOutputLevel(levelDb, true);
        gain.setTarget(targets.getGain());
        level.setTarget(targets.getLevel());
        // The trims take their new corners at once and keep their histories.
        const float lowCutoff = StandardTaper("t20").calc(lowKnob) * 180.0f + 20.0f;
        const float highCutoff = StandardTaper("t10").calc(highKnob) * (kRate / 2.1f - 500.0f) + 500.0f;
        for (OnePoleLag* trim : {&lowTrim1, &lowTrim2}) {
            trim->setFreq(lowCutoff);
        }
        for (OnePoleLpf* trim : {&highTrim1, &highTrim2}) {
            trim->setFreqFast(highCutoff);
        }
    };
    setBoth(0.7f, -3.0f, 0.3f, 0.6f);
    const std::vector<float> left = drivetest::noise(kBlock * kBlocks, 41),
                             right = drivetest::noise(kBlock * kBlocks, 42);
    std::vector<float> w(kBlock), up(3 * kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < kBlocks; ++b) {
        if (b == kBlocks / 2) {
            setBoth(0.2f, 4.0f, 0.9f, 0.1f);
        }
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        const float g = gain.process(), l = level.process();
        for (int i = 0; i < kBlock; ++i) {
            w[i] = inputLowPass.process(0.5f * left[at + i] + 0.5f * right[at + i]);
        }
        lowTrim1.processHighPass(w.data(), w.data() + kBlock, w.data());
        lowTrim2.processHighPass(w.data(), w.data() + kBlock, w.data());
        oversampler.getUpsampler().upsample(w.data(), up.data(), kBlock, 3);
        oversampler.filterAround(up.data(), 3 * kBlock, [&](float* chunk, int samples) {
            inputCoupling.processHighPass(chunk, chunk + samples, chunk);
            for (int i = 0; i < samples; ++i) {
                chunk[i] = curve.calc(chunk[i] * (g * 32.0f * pedal.getInputScale())) - tables::kRangerCurveOffset;
            }
        });
        oversampler.getDownsampler().downsample(up.data(), w.data(), kBlock, 3);
        outputCoupling.processHighPass(w.data(), w.data() + kBlock, w.data());
        for (int i = 0; i < kBlock; ++i) {
            w[i] = highTrim2.process(highTrim1.process(w[i])) * l;
        }
        std::vector<float> inL(left.begin() + static_cast<std::ptrdiff_t>(at),
                               left.begin() + static_cast<std::ptrdiff_t>(at + kBlock));
        std::vector<float> inR(right.begin() + static_cast<std::ptrdiff_t>(at),
                               right.begin() + static_cast<std::ptrdiff_t>(at + kBlock));
        pedal.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(outL[i], w[i]) << "block " << b << ", sample " << i;
        }
        ASSERT_EQ(outR, outL) << "block " << b;
    }
}

TEST(Ranger, BlockSplitsGiveThePerSampleResult) {
    const std::vector<float> noise = drivetest::noise(13 * 40, 8u);
    Ranger whole(13, kRate, 1.0f);
    Ranger single(1, kRate, 1.0f);
    apply(whole, Settings{});
    apply(single, Settings{});
    const std::vector<float> a = run(whole, noise, 13);
    const std::vector<float> b = run(single, noise, 1);
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_NEAR(a[i], b[i], 1e-6f) << i;
    }
}

TEST(Ranger, SettersHoldTheirRangesAndPassANaNKnobOnWhereItsLawAllows) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> in = sine(8192, 3000.0f, kRate, 0.05f);
    const auto output = [&](float gain, float low, float high, float db) {
        Ranger pedal(kBlock, kRate, 1.0f);
        Settings s;
        s.gain = gain;
        s.lowTrim = low;
        s.highTrim = high;
        s.levelDb = db;
        apply(pedal, s);
        return run(pedal, in);
    };
    EXPECT_EQ(output(1.5f, 1.5f, 1.5f, 0.0f), output(1.0f, 1.0f, 1.0f, 0.0f));
    EXPECT_EQ(output(-0.2f, -0.2f, -0.2f, 0.0f), output(0.0f, 0.0f, 0.0f, 0.0f));
    // A NaN gain is full gain and a NaN low trim 0 (the high trim's NaN is held below; a NaN level
    // is refused: the refused-levels test holds it).
    EXPECT_EQ(output(nan, nan, 0.3f, 0.0f), output(1.0f, 0.0f, 0.3f, 0.0f));
    for (bool onNoise : {true, false}) {
        const std::vector<float> signal = onNoise ? drivetest::noise(4096, 13u) : std::vector<float>(4096, 0.0f);
        for (float v : {nan, inf, -inf, -1.0f, 2.0f, 1e30f}) {
            for (bool immediate : {true, false}) {
                Ranger pedal(kBlock, kRate, 1.0f);
                apply(pedal, Settings{});
                pedal.setGain(v, immediate);
                pedal.setLowTrim(v);
                pedal.setHighTrim(v);
                pedal.setOutputLevel(v, immediate);
                EXPECT_LT(peakOf(run(pedal, signal)), 50.0f) << v;
            }
        }
    }
}

// A NaN knob on a running pedal: the gain's law gives full gain and the low trim takes it as 0, each
// sample for sample against a twin with the same history given that knob, at once and gliding; the
// high trim's NaN cutoff has the fast pole 2^-126, so both its low-passes let every sample through.
TEST(Ranger, ANaNKnobGoesWhereItsLawTakesIt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        Settings nanKnob, twin;
    } cases[] = {{"gain", {nan, 0.4f, 0.6f}, {1.0f, 0.4f, 0.6f}}, {"low trim", {0.3f, nan, 0.6f}, {0.3f, 0.0f, 0.6f}}};
    const std::vector<float> before = drivetest::noise(kBlock * 8, 61u);
    const std::vector<float> after = drivetest::noise(kBlock * 24, 62u);
    for (const auto& c : cases) {
        for (const bool immediate : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (immediate ? ", at once" : ", gliding"));
            Ranger pedal(kBlock, kRate, 1.0f);
            Ranger twin(kBlock, kRate, 1.0f);
            for (Ranger* p : {&pedal, &twin}) {
                apply(*p, Settings{0.5f, 0.5f, 0.5f, -6.0f});
                run(*p, before);
            }
            for (const auto& [p, knobs] : {std::pair{&pedal, c.nanKnob}, std::pair{&twin, c.twin}}) {
                p->setGain(knobs.gain, immediate);
                p->setLowTrim(knobs.lowTrim);
                p->setHighTrim(knobs.highTrim);
            }
            EXPECT_EQ(run(pedal, after), run(twin, after));
        }
    }
    Ranger full(kBlock, kRate, 1.0f);
    full.setGain(nan, true);
    EXPECT_EQ(full.getGain(), 1.0f);

    Ranger open(kBlock, kRate, 1.0f);
    apply(open, Settings{});
    run(open, drivetest::noise(kBlock * 8, 63u));
    open.setHighTrim(nan);
    OnePoleLpf wire(15000.0f, kRate);
    wire.setPole(0.0f);
    for (const int which : {0, 1}) {
        EXPECT_EQ(open.getHighTrim(which).getFeedbackWeight(), 0.0f) << which;
        drivetest::expectBuiltAs(open.getHighTrim(which), wire, which == 0 ? "high trim 1" : "high trim 2");
    }
    EXPECT_TRUE(dspmeasure::allFinite(run(open, drivetest::noise(kBlock * 8, 64u))));
}

// The block process allocates nothing.
TEST(Ranger, ProcessAllocatesNothing) {
    Ranger pedal(kBlock, kRate, 1.0f);
    apply(pedal, Settings{});
    std::vector<float> l(kBlock, 0.1f), r(kBlock, -0.2f), outL(kBlock), outR(kBlock);
    pedal.setGain(0.9f, false);
    AllocationCounter allocations;
    pedal.process(l.data(), r.data(), outL.data(), outR.data());
    EXPECT_EQ(allocations.count(), 0u);
}

// The level the pedal is built with scales the drive into its curve and nothing else.
TEST(Ranger, TheBuiltLevelScalesTheInput) {
    drive_test::expectTwiceTheLevelPlaysHalfTheInput(
        [](float level) {
            auto pedal = std::make_shared<Ranger>(kBlock, kRate, level);
            pedal->setGain(0.6f, true);
            pedal->setOutputLevel(0.0f, true);
            return drive_test::BlockRun([pedal](const float* in, float* out) { pedal->process(in, out); });
        },
        kBlock);
}

// The gain jumps with the init flag and glides without it (the level's flag is held above).
TEST(Ranger, TheGainJumpsWithTheFlagAndGlidesWithout) {
    drive_test::expectEachFlagJumpsOrGlides<Ranger>(
        "Ranger",
        [](int blockSize) {
            auto d = std::make_shared<Ranger>(blockSize, kRate, 1.0f);
            apply(*d, Settings{0.4f, 0.5f, 0.5f, -12.0f, true});
            return d;
        },
        drive_test::stereoRun<Ranger>, kBlock,
        {{"gain", [](Ranger& d, bool f) { d.setGain(0.9f, f); }}});
}

} // namespace
