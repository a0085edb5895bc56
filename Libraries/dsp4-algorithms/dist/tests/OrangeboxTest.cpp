#include <cmath>
#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"
#include "DriveTestSignals.h"
#include "DspMeasure.h"

#include "dist/Orangebox/Orangebox.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/UpDownSampler.h"
#include "dsp4-math/PolyShaper.h"
#include "dsp4-math/StandardTaper.h"
#include "tables/OrangeboxTables.h"

// The pedal's forms: built with an input level; every setter takes the value and the init flag.
static_assert(std::is_constructible_v<Orangebox, int, float, float>);
static_assert(std::is_same_v<decltype(&Orangebox::setGain), void (Orangebox::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Orangebox::setOutputLevel), void (Orangebox::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Orangebox::setTone), void (Orangebox::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Orangebox::reset), void (Orangebox::*)()>);
static_assert(std::is_same_v<decltype(&Orangebox::process), void (Orangebox::*)(float*, float*, float*, float*)>);

namespace {

using drivetest::sine;
using dspmeasure::amplitudeAt;
using dspmeasure::peakOf;

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr int kSettle = 22050;

std::vector<float> run(Orangebox& pedal, const std::vector<float>& in, int block = kBlock) {
    bool sidesAlike = false;
    std::vector<float> out = drivetest::runStereo(pedal, in, static_cast<std::size_t>(block), sidesAlike);
    EXPECT_TRUE(sidesAlike);
    return out;
}

void apply(Orangebox& pedal, float gain, float tone, float levelDb) {
    pedal.setGain(gain, true);
    pedal.setTone(tone, true);
    pedal.setOutputLevel(levelDb, true);
}

double smallSignalGain(float gain, float tone, float levelDb, float freqHz, float amplitude) {
    Orangebox pedal(kBlock, kRate, 1.0f);
    apply(pedal, gain, tone, levelDb);
    return amplitudeAt(run(pedal, sine(2 * kSettle, freqHz, kRate, amplitude)), freqHz, kRate, kSettle) / amplitude;
}

// Gain 0 drives by "t10"(0) + 10^-1.5, gain 1 by 1 (the input high-pass moving from about 302 to
// 650 Hz matters little at 8 kHz); -40 dB scales by 0.01. Small signals keep the clipper on its
// slope at 0, so the rest of the chain cancels.
TEST(Orangebox, GainAndLevelScaleTheSmallSignalPath) {
    const double hp302 =
        drivetest::lagHighPassGain(300.0 + 350.0 * StandardTaper("t20").calc(std::pow(10.0f, -1.5f)), 8000.0, kRate);
    const double hp650 = drivetest::lagHighPassGain(650.0, 8000.0, kRate);
    const double drive0 = StandardTaper("t10").calc(0.0f) + std::pow(10.0, -1.5);
    const double low = smallSignalGain(0.0f, 1.0f, 0.0f, 8000.0f, 1e-5f);
    const double high = smallSignalGain(1.0f, 1.0f, 0.0f, 8000.0f, 4e-7f);
    EXPECT_NEAR(high / low / (hp650 / hp302 / drive0), 1.0, 0.01);
    EXPECT_NEAR(smallSignalGain(0.0f, 1.0f, -40.0f, 8000.0f, 1e-5f) / low, 0.01, 1e-4);
    // The level is not held to the unit's range: -160 dB and +40 dB scale as they say.
    EXPECT_NEAR(smallSignalGain(0.0f, 1.0f, -160.0f, 8000.0f, 1e-5f) / low, 1e-8, 1e-10);
    EXPECT_NEAR(smallSignalGain(0.0f, 1.0f, 40.0f, 8000.0f, 1e-7f) / low, 100.0, 1.0);
}

// The clip curve sign(x) P(|x|) / Q(|x|) over its table, at its figures to half a unit in the last
// digit. At 0.1 the figure 0.920 is the table's 0.92079 cut rather than rounded to three places; the
// table, given to eight digits, holds, so the case there reads 0.9208.
TEST(Orangebox, ClipCurveMeetsItsFigures) {
    const PolyShaper curve(2, tables::kOrangeboxClipCurve);
    const struct {
        float x;
        float y;
        float within;
    } cases[] = {{0.0f, 0.0f, 0.0f},       {0.01f, 0.659f, 5e-4f},   {0.05f, 0.881f, 5e-4f}, {0.1f, 0.9208f, 5e-5f},
                 {1.0f, 1.0024f, 5e-5f},   {-0.05f, -0.881f, 5e-4f}, {-1.0f, -1.0024f, 5e-5f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(curve.process(c.x), c.y, c.within) << c.x;
    }
}

// The tone network's five rows (low, mid and high gain, lower and upper corner in Hz) and the clip
// curve's table, entry by entry as the pedal's voicing gives them.
TEST(Orangebox, ToneRowsAndClipTableHoldTheVoicing) {
    const float tone[5][5] = {{0.76724559f, 0.10924558f, 0.0f, 280.0f, 1020.0f},
                              {1.0f, 0.15609109f, 0.29294118f, 260.0f, 2320.0f},
                              {0.47284713f, 0.10884714f, 0.36084712f, 230.0f, 1440.0f},
                              {0.33400816f, 5.4008178e-2f, 0.5440082f, 240.0f, 1180.0f},
                              {0.24506854f, 0.0f, 1.0f, 290.0f, 1110.0f}};
    for (int row = 0; row < 5; ++row) {
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(tables::kOrangeboxToneRows[row][k], tone[row][k]) << "tone row " << row << ", entry " << k;
        }
    }
    const float clip[6] = {-0.73191339f, 2.5866849f, 0.0f, -0.8542217f, 2.6922901f, 1.2284464e-2f};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(tables::kOrangeboxClipCurve[k], clip[k]) << "clip table entry " << k;
    }
}

// The fixed stages and the drive as built: the 15000 Hz output low-pass; the input high-pass at
// 300 + 350 "t20"(g) Hz, about 302 Hz at gain 0 and 650 Hz at gain 1; and the drive into the clip
// limit, 32 / 4.2426 x 10^0.5 (3.1623), about 23.85 at gain 1 for an input level of 1, so that
// signals above about 0.042 reach the limit.
TEST(Orangebox, TheFixedStagesAndTheDriveAreTheirFigures) {
    using drivetest::expectBuiltAs;
    Orangebox pedal(kBlock, kRate, 1.0f);
    expectBuiltAs(pedal.getOutputLowPass(), OnePoleLpf(15000.0f, kRate), "output low-pass");
    // The clip curve runs at three times the rate through the factor-3 filter pair of choice 6.
    drivetest::expectSamplerOf(pedal.getOversampler(), kBlock, 3, 6, "oversampler");
    // Before any gain the input high-pass stands at 650 Hz, where gain 1 puts it.
    expectBuiltAs(pedal.getInputHighPass(), OnePoleLag(650.0f, kRate, 0.0f), "input high-pass as built");
    pedal.setGain(1.0f, true);
    expectBuiltAs(pedal.getInputHighPass(), OnePoleLag(650.0f, kRate, 0.0f), "input high-pass at gain 1");
    pedal.setGain(0.0f, true);
    const float lowest = 300.0f + 350.0f * StandardTaper("t20").calc(std::pow(10.0f, -1.5f));
    EXPECT_NEAR(lowest, 302.0f, 0.5f);
    expectBuiltAs(pedal.getInputHighPass(), OnePoleLag(lowest, kRate, 0.0f), "input high-pass at gain 0");
    EXPECT_EQ(pedal.getInputScale(), 1.0f / 4.2426f);
    // The input level the pedal is built with scales its input by level / 4.2426.
    for (const float inputLevel : {0.5f, 2.0f}) {
        EXPECT_EQ(Orangebox(kBlock, kRate, inputLevel).getInputScale(), inputLevel / 4.2426f) << inputLevel;
    }
    EXPECT_EQ(pedal.getDriveScale(), 32.0f);
    EXPECT_NEAR(pedal.getClipPreGain(), 3.1623f, 5e-5f);
    const float drive = pedal.getDriveScale() * pedal.getInputScale() * pedal.getClipPreGain();
    EXPECT_NEAR(drive, 23.85f, 5e-3f);
    EXPECT_NEAR(1.0f / drive, 0.042f, 5e-4f);
    // The gain the smoother takes: "t10" of the knob held to 0..1, (81^k - 1) / 80, plus 10^-1.5
    // (about 0.0316 at 0), at most 1, which it reaches just below knob 0.99278; the level takes
    // 10^(dB/20), 0.01 at -40 dB.
    const struct {
        float knob, gain, tolerance;
    } gains[] = {{0.0f, 0.0316f, 5e-5f},      {-0.5f, 0.0316f, 5e-5f},    {0.5f, 0.1316228f, 1e-6f},
                 {0.99f, 0.9880924f, 1e-6f}, {0.992f, 0.9966462f, 1e-6f}, {0.993f, 1.0f, 0.0f},
                 {1.0f, 1.0f, 0.0f},         {1.5f, 1.0f, 0.0f}};
    for (const auto& g : gains) {
        pedal.setGain(g.knob, false);
        EXPECT_NEAR(pedal.getGainSmoother().getTarget(), g.gain, g.tolerance) << g.knob;
    }
    pedal.setOutputLevel(-40.0f, false);
    EXPECT_NEAR(pedal.getLevelSmoother().getTarget(), 0.01f, 5e-9f);
    // The level is taken as it comes past the unit's -40..0 dB too: no limit at either end.
    for (const float db : {-60.0f, 12.0f}) {
        pedal.setOutputLevel(db, false);
        EXPECT_FLOAT_EQ(pedal.getLevelSmoother().getTarget(), std::pow(10.0f, db / 20.0f)) << db;
    }
}

// The gain and level glides start at 0 and step once a block through 49.73592 Hz; the tone knob picks
// the rows' corners (row 0 at 0: 280 and 1020 Hz; row 4 at 1 and above: 290 and 1110 Hz), and until it
// is first set the network sits at 0.5 x 3.9999 of the rows, next to row 2 (230 and 1440 Hz).
TEST(Orangebox, TheGlidesStartAtZeroAndTheToneKnobPicksTheRows) {
    const Orangebox unset(kBlock, kRate, 1.0f);
    const float perBlock = SmoothedValue(0.0f, 49.73592f, kRate / kBlock).getInputWeight();
    for (const SmoothedValue* s : {&unset.getGainSmoother(), &unset.getLevelSmoother()}) {
        EXPECT_EQ(s->getCurrent(), 0.0f);
        EXPECT_EQ(s->getInputWeight(), perBlock);
    }
    const double pi = 3.14159265358979323846;
    const auto weightOf = [&](double hz) { return 1.0 - std::exp(-2.0 * pi * hz / kRate); };
    // The corners of the rows; a position between rows blends the weights.
    const double lowers[5] = {280.0, 260.0, 230.0, 240.0, 290.0};
    const double uppers[5] = {1020.0, 2320.0, 1440.0, 1180.0, 1110.0};
    const auto expectAt = [&](const OneDli& tone, double position, const char* what) {
        const int row = std::min(static_cast<int>(position), 3);
        const double t = position - row;
        EXPECT_NEAR(tone.getLowerCornerWeight(), (1 - t) * weightOf(lowers[row]) + t * weightOf(lowers[row + 1]), 1e-7)
            << what;
        EXPECT_NEAR(tone.getUpperCornerWeight(), (1 - t) * weightOf(uppers[row]) + t * weightOf(uppers[row + 1]), 1e-7)
            << what;
    };
    expectAt(unset.getTone(), 0.5 * 3.9999, "unset");
    // Almost exactly row 2.
    EXPECT_NEAR(unset.getTone().getLowerCornerWeight(), weightOf(230.0), 1e-5);
    EXPECT_NEAR(unset.getTone().getUpperCornerWeight(), weightOf(1440.0), 1e-5);
    for (const float knob : {0.0f, 0.3f, 1.0f, 1.2f}) {
        Orangebox pedal(kBlock, kRate, 1.0f);
        pedal.setTone(knob, true);
        expectAt(pedal.getTone(), std::min(knob, 1.0f) * 3.9999, "set");
    }
    Orangebox top(kBlock, kRate, 1.0f);
    top.setTone(1.2f, true);
    EXPECT_NEAR(top.getTone().getLowerCornerWeight(), weightOf(290.0), 1e-6);
    EXPECT_NEAR(top.getTone().getUpperCornerWeight(), weightOf(1110.0), 1e-6);

    // Set live on a pedal as built, the gain and the level take one step of their glide a block,
    // from 0: after b blocks each stands where a 49.73592 Hz glide at the block rate stepped b times
    // puts it (gain 1, level -6 dB).
    Orangebox live(kBlock, kRate, 1.0f);
    live.setGain(1.0f, false);
    live.setOutputLevel(-6.0f, false);
    SmoothedValue gain(0.0f, 49.73592f, kRate / kBlock), level(0.0f, 49.73592f, kRate / kBlock);
    gain.setTarget(1.0f);
    level.setTarget(std::pow(10.0f, -6.0f / 20.0f));
    std::vector<float> in(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    for (int b = 1; b <= 4; ++b) {
        live.process(in.data(), in.data(), outL.data(), outR.data());
        EXPECT_EQ(live.getGainSmoother().getCurrent(), gain.process()) << "gain, block " << b;
        EXPECT_EQ(live.getLevelSmoother().getCurrent(), level.process()) << "level, block " << b;
    }
}

TEST(Orangebox, ClippingHoldsTheOutputWhateverTheLevelIn) {
    for (float db : {-20.0f, 0.0f, 40.0f}) {
        Orangebox pedal(kBlock, kRate, 1.0f);
        apply(pedal, 1.0f, 1.0f, 0.0f);
        EXPECT_LT(peakOf(run(pedal, sine(22050, 440.0f, kRate, std::pow(10.0f, db / 20.0f)))), 2.0f) << db;
    }
    Orangebox unset(kBlock, kRate, 1.0f);
    EXPECT_EQ(peakOf(run(unset, sine(8192, 440.0f, kRate, 0.5f))), 0.0f);
    Orangebox pedal(kBlock, kRate, 1.0f);
    apply(pedal, 1.0f, 0.5f, 0.0f);
    run(pedal, drivetest::noise(22050, 2u));
    std::vector<float> tail = run(pedal, std::vector<float>(44100, 0.0f));
    tail.erase(tail.begin(), tail.begin() + 33075);
    EXPECT_LT(peakOf(tail), 1e-4f);
}

TEST(Orangebox, ImmediateJumpsOthersGlideAndResetSettles) {
    const std::vector<float> in = sine(kBlock, 1000.0f, kRate, 0.01f);
    Orangebox jump(kBlock, kRate, 1.0f);
    Orangebox glide(kBlock, kRate, 1.0f);
    apply(jump, 0.5f, 0.5f, 0.0f);
    apply(glide, 0.5f, 0.5f, -120.0f);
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
    Orangebox reset(kBlock, kRate, 1.0f);
    apply(reset, 0.5f, 0.5f, -120.0f);
    reset.setOutputLevel(0.0f, false);
    reset.reset();
    for (int b = 0; b < 4; ++b) {
        run(reset, in);
    }
    EXPECT_NEAR(peakOf(run(reset, in)), peakOf(run(jump, in)), 0.02f * peakOf(run(jump, in)));
}

// reset jumps both smoothers to their targets and clears the input high-pass and the oversampling
// filters: a pedal whose input stages ran on noise at gain 0 (so nothing reached the stages after
// the gain) and whose gain and level then glide plays, once reset, as a new pedal set there at once.
// The output low-pass, cleared too, matches one built from its figures after a loud run.
TEST(Orangebox, ResetJumpsTheSmoothersAndClearsTheFilters) {
    Orangebox used(kBlock, kRate, 1.0f);
    used.setTone(0.3f, true);
    used.setOutputLevel(0.0f, true);
    run(used, drivetest::noise(kBlock * 20, 21u));
    used.setGain(0.7f, false);
    used.setOutputLevel(-6.0f, false);
    used.reset();
    EXPECT_EQ(used.getGainSmoother().getCurrent(), used.getGainSmoother().getTarget());
    EXPECT_EQ(used.getLevelSmoother().getCurrent(), used.getLevelSmoother().getTarget());
    Orangebox fresh(kBlock, kRate, 1.0f);
    apply(fresh, 0.7f, 0.3f, -6.0f);
    const std::vector<float> in = drivetest::noise(kBlock * 20, 22u);
    EXPECT_EQ(run(used, in), run(fresh, in));

    Orangebox loud(kBlock, kRate, 1.0f);
    apply(loud, 1.0f, 0.5f, 0.0f);
    run(loud, drivetest::noise(kBlock * 20, 23u));
    loud.reset();
    drivetest::expectBuiltAs(loud.getOutputLowPass(), OnePoleLpf(15000.0f, kRate), "output low-pass after reset");

    // The anti-aliasing filter is cleared too, while the tone network keeps its splitters' states
    // (reset only snaps its gains): after a loud run and a reset, silence plays as the tone network
    // alone ringing out of those states at the level, bit for bit, and not as nothing.
    OneDli ringing = loud.getTone();
    std::vector<float> silence(kBlock * 4, 0.0f);
    const std::vector<float> heard = run(loud, silence);
    const float level = loud.getLevelSmoother().getCurrent();
    float largest = 0.0f;
    for (std::size_t i = 0; i < silence.size(); ++i) {
        const float expected = ringing.process(0.0f) * level;
        ASSERT_EQ(heard[i], expected) << "sample " << i << " after reset";
        largest = std::max(largest, std::fabs(expected));
    }
    EXPECT_GT(largest, 0.0f);
}

// reset snaps the tone gains to the targets a gliding tone change gave them: two pedals with the
// same history, the one's last tone change gliding and the other's at once, play alike once reset
// (the tone network's splitters, which reset leaves, ran alike in both).
TEST(Orangebox, ResetSnapsAGlidingToneToItsTarget) {
    Orangebox glided(kBlock, kRate, 1.0f);
    Orangebox jumped(kBlock, kRate, 1.0f);
    const std::vector<float> before = drivetest::noise(kBlock * 10, 31u);
    for (Orangebox* pedal : {&glided, &jumped}) {
        apply(*pedal, 0.6f, 0.1f, 0.0f);
        run(*pedal, before);
    }
    glided.setTone(0.9f, false);
    jumped.setTone(0.9f, true);
    glided.reset();
    jumped.reset();
    const std::vector<float> after = drivetest::noise(kBlock * 10, 32u);
    EXPECT_EQ(run(glided, after), run(jumped, after));
}

// The block is its eleven steps, rebuilt from fresh parts built as the pedal builds them, with the
// gain and level the pedal's smoothers stand at in each block: the mono mix, the input high-pass
// (retuned as each gain sets it), three times up (each sample three times, then the anti-imaging
// filter), the drive gain x 32 x the input scale, then 10^0.5 and the [-1, 1] limit, the clip curve,
// back down (every third sample), the 15000 Hz low-pass, the tone network, the level. Bit for bit over
// blocks where the gain and level glide and the tone moves.
TEST(Orangebox, TheBlockIsItsSteps) {
    constexpr int kFactor = 3;
    constexpr int kLength = kFactor * kBlock;
    constexpr float kInputLevel = 0.8f;
    Orangebox pedal(kBlock, kRate, kInputLevel);
    OnePoleLag highPass(650.0f, kRate, 0.0f);
    UpDownSampler oversampler(kBlock, kFactor, 6);
    const PolyShaper clip(2, tables::kOrangeboxClipCurve);
    OnePoleLpf lowPass(15000.0f, kRate);
    OneDli tone(tables::kOrangeboxToneRows, kBlock, kRate);
    const auto setGain = [&](float knob, bool immediate) {
        pedal.setGain(knob, immediate);
        const float g = std::min(1.0f, StandardTaper("t10").calc(knob) + std::pow(10.0f, -1.5f));
        highPass.setFreq(300.0f + 350.0f * StandardTaper("t20").calc(g));
    };
    const auto setTone = [&](float knob, bool immediate) {
        pedal.setTone(knob, immediate);
        tone.calc(knob, kRate);
        if (immediate) {
            tone.snapGains();
        }
    };
    setGain(0.4f, true);
    setTone(0.7f, true);
    pedal.setOutputLevel(-6.0f, true);

    constexpr int kBlocks = 16;
    const std::vector<float> left = sine(kBlock * kBlocks, 220.0f, kRate, 0.3f);
    const std::vector<float> right = drivetest::noise(kBlock * kBlocks, 17u);
    std::vector<float> outL(kBlock), outR(kBlock), mono(kBlock), up(kLength);
    for (int b = 0; b < kBlocks; ++b) {
        if (b == 3) {
            setGain(0.9f, false);
            pedal.setOutputLevel(-20.0f, false);
        }
        if (b == 7) {
            setTone(0.15f, false);
        }
        std::vector<float> inL(left.begin() + b * kBlock, left.begin() + (b + 1) * kBlock);
        std::vector<float> inR(right.begin() + b * kBlock, right.begin() + (b + 1) * kBlock);
        pedal.process(inL.data(), inR.data(), outL.data(), outR.data());
        const float gain = pedal.getGainSmoother().getCurrent();
        const float level = pedal.getLevelSmoother().getCurrent();

        for (int i = 0; i < kBlock; ++i) {
            float x = 0.5f * inL[i] + 0.5f * inR[i];
            highPass.processHighPass(&x, &x + 1, &x);
            for (int k = 0; k < kFactor; ++k) {
                up[kFactor * i + k] = x;
            }
        }
        oversampler.getUpFilter()->process(up.data(), up.data() + kLength, up.data());
        const float drive = gain * 32.0f * (kInputLevel / 4.2426f);
        for (float& x : up) {
            x = clip.process(std::clamp(x * drive * 3.1622777f, -1.0f, 1.0f)) * 1.0f;
        }
        oversampler.getDownFilter()->process(up.data(), up.data() + kLength, up.data());
        for (int i = 0; i < kBlock; ++i) {
            const float expected = tone.process(lowPass.process(up[kFactor * i])) * level;
            ASSERT_EQ(outL[i], expected) << "block " << b << ", sample " << i;
            ASSERT_EQ(outR[i], expected) << "block " << b << ", sample " << i;
        }
    }
    EXPECT_LT(pedal.getLevelSmoother().getCurrent(), 0.9f * std::pow(10.0f, -6.0f / 20.0f)); // it glided
}

TEST(Orangebox, BlockSplitsGiveThePerSampleResult) {
    const std::vector<float> noise = drivetest::noise(13 * 40, 8u);
    Orangebox whole(13, kRate, 1.0f);
    Orangebox single(1, kRate, 1.0f);
    apply(whole, 0.7f, 0.3f, -6.0f);
    apply(single, 0.7f, 0.3f, -6.0f);
    const std::vector<float> a = run(whole, noise, 13);
    const std::vector<float> b = run(single, noise, 1);
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_NEAR(a[i], b[i], 1e-6f) << i;
    }
}

TEST(Orangebox, SettersHoldTheirRangesAndPassANaNKnobOn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> in = sine(8192, 1000.0f, kRate, 0.05f);
    const auto output = [&](float gain, float tone, float db) {
        Orangebox pedal(kBlock, kRate, 1.0f);
        apply(pedal, gain, tone, db);
        return run(pedal, in);
    };
    EXPECT_EQ(output(1.2f, 1.2f, 0.0f), output(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(output(-0.5f, -0.5f, 0.0f), output(0.0f, 0.0f, 0.0f));
    // A NaN gain is full gain, a NaN tone position 0, a NaN level 0 dB.
    EXPECT_EQ(output(nan, nan, nan), output(1.0f, 0.0f, 0.0f));
    EXPECT_NE(output(0.5f, 0.0f, 0.0f), output(0.5f, 1.0f, 0.0f));
    for (bool onNoise : {true, false}) {
        const std::vector<float> signal = onNoise ? drivetest::noise(4096, 13u) : std::vector<float>(4096, 0.0f);
        for (float v : {nan, inf, -inf, -1.0f, 2.0f, 1e30f}) {
            for (bool immediate : {true, false}) {
                Orangebox pedal(kBlock, kRate, 1.0f);
                apply(pedal, 0.5f, 0.5f, 0.0f);
                pedal.setGain(v, immediate);
                pedal.setTone(v, immediate);
                pedal.setOutputLevel(v, immediate);
                EXPECT_LT(peakOf(run(pedal, signal)), 40.0f) << v;
            }
        }
    }
}

// A NaN knob goes on through the laws on a running pedal: min(1, "t10"(NaN) + 10^-1.5) is 1, so the
// gain's glide heads for 1 and the input high-pass stands at 650 Hz, and the tone network takes
// position 0. Sample for sample against a twin with the same history given 1 or 0, at once and
// gliding.
TEST(Orangebox, ANaNGainIsFullGainAndANaNToneIsPositionZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        float gain, tone;
        float twinGain, twinTone;
    } cases[] = {{"gain", nan, 0.6f, 1.0f, 0.6f}, {"tone", 0.3f, nan, 0.3f, 0.0f}};
    const std::vector<float> before = drivetest::noise(kBlock * 8, 41u);
    const std::vector<float> after = drivetest::noise(kBlock * 24, 42u);
    for (const auto& c : cases) {
        for (const bool immediate : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (immediate ? ", at once" : ", gliding"));
            Orangebox pedal(kBlock, kRate, 1.0f);
            Orangebox twin(kBlock, kRate, 1.0f);
            for (Orangebox* p : {&pedal, &twin}) {
                apply(*p, 0.4f, 0.7f, -6.0f);
                run(*p, before);
            }
            pedal.setGain(c.gain, immediate);
            pedal.setTone(c.tone, immediate);
            twin.setGain(c.twinGain, immediate);
            twin.setTone(c.twinTone, immediate);
            EXPECT_EQ(pedal.getGainSmoother().getTarget(), twin.getGainSmoother().getTarget());
            drivetest::expectBuiltAs(pedal.getInputHighPass(), twin.getInputHighPass(), "input high-pass");
            EXPECT_EQ(run(pedal, after), run(twin, after));
        }
    }
    Orangebox full(kBlock, kRate, 1.0f);
    full.setGain(nan, true);
    EXPECT_EQ(full.getGainSmoother().getTarget(), 1.0f);
    EXPECT_EQ(full.getGainSmoother().getCurrent(), 1.0f);
    drivetest::expectBuiltAs(full.getInputHighPass(), OnePoleLag(650.0f, kRate, 0.0f), "input high-pass at a NaN gain");
}

TEST(Orangebox, ProcessAllocatesNothing) {
    Orangebox pedal(kBlock, kRate, 1.0f);
    apply(pedal, 0.5f, 0.5f, 0.0f);
    std::vector<float> l(kBlock, 0.1f), r(kBlock, -0.2f), outL(kBlock), outR(kBlock);
    AllocationCounter allocations;
    pedal.setOutputLevel(-3.0f, false);
    pedal.process(l.data(), r.data(), outL.data(), outR.data());
    EXPECT_EQ(allocations.count(), 0u);
}

// The gain and the tone jump with the init flag and glide without it (the level's flag is held above).
TEST(Orangebox, TheGainAndToneJumpWithTheFlagAndGlideWithout) {
    drive_test::expectEachFlagJumpsOrGlides<Orangebox>(
        "Orangebox",
        [](int blockSize) {
            auto d = std::make_shared<Orangebox>(blockSize, kRate, 1.0f);
            apply(*d, 0.4f, 0.4f, -20.0f);
            return d;
        },
        drive_test::stereoRun<Orangebox>, kBlock,
        {{"gain", [](Orangebox& d, bool f) { d.setGain(0.9f, f); }},
         {"tone", [](Orangebox& d, bool f) { d.setTone(0.9f, f); }}});
}

} // namespace
