#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "dsp4-math/AllpassDiffuserChain.h"
#include "dsp4-math/BqPeak2.h"
#include "dsp4-math/DampedDelay.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/ReverbShelf.h"
#include "dsp4-math/SmoothedPair.h"
#include "reverb/AcdSpring65New/AcdSpring65New.h"
#include "reverb/common/FixedSampleDelay.h"
#include "reverb/common/ReverbParts.h"
#include "reverb/common/SectionCascade.h"
#include "reverb/common/SpringTank.h"
#include "tables/TwoTankSpringConfigs.h"
#include "ReverbChecks.h"

// The wet level takes the value and the flag, the other knobs the value alone.
static_assert(std::is_convertible_v<decltype(&AcdSpring65New::setWetLvl), void (AcdSpring65New::*)(float, int)>);
static_assert(std::is_convertible_v<decltype(&AcdSpring65New::setDecay), void (AcdSpring65New::*)(float)>);
static_assert(std::is_convertible_v<decltype(&AcdSpring65New::setDwell), void (AcdSpring65New::*)(float)>);
static_assert(std::is_convertible_v<decltype(&AcdSpring65New::setDiffuse), void (AcdSpring65New::*)(float)>);
static_assert(std::is_convertible_v<decltype(&AcdSpring65New::setTone), void (AcdSpring65New::*)(float)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

std::vector<float> runImpulse(AcdSpring65New& spring, std::size_t length) {
    std::vector<float> in(length, 0.0f), outL(length), outR(length);
    in[0] = 1.0f;
    for (std::size_t at = 0; at + kBlock <= length; at += kBlock) {
        spring.process(in.data() + at, in.data() + at, outL.data() + at, outR.data() + at, kBlock);
    }
    return outL;
}

TEST(TwoTankSpring, TheControlsMapAsTheRecordSays) {
    AcdSpring65New spring(kBlock, kRate);
    spring.setWetLvl(0.0f, true);
    EXPECT_NEAR(spring.getWetLevelDb(), -75.0f, 1e-3f);
    spring.setWetLvl(0.5f, true);
    EXPECT_NEAR(spring.getWetLevelDb(), -37.5f, 1e-3f);
    spring.setWetLvl(3.0f, true);
    EXPECT_NEAR(spring.getWetLevelDb(), 0.0f, 1e-4f);

    // Dwell and Diffuse write the same comb feedback: the last call decides it.
    spring.setDiffuse(0.0f);
    spring.setDwell(1.0f);
    EXPECT_NEAR(spring.getDiffuse(), 0.94f, 1e-6f);
    EXPECT_NEAR(spring.getCrossFeed(), 0.59f, 1e-6f);
    spring.setDiffuse(0.0f);
    EXPECT_NEAR(spring.getDiffuse(), 0.88f, 1e-6f);
    spring.setDiffuse(-1.0f); // reported "doh", taken as 0.88 on the knob scale
    EXPECT_NEAR(spring.getDiffuse(), 0.88f + 0.07f * 0.88f, 1e-6f);
    // Dwell past its travel follows its law; the comb feedback stops inside +-0.9999, where the
    // combs still decay, and the cross-feed where the coupled tanks' loop gain is 0.999: each
    // tank passes at most G = (1/0.85 - 0.15)^3 (its three short all-passes at DC), and
    // (0.999 - 0.02 G)(0.999 - 0.04 G) = 0.99 G^2 c there.
    const float tankGain = std::pow(1.0f / 0.85f - 0.15f, 3.0f);
    const float heldCrossFeed =
        (0.999f - 0.02f * tankGain) * (0.999f - 0.04f * tankGain) / (0.99f * tankGain * tankGain);
    const struct {
        float dwell;
        float combFeedback;
        float crossFeed;
    } dwellRows[] = {{2.0f, 0.99f, 0.63f},
                     {5.0f, 0.9999f, 0.75f},
                     {-2.0f, 0.79f, 0.47f},
                     {6.4f, 0.9999f, 0.806f},
                     {50.0f, 0.9999f, heldCrossFeed},
                     {-100.0f, -0.9999f, -heldCrossFeed}};
    for (const auto& row : dwellRows) {
        spring.setDwell(row.dwell);
        EXPECT_EQ(spring.getDwell(), row.dwell);
        EXPECT_NEAR(spring.getDiffuse(), row.combFeedback, 1e-6f) << row.dwell;
        EXPECT_NEAR(spring.getCrossFeed(), row.crossFeed, 1e-5f) << row.dwell;
    }

    spring.setDecay(0.0f);
    EXPECT_NEAR(spring.getDecayHz(), 3585.0f, 0.5f);
    spring.setDecay(1.0f);
    EXPECT_NEAR(spring.getDecayHz(), 8450.0f, 0.5f);
    // Decay, Dwell and Diffuse reach all eight combs alike.
    const auto expectEveryComb = [&spring](float dampingHz, float feedback, const char* what) {
        for (int i = 0; i < 8; ++i) {
            EXPECT_NEAR(spring.getCombs().getDampingHz(i), dampingHz, 0.5f) << what << ", comb " << i;
            EXPECT_NEAR(spring.getCombs().getGain(i), feedback, 1e-6f) << what << ", comb " << i;
        }
    };
    spring.setDwell(1.0f);
    expectEveryComb(8450.0f, 0.94f, "decay 1, dwell 1");
    spring.setDecay(0.0f);
    spring.setDiffuse(0.5f);
    expectEveryComb(3585.0f, 0.915f, "decay 0, diffuse 0.5");
    spring.setDecay(1.0f);
    spring.setTone(0.0f);
    EXPECT_NEAR(spring.getToneHz(), 500.0f, 0.1f);
    spring.setTone(1.0f);
    EXPECT_NEAR(spring.getToneHz(), 7000.0f, 0.5f);

    // Between and past the ends: the decay and tone knobs move the one-pole coefficient linearly
    // and stop at their ranges; Diffuse and Dwell at 0.5; a wet knob below 0 stops at -75 dB.
    const auto linearInCoefficient = [](double lowHz, double highHz, double knob) {
        constexpr double kTwoPi = 2.0 * 3.141592653589793;
        const double cLow = 1.0 - std::exp(-kTwoPi * lowHz / kRate);
        const double cHigh = 1.0 - std::exp(-kTwoPi * highHz / kRate);
        return static_cast<float>(-std::log(1.0 - (cLow + (cHigh - cLow) * knob)) * kRate / kTwoPi);
    };
    const struct {
        float knob;
        float decayHz;
        float toneHz;
    } taperRows[] = {{0.5f, linearInCoefficient(3585.0, 8450.0, 0.5), linearInCoefficient(500.0, 7000.0, 0.5)},
                     {0.25f, linearInCoefficient(3585.0, 8450.0, 0.25), linearInCoefficient(500.0, 7000.0, 0.25)},
                     {2.0f, 8450.0f, 7000.0f},
                     {-1.0f, 3585.0f, 500.0f}};
    for (const auto& row : taperRows) {
        spring.setDecay(row.knob);
        EXPECT_NEAR(spring.getDecayHz(), row.decayHz, 0.5f) << row.knob;
        spring.setTone(row.knob);
        EXPECT_NEAR(spring.getToneHz(), row.toneHz, 0.5f) << row.knob;
    }
    spring.setDiffuse(0.5f);
    EXPECT_NEAR(spring.getDiffuse(), 0.915f, 1e-6f);
    spring.setDiffuse(2.0f); // reported "doh", taken as 0.88 on the knob scale
    EXPECT_NEAR(spring.getDiffuse(), 0.88f + 0.07f * 0.88f, 1e-6f);
    spring.setDwell(0.5f);
    EXPECT_NEAR(spring.getDiffuse(), 0.915f, 1e-6f);
    EXPECT_NEAR(spring.getCrossFeed(), 0.57f, 1e-6f);
    spring.setDwell(0.0f);
    EXPECT_NEAR(spring.getDiffuse(), 0.89f, 1e-6f);
    EXPECT_NEAR(spring.getCrossFeed(), 0.55f, 1e-6f);
    spring.setWetLvl(-1.0f, true);
    EXPECT_NEAR(spring.getWetLevelDb(), -75.0f, 1e-3f);
    spring.setWetLvl(0.25f, true);
    EXPECT_NEAR(spring.getWetLevelDb(), -56.25f, 1e-3f);
}

// The levels a new spring stores: dry -12 dB (0.2511886) and wet -75 dB (0.00017783), which the
// first level call hands to the output mixers; WetLvl 0 is that -75 dB, not silence. The tanks and
// the combs are silent for the first 932 samples, so the first block after a jump is the dry share.
TEST(TwoTankSpring, ANewSpringStoresDryMinus12AndWetMinus75Decibels) {
    AcdSpring65New spring(kBlock, kRate);
    EXPECT_NEAR(std::pow(10.0f, spring.getLevelDb() / 20.0f), 0.2511886f, 5e-8f);
    EXPECT_NEAR(std::pow(10.0f, spring.getWetLevelDb() / 20.0f), 0.00017783f, 5e-9f);
    spring.setWetLvl(0.0f, 1);
    EXPECT_NEAR(std::pow(10.0f, spring.getWetLevelDb() / 20.0f), 0.00017783f, 5e-9f);
    std::vector<float> in(kBlock), outL(kBlock), outR(kBlock);
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = 0.5f - 0.013f * static_cast<float>(i);
    }
    spring.process(in.data(), in.data(), outL.data(), outR.data(), kBlock);
    for (std::size_t i = 0; i < in.size(); ++i) {
        // The -12 dB gain as printed to seven digits, against the reverb's own conversion of it.
        ASSERT_NEAR(outL[i], 0.2511886f * in[i], 5e-8f) << i;
        ASSERT_EQ(outR[i], outL[i]) << i;
    }
}

// What a new spring holds before any control: Dwell 0.5, no tone cutoff stored (0) while the
// tone low-pass runs at 500 Hz, tank 2 feeding tank 1 at 0.54, and all four mixers gliding with the
// 0.02 s time.
TEST(TwoTankSpring, ANewSpringHoldsItsRestValuesAndMixerTime) {
    const AcdSpring65New spring(kBlock, kRate);
    EXPECT_EQ(spring.getDwell(), 0.5f);
    EXPECT_EQ(spring.getToneHz(), 0.0f);
    EXPECT_EQ(spring.getCrossFeed(), 0.54f);
    // Every comb as the record builds it: 3590 Hz damping, feedback 0.945, trunc(ms x 0.001 x fs)
    // samples long.
    EXPECT_NEAR(spring.getDecayHz(), 3590.0f, 0.5f);
    EXPECT_EQ(spring.getDiffuse(), 0.945f);
    const int combLengths[8] = {1115, 1188, 1277, 1355, 1422, 1491, 1556, 1617};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(spring.getCombs().getLength(i), combLengths[i]) << "comb " << i;
        EXPECT_NEAR(spring.getCombs().getDampingHz(i), 3590.0f, 0.5f) << "comb " << i;
        EXPECT_EQ(spring.getCombs().getGain(i), 0.945f) << "comb " << i;
    }
    const double toneHz = -std::log(static_cast<double>(spring.getTone().getFeedbackWeight())) * kRate / (2.0 * M_PI);
    EXPECT_NEAR(toneHz, 500.0, 0.5);
    const auto coefficient = [](float seconds) { return SmoothedPair(0.0f, 0.0f, seconds, kRate).getCoefficient(); };
    for (const SmoothedPair* pair :
         {&spring.getTankMixer(), &spring.getLateMixer(), &spring.getOutMixer(0), &spring.getOutMixer(1)}) {
        EXPECT_EQ(pair->getCoefficient(), coefficient(0.02f));
        EXPECT_LT(pair->getCoefficient(), coefficient(0.015f));
        EXPECT_GT(pair->getCoefficient(), coefficient(0.025f));
    }
    EXPECT_EQ(spring.getTankMixer().getA(), 0.707f);
    EXPECT_EQ(spring.getTankMixer().getB(), 0.707f);
    EXPECT_EQ(spring.getLateMixer().getA(), 0.999f);
    EXPECT_EQ(spring.getLateMixer().getB(), 0.058f);
    // Both output mixers start at the record's (0.9999, 0.99), not at the stored levels, until a
    // level setter runs.
    for (int side : {0, 1}) {
        EXPECT_EQ(spring.getOutMixer(side).getA(), 0.9999f) << side;
        EXPECT_EQ(spring.getOutMixer(side).getB(), 0.99f) << side;
    }
}

// Each tank's three short all-passes and the late path's eight combs are as long as the record's
// milliseconds give, truncated: at 44.1 kHz and at 48 kHz (where 2.2 ms is 105.6 samples and
// 25.306 ms 1214.688).
TEST(TwoTankSpring, TheTankAllpassesAndCombsHaveTheirLengths) {
    const struct {
        float sampleRate;
        std::array<int, 3> tank1;
        std::array<int, 3> tank2;
        std::array<int, 8> combs;
    } rates[] = {{44100.0f, {30, 97, 136}, {48, 141, 207}, {1115, 1188, 1277, 1355, 1422, 1491, 1556, 1617}},
                 {48000.0f, {33, 105, 148}, {52, 153, 225}, {1214, 1293, 1389, 1475, 1547, 1622, 1694, 1760}}};
    for (const auto& row : rates) {
        const AcdSpring65New spring(kBlock, row.sampleRate);
        for (int tank : {1, 2}) {
            const AllpassDiffuserChain& chain = spring.getTankAllpasses(tank);
            ASSERT_EQ(chain.size(), 3);
            for (int n = 0; n < 3; ++n) {
                EXPECT_EQ(chain.getLength(n), (tank == 1 ? row.tank1 : row.tank2)[static_cast<std::size_t>(n)])
                    << row.sampleRate << " Hz, tank " << tank << ", all-pass " << n;
            }
        }
        for (int n = 0; n < 8; ++n) {
            EXPECT_EQ(spring.getCombs().getLength(n), row.combs[static_cast<std::size_t>(n)])
                << row.sampleRate << " Hz, comb " << n;
        }
    }
}

// As built, before any setter or block: the four input peaks from the record's triples, each
// tank's low-pass at its cutoff (6200 and 6300 Hz, exact pole) and its three short all-passes at
// gains -0.15 and 0.15 (an impulse gives -0.15 at once, 1 a length later and 0.15 after another),
// and the shelves at (-4, 0 dB, 1500 Hz) and (-0.01, -2 dB, 3700 Hz).
TEST(TwoTankSpring, ItsFiltersAndTankAllPassesStandAtTheRecordsSettingsAsBuilt) {
    const AcdSpring65New spring(kBlock, kRate);
    const float eq[4][3] = {{0.5f, 2500.0f, 0.5f}, {-8.0f, 3100.0f, 4.5f}, {-10.0f, 3750.0f, 4.5f}, {4.0f, 4550.0f, 2.8f}};
    for (int n = 1; n <= 4; ++n) {
        const float* row = eq[n - 1];
        float built[BiQuad::kNumCoefficients] = {};
        float expected[BiQuad::kNumCoefficients] = {};
        spring.getInputEq(n).getCoefficients(built);
        BqPeak2(row[0], row[1], row[2], kRate).getCoefficients(expected);
        for (int i = 0; i < BiQuad::kNumCoefficients; ++i) {
            EXPECT_EQ(built[i], expected[i]) << "input peak " << n << ", coefficient " << i;
        }
    }
    const struct {
        int tank;
        float lowpassHz;
        std::array<int, 3> lengths;
    } tanks[] = {{1, 6200.0f, {30, 97, 136}}, {2, 6300.0f, {48, 141, 207}}};
    for (const auto& t : tanks) {
        const OnePoleLpf lowpass(t.lowpassHz, kRate);
        EXPECT_EQ(spring.getTankLowpass(t.tank).getInputWeight(), lowpass.getInputWeight()) << t.tank;
        EXPECT_EQ(spring.getTankLowpass(t.tank).getFeedbackWeight(), lowpass.getFeedbackWeight()) << t.tank;
        AllpassDiffuserChain chain = spring.getTankAllpasses(t.tank);
        ASSERT_EQ(chain.size(), 3) << t.tank;
        for (int n = 0; n < 3; ++n) {
            const int length = t.lengths[static_cast<std::size_t>(n)];
            ASSERT_EQ(chain.getLength(n), length) << "tank " << t.tank << ", all-pass " << n;
            std::vector<float> x(static_cast<std::size_t>(2 * length + 1), 0.0f), y(x.size());
            x[0] = 1.0f;
            chain.processElement(n, x.data(), x.data() + x.size(), y.data());
            EXPECT_FLOAT_EQ(y[0], -0.15f) << "tank " << t.tank << ", all-pass " << n;
            EXPECT_FLOAT_EQ(y[static_cast<std::size_t>(length)], 1.0f) << "tank " << t.tank << ", all-pass " << n;
            EXPECT_FLOAT_EQ(y[static_cast<std::size_t>(2 * length)], 0.15f) << "tank " << t.tank << ", all-pass " << n;
        }
    }
    // The late path's four all-passes, as in the one-tank spring: 556, 441, 340 and 224 samples at
    // -0.99999 and 0.5.
    AllpassDiffuserChain late = spring.getAllpasses();
    const int lateLengths[4] = {556, 441, 340, 224};
    ASSERT_EQ(late.size(), 4);
    for (int n = 0; n < 4; ++n) {
        const std::size_t length = static_cast<std::size_t>(lateLengths[n]);
        ASSERT_EQ(late.getLength(n), lateLengths[n]) << "late all-pass " << n;
        std::vector<float> x(2 * length + 1, 0.0f), y(x.size());
        x[0] = 1.0f;
        late.processElement(n, x.data(), x.data() + x.size(), y.data());
        EXPECT_EQ(y[0], -0.99999f) << "late all-pass " << n;
        EXPECT_EQ(y[length], 1.0f) << "late all-pass " << n;
        EXPECT_EQ(y[2 * length], 0.5f) << "late all-pass " << n;
    }
    const struct {
        int n;
        ReverbShelf expected;
    } shelves[] = {{1, ReverbShelf(-4.0f, 0.0f, 1500.0f, kRate)}, {2, ReverbShelf(-0.01f, -2.0f, 3700.0f, kRate)}};
    for (const auto& s : shelves) {
        EXPECT_EQ(spring.getShelf(s.n).getB0(), s.expected.getB0()) << "shelf " << s.n;
        EXPECT_EQ(spring.getShelf(s.n).getB1(), s.expected.getB1()) << "shelf " << s.n;
        EXPECT_EQ(spring.getShelf(s.n).getA1(), s.expected.getA1()) << "shelf " << s.n;
    }
    // Tone moves the tone low-pass with the fast cutoff update: 7000 Hz at Tone 1.
    AcdSpring65New toned(kBlock, kRate);
    toned.setTone(1.0f);
    OnePoleLpf fast(1000.0f, kRate);
    fast.setFreqFast(toned.getToneHz());
    EXPECT_NEAR(toned.getToneHz(), 7000.0f, 0.5f);
    EXPECT_EQ(toned.getTone().getInputWeight(), fast.getInputWeight());
    EXPECT_EQ(toned.getTone().getFeedbackWeight(), fast.getFeedbackWeight());
}

// The record's values besides the tank sections, in the order the network lists them.
TEST(TwoTankSpring, TheRecordHoldsItsListedValues) {
    const tables::TwoTankSpringConfig& c = tables::kTwoTankSpringConfig;
    const std::vector<float> scalars = {c.levelMinDb, c.levelMaxDb, c.tank1Gain,    c.tank2Gain,
                                        c.tankMixGain, c.lateGain,  c.dryInit,      c.wetInit,
                                        c.smoothingSec, c.combInGain, c.inputScale, c.dwellFeedbackMin,
                                        c.dwellFeedbackMax, c.crossFeedMin, c.crossFeedMax, c.diffuseMin,
                                        c.diffuseMax, c.decayMinHz, c.decayMaxHz, c.toneMinHz,
                                        c.toneMaxHz};
    const std::vector<float> listed = {-75.0f, 0.0f,  0.707f, 0.707f, 0.999f, 0.058f, 0.9999f,
                                       0.99f,  0.02f, 0.707f, 0.707f, 0.89f,  0.94f,  0.55f,
                                       0.59f,  0.88f, 0.95f,  3585.0f, 8450.0f, 500.0f, 7000.0f};
    EXPECT_EQ(scalars, listed);

    const float eq[4][3] = {{0.5f, 2500.0f, 0.5f}, {-8.0f, 3100.0f, 4.5f}, {-10.0f, 3750.0f, 4.5f}, {4.0f, 4550.0f, 2.8f}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(c.inputEq[i].gainDb, eq[i][0]) << "eq " << i + 1;
        EXPECT_EQ(c.inputEq[i].freqHz, eq[i][1]) << "eq " << i + 1;
        EXPECT_EQ(c.inputEq[i].q, eq[i][2]) << "eq " << i + 1;
    }

    const auto expectTriples = [](const auto& stored, const std::vector<std::array<float, 3>>& wanted, const char* what) {
        ASSERT_EQ(stored.size(), wanted.size()) << what;
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            EXPECT_EQ(stored[i].delayMs, wanted[i][0]) << what << " " << i;
            EXPECT_EQ(stored[i].first, wanted[i][1]) << what << " " << i;
            EXPECT_EQ(stored[i].second, wanted[i][2]) << what << " " << i;
        }
    };
    const struct {
        const tables::SpringTankLayout& tank;
        float selfGain, crossGain, lowpassHz;
        int delaySamples;
        std::vector<std::array<float, 3>> allpasses;
        const std::array<tables::ReverbSection, 90>* sections;
    } tanks[] = {
        {c.tank1, 0.02f, 0.99f, 6200.0f, 932, {{0.7f, -0.15f, 0.15f}, {2.2f, -0.15f, 0.15f}, {3.1f, -0.15f, 0.15f}},
         &tables::kTwoTankSpringTank1Sections},
        {c.tank2, 0.04f, 0.54f, 6300.0f, 1413, {{1.1f, -0.15f, 0.15f}, {3.2f, -0.15f, 0.15f}, {4.7f, -0.15f, 0.15f}},
         &tables::kTwoTankSpringTank2Sections},
    };
    for (const auto& t : tanks) {
        EXPECT_EQ(t.tank.selfGain, t.selfGain) << t.delaySamples;
        EXPECT_EQ(t.tank.crossGain, t.crossGain) << t.delaySamples;
        EXPECT_EQ(t.tank.lowpassHz, t.lowpassHz) << t.delaySamples;
        EXPECT_EQ(t.tank.delaySamples, t.delaySamples);
        EXPECT_EQ(t.tank.sections, t.sections) << t.delaySamples;
        expectTriples(t.tank.allpasses, t.allpasses, "tank all-pass");
    }

    std::vector<std::array<float, 3>> combs;
    for (float ms : {25.306f, 26.939f, 28.957f, 30.748f, 32.245f, 33.81f, 35.306f, 36.667f}) {
        combs.push_back({ms, 3590.0f, 0.945f});
    }
    expectTriples(c.combs, combs, "comb");
    expectTriples(c.allpasses,
                  {{12.608f, -0.99999f, 0.5f}, {10.0f, -0.99999f, 0.5f}, {7.7324f, -0.99999f, 0.5f}, {5.102f, -0.99999f, 0.5f}},
                  "late all-pass");
    EXPECT_EQ(c.shelf1.gainDcDb, -4.0f);
    EXPECT_EQ(c.shelf1.gainNyquistDb, 0.0f);
    EXPECT_EQ(c.shelf1.freqHz, 1500.0f);
    EXPECT_EQ(c.shelf2.gainDcDb, -0.01f);
    EXPECT_EQ(c.shelf2.gainNyquistDb, -2.0f);
    EXPECT_EQ(c.shelf2.freqHz, 3700.0f);
}

// applyDwell sets what Dwell sets but leaves the stored Dwell knob; the dry level is held in
// -75..0 dB, from below and above; resetMixers gives the output mixers the record's dry 0.9999 again (the tanks and the
// combs stay silent for the first 932 samples, so the first block is the dry share alone).
TEST(TwoTankSpring, ApplyDwellKeepsTheKnobAndResetMixersReturnsToTheRecordsGains) {
    AcdSpring65New spring(kBlock, kRate);
    EXPECT_NEAR(spring.getLevelDb(), -12.0f, 1e-4f);
    spring.setDwell(0.25f);
    spring.applyDwell(1.0f);
    EXPECT_EQ(spring.getDwell(), 0.25f);
    EXPECT_EQ(spring.getDwellApplied(), 1.0f);
    EXPECT_NEAR(spring.getDiffuse(), 0.94f, 1e-6f);
    EXPECT_NEAR(spring.getCrossFeed(), 0.59f, 1e-6f);
    spring.setDwell(0.0f);
    EXPECT_EQ(spring.getDwellApplied(), 0.0f);
    spring.setLevelDb(6.0f, true);
    EXPECT_NEAR(spring.getLevelDb(), 0.0f, 1e-4f);
    spring.setLevelDb(-80.0f, true);
    EXPECT_NEAR(spring.getLevelDb(), -75.0f, 1e-3f);

    // resetMixers takes its own glide time and rate: all four mixers glide over 0.5 s at 48 kHz
    // after it, from the record's gains.
    spring.setWetLvl(0.3f, false);
    spring.resetMixers(0.5f, 48000.0f);
    const float halfSecond = SmoothedPair(0.0f, 0.0f, 0.5f, 48000.0f).getCoefficient();
    ASSERT_NE(halfSecond, SmoothedPair(0.0f, 0.0f, 0.02f, kRate).getCoefficient());
    const struct {
        const SmoothedPair& mixer;
        float a, b;
    } mixers[] = {{spring.getTankMixer(), 0.707f, 0.707f},
                  {spring.getLateMixer(), 0.999f, 0.058f},
                  {spring.getOutMixer(0), 0.9999f, 0.99f},
                  {spring.getOutMixer(1), 0.9999f, 0.99f}};
    for (const auto& m : mixers) {
        EXPECT_EQ(m.mixer.getCoefficient(), halfSecond) << m.a << " " << m.b;
        EXPECT_EQ(m.mixer.getA(), m.a);
        EXPECT_EQ(m.mixer.getB(), m.b);
    }

    spring.setWetLvl(1.0f, true);
    spring.resetMixers(0.02f, kRate);
    std::vector<float> in(kBlock), outL(kBlock), outR(kBlock);
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = 0.25f - 0.01f * static_cast<float>(i);
    }
    spring.process(in.data(), in.data(), outL.data(), outR.data(), kBlock);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(outL[i], 0.9999f * in[i]) << i;
        ASSERT_EQ(outR[i], 0.9999f * in[i]) << i;
    }
}

TEST(TwoTankSpring, AFixedSampleDelayReturnsTheInputOfItsLengthBefore) {
    FixedSampleDelay delay(3);
    EXPECT_EQ(delay.getLength(), 3);
    const float in[] = {1, 0, 0, 0, 0, 2, 0, 0, 0};
    const float expected[] = {0, 0, 0, 1, 0, 0, 0, 0, 2};
    for (std::size_t i = 0; i < std::size(in); ++i) {
        EXPECT_EQ(delay.process(in[i]), expected[i]) << i;
    }
}

// Each tank's ninety sections as the spring is built: true allpasses, the first and last sections
// below, pole angles rising in even steps between those ends (at 44.1 kHz) and pole radii rising
// from the first to the last, faster at first (the radius below at the middle of the cascade).
TEST(TwoTankSpring, EachTanksSectionsHoldTheirStatedPolesAndEnds) {
    struct Tank {
        const char* name;
        const std::array<tables::ReverbSection, 90>& sections;
        std::array<float, 2> first; // (a1, a2)
        std::array<float, 2> last;
        double firstHz, lastHz, stepHz;
        double firstRadius, lastRadius, middleRadius;
    };
    const Tank tanks[] = {
        {"tank 1", tables::kTwoTankSpringTank1Sections, {-0.893369f, 0.201462f}, {-0.93808f, 0.990025f}, 689.0,
         7580.0, 77.4, 0.449, 0.995, 0.80},
        {"tank 2", tables::kTwoTankSpringTank2Sections, {-0.690574f, 0.119962f}, {-0.869327f, 0.992016f}, 551.0,
         7855.0, 82.0, 0.346, 0.996, 0.79},
    };
    for (const Tank& tank : tanks) {
        std::array<double, 90> radius{};
        std::array<double, 90> hz{};
        for (std::size_t k = 0; k < 90; ++k) {
            const tables::ReverbSection& s = tank.sections[k];
            ASSERT_EQ(s.b0, s.a2) << tank.name << " section " << k;
            ASSERT_EQ(s.b1, s.a1) << tank.name << " section " << k;
            ASSERT_EQ(s.b2, 1.0f) << tank.name << " section " << k;
            radius[k] = std::sqrt(static_cast<double>(s.a2));
            hz[k] = std::acos(-static_cast<double>(s.a1) / (2.0 * radius[k])) * kRate / (2.0 * M_PI);
        }
        EXPECT_EQ(tank.sections.front().a1, tank.first[0]) << tank.name;
        EXPECT_EQ(tank.sections.front().a2, tank.first[1]) << tank.name;
        EXPECT_EQ(tank.sections.back().a1, tank.last[0]) << tank.name;
        EXPECT_EQ(tank.sections.back().a2, tank.last[1]) << tank.name;
        EXPECT_NEAR(hz.front(), tank.firstHz, 0.5) << tank.name;
        EXPECT_NEAR(hz.back(), tank.lastHz, 0.5) << tank.name;
        EXPECT_NEAR(radius.front(), tank.firstRadius, 5e-4) << tank.name;
        EXPECT_NEAR(radius.back(), tank.lastRadius, 5e-4) << tank.name;
        // The end angles fix tank 2's mean step at 82.07 Hz, so its round step of 82.0 Hz holds to 0.1 Hz
        // (tank 1's mean step of 77.43 Hz lies within 0.05 Hz of its 77.4).
        EXPECT_NEAR((hz.back() - hz.front()) / 89.0, tank.stepHz, tank.stepHz < 80.0 ? 0.05 : 0.1) << tank.name;
        for (std::size_t k = 1; k < 90; ++k) {
            EXPECT_NEAR(hz[k] - hz[k - 1], tank.stepHz, 0.1) << tank.name << " step into section " << k;
            EXPECT_GT(radius[k], radius[k - 1]) << tank.name << " section " << k;
        }
        // Ninety sections have no single middle one: the two either side of it straddle the radius.
        EXPECT_LT(radius[44], tank.middleRadius) << tank.name;
        EXPECT_GT(radius[45], tank.middleRadius) << tank.name;
        EXPECT_NEAR(0.5 * (radius[44] + radius[45]), tank.middleRadius, 0.005) << tank.name;
    }
}

// Every tank section is a true allpass: a settled sine of any frequency leaves at its amplitude.
TEST(TwoTankSpring, EachTankCascadePassesEverySineAtItsAmplitude) {
    for (const auto* sections : {&tables::kTwoTankSpringTank1Sections, &tables::kTwoTankSpringTank2Sections}) {
        for (const float hz : {100.0f, 700.0f, 3000.0f, 7600.0f, 15000.0f}) {
            SectionCascade cascade(*sections);
            float peak = 0.0f;
            for (int i = 0; i < 40000; ++i) {
                const float y = cascade.process(
                    0.5f * static_cast<float>(std::sin(2.0 * M_PI * hz * static_cast<double>(i) / kRate)));
                if (i > 30000) {
                    peak = std::max(peak, std::fabs(y));
                }
            }
            EXPECT_NEAR(peak, 0.5f, 2e-3f) << hz;
        }
    }
}

// The block form of a cascade gives the bits of the per-sample form, for blocks of any length (13
// samples, one, and longer than the cascade), in place too.
TEST(TwoTankSpring, ACascadeBlockEqualsItsPerSampleResult) {
    SectionCascade blocks(tables::kTwoTankSpringTank1Sections);
    SectionCascade samples(tables::kTwoTankSpringTank1Sections);
    unsigned seed = 17;
    for (const int count : {13, 1, 200, 13, 90, 7}) {
        std::vector<float> in(static_cast<std::size_t>(count));
        for (float& x : in) {
            seed = seed * 1664525u + 1013904223u;
            x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
        }
        std::vector<float> expected(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            expected[i] = samples.process(in[i]);
        }
        std::vector<float> inPlace = in;
        blocks.process(inPlace.data(), inPlace.data(), count);
        EXPECT_EQ(inPlace, expected) << count;
    }
}

// Two cascades run as a pair give each cascade's own per-sample bits: the two tanks (passes of
// whole and part vectors) and two five-section cascades (one part vector), over blocks of any
// length, the first in place, the second into another buffer.
TEST(TwoTankSpring, ACascadePairEqualsEachCascadeOnItsOwn) {
    std::array<tables::ReverbSection, 5> fewFirst{};
    std::array<tables::ReverbSection, 5> fewSecond{};
    std::copy_n(tables::kTwoTankSpringTank1Sections.begin(), 5, fewFirst.begin());
    std::copy_n(tables::kTwoTankSpringTank2Sections.begin() + 40, 5, fewSecond.begin());
    const auto check = [](SectionCascade first, SectionCascade second) {
        SectionCascade firstSamples = first;
        SectionCascade secondSamples = second;
        unsigned seed = 29;
        for (const int count : {13, 1, 200, 90, 7}) {
            std::vector<float> a(static_cast<std::size_t>(count));
            std::vector<float> b(a.size());
            for (std::size_t i = 0; i < a.size(); ++i) {
                seed = seed * 1664525u + 1013904223u;
                a[i] = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
                b[i] = 0.5f * a[(i * 7) % a.size()];
            }
            std::vector<float> expectedA(a.size());
            std::vector<float> expectedB(b.size());
            for (std::size_t i = 0; i < a.size(); ++i) {
                expectedA[i] = firstSamples.process(a[i]);
                expectedB[i] = secondSamples.process(b[i]);
            }
            std::vector<float> outB(b.size());
            SectionCascade::processPair(first, a.data(), a.data(), second, b.data(), outB.data(), count);
            EXPECT_EQ(a, expectedA) << count;
            EXPECT_EQ(outB, expectedB) << count;
        }
    };
    check(SectionCascade(tables::kTwoTankSpringTank1Sections), SectionCascade(tables::kTwoTankSpringTank2Sections));
    check(SectionCascade(fewFirst), SectionCascade(fewSecond));
}

// The level flags: 0 glides to the levels, 1 jumps to them, and any other value only stores them,
// so the output is that of a spring never given them.
TEST(TwoTankSpring, TheLevelFlagsGlideJumpOrOnlyStore) {
    const std::size_t length = 24 * kBlock;
    std::vector<float> in(length), outL(length), outR(length);
    for (std::size_t i = 0; i < length; ++i) {
        in[i] = i % 301 == 0 ? 1.0f : 0.1f * std::sin(0.05f * static_cast<float>(i));
    }
    auto run = [&](int flag, bool call) {
        AcdSpring65New spring(kBlock, kRate);
        if (call) {
            spring.setWetLvl(0.5f, flag);
            spring.setLevelDb(-20.0f, flag);
        }
        for (std::size_t at = 0; at < length; at += kBlock) {
            spring.process(in.data() + at, in.data() + at, outL.data() + at, outR.data() + at, kBlock);
        }
        return outL;
    };
    const std::vector<float> untouched = run(0, false);
    EXPECT_EQ(run(2, true), untouched);
    EXPECT_EQ(run(-1, true), untouched);
    EXPECT_NE(run(0, true), untouched);
    EXPECT_NE(run(1, true), run(0, true));
}

// Nothing reaches the wet side before tank 1's 932 samples (the combs start at 1115), whatever
// the sample rate; from there the tail rings out and decays.
TEST(TwoTankSpring, TheFirstWetSoundIsTankOneAfter932SamplesAndTheTailDecays) {
    for (const float rate : {44100.0f, 48000.0f}) {
        AcdSpring65New spring(kBlock, rate);
        spring.setLevelDb(-75.0f, true);
        spring.setWetLvl(1.0f, true);
        spring.setDwell(1.0f);
        spring.setDecay(1.0f);
        const std::size_t half = 22080;
        const std::vector<float> out = runImpulse(spring, 4 * half);
        for (std::size_t i = 1; i < 932; ++i) {
            ASSERT_EQ(out[i], 0.0f) << rate << " at " << i;
        }
        EXPECT_NE(out[932], 0.0f) << rate;
        const double e1 = reverbtest::energy(out, 1, half);
        const double e2 = reverbtest::energy(out, half, 2 * half);
        const double e3 = reverbtest::energy(out, 2 * half, 3 * half);
        EXPECT_GT(e1, 1e-6) << rate;
        EXPECT_LT(e2, e1) << rate;
        EXPECT_LT(e3, e2) << rate;
    }
}

// At the cross-feed's hold the coupled tanks still die away.
TEST(TwoTankSpring, AtTheHeldCrossFeedTheTailStillDecays) {
    AcdSpring65New spring(kBlock, kRate);
    spring.setLevelDb(-75.0f, true);
    spring.setWetLvl(1.0f, true);
    spring.setDecay(1.0f);
    spring.setDwell(1e6f);
    const std::size_t second = 44160;
    const std::vector<float> out = runImpulse(spring, 8 * second);
    const double early = reverbtest::energy(out, second, 2 * second);
    const double late = reverbtest::energy(out, 7 * second, 8 * second);
    EXPECT_GT(early, 0.0);
    EXPECT_LT(late, early);
}

TEST(TwoTankSpring, EverySettingKeepsTheTanksStableAndProcessAllocatesNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.0f, 1.0f, -1.0f, 2.0f, 0.5f, nan, 1e9f, -1e9f};
    AcdSpring65New spring(kBlock, kRate);
    unsigned seed = 11;
    reverbtest::NoiseRun run;
    for (float v : values) {
        spring.setWetLvl(v, false);
        spring.setDecay(v);
        spring.setDiffuse(v);
        spring.setDwell(v);
        spring.setTone(v);
        reverbtest::runNoiseBlocks(2 * 44100 / kBlock / 8, kBlock, seed, run,
                                   [&](const float* in, float* l, float* r) { spring.process(in, in, l, r, kBlock); });
    }
    EXPECT_TRUE(run.finite);
    EXPECT_LT(run.peak, 16.0f);
    EXPECT_EQ(run.allocations, 0u);
}


// The block against its steps written out, bit for bit, with the two inputs apart, from copies of the
// spring's own stages as built and set (and tank delays of our own): the inputs' sum times 0.707
// through the four input sections in turn; the combs' input; tank 1's input from its own and tank 2's
// last block (0.02 and the cross-feed) over the equalised input, through its cascade, its three
// all-passes, its 932-sample delay and its low-pass; tank 2's from 0.99 of tank 1's new block and 0.04
// of its own last one, through its own stages and 1413 samples; the combs, their all-passes and shelf
// 1; the tank pair, the late pair, shelf 2 and the tone; each side's output mixer of its dry input and
// that. The levels glide and the dwell sets the cross-feed.
TEST(TwoTankSpring, TheBlockIsItsStepsWithTheInputsApart) {
    // Blocks of 64 samples, and of 1024, longer than tank 1's delay.
    for (const int block : {64, 1024}) {
        SCOPED_TRACE("block " + std::to_string(block));
        AcdSpring65New spring(block, kRate);
        spring.setWetLvl(0.8f, false);
        spring.setLevelDb(-6.0f, false);
        spring.setDecay(0.6f);
        spring.setDwell(0.7f);
        spring.setTone(0.5f);
        BqPeak2 eq[4] = {spring.getInputEq(1), spring.getInputEq(2), spring.getInputEq(3), spring.getInputEq(4)};
        SpringAllpassCascade cascades[2] = {spring.getCascade(1), spring.getCascade(2)};
        AllpassDiffuserChain tankAllpasses[2] = {spring.getTankAllpasses(1), spring.getTankAllpasses(2)};
        FixedSampleDelay delays[2] = {FixedSampleDelay(932), FixedSampleDelay(1413)};
        OnePoleLpf tankLowpasses[2] = {spring.getTankLowpass(1), spring.getTankLowpass(2)};
        DampedDelayArray combs = spring.getCombs();
        AllpassDiffuserChain allpasses = spring.getAllpasses();
        ReverbShelf shelf1 = spring.getShelf(1), shelf2 = spring.getShelf(2);
        OnePoleLpf tone = spring.getTone();
        SmoothedPair tanks = spring.getTankMixer(), mix = spring.getLateMixer();
        SmoothedPair outMix[2] = {spring.getOutMixer(0), spring.getOutMixer(1)};
        const float crossFeed = spring.getCrossFeed(), combInGain = tables::kTwoTankSpringConfig.combInGain;
        const int blocks = block == 64 ? 120 : 24;
        const auto size = static_cast<std::size_t>(block);
        std::vector<float> tank1(size, 0.0f), tank2(size, 0.0f), work(size), work2(size), combIn(size), eqOut(size),
            late(size), l(size), r(size), outL(size), outR(size), wantL(size), wantR(size);
        for (int b = 0; b < blocks; ++b) {
            for (int i = 0; i < block; ++i) {
                const int n = b * block + i;
                const bool playing = n % 3000 < 1000;
                l[static_cast<std::size_t>(i)] = playing ? 0.5f * std::sin(0.021f * static_cast<float>(n)) : 0.0f;
                r[static_cast<std::size_t>(i)] =
                    playing ? 0.3f * std::sin(0.0057f * static_cast<float>(n) + 1.0f) : 0.0f;
            }
            spring.process(l.data(), r.data(), outL.data(), outR.data(), block);
            for (std::size_t i = 0; i < static_cast<std::size_t>(block); ++i) {
                float x = (l[i] + r[i]) * 0.707f;
                for (BqPeak2& section : eq) {
                    x = section.processSample(x);
                }
                eqOut[i] = x;
                combIn[i] = combInGain * x;
                work[i] = 0.02f * tank1[i] + x + crossFeed * tank2[i];
            }
            cascades[0].process(work.data(), work.data() + block, work.data());
            reverb_parts::runChainRuns(tankAllpasses[0], work.data(), block);
            for (std::size_t i = 0; i < static_cast<std::size_t>(block); ++i) {
                tank1[i] = tankLowpasses[0].process(delays[0].process(work[i]));
                work2[i] = 0.99f * tank1[i] + 0.04f * tank2[i];
            }
            cascades[1].process(work2.data(), work2.data() + block, work2.data());
            reverb_parts::runChainRuns(tankAllpasses[1], work2.data(), block);
            for (std::size_t i = 0; i < static_cast<std::size_t>(block); ++i) {
                tank2[i] = tankLowpasses[1].process(delays[1].process(work2[i]));
            }
            combs.process(combIn.data(), combIn.data() + block, late.data());
            reverb_parts::runChainRuns(allpasses, late.data(), block);
            for (std::size_t i = 0; i < static_cast<std::size_t>(block); ++i) {
                const float shelved = shelf1.processSample(late[i]) * 1.0f;
                tanks.advance();
                const float both = tanks.getA() * tank1[i] + tanks.getB() * tank2[i];
                mix.advance();
                late[i] = tone.process(shelf2.processSample(mix.getA() * both + mix.getB() * shelved) * 1.0f);
            }
            outMix[0].mix(l.data(), l.data() + block, late.data(), wantL.data());
            outMix[1].mix(r.data(), r.data() + block, late.data(), wantR.data());
            ASSERT_EQ(outL, wantL) << "block " << b;
            ASSERT_EQ(outR, wantR) << "block " << b;
        }
        EXPECT_NE(tank2[0], 0.0f); // the second tank sounds
    }
}

} // namespace

// The block runs the samples the spring was built for: a count past the block size runs one block
// and leaves the rest of the outputs alone, and a count at or below 0 runs nothing and leaves the
// spring as it was, so that its next block is that of a spring never given it.
TEST(TwoTankSpring, ACountPastTheBlockRunsOneBlockAndOneAtOrBelowZeroNone) {
    std::vector<float> inL(2 * kBlock), inR(2 * kBlock);
    for (std::size_t i = 0; i < inL.size(); ++i) {
        inL[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
        inR[i] = 0.3f * std::cos(0.11f * static_cast<float>(i));
    }
    const float untouched = 123.0f;
    for (const int count : {2 * kBlock, 0, -5}) {
        AcdSpring65New spring(kBlock, kRate);
        AcdSpring65New twin(kBlock, kRate);
        std::vector<float> outL(2 * kBlock, untouched), outR(2 * kBlock, untouched);
        std::vector<float> twinL(kBlock), twinR(kBlock);
        spring.process(inL.data(), inR.data(), outL.data(), outR.data(), count);
        const std::size_t ran = count > 0 ? static_cast<std::size_t>(kBlock) : 0;
        if (ran > 0) {
            twin.process(inL.data(), inR.data(), twinL.data(), twinR.data(), kBlock);
        }
        for (std::size_t i = 0; i < outL.size(); ++i) {
            ASSERT_EQ(outL[i], i < ran ? twinL[i] : untouched) << count << " at " << i;
            ASSERT_EQ(outR[i], i < ran ? twinR[i] : untouched) << count << " at " << i;
        }
        spring.process(inL.data() + kBlock, inR.data() + kBlock, outL.data(), outR.data(), kBlock);
        twin.process(inL.data() + kBlock, inR.data() + kBlock, twinL.data(), twinR.data(), kBlock);
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            ASSERT_EQ(outL[i], twinL[i]) << count << " next block at " << i;
            ASSERT_EQ(outR[i], twinR[i]) << count << " next block at " << i;
        }
    }
}
