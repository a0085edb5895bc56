#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "TestSignals.h"

#include "amp/Grindel15/Grindel15.h"
#include "amp/Grindel15High/Grindel15High.h"
#include "amp/Grindel15Med/Grindel15Med.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr double kPi = 3.14159265358979323846;

// The medium structure without its output inversion.
class UninvertedMedium : public Grindel15Core {
public:
    UninvertedMedium(int blockSize, float sampleRate) : Grindel15Core(blockSize, sampleRate, 1.0f, 1, 0.0707946f) {}
};

void initialise(Grindel15Core& amp) {
    amp.setGain(0.6f, true);
    amp.setBass(0.5f, true);
    amp.setMid(0.5f, true);
    amp.setTreb(0.5f, true);
    amp.setSag(1, true);
    amp.setMasterVolume(0.7f, true);
}

std::vector<float> play(Grindel15Core& amp, const std::vector<float>& in, int block) {
    std::vector<float> out(in.size());
    for (std::size_t i = 0; i + static_cast<std::size_t>(block) <= in.size(); i += static_cast<std::size_t>(block)) {
        amp.process(in.data() + i, in.data() + i + block, out.data() + i);
    }
    return out;
}

double rms(const std::vector<float>& v, std::size_t from) {
    double sum = 0.0;
    for (std::size_t i = from; i < v.size(); ++i) {
        sum += static_cast<double>(v[i]) * v[i];
    }
    return std::sqrt(sum / static_cast<double>(v.size() - from));
}

std::vector<std::unique_ptr<Grindel15Core>> allStructures(int block) {
    std::vector<std::unique_ptr<Grindel15Core>> amps;
    amps.push_back(std::make_unique<Grindel15>(block, kRate, 1.0f));
    amps.push_back(std::make_unique<Grindel15Med>(block, kRate, 1.0f));
    amps.push_back(std::make_unique<Grindel15High>(block, kRate, 1.0f));
    return amps;
}

TEST(Grindel15, EveryStructurePlaysAndSettlesToSilence) {
    const std::vector<float> in = noise(kBlock * 100, 3u);
    for (auto& amp : allStructures(kBlock)) {
        initialise(*amp);
        const std::vector<float> out = play(*amp, in, kBlock);
        EXPECT_GT(rms(out, 0), 1e-3);
        const std::vector<float> after = play(*amp, std::vector<float>(kBlock * 300, 0.0f), kBlock);
        EXPECT_LT(rms(after, after.size() - kBlock), 1e-6) << "no DC is left";
    }
}

TEST(Grindel15, TheMediumStructureIsInvertedAndSettingsHoldTheirLimits) {
    const std::vector<float> in = noise(kBlock * 40, 5u);
    Grindel15Med medium(kBlock, kRate, 1.0f);
    UninvertedMedium plain(kBlock, kRate);
    initialise(medium);
    initialise(plain);
    const std::vector<float> a = play(medium, in, kBlock), b = play(plain, in, kBlock);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(a[i], -b[i]) << i;
    }

    const auto run = [&](auto adjust) {
        Grindel15 amp(kBlock, kRate, 1.0f);
        initialise(amp);
        adjust(amp);
        return play(amp, in, kBlock);
    };
    EXPECT_EQ(run([](Grindel15& g) { g.setMasterVolume(0.0f, true); }),
              run([](Grindel15& g) { g.setMasterVolume(0.001f, true); }));
    EXPECT_EQ(run([](Grindel15& g) { g.setMasterVolume(1.7f, true); }),
              run([](Grindel15& g) { g.setMasterVolume(1.0f, true); }));
    EXPECT_EQ(run([](Grindel15& g) { g.setSag(7, true); }), run([](Grindel15& g) { g.setSag(2, true); }));
    EXPECT_EQ(run([](Grindel15& g) { g.setSag(-3, true); }), run([](Grindel15& g) { g.setSag(0, true); }));
    EXPECT_EQ(run([](Grindel15& g) { g.setGainStructure(5); }), run([](Grindel15&) {}))
        << "the stored structure does not change the path";
}

TEST(Grindel15, TheBrightSwitchKeepsTheHighsAtLowGainOnly) {
    std::vector<float> tone(kBlock * 400);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] = 0.3f * static_cast<float>(std::sin(2.0 * kPi * 5000.0 * static_cast<double>(i) / kRate));
    }
    const auto level = [&](float gain, bool bright) {
        Grindel15 amp(kBlock, kRate, 1.0f);
        initialise(amp);
        amp.setGain(gain, true);
        amp.setBright(bright);
        return rms(play(amp, tone, kBlock), tone.size() / 2);
    };
    EXPECT_GT(level(0.0f, true), 3.0 * level(0.0f, false));
    EXPECT_NEAR(level(1.0f, true), level(1.0f, false), 1e-3 * level(1.0f, false));
}

TEST(Grindel15, AThirteenSampleBlockEqualsTheSampleBySampleResult) {
    const std::vector<float> in = noise(13 * 40, 6u);
    auto blocks = allStructures(13), samples = allStructures(1);
    for (std::size_t s = 0; s < blocks.size(); ++s) {
        initialise(*blocks[s]);
        initialise(*samples[s]);
        const std::vector<float> a = play(*blocks[s], in, 13), b = play(*samples[s], in, 1);
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_NEAR(a[i], b[i], 1e-4f * (1.0f + std::fabs(a[i]))) << "structure " << s << " sample " << i;
        }
    }
}

TEST(Grindel15, HostileSettersGiveBoundedOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const std::vector<float> loud = noise(kBlock, 5u), silence(kBlock, 0.0f);
    std::vector<float> out(kBlock);
    for (auto& amp : allStructures(kBlock)) {
        initialise(*amp);
        for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 1.0f}) {
            amp->setGain(bad, true);
            amp->setBass(bad, false);
            amp->setMid(bad, true);
            amp->setTreb(bad, false);
            amp->setMasterVolume(bad, bad > 0.0f);
            amp->setSag(bad > 0.0f ? 9 : -9, false);
            amp->setBright(bad > 0.0f);
            amp->setGainStructure(bad > 0.0f ? 7 : -7);
            for (const std::vector<float>* signal : {&loud, &silence}) {
                for (int b = 0; b < 20; ++b) {
                    AllocationCounter allocations;
                    amp->process(signal->data(), signal->data() + kBlock, out.data());
                    ASSERT_EQ(allocations.count(), 0u);
                    for (float y : out) {
                        ASSERT_TRUE(std::isfinite(y)) << bad;
                        ASSERT_LT(std::fabs(y), 100.0f) << bad;
                    }
                }
            }
        }
    }
}

} // namespace
