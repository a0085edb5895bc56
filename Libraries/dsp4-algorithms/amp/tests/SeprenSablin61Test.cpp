#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AmpTestHarness.h"
#include "TestSignals.h"

#include "amp/SeprenSablin61/SeprenSablin61.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

void initialise(SeprenSablin61& amp) {
    amp.setGain(0.6f, true);
    amp.setBass(0.5f, true);
    amp.setMid(0.5f, true);
    amp.setTreb(0.5f, true);
    amp.setBias(0.5f, true);
    amp.setSag(1, true);
    amp.setTone(0.5f, true);
    amp.setBrightSw(false, true);
}

TEST(SeprenSablin61, BiasSagToneAndTheBrightSwitchBehaveAsStated) {
    SeprenSablin61 amp(kBlock, kRate, 1.0f);
    EXPECT_FLOAT_EQ(amp.threshold(), 25.99977f) << "as constructed";
    const struct {
        float knob, threshold;
    } cases[] = {{0.0f, 23.99977f}, {1.0f, 27.99977f}, {0.5f, 25.99977f}, {9.0f, 27.99977f}};
    for (const auto& c : cases) {
        amp.setBias(c.knob, false);
        EXPECT_FLOAT_EQ(amp.threshold(), c.threshold) << c.knob;
    }
    const std::vector<float> in = noise(kBlock * 40, 3u);
    const auto run = [&](auto adjust) {
        SeprenSablin61 a(kBlock, kRate, 1.0f);
        initialise(a);
        adjust(a);
        return amptest::playStereo(a, in, kBlock);
    };
    EXPECT_EQ(run([](SeprenSablin61& a) { a.setSag(5, true); }), run([](SeprenSablin61& a) { a.setSag(2, true); }));
    EXPECT_EQ(run([](SeprenSablin61& a) { a.setMid(-1.0f, true); }),
              run([](SeprenSablin61& a) { a.setMid(0.0f, true); }));
    EXPECT_NE(run([](SeprenSablin61& a) { a.setMid(0.0f, true); }),
              run([](SeprenSablin61& a) { a.setMid(1.0f, true); }));
    EXPECT_NE(run([](SeprenSablin61& a) { a.setBrightSw(false, true); }),
              run([](SeprenSablin61& a) { a.setBrightSw(true, true); }));
}

TEST(SeprenSablin61, PlaysSettlesToSilenceAndAThirteenSampleBlockMatches) {
    SeprenSablin61 amp(kBlock, kRate, 1.0f);
    initialise(amp);
    const std::vector<float> played = amptest::playStereo(amp, noise(kBlock * 20, 9u), kBlock);
    EXPECT_GT(amptest::rms(played, 0, played.size()), 1e-3);
    const std::vector<float> out = amptest::playStereo(amp, std::vector<float>(kBlock * 1400, 0.0f), kBlock);
    EXPECT_LT(amptest::rms(out, out.size() - kBlock, out.size()), 1e-4);

    const std::vector<float> in = noise(13 * 40, 6u);
    SeprenSablin61 blocks(13, kRate, 1.0f), samples(1, kRate, 1.0f);
    initialise(blocks);
    initialise(samples);
    const std::vector<float> a = amptest::playStereo(blocks, in, 13), b = amptest::playStereo(samples, in, 1);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(a[i], b[i], 1e-5f * (1.0f + std::fabs(a[i]))) << i;
    }
}

TEST(SeprenSablin61, HostileSettersGiveBoundedOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    SeprenSablin61 amp(kBlock, kRate, 1.0f);
    initialise(amp);
    const std::vector<float> loud = noise(kBlock, 5u), silence(kBlock, 0.0f);
    std::vector<float> left(kBlock), right(kBlock);
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 1.0f}) {
        amp.setGain(bad, true);
        amp.setBass(bad, false);
        amp.setMid(bad, true);
        amp.setTreb(bad, false);
        amp.setBias(bad, false);
        amp.setSag(bad > 0.0f ? 9 : -9, false);
        amp.setTone(bad, true);
        amp.setBrightSw(bad > 0.0f, bad < 0.0f);
        amptest::expectBlocksBounded(

            [&](const float* in) -> const std::vector<float>& {
                amp.process(in, in, left.data(), right.data());

                return left;
            },

            loud, silence, bad, 100.0f);
    }
}

} // namespace
