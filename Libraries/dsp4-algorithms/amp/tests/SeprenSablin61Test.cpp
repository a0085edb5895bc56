#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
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

std::vector<float> play(SeprenSablin61& amp, const std::vector<float>& in, int block) {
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
        return play(a, in, kBlock);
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
    const std::vector<float> played = play(amp, noise(kBlock * 20, 9u), kBlock);
    EXPECT_GT(rms(played, 0, played.size()), 1e-3);
    const std::vector<float> out = play(amp, std::vector<float>(kBlock * 1400, 0.0f), kBlock);
    EXPECT_LT(rms(out, out.size() - kBlock, out.size()), 1e-4);

    const std::vector<float> in = noise(13 * 40, 6u);
    SeprenSablin61 blocks(13, kRate, 1.0f), samples(1, kRate, 1.0f);
    initialise(blocks);
    initialise(samples);
    const std::vector<float> a = play(blocks, in, 13), b = play(samples, in, 1);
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
