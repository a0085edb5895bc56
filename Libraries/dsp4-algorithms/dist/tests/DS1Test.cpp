#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"

#include "dist/DS1/DS1.h"

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float distortion;
    float tone;
    float level;
};

void apply(DS1& drive, const Knobs& k, bool immediate) {
    drive.setDistortion(k.distortion, immediate);
    drive.setTone(k.tone, immediate);
    drive.setLevel(k.level, immediate);
}

BlockRun runOf(std::shared_ptr<DS1> drive, int blockSize) {
    return stereoRun(drive, blockSize);
}

// The cutoffs always glide: each run starts after a second of silence.
Factory factoryOf(const Knobs& k) {
    return [k](int blockSize) {
        auto drive = std::make_shared<DS1>(blockSize, kRate, 3, 10);
        apply(*drive, k, true);
        const BlockRun run = runOf(drive, blockSize);
        warmUp(run, blockSize);
        return run;
    };
}

// The curves: A saturates asymmetrically, B passes its input (less 2.1 mV, which the 0.002135 added
// after it cancels) between -4.2 and 2.5, C limits near +0.625 and -0.61.
TEST(DS1, CurvesKeepTheirShapes) {
    DS1 drive(kBlock, kRate, 3, 10);
    EXPECT_NEAR(drive.boosterCurve().calc(5.0f), 3.914f, 0.01f);
    EXPECT_NEAR(drive.boosterCurve().calc(-5.0f), -4.239f, 0.01f);
    EXPECT_NEAR(drive.boosterCurve().calc(0.05f), 2.456f, 0.01f);
    for (float x : {-4.0f, -1.0f, 0.0f, 1.3f, 2.4f}) {
        EXPECT_NEAR(drive.railsCurve().calc(x) + 0.002135f, x, 0.01f) << x;
    }
    EXPECT_NEAR(drive.railsCurve().calc(4.0f), 3.0005f, 1e-3f);
    EXPECT_NEAR(drive.railsCurve().calc(-4.7f), -4.4991f, 1e-3f);
    EXPECT_NEAR(drive.diodeCurve().calc(9.0f), 0.625f, 1e-3f);
    EXPECT_NEAR(drive.diodeCurve().calc(-9.0f), -0.61f, 1e-3f);
}

// The network's numerator carries the level; level 0 leaves the tapered 0.01.
TEST(DS1, ToneLevelNumeratorCarriesTheLevel) {
    for (double t : {0.01, 0.5, 0.99}) {
        const DS1ToneLevelPrototype quiet = ds1ToneLevelPrototype(t, 0.01);
        const DS1ToneLevelPrototype loud = ds1ToneLevelPrototype(t, 0.9999);
        EXPECT_NEAR(quiet.numerator[1] / loud.numerator[1], 0.01 / 0.9999, 1e-9) << t;
        EXPECT_GT(quiet.denominator[0], 0.0);
    }
    const std::vector<float> in = sine(500.0f, 0.1f, kBlock * 200);
    const auto level = [&](float knob) {
        const std::vector<float> out = runBlocks(factoryOf({0.5f, 0.5f, knob})(kBlock), in, kBlock);
        return toneAmplitude(out, 500.0f, out.size() / 2);
    };
    EXPECT_LT(toDb(level(0.0f) / level(1.0f)), -30.0f);
}

// The network's prototype from its ten parts, multiplied out: at two tone and level positions each
// coefficient of N(s) and D(s), worked by hand from
//   N  = (2.68e7 l - 2e7 t l) + (5306.4 l - 968 t l) s + 2.03456 t l s^2,
//   d0 = (10.1 + l)(3.8212e6 + 3.56e5 t - 4e5 t^2) - 3.58e6 l^2,
//   d1 = (10.1 + l)(3163.334496 + 551.9024 t - 458.56 t^2) - 3115.912 l^2,
//   d2 = 0.47422496 (10.1 + l - l^2 + 2.02 t + 0.2 t l) - 0.0844448 t^2 (10.1 + l).
TEST(DS1, ToneLevelPrototypeHoldsTheNetworksCoefficients) {
    struct Case {
        double t, l;
        double numerator[3];
        double denominator[3];
    };
    const Case cases[] = {
        {0.3, 0.7, {14560000.0, 3511.2, 0.4272576}, {40279400.0, 33979.6591328, 5.11447676608}},
        {0.9, 0.2, {1760000.0, 887.04, 0.3662208}, {39178080.0, 33748.0779968, 5.04023819904}},
    };
    for (const Case& c : cases) {
        const DS1ToneLevelPrototype h = ds1ToneLevelPrototype(c.t, c.l);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(h.numerator[k], c.numerator[k], 1e-11 * c.numerator[k]) << "t " << c.t << ", n" << k;
            EXPECT_NEAR(h.denominator[k], c.denominator[k], 1e-11 * c.denominator[k]) << "t " << c.t << ", d" << k;
        }
    }
}

// The network runs the bilinear design of its prototype in direct form I, the numerator's terms
// summed first, then the feedback's subtracted, the sum divided by a0, in double: bit for bit.
TEST(DS1, ToneLevelRunsItsSectionInDirectFormOne) {
    const float rate = kRate;
    DS1ToneLevel network(kBlock, rate);
    network.setTone(0.3f, true, false);
    network.setLevel(0.7f, true, false);
    SmoothedValue tone(0.5f, SmoothedValue::kDefaultCutoffHz, rate / kBlock);
    SmoothedValue level(0.5f, SmoothedValue::kDefaultCutoffHz, rate / kBlock);
    tone.setImmediate(0.3f);
    level.setImmediate(0.7f);
    const double t = tone.process();
    const double l = level.process();
    const DS1ToneLevelPrototype h = ds1ToneLevelPrototype(t, l);
    const double k = 2.0 * static_cast<double>(rate);
    const double k2 = k * k;
    const auto& p = h.numerator;
    const auto& d = h.denominator;
    const double b[3] = {p[0] + p[1] * k + p[2] * k2, 2.0 * p[0] - 2.0 * p[2] * k2, p[0] - p[1] * k + p[2] * k2};
    const double a[3] = {d[0] + d[1] * k + d[2] * k2, 2.0 * d[0] - 2.0 * d[2] * k2, d[0] - d[1] * k + d[2] * k2};

    std::vector<float> block = sine(1234.5f, 0.8f, kBlock);
    block[3] = 1.0f;
    const std::vector<float> in = block;
    network.process(block.data());
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    for (int i = 0; i < kBlock; ++i) {
        const double x = in[static_cast<std::size_t>(i)];
        const double y = (b[0] * x + b[1] * x1 + b[2] * x2 - a[1] * y1 - a[2] * y2) / a[0];
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        ASSERT_EQ(block[static_cast<std::size_t>(i)], static_cast<float>(y)) << i;
    }
}

TEST(DS1, FamilyProperties) {
    for (const Knobs& k : {Knobs{1.0f, 0.5f, 1.0f}, Knobs{0.0f, 0.0f, 1.0f}, Knobs{0.5f, 1.0f, 0.5f}}) {
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 4.0f, 800, "DS1");
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-4f, "DS1");
    }
}

// More distortion, more drive; immediate moves only the drive, the cutoffs glide; the setter fuzz
// keeps the output finite.
TEST(DS1, DistortionDrivesHarderAndSetterFuzzStaysFinite) {
    const std::vector<float> in = sine(300.0f, 0.005f, kBlock * 200);
    const auto level = [&](float distortion) {
        const std::vector<float> out = runBlocks(factoryOf({distortion, 0.5f, 1.0f})(kBlock), in, kBlock);
        return toneAmplitude(out, 300.0f, out.size() / 2);
    };
    EXPECT_GT(level(1.0f), 2.0f * level(0.0f));

    auto drive = std::make_shared<DS1>(kBlock, kRate, 3, 10);
    expectSetterFuzzStaysFinite(
        runOf(drive, kBlock),
        [&](float a, float b, int step) {
            apply(*drive, {a, b, a}, step % 2 == 0);
        },
        100.0f, 8.0f);
}

} // namespace
