#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "BitPattern.h"
#include "DriveTestKit.h"

#include "dist/KlonCentaur/KlonCentaur.h"

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float gain;
    float treble;
    float output;
};

void apply(KlonCentaur& drive, const Knobs& k, bool immediate) {
    drive.setGain(k.gain, immediate);
    drive.setTreble(k.treble, immediate);
    drive.setOutput(k.output, immediate);
}

BlockRun runOf(std::shared_ptr<KlonCentaur> drive, int blockSize) {
    return inPlaceRun(drive, blockSize);
}

Factory factoryOf(const Knobs& k) {
    return knobbedFactory(k, apply, runOf);
}

// The unit steps paths B and C's first filters one sample at a time inside the clipper's pass: each
// filter stepped so gives its block form bit for bit, block after block, its pot gliding between.
template <typename Filter> void expectStepsMatchTheBlockForm(float rate) {
    constexpr int kCount = 4 * kBlock;
    Filter block(kCount, rate);
    Filter stepped(kCount, rate);
    const std::vector<float> in = noise(kCount * 6, 3, 0.5f);
    std::vector<float> expected(in.size());
    std::vector<float> actual(in.size());
    for (int k = 0; k < 6; ++k) {
        const float pot = k < 3 ? 0.9f : 0.1f;
        block.setPot(pot, false);
        stepped.setPot(pot, false);
        block.process(in.data() + k * kCount, expected.data() + k * kCount);
        stepped.retune();
        for (int i = k * kCount; i < (k + 1) * kCount; ++i) {
            float x = in[static_cast<std::size_t>(i)];
            stepped.filter(&x, &x, 1);
            actual[static_cast<std::size_t>(i)] = x;
        }
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(bitsOf(actual[i]), bitsOf(expected[i])) << "sample " << i;
    }
}

TEST(KlonCentaurPathFilter, SampleStepsMatchTheBlockForm) {
    const float upRate = 4.0f * kRate;
    expectStepsMatchTheBlockForm<KlonCentaurFilterB>(upRate);
    expectStepsMatchTheBlockForm<KlonCentaurFilterC1>(upRate);
    expectStepsMatchTheBlockForm<KlonCentaurFilterC2>(upRate);
}

TEST(KlonCentaur, TransferCurveIsTheIdentityUpToTenAndLimitsAsymmetrically) {
    KlonCentaur drive(kBlock, kRate);
    struct Case {
        float x;
        float y;
        float tolerance;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 1e-3f},         {5.0f, 5.00117f, 0.01f},    {10.0f, 10.00405f, 0.01f},
        {13.5f, 11.588378f, 1e-3f},  {50.0f, 11.588378f, 1e-3f}, {-15.318594f, -10.16512f, 1e-3f},
        {-100.0f, -10.1706f, 1e-3f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(drive.curve(c.x), c.y, c.tolerance) << c.x;
    }
    EXPECT_NEAR(drive.curve(0.01f) / 0.01f, 1.0f, 0.01f);
}

TEST(KlonCentaur, FamilyProperties) {
    for (const Knobs& k : {Knobs{1.0f, 0.5f, 1.0f}, Knobs{0.0f, 0.0f, 1.0f}, Knobs{0.5f, 1.0f, 0.5f}}) {
        // The curve limits near +-11.6 before the tone stage, whose treble lift adds up to about 9 dB.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 40.0f, 800, "KlonCentaur");
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-4f, "KlonCentaur");
    }
}

// Output 0 leaves the numerator at 1e-5 of full (about -100 dB); the gain knob raises the drive; the
// output knob scales a quiet signal proportionally (the stage is linear).
TEST(KlonCentaur, OutputScalesTheNumeratorAndGainRaisesTheDrive) {
    const std::vector<float> in = sine(800.0f, 0.001f, kBlock * 200);
    const auto level = [&](const Knobs& k) {
        const std::vector<float> out = runBlocks(factoryOf(k)(kBlock), in, kBlock);
        return toneAmplitude(out, 800.0f, out.size() / 2);
    };
    EXPECT_NEAR(toDb(level({0.5f, 0.5f, 0.0f}) / level({0.5f, 0.5f, 1.0f})), -100.0f, 1.0f);
    EXPECT_GT(level({1.0f, 0.5f, 1.0f}), 2.0f * level({0.3f, 0.5f, 1.0f}));
    const std::vector<float> a = runBlocks(factoryOf({1.5f, 2.0f, -1.0f})(kBlock), in, kBlock);
    const std::vector<float> b = runBlocks(factoryOf({1.0f, 1.0f, 0.0f})(kBlock), in, kBlock);
    EXPECT_EQ(a, b);
}

TEST(KlonCentaur, GlidesSettleAndSetterFuzzStaysFinite) {
    auto gliding = std::make_shared<KlonCentaur>(kBlock, kRate);
    apply(*gliding, {0.0f, 0.0f, 0.0f}, true);
    apply(*gliding, {0.8f, 0.6f, 0.9f}, false);
    const std::vector<float> in = noise(kBlock * 800, 8, 0.2f);
    expectGlideSettles(runOf(gliding, kBlock), factoryOf({0.8f, 0.6f, 0.9f})(kBlock), in, 1e-3f);

    auto drive = std::make_shared<KlonCentaur>(kBlock, kRate);
    const BlockRun run = runOf(drive, kBlock);
    expectSetterFuzzStaysFinite(
        run,
        [&](float a, float b, int step) {
            apply(*drive, {a, b, a}, step % 2 == 0);
        },
        100.0f, 200.0f); // jumps of a loaded tone stage overshoot
    // The overshoots pass: held at one setting the output returns below the level of a clipped square
    // wave (+-11.6) through the full treble lift.
    apply(*drive, {1.0f, 1.0f, 1.0f}, true);
    const std::vector<float> held = runBlocks(run, sine(100.0f, 100.0f, kBlock * 200), kBlock);
    EXPECT_LT(peakOf(held, held.size() - kBlock), 64.0f);
}

} // namespace
