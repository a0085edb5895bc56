/*
 * Drives AmpReverbTank block by block with seeded noise and checks its wet output for silence,
 * level, bypass fading and behaviour under extreme settings. The engine helper gives each caller
 * its own convolver with the same decaying response, so two tanks fed the same samples can be
 * compared sample by sample. Level and bypass are set before the blocks they should affect; their
 * second argument chooses between taking effect at once and gliding there. Convolver and tank
 * carry history from block to block, so a comparison needs fresh ones on both sides.
 */
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DspMeasure.h"
#include "ReverbEngineFiles.h"

#include "common/AmpReverbTank.h"
#include "reverb/BVReverbConvolver/BVReverbConvolver.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kN = 128;

// An engine holding a short decaying spring response under the tank's name; the response fits
// the direct part of the engine, so no tail worker is needed.
std::shared_ptr<BVReverbConvolver> springEngine() {
    // The fixed seed makes each engine's response the same, which the tests comparing two tanks
    // rely on.
    std::vector<float> response = dspmeasure::noise(256, 7u);
    for (std::size_t i = 0; i < response.size(); ++i) {
        // The envelope falls by e every 40 samples, to about 0.0017 at the last one (255 / 40 =
        // 6.4 constants), so the cut at 256 is nearly inaudible.
        response[i] *= std::exp(-static_cast<float>(i) / 40.0f);
    }
    return engineWithResponse(AmpReverbTank::impulseResponseName(), response, kN);
}

// blocks of noise through the tank; the whole output.
std::vector<float> run(AmpReverbTank& tank, int blocks, unsigned seed = 3u) {
    const std::vector<float> in = dspmeasure::noise(kN * blocks, seed);
    std::vector<float> out(in.size());
    for (int b = 0; b < blocks; ++b) {
        tank.process(in.data() + b * kN, out.data() + b * kN);
    }
    return out;
}

// The spring the tank selects on a lent convolver: the 1965 reissue panel's response.
TEST(AmpReverbTank, SelectsTheReissueSpringResponse) {
    EXPECT_STREQ(AmpReverbTank::impulseResponseName(), "JettanPanel65Reissue");
}

TEST(AmpReverbTank, GivesSilenceWithoutAConvolverAResponseALevelOrWhenBypassed) {
    struct Case {
        const char* name;
        std::shared_ptr<BVReverbConvolver> engine;
        bool setLevel;
        bool bypass;
    };
    const Case cases[] = {
        {"no convolver", nullptr, true, false},
        {"no response loaded",
         std::make_shared<BVReverbConvolver>(kN, kRate, 0, "amp", BVReverbConvolver::Worker::CallerDriven), true,
         false},
        {"level never set", springEngine(), false, false},
        {"bypassed at once", springEngine(), true, true},
    };
    for (const Case& c : cases) {
        AmpReverbTank tank(kN, kRate, c.engine);
        if (c.setLevel) {
            tank.setLevel(1.0f, true);
        }
        tank.setBypass(c.bypass, true);
        const std::vector<float> in = dspmeasure::noise(kN, 11u);
        const std::vector<float> kept = in;
        // Filled with ones so that a process call that left the buffer unwritten would fail the
        // silence check.
        std::vector<float> out(kN, 1.0f);
        for (int b = 0; b < 20; ++b) {
            if (b == 10 && c.engine == nullptr) {
                tank.setLevel(0.5f, false); // a moving level keeps the silence
            }
            tank.process(in.data(), out.data());
            // This comparison takes -0.0 and +0.0 as equal, hence the separate sign check below.
            ASSERT_EQ(out, std::vector<float>(kN, 0.0f)) << c.name << ", block " << b;
            if (c.engine == nullptr) {
                // Without a convolver the return path is skipped: its zeros are +0 to the bit,
                // as the full path on its silent input gives them.
                for (int i = 0; i < kN; ++i) {
                    ASSERT_FALSE(std::signbit(out[static_cast<std::size_t>(i)])) << "block " << b << ", sample " << i;
                }
            }
        }
        EXPECT_EQ(in, kept) << c.name << ": the dry input is only read";
    }

    // The counterpart to the silent cases: with a response, a level and no bypass the same engine
    // must sound, or the zeros above would prove nothing.
    AmpReverbTank wet(kN, kRate, springEngine());
    wet.setLevel(1.0f, true);
    const std::vector<float> out = run(wet, 20);
    EXPECT_TRUE(dspmeasure::allFinite(out));
    EXPECT_GT(dspmeasure::peakOf(out, kN * 10), 1e-4f) << "the spring returns a signal";
}

TEST(AmpReverbTank, LevelFollowsTheTaperAndScalesTheReturn) {
    AmpReverbTank reference(kN, kRate, springEngine());
    reference.setLevel(1.0f, true);
    const std::vector<float> full = run(reference, 8);
    struct Case {
        float knob;
        float gain;
    };
    // "t20" is the exponential (16^x - 1) / 15: a fifth at mid-travel, 1/15 and 7/15 at the quarters.
    const Case cases[] = {{1.0f, 1.0f},          {0.5f, 0.2f},          {0.0f, 0.0f},
                          {0.25f, 1.0f / 15.0f}, {0.75f, 7.0f / 15.0f}, {2.0f, 1.0f},
                          {-1.0f, 0.0f},         {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    // At 0.25 the law gives (2 - 1) / 15 and at 0.75 (8 - 1) / 15. Knobs of 2 and -1 are held to
    // the ends of the travel, and NaN counts as zero. A new tank and engine for each case keep one
    // case's tail out of the next.
    for (const Case& c : cases) {
        AmpReverbTank tank(kN, kRate, springEngine());
        tank.setLevel(c.knob, true);
        const std::vector<float> out = run(tank, 8);
        for (std::size_t i = 0; i < out.size(); ++i) {
            // The gains are the law's printed fractions; the taper's float value rounds apart from them.
            ASSERT_NEAR(out[i], c.gain * full[i], 1e-6f * std::fabs(full[i]) + 1e-12f) << c.knob << " at " << i;
        }
    }
}

TEST(AmpReverbTank, BypassFadesWithTheSmoothingAndBack) {
    AmpReverbTank reference(kN, kRate, springEngine());
    AmpReverbTank switched(kN, kRate, springEngine());
    reference.setLevel(1.0f, true);
    switched.setLevel(1.0f, true);
    const std::vector<float> in = dspmeasure::noise(kN * 60, 5u);
    std::vector<float> a(in.size()), b(in.size());
    // 25 blocks lie between the switches, 3200 samples or about 22 fade constants, so the fade
    // back in starts from practically zero.
    constexpr int kOffBlock = 10, kOnBlock = 35;
    for (int blk = 0; blk < 60; ++blk) {
        if (blk == kOffBlock) {
            switched.setBypass(true, false);
        }
        if (blk == kOnBlock) {
            switched.setBypass(false, false);
        }
        reference.process(in.data() + blk * kN, a.data() + blk * kN);
        switched.process(in.data() + blk * kN, b.data() + blk * kN);
    }
    // The ratio of the two outputs is the on/off value: a one-pole fade with a 3.2 ms constant.
    const float perSample = std::exp(-1.0f / (0.0032f * kRate));
    auto ratioAt = [&](int sample) {
        // the strongest sample of a short window around it, so the ratio is well defined
        int best = sample;
        for (int i = sample; i < sample + 8; ++i) {
            if (std::fabs(a[static_cast<std::size_t>(i)]) > std::fabs(a[static_cast<std::size_t>(best)])) {
                best = i;
            }
        }
        // The index goes back with the ratio because the expected fade depends on the sample
        // picked, not on the one asked for.
        return std::pair<int, float>{best, b[static_cast<std::size_t>(best)] / a[static_cast<std::size_t>(best)]};
    };
    // Equal output before the switch shows that any later difference comes from the bypass alone.
    for (int blk = 0; blk < kOffBlock; ++blk) {
        for (int i = 0; i < kN; ++i) {
            ASSERT_EQ(a[static_cast<std::size_t>(blk * kN + i)], b[static_cast<std::size_t>(blk * kN + i)]);
        }
    }
    // One constant is 0.0032 * 44100 = 141 samples, so the offsets cover the start, about half a
    // constant, one and two.
    for (int after : {0, 64, 141, 300}) {
        const auto [at, ratio] = ratioAt(kOffBlock * kN + after);
        // The + 1 is there because the fade has already stepped once on the first sample after the
        // switch: there the ratio is exp(-1 / 141.12), about 0.993, not 1.
        const float expected = std::pow(perSample, static_cast<float>(at - kOffBlock * kN + 1));
        EXPECT_NEAR(ratio, expected, 2e-3f) << "fading out, " << after << " samples on";
    }
    EXPECT_LT(dspmeasure::peakOf(std::vector<float>(b.begin() + (kOnBlock - 1) * kN, b.begin() + kOnBlock * kN)),
              1e-6f * dspmeasure::peakOf(a))
        << "faded out";
    for (int after : {0, 141, 300}) {
        const auto [at, ratio] = ratioAt(kOnBlock * kN + after);
        // The complement of the fade out, valid because the on/off value has settled at zero by
        // then.
        const float expected = 1.0f - std::pow(perSample, static_cast<float>(at - kOnBlock * kN + 1));
        EXPECT_NEAR(ratio, expected, 2e-3f) << "fading in, " << after << " samples on";
    }
}

TEST(AmpReverbTank, HostileSettingsStayBoundedWithoutAllocation) {
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         -1e9f,
                         1e9f,
                         0.5f};
    for (bool silent : {false, true}) {
        // The list is built anew for each pass of the outer loop, so the silent pass gets an
        // engine with no noise left in its history.
        for (const auto& engine : {std::shared_ptr<BVReverbConvolver>(), springEngine()}) {
            // Blocks of 13 neither match nor divide the 128 the engine was built with.
            AmpReverbTank tank(13, kRate, engine);
            std::vector<float> out(13);
            // One tank takes all the values in turn, so a NaN that stuck in its state would still
            // show under the later ones.
            for (float v : bad) {
                tank.setLevel(v, false);
                // NaN compares false, so bypass runs off, on, off, off, on, on over the list and
                // the fade is exercised both ways.
                tank.setBypass(v > 0.0f, false);
                for (int b = 0; b < 40; ++b) {
                    const std::vector<float> in = silent ? std::vector<float>(13, 0.0f) : dspmeasure::noise(13, 9u + b);
                    // Counting starts after the input vector is made and is read straight after
                    // process, which keeps the test's own allocations out.
                    AllocationCounter allocations;
                    tank.process(in.data(), out.data());
                    ASSERT_EQ(allocations.count(), 0u);
                    ASSERT_TRUE(dspmeasure::allFinite(out)) << v;
                    for (float y : out) {
                        ASSERT_LE(std::fabs(y), 10.0f) << v;
                        if (silent) {
                            ASSERT_EQ(y, 0.0f) << "silence stays silence";
                        }
                    }
                }
            }
        }
    }
}

} // namespace
