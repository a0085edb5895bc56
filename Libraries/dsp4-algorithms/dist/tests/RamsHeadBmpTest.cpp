#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"

#include "dist/RamsHeadBmp/RamsHeadBmp.h"
#include "dist/common/TwoCornerTone.h"
#include "dsp4-math/StandardTaper.h"

namespace {

// The tone stack's forms: the knob with the immediate flag, each corner on its own setter, the block
// as a range. A form changing fails to build here.
static_assert(std::is_same_v<decltype(&TwoCornerTone::setKnob), void (TwoCornerTone::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TwoCornerTone::setLpfFreq), void (TwoCornerTone::*)(float)>);
static_assert(std::is_same_v<decltype(&TwoCornerTone::setLagFreq), void (TwoCornerTone::*)(float)>);
static_assert(std::is_same_v<decltype(&TwoCornerTone::process), void (TwoCornerTone::*)(const float*, const float*, float*)>);
static_assert(std::is_constructible_v<TwoCornerTone, int, float, float, float, float, float, float, float>);

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float gain = 0.5f;
    float level = 1.0f;
    float tone = 0.5f;
    float blend = 1.0f;
    int mids = 1;
};

void apply(RamsHeadBmp& drive, const Knobs& k, bool immediate) {
    drive.setGain(k.gain, immediate);
    drive.setOutputLevel(k.level, immediate);
    drive.setTone(k.tone, immediate);
    drive.setBlend(k.blend, immediate);
    drive.setMidsSwitchState(k.mids);
}

// Built as the unit builds it, with an input scale of 1.
Factory factoryOf(const Knobs& k, bool immediate = true) {
    return [k, immediate](int blockSize) {
        auto drive = std::make_shared<RamsHeadBmp>(blockSize, kRate, 1.0f);
        apply(*drive, k, immediate);
        return monoRun(drive, blockSize);
    };
}

std::vector<float> runOf(const Knobs& k, const std::vector<float>& in) {
    return runBlocks(factoryOf(k)(kBlock), in, kBlock);
}

TEST(RamsHeadBmp, FamilyProperties) {
    for (const Knobs& k : {Knobs{1.0f, 1.0f, 1.0f, 1.0f, 0}, Knobs{0.0f, 0.5f, 0.0f, 0.5f, 2}, Knobs{}}) {
        // The clippers hold the wet path near 0.1; the dry path passes 1.414 x 3.548 of the input.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 2.0f, 400, "RamsHeadBmp", 5.1f);
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-5f, "RamsHeadBmp");
    }
}

// Blend 0 is the dry input at 1.414 times the level (3.548 at level 1, "t30" at 0.5 of that).
TEST(RamsHeadBmp, BlendZeroIsTheLevelledDryInput) {
    const std::vector<float> in = noise(kBlock * 20, 5, 0.3f);
    const StandardTaper t30("t30");
    for (const auto& [level, gain] : {std::pair{1.0f, 3.548134f}, std::pair{0.5f, t30.calc(0.5f) * 3.548134f}}) {
        const std::vector<float> out = runOf({0.7f, level, 0.5f, 0.0f}, in);
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_NEAR(out[i], 1.414f * gain * in[i], 1e-5f) << level << " " << i;
        }
        // The block form (input block, output block) runs one construction block a call.
        RamsHeadBmp drive(kBlock, kRate, 1.0f);
        apply(drive, {0.7f, level, 0.5f, 0.0f}, true);
        std::vector<float> blocks(in.size());
        for (std::size_t at = 0; at < in.size(); at += kBlock) {
            drive.process(in.data() + at, blocks.data() + at);
        }
        EXPECT_EQ(blocks, out) << level;
    }
}

// The gain knob runs from 0.08913 to 7.328: on a signal small enough for both clippers' slopes at zero
// the wet path's gain follows it.
TEST(RamsHeadBmp, GainSpansItsRange) {
    const auto wetGain = [](float knob) {
        const std::vector<float> out = runOf({knob, 1.0f, 0.5f, 1.0f}, sine(700.0f, 1e-8f, kBlock * 300));
        return toneAmplitude(out, 700.0f, out.size() / 2);
    };
    EXPECT_NEAR(wetGain(1.0f) / wetGain(0.0f), 7.328245f / 0.0891251f, 0.5f);
}

// The mids switch: 0 and 2 set their own corners; any other value the built ones.
TEST(RamsHeadBmp, MidsSwitchSetsTheToneCorners) {
    const std::vector<float> in = noise(kBlock * 40, 3, 0.3f);
    EXPECT_EQ(runOf({0.5f, 1.0f, 0.5f, 1.0f, 1}, in), runOf({0.5f, 1.0f, 0.5f, 1.0f, 7}, in));
    EXPECT_NE(runOf({0.5f, 1.0f, 0.5f, 1.0f, 0}, in), runOf({0.5f, 1.0f, 0.5f, 1.0f, 2}, in));
    EXPECT_NE(runOf({0.5f, 1.0f, 0.5f, 1.0f, 0}, in), runOf({0.5f, 1.0f, 0.5f, 1.0f, 1}, in));
}

// Knobs outside 0..1 act as their ends, a NaN as 0.
TEST(RamsHeadBmp, KnobEndsAgree) {
    const std::vector<float> in = noise(kBlock * 40, 3, 0.3f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(runOf({2.0f, 5.0f, 1e30f, 3.0f}, in), runOf({1.0f, 1.0f, 1.0f, 1.0f}, in));
    EXPECT_EQ(runOf({nan, 0.5f, nan, -1.0f}, in), runOf({0.0f, 0.5f, 0.0f, 0.0f}, in));
}

TEST(RamsHeadBmp, GlidingSettingsSettleWhereImmediateOnesStart) {
    const Knobs k{0.8f, 0.1f, 0.7f, 1.0f};
    const std::vector<float> in = sine(300.0f, 0.2f, kBlock * 800);
    const std::vector<float> glided = runBlocks(factoryOf(k, false)(kBlock), in, kBlock);
    const std::vector<float> direct = runOf(k, in);
    for (std::size_t i = in.size() - kBlock; i < in.size(); ++i) {
        ASSERT_NEAR(glided[i], direct[i], 1e-5f) << i;
    }
    // Built at level 0.5, the gliding pedal starts louder than level 0.1 settles.
    EXPECT_GT(peakOf(std::vector<float>(glided.begin(), glided.begin() + 4 * kBlock)),
              2.0f * peakOf(direct, in.size() / 2));
}

TEST(RamsHeadBmp, SetterFuzzStaysFinite) {
    for (float amplitude : {0.0f, 1.0f}) {
        auto drive = std::make_shared<RamsHeadBmp>(kBlock, kRate, 1.0f);
        expectSetterFuzzStaysFinite(
            monoRun(drive, kBlock),
            [&](float a, float b, int step) {
                apply(*drive, {a, b, a, b, step % 4}, step % 2 == 0);
            },
            amplitude, 6.0f);
    }
}

} // namespace

// The tone stack at DC passes its low-pass branch alone: 0.794 at knob 0 and 0.197 at knob 1, each
// corner setting keeping that (the high-pass branch passes no DC).
TEST(RamsHeadBmpToneStack, PassesTheLowPassGainOfItsKnobAtDc) {
    struct Case {
        float knob;
        float lowPassHz;
        float lagHz;
        float gain;
    };
    for (const Case c : {Case{0.0f, 402.0f, 1205.7f, 0.794f}, Case{1.0f, 402.0f, 1205.7f, 0.197f},
                         Case{0.0f, 640.0f, 600.0f, 0.794f}, Case{1.0f, 700.0f, 110.0f, 0.197f}}) {
        TwoCornerTone tone(kBlock, 48000.0f, 402.0f, 1205.7f, 0.197f, 0.794f, 0.0158f, 0.944f);
        tone.setKnob(c.knob, true);
        tone.setLpfFreq(c.lowPassHz);
        tone.setLagFreq(c.lagHz);
        std::vector<float> block(kBlock);
        for (int b = 0; b < 48000 / kBlock; ++b) {
            std::fill(block.begin(), block.end(), 1.0f);
            tone.process(block.data(), block.data() + kBlock, block.data());
        }
        EXPECT_NEAR(block.back(), c.gain, 5e-5f) << c.knob << " " << c.lowPassHz;
    }
}
