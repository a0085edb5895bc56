#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "HostileSettings.h"
#include "KnobSetter.h"
#include "TestSignals.h"

// Checks shared by the tests of the stereo amps built from (block size, sample rate) whose knobs are
// all setters of the form set(value, immediate): a list of the amp's setters drives them. Each check
// builds its own amps at 44.1 kHz.
namespace knobbedamp {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

template <typename Amp> using Setter = amptest::KnobSetter<Amp>;
template <typename Amp> using Setters = std::vector<Setter<Amp>>;

// As the units initialise their controls: every knob at `value`, at once.
template <typename Amp> void initialise(Amp& amp, const Setters<Amp>& setters, float value = 0.5f) {
    for (auto setter : setters) {
        (amp.*setter)(value, true);
    }
}

// Noise of about +-level for block b.
inline std::vector<float> noiseBlock(int b, int size = kBlock, float level = 0.5f) {
    std::vector<float> v = noise(size, 70u + static_cast<unsigned>(b));
    for (float& x : v) {
        x *= level;
    }
    return v;
}

// The left outputs of `blocks` blocks of noise (blocks first, first + 1, ..., both inputs alike); both
// outputs must agree.
template <typename Amp> std::vector<float> play(Amp& amp, int blocks, float level = 0.5f, int first = 0) {
    std::vector<float> all, outL(kBlock), outR(kBlock);
    for (int b = 0; b < blocks; ++b) {
        const std::vector<float> in = noiseBlock(first + b, kBlock, level);
        amp.process(in.data(), in.data(), outL.data(), outR.data());
        EXPECT_EQ(outL, outR);
        all.insert(all.end(), outL.begin(), outL.end());
    }
    return all;
}

// For every setter: after 20 blocks at the defaults, set(0.9, true) and set(0.9, false) differ from one
// another and the glide from an untouched amp within `firstBlocks` blocks, and `settleBlocks` later the
// glide has met the jump (for the first `meeting` setters: a glide of a free-running LFO's speed leaves
// it at another phase for good).
template <typename Amp>
void expectJumpsAndGlides(const Setters<Amp>& setters, float level, int firstBlocks, int settleBlocks,
                          std::size_t meeting = ~std::size_t{0}) {
    int index = 0;
    for (auto setter : setters) {
        Amp jump(kBlock, kRate), glide(kBlock, kRate), reference(kBlock, kRate);
        for (Amp* amp : {&jump, &glide, &reference}) {
            initialise(*amp, setters);
            play(*amp, 20, level);
        }
        (jump.*setter)(0.9f, true);
        (glide.*setter)(0.9f, false);
        const std::vector<float> j = play(jump, firstBlocks, level, 20), g = play(glide, firstBlocks, level, 20),
                                 r = play(reference, firstBlocks, level, 20);
        EXPECT_NE(j, g) << "control " << index;
        EXPECT_NE(g, r) << "control " << index;
        const int late = 20 + firstBlocks + settleBlocks;
        play(jump, settleBlocks, level, 20 + firstBlocks);
        play(glide, settleBlocks, level, 20 + firstBlocks);
        const std::vector<float> jLate = play(jump, 1, level, late), gLate = play(glide, 1, level, late);
        if (static_cast<std::size_t>(index) < meeting) {
            EXPECT_LT(maxDifference(jLate, gLate), 2e-3 * std::max(0.01f, peakOf(jLate))) << "control " << index;
        }
        ++index;
    }
}

// With every knob at 0.7, blocks of 13 samples give what blocks of one sample give.
template <typename Amp> void expectOddBlockEqualsSampleBySample(const Setters<Amp>& setters, float tolerance) {
    Amp block(13, kRate), single(1, kRate);
    initialise(block, setters, 0.7f);
    initialise(single, setters, 0.7f);
    std::vector<float> outL(13), outR(13);
    for (int b = 0; b < 40; ++b) {
        const std::vector<float> in = noiseBlock(b, 13);
        block.process(in.data(), in.data(), outL.data(), outR.data());
        for (std::size_t i = 0; i < in.size(); ++i) {
            float l = 0.0f, r = 0.0f;
            single.process(&in[i], &in[i], &l, &r);
            ASSERT_NEAR(outL[i], l, tolerance) << b << " " << i;
        }
    }
}

// Every setter given the hostile values of HostileSettings.h (the flag set for values above 0.5), on
// loud noise and on silence: finite output below `bound`, no allocation.
template <typename Amp> void expectHostileSettersBounded(const Setters<Amp>& setters, float bound) {
    Amp amp(kBlock, kRate);
    initialise(amp, setters);
    std::vector<float> outR(kBlock);
    expectBoundedUnderHostileSettings(
        kBlock,
        [&](float bad) {
            for (auto setter : setters) {
                (amp.*setter)(bad, bad > 0.5f);
            }
        },
        [&](float* l, float* r, float* out) { amp.process(l, r, out, outR.data()); }, 8.0f, bound);
}

} // namespace knobbedamp
