#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestSignals.h"
#include "DspMeasure.h"

#include "dist/Yellowbox/Yellowbox.h"
#include "dist/common/RationalClipper.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/UpDownSampler.h"

// The knobs take the init flag.
static_assert(std::is_same_v<decltype(&Yellowbox::setOutputLevel), void (Yellowbox::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Yellowbox::setGain), void (Yellowbox::*)(float, bool)>);

namespace {

using drivetest::sine;
using dspmeasure::amplitudeAt;
using dspmeasure::peakOf;

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr int kSettle = 22050;

std::vector<float> run(Yellowbox& pedal, const std::vector<float>& in, int block = kBlock) {
    bool sidesAlike = false;
    std::vector<float> out = drivetest::runStereo(pedal, in, static_cast<std::size_t>(block), sidesAlike);
    EXPECT_TRUE(sidesAlike);
    return out;
}

void apply(Yellowbox& pedal, float gain, float levelDb) {
    pedal.setGain(gain, true);
    pedal.setOutputLevel(levelDb, true);
}

double smallSignalGain(float gain, float levelDb, float freqHz, float amplitude) {
    Yellowbox pedal(kBlock, kRate, 1.0f);
    apply(pedal, gain, levelDb);
    return amplitudeAt(run(pedal, sine(2 * kSettle, freqHz, kRate, amplitude)), freqHz, kRate, kSettle) / amplitude;
}

// Gain 0 drives by "t10"(0) + 10^-1.5, gain 1 by 1, the input high-pass moving with it from 580·g + 20 Hz
// (about 38 Hz) to 600 Hz; -40 dB scales by 0.01. Small signals keep the clipper on its slope at 0,
// so the rest of the chain cancels.
TEST(Yellowbox, GainAndLevelScaleTheSmallSignalPath) {
    const double g0 = StandardTaper("t10").calc(0.0f) + std::pow(10.0, -1.5);
    const double hpLow = drivetest::lagHighPassGain(580.0 * g0 + 20.0, 8000.0, kRate);
    const double hpHigh = drivetest::lagHighPassGain(600.0, 8000.0, kRate);
    const double low = smallSignalGain(0.0f, 0.0f, 8000.0f, 1e-5f);
    const double high = smallSignalGain(1.0f, 0.0f, 8000.0f, 4e-7f);
    EXPECT_NEAR(high / low / (hpHigh / hpLow / g0), 1.0, 0.01);
    EXPECT_NEAR(smallSignalGain(0.0f, -40.0f, 8000.0f, 1e-5f) / low, 0.01, 1e-4);
    // The level in dB has no limit.
    EXPECT_NEAR(smallSignalGain(0.0f, 40.0f, 8000.0f, 1e-5f) / low, 100.0, 0.01);
    EXPECT_NEAR(smallSignalGain(0.0f, -150.0f, 8000.0f, 1e-5f) / low / std::pow(10.0, -7.5), 1.0, 1e-3);
    // A live -8.5 dB glides to 0.3758 of 0 dB within a few blocks.
    Yellowbox glide(kBlock, kRate, 1.0f);
    apply(glide, 0.0f, -40.0f);
    glide.setOutputLevel(-8.5f, false);
    run(glide, sine(2 * kSettle, 8000.0f, kRate, 1e-5f));
    const double settled =
        amplitudeAt(run(glide, sine(2 * kSettle, 8000.0f, kRate, 1e-5f)), 8000.0f, kRate, kSettle) / 1e-5;
    EXPECT_NEAR(settled / low, 0.3758, 5e-5);
}

// The stages and the drive as built: the two 15990 Hz low-passes and the 20 Hz DC blocker; the input
// high-pass at 580 g + 20 Hz (38.3, 96.3 and 600 Hz at gain knob 0, 0.5 and 1, g = min(1, (81^k - 1)/80
// + 10^-1.5)); the drive scale 1/4.2426 (0.235705) and pre-gain 16, so the stage gains 0.119, 0.496
// and 3.771; and the clipper's slope at 0, 210.6.
TEST(Yellowbox, TheStagesAndTheDriveAreTheirFigures) {
    using drivetest::expectBuiltAs;
    Yellowbox pedal(kBlock, kRate, 1.0f);
    expectBuiltAs(pedal.getInputLowPass(), OnePoleLpf(15990.0f, kRate), "input low-pass");
    expectBuiltAs(pedal.getOutputLowPass(), OnePoleLpf(15990.0f, kRate), "output low-pass");
    expectBuiltAs(pedal.getDcBlocker(), OnePoleLag(20.0f, kRate, 0.0f), "DC blocker");
    expectBuiltAs(pedal.getInputHighPass(), OnePoleLag(20.0f, kRate, 0.0f), "input high-pass as built");
    EXPECT_NEAR(pedal.getDriveScale(), 0.235705f, 5e-7f);
    // The scale is the drive it is built with over 4.2426.
    EXPECT_NEAR(Yellowbox(kBlock, kRate, 2.0f).getDriveScale(), 2.0 / 4.2426, 5e-7);
    EXPECT_EQ(pedal.getPreGain(), 16.0f);
    // The clipper runs at three times the rate through the factor-3 filter pair of choice 6.
    drivetest::expectSamplerOf(pedal.getOversampler(), kBlock, 3, 6, "oversampler");
    const struct {
        float knob;
        float highPassHz;
        float stageGain;
    } cases[] = {{0.0f, 38.3f, 0.119f}, {0.5f, 96.3f, 0.496f}, {1.0f, 600.0f, 3.771f}};
    for (const auto& c : cases) {
        pedal.setGain(c.knob, true);
        const float g = pedal.getGain();
        EXPECT_NEAR(g, std::min(1.0, (std::pow(81.0, c.knob) - 1.0) / 80.0 + std::pow(10.0, -1.5)), 1e-6) << c.knob;
        EXPECT_NEAR(580.0f * g + 20.0f, c.highPassHz, 0.05f) << c.knob;
        expectBuiltAs(pedal.getInputHighPass(), OnePoleLag(580.0f * g + 20.0f, kRate, 0.0f), "input high-pass");
        EXPECT_NEAR(g * pedal.getPreGain() * pedal.getDriveScale(), c.stageGain, 5e-4f) << c.knob;
    }
    // A knob past either end drives as that end (above 1 is also reported).
    for (const auto& [past, end] : {std::pair<float, float>{2.0f, 1.0f}, {-1.0f, 0.0f}}) {
        pedal.setGain(end, true);
        const float atEnd = pedal.getGain();
        pedal.setGain(past, true);
        EXPECT_EQ(pedal.getGain(), atEnd) << past;
    }
    const float* curve = RationalClipper::kCurve;
    EXPECT_NEAR(curve[1] / curve[5], 210.6f, 0.05f);
}

// The clipper's table as given (P2, P1, P0, Q2, Q1, Q0) and its curve, f(0.01) = 0.659, f(0.1) =
// 0.921, f(0.5) = 0.970 and f(1) = 1.0024; gain knob 0 drives by 10^-1.5 = 0.0316228.
TEST(Yellowbox, TheClipperIsItsTableAndCurve) {
    const double table[6] = {-0.7319133877754211, 2.5866849422454834, 0.0, -0.8542217016220093, 2.6922900676727295,
                             0.012284464202821255};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(static_cast<double>(RationalClipper::kCurve[k]), table[k]) << k;
    }
    const RationalClipper clipper(1, 0.0f, 0.0f);
    for (const auto& [x, y, within] : {std::tuple{0.01f, 0.659f, 5e-4f}, {0.1f, 0.921f, 5e-4f}, {0.5f, 0.970f, 5e-4f},
                                       {1.0f, 1.0024f, 5e-5f}, {-0.1f, -0.921f, 5e-4f}}) {
        float out = 0.0f;
        clipper.process(&x, &out);
        EXPECT_NEAR(out, y, within) << x;
    }
    Yellowbox pedal(kBlock, kRate, 1.0f);
    pedal.setGain(0.0f, true);
    EXPECT_NEAR(pedal.getGain(), 0.0316228f, 5e-8f);
}

// Gain and level start at 0 and, set live, take one 49.73592 Hz step a block toward their targets.
TEST(Yellowbox, GainAndLevelStepOnceABlockFromZero) {
    const float weight = SmoothedValue(0.0f, 49.73592f, kRate / kBlock).getInputWeight();
    Yellowbox pedal(kBlock, kRate, 1.0f);
    EXPECT_EQ(pedal.getGain(), 0.0f);
    EXPECT_EQ(pedal.getLevel(), 0.0f);
    pedal.setGain(1.0f, false);
    pedal.setOutputLevel(-8.5f, false);
    const std::vector<float> in(kBlock, 0.0f);
    run(pedal, in);
    EXPECT_NEAR(pedal.getGain(), weight, 1e-6f);
    EXPECT_NEAR(pedal.getLevel(), 0.3758f * weight, 5e-5f * weight);
    for (int b = 0; b < 400; ++b) {
        run(pedal, in);
    }
    EXPECT_NEAR(pedal.getLevel(), 0.3758f, 5e-5f);
    pedal.setOutputLevel(-40.0f, true);
    EXPECT_NEAR(pedal.getLevel(), 0.01f, 5e-9f);
}

// The block is its steps, rebuilt from fresh parts: the mean of two inputs apart; one block-rate
// step each of the gain and the level (both gliding here), the input high-pass at 580 g + 20 Hz,
// the 20 Hz DC blocker and the 15990 Hz low-pass; each sample written three times and the
// anti-imaging filter; x g x 16 x drive scale; the clipper held to [-1, 1] with its rational curve;
// the anti-aliasing filter, the first of every three samples kept; the 15990 Hz low-pass and the
// level, to both outputs. Bit for bit, at levels that reach the clipper's hard limit.
TEST(Yellowbox, TheBlockIsItsSteps) {
    constexpr int kUp = 3 * kBlock;
    Yellowbox pedal(kBlock, kRate, 1.0f);
    pedal.setGain(0.8f, true);
    pedal.setOutputLevel(-20.0f, true);
    pedal.setGain(1.0f, false);
    pedal.setOutputLevel(-10.0f, false);
    SmoothedValue gain(49.73592f, kRate / kBlock);
    SmoothedValue level(49.73592f, kRate / kBlock);
    const float g0 = std::min(1.0f, static_cast<float>((std::pow(81.0, 0.8) - 1.0) / 80.0) + std::pow(10.0f, -1.5f));
    gain.setImmediate(g0);
    gain.setTarget(1.0f);
    level.setImmediate(std::pow(10.0f, -1.0f));
    level.setTarget(std::pow(10.0f, -0.5f));
    OnePoleLag highPass(20.0f, kRate, 0.0f);
    highPass.setFreq(580.0f * 1.0f + 20.0f);
    OnePoleLag dcBlocker(20.0f, kRate, 0.0f);
    OnePoleLpf inputLowPass(15990.0f, kRate);
    OnePoleLpf outputLowPass(15990.0f, kRate);
    UpDownSampler sampler(kBlock, 3, 6);
    const RationalClipper clipper(kUp, 0.0f, 0.0f);
    std::vector<float> up(kUp);
    int atLimit = 0;
    int block = 0;
    for (const float amplitude : {0.01f, 0.3f, 2.0f}) {
        const std::vector<float> left = sine(6 * kBlock, 700.0f, kRate, amplitude);
        const std::vector<float> right = sine(6 * kBlock, 1900.0f, kRate, 0.5f * amplitude);
        for (int b = 0; b < 6; ++b, ++block) {
            std::vector<float> inL(left.begin() + b * kBlock, left.begin() + (b + 1) * kBlock);
            std::vector<float> inR(right.begin() + b * kBlock, right.begin() + (b + 1) * kBlock);
            std::vector<float> want(kBlock), got(kBlock), gotR(kBlock);
            for (int i = 0; i < kBlock; ++i) {
                want[i] = inL[i] * 0.5f + inR[i] * 0.5f;
            }
            pedal.process(inL.data(), inR.data(), got.data(), gotR.data());
            const float g = gain.process();
            const float v = level.process();
            highPass.processHighPass(want.data(), want.data() + kBlock, want.data());
            dcBlocker.processHighPass(want.data(), want.data() + kBlock, want.data());
            inputLowPass.processBlock(want.data(), want.data() + kBlock, want.data());
            for (int i = 0; i < kUp; ++i) {
                up[i] = want[i / 3];
            }
            sampler.getUpFilter()->process(up.data(), up.data() + kUp, up.data());
            const float drive = g * 16.0f * (1.0f / 4.2426f);
            for (float& x : up) {
                x *= drive;
                atLimit += std::fabs(x) > 1.0f ? 1 : 0;
            }
            clipper.process(up.data(), up.data(), kUp);
            sampler.getDownFilter()->process(up.data(), up.data() + kUp, up.data());
            for (int k = 0; k < kBlock; ++k) {
                want[k] = up[3 * k];
            }
            outputLowPass.processBlock(want.data(), want.data() + kBlock, want.data());
            for (float& x : want) {
                x *= v;
            }
            ASSERT_EQ(got, want) << "block " << block << ", amplitude " << amplitude;
            ASSERT_EQ(gotR, got) << "block " << block << ", amplitude " << amplitude;
        }
    }
    EXPECT_GT(atLimit, 0);
}

TEST(Yellowbox, ClippingHoldsTheOutputWhateverTheLevelIn) {
    for (float db : {-20.0f, 0.0f, 40.0f}) {
        Yellowbox pedal(kBlock, kRate, 1.0f);
        apply(pedal, 1.0f, 0.0f);
        EXPECT_LT(peakOf(run(pedal, sine(22050, 440.0f, kRate, std::pow(10.0f, db / 20.0f)))), 2.0f) << db;
    }
    Yellowbox unset(kBlock, kRate, 1.0f);
    EXPECT_EQ(peakOf(run(unset, sine(8192, 440.0f, kRate, 0.5f))), 0.0f);
    Yellowbox pedal(kBlock, kRate, 1.0f);
    apply(pedal, 1.0f, 0.0f);
    run(pedal, drivetest::noise(22050, 2u));
    std::vector<float> tail = run(pedal, std::vector<float>(44100, 0.0f));
    tail.erase(tail.begin(), tail.begin() + 33075);
    EXPECT_LT(peakOf(tail), 1e-4f);
}

TEST(Yellowbox, ImmediateJumpsOthersGlideAndResetSettles) {
    const std::vector<float> in = sine(kBlock, 1000.0f, kRate, 0.01f);
    Yellowbox jump(kBlock, kRate, 1.0f);
    Yellowbox glide(kBlock, kRate, 1.0f);
    apply(jump, 0.5f, 0.0f);
    apply(glide, 0.5f, -120.0f);
    glide.setOutputLevel(0.0f, false);
    for (int b = 0; b < 4; ++b) {
        run(jump, in);
        run(glide, in);
    }
    EXPECT_LT(peakOf(run(glide, in)), 0.9f * peakOf(run(jump, in)));
    for (int b = 0; b < 400; ++b) {
        run(jump, in);
        run(glide, in);
    }
    EXPECT_NEAR(peakOf(run(glide, in)), peakOf(run(jump, in)), 1e-3f * peakOf(run(jump, in)));
    // reset jumps a gliding level to its target.
    Yellowbox reset(kBlock, kRate, 1.0f);
    apply(reset, 0.5f, -120.0f);
    reset.setOutputLevel(0.0f, false);
    reset.reset();
    for (int b = 0; b < 4; ++b) {
        run(reset, in);
    }
    EXPECT_NEAR(peakOf(run(reset, in)), peakOf(run(jump, in)), 0.02f * peakOf(run(jump, in)));
}

// reset jumps both smoothers to their targets and clears the input high-pass, the DC blocker, the
// input low-pass and the oversampling filters: a pedal whose input stages ran on noise at gain 0 (so
// nothing reached the stages after the gain) and whose gain and level then glide plays, once reset,
// as a new pedal set there at once. The output low-pass, cleared too, matches one built from its
// figures after a loud run.
TEST(Yellowbox, ResetJumpsTheSmoothersAndClearsTheFilters) {
    Yellowbox used(kBlock, kRate, 1.0f);
    used.setOutputLevel(0.0f, true);
    run(used, drivetest::noise(kBlock * 20, 24u));
    used.setGain(0.7f, false);
    used.setOutputLevel(-6.0f, false);
    used.reset();
    Yellowbox fresh(kBlock, kRate, 1.0f);
    apply(fresh, 0.7f, -6.0f);
    EXPECT_EQ(used.getGain(), fresh.getGain());
    EXPECT_EQ(used.getLevel(), fresh.getLevel());
    const std::vector<float> in = drivetest::noise(kBlock * 20, 25u);
    EXPECT_EQ(run(used, in), run(fresh, in));

    Yellowbox loud(kBlock, kRate, 1.0f);
    apply(loud, 1.0f, 0.0f);
    run(loud, drivetest::noise(kBlock * 20, 26u));
    loud.reset();
    drivetest::expectBuiltAs(loud.getOutputLowPass(), OnePoleLpf(15990.0f, kRate), "output low-pass after reset");
}

// reset on a pedal that ran loud, its clipper bending and every filter ringing (the anti-aliasing
// filter and the output low-pass too, which the gain-0 run above leaves silent), with gain and level
// gliding: it plays bit for bit as a new pedal set there at once.
TEST(Yellowbox, ResetOnALoudRunningPedalPlaysAsAFreshOne) {
    Yellowbox used(kBlock, kRate, 1.0f);
    apply(used, 1.0f, 0.0f);
    run(used, drivetest::noise(kBlock * 20, 27u));
    used.setGain(0.3f, false);
    used.setOutputLevel(-12.0f, false);
    used.reset();
    Yellowbox fresh(kBlock, kRate, 1.0f);
    apply(fresh, 0.3f, -12.0f);
    const std::vector<float> in = drivetest::noise(kBlock * 20, 28u);
    EXPECT_EQ(run(used, in), run(fresh, in));
}

TEST(Yellowbox, BlockSplitsGiveThePerSampleResult) {
    const std::vector<float> noise = drivetest::noise(13 * 40, 8u);
    Yellowbox whole(13, kRate, 1.0f);
    Yellowbox single(1, kRate, 1.0f);
    apply(whole, 0.7f, -6.0f);
    apply(single, 0.7f, -6.0f);
    const std::vector<float> a = run(whole, noise, 13);
    const std::vector<float> b = run(single, noise, 1);
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_NEAR(a[i], b[i], 1e-6f) << i;
    }
}

// The stereo form plays half of each input summed through the mono block, one result on both outputs:
// fed two different inputs, it matches a twin's block step over their mean (a sum or another mix misses).
TEST(Yellowbox, TheStereoFormPlaysTheInputsMean) {
    Yellowbox stereo(kBlock, kRate, 1.0f), twin(kBlock, kRate, 1.0f), summed(kBlock, kRate, 1.0f);
    for (Yellowbox* p : {&stereo, &twin, &summed}) {
        apply(*p, 0.8f, -6.0f);
    }
    const std::vector<float> left = drivetest::noise(kBlock * 40, 31u);
    const std::vector<float> right = sine(kBlock * 40, 300.0f, kRate, 0.4f);
    std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock), mean(kBlock), sum(kBlock), expected(kBlock),
        fromSum(kBlock);
    bool sumDiffers = false;
    for (int b = 0; b < 40; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(b * kBlock + i);
            l[static_cast<std::size_t>(i)] = left[k];
            r[static_cast<std::size_t>(i)] = right[k];
            mean[static_cast<std::size_t>(i)] = left[k] * 0.5f + right[k] * 0.5f;
            sum[static_cast<std::size_t>(i)] = left[k] + right[k];
        }
        stereo.process(l.data(), r.data(), outL.data(), outR.data());
        twin.processBlock(mean.data(), expected.data());
        summed.processBlock(sum.data(), fromSum.data());
        ASSERT_EQ(outL, expected) << "block " << b;
        ASSERT_EQ(outR, expected) << "block " << b;
        sumDiffers = sumDiffers || fromSum != expected;
    }
    EXPECT_TRUE(sumDiffers) << "the sum of the inputs plays otherwise";
}

TEST(Yellowbox, SettersHoldTheirRangesAndPassANaNKnobOn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> in = sine(8192, 1000.0f, kRate, 0.05f);
    const auto output = [&](float gain, float db) {
        Yellowbox pedal(kBlock, kRate, 1.0f);
        apply(pedal, gain, db);
        return run(pedal, in);
    };
    EXPECT_EQ(output(1.2f, 0.0f), output(1.0f, 0.0f));
    EXPECT_EQ(output(-0.1f, 0.0f), output(0.0f, 0.0f));
    // A NaN gain knob is full gain: min(1, "t10"(NaN) + 10^-1.5) is 1. (A NaN level is refused: the
    // refused-levels test holds it.)
    EXPECT_EQ(output(nan, 0.0f), output(1.0f, 0.0f));
    for (bool onNoise : {true, false}) {
        const std::vector<float> signal = onNoise ? drivetest::noise(4096, 13u) : std::vector<float>(4096, 0.0f);
        for (float v : {nan, inf, -inf, -1.0f, 2.0f, 1e30f}) {
            for (bool immediate : {true, false}) {
                Yellowbox pedal(kBlock, kRate, 1.0f);
                apply(pedal, 0.5f, 0.0f);
                pedal.setGain(v, immediate);
                pedal.setOutputLevel(v, immediate);
                EXPECT_LT(peakOf(run(pedal, signal)), 40.0f) << v;
            }
        }
    }
}

// A NaN gain knob on a running pedal plays as a twin with the same history given 1, sample for
// sample, at once and gliding: the glide heads for 1 and the input high-pass stands at 600 Hz.
TEST(Yellowbox, ANaNGainIsFullGain) {
    const std::vector<float> before = drivetest::noise(kBlock * 8, 51u);
    const std::vector<float> after = drivetest::noise(kBlock * 24, 52u);
    for (const bool init : {true, false}) {
        SCOPED_TRACE(init ? "at once" : "gliding");
        Yellowbox pedal(kBlock, kRate, 1.0f);
        Yellowbox twin(kBlock, kRate, 1.0f);
        for (Yellowbox* p : {&pedal, &twin}) {
            apply(*p, 0.3f, -6.0f);
            run(*p, before);
        }
        pedal.setGain(std::numeric_limits<float>::quiet_NaN(), init);
        twin.setGain(1.0f, init);
        drivetest::expectBuiltAs(pedal.getInputHighPass(), twin.getInputHighPass(), "input high-pass");
        EXPECT_EQ(run(pedal, after), run(twin, after));
    }
    Yellowbox full(kBlock, kRate, 1.0f);
    full.setGain(std::numeric_limits<float>::quiet_NaN(), true);
    EXPECT_EQ(full.getGain(), 1.0f);
    drivetest::expectBuiltAs(full.getInputHighPass(), OnePoleLag(600.0f, kRate, 0.0f), "input high-pass at a NaN gain");
}

TEST(Yellowbox, ProcessAllocatesNothing) {
    Yellowbox pedal(kBlock, kRate, 1.0f);
    apply(pedal, 0.5f, 0.0f);
    std::vector<float> l(kBlock, 0.1f), r(kBlock, -0.2f), outL(kBlock), outR(kBlock);
    AllocationCounter allocations;
    pedal.setOutputLevel(-3.0f, false);
    pedal.process(l.data(), r.data(), outL.data(), outR.data());
    EXPECT_EQ(allocations.count(), 0u);
}

} // namespace
