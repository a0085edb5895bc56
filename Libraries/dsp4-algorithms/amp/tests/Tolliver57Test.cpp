#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "TestSignals.h"

#include "amp/Tolliver57/Tolliver57.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

void initialise(Tolliver57& amp) {
    amp.setGain(0.6f, true);
    amp.setBass(0.5f, true);
    amp.setMid(0.5f, true);
    amp.setTreb(0.5f, true);
    amp.setBias(0.5f, true);
    amp.setSag(1, true);
    amp.setPresence(0.2f, true);
}

std::vector<float> play(Tolliver57& amp, const std::vector<float>& in, int block) {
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

TEST(Tolliver57, BiasSagAndTheMiddleToneBehaveAsStated) {
    Tolliver57 amp(kBlock, kRate, 1.0f);
    EXPECT_FLOAT_EQ(amp.threshold(), 47.99977f) << "as constructed";
    const struct {
        float knob, threshold;
    } cases[] = {{0.0f, 45.99977f}, {1.0f, 49.99977f}, {0.5f, 47.99977f}, {9.0f, 49.99977f}};
    for (const auto& c : cases) {
        amp.setBias(c.knob, false);
        EXPECT_FLOAT_EQ(amp.threshold(), c.threshold) << c.knob;
    }
    const std::vector<float> in = noise(kBlock * 40, 3u);
    const auto run = [&](auto adjust) {
        Tolliver57 a(kBlock, kRate, 1.0f);
        initialise(a);
        adjust(a);
        return play(a, in, kBlock);
    };
    EXPECT_EQ(run([](Tolliver57& a) { a.setSag(5, true); }), run([](Tolliver57& a) { a.setSag(2, true); }));
    EXPECT_EQ(run([](Tolliver57& a) { a.setMid(-1.0f, true); }), run([](Tolliver57& a) { a.setMid(0.0f, true); }));
    EXPECT_NE(run([](Tolliver57& a) { a.setMid(0.0f, true); }), run([](Tolliver57& a) { a.setMid(1.0f, true); }));
    EXPECT_NE(run([](Tolliver57& a) { a.setPresence(0.0f, true); }),
              run([](Tolliver57& a) { a.setPresence(1.0f, true); }));
}

TEST(Tolliver57, PlaysSettlesToSilenceAndAThirteenSampleBlockMatches) {
    Tolliver57 amp(kBlock, kRate, 1.0f);
    initialise(amp);
    const std::vector<float> played = play(amp, noise(kBlock * 20, 9u), kBlock);
    EXPECT_GT(rms(played, 0, played.size()), 1e-3);
    const std::vector<float> out = play(amp, std::vector<float>(kBlock * 1400, 0.0f), kBlock);
    EXPECT_LT(rms(out, out.size() - kBlock, out.size()), 1e-4);

    const std::vector<float> in = noise(13 * 40, 6u);
    Tolliver57 blocks(13, kRate, 1.0f), samples(1, kRate, 1.0f);
    initialise(blocks);
    initialise(samples);
    const std::vector<float> a = play(blocks, in, 13), b = play(samples, in, 1);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(a[i], b[i], 1e-5f * (1.0f + std::fabs(a[i]))) << i;
    }
}

TEST(Tolliver57, HostileSettersGiveBoundedOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Tolliver57 amp(kBlock, kRate, 1.0f);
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
        amp.setPresence(bad, false);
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
