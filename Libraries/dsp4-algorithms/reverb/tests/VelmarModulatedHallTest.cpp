#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <tuple>
#include <type_traits>
#include <vector>

#include "reverb/VelmarLargeHall/VelmarLargeModulatedHall.h"
#include "reverb/VelmarSmallHall/VelmarSmallModulatedHall.h"
#include "reverb/common/VelmarBaseReverb/VelmarBaseReverb.h"
#include "ReverbChecks.h"
#include "common/ChorusSine.h"
#include "dsp4-math/AllpassDiffuserChain.h"
#include "dsp4-math/CombFilterBank.h"
#include "dsp4-math/ConstFractDelay.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/ReverbShelf.h"

namespace {

// The argument list of a setter, whichever class of the hall network declares it.
template <typename> struct SetterArgs;
template <class C, class... A> struct SetterArgs<void (C::*)(A...)> { using type = std::tuple<A...>; };
template <typename M, typename... A> constexpr bool takes = std::is_same_v<typename SetterArgs<M>::type, std::tuple<A...>>;

// The modulated halls' own setters take the value alone; the wet level they override keeps the
// hall network's (dB, int flag).
static_assert(takes<decltype(&rvb::VelmarModulatedReverb::setDepth), float>);
static_assert(takes<decltype(&rvb::VelmarModulatedReverb::setRateHz), float>);
static_assert(takes<decltype(&rvb::VelmarModulatedReverb::setLowCut), float>);
static_assert(takes<decltype(&rvb::VelmarModulatedReverb::setWetLevelDb), float, int>);

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr float kPi = 3.14159265f;

using reverbtest::Stereo;

// The sweep the hall last gave its chorus, in ms: the chorus depth smoother's target.
float chorusSweepMs(const rvb::VelmarModulatedReverb& hall) {
    return hall.getChorus().getDepthSmoother().getTarget();
}

Stereo run(rvb::VelmarModulatedReverb& reverb, const std::vector<float>& left, const std::vector<float>& right) {
    return reverbtest::runBlocks(left, right, kBlock, [&](const float* l, const float* r, float* ol, float* orr) {
        reverb.process(l, r, ol, orr, kBlock);
    });
}

// Only the wet path is heard.
void wetOnly(rvb::VelmarModulatedReverb& reverb) {
    reverb.setLevelDb(-60.0f, true);
    reverb.setWetLevelDb(0.0f, true);
}

std::vector<float> impulse(std::size_t blocks) {
    std::vector<float> in(blocks * kBlock, 0.0f);
    in[0] = 1.0f;
    return in;
}

TEST(VelmarModulatedHall, TheOwnControlsMapAsStated) {
    struct Case {
        const char* what;
        float depth;
        float rateHz;
        float expectedChorusDepth;
    };
    const Case cases[] = {
        {"depth 1 at 0.1 Hz", 1.0f, 0.1f, 0.988f},
        {"depth 1 at 0.8 Hz", 1.0f, 0.8f, 0.627f},
        {"depth 1 at 8 Hz", 1.0f, 8.0f, 0.053f},
        {"depth 0.5 at 0.8 Hz", 0.5f, 0.8f, 0.3135f},
        // Outside 0..1 the depth goes on as it comes: no clamp, no floor.
        {"depth 1.5 at 0.8 Hz", 1.5f, 0.8f, 0.9405f},
        {"depth -0.5 at 0.8 Hz", -0.5f, 0.8f, -0.3135f},
        {"NaN depth acts as 0", std::nanf(""), 0.8f, 0.0f},
    };
    // Until Depth or RateHz is set the chorus sweeps 3.5 ms (knob 0.35) at 0.8 Hz.
    {
        const VelmarLargeModulatedHall fresh(kBlock, kRate);
        EXPECT_EQ(chorusSweepMs(fresh), 10.0f * 0.35f);
        EXPECT_EQ(fresh.getRateHz(), 0.8f);
        EXPECT_EQ(fresh.getDepth(), 0.0f);
        EXPECT_EQ(fresh.getLowCutHz(), 20.0f);
    }
    // A first RateHz alone replaces that sweep too: by the built Depth 0 times the rate's share.
    {
        VelmarLargeModulatedHall rateOnly(kBlock, kRate);
        rateOnly.setRateHz(2.0f);
        EXPECT_EQ(rateOnly.getChorus().getDepthSmoother().getTarget(), 0.0f);
    }
    for (const Case& c : cases) {
        VelmarLargeModulatedHall hall(kBlock, kRate);
        hall.setDepth(c.depth);
        hall.setRateHz(c.rateHz);
        EXPECT_NEAR(chorusSweepMs(hall), 10.0f * c.expectedChorusDepth, 5e-3f) << c.what;
        EXPECT_FLOAT_EQ(hall.getRateHz(), c.rateHz) << c.what;
    }
    // The rate alone changes the sweep: the depth is compensated again at each new rate.
    VelmarSmallModulatedHall small(kBlock, kRate);
    small.setDepth(1.0f);
    const float at08 = chorusSweepMs(small);
    small.setRateHz(8.0f);
    EXPECT_LT(chorusSweepMs(small), 0.1f * at08);
    // The chorus takes any rate; one far below 0 Hz keeps the compensation a number (its
    // exponent held to a float's).
    small.setRateHz(-1e9f);
    EXPECT_EQ(small.getRateHz(), -1e9f);
    EXPECT_TRUE(std::isfinite(chorusSweepMs(small)));

    struct LowCut {
        float knob;
        float hz;
    };
    // Outside 0..1 the line goes on (the lag itself stops at 0 Hz).
    for (const LowCut& c : {LowCut{0.0f, 20.0f}, LowCut{0.5f, 410.0f}, LowCut{1.0f, 800.0f}, LowCut{1.5f, 1190.0f},
                            LowCut{-1.0f, -760.0f}, LowCut{std::nanf(""), 20.0f}}) {
        VelmarLargeModulatedHall hall(kBlock, kRate);
        hall.setLowCut(c.knob);
        EXPECT_FLOAT_EQ(hall.getLowCutHz(), c.hz) << c.knob;
    }
    // The lag's coefficient is the exact 1 - exp(-2 pi f / fs): as built at 20 Hz with state 0, and
    // at 410 and 800 Hz once set (to float rounding; the first-order 2 pi f / fs would be 0.14 %
    // high at 20 Hz).
    const VelmarLargeModulatedHall built(kBlock, kRate);
    EXPECT_EQ(built.getLowCut().state(), 0.0f);
    for (const LowCut& c : {LowCut{-99.0f, 20.0f}, LowCut{0.5f, 410.0f}, LowCut{1.0f, 800.0f}}) {
        VelmarLargeModulatedHall hall(kBlock, kRate);
        if (c.knob > -99.0f) {
            hall.setLowCut(c.knob);
        }
        const double coefficient = 1.0 - std::exp(-2.0 * 3.141592653589793 * c.hz / kRate);
        EXPECT_NEAR(hall.getLowCut().coefficient(), coefficient, 5e-5 * coefficient) << c.hz << " Hz";
    }
}

// The rate compensation to its coefficients: k(r) = 1.019614 E + 0.04949338, E the float whose bits
// are the integer part of (p + 126.942696) x 2^23 with p = -0.7018473 r x 1.442695 (a fast
// e^(-0.7018473 r)); the chorus depth is the Depth knob times k at the stored rate.
TEST(VelmarModulatedHall, TheRateCompensationFollowsItsLaw) {
    const auto k = [](float rateHz) {
        const float p = std::max(rateHz * -0.7018473f * 1.442695f, -126.0f);
        const auto bits = static_cast<std::int32_t>((p + 126.942696f) * 8388608.0f);
        float e = 0.0f;
        std::memcpy(&e, &bits, sizeof e);
        return 1.019614f * e + 0.04949338f;
    };
    // p reaches its limit of -126 at about 124.4 Hz (20 Hz lies well inside it, where E still shows in
    // k); at 200 and 1000 Hz E stays the float of the bits of 0.942696 x 2^23 (about 1.1e-38) and k
    // its constant, where without the limit the bits would turn negative.
    for (const float rate : {0.1f, 0.5f, 0.8f, 2.5f, 8.0f, 20.0f, 200.0f, 1000.0f}) {
        for (const float depth : {1.0f, 0.4f}) {
            VelmarLargeModulatedHall hall(kBlock, kRate);
            hall.setRateHz(rate);
            hall.setDepth(depth);
            // To the bit: a coefficient one float step off moves k by a step or two, inside a 4-ulp test.
            EXPECT_EQ(chorusSweepMs(hall), depth * k(rate) * 10.0f) << rate << " Hz, depth " << depth;
            if (rate > 124.4f) {
                EXPECT_EQ(chorusSweepMs(hall), depth * 0.04949338f * 10.0f) << rate << " Hz, depth " << depth;
            }
        }
    }
    EXPECT_GT(k(20.0f), 0.04949338f);
    // Far below 0 Hz the law goes on until its factor overflows (from about -126.43 Hz), and past
    // that the chorus takes the infinite or not-a-number sweep as 0; a tiny depth keeps the
    // sweeps within the chorus's range.
    for (const float rate : {-120.0f, -126.0f, -126.4f, -127.0f, -1e9f}) {
        VelmarLargeModulatedHall hall(kBlock, kRate);
        hall.setRateHz(rate);
        hall.setDepth(1e-38f);
        const float sweep = rate > -126.43f ? 1e-38f * k(rate) * 10.0f : 0.0f;
        EXPECT_EQ(chorusSweepMs(hall), sweep) << rate << " Hz";
    }
}

// Depth and RateHz reach the chorus as glides, not at once: the depth (in ms) closes
// 1 - e^(-2 pi 5 N / fs) of its way to the compensated sweep each block, the rate
// 1 - e^(-2 pi 20 N / fs), from the built 3.5 ms at 0.8 Hz.
TEST(VelmarModulatedHall, DepthAndRateGlideIntoTheChorus) {
    const auto step = [](double hz) { return 1.0 - std::exp(-2.0 * 3.141592653589793 * hz * kBlock / kRate); };
    const std::vector<float> silence(kBlock, 0.0f);
    VelmarLargeModulatedHall hall(kBlock, kRate);
    const ChorusSine& chorus = hall.getChorus();
    ASSERT_EQ(chorus.getDepthSmoother().getCurrent(), 3.5f);
    ASSERT_EQ(chorus.getGlidedRate(), 0.8f);

    hall.setDepth(1.0f);
    EXPECT_NEAR(chorusSweepMs(hall), 6.27f, 5e-3f); // Depth 1 at 0.8 Hz
    EXPECT_EQ(chorus.getDepthSmoother().getCurrent(), 3.5f);
    double depthMs = 3.5;
    for (int block = 1; block <= 3; ++block) {
        run(hall, silence, silence);
        depthMs += (chorusSweepMs(hall) - depthMs) * step(5.0);
        // The glide's closed form in double, against the float smoother that steps it.
        EXPECT_NEAR(chorus.getDepthSmoother().getCurrent(), depthMs, 1e-4) << "block " << block;
    }

    hall.setRateHz(8.0f);
    EXPECT_EQ(chorus.getGlidedRate(), 0.8f);
    double rateHz = 0.8;
    for (int block = 1; block <= 3; ++block) {
        run(hall, silence, silence);
        rateHz += (8.0 - rateHz) * step(20.0);
        depthMs += (chorusSweepMs(hall) - depthMs) * step(5.0);
        // The glide's closed form in double, against the float smoother that steps it.
        EXPECT_NEAR(chorus.getGlidedRate(), rateHz, 1e-4) << "block " << block;
        EXPECT_NEAR(chorus.getDepthSmoother().getCurrent(), depthMs, 1e-4) << "block " << block;
    }
}

// The late path takes three times the comb input gains of the plain hall network over the same
// record, on each side and whatever the dwell.
TEST(VelmarModulatedHall, TheCombInputsAreThreeTimesThoseOfThePlainNetwork) {
    for (const tables::VelmarReverbConfig* config :
         {&tables::kVelmarLargeModulatedHallConfig, &tables::kVelmarSmallModulatedHallConfig}) {
        for (float dwell : {0.5f, 0.0f, 1.0f}) {
            rvb::VelmarModulatedReverb modulated(*config, kBlock, kRate);
            rvb::VelmarBaseReverb plain(*config, kBlock, kRate);
            modulated.setDwell(dwell);
            plain.setDwell(dwell);
            EXPECT_GT(plain.getCombInputGainLeft(), 0.0f);
            EXPECT_EQ(modulated.getChorusInputGainLeft(), 3.0f * plain.getCombInputGainLeft()) << dwell;
            EXPECT_EQ(modulated.getChorusInputGainRight(), 3.0f * plain.getCombInputGainRight()) << dwell;
        }
    }
}

// A new hall's chorus sweeps 3.5 ms either side of 18.875 ms (the delay knob at 0.25) at 0.8 Hz,
// the two taps in phase; one-sample blocks show every delay the taps take.
TEST(VelmarModulatedHall, TheChorusStartsAt18Point875MsWith3Point5MsOfSweep) {
    VelmarLargeModulatedHall hall(1, kRate);
    float lowest = 1e9f;
    float highest = -1e9f;
    float widestSideGap = 0.0f;
    for (int n = 0; n < static_cast<int>(3.0f * kRate); ++n) {
        const float x = 0.0f;
        float l = 0.0f;
        float r = 0.0f;
        hall.process(&x, &x, &l, &r, 1);
        if (n > static_cast<int>(0.5f * kRate)) { // past the taps' glide up from 0 ms
            lowest = std::min(lowest, hall.getChorus().getDelayL());
            highest = std::max(highest, hall.getChorus().getDelayL());
            widestSideGap = std::max(widestSideGap, std::fabs(hall.getChorus().getDelayL() - hall.getChorus().getDelayR()));
        }
    }
    EXPECT_NEAR(0.5f * (lowest + highest), 18.875f, 5e-4f);
    EXPECT_NEAR(0.5f * (highest - lowest), 3.5f, 5e-3f);
    EXPECT_LT(widestSideGap, 1e-4f);
}

// -60 dB mutes the wet path outright and leaves the stored gain; just above it the wet gain is the
// level's (about 0.00101 at -59.9 dB).
TEST(VelmarModulatedHall, WetLevelMinus60DbMutesTheWetPath) {
    VelmarLargeModulatedHall hall(kBlock, kRate);
    hall.setWetLevelDb(-59.9f, true);
    EXPECT_NEAR(hall.getWetGain(), 0.00101f, 5e-6f);
    hall.setWetLevelDb(-60.0f, true);
    EXPECT_NEAR(hall.getWetGain(), 0.00101f, 5e-6f);
    hall.setDecay(1.0f);
    hall.setDwell(1.0f);
    std::vector<float> in(16 * kBlock);
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = std::sin(0.05f * static_cast<float>(i));
    }
    const Stereo out = run(hall, in, in);
    EXPECT_EQ(out.left, in);
    EXPECT_EQ(out.right, in);
    hall.setWetLevelDb(-6.0f, true);
    EXPECT_NEAR(hall.getWetGain(), 0.501187f, 1e-5f);
    // Below -60 dB alike: -70 dB mutes the wet path and leaves the stored gain.
    hall.setWetLevelDb(-70.0f, true);
    EXPECT_NEAR(hall.getWetGain(), 0.501187f, 1e-5f);
    const Stereo deep = run(hall, in, in);
    EXPECT_EQ(deep.left, in);
    EXPECT_EQ(deep.right, in);

    // At -60 dB the flag acts as for any level: 0 glides the wet side out over the mixers' 0.02 s,
    // any other value but 1 changes nothing; neither touches the stored gain.
    VelmarLargeModulatedHall held(kBlock, kRate);
    VelmarLargeModulatedHall twin(kBlock, kRate);
    for (VelmarLargeModulatedHall* h : {&held, &twin}) {
        h->setDecay(1.0f);
        h->setDwell(1.0f);
        h->setWetLevelDb(-6.0f, true);
    }
    held.setWetLevelDb(-60.0f, 2);
    const Stereo stored = run(held, in, in);
    const Stereo wet = run(twin, in, in);
    EXPECT_EQ(stored.left, wet.left);
    EXPECT_EQ(stored.right, wet.right);
    held.setWetLevelDb(-60.0f, 0);
    EXPECT_NEAR(held.getWetGain(), 0.501187f, 1e-5f);
    std::vector<float> twoSeconds(2 * 44100 / kBlock * kBlock);
    for (std::size_t i = 0; i < twoSeconds.size(); ++i) {
        twoSeconds[i] = std::sin(0.05f * static_cast<float>(i));
    }
    const Stereo gliding = run(held, twoSeconds, twoSeconds);
    EXPECT_NE(gliding.left[0], twoSeconds[0]) << "the wet side glides out, not at once";
    for (std::size_t i = twoSeconds.size() - kBlock; i < twoSeconds.size(); ++i) {
        ASSERT_EQ(gliding.left[i], twoSeconds[i]) << i;
        ASSERT_EQ(gliding.right[i], twoSeconds[i]) << i;
    }
}

// Through the base, the wet level and the reset are the modulated hall's own: -60 dB mutes the
// wet path (where the base would leave 0.001); the reset through the base silences the tail.
TEST(VelmarModulatedHall, TheBasesVirtualWetLevelAndResetAreTheModulatedHalls) {
    VelmarLargeModulatedHall hall(kBlock, kRate);
    rvb::VelmarBaseReverb& base = hall;
    base.setLevelDb(-60.0f, true);
    base.setWetLevelDb(0.0f, true);
    base.setDwell(1.0f);
    const Stereo ringing = run(hall, impulse(64), impulse(64));
    ASSERT_GT(reverbtest::energy(ringing.left, 63 * kBlock, 64 * kBlock), 0.0);
    base.reset();
    const std::vector<float> silence(8 * kBlock, 0.0f);
    const Stereo quiet = run(hall, silence, silence);
    EXPECT_EQ(quiet.left, silence);
    EXPECT_EQ(quiet.right, silence);

    base.setWetLevelDb(-60.0f, true);
    const std::vector<float> in = impulse(64);
    const Stereo muted = run(hall, in, in);
    const float dry = std::pow(10.0f, -60.0f / 20.0f);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(muted.left[i], dry * in[i]) << i;
    }
}

// Built muted (dry 1, wet 0): each output is its input until a wet level is set.
TEST(VelmarModulatedHall, BeforeAWetLevelIsSetEachOutputIsItsInput) {
    VelmarLargeModulatedHall large(kBlock, kRate);
    VelmarSmallModulatedHall small(kBlock, kRate);
    std::vector<float> inL(8 * kBlock), inR(8 * kBlock);
    for (std::size_t i = 0; i < inL.size(); ++i) {
        inL[i] = std::sin(0.01f * static_cast<float>(i));
        inR[i] = 0.3f * std::cos(0.03f * static_cast<float>(i));
    }
    for (rvb::VelmarModulatedReverb* reverb :
         {static_cast<rvb::VelmarModulatedReverb*>(&large), static_cast<rvb::VelmarModulatedReverb*>(&small)}) {
        const Stereo out = run(*reverb, inL, inR);
        EXPECT_EQ(out.left, inL);
        EXPECT_EQ(out.right, inR);
    }
}

// The two inputs apart: the chorused late reverb and the early reflections hear their mean, so each
// side is a twin's fed the mean on both inputs, apart from its own dry input at the dry gain.
TEST(VelmarModulatedHall, TheNetworkHearsTheInputsMeanAndEachSideKeepsItsOwnDry) {
    std::vector<float> inL(48 * kBlock), inR(inL.size()), mean(inL.size());
    for (std::size_t i = 0; i < inL.size(); ++i) {
        inL[i] = i < 24 * kBlock ? std::sin(0.02f * static_cast<float>(i)) : 0.0f;
        inR[i] = i < 12 * kBlock ? 0.0f : 0.6f * std::cos(0.07f * static_cast<float>(i));
        mean[i] = (inL[i] + inR[i]) * 0.5f;
    }
    const auto check = [&](rvb::VelmarModulatedReverb& reverb, rvb::VelmarModulatedReverb& twin, const char* name) {
        for (rvb::VelmarModulatedReverb* r : {&reverb, &twin}) {
            wetOnly(*r);
            r->setDwell(0.8f);
            r->setDepth(0.7f);
        }
        const float dry = std::pow(10.0f, -60.0f / 20.0f);
        const Stereo apart = run(reverb, inL, inR);
        const Stereo same = run(twin, mean, mean);
        EXPECT_GT(reverbtest::energy(same.left, 0, inL.size()), 1.0) << name;
        for (std::size_t i = 0; i < inL.size(); ++i) {
            // A difference of two outputs: each side's sum rounds before the subtraction.
            ASSERT_NEAR(apart.left[i] - same.left[i], dry * (inL[i] - mean[i]), 2e-6f) << name << ", sample " << i;
            ASSERT_NEAR(apart.right[i] - same.right[i], dry * (inR[i] - mean[i]), 2e-6f) << name << ", sample " << i;
        }
    };
    VelmarLargeModulatedHall large(kBlock, kRate), largeTwin(kBlock, kRate);
    check(large, largeTwin, "large");
    VelmarSmallModulatedHall small(kBlock, kRate), smallTwin(kBlock, kRate);
    check(small, smallTwin, "small");
}

// An impulse rings out in both halls: the energy falls from one half second to the next and the two
// sides differ.
TEST(VelmarModulatedHall, AnImpulseGivesTwoDifferentTailsWhoseEnergyDecays) {
    VelmarLargeModulatedHall large(kBlock, kRate);
    VelmarSmallModulatedHall small(kBlock, kRate);
    for (rvb::VelmarModulatedReverb* reverb :
         {static_cast<rvb::VelmarModulatedReverb*>(&large), static_cast<rvb::VelmarModulatedReverb*>(&small)}) {
        SCOPED_TRACE(reverb == &large ? "large" : "small");
        wetOnly(*reverb);
        reverb->setDecay(1.0f);
        reverb->setDiffuse(1.0f);
        reverb->setDwell(1.0f);
        reverb->setDepth(1.0f);
        reverb->setRateHz(2.0f);
        const std::size_t half = 22050 / kBlock;
        const std::vector<float> in = impulse(4 * half);
        const Stereo out = run(*reverb, in, in);
        reverbtest::expectFiniteDecayingTwoSidedTail(out, half * kBlock);
    }
}

// LowCut 1 takes the lows out of the late reverb only: the early reflections (all before the
// shortest comb, 1115 samples) are the same at either setting, while a 60 Hz tone's late reverb
// loses most of its energy.
TEST(VelmarModulatedHall, TheLowCutActsOnTheLateReverbOnly) {
    const std::vector<float> click = impulse(20);
    std::vector<float> tone(4 * 44100 / kBlock * kBlock);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] = std::sin(2.0f * kPi * 60.0f * static_cast<float>(i) / kRate);
    }
    Stereo early[2];
    double late[2];
    for (int setting = 0; setting < 2; ++setting) {
        VelmarLargeModulatedHall hall(kBlock, kRate);
        wetOnly(hall);
        hall.setLowCut(static_cast<float>(setting));
        early[setting] = run(hall, click, click);
        VelmarLargeModulatedHall toneHall(kBlock, kRate);
        toneHall.setLevelDb(-60.0f, true);
        toneHall.setWetLevelDb(0.0f, true);
        toneHall.setDwell(1.0f);
        toneHall.setLowCut(static_cast<float>(setting));
        const Stereo out = run(toneHall, tone, tone);
        late[setting] = reverbtest::energy(out.left, tone.size() / 2, tone.size());
    }
    for (std::size_t i = 0; i < 1100; ++i) {
        ASSERT_EQ(early[1].left[i], early[0].left[i]) << i;
    }
    EXPECT_GT(reverbtest::energy(early[0].left, 80, 1100), 1e-4);
    EXPECT_LT(late[1], 0.1 * late[0]);
}

// After reset every line, the chorus and the low-cut are silent: silence in gives silence out, past
// the combs' and the chorus's delays too (what the low-cut or the chorus kept would come out there).
TEST(VelmarModulatedHall, ResetSilencesTheTail) {
    VelmarSmallModulatedHall hall(kBlock, kRate);
    wetOnly(hall);
    hall.setDwell(1.0f);
    const Stereo ringing = run(hall, impulse(64), impulse(64));
    ASSERT_GT(reverbtest::energy(ringing.left, 63 * kBlock, 64 * kBlock), 0.0);
    ASSERT_NE(hall.getLowCut().state(), 0.0f);
    hall.reset();
    const std::vector<float> silence(120 * kBlock, 0.0f);
    const Stereo out = run(hall, silence, silence);
    EXPECT_EQ(out.left, silence);
    EXPECT_EQ(out.right, silence);
}

// A hall reset in the middle of a loud run plays on, bit for bit, as a twin given the same settings
// that ran as long on silence and was reset alike, then given its network's settings again: the
// reset clears what the run left in the chorus's line, the low-cut's lag and every line and filter
// of the network, and keeps every gain, coefficient and setting (a reset that lost one would still
// give silence for silence). The chorus's sweep and glides owe nothing to the signal, so the twin's
// stand where the hall's do. The two inputs apart, so each side's own states are heard.
TEST(VelmarModulatedHall, AResetHallPlaysOnAsATwinThatRanOnSilence) {
    for (const tables::VelmarReverbConfig* config :
         {&tables::kVelmarLargeModulatedHallConfig, &tables::kVelmarSmallModulatedHallConfig}) {
        const auto setNetwork = [](rvb::VelmarModulatedReverb& hall) {
            hall.setLevelDb(-3.0f, true);
            hall.setWetLevelDb(-1.0f, 1);
            hall.setDecay(0.7f);
            hall.setDiffuse(0.6f);
            hall.setDwell(0.8f);
            hall.setTone(0.6f);
            hall.setLowCut(0.4f);
        };
        std::vector<float> left(200 * kBlock), right(left.size());
        for (std::size_t i = 0; i < left.size(); ++i) {
            left[i] = reverbtest::noiseAt(static_cast<int>(i));
            right[i] = 0.7f * std::sin(0.021f * static_cast<float>(i)) + (i % 613 == 0 ? 0.9f : 0.0f);
        }
        rvb::VelmarModulatedReverb running(*config, kBlock, kRate);
        rvb::VelmarModulatedReverb twin(*config, kBlock, kRate);
        for (rvb::VelmarModulatedReverb* hall : {&running, &twin}) {
            setNetwork(*hall);
            hall->setDepth(0.7f);
            hall->setRateHz(2.5f);
        }
        const Stereo loud = run(running, left, right);
        ASSERT_GT(reverbtest::energy(loud.left, left.size() - kBlock, left.size()), 1e-6);
        ASSERT_NE(running.getLowCut().state(), 0.0f);
        const std::vector<float> silence(left.size(), 0.0f);
        run(twin, silence, silence);
        running.reset();
        twin.reset();
        setNetwork(twin);
        const Stereo heard = run(running, left, right);
        const Stereo expected = run(twin, left, right);
        ASSERT_EQ(heard.left, expected.left);
        ASSERT_EQ(heard.right, expected.right);
    }
}

// The sweep's settings table: every control at its ends, out of range and NaN, between blocks of
// loud noise; the output stays bounded and finite, and process allocates nothing.
TEST(VelmarModulatedHall, EverySettingKeepsTheNetworkStableAndProcessAllocatesNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.0f, 1.0f, -1.0f, 2.0f, 0.5f, nan, 1e6f, -1e6f, -60.0f, 8.0f};
    VelmarLargeModulatedHall large(kBlock, kRate);
    VelmarSmallModulatedHall small(kBlock, kRate);
    for (rvb::VelmarModulatedReverb* reverb :
         {static_cast<rvb::VelmarModulatedReverb*>(&large), static_cast<rvb::VelmarModulatedReverb*>(&small)}) {
        unsigned seed = 1;
        reverbtest::NoiseRun noise;
        for (float v : values) {
            reverb->setDecay(v);
            reverb->setDiffuse(v);
            reverb->setDwell(v);
            reverb->setTone(v);
            reverb->setDepth(v);
            reverb->setRateHz(v);
            reverb->setLowCut(v);
            reverb->setWetLevelDb(v, false);
            reverbtest::runNoiseBlocks(
                2 * 44100 / kBlock / 10, kBlock, seed, noise,
                [&](const float* in, float* l, float* r) { reverb->process(in, in, l, r, kBlock); });
        }
        EXPECT_TRUE(noise.finite);
        EXPECT_LT(noise.peak, 16.0f);
        EXPECT_EQ(noise.allocations, 0u);
    }
}


// A block rebuilt, bit for bit, from a chorus built and set as the hall builds and sets its own and
// copies of the network's other stages, with the two inputs apart: the mean of the inputs into the
// early line and its shelf; the mean less its 20 Hz-and-up low-cut lag, times three times each side's
// comb input gain, into the chorus; each side's chorus output into its combs, its four all-passes and
// its late shelf; the record's early and late shares, the tone low-pass, and dry x input + wet x
// reverb on each side. The low cut is raised from its rest first.
TEST(VelmarModulatedHall, ABlockIsItsStagesInTurnWithTheChorusAndLowCut) {
    for (const tables::VelmarReverbConfig* config :
         {&tables::kVelmarLargeModulatedHallConfig, &tables::kVelmarSmallModulatedHallConfig}) {
        rvb::VelmarModulatedReverb reverb(*config, kBlock, kRate);
        reverb.setDwell(0.3f);
        reverb.setLevelDb(-6.0f, true);
        reverb.setWetLevelDb(-3.0f, 1);
        reverb.setTone(0.4f);
        reverb.setLowCut(0.3f);
        const float dry = std::pow(10.0f, -6.0f / 20.0f), wet = std::pow(10.0f, -3.0f / 20.0f);
        ChorusSine chorus(kBlock, kRate);
        chorus.setDelay(0.25f, true);
        chorus.setDepth(0.35f, true);
        chorus.setRate(0.8f, true);
        OnePoleLag lowCut = reverb.getLowCut();
        ConstFractDelay early = reverb.getEarlyLine();
        ReverbShelf earlyShelf = reverb.getEarlyShelf();
        CombFilterBank combs[2] = {reverb.getCombs(true), reverb.getCombs(false)};
        AllpassDiffuserChain allpasses[2] = {reverb.getAllpasses(true), reverb.getAllpasses(false)};
        ReverbShelf lateShelves[2] = {reverb.getLateShelf(true), reverb.getLateShelf(false)};
        OnePoleLpf tones[2] = {reverb.getToneFilter(true), reverb.getToneFilter(false)};
        const float gains[2] = {reverb.getChorusInputGainLeft(), reverb.getChorusInputGainRight()};
        const float erShares[2] = {config->erGainL, config->erGainR};
        const float lateShares[2] = {config->lateGainL, config->lateGainR};
        constexpr int kBlocks = 60;
        std::vector<float> inL(kBlocks * kBlock), inR(inL.size());
        for (std::size_t i = 0; i < inL.size(); ++i) {
            inL[i] = reverbtest::noiseAt(static_cast<int>(i));
            inR[i] = 0.6f * std::sin(0.013f * static_cast<float>(i)) + (i % 997 == 0 ? 0.8f : 0.0f);
        }
        std::vector<float> mono(kBlock), aux(kBlock), earlyOut(kBlock), outL(kBlock), outR(kBlock);
        std::vector<float> chorusIn[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
        std::vector<float> chorusOut[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
        std::vector<float> late(kBlock);
        double peak = 0.0;
        for (std::size_t at = 0; at < inL.size(); at += kBlock) {
            reverb.process(&inL[at], &inR[at], outL.data(), outR.data(), kBlock);
            for (int i = 0; i < kBlock; ++i) {
                mono[static_cast<std::size_t>(i)] = (inL[at + i] + inR[at + i]) * 0.5f;
            }
            early.process(mono.data(), mono.data() + kBlock, aux.data());
            earlyShelf.process(aux.data(), aux.data() + kBlock, earlyOut.data(), 1.0f);
            for (std::size_t i = 0; i < mono.size(); ++i) {
                const float high = mono[i] - lowCut.process(mono[i]);
                chorusIn[0][i] = gains[0] * high;
                chorusIn[1][i] = gains[1] * high;
            }
            chorus.process(chorusIn[0].data(), chorusIn[1].data(), chorusOut[0].data(), chorusOut[1].data());
            for (int side = 0; side < 2; ++side) {
                combs[side].process(chorusOut[side].data(), late.data(), kBlock);
                for (int n = 0; n < allpasses[side].size(); ++n) {
                    allpasses[side].processElement(n, late.data(), late.data() + kBlock, late.data());
                }
                lateShelves[side].process(late.data(), late.data() + kBlock, late.data(), 1.0f);
                const float* in = side == 0 ? &inL[at] : &inR[at];
                const std::vector<float>& out = side == 0 ? outL : outR;
                for (int i = 0; i < kBlock; ++i) {
                    const float reverbed = tones[side].process(
                        (erShares[side] * earlyOut[static_cast<std::size_t>(i)] + lateShares[side] * late[static_cast<std::size_t>(i)]) *
                        config->outGain);
                    peak = std::max(peak, std::fabs(static_cast<double>(wet * late[static_cast<std::size_t>(i)])));
                    ASSERT_EQ(out[static_cast<std::size_t>(i)], dry * in[i] + wet * reverbed)
                        << (side == 0 ? "left" : "right") << ", sample " << at + static_cast<std::size_t>(i);
                }
            }
        }
        EXPECT_GT(peak, 1e-4) << "the late signal is heard";
    }
}

} // namespace
