#include <cmath>
#include <cstddef>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"

#include "dist/Boost/Boost.h"
#include "dsp4-math/SmoothedValue.h"

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

// The gain in dB with the immediate flag.
static_assert(std::is_same_v<decltype(&Boost::setGain), void (Boost::*)(float, bool)>);

// The gain the boost applies to a constant 1 on both inputs, sample by sample.
std::vector<float> gainTrace(Boost& boost, int blocks, std::vector<float>* right = nullptr) {
    std::vector<float> ones(kBlock, 1.0f), outL(kBlock), outR(kBlock), trace;
    for (int b = 0; b < blocks; ++b) {
        boost.process(ones.data(), ones.data(), outL.data(), outR.data());
        trace.insert(trace.end(), outL.begin(), outL.end());
        if (right != nullptr) {
            right->insert(right->end(), outR.begin(), outR.end());
        }
    }
    return trace;
}

TEST(Boost, SettledGainFollowsTheClampedDecibelValue) {
    struct Case {
        float db;
        float gain;
    };
    const float nan = std::nanf("");
    for (const Case& c : {Case{0.0f, 1.0f}, Case{10.0f, 3.1622777f}, Case{6.0f, 1.9952623f}, Case{12.0f, 3.1622777f},
                          Case{-3.0f, 1.0f}, Case{nan, 1.0f}}) {
        Boost boost(kBlock, kRate);
        boost.setGain(c.db, true);
        const std::vector<float> trace = gainTrace(boost, 1);
        // To half a unit of the last printed digit: 3.1622777 is 10^0.5 taken in double and stored as
        // a float; a neighbouring float would print apart.
        EXPECT_NEAR(trace.front(), c.gain, 5e-8f) << c.db;
        EXPECT_NEAR(trace.back(), c.gain, 5e-8f) << c.db;
    }
}

// Unity at construction; a step without immediate rises along a 20 ms one-pole, the same on both sides.
TEST(Boost, AGlidingStepRisesAlongATwentyMillisecondOnePole) {
    Boost boost(kBlock, kRate);
    EXPECT_FLOAT_EQ(gainTrace(boost, 1).back(), 1.0f);
    boost.setGain(10.0f, false);
    std::vector<float> right;
    const std::vector<float> trace = gainTrace(boost, 300, &right);
    EXPECT_EQ(trace, right);
    const float target = 3.1622777f;
    const auto oneTimeConstant = static_cast<std::size_t>(0.02f * kRate);
    const float expected = target - (target - 1.0f) * std::exp(-1.0f);
    EXPECT_NEAR(trace[oneTimeConstant], expected, 0.01f);
    EXPECT_GT(trace.front(), 1.0f);
    EXPECT_LT(trace.front(), 1.01f);
    EXPECT_NEAR(trace.back(), target, 1e-4f);
    // Sample for sample the glide of a 0.02 s smoother at the rate from 1 toward 3.1622777, and not
    // that of 0.021 s.
    for (const float seconds : {0.02f, 0.021f}) {
        SmoothedValue glide(1.0f, TimeConstantSec{seconds}, kRate);
        glide.setTarget(target);
        std::vector<float> reference(trace.size());
        for (float& g : reference) {
            g = glide.process();
        }
        EXPECT_EQ(trace == reference, seconds == 0.02f) << seconds;
    }

    std::vector<float> in(kBlock, 0.5f), outL(kBlock), outR(kBlock);
    AllocationCounter allocations;
    boost.process(in.data(), in.data(), outL.data(), outR.data());
    EXPECT_EQ(allocations.count(), 0u);
}

// The block as its steps with the two inputs apart: per sample one step of the gain's glide, then
// each side times it, the left from the left input and the right from the right; over a glide up
// and one back down.
TEST(Boost, EachSideIsItsInputTimesTheGlideBitForBit) {
    Boost boost(kBlock, kRate);
    SmoothedValue glide(1.0f, TimeConstantSec{0.02f}, kRate);
    const std::vector<float> left = noise(kBlock * 80, 5, 0.7f), right = noise(kBlock * 80, 6, 0.4f);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (int b = 0; b < 80; ++b) {
        if (b == 0 || b == 40) {
            const float db = b == 0 ? 8.0f : 2.0f;
            boost.setGain(db, false);
            glide.setTarget(static_cast<float>(std::pow(10.0, 0.05 * static_cast<double>(db))));
        }
        const float* l = left.data() + b * kBlock;
        const float* r = right.data() + b * kBlock;
        std::vector<float> inL(l, l + kBlock), inR(r, r + kBlock);
        boost.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            const float g = glide.process();
            ASSERT_EQ(outL[i], l[i] * g) << "block " << b << ", sample " << i;
            ASSERT_EQ(outR[i], r[i] * g) << "block " << b << ", sample " << i;
        }
    }
}

// Every knob jumps with the init flag and glides without it.
TEST(Boost, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<Boost>(
        "Boost",
        [](int blockSize) {
            auto d = std::make_shared<Boost>(blockSize, kRate);
            d->setGain(0.4f, true);
            return d;
        },
        stereoRun<Boost>, kBlock,
        {{"Gain", [](Boost& d, bool f) { d.setGain(0.9f, f); }}});
}

} // namespace
