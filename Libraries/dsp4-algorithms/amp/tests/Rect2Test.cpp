#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"

#include "amp/Kelderan65/Kelderan65.h"
#include "amp/Rect2/Rect2.h"
#include "amp/common/AmpBlockHelpers.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqHpf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/StandardTaper.h"
#include "tables/Rect2Tables.h"

namespace {

using stereoamp::kBlock;
using stereoamp::kRate;

void initialise(Rect2& amp) {
    for (auto setter : {&Rect2::setGain, &Rect2::setBass, &Rect2::setMid, &Rect2::setTreb, &Rect2::setBias,
                        &Rect2::setMasterVolume, &Rect2::setPresence}) {
        (amp.*setter)(0.5f, true);
    }
    amp.setSag(1, true);
}

TEST(Rect2ToneStack, TheGridMeetsTheAmpsNodes) {
    struct Node {
        int bass, mid, treble;
        float values[5];
    };
    const Node nodes[] = {
        {0, 0, 0, {0.137196f, 0.517196f, 0.005f, 732.0f, 776.0f}},
        {2, 2, 2, {0.497661f, 0.137661f, 0.383661f, 208.0f, 1384.0f}},
        {4, 4, 4, {0.668839f, 0.176839f, 0.656839f, 144.0f, 1096.0f}},
        {4, 0, 0, {0.890118f, 0.005f, 0.005f, 120.0f, 380.0f}},
        {0, 4, 0, {0.215054f, 0.245054f, 0.251054f, 248.0f, 1856.0f}},
        {0, 0, 4, {0.160683f, 0.358683f, 0.574683f, 1752.0f, 1528.0f}},
    };
    for (const Node& n : nodes) {
        const std::size_t start = static_cast<std::size_t>((25 * n.bass + 5 * n.mid + n.treble) * 5);
        for (std::size_t c = 0; c < 5; ++c) {
            EXPECT_NEAR(tables::kRect2TonestackTable[start + c], n.values[c], 1e-4f * std::max(1.0f, n.values[c]))
                << n.bass << n.mid << n.treble << " column " << c;
        }
    }
}

// The output equaliser runs its sections in turn through its work buffer: the second writes back
// into the input range, the fourth into out; in place gives the same result.
TEST(FourBiquadCascade, TheInputRangeHoldsTheSecondSectionAndOutTheFourth) {
    constexpr int n = 64;
    const auto make = [] {
        return FourBiquadCascade(BqPeak(-2.93f, 2150.0f, 0.21f, kRate), BqHpf(-0.01f, 10.0f, 1.4f, kRate),
                                 BqHighShelf(2.46f, 2700.0f, 0.74f, kRate), BqPeak(3.22f, 105.0f, 1.2f, kRate), n);
    };
    std::vector<float> in(n);
    for (int i = 0; i < n; ++i) {
        in[i] = std::sin(0.37f * static_cast<float>(i)) + (i == 3 ? 1.0f : 0.0f);
    }
    BiQuad sections[4] = {BqPeak(-2.93f, 2150.0f, 0.21f, kRate), BqHpf(-0.01f, 10.0f, 1.4f, kRate),
                          BqHighShelf(2.46f, 2700.0f, 0.74f, kRate), BqPeak(3.22f, 105.0f, 1.2f, kRate)};
    std::vector<float> afterTwo = in;
    std::vector<float> afterFour(n);
    sections[0].process(afterTwo.data(), afterTwo.data() + n, afterFour.data());
    sections[1].process(afterFour.data(), afterFour.data() + n, afterTwo.data());
    sections[2].process(afterTwo.data(), afterTwo.data() + n, afterFour.data());
    sections[3].process(afterFour.data(), afterFour.data() + n, afterFour.data());

    FourBiquadCascade apart = make();
    std::vector<float> block = in;
    std::vector<float> out(n);
    apart.process(block.data(), block.data() + n, out.data());
    EXPECT_EQ(block, afterTwo);
    EXPECT_EQ(out, afterFour);

    FourBiquadCascade inPlace = make();
    std::vector<float> same = in;
    inPlace.process(same.data(), same.data() + n, same.data());
    EXPECT_EQ(same, afterFour);
}

// Each amp's output equaliser is its four sections (gain dB, Hz, Q): a copy of the amp's own
// cascade answers a noise block as a cascade built from those sections does, bit for bit.
TEST(FourBiquadCascade, EachAmpsOutputEqualiserHoldsItsSections) {
    struct Case {
        const char* amp;
        FourBiquadCascade built;
        FourBiquadCascade stated;
    };
    Rect2 rect2(kBlock, kRate, 1.0f);
    Kelderan65 kelderan(kBlock, kRate, 1.0f);
    Case cases[] = {
        {"Rect2", rect2.outputEq(),
         FourBiquadCascade(BqPeak(-2.93f, 2150.0f, 0.21f, kRate), BqHpf(-0.01f, 10.0f, 1.4f, kRate),
                           BqHighShelf(2.46f, 2700.0f, 0.74f, kRate), BqPeak(3.22f, 105.0f, 1.2f, kRate), kBlock)},
        {"Kelderan65", kelderan.outputEq(),
         FourBiquadCascade(BqPeak(-0.01f, 2150.0f, 0.19f, kRate), BqHpf(-0.01f, 30.0f, 0.7f, kRate),
                           BqHighShelf(-0.01f, 3690.0f, 0.71f, kRate), BqPeak(2.18f, 92.0f, 0.72f, kRate), kBlock)},
    };
    for (Case& c : cases) {
        for (int b = 0; b < 8; ++b) {
            std::vector<float> x = stereoamp::noiseBlock(b), y = x;
            c.built.process(x.data(), x.data() + kBlock, x.data());
            c.stated.process(y.data(), y.data() + kBlock, y.data());
            ASSERT_EQ(x, y) << c.amp << ", block " << b;
        }
    }
}

// Each amp's output equaliser holds its four sections as the kinds they were designed as, in
// order, each at its gain (dB), frequency (Hz) and Q: the Rect2's peak, 10 Hz high-pass, high shelf
// and peak, the Kelderan65's the same kinds at its own figures.
TEST(FourBiquadCascade, EachAmpsSectionsAreTheirKindsAndFigures) {
    enum class Kind { peak, highPass, highShelf };
    struct Stated {
        Kind kind;
        float gainDb, hz, q;
    };
    const auto kindOf = [](const BiQuad& s) {
        if (dynamic_cast<const BqPeak*>(&s) != nullptr) {
            return 0;
        }
        if (dynamic_cast<const BqHpf*>(&s) != nullptr) {
            return 1;
        }
        return dynamic_cast<const BqHighShelf*>(&s) != nullptr ? 2 : -1;
    };
    Rect2 rect2(kBlock, kRate, 1.0f);
    Kelderan65 kelderan(kBlock, kRate, 1.0f);
    const struct {
        const char* amp;
        const FourBiquadCascade& eq;
        Stated sections[4];
    } cases[] = {
        {"Rect2",
         rect2.outputEq(),
         {{Kind::peak, -2.93f, 2150.0f, 0.21f},
          {Kind::highPass, -0.01f, 10.0f, 1.4f},
          {Kind::highShelf, 2.46f, 2700.0f, 0.74f},
          {Kind::peak, 3.22f, 105.0f, 1.2f}}},
        {"Kelderan65",
         kelderan.outputEq(),
         {{Kind::peak, -0.01f, 2150.0f, 0.19f},
          {Kind::highPass, -0.01f, 30.0f, 0.7f},
          {Kind::highShelf, -0.01f, 3690.0f, 0.71f},
          {Kind::peak, 2.18f, 92.0f, 0.72f}}},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 4; ++i) {
            const BiQuad& section = c.eq.getSection(i);
            const Stated& s = c.sections[i];
            SCOPED_TRACE(std::string(c.amp) + " section " + std::to_string(i + 1));
            ASSERT_EQ(kindOf(section), static_cast<int>(s.kind));
            // Printed to two decimals (dB, Q) and to the hertz: half a unit of each.
            EXPECT_NEAR(section.getGain(), s.gainDb, 5e-3f);
            EXPECT_NEAR(section.getFreq(), s.hz, 0.5f);
            EXPECT_NEAR(section.getQ(), s.q, 5e-3f);
        }
    }
}

// Each amp's DC blocker behind the preamp is a 10 Hz one-pole lag at the sample rate starting at 0,
// and the chain runs through it: its lag moves once a block has passed.
TEST(FourBiquadCascade, EachAmpsDcBlockerIsTenHertzFromRest) {
    Rect2 rect2(kBlock, kRate, 1.0f);
    Kelderan65 kelderan(kBlock, kRate, 1.0f);
    const auto at = [](float hz) { return OnePoleLag(hz, kRate, 0.0f).coefficient(); };
    const auto check = [&](const char* amp, const OnePoleLag& blocker, auto&& runBlock) {
        SCOPED_TRACE(amp);
        EXPECT_EQ(blocker.state(), 0.0f);
        EXPECT_EQ(blocker.coefficient(), at(10.0f));
        EXPECT_GT(blocker.coefficient(), at(9.5f));
        EXPECT_LT(blocker.coefficient(), at(10.5f));
        std::vector<float> x = stereoamp::noiseBlock(0), y(x.size());
        runBlock(x.data(), y.data());
        EXPECT_NE(blocker.state(), 0.0f);
        EXPECT_EQ(blocker.coefficient(), at(10.0f));
    };
    check("Rect2", rect2.dcBlocker(), [&](const float* in, float* out) { rect2.processMono(in, out); });
    check("Kelderan65", kelderan.dcBlocker(), [&](const float* in, float* out) { kelderan.processMono(in, out); });
}

// The last step of each chain scales it to the output: 2.2037423 (+6.86 dB) for the Rect2, 2.6400995
// (+8.43 dB) for the Kelderan65.
TEST(FourBiquadCascade, EachAmpsOutputScaleIsItsFigure) {
    EXPECT_EQ(Rect2::kOutputLevel, 2.2037423f);
    EXPECT_EQ(Kelderan65::kOutputGain, 2.6400995f);
    EXPECT_NEAR(20.0 * std::log10(Rect2::kOutputLevel), 6.86, 5e-3);
    EXPECT_NEAR(20.0 * std::log10(Kelderan65::kOutputGain), 8.43, 5e-3);
}

TEST(Rect2, WorkedValuesOfItsControls) {
    Rect2 amp(kBlock, kRate, 1.0f);
    EXPECT_NEAR(amp.powerAmp().masterTarget(), 0.3f, 1e-6f) << "the master starts at t30 of 0.5";
    EXPECT_EQ(amp.preamp().getGain(), 0.5f);
    {
        // A gain past 1 is kept as it comes and plays as 1.
        const auto gain = [](float g) {
            return stereoamp::afterSettings<Rect2>([g](Rect2& a) { a.setGain(g, true); });
        };
        EXPECT_EQ(gain(1.5f), gain(1.0f));
        // The tone stack holds its three controls to 0 .. 1.
        amptest::expectKnobsHeldAtBothEnds<Rect2>({{"bass", &Rect2::setBass, 0.0f, 1.0f},
                                                   {"mid", &Rect2::setMid, 0.0f, 1.0f},
                                                   {"treb", &Rect2::setTreb, 0.0f, 1.0f}},
                                                  [](auto adjust) { return stereoamp::afterSettings<Rect2>(adjust); });
        Rect2 high(kBlock, kRate, 1.0f);
        high.setGain(1.5f, false);
        EXPECT_EQ(high.preamp().getGain(), 1.5f);
    }
    amp.setBias(0.5f, true);
    EXPECT_EQ(amp.powerAmp().biasOffset(), 0.0f) << "bias 0.5 rests both halves at offset 0";
    EXPECT_EQ(amp.powerAmp().biasOffsetB(), 0.0f) << "bias 0.5 rests both halves at offset 0";
    struct BiasCase {
        float knob, volts;
    };
    for (const BiasCase c : {BiasCase{0.0f, -11.0f}, BiasCase{1.0f, -19.0f}}) {
        amp.setBias(c.knob, false);
        EXPECT_NEAR(amp.powerAmp().biasOffset(), 2.0f * c.volts / 30.0f + 1.0f, 1e-6f) << c.knob;
        EXPECT_EQ(amp.powerAmp().biasOffsetB(), amp.powerAmp().biasOffset()) << "both halves, bias " << c.knob;
    }
    struct SagCase {
        int index;
        int actsAs;
    };
    for (const SagCase c : {SagCase{3, 2}, SagCase{-2, 0}, SagCase{1, 1}}) {
        Rect2 a(kBlock, kRate, 1.0f), b(kBlock, kRate, 1.0f);
        a.setSag(c.index, false);
        b.setSag(c.actsAs, false);
        EXPECT_EQ(a.supply().threshold(), b.supply().threshold()) << c.index;
        EXPECT_EQ(a.supply().knee(), b.supply().knee()) << c.index;
    }
    // As built the supply stands on the middle row, whatever the unit's stored sag of 0 reads.
    Rect2 fresh(kBlock, kRate, 1.0f), middle(kBlock, kRate, 1.0f), bottom(kBlock, kRate, 1.0f);
    middle.setSag(1, false);
    bottom.setSag(0, false);
    EXPECT_EQ(fresh.supply().threshold(), middle.supply().threshold());
    EXPECT_EQ(fresh.supply().knee(), middle.supply().knee());
    EXPECT_NE(fresh.supply().threshold(), bottom.supply().threshold());
}

// The master volume reaches the power amp through the "t30" taper over the knob's whole travel, not
// at its middle alone: the master gain's target is the taper's value at the knob, set or initialised.
TEST(Rect2, TheMasterVolumeFollowsTheT30TaperAcrossItsTravel) {
    const StandardTaper t30("t30");
    for (const float knob : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f}) {
        for (const bool init : {true, false}) {
            Rect2 amp(kBlock, kRate, 1.0f);
            amp.setMasterVolume(knob, init);
            EXPECT_EQ(amp.powerAmp().masterTarget(), t30.calc(knob)) << knob << (init ? " init" : " set");
        }
    }
    EXPECT_NEAR(t30.calc(0.5f), 0.3f, 1e-6f);
    EXPECT_EQ(t30.calc(0.0f), 0.0f);
    EXPECT_NEAR(t30.calc(1.0f), 1.0f, 1e-6f);
}

TEST(Rect2, TheControlsMoveTheSound) {
    stereoamp::expectEachSetterMovesTheSound<Rect2>(initialise,
                                                    {{"gain", &Rect2::setGain, 0.0f},
                                                     {"bass", &Rect2::setBass, 1.0f},
                                                     {"mid", &Rect2::setMid, 0.0f},
                                                     {"treble", &Rect2::setTreb, 1.0f},
                                                     {"presence", &Rect2::setPresence, 1.0f},
                                                     {"master", &Rect2::setMasterVolume, 1.0f},
                                                     {"bias", &Rect2::setBias, 1.0f}},
                                                    1e-3, 40, 0.05f);
}

TEST(Rect2, MasterAtZeroDecaysToSilence) {
    Rect2 amp(kBlock, kRate, 1.0f);
    initialise(amp);
    stereoamp::runNoise(amp, 50);
    amp.setMasterVolume(0.0f, false);
    const std::vector<float> out = stereoamp::runNoise(amp, 1500);
    EXPECT_LT(peakOf(out, out.size() - kBlock), 1e-4f);
}

TEST(Rect2, FamilyProperties) {
    stereoamp::expectSilenceSettles<Rect2>(initialise);
    // The amp mixes its two inputs itself: one side alone plays as half of it on both.
    stereoamp::expectOneInputPlaysAsHalfOnBoth<Rect2>(initialise);
    stereoamp::expectOddBlockEqualsSampleBySample<Rect2>([](Rect2& a) {
        initialise(a);
        a.setTreb(0.9f, false);
    });
    struct Glide {
        const char* name;
        void (Rect2::*setter)(float, bool);
        float value;
    };
    for (const Glide& g : {Glide{"master", &Rect2::setMasterVolume, 1.0f}, Glide{"bass", &Rect2::setBass, 1.0f},
                           Glide{"mid", &Rect2::setMid, 0.0f}, Glide{"treble", &Rect2::setTreb, 1.0f},
                           Glide{"gain", &Rect2::setGain, 1.0f}, Glide{"presence", &Rect2::setPresence, 0.0f}}) {
        stereoamp::expectImmediateJumpsAndGlideArrives<Rect2>(
            g.name, [&](Rect2& a, bool immediate) { (a.*g.setter)(g.value, immediate); });
    }
    // Bias and sag take no glide: with the flag or without, the same sound from the first block.
    stereoamp::expectBiasAndSagIgnoreTheFlag<Rect2>(initialise);
    stereoamp::expectHostileSettersBounded<Rect2>(
        [](Rect2& a, float v) {
            for (auto setter : {&Rect2::setGain, &Rect2::setBass, &Rect2::setMid, &Rect2::setTreb, &Rect2::setBias,
                                &Rect2::setMasterVolume, &Rect2::setPresence}) {
                (a.*setter)(v, v > 0.5f);
            }
            a.setSag(v > 0.5f ? 9 : -9, false);
        },
        40.0f);
}

} // namespace

namespace {

// The mono block form runs the stereo chain on one input: the same input mean in gives the same block
// out, for both heads that hold the four-section output equaliser. It writes exactly one block: the
// samples after it in a longer output buffer keep what they held.
template <typename Amp> void expectMonoFormMatchesStereo() {
    Amp stereo(kBlock, kRate, 1.0f), mono(kBlock, kRate, 1.0f);
    for (Amp* a : {&stereo, &mono}) {
        a->setGain(0.7f, true);
        a->setMasterVolume(0.6f, true);
    }
    constexpr float kUntouched = 12345.0f;
    std::vector<float> outL(kBlock), outR(kBlock), out(kBlock + 16, kUntouched);
    for (int b = 0; b < 20; ++b) {
        const std::vector<float> in = stereoamp::noiseBlock(b);
        stereo.process(in.data(), in.data(), outL.data(), outR.data());
        mono.processMono(in.data(), out.data());
        ASSERT_EQ(std::vector<float>(out.begin(), out.begin() + kBlock), outL) << b;
        ASSERT_EQ(std::vector<float>(out.begin() + kBlock, out.end()), std::vector<float>(16, kUntouched)) << b;
    }
}

// Both heads divide the level they are built with by 4.2426: the units' level 1 scales the mono input
// by 1 / 4.2426.
TEST(Rect2, BothHeadsDivideTheInputLevelBy4point2426) {
    stereoamp::expectInputScaledByTheBuiltLevel<Rect2>(initialise, 4.2426f, 1.0f);
    stereoamp::expectInputScaledByTheBuiltLevel<Kelderan65>(
        [](Kelderan65& amp) {
            amp.setGain(0.5f, true);
            amp.setMasterVolume(0.5f, true);
        },
        4.2426f, 1.0f);
}

// As built the presence tone stands at 0.5: a fresh head plays as one whose presence is set to 0.5
// at once, and not as one set to 0.45 or 0.55.
TEST(Rect2, ThePresenceStartsAtHalf) {
    const auto presence = [](float value) {
        return stereoamp::afterSettings<Rect2>([value](Rect2& a) { a.setPresence(value, true); });
    };
    const std::vector<float> built = stereoamp::afterSettings<Rect2>([](Rect2&) {});
    EXPECT_EQ(built, presence(0.5f));
    EXPECT_NE(built, presence(0.45f));
    EXPECT_NE(built, presence(0.55f));
}

TEST(Rect2, TheMonoFormsMatchTheStereoOnes) {
    expectMonoFormMatchesStereo<Rect2>();
    expectMonoFormMatchesStereo<Kelderan65>();
}

// Two different inputs for a block: the right one louder, so that it drives the chain harder than
// the left alone, and their mean as each amp forms it, 0.5 L + 0.5 R.
struct ApartInputs {
    std::vector<float> left, right, mean;
};
ApartInputs apartInputs(int block) {
    ApartInputs in{stereoamp::noiseBlock(block), stereoamp::noiseBlock(block + 100), {}};
    for (std::size_t i = 0; i < in.left.size(); ++i) {
        in.right[i] *= 3.0f;
        in.mean.push_back(0.5f * in.left[i] + 0.5f * in.right[i]);
    }
    return in;
}

template <typename Amp> void setKnobs(Amp& amp) {
    amp.setGain(0.7f, true);
    amp.setMasterVolume(0.6f, true);
    amp.setBass(0.3f, true);
    amp.setMid(0.8f, true);
    amp.setTreb(0.6f, true);
    amp.setSag(2, true);
}

// Each amp's block is its steps, rebuilt from copies of its stages taken once the knobs are set and
// before any block (the power amps, which hold no copy, built afresh as the amps build them): the mean of two different inputs times the input scale, the preamp, the 10 Hz DC
// blocker's high-pass, the tone stack per sample (then the Rect2's presence tone), the power amp, the
// supply's sag gains on the power amp's output, the output equaliser and the output scale, 2.2037423
// for the Rect2 and 2.6400995 for the Kelderan65. Both outputs carry it, bit for bit.
TEST(Rect2, EachAmpsBlockIsItsSteps) {
    {
        Rect2 amp(kBlock, kRate, 1.0f);
        setKnobs(amp);
        amp.setPresence(0.7f, true);
        Rect2Preamp preamp = amp.preamp();
        OnePoleLag dcBlocker = amp.dcBlocker();
        ThreeDli tone = amp.toneStack();
        OneDli presence = amp.presenceTone();
        PushPullPowerAmp4x powerAmp(kBlock, kRate, Rect2::powerVoicing());
        powerAmp.setMasterVolume(0.6f, true);
        Rect2PowerSupply supply = amp.supply();
        FourBiquadCascade outputEq = amp.outputEq();
        std::vector<float> outL(kBlock), outR(kBlock), x(kBlock), p(kBlock), gains(kBlock);
        for (int b = 0; b < 24; ++b) {
            const ApartInputs in = apartInputs(b);
            for (int i = 0; i < kBlock; ++i) {
                x[i] = in.mean[i] * amp.getInputScale();
            }
            preamp.process(x.data());
            dcBlocker.processHighPass(x.data(), x.data() + kBlock, x.data());
            for (float& v : x) {
                v = presence.process(tone.processSmoothed(v));
            }
            powerAmp.process(x.data(), p.data());
            supply.processBlock(p.data(), p.data() + kBlock, gains.data());
            supply.applyBlock(gains.data(), p.data(), p.data() + kBlock, x.data());
            outputEq.process(x.data(), x.data() + kBlock, x.data());
            amp.process(in.left.data(), in.right.data(), outL.data(), outR.data());
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_EQ(outL[i], 2.2037423f * x[i]) << "Rect2 block " << b << ", sample " << i;
                ASSERT_EQ(outR[i], outL[i]) << "Rect2 block " << b << ", sample " << i;
            }
        }
    }
    {
        Kelderan65 amp(kBlock, kRate, 1.0f);
        setKnobs(amp);
        Kelderan65Preamp preamp = amp.preamp();
        OnePoleLag dcBlocker = amp.dcBlocker();
        Morvel65Tonestack tone = amp.toneStack();
        Kelderan65PowerAmp powerAmp(kBlock, kRate);
        Kelderan65PowerSupply supply = amp.supply();
        FourBiquadCascade outputEq = amp.outputEq();
        std::vector<float> outL(kBlock), outR(kBlock), x(kBlock), p(kBlock), gains(kBlock);
        for (int b = 0; b < 24; ++b) {
            const ApartInputs in = apartInputs(b);
            for (int i = 0; i < kBlock; ++i) {
                x[i] = in.mean[i] * amp.getInputScale();
            }
            preamp.process(x.data(), x.data() + kBlock, x.data());
            dcBlocker.processHighPass(x.data(), x.data() + kBlock, x.data());
            for (float& v : x) {
                v = tone.processSmoothed(v);
            }
            powerAmp.process(x.data(), x.data() + kBlock, p.data());
            supply.processBlock(p.data(), p.data() + kBlock, gains.data());
            supply.applyBlock(gains.data(), p.data(), p.data() + kBlock, x.data());
            outputEq.process(x.data(), x.data() + kBlock, x.data());
            amp.process(in.left.data(), in.right.data(), outL.data(), outR.data());
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_EQ(outL[i], 2.6400995f * x[i]) << "Kelderan65 block " << b << ", sample " << i;
                ASSERT_EQ(outR[i], outL[i]) << "Kelderan65 block " << b << ", sample " << i;
            }
        }
    }
}

// Bass, middle and treble are the three controls of the tone table (a splitter's band gains and
// crossovers on a 5 x 5 x 5 grid): the table is that network's response at the grid's own points, met
// at a level where the amp is linear enough.
TEST(Rect2, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<Rect2>(
        {{"bass",
          &Rect2::setBass,
          {{100.0, -14.92, -7.04, -4.47},
           {500.0, -12.08, -14.52, -19.21},
           {2000.0, -12.46, -10.76, -20.84},
           {5000.0, -14.78, -9.20, -19.32}}},
         {"mid",
          &Rect2::setMid,
          {{100.0, -9.43, -7.04, -8.99},
           {500.0, -15.71, -14.52, -12.13},
           {2000.0, -28.26, -10.76, -10.80},
           {5000.0, -26.36, -9.20, -10.05}}},
         {"treble",
          &Rect2::setTreb,
          {{100.0, -9.29, -7.04, -9.37},
           {500.0, -16.29, -14.52, -13.66},
           {2000.0, -26.07, -10.76, -7.22},
           {5000.0, -28.66, -9.20, -5.85}}}},
        [](Rect2& amp) { initialise(amp); }, amptest::Stereo{}, kBlock, kRate, 1e-4);
}

} // namespace
