/*
 * Plays sines, constants and noise through tone stack cores one block at a time and checks what
 * comes out. Each test builds its own cores, moves knobs through setters whose flag picks a jump
 * (true) or a glide (false), then calls process, which overwrites the block in place. Most checks
 * compare two cores fed the same signal, so a difference can come only from their settings. A core
 * carries filter state from block to block, so the order of calls matters.
 */
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DspMeasure.h"
#include "TestSignals.h"

#include "amp/common/SablinReverb65Stages.h"
#include "amp/common/TonestackCore.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 128;

// Steady-state gain in dB of a sine at hz through the core.
float gainDb(TonestackCore& core, float hz) {
    const auto run = [&](float* block) { core.process(block); };
    return static_cast<float>(dspmeasure::sineGainDb(run, kBlock, kRate, hz, 1.0, 1.0));
}

TEST(TonestackCore, KnobsShapeTheResponseWhereTheirNetworksAct) {
    struct Case {
        const char* name;
        void (TonestackCore::*set)(float, bool);
        float hz;
        float minimumLiftDb; // from knob 0 to knob 1
    };
    for (const Case c :
         {Case{"bass", &TonestackCore::setBass, 60.0f, 6.0f}, Case{"treble", &TonestackCore::setTreble, 6000.0f, 6.0f},
          Case{"middle", &TonestackCore::setMiddle, 700.0f, 3.0f},
          Case{"volume", &TonestackCore::setVolume, 700.0f, 40.0f}}) {
        // A fresh pair per case keeps one knob's setting and the filter state out of the next
        // measurement; the other knobs stay as built.
        TonestackCore low(kBlock, kRate), high(kBlock, kRate);
        (low.*c.set)(0.0f, true);
        (high.*c.set)(1.0f, true);
        EXPECT_GT(gainDb(high, c.hz) - gainDb(low, c.hz), c.minimumLiftDb) << c.name;
    }
    TonestackCore middle(kBlock, kRate);
    const float mid = gainDb(middle, 700.0f);
    EXPECT_LT(mid, 0.0f) << "a passive network only loses";
    // The lower bound keeps a core that outputs silence from passing the loss check above.
    EXPECT_GT(mid, -40.0f);
}

TEST(TonestackCore, DcDecaysToZeroAndPositionsAreKeptOffThePotEnds) {
    TonestackCore core(kBlock, kRate);
    std::vector<float> block(kBlock);
    // 400 blocks of 128 samples are 51200 samples, about 1.16 s at 44.1 kHz.
    for (int b = 0; b < 400; ++b) {
        // Refilled each time because process has replaced the constant with its output.
        block.assign(block.size(), 1.0f);
        core.process(block.data());
    }
    EXPECT_NEAR(block.back(), 0.0f, 1e-4f);

    struct Case {
        float given;
        float kept;
    };
    const std::vector<float> in = noise(kBlock, 7u);
    // The '68 Custom's own core keeps its positions within the same ends; a NaN never reaches it.
    const auto expectKept = [&](auto built, const std::vector<Case>& cases) {
        for (const Case c : cases) {
            // Two new cores start from equal state, so exact equality holds only if both positions
            // end up the same: -3 must act as 0.0001 and 7 as 0.999.
            auto given = built(), kept = built();
            given.setBass(c.given, true);
            kept.setBass(c.kept, true);
            std::vector<float> a = in, b = in;
            given.process(a.data());
            kept.process(b.data());
            EXPECT_EQ(a, b) << c.given;
        }
    };
    const std::vector<Case> ends{Case{0.0f, 0.0001f}, Case{-3.0f, 0.0001f}, Case{1.0f, 0.999f}, Case{7.0f, 0.999f}};
    std::vector<Case> withNaN = ends;
    withNaN.push_back(Case{std::numeric_limits<float>::quiet_NaN(), 0.0001f});
    expectKept([] { return TonestackCore(kBlock, kRate); }, withNaN);
    expectKept([] { return SablinReverb68CustomTonestackCore(kBlock, kRate); }, ends);
}

TEST(TonestackCore, ABassStepGlidesOverAFewMilliseconds) {
    TonestackCore gliding(kBlock, kRate), jumped(kBlock, kRate);
    gliding.setBass(1.0f, false);
    jumped.setBass(1.0f, true);
    const std::vector<float> in = noise(kBlock, 9u);
    std::vector<float> g = in, j = in;
    gliding.process(g.data());
    jumped.process(j.data());
    EXPECT_NE(g, j) << "the first block still sounds the old setting";
    // Once the glide is over (3.2 ms time constant) and the slowest pole of the network has let
    // the difference of the two states die away, the two agree.
    for (int b = 0; b < 300; ++b) {
        g = noise(kBlock, 20u + static_cast<unsigned>(b));
        j = g;
        gliding.process(g.data());
        jumped.process(j.data());
    }
    for (std::size_t i = 0; i < g.size(); ++i) {
        EXPECT_NEAR(g[i], j[i], 1e-6f) << i;
    }
}

TEST(TonestackCore, BlocksAllocateNothingAndStayFinite) {
    TonestackCore core(kBlock, kRate);
    std::vector<float> block(kBlock);
    // One core takes all four values in turn, so state left by an extreme setting would show in
    // later blocks.
    for (float bad : {std::numeric_limits<float>::infinity(), -1e9f, 0.0f, 1.0f}) {
        core.setBass(bad, false);
        core.setMiddle(bad, true);
        core.setTreble(bad, false);
        core.setVolume(bad, false);
        // Filled before the counter exists, so the noise vector's own allocation is not counted
        // against process.
        block = noise(kBlock, 3u);
        AllocationCounter allocations;
        core.process(block.data());
        EXPECT_EQ(allocations.count(), 0u);
        EXPECT_TRUE(allFinite(block)) << bad;
    }
}

} // namespace
