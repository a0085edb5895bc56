#include <gtest/gtest.h>

#include <type_traits>

#include <array>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "ReverbChecks.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/ShimmerPitchShifter.h"
#include "dsp4-math/StandardTaper.h"
#include "reverb/SlimmerShimmer/SlimmerShimmer.h"
#include "reverb/common/ReverbParts.h"

// The controls take their value by constant reference; only the mix takes the init flag beside it.
static_assert(std::is_convertible_v<decltype(&SlimmerShimmer::setMix), void (SlimmerShimmer::*)(const float&, bool)>);
static_assert(std::is_convertible_v<decltype(&SlimmerShimmer::setDecay), void (SlimmerShimmer::*)(const float&)>);
static_assert(std::is_convertible_v<decltype(&SlimmerShimmer::setDampingFc), void (SlimmerShimmer::*)(const float&)>);
static_assert(std::is_convertible_v<decltype(&SlimmerShimmer::setDiffusion), void (SlimmerShimmer::*)(const float&)>);
static_assert(std::is_convertible_v<decltype(&SlimmerShimmer::setFeedback), void (SlimmerShimmer::*)(const float&)>);
static_assert(std::is_convertible_v<decltype(&SlimmerShimmer::setHpfFc), void (SlimmerShimmer::*)(const float&)>);

namespace {

using namespace reverbtest;

// The dry and wet gains of a mix value m, as the block forms them along "t30".
std::pair<float, float> mixLaw(float m) {
    static const StandardTaper t30("t30");
    if (m < 0.5f) {
        return {0.9f, 0.35f * t30.calc(2.0f * m)};
    }
    return {0.9f * t30.calc(2.0f * (1.0f - m)), 0.35f};
}

TEST(SlimmerShimmer, ControlsFollowTheirLaws) {
    SlimmerShimmer s(kBlock, kRate);
    // The mix law the block tests hold the output to, against its stated values.
    const auto dryWet = mixLaw;
    EXPECT_FLOAT_EQ(dryWet(0.0f).first, 0.9f);
    EXPECT_NEAR(dryWet(0.0f).second, 0.35f * StandardTaper("t30").calc(0.0f), 1e-7f);
    EXPECT_NEAR(dryWet(0.0f).second, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(dryWet(0.5f).first, 0.9f);
    EXPECT_FLOAT_EQ(dryWet(0.5f).second, 0.35f);
    EXPECT_NEAR(dryWet(1.0f).first, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(dryWet(1.0f).second, 0.35f);
    // Either side of the middle, along "t30" (0.3 at 0.5): Mix 0.25 keeps the dry at 0.9 and gives
    // the wet 0.35 x 0.3; Mix 0.75 keeps the wet at 0.35 and gives the dry 0.9 x 0.3.
    EXPECT_FLOAT_EQ(dryWet(0.25f).first, 0.9f);
    EXPECT_NEAR(dryWet(0.25f).second, 0.105f, 5e-6f);
    EXPECT_NEAR(dryWet(0.75f).first, 0.27f, 5e-6f);
    EXPECT_FLOAT_EQ(dryWet(0.75f).second, 0.35f);
    // The corners are read, to the bit, at the filters they set: a damping low-pass's pole and a
    // high-pass's first coefficient against filters set to the held corner.
    const auto dampingPole = [](float hz) {
        OnePoleLpf damping(5000.0f, kRate);
        damping.setFreqFast(hz);
        return damping.getFeedbackWeight();
    };
    const auto highPassA1 = [](float hz) {
        SVHpf highPass(0.0f, 60.0f, 0.707f, kRate);
        highPass.setFreq(hz);
        return highPass.getLaneForm().a1;
    };
    expectSetterCases(
        {
            {"no Diffusion set: the diffusers' gains start at 0", [] {}, [&] { return s.getDiffusionTarget(); }, 0.0f},
            {"Decay 0, coefficient",
             [&] {
                 s.setFeedback(0.12f);
                 s.setDecay(0.0f);
             },
             [&] { return s.getDecayCoef(); }, 0.34f},
            {"Decay 0 and Feedback 0.12", [] {}, [&] { return s.getShimmerFeedback(); }, 0.01368f},
            {"Decay 1, coefficient", [&] { s.setDecay(1.0f); }, [&] { return s.getDecayCoef(); }, 0.62f},
            {"Decay 4 (clamped)", [&] { s.setDecay(4.0f); }, [&] { return s.getDecayCoef(); }, 0.62f},
            {"Feedback 0 still feeds back", [&] { s.setFeedback(0.0f); }, [&] { return s.getShimmerFeedback(); },
             (0.62f - 0.12f * 0.62f) * 0.01f * 0.707f},
            {"Feedback -0.5 goes on along its law", [&] { s.setFeedback(-0.5f); },
             [&] { return s.getShimmerFeedback(); }, (0.62f - 0.12f * 0.62f) * (-0.5f * 0.195f + 0.01f) * 0.707f},
            {"Feedback 3 goes on along its law", [&] { s.setFeedback(3.0f); }, [&] { return s.getShimmerFeedback(); },
             (0.62f - 0.12f * 0.62f) * (3.0f * 0.195f + 0.01f) * 0.707f},
            {"Feedback 10 is held at 6.3", [&] { s.setFeedback(10.0f); }, [&] { return s.getShimmerFeedback(); },
             (0.62f - 0.12f * 0.62f) * (6.3f * 0.195f + 0.01f) * 0.707f},
            {"Feedback -10 is held at -6.4", [&] { s.setFeedback(-10.0f); }, [&] { return s.getShimmerFeedback(); },
             (0.62f - 0.12f * 0.62f) * (-6.4f * 0.195f + 0.01f) * 0.707f},
            {"Diffusion 1", [&] { s.setDiffusion(1.0f); }, [&] { return s.getDiffusionTarget(); }, 0.5f},
            {"Diffusion 0", [&] { s.setDiffusion(0.0f); }, [&] { return s.getDiffusionTarget(); }, 0.45f},
            {"Diffusion 2 (clamped)", [&] { s.setDiffusion(2.0f); }, [&] { return s.getDiffusionTarget(); }, 0.5f},
            {"Diffusion -1 (clamped)", [&] { s.setDiffusion(-1.0f); }, [&] { return s.getDiffusionTarget(); }, 0.45f},
            {"Diffusion 0.5", [&] { s.setDiffusion(0.5f); }, [&] { return s.getDiffusionTarget(); }, 0.475f},
            {"Decay -1 (clamped)", [&] { s.setDecay(-1.0f); }, [&] { return s.getDecayCoef(); }, 0.34f},
            {"Decay 0.5", [&] { s.setDecay(0.5f); }, [&] { return s.getDecayCoef(); }, 0.48f},
            {"Mix 1.5 reaches the smoother", [&] { s.setMix(1.5f, true); }, [&] { return s.getMixTarget(); }, 1.5f},
            {"a NaN mix is refused", [&] { s.setMix(std::numeric_limits<float>::quiet_NaN(), true); },
             [&] { return s.getMixTarget(); }, 1.5f},
            // Any other control that is no number counts as the low end of its range: passed on, it
            // would stay in the tank's loop gain, the diffusers' smoothers or the filters for good.
            {"Decay NaN (as 0)",
             [&] {
                 s.setDecay(1.0f);
                 s.setDecay(std::numeric_limits<float>::quiet_NaN());
             },
             [&] { return s.getDecayCoef(); }, 0.34f},
            {"Feedback NaN (as 0)",
             [&] {
                 s.setFeedback(1.0f);
                 s.setFeedback(std::numeric_limits<float>::quiet_NaN());
             },
             [&] { return s.getShimmerFeedback(); }, (0.62f - 0.12f * 0.34f) * 0.01f * 0.707f},
            {"Diffusion NaN (as 0)",
             [&] {
                 s.setDiffusion(1.0f);
                 s.setDiffusion(std::numeric_limits<float>::quiet_NaN());
             },
             [&] { return s.getDiffusionTarget(); }, 0.45f},
        },
        1e-5f);
    const auto dampingOf = [](const SlimmerShimmer& r) { return r.getDamping(0).getFeedbackWeight(); };
    const auto highPassOf = [](const SlimmerShimmer& r) { return r.getHighPass(0).getLaneForm().a1; };
    expectSetterCases(
        {
            {"DampingFc 2000", [&] { s.setDampingFc(2000.0f); }, [&] { return dampingOf(s); }, dampingPole(3000.0f)},
            {"HpfFc 5000", [&] { s.setHpfFc(5000.0f); }, [&] { return highPassOf(s); }, highPassA1(1200.0f)},
            {"DampingFc 20000", [&] { s.setDampingFc(20000.0f); }, [&] { return dampingOf(s); }, dampingPole(15000.0f)},
            {"DampingFc 8000", [&] { s.setDampingFc(8000.0f); }, [&] { return dampingOf(s); }, dampingPole(8000.0f)},
            {"HpfFc 5", [&] { s.setHpfFc(5.0f); }, [&] { return highPassOf(s); }, highPassA1(20.0f)},
            {"HpfFc 300", [&] { s.setHpfFc(300.0f); }, [&] { return highPassOf(s); }, highPassA1(300.0f)},
            {"DampingFc NaN (the lower end)",
             [&] {
                 s.setDampingFc(9000.0f);
                 s.setDampingFc(std::numeric_limits<float>::quiet_NaN());
             },
             [&] { return dampingOf(s); }, dampingPole(3000.0f)},
            {"HpfFc NaN (the lower end)",
             [&] {
                 s.setHpfFc(300.0f);
                 s.setHpfFc(std::numeric_limits<float>::quiet_NaN());
             },
             [&] { return highPassOf(s); }, highPassA1(20.0f)},
        },
        0.0f);
}

// As built, before any control: the mix at 0.5 (target and value), the decay coefficient 0.1 and the
// shimmer feedback 0.12; the shifter an octave up (ratio 2) on a line of twice ceil(0.2 fs) samples
// with a grain of floor(0.2 fs) samples.
TEST(SlimmerShimmer, ItStartsAtItsBuiltSettings) {
    const SlimmerShimmer s(kBlock, kRate);
    EXPECT_EQ(s.getMixTarget(), 0.5f);
    EXPECT_EQ(s.getMixCurrent(), 0.5f);
    EXPECT_EQ(s.getDecayCoef(), 0.1f);
    EXPECT_EQ(s.getShimmerFeedback(), 0.12f);
    EXPECT_FLOAT_EQ(s.getShifter().getTargetRatio(), 2.0f);
    EXPECT_EQ(s.getShifter().getWindowTarget(), std::floor(kRate * 200.0f / 1000.0f));
    // The shifter's pitch glide is built with a 1000 Hz cutoff.
    EXPECT_EQ(s.getShifter().getPitchSmoothingWeight(),
              ShimmerPitchShifter(kRate, static_cast<int>(std::ceil(kRate * 0.2f)), 1000.0f).getPitchSmoothingWeight());
    EXPECT_NE(s.getShifter().getPitchSmoothingWeight(),
              ShimmerPitchShifter(kRate, static_cast<int>(std::ceil(kRate * 0.2f)), 999.5f).getPitchSmoothingWeight());
    // The shifter's line is built with a half length of ceil(0.2 fs) samples (its second tap starts
    // there) and its grain is floor(0.2 fs): at 44101 Hz, 8820.2 samples, 8821 and 8820.
    const SlimmerShimmer between(kBlock, 44101.0f);
    EXPECT_EQ(between.getShifter().getDelayB(), 8821.0f);
    EXPECT_EQ(between.getShifter().getWindowTarget(), 8820.0f);
    EXPECT_EQ(s.getShifter().getDelayB(), 8820.0f);
}

// The mix smoother's time constant is 8 ms at the sample rate, and it takes one step per block: after
// k blocks of a glide from 0.5 towards 0 it stands at 0.5 b^k, b = exp(-1 / (0.008 fs)) (7.5 ms or
// 8.5 ms would miss by up to about 4e-3 over the 40 blocks). An immediate change jumps.
TEST(SlimmerShimmer, TheMixGlidesOneStepOfEightMillisecondsPerBlock) {
    const double b = std::exp(-1.0 / (0.008 * static_cast<double>(kRate)));
    SlimmerShimmer shimmer(kBlock, kRate);
    EXPECT_EQ(shimmer.getMixCurrent(), 0.5f);
    shimmer.setMix(0.0f, false);
    std::vector<float> in(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    for (int k = 1; k <= 40; ++k) {
        shimmer.process(in.data(), in.data(), outL.data(), outR.data());
        // The glide's closed form in double, against the float smoother that steps it.
        EXPECT_NEAR(shimmer.getMixCurrent(), 0.5 * std::pow(b, k), 1e-5) << "after block " << k;
    }
    shimmer.setMix(0.8f, true);
    EXPECT_EQ(shimmer.getMixCurrent(), 0.8f);

    // Each block's gains come from the mix after that block's step: gliding from 0.5 towards 1 the
    // dry gain is 0.9 "t30"(2 (1 - m)) of the stepped m from the first block on (the mix before the
    // step would keep it at 0.9). Until the tank's first echo (3354 samples) the output is the dry part.
    SlimmerShimmer rising(kBlock, kRate);
    rising.setMix(1.0f, false);
    for (int k = 1; k <= 6; ++k) {
        std::vector<float> inL(kBlock), inR(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            inL[static_cast<std::size_t>(i)] = std::sin(0.03f * static_cast<float>(k * kBlock + i));
            inR[static_cast<std::size_t>(i)] = 0.5f * std::cos(0.011f * static_cast<float>(k * kBlock + i));
        }
        rising.process(inL.data(), inR.data(), outL.data(), outR.data());
        const double m = 1.0 - 0.5 * std::pow(b, k);
        // The glide's closed form in double, against the float smoother that steps it.
        EXPECT_NEAR(rising.getMixCurrent(), m, 1e-5) << "after block " << k;
        const float dry = mixLaw(rising.getMixCurrent()).first;
        ASSERT_LT(dry, 0.9f - 1e-3f) << k;
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(outL[static_cast<std::size_t>(i)], dry * inL[static_cast<std::size_t>(i)]) << k << " " << i;
            ASSERT_EQ(outR[static_cast<std::size_t>(i)], dry * inR[static_cast<std::size_t>(i)]) << k << " " << i;
        }
    }
}

// The delays in milliseconds, the lengths as built at 44,100 Hz, each trunc(ms x fs / 1000), and the shimmer feedback of
// Decay 0 with Feedback 0.12 to its five digits.
TEST(SlimmerShimmer, TheTankAndDiffuserLengthsAndTheFeedbackFigure) {
    EXPECT_EQ(SlimmerShimmer::kDelayAMs, 76.0625f);
    EXPECT_EQ(SlimmerShimmer::kDelayBMs, 82.65625f);
    EXPECT_EQ(SlimmerShimmer::kInputDiffuserMs, (std::array<float, 6>{4.19f, 8.0f, 17.56f, 23.84f, 33.96f, 40.51f}));
    EXPECT_EQ(SlimmerShimmer::kTankDiffuserAMs, (std::array<float, 2>{44.40625f, 60.78f}));
    EXPECT_EQ(SlimmerShimmer::kTankDiffuserBMs, (std::array<float, 2>{59.1875f, 55.21875f}));
    SlimmerShimmer s(kBlock, kRate);
    EXPECT_EQ(s.getDelayLengthA(), 3354);
    EXPECT_EQ(s.getDelayLengthB(), 3645);
    // At 48 kHz delay B is 3967.5 samples, cut to 3967 (3968 were it rounded).
    SlimmerShimmer at48k(kBlock, 48000.0f);
    EXPECT_EQ(at48k.getDelayLengthA(), 3651);
    EXPECT_EQ(at48k.getDelayLengthB(), 3967);
    // The two ramps' segments are 1.02 fs and 0.81 fs to the nearest sample: at 22.05 kHz 0.81 fs
    // is 17860.5, taken as 17861 (17860 were it cut).
    SlimmerShimmer at22k(kBlock, 22050.0f);
    EXPECT_EQ(at22k.getRamp(0).getBaseLength(), 22491);
    EXPECT_EQ(at22k.getRamp(1).getBaseLength(), 17861);
    const struct {
        const char* chain;
        const AllpassDiffuserChain& diffusers;
        std::vector<int> lengths;
    } chains[] = {{"input", s.getInputDiffusers(), {184, 352, 774, 1051, 1497, 1786}},
                  {"tank A", s.getTankDiffusersA(), {1958, 2680}},
                  {"tank B", s.getTankDiffusersB(), {2610, 2435}}};
    for (const auto& c : chains) {
        ASSERT_EQ(c.diffusers.size(), static_cast<int>(c.lengths.size())) << c.chain;
        for (int e = 0; e < c.diffusers.size(); ++e) {
            EXPECT_EQ(c.diffusers.getLength(e), c.lengths[static_cast<std::size_t>(e)]) << c.chain << " " << e;
            // Built with input gain -0.5 and feedback gain 0.5 (before any block sets them from the
            // diffusion): an impulse gives -0.5 at once, 1 a length later and 0.5 after another.
            AllpassDiffuserChain copy = c.diffusers;
            const std::size_t length = static_cast<std::size_t>(c.diffusers.getLength(e));
            std::vector<float> x(2 * length + 1, 0.0f), y(x.size());
            x[0] = 1.0f;
            copy.processElement(e, x.data(), x.data() + x.size(), y.data());
            EXPECT_EQ(y[0], -0.5f) << c.chain << " " << e;
            EXPECT_EQ(y[length], 1.0f) << c.chain << " " << e;
            EXPECT_EQ(y[2 * length], 0.5f) << c.chain << " " << e;
        }
    }
    s.setFeedback(0.12f);
    s.setDecay(0.0f);
    EXPECT_NEAR(s.getShimmerFeedback(), 0.01368f, 5e-6f);
    // A fresh reverb's feedback knob stands at 0.12 as built: Decay 0 alone gives the same figure.
    SlimmerShimmer fresh(kBlock, kRate);
    fresh.setDecay(0.0f);
    EXPECT_NEAR(fresh.getShimmerFeedback(), 0.01368f, 5e-6f);
}

// DampingFc and HpfFc reach the filters themselves: both branches' damping low-passes move to the
// held cutoff with the fast update, both sides' high-passes to theirs, each giving the bits of one
// built at 5000 Hz or 60 Hz and moved so.
TEST(SlimmerShimmer, DampingFcAndHpfFcReachBothFilters) {
    SlimmerShimmer s(kBlock, kRate);
    const auto expectAt = [&](float dampingHz, float hpfHz, const char* what) {
        for (int branch = 0; branch < 2; ++branch) {
            OnePoleLpf a = s.getDamping(branch), b(5000.0f, kRate);
            b.setFreqFast(dampingHz);
            SVHpf e = s.getHighPass(branch), f(0.0f, 60.0f, 0.707f, kRate);
            f.setFreq(hpfHz);
            for (int n = 0; n < 300; ++n) {
                const float x = std::sin(0.05f * static_cast<float>(n)) + (n % 7 == 0 ? 0.4f : 0.0f);
                ASSERT_EQ(a.process(x), b.process(x)) << what << ", damping " << branch << ", sample " << n;
                ASSERT_EQ(e.processSample(x), f.processSample(x)) << what << ", high-pass " << branch << ", sample " << n;
            }
        }
    };
    s.setDampingFc(8000.0f);
    s.setHpfFc(300.0f);
    expectAt(8000.0f, 300.0f, "within the ranges");
    s.setDampingFc(20000.0f);
    s.setHpfFc(5.0f);
    expectAt(15000.0f, 20.0f, "past the top of DampingFc and below HpfFc");
}

// The fixed filters as built, each giving the bits of one built from its listed values: the input
// low-pass at 2700 Hz, the shimmer shelf (-10 dB, 1850 Hz, Q 2.83), branch A's output peaks (-5 dB at
// 720 Hz, Q 0.5; -6 dB at 2200 Hz, Q 0.8), both branches' 5000 Hz damping and 120 Hz DC lags, both
// sides' 60 Hz Q 0.707 high-passes; and the two re-write sweeps, random ramps of about 1.02 s
// (spread 0.29, slope 0.25) and 0.81 s (0.34, 0.29) between -1 and 1.
TEST(SlimmerShimmer, TheFiltersAndSweepsAreBuiltAtTheirValues) {
    const SlimmerShimmer s(kBlock, kRate);
    const auto signal = [](int n) { return std::sin(0.05f * static_cast<float>(n)) + (n % 7 == 0 ? 0.4f : 0.0f); };
    const auto same = [&](auto built, auto reference, const char* what) {
        for (int n = 0; n < 400; ++n) {
            ASSERT_EQ(built(signal(n)), reference(signal(n))) << what << " " << n;
        }
    };
    {
        OnePoleLpf a = s.getInputLowpass(), b(2700.0f, kRate);
        same([&](float x) { return a.process(x); }, [&](float x) { return b.process(x); }, "input low-pass");
    }
    {
        BqHighShelf a = s.getShimmerShelf(), b(-10.0f, 1850.0f, 2.83f, kRate);
        same([&](float x) { return a.processSample(x); }, [&](float x) { return b.processSample(x); }, "shelf");
    }
    {
        BqPeak a = s.getPeakA1(), b(-5.0f, 720.0f, 0.5f, kRate);
        same([&](float x) { return a.processSample(x); }, [&](float x) { return b.processSample(x); }, "peak 1");
    }
    {
        BqPeak a = s.getPeakA2(), b(-6.0f, 2200.0f, 0.8f, kRate);
        same([&](float x) { return a.processSample(x); }, [&](float x) { return b.processSample(x); }, "peak 2");
    }
    for (int branch = 0; branch < 2; ++branch) {
        OnePoleLpf a = s.getDamping(branch), b(5000.0f, kRate);
        same([&](float x) { return a.process(x); }, [&](float x) { return b.process(x); }, "damping");
        OnePoleLag c = s.getDcBlocker(branch), d(120.0f, kRate, 0.0f);
        same([&](float x) { return c.process(x); }, [&](float x) { return d.process(x); }, "DC lag");
        SVHpf e = s.getHighPass(branch), f(0.0f, 60.0f, 0.707f, kRate);
        same([&](float x) { return e.processSample(x); }, [&](float x) { return f.processSample(x); }, "high-pass");
    }
    const struct {
        float seconds, spread, slope;
    } ramps[] = {{1.02f, 0.29f, 0.25f}, {0.81f, 0.34f, 0.29f}};
    for (int branch = 0; branch < 2; ++branch) {
        const auto& r = ramps[branch];
        RandomRamp a = s.getRamp(branch);
        RandomRamp b(kRate, static_cast<int>(std::lround(r.seconds * kRate)), r.spread, r.slope, -1.0f, 1.0f);
        for (int n = 0; n < 3 * static_cast<int>(kRate); ++n) {
            ASSERT_EQ(a.process(), b.process()) << "ramp " << branch << " " << n;
        }
    }
    // The ramps' lengths are the nearest whole samples to 1.02 fs and 0.81 fs: at 44,100 Hz both come
    // out whole, at 44,101 Hz 44983.02 and 35721.81 samples give 44983 and 35722 (35721 were it cut).
    const SlimmerShimmer between(kBlock, 44101.0f);
    EXPECT_EQ(between.getRamp(0).getBaseLength(), 44983);
    EXPECT_EQ(between.getRamp(1).getBaseLength(), 35722);
}

// The block, bit for bit, against a model built from copies of the reverb's own parts: the
// figure-of-eight tank, (xa + xb)·0.707 into the shifter, and the swept re-writes: t = (rampA + 1)·38
// + 1 read at ceil(t) and ceil(t) - 1 behind the write position (all-pass weight ceil(t) - t) into the
// sample 79 behind, and (rampB + 1)·45 + 1 into the sample 93 behind.
TEST(SlimmerShimmer, TheTankStepIsItsFigureOfEightWithTheSweptReWrites) {
    SlimmerShimmer s(kBlock, kRate);
    s.setDecay(0.8f);
    s.setFeedback(1.0f);
    s.setDiffusion(0.6f);
    struct Line {
        std::vector<float> buffer;
        int length;
        int read = 0;
        int write;
        explicit Line(int n) : buffer(static_cast<std::size_t>(n), 0.0f), length(n), write(n - 1) {}
        float& behind(int n) { return buffer[static_cast<std::size_t>(((write - n) % length + length) % length)]; }
        float pop() {
            const float x = buffer[static_cast<std::size_t>(read)];
            read = (read + 1) % length;
            return x;
        }
        void push(float x) {
            buffer[static_cast<std::size_t>(write)] = x;
            write = (write + 1) % length;
        }
    } lineA(s.getDelayLengthA()), lineB(s.getDelayLengthB());
    AllpassDiffuserChain input = s.getInputDiffusers(), tankA = s.getTankDiffusersA(), tankB = s.getTankDiffusersB();
    OnePoleLpf inputLowpass = s.getInputLowpass(), dampA = s.getDamping(0), dampB = s.getDamping(1);
    OnePoleLag dcA = s.getDcBlocker(0), dcB = s.getDcBlocker(1);
    BqPeak peakA1 = s.getPeakA1(), peakA2 = s.getPeakA2();
    BqHighShelf shelf = s.getShimmerShelf();
    SVHpf highPassL = s.getHighPass(0), highPassR = s.getHighPass(1);
    RandomRamp rampA = s.getRamp(0), rampB = s.getRamp(1);
    ShimmerPitchShifter shifter = s.getShifter();
    const float g = 0.45f + 0.05f * 0.6f;
    for (AllpassDiffuserChain* chain : {&input, &tankA, &tankB}) {
        for (int e = 0; e < chain->size(); ++e) {
            chain->setInputGain(e, -g);
            chain->setFeedbackGain(e, g);
        }
    }
    const float decay = 0.34f + 0.28f * 0.8f;
    const float feedback = s.getShimmerFeedback();
    const auto [dry, wet] = mixLaw(0.5f);
    float stateA = 0.0f, stateB = 0.0f;
    const auto rewrite = [](Line& line, float ramp, float span, int target, float& state) {
        const float t = (ramp + 1.0f) * span + 1.0f;
        const int c = static_cast<int>(std::ceil(t));
        const float f = static_cast<float>(c) - t;
        const float r = f * line.behind(c - 1) + line.behind(c) - f * state;
        state = r;
        line.behind(target) = r;
    };
    std::vector<float> shifted(kBlock, 0.0f), tank(kBlock), inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    long n = 0;
    for (int block = 0; block < 150; ++block) {
        for (int k = 0; k < kBlock; ++k, ++n) {
            const bool on = n < 4000;
            inL[static_cast<std::size_t>(k)] = on ? 0.5f * std::sin(0.031f * static_cast<float>(n)) : 0.0f;
            inR[static_cast<std::size_t>(k)] = on ? 0.3f * std::sin(0.017f * static_cast<float>(n)) : 0.0f;
        }
        s.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (std::size_t k = 0; k < tank.size(); ++k) {
            tank[k] = (inL[k] + inR[k]) * 0.5f + feedback * shifted[k];
        }
        reverb_parts::runChainRuns(input, tank.data(), kBlock);
        inputLowpass.processBlock(tank.data(), tank.data() + kBlock, tank.data());
        for (std::size_t k = 0; k < tank.size(); ++k) {
            const float b = lineB.pop();
            float xa = decay * b + tank[k];
            reverb_parts::runChain(tankA, &xa, 1);
            xa = dampA.process(xa);
            xa -= dcA.process(xa);
            float a = lineA.pop();
            lineA.push(xa);
            a = peakA2.processSample(peakA1.processSample(a));
            float xb = decay * a + tank[k];
            reverb_parts::runChain(tankB, &xb, 1);
            xb = dampB.process(xb);
            xb -= dcB.process(xb);
            lineB.push(xb);
            shifted[k] = shifter.process((xa + xb) * 0.707f);
            rewrite(lineA, rampA.process(), 38.0f, 79, stateA);
            rewrite(lineB, rampB.process(), 45.0f, 93, stateB);
            const float left = dry * inL[k] + wet * highPassL.processSample(a);
            const float right = dry * inR[k] + wet * highPassR.processSample(b);
            ASSERT_EQ(outL[k], left) << "block " << block << ", sample " << k;
            ASSERT_EQ(outR[k], right) << "block " << block << ", sample " << k;
        }
        shelf.process(shifted.data(), shifted.data() + kBlock, shifted.data());
    }
}

TEST(SlimmerShimmer, AnImpulseDecaysAndMixZeroPassesTheScaledDrySignal) {
    SlimmerShimmer s(kBlock, kRate);
    s.setMix(1.0f, true);
    s.setDecay(1.0f);
    s.setFeedback(1.0f);
    expectDecayingEnergy(impulseResponse(s, 400), "SlimmerShimmer");
    SlimmerShimmer dry(kBlock, kRate);
    dry.setMix(0.0f, true);
    const Stereo out = run(dry, 4, noiseAt);
    for (std::size_t i = 0; i < out.left.size(); ++i) {
        ASSERT_EQ(out.left[i], 0.9f * noiseAt(static_cast<int>(i))) << i;
    }
}

TEST(SlimmerShimmer, ASetterFuzzKeepsTheOutputFiniteAndBoundedWithoutAllocating) {
    using S = SlimmerShimmer;
    fuzzControls<S>("SlimmerShimmer",
                    {[](S& r, float v) { r.setMix(v, false); }, [](S& r, float v) { r.setDecay(v); },
                     [](S& r, float v) { r.setFeedback(v); }, [](S& r, float v) { r.setDiffusion(v); },
                     [](S& r, float v) { r.setDampingFc(v); }, [](S& r, float v) { r.setHpfFc(v); },
                     [](S& r, float v) { r.setMix(v, true); }});
}

} // namespace
