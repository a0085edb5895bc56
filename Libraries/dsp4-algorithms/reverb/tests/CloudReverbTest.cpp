#include <gtest/gtest.h>

#include "SetterForms.h"
#include "dsp4-math/StandardTaper.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <tuple>
#include <type_traits>
#include <vector>

#include "ReverbChecks.h"
#include "dsp4-math/AllpassDiffuserChain.h"
#include "dsp4-math/ConstFractDelay.h"
#include "dsp4-math/FastHPFLPF.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/ReverbShelf.h"
#include "dsp4-math/SmoothedPair.h"
#include "reverb/Cloud/CloudReverb.h"
#include "tables/CloudReverbTables.h"
#include "tables/DelayReverbTables.h"

namespace {

using setter_forms::takes;

// The setters take the init flag where the model has one, the value alone elsewhere.
static_assert(takes<decltype(&CloudReverb::setMix), const float&, bool>);
static_assert(takes<decltype(&CloudReverb::setTone), const float&>);
static_assert(takes<decltype(&CloudReverb::setDecay), const float&>);
static_assert(takes<decltype(&CloudReverb::setDiffuse), const float&>);
static_assert(takes<decltype(&CloudReverb::setHiDampFreq), const float&>);
static_assert(takes<decltype(&CloudReverb::setLoDampFreq), const float&>);
static_assert(takes<decltype(&CloudReverb::setRateHz), const float&, bool>);
static_assert(takes<decltype(&CloudReverb::setDepth), const float&, bool>);

using namespace reverbtest;

TEST(CloudReverb, ControlsFollowTheirCurvesAndClamps) {
    CloudReverb c(kBlock, kRate);
    EXPECT_FLOAT_EQ(c.getDryGain(), 0.9999f);
    EXPECT_FLOAT_EQ(c.getWetGain(), 0.9999f);
    EXPECT_FLOAT_EQ(c.getDecayGain(), 0.945f);
    EXPECT_FLOAT_EQ(c.getToneHz(), 12000.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    expectSetterCases(
        {
            {"Mix 0, dry", [&] { c.setMix(0.0f, true); }, [&] { return c.getDryGain(); }, 1.0f},
            {"Mix 0, wet", [] {}, [&] { return c.getWetGain(); }, 0.0f},
            {"Mix 1, dry", [&] { c.setMix(1.0f, true); }, [&] { return c.getDryGain(); }, 0.0f},
            {"Mix 1, wet", [] {}, [&] { return c.getWetGain(); }, 1.0f},
            {"Mix 0.3, dry", [&] { c.setMix(0.3f, false); }, [&] { return c.getDryGain(); }, 1.0f},
            {"Mix 7 (clamped), wet", [&] { c.setMix(7.0f, false); }, [&] { return c.getWetGain(); }, 1.0f},
            {"Mix NaN (as 0), wet", [&] { c.setMix(nan, false); }, [&] { return c.getWetGain(); }, 0.0f},
            {"Mix 1 again, wet", [&] { c.setMix(1.0f, true); }, [&] { return c.getWetGain(); }, 1.0f},
            {"Mix -2 (clamped), wet", [&] { c.setMix(-2.0f, false); }, [&] { return c.getWetGain(); }, 0.0f},
            {"Mix -2 (clamped), dry", [] {}, [&] { return c.getDryGain(); }, 1.0f},
            {"Decay 0", [&] { c.setDecay(0.0f); }, [&] { return c.getDecayGain(); }, 0.33f},
            {"Decay 1", [&] { c.setDecay(1.0f); }, [&] { return c.getDecayGain(); }, 0.997f},
            {"Decay 3 (clamped)", [&] { c.setDecay(3.0f); }, [&] { return c.getDecayGain(); }, 0.997f},
            {"Decay NaN (as 0)", [&] { c.setDecay(nan); }, [&] { return c.getDecayGain(); }, 0.33f},
            {"Decay 1 again", [&] { c.setDecay(1.0f); }, [&] { return c.getDecayGain(); }, 0.997f},
            {"Decay -1 (clamped)", [&] { c.setDecay(-1.0f); }, [&] { return c.getDecayGain(); }, 0.33f},
            {"Tone 0", [&] { c.setTone(0.0f); }, [&] { return c.getToneHz(); }, 500.0f},
            {"Tone 1", [&] { c.setTone(1.0f); }, [&] { return c.getToneHz(); }, 12000.0f},
            {"Tone 0.5", [&] { c.setTone(0.5f); }, [&] { return c.getToneHz(); }, 4525.0f},
            {"Tone -1 (clamped)", [&] { c.setTone(-1.0f); }, [&] { return c.getToneHz(); }, 500.0f},
            {"Tone 2 (clamped)", [&] { c.setTone(2.0f); }, [&] { return c.getToneHz(); }, 12000.0f},
            {"Diffuse 0", [&] { c.setDiffuse(0.0f); }, [&] { return c.getDiffuseGain(); }, -0.925f},
            {"Diffuse 1", [&] { c.setDiffuse(1.0f); }, [&] { return c.getDiffuseGain(); }, -0.995f},
            // Each clamp crossed at its other end.
            {"Mix -2 (clamped), wet", [&] { c.setMix(-2.0f, true); }, [&] { return c.getWetGain(); }, 0.0f},
            {"Mix -2 (clamped), dry", [] {}, [&] { return c.getDryGain(); }, 1.0f},
            {"Decay -1 (clamped)", [&] { c.setDecay(-1.0f); }, [&] { return c.getDecayGain(); }, 0.33f},
            {"Tone -1 (clamped)", [&] { c.setTone(-1.0f); }, [&] { return c.getToneHz(); }, 500.0f},
            {"Tone 2 (clamped)", [&] { c.setTone(2.0f); }, [&] { return c.getToneHz(); }, 12000.0f},
            {"Diffuse -1 (clamped)", [&] { c.setDiffuse(-1.0f); }, [&] { return c.getDiffuseGain(); }, -0.925f},
            {"Diffuse 2 (clamped)", [&] { c.setDiffuse(2.0f); }, [&] { return c.getDiffuseGain(); }, -0.995f},
            {"Diffuse 0.5", [&] { c.setDiffuse(0.5f); }, [&] { return c.getDiffuseGain(); }, -0.96f},
        },
        5e-4f, 2e-5f);
}

// The figures of the mix and decay laws to their four decimals (the table above holds the ends to
// 5e-4): Mix 0.5 gives 0.8921 to both gains, Decay 0.5 a comb feedback of 0.33 + 0.667 x 0.8.
TEST(CloudReverb, TheMixAndDecayLawsGiveTheirFiguresToFourDecimals) {
    CloudReverb c(kBlock, kRate);
    expectSetterCases(
        {
            {"Mix 0.5, dry", [&] { c.setMix(0.5f, true); }, [&] { return c.getDryGain(); }, 0.8921f},
            {"Mix 0.5, wet", [] {}, [&] { return c.getWetGain(); }, 0.8921f},
            {"Decay 0.5", [&] { c.setDecay(0.5f); }, [&] { return c.getDecayGain(); }, 0.8636f},
            // Either side of each break: wet rises along "t20" to 1 at Mix 0.52, dry falls from 1 at 0.48.
            {"Mix 0.25, wet", [&] { c.setMix(0.25f, true); }, [&] { return c.getWetGain(); }, 0.1862f},
            {"Mix 0.25, dry", [] {}, [&] { return c.getDryGain(); }, 1.0f},
            {"Mix 0.6, wet", [&] { c.setMix(0.6f, true); }, [&] { return c.getWetGain(); }, 1.0f},
            {"Mix 0.6, dry", [] {}, [&] { return c.getDryGain(); }, 0.4959f},
            {"Mix 0.75, wet", [&] { c.setMix(0.75f, true); }, [&] { return c.getWetGain(); }, 1.0f},
            {"Mix 0.75, dry", [] {}, [&] { return c.getDryGain(); }, 0.1862f},
            // "t20r" on both sides of mid-travel.
            {"Decay 0.25", [&] { c.setDecay(0.25f); }, [&] { return c.getDecayGain(); }, 0.7369f},
            {"Decay 0.75", [&] { c.setDecay(0.75f); }, [&] { return c.getDecayGain(); }, 0.9411f},
        },
        5e-5f);
    // The tone's "t35" on both sides of mid-travel, to a tenth of a hertz.
    expectSetterCases(
        {
            {"Tone 0.25", [&] { c.setTone(0.25f); }, [&] { return c.getToneHz(); }, 2203.5f},
            {"Tone 0.75", [&] { c.setTone(0.75f); }, [&] { return c.getToneHz(); }, 7688.7f},
        },
        0.05f);
}

// Rate and depth go on to the chorus unchanged, with the flag: at once from init, as targets
// otherwise (the depth knob is a share of the chorus's 10 ms).
TEST(CloudReverb, RateAndDepthReachTheChorusWithTheirFlag) {
    CloudReverb c(kBlock, kRate);
    c.setRateHz(2.5f, true);
    EXPECT_EQ(c.getChorus().getRate(), 2.5f);
    EXPECT_EQ(c.getChorus().getGlidedRate(), 2.5f);
    c.setRateHz(6.0f, false);
    EXPECT_EQ(c.getChorus().getRate(), 6.0f);
    EXPECT_EQ(c.getChorus().getGlidedRate(), 2.5f);
    const SmoothedValue& depth = c.getChorus().getDepthSmoother();
    c.setDepth(0.6f, true);
    EXPECT_NEAR(depth.getTarget(), 6.0f, 5e-6f);
    EXPECT_EQ(depth.getCurrent(), depth.getTarget());
    c.setDepth(0.2f, false);
    EXPECT_NEAR(depth.getTarget(), 2.0f, 5e-6f);
    EXPECT_NEAR(depth.getCurrent(), 6.0f, 5e-6f);
    // Beyond the units' ranges (0.05..8 Hz, 0..1) both still pass on as they come: the reverb holds
    // neither.
    for (const float hz : {12.0f, 0.01f}) {
        c.setRateHz(hz, true);
        EXPECT_EQ(c.getChorus().getRate(), hz);
        EXPECT_EQ(c.getChorus().getGlidedRate(), hz);
    }
    c.setDepth(1.5f, true);
    EXPECT_NEAR(depth.getTarget(), 15.0f, 5e-6f);
    EXPECT_EQ(depth.getCurrent(), depth.getTarget());
}

// The reverb's three shelves, built with their transitions at 0 Hz, are flat gains of their Nyquist
// gains: the early one (-0.1, -12.5 dB) 0.2371374, the two side ones (-0.01, -15 dB) 0.1778279.
TEST(CloudReverb, TheShelvesAreFlatGainsOfTheirNyquistLevels) {
    const CloudReverb reverb(kBlock, kRate);
    struct Case {
        const char* what;
        const ReverbShelf& shelf;
        float dcDb, nyquistDb, gain;
    };
    const Case cases[] = {{"early", reverb.getEarlyShelf(), -0.1f, -12.5f, 0.2371374f},
                          {"left", reverb.getLeftShelf(), -0.01f, -15.0f, 0.1778279f},
                          {"right", reverb.getRightShelf(), -0.01f, -15.0f, 0.1778279f}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.shelf.getGainDcDb(), c.dcDb) << c.what;
        EXPECT_EQ(c.shelf.getGainNyquistDb(), c.nyquistDb) << c.what;
        EXPECT_EQ(c.shelf.getFreqHz(), 0.0f) << c.what;
        ReverbShelf shelf = c.shelf;
        const float in[4] = {1.0f, -0.5f, 0.25f, 1.0f};
        float out[4] = {};
        shelf.process(in, in + 4, out, 1.0f);
        for (int i = 0; i < 4; ++i) {
            // The gain as printed to seven digits; the shelf's own coefficients round its last bit apart.
            EXPECT_NEAR(out[i], c.gain * in[i], 5e-8f) << c.what << ", sample " << i;
        }
    }
}

// The dry and wet gains glide with the 3.2 ms coefficient 1 - exp(-2 pi / (0.0032 fs)), 0.04355 at
// 44,100 Hz: a click on the left, Mix set to 1 without the flag, comes out at 0.9999 x (1 - 0.04355)
// on its first sample, when no wet signal has reached either side yet.
TEST(CloudReverb, TheMixGlidesWithTheThreePointTwoMillisecondCoefficient) {
    CloudReverb reverb(kBlock, kRate);
    reverb.setMix(1.0f, false);
    std::vector<float> left(kBlock, 0.0f), right(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    left[0] = 1.0f;
    reverb.process(left.data(), right.data(), outL.data(), outR.data());
    EXPECT_EQ(outR[0], 0.0f);
    EXPECT_NEAR(1.0f - outL[0] / 0.9999f, 0.04355f, 5e-6f);
}

// All four gain pairs are built at 0.9999 (targets and values) with the 3.2 ms coefficient. Mix 1
// set without the flag moves both sides' (dry, wet) pairs, a step a sample: after a block the dry
// gain is 0.9999 (1 - k)^N and the wet 1 - 0.0001 (1 - k)^N; the (early, tail) pairs stay where they
// are built. resetSmoothing gives all four the new time.
TEST(CloudReverb, TheFourGainPairsAsBuiltAndTheirGlides) {
    CloudReverb reverb(kBlock, kRate);
    const auto pairs = [&] {
        return std::vector<const SmoothedPair*>{&reverb.getEarlyPair(true), &reverb.getEarlyPair(false),
                                                &reverb.getMixPair(true), &reverb.getMixPair(false)};
    };
    for (const SmoothedPair* pair : pairs()) {
        EXPECT_EQ(pair->getA(), 0.9999f);
        EXPECT_EQ(pair->getB(), 0.9999f);
        EXPECT_NEAR(pair->getCoefficient(), 0.04355f, 5e-6f);
    }
    reverb.setMix(1.0f, false);
    std::vector<float> zero(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    reverb.process(zero.data(), zero.data(), outL.data(), outR.data());
    const double keep = std::pow(1.0 - (1.0 - std::exp(-2.0 * 3.141592653589793 / (0.0032 * kRate))), kBlock);
    for (const bool left : {true, false}) {
        // The glide's closed form in double, against the float smoother that steps it.
        EXPECT_NEAR(reverb.getMixPair(left).getA(), 0.9999 * keep, 1e-6) << left;
        EXPECT_NEAR(reverb.getMixPair(left).getB(), 1.0 - 0.0001 * keep, 1e-6) << left;
        EXPECT_EQ(reverb.getEarlyPair(left).getA(), 0.9999f) << left;
        EXPECT_EQ(reverb.getEarlyPair(left).getB(), 0.9999f) << left;
    }
    reverb.resetSmoothing(0.05f, kRate);
    for (const SmoothedPair* pair : pairs()) {
        EXPECT_EQ(pair->getA(), 0.9999f);
        EXPECT_EQ(pair->getB(), 0.9999f);
        EXPECT_NEAR(pair->getCoefficient(), 1.0 - std::exp(-2.0 * 3.141592653589793 / (0.05 * kRate)), 1e-8);
    }
}

// The reverb's voicing tables entry by entry, and the lengths they give at 44,100 Hz: early taps at
// 86, 208, 284, 298, 942 and 1023 samples of a 1028-sample maximum, comb lines of 2789 to 4100
// samples, diffusion elements of 562 to 1447 samples.
TEST(CloudReverb, TheVoicingTablesAndTheirLengthsAt44100Hz) {
    const float tapMs[6] = {1.9501f, 4.7166f, 6.4399f, 6.7574f, 21.361f, 23.197f};
    const float tapGains[6] = {0.1439657f, 0.1424322f, 0.1263416f, 0.1190154f, 0.107646f, 0.098868f};
    const int tapSamples[6] = {86, 208, 284, 298, 942, 1023};
    EXPECT_EQ(tables::kCloudReverbEarlyMaxMs, 23.3f);
    EXPECT_EQ(tables::kCloudReverbEarlyFeedback, 0.3f);
    EXPECT_EQ(static_cast<int>(std::ceil(tables::kCloudReverbEarlyMaxMs * 44100.0f * 0.001f)), 1028);
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(tables::kCloudReverbEarlyTapMs[k], tapMs[k]) << "early tap " << k;
        EXPECT_EQ(tables::kCloudReverbEarlyTapGains[k], tapGains[k]) << "early tap " << k;
        // A tap's delay in samples, to the nearest sample (its fraction goes to the interpolation).
        EXPECT_EQ(std::lround(44100.0f * tapMs[k] * 0.001f), tapSamples[k]) << "early tap " << k;
    }
    const struct {
        float leftMs;
        int leftSamples;
        float rightMs;
        int rightSamples;
    } combs[8] = {{63.265f, 2789, 64.57f, 2847}, {67.3475f, 2970, 68.6525f, 3027}, {72.3925f, 3192, 73.6975f, 3250},
                  {76.87f, 3389, 78.175f, 3447}, {80.6125f, 3555, 81.9175f, 3612}, {84.525f, 3727, 85.83f, 3785},
                  {88.265f, 3892, 89.57f, 3950}, {91.6675f, 4042, 92.9725f, 4100}};
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(tables::kCloudReverbCombMsLeft[k], combs[k].leftMs) << "comb line " << k + 1;
        EXPECT_EQ(tables::kCloudReverbCombMsRight[k], combs[k].rightMs) << "comb line " << k + 1;
        // The lines' lengths as the comb bank truncates them.
        EXPECT_EQ(static_cast<int>(combs[k].leftMs * 0.001f * 44100.0f), combs[k].leftSamples) << "comb line " << k + 1;
        EXPECT_EQ(static_cast<int>(combs[k].rightMs * 0.001f * 44100.0f), combs[k].rightSamples)
            << "comb line " << k + 1;
    }
    const float diffuserMs[2][4] = {{32.6f, 25.0f, 19.331f, 12.755f}, {32.825f, 26.305f, 20.63475f, 14.05875f}};
    const int diffuserSamples[2][4] = {{1437, 1102, 852, 562}, {1447, 1160, 909, 619}};
    for (int side = 0; side < 2; ++side) {
        const auto& table = side == 0 ? tables::kCloudReverbDiffuserLeft : tables::kCloudReverbDiffuserRight;
        AllpassDiffuserChain::Element elements[4];
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(table[k][0], diffuserMs[side][k]) << "side " << side << ", element " << k + 1;
            EXPECT_EQ(table[k][1], -0.99999f) << "side " << side << ", element " << k + 1;
            EXPECT_EQ(table[k][2], 0.5f) << "side " << side << ", element " << k + 1;
            elements[k] = {table[k][0], table[k][1], table[k][2]};
        }
        const AllpassDiffuserChain chain(elements, 4, 44100.0f);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(chain.getLength(k), diffuserSamples[side][k]) << "side " << side << ", element " << k + 1;
        }
    }
}

// The early line as built: six taps, feedback 0.3, a 23.3 ms maximum (1028 samples at 44.1 kHz, and
// the three samples of the interpolation margin).
TEST(CloudReverb, TheEarlyLineAsBuilt) {
    const CloudReverb reverb(kBlock, kRate);
    const ConstFractDelay& early = reverb.getEarly();
    EXPECT_EQ(early.getTapCount(), 6);
    EXPECT_EQ(early.getFeedback(), 0.3f);
    EXPECT_EQ(early.getBufferSize(), 1028 + 3);
    const int wholeSamples[6] = {86, 209, 284, 299, 943, 1023}; // ceil of 85.9994, 208.0021, 283.9996, 298.0013, ...
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(early.getTapDelay(k, kRate) * kRate * 0.001f, static_cast<float>(wholeSamples[k]), 1e-3f) << k;
    }
}

// Until Decay, HiDampFreq or LoDampFreq is set, every comb line of both banks damps at 12,000 Hz and
// loses what lies below 70 Hz. The chorus is built at delay knob 0.25, depth knob 0.35 and 0.8 Hz:
// its taps sweep 18.875 +- 3.5 ms.
TEST(CloudReverb, TheBuiltCombCornersAndChorus) {
    CloudReverb reverb(64, kRate);
    for (int j = 0; j < 8; ++j) {
        for (const FastHPFLPF* bank : {&reverb.getBankLeft(), &reverb.getBankRight()}) {
            EXPECT_NEAR(bank->getLPFFreq(j), 12000.0f, 0.5f) << "line " << j;
            EXPECT_NEAR(bank->getHPFFreq(j), 70.0f, 5e-3f) << "line " << j;
        }
    }
    EXPECT_EQ(reverb.getChorus().getRate(), 0.8f);
    std::vector<float> zero(64, 0.0f), outL(64), outR(64);
    float lowest = 1e9f;
    float highest = -1e9f;
    for (int b = 0; b < static_cast<int>(3.0f * kRate / 64.0f); ++b) {
        reverb.process(zero.data(), zero.data(), outL.data(), outR.data());
        if (b > static_cast<int>(0.5f * kRate / 64.0f)) { // past the taps' glide up from 0 ms
            lowest = std::min(lowest, reverb.getChorus().getDelayL());
            highest = std::max(highest, reverb.getChorus().getDelayL());
        }
    }
    // Block-end samples of a 0.8 Hz sweep miss its turns by at most about 1e-3 ms.
    EXPECT_NEAR(0.5f * (lowest + highest), 18.875f, 2e-3f);
    EXPECT_NEAR(0.5f * (highest - lowest), 3.5f, 5e-3f);
}

// Decay, HiDampFreq and LoDampFreq reach all eight lines of both banks, at once and held to their
// ranges (a NaN as the low end): the feedback from 0.945 as built, the corners from 12,000 and
// 70 Hz, each corner bit for bit the bank's own design of it.
TEST(CloudReverb, TheDampingAndDecaySettingsReachEveryLineOfBothBanks) {
    CloudReverb reverb(kBlock, kRate);
    const auto expectLines = [&](float gain, float lowPassHz, float lowCutHz, const char* what) {
        for (const FastHPFLPF* bank : {&reverb.getBankLeft(), &reverb.getBankRight()}) {
            for (int j = 0; j < 8; ++j) {
                EXPECT_NEAR(bank->getGain(j), gain, 5e-7f) << what << ", line " << j;
            }
            expectBankCorners(*bank, 8, lowPassHz, lowCutHz, kRate, what);
        }
    };
    expectLines(0.945f, 12000.0f, 70.0f, "as built");
    reverb.setDecay(0.5f);
    reverb.setHiDampFreq(5000.0f);
    reverb.setLoDampFreq(300.0f);
    expectLines(0.8636f, 5000.0f, 300.0f, "within the ranges");
    reverb.setDecay(2.0f);
    reverb.setHiDampFreq(20000.0f);
    reverb.setLoDampFreq(5.0f);
    expectLines(0.997f, 15000.0f, 20.0f, "past the tops of Decay and HiDampFreq, below LoDampFreq");
    reverb.setDecay(-1.0f);
    reverb.setHiDampFreq(1000.0f);
    reverb.setLoDampFreq(900.0f);
    expectLines(0.33f, 1500.0f, 800.0f, "the other ends");
    reverb.setHiDampFreq(20000.0f);
    expectLines(0.33f, 15000.0f, 800.0f, "HiDampFreq 20000 again");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    reverb.setHiDampFreq(nan);
    reverb.setLoDampFreq(nan);
    expectLines(0.33f, 1500.0f, 20.0f, "NaN corners");
}

// Diffuse reaches all four elements of both diffusers at once as their input gain, held to its
// range; their feedback gain stays 0.5. Each element heard on an impulse: its input gain at once, 1
// a length later, the feedback gain after another.
TEST(CloudReverb, DiffuseSetsTheInputGainOfEveryElementOfBothDiffusers) {
    CloudReverb reverb(kBlock, kRate);
    const auto expectElements = [&](float inputGain, const char* what) {
        for (const bool left : {true, false}) {
            for (int e = 0; e < 4; ++e) {
                AllpassDiffuserChain copy = reverb.getDiffuser(left);
                const auto length = static_cast<std::size_t>(copy.getLength(e));
                std::vector<float> x(2 * length + 1, 0.0f), y(x.size());
                x[0] = 1.0f;
                copy.processElement(e, x.data(), x.data() + x.size(), y.data());
                EXPECT_EQ(y[0], inputGain) << what << (left ? ", left " : ", right ") << e;
                EXPECT_EQ(y[length], 1.0f) << what << (left ? ", left " : ", right ") << e;
                EXPECT_EQ(y[2 * length], 0.5f) << what << (left ? ", left " : ", right ") << e;
            }
        }
    };
    expectElements(-0.99999f, "as built");
    reverb.setDiffuse(0.5f);
    expectElements(reverb.getDiffuseGain(), "Diffuse 0.5");
    EXPECT_NEAR(reverb.getDiffuseGain(), -0.96f, 5e-7f);
    reverb.setDiffuse(3.0f);
    expectElements(reverb.getDiffuseGain(), "Diffuse 3 (held at 1)");
    EXPECT_NEAR(reverb.getDiffuseGain(), -0.995f, 5e-7f);
}

// Both tone low-passes stand at the tone cutoff: built at 12,000 Hz, then moved at once with the
// fast cutoff update to each Tone setting (500 Hz at 0, about 4525 Hz at 0.5).
TEST(CloudReverb, BothToneLowPassesStandAtTheToneCutoff) {
    CloudReverb reverb(kBlock, kRate);
    const auto expectTone = [&](const OnePoleLpf& expected, const char* what) {
        for (const bool left : {true, false}) {
            EXPECT_EQ(reverb.getToneFilter(left).getInputWeight(), expected.getInputWeight()) << what << left;
            EXPECT_EQ(reverb.getToneFilter(left).getFeedbackWeight(), expected.getFeedbackWeight()) << what << left;
        }
    };
    expectTone(OnePoleLpf(12000.0f, kRate), "as built, left ");
    for (const float tone : {0.0f, 0.5f, 1.0f}) {
        reverb.setTone(tone);
        OnePoleLpf at(12000.0f, kRate);
        at.setFreqFast(reverb.getToneHz());
        expectTone(at, tone == 0.0f ? "Tone 0, left " : tone == 0.5f ? "Tone 0.5, left " : "Tone 1, left ");
    }
    EXPECT_EQ(reverb.getToneHz(), 12000.0f);
}

// Each tank is fed 0.3 x its own input gain (-16 dB each, so both 0.3 x 0.15848932).
TEST(CloudReverb, EachTankIsFedFromItsOwnInputGain) {
    const CloudReverb c(kBlock, kRate);
    EXPECT_EQ(c.getTankFeedLeft(), 0.3f * tables::kCloudReverbTankInputGainLeft);
    EXPECT_EQ(c.getTankFeedRight(), 0.3f * tables::kCloudReverbTankInputGainRight);
    EXPECT_EQ(c.getTankFeedRight(), 0.3f * 0.15848932f);
    // 10^(-16/20) x 0.3 is the comb input gain 0.0475468.
    EXPECT_NEAR(c.getTankFeedLeft(), 0.0475468, 5e-8);
    EXPECT_NEAR(c.getTankFeedRight(), 0.0475468, 5e-8);
}

// The block against its steps, bit for bit, from parts built with the reverb's figures: the mono sum
// through the six-tap early line (23.3 ms, feedback 0.3) and its shelf (-0.1 / -12.5 dB at 0 Hz); the
// mono sum x 0.0475468 (0.3 x 10^(-16/20)) into each bank of eight comb lines (12,000 / 70 Hz, feedback 0.945); each tail through
// its four diffusion elements in order and its shelf (-0.01 / -15 dB at 0 Hz); each side the
// (early, tail) pair at 0.9999; the tone low-passes at 12,000 Hz; the chorus (delay 0.25, depth
// 0.35, 0.8 Hz); each side's (dry, wet) pair, here at Mix 0.3 (dry 1).
TEST(CloudReverb, TheBlockIsItsStepsInOrder) {
    CloudReverb reverb(kBlock, kRate);
    reverb.setMix(0.3f, true);
    ConstFractDelay early({1.9501f, 4.7166f, 6.4399f, 6.7574f, 21.361f, 23.197f},
                          {0.1439657f, 0.1424322f, 0.1263416f, 0.1190154f, 0.107646f, 0.098868f}, 23.3f, 0.3f, kRate);
    ReverbShelf earlyShelf(-0.1f, -12.5f, 0.0f, kRate);
    ReverbShelf sideShelf[2] = {ReverbShelf(-0.01f, -15.0f, 0.0f, kRate), ReverbShelf(-0.01f, -15.0f, 0.0f, kRate)};
    const float combMs[2][8] = {{63.265f, 67.3475f, 72.3925f, 76.87f, 80.6125f, 84.525f, 88.265f, 91.6675f},
                                {64.57f, 68.6525f, 73.6975f, 78.175f, 81.9175f, 85.83f, 89.57f, 92.9725f}};
    const float diffuserMs[2][4] = {{32.6f, 25.0f, 19.331f, 12.755f}, {32.825f, 26.305f, 20.63475f, 14.05875f}};
    std::vector<FastHPFLPF> banks;
    std::vector<AllpassDiffuserChain> diffusers;
    for (int side = 0; side < 2; ++side) {
        FastHPFLPF::Tap taps[8];
        AllpassDiffuserChain::Element elements[4];
        for (int j = 0; j < 8; ++j) {
            taps[j] = {combMs[side][j], 12000.0f, 70.0f, 0.945f};
        }
        for (int j = 0; j < 4; ++j) {
            elements[j] = {diffuserMs[side][j], -0.99999f, 0.5f};
        }
        banks.emplace_back(taps, 8, kRate);
        diffusers.emplace_back(elements, 4, kRate);
    }
    SmoothedGainPair earlyPair[2] = {SmoothedGainPair(0.9999f, 0.9999f, 0.0032f, kRate),
                                     SmoothedGainPair(0.9999f, 0.9999f, 0.0032f, kRate)};
    SmoothedPair mixPair[2] = {SmoothedPair(0.9999f, 0.9999f, 0.0032f, kRate),
                               SmoothedPair(0.9999f, 0.9999f, 0.0032f, kRate)};
    for (int side = 0; side < 2; ++side) {
        earlyPair[side].snap();
        mixPair[side].setImmediate(1.0f, reverb.getWetGain());
    }
    OnePoleLpf tone[2] = {OnePoleLpf(12000.0f, kRate), OnePoleLpf(12000.0f, kRate)};
    ChorusSine chorus(kBlock, kRate);
    chorus.setDelay(0.25f, true);
    chorus.setDepth(0.35f, true);
    chorus.setRate(0.8f, true);

    std::vector<float> in[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
    std::vector<float> out[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
    std::vector<float> mono(kBlock), earlyOut(kBlock), shelved(kBlock), feed(kBlock);
    std::vector<float> wet[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
    std::vector<float> want(kBlock);
    double largest = 0.0;
    for (int b = 0; b < 300; ++b) {
        for (std::size_t i = 0; i < mono.size(); ++i) {
            const float t = static_cast<float>(b * kBlock) + static_cast<float>(i);
            in[0][i] = 0.4f * std::sin(0.043f * t) + (i == 7 && b % 60 == 0 ? 0.6f : 0.0f);
            in[1][i] = 0.25f * std::sin(0.0113f * t + 1.0f);
            mono[i] = (in[0][i] + in[1][i]) * 0.5f;
            feed[i] = mono[i] * (0.3f * 0.15848932f);
        }
        reverb.process(in[0].data(), in[1].data(), out[0].data(), out[1].data());
        early.process(mono.data(), mono.data() + kBlock, earlyOut.data());
        earlyShelf.process(earlyOut.data(), earlyOut.data() + kBlock, shelved.data(), 1.0f);
        for (int side = 0; side < 2; ++side) {
            banks[static_cast<std::size_t>(side)].process(feed.data(), feed.data() + kBlock, wet[side].data());
            for (int element = 0; element < 4; ++element) {
                float* const w = wet[side].data();
                diffusers[static_cast<std::size_t>(side)].processElement(element, w, w + kBlock, w);
            }
            sideShelf[side].process(wet[side].data(), wet[side].data() + kBlock, wet[side].data(), 1.0f);
            earlyPair[side].process(shelved.data(), shelved.data() + kBlock, wet[side].data(), wet[side].data());
            tone[side].processBlock(wet[side].data(), wet[side].data() + kBlock, wet[side].data());
        }
        chorus.process(wet[0].data(), wet[1].data(), wet[0].data(), wet[1].data());
        for (int side = 0; side < 2; ++side) {
            mixPair[side].mix(in[side].data(), in[side].data() + kBlock, wet[side].data(), want.data());
            for (std::size_t i = 0; i < want.size(); ++i) {
                ASSERT_EQ(out[side][i], want[i])
                    << "side " << side << ", block " << b << ", sample " << i;
                largest = std::max(largest, static_cast<double>(std::fabs(want[i] - in[side][i])));
            }
        }
    }
    EXPECT_GT(largest, 1e-2); // the wet side is heard
}

TEST(CloudReverb, AnImpulseDecaysAndMixZeroPassesTheDrySignal) {
    CloudReverb reverb(kBlock, kRate);
    reverb.setMix(1.0f, true);
    reverb.setDecay(0.3f);
    expectDecayingEnergy(impulseResponse(reverb, 200), "CloudReverb");
    expectMixZeroPassesDry<CloudReverb>("CloudReverb", 4);
}

// With the chorus held still, the early reflections (both sides fed by one line) are the same
// left and right until the first comb line speaks (2789 samples on the left); the tails differ.
TEST(CloudReverb, AMonoImpulseGivesTheSameEarlyReflectionsAndDifferentTails) {
    CloudReverb reverb(kBlock, kRate);
    reverb.setMix(1.0f, true);
    reverb.setDepth(0.0f, true);
    const Stereo response = impulseResponse(reverb, 20);
    double earlyEnergy = 0.0;
    for (std::size_t i = 0; i < 2789; ++i) {
        ASSERT_EQ(response.left[i], response.right[i]) << i;
        earlyEnergy += double(response.left[i]) * response.left[i];
    }
    EXPECT_GT(earlyEnergy, 1e-6);
    double difference = 0.0;
    for (std::size_t i = 2789; i < response.left.size(); ++i) {
        const double d = double(response.left[i]) - response.right[i];
        difference += d * d;
    }
    EXPECT_GT(difference, 1e-4);
}

// The early line's block form puts a tap of d samples at 2 ceil(d) - d - 1: the first two taps
// (85.999 and 208.002 samples at 44.1 kHz) sound mostly at 85 and 209 samples, 124 apart.
TEST(CloudReverb, TheFirstTwoEarlyReflectionsAreOneHundredTwentyFourSamplesApart) {
    CloudReverb reverb(kBlock, kRate);
    reverb.setMix(1.0f, true);
    reverb.setDepth(0.0f, true);
    const Stereo response = impulseResponse(reverb, 2);
    const auto peakIn = [&](std::size_t from, std::size_t to) {
        std::size_t at = from;
        for (std::size_t i = from; i < to; ++i) {
            if (std::fabs(response.left[i]) > std::fabs(response.left[at])) {
                at = i;
            }
        }
        return at;
    };
    std::size_t first = 0;
    while (std::fabs(response.left[first]) < 1e-4f) {
        ++first;
    }
    const std::size_t firstPeak = peakIn(first, first + 40);
    const std::size_t secondPeak = peakIn(first + 100, first + 160);
    EXPECT_EQ(secondPeak - firstPeak, 124u);
}

// resetSmoothing sets all four gain pairs to 0.9999 at once and glides them from then on with the
// new time: a reverb mixed fully dry passes an impulse at 0.9999 after it, and a new mix glides by
// the new time's coefficient.
TEST(CloudReverb, ResetSmoothingSetsEveryPairTo09999AndTheNewGlideTime) {
    CloudReverb reverb(kBlock, kRate);
    reverb.setMix(0.0f, true);
    std::vector<float> inL(kBlock, 0.0f), inR(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    inL[0] = inR[0] = 1.0f;
    reverb.process(inL.data(), inR.data(), outL.data(), outR.data());
    EXPECT_EQ(outL[0], 1.0f);
    reverb.resetSmoothing(0.05f, kRate);
    reverb.process(inL.data(), inR.data(), outL.data(), outR.data());
    // The wet path's first trace of the impulse rides on the dry 0.9999.
    EXPECT_NEAR(outL[0], 0.9999f, 5e-6f) << "dry 0.9999, the wet path's first trace of the impulse";
    EXPECT_NEAR(outR[0], 0.9999f, 5e-6f);
    // Mix 0.3 keeps the dry target at 1: the dry gain climbs from 0.9999 by 1 - e^(-2 pi / (0.05 fs))
    // a sample.
    reverb.setMix(0.3f, false);
    std::vector<float> ones(kBlock, 1.0f), silence(kBlock, 0.0f);
    CloudReverb quiet(kBlock, kRate); // the same reverb's wet path holds the impulse's tail: a twin
    quiet.setMix(0.3f, true);
    quiet.resetSmoothing(0.05f, kRate);
    quiet.setMix(0.3f, false);
    quiet.process(ones.data(), silence.data(), outL.data(), outR.data());
    const double k = 1.0 - std::exp(-2.0 * 3.141592653589793 / (0.05 * kRate));
    EXPECT_NEAR(outL[0], 1.0 - 0.0001 * (1.0 - k), 2e-7);
    EXPECT_NEAR(outL[9], 1.0 - 0.0001 * std::pow(1.0 - k, 10), 2e-7);
}

// computeMixGains writes the two gains by the mix law, the value not held to 0..1, and leaves the
// mix pairs where they are (the built 0.9999 still weighs the dry input).
TEST(CloudReverb, ComputeMixGainsWritesTheLawUnclampedAndLeavesThePairs) {
    CloudReverb reverb(kBlock, kRate);
    reverb.computeMixGains(0.5f);
    EXPECT_NEAR(reverb.getDryGain(), 0.8921f, 5e-5f);
    EXPECT_NEAR(reverb.getWetGain(), 0.8921f, 5e-5f);
    std::vector<float> inL(kBlock, 0.0f), inR(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    inL[0] = inR[0] = 1.0f;
    reverb.process(inL.data(), inR.data(), outL.data(), outR.data());
    EXPECT_EQ(outL[0], 0.9999f);
    const StandardTaper t20("t20");
    reverb.computeMixGains(1.5f);
    EXPECT_EQ(reverb.getWetGain(), 1.0f);
    EXPECT_EQ(reverb.getDryGain(), t20.calc((1.0f - 1.5f) * 1.923077f));
    reverb.computeMixGains(-0.25f);
    EXPECT_EQ(reverb.getDryGain(), 1.0f);
    EXPECT_EQ(reverb.getWetGain(), t20.calc(-0.25f * 1.923077f));
}

// The outputs may be the inputs: run in place, two inputs apart at a mix that keeps both the dry and
// the wet side, the reverb gives bit for bit what a twin writing to buffers of its own gives.
TEST(CloudReverb, RunInPlaceItGivesWhatSeparateOutputsGive) {
    CloudReverb inPlace(kBlock, kRate), apart(kBlock, kRate);
    for (CloudReverb* r : {&inPlace, &apart}) {
        r->setMix(0.5f, true);
    }
    const auto n = static_cast<std::size_t>(kBlock);
    std::vector<float> left(n), right(n), inL(n), inR(n), outL(n), outR(n);
    double heard = 0.0;
    for (int b = 0; b < 40; ++b) {
        for (std::size_t i = 0; i < n; ++i) {
            const int t = b * kBlock + static_cast<int>(i);
            inL[i] = left[i] = b < 10 ? noiseAt(t) : 0.0f;
            inR[i] = right[i] = b < 10 ? 0.5f * noiseAt(t + 100000) : 0.0f;
        }
        inPlace.process(left.data(), right.data(), left.data(), right.data());
        apart.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (std::size_t i = 0; i < n; ++i) {
            ASSERT_EQ(left[i], outL[i]) << "block " << b << " sample " << i;
            ASSERT_EQ(right[i], outR[i]) << "block " << b << " sample " << i;
            heard += b >= 10 ? std::fabs(outL[i]) + std::fabs(outR[i]) : 0.0;
        }
    }
    EXPECT_GT(heard, 1.0) << "the tail rings on after the input";
}

TEST(CloudReverb, ASetterFuzzKeepsTheOutputFiniteAndBoundedWithoutAllocating) {
    using C = CloudReverb;
    fuzzControls<C>("CloudReverb",
                    {[](C& r, float v) { r.setMix(v, false); }, [](C& r, float v) { r.setTone(v); },
                     [](C& r, float v) { r.setDecay(v); }, [](C& r, float v) { r.setDiffuse(v); },
                     [](C& r, float v) { r.setHiDampFreq(v); }, [](C& r, float v) { r.setLoDampFreq(v); },
                     [](C& r, float v) { r.setRateHz(v, false); }, [](C& r, float v) { r.setDepth(v, true); }});
}

} // namespace
