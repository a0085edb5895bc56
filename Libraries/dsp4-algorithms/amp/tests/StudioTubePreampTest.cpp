/*
 * Drives StudioTubePreamp one block at a time and checks what it plays against silence, a second
 * instance, fixed bounds or a table of levels. The process call overwrites the block it is given,
 * so a test that needs its input again, or feeds two preamps alike, copies it first. A newly built
 * preamp is silent, so each test sets a gain before it expects sound. Filters and smoothers keep
 * their state between calls, which is why comparisons use separate instances fed in step.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "AllocationCounter.h"
#include "TestSignals.h"

#include "amp/StudioTubePreamp/StudioTubePreamp.h"

namespace {

constexpr float kRate = 44100.0f;
// The process call takes only a pointer, so each buffer handed to it must hold the block size the
// preamp was built with.
constexpr int kBlock = 256;

TEST(StudioTubePreamp, SilentUntilItsGainIsSetThenBounded) {
    StudioTubePreamp preamp(kBlock, kRate, 1.0f);
    const float* work = preamp.getWorkBuffer();
    EXPECT_EQ(std::vector<float>(work, work + kBlock), std::vector<float>(kBlock, 0.0f))
        << "the work buffer is a block of zeros when built";
    // The input is not silent, so the zeros expected afterwards can only come from the gain.
    std::vector<float> block = noise(kBlock, 3u);
    preamp.process(block.data());
    EXPECT_EQ(block, std::vector<float>(kBlock, 0.0f)) << "the gain smoother starts at 0";

    preamp.setGain(1.0f, true);
    float peak = 0.0f;
    // 100 blocks of 256 samples are 25600 samples, about 0.58 s. The peak spans all of them, the
    // first block after the gain change included.
    for (int b = 0; b < 100; ++b) {
        block = noise(kBlock, 10u + static_cast<unsigned>(b));
        for (float& x : block) {
            x *= 4.0f;
        }
        preamp.process(block.data());
        for (float y : block) {
            peak = std::max(peak, std::fabs(y));
        }
    }
    EXPECT_GT(peak, 0.01f);
    EXPECT_LT(peak, 20.0f);
}

// The units' level 1 scales the mono input by 1 / 4.2426. An init of the gain takes effect at once,
// a set glides from silence to the same sound.
TEST(StudioTubePreamp, AGainInitJumpsASetGlides) {
    // The scale itself is about 0.2357; its reciprocal is compared, to half a unit of the fourth
    // decimal.
    EXPECT_NEAR(1.0f / StudioTubePreamp(kBlock, kRate, 1.0f).getInputScale(), 4.2426f, 5e-5f);
    StudioTubePreamp jump(kBlock, kRate, 1.0f), glide(kBlock, kRate, 1.0f);
    jump.setGain(0.6f, true);
    glide.setGain(0.6f, false);
    std::vector<float> a(kBlock), b(kBlock), in(kBlock);
    // The phase runs on the absolute sample index (block 2 starts at sample 512), so the sine has
    // no jump at a block edge that would sound as a click.
    const auto sine = [&](int block) {
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] =
                0.01f * std::sin(6.2831853f * 1000.0f * static_cast<float>(block * kBlock + i) / kRate);
        }
    };
    // 200 blocks are about 1.16 s, time for the glide to settle; a and b then hold the last block
    // only.
    for (int block = 0; block < 200; ++block) {
        sine(block);
        a = in;
        b = in;
        jump.process(a.data());
        glide.process(b.data());
        // Only the first block can tell the two apart. Its first 32 samples, 0.73 ms, cover about
        // three quarters of a 1 kHz period, so they include a crest of the input.
        if (block == 0) {
            // The glide's first samples stay near silence while the jump's already play.
            EXPECT_GT(peakOf(std::vector<float>(a.begin(), a.begin() + 32)),
                      10.0f * peakOf(std::vector<float>(b.begin(), b.begin() + 32)));
        }
    }
    EXPECT_GT(peakOf(a), 0.0f);
    EXPECT_LT(maxDifference(a, b), 1e-3 * peakOf(a));
}

TEST(StudioTubePreamp, HostileSettersGiveFiniteOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    StudioTubePreamp preamp(kBlock, kRate, 1.0f);
    preamp.setGain(0.7f, true);
    const std::vector<float> loud = noise(kBlock, 5u), silence(kBlock, 0.0f);
    std::vector<float> block(kBlock);
    // One preamp goes through all the values in turn, so a NaN or infinity kept in its state would
    // also show under the settings that follow.
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 10.0f}) {
        preamp.setGain(bad, false);
        preamp.setBass(bad, false);
        preamp.setMid(bad, true);
        preamp.setTreb(bad, false);
        preamp.setMidfreq(bad, false);
        // A comparison with NaN is false, so NaN gives -5, as do 0 and the negative values; the
        // positive ones give 7.
        preamp.setSag(static_cast<int>(bad > 0 ? 7 : -5), false); // not this amp's: logged, no effect
        // Silence follows the loud signal to expose a state that keeps itself going without input.
        for (const std::vector<float>* signal : {&loud, &silence}) {
            for (int b = 0; b < 20; ++b) {
                block = *signal;
                // Built after the copy into the block and read before the checks, so it counts
                // over the process call alone.
                AllocationCounter allocations;
                preamp.process(block.data());
                ASSERT_EQ(allocations.count(), 0u) << bad;
                for (float y : block) {
                    ASSERT_TRUE(std::isfinite(y)) << "setting " << bad;
                    ASSERT_LT(std::fabs(y), 100.0f) << "setting " << bad;
                }
            }
        }
    }
}

// Bass, middle and treble are the three bands of the parametric stack (82 Hz Q 0.6, the middle at
// 700 Hz Q 0.7, 4 kHz Q 0.5; -15 .. +15 dB behind a -15 dB pad): the table is that network's
// response, met at a level where the preamp is linear enough.
TEST(StudioTubePreamp, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    // Each row is a frequency in Hz, then the level in dB with the knob at its low end, middle and
    // high end. At the middle only the pad remains, -15.00 everywhere; the ends lie evenly about
    // it, as bass at 100 Hz does with -15 - 13.83 = -28.83 and -15 + 13.83 = -1.17.
    const std::vector<amptest::ToneKnob<StudioTubePreamp>> knobs = {{"bass",
                                                                     &StudioTubePreamp::setBass,
                                                                     {{100.0, -28.83, -15.00, -1.17},
                                                                      {500.0, -16.53, -15.00, -13.47},
                                                                      {2000.0, -15.11, -15.00, -14.89},
                                                                      {5000.0, -15.02, -15.00, -14.98}}},
                                                                    {"mid",
                                                                     &StudioTubePreamp::setMid,
                                                                     {{100.0, -15.91, -15.00, -14.09},
                                                                      {500.0, -26.56, -15.00, -3.44},
                                                                      {2000.0, -19.23, -15.00, -10.77},
                                                                      {5000.0, -15.81, -15.00, -14.19}}},
                                                                    {"treble",
                                                                     &StudioTubePreamp::setTreb,
                                                                     {{100.0, -15.06, -15.00, -14.94},
                                                                      {500.0, -16.23, -15.00, -13.77},
                                                                      {2000.0, -24.02, -15.00, -5.98},
                                                                      {5000.0, -28.81, -15.00, -1.19}}}};
    for (const amptest::ToneKnob<StudioTubePreamp>& knob : knobs) {
        // Each point is measured on a new preamp, so no filter state or knob setting carries over
        // from the one before.
        amptest::expectResponseTable(knob.name, knob.rows, [&](float position, double hz) {
            StudioTubePreamp preamp(kBlock, kRate, 1.0f);
            preamp.setGain(0.5f, true);
            // The middle band's centre must be the 700 Hz the table was worked for, or the mid
            // rows would not fit.
            preamp.setMidfreq(700.0f, true);
            (preamp.*knob.set)(position, true);
            return dspmeasure::toDb(
                dspmeasure::fundamentalGain([&](float* b) { preamp.process(b); }, kBlock, kRate, hz, 1e-3, 2.0));
        });
    }
}

// The level the preamp is built with scales its input and nothing else: built with twice the level,
// half the input plays as the whole does at the level, bit for bit (halving and doubling are exact).
TEST(StudioTubePreamp, TheBuiltLevelScalesTheInput) {
    StudioTubePreamp once(kBlock, kRate, 1.0f), twice(kBlock, kRate, 2.0f);
    EXPECT_EQ(twice.getInputScale(), 2.0f * once.getInputScale());
    once.setGain(0.6f, true);
    twice.setGain(0.6f, true);
    float peak = 0.0f;
    for (unsigned b = 0; b < 20; ++b) {
        // The copy is taken before either preamp runs; after the two process calls both vectors
        // hold outputs.
        std::vector<float> whole = noise(kBlock, 50u + b), half(whole);
        for (float& x : half) {
            x *= 0.5f;
        }
        once.process(whole.data());
        twice.process(half.data());
        ASSERT_EQ(whole, half) << "block " << b;
        // Two silent preamps would also match bit for bit, so the peak is kept to show that there
        // was sound to compare.
        peak = std::max(peak, peakOf(whole));
    }
    EXPECT_GT(peak, 1e-3f) << "the preamp sounds";
}

} // namespace
