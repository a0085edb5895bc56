#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"

#include "dist/KingOfTone/KingOfTone.h"

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float gain;
    float tone;
    float pres;
    float volume;
    int mode;
};

void apply(KingOfTone& drive, const Knobs& k, bool immediate) {
    drive.setGain(k.gain, immediate);
    drive.setTone(k.tone, immediate);
    drive.setPres(k.pres, immediate);
    drive.setVolume(k.volume, immediate);
    drive.setMode(k.mode);
}

Factory factoryOf(const Knobs& k, bool immediate = true) {
    return knobbedFactory(k, apply, monoRun<KingOfTone>, immediate);
}

float amplitudeAt(const Knobs& k, float hz, float inputAmplitude) {
    const std::vector<float> out = runBlocks(factoryOf(k)(kBlock), sine(hz, inputAmplitude, kBlock * 200), kBlock);
    return toneAmplitude(out, hz, out.size() / 2);
}

TEST(KingOfTone, FamilyProperties) {
    for (const Knobs& k :
         {Knobs{1.0f, 1.0f, 1.0f, 1.0f, 2}, Knobs{0.0f, 0.0f, 0.0f, 0.5f, 0}, Knobs{0.5f, 0.5f, 0.3f, 1.0f, 1}}) {
        // The tone stack's coupling capacitor into the 1 MΩ load sets a time constant of about 0.1 s.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 5.0f, 1000, "KingOfTone");
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-4f, "KingOfTone");
    }
}

// Knob values that the tapers and stage clamps make equal give equal output: gain 1 and 0.9999
// (both gain positions 0.999), a knob below 0 is 0 and above 1 is 1 (volume -1 and 0 both give
// 1e-5), mode 5 is mode 2; modes 0 and 1 differ.
TEST(KingOfTone, ClampedKnobsAndModesAgree) {
    const std::vector<float> in = noise(kBlock * 40, 3, 0.3f);
    const auto run = [&](const Knobs& k) { return runBlocks(factoryOf(k)(kBlock), in, kBlock); };
    EXPECT_EQ(run({1.0f, 0.4f, 0.6f, 0.8f, 1}), run({0.9999f, 0.4f, 0.6f, 0.8f, 1}));
    EXPECT_EQ(run({0.5f, -2.0f, 3.0f, -1.0f, 5}), run({0.5f, 0.0f, 1.0f, 0.0f, 2}));
    EXPECT_NE(run({0.5f, 0.5f, 0.5f, 0.8f, 0}), run({0.5f, 0.5f, 0.5f, 0.8f, 1}));
}

// The volume pot scales the whole network: volume 0 (position 1e-5) is 80 dB and more below
// volume 1 on a quiet signal; the clean gain grows with the gain knob; a loud input saturates near
// the clippers' swing; the modes order the drive (the soft knee of mode 1 limits earlier than the
// hard knee of mode 0, the diode of mode 2 limits most).
TEST(KingOfTone, VolumeGainAndModesShapeTheLevel) {
    const float full = amplitudeAt({0.5f, 0.5f, 0.5f, 1.0f, 0}, 500.0f, 0.01f);
    const float silent = amplitudeAt({0.5f, 0.5f, 0.5f, 0.0f, 0}, 500.0f, 0.01f);
    EXPECT_LT(toDb(silent) - toDb(full), -80.0f);
    EXPECT_GT(amplitudeAt({1.0f, 0.5f, 0.5f, 1.0f, 0}, 500.0f, 0.001f),
              4.0f * amplitudeAt({0.0f, 0.5f, 0.5f, 1.0f, 0}, 500.0f, 0.001f));
    const float boost = amplitudeAt({1.0f, 0.5f, 0.5f, 1.0f, 0}, 500.0f, 1.0f);
    const float overdrive = amplitudeAt({1.0f, 0.5f, 0.5f, 1.0f, 1}, 500.0f, 1.0f);
    const float distortion = amplitudeAt({1.0f, 0.5f, 0.5f, 1.0f, 2}, 500.0f, 1.0f);
    EXPECT_LT(boost, 3.0f);
    EXPECT_LT(distortion, overdrive);
    EXPECT_LT(distortion, boost);
}

// Tone and presence lift the treble against the bass.
TEST(KingOfTone, ToneAndPresenceLiftTheTreble) {
    const auto tilt = [](const Knobs& k) {
        return toDb(amplitudeAt(k, 4000.0f, 0.001f) / amplitudeAt(k, 200.0f, 0.001f));
    };
    EXPECT_GT(tilt({0.3f, 1.0f, 0.3f, 1.0f, 0}), tilt({0.3f, 0.0f, 0.3f, 1.0f, 0}) + 3.0f);
    EXPECT_GT(tilt({0.3f, 0.5f, 1.0f, 1.0f, 0}), tilt({0.3f, 0.5f, 0.0f, 1.0f, 0}) + 3.0f);
}

// Settings made with immediate = false glide from the built-in positions to where immediate ones start.
TEST(KingOfTone, GlidingSettingsSettleWhereImmediateOnesStart) {
    const Knobs k{0.8f, 0.2f, 0.7f, 0.05f, 1};
    const std::vector<float> in = sine(300.0f, 0.2f, kBlock * 400);
    const std::vector<float> glided = runBlocks(factoryOf(k, false)(kBlock), in, kBlock);
    const std::vector<float> direct = runBlocks(factoryOf(k)(kBlock), in, kBlock);
    for (std::size_t i = in.size() - kBlock; i < in.size(); ++i) {
        ASSERT_NEAR(glided[i], direct[i], 1e-4f) << i;
    }
    EXPECT_GT(peakOf(std::vector<float>(glided.begin(), glided.begin() + kBlock)),
              2.0f * peakOf(direct, in.size() / 2));
}

TEST(KingOfTone, SetterFuzzStaysFinite) {
    auto drive = std::make_shared<KingOfTone>(kBlock, kRate);
    expectSetterFuzzStaysFinite(
        monoRun(drive, kBlock),
        [&](float a, float b, int step) {
            apply(*drive, {a, b, b, a, step % 4}, step % 2 == 0);
        },
        5.0f, 5.0f);
}

} // namespace
