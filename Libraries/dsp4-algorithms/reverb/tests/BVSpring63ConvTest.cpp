#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <type_traits>
#include <vector>

#include "DspMeasure.h"
#include "ReverbChecks.h"
#include "ReverbEngineFiles.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/UpDownSampler.h"
#include "reverb/BVSpring63Conv/BVSpring63Conv.h"
#include "tables/BVSpring63ConvTables.h"
#include "tables/fitted/BVSpring63ConvCurves.h"

// Each knob takes the value and the init flag.
static_assert(std::is_convertible_v<decltype(&BVSpring63Conv::setDwell), void (BVSpring63Conv::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BVSpring63Conv::setMixer), void (BVSpring63Conv::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&BVSpring63Conv::setTone), void (BVSpring63Conv::*)(float, bool)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

using reverbtest::Stereo;

Stereo run(BVSpring63Conv& reverb, const std::vector<float>& left, const std::vector<float>& right) {
    return reverbtest::runBlocks(left, right, kBlock, [&](const float* l, const float* r, float* ol, float* orr) {
        reverb.process(l, r, ol, orr);
    });
}

// Each knob taper's nineteen endpoints, knob 0 first, 1/18 of the knob apart.
TEST(BVSpring63Conv, TheKnobTapersHoldTheirStatedEndpoints) {
    struct Case {
        const char* taper;
        const std::array<float, 19>& table;
        std::array<float, 19> stated;
    };
    const Case cases[] = {
        {"Dwell",
         tables::kBVSpring63ConvDwellTaper,
         {
             3.83509087e-06f, 0.00166347076f, 0.0175934806f, 0.0448705666f, 0.112895496f, 0.199904129f, 0.279961646f,
             0.354745924f,    0.434803456f,   0.512943447f,  0.610738277f,  0.69319272f,  0.771332681f, 0.854266524f,
             0.906999052f,    0.959731519f,   0.988015354f,  0.9995206f,    1.0f,
         }},
        {"volume",
         tables::kBVSpring63ConvVolumeTaper,
         {
             2.02020201e-05f, 0.00169696973f, 0.0206868686f, 0.0852525234f, 0.157777771f, 0.226060599f, 0.286262631f,
             0.350505054f,    0.429494947f,   0.50707072f,   0.585858583f,  0.664646447f, 0.727272749f, 0.789898992f,
             0.856565654f,    0.929292917f,   0.981818199f,  1.0f,          1.0f,
         }},
        {"treble",
         tables::kBVSpring63ConvTrebleTaper,
         {
             3.36842106e-07f, 3.78947362e-07f, 0.0158315785f, 0.0466105267f, 0.080926314f, 0.181052625f, 0.276631594f,
             0.355789483f,    0.43663159f,     0.503157914f,  0.585263133f,  0.651789486f, 0.743157923f, 0.816842079f,
             0.889263153f,    0.954105258f,    0.985263169f,  1.0f,          1.0f,
         }},
    };
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < c.stated.size(); ++i) {
            EXPECT_EQ(c.table[i], c.stated[i]) << c.taper << " endpoint " << i;
        }
    }
}

TEST(BVSpring63Conv, TheKnobTapersGiveTheirWorkedValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float knob;
        float dwell;
        float volume;
        float treble;
    };
    const Case cases[] = {
        {0.5f, 0.512943447f, 0.50707072f, 0.503157914f},
        {0.0f, 3.83509087e-06f, 2.02020201e-05f, 3.36842106e-07f},
        {1.0f, 1.0f, 1.0f, 1.0f},
        {nan, 3.83509087e-06f, 2.02020201e-05f, 3.36842106e-07f}, // a NaN knob counts as 0
        // Half way between two endpoints: 4.5 and 13.5 eighteenths of the knob.
        {0.25f, 0.1563998125f, 0.191919185f, 0.1309894695f},
        {0.75f, 0.880632788f, 0.823232323f, 0.853052616f},
    };
    for (const Case& c : cases) {
        BVSpring63Conv reverb(kBlock, kRate, nullptr);
        reverb.setDwell(c.knob, true);
        reverb.setTone(c.knob, false);
        reverb.setMixer(c.knob, true);
        EXPECT_FLOAT_EQ(reverb.getDwellValue(), c.dwell) << c.knob;
        EXPECT_FLOAT_EQ(reverb.getVolumeValue(), c.volume) << c.knob;
        EXPECT_FLOAT_EQ(reverb.getWetTrebleValue(), c.treble) << c.knob;
        EXPECT_FLOAT_EQ(reverb.getDryTrebleValue(), c.treble) << c.knob;
    }
    // A new reverb's knobs all stand at 0.5.
    const BVSpring63Conv built(kBlock, kRate, nullptr);
    EXPECT_EQ(built.getDwellValue(), 0.512943447f);
    EXPECT_EQ(built.getVolumeValue(), 0.50707072f);
    EXPECT_EQ(built.getWetTrebleValue(), 0.503157914f);
    EXPECT_EQ(built.getDryTrebleValue(), 0.503157914f);
    // Mixer moves both networks' treble together; Tone only the wet network's volume.
    BVSpring63Conv reverb(kBlock, kRate, nullptr);
    reverb.setTone(1.0f, true);
    EXPECT_FLOAT_EQ(reverb.getWetTrebleValue(), 0.503157914f);
    EXPECT_FLOAT_EQ(reverb.getDryTrebleValue(), 0.503157914f);
    reverb.setMixer(0.0f, false);
    EXPECT_FLOAT_EQ(reverb.getVolumeValue(), 1.0f);
}

// The tone networks' knob values glide per sample at fs: the wet network's volume and treble with
// 30 ms, the dry network's treble with 20 ms.
TEST(BVSpring63Conv, TheToneNetworksGlideWithTheirTimeConstants) {
    const auto expectTimeConstant = [](const SmoothedValue& smoother, float seconds, const char* what) {
        const auto weight = [](float s) { return SmoothedValue(TimeConstantSec{s}, kRate).getInputWeight(); };
        EXPECT_EQ(smoother.getInputWeight(), weight(seconds)) << what;
        EXPECT_NE(smoother.getInputWeight(), weight(seconds - 0.005f)) << what;
        EXPECT_NE(smoother.getInputWeight(), weight(seconds + 0.005f)) << what;
    };
    const BVSpring63ConvToneMixer wet(kBlock, kRate);
    const BVSpring63ConvDryToneMixer dry(kBlock, kRate);
    expectTimeConstant(wet.getVolumeSmoother(), 0.03f, "wet volume");
    expectTimeConstant(wet.getTrebleSmoother(), 0.03f, "wet treble");
    expectTimeConstant(dry.getTrebleSmoother(), 0.02f, "dry treble");

    // The Dwell section's knob value steps once a block through a 49.73592 Hz one-pole.
    const BVSpring63ConvStage1Dwell dwell(4 * kBlock, 4.0f * kRate);
    const double blockRate = static_cast<double>(kRate) / kBlock;
    const auto weightAt = [blockRate](double hz) { return 1.0 - std::exp(-2.0 * M_PI * hz / blockRate); };
    EXPECT_GE(dwell.getSmoother().getInputWeight(), weightAt(49.735915) - 1e-7);
    EXPECT_LE(dwell.getSmoother().getInputWeight(), weightAt(49.735925) + 1e-7);
}

// Each knob network's setter hands back the panel figure knob x 9 + 1, and reset leaves nothing of
// what the network has heard.
TEST(BVSpring63Conv, TheKnobNetworksReturnThePanelFigureAndResetClearsTheirHistory) {
    BVSpring63ConvStage1Dwell dwell(4 * kBlock, 4.0f * kRate);
    BVSpring63ConvToneMixer tone(kBlock, kRate);
    BVSpring63ConvDryToneMixer dryTone(kBlock, kRate);
    EXPECT_FLOAT_EQ(dwell.setVolume(0.5f, true), 5.5f);
    EXPECT_FLOAT_EQ(dwell.getValue(), 0.512943447f);
    EXPECT_FLOAT_EQ(tone.setVolume(1.0f, true), 10.0f);
    EXPECT_FLOAT_EQ(tone.setTreble(0.0f, true), 1.0f);
    EXPECT_FLOAT_EQ(dryTone.setTreble(std::numeric_limits<float>::quiet_NaN(), true), 1.0f); // NaN as 0

    dwell.updateCoefficients();
    BVSpring63ConvReturnFilter ret(kBlock, kRate);
    const float heard[4] = {dwell.process(1.0f), tone.process(1.0f), dryTone.process(1.0f), ret.process(1.0f)};
    EXPECT_NE(heard[0], 0.0f);
    EXPECT_NE(heard[1], 0.0f);
    EXPECT_NE(heard[2], 0.0f);
    EXPECT_NE(heard[3], 0.0f);
    dwell.reset();
    tone.reset();
    dryTone.reset();
    ret.reset();
    EXPECT_EQ(dwell.process(0.0f), 0.0f);
    EXPECT_EQ(tone.process(0.0f), 0.0f);
    EXPECT_EQ(dryTone.process(0.0f), 0.0f);
    EXPECT_EQ(ret.process(0.0f), 0.0f);
}

// A knob set with the flag jumps the network's value and clears its history: silence in gives
// silence out at once. Without the flag the value only becomes the target, and the ringing history
// plays on.
TEST(BVSpring63Conv, AnImmediateKnobJumpsAndClearsTheHistoryAndAGlidingOneKeepsIt) {
    struct Network {
        const char* what;
        std::function<float(float, bool)> set;
        std::function<const SmoothedValue&()> smoother;
        std::function<float(float)> step;
    };
    for (const bool immediate : {false, true}) {
        BVSpring63ConvStage1Dwell dwell(4 * kBlock, 4.0f * kRate);
        BVSpring63ConvToneMixer tone(kBlock, kRate);
        BVSpring63ConvDryToneMixer dryTone(kBlock, kRate);
        const Network networks[] = {
            {"Dwell volume", [&](float k, bool f) { return dwell.setVolume(k, f); },
             [&]() -> const SmoothedValue& { return dwell.getSmoother(); },
             [&](float x) {
                 dwell.updateCoefficients();
                 return dwell.process(x);
             }},
            {"tone volume", [&](float k, bool f) { return tone.setVolume(k, f); },
             [&]() -> const SmoothedValue& { return tone.getVolumeSmoother(); },
             [&](float x) { return tone.process(x); }},
            {"tone treble", [&](float k, bool f) { return tone.setTreble(k, f); },
             [&]() -> const SmoothedValue& { return tone.getTrebleSmoother(); },
             [&](float x) { return tone.process(x); }},
            {"dry treble", [&](float k, bool f) { return dryTone.setTreble(k, f); },
             [&]() -> const SmoothedValue& { return dryTone.getTrebleSmoother(); },
             [&](float x) { return dryTone.process(x); }},
        };
        for (const Network& n : networks) {
            n.set(0.5f, true);
            n.step(1.0f);
            n.step(0.0f);
            const float before = n.smoother().getCurrent();
            n.set(0.9f, immediate);
            EXPECT_EQ(n.smoother().getCurrent(), immediate ? n.smoother().getTarget() : before) << n.what;
            EXPECT_NE(n.smoother().getTarget(), before) << n.what;
            if (immediate) {
                EXPECT_EQ(n.step(0.0f), 0.0f) << n.what;
            } else {
                EXPECT_NE(n.step(0.0f), 0.0f) << n.what;
            }
        }
    }
}

// Without an engine the tank gives nothing: both outputs carry the same signal, the dry network's
// alone, whatever the Dwell; the tone controls shape what is heard.
TEST(BVSpring63Conv, WithoutAnEngineBothSidesCarryTheDryNetworkWhateverTheDwell) {
    std::vector<float> left(400 * kBlock), right(left.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = 0.3f * std::sin(0.05f * static_cast<float>(i));
        right[i] = 0.2f * std::sin(0.013f * static_cast<float>(i));
    }
    BVSpring63Conv low(kBlock, kRate, nullptr);
    low.setDwell(0.0f, true);
    BVSpring63Conv high(kBlock, kRate, nullptr);
    high.setDwell(1.0f, true);
    const Stereo a = run(low, left, right);
    const Stereo b = run(high, left, right);
    EXPECT_EQ(a.left, a.right);
    EXPECT_EQ(a.left, b.left);
    EXPECT_GT(reverbtest::energy(a.left, left.size() / 2, left.size()), 1e-3);

    BVSpring63Conv bright(kBlock, kRate, nullptr);
    bright.setMixer(1.0f, true);
    const Stereo c = run(bright, left, right);
    EXPECT_NE(c.left, a.left);
}

// The tank is the engine's "Standalone63TubeReverb" response: an engine holding one under that name
// alone puts a wet path on top of the dry network, and one holding silence there gives the dry
// network alone, as no engine does (a name the engine did not know would pass the send through).
TEST(BVSpring63Conv, TheTankIsTheStandalone63TubeReverbResponse) {
    std::vector<float> response(64);
    for (std::size_t i = 0; i < response.size(); ++i) {
        response[i] = (i % 2 == 0 ? 1.0f : -0.5f) * std::exp(-static_cast<float>(i) / 12.0f);
    }
    std::vector<float> left(200 * kBlock), right(left.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = 0.3f * std::sin(0.05f * static_cast<float>(i));
        right[i] = left[i];
    }
    BVSpring63Conv tank(kBlock, kRate, engineWithResponse("Standalone63TubeReverb", response, kBlock));
    BVSpring63Conv silent(kBlock, kRate, engineWithResponse("Standalone63TubeReverb", {0.0f}, kBlock));
    BVSpring63Conv none(kBlock, kRate, nullptr);
    for (BVSpring63Conv* r : {&tank, &silent, &none}) {
        r->setDwell(1.0f, true);
    }
    const Stereo withTank = run(tank, left, right);
    const Stereo dryOnly = run(none, left, right);
    EXPECT_EQ(run(silent, left, right).left, dryOnly.left);
    std::vector<float> wet(left.size());
    for (std::size_t i = 0; i < wet.size(); ++i) {
        wet[i] = withTank.left[i] - dryOnly.left[i];
    }
    EXPECT_EQ(withTank.left, withTank.right);
    EXPECT_GT(reverbtest::energy(wet, wet.size() / 2, wet.size()), 1e-6);
}

using dspmeasure::bilinear;

// A network's digital coefficients against the transform of its polynomials, divided through by
// the denominator's 1/z^0 coefficient, each to 1e-12 of its size.
template <std::size_t N>
void expectDesign(const std::array<double, N>& b, const std::array<double, N>& a, const std::vector<double>& numerator,
                  const std::vector<double>& denominator, double k, const char* what) {
    const std::vector<double> bz = bilinear(numerator, k);
    const std::vector<double> az = bilinear(denominator, k);
    for (std::size_t i = 0; i < N; ++i) {
        const double wantB = bz[i] / az[0];
        const double wantA = az[i] / az[0];
        EXPECT_NEAR(b[i], wantB, 1e-12 * std::max(1.0, std::fabs(wantB))) << what << " b" << i;
        EXPECT_NEAR(a[i], wantA, 1e-12 * std::max(1.0, std::fabs(wantA))) << what << " a" << i;
    }
}

// The four networks' polynomials, the knob networks at knob values across their travel: the Dwell network at
// 4 fs (K = 8 fs), the tone mixer and the dry tone mixer at fs (K = 2 fs); knob squares are formed
// in single precision.
TEST(BVSpring63Conv, TheKnobNetworksDesignTheirPolynomials) {
    for (const float knob : {0.0f, 0.3f, 0.5f, 1.0f}) {
        // The Dwell value reaches the design through its block-rate smoother, whose step lands a float
        // step off a value inside a taper segment: three knobs at taper points, where it lands on the
        // value, settle its three coefficients of x.
        if (knob != 0.3f) {
            BVSpring63ConvStage1Dwell dwell(4 * kBlock, 4.0f * kRate);
            dwell.setVolume(knob, true);
            dwell.updateCoefficients();
            const double x = dwell.getValue();
            const double x2 = static_cast<double>(dwell.getValue() * dwell.getValue());
            expectDesign(dwell.numerator(), dwell.denominator(), {0.0, 417203.058076 * x, 0.79211823485984 * x},
                         {200001466.0 + 208600.0 * x, 417582.78877344 + 2104.32342400001 * x - 435.1396 * x2,
                          0.79211823485984 + 3.481917456864 * x - 3.481917456864 * x2},
                         8.0 * kRate, "Dwell");
        }

        BVSpring63ConvDryToneMixer dry(kBlock, kRate);
        dry.setTreble(knob, true);
        dry.process(0.0f);
        const double t = dry.getTreble();
        const double t2 = static_cast<double>(dry.getTreble() * dry.getTreble());
        expectDesign(dry.numerator(), dry.denominator(), {0.0, 10879.0, 0.63017967375 * (1.0 - t), 0.0},
                     {99515.0, 11043.0858242688 + 2594.06484423125 * t,
                      0.643590848204606 + 1.70664971237299 * t - 0.150598366333594 * t2,
                      2.3253629961375e-7 + 9.01264835005425e-5 * t - 9.03590198001563e-5 * t2},
                     2.0 * kRate, "dry tone mixer");

        for (const float other : {0.2f, 0.9f}) {
            BVSpring63ConvToneMixer tone(kBlock, kRate);
            tone.setVolume(knob, true);
            tone.setTreble(other, true);
            tone.process(0.0f);
            const double v = tone.getVolume();
            const double w = tone.getTreble();
            const double v2 = static_cast<double>(tone.getVolume() * tone.getVolume());
            const double w2 = static_cast<double>(tone.getTreble() * tone.getTreble());
            const double a4 = 1.1698029915e-15 + 2.43319022232e-16 * v - 2.43319022232e-16 * v2 +
                              4.585975407585e-13 * w + 9.56316075e-14 * w * v - 9.56316075e-14 * w * v2 -
                              4.5976734375e-13 * w2;
            const double a3 = 3.2767575814505e-9 + 6.7467252307572e-10 * v - 6.7516507170372e-10 * v2 +
                              9.6121018373475e-9 * w - 3.42002374999995e-11 * w * v - 1.593860125e-10 * w * v2 -
                              1.69698203125e-9 * w2;
            const double a2 = 6.281612062333e-5 - 1.36063001437998e-6 * v - 6.1009e-9 * v2 + 3.038566267125e-5 * w -
                              3.22643750000001e-7 * w * v - 1.551171875e-6 * w2;
            const double a1 = 0.1114821958 - 1.23500000000001e-5 * v + 0.026065625 * w;
            expectDesign(tone.numerator(), tone.denominator(),
                         {0.0, 2.5e-4, 1.66177e-8 + 1.235e-7 * v + 6.53125e-6 * w,
                          8.2091438e-12 * v + 3.2264375e-9 * w * v, 0.0},
                         {1.0, a1, a2, a3, a4}, 2.0 * kRate, "tone mixer");
        }
    }
    // The fixed return network as the second-order section it is written as, its common factor s
    // kept: (-8.24448e-11 s^2 - 1.88936e-7 s) / (8.6e-11 s^2 + 1.1e-7 s) at fs, six coefficients.
    const BVSpring63ConvReturnFilter ret(kBlock, kRate);
    ASSERT_EQ(ret.numerator().size(), 3u);
    expectDesign(ret.numerator(), ret.denominator(), {0.0, -1.88936e-7, -8.24448e-11}, {0.0, 1.1e-7, 8.6e-11},
                 2.0 * kRate, "return");
}

// A knob set without the flag glides, and each network designs from its smoother's value after that
// step: the Dwell network once a block, before it filters the block, the two tone networks before
// every sample. Designing from the value before the step would lag the glide by a block or a sample.
TEST(BVSpring63Conv, AGlidingKnobIsDesignedAtEachStepOfItsSmoother) {
    const auto square = [](float x) { return static_cast<double>(x * x); }; // in single precision
    BVSpring63ConvStage1Dwell dwell(4 * kBlock, 4.0f * kRate);
    dwell.setVolume(0.1f, true);
    dwell.setVolume(0.9f, false);
    SmoothedValue dwellValue = dwell.getSmoother();
    BVSpring63ConvToneMixer tone(kBlock, kRate);
    tone.setVolume(0.1f, true);
    tone.setTreble(0.8f, true);
    tone.setVolume(0.9f, false);
    tone.setTreble(0.2f, false);
    SmoothedValue volume = tone.getVolumeSmoother();
    SmoothedValue treble = tone.getTrebleSmoother();
    BVSpring63ConvDryToneMixer dry(kBlock, kRate);
    dry.setTreble(0.8f, true);
    dry.setTreble(0.2f, false);
    SmoothedValue dryTreble = dry.getTrebleSmoother();
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        const float xf = dwellValue.process();
        dwell.updateCoefficients();
        const double x = xf;
        expectDesign(dwell.numerator(), dwell.denominator(), {0.0, 417203.058076 * x, 0.79211823485984 * x},
                     {200001466.0 + 208600.0 * x, 417582.78877344 + 2104.32342400001 * x - 435.1396 * square(xf),
                      0.79211823485984 + 3.481917456864 * x - 3.481917456864 * square(xf)},
                     8.0 * kRate, "Dwell");

        const float vf = volume.process();
        const float wf = treble.process();
        tone.process(0.0f);
        const double v = vf;
        const double w = wf;
        const double v2 = square(vf);
        const double w2 = square(wf);
        expectDesign(tone.numerator(), tone.denominator(),
                     {0.0, 2.5e-4, 1.66177e-8 + 1.235e-7 * v + 6.53125e-6 * w, 8.2091438e-12 * v + 3.2264375e-9 * w * v,
                      0.0},
                     {1.0, 0.1114821958 - 1.23500000000001e-5 * v + 0.026065625 * w,
                      6.281612062333e-5 - 1.36063001437998e-6 * v - 6.1009e-9 * v2 + 3.038566267125e-5 * w -
                          3.22643750000001e-7 * w * v - 1.551171875e-6 * w2,
                      3.2767575814505e-9 + 6.7467252307572e-10 * v - 6.7516507170372e-10 * v2 +
                          9.6121018373475e-9 * w - 3.42002374999995e-11 * w * v - 1.593860125e-10 * w * v2 -
                          1.69698203125e-9 * w2,
                      1.1698029915e-15 + 2.43319022232e-16 * v - 2.43319022232e-16 * v2 + 4.585975407585e-13 * w +
                          9.56316075e-14 * w * v - 9.56316075e-14 * w * v2 - 4.5976734375e-13 * w2},
                     2.0 * kRate, "tone mixer");

        const float tf = dryTreble.process();
        dry.process(0.0f);
        const double t = tf;
        expectDesign(dry.numerator(), dry.denominator(), {0.0, 10879.0, 0.63017967375 * (1.0 - t), 0.0},
                     {99515.0, 11043.0858242688 + 2594.06484423125 * t,
                      0.643590848204606 + 1.70664971237299 * t - 0.150598366333594 * square(tf),
                      2.3253629961375e-7 + 9.01264835005425e-5 * t - 9.03590198001563e-5 * square(tf)},
                     2.0 * kRate, "dry tone mixer");
    }
    // The glide is on its way: the values designed last are neither the start nor the target.
    EXPECT_NE(dwellValue.getCurrent(), dwellValue.getTarget());
    EXPECT_NE(volume.getCurrent(), volume.getTarget());
    EXPECT_NE(dryTreble.getCurrent(), dryTreble.getTarget());
}

// The fixed filters as built, each giving the bits of one built from its listed values: the
// driver's 271 Hz high-pass at 4 fs, the tank's 250 Hz low cut, its bells (-6 dB at 500 Hz, Q 0.5;
// +12 dB at 7800 Hz, Q 2) and the output shelf (+15 dB at 18 kHz, Q 0.4). The tube curves' ranges;
// their end rows and their outputs at 0 are held with the other drives' curves, in
// StatedDriveCurves.BVSpring63Conv.
TEST(BVSpring63Conv, TheFixedFiltersAndTheCurvesRangesAsBuilt) {
    const BVSpring63Conv reverb(kBlock, kRate, nullptr);
    OnePoleHpf driver = reverb.getDriverHighPass(), driverReference(271.0f, 4.0f * kRate, 4 * kBlock);
    OnePoleHpf lowCut = reverb.getTankLowCut(), lowCutReference(250.0f, kRate, kBlock);
    SVBell bell1 = reverb.getTankBell(1), bell1Reference(-6.0f, 500.0f, 0.5f, kRate);
    SVBell bell2 = reverb.getTankBell(2), bell2Reference(12.0f, 7800.0f, 2.0f, kRate);
    SVHighShelf shelf = reverb.getOutputShelf(), shelfReference(15.0f, 18000.0f, 0.4f, kRate);
    for (int n = 0; n < 500; ++n) {
        const float x = std::sin(0.37f * static_cast<float>(n)) + (n % 11 == 0 ? 0.5f : 0.0f);
        ASSERT_EQ(driver.process(x), driverReference.process(x)) << n;
        ASSERT_EQ(lowCut.process(x), lowCutReference.process(x)) << n;
        ASSERT_EQ(bell1.processSample(x), bell1Reference.processSample(x)) << n;
        ASSERT_EQ(bell2.processSample(x), bell2Reference.processSample(x)) << n;
        ASSERT_EQ(shelf.processSample(x), shelfReference.processSample(x)) << n;
    }
    const auto& c2 = tables::kBVSpring63ConvDriverCurve2;
    const auto& c3 = tables::kBVSpring63ConvDriverCurve3;
    const auto& r = tables::kBVSpring63ConvRecoveryCurve;
    EXPECT_EQ(tables::kBVSpring63ConvDriverCurve1.lo, -7.115492820739746f);
    EXPECT_EQ(tables::kBVSpring63ConvDriverCurve1.hi, 12.51002025604248f);
    EXPECT_EQ(c2.lo, -9.270291328430176f);
    EXPECT_EQ(c2.hi, 12.725873947143555f);
    EXPECT_EQ(c3.lo, -26.61590003967285f);
    EXPECT_EQ(c3.hi, 26.61590003967285f);
    EXPECT_EQ(r.lo, -40.0f);
    EXPECT_EQ(r.hi, 40.0f);
    // The recovery stage inverts through 0.
    CubicSpline<256, float> recovery(r.rows, r.scale, r.lo, r.hi);
    EXPECT_GT(recovery.calc(-1.0f), recovery.calc(1.0f));
    // Far below its range the first driver curve takes its row below the range, a flat 8.86846924,
    // one sample at a time and over a block as the stage runs it.
    const auto& c1 = tables::kBVSpring63ConvDriverCurve1;
    CubicSpline<128, float> driver1(c1.rows, c1.scale, c1.lo, c1.hi);
    std::vector<float> farBelow(4 * kBlock);
    for (std::size_t n = 0; n < farBelow.size(); ++n) {
        farBelow[n] = -20.0f - 1000.0f * static_cast<float>(n);
    }
    std::vector<float> shaped(farBelow.size());
    driver1.processBlock(farBelow.data(), shaped.data(), static_cast<int>(farBelow.size()));
    for (std::size_t n = 0; n < farBelow.size(); ++n) {
        ASSERT_EQ(driver1.calc(farBelow[n]), 8.86846924f) << farBelow[n];
        ASSERT_EQ(shaped[n], 8.86846924f) << farBelow[n];
    }
    // The send's -2.2 dB trim and the tank's inverted -61.7 dB return, as floats.
    EXPECT_NEAR(BVSpring63Conv::kSendTrim, 0.776247144, 5e-10);
    EXPECT_NEAR(BVSpring63Conv::kTankReturn, -0.000824099989, 5e-13);
    EXPECT_EQ(BVSpring63Conv::kTankReturn, -8.241e-4f);
}

// A block from its steps, bit for bit: the mono sum; at 4 fs the driver (repeat, up filter, first
// curve, the Dwell network, second curve, 271 Hz high-pass, third curve, down filter, every fourth
// sample); x 10^-0.11; the tank; its 250 Hz low cut and two bells; x -8.241e-4; the return network;
// at 4 fs the recovery curve; the wet and the dry tone networks; their sum through the output shelf,
// the same on both sides.
TEST(BVSpring63Conv, TheBlockIsItsStepsInTheirOrder) {
    std::vector<float> response(300);
    for (std::size_t i = 0; i < response.size(); ++i) {
        response[i] = (i % 3 == 0 ? 0.8f : -0.3f) * std::exp(-static_cast<float>(i) / 40.0f);
    }
    BVSpring63Conv reverb(kBlock, kRate, engineWithResponse("Standalone63TubeReverb", response, kBlock));
    reverb.setDwell(0.8f, true);
    reverb.setMixer(0.3f, true);
    reverb.setTone(0.7f, true);

    const std::shared_ptr<BVReverbConvolver> tank = engineWithResponse("Standalone63TubeReverb", response, kBlock);
    ASSERT_TRUE(tank->setImpulseResponse("Standalone63TubeReverb"));
    constexpr int n = kBlock;
    constexpr int n4 = 4 * kBlock;
    UpDownSampler driver(n, 4, 10), recovery(n, 4, 10);
    CubicSpline<128, float> curve1(tables::kBVSpring63ConvDriverCurve1.rows, tables::kBVSpring63ConvDriverCurve1.scale,
                                         tables::kBVSpring63ConvDriverCurve1.lo, tables::kBVSpring63ConvDriverCurve1.hi);
    CubicSpline<128, float> curve2(tables::kBVSpring63ConvDriverCurve2.rows, tables::kBVSpring63ConvDriverCurve2.scale,
                                         tables::kBVSpring63ConvDriverCurve2.lo, tables::kBVSpring63ConvDriverCurve2.hi);
    CubicSpline<128, float> curve3(tables::kBVSpring63ConvDriverCurve3.rows, tables::kBVSpring63ConvDriverCurve3.scale,
                                         tables::kBVSpring63ConvDriverCurve3.lo, tables::kBVSpring63ConvDriverCurve3.hi);
    CubicSpline<256, float> recoveryCurve(tables::kBVSpring63ConvRecoveryCurve.rows,
                                                tables::kBVSpring63ConvRecoveryCurve.scale,
                                                tables::kBVSpring63ConvRecoveryCurve.lo,
                                                tables::kBVSpring63ConvRecoveryCurve.hi);
    BVSpring63ConvStage1Dwell dwell(n4, 4.0f * kRate);
    dwell.setVolume(0.8f, true);
    OnePoleHpf driverHighPass(271.0f, 4.0f * kRate, n4), lowCut(250.0f, kRate, n);
    SVBell bell1(-6.0f, 500.0f, 0.5f, kRate), bell2(12.0f, 7800.0f, 2.0f, kRate);
    BVSpring63ConvReturnFilter returnFilter(n, kRate);
    BVSpring63ConvToneMixer toneMixer(n, kRate);
    toneMixer.setTreble(0.3f, true);
    toneMixer.setVolume(0.7f, true);
    BVSpring63ConvDryToneMixer dryToneMixer(n, kRate);
    dryToneMixer.setTreble(0.3f, true);
    SVHighShelf shelf(15.0f, 18000.0f, 0.4f, kRate);
    std::vector<float> dry(n), wet(n), work(n4), tankOut(n);
    const auto fromSteps = [&](const float* l, const float* r, float* ol, float* orr) {
        for (int i = 0; i < n; ++i) {
            dry[i] = (l[i] + r[i]) * 0.5f;
        }
        driver.getUpsampler().upsample(dry.data(), work.data(), n, 4);
        driver.getUpFilter()->process(work.data(), work.data() + n4, work.data());
        for (float& x : work) {
            x = curve1.calc(x);
        }
        dwell.updateCoefficients();
        for (float& x : work) {
            x = dwell.process(x);
        }
        for (float& x : work) {
            x = curve2.calc(x);
        }
        driverHighPass.processBlock(work.data(), work.data());
        for (float& x : work) {
            x = curve3.calc(x);
        }
        driver.getDownFilter()->process(work.data(), work.data() + n4, work.data());
        driver.getDownsampler().downsample(work.data(), wet.data(), n, 4);
        for (float& x : wet) {
            x *= 0.776247144f;
        }
        tank->process(wet.data(), tankOut.data(), n);
        lowCut.processBlock(tankOut.data(), tankOut.data());
        bell1.processInPlace(tankOut.data(), n);
        bell2.processInPlace(tankOut.data(), n);
        for (int i = 0; i < n; ++i) {
            wet[i] = tankOut[i] * -0.000824099989f;
        }
        for (float& x : wet) {
            x = returnFilter.process(x);
        }
        recovery.getUpsampler().upsample(wet.data(), work.data(), n, 4);
        recovery.getUpFilter()->process(work.data(), work.data() + n4, work.data());
        for (float& x : work) {
            x = recoveryCurve.calc(x);
        }
        recovery.getDownFilter()->process(work.data(), work.data() + n4, work.data());
        recovery.getDownsampler().downsample(work.data(), wet.data(), n, 4);
        for (float& x : wet) {
            x = toneMixer.process(x);
        }
        for (float& x : dry) {
            x = dryToneMixer.process(x);
        }
        for (int i = 0; i < n; ++i) {
            float y = wet[i] + dry[i];
            shelf.processInPlace(&y, 1);
            ol[i] = y;
            orr[i] = y;
        }
    };
    // Halfway the three knobs turn without the flag, on the reverb and on the steps alike. The
    // steps' networks then glide as the reverb's must: the Dwell value once a block through its
    // 49.73592 Hz one-pole at the block rate (3.2 ms), the wet volume and treble every sample with
    // 30 ms, the dry treble every sample with 20 ms.
    struct Glide {
        const char* what;
        const SmoothedValue& value;
        double keepPerBlock;
        float from, to;
    };
    Glide glides[] = {
        {"Dwell", dwell.getSmoother(), std::exp(-2.0 * M_PI * 49.73592 / (static_cast<double>(kRate) / n)), 0, 0},
        {"wet volume", toneMixer.getVolumeSmoother(), std::exp(-n / (0.03 * kRate)), 0, 0},
        {"wet treble", toneMixer.getTrebleSmoother(), std::exp(-n / (0.03 * kRate)), 0, 0},
        {"dry treble", dryToneMixer.getTrebleSmoother(), std::exp(-n / (0.02 * kRate)), 0, 0},
    };
    constexpr int kBlocks = 60, kTurn = 30;
    std::vector<float> left(kBlocks * kBlock), right(left.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = 0.4f * std::sin(0.031f * static_cast<float>(i)) + (i % 97 == 0 ? 0.5f : 0.0f);
        right[i] = 0.3f * std::sin(0.017f * static_cast<float>(i));
    }
    std::vector<float> gotL(n), gotR(n), wantL(n), wantR(n), heard;
    for (int b = 0; b < kBlocks; ++b) {
        if (b == kTurn) {
            reverb.setDwell(0.2f, false);
            reverb.setMixer(0.9f, false);
            reverb.setTone(0.1f, false);
            for (Glide& g : glides) {
                g.from = g.value.getCurrent();
            }
            dwell.setVolume(0.2f, false);
            toneMixer.setTreble(0.9f, false);
            dryToneMixer.setTreble(0.9f, false);
            toneMixer.setVolume(0.1f, false);
            for (Glide& g : glides) {
                g.to = g.value.getTarget();
                ASSERT_GT(std::fabs(g.to - g.from), 0.1f) << g.what;
            }
        }
        const std::size_t at = static_cast<std::size_t>(b) * n;
        reverb.process(&left[at], &right[at], gotL.data(), gotR.data());
        fromSteps(&left[at], &right[at], wantL.data(), wantR.data());
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(gotL[i], wantL[i]) << "sample " << at + i;
            ASSERT_EQ(gotR[i], wantR[i]) << "sample " << at + i;
        }
        heard.insert(heard.end(), gotL.begin(), gotL.end());
        if (b >= kTurn) {
            for (const Glide& g : glides) {
                const double remaining = std::pow(g.keepPerBlock, b - kTurn + 1);
                const double want = g.to + (static_cast<double>(g.from) - g.to) * remaining;
                // The glide's closed form in double, against the float smoother that steps it.
                EXPECT_NEAR(g.value.getCurrent(), want, 1e-4 * std::fabs(g.from - g.to)) << g.what << ", block " << b;
            }
        }
    }
    EXPECT_GT(reverbtest::energy(heard, heard.size() / 2, heard.size()), 1e-4);
}

TEST(BVSpring63Conv, EverySettingStaysBoundedAndProcessAllocatesNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.0f, 1.0f, -1.0f, 2.0f, 0.5f, nan};
    BVSpring63Conv reverb(kBlock, kRate, nullptr);
    unsigned seed = 13;
    reverbtest::NoiseRun run;
    for (float v : values) {
        reverb.setDwell(v, false);
        reverb.setMixer(v, true);
        reverb.setTone(v, false);
        reverbtest::runNoiseBlocks(2 * 44100 / kBlock / 6, kBlock, seed, run,
                                   [&](const float* in, float* l, float* r) { reverb.process(in, in, l, r); });
    }
    EXPECT_TRUE(run.finite);
    EXPECT_LT(run.peak, 16.0f);
    EXPECT_EQ(run.allocations, 0u);
}

} // namespace
