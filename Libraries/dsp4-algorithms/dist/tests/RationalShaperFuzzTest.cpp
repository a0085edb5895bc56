#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "BitPattern.h"
#include "DriveTestKit.h"
#include "StatedThrow.h"

#include "dist/BigFuzzKV/BigFuzzKV.h"
#include "dist/Blackbox/Blackbox.h"
#include "dist/common/PolyShaperStage.h"
#include "dist/common/RationalClipper.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"
#include "dsp4-utility/Exception.h"

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

// The Blackbox low-passes' corner law: the one-pole coefficient 1 - exp(-2 pi f / fs) runs straight
// from 20 kHz's towards toHz's over the position, and the mixed coefficient is turned back into Hz
// (in double, rounded once).
float blackboxCornerHz(double toHz, double position, double fs) {
    const double twoPi = 2.0 * 3.14159265358979323846;
    const auto alpha = [&](double hz) { return 1.0 - std::exp(-twoPi * hz / fs); };
    const double coefficient = alpha(20000.0) + (alpha(toHz) - alpha(20000.0)) * position;
    return static_cast<float>(-std::log(1.0 - coefficient) * fs / twoPi);
}

// The feedback weight a one-pole low-pass at the rate runs with once set to hz by its run-time
// (fast) design.
float fastPole(float hz, float rate) {
    OnePoleLpf low(hz, rate);
    low.setFreqFast(hz);
    return low.getFeedbackWeight();
}

// Blackbox: every knob takes the init flag.
static_assert(std::is_same_v<decltype(&Blackbox::setOutputLevel), void (Blackbox::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Blackbox::setGain), void (Blackbox::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Blackbox::setTone), void (Blackbox::*)(float, bool)>);

// The big fuzz's setters: a plain float with the immediate flag.
static_assert(std::is_same_v<decltype(&BigFuzzKV::setOutputLevel), void (BigFuzzKV::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BigFuzzKV::setGain), void (BigFuzzKV::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BigFuzzKV::setTone), void (BigFuzzKV::*)(float, bool)>);

TEST(PolyShaperStage, ClipsThenFollowsTheOddRationalCurve) {
    struct Case {
        float in;
        float out;
        float tolerance;
    };
    const Case cases[] = {
        // The reference values, each to half a unit in its last digit.
        {0.0f, 0.0f, 0.0f},      {0.005f, 0.502f, 5e-4f},   {0.1f, 0.921f, 5e-4f},
        {0.5f, 0.970f, 5e-4f},   {1.0f, 1.0024f, 5e-5f},    {4.0f, 1.0024f, 5e-5f},
        {-0.1f, -0.921f, 5e-4f}, {-50.0f, -1.0024f, 5e-5f}, {1e-8f, 2.1057e-6f, 5e-11f}, // slope 210.57 at 0
        // The same curve as ModernBassOverdrive states it, to more digits.
        {0.001f, 0.1727f, 5e-5f}, {0.01f, 0.6593f, 5e-5f}, {0.1f, 0.9208f, 5e-5f}, {0.5f, 0.9699f, 5e-5f},
        {1.0f, 1.00239f, 5e-6f},
    };
    const PolyShaperStage stage(1, 0.0f, 0.0f);
    for (const Case& c : cases) {
        float y = 0.0f;
        stage.process(&c.in, &y);
        EXPECT_NEAR(y, c.out, c.tolerance) << c.in;
    }
    // +6 dB in doubles the input that reaches the clip, -6 dB out halves the result.
    const PolyShaperStage trimmed(1, 6.0206f, -6.0206f);
    const float x = 0.05f;
    float y = 0.0f;
    float reference = 0.0f;
    const float doubled = 0.1f;
    trimmed.process(&x, &y);
    stage.process(&doubled, &reference);
    EXPECT_NEAR(y, 0.5f * reference, 1e-4f);
    const float nan = std::nanf("");
    trimmed.process(&nan, &y);
    EXPECT_EQ(y, 0.0f);
}

TEST(PolyShaperStage, ACopyKeepsItsCurveWhenTheOriginalIsGone) {
    auto original = std::make_unique<PolyShaperStage>(1, 0.0f, 0.0f);
    const PolyShaperStage copied(*original);
    PolyShaperStage assigned(1, 12.0f, 12.0f);
    assigned = *original;
    original.reset();
    for (const float x : {0.005f, 0.1f, -0.5f, 3.0f}) {
        float fromCopy = 0.0f;
        float fromAssigned = 0.0f;
        copied.process(&x, &fromCopy);
        assigned.process(&x, &fromAssigned);
        const float u = std::min(std::fabs(x), 1.0f);
        const float curve = u * (-0.7319134f * u + 2.5866849f) / ((-0.8542217f * u + 2.6922901f) * u + 0.01228446f);
        EXPECT_NEAR(fromCopy, std::copysign(curve, x), 1e-6f) << x;
        EXPECT_EQ(fromAssigned, fromCopy) << x;
    }
}

// The fuzz clip stage's curve ends its denominator in 0.01228446, the rational clipper's in
// 0.012284464 (the float 5 ulps above); the other five coefficients are the same floats. Near 0 that
// term rules the curve, so each must give the curve of its own term there, 4 ulps from the other's.
TEST(RationalCurves, EachCurveKeepsItsOwnLastDenominatorTerm) {
    const PolyShaperStage fuzzStage(1, 0.0f, 0.0f);
    const RationalClipper clipper(1, 0.0f, 0.0f);
    struct Case {
        const char* name;
        std::function<float(float)> run;
        float lastTerm;
    };
    const auto through = [](const auto& stage) {
        return [&stage](float x) {
            float y = 0.0f;
            stage.process(&x, &y);
            return y;
        };
    };
    const Case cases[] = {{"fuzz clip stage", through(fuzzStage), 0.01228446f},
                          {"rational clipper", through(clipper), 0.012284464f}};
    EXPECT_NE(bitsOf(cases[0].lastTerm), bitsOf(cases[1].lastTerm));
    EXPECT_EQ(bitsOf(RationalClipper::kCurve[5]), bitsOf(0.012284464f));
    for (const Case& c : cases) {
        for (const float x : {1e-4f, 1e-3f, -1e-3f, 0.01f, 0.5f, 2.0f}) {
            const float u = std::min(std::fabs(x), 1.0f);
            const float curve = ((-0.7319134f * u + 2.5866849f) * u + 0.0f) / ((-0.8542217f * u + 2.6922901f) * u + c.lastTerm);
            EXPECT_EQ(bitsOf(c.run(x)), bitsOf(std::copysign(curve, x))) << c.name << " " << x;
        }
    }
    EXPECT_EQ(bitsOf(cases[0].run(1e-3f)) - bitsOf(cases[1].run(1e-3f)), 4u);
}

// The rational clipper's figures, each to half a unit in its last digit, and its two gains.
TEST(RationalClipper, ClipsThenFollowsItsCurveBetweenItsGains) {
    struct Case {
        float in;
        float out;
        float tolerance;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f},     {0.001f, 0.17f, 5e-3f},  {0.01f, 0.66f, 5e-3f},   {0.1f, 0.92f, 5e-3f},
        {1.0f, 1.0024f, 5e-5f}, {7.0f, 1.0024f, 5e-5f}, {-0.1f, -0.92f, 5e-3f}, {-7.0f, -1.0024f, 5e-5f},
    };
    const RationalClipper clipper(1, 0.0f, 0.0f);
    for (const Case& c : cases) {
        float y = 0.0f;
        clipper.process(&c.in, &y);
        EXPECT_NEAR(y, c.out, c.tolerance) << c.in;
    }
    // -10 dB in, -8 dB out (the ram's-head fuzz's first clipper): the input scaled before the clip,
    // the result after it; the whole block in one call, in place.
    const RationalClipper trimmed(4, -10.0f, -8.0f);
    float block[4] = {0.01f, -0.2f, 5.0f, -50.0f};
    const float in[4] = {0.01f, -0.2f, 5.0f, -50.0f};
    trimmed.process(block, block);
    for (int i = 0; i < 4; ++i) {
        float reference = 0.0f;
        const float scaled = in[i] * std::pow(10.0f, -0.5f);
        clipper.process(&scaled, &reference);
        EXPECT_NEAR(block[i], reference * std::pow(10.0f, -0.4f), 1e-6f) << in[i];
    }
}

BlockRun runOf(BigFuzzKV& fuzz) {
    // The buffers are the run's own, so that running a block allocates nothing.
    auto left = std::make_shared<std::vector<float>>(kBlock);
    auto right = std::make_shared<std::vector<float>>(kBlock);
    return [&fuzz, left, right](const float* in, float* out) {
        std::copy(in, in + kBlock, left->begin());
        fuzz.process(left->data(), left->data(), out, right->data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(out[i], (*right)[static_cast<std::size_t>(i)]);
        }
    };
}

BlockRun runOf(Blackbox& fuzz) {
    return [&fuzz](const float* in, float* out) {
        std::copy(in, in + kBlock, fuzz.getMonoBuffer());
        fuzz.process(fuzz.getMonoBuffer());
        std::copy(fuzz.getMonoBuffer(), fuzz.getMonoBuffer() + kBlock, out);
    };
}

struct Knobs {
    float gain;
    float tone;
    float outputDb;
};

template <typename Fuzz> void apply(Fuzz& fuzz, const Knobs& k, bool immediate) {
    fuzz.setGain(k.gain, immediate);
    fuzz.setTone(k.tone, immediate);
    fuzz.setOutputLevel(k.outputDb, immediate);
}

std::vector<float> runKV(const Knobs& k, const std::vector<float>& in, float rate = kRate) {
    BigFuzzKV fuzz(kBlock, rate);
    apply(fuzz, k, true);
    return runBlocks(runOf(fuzz), in, kBlock);
}

std::vector<float> runBlackbox(const Knobs& k, const std::vector<float>& in) {
    Blackbox fuzz(kBlock, kRate, 1.0f);
    apply(fuzz, k, true);
    return runBlocks(runOf(fuzz), in, kBlock);
}

// A block runs four samples at a time: bit for bit what the stage gives one sample at a time, over
// the clip's edges, signed zeros, infinities, NaN and noise, with gains on both sides.
TEST(PolyShaperStage, BlockEqualsOneSampleAtATimeBitForBit) {
    const PolyShaperStage stage(1, 6.0f, -3.0f);
    std::vector<float> in = noise(257, 4, 1.5f);
    const float inf = std::numeric_limits<float>::infinity();
    const float edges[] = {0.0f, -0.0f, 0.5011872f, -0.5011872f, 1.0f, -1.0f, 2.0f, -2.0f, inf, -inf,
                           std::numeric_limits<float>::quiet_NaN(), 1e-30f, -1e-30f};
    std::copy(std::begin(edges), std::end(edges), in.begin() + 1);
    std::vector<float> block(in.size());
    stage.process(in.data(), block.data(), static_cast<int>(in.size()));
    for (std::size_t i = 0; i < in.size(); ++i) {
        float one = 0.0f;
        stage.process(&in[i], &one, 1);
        EXPECT_EQ(bitsOf(one), bitsOf(block[i])) << "x " << in[i];
    }
}

// The two-pointer form runs the stage's own count, in place as well as apart: the same bits either
// way, and nothing past the count is read into the result or written.
TEST(PolyShaperStage, TheBuiltCountRunsInPlaceAsApartAndWritesNothingPastIt) {
    constexpr int kCount = 37;
    const PolyShaperStage stage(kCount, 4.0f, -1.5f);
    const std::vector<float> in = noise(kCount + 3, 9, 1.5f);
    std::vector<float> apart(in.size(), 7.0f);
    stage.process(in.data(), apart.data());
    std::vector<float> inPlace = in;
    stage.process(inPlace.data(), inPlace.data());
    for (int i = 0; i < kCount; ++i) {
        const float one = [&] {
            float y = 0.0f;
            stage.process(&in[static_cast<std::size_t>(i)], &y, 1);
            return y;
        }();
        EXPECT_EQ(bitsOf(apart[static_cast<std::size_t>(i)]), bitsOf(one)) << "apart, sample " << i;
        EXPECT_EQ(bitsOf(inPlace[static_cast<std::size_t>(i)]), bitsOf(one)) << "in place, sample " << i;
    }
    for (std::size_t i = kCount; i < in.size(); ++i) {
        EXPECT_EQ(apart[i], 7.0f) << "apart, past the count " << i;
        EXPECT_EQ(inPlace[i], in[i]) << "in place, past the count " << i;
    }
}

// The least drive of each fuzz is the float nearest its power, 10^-1.8 and 10^-1.5, and reads as
// its figure, 0.0158489 and 0.0316228, to the figure's places (the float nearest the figure would
// miss the power by 18 and 7 floats).
TEST(RationalShaperFuzzes, TheLeastDrivesAreTheirPowersAndReadAsTheirFigures) {
    struct Case {
        const char* fuzz;
        float value;
        float figure;
        double power;
    };
    for (const Case& c : {Case{"BigFuzzKV", BigFuzzKV::kLeastDrive, 0.0158489f, -1.8},
                          Case{"Blackbox", Blackbox::kLeastDrive, 0.0316228f, -1.5}}) {
        EXPECT_EQ(c.value, static_cast<float>(std::pow(10.0, c.power))) << c.fuzz;
        // Within half the figure's last digit.
        EXPECT_NEAR(c.value, c.figure, 5e-8) << c.fuzz;
        EXPECT_NE(c.value, c.figure) << c.fuzz;
    }
}

// Both fuzzes scale their input by fullScale / 4.2426 before the drive: 0.23570453 at full scale 1
// (the owning units' and BigFuzzKV's own default), to half a unit of the figure's last digit.
TEST(RationalShaperFuzzes, TheInputScaleIsTheFullScaleOver4Point2426) {
    EXPECT_NEAR(BigFuzzKV(kBlock, kRate).getInputScale(), 0.23570453, 5e-9);
    EXPECT_NEAR(BigFuzzKV(kBlock, kRate, 1.0f).getInputScale(), 0.23570453, 5e-9);
    EXPECT_NEAR(Blackbox(kBlock, kRate, 1.0f).getInputScale(), 0.23570453, 5e-9);
    EXPECT_EQ(BigFuzzKV(kBlock, kRate, 2.0f).getInputScale(), 2.0f / 4.2426f);
    EXPECT_EQ(Blackbox(kBlock, kRate, 0.5f).getInputScale(), 0.5f / 4.2426f);
}

// Each fuzz's block against its steps written out with its parts, bit for bit, gliding and settled.
// BigFuzzKV: the input scale and the block's gain, the 20 Hz DC blocker, the 1500 Hz one-pole, three
// times up, the two shaper stages each followed by its one-pole at the high rate (2000 Hz, 3100 Hz),
// back down, the tone and the output level. Blackbox: the input scale, the 40 Hz DC blocker, the
// -19.6 dB, 460 Hz, Q 2.07 low shelf, three times up, g x (64 x 0.91) held to -1..1 and the shaper,
// back down, the gain and tone low-passes, the output level.
TEST(RationalShaperFuzzes, RunTheirStepsInTheirOrderOverTheBlock) {
    const int n = kBlock;
    const float rate = kRate;
    const std::vector<float> in = sine(220.0f, 0.8f, n * 300), other = sine(330.0f, 0.5f, n * 300);
    // Knob 1 holds the drive at its cap of 1 (not 1 + the least drive); a tone never turned leaves the
    // KV tone at its built half and the Blackbox tone low-pass at the rate over 2.1.
    struct Run {
        Knobs k;
        bool toneTurned;
    };
    for (const auto& [k, toneTurned] :
         {Run{{0.7f, 0.3f, -6.0f}, true}, Run{{0.2f, 0.9f, 3.0f}, true}, Run{{1.0f, 0.0f, 0.0f}, true},
          Run{{0.6f, 0.0f, -3.0f}, false}}) {
        BigFuzzKV kv(n, rate);
        Blackbox box(n, rate, 1.0f);
        const auto turn = [&, toneTurned = toneTurned](auto& fuzz, const Knobs& to, bool immediate) {
            fuzz.setGain(to.gain, immediate);
            if (toneTurned) {
                fuzz.setTone(to.tone, immediate);
            }
            fuzz.setOutputLevel(to.outputDb, immediate);
        };
        turn(kv, {0.0f, 0.5f, 0.0f}, true);
        turn(box, {0.0f, 0.5f, 0.0f}, true);
        turn(kv, k, false);
        turn(box, k, false);

        SmoothedValue kvGain(SmoothedValue::kDefaultCutoffHz, rate / n), kvLevel(rate);
        SmoothedValue boxGain(SmoothedValue::kDefaultCutoffHz, rate / n), boxLevel(rate);
        const StandardTaper t10("t10");
        kvGain.setTarget(std::min(1.0f, t10.calc(0.0f) + BigFuzzKV::kLeastDrive), true);
        kvGain.setTarget(std::min(1.0f, t10.calc(k.gain) + BigFuzzKV::kLeastDrive), false);
        boxGain.setTarget(std::min(1.0f, t10.calc(0.0f) + Blackbox::kLeastDrive), true);
        boxGain.setTarget(std::min(1.0f, t10.calc(k.gain) + Blackbox::kLeastDrive), false);
        for (SmoothedValue* level : {&kvLevel, &boxLevel}) {
            level->setTarget(1.0f, true);
            level->setTarget(std::pow(10.0f, k.outputDb / 20.0f), false);
        }
        OnePoleLag kvDc(20.0f, rate, 0.0f), boxDc(40.0f, rate, 0.0f);
        OnePoleLpf kvLow(1500.0f, rate), kvFirst(2000.0f, 3.0f * rate), kvSecond(3100.0f, 3.0f * rate);
        UpDownSampler kvSampler(n, 3, 6), boxSampler(n, 3, 6);
        PolyShaperStage kvStage1(3 * n, 0.0f, 0.0f), kvStage2(3 * n, 0.0f, 0.0f), boxStage(3 * n, 0.0f, 0.0f);
        BigFuzzKVTone tone(n, rate);
        BqLowShelf shelf(-19.6f, 460.0f, 2.07f, rate);
        OnePoleLpf boxGainLow(rate / 2.1f, rate), boxToneLow(rate / 2.1f, rate);
        const float boxG = std::min(1.0f, t10.calc(k.gain) + Blackbox::kLeastDrive);
        boxGainLow.setFreqFast(blackboxCornerHz(6800.0, boxG, rate));
        if (toneTurned) {
            tone.setTone(0.5f, true);
            tone.setTone(k.tone, false);
            boxToneLow.setFreqFast(blackboxCornerHz(700.0, StandardTaper("t10r").calc(k.tone), rate));
        }

        std::vector<float> mono(n), high(3 * n), expected(n), out(n), outR(n), block(n), right(n);
        for (std::size_t at = 0; at + n <= in.size(); at += n) {
            std::copy_n(in.begin() + static_cast<long>(at), n, block.begin());
            std::copy_n(other.begin() + static_cast<long>(at), n, right.begin());
            // BigFuzzKV on the mean of two inputs apart, to both outputs.
            kv.process(block.data(), right.data(), out.data(), outR.data());
            const float g = kvGain.process();
            for (int i = 0; i < n; ++i) {
                mono[i] = (0.5f * block[i] + 0.5f * right[i]) * (1.0f / 4.2426f) * g;
            }
            kvDc.processHighPass(mono.data(), mono.data() + n, mono.data());
            kvLow.processBlock(mono.data(), mono.data() + n, mono.data());
            kvSampler.getUpsampler().upsample(mono.data(), high.data(), n, 3);
            kvSampler.getUpFilter()->process(high.data(), high.data() + 3 * n, high.data());
            kvStage1.process(high.data(), high.data(), 3 * n);
            kvFirst.processBlock(high.data(), high.data() + 3 * n, high.data());
            kvStage2.process(high.data(), high.data(), 3 * n);
            kvSecond.processBlock(high.data(), high.data() + 3 * n, high.data());
            kvSampler.getDownFilter()->process(high.data(), high.data() + 3 * n, high.data());
            kvSampler.getDownsampler().downsample(high.data(), expected.data(), n, 3);
            for (int i = 0; i < n; ++i) {
                ASSERT_EQ(out[i], tone.process(expected[i]) * kvLevel.process()) << "BigFuzzKV " << at + i;
            }
            ASSERT_EQ(outR, out) << "BigFuzzKV " << at;

            std::copy_n(block.begin(), n, box.getMonoBuffer());
            box.process(box.getMonoBuffer());
            const float drive = boxGain.process() * (64.0f * 0.91f);
            for (int i = 0; i < n; ++i) {
                mono[i] = block[i] * (1.0f / 4.2426f);
            }
            boxDc.processHighPass(mono.data(), mono.data() + n, mono.data());
            shelf.process(mono.data(), mono.data() + n, mono.data());
            boxSampler.getUpsampler().upsample(mono.data(), high.data(), n, 3);
            boxSampler.getUpFilter()->process(high.data(), high.data() + 3 * n, high.data());
            for (float& x : high) {
                x = std::clamp(x * drive, -1.0f, 1.0f);
            }
            boxStage.process(high.data(), high.data(), 3 * n);
            boxSampler.getDownFilter()->process(high.data(), high.data() + 3 * n, high.data());
            boxSampler.getDownsampler().downsample(high.data(), expected.data(), n, 3);
            boxGainLow.processBlock(expected.data(), expected.data() + n, expected.data());
            boxToneLow.processBlock(expected.data(), expected.data() + n, expected.data());
            for (int i = 0; i < n; ++i) {
                ASSERT_EQ(box.getMonoBuffer()[i], expected[i] * boxLevel.process()) << "Blackbox " << at + i;
            }
        }
    }
}

// Both fuzzes build their gain and output smoothers at 0: a fresh fuzz is silent, and so is one
// given only its output level (the drive is still 0) or only its gain (the output is still 0);
// with both applied it sounds.
TEST(RationalShaperFuzzes, TheGainAndOutputSmoothersStartAtZero) {
    const std::vector<float> in = sine(440.0f, 0.5f, kBlock * 8);
    const std::vector<float> silence(in.size(), 0.0f);
    const auto play = [&in](auto& fuzz, bool gain, bool output) {
        if (gain) {
            fuzz.setGain(0.6f, true);
        }
        if (output) {
            fuzz.setOutputLevel(0.0f, true);
        }
        return runBlocks(runOf(fuzz), in, kBlock);
    };
    for (const auto& [gain, output] : {std::pair{false, false}, std::pair{false, true}, std::pair{true, false},
                                       std::pair{true, true}}) {
        BigFuzzKV kv(kBlock, kRate);
        Blackbox box(kBlock, kRate, 1.0f);
        const bool sounds = gain && output;
        EXPECT_EQ(play(kv, gain, output) == silence, !sounds) << "BigFuzzKV gain " << gain << " output " << output;
        EXPECT_EQ(play(box, gain, output) == silence, !sounds) << "Blackbox gain " << gain << " output " << output;
    }
}

TEST(BigFuzzKV, BuildsAt44100And32000OnlyAndThrowsTheRateMessageElsewhere) {
    for (float rate : {44100.0f, 32000.0f}) {
        EXPECT_NO_THROW(BigFuzzKV(kBlock, rate)) << rate;
    }
    for (float rate : {48000.0f, 96000.0f, 22050.0f}) {
        try {
            BigFuzzKV fuzz(kBlock, rate);
            ADD_FAILURE() << rate << " built";
        } catch (const vlx::Exception& error) {
            EXPECT_TRUE(readsAsFrom(error.what(), "Libraries/dsp4-algorithms/dist/BigFuzzKV/BigFuzzKV",
                                    "Unsupported sample rate"))
                << rate;
        }
    }
}

// The drive factor is min(1, t10(knob) + 10^-1.8): knob 0 keeps a faint drive, the ends clamp,
// and the output of a quiet sine follows the drive up to where the shapers compress it.
TEST(BigFuzzKV, GainKnobEndsClampAndQuietDriveRisesWithTheKnob) {
    const std::vector<float> in = sine(400.0f, 0.001f, kBlock * 100);
    const auto level = [&](float gain) {
        const std::vector<float> out = runKV({gain, 0.5f, 0.0f}, in);
        return toneAmplitude(out, 400.0f, out.size() / 2);
    };
    EXPECT_EQ(level(-2.0f), level(0.0f));
    EXPECT_EQ(level(1.5f), level(1.0f));
    EXPECT_LT(level(0.0f), level(0.5f));
    EXPECT_LT(level(0.5f), level(1.0f));
    // Tiny signals see the shapers' slope 210.57 twice with the filters between; at knob 0 the drive is
    // 0.0158489 x 0.2357, so the output grows in proportion to it while both shapers stay near-linear.
    const std::vector<float> tiny = sine(400.0f, 1e-6f, kBlock * 100);
    const std::vector<float> a = runKV({0.0f, 0.5f, 0.0f}, tiny);
    std::vector<float> tinier(tiny);
    for (float& x : tinier) {
        x *= 0.5f;
    }
    const std::vector<float> b = runKV({0.0f, 0.5f, 0.0f}, tinier);
    EXPECT_NEAR(toneAmplitude(b, 400.0f, b.size() / 2) / toneAmplitude(a, 400.0f, a.size() / 2), 0.5f, 0.02f);
}

// Both fuzzes: bounded for a +40 dB sine, silent after silence, finite under a setter fuzz, and
// no allocation in process.
TEST(RationalShaperFuzzes, BoundedSilentAfterSilenceFiniteUnderFuzzAndAllocationFree) {
    std::vector<float> in = sine(150.0f, 100.0f, kBlock * 100);
    in.resize(in.size() + kBlock * 400, 0.0f);
    for (const Knobs& k : {Knobs{1.0f, 0.0f, 0.0f}, Knobs{1.0f, 1.0f, 0.0f}, Knobs{0.0f, 0.5f, 0.0f}}) {
        for (const std::vector<float>& out : {runKV(k, in), runBlackbox(k, in)}) {
            ASSERT_TRUE(allFinite(out));
            EXPECT_LT(peakOf(out), 4.0f) << k.gain << " " << k.tone;
            EXPECT_LT(peakOf(out, out.size() - kBlock), 1e-4f) << k.gain << " " << k.tone;
        }
    }

    const float values[] = {std::nanf(""), -INFINITY, INFINITY, -2.0f, 0.0f, 0.3f, 1.0f, 7.0f};
    BigFuzzKV kv(kBlock, kRate);
    Blackbox box(kBlock, kRate, 1.0f);
    const BlockRun kvRun = runOf(kv);
    const BlockRun boxRun = runOf(box);
    const std::vector<float> signal = sine(90.0f, 3.0f, kBlock);
    std::vector<float> out(kBlock);
    int step = 0;
    for (float a : values) {
        for (float b : values) {
            const Knobs k{a, b, std::isfinite(a) ? -20.0f * std::fabs(a) : a};
            apply(kv, k, step % 2 == 0);
            apply(box, k, step % 3 == 0);
            ++step;
            for (const BlockRun* run : {&kvRun, &boxRun}) {
                AllocationCounter allocations;
                (*run)(signal.data(), out.data());
                ASSERT_EQ(allocations.count(), 0u);
                ASSERT_TRUE(allFinite(out)) << a << " " << b;
                ASSERT_LT(peakOf(out), 4.0f) << a << " " << b;
            }
        }
    }
}

// The tone of BigFuzzKV tilts the band gains: tone 0 keeps the lows (high gain 0.014), tone 1 the highs.
TEST(BigFuzzKV, ToneMovesTheBalanceFromLowsToHighs) {
    const auto ratio = [](float tone) {
        const std::vector<float> low = runKV({0.0f, tone, 0.0f}, sine(150.0f, 0.01f, kBlock * 200));
        const std::vector<float> high = runKV({0.0f, tone, 0.0f}, sine(6000.0f, 0.01f, kBlock * 200));
        return toneAmplitude(high, 6000.0f, high.size() / 2) / toneAmplitude(low, 150.0f, low.size() / 2);
    };
    EXPECT_GT(ratio(1.0f), 10.0f * ratio(0.0f));
}

// The tone knob picks the rows' splitter corners through 3.9999 x the position: tone 0 sits on row 0
// (510 and 1240 Hz), 1 on row 4 (620 and 2460 Hz), and 0.5, where the tone starts, on row 1 at
// fraction 0.99995, a hair short of row 2 (660 and 4030 Hz blending into 540 and 3360 Hz).
TEST(BigFuzzKV, TheToneStartsAtHalfAndPicksTheRowsThroughItsPosition) {
    const double pi = 3.14159265358979323846;
    const auto weightOf = [&](double hz) { return 1.0 - std::exp(-2.0 * pi * hz / kRate); };
    const double lowers[5] = {510.0, 660.0, 540.0, 500.0, 620.0};
    const double uppers[5] = {1240.0, 4030.0, 3360.0, 3200.0, 2460.0};
    const auto expectAt = [&](const BigFuzzKVTone& tone, int row, double fraction, const std::string& what) {
        const int next = std::min(row + 1, 4);
        EXPECT_NEAR(tone.getTone().getLowerCornerWeight(),
                    (1 - fraction) * weightOf(lowers[row]) + fraction * weightOf(lowers[next]), 1e-7)
            << what;
        EXPECT_NEAR(tone.getTone().getUpperCornerWeight(),
                    (1 - fraction) * weightOf(uppers[row]) + fraction * weightOf(uppers[next]), 1e-7)
            << what;
    };
    const BigFuzzKVTone unset(kBlock, kRate);
    expectAt(unset, 1, 0.99995, "as built");
    struct Case {
        float knob;
        int row;
        double fraction;
    };
    for (const Case& c : {Case{0.0f, 0, 0.0}, Case{0.5f, 1, 0.99995}, Case{0.3f, 1, 0.3 * 3.9999 - 1.0},
                          Case{0.75f, 2, 0.75 * 3.9999 - 2.0}, Case{1.0f, 3, 0.9999}}) {
        BigFuzzKVTone tone(kBlock, kRate);
        tone.setTone(c.knob, true);
        expectAt(tone, c.row, c.fraction, "tone " + std::to_string(c.knob));
    }
}

// A gain or tone knob past either end acts as that end, in both fuzzes.
TEST(RationalShaperFuzzes, GainAndToneKnobsPastTheirEndsActAsTheEnds) {
    const std::vector<float> in = sine(700.0f, 0.2f, kBlock * 60);
    const struct {
        float gain, tone, endGain, endTone;
    } cases[] = {{-0.5f, 0.5f, 0.0f, 0.5f}, {0.5f, 2.0f, 0.5f, 1.0f}, {0.5f, -1.0f, 0.5f, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(runKV({c.gain, c.tone, 0.0f}, in), runKV({c.endGain, c.endTone, 0.0f}, in)) << c.gain << " " << c.tone;
        EXPECT_EQ(runBlackbox({c.gain, c.tone, 0.0f}, in), runBlackbox({c.endGain, c.endTone, 0.0f}, in))
            << c.gain << " " << c.tone;
    }
}

// A NaN gain or tone knob is no position: each fuzz keeps the setting it had, so the block sounds
// as it did without the call. Through the clamp and the gain law a NaN gain would otherwise come
// out as full drive (min(1, NaN) gives 1), and a NaN tone as the big fuzz's lowest tone row or a
// Blackbox tone corner that is not a number.
TEST(RationalShaperFuzzes, ANanGainOrToneKnobKeepsTheSettingBefore) {
    const std::vector<float> in = sine(700.0f, 0.2f, kBlock * 60);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Knobs before{0.2f, 0.3f, 0.0f};
    const auto runWith = [&](auto fuzzRun, const Knobs& after) {
        return fuzzRun([&](auto& fuzz) {
            apply(fuzz, before, true);
            fuzz.setGain(after.gain, true);
            fuzz.setTone(after.tone, true);
        });
    };
    const auto kv = [&](auto&& setUp) {
        BigFuzzKV fuzz(kBlock, kRate);
        setUp(fuzz);
        return runBlocks(runOf(fuzz), in, kBlock);
    };
    const auto box = [&](auto&& setUp) {
        Blackbox fuzz(kBlock, kRate, 1.0f);
        setUp(fuzz);
        return runBlocks(runOf(fuzz), in, kBlock);
    };
    for (const Knobs& after : {Knobs{nan, before.tone, 0.0f}, Knobs{before.gain, nan, 0.0f}}) {
        const std::vector<float> expectedKV = runKV(before, in);
        const std::vector<float> expectedBox = runBlackbox(before, in);
        EXPECT_EQ(runWith(kv, after), expectedKV) << "BigFuzzKV " << after.gain << " " << after.tone;
        EXPECT_EQ(runWith(box, after), expectedBox) << "Blackbox " << after.gain << " " << after.tone;
    }
}

// The output level in dB has no limit in either fuzz: +60 dB plays 1000 times and -120 dB a
// millionth of the samples at 0 dB.
TEST(RationalShaperFuzzes, TheOutputLevelHasNoLimit) {
    const std::vector<float> in = sine(700.0f, 0.2f, kBlock * 20);
    const auto expectScaled = [](const std::vector<float>& unity, const std::vector<float>& out, double factor,
                                 const char* name) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            ASSERT_NEAR(out[i], unity[i] * factor, 2e-6 * std::fabs(unity[i] * factor) + 1e-30) << name << " " << i;
        }
    };
    for (const auto& [db, factor] : {std::pair{60.0f, 1e3}, std::pair{-120.0f, 1e-6}}) {
        expectScaled(runKV({0.6f, 0.4f, 0.0f}, in), runKV({0.6f, 0.4f, db}, in), factor, "BigFuzzKV");
        expectScaled(runBlackbox({0.6f, 0.4f, 0.0f}, in), runBlackbox({0.6f, 0.4f, db}, in), factor, "Blackbox");
    }
}

// Blackbox's tone low-pass closes from 20 kHz (tone 0) to 700 Hz (tone 1); immediate makes no
// difference to it, and a gain knob of 1.5 is taken as 1.
TEST(Blackbox, ToneClosesTheTopAndOutOfRangeGainActsAsTheEnd) {
    const std::vector<float> in = sine(5000.0f, 0.05f, kBlock * 200);
    const auto level = [&](float tone) {
        const std::vector<float> out = runBlackbox({0.5f, tone, 0.0f}, in);
        return toneAmplitude(out, 5000.0f, out.size() / 2);
    };
    EXPECT_LT(toDb(level(1.0f)), toDb(level(0.0f)) - 12.0f);
    EXPECT_EQ(runBlackbox({1.5f, 0.5f, 0.0f}, in), runBlackbox({1.0f, 0.5f, 0.0f}, in));
    EXPECT_EQ(runBlackbox({-0.5f, 0.5f, 0.0f}, in), runBlackbox({0.0f, 0.5f, 0.0f}, in));
    EXPECT_EQ(runBlackbox({0.5f, -1.0f, 0.0f}, in), runBlackbox({0.5f, 0.0f, 0.0f}, in));
    EXPECT_EQ(runBlackbox({0.5f, 2.0f, 0.0f}, in), runBlackbox({0.5f, 1.0f, 0.0f}, in));

    Blackbox gliding(kBlock, kRate, 1.0f);
    Blackbox jumping(kBlock, kRate, 1.0f);
    apply(gliding, {0.5f, 0.0f, 0.0f}, true);
    apply(jumping, {0.5f, 0.0f, 0.0f}, true);
    gliding.setTone(1.0f, false);
    jumping.setTone(1.0f, true);
    EXPECT_EQ(runBlocks(runOf(gliding), in, kBlock), runBlocks(runOf(jumping), in, kBlock));
}

// The two low-passes' corners at 44,100 Hz: the gain's closes from 18,860 Hz (knob 0, g = 0.0316)
// to 6,800 Hz (knob 1), the tone's from 20,000 Hz (tone 0) to 700 Hz (tone 1), each to half a unit
// of the figure's last digit; each filter runs with the weight its corner law gives. As built,
// before either knob, both stand at the rate over 2.1, the float nearest the quotient at every rate
// (divided in float by 2.1f it lands a float step high at 48000 and 96000 Hz: 22857.1445 Hz, not
// 22857.1426), by the exact design.
TEST(Blackbox, TheLowPassCornersMeetTheirFigures) {
    for (const float rate : {44100.0f, 32000.0f, 48000.0f, 96000.0f}) {
        const Blackbox fresh(kBlock, rate, 1.0f);
        const float built = static_cast<float>(static_cast<double>(rate) / 2.1);
        const float builtPole = OnePoleLpf(built, rate).getFeedbackWeight();
        EXPECT_EQ(fresh.getGainLowPassPole(), builtPole) << rate;
        EXPECT_EQ(fresh.getToneLowPassPole(), builtPole) << rate;
    }
    EXPECT_EQ(static_cast<float>(48000.0 / 2.1), 22857.142578125f);
    // g = "t10"(knob) + 10^-1.5 (capped at 1) moves the gain corner towards 6.8 kHz, "t10r"(knob)
    // the tone corner towards 700 Hz.
    const float fs = 44100.0f;
    const StandardTaper t10("t10"), t10r("t10r");
    const auto gainCorner = [&](float knob) {
        return blackboxCornerHz(6800.0, std::min(1.0f, t10.calc(knob) + Blackbox::kLeastDrive), fs);
    };
    const auto toneCorner = [&](float knob) { return blackboxCornerHz(700.0, t10r.calc(knob), fs); };
    struct Case {
        const char* what;
        float knob;
        bool gainKnob;
        double hz;
        double tolerance;
    };
    for (const Case& c : {Case{"gain 0", 0.0f, true, 18860.0, 5.0}, Case{"gain 1", 1.0f, true, 6800.0, 0.5},
                          Case{"tone 0", 0.0f, false, 20000.0, 0.5}, Case{"tone 1", 1.0f, false, 700.0, 0.5}}) {
        Blackbox box(kBlock, fs, 1.0f);
        if (c.gainKnob) {
            box.setGain(c.knob, true);
        } else {
            box.setTone(c.knob, true);
        }
        const float hz = c.gainKnob ? gainCorner(c.knob) : toneCorner(c.knob);
        EXPECT_NEAR(hz, c.hz, c.tolerance) << c.what;
        EXPECT_EQ(c.gainKnob ? box.getGainLowPassPole() : box.getToneLowPassPole(), fastPole(hz, fs)) << c.what;
    }
    // Between the ends each corner follows its law, the position taken in double from the tapers'
    // closed forms to within 0.05 Hz.
    const auto corner = [&](double toHz, double position) {
        const double twoPi = 2.0 * 3.14159265358979323846;
        const auto alpha = [&](double hz) { return 1.0 - std::exp(-twoPi * hz / fs); };
        const double coefficient = alpha(20000.0) + (alpha(toHz) - alpha(20000.0)) * position;
        return -std::log(1.0 - coefficient) * fs / twoPi;
    };
    for (const double knob : {0.1, 0.25, 0.5, 0.75, 0.9}) {
        const double g = std::min(1.0, (std::pow(81.0, knob) - 1.0) / 80.0 + std::pow(10.0, -1.5));
        const double t = std::log(1012.99 * knob + 1.0) / std::log(1013.99);
        Blackbox gainBox(kBlock, fs, 1.0f), toneBox(kBlock, fs, 1.0f);
        gainBox.setGain(static_cast<float>(knob), true);
        toneBox.setTone(static_cast<float>(knob), true);
        const float gainHz = gainCorner(static_cast<float>(knob)), toneHz = toneCorner(static_cast<float>(knob));
        EXPECT_NEAR(gainHz, corner(6800.0, g), 0.05) << "gain " << knob;
        EXPECT_NEAR(toneHz, corner(700.0, t), 0.05) << "tone " << knob;
        EXPECT_EQ(gainBox.getGainLowPassPole(), fastPole(gainHz, fs)) << "gain " << knob;
        EXPECT_EQ(toneBox.getToneLowPassPole(), fastPole(toneHz, fs)) << "tone " << knob;
    }
}

// Output level glides per sample without immediate; reset returns a used fuzz to a fresh one's output,
// its smoothers at their targets.
TEST(Blackbox, OutputLevelGlidesAndResetStartsAfresh) {
    const std::vector<float> in = sine(300.0f, 0.5f, kBlock * 40);
    Blackbox fuzz(kBlock, kRate, 1.0f);
    apply(fuzz, {0.5f, 0.5f, -40.0f}, true);
    runBlocks(runOf(fuzz), in, kBlock);
    fuzz.setOutputLevel(0.0f, false);
    const std::vector<float> glide = runBlocks(runOf(fuzz), in, kBlock);
    EXPECT_LT(peakOf(std::vector<float>(glide.begin(), glide.begin() + 4)),
              0.05f * peakOf(glide, glide.size() - kBlock));
    EXPECT_GT(peakOf(glide, glide.size() - kBlock), 0.3f);

    fuzz.reset();
    Blackbox fresh(kBlock, kRate, 1.0f);
    apply(fresh, {0.5f, 0.5f, 0.0f}, true);
    EXPECT_EQ(runBlocks(runOf(fuzz), in, kBlock), runBlocks(runOf(fresh), in, kBlock));

    // Reset in the middle of gliding changes: the gain and output smoothers stand at their new
    // targets at once, as a fresh fuzz given the same knobs with the flag.
    apply(fuzz, {0.9f, 0.2f, -9.0f}, false);
    fuzz.reset();
    Blackbox set(kBlock, kRate, 1.0f);
    apply(set, {0.9f, 0.2f, -9.0f}, true);
    EXPECT_EQ(runBlocks(runOf(fuzz), in, kBlock), runBlocks(runOf(set), in, kBlock));
}

// The full scale each fuzz is built with scales its input and nothing else.
TEST(Blackbox, TheBuiltFullScaleScalesTheInput) {
    drive_test::expectTwiceTheLevelPlaysHalfTheInput(
        [](float fullScale) {
            auto box = std::make_shared<Blackbox>(kBlock, kRate, fullScale);
            box->setGain(0.6f, true);
            box->setTone(0.5f, true);
            box->setOutputLevel(0.0f, true);
            return drive_test::BlockRun([box](const float* in, float* out) { box->process(in, out); });
        },
        kBlock);
}

TEST(BigFuzzKV, TheBuiltFullScaleScalesTheInput) {
    drive_test::expectTwiceTheLevelPlaysHalfTheInput(
        [](float fullScale) {
            auto fuzz = std::make_shared<BigFuzzKV>(kBlock, kRate, fullScale);
            fuzz->setGain(0.6f, true);
            fuzz->setTone(0.5f, true);
            fuzz->setOutputLevel(0.0f, true);
            return drive_test::BlockRun([fuzz](const float* in, float* out) { fuzz->processBlock(in, out); });
        },
        kBlock);
}

// The two inputs apart: the KV fuzz hears their mean.
TEST(BigFuzzKV, TheStereoFormHearsTheInputsMean) {
    expectStereoFormHearsTheAverage<BigFuzzKV>(
        [] {
            auto fuzz = std::make_shared<BigFuzzKV>(kBlock, kRate);
            fuzz->setOutputLevel(-6.0f, true);
            fuzz->setGain(0.6f, true);
            fuzz->setTone(0.4f, true);
            return fuzz;
        },
        kBlock, "BigFuzzKV");
}

// Both fuzzes' gain, tone and output level jump with the init flag and glide without it, but for
// the Blackbox's tone, whose cutoff is set at once either way.
TEST(RationalShaperFuzzes, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<BigFuzzKV>(
        "BigFuzzKV",
        [](int blockSize) {
            auto d = std::make_shared<BigFuzzKV>(blockSize, kRate);
            d->setGain(0.4f, true);
            d->setTone(0.4f, true);
            d->setOutputLevel(-6.0f, true);
            return d;
        },
        stereoRun<BigFuzzKV>, kBlock,
        {{"gain", [](BigFuzzKV& d, bool f) { d.setGain(0.9f, f); }},
         {"tone", [](BigFuzzKV& d, bool f) { d.setTone(0.9f, f); }},
         {"output level", [](BigFuzzKV& d, bool f) { d.setOutputLevel(-1.0f, f); }}});
    expectEachFlagJumpsOrGlides<Blackbox>(
        "Blackbox",
        [](int blockSize) {
            auto d = std::make_shared<Blackbox>(blockSize, kRate, 1.0f);
            d->setGain(0.4f, true);
            d->setTone(0.4f, true);
            d->setOutputLevel(-6.0f, true);
            return d;
        },
        inPlaceRun<Blackbox>, kBlock,
        {{"gain", [](Blackbox& d, bool f) { d.setGain(0.9f, f); }},
         {"tone", [](Blackbox& d, bool f) { d.setTone(0.9f, f); }, true},
         {"output level", [](Blackbox& d, bool f) { d.setOutputLevel(-1.0f, f); }}});
}

} // namespace
