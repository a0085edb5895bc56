#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DspMeasure.h"
#include "AmpTestHarness.h"
#include "TestSignals.h"

#include "amp/AcousticSim/AcousticSim.h"
#include "amp/AcousticSimKV/AcousticSimKV.h"
#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/SharedToneStack.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

void initialise(AcousticSim& amp) {
    amp.setGain(0.5f, true);
    amp.setBass(0.5f, true);
    amp.setMid(0.5f, true);
    amp.setTreb(0.5f, true);
    amp.setPreFiltType(0, true);
}

TEST(AcousticSim, BodyModelsSwitchAtOnceOrThroughAFade) {
    const std::vector<float> in = noise(kBlock * 40, 3u);
    const auto immediate = [&](int type) {
        AcousticSim amp(kBlock, kRate, 1.0f);
        initialise(amp);
        amp.setPreFiltType(type, true);
        EXPECT_EQ(amp.selectedBank(), type >= 1 && type <= 5 ? type : 0);
        return amptest::playStereo(amp, in, kBlock);
    };
    EXPECT_EQ(immediate(9), immediate(0));
    EXPECT_EQ(immediate(-2), immediate(0));
    EXPECT_NE(immediate(3), immediate(0));

    // A deferred change keeps bank 0 until the fade has fallen below 1e-5 at a block start (about
    // 90 ms at the 20 Hz cutoff), then fades bank 3 back in.
    AcousticSim amp(kBlock, kRate, 1.0f);
    initialise(amp);
    amp.setPreFiltType(3, false);
    std::vector<float> left(kBlock), right(kBlock);
    const std::vector<float> block = noise(kBlock, 8u);
    int switchedAt = -1;
    float quietest = 1e9f;
    for (int b = 0; b < 200 && switchedAt < 0; ++b) {
        amp.process(block.data(), block.data(), left.data(), right.data());
        quietest = std::min(quietest, dspmeasure::peakOf(left, 0, kBlock));
        if (amp.selectedBank() == 3) {
            switchedAt = b;
        }
    }
    const double switchMs = 1000.0 * switchedAt * kBlock / kRate;
    EXPECT_GT(switchMs, 70.0);
    EXPECT_LT(switchMs, 120.0);
    EXPECT_LT(quietest, 1e-3f) << "the output had faded out";
    for (int b = 0; b < 100; ++b) {
        amp.process(block.data(), block.data(), left.data(), right.data());
    }
    EXPECT_GT(dspmeasure::peakOf(left, 0, kBlock), 0.01f) << "and fades back in";
}

TEST(AcousticSim, GainZeroSilencesLoudInputStaysClippedAndKVIsLouder) {
    AcousticSim silent(kBlock, kRate, 1.0f);
    initialise(silent);
    silent.setGain(0.0f, true);
    const std::vector<float> in = noise(kBlock * 20, 4u);
    const std::vector<float> out = amptest::playStereo(silent, in, kBlock);
    EXPECT_EQ(out, std::vector<float>(out.size(), 0.0f));

    AcousticSim loud(kBlock, kRate, 1.0f);
    initialise(loud);
    loud.setGain(1.0f, true);
    std::vector<float> big = in;
    for (float& x : big) {
        x *= 1000.0f;
    }
    EXPECT_LE(dspmeasure::peakOf(amptest::playStereo(loud, big, kBlock), 0, big.size()), 5.0f);

    std::vector<float> quiet = in;
    for (float& x : quiet) {
        x *= 0.01f;
    }
    AcousticSim plain(kBlock, kRate, 1.0f);
    AcousticSimKV kv(kBlock, kRate, 1.0f);
    initialise(plain);
    initialise(kv);
    const std::vector<float> a = amptest::playStereo(plain, quiet, kBlock), b = amptest::playStereo(kv, quiet, kBlock);
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_NEAR(b[i], a[i] * (2.4118316f / 1.7298163f), 1e-5f + 1e-5f * std::fabs(b[i])) << i;
    }
}

// The four knobs hold their travel, whatever the units pass on: past either end each plays as that end.
TEST(AcousticSim, KnobsHoldTheirTravel) {
    const std::vector<float> in = noise(kBlock * 40, 3u);
    const auto run = [&](auto adjust) {
        AcousticSim amp(kBlock, kRate, 1.0f);
        initialise(amp);
        adjust(amp);
        return amptest::playStereo(amp, in, kBlock);
    };
    amptest::expectKnobsHeldAtBothEnds<AcousticSim>({{"gain", &AcousticSim::setGain, 0.0f, 1.0f},
                                                     {"bass", &AcousticSim::setBass, 0.0f, 1.0f},
                                                     {"mid", &AcousticSim::setMid, 0.0f, 1.0f},
                                                     {"treb", &AcousticSim::setTreb, 0.0f, 1.0f}},
                                                    run);
}

// The mono form runs the same steps on its one input: the stereo form's result for the mean of its two.
TEST(AcousticSim, TheMonoFormIsTheStereoFormOfTheMean) {
    const std::vector<float> left = noise(kBlock * 120, 8u), right = noise(kBlock * 120, 9u);
    AcousticSim stereo(kBlock, kRate, 1.0f), mono(kBlock, kRate, 1.0f);
    initialise(stereo);
    initialise(mono);
    stereo.setPreFiltType(2, false);
    mono.setPreFiltType(2, false);
    std::vector<float> outL(kBlock), outR(kBlock), mean(kBlock), out(kBlock);
    for (std::size_t at = 0; at < left.size(); at += kBlock) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            mean[i] = 0.5f * left[at + i] + 0.5f * right[at + i];
        }
        stereo.process(left.data() + at, right.data() + at, outL.data(), outR.data());
        mono.process(mean.data(), mean.data() + kBlock, out.data());
        EXPECT_EQ(outL, out) << at;
        EXPECT_EQ(outR, out) << at;
    }
    EXPECT_EQ(mono.selectedBank(), 2);
}

TEST(AcousticSim, AThirteenSampleBlockEqualsTheSampleBySampleResult) {
    const std::vector<float> in = noise(13 * 40, 6u);
    AcousticSim blocks(13, kRate, 1.0f), samples(1, kRate, 1.0f);
    initialise(blocks);
    initialise(samples);
    amptest::expectThirteenSampleBlocksMatch(blocks, samples, in, amptest::Stereo{}, 1e-4f);
}

TEST(AcousticSim, HostileSettersGiveBoundedOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    AcousticSimKV amp(kBlock, kRate, 1.0f);
    initialise(amp);
    const std::vector<float> loud = noise(kBlock, 5u), silence(kBlock, 0.0f);
    std::vector<float> left(kBlock), right(kBlock);
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 1.0f}) {
        amp.setGain(bad, true);
        amp.setBass(bad, false);
        amp.setMid(bad, true);
        amp.setTreb(bad, false);
        amp.setPreFiltType(bad > 0.0f ? 1000 : -1000, bad > 0.0f);
        amptest::expectBlocksBounded(

            [&](const float* in) -> const std::vector<float>& {
                amp.process(in, in, left.data(), right.data());

                return left;
            },

            loud, silence, bad, 5.0f + 1e-6f);
    }
}

// Bass, middle and treble are the three controls of the shared three-band tone table (a splitter's band
// gains and crossovers on a 5 x 5 x 5 grid): the table is that network's response at the grid's own
// points, met at a level where the amp is linear enough.
TEST(AcousticSim, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<AcousticSim>(
        {{"bass",
          &AcousticSim::setBass,
          {{100.0, -6.85, 0.00, 11.38},
           {500.0, -0.50, 0.00, 5.53},
           {2000.0, 0.19, 0.00, -0.33},
           {5000.0, 0.06, 0.00, -0.20}}},
         {"mid",
          &AcousticSim::setMid,
          {{100.0, -0.68, 0.00, 4.85},
           {500.0, -7.37, 0.00, 10.97},
           {2000.0, -5.51, 0.00, 10.15},
           {5000.0, -2.15, 0.00, 6.80}}},
         {"treble",
          &AcousticSim::setTreb,
          {{100.0, -0.01, 0.00, 0.08},
           {500.0, -0.15, 0.00, 1.55},
           {2000.0, -1.80, 0.00, 7.29},
           {5000.0, -5.18, 0.00, 9.97}}}},
        [](AcousticSim& amp) { initialise(amp); }, amptest::Stereo{}, kBlock, kRate, 0.001);
}

// The block is its steps: the inputs' mean; the gain's and the fade's block steps; per sample the
// compressor on the scaled input times the fade's sample step times the gain; a pending body model
// taken at the block start once the fade is below 1e-5; the bank; the tone per sample times the output
// gain; the clipper; one block to both outputs. Rebuilt from stages built and set as the amp builds
// and sets them, bit for bit, the inputs apart, the knobs gliding and a faded switch to bank 3.
TEST(AcousticSim, TheBlockIsItsStepsBitForBit) {
    AcousticSim amp(kBlock, kRate, 1.0f);
    AcousticSimPreFilter bank(kBlock, kRate);
    ThreeDli tone = buildSharedToneStack(kBlock, kRate);
    SmoothedValue gain(30.0f, TimeConstantSec{0.1f}, kRate / static_cast<float>(kBlock));
    SmoothedValue fade(1.0f, 20.0f, kRate);
    Compressor compressor(kBlock, kRate);
    compressor.setMakeupGainDb(6.0f, 0);
    compressor.setRatio(14.0f);
    compressor.setThresholdDB(-30.0f, 0);
    compressor.setAttackTime(0.0048f);
    compressor.setReleaseTime(0.0398f);
    BlockClipper clipper(kBlock, 5.0f);
    initialise(amp);
    gain.setTarget(10.0f, true);
    for (int control = 1; control <= 3; ++control) {
        ampblocks::setTone(tone, control, 0.5f, true);
    }
    bool pending = false;
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock), y(kBlock);
    for (int b = 0; b < 240; ++b) {
        if (b == 4) {
            amp.setGain(0.9f, false);
            amp.setBass(0.1f, false);
            amp.setMid(0.8f, false);
            amp.setTreb(0.7f, false);
            amp.setPreFiltType(3, false);
            gain.setTarget(18.0f, false);
            ampblocks::setTone(tone, 1, 0.1f, false);
            ampblocks::setTone(tone, 2, 0.8f, false);
            ampblocks::setTone(tone, 3, 0.7f, false);
            pending = true;
            fade.setTarget(0.0f);
        }
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            inL[k] = 0.8f * std::sin(0.037f * static_cast<float>(b * kBlock + i));
            inR[k] = 0.3f * std::sin(0.0113f * static_cast<float>(b * kBlock + i) + 1.0f);
        }
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        const float g = gain.process();
        const float f0 = fade.process();
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const float mono = 0.5f * inL[k] + 0.5f * inR[k];
            y[k] = compressor.process((1.0f / 4.2426f) * mono) * fade.process() * g;
        }
        if (pending && f0 < 0.00001f) {
            bank.select(3);
            pending = false;
            fade.setTarget(1.0f);
        }
        bank.process(y.data());
        for (float& v : y) {
            v = tone.processSmoothed(v) * 1.7298163f;
        }
        clipper.processBlock(y.data());
        ASSERT_EQ(outL, y) << "block " << b;
        ASSERT_EQ(outR, y) << "block " << b;
    }
    EXPECT_EQ(amp.selectedBank(), 3);
    EXPECT_EQ(bank.selected(), 3);
}

} // namespace
