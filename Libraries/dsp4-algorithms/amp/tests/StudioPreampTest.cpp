#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"

#include "amp/StudioPreamp/StudioPreamp.h"
#include "dsp4-math/OnePoleMath.h"
#include "dsp4-math/ThreeDli.h"
#include "tables/StandardTonestackTable.h"

namespace {

using stereoamp::kBlock;
using stereoamp::kRate;

constexpr float kTwoPi = 6.2831853f;
// The block operation, processMono, takes the mono range [first, last) and the output.
static_assert(
    std::is_same_v<decltype(&StudioPreamp::processMono), void (StudioPreamp::*)(const float*, const float*, float*)>);

// The fixed boost's bits: powf(10, 1.2f), 15.848933 (0x417D953B), one step above the float nearest
// the exact 10^1.2 (15.848932, 0x417D953A).
constexpr std::uint32_t kBoostBits = 0x417D953Bu;
float boostFromBits() {
    float boost;
    std::memcpy(&boost, &kBoostBits, sizeof boost);
    return boost;
}

// +24 dB x the centred stack's band weight x the output trim.
constexpr float kFlatGain = 15.848933f * 0.2361836f * 2.12f;

// The preamp as its units drive it: the inputs' mean into its mix buffer, process into the
// left output, copied right. The level argument of the shared checks is not used: the units build
// the two-argument form.
struct StudioPreampUnit {
    StudioPreampUnit(int blockSize, float sampleRate, float /*level*/) : amp(blockSize, sampleRate), size(blockSize) {}

    void process(const float* inL, const float* inR, float* outL, float* outR) {
        float* mix = amp.getMixBuffer();
        for (int i = 0; i < size; ++i) {
            mix[i] = (inL[i] + inR[i]) * 0.5f;
        }
        amp.processMono(mix, mix + size, outL);
        std::copy(outL, outL + size, outR);
    }
    void setGain(float v, bool immediate) { amp.setGain(v, immediate); }
    void setBass(float v, bool immediate) { amp.setBass(v, immediate); }
    void setMid(float v, bool immediate) { amp.setMid(v, immediate); }
    void setTreb(float v, bool immediate) { amp.setTreb(v, immediate); }

    StudioPreamp amp;
    int size;
};

// The left output of 200 blocks of a sine at `hz`, amplitude `a`: its peak and its value where the
// input's last block peaks (the sign tells the polarity) over the last 20 blocks.
struct Steady {
    float peak = 0.0f;
    float atInputPeak = 0.0f;
};
Steady steady(StudioPreampUnit& unit, float hz, float a) {
    std::vector<float> in(kBlock), outL(kBlock), outR(kBlock);
    Steady s;
    float inputPeak = 0.0f;
    for (int b = 0; b < 200; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = a * std::sin(kTwoPi * hz * static_cast<float>(b * kBlock + i) / kRate);
        }
        unit.process(in.data(), in.data(), outL.data(), outR.data());
        if (b >= 180) {
            s.peak = std::max(s.peak, peakOf(outL));
            for (int i = 0; i < kBlock; ++i) {
                if (in[static_cast<std::size_t>(i)] > inputPeak) {
                    inputPeak = in[static_cast<std::size_t>(i)];
                    s.atInputPeak = outL[static_cast<std::size_t>(i)];
                }
            }
        }
    }
    return s;
}

// Bit for bit against its steps on copies of its stages, built and set as the preamp builds and sets
// them: per sample the sample times the gain glide (3.2 ms) times the input level, then every sample
// times the boost (15.848933), the 10 Hz DC blocker, the tone table per sample and x 2.12; the gain
// rises from 0 and moves again with the tone knobs from block 10 on. The level is not 1 here, so the
// order of the first step's products shows.
TEST(StudioPreamp, TheMonoBlockIsItsStepsBitForBit) {
    const float level = 2.0f;
    StudioPreamp amp(kBlock, kRate, level);
    SmoothedValue gain(0.0f, TimeConstantSec{0.0032f}, kRate);
    OnePoleLag dcBlocker(10.0f, kRate, 0.0f);
    ThreeDli tone(tables::kStandardTonestackTable.data(), kBlock, kRate);
    amp.setGain(0.7f, true);
    gain.setTarget(0.7f);
    for (int b = 0; b < 40; ++b) {
        if (b == 10) {
            amp.setGain(0.2f, false);
            gain.setTarget(0.2f);
            amp.setBass(0.9f, false);
            tone.setControl1(0.9f);
            amp.setMid(0.1f, false);
            tone.setControl2(0.1f);
            amp.setTreb(0.8f, false);
            tone.setControl3(0.8f);
        }
        std::vector<float> in(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = 0.4f * std::sin(0.03f * static_cast<float>(b * kBlock + i)) +
                                              0.1f * std::sin(0.41f * static_cast<float>(b * kBlock + i));
        }
        std::vector<float> out(kBlock), w = in;
        amp.processMono(in.data(), in.data() + kBlock, out.data());
        for (float& v : w) {
            v = v * gain.process() * (level / 4.2426f);
        }
        for (float& v : w) {
            v *= boostFromBits();
        }
        dcBlocker.processHighPass(w.data(), w.data() + kBlock, w.data());
        for (float& v : w) {
            v = tone.processSmoothed(v);
        }
        for (float& v : w) {
            v *= 2.12f;
        }
        ASSERT_EQ(out, w) << "block " << b;
    }
}

TEST(StudioPreamp, StoresItsGainAtMostOne) {
    // Built, it holds a gain of 1 (its output still silent: the smoother starts at 0), and its mix
    // buffer holds a block of zeros.
    StudioPreamp built(kBlock, kRate);
    EXPECT_EQ(built.getGain(), 1.0f);
    const float* mix = built.getMixBuffer();
    EXPECT_EQ(std::vector<float>(mix, mix + kBlock), std::vector<float>(kBlock, 0.0f));
    struct Case {
        float value;
        float stored;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const Case& c : {Case{0.3f, 0.3f}, Case{1.7f, 1.0f}, Case{-0.5f, -0.5f}, Case{-4.0f, -4.0f}, Case{inf, 1.0f},
                          Case{-inf, 0.0f}, Case{nan, 0.0f}}) {
        StudioPreamp amp(kBlock, kRate);
        amp.setGain(c.value, false);
        EXPECT_EQ(amp.getGain(), c.stored) << c.value;
    }
}

TEST(StudioPreamp, GainIsALinearFactorAheadOfTheFixedBoost) {
    struct Case {
        float gain, hz;
        float factor; // of the flat chain
    };
    for (const Case& c : {Case{1.0f, 1000.0f, 1.0f}, Case{0.5f, 1000.0f, 0.5f}, Case{1.0f, 200.0f, 1.0f},
                          Case{1.0f, 5000.0f, 1.0f}, Case{-0.5f, 1000.0f, -0.5f}, Case{-4.0f, 1000.0f, -4.0f}}) {
        StudioPreampUnit unit(kBlock, kRate, 1.0f);
        unit.setGain(c.gain, true);
        const Steady s = steady(unit, c.hz, 0.1f);
        const float expected = 0.1f * kFlatGain * std::fabs(c.factor);
        EXPECT_NEAR(s.peak, expected, 0.02f * expected) << c.gain << " at " << c.hz;
        // Not inverted at a positive gain: the output follows the input's sign.
        EXPECT_EQ(s.atInputPeak > 0.0f, c.factor > 0.0f) << c.gain << " at " << c.hz;
    }
    // Gain 0.5 is -6 dB against gain 1.
    StudioPreampUnit half(kBlock, kRate, 1.0f), full(kBlock, kRate, 1.0f);
    half.setGain(0.5f, false);
    full.setGain(1.0f, false);
    EXPECT_NEAR(20.0f * std::log10(steady(half, 1000.0f, 0.1f).peak / steady(full, 1000.0f, 0.1f).peak), -6.02f, 0.1f);
}

TEST(StudioPreamp, SilentUntilTheGainIsSetThenGlidesUp) {
    StudioPreampUnit unit(kBlock, kRate, 1.0f);
    EXPECT_EQ(peakOf(stereoamp::runNoise(unit, 5)), 0.0f);
    // An init glides too: 3.2 ms is about 141 samples, so the first block rises from near 0.
    unit.setGain(0.5f, true);
    const std::vector<float> first = stereoamp::runNoise(unit, 1);
    const std::vector<float> later = stereoamp::runNoise(unit, 10);
    EXPECT_LT(peakOf(std::vector<float>(first.begin(), first.begin() + 8)), 0.05f * peakOf(later));
    EXPECT_GT(peakOf(first), 0.0f);
}

// The gain smoother is a one-pole at 49.73592 Hz (3.2 ms) from 0, stepped once per sample before the
// sample is scaled: value = a x target + b x value, b = exp(-2 pi x 49.73592 / fs). The chain after
// it is linear, so the gliding preamp's output equals that of one resting at gain 1 fed the input times
// the glide worked here; a cutoff 1 % away misses by about forty times the tolerance.
TEST(StudioPreamp, TheGainGlidesFromZeroThroughItsOnePoleAt49Point73592Hertz) {
    EXPECT_NEAR(onepole::cutoffForTimeConstant(0.0032f), 49.73592f, 5e-6f);
    const double b = std::exp(-2.0 * 3.141592653589793 * 49.73592 / static_cast<double>(kRate));
    constexpr float kTarget = 0.5f;
    StudioPreampUnit gliding(kBlock, kRate, 1.0f), resting(kBlock, kRate, 1.0f);
    resting.setGain(1.0f, true);
    std::vector<float> in(kBlock, 0.0f), scaled(kBlock), outA(kBlock), outB(kBlock), right(kBlock);
    for (int block = 0; block < 200; ++block) { // silence while the resting preamp's gain reaches 1
        resting.process(in.data(), in.data(), outB.data(), right.data());
    }
    gliding.setGain(kTarget, true);
    double glide = 0.0;
    float peak = 0.0f;
    float worst = 0.0f;
    for (int block = 0; block < 8; ++block) { // 11.6 ms, more than three time constants
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            in[k] = 0.2f * std::sin(kTwoPi * 440.0f * static_cast<float>(block * kBlock + i) / kRate);
            glide = kTarget + (glide - kTarget) * b;
            scaled[k] = static_cast<float>(static_cast<double>(in[k]) * glide);
        }
        gliding.process(in.data(), in.data(), outA.data(), right.data());
        resting.process(scaled.data(), scaled.data(), outB.data(), right.data());
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            peak = std::max(peak, std::fabs(outB[k]));
            worst = std::max(worst, std::fabs(outA[k] - outB[k]));
        }
    }
    EXPECT_GT(peak, 0.0f);
    EXPECT_LE(worst, 1e-4f * peak);
}

// The DC blocker is a one-pole lag at 10 Hz, state += (x - state) c with c = 1 - exp(-2 pi 10 / fs),
// whose difference from its input goes on. The rest of the chain is linear and rests at gain 1 here,
// so a step through the preamp is the step through that high-pass worked here (x 10^1.2), then
// through the library's tone stack as the preamp builds it, then x 2.12. A corner of 10.1 Hz misses
// by several times the tolerance; after 400 blocks the step has decayed away.
TEST(StudioPreamp, ConstantInputDecaysThroughTheDcBlocker) {
    constexpr int kSettle = 200;
    constexpr int kSteps = 40; // 58 ms, about four of the blocker's time constants
    StudioPreampUnit unit(kBlock, kRate, 1.0f);
    unit.setGain(1.0f, true);
    ThreeDli tone(tables::kStandardTonestackTable.data(), kBlock, kRate);
    const std::vector<float> silence(kBlock, 0.0f);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (int b = 0; b < kSettle; ++b) { // the gain reaches 1; the stack's gains move as the preamp's do
        unit.process(silence.data(), silence.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            tone.processSmoothed(0.0f);
        }
    }
    ThreeDli nearby = tone;
    const auto coefficientAt = [](double hz) { return 1.0 - std::exp(-2.0 * 3.141592653589793 * hz / kRate); };
    const double c = coefficientAt(10.0), cNearby = coefficientAt(10.1);
    const double x = 0.5 * static_cast<double>(boostFromBits());
    double state = 0.0, stateNearby = 0.0;
    float peak = 0.0f, worst = 0.0f, worstNearby = 0.0f;
    const std::vector<float> dc(kBlock, 0.5f);
    for (int b = 0; b < 400; ++b) {
        unit.process(dc.data(), dc.data(), outL.data(), outR.data());
        for (int i = 0; b < kSteps && i < kBlock; ++i) {
            state += (x - state) * c;
            stateNearby += (x - stateNearby) * cNearby;
            const float expected = tone.processSmoothed(static_cast<float>(x - state)) * 2.12f;
            const float missed = nearby.processSmoothed(static_cast<float>(x - stateNearby)) * 2.12f;
            const float got = outL[static_cast<std::size_t>(i)];
            peak = std::max(peak, std::fabs(expected));
            worst = std::max(worst, std::fabs(got - expected));
            worstNearby = std::max(worstNearby, std::fabs(got - missed));
        }
    }
    EXPECT_GT(peak, 1.0f);
    EXPECT_LE(worst, 1e-4f * peak);
    EXPECT_GT(worstNearby, 3e-4f * peak);
    EXPECT_LT(peakOf(outL), 1e-3f);
}

TEST(StudioPreamp, ToneControlsLiftTheirBands) {
    struct Case {
        const char* name;
        float bass, mid, treb, hz;
        float gain; // the standard table's band gain at that corner
    };
    const float chain = 15.848933f * 2.12f;
    for (const Case& c : {Case{"bass up, low band", 1.0f, 0.0f, 0.0f, 40.0f, 0.6762922f},
                          Case{"treble up, high band", 0.0f, 0.0f, 1.0f, 15000.0f, 0.570164f},
                          Case{"all down, low band", 0.0f, 0.0f, 0.0f, 40.0f, 0.07412157f}}) {
        StudioPreampUnit unit(kBlock, kRate, 1.0f);
        unit.setGain(1.0f, true);
        unit.setBass(c.bass, true);
        unit.setMid(c.mid, true);
        unit.setTreb(c.treb, true);
        const float measured = steady(unit, c.hz, 0.1f).peak / (0.1f * chain);
        EXPECT_GT(measured, 0.6f * c.gain) << c.name;
        EXPECT_LT(measured, 1.1f * c.gain) << c.name;
    }
}

// Bass, middle and treble are the three controls of the standard tone table (a splitter's band gains
// and crossovers on a 5 x 5 x 5 grid): the table is that network's response at the grid's own points;
// the rest of the chain is linear, so each knob end over its middle meets the table.
TEST(StudioPreamp, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<StudioPreampUnit>(
        {{"bass",
          &StudioPreampUnit::setBass,
          {{100.0, -22.43, -12.54, -5.25},
           {500.0, -20.20, -12.54, -15.99},
           {2000.0, -16.96, -12.54, -17.03},
           {5000.0, -15.67, -12.54, -15.06}}},
         {"mid",
          &StudioPreampUnit::setMid,
          {{100.0, -13.64, -12.54, -9.68},
           {500.0, -23.03, -12.54, -2.63},
           {2000.0, -19.33, -12.54, -3.74},
           {5000.0, -15.83, -12.54, -7.87}}},
         {"treble",
          &StudioPreampUnit::setTreb,
          {{100.0, -12.88, -12.54, -13.15},
           {500.0, -12.80, -12.54, -18.20},
           {2000.0, -16.99, -12.54, -12.93},
           {5000.0, -20.71, -12.54, -8.04}}}},
        [](StudioPreampUnit& unit) {
            unit.setGain(0.5f, true);
            unit.setBass(0.5f, true);
            unit.setMid(0.5f, true);
            unit.setTreb(0.5f, true);
        },
        amptest::Stereo{}, kBlock, kRate, 0.01);
}

TEST(StudioPreamp, FixedBoostIsTheSinglePrecisionPowerOfTenToOnePointTwo) {
    // powf(10, 1.2f) to its bits, one step above the float nearest 10^1.2 (the block applies it:
    // TheMonoBlockIsItsStepsBitForBit).
    EXPECT_EQ(StudioPreamp::kBoostExponent, 1.2f);
    EXPECT_EQ(boostFromBits(), std::pow(10.0f, 1.2f));
    EXPECT_EQ(std::nextafter(static_cast<float>(std::pow(10.0, 1.2)), 16.0f), boostFromBits());
}

// The output trim and the DC blocker's corner, each to its last digit.
TEST(StudioPreamp, OutputTrimAndDcBlockerCornerAreTheirFigures) {
    EXPECT_EQ(StudioPreamp::kOutputGain, 2.12f);
    EXPECT_EQ(StudioPreamp::kDcBlockerHz, 10.0f);
}

TEST(StudioPreamp, FamilyProperties) {
    stereoamp::expectSilenceSettles<StudioPreampUnit>([](StudioPreampUnit& u) { u.setGain(1.0f, true); });
    stereoamp::expectOddBlockEqualsSampleBySample<StudioPreampUnit>([](StudioPreampUnit& u) {
        u.setGain(0.7f, false);
        u.setTreb(0.9f, false);
    });
    // immediate is ignored: the gain and the three tone controls glide either way.
    StudioPreampUnit jump(kBlock, kRate, 1.0f), glide(kBlock, kRate, 1.0f);
    jump.setGain(0.8f, true);
    jump.setBass(0.9f, true);
    jump.setMid(0.1f, true);
    jump.setTreb(0.8f, true);
    glide.setGain(0.8f, false);
    glide.setBass(0.9f, false);
    glide.setMid(0.1f, false);
    glide.setTreb(0.8f, false);
    EXPECT_EQ(stereoamp::runNoise(jump, 3), stereoamp::runNoise(glide, 3));
    stereoamp::expectHostileSettersBounded<StudioPreampUnit>(
        [](StudioPreampUnit& u, float v) {
            u.setGain(v < -1.0f ? -1.0f : v, true); // a gain far below -1 scales the output as it should
            u.setBass(v, true);
            u.setMid(v, false);
            u.setTreb(v, true);
        },
        60.0f);
}

// processMono runs the samples of its range and no more: a range shorter than the block gives the
// first samples of the whole block's result, one longer than the block is cut to the block (the work
// buffer holds one), and a reversed range holds no samples. The output past what was run keeps what
// it held, and the preamp goes on as if the samples run were all it had been given.
TEST(StudioPreamp, ProcessMonoRunsTheSamplesOfItsRangeOnly) {
    constexpr float kUntouched = 123.0f;
    // The range starts one block into the input, so that a reversed one lies within it.
    std::vector<float> source = stereoamp::noiseBlock(0, 3 * kBlock);
    const float* first = source.data() + kBlock;
    const std::vector<float> next = stereoamp::noiseBlock(1);
    // What a preamp gives for the first `ran` samples of the range, and then for the next block.
    const auto reference = [&](int ran, std::vector<float>& head, std::vector<float>& after) {
        StudioPreamp amp(kBlock, kRate);
        amp.setGain(0.7f, true);
        head.assign(kBlock, 0.0f);
        after.assign(kBlock, 0.0f);
        if (ran > 0) {
            amp.processMono(first, first + ran, head.data());
        }
        amp.processMono(next.data(), next.data() + kBlock, after.data());
    };
    struct Case {
        const char* name;
        std::ptrdiff_t length;
        int ran;
    };
    for (const Case& c : {Case{"a whole block", kBlock, kBlock}, Case{"a short range", 13, 13},
                          Case{"a range past the block", kBlock + 16, kBlock}, Case{"an empty range", 0, 0},
                          Case{"a reversed range", -5, 0}}) {
        SCOPED_TRACE(c.name);
        std::vector<float> head, after;
        reference(c.ran, head, after);
        StudioPreamp amp(kBlock, kRate);
        amp.setGain(0.7f, true);
        std::vector<float> out(2 * kBlock, kUntouched);
        amp.processMono(first, first + c.length, out.data());
        for (int i = 0; i < 2 * kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            ASSERT_EQ(out[k], i < c.ran ? head[k] : kUntouched) << "sample " << i;
        }
        std::vector<float> block(kBlock);
        amp.processMono(next.data(), next.data() + kBlock, block.data());
        EXPECT_EQ(block, after) << "the block after it";
    }
}

// A gain far below 0 carries the boosted input past the largest float: the DC blocker and the tone
// stack would hold an infinity or a NaN for good, so such a block is silence and they start again
// from rest. Every output stays a number, and once the gain is back the preamp plays as one that
// never saw it.
TEST(StudioPreamp, AGainThatOverflowsGivesSilenceAndThePreampPlaysOnceItIsBack) {
    StudioPreampUnit wild(kBlock, kRate, 1.0f), calm(kBlock, kRate, 1.0f);
    wild.setGain(-1e38f, true);
    bool silenced = false;
    int b = 0;
    std::vector<float> outL(kBlock), outR(kBlock), calmL(kBlock), calmR(kBlock);
    for (; b < 50; ++b) {
        const std::vector<float> in = stereoamp::noiseBlock(b);
        wild.process(in.data(), in.data(), outL.data(), outR.data());
        for (const float y : outL) {
            ASSERT_TRUE(std::isfinite(y)) << "block " << b;
        }
        silenced = silenced || peakOf(outL) == 0.0f;
    }
    EXPECT_TRUE(silenced) << "the overflowing blocks are silence";
    wild.setGain(0.5f, true);
    calm.setGain(0.5f, true);
    float worst = 0.0f, peak = 0.0f;
    const int settled = b + static_cast<int>(4.0f * kRate) / kBlock; // the gain and both filters settle
    for (; b < settled + 20; ++b) {
        const std::vector<float> in = stereoamp::noiseBlock(b);
        wild.process(in.data(), in.data(), outL.data(), outR.data());
        calm.process(in.data(), in.data(), calmL.data(), calmR.data());
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            ASSERT_TRUE(std::isfinite(outL[k])) << "block " << b;
            if (b >= settled) {
                worst = std::max(worst, std::fabs(outL[k] - calmL[k]));
                peak = std::max(peak, std::fabs(calmL[k]));
            }
        }
    }
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(worst, 1e-4f * peak);
}

// The same drive of the three-argument form, built with the level it is given.
struct StudioPreampAtLevel {
    StudioPreampAtLevel(int blockSize, float sampleRate, float level) : amp(blockSize, sampleRate, level), size(blockSize) {}

    void process(const float* inL, const float* inR, float* outL, float* outR) {
        float* mix = amp.getMixBuffer();
        for (int i = 0; i < size; ++i) {
            mix[i] = (inL[i] + inR[i]) * 0.5f;
        }
        amp.processMono(mix, mix + size, outL);
        std::copy(outL, outL + size, outR);
    }

    StudioPreamp amp;
    int size;
};

// The level of the three-argument form scales the input and nothing else.
TEST(StudioPreamp, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<StudioPreampAtLevel>([](StudioPreampAtLevel& a) {
        a.amp.setGain(0.6f, true);
    });
}

} // namespace
