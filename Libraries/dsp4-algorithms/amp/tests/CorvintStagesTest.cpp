#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <complex>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AnalogResponse.h"
#include "DspMeasure.h"
#include "TestSignals.h"

#include "amp/common/CorvintPowerAmp.h"
#include "amp/common/CorvintPreampBlocks.h"
#include "amp/common/CorvintPreamps.h"
#include "amp/common/CurveBlocks.h"
#include "amp/common/PassiveNetworkPolynomials.h"
#include "amp/common/StageHelpers.h"
#include "amp/common/TonestackCore.h"
#include "common/CircuitSection.h"
#include "common/SpeakerImpedanceModels.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/CorvintTables.h"
#include "tables/fitted/CorvintCurves.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr double kPi = 3.14159265358979323846;
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

double powerAmpGainDb(float presence, float resonance, double hz) {
    CorvintPowerAmp amp(kBlock, kRate);
    amp.setPresence(presence, true);
    amp.setResonance(resonance, true);
    // 0.01 keeps the tubes in their small-signal region.
    return dspmeasure::sineGainDb([&](float* b) { amp.process(b, b); }, kBlock, kRate, hz, 0.01f);
}

// |H| in dB of an analogue network of ascending powers of s at the frequency that the bilinear transform
// at `rate` maps onto hz, so that it is the digital section's response.
template <typename Coefficients> double analogueDbAt(const Coefficients& n, const Coefficients& d, double hz, double rate) {
    const std::complex<double> s(0.0, 2.0 * kPi * analogresponse::warped(hz, rate));
    std::complex<double> num = 0.0, den = 0.0, sk = 1.0;
    for (std::size_t k = 0; k < n.size(); ++k) {
        num += n[k] * sk;
        den += d[k] * sk;
        sk *= s;
    }
    return 20.0 * std::log10(std::abs(num / den));
}

template <int N> double slopeAtZero(const tables::FittedSpline<N>& table) {
    CubicSpline<N, float> curve = splineOf(table);
    return (curve.calc(1e-3f) - curve.calc(-1e-3f)) / 2e-3;
}

template <int N>
void expectCurve(const char* name, const tables::FittedSpline<N>& table, double slope, float below, float above) {
    CubicSpline<N, float> curve = splineOf(table);
    EXPECT_NEAR(curve.calc(0.0f), 0.0f, 1e-3f) << name;
    EXPECT_NEAR(slopeAtZero(table), slope, 0.03 * std::fabs(slope)) << name;
    EXPECT_FLOAT_EQ(curve.calc(table.lo * 1.5f), below) << name;
    EXPECT_FLOAT_EQ(curve.calc(table.hi * 1.5f), above) << name;
}

TEST(CorvintCurves, PassZeroWithTheirSlopesAndHoldTheirLevelsBeyondTheRange) {
    expectCurve("power", tables::kCorvintPowerTubeCurve, 10.08, -47.414112f, 47.245888f);
    expectCurve("input", tables::kCorvintInputTriodeCurve, -50.05, 63.974289f, -69.425713f);
    expectCurve("blue 2", tables::kCorvintBlueStage2Curve, -41.93, 53.8016f, -62.0f);
    expectCurve("blue 3", tables::kCorvintBlueStage3Curve, -23.17, 73.690002f, -70.309998f);
    expectCurve("last", tables::kCorvintLastTriodeCurve, -3.81, 18.223717f, -20.376284f);
    expectCurve("green 2", tables::kCorvintGreenStage2Curve, -48.93, -0.005459f * -9.0f + 76.875206f, -77.0f);
    expectCurve("red 2", tables::kCorvintRedStage2Curve, -55.24, 70.433441f, -79.324409f);
    expectCurve("red 3", tables::kCorvintRedStage3Curve, -5.58, 54.376678f, -87.023323f);
    expectCurve("red 4", tables::kCorvintRedStage4Curve, -61.15, 106.729233f, -139.770767f);
    expectCurve("red 5", tables::kCorvintRedStage5Curve, -4.84, 112.064743f, -112.484482f);
    expectCurve("red 6", tables::kCorvintRedStage6Curve, -0.84, 72.917358f, -88.169754f);
    EXPECT_NEAR(slopeAtZero(tables::kCorvintGreenStage1Curve), -45.5, 1.4);
    EXPECT_NEAR(slopeAtZero(tables::kCorvintGreenStage3Curve), -0.62, 0.02);

    CubicSpline<43, float> power = splineOf(tables::kCorvintPowerTubeCurve);
    EXPECT_NEAR(power.calc(0.5f), 5.01f, 0.05f);
    EXPECT_NEAR(power.calc(2.5f), 26.5f, 0.1f);
    // Green's first triode goes on falling on a line below its range: 46.24 at -9 against 51.26 at -6.
    CubicSpline<37, float> green1 = splineOf(tables::kCorvintGreenStage1Curve);
    EXPECT_NEAR(green1.calc(-9.0f), 46.24f, 0.01f);
    EXPECT_NEAR(green1.calc(-6.0f), 51.26f, 0.01f);
    // Red's fourth triode peaks near 110.4 at -3 before settling at 106.73.
    CubicSpline<77, float> red4 = splineOf(tables::kCorvintRedStage4Curve);
    EXPECT_NEAR(red4.calc(-3.0f), 110.4f, 0.3f);
    EXPECT_GT(red4.calc(-3.0f), red4.calc(-20.0f));
}

TEST(CorvintPowerAmp, TheKnobsFollowTheirTapersAndHoldToTheirEnds) {
    struct Case {
        float knob;
        float presenceShelfDb;
        float presenceShelfHz;
        float resonanceShelfDb;
        float resonanceShelfHz;
    };
    for (const Case c : {Case{0.0f, 0.0f, 250.0f, 0.0f, 1400.0f}, Case{0.5f, 3.16f, 440.0f, 4.81f, 480.0f},
                         Case{1.0f, 4.76f, 597.0f, 5.22f, 420.0f}, Case{0.35f, 2.28f, 340.0f, 3.97f, 605.0f},
                         Case{-3.0f, 0.0f, 250.0f, 0.0f, 1400.0f}, Case{7.0f, 4.76f, 597.0f, 5.22f, 420.0f},
                         Case{kNaN, 0.0f, 250.0f, 0.0f, 1400.0f}, Case{kInf, 4.76f, 597.0f, 5.22f, 420.0f},
                         Case{-kInf, 0.0f, 250.0f, 0.0f, 1400.0f}}) {
        CorvintPowerAmp amp(kBlock, kRate);
        amp.setPresence(c.knob, true);
        amp.setResonance(c.knob, true);
        EXPECT_NEAR(amp.stage().presenceEQ().shelf().gainTarget(), c.presenceShelfDb, 1e-4f) << c.knob;
        EXPECT_NEAR(amp.stage().presenceEQ().shelf().freqTarget(), c.presenceShelfHz, 1e-2f) << c.knob;
        EXPECT_NEAR(amp.stage().resonanceEQ().shelf().gainTarget(), c.resonanceShelfDb, 1e-4f) << c.knob;
        EXPECT_NEAR(amp.stage().resonanceEQ().shelf().freqTarget(), c.resonanceShelfHz, 1e-2f) << c.knob;
        const float clamped = c.knob > 0.0f ? (c.knob < 1.0f ? c.knob : 1.0f) : 0.0f;
        const auto& model = amp.speakerModel();
        EXPECT_FLOAT_EQ(model.smoothed(Corvint112SpeakerModel::S8Gain).getTarget(),
                        model.taper(Corvint112SpeakerModel::S8Gain).calc(clamped))
            << c.knob;
    }
}

TEST(CorvintPowerAmp, SmallSignalsSeeTheTubesSlopeAndTheKnobsVoicing) {
    // In the small-signal region the gain is the tube curve's slope times 0.8504 (about 18.7 dB)
    // shaped by the equalisers.
    struct Case {
        float presence;
        float resonance;
        double hz;
        double lo;
        double hi;
    };
    for (const Case c : {Case{0.0f, 0.0f, 1000.0, 17.0, 20.5}, Case{0.5f, 0.5f, 1000.0, 17.5, 25.0}}) {
        const double g = powerAmpGainDb(c.presence, c.resonance, c.hz);
        EXPECT_GT(g, c.lo) << c.presence << " " << c.hz;
        EXPECT_LT(g, c.hi) << c.presence << " " << c.hz;
    }
    // Presence lifts the treble, not the bass; resonance the bass, not the treble.
    EXPECT_GT(powerAmpGainDb(1.0f, 0.0f, 5000.0) - powerAmpGainDb(0.0f, 0.0f, 5000.0), 4.0);
    EXPECT_LT(std::fabs(powerAmpGainDb(1.0f, 0.0f, 60.0) - powerAmpGainDb(0.0f, 0.0f, 60.0)), 1.5);
    EXPECT_GT(powerAmpGainDb(0.0f, 1.0f, 100.0) - powerAmpGainDb(0.0f, 0.0f, 100.0), 8.0);
    EXPECT_LT(std::fabs(powerAmpGainDb(0.0f, 1.0f, 8000.0) - powerAmpGainDb(0.0f, 0.0f, 8000.0)), 1.0);
}

TEST(CorvintPowerAmp, SilenceStaysSilentAndALoudToneSaturatesAndSags) {
    CorvintPowerAmp silent(kBlock, kRate);
    std::vector<float> block(kBlock);
    for (int b = 0; b < 50; ++b) {
        std::fill(block.begin(), block.end(), 0.0f);
        silent.process(block.data(), block.data());
        for (float y : block) {
            ASSERT_EQ(y, 0.0f);
        }
    }
    // A 200 Hz tone far past the curve's range: the output stays within the saturated 40.3 x 0.8504
    // levels, and the envelope passing 38 pulls it down.
    CorvintPowerAmp loud(kBlock, kRate);
    float firstPeak = 0.0f, latePeak = 0.0f;
    for (int b = 0; b < 400; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            block[static_cast<std::size_t>(i)] =
                20.0f * static_cast<float>(std::sin(2.0 * kPi * 200.0 * (b * kBlock + i) / kRate));
        }
        loud.process(block.data(), block.data());
        const float peak = peakOf(block);
        if (b < 4) {
            firstPeak = std::max(firstPeak, peak);
        }
        if (b >= 300) {
            latePeak = std::max(latePeak, peak);
        }
    }
    EXPECT_LT(firstPeak, 47.5f * 0.8504f * 1.2f);
    EXPECT_GT(loud.sagEnvelope(), 38.0f);
    EXPECT_LT(latePeak, firstPeak * 0.99f);
}

TEST(CorvintPowerAmp, ImmediateJumpsAndFalseGlides) {
    CorvintPowerAmp jump(kBlock, kRate), glide(kBlock, kRate), reference(kBlock, kRate);
    std::vector<float> a, b, c;
    for (int n = 0; n < 40; ++n) {
        const std::vector<float> x = noise(kBlock, 3u + static_cast<unsigned>(n));
        a = b = c = x;
        if (n == 20) {
            jump.setPresence(1.0f, true);
            glide.setPresence(1.0f, false);
            jump.setResonance(1.0f, true);
            glide.setResonance(1.0f, false);
        }
        jump.process(a.data(), a.data());
        glide.process(b.data(), b.data());
        reference.process(c.data(), c.data());
        if (n == 20) {
            EXPECT_NE(a, b);
            EXPECT_NE(b, c);
        }
    }
    // 40 ms later the glide has arrived.
    EXPECT_LT(maxDifference(a, b), 1e-3 * std::max(1.0f, peakOf(a)));
}

// The power amp's steps, sample by sample: the speaker model's nine smoothed values advanced and its
// resonance bell, presence bell and presence shelf redesigned from them, the sample through the three;
// then the tube stage: the presence equaliser (shelf, bell, bell) and the resonance equaliser (low
// shelf, bell), the sample held five times through the up filter, the tube curve and the down filter,
// the fifth result x 0.8504 in double, the 10 Hz DC blocker; then the sag. Rebuilt from copies of the
// sections built, reset and set as the power amp and its channels build and set them, bit for bit,
// both knobs gliding from blocks 3 and 60 (settled stretches between) at a level that saturates the
// tubes and moves the sag, 150 blocks.
TEST(CorvintPowerAmp, TheBlockIsItsStepsBitForBit) {
    using Control = Corvint112SpeakerModel::Control;
    CorvintPowerAmp power(kBlock, kRate);
    CorvintPresenceEQ presenceEQ(kRate);
    CorvintResonanceEQ resonanceEQ(kRate);
    presenceEQ.setPresence(0.5f, true);
    resonanceEQ.setResonance(0.5f, true);
    Corvint112SpeakerModel speaker(kBlock, kRate);
    CorvintPowerSupply supply(kRate);
    UpDownSampler::UpSampleFilter510SBS up, down;
    CubicSpline<43, float> curve = splineOf(tables::kCorvintPowerTubeCurve);
    OnePoleLag dcBlocker(10.0f, kRate, 0.0f);
    power.reset();
    power.setSpeakerImpedanceEnable(0);
    presenceEQ.reset();
    resonanceEQ.reset();
    speaker.reset();
    const auto setKnobs = [&](float presence, float resonance, bool immediate) {
        power.setPresence(presence, immediate);
        power.setResonance(resonance, immediate);
        presenceEQ.setPresence(presence, immediate);
        speaker.setPresence(presence, immediate);
        resonanceEQ.setResonance(resonance, immediate);
        speaker.setResonance(resonance, immediate);
    };
    setKnobs(0.4f, 0.6f, true);
    std::vector<float> block(kBlock), w(kBlock);
    float deepestSag = 0.0f;
    for (int b = 0; b < 150; ++b) {
        if (b == 3) {
            setKnobs(0.9f, 0.1f, false);
        }
        if (b == 60) {
            setKnobs(0.2f, 1.0f, false);
        }
        block = noise(kBlock, 40u + static_cast<unsigned>(b));
        for (int i = 0; i < kBlock; ++i) {
            block[static_cast<std::size_t>(i)] +=
                8.0f * static_cast<float>(std::sin(2.0 * kPi * 90.0 * (b * kBlock + i) / kRate));
        }
        w = block;
        power.process(block.data(), block.data());
        for (float& x : w) {
            std::array<float, Corvint112SpeakerModel::kControlCount> v;
            for (int c = 0; c < Corvint112SpeakerModel::kControlCount; ++c) {
                v[static_cast<std::size_t>(c)] = speaker.smoothed(static_cast<Control>(c)).process();
            }
            speaker.s8().setAllParameters(v[Control::S8Gain], v[Control::S8Freq], v[Control::S8Q]);
            speaker.s9().setAllParameters(v[Control::S9Gain], v[Control::S9Freq], v[Control::S9Q]);
            speaker.s10().setAllParameters(v[Control::S10Gain], v[Control::S10Freq], v[Control::S10Q]);
            float y = x;
            speaker.s8().process(&y, &y + 1, &y);
            speaker.s9().process(&y, &y + 1, &y);
            speaker.s10().process(&y, &y + 1, &y);
            const float held = resonanceEQ.process(presenceEQ.process(y));
            float decimated = 0.0f;
            for (int k = 0; k < CorvintPowerAmpStage::kFactor; ++k) {
                float u = held;
                up.process(&u, &u + 1, &u);
                u = curve.calc(u);
                down.process(&u, &u + 1, &u);
                decimated = u;
            }
            float tube = static_cast<float>(static_cast<double>(decimated) * 0.8504);
            dcBlocker.processHighPass(&tube, &tube + 1, &tube);
            x = supply.process(tube);
            deepestSag = std::max(deepestSag, supply.envelope());
        }
        ASSERT_EQ(block, w) << "block " << b;
    }
    EXPECT_GT(deepestSag, 38.0f) << "the sag's envelope passes its threshold";
}

// A channel preamp's block is its steps: the oversampled chain from the input into a work block, the
// tone stack from there, then `post` on the result (the fixed post filters, each sample through them
// in turn). Rebuilt from a chain and a stack built and reset as the preamp builds and resets them and
// set as the channels set them, bit for bit, the Gain and the four tone pots gliding from blocks 4
// and 40, 80 blocks.
template <typename Preamp, typename Chain, typename Stack, typename Post>
void expectPreampIsItsSteps(const char* name, Post post) {
    Preamp preamp(kBlock, kRate);
    Chain chain(kBlock, kRate);
    Stack stack(kBlock, kRate);
    chain.reset();
    stack.reset();
    const auto setKnobs = [&](const std::array<float, 5>& k, bool immediate) {
        preamp.setGain(k[0], immediate);
        preamp.tonePots().setLow(k[1], immediate);
        preamp.tonePots().setMid(k[2], immediate);
        preamp.tonePots().setHigh(k[3], immediate);
        preamp.tonePots().setVolume(k[4], immediate);
        chain.gainNetwork().setGain(k[0], immediate);
        stack.pots().setLow(k[1], immediate);
        stack.pots().setMid(k[2], immediate);
        stack.pots().setHigh(k[3], immediate);
        stack.pots().setVolume(k[4], immediate);
    };
    setKnobs({0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, true);
    std::vector<float> block(kBlock), w(kBlock), work(kBlock);
    for (int b = 0; b < 80; ++b) {
        if (b == 4) {
            setKnobs({0.9f, 0.2f, 0.8f, 0.3f, 0.7f}, false);
        }
        if (b == 40) {
            setKnobs({0.1f, 0.7f, 0.3f, 0.9f, 0.4f}, false);
        }
        block = noise(kBlock, 60u + static_cast<unsigned>(b));
        w = block;
        preamp.process(block.data(), block.data());
        chain.process(w.data(), work.data());
        stack.process(work.data(), w.data());
        for (float& x : w) {
            x = post(x);
        }
        ASSERT_EQ(block, w) << name << ", block " << b;
    }
}

TEST(CorvintPreamps, EachBlockIsItsChainItsToneStackAndItsPostFilters) {
    SVBell bluePost1(1.7f, 2500.0f, 0.35f, kRate), bluePost3(-0.26f, 228.7f, 1.25f, kRate);
    SVHighShelf bluePost2(-4.05f, 16716.0f, 0.3f, kRate);
    SVLowShelf bluePost4(-1.1f, 300.0f, 0.7f, kRate);
    expectPreampIsItsSteps<CorvintBluePreamp, CorvintBlueTubeStages, CorvintBlueTonestack>("Blue", [&](float x) {
        for (SVCore* f : {static_cast<SVCore*>(&bluePost1), static_cast<SVCore*>(&bluePost2),
                          static_cast<SVCore*>(&bluePost3), static_cast<SVCore*>(&bluePost4)}) {
            f->process(&x, &x + 1, &x);
        }
        return x;
    });
    expectPreampIsItsSteps<CorvintGreenPreamp, CorvintGreenTubeStages, CorvintGreenTonestack>(
        "Green", [](float x) { return x; });
    SVHighShelf redPost1(-3.4f, 8000.0f, 0.6f, kRate);
    SVBell redPost2(-0.31f, 8919.1f, 0.442f, kRate);
    expectPreampIsItsSteps<CorvintRedPreamp, CorvintRedTubeStages, CorvintRedTonestack>("Red", [&](float x) {
        redPost1.process(&x, &x + 1, &x);
        redPost2.process(&x, &x + 1, &x);
        return x;
    });
}

// A tube chain's steps inside its five-times frame: each sample held five times, the up filter,
// `step` on every oversampled sample, the down filter, the first of every five kept. `step` is the
// chain rebuilt from copies of its filters, curves and gain network (`network`), built as the chain
// builds them; against a Chain built and reset as its preamp does, bit for bit, the Gain gliding from
// blocks 4 and 20, 40 blocks.
template <typename Chain, typename Network, typename Step>
void expectChainIsItsSteps(const char* name, Network& network, Step step) {
    constexpr int kFactor = CorvintOversampler::kFactor;
    Chain chain(kBlock, kRate);
    chain.reset();
    network.reset();
    UpDownSampler::UpSampleFilter510 up, down;
    const auto setGain = [&](float knob, bool immediate) {
        chain.gainNetwork().setGain(knob, immediate);
        network.setGain(knob, immediate);
    };
    setGain(0.5f, true);
    std::vector<float> block(kBlock), w(kBlock), held(static_cast<std::size_t>(kFactor * kBlock));
    for (int b = 0; b < 40; ++b) {
        if (b == 4) {
            setGain(0.95f, false);
        }
        if (b == 20) {
            setGain(0.05f, false);
        }
        block = noise(kBlock, 80u + static_cast<unsigned>(b));
        for (int i = 0; i < kBlock; ++i) {
            std::fill_n(held.begin() + kFactor * i, kFactor, block[static_cast<std::size_t>(i)]);
        }
        chain.process(block.data(), block.data());
        up.process(held.data(), held.data() + held.size(), held.data());
        for (float& x : held) {
            x = step(x);
        }
        down.process(held.data(), held.data() + held.size(), held.data());
        for (int i = 0; i < kBlock; ++i) {
            w[static_cast<std::size_t>(i)] = held[static_cast<std::size_t>(kFactor * i)];
        }
        ASSERT_EQ(block, w) << name << ", block " << b;
    }
}

// One sample through a state-variable section, a one-pole high-pass and a gain network in turn.
template <typename Filter> float sv(Filter& filter, float x) {
    filter.process(&x, &x + 1, &x);
    return x;
}
float highPass(OnePoleLag& lag, float x) {
    return x - lag.process(x);
}
template <typename Network> float throughNetwork(Network& network, float x) {
    network.process(&x, 1, [](float v) { return v; });
    return x;
}

const float kChainRate = CorvintOversampler::kFactor * kRate;

// Blue: the 105 Hz low shelf, the first triode, the 3200 Hz shelf and the 7300 Hz bell x 10^0.1875
// (+3.75 dB), the gain network, the 290 Hz and 10 kHz shelves, the second triode less its value at
// rest x 10^0.1275 (+2.55 dB), the 7 Hz and 275 Hz high-passes, the third triode, the 3100 Hz
// low-pass, the 5950 Hz shelf x 10^0.075 (+1.5 dB), the 70 Hz high-pass, the fourth triode x 10^-0.03
// (-0.6 dB).
TEST(CorvintTubeStages, TheBlueChainIsItsStepsBitForBit) {
    const float rate = kChainRate;
    SVLowShelf lowShelf105(-2.7f, 105.0f, 0.56f, rate);
    SVHighShelf highShelf3200(-16.0f, 3200.0f, 0.35f, rate), highShelf290(-2.24f, 290.0f, 0.55f, rate),
        highShelf10k(-1.5f, 10000.0f, 0.55f, rate), highShelf5950(-4.1f, 5950.0f, 0.6f, rate);
    SVBell bell7300(0.65f, 7300.0f, 0.5f, rate);
    OnePoleLag hp7(7.0f, rate, 0.0f), hp275(275.0f, rate, 0.0f), hp70(70.0f, rate, 0.0f);
    OnePoleLpf lp3100(3100.0f, rate);
    CubicSpline<35, float> stage1 = splineOf(tables::kCorvintInputTriodeCurve);
    CubicSpline<21, float> stage2 = splineOf(tables::kCorvintBlueStage2Curve);
    CubicSpline<37, float> stage3 = splineOf(tables::kCorvintBlueStage3Curve);
    CubicSpline<27, float> stage4 = splineOf(tables::kCorvintLastTriodeCurve);
    const float rest2 = stage2.calc(0.0f);
    CorvintBlueGainNetwork network(kBlock, kRate);
    expectChainIsItsSteps<CorvintBlueTubeStages>("Blue", network, [&](float x) {
        float y = stage1.calc(sv(lowShelf105, x));
        y = throughNetwork(network, sv(bell7300, sv(highShelf3200, y)) * std::pow(10.0f, 0.1875f));
        y = stage2.calc(sv(highShelf10k, sv(highShelf290, y)));
        y = stage3.calc(highPass(hp275, highPass(hp7, (y - rest2) * std::pow(10.0f, 0.1275f))));
        y = highPass(hp70, sv(highShelf5950, lp3100.process(y)) * std::pow(10.0f, 0.075f));
        return stage4.calc(y) * std::pow(10.0f, -0.03f);
    });
}

// Green: the 144 Hz low shelf, the 1100 Hz bell and the 4000 Hz shelf, the first triode x 10^0.05094
// (+1.0188 dB), the gain network, the 41 Hz bell, the 15 kHz low-pass, the first 20 kHz shelf, the
// second triode x 10^0.0475 (+0.95 dB), the 100 Hz high-pass, the 10 kHz low-pass, the 30 Hz low shelf
// and the second 20 kHz shelf, the third triode x 10^0.05947 (+1.1894 dB), the fourth triode, the
// 70 Hz and 10 Hz high-passes.
TEST(CorvintTubeStages, TheGreenChainIsItsStepsBitForBit) {
    const float rate = kChainRate;
    SVLowShelf lowShelf144(-4.0f, 144.0f, 0.52f, rate), lowShelf30(-10.9f, 30.0f, 0.6f, rate);
    SVBell bell1100(0.3f, 1100.0f, 0.707f, rate), bell41(0.42f, 41.0f, 0.5f, rate);
    SVHighShelf highShelf4000(-1.33f, 4000.0f, 0.3f, rate), highShelf20kA(-3.0f, 20000.0f, 0.5f, rate),
        highShelf20kB(-3.0f, 20000.0f, 0.5f, rate);
    OnePoleLpf lp15000(15000.0f, rate), lp10000(10000.0f, rate);
    OnePoleLag hp100(100.0f, rate, 0.0f), hp70(70.0f, rate, 0.0f), hp10(10.0f, rate, 0.0f);
    CubicSpline<37, float> stage1 = splineOf(tables::kCorvintGreenStage1Curve);
    CubicSpline<33, float> stage2 = splineOf(tables::kCorvintGreenStage2Curve);
    CubicSpline<41, float> stage3 = splineOf(tables::kCorvintGreenStage3Curve);
    CubicSpline<27, float> stage4 = splineOf(tables::kCorvintLastTriodeCurve);
    CorvintGreenGainNetwork network(kBlock, kRate);
    expectChainIsItsSteps<CorvintGreenTubeStages>("Green", network, [&](float x) {
        float y = stage1.calc(sv(highShelf4000, sv(bell1100, sv(lowShelf144, x)))) * std::pow(10.0f, 0.05094f);
        y = sv(highShelf20kA, lp15000.process(sv(bell41, throughNetwork(network, y))));
        y = stage2.calc(y) * std::pow(10.0f, 0.0475f);
        y = sv(highShelf20kB, sv(lowShelf30, lp10000.process(highPass(hp100, y))));
        y = stage4.calc(stage3.calc(y) * std::pow(10.0f, 0.05947f));
        return highPass(hp10, highPass(hp70, y));
    });
}

// Red: the 90 Hz low shelf and the 458 Hz bell, the first triode, the 20 kHz, 1500 Hz and 17 kHz
// shelves, the gain network, the 2600 Hz low-pass, the 140 Hz low shelf x 10^0.0685 (+1.37 dB), the
// second triode, the 3169 Hz bell, the 85 Hz high-pass, the first 17 kHz low-pass, the third triode,
// the second 17 kHz low-pass, the 50 Hz low shelf, the 65 Hz high-pass x 10^0.02 (+0.4 dB), the fourth
// and fifth triodes, the 18.6 kHz low-pass, the sixth triode x 10^-0.5615 (-11.23 dB).
TEST(CorvintTubeStages, TheRedChainIsItsStepsBitForBit) {
    const float rate = kChainRate;
    SVLowShelf lowShelf90(-2.8f, 90.0f, 0.55f, rate), lowShelf140(-6.45f, 140.0f, 0.5f, rate),
        lowShelf50(-7.2f, 50.0f, 0.3f, rate);
    SVBell bell458(0.3f, 458.0f, 0.707f, rate), bell3169(1.5f, 3169.0f, 0.6f, rate);
    SVHighShelf highShelf20k(-4.3f, 20000.0f, 0.2f, rate), highShelf1500(-6.0f, 1500.0f, 0.5f, rate),
        highShelf17k(-6.3f, 17000.0f, 0.62f, rate);
    OnePoleLpf lp2600(2600.0f, rate), lp17000a(17000.0f, rate), lp17000b(17000.0f, rate), lp18600(18600.0f, rate);
    OnePoleLag hp85(85.0f, rate, 0.0f), hp65(65.0f, rate, 0.0f);
    CubicSpline<35, float> stage1 = splineOf(tables::kCorvintInputTriodeCurve);
    CubicSpline<23, float> stage2 = splineOf(tables::kCorvintRedStage2Curve);
    CubicSpline<21, float> stage3 = splineOf(tables::kCorvintRedStage3Curve);
    CubicSpline<77, float> stage4 = splineOf(tables::kCorvintRedStage4Curve);
    CubicSpline<23, float> stage5 = splineOf(tables::kCorvintRedStage5Curve);
    CubicSpline<33, float> stage6 = splineOf(tables::kCorvintRedStage6Curve);
    CorvintRedGainNetwork network(kBlock, kRate);
    expectChainIsItsSteps<CorvintRedTubeStages>("Red", network, [&](float x) {
        float y = stage1.calc(sv(bell458, sv(lowShelf90, x)));
        y = throughNetwork(network, sv(highShelf17k, sv(highShelf1500, sv(highShelf20k, y))));
        y = stage2.calc(sv(lowShelf140, lp2600.process(y)) * std::pow(10.0f, 0.0685f));
        y = stage3.calc(lp17000a.process(highPass(hp85, sv(bell3169, y))));
        y = highPass(hp65, sv(lowShelf50, lp17000b.process(y))) * std::pow(10.0f, 0.02f);
        y = lp18600.process(stage5.calc(stage4.calc(y)));
        return stage6.calc(y) * std::pow(10.0f, -0.5615f);
    });
}

// A gain network's steps, per oversampled sample: its pots advanced (gain pot, second pot), its
// transfer function formed from its terms at their positions and set into a fourth- or third-order
// section (here on every sample), the shelf's gain following its smoother where it has one (Blue) and
// the sample through the shelf, then the section, times the output scale (0.9546 Blue, 1 Green and
// Red). Rebuilt from copies of its smoothers, tapers, shelf and section, against the network over
// blocks of five times the host block, bit for bit, the Gain knob gliding from blocks 3 and 20 (and
// the second pot, which no channel turns, from block 30), 40 blocks.
template <int Order, typename Network, typename SetPots>
void expectGainNetworkIsItsSteps(const char* name, Network& network, SVHighShelf* shelf, bool shelfFollows,
                                 double scale, SetPots setPots) {
    const float rate = CorvintOversampler::kFactor * kRate;
    const int length = CorvintOversampler::kFactor * kBlock;
    SmoothedValue gainPot(rate), secondPot(rate), shelfGain(rate);
    CircuitSection<Order> section(rate);
    network.reset();
    const auto setKnobs = [&](float gain, float second, bool immediate) {
        network.setGain(gain, immediate);
        if (second >= 0.0f) {
            network.setSecondPot(second, immediate);
        }
        setPots(gainPot, secondPot, shelfGain, gain, second, immediate);
    };
    setKnobs(0.0f, -1.0f, true);
    setKnobs(0.5f, -1.0f, true);
    std::vector<float> block(static_cast<std::size_t>(length)), w(block.size());
    std::array<double, Order + 1> n, d;
    for (int b = 0; b < 40; ++b) {
        if (b == 3) {
            setKnobs(0.95f, -1.0f, false);
        }
        if (b == 20) {
            setKnobs(0.05f, -1.0f, false);
        }
        if (b == 30) {
            setKnobs(0.3f, 0.6f, false);
        }
        block = noise(length, 150u + static_cast<unsigned>(b));
        w = block;
        network.process(block.data(), length);
        for (float& x : w) {
            const double p = gainPot.process();
            const double q = secondPot.process();
            network.analogue(p, q, n, d);
            section.setAnalog(n, d);
            if (shelf != nullptr) {
                if (shelfFollows) {
                    shelf->setGainDB(shelfGain.process());
                }
                shelf->process(&x, &x + 1, &x);
            }
            section.process(&x, 1);
            x = static_cast<float>(static_cast<double>(x) * scale);
        }
        ASSERT_EQ(block, w) << name << ", block " << b;
    }
}

// A network without a second pot takes none.
struct OnePotNetwork : CorvintGreenGainNetwork {
    using CorvintGreenGainNetwork::CorvintGreenGainNetwork;
    void setSecondPot(float, bool) {}
};

TEST(CorvintGainNetwork, EachBlockIsItsPerSampleStepsBitForBit) {
    const float rate = CorvintOversampler::kFactor * kRate;
    const TaperPiecewiseLinear blueGain = ampstage::taperOf(tables::kCorvintBlueGainPotTaper),
                               blueSecond = ampstage::taperOf(tables::kCorvintBlueSecondPotTaper),
                               blueShelf = ampstage::taperOf(tables::kCorvintBlueGainShelfTaper),
                               greenGain = ampstage::taperOf(tables::kCorvintGreenGainPotTaper),
                               redGain = ampstage::taperOf(tables::kCorvintRedGainPotTaper),
                               redSecond = ampstage::taperOf(tables::kCorvintRedSecondPotTaper);

    CorvintBlueGainNetwork blue(kBlock, kRate);
    SVHighShelf blueShelfFilter(0.0f, 1000.0f, 0.707f, rate);
    blueShelfFilter.setAllParameters(0.0f, 5000.0f, 0.37f);
    expectGainNetworkIsItsSteps<4>(
        "Blue", blue, &blueShelfFilter, true, 0.9546,
        [&](SmoothedValue& g, SmoothedValue& s, SmoothedValue& shelfDb, float gain, float second, bool immediate) {
            setCorvintPot(g, blueGain, gain, immediate);
            setCorvintPot(shelfDb, blueShelf, gain, immediate);
            if (second >= 0.0f) {
                setCorvintPot(s, blueSecond, second, immediate);
            }
        });

    OnePotNetwork green(kBlock, kRate);
    expectGainNetworkIsItsSteps<3>("Green", green, nullptr, false, 1.0,
                                   [&](SmoothedValue& g, SmoothedValue&, SmoothedValue&, float gain, float,
                                       bool immediate) { setCorvintPot(g, greenGain, gain, immediate); });

    CorvintRedGainNetwork red(kBlock, kRate);
    SVHighShelf redShelfFilter(0.0f, 1000.0f, 0.707f, rate);
    redShelfFilter.setAllParameters(3.0f, 15000.0f, 0.5f);
    expectGainNetworkIsItsSteps<4>(
        "Red", red, &redShelfFilter, false, 1.0,
        [&](SmoothedValue& g, SmoothedValue& s, SmoothedValue&, float gain, float second, bool immediate) {
            setCorvintPot(g, redGain, gain, immediate);
            if (second >= 0.0f) {
                setCorvintPot(s, redSecond, second, immediate);
            }
        });
}

// A tone stack's block against `step` (one host-rate sample in, one out, advancing `pots`, a copy of
// the stack's pots), bit for bit, the four pots gliding from blocks 3 and 25 and a reset at block 45
// (the stack's histories cleared and its Volume restarted from 0; `reset` does the same to the copy),
// 60 blocks.
template <typename Stack, typename Step, typename Reset>
void expectToneStackIsItsSteps(const char* name, Stack& stack, CorvintTonePots& pots, Step step, Reset reset) {
    stack.reset();
    reset();
    const auto setKnobs = [&](const std::array<float, 4>& k, bool immediate) {
        for (CorvintTonePots* p : {&stack.pots(), &pots}) {
            p->setLow(k[0], immediate);
            p->setMid(k[1], immediate);
            p->setHigh(k[2], immediate);
            p->setVolume(k[3], immediate);
        }
    };
    setKnobs({0.5f, 0.5f, 0.5f, 0.5f}, true);
    std::vector<float> block(kBlock), w(kBlock);
    for (int b = 0; b < 60; ++b) {
        if (b == 3) {
            setKnobs({0.9f, 0.1f, 0.7f, 0.8f}, false);
        }
        if (b == 25) {
            setKnobs({0.2f, 0.8f, 0.3f, 0.4f}, false);
        }
        if (b == 45) {
            stack.reset();
            reset();
        }
        block = noise(kBlock, 120u + static_cast<unsigned>(b));
        w = block;
        stack.process(block.data(), block.data());
        for (float& x : w) {
            x = step(x);
        }
        ASSERT_EQ(block, w) << name << ", block " << b;
    }
}

// Per sample: the four pots advanced (Low, Mid, High, Volume), the network's coefficients formed from
// them (here on every sample), the sample through it in direct form I in double, numerator first,
// times the output scale. Red runs the +5.5 dB 50 Hz low shelf (Q 0.45) and the fixed first-order
// section (18.15 s + 55000) / (56.54 s + 98625) ahead of its third-order network and scales by 0.8559.
TEST(CorvintTonestacks, EachBlockIsItsPerSampleStepsBitForBit) {
    const auto fourthOrder = [](const char* name, auto stack, const std::array<tables::CorvintTaper, 4>& tapers,
                                TonestackNetwork network, double scale) {
        CorvintTonePots pots(kRate, tapers);
        CircuitSection<4> section(kRate);
        expectToneStackIsItsSteps(
            name, stack, pots,
            [&](float x) {
                std::array<double, 4> p;
                pots.step(p);
                const NetworkPolynomials h = network(p[0], p[1], p[2], p[3]);
                section.setAnalog(h.n, h.d);
                return static_cast<float>(section.processSampleNumeratorFirst(x) * scale);
            },
            [&] {
                section.clear();
                pots.zeroVolume();
            });
    };
    fourthOrder("Blue", CorvintBlueTonestack(kBlock, kRate), tables::kCorvintBlueTonestackTapers,
                corvintBlueTonestackPolynomials, 0.7922);
    fourthOrder("Green", CorvintGreenTonestack(kBlock, kRate), tables::kCorvintGreenTonestackTapers,
                corvintGreenTonestackPolynomials, 0.9505);

    CorvintRedTonestack red(kBlock, kRate);
    CorvintTonePots pots(kRate, tables::kCorvintRedTonestackTapers);
    pots.startAtZero();
    SVLowShelf preShelf(5.5f, 50.0f, 0.45f, kRate);
    CircuitSection<1> fixed(kRate);
    fixed.setAnalog<TermProduct::PowerOfK, LeadingA0::DividedThrough>({55000.0, 18.15}, {98625.0, 56.54});
    CircuitSection<3> network(kRate);
    expectToneStackIsItsSteps(
        "Red", red, pots,
        [&](float x) {
            std::array<double, 4> p;
            pots.step(p);
            const CircuitSection<3>::Analog h =
                thirdOrderNetwork(corvintRedTonestackPolynomials(p[0], p[1], p[2], p[3]));
            network.setAnalog<TermProduct::RepeatedK>(h.n, h.d);
            preShelf.process(&x, &x + 1, &x);
            const double f = fixed.processSample<SumOrder::NumeratorFirst>(x);
            return static_cast<float>(network.processSample<SumOrder::NumeratorFirst>(f) * 0.8559);
        },
        [&] {
            fixed.clear();
            network.clear();
            preShelf.reset();
            pots.zeroVolume();
        });
}

TEST(CorvintPowerAmp, AnOddBlockEqualsSampleBySample) {
    CorvintPowerAmp block(13, kRate), single(1, kRate);
    for (CorvintPowerAmp* amp : {&block, &single}) {
        amp->setPresence(0.7f, true);
        amp->setResonance(0.3f, true);
    }
    for (int b = 0; b < 30; ++b) {
        std::vector<float> x = noise(13, 40u + static_cast<unsigned>(b));
        for (float& v : x) {
            v *= 3.0f;
        }
        std::vector<float> y = x;
        block.process(y.data(), y.data());
        for (int i = 0; i < 13; ++i) {
            float one = x[static_cast<std::size_t>(i)];
            single.process(&one, &one);
            ASSERT_FLOAT_EQ(y[static_cast<std::size_t>(i)], one) << b << " " << i;
        }
    }
}

TEST(CorvintPowerAmp, HostileKnobsGiveBoundedOutputWithoutAllocating) {
    CorvintPowerAmp amp(kBlock, kRate);
    const std::vector<float> loud = noise(kBlock, 9u);
    std::vector<float> block(kBlock);
    for (float bad : {kNaN, kInf, -kInf, -1e9f, 1e9f, 0.0f, 1.0f}) {
        amp.setPresence(bad, bad > 0.5f);
        amp.setResonance(bad, bad < 0.5f);
        for (int b = 0; b < 20; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                block[static_cast<std::size_t>(i)] = b < 10 ? 30.0f * loud[static_cast<std::size_t>(i)] : 0.0f;
            }
            AllocationCounter allocations;
            amp.process(block.data(), block.data());
            ASSERT_EQ(allocations.count(), 0u);
            for (float y : block) {
                ASSERT_TRUE(std::isfinite(y)) << bad;
                ASSERT_LT(std::fabs(y), 90.0f) << bad;
            }
        }
    }
}

TEST(CorvintGainNetwork, ThePotDividesTheMidbandAndDCIsBlocked) {
    // At 1 kHz the bright cap and the grid load barely act: the wiper passes about the pot's share.
    struct Case {
        float position;
        double lo;
        double hi;
    };
    for (const Case c : {Case{0.1f, -22.0, -17.0}, Case{0.5f, -7.5, -5.0}, Case{0.999999f, -1.0, 0.3}}) {
        CorvintGainNetwork<3> green(kCorvintGreenGainTerms, kCorvintGreenGainTermsCount, 5.0f * kRate, 1.0);
        green.gainPot().setImmediate(c.position);
        const double g =
            dspmeasure::sineGainDb([&](float* b) { green.process(b, 320); }, 320, 5.0f * kRate, 1000.0, 0.5f);
        EXPECT_GT(g, c.lo) << c.position;
        EXPECT_LT(g, c.hi) << c.position;
    }
    for (int order : {3, 4}) {
        std::array<double, 5> n{}, d{};
        if (order == 3) {
            CorvintGainNetwork<3> net(kCorvintGreenGainTerms, kCorvintGreenGainTermsCount, 5.0f * kRate, 1.0);
            std::array<double, 4> n3, d3;
            net.analogue(0.5, 0.0, n3, d3);
            std::copy(n3.begin(), n3.end(), n.begin());
            std::copy(d3.begin(), d3.end(), d.begin());
        } else {
            CorvintGainNetwork<4> net(kCorvintBlueGainTerms, kCorvintBlueGainTermsCount, 5.0f * kRate, 1.0);
            net.analogue(0.5, 0.0, n, d);
        }
        EXPECT_EQ(n[0], 0.0) << order;
        EXPECT_GT(d[0], 0.0) << order;
    }
    // Red passes high frequencies (its numerator reaches s^4); Green and Blue load the grid.
    CorvintGainNetwork<4> red(kCorvintRedGainTerms, kCorvintRedGainTermsCount, 5.0f * kRate, 1.0);
    std::array<double, 5> n{}, d{};
    red.analogue(0.5, 0.0, n, d);
    EXPECT_GT(n[4], 0.0);
}

TEST(CorvintGainNetwork, EachHasItsOrderItsPotsAndItsNumeratorPowers) {
    // Green: third order, numerator in s, s^2 and s^3, quadratic in its one pot. Blue: fourth order, no
    // s^0 term, the second pot taking part. Red: fourth order, numerator in s to s^4, both pots.
    struct Case {
        const char* name;
        const CorvintNetworkTerm* terms;
        int count;
        int order;
        std::array<bool, 5> numerator; // which powers of s the numerator has
        bool secondPot;
    };
    const Case cases[] = {
        {"Green", kCorvintGreenGainTerms, kCorvintGreenGainTermsCount, 3, {false, true, true, true, false}, false},
        {"Blue", kCorvintBlueGainTerms, kCorvintBlueGainTermsCount, 4, {false, true, true, false, false}, true},
        {"Red", kCorvintRedGainTerms, kCorvintRedGainTermsCount, 4, {false, true, true, true, true}, true},
    };
    for (const Case& c : cases) {
        std::array<double, 5> n{}, d{};
        const auto at = [&](double p, double q) {
            std::array<double, 5> nn{}, dd{};
            if (c.order == 3) {
                std::array<double, 4> n3, d3;
                CorvintGainNetwork<3>(c.terms, c.count, 5.0f * kRate, 1.0).analogue(p, q, n3, d3);
                std::copy(n3.begin(), n3.end(), nn.begin());
                std::copy(d3.begin(), d3.end(), dd.begin());
            } else {
                CorvintGainNetwork<4>(c.terms, c.count, 5.0f * kRate, 1.0).analogue(p, q, nn, dd);
            }
            std::array<double, 10> all{};
            std::copy(nn.begin(), nn.end(), all.begin());
            std::copy(dd.begin(), dd.end(), all.begin() + 5);
            return all;
        };
        const std::array<double, 10> mid = at(0.5, 0.3);
        std::copy(mid.begin(), mid.begin() + 5, n.begin());
        std::copy(mid.begin() + 5, mid.end(), d.begin());
        for (std::size_t k = 0; k < 5; ++k) {
            EXPECT_EQ(n[k] != 0.0, c.numerator[k]) << c.name << " n" << k;
        }
        EXPECT_NE(d[static_cast<std::size_t>(c.order)], 0.0) << c.name << " order";
        if (c.order == 3) {
            EXPECT_EQ(d[4], 0.0) << c.name << " order";
        }
        // Quadratic in the gain pot: the third difference along p vanishes, the second does not.
        const std::array<double, 10> a = at(0.2, 0.3), b = at(0.4, 0.3), e = at(0.6, 0.3), f = at(0.8, 0.3);
        bool squared = false;
        for (std::size_t k = 0; k < 10; ++k) {
            const double scale = std::max({std::abs(a[k]), std::abs(f[k]), 1e-300});
            EXPECT_NEAR((f[k] - 3.0 * e[k] + 3.0 * b[k] - a[k]) / scale, 0.0, 1e-9) << c.name << " term " << k;
            squared = squared || std::abs(e[k] - 2.0 * b[k] + a[k]) > 1e-6 * scale;
        }
        EXPECT_TRUE(squared) << c.name;
        const std::array<double, 10> other = at(0.5, 0.9);
        EXPECT_EQ(other != mid, c.secondPot) << c.name << ": the second pot";
    }
}

TEST(CorvintTonestacks, EachChannelHasItsOwnNetworkWithTheVolumeInEveryNumeratorTerm) {
    struct Case {
        const char* name;
        TonestackNetwork network;
        std::size_t order;
    };
    const Case cases[] = {{"Blue", corvintBlueTonestackPolynomials, 4},
                          {"Green", corvintGreenTonestackPolynomials, 4},
                          {"Red", corvintRedTonestackPolynomials, 3}};
    for (const Case& c : cases) {
        const NetworkPolynomials open = c.network(0.4, 0.6, 0.7, 0.5);
        const NetworkPolynomials closed = c.network(0.4, 0.6, 0.7, 0.0);
        EXPECT_EQ(open.n[0], 0.0) << c.name << ": no response at DC";
        for (std::size_t k = 1; k <= c.order; ++k) {
            EXPECT_EQ(closed.n[k], 0.0) << c.name << " n" << k << " carries the volume";
            if (k < c.order) {
                EXPECT_NE(open.n[k], 0.0) << c.name << " n" << k;
            }
        }
        EXPECT_NE(open.d[c.order], 0.0) << c.name << " order";
        if (c.order == 3) {
            EXPECT_EQ(open.d[4], 0.0) << c.name << " order";
        }
        // Not the stack other amps share, nor another channel's.
        const NetworkPolynomials shared = tonestackCorePolynomials(0.4, 0.6, 0.7, 0.5);
        EXPECT_GT(std::abs(analogueDbAt(open.n, open.d, 2000.0, kRate) -
                           analogueDbAt(shared.n, shared.d, 2000.0, kRate)),
                  0.5)
            << c.name;
    }
    const NetworkPolynomials blue = corvintBlueTonestackPolynomials(0.5, 0.5, 0.5, 0.5);
    const NetworkPolynomials green = corvintGreenTonestackPolynomials(0.5, 0.5, 0.5, 0.5);
    EXPECT_GT(std::abs(analogueDbAt(blue.n, blue.d, 400.0, kRate) - analogueDbAt(green.n, green.d, 400.0, kRate)), 0.5);
}

TEST(CorvintTonestacks, EachFiltersAsItsNetworkTimesItsScale) {
    // Blue and Green: the network times 0.7922 or 0.9505. Red: the 50 Hz shelf (flat up here), the fixed
    // (18.15 s + 55000) / (56.54 s + 98625), then its network, times 0.8559.
    struct Case {
        const char* name;
        int channel; // 0 Blue, 1 Green, 2 Red
        double scale;
    };
    const std::array<double, 5> sectionN = {55000.0, 18.15, 0.0, 0.0, 0.0};
    const std::array<double, 5> sectionD = {98625.0, 56.54, 0.0, 0.0, 0.0};
    for (const Case c : {Case{"Blue", 0, 0.7922}, Case{"Green", 1, 0.9505}, Case{"Red", 2, 0.8559}}) {
        CorvintTonestack blue(kBlock, kRate, tables::kCorvintBlueTonestackTapers, corvintBlueTonestackPolynomials,
                              0.7922);
        CorvintTonestack green(kBlock, kRate, tables::kCorvintGreenTonestackTapers, corvintGreenTonestackPolynomials,
                               0.9505);
        CorvintRedTonestack red(kBlock, kRate);
        CorvintTonePots& pots = c.channel == 0 ? blue.pots() : c.channel == 1 ? green.pots() : red.pots();
        pots.setLow(0.3f, true);
        pots.setMid(0.6f, true);
        pots.setHigh(0.7f, true);
        pots.setVolume(0.8f, true);
        const std::array<double, 4> p = {pots.pot(0).getCurrent(), pots.pot(1).getCurrent(),
                                         pots.pot(2).getCurrent(), pots.pot(3).getCurrent()};
        const NetworkPolynomials net = c.channel == 0   ? corvintBlueTonestackPolynomials(p[0], p[1], p[2], p[3])
                                       : c.channel == 1 ? corvintGreenTonestackPolynomials(p[0], p[1], p[2], p[3])
                                                        : corvintRedTonestackPolynomials(p[0], p[1], p[2], p[3]);
        const auto run = [&](float* b) {
            if (c.channel == 0) {
                blue.process(b, b);
            } else if (c.channel == 1) {
                green.process(b, b);
            } else {
                red.process(b, b);
            }
        };
        for (double hz : {1000.0, 3000.0, 8000.0}) {
            double expected = analogueDbAt(net.n, net.d, hz, kRate) + 20.0 * std::log10(c.scale);
            if (c.channel == 2) {
                expected += analogueDbAt(sectionN, sectionD, hz, kRate);
            }
            EXPECT_NEAR(dspmeasure::sineGainDb(run, kBlock, kRate, hz, 0.5f), expected, 0.1) << c.name << " " << hz;
        }
    }
}

TEST(CorvintBluePreamp, TheTrebleShelfFollowsTheGainKnob) {
    struct Case {
        float knob;
        float shelfDb;
        float pot;
    };
    for (const Case c : {Case{0.0f, 6.0f, 0.000002f}, Case{0.1f, 6.0f, 0.018f}, Case{0.95f, 0.0f, 0.948972f},
                         Case{1.0f, 0.0f, 0.999999f}, Case{kNaN, 6.0f, 0.000002f}, Case{5.0f, 0.0f, 0.999999f}}) {
        CorvintBluePreamp preamp(kBlock, kRate);
        preamp.setGain(c.knob, true);
        EXPECT_FLOAT_EQ(preamp.gainNetwork().shelfGain().getTarget(), c.shelfDb) << c.knob;
        EXPECT_NEAR(preamp.gainNetwork().gainPot().getTarget(), c.pot, 1e-6f) << c.knob;
    }
}

TEST(CorvintOversampler, ZerosGiveZerosAndATonePassesAtUnity) {
    CorvintOversampler frame(kBlock);
    std::vector<float> block(kBlock, 0.0f);
    int seen = 0;
    frame.around(block.data(), block.data(), [&](float* chunk, int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(chunk[i], 0.0f);
        }
        seen += count;
    });
    EXPECT_EQ(seen, frame.size()) << "the stage sees every oversampled sample once";
    for (float y : block) {
        ASSERT_EQ(y, 0.0f);
    }
    const double g =
        dspmeasure::sineGainDb([&](float* b) { frame.around(b, b, [](float*, int) {}); }, kBlock, kRate, 1000.0, 0.5f);
    EXPECT_NEAR(g, 0.0, 0.3); // the resamplers' passband ripple
}

TEST(CorvintTonestack, BlocksDCIsNearSilentAtVolumeZeroAndFadesInAfterReset) {
    for (int red = 0; red < 2; ++red) {
        CorvintTonestack blue(kBlock, kRate, tables::kCorvintBlueTonestackTapers, corvintBlueTonestackPolynomials,
                              0.7922);
        CorvintRedTonestack redStack(kBlock, kRate);
        const auto set = [&](float low, float mid, float high, float volume) {
            CorvintTonePots& pots = red ? redStack.pots() : blue.pots();
            pots.setLow(low, true);
            pots.setMid(mid, true);
            pots.setHigh(high, true);
            pots.setVolume(volume, true);
        };
        const auto run = [&](float* b) {
            if (red) {
                redStack.process(b, b);
            } else {
                blue.process(b, b);
            }
        };
        set(0.5f, 0.5f, 0.5f, 1.0f);
        std::vector<float> block(kBlock);
        for (int b = 0; b < 200; ++b) {
            std::fill(block.begin(), block.end(), 1.0f);
            run(block.data());
        }
        EXPECT_LT(peakOf(block), 1e-4f) << red;
        const double open = dspmeasure::sineGainDb(run, kBlock, kRate, 500.0, 0.5f);
        EXPECT_GT(open, -30.0) << red;
        set(0.5f, 0.5f, 0.5f, 0.0f);
        EXPECT_LT(dspmeasure::sineGainDb(run, kBlock, kRate, 500.0, 0.5f), open - 60.0) << red;
        set(0.5f, 0.5f, 0.5f, 1.0f);
        if (red) {
            redStack.reset();
            EXPECT_EQ(redStack.pot(3).getCurrent(), 0.0f);
            EXPECT_FLOAT_EQ(redStack.pot(3).getTarget(), 0.999999f);
        } else {
            blue.reset();
            EXPECT_EQ(blue.pot(3).getCurrent(), 0.0f);
            EXPECT_FLOAT_EQ(blue.pot(3).getTarget(), 0.999999f);
        }
    }
}

// processStereo of a preamp or of the power amp: the mono process of the inputs' mean into its first
// output, copied into its second; opposite inputs give the response to silence.
template <typename Stage> void expectStereoIsTheMonoProcessOfTheMean(const char* name) {
    Stage stereo(kBlock, kRate), mono(kBlock, kRate), opposite(kBlock, kRate), silent(kBlock, kRate);
    std::vector<float> first(kBlock), second(kBlock), out(kBlock), oppFirst(kBlock), oppSecond(kBlock),
        silence(kBlock, 0.0f), silentOut(kBlock);
    for (int b = 0; b < 20; ++b) {
        const std::vector<float> left = noise(kBlock, 60u + static_cast<unsigned>(b));
        const std::vector<float> right = noise(kBlock, 90u + static_cast<unsigned>(b));
        std::vector<float> mean(kBlock), negated(kBlock);
        for (std::size_t i = 0; i < mean.size(); ++i) {
            mean[i] = (left[i] + right[i]) * 0.5f;
            negated[i] = -left[i];
        }
        stereo.processStereo(left.data(), right.data(), first.data(), second.data());
        mono.process(mean.data(), out.data());
        opposite.processStereo(left.data(), negated.data(), oppFirst.data(), oppSecond.data());
        silent.process(silence.data(), silentOut.data());
        ASSERT_EQ(first, out) << name << " block " << b;
        ASSERT_EQ(second, out) << name << " block " << b;
        ASSERT_EQ(oppFirst, silentOut) << name << " block " << b;
        ASSERT_EQ(oppSecond, silentOut) << name << " block " << b;
    }
    EXPECT_TRUE(allFinite(out)) << name;
}

TEST(CorvintStages, ProcessStereoIsTheMonoProcessOfTheInputsMean) {
    expectStereoIsTheMonoProcessOfTheMean<CorvintBluePreamp>("Blue");
    expectStereoIsTheMonoProcessOfTheMean<CorvintGreenPreamp>("Green");
    expectStereoIsTheMonoProcessOfTheMean<CorvintRedPreamp>("Red");
    expectStereoIsTheMonoProcessOfTheMean<CorvintPowerAmp>("power amp");
}

// The second pot of the Blue and Red gain networks, which no channel turns: its own taper, the knob held
// to 0..1, a jump or a glide; and it reaches the sound.
template <typename Preamp> void expectSecondPot(const char* name, float atHalf, float atOne) {
    Preamp p(kBlock, kRate);
    p.setSecondPot(0.5f, true);
    EXPECT_FLOAT_EQ(p.gainNetwork().secondPot().getCurrent(), atHalf) << name;
    p.setSecondPot(1.7f, false);
    EXPECT_FLOAT_EQ(p.gainNetwork().secondPot().getCurrent(), atHalf) << name << ": false glides";
    EXPECT_FLOAT_EQ(p.gainNetwork().secondPot().getTarget(), atOne) << name;
    p.setSecondPot(-1.0f, true);
    EXPECT_FLOAT_EQ(p.gainNetwork().secondPot().getCurrent(), 0.000002f) << name;

    const auto play = [](float second) {
        Preamp a(kBlock, kRate);
        a.setGain(0.5f, true);
        for (auto set : {&CorvintTonePots::setLow, &CorvintTonePots::setMid, &CorvintTonePots::setHigh,
                         &CorvintTonePots::setVolume}) {
            (a.tonePots().*set)(0.5f, true);
        }
        a.setSecondPot(second, true);
        std::vector<float> out(kBlock * 20);
        for (int b = 0; b < 20; ++b) {
            const std::vector<float> in = noise(kBlock, 5u + static_cast<unsigned>(b), 0.01f);
            a.process(in.data(), out.data() + b * kBlock);
        }
        return out;
    };
    EXPECT_NE(play(0.0f), play(1.0f)) << name;
}

TEST(CorvintGainNetwork, TheSecondPotFollowsItsTaper) {
    expectSecondPot<CorvintBluePreamp>("Blue", 0.062914f, 1.0f);
    expectSecondPot<CorvintRedPreamp>("Red", 0.335f, 0.999999f);
}

// reset clears all ten filters of the speaker model, the seven of the impedance curve included.
TEST(CorvintPowerAmp, ResetClearsEveryFilterOfTheSpeakerModel) {
    CorvintPowerAmp amp(kBlock, kRate);
    amp.setSpeakerImpedanceEnable(1);
    std::vector<float> out(kBlock);
    for (int b = 0; b < 10; ++b) {
        const std::vector<float> in = noise(kBlock, 3u + static_cast<unsigned>(b));
        amp.process(in.data(), out.data());
    }
    amp.reset();
    std::vector<float> block(kBlock, 0.0f);
    amp.speakerModel().process(block.data(), block.data());
    EXPECT_EQ(block, std::vector<float>(kBlock, 0.0f)) << "the impedance curve rings on";
}

} // namespace
