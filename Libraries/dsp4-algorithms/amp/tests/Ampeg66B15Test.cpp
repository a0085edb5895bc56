#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "TestSignals.h"

#include "amp/Ampeg66B15/Ampeg66B15.h"
#include "amp/Ampeg66B15KVACD/Ampeg66B15KVACD.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

template <typename Amp> std::vector<float> play(Amp& amp, const std::vector<float>& in, int block) {
    std::vector<float> left(in.size()), right(in.size());
    for (std::size_t i = 0; i + static_cast<std::size_t>(block) <= in.size(); i += static_cast<std::size_t>(block)) {
        amp.process(in.data() + i, in.data() + i, left.data() + i, right.data() + i);
    }
    EXPECT_EQ(left, right);
    return left;
}

double rms(const std::vector<float>& v) {
    double sum = 0.0;
    for (float x : v) {
        sum += static_cast<double>(x) * x;
    }
    return std::sqrt(sum / static_cast<double>(v.size()));
}

TEST(Ampeg66B15, SlotOneIsTheDefaultBodyWhileTheKVSetsItsVolume) {
    const std::vector<float> in = noise(kBlock * 40, 3u);
    Ampeg66B15 plain(kBlock, kRate, 1.0f), plainGained(kBlock, kRate, 1.0f);
    IStandardAmpAlgorithmInterface& slots = plainGained;
    slots.setGain(1.0f, true);
    EXPECT_EQ(play(plainGained, in, kBlock), play(plain, in, kBlock)) << "the plain amp's gain slot changes nothing";
    Ampeg66B15 loud(kBlock, kRate, 1.0f);
    loud.setVolume(1.0f, true);
    EXPECT_GT(rms(play(loud, in, kBlock)), 1.5 * rms(play(plain, in, kBlock)));

    Ampeg66B15KVACD kv(kBlock, kRate, 1.0f), kvLoud(kBlock, kRate, 1.0f);
    kv.setGain(0.2f, true);
    IStandardAmpAlgorithmInterface& kvSlots = kvLoud;
    kvSlots.setGain(1.0f, true);
    EXPECT_GT(rms(play(kvLoud, in, kBlock)), 1.5 * rms(play(kv, in, kBlock)));
}

TEST(Ampeg66B15, InputJackAndKnobLimits) {
    const std::vector<float> in = noise(kBlock * 40, 5u);
    const auto run = [&](auto adjust) {
        Ampeg66B15 amp(kBlock, kRate, 1.0f);
        adjust(amp);
        return play(amp, in, kBlock);
    };
    EXPECT_EQ(run([](Ampeg66B15& a) { a.setInputJack("keyboard"); }),
              run([](Ampeg66B15& a) { a.setInputJack("bass"); }));
    EXPECT_NE(run([](Ampeg66B15& a) { a.setInputJack("guitar"); }), run([](Ampeg66B15& a) { a.setInputJack("bass"); }));
    EXPECT_EQ(run([](Ampeg66B15& a) { a.setMid(2.0f, true); }), run([](Ampeg66B15& a) { a.setMid(1.0f, true); }));
    EXPECT_NE(run([](Ampeg66B15& a) { a.setMid(0.0f, true); }), run([](Ampeg66B15& a) { a.setMid(1.0f, true); }));
    const std::vector<float> quiet = run([](Ampeg66B15& a) { a.setVolume(0.0f, true); });
    EXPECT_GT(rms(quiet), 0.0) << "the preamp gain never falls below 0.01";
}

TEST(Ampeg66B15, SilenceIsExactlySilentAndAThirteenSampleBlockMatches) {
    Ampeg66B15KVACD amp(kBlock, kRate, 1.0f);
    amp.setGain(0.8f, true);
    const std::vector<float> out = play(amp, std::vector<float>(kBlock * 20, 0.0f), kBlock);
    EXPECT_EQ(out, std::vector<float>(out.size(), 0.0f));

    const std::vector<float> in = noise(13 * 40, 6u);
    Ampeg66B15 blocks(13, kRate, 1.0f), samples(1, kRate, 1.0f);
    const std::vector<float> a = play(blocks, in, 13), b = play(samples, in, 1);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(a[i], b[i], 1e-4f * (1.0f + std::fabs(a[i]))) << i;
    }
}

TEST(Ampeg66B15, HostileSettersGiveBoundedOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Ampeg66B15 amp(kBlock, kRate, 1.0f);
    Ampeg66B15KVACD kv(kBlock, kRate, 1.0f);
    const std::vector<float> loud = noise(kBlock, 5u), silence(kBlock, 0.0f);
    std::vector<float> left(kBlock), right(kBlock);
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 1.0f}) {
        amp.setVolume(bad, true);
        kv.setGain(bad, true);
        for (Ampeg66B15Core* a : {static_cast<Ampeg66B15Core*>(&amp), static_cast<Ampeg66B15Core*>(&kv)}) {
            a->setBass(bad, false);
            a->setMid(bad, true);
            a->setTreb(bad, false);
        }
        amp.setDevSag(bad > 0.0f ? 9 : -9);
        for (Ampeg66B15Core* a : {static_cast<Ampeg66B15Core*>(&amp), static_cast<Ampeg66B15Core*>(&kv)}) {
            for (const std::vector<float>* signal : {&loud, &silence}) {
                for (int b = 0; b < 20; ++b) {
                    AllocationCounter allocations;
                    a->process(signal->data(), signal->data(), left.data(), right.data());
                    ASSERT_EQ(allocations.count(), 0u);
                    for (float y : left) {
                        ASSERT_TRUE(std::isfinite(y)) << bad;
                        ASSERT_LT(std::fabs(y), 100.0f) << bad;
                    }
                }
            }
        }
    }
}

} // namespace
