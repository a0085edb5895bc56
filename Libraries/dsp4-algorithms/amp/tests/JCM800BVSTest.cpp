#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AmpTestHarness.h"
#include "HostileSettings.h"
#include "TestSignals.h"

#include "amp/JCM800BVS/JCM800BVS.h"
#include "amp/common/CurveBlocks.h"
#include "amp/common/PowerSupply2.h"
#include "amp/common/ThreeKnobTonestack.h"
#include "common/CircuitSection.h"
#include "common/WidenedSpline.h"
#include "dsp4-math/BiQuad.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/UpDownSampler.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "tables/EndpointList.h"
#include "tables/JCM800BVSTables.h"
#include "tables/fitted/DiezelVh4Ch3Curves.h"
#include "tables/fitted/JCM800BVSCurves.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 256;

using Setter = void (JCM800BVS::*)(float, bool);
const Setter kControls[] = {&JCM800BVS::setPreamp, &JCM800BVS::setBass,         &JCM800BVS::setMid,
                            &JCM800BVS::setTreb,   &JCM800BVS::setMasterVolume, &JCM800BVS::setPresence};

// The amp as a unit sets it: every control at 0.5, immediately.
void initialise(JCM800BVS& amp) {
    for (Setter setter : kControls) {
        (amp.*setter)(0.5f, true);
    }
}

std::vector<float> runNoise(JCM800BVS& amp, int blocks, float level, unsigned seed = 70u) {
    const auto run = [&](const float* in, float* out) {
        float* buffer = amp.getBlockBuffer();
        std::copy(in, in + kBlock, buffer);
        amp.process(buffer);
        std::copy(buffer, buffer + kBlock, out);
    };
    return amptest::playNoise(run, kBlock, blocks, level, seed);
}

// The tone stack's fitted corrections: a 3000 Hz shelf at Q 3, a +3 dB 125 Hz peak at Q 0.3, the
// notch built at -22.25 dB, 7228 Hz, Q 1.5 and the top lift at +19 dB, 20000 Hz, Q 0.707. Once the
// knobs are set the notch takes its centre from the master list and both take the low-treble weight
// w: the notch w x -22.25 dB x the master's depth factor, the lift w x 19 dB; corners and Qs stay.
TEST(JCM800BVSTonestack, TheCorrectionsKeepTheirCornersAndFollowTheWeight) {
    struct Setting {
        float gainDb, freqHz, q;
    };
    const auto expectSection = [](const auto& section, Setting expected, const char* what) {
        EXPECT_NEAR(section.getGain(), expected.gainDb, 1e-4f) << what;
        EXPECT_FLOAT_EQ(section.getFreq(), expected.freqHz) << what;
        EXPECT_FLOAT_EQ(section.getQ(), expected.q) << what;
    };
    JCM800BVSTonestack stack(kBlock, kRate);
    expectSection(stack.getMasterShelf(), {0.0f, 3000.0f, 3.0f}, "master shelf as built");
    expectSection(stack.getLowPeak(), {3.0f, 125.0f, 0.3f}, "125 Hz peak as built");
    expectSection(stack.getNotch(), {-22.25f, 7228.0f, 1.5f}, "notch as built");
    expectSection(stack.getTopLift(), {19.0f, 20000.0f, 0.707f}, "top lift as built");
    stack.setBass(0.5f, true);
    stack.setMid(0.1f, true);
    stack.setTreb(0.15f, true);
    stack.setMasterVolume(0.5f, true);
    std::vector<float> block(kBlock, 0.0f);
    stack.process(block.data());
    const float w = tables::lowTrebleCorrectionWeight(0.15f, 0.65f, 0.48f);
    EXPECT_GT(w, 0.4f);
    EXPECT_EQ(stack.getMasterShelf().getFreq(), 3000.0f);
    EXPECT_EQ(stack.getMasterShelf().getQ(), 3.0f);
    expectSection(stack.getLowPeak(), {3.0f, 125.0f, 0.3f}, "125 Hz peak");
    expectSection(stack.getNotch(), {w * -22.25f * 0.8f, 6950.0f, 1.5f}, "notch at master 0.5");
    expectSection(stack.getTopLift(), {w * 19.0f, 20000.0f, 0.707f}, "top lift");
}

// The preamp's three stages in series at four times the rate. Stage 1: x 7.4989, the 20 kHz bell
// (-3.75 dB, Q 0.13), the 170 Hz low shelf (-7 dB, Q 0.48), curve 1, the 5 Hz DC blocker. Stage 2: once
// a block the Preamp smoother steps and the second-order network is set from its polynomials at
// the tapered position (at 0.5 until the first block); per sample the network in double, divided by
// a0, curve 2, the DC blocker. Stage 3: the fixed network as a float biquad, curve 3, the DC blocker.
// Rebuilt sample by sample from copies of the sections and curves, bit for bit, the Preamp gliding
// from blocks 3 and 15, 30 blocks.
TEST(JCM800BVSPreamp, TheBlockIsItsThreeStagesBitForBit) {
    constexpr int kOver = 4 * kBlock;
    constexpr float kOverRate = 4.0f * kRate;
    JCM800BVSPreamp preamp(kOver, kOverRate);
    SVBell topCut(-3.75f, 20000.0f, 0.13f, kOverRate);
    SVLowShelf shelf(-7.0f, 170.0f, 0.48f, kOverRate);
    CubicSpline<255, float> curve1 = splineOf(tables::kJCM800BVSPreampCurve1),
                            curve2 = splineOf(tables::kJCM800BVSPreampCurve2),
                            curve3 = splineOf(tables::kJCM800BVSPreampCurve3);
    OnePoleLag dc1(5.0f, kOverRate, 0.0f), dc2(5.0f, kOverRate, 0.0f), dc3(5.0f, kOverRate, 0.0f);
    SmoothedValue position(kOverRate / static_cast<float>(kOver));
    TaperPiecewiseLinear taper;
    taper.init(tables::endpoints(tables::kJCM800BVSPreampTaper));
    CircuitSection<2> network(kOverRate);
    const auto setNetwork = [&](double p) {
        network.setAnalog({1.5e12 * p, 1.83135e9 * p - 1.5e9 * p * p, 331350.0 * (p - p * p)},
                          {2.26269e12 + 1.50846e12 * p - 1e12 * p * p,
                           1106783721.0 + 1475165814.0 * p - 2.22936e9 * p * p,
                           12743.721 + 327102.093 * p - 339845.814 * p * p});
    };
    setNetwork(0.5);
    BiQuad fixed;
    {
        const double k = 2.0 * static_cast<double>(kOverRate);
        const CircuitSection<2>::Polynomial b = CircuitSection<2>::bilinear({7.05e11, 1.557345e8, 0.0}, k);
        const CircuitSection<2>::Polynomial a =
            CircuitSection<2>::bilinear({1.8110959e12, 246998499.81, 1851.85451295}, k);
        const float coefficients[5] = {static_cast<float>(a[1] / a[0]), static_cast<float>(a[2] / a[0]),
                                       static_cast<float>(b[2] / a[0]), static_cast<float>(b[1] / a[0]),
                                       static_cast<float>(b[0] / a[0])};
        fixed.setCoefficients(coefficients);
    }
    const auto sv = [](auto& filter, float x) {
        filter.process(&x, &x + 1, &x);
        return x;
    };
    const auto highPass = [](OnePoleLag& lag, float x) { return x - lag.process(x); };
    const auto setPreamp = [&](float value, bool immediate) {
        preamp.setPreamp(value, immediate);
        position.setTarget(value, immediate);
    };
    setPreamp(0.5f, true);
    std::vector<float> block(kOver), w(kOver);
    for (int b = 0; b < 30; ++b) {
        if (b == 3) {
            setPreamp(0.9f, false);
        }
        if (b == 15) {
            setPreamp(0.1f, false);
        }
        block = noise(kOver, 900u + static_cast<unsigned>(b));
        w = block;
        preamp.process(block.data());
        setNetwork(taper.calc(position.process()));
        for (float& x : w) {
            float y = highPass(dc1, curve1.calc(sv(shelf, sv(topCut, x * 7.4989f))));
            y = highPass(dc2, curve2.calc(static_cast<float>(network.processSample(y))));
            x = highPass(dc3, curve3.calc(fixed.processSample(y)));
        }
        ASSERT_EQ(block, w) << "block " << b;
    }
}

// The output equaliser: the 294 Hz and 3517 Hz low shelves and the 5107 Hz, 7403 Hz and 10204 Hz peaks
// in series, each sample through them in turn, then x 1; rebuilt from sections built at its figures,
// bit for bit, over 20 blocks.
TEST(JCM800BVSOutputEq, TheBlockIsItsFiveSectionsInSeriesBitForBit) {
    JCM800BVSOutputEq eq(kBlock, kRate);
    BqLowShelf lowShelf(-2.8f, 294.0f, 1.305829f, kRate), highLowShelf(2.89f, 3517.0f, 0.899304f, kRate);
    BqPeak notch(-6.54f, 5107.0f, 12.70479f, kRate), peak(2.62f, 7403.0f, 1.393497f, kRate),
        topCut(-9.08f, 10204.0f, 0.795375f, kRate);
    std::vector<float> block(kBlock), w(kBlock);
    for (int b = 0; b < 20; ++b) {
        block = noise(kBlock, 40u + static_cast<unsigned>(b));
        w = block;
        eq.process(block.data());
        for (float& x : w) {
            x = topCut.processSample(
                    peak.processSample(notch.processSample(highLowShelf.processSample(lowShelf.processSample(x))))) *
                1.0f;
        }
        ASSERT_EQ(block, w) << "block " << b;
    }
}

// The tone stack's per-sample steps: the four smoothers advanced, the third-order network redesigned
// from the bass and the tapered mid, treble and master, the shelf's linear gain, the level, the
// low-treble weight and the two corrections' settings, then the network, the shelf, the 125 Hz peak,
// x level, the notch and the top lift; rebuilt from copies of its sections designed at every sample,
// bit for bit, the knobs gliding from blocks 3, 20 (treble below 0.0999) and 35 (treble in the
// second tenth) with settled stretches between, 50 blocks.
TEST(JCM800BVSTonestack, TheBlockIsItsPerSampleStepsBitForBit) {
    JCM800BVSTonestack stack(kBlock, kRate);
    const auto taper = [](const std::vector<float>& list) {
        TaperPiecewiseLinear t;
        t.init(tables::endpoints(list));
        return t;
    };
    const TaperPiecewiseLinear bassTaper = taper(tables::kJCM800BVSBassTaper),
                               midTaper = taper(tables::kJCM800BVSMidTaper),
                               trebleTaper = taper(tables::kJCM800BVSTrebleTaper),
                               masterTaper = taper(tables::kJCM800BVSMasterTaper),
                               shelfGain = taper(tables::kJCM800BVSMasterShelfGain),
                               trebleLevel = taper(tables::kJCM800BVSTrebleOutputGain),
                               midLevel = taper(tables::kJCM800BVSMidOutputGain),
                               weightA = taper(tables::kJCM800BVSLowTrebleWeightA),
                               weightB = taper(tables::kJCM800BVSLowTrebleWeightB),
                               notchDepth = taper(tables::kJCM800BVSMasterPeakDepth),
                               notchFreq = taper(tables::kJCM800BVSMasterPeakFreq);
    SmoothedValue bass(kRate), mid(kRate), treble(kRate), master(kRate);
    CircuitSection<3> network(kRate);
    network.setAnalog(threeKnobToneNetwork(0.5, 0.5, 0.5, 0.5));
    BqHighShelf shelf(0.0f, 3000.0f, 3.0f, kRate);
    BqPeak lowPeak(3.0f, 125.0f, 0.3f, kRate), notch(-22.25f, 7228.0f, 1.5f, kRate),
        topLift(19.0f, 20000.0f, 0.707f, kRate);
    // Positions within the setters' ranges, so that they reach the smoothers as they are.
    const auto setKnobs = [&](float b, float m, float t, float v, bool immediate) {
        stack.setBass(b, immediate);
        stack.setMid(m, immediate);
        stack.setTreb(t, immediate);
        stack.setMasterVolume(v, immediate);
        bass.setTarget(bassTaper.calc(b), immediate);
        mid.setTarget(m, immediate);
        treble.setTarget(t, immediate);
        master.setTarget(v, immediate);
    };
    setKnobs(0.5f, 0.5f, 0.5f, 0.5f, true);
    std::vector<float> block(kBlock), w(kBlock);
    for (int b = 0; b < 50; ++b) {
        if (b == 3) {
            setKnobs(0.8f, 0.3f, 0.7f, 0.9f, false);
        }
        if (b == 20) {
            setKnobs(0.2f, 0.05f, 0.04f, 0.3f, false);
        }
        if (b == 35) {
            setKnobs(0.6f, 0.12f, 0.15f, 0.7f, false);
        }
        block = noise(kBlock, 500u + static_cast<unsigned>(b));
        w = block;
        stack.process(block.data());
        for (float& x : w) {
            const float bs = bass.process(), m = mid.process(), t = treble.process(), v = master.process();
            network.setAnalog(threeKnobToneNetwork(bs, midTaper.calc(m), trebleTaper.calc(t), masterTaper.calc(v)));
            shelf.setGainLinear(shelfGain.calc(v));
            const float level = trebleLevel.calc(t) * midLevel.calc(m);
            const float weight = tables::lowTrebleCorrectionWeight(t, weightA.calc(m), weightB.calc(m));
            notch.setGain(weight * -22.25f * notchDepth.calc(v));
            topLift.setGain(weight * 19.0f);
            notch.setFreq(notchFreq.calc(v));
            float y = static_cast<float>(network.processSample(x));
            y = shelf.processSample(y);
            y = lowPeak.processSample(y) * level;
            y = notch.processSample(y);
            x = topLift.processSample(y);
        }
        ASSERT_EQ(block, w) << "block " << b;
    }
}

// The presence voicing's filters keep their corners and Qs: the bell at 20000 Hz, Q 0.17, the low
// shelf at Q 0.49 (its corner from the list, 80 Hz as built, 130 Hz at presence 0.5), the high shelf
// at 8000 Hz, Q 0.5.
TEST(JCM800BVSPowerAmp, ThePresenceFiltersKeepTheirCornersAndQs) {
    JCM800BVSPowerAmp amp(4 * kBlock, 4.0f * kRate);
    const auto expectCorner = [](const auto& section, float freqHz, float q, const char* what) {
        EXPECT_FLOAT_EQ(section.getFreq(), freqHz) << what;
        EXPECT_FLOAT_EQ(section.getQ(), q) << what;
    };
    expectCorner(amp.getBell(), 20000.0f, 0.17f, "bell as built");
    expectCorner(amp.getLowShelf(), 80.0f, 0.49f, "low shelf as built");
    expectCorner(amp.getHighShelf(), 8000.0f, 0.5f, "high shelf as built");
    amp.setPresence(0.5f, true);
    amp.stepControls();
    expectCorner(amp.getBell(), 20000.0f, 0.17f, "bell");
    expectCorner(amp.getLowShelf(), 130.0f, 0.49f, "low shelf at presence 0.5");
    expectCorner(amp.getHighShelf(), 8000.0f, 0.5f, "high shelf");
}

// The power amp's steps: once a block the five presence smoothers advance and set the drive, the
// bell's gain, the low shelf's gain and corner and the high shelf's gain; per sample x drive, the
// bell, the low shelf and the high shelf, x 0.03801894, each half's splitter curve (in double), its
// tube's bias step and curve, the two halves' sum less 3.033304 and the 5 Hz DC blocker. Rebuilt
// sample by sample from copies of its sections and curves built as the amp builds them, bit for bit,
// the presence gliding from blocks 3 and 15 at a level that moves the tubes' bias, 30 blocks.
TEST(JCM800BVSPowerAmp, TheBlockIsItsStepsBitForBit) {
    constexpr int kOver = 4 * kBlock;
    constexpr float kOverRate = 4.0f * kRate;
    JCM800BVSPowerAmp power(kOver, kOverRate);
    const std::vector<float>* const lists[5] = {
        &tables::kJCM800BVSPresenceInputGain, &tables::kJCM800BVSPresenceBellGainDb,
        &tables::kJCM800BVSPresenceLowShelfGainDb, &tables::kJCM800BVSPresenceLowShelfFreq,
        &tables::kJCM800BVSPresenceHighShelfGainDb};
    std::vector<TaperPiecewiseLinear> tapers(5);
    std::vector<SmoothedValue> smoothers;
    for (int k = 0; k < 5; ++k) {
        tapers[k].init(tables::endpoints(*lists[k]));
        smoothers.emplace_back(kOverRate / static_cast<float>(kOver));
    }
    SVBell bell(tables::kJCM800BVSPresenceBellGainDb[0], 20000.0f, 0.17f, kOverRate);
    SVLowShelf lowShelf(tables::kJCM800BVSPresenceLowShelfGainDb[0], tables::kJCM800BVSPresenceLowShelfFreq[0], 0.49f,
                        kOverRate);
    SVHighShelf highShelf(0.0f, 8000.0f, 0.5f, kOverRate);
    const CubicSpline<50, double> splitterA = widened_spline::splineOf<50, tables::kJCM800BVSSplitterCurveA>();
    const CubicSpline<50, double> splitterB = widened_spline::splineOf<50, tables::kJCM800BVSSplitterCurveB>();
    const auto tube = [](const tables::FittedPiecewiseCubic<10>& c) {
        return PiecewiseCubic(PiecewiseCubic::kWithEndRows, c.rows, c.breakpoints, c.scale, c.lo, c.hi);
    };
    const PiecewiseCubic tubeA = tube(tables::kVh4Ch3TubeCurveA), tubeB = tube(tables::kVh4Ch3TubeCurveB);
    CurveStageSettings biasA(43.9f, 0.00162f, 0.00634f, 1.0f, kOverRate, 43.9f, 43.9f), biasB = biasA;
    OnePoleLag dcBlocker(5.0f, kOverRate, 0.0f);
    const auto setPresence = [&](float value, bool immediate) {
        power.setPresence(value, immediate);
        for (int k = 0; k < 5; ++k) {
            smoothers[k].setTarget(tapers[k].calc(value), immediate);
        }
    };
    setPresence(0.5f, true);
    std::vector<float> block(kOver), w(kOver);
    float largestBias = 0.0f;
    for (int b = 0; b < 30; ++b) {
        if (b == 3) {
            setPresence(0.95f, false);
        }
        if (b == 15) {
            setPresence(0.2f, false);
        }
        block = noise(kOver, 700u + static_cast<unsigned>(b));
        for (float& x : block) {
            x *= 60.0f;
        }
        w = block;
        power.process(block.data());
        const float drive = smoothers[0].process();
        bell.setGainDB(smoothers[1].process());
        const float lowGainDb = smoothers[2].process();
        lowShelf.setAllParameters(lowGainDb, smoothers[3].process(), 0.49f);
        highShelf.setGainDB(smoothers[4].process());
        for (float& x : w) {
            float y = x * drive;
            bell.process(&y, &y + 1, &y);
            lowShelf.process(&y, &y + 1, &y);
            highShelf.process(&y, &y + 1, &y);
            const float level = y * 0.03801894f;
            const float rA = tubeA.calcWithEnds(biasShiftStep(biasA, static_cast<float>(splitterA.evaluate(level))));
            const float rB = tubeB.calcWithEnds(biasShiftStep(biasB, static_cast<float>(splitterB.evaluate(level))));
            largestBias = std::max(largestBias, std::fabs(biasA.bias));
            float v = rA + rB - 3.033304f;
            dcBlocker.processHighPass(&v, &v + 1, &v);
            x = v;
        }
        ASSERT_EQ(block, w) << "block " << b;
    }
    EXPECT_GT(largestBias, 0.1f) << "the tubes' bias moves";
}

TEST(JCM800BVS, SilentUntilThePresenceIsSetThenSilenceSettlesToSilence) {
    JCM800BVS amp(kBlock, kRate);
    for (Setter setter : {&JCM800BVS::setPreamp, &JCM800BVS::setBass, &JCM800BVS::setMid, &JCM800BVS::setTreb,
                          &JCM800BVS::setMasterVolume}) {
        (amp.*setter)(0.5f, true);
    }
    const float muted = peakOf(runNoise(amp, 20, 1.0f));
    EXPECT_LT(muted, 1e-3f) << "the drive multiplier starts at 0";
    amp.setPresence(0.5f, true);
    EXPECT_GT(peakOf(runNoise(amp, 20, 1.0f)), 100.0f * muted);
    const std::vector<float> quiet = runNoise(amp, 600, 0.0f);
    EXPECT_LT(peakOf(quiet, quiet.size() - kBlock), 1e-5f);
}

TEST(JCM800BVS, TheOutputIsTheChainNegated) {
    // A positive step: the three preamp triodes invert it, the passive tone stack keeps the sign at
    // its onset, each push-pull half keeps it (an inverting splitter into a falling tube, a rising
    // one into a rising tube), and the polarity stage inverts once more, so it comes out positive.
    JCM800BVS amp(kBlock, kRate);
    initialise(amp);
    runNoise(amp, 200, 0.0f);
    float* buffer = amp.getBlockBuffer();
    std::fill(buffer, buffer + kBlock, 0.05f);
    amp.process(buffer);
    const float onset =
        *std::max_element(buffer, buffer + 64, [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    EXPECT_GT(onset, 0.01f);
}

TEST(JCM800BVS, TheControlsMoveTheSoundAndOutOfRangeValuesAreHeld) {
    struct Case {
        const char* name;
        Setter setter;
        float value;
        float sameAs; // NaN: the value must change the sound
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"bass 0 as 1e-10", &JCM800BVS::setBass, 0.0f, 1e-10f},
        {"mid 0 as 0.0001", &JCM800BVS::setMid, 0.0f, 0.0001f},
        {"treble 1 as 0.9999", &JCM800BVS::setTreb, 1.0f, 0.9999f},
        {"master 2 as 0.9999", &JCM800BVS::setMasterVolume, 2.0f, 0.9999f},
        {"master NaN as 0.0001", &JCM800BVS::setMasterVolume, nan, 0.0001f},
        {"preamp NaN as 0", &JCM800BVS::setPreamp, nan, 0.0f},
        {"preamp", &JCM800BVS::setPreamp, 1.0f, nan},
        {"bass", &JCM800BVS::setBass, 1.0f, nan},
        {"mid", &JCM800BVS::setMid, 0.0f, nan},
        {"treble below 0.0999 engages the notch", &JCM800BVS::setTreb, 0.05f, nan},
        {"master", &JCM800BVS::setMasterVolume, 1.0f, nan},
        {"presence", &JCM800BVS::setPresence, 1.0f, nan},
    };
    JCM800BVS reference(kBlock, kRate);
    initialise(reference);
    const std::vector<float> base = runNoise(reference, 12, 0.5f);
    for (const Case& c : cases) {
        JCM800BVS a(kBlock, kRate);
        initialise(a);
        (a.*c.setter)(c.value, true);
        const std::vector<float> got = runNoise(a, 12, 0.5f);
        if (std::isnan(c.sameAs)) {
            double diff = 0.0;
            for (std::size_t i = 0; i < got.size(); ++i) {
                diff = std::max(diff, double(std::fabs(got[i] - base[i])));
            }
            EXPECT_GT(diff, 1e-4) << c.name;
        } else {
            JCM800BVS b(kBlock, kRate);
            initialise(b);
            (b.*c.setter)(c.sameAs, true);
            EXPECT_EQ(got, runNoise(b, 12, 0.5f)) << c.name;
        }
    }
}

TEST(JCM800BVS, ImmediateJumpsAndOtherwiseThePreampGlides) {
    JCM800BVS jumped(kBlock, kRate), glided(kBlock, kRate);
    initialise(jumped);
    initialise(glided);
    jumped.setPreamp(1.0f, true);
    glided.setPreamp(1.0f, false);
    const std::vector<float> a = runNoise(jumped, 100, 0.3f), b = runNoise(glided, 100, 0.3f);
    double firstDiff = 0.0, lastDiff = 0.0;
    for (int i = 0; i < kBlock; ++i) {
        firstDiff = std::max(firstDiff, double(std::fabs(a[i] - b[i])));
        const std::size_t k = a.size() - kBlock + i;
        lastDiff = std::max(lastDiff, double(std::fabs(a[k] - b[k])));
    }
    EXPECT_GT(firstDiff, 1e-4) << "the glide starts from 0.5";
    EXPECT_LT(lastDiff, 0.02 * peakOf(a, a.size() - kBlock)) << "the glide has arrived";
}

TEST(JCM800BVS, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    JCM800BVS amp(kBlock, kRate);
    initialise(amp);
    expectBoundedUnderHostileSettings(
        kBlock,
        [&](float bad) {
            for (Setter setter : kControls) {
                (amp.*setter)(bad, bad > 0.5f);
            }
        },
        [&](float* l, float*, float* out) {
            float* buffer = amp.getBlockBuffer();
            std::copy(l, l + kBlock, buffer);
            amp.process(buffer);
            std::copy(buffer, buffer + kBlock, out);
        });
}

// Bass, middle and treble are the three knobs of the master-loaded passive stack with its fitted
// corrections (the master at 0.5): the table is that stack's response, met through the whole amp at
// a level where it is linear enough.
TEST(JCM800BVS, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    const std::vector<amptest::ToneKnob<JCM800BVS>> knobs = {{"bass",
                                                              &JCM800BVS::setBass,
                                                              {{100.0, -20.84, -14.28, -13.18},
                                                               {500.0, -20.13, -20.74, -21.40},
                                                               {2000.0, -19.32, -19.65, -19.68},
                                                               {5000.0, -20.63, -20.66, -20.67}}},
                                                             {"mid",
                                                              &JCM800BVS::setMid,
                                                              {{100.0, -14.61, -14.28, -14.15},
                                                               {500.0, -24.65, -20.74, -19.05},
                                                               {2000.0, -22.49, -19.65, -18.78},
                                                               {5000.0, -22.41, -20.66, -20.16}}},
                                                             {"treble",
                                                              &JCM800BVS::setTreb,
                                                              {{100.0, -18.41, -14.28, -12.31},
                                                               {500.0, -24.40, -20.74, -18.75},
                                                               {2000.0, -28.90, -19.65, -15.43},
                                                               {5000.0, -31.56, -20.66, -16.27}}}};
    for (const amptest::ToneKnob<JCM800BVS>& knob : knobs) {
        amptest::expectResponseTable(knob.name, knob.rows, [&](float position, double hz) {
            JCM800BVS amp(kBlock, kRate);
            initialise(amp);
            (amp.*knob.set)(position, true);
            const auto run = [&](float* x) {
                std::copy(x, x + kBlock, amp.getBlockBuffer());
                amp.process(amp.getBlockBuffer());
                std::copy(amp.getBlockBuffer(), amp.getBlockBuffer() + kBlock, x);
            };
            return dspmeasure::toDb(dspmeasure::fundamentalGain(run, kBlock, kRate, hz, 1e-4, 2.0));
        });
    }
}

// The fitted corrections of the tone stack as the stack sets them: the 3 kHz high shelf (Q 3) at the
// master shelf's amplitude, the +3 dB 125 Hz peak (Q 0.3), the notch (Q 1.5) at w x -22.25 dB x the
// depth scale and the 20 kHz peak (Q 0.707) at w x 19 dB, w the low-treble weight. Treble and mid
// at their floor 0.0001 and the master at 0 give w just under 1 and a 6000 Hz notch.
TEST(JCM800BVS, TheToneStackCorrectionsTakeTheirFiguresAndLaws) {
    JCM800BVSTonestack stack(kBlock, kRate);
    stack.setBass(0.5f, true);
    stack.setMid(0.0f, true);
    stack.setTreb(0.0f, true);
    stack.setMasterVolume(0.0f, true);
    std::vector<float> block(kBlock, 0.0f);
    stack.process(block.data());
    // The two weight lists read at mid 0.0001, a thousandth of their first segment.
    const float t = 0.0001f;
    const float first = 1.0f + (0.65f - 1.0f) * 0.001f;
    const float second = 0.775f + (0.48f - 0.775f) * 0.001f;
    const float w = second * 10.0f * t + first * (1.0f - 10.0f * t);
    struct Case {
        const char* name;
        float gainDb, freqHz, q;
        const BqPeak& peak;
    };
    const Case peaks[] = {{"125 Hz peak", 3.0f, 125.0f, 0.3f, stack.getLowPeak()},
                          {"notch", w * -22.25f * 0.65f, 6000.0f, 1.5f, stack.getNotch()},
                          {"20 kHz peak", w * 19.0f, 20000.0f, 0.707f, stack.getTopLift()}};
    for (const Case& c : peaks) {
        EXPECT_NEAR(c.peak.getGain(), c.gainDb, 1e-4f) << c.name;
        EXPECT_FLOAT_EQ(c.peak.getFreq(), c.freqHz) << c.name;
        EXPECT_FLOAT_EQ(c.peak.getQ(), c.q) << c.name;
    }
    EXPECT_FLOAT_EQ(stack.getMasterShelf().getFreq(), 3000.0f);
    EXPECT_FLOAT_EQ(stack.getMasterShelf().getQ(), 3.0f);
    // The amplitude 0.89125 (-2 dB on the shelf's own A = 10^(dB/40)).
    EXPECT_NEAR(stack.getMasterShelf().getGain(), 40.0f * std::log10(0.89125f + (0.86596f - 0.89125f) * 9.0f * 0.0001f),
                1e-3f);
}

// The presence voicing as the power amp steps it: the bell at 20 kHz (Q 0.17), the low shelf (Q 0.49)
// and the 8 kHz high shelf (Q 0.5), each at its list's value; the impulse response of each against a
// filter built from those figures.
TEST(JCM800BVS, ThePresenceVoicingTakesItsFigures) {
    const float rate = 4.0f * kRate;
    for (const float presence : {0.0f, 0.5f, 0.95f}) {
        JCM800BVSPowerAmp amp(4 * kBlock, rate);
        amp.setPresence(presence, true);
        amp.stepControls();
        const auto lookUp = [presence](const std::vector<float>& list) {
            TaperPiecewiseLinear taper;
            taper.init(list);
            return taper.calc(presence);
        };
        const float bellDb = lookUp(tables::kJCM800BVSPresenceBellGainDb);
        const float lowDb = lookUp(tables::kJCM800BVSPresenceLowShelfGainDb);
        const float lowHz = lookUp(tables::kJCM800BVSPresenceLowShelfFreq);
        const float highDb = lookUp(tables::kJCM800BVSPresenceHighShelfGainDb);
        const auto impulse = [](auto filter) {
            std::vector<float> x(512, 0.0f);
            x[0] = 1.0f;
            filter.processInPlace(x.data(), static_cast<int>(x.size()));
            return x;
        };
        const auto expectSame = [&](const std::vector<float>& got, const std::vector<float>& wanted, const char* name) {
            for (std::size_t i = 0; i < got.size(); ++i) {
                ASSERT_EQ(got[i], wanted[i]) << name << " at presence " << presence << ", sample " << i;
            }
        };
        expectSame(impulse(amp.getBell()), impulse(SVBell(bellDb, 20000.0f, 0.17f, rate)), "bell");
        expectSame(impulse(amp.getLowShelf()), impulse(SVLowShelf(lowDb, lowHz, 0.49f, rate)), "low shelf");
        expectSame(impulse(amp.getHighShelf()), impulse(SVHighShelf(highDb, 8000.0f, 0.5f, rate)), "high shelf");
    }
}

// The block is its steps: the preamp's three triode stages at four times the rate between its
// sampler's filters (the Preamp position stepped once a block), the tone stack at the base rate, the
// power amp at four times the rate between its own sampler's filters, the sag times 0.029444445, the
// output equaliser and the inversion; rebuilt from stages built and set as the amp builds and sets
// them, bit for bit, every control gliding from block 5 and again (treble into each notch range)
// from blocks 40 and 60, 80 blocks, the sag's threshold lowered from block 20 so that its gain acts.
TEST(JCM800BVS, TheBlockIsItsStepsBitForBit) {
    constexpr int kOver = 4 * kBlock;
    constexpr float kOverRate = 4.0f * kRate;
    JCM800BVS amp(kBlock, kRate);
    UpDownSampler preampSampler(kBlock, 4, 10), powerSampler(kBlock, 4, 10);
    JCM800BVSPreampStage1 stage1(kOver, kOverRate);
    JCM800BVSPreampStage2 stage2(kOver, kOverRate);
    JCM800BVSPreampStage3 stage3(kOver, kOverRate);
    JCM800BVSTonestack tonestack(kBlock, kRate);
    JCM800BVSPowerAmp power(kOver, kOverRate);
    PowerSupply2 supply(0.068f, 0.1f, 56.0f, 2.0f, kRate, 1.0f);
    JCM800BVSOutputEq outputEq(kBlock, kRate);
    const auto setControls = [&](const std::array<float, 6> k, bool immediate) {
        std::size_t c = 0;
        for (Setter setter : kControls) {
            (amp.*setter)(k[c++], immediate);
        }
        stage2.setPreamp(k[0], immediate);
        tonestack.setBass(k[1], immediate);
        tonestack.setMid(k[2], immediate);
        tonestack.setTreb(k[3], immediate);
        tonestack.setMasterVolume(k[4], immediate);
        power.setPresence(k[5], immediate);
    };
    setControls({0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, true);
    std::vector<float> w(kBlock), over(kOver);
    float deepestSag = 0.0f;
    for (int b = 0; b < 80; ++b) {
        if (b == 5) {
            setControls({0.9f, 0.2f, 0.8f, 0.7f, 1.0f, 1.0f}, false);
        }
        if (b == 20) {
            // Under this input the sag's envelope stays below its threshold of 56; from here the
            // threshold is brought down so that the sag's gain acts.
            amp.setSagThreshold(20.0f);
            supply.setThreshold(20.0f);
        }
        if (b == 40) {
            setControls({0.3f, 0.7f, 0.05f, 0.05f, 0.3f, 0.2f}, false);
        }
        if (b == 60) {
            setControls({0.6f, 0.4f, 0.12f, 0.15f, 0.6f, 0.6f}, false);
        }
        std::vector<float> in = noise(kBlock, 300u + static_cast<unsigned>(b));
        for (int i = 0; i < kBlock; ++i) {
            in[i] += std::sin(2.0f * 3.14159265f * 110.0f * static_cast<float>(b * kBlock + i) / kRate);
        }
        float* buffer = amp.getBlockBuffer();
        std::copy(in.begin(), in.end(), buffer);
        amp.process(buffer);

        std::copy(in.begin(), in.end(), w.begin());
        preampSampler.getUpsampler().upsample(w.data(), over.data(), kBlock, 4);
        preampSampler.getUpFilter()->process(over.data(), over.data() + kOver, over.data());
        stage2.stepControls();
        stage1.process(over.data(), kOver);
        stage2.process(over.data(), kOver);
        stage3.process(over.data(), kOver);
        preampSampler.getDownFilter()->process(over.data(), over.data() + kOver, over.data());
        preampSampler.getDownsampler().downsample(over.data(), w.data(), kBlock, 4);
        tonestack.process(w.data());
        powerSampler.getUpsampler().upsample(w.data(), over.data(), kBlock, 4);
        powerSampler.getUpFilter()->process(over.data(), over.data() + kOver, over.data());
        power.process(over.data());
        powerSampler.getDownFilter()->process(over.data(), over.data() + kOver, over.data());
        powerSampler.getDownsampler().downsample(over.data(), w.data(), kBlock, 4);
        for (float& v : w) {
            v = supply.process(v) * 0.029444445f;
            deepestSag = std::max(deepestSag, supply.envelope());
        }
        outputEq.process(w.data());
        for (float& v : w) {
            v = -v;
        }
        ASSERT_EQ(std::vector<float>(buffer, buffer + kBlock), w) << "block " << b;
    }
    EXPECT_GT(deepestSag, 30.0f) << "the sag's envelope passes its lowered threshold";
}

} // namespace
