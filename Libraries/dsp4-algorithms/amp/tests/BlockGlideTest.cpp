#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StereoAmpChecks.h"

#include "amp/Ac30Tb/Ac30Tb.h"
#include "amp/DR103/DR103.h"
#include "amp/Morvel57/Morvel57.h"
#include "amp/Sablin57/Sablin57.h"
#include "amp/Silvertone/Silvertone.h"
#include "amp/Wrennet57/Wrennet57.h"
#include "amp/common/BVAlcornToneNetwork.h"
#include "tables/AlcornTables.h"

namespace {

using stereoamp::kBlock;
using stereoamp::kRate;

constexpr double kTwoPi = 6.283185307179586;

// The amps whose last stage is a three-band tone block moved by the mid knob alone: its gains take
// one step per block toward their targets, g = g + (target - g) k with k = 1 - exp(-2 pi 10 N / fs)
// (0.0870 at N = 64 and 44.1 kHz). Three amps with one history: A has the mid at 0, B jumps to 1,
// C glides to 1. The tone block is linear and last, so in C's b-th block after the change every
// sample sits the same fraction 1 - (1 - k)^b of the way from A's output to B's.
struct GlideCase {
    std::string name;
    std::function<std::vector<float>(const std::function<void(IStandardAmpAlgorithmInterface&)>&)> play;
};

template <typename Amp>
GlideCase glideCase(const std::string& name, const std::function<void(Amp&)>& initialise) {
    return {name, [initialise](const std::function<void(IStandardAmpAlgorithmInterface&)>& change) {
                Amp amp(kBlock, kRate, 1.0f);
                initialise(amp);
                stereoamp::runNoise(amp, 20);
                change(amp);
                return stereoamp::runNoise(amp, 3);
            }};
}

TEST(ThreeBandToneAmps, TheMidBandGainStepsOncePerBlock) {
    const std::vector<GlideCase> cases = {
        glideCase<Ac30Tb>("Ac30Tb",
                          [](Ac30Tb& a) {
                              a.setGain(0.5f, true);
                              a.setMasterVolume(0.5f, true);
                          }),
        glideCase<Wrennet57>("Wrennet57", [](Wrennet57& a) { a.setGain(0.5f, true); }),
        glideCase<Sablin57>("Sablin57", [](Sablin57& a) { a.setGain(0.5f, true); }),
    };
    const double k = 1.0 - std::exp(-kTwoPi * 10.0 * kBlock / kRate);
    for (const GlideCase& c : cases) {
        const std::vector<float> a = c.play([](IStandardAmpAlgorithmInterface& amp) { amp.setMid(0.0f, true); });
        const std::vector<float> b = c.play([](IStandardAmpAlgorithmInterface& amp) {
            amp.setMid(0.0f, true);
            amp.setMid(1.0f, true);
        });
        const std::vector<float> glide = c.play([](IStandardAmpAlgorithmInterface& amp) {
            amp.setMid(0.0f, true);
            amp.setMid(1.0f, false);
        });
        float span = 0.0f;
        for (std::size_t i = 0; i < a.size(); ++i) {
            span = std::max(span, std::fabs(b[i] - a[i]));
        }
        ASSERT_GT(span, 1e-3f) << c.name << ": the mid knob moves the output";
        int checked = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const float d = b[i] - a[i];
            if (std::fabs(d) < 0.05f * span) {
                continue; // too close to tell the fraction
            }
            const int block = static_cast<int>(i) / kBlock + 1;
            const double expected = 1.0 - std::pow(1.0 - k, block);
            ASSERT_NEAR((glide[i] - a[i]) / d, expected, 2e-3) << c.name << " sample " << i;
            ++checked;
        }
        EXPECT_GT(checked, kBlock) << c.name;
    }
}

// The amps whose last tone block starts with its gains at 0 and its targets at 0.5, and whose mid
// knob at 0.5 leaves the tone network before it where it was built: a fresh amp F, one told the
// mid 0.5 without immediate (G: the mid target moves from 0.5 to m, and every gain rises from 0),
// and one told it at once (H). After b blocks a gliding gain has covered c = 1 - (1 - k)^b of its
// way from 0. Where the immediate mid snaps all three gains (Silvertone, Morvel57), G's gains are c
// times H's, so G's output is c times H's. Where it sets the mid gain alone (DR103), H's low and
// high bands glide as F's do, and (H - F) / (G - F) = (m - 0.5 c) / ((m - 0.5) c) gives c.
struct FadeCase {
    std::string name;
    float midTarget; // m, the mid gain at knob 0.5
    bool snapsAllThree;
    std::function<std::vector<float>(int)> play; // 0: F, 1: G, 2: H
};

template <typename Amp> FadeCase fadeCase(const std::string& name, float midTarget, bool snapsAllThree) {
    return {name, midTarget, snapsAllThree, [](int which) {
                Amp amp(kBlock, kRate, 1.0f);
                amp.setMasterVolume(0.5f, true); // where the amp has one; the others log it only
                if (which > 0) {
                    amp.setMid(0.5f, which == 2);
                }
                return stereoamp::runNoise(amp, 3);
            }};
}

TEST(ThreeBandToneAmps, TheToneBlockFadesInOneStepPerBlock) {
    const std::vector<FadeCase> cases = {
        fadeCase<DR103>("DR103", 0.505f, false),
        fadeCase<Silvertone>("Silvertone", 0.5045f, true),
        fadeCase<Morvel57>("Morvel57", 0.505f, true),
    };
    const double k = 1.0 - std::exp(-kTwoPi * 10.0 * kBlock / kRate);
    for (const FadeCase& c : cases) {
        const std::vector<float> f = c.play(0), g = c.play(1), h = c.play(2);
        float peak = 0.0f;
        for (float y : h) {
            peak = std::max(peak, std::fabs(y));
        }
        ASSERT_GT(peak, 1e-3f) << c.name << " plays";
        int checked = 0;
        for (std::size_t i = 0; i < f.size(); ++i) {
            const int block = static_cast<int>(i) / kBlock + 1;
            const double expected = 1.0 - std::pow(1.0 - k, block);
            if (c.snapsAllThree) {
                if (std::fabs(h[i]) < 0.05f * peak) {
                    continue;
                }
                ASSERT_NEAR(g[i] / h[i], expected, 1e-3) << c.name << " sample " << i;
            } else {
                const double gf = static_cast<double>(g[i]) - f[i];
                if (std::fabs(gf) < 2e-4 * peak) {
                    continue; // the mid band too quiet at this sample to tell
                }
                const double r = (static_cast<double>(h[i]) - f[i]) / gf;
                const double m = c.midTarget;
                ASSERT_NEAR(m / (r * (m - 0.5) + 0.5), expected, 0.02 * expected) << c.name << " sample " << i;
            }
            ++checked;
        }
        EXPECT_GT(checked, kBlock) << c.name;
    }
}

// The Alcorn vibrato channel's tone network moves its four pot positions once per block, by the
// 3.2 ms smoother counted at the block rate: 1 - exp(-2 pi 49.73592 N / fs) of the way per block,
// and the coefficients hold over the block. A network gliding the volume from 0.2 to 0.8 gives, in
// its b-th block, what a network set at once to 0.2 + 0.6 (1 - (1 - k)^b) gives on that block.
TEST(AlcornVibratoToneNetwork, ThePotPositionsStepOncePerBlock) {
    using Network = BVAlcornToneNetwork;
    const Network::Components& parts = tables::kAlcornVibratoTonestack.components;
    const double k = 1.0 - std::exp(-kTwoPi * 49.73592 * kBlock / kRate);
    const std::vector<float> first = stereoamp::noiseBlock(1), second = stereoamp::noiseBlock(2);
    Network gliding(kBlock, kRate, parts, Network::PositionGlide::perBlock);
    gliding.setVolume(0.2f, true);
    gliding.setVolume(0.8f, false);
    std::vector<float> glided = first;
    gliding.process(glided.data());
    std::vector<float> glidedSecond = second;
    gliding.process(glidedSecond.data());

    // The reference network is set at once to the first block's position, then to the second's.
    Network at(kBlock, kRate, parts, Network::PositionGlide::perBlock);
    at.setVolume(static_cast<float>(0.2 + 0.6 * k), true);
    std::vector<float> expected = first;
    at.process(expected.data());
    at.setVolume(static_cast<float>(0.2 + 0.6 * (1.0 - (1.0 - k) * (1.0 - k))), true);
    std::vector<float> expectedSecond = second;
    at.process(expectedSecond.data());
    for (int i = 0; i < kBlock; ++i) {
        ASSERT_NEAR(glided[i], expected[i], 1e-4f * std::max(1.0f, std::fabs(expected[i]))) << "sample " << i;
        ASSERT_NEAR(glidedSecond[i], expectedSecond[i], 1e-4f * std::max(1.0f, std::fabs(expectedSecond[i])))
            << "second block, sample " << i;
    }
    // Per sample (the BVAlcorn channels' form) the first block already differs from the held one.
    Network perSample(kBlock, kRate, parts);
    perSample.setVolume(0.2f, true);
    perSample.setVolume(0.8f, false);
    std::vector<float> sampled = first;
    perSample.process(sampled.data());
    EXPECT_NE(sampled, glided);
}

} // namespace
