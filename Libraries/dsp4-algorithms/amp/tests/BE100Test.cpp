#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AmpTestHarness.h"
#include "TestSignals.h"

#include "amp/BE100/BE100.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

void initialise(BE100& amp) {
    amp.setGain(0.6f, true);
    amp.setBass(0.5f, true);
    amp.setMid(0.5f, true);
    amp.setTreb(0.5f, true);
    amp.setPresence(0.5f, true);
    amp.setMasterVolume(0.7f, true);
    amp.setSag(1, true);
}

TEST(BE100, GainOrMasterAtZeroIsSilentFromTheFirstBlockAndHbeFlipsThePolarity) {
    const std::vector<float> in = noise(kBlock * 10, 3u);
    for (const bool masterOff : {false, true}) {
        BE100 amp(kBlock, kRate, 1.0f);
        initialise(amp);
        masterOff ? amp.setMasterVolume(0.0f, true) : amp.setGain(0.0f, true);
        const std::vector<float> out = amptest::playMono(amp, in, kBlock);
        // The push-pull halves cancel at rest to within the rounding of their curves.
        EXPECT_LT(amptest::rms(out, 0, out.size()), 1e-12) << (masterOff ? "master" : "gain");
    }
    BE100 amp(kBlock, kRate, 1.0f);
    initialise(amp);
    EXPECT_GT(amptest::rms(amptest::playMono(amp, in, kBlock), 0, in.size()), 1e-3);
    EXPECT_EQ(amp.getOutputPolarity(), 1.0f);
    amp.setHBE(true);
    EXPECT_EQ(amp.getOutputPolarity(), -1.0f);
    amp.setHBE(false);
    EXPECT_EQ(amp.getOutputPolarity(), 1.0f);
}

TEST(BE100, SwitchesAndTonesGlideAndSagHoldsItsRows) {
    const std::vector<float> in = noise(kBlock * 60, 5u);
    const auto run = [&](auto adjust) {
        BE100 amp(kBlock, kRate, 1.0f);
        initialise(amp);
        adjust(amp);
        return amptest::playMono(amp, in, kBlock);
    };
    EXPECT_EQ(run([](BE100& a) { a.setSag(-1, true); }), run([](BE100& a) { a.setSag(0, true); }));
    EXPECT_EQ(run([](BE100& a) { a.setSag(7, true); }), run([](BE100& a) { a.setSag(2, true); }));
    // A tone change glides even when immediate: the first samples after it are still those of the old
    // setting; a Sat change glides over 20 ms.
    for (auto change : {+[](BE100& a) { a.setBass(1.0f, true); }, +[](BE100& a) { a.setSat(true); },
                        +[](BE100& a) { a.setHBE(true); }, +[](BE100& a) { a.setFat(true); }}) {
        const std::vector<float> before = run([](BE100&) {});
        const std::vector<float> after = run(change);
        EXPECT_NEAR(after[0], before[0], 1e-3f * (1.0f + std::fabs(before[0])));
        EXPECT_GT(std::fabs(after.back() - before.back()) +
                      std::fabs(after[after.size() - 2] - before[before.size() - 2]),
                  1e-6f);
    }
}

TEST(BE100, SilenceSettlesToSilence) {
    BE100 amp(kBlock, kRate, 1.0f);
    initialise(amp);
    amptest::playMono(amp, noise(kBlock * 20, 9u), kBlock);
    const std::vector<float> out = amptest::playMono(amp, std::vector<float>(kBlock * 1400, 0.0f), kBlock);
    EXPECT_LT(amptest::rms(out, out.size() - kBlock, out.size()), 1e-5);
}

TEST(BE100, AThirteenSampleBlockEqualsTheSampleBySampleResult) {
    const std::vector<float> in = noise(13 * 40, 6u);
    BE100 blocks(13, kRate, 1.0f), samples(1, kRate, 1.0f);
    initialise(blocks);
    initialise(samples);
    const std::vector<float> a = amptest::playMono(blocks, in, 13), b = amptest::playMono(samples, in, 1);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(a[i], b[i], 1e-4f * (1.0f + std::fabs(a[i]))) << i;
    }
}

TEST(BE100, HostileSettersGiveBoundedOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    BE100 amp(kBlock, kRate, 1.0f);
    initialise(amp);
    const std::vector<float> loud = noise(kBlock, 5u), silence(kBlock, 0.0f);
    std::vector<float> out(kBlock);
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 1.0f}) {
        amp.setGain(bad, true);
        amp.setBass(bad, false);
        amp.setMid(bad, true);
        amp.setTreb(bad, false);
        amp.setPresence(bad, true);
        amp.setMasterVolume(bad, true);
        amp.setSag(bad > 0.0f ? 9 : -9, false);
        for (const bool on : {bad > 0.0f}) {
            amp.setC45(on);
            amp.setFat(on);
            amp.setHBE(on);
            amp.setSat(on);
            amp.setVoice(on);
        }
        amptest::expectBlocksBounded(

            [&](const float* in) -> const std::vector<float>& {
                amp.process(in, in + kBlock, out.data());

                return out;
            },

            loud, silence, bad, 100.0f);
    }
}

} // namespace
