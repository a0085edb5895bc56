#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "TestSignals.h"

#include "amp/PellumIV/PellumIV.h"
#include "amp/PellumIVZUV/PellumIVZUV.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

template <typename Amp> void initialise(Amp& amp) {
    amp.setGain(0.6f, true);
    amp.setBass(0.5f, true);
    amp.setMid(0.5f, true);
    amp.setTreb(0.5f, true);
    amp.setMasterVolume(0.7f, true);
}

template <typename Amp> std::vector<float> play(Amp& amp, const std::vector<float>& in, int block) {
    std::vector<float> left(in.size()), right(in.size());
    for (std::size_t i = 0; i + static_cast<std::size_t>(block) <= in.size(); i += static_cast<std::size_t>(block)) {
        amp.process(in.data() + i, in.data() + i, left.data() + i, right.data() + i);
    }
    EXPECT_EQ(left, right);
    return left;
}

double rms(const std::vector<float>& v, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        sum += static_cast<double>(v[i]) * v[i];
    }
    return std::sqrt(sum / static_cast<double>(to - from));
}

TEST(PellumIV, TheMasterTaperPassesItsPoints) {
    const float points[] = {0.0f, 0.05f, 0.15f, 0.265f, 0.39f, 0.515f, 0.625f, 0.725f, 0.8f, 0.9f, 0.985f, 1.0f};
    PellumIV amp(kBlock, kRate);
    for (int k = 0; k < 12; ++k) {
        amp.setMasterVolume(static_cast<float>(k) / 11.0f, false);
        EXPECT_NEAR(amp.masterTarget(), points[k], 1e-5f) << k;
    }
    amp.setMasterVolume(0.5f, false);
    EXPECT_NEAR(amp.masterTarget(), 0.57f, 1e-5f);
    amp.setMasterVolume(std::numeric_limits<float>::quiet_NaN(), false);
    EXPECT_NEAR(amp.masterTarget(), 0.57f, 1e-5f) << "NaN is ignored";
}

TEST(PellumIV, ToneKnobsAreHeldInRangeAndTheZUVIsTheAmpAtItsFixedSettings) {
    const std::vector<float> in = noise(kBlock * 40, 3u);
    const auto run = [&](auto adjust) {
        PellumIV amp(kBlock, kRate);
        initialise(amp);
        adjust(amp);
        return play(amp, in, kBlock);
    };
    EXPECT_EQ(run([](PellumIV& a) { a.setBass(0.0f, true); }), run([](PellumIV& a) { a.setBass(0.01f, true); }));
    EXPECT_EQ(run([](PellumIV& a) { a.setTreb(1.5f, true); }), run([](PellumIV& a) { a.setTreb(0.999f, true); }));
    EXPECT_EQ(run([](PellumIV& a) { a.setMid(-3.0f, true); }), run([](PellumIV& a) { a.setMid(0.01f, true); }));
    EXPECT_EQ(run([](PellumIV& a) { a.setSag(9, true); }), run([](PellumIV& a) { a.setSag(2, true); }));
    EXPECT_NE(run([](PellumIV& a) { a.setTreb(0.01f, true); }), run([](PellumIV& a) { a.setTreb(0.999f, true); }));

    PellumIVZUV zuv(kBlock, kRate);
    initialise(zuv);
    EXPECT_EQ(play(zuv, in, kBlock), run([](PellumIV& a) {
                  a.setSag(1, true);
                  a.setBias(0.5f, true);
              }));
}

TEST(PellumIV, TheFatSwitchFadesOverTwentyMilliseconds) {
    const std::vector<float> in = noise(kBlock * 100, 5u);
    PellumIV switched(kBlock, kRate), fat(kBlock, kRate);
    initialise(switched);
    initialise(fat);
    fat.setFat(true);
    play(fat, std::vector<float>(kBlock * 40, 0.0f), kBlock); // the fade completes in silence
    switched.setFat(true);
    const std::vector<float> a = play(switched, in, kBlock), b = play(fat, in, kBlock);
    EXPECT_GT(rms(a, 0, 64) + rms(b, 0, 64), 0.0);
    double early = 0.0, late = 0.0;
    for (std::size_t i = 0; i < 64; ++i) {
        early += std::fabs(a[i] - b[i]);
    }
    for (std::size_t i = a.size() - 64; i < a.size(); ++i) {
        late += std::fabs(a[i] - b[i]);
    }
    EXPECT_GT(early, 10.0 * late) << "the blend has arrived after 150 ms";
}

TEST(PellumIV, SilenceSettlesToSilence) {
    PellumIV amp(kBlock, kRate);
    initialise(amp);
    play(amp, noise(kBlock * 20, 9u), kBlock);
    const std::vector<float> out = play(amp, std::vector<float>(kBlock * 1400, 0.0f), kBlock);
    EXPECT_LT(rms(out, out.size() - kBlock, out.size()), 1e-4);
}

TEST(PellumIV, AThirteenSampleBlockEqualsTheSampleBySampleResult) {
    const std::vector<float> in = noise(13 * 40, 6u);
    PellumIV blocks(13, kRate), samples(1, kRate);
    initialise(blocks);
    initialise(samples);
    blocks.setFat(true);
    samples.setFat(true);
    const std::vector<float> a = play(blocks, in, 13), b = play(samples, in, 1);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(a[i], b[i], 1e-4f * (1.0f + std::fabs(a[i]))) << i;
    }
}

TEST(PellumIV, HostileSettersGiveBoundedOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    PellumIV amp(kBlock, kRate);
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
        amp.setMasterVolume(bad, true);
        amp.setFat(bad > 0.0f);
        for (const std::vector<float>* signal : {&loud, &silence}) {
            for (int b = 0; b < 20; ++b) {
                AllocationCounter allocations;
                amp.process(signal->data(), signal->data(), left.data(), right.data());
                ASSERT_EQ(allocations.count(), 0u);
                for (float y : left) {
                    ASSERT_TRUE(std::isfinite(y)) << bad;
                    ASSERT_LT(std::fabs(y), 100.0f) << bad;
                }
            }
        }
    }
}

} // namespace
