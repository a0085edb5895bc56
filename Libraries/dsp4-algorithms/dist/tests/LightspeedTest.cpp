#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"

#include "dist/Lightspeed/Lightspeed.h"

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float drive;
    float freq;
    float loudness;
};

void apply(Lightspeed& drive, const Knobs& k, bool immediate) {
    drive.setDrive(k.drive, immediate);
    drive.setFreq(k.freq, immediate);
    drive.setLoudness(k.loudness, immediate);
}

BlockRun runOf(std::shared_ptr<Lightspeed> drive, int blockSize) {
    return inPlaceRun(drive, blockSize);
}

Factory factoryOf(const Knobs& k) {
    return knobbedFactory(k, apply, runOf);
}

// The joined curve through its stated values (the outer segments to 0.03), continuous at the joins,
// rising throughout, and held at its ends beyond the outer domains.
TEST(Lightspeed, TransferCurveMeetsItsValuesAndHoldsItsEnds) {
    Lightspeed drive(kBlock, kRate);
    struct Case {
        float x;
        double y;
        double tolerance;
    };
    const Case cases[] = {
        {0.0f, 0.0, 1e-3},          {0.5f, 0.4858, 0.01},     {1.0f, 0.8484, 0.01},      {2.0f, 1.1031, 0.01},
        {3.6913702f, 1.2411, 0.01}, {10.0f, 1.3636, 0.03},    {100.0f, 1.7449, 0.01},    {1000.0f, 2.0754, 0.01},
        {-0.5f, -0.4506, 0.01},     {-1.0f, -0.6578, 0.01},   {-2.0f, -0.7761, 0.01},    {-3.5342903f, -0.8475, 0.01},
        {-10.0f, -0.9278, 0.03},    {-100.0f, -1.1752, 0.01}, {-1000.0f, -1.3951, 0.01},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(drive.curve(c.x), c.y, c.tolerance) << c.x;
    }
    for (float edge : {-3.5342903f, 3.6913702f}) {
        EXPECT_NEAR(drive.curve(std::nextafter(edge, -10.0f)), drive.curve(edge), 1e-3) << edge;
    }
    double previous = drive.curve(-2600.0f);
    for (float x = -2500.0f; x < 2500.0f; x += 0.37f) {
        const double y = drive.curve(x);
        ASSERT_GE(y, previous - 1e-6) << x;
        previous = y;
    }
    EXPECT_EQ(drive.curve(1e6f), drive.curve(2499.9531f));
    EXPECT_EQ(drive.curve(-1e6f), drive.curve(-2499.9512f));
    EXPECT_LT(drive.curve(1e6f), 2.3);
}

TEST(Lightspeed, FamilyProperties) {
    for (const Knobs& k : {Knobs{1.0f, 0.5f, 1.0f}, Knobs{0.0f, 0.0f, 1.0f}, Knobs{0.5f, 1.0f, 0.5f}}) {
        // The network's lowest pole is near 1 Hz: silence takes a few seconds to settle.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 4.0f, 3000, "Lightspeed");
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-4f, "Lightspeed");
    }
}

// More drive lifts a quiet sine; more loudness lifts the output; a NaN knob acts as 0.
TEST(Lightspeed, DriveAndLoudnessRaiseTheLevelAndNanKnobsActAsZero) {
    const std::vector<float> in = sine(1000.0f, 0.001f, kBlock * 100);
    const auto level = [&](const Knobs& k) {
        const std::vector<float> out = runBlocks(factoryOf(k)(kBlock), in, kBlock);
        return toneAmplitude(out, 1000.0f, out.size() / 2);
    };
    EXPECT_GT(toDb(level({1.0f, 0.5f, 0.5f}) / level({0.0f, 0.5f, 0.5f})), 20.0f);
    EXPECT_GT(level({0.5f, 0.5f, 1.0f}), level({0.5f, 0.5f, 0.5f}));
    const float nan = std::nanf("");
    const std::vector<float> noiseIn = noise(kBlock * 20, 2, 0.3f);
    EXPECT_EQ(runBlocks(factoryOf({nan, nan, nan})(kBlock), noiseIn, kBlock),
              runBlocks(factoryOf({0.0f, 0.0f, 0.0f})(kBlock), noiseIn, kBlock));
}

// Gliding settles where immediate starts; the setter fuzz keeps the output finite.
TEST(Lightspeed, GlidesSettleAndSetterFuzzStaysFinite) {
    auto gliding = std::make_shared<Lightspeed>(kBlock, kRate);
    apply(*gliding, {0.0f, 0.0f, 0.0f}, true);
    apply(*gliding, {0.8f, 0.6f, 0.9f}, false);
    const std::vector<float> in = noise(kBlock * 2000, 8, 0.2f);
    expectGlideSettles(runOf(gliding, kBlock), factoryOf({0.8f, 0.6f, 0.9f})(kBlock), in, 1e-3f);

    auto drive = std::make_shared<Lightspeed>(kBlock, kRate);
    expectSetterFuzzStaysFinite(
        runOf(drive, kBlock),
        [&](float a, float b, int step) {
            apply(*drive, {a, b, a}, step % 2 == 0);
        },
        100.0f, 8.0f); // retuning between blocks overshoots a little
}

} // namespace
