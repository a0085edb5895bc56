#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <type_traits>
#include <vector>

#include "LogCapture.h"
#include "ReverbChecks.h"
#include "reverb/BVSpring63/BVSpring63.h"
#include "reverb/BVSpring65/BVSpring65.h"
#include "reverb/common/SpringTank.h"
#include "reverb/common/SectionCascade.h"
#include "dsp4-math/AllpassDiffuserChain.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/BqPeak2.h"
#include "dsp4-math/DampedDelay.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/ReverbShelf.h"
#include "dsp4-math/SmoothedPair.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "tables/TwoTankSpringConfigs.h"

// Mix takes the value and the init flag; dwell and tone the value alone.
static_assert(std::is_convertible_v<decltype(&BVSpring63::setMix), void (BVSpring63::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BVSpring63::setDwell), void (BVSpring63::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVSpring63::setTone), void (BVSpring63::*)(float)>);
static_assert(std::is_convertible_v<decltype(&BVSpring65::setMix), void (BVSpring65::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BVSpring65::setTone), void (BVSpring65::*)(float)>);

// The setters' forms as the unit's handlers call them: the init flag where the setter takes one.
static_assert(std::is_same_v<decltype(&BVSpring63::setDamping), void (BVSpring63::*)(float)>);
static_assert(std::is_same_v<decltype(&BVSpring63::setDiffuse), void (BVSpring63::*)(float)>);
static_assert(std::is_same_v<decltype(&BVSpring63::setDrive), void (BVSpring63::*)(float)>);
static_assert(std::is_same_v<decltype(&BVSpring63::setMixerTime), void (BVSpring63::*)(float, float)>);

static_assert(std::is_same_v<decltype(&BVSpring65::setMixerTime), void (BVSpring65::*)(float, float)>);

namespace {

using namespace reverbtest;

TEST(SpringTank, TheFixedDelayAndTheDispersionCascadesKeepTheirShape) {
    FixedSampleDelay delay(3);
    std::vector<float> x{1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (float& sample : x) {
        sample = delay.process(sample);
    }
    EXPECT_EQ(x, (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f, 0.0f}));

    // The BV tanks disperse with the two-tank spring's own tables: the cascade built from a tank's
    // section records gives, bit for bit, the per-sample steps w = x - a1 w1 - a2 w2,
    // y = b0 w + b1 w1 + b2 w2 of that spring's section cascade, in place too, and passes a settled
    // sine unchanged.
    for (const auto* sections : {&tables::kTwoTankSpringTank1Sections, &tables::kTwoTankSpringTank2Sections}) {
        SpringAllpassCascade cascade(*sections);
        SpringAllpassCascade inPlace(*sections);
        SectionCascade reference(*sections);
        std::vector<float> x(3000);
        for (std::size_t i = 0; i < x.size(); ++i) {
            x[i] = noiseAt(static_cast<int>(i));
        }
        std::vector<float> y(x.size());
        std::vector<float> z = x;
        cascade.process(x.data(), x.data() + x.size(), y.data());
        inPlace.process(z.data(), z.data() + 1000, z.data());
        inPlace.process(z.data() + 1000, z.data() + z.size(), z.data() + 1000);
        for (std::size_t i = 0; i < x.size(); ++i) {
            const float expected = reference.process(x[i]);
            ASSERT_EQ(y[i], expected) << i;
            ASSERT_EQ(z[i], expected) << i;
        }
        for (float hz : {200.0f, 2000.0f, 7000.0f}) {
            SpringAllpassCascade settled(*sections);
            EXPECT_NEAR(steadySinePeak(settled, hz), 1.0f, 5e-3f) << hz << " Hz";
        }
    }
}

// The two records' fixed parts as each spring builds them (a section's Q read back from its
// coefficients, within float rounding, as its gain).
TEST(BVSpringReverbs, EachSpringBuildsItsOwnRecord) {
    const BVSpring63 s63(kBlock, kRate);
    const BVSpring65 s65(kBlock, kRate);
    const float eq63[4][3] = {{0.5f, 2500.0f, 0.5f}, {-5.0f, 3100.0f, 4.5f}, {-3.0f, 3750.0f, 4.5f}, {4.0f, 4550.0f, 2.8f}};
    const float eq65[4][3] = {{0.5f, 2500.0f, 0.5f}, {-8.0f, 3100.0f, 4.5f}, {-10.0f, 3750.0f, 4.5f}, {4.0f, 4550.0f, 2.8f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(s63.getInputEq(i).getGain(), eq63[i][0], 1e-5f) << "'63 eq " << i + 1;
        EXPECT_FLOAT_EQ(s63.getInputEq(i).getFreq(), eq63[i][1]) << "'63 eq " << i + 1;
        EXPECT_NEAR(s63.getInputEq(i).getQ(), eq63[i][2], 1e-5f) << "'63 eq " << i + 1;
        EXPECT_NEAR(s65.getInputEq(i).getGain(), eq65[i][0], 1e-5f) << "'65 eq " << i + 1;
        EXPECT_FLOAT_EQ(s65.getInputEq(i).getFreq(), eq65[i][1]) << "'65 eq " << i + 1;
        EXPECT_NEAR(s65.getInputEq(i).getQ(), eq65[i][2], 1e-5f) << "'65 eq " << i + 1;
    }
    const auto pole = [](float hz) { return OnePoleLpf(hz, kRate).getFeedbackWeight(); };
    EXPECT_EQ(s63.getTankLowpass1().getFeedbackWeight(), pole(5200.0f));
    EXPECT_EQ(s63.getTankLowpass2().getFeedbackWeight(), pole(5100.0f));
    EXPECT_EQ(s65.getTankLowpass1().getFeedbackWeight(), pole(6200.0f));
    EXPECT_EQ(s65.getTankLowpass2().getFeedbackWeight(), pole(6300.0f));
    // The tanks' fixed delays, in samples at any rate.
    for (const float rate : {44100.0f, 96000.0f}) {
        const BVSpring63 at63(kBlock, rate);
        const BVSpring65 at65(kBlock, rate);
        EXPECT_EQ(at63.getTankDelayLength(1), 1061) << rate;
        EXPECT_EQ(at63.getTankDelayLength(2), 1317) << rate;
        EXPECT_EQ(at65.getTankDelayLength(1), 932) << rate;
        EXPECT_EQ(at65.getTankDelayLength(2), 1413) << rate;
    }
    EXPECT_EQ(s63.getInputScale(), 0.35f);
    EXPECT_EQ(s65.getInputScale(), 0.707f);

    const struct {
        const char* name;
        const ReverbShelf& shelf;
        float dcDb, nyquistDb, hz;
    } shelves[] = {{"'63 comb shelf", s63.getCombShelf(), -10.0f, 0.0f, 800.0f},
                   {"'65 comb shelf", s65.getCombShelf(), -4.0f, 0.0f, 1500.0f},
                   {"'65 out shelf", s65.getOutShelf(), -0.01f, -2.0f, 3700.0f}};
    for (const auto& c : shelves) {
        EXPECT_EQ(c.shelf.getGainDcDb(), c.dcDb) << c.name;
        EXPECT_EQ(c.shelf.getGainNyquistDb(), c.nyquistDb) << c.name;
        EXPECT_EQ(c.shelf.getFreqHz(), c.hz) << c.name;
    }
    EXPECT_NEAR(s63.getLowShelf().getGain(), -15.0f, 1e-5f);
    EXPECT_FLOAT_EQ(s63.getLowShelf().getFreq(), 320.0f);
    EXPECT_NEAR(s63.getLowShelf().getQ(), 0.4f, 1e-5f);
    EXPECT_NEAR(s65.getToneShelf().getGain(), 18.0f, 1e-5f); // until the first block takes the glided tone
    EXPECT_FLOAT_EQ(s65.getToneShelf().getFreq(), 1800.0f);
    EXPECT_NEAR(s65.getToneShelf().getQ(), 0.5f, 1e-5f);

    EXPECT_EQ(s63.getTankMixer().getA(), 0.707f);
    EXPECT_EQ(s63.getTankMixer().getB(), 0.707f);
    EXPECT_EQ(s63.getLateMixer().getA(), 0.999f);
    EXPECT_EQ(s63.getLateMixer().getB(), 0.066f);
    EXPECT_EQ(s65.getTankMixer().getA(), 0.707f);
    EXPECT_EQ(s65.getTankMixer().getB(), 0.707f);
    EXPECT_EQ(s65.getLateMixer().getA(), 0.999f);
    EXPECT_EQ(s65.getLateMixer().getB(), 0.058f);

    // The tank couplings and the comb send as built (the '63's cross-feed before Dwell is set).
    const struct {
        const char* what;
        float got, want;
    } gains[] = {{"'63 tank 1 self", s63.getTank1SelfGain(), 0.04f},   {"'65 tank 1 self", s65.getTank1SelfGain(), 0.02f},
                 {"'63 tank 1 to 2", s63.getTank1To2Gain(), 0.99f},    {"'65 tank 1 to 2", s65.getTank1To2Gain(), 0.99f},
                 {"'63 tank 2 self", s63.getTank2SelfGain(), 0.04f},   {"'65 tank 2 self", s65.getTank2SelfGain(), 0.04f},
                 {"'63 cross-feed", s63.getCrossFeed(), 0.54f},        {"'65 cross-feed", s65.getCrossFeed(), 0.54f},
                 {"'63 comb send", BVSpring63::getCombInputGain(), 0.707f},
                 {"'65 comb send", BVSpring65::getCombInputGain(), 0.707f}};
    for (const auto& g : gains) {
        EXPECT_EQ(g.got, g.want) << g.what;
    }

    // Each diffuser chain passes noise bit for bit as one built from its listed lengths and gains:
    // the tanks' -0.15 in and 0.15 around, the combs' -0.99999 in and 0.5 around.
    using Element = AllpassDiffuserChain::Element;
    const auto expectChain = [](AllpassDiffuserChain built, std::vector<Element> listed, const char* what) {
        AllpassDiffuserChain reference(listed.data(), static_cast<int>(listed.size()), kRate);
        ASSERT_EQ(built.size(), reference.size()) << what;
        std::vector<float> x(4000), a(x.size()), b(x.size());
        for (std::size_t i = 0; i < x.size(); ++i) {
            x[i] = noiseAt(static_cast<int>(i));
        }
        for (int e = 0; e < built.size(); ++e) {
            built.processElement(e, x.data(), x.data() + x.size(), a.data());
            reference.processElement(e, x.data(), x.data() + x.size(), b.data());
            EXPECT_EQ(a, b) << what << " " << e;
        }
    };
    const auto tank = [](float ms0, float ms1, float ms2) {
        return std::vector<Element>{{ms0, -0.15f, 0.15f}, {ms1, -0.15f, 0.15f}, {ms2, -0.15f, 0.15f}};
    };
    const std::vector<Element> combDiffusers = {
        {12.608f, -0.99999f, 0.5f}, {10.0f, -0.99999f, 0.5f}, {7.7324f, -0.99999f, 0.5f}, {5.102f, -0.99999f, 0.5f}};
    expectChain(s63.getTankAllpass1(), tank(1.4f, 2.1f, 7.1f), "'63 tank 1");
    expectChain(s63.getTankAllpass2(), tank(0.9f, 3.7f, 6.7f), "'63 tank 2");
    expectChain(s65.getTankAllpass1(), tank(0.7f, 2.2f, 3.1f), "'65 tank 1");
    expectChain(s65.getTankAllpass2(), tank(1.1f, 3.2f, 4.7f), "'65 tank 2");
    expectChain(s63.getCombAllpass(), combDiffusers, "'63 combs");
    expectChain(s65.getCombAllpass(), combDiffusers, "'65 combs");
}

// All four mixers of each spring glide per sample with the 0.02 s mixer time.
TEST(BVSpringReverbs, EveryMixerGlidesWithTheTwoHundredthsSecondMixerTime) {
    const BVSpring63 s63(kBlock, kRate);
    const BVSpring65 s65(kBlock, kRate);
    const auto coefficient = [](float seconds) {
        SmoothedPair pair(0.0f, 0.0f, seconds, kRate);
        return pair.getCoefficient();
    };
    for (const SmoothedPair* pair : {&s63.getTankMixer(), &s63.getLateMixer(), &s63.getOutMixer(0), &s63.getOutMixer(1),
                                     &s65.getTankMixer(), &s65.getLateMixer(), &s65.getOutMixer(0), &s65.getOutMixer(1)}) {
        EXPECT_EQ(pair->getCoefficient(), coefficient(0.02f));
        EXPECT_LT(pair->getCoefficient(), coefficient(0.015f));
        EXPECT_GT(pair->getCoefficient(), coefficient(0.025f));
    }
}

// Mix from init jumps both output mixers to the mix law's gains; from set it only moves their
// targets, and they glide there one step a sample with the 0.02 s mixer time: after one block of N
// samples exp(-2 pi N / (0.02 fs)) of the way is left.
template <typename Spring> void expectMixInitJumpsAndSetGlides(const char* name) {
    Spring spring(kBlock, kRate);
    spring.setMix(1.0f, true);
    const auto wetOnly = spring.mixGains(1.0f);
    for (int side : {0, 1}) {
        EXPECT_EQ(spring.getOutMixer(side).getA(), wetOnly.dry) << name << " " << side;
        EXPECT_EQ(spring.getOutMixer(side).getB(), wetOnly.wet) << name << " " << side;
    }
    spring.setMix(0.0f, false);
    const auto dryOnly = spring.mixGains(0.0f);
    for (int side : {0, 1}) {
        EXPECT_EQ(spring.getOutMixer(side).getA(), wetOnly.dry) << name << " " << side;
        EXPECT_EQ(spring.getOutMixer(side).getB(), wetOnly.wet) << name << " " << side;
    }
    std::vector<float> zero(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    spring.process(zero.data(), zero.data(), outL.data(), outR.data());
    const double left = std::exp(-2.0 * M_PI * kBlock / (0.02 * kRate));
    for (int side : {0, 1}) {
        const SmoothedPair& mixer = spring.getOutMixer(side);
        // The glide's closed form in double, against the float smoother that steps it.
        EXPECT_NEAR(mixer.getA(), dryOnly.dry + (wetOnly.dry - dryOnly.dry) * left, 2e-6) << name << " " << side;
        EXPECT_NEAR(mixer.getB(), dryOnly.wet + (wetOnly.wet - dryOnly.wet) * left, 2e-6) << name << " " << side;
    }
}

TEST(BVSpringReverbs, MixFromInitJumpsAndFromSetGlidesPerSample) {
    expectMixInitJumpsAndSetGlides<BVSpring63>("'63");
    expectMixInitJumpsAndSetGlides<BVSpring65>("'65");
}

// A later mixer time: the tank and late mixers go back to their built gains at once and all four
// mixers glide over the new time; the '65 also puts both output mixers at (1, 0.707) at once, the
// '63 leaves them where Mix put them.
TEST(BVSpringReverbs, ALaterMixerTimeResetsTheMixersAsEachSpringDoes) {
    BVSpring63 s63(kBlock, kRate);
    BVSpring65 s65(kBlock, kRate);
    s63.setMix(0.0f, true);
    s65.setMix(0.0f, true);
    s63.setMixerTime(0.05f, kRate);
    s65.setMixerTime(0.05f, kRate);
    const float coefficient = SmoothedPair(0.0f, 0.0f, 0.05f, kRate).getCoefficient();
    for (const SmoothedPair* pair : {&s63.getTankMixer(), &s63.getLateMixer(), &s63.getOutMixer(0), &s63.getOutMixer(1),
                                     &s65.getTankMixer(), &s65.getLateMixer(), &s65.getOutMixer(0), &s65.getOutMixer(1)}) {
        EXPECT_EQ(pair->getCoefficient(), coefficient);
    }
    const struct {
        const char* what;
        const SmoothedPair& pair;
        float a, b;
    } rows[] = {{"'63 tanks", s63.getTankMixer(), 0.707f, 0.707f}, {"'63 late", s63.getLateMixer(), 0.999f, 0.066f},
                {"'63 left out", s63.getOutMixer(0), 1.0f, 0.0f},  {"'63 right out", s63.getOutMixer(1), 1.0f, 0.0f},
                {"'65 tanks", s65.getTankMixer(), 0.707f, 0.707f}, {"'65 late", s65.getLateMixer(), 0.999f, 0.058f},
                {"'65 left out", s65.getOutMixer(0), 1.0f, 0.707f}, {"'65 right out", s65.getOutMixer(1), 1.0f, 0.707f}};
    for (const auto& r : rows) {
        EXPECT_EQ(r.pair.getA(), r.a) << r.what;
        EXPECT_EQ(r.pair.getB(), r.b) << r.what;
    }
}

// The '63's comb damping: built at 3590 Hz, then set in Hz and held in 3585..8450 Hz.
TEST(BVSpringReverbs, TheCombDampingIsBuiltAt3590HzAndHeldIn3585To8450Hz) {
    BVSpring63 spring(kBlock, kRate);
    for (int comb = 0; comb < 8; ++comb) {
        EXPECT_NEAR(spring.getCombDampingHz(comb), 3590.0f, 0.5f) << comb;
    }
    for (const auto& row : {std::array<float, 2>{5000.0f, 5000.0f}, std::array<float, 2>{100.0f, 3585.0f},
                            std::array<float, 2>{20000.0f, 8450.0f}, std::array<float, 2>{3585.0f, 3585.0f},
                            std::array<float, 2>{8450.0f, 8450.0f},
                            // No number takes the lower end (held as it came, it would leave the
                            // combs' coefficients no number for good).
                            std::array<float, 2>{std::nanf(""), 3585.0f}}) {
        spring.setDamping(row[0]);
        for (int comb = 0; comb < 8; ++comb) {
            EXPECT_NEAR(spring.getCombDampingHz(comb), row[1], 0.5f) << row[0] << " Hz, comb " << comb;
        }
    }
}

// A new '63 rests at Dwell 0.5 and Tone 0 (knobs kept) with the drive 1.2 (make-up 1.125) and
// the combs' 0.945; its output mixers start from 0 toward the mix law, the '65's stand at (1, 0.707).
// The '63's tone low-pass runs at 500 Hz as built and moves to 500 + 5500 t Hz (fast pole).
TEST(BVSpringReverbs, EachSpringStartsAtItsRestsAndTheToneFilterFollowsTone) {
    BVSpring63 s63(kBlock, kRate);
    const BVSpring65 s65(kBlock, kRate);
    EXPECT_EQ(s63.getDwell(), 0.5f);
    EXPECT_EQ(s63.getTone(), 0.0f);
    EXPECT_EQ(s63.getDriveGain(), 1.2f);
    EXPECT_NEAR(s63.getDriveMakeup(), 1.125f, 5e-4f);
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(s63.getCombFeedback(n), 0.945f) << n;
    }
    for (int side : {0, 1}) {
        EXPECT_EQ(s63.getOutMixer(side).getA(), 0.0f) << side;
        EXPECT_EQ(s63.getOutMixer(side).getB(), 0.0f) << side;
        EXPECT_EQ(s65.getOutMixer(side).getA(), 1.0f) << side;
        EXPECT_EQ(s65.getOutMixer(side).getB(), 0.707f) << side;
    }
    const auto cutoffOf = [](const OnePoleLpf& lpf) {
        return -std::log(static_cast<double>(lpf.getFeedbackWeight())) * kRate / (2.0 * M_PI);
    };
    EXPECT_NEAR(cutoffOf(s63.getToneFilter()), 500.0, 0.5);
    const struct {
        float tone;
        float hz;
    } rows[] = {{1.0f, 6000.0f}, {0.0f, 500.0f}, {0.5f, 3250.0f}};
    for (const auto& row : rows) {
        s63.setTone(row.tone);
        OnePoleLpf reference(500.0f, kRate);
        reference.setFreqFast(row.hz);
        EXPECT_EQ(s63.getToneFilter().getFeedbackWeight(), reference.getFeedbackWeight()) << row.tone;
        EXPECT_NEAR(cutoffOf(s63.getToneFilter()), row.hz, 0.5) << row.tone;
    }
    s63.setDwell(1.0f);
    EXPECT_NEAR(s63.getDriveMakeup(), 0.1125f, 5e-5f);

    // Both springs are built at the mix law of 0.5 on either side, t20(0.9615385); the '63's output
    // mixers start at 0 and glide there a step a sample, exp(-2 pi N / (0.02 fs)) of the way left
    // after a block.
    const float half = StandardTaper("t20").calc(0.9615385f);
    BVSpring63 fresh(kBlock, kRate);
    for (const auto& gains : {std::array<float, 2>{fresh.getDryGain(), fresh.getWetGain()},
                              std::array<float, 2>{s65.getDryGain(), s65.getWetGain()}}) {
        EXPECT_EQ(gains[0], half);
        EXPECT_EQ(gains[1], half);
    }
    std::vector<float> zero(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    fresh.process(zero.data(), zero.data(), outL.data(), outR.data());
    const double reached = 1.0 - std::exp(-2.0 * M_PI * kBlock / (0.02 * kRate));
    for (int side : {0, 1}) {
        // The glide's closed form in double, against the float smoother that steps it.
        EXPECT_NEAR(fresh.getOutMixer(side).getA(), half * reached, 2e-6) << side;
        EXPECT_NEAR(fresh.getOutMixer(side).getB(), half * reached, 2e-6) << side;
    }
}

// Where the '63's cross-feed is held: the coupled tanks' loop gain 0.999 at DC (see ControlsFollowTheirLaws).
const float kHeldTankGain63 = std::pow(1.0f / 0.85f - 0.15f, 3.0f);
const float kHeldCrossFeed63 =
    (0.999f - 0.04f * kHeldTankGain63) * (0.999f - 0.04f * kHeldTankGain63) / (0.99f * kHeldTankGain63 * kHeldTankGain63);

TEST(BVSpringReverbs, ControlsFollowTheirLaws) {
    BVSpring63 spring63(kBlock, kRate);
    BVSpring65 spring65(kBlock, kRate);
    expectSetterCases(
        {
            {"Dwell 0, drive", [&] { spring63.setDwell(0.0f); }, [&] { return spring63.getDriveGain(); }, 1.2f},
            {"Dwell 0, make-up", [] {}, [&] { return spring63.getDriveMakeup(); }, 1.125f},
            {"Dwell 0, comb feedback", [] {}, [&] { return spring63.getCombFeedback(7); }, 0.89f},
            {"Dwell 0, cross-feed", [] {}, [&] { return spring63.getCrossFeed(); }, 0.48f},
            // Each dwell law is linear between its ends.
            {"Dwell 0.5, drive", [&] { spring63.setDwell(0.5f); }, [&] { return spring63.getDriveGain(); }, 6.6f},
            {"Dwell 0.5, make-up", [] {}, [&] { return spring63.getDriveMakeup(); }, 1.35f / 6.6f},
            {"Dwell 0.5, comb feedback", [] {}, [&] { return spring63.getCombFeedback(4); }, 0.915f},
            {"Dwell 0.5, cross-feed", [] {}, [&] { return spring63.getCrossFeed(); }, 0.595f},
            {"Dwell 1, drive", [&] { spring63.setDwell(1.0f); }, [&] { return spring63.getDriveGain(); }, 12.0f},
            {"Dwell 1, make-up", [] {}, [&] { return spring63.getDriveMakeup(); }, 0.1125f},
            {"Dwell 1, comb feedback", [] {}, [&] { return spring63.getCombFeedback(0); }, 0.94f},
            {"Dwell 1, cross-feed", [] {}, [&] { return spring63.getCrossFeed(); }, 0.71f},
            {"Dwell 3 (clamped), comb feedback", [&] { spring63.setDwell(3.0f); },
             [&] { return spring63.getCombFeedback(3); }, 0.94f},
            {"Dwell 3, the knob kept", [] {}, [&] { return spring63.getDwell(); }, 1.0f},
            {"Dwell 3, the knob applied", [] {}, [&] { return spring63.getDwellApplied(); }, 1.0f},
            {"applyDwell 1.2, cross-feed unclamped", [&] { spring63.applyDwell(1.2f); },
             [&] { return spring63.getCrossFeed(); }, 0.756f},
            {"applyDwell 1.2, comb feedback as Dwell 1", [] {}, [&] { return spring63.getCombFeedback(2); }, 0.94f},
            {"applyDwell 1.2, applied", [] {}, [&] { return spring63.getDwellApplied(); }, 1.2f},
            {"applyDwell 1.2, the knob unchanged", [] {}, [&] { return spring63.getDwell(); }, 1.0f},
            {"applyDwell 1.2, the drive unchanged", [] {}, [&] { return spring63.getDriveGain(); }, 12.0f},
            // Past about 1.34 the cross-feed stops where the coupled tanks' loop gain is 0.999: each
            // tank passes at most G = (1/0.85 - 0.15)^3 (its three short all-passes at DC), and
            // (0.999 - 0.04 G)^2 = 0.99 G^2 c there.
            {"applyDwell 1.5, cross-feed held", [&] { spring63.applyDwell(1.5f); },
             [&] { return spring63.getCrossFeed(); }, kHeldCrossFeed63},
            {"applyDwell 40, cross-feed held", [&] { spring63.applyDwell(40.0f); },
             [&] { return spring63.getCrossFeed(); }, kHeldCrossFeed63},
            {"applyDwell -40, cross-feed held", [&] { spring63.applyDwell(-40.0f); },
             [&] { return spring63.getCrossFeed(); }, -kHeldCrossFeed63},
            {"setDrive 2, drive unclamped", [&] { spring63.setDrive(2.0f); }, [&] { return spring63.getDriveGain(); },
             22.8f},
            {"setDrive 2, make-up", [] {}, [&] { return spring63.getDriveMakeup(); }, 1.35f / 22.8f},
            {"setDrive NaN, ignored", [&] { spring63.setDrive(std::nanf("")); },
             [&] { return spring63.getDriveGain(); }, 22.8f},
            {"mixGains 0.26, dry", [] {}, [&] { return spring63.mixGains(0.26f).dry; }, 1.0f},
            {"mixGains 0.26, wet as law(0.26)", [] {}, [&] { return spring63.mixGains(0.26f).wet; },
             StandardTaper("t20").calc(0.5f)},
            // The mix law breaks at 0.52: a side at or past it is at full gain, one below it on the
            // "t20" taper of its share over 0.52.
            {"mixGains 0.52, wet", [] {}, [&] { return spring63.mixGains(0.52f).wet; }, 1.0f},
            {"mixGains 0.48, dry", [] {}, [&] { return spring63.mixGains(0.48f).dry; }, 1.0f},
            {"mixGains 0.48, wet", [] {}, [&] { return spring63.mixGains(0.48f).wet; },
             StandardTaper("t20").calc(0.48f / 0.52f)},
            {"mixGains 0.6, wet", [] {}, [&] { return spring63.mixGains(0.6f).wet; }, 1.0f},
            {"mixGains 0.6, dry", [] {}, [&] { return spring63.mixGains(0.6f).dry; },
             StandardTaper("t20").calc(0.4f / 0.52f)},
            {"Diffuse 1", [&] { spring63.setDiffuse(1.0f); }, [&] { return spring63.getCombFeedback(3); }, 0.92f},
            {"Tone 0", [&] { spring63.setTone(0.0f); }, [&] { return spring63.getToneHz(); }, 500.0f},
            {"Tone 1", [&] { spring63.setTone(1.0f); }, [&] { return spring63.getToneHz(); }, 6000.0f},
            {"Tone 1, the knob kept", [] {}, [&] { return spring63.getTone(); }, 1.0f},
            {"Tone 2 (clamped)", [&] { spring63.setTone(2.0f); }, [&] { return spring63.getToneHz(); }, 6000.0f},
            {"Tone -1 (clamped)", [&] { spring63.setTone(-1.0f); }, [&] { return spring63.getToneHz(); }, 500.0f},
            {"Mix 2 (clamped), dry", [&] { spring63.setMix(2.0f, true); }, [&] { return spring63.getDryGain(); }, 0.0f},
            {"Mix 2 (clamped), wet", [] {}, [&] { return spring63.getWetGain(); }, 1.0f},
            {"Mix -1 (clamped), dry", [&] { spring63.setMix(-1.0f, true); }, [&] { return spring63.getDryGain(); },
             1.0f},
            {"Mix -1 (clamped), wet", [] {}, [&] { return spring63.getWetGain(); }, 0.0f},
            {"Mix 0, dry", [&] { spring63.setMix(0.0f, true); }, [&] { return spring63.getDryGain(); }, 1.0f},
            {"Mix 0, wet", [] {}, [&] { return spring63.getWetGain(); }, 0.0f},
            {"Mix 1, dry", [&] { spring65.setMix(1.0f, false); }, [&] { return spring65.getDryGain(); }, 0.0f},
            {"Mix 1, wet", [] {}, [&] { return spring65.getWetGain(); }, 1.0f},
            {"'65 tone before any Tone call", [] {}, [&] { return spring65.getToneTargetDb(); }, 3.0f},
            {"'65 Tone 0", [&] { spring65.setTone(0.0f); }, [&] { return spring65.getToneTargetDb(); }, -12.0f},
            {"'65 Tone 1", [&] { spring65.setTone(1.0f); }, [&] { return spring65.getToneTargetDb(); }, 18.0f},
            {"'65 Tone 0.25", [&] { spring65.setTone(0.25f); }, [&] { return spring65.getToneTargetDb(); }, -4.5f},
            {"'65 Tone 2 (clamped)", [&] { spring65.setTone(2.0f); }, [&] { return spring65.getToneTargetDb(); },
             18.0f},
            {"'65 Tone -1 (clamped)", [&] { spring65.setTone(-1.0f); }, [&] { return spring65.getToneTargetDb(); },
             -12.0f},
            {"drive curve at 0", [] {}, [] { return BVSpring63::driveCurve(0.0f); }, 0.0f},
            {"drive curve at 1", [] {}, [] { return BVSpring63::driveCurve(1.0f); }, 0.7616f},
            {"drive curve is odd", [] {}, [] { return BVSpring63::driveCurve(-0.7f) + BVSpring63::driveCurve(0.7f); },
             0.0f},
            // Between and past the ends of each clamped law.
            {"Dwell 0.5, drive", [&] { spring63.setDwell(0.5f); }, [&] { return spring63.getDriveGain(); }, 6.6f},
            {"Dwell 0.5, comb feedback", [] {}, [&] { return spring63.getCombFeedback(4); }, 0.915f},
            {"Dwell 0.5, cross-feed", [] {}, [&] { return spring63.getCrossFeed(); }, 0.595f},
            {"Dwell -1 (clamped), drive", [&] { spring63.setDwell(-1.0f); }, [&] { return spring63.getDriveGain(); },
             1.2f},
            {"Dwell -1, comb feedback", [] {}, [&] { return spring63.getCombFeedback(1); }, 0.89f},
            {"Dwell -1, cross-feed", [] {}, [&] { return spring63.getCrossFeed(); }, 0.48f},
            {"Tone 0.5", [&] { spring63.setTone(0.5f); }, [&] { return spring63.getToneHz(); }, 3250.0f},
            {"Tone 2 (clamped)", [&] { spring63.setTone(2.0f); }, [&] { return spring63.getToneHz(); }, 6000.0f},
            {"Tone -1 (clamped)", [&] { spring63.setTone(-1.0f); }, [&] { return spring63.getToneHz(); }, 500.0f},
            {"Diffuse 0.5", [&] { spring63.setDiffuse(0.5f); }, [&] { return spring63.getCombFeedback(5); }, 0.905f},
            {"Diffuse 2 (clamped)", [&] { spring63.setDiffuse(2.0f); }, [&] { return spring63.getCombFeedback(6); },
             0.92f},
            {"Diffuse -1 (clamped)", [&] { spring63.setDiffuse(-1.0f); }, [&] { return spring63.getCombFeedback(0); },
             0.89f},
            {"'65 Tone 0.5", [&] { spring65.setTone(0.5f); }, [&] { return spring65.getToneTargetDb(); }, 3.0f},
            {"'65 Tone 2 (clamped)", [&] { spring65.setTone(2.0f); }, [&] { return spring65.getToneTargetDb(); },
             18.0f},
            {"'65 Tone -1 (clamped)", [&] { spring65.setTone(-1.0f); }, [&] { return spring65.getToneTargetDb(); },
             -12.0f},
            {"Mix 2 (clamped), dry", [&] { spring63.setMix(2.0f, true); }, [&] { return spring63.getDryGain(); }, 0.0f},
            {"Mix 2 (clamped), wet", [] {}, [&] { return spring63.getWetGain(); }, 1.0f},
            {"Mix -1 (clamped), dry", [&] { spring65.setMix(-1.0f, false); }, [&] { return spring65.getDryGain(); },
             1.0f},
            {"Mix -1 (clamped), wet", [] {}, [&] { return spring65.getWetGain(); }, 0.0f},
            // A control that is no number is taken as 0, the knob's lower end (clamped as it came it
            // would stay in the mixers, the filters or the tanks' loop and leave no number in the output).
            {"Dwell NaN (as 0), cross-feed",
             [&] {
                 spring63.setDwell(1.0f);
                 spring63.setDwell(std::nanf(""));
             },
             [&] { return spring63.getCrossFeed(); }, 0.48f},
            {"Dwell NaN (as 0), drive", [] {}, [&] { return spring63.getDriveGain(); }, 1.2f},
            {"Tone NaN (as 0)",
             [&] {
                 spring63.setTone(1.0f);
                 spring63.setTone(std::nanf(""));
             },
             [&] { return spring63.getToneHz(); }, 500.0f},
            {"Diffuse NaN (as 0)",
             [&] {
                 spring63.setDiffuse(1.0f);
                 spring63.setDiffuse(std::nanf(""));
             },
             [&] { return spring63.getCombFeedback(2); }, 0.89f},
            {"Mix NaN (as 0), wet",
             [&] {
                 spring65.setMix(1.0f, true);
                 spring65.setMix(std::nanf(""), true);
             },
             [&] { return spring65.getWetGain(); }, 0.0f},
            {"'65 Tone NaN (as 0)",
             [&] {
                 spring65.setTone(1.0f);
                 spring65.setTone(std::nanf(""));
             },
             [&] { return spring65.getToneTargetDb(); }, -12.0f},
        },
        5e-5f);
}

// The diffuser and comb lengths, each trunc(ms x 0.001 x fs): the '63's and the '65's tanks, their
// shared comb diffusers and combs; and the '63's drive curve at 1 to its four digits. At 44,100 Hz
// the 10 ms diffuser comes out whole (441), at 48,000 and 96,000 Hz every 10 ms and more (480,
// 960), so a product a hair below the whole number would cut a sample off there.
struct SpringLengths {
    std::vector<int> tank1;
    std::vector<int> tank2;
    std::vector<int> combDiffusers;
    std::vector<int> combs;
};

template <typename Spring> void expectTheLengths(const char* name, float rate, const SpringLengths& want) {
    const Spring spring(kBlock, rate);
    const struct {
        const char* chain;
        const AllpassDiffuserChain& diffusers;
        const std::vector<int>& lengths;
    } chains[] = {{"tank 1", spring.getTankAllpass1(), want.tank1},
                  {"tank 2", spring.getTankAllpass2(), want.tank2},
                  {"combs", spring.getCombAllpass(), want.combDiffusers}};
    for (const auto& c : chains) {
        ASSERT_EQ(c.diffusers.size(), static_cast<int>(c.lengths.size())) << name << " " << c.chain << " " << rate;
        for (int e = 0; e < c.diffusers.size(); ++e) {
            EXPECT_EQ(c.diffusers.getLength(e), c.lengths[static_cast<std::size_t>(e)])
                << name << " " << c.chain << " " << e << " at " << rate;
        }
    }
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(spring.getCombLength(n), want.combs[static_cast<std::size_t>(n)]) << name << " comb " << n << " at " << rate;
    }
}

// applyDwell takes an infinity as a value past either end: applied as it comes, the comb feedback at
// Dwell's end and the cross-feed at its hold. A NaN alone is refused, the last value kept.
TEST(BVSpringReverbs, ApplyDwellTakesAnInfinityAndRefusesANaN) {
    const float inf = std::numeric_limits<float>::infinity();
    BVSpring63 spring(kBlock, kRate);
    const struct {
        float value;
        float crossFeed;
        float combFeedback;
    } rows[] = {{inf, kHeldCrossFeed63, 0.94f}, {-inf, -kHeldCrossFeed63, 0.89f}};
    for (const auto& row : rows) {
        spring.applyDwell(row.value);
        EXPECT_EQ(spring.getDwellApplied(), row.value) << row.value;
        EXPECT_NEAR(spring.getCrossFeed(), row.crossFeed, 1e-6f) << row.value;
        EXPECT_EQ(spring.getCombFeedback(5), row.combFeedback) << row.value;
    }
    spring.applyDwell(std::nanf(""));
    EXPECT_EQ(spring.getDwellApplied(), -inf);
    EXPECT_NEAR(spring.getCrossFeed(), -kHeldCrossFeed63, 1e-6f);
    EXPECT_EQ(spring.getCombFeedback(5), 0.89f);
}

TEST(BVSpringReverbs, TheDiffuserAndCombLengthsAndTheCurveAtOne) {
    const struct {
        float rate;
        SpringLengths s63;
        SpringLengths s65;
    } cases[] = {
        {44100.0f,
         {{61, 92, 313}, {39, 163, 295}, {556, 441, 340, 224}, {1115, 1188, 1277, 1355, 1422, 1491, 1556, 1617}},
         {{30, 97, 136}, {48, 141, 207}, {556, 441, 340, 224}, {1115, 1188, 1277, 1355, 1422, 1491, 1556, 1617}}},
        {48000.0f,
         {{67, 100, 340}, {43, 177, 321}, {605, 480, 371, 244}, {1214, 1293, 1389, 1475, 1547, 1622, 1694, 1760}},
         {{33, 105, 148}, {52, 153, 225}, {605, 480, 371, 244}, {1214, 1293, 1389, 1475, 1547, 1622, 1694, 1760}}},
        {96000.0f,
         {{134, 201, 681}, {86, 355, 643}, {1210, 960, 742, 489}, {2429, 2586, 2779, 2951, 3095, 3245, 3389, 3520}},
         {{67, 211, 297}, {105, 307, 451}, {1210, 960, 742, 489}, {2429, 2586, 2779, 2951, 3095, 3245, 3389, 3520}}},
    };
    for (const auto& c : cases) {
        expectTheLengths<BVSpring63>("'63", c.rate, c.s63);
        expectTheLengths<BVSpring65>("'65", c.rate, c.s65);
    }
    EXPECT_NEAR(BVSpring63::driveCurve(1.0f), 0.7616f, 5e-5f);
}

// Silence stays silent; an impulse reaches the output no sooner than the shorter tank delay
// (the combs need 1115 samples), and its energy then decays.
template <typename Spring> void expectImpulseBehaviour(const char* name, int firstSample) {
    Spring silent(kBlock, kRate);
    silent.setMix(1.0f, true);
    EXPECT_EQ(peakOrInfinity(run(silent, 20, [](int) { return 0.0f; })), 0.0f) << name;

    Spring spring(kBlock, kRate);
    spring.setMix(1.0f, true);
    const Stereo response = impulseResponse(spring, 200);
    std::size_t first = 0;
    while (first < response.left.size() && std::fabs(response.left[first]) < 1e-9f) {
        ++first;
    }
    EXPECT_GE(first, static_cast<std::size_t>(firstSample)) << name;
    EXPECT_LT(first, static_cast<std::size_t>(firstSample + 64)) << name;
    expectDecayingEnergy(response, name);

    Spring dry(kBlock, kRate);
    dry.setMix(0.0f, false);
    run(dry, 20, noiseAt); // the 0.02 s mixer glide settles
    const Stereo out = run(dry, 2, noiseAt);
    for (std::size_t i = 0; i < out.left.size(); ++i) {
        // The mix's one-pole glide toward 0 has not quite arrived: what is left of the reverb sits below this.
        ASSERT_NEAR(out.left[i], noiseAt(static_cast<int>(i)), 1e-3f) << name << " " << i;
    }
}

// The saturator is make-up x u (u^6 + 378 u^4 + 17325 u^2 + 135135) / (28 u^6 + 3150 u^4 +
// 62370 u^2 + 135135), taken left to right: the make-up scales u before the ratio, bit for bit,
// at each Dwell's drive.
TEST(BVSpringReverbs, TheSaturatorScalesByItsMakeUpBeforeTheRatio) {
    for (const float dwell : {0.0f, 0.37f, 1.0f}) {
        BVSpring63 spring(kBlock, kRate);
        spring.setDwell(dwell);
        std::vector<float> buffer;
        for (int i = -40; i <= 40; ++i) {
            buffer.push_back(0.0123f * static_cast<float>(i));
        }
        const std::vector<float> in = buffer;
        spring.applyDrive(buffer.data(), static_cast<int>(buffer.size()));
        for (std::size_t i = 0; i < in.size(); ++i) {
            const float u = in[i] * spring.getDriveGain();
            const float u2 = u * u;
            const float u4 = u2 * u2;
            const float u6 = u4 * u2;
            const float stated = spring.getDriveMakeup() * u * (u6 + 378.0f * u4 + 17325.0f * u2 + 135135.0f) /
                                 (28.0f * u6 + 3150.0f * u4 + 62370.0f * u2 + 135135.0f);
            ASSERT_EQ(buffer[i], stated) << "Dwell " << dwell << ", input " << in[i];
        }
    }
}

// One spring's block rebuilt from its stages, built from the figures, in the order they run:
// each side's dry input kept; (inL + inR) x the input scale (then, on the '63, the saturator at
// Dwell's drive); the four peaking sections in turn; 0.707 of that into the combs and, with tank 1's
// and 0.54 (or Dwell's) of tank 2's previous block, into tank 1 (90 sections, three diffusers each
// over the block, its fixed delay, its low-pass); tank 2 fed by its own previous block and tank 1's
// new one; the eight combs, their four diffusers and shelf; the tank mixer and the late mixer; the
// '63's low shelf and tone low-pass, or the '65's out shelf and its tone shelf at the block's glided
// gain; each side's dry input mixed with the wet. The two inputs differ throughout.
struct SpringStages {
    bool is63;
    float dwell;    // '63 only
    float toneHz;   // '63 only
    float toneDb;   // '65: the tone gain's target
    float mix;      // given as a target after construction
};

void expectBlockFromItsStages(const SpringStages& c, const std::function<void(float*, float*, float*, float*)>& process) {
    constexpr int kSmall = 64;
    const float inputScale = c.is63 ? 0.35f : 0.707f;
    const float driveGain = 1.2f + 10.8f * c.dwell;
    const float driveMakeup = 1.35f / driveGain;
    const float crossFeed = c.is63 ? 0.48f + 0.23f * c.dwell : 0.54f;
    const float tank1Self = c.is63 ? 0.04f : 0.02f;
    const float eqs[2][4][3] = {
        {{0.5f, 2500.0f, 0.5f}, {-5.0f, 3100.0f, 4.5f}, {-3.0f, 3750.0f, 4.5f}, {4.0f, 4550.0f, 2.8f}},
        {{0.5f, 2500.0f, 0.5f}, {-8.0f, 3100.0f, 4.5f}, {-10.0f, 3750.0f, 4.5f}, {4.0f, 4550.0f, 2.8f}}};
    std::vector<BqPeak2> eq;
    for (const auto& e : eqs[c.is63 ? 0 : 1]) {
        eq.emplace_back(e[0], e[1], e[2], kRate);
    }
    SpringAllpassCascade cascade1(tables::kTwoTankSpringTank1Sections);
    SpringAllpassCascade cascade2(tables::kTwoTankSpringTank2Sections);
    const auto diffusers = [](std::array<float, 3> ms) {
        const AllpassDiffuserChain::Element e[3] = {{ms[0], -0.15f, 0.15f}, {ms[1], -0.15f, 0.15f}, {ms[2], -0.15f, 0.15f}};
        return AllpassDiffuserChain(e, 3, kRate);
    };
    AllpassDiffuserChain tankAllpass1 = c.is63 ? diffusers({1.4f, 2.1f, 7.1f}) : diffusers({0.7f, 2.2f, 3.1f});
    AllpassDiffuserChain tankAllpass2 = c.is63 ? diffusers({0.9f, 3.7f, 6.7f}) : diffusers({1.1f, 3.2f, 4.7f});
    FixedSampleDelay tankDelay1(c.is63 ? 1061 : 932), tankDelay2(c.is63 ? 1317 : 1413);
    OnePoleLpf tankLowpass1(c.is63 ? 5200.0f : 6200.0f, kRate), tankLowpass2(c.is63 ? 5100.0f : 6300.0f, kRate);
    const float combMs[8] = {25.306f, 26.939f, 28.957f, 30.748f, 32.245f, 33.81f, 35.306f, 36.667f};
    DampedDelayArray combs(8, kRate);
    for (int k = 0; k < 8; ++k) {
        combs.resize(k, static_cast<int>(combMs[k] * 0.001f * kRate));
        combs.setDamping(k, 3590.0f);
        combs.setGain(k, c.is63 ? 0.89f + 0.05f * c.dwell : 0.945f);
    }
    const AllpassDiffuserChain::Element late[4] = {
        {12.608f, -0.99999f, 0.5f}, {10.0f, -0.99999f, 0.5f}, {7.7324f, -0.99999f, 0.5f}, {5.102f, -0.99999f, 0.5f}};
    AllpassDiffuserChain combAllpass(late, 4, kRate);
    ReverbShelf combShelf = c.is63 ? ReverbShelf(-10.0f, 0.0f, 800.0f, kRate) : ReverbShelf(-4.0f, 0.0f, 1500.0f, kRate);
    ReverbShelf outShelf(-0.01f, -2.0f, 3700.0f, kRate);
    BqLowShelf lowShelf(-15.0f, 320.0f, 0.4f, kRate);
    OnePoleLpf tone(500.0f, kRate);
    tone.setFreqFast(c.toneHz);
    BqHighShelf toneShelf(18.0f, 1800.0f, 0.5f, kRate);
    SmoothedValue toneGain(0.0f, TimeConstantSec{0.0032f}, kRate / static_cast<float>(kSmall));
    toneGain.setTarget(c.toneDb);
    SmoothedPair pairA, pairB, outMixL, outMixR;
    pairA.setImmediate(0.707f, 0.707f);
    pairB.setImmediate(0.999f, c.is63 ? 0.066f : 0.058f);
    const StandardTaper t20("t20");
    const auto law = [&t20](float v) { return v >= 0.52f ? 1.0f : t20.calc(v / 0.52f); };
    if (!c.is63) {
        outMixL.setImmediate(1.0f, 0.707f);
        outMixR.setImmediate(1.0f, 0.707f);
    }
    for (SmoothedPair* pair : {&pairA, &pairB, &outMixL, &outMixR}) {
        pair->setTime(0.02f, kRate);
        pair->setTargets(pair == &pairA || pair == &pairB ? pair->getA() : law(1.0f - c.mix),
                         pair == &pairA || pair == &pairB ? pair->getB() : law(c.mix));
    }

    std::vector<float> inBuf(kSmall), eqBuf(kSmall), combIn(kSmall), tankBuf(kSmall), lateBuf(kSmall);
    std::vector<float> tank1Out(kSmall, 0.0f), tank2Out(kSmall, 0.0f);
    std::vector<float> inL(kSmall), inR(kSmall), outL(kSmall), outR(kSmall);
    for (int block = 0, n = 0; block < 250; ++block) {
        for (int i = 0; i < kSmall; ++i, ++n) {
            // Noise on the left, a decaying sine on the right, and a lone right impulse.
            inL[static_cast<std::size_t>(i)] = 0.5f * noiseAt(n);
            inR[static_cast<std::size_t>(i)] = (n == 3000 ? 0.9f : 0.0f) +
                                               0.3f * std::sin(0.05f * static_cast<float>(n)) * std::exp(-0.0004f * static_cast<float>(n));
        }
        process(inL.data(), inR.data(), outL.data(), outR.data());

        toneShelf.setGain(toneGain.process());
        for (int i = 0; i < kSmall; ++i) {
            float x = (inL[static_cast<std::size_t>(i)] + inR[static_cast<std::size_t>(i)]) * inputScale;
            if (c.is63) {
                const float u = x * driveGain;
                const float u2 = u * u, u4 = u2 * u2, u6 = u4 * u2;
                x = driveMakeup * u * (u6 + 378.0f * u4 + 17325.0f * u2 + 135135.0f) /
                    (28.0f * u6 + 3150.0f * u4 + 62370.0f * u2 + 135135.0f);
            }
            inBuf[static_cast<std::size_t>(i)] = x;
        }
        eqBuf = inBuf;
        for (BqPeak2& section : eq) {
            for (float& v : eqBuf) {
                v = section.processSample(v);
            }
        }
        for (std::size_t k = 0; k < kSmall; ++k) {
            combIn[k] = 0.707f * eqBuf[k];
            inBuf[k] = eqBuf[k] + tank1Self * tank1Out[k] + crossFeed * tank2Out[k];
        }
        const auto runTank = [&](SpringAllpassCascade& cascade, AllpassDiffuserChain& diffuser, FixedSampleDelay& delay,
                                 OnePoleLpf& lowpass, std::vector<float>& tankOut) {
            cascade.process(inBuf.data(), inBuf.data() + kSmall, tankBuf.data());
            for (int element = 0; element < 3; ++element) {
                diffuser.processElement(element, tankBuf.data(), tankBuf.data() + kSmall, tankBuf.data());
            }
            for (std::size_t k = 0; k < kSmall; ++k) {
                tankBuf[k] = delay.process(tankBuf[k]);
            }
            for (std::size_t k = 0; k < kSmall; ++k) {
                tankOut[k] = lowpass.process(tankBuf[k]);
            }
        };
        runTank(cascade1, tankAllpass1, tankDelay1, tankLowpass1, tank1Out);
        for (std::size_t k = 0; k < kSmall; ++k) {
            inBuf[k] = 0.04f * tank2Out[k] + 0.99f * tank1Out[k];
        }
        runTank(cascade2, tankAllpass2, tankDelay2, tankLowpass2, tank2Out);
        combs.process(combIn.data(), combIn.data() + kSmall, lateBuf.data());
        for (int element = 0; element < 4; ++element) {
            combAllpass.processElement(element, lateBuf.data(), lateBuf.data() + kSmall, lateBuf.data());
        }
        for (std::size_t k = 0; k < kSmall; ++k) {
            float w = combShelf.processSample(lateBuf[k]);
            pairA.advance();
            const float tanks = pairA.getA() * tank1Out[k] + pairA.getB() * tank2Out[k];
            pairB.advance();
            w = pairB.getA() * tanks + pairB.getB() * w;
            lateBuf[k] = w;
        }
        for (float& w : lateBuf) {
            w = c.is63 ? lowShelf.processSample(w) : outShelf.processSample(w);
        }
        for (float& w : lateBuf) {
            w = c.is63 ? tone.process(w) : toneShelf.processSample(w);
        }
        for (std::size_t k = 0; k < kSmall; ++k) {
            outMixL.advance();
            outMixR.advance();
            ASSERT_EQ(outL[k], outMixL.getA() * inL[k] + outMixL.getB() * lateBuf[k]) << "block " << block << ", " << k;
            ASSERT_EQ(outR[k], outMixR.getA() * inR[k] + outMixR.getB() * lateBuf[k]) << "block " << block << ", " << k;
        }
    }
    // The tanks and the combs have been heard on both sides (not the dry signal alone).
    EXPECT_NE(tank2Out, std::vector<float>(kSmall, 0.0f));
}

TEST(BVSpringReverbs, EachSpringsBlockIsItsStagesInTurn) {
    {
        BVSpring63 s63(64, kRate);
        s63.setDwell(0.4f);
        s63.setTone(0.6f);
        s63.setMix(0.3f, false);
        SCOPED_TRACE("BVSpring63");
        expectBlockFromItsStages({true, 0.4f, 500.0f + 5500.0f * 0.6f, 0.0f, 0.3f},
                                 [&s63](float* l, float* r, float* ol, float* or_) { s63.process(l, r, ol, or_); });
    }
    {
        BVSpring65 s65(64, kRate);
        s65.setTone(0.7f);
        s65.setMix(0.6f, false);
        SCOPED_TRACE("BVSpring65");
        expectBlockFromItsStages({false, 0.0f, 0.0f, 30.0f * 0.7f - 12.0f, 0.6f},
                                 [&s65](float* l, float* r, float* ol, float* or_) { s65.process(l, r, ol, or_); });
    }
}

// At the held cross-feed the coupled tanks still die away (a cross-feed just past it rings up).
TEST(BVSpringReverbs, AtTheHeldCrossFeedTheTailStillDies) {
    BVSpring63 spring(kBlock, kRate);
    spring.setMix(1.0f, true);
    spring.setDwell(1.0f);
    spring.applyDwell(1e6f);
    ASSERT_NEAR(spring.getCrossFeed(), kHeldCrossFeed63, 1e-5f);
    const Stereo response = impulseResponse(spring, static_cast<int>(8.0f * kRate / kBlock) + 1);
    const std::vector<double> energies = windowEnergies(response, static_cast<std::size_t>(kRate));
    ASSERT_GE(energies.size(), 8u);
    EXPECT_GT(energies[1], 0.0);
    EXPECT_LT(energies[7], energies[1]);
}

TEST(BVSpringReverbs, AnImpulseArrivesAfterTheTankDelayAndDecaysAndMixZeroIsDry) {
    expectImpulseBehaviour<BVSpring63>("BVSpring63", 1061);
    expectImpulseBehaviour<BVSpring65>("BVSpring65", 932);
}

// Each side's dry path is its own input and the one tank hears both: fed two different inputs at
// the starting mix (both output gains law(0.5), jumped there), every output sample is that side's
// input times the dry gain plus the wet signal times the wet gain, bit for bit, where the wet signal
// is what a twin at mix 1 gives for the mean of the two inputs on both sides (a sum of two equal
// halves is the sum itself, so the twin's tank takes the same (inL + inR) x inputScale).
template <typename Spring> void expectEachSideMixesItsOwnInputWithTheTankOfBoth(const char* name) {
    Spring spring(kBlock, kRate);
    spring.setMix(0.5f, true);
    Spring wetOnly(kBlock, kRate);
    wetOnly.setMix(1.0f, true);
    ASSERT_EQ(wetOnly.getOutMixer(0).getA(), 0.0f) << name;
    ASSERT_EQ(wetOnly.getOutMixer(0).getB(), 1.0f) << name;
    std::vector<float> inL(kBlock), inR(kBlock), mid(kBlock), outL(kBlock), outR(kBlock), wetL(kBlock), wetR(kBlock);
    float peakWet = 0.0f;
    for (int block = 0; block < 60; ++block) {
        for (int i = 0; i < kBlock; ++i) {
            const int n = block * kBlock + i;
            inL[i] = 0.6f * std::sin(0.0313f * static_cast<float>(n));
            inR[i] = n % 97 == 0 ? 0.9f : -0.2f * std::sin(0.171f * static_cast<float>(n));
            mid[i] = (inL[i] + inR[i]) * 0.5f;
        }
        spring.process(inL.data(), inR.data(), outL.data(), outR.data());
        wetOnly.process(mid.data(), mid.data(), wetL.data(), wetR.data());
        ASSERT_EQ(wetL, wetR) << name << " block " << block;
        for (int side : {0, 1}) {
            const float dryGain = spring.getOutMixer(side).getA();
            const float wetGain = spring.getOutMixer(side).getB();
            ASSERT_EQ(dryGain, spring.mixGains(0.5f).dry) << name;
            ASSERT_EQ(wetGain, spring.mixGains(0.5f).wet) << name;
            const std::vector<float>& in = side == 0 ? inL : inR;
            const std::vector<float>& out = side == 0 ? outL : outR;
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_EQ(out[i], dryGain * in[i] + wetGain * wetL[i])
                    << name << " side " << side << " block " << block << " sample " << i;
            }
        }
        for (float w : wetL) {
            peakWet = std::max(peakWet, std::fabs(w));
        }
    }
    EXPECT_GT(peakWet, 1e-3f) << name << ": the tank sounds";
}

TEST(BVSpringReverbs, EachSideMixesItsOwnInputWithTheTankOfBoth) {
    expectEachSideMixesItsOwnInputWithTheTankOfBoth<BVSpring63>("'63");
    expectEachSideMixesItsOwnInputWithTheTankOfBoth<BVSpring65>("'65");
}

// A block size below 1 builds a reverb with empty work buffers whose blocks run no samples: the
// outputs are left as they were (a negative size once asked for a buffer past any memory).
template <typename Reverb>
void expectNoSamplesBelowOne(const char* name) {
    for (const int blockSize : {0, -1, -64}) {
        Reverb reverb(blockSize, 44100.0f);
        reverb.setMix(0.5f, true);
        reverb.setTone(1.0f);
        std::vector<float> inL(64, 0.5f), inR(64, -0.5f), outL(64, 7.0f), outR(64, 7.0f);
        for (int b = 0; b < 4; ++b) {
            reverb.process(inL.data(), inR.data(), outL.data(), outR.data());
        }
        EXPECT_EQ(outL, std::vector<float>(64, 7.0f)) << name << " " << blockSize;
        EXPECT_EQ(outR, std::vector<float>(64, 7.0f)) << name << " " << blockSize;
    }
}

TEST(BVSpringReverbs, ABlockSizeBelowOneBuildsAReverbThatProcessesNothing) {
    expectNoSamplesBelowOne<BVSpring63>("BVSpring63");
    expectNoSamplesBelowOne<BVSpring65>("BVSpring65");
}

// Neither spring reports anything: built, given every control (and the '63's other setters) past
// either end, NaN and infinities among them, and run on a signal, they write no record.
TEST(BVSpringReverbs, NeitherSpringWritesARecord) {
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), -1.0f, 2.0f, inf, -inf, 40.0f, 0.5f};
    vlx::testing::LogCapture capture;
    BVSpring63 s63(kBlock, kRate);
    BVSpring65 s65(kBlock, kRate);
    for (const float v : values) {
        s63.setMix(v, true);
        s63.setMix(v, false);
        s63.setDwell(v);
        s63.setTone(v);
        s63.setDamping(v * 10000.0f);
        s63.setDiffuse(v);
        s63.applyDwell(v);
        s63.setDrive(v);
        s65.setMix(v, true);
        s65.setMix(v, false);
        s65.setTone(v);
    }
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    for (int block = 0; block < 40; ++block) {
        for (int i = 0; i < kBlock; ++i) {
            inL[static_cast<std::size_t>(i)] = 0.5f * noiseAt(block * kBlock + i);
            inR[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.05f * static_cast<float>(block * kBlock + i));
        }
        s63.process(inL.data(), inR.data(), outL.data(), outR.data());
        s65.process(inL.data(), inR.data(), outL.data(), outR.data());
    }
    for (const vlx::testing::LogRecord& record : capture.records()) {
        ADD_FAILURE() << record.level << " " << record.source << ": " << record.text;
    }
}

TEST(BVSpringReverbs, ASetterFuzzKeepsTheOutputFiniteAndBoundedWithoutAllocating) {
    fuzzControls<BVSpring63>("BVSpring63", {[](BVSpring63& s, float v) { s.setMix(v, false); },
                                            [](BVSpring63& s, float v) { s.setDwell(v); },
                                            [](BVSpring63& s, float v) { s.setTone(v); },
                                            [](BVSpring63& s, float v) { s.applyDwell(v); },
                                            [](BVSpring63& s, float v) { s.setDrive(v); },
                                            [](BVSpring63& s, float v) { s.setMix(v, true); }});
    fuzzControls<BVSpring65>("BVSpring65", {[](BVSpring65& s, float v) { s.setMix(v, false); },
                                            [](BVSpring65& s, float v) { s.setTone(v); }});
}

} // namespace
