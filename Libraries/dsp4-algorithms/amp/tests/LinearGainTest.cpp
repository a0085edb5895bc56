#include <algorithm>
#include <cmath>
#include <limits>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"

#include "amp/LinearGain/LinearGain.h"
#include "dsp4-math/VectorOps.h"
#include "tables/StandardTonestackTable.h"

namespace {

using stereoamp::kBlock;
using stereoamp::kRate;

constexpr float kTwoPi = 6.2831853f;

// Peak of the left output over the last 20 blocks of 200 blocks of a sine at `hz`, amplitude `a`.
float steadyPeak(LinearGain& amp, float hz, float a) {
    std::vector<float> in(kBlock), outL(kBlock), outR(kBlock);
    float peak = 0.0f;
    for (int b = 0; b < 200; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = a * std::sin(kTwoPi * hz * static_cast<float>(b * kBlock + i) / kRate);
        }
        amp.process(in.data(), in.data(), outL.data(), outR.data());
        if (b >= 180) {
            peak = std::max(peak, peakOf(outL));
        }
    }
    return peak;
}

TEST(LinearGain, StoresItsGainAtMostOne) {
    struct Case {
        float value;
        float stored;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (const Case& c : {Case{0.3f, 0.3f}, Case{1.7f, 1.0f}, Case{-0.5f, -0.5f}, Case{-4.0f, -4.0f}, Case{-inf, 0.0f},
                          Case{inf, 1.0f}, Case{nan, 0.0f}}) {
        LinearGain amp(kBlock, kRate, 1.0f);
        amp.setGain(c.value, false);
        EXPECT_EQ(amp.getGain(), c.stored) << c.value;
    }
}

TEST(LinearGain, CentredToneStackIsFlatAtTheStatedLevel) {
    // 0.2357045 x 7.943282 x 19.272728 x 0.2361836 = 8.52 at every frequency above the DC blocker.
    const float expected = 0.2357045f * 7.943282f * 19.272728f * 0.2361836f;
    for (float hz : {200.0f, 1000.0f, 5000.0f}) {
        LinearGain amp(kBlock, kRate, 1.0f);
        EXPECT_NEAR(steadyPeak(amp, hz, 0.1f), 0.1f * expected, 0.01f * expected) << hz;
    }
    // A negative gain inverts and scales, with no lower limit.
    for (float gain : {-0.5f, -4.0f}) {
        LinearGain inverted(kBlock, kRate, 1.0f);
        inverted.setGain(gain, true);
        EXPECT_NEAR(steadyPeak(inverted, 1000.0f, 0.1f), -gain * 0.1f * expected, -gain * 0.01f * expected) << gain;
    }
}

TEST(LinearGain, ToneControlsLiftTheirBands) {
    struct Case {
        const char* name;
        float bass, mid, treb, hz;
        float gain; // the table's band gain at that corner
    };
    const float chain = 0.2357045f * 7.943282f * 19.272728f;
    for (const Case& c : {Case{"bass up, low band", 1.0f, 0.0f, 0.0f, 40.0f, 0.6762922f},
                          Case{"treble up, high band", 0.0f, 0.0f, 1.0f, 15000.0f, 0.570164f},
                          Case{"all down, low band", 0.0f, 0.0f, 0.0f, 40.0f, 0.07412157f}}) {
        LinearGain amp(kBlock, kRate, 1.0f);
        amp.setBass(c.bass, true);
        amp.setMid(c.mid, true);
        amp.setTreb(c.treb, true);
        // The one-pole crossovers leak the neighbouring bands in, so the band gain is approached
        // (within 40 %), never exceeded by much.
        const float measured = steadyPeak(amp, c.hz, 0.1f) / (0.1f * chain);
        EXPECT_GT(measured, 0.6f * c.gain) << c.name;
        EXPECT_LT(measured, 1.1f * c.gain) << c.name;
    }
}

// The tone stack holds bass, middle and treble to 0 .. 1.
TEST(LinearGain, ToneControlsBeyondTheirTravelActAsItsEnds) {
    amptest::expectKnobsHeldAtBothEnds<LinearGain>(
        {{"bass", &LinearGain::setBass, 0.0f, 1.0f},
         {"mid", &LinearGain::setMid, 0.0f, 1.0f},
         {"treb", &LinearGain::setTreb, 0.0f, 1.0f}},
        [](auto adjust) { return stereoamp::afterSettings<LinearGain>(adjust); });
}

// A block size below 1 builds an amp whose process does nothing, as the other amps do: a negative
// size would otherwise ask for buffers of an impossible length and throw.
TEST(LinearGain, ABlockSizeBelowOneBuildsAnAmpThatProcessesNothing) {
    for (int blockSize : {0, -1, -64}) {
        std::vector<float> in(4, 0.5f), outL(4, 7.0f), outR(4, 7.0f);
        EXPECT_NO_THROW({
            LinearGain amp(blockSize, kRate, 1.0f);
            amp.setGain(0.5f, true);
            amp.process(in.data(), in.data(), outL.data(), outR.data());
        }) << blockSize;
        EXPECT_EQ(outL, std::vector<float>(4, 7.0f)) << blockSize;
        EXPECT_EQ(outR, std::vector<float>(4, 7.0f)) << blockSize;
    }
}

// The gain glides from its start value 1 with a one-pole of 0.01 s, one step per sample before the
// sample is scaled. The chain after the gain is linear, so the gliding amp's output equals that of an
// amp resting at gain 1 fed the input times the glide worked here: g + (1 - g) b^(n + 1), with
// b = exp(-1 / (0.01 fs)). A time constant of 0.0095 s or 0.0105 s misses by about 1.5 % of the peak.
TEST(LinearGain, TheGainGlidesFromOneWithATenMillisecondTimeConstant) {
    const double b = std::exp(-1.0 / (0.01 * static_cast<double>(kRate)));
    constexpr float kTarget = 0.2f;
    LinearGain gliding(kBlock, kRate, 1.0f), resting(kBlock, kRate, 1.0f);
    gliding.setGain(kTarget, true);
    std::vector<float> in(kBlock), scaled(kBlock), outA(kBlock), outB(kBlock), right(kBlock);
    double glide = 1.0;
    float peak = 0.0f;
    float worst = 0.0f;
    for (int block = 0; block < 40; ++block) { // 58 ms, nearly six time constants
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            in[k] = 0.3f * std::sin(kTwoPi * 440.0f * static_cast<float>(block * kBlock + i) / kRate);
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

TEST(LinearGain, ConstantInputDecaysThroughTheDcBlocker) {
    LinearGain amp(kBlock, kRate, 1.0f);
    const std::vector<float> dc(kBlock, 0.5f);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (int b = 0; b < 300; ++b) {
        amp.process(dc.data(), dc.data(), outL.data(), outR.data());
    }
    EXPECT_LT(peakOf(outL), 1e-3f);
}

TEST(LinearGain, FamilyProperties) {
    // The two inputs mix into one mono block, the same on both outputs.
    stereoamp::expectOneInputPlaysAsHalfOnBoth<LinearGain>([](LinearGain& a) { a.setTreb(0.8f, true); });
    stereoamp::expectSilenceSettles<LinearGain>([](LinearGain& a) { a.setGain(1.0f, true); });
    stereoamp::expectOddBlockEqualsSampleBySample<LinearGain>([](LinearGain& a) {
        a.setGain(0.2f, false);
        a.setTreb(0.9f, false);
    });
    // immediate is ignored: gain and tone glide either way, and the glide has begun in the first block.
    LinearGain jump(kBlock, kRate, 1.0f), glide(kBlock, kRate, 1.0f), reference(kBlock, kRate, 1.0f);
    jump.setGain(0.2f, true);
    jump.setBass(0.9f, true);
    glide.setGain(0.2f, false);
    glide.setBass(0.9f, false);
    const std::vector<float> j = stereoamp::runNoise(jump, 1), g = stereoamp::runNoise(glide, 1);
    EXPECT_EQ(j, g);
    EXPECT_NE(g, stereoamp::runNoise(reference, 1));
    // The middle and treble alike, each alone.
    for (auto set : {&LinearGain::setMid, &LinearGain::setTreb}) {
        LinearGain toneJump(kBlock, kRate, 1.0f), toneGlide(kBlock, kRate, 1.0f);
        (toneJump.*set)(0.1f, true);
        (toneGlide.*set)(0.1f, false);
        const std::vector<float> tj = stereoamp::runNoise(toneJump, 3), tg = stereoamp::runNoise(toneGlide, 3);
        EXPECT_EQ(tj, tg);
        LinearGain untouched(kBlock, kRate, 1.0f);
        EXPECT_NE(tg, stereoamp::runNoise(untouched, 3));
    }
    // The tone controls move smoothly after an init too: the first block after one is not the block
    // the stack plays once the move has settled (over silence, which leaves every state at rest).
    for (const auto& tone : {std::make_pair("bass", &LinearGain::setBass), std::make_pair("mid", &LinearGain::setMid),
                             std::make_pair("treb", &LinearGain::setTreb)}) {
        LinearGain moving(kBlock, kRate, 1.0f), settled(kBlock, kRate, 1.0f);
        (moving.*tone.second)(0.9f, true);
        (settled.*tone.second)(0.9f, true);
        stereoamp::runSilence(settled, 400);
        EXPECT_NE(stereoamp::runNoise(moving, 1), stereoamp::runNoise(settled, 1)) << tone.first;
    }
    stereoamp::expectHostileSettersBounded<LinearGain>(
        [](LinearGain& a, float v) {
            a.setGain(v < -1.0f ? -1.0f : v, true); // a gain far below -1 scales the output as it should
            a.setBass(v, true);
            a.setMid(v, false);
            a.setTreb(v, true);
        },
        40.0f);
}

// Bass, middle and treble are the three controls of the tone table (a splitter's band gains and
// crossovers on a 5 x 5 x 5 grid): the table is that network's response at the grid's own points, met
// at a level where the amp is linear enough.
TEST(LinearGain, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<LinearGain>(
        {{"bass",
          &LinearGain::setBass,
          {{100.0, -22.43, -12.54, -5.25},
           {500.0, -20.20, -12.54, -15.99},
           {2000.0, -16.96, -12.54, -17.03},
           {5000.0, -15.67, -12.54, -15.06}}},
         {"mid",
          &LinearGain::setMid,
          {{100.0, -13.64, -12.54, -9.68},
           {500.0, -23.03, -12.54, -2.63},
           {2000.0, -19.33, -12.54, -3.74},
           {5000.0, -15.83, -12.54, -7.87}}},
         {"treble",
          &LinearGain::setTreb,
          {{100.0, -12.88, -12.54, -13.15},
           {500.0, -12.80, -12.54, -18.20},
           {2000.0, -16.99, -12.54, -12.93},
           {5000.0, -20.71, -12.54, -8.04}}}},
        [](LinearGain&) {}, amptest::Stereo{}, kBlock, kRate, 0.001);
}

// The level the amp is built with scales its input and nothing else.
TEST(LinearGain, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<LinearGain>([](LinearGain& a) { stereoamp::turnUp(a); });
}

// The block is its steps: the inputs' mean; per sample the gain's step times the scaled input times
// +18 dB; the 10 Hz DC blocker; the tone stack per sample; x19.272728; one block to both outputs.
// Rebuilt from stages built and set as the amp builds and sets them, bit for bit, the inputs apart
// and the gain and tone gliding.
TEST(LinearGain, TheBlockIsItsStepsBitForBit) {
    const float level = 2.0f;
    LinearGain amp(kBlock, kRate, level);
    OnePoleLag dcBlocker(10.0f, kRate, 0.0f);
    ThreeDli tone(tables::kStandardTonestackTable.data(), kBlock, kRate);
    SmoothedValue gain(1.0f, TimeConstantSec{0.01f}, kRate);
    std::vector<float> outL(kBlock), outR(kBlock), mean(kBlock), w(kBlock), y(kBlock);
    for (int b = 0; b < 60; ++b) {
        if (b == 3) {
            amp.setGain(-0.4f, false);
            amp.setBass(0.9f, false);
            amp.setMid(0.2f, false);
            amp.setTreb(0.7f, false);
            gain.setTarget(-0.4f);
            tone.setControl1(0.9f);
            tone.setControl2(0.2f);
            tone.setControl3(0.7f);
        }
        std::vector<float> inL = stereoamp::noiseBlock(b), inR = stereoamp::noiseBlock(b + 400);
        for (float& v : inR) {
            v *= 0.3f;
        }
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            mean[k] = 0.5f * inL[k] + 0.5f * inR[k];
            w[k] = gain.process() * (level / LinearGain::kLevelForUnitScale * mean[k]) * 7.943282f;
        }
        dcBlocker.processHighPass(w.data(), w.data() + kBlock, w.data());
        for (float& v : w) {
            v = tone.processSmoothed(v);
        }
        vectorScale(y.data(), w.data(), 19.272728f, kBlock);
        ASSERT_EQ(outL, y) << "block " << b;
        ASSERT_EQ(outR, y) << "block " << b;
    }
}

} // namespace
