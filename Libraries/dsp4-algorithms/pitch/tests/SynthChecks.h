#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "ToneAnalysis.h"

#include "dsp4-math/SmoothedValue.h"

// Block runs and family checks of the band-voice synthesisers' tests, in blocks of 64.
namespace synth_checks {

constexpr int kBlock = 64;

// `blocks` blocks of a sine of hz (silence for 0) on both inputs; the left output of the last
// half.
template <typename Synth> std::vector<float> runSine(Synth& synth, double hz, int blocks) {
    std::vector<float> inL(kBlock);
    std::vector<float> outL(kBlock);
    std::vector<float> outR(kBlock);
    std::vector<float> kept;
    for (int b = 0; b < blocks; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            inL[i] = hz > 0.0 ? tone_analysis::sine(b * kBlock + i, hz) : 0.0f;
        }
        std::vector<float> inR = inL;
        synth.process(inL.data(), inR.data(), outL.data(), outR.data());
        if (b >= blocks / 2) {
            kept.insert(kept.end(), outL.begin(), outL.end());
        }
    }
    return kept;
}

inline double meanSquare(const std::vector<float>& x) {
    double sum = 0.0;
    for (float v : x) {
        sum += double(v) * v;
    }
    return x.empty() ? 0.0 : sum / static_cast<double>(x.size());
}

// Every gain of a fresh synthesiser rises from 0: the first block of a loud input is quiet.
template <typename Synth> void expectFadesIn(Synth& synth) {
    std::vector<float> in(kBlock, 0.5f);
    std::vector<float> outL(kBlock);
    std::vector<float> outR(kBlock);
    synth.process(in.data(), in.data(), outL.data(), outR.data());
    for (float y : outL) {
        EXPECT_LT(std::fabs(y), 0.25f);
    }
}

// hostile(synth, v, k) sends each hostile value v (NaN, infinities, out of range) and a selector
// k beside it to every setter; 100 blocks of a loud sine follow each. The output stays finite and
// under 100, and the blocks allocate nothing.
// farBound: the largest output from the far value (1e6) on, for a synth whose laws lift it there.
template <typename Synth, typename Hostile>
void expectBoundedUnderHostileSettings(Synth& synth, Hostile hostile, float farBound = 1.4e5f * 1e6f * 100.0f) {
    std::vector<float> inL(kBlock);
    std::vector<float> inR(kBlock);
    std::vector<float> outL(kBlock);
    std::vector<float> outR(kBlock);
    bool finite = true;
    float peak = 0.0f;
    float farPeak = 0.0f; // from the value far out of range (1e6) on, while it glides away
    bool far = false;
    int n = 0;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float v : {nan, inf, -inf, -3.0f, 0.0f, 1e6f, 0.5f}) {
        const int k = std::isfinite(v) ? static_cast<int>(std::fmin(std::fmax(v, -9.0f), 99.0f)) : 12;
        hostile(synth, v, k);
        far = far || v == 1e6f;
        AllocationCounter allocations;
        for (int b = 0; b < 100; ++b, n += kBlock) {
            for (int i = 0; i < kBlock; ++i) {
                inL[i] = tone_analysis::sine(n + i, 146.8, 1.0);
                inR[i] = -0.5f * inL[i];
            }
            synth.process(inL.data(), inR.data(), outL.data(), outR.data());
            for (int i = 0; i < kBlock; ++i) {
                finite = finite && std::isfinite(outL[i]) && std::isfinite(outR[i]);
                float& p = far ? farPeak : peak;
                p = std::max({p, std::fabs(outL[i]), std::fabs(outR[i])});
            }
        }
        EXPECT_EQ(allocations.count(), 0u) << v;
    }
    EXPECT_TRUE(finite);
    EXPECT_LT(peak, 100.0f);
    // The attack's make-up gain follows the attack unlimited (1 + 0.134 per second of attack), so
    // an attack of 1e6 s lifts the output by about 1.3e5; the spread goes to the doubler unlimited
    // too, whose pan law (n = spread / 2 + 1 / 2 on each side) scales its output by up to the
    // spread, 1e6 (farBound's default holds both).
    EXPECT_LT(farPeak, farBound);
}

// The init flag of the spread reaches the doubler's spread alone: the doubler's wet level and the
// spread make-up glide to the spread's values with the flag as without it, the make-up one block-rate
// step of 49.73592 Hz a block.
template <typename Synth> void expectSpreadWetAndMakeUpAlwaysGlide(const char* name) {
    for (const bool flag : {true, false}) {
        SCOPED_TRACE(testing::Message() << name << ", flag " << flag);
        Synth synth(kBlock, tone_analysis::kRate);
        std::vector<float> in(kBlock, 0.0f), outL(kBlock), outR(kBlock);
        for (int b = 0; b < 300; ++b) {
            synth.process(in.data(), in.data(), outL.data(), outR.data());
        }
        const auto& out = synth.getEngine().getOutput();
        const auto& doubler = synth.getEngine().getDoubler();
        ASSERT_NEAR(out.getSpreadGain(), 1.0f, 1e-6f); // settled at the built spread's make-up
        const float wetBlock = doubler.getWetBlockSmoother().getCurrent();
        const float wetSample = doubler.getWetSampleSmoother().getCurrent();
        const float spreadBefore = doubler.getSpreadBlockSmoother().getCurrent();
        synth.setSpread(0.0f, flag);
        EXPECT_EQ(doubler.getSpreadBlockSmoother().getCurrent(), flag ? 0.0f : spreadBefore);
        EXPECT_EQ(doubler.getWetBlockSmoother().getTarget(), 0.0f);
        EXPECT_EQ(doubler.getWetBlockSmoother().getCurrent(), wetBlock);
        EXPECT_EQ(doubler.getWetSampleSmoother().getCurrent(), wetSample);
        EXPECT_EQ(out.getSpreadTarget(), 1.41f);
        const float before = out.getSpreadGain();
        EXPECT_NEAR(before, 1.0f, 1e-6f);
        SmoothedValue makeUp(before, 49.73592f, tone_analysis::kRate / kBlock);
        makeUp.setTarget(1.41f);
        for (int b = 0; b < 3; ++b) {
            synth.process(in.data(), in.data(), outL.data(), outR.data());
            EXPECT_EQ(out.getSpreadGain(), makeUp.process()) << "block " << b;
        }
        EXPECT_LT(out.getSpreadGain(), 1.4f);
    }
}

} // namespace synth_checks
