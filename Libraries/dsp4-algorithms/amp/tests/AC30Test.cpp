#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AmpTestHarness.h"
#include "TestSignals.h"

#include "amp/AC30/AC30Brilliant.h"
#include "amp/AC30/AC30Normal.h"
#include "amp/AC30/AC30PowerAmp.h"
#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/StageHelpers.h"
#include "dsp4-math/OnePoleLpf.h"
#include "tables/AC30Tables.h"
#include "tables/EndpointList.h"
#include "tables/fitted/AC30PreampCurves.h"
#include "tables/fitted/AC30StagesCurves.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

void initialise(AC30Brilliant& amp) {
    amp.setVolume(0.5f, true);
    amp.setTreble(0.5f, true);
    amp.setBass(0.5f, true);
    amp.setCut(0.5f, true);
}

void initialise(AC30Normal& amp) {
    amp.setVolume(0.5f, true);
    amp.setCut(0.5f, true);
}

template <typename Amp> class AC30Channels : public testing::Test {};
using Channels = testing::Types<AC30Brilliant, AC30Normal>;
TYPED_TEST_SUITE(AC30Channels, Channels);

TYPED_TEST(AC30Channels, PlaysAndSettlesToSilence) {
    TypeParam amp(kBlock, kRate);
    initialise(amp);
    amptest::expectPlaysAndSettlesToSilence(amp, kBlock, amptest::Mono{}, 1e-4, 1e-5);
}

TYPED_TEST(AC30Channels, KnobsBeyondTheirRangesBehaveAsTheirLimits) {
    const std::vector<float> in = noise(kBlock * 40, 3u);
    const auto run = [&](auto adjust) {
        TypeParam a(kBlock, kRate);
        initialise(a);
        adjust(a);
        return amptest::playMono(a, in, kBlock);
    };
    EXPECT_EQ(run([](TypeParam& a) { a.setVolume(1.7f, true); }), run([](TypeParam& a) { a.setVolume(1.0f, true); }));
    EXPECT_EQ(run([](TypeParam& a) { a.setVolume(-0.5f, true); }), run([](TypeParam& a) { a.setVolume(0.0f, true); }));
    EXPECT_EQ(run([](TypeParam& a) { a.setCut(-1.0f, true); }), run([](TypeParam& a) { a.setCut(0.0f, true); }));
    EXPECT_EQ(run([](TypeParam& a) { a.setCut(1.6f, true); }), run([](TypeParam& a) { a.setCut(1.0f, true); }));
    EXPECT_NE(run([](TypeParam& a) { a.setCut(0.0f, true); }), run([](TypeParam& a) { a.setCut(1.0f, true); }));
}

// A NaN knob passes the setters' clamps and the knob taper's lookup takes it as position 0: the
// control goes to the bottom of its taper, next to where knob 0 puts it (which the clamps of the
// normal volume and the cut hold just above 0), rather than keeping its last setting.
TYPED_TEST(AC30Channels, ANanKnobGoesToTheBottomOfItsTaper) {
    const std::vector<float> in = noise(kBlock * 40, 7u);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto run = [&](auto adjust) {
        TypeParam a(kBlock, kRate);
        initialise(a);
        adjust(a);
        return amptest::playMono(a, in, kBlock);
    };
    const auto largestDifference = [](const std::vector<float>& x, const std::vector<float>& y) {
        float largest = 0.0f;
        for (std::size_t i = 0; i < x.size(); ++i) {
            largest = std::max(largest, std::fabs(x[i] - y[i]));
        }
        return largest;
    };
    using Set = void (TypeParam::*)(float, bool);
    struct Control {
        const char* name;
        Set set;
    };
    std::vector<Control> controls{{"volume", &TypeParam::setVolume}, {"cut", &TypeParam::setCut}};
    if constexpr (std::is_same_v<TypeParam, AC30Brilliant>) {
        controls.push_back({"treble", &TypeParam::setTreble});
        controls.push_back({"bass", &TypeParam::setBass});
    }
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        const auto top = run([&](TypeParam& a) { (a.*c.set)(1.0f, true); });
        const auto bottom = run([&](TypeParam& a) { (a.*c.set)(0.0f, true); });
        const auto topThenNan = run([&](TypeParam& a) {
            (a.*c.set)(1.0f, true);
            (a.*c.set)(nan, true);
        });
        const float span = largestDifference(top, bottom);
        ASSERT_GT(span, 1e-4f);
        EXPECT_LT(largestDifference(topThenNan, bottom), 0.01f * span);
    }
}

// The Brilliant preamp's fixed gains are their decibel figures as the nearest floats (-2.1 dB is
// 0.78523564, not the 0.7852356 one float step below it), and the output pad is voiced as 0.46773615.
TEST(AC30Brilliant, FixedPreampGainsAreTheirFullValues) {
    struct Case {
        const char* name;
        float gain;
        float expected;
    };
    const Case cases[] = {
        {"input pad, -2 dB", AC30Brilliant::kInputPad, static_cast<float>(std::pow(10.0, -2.0 / 20.0))},
        {"after stage 1, +4 dB", AC30Brilliant::kAfterStage1, static_cast<float>(std::pow(10.0, 4.0 / 20.0))},
        {"after stage 2, -2.1 dB", AC30Brilliant::kAfterStage2, static_cast<float>(std::pow(10.0, -2.1 / 20.0))},
        {"preamp out", AC30Brilliant::kPreampOut, 0.46773615f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.gain, c.expected) << c.name;
    }
    // The input high shelf whose corner the volume position sets: -6 dB at Q 1.6.
    EXPECT_EQ(AC30BrilliantPreamp::kInputShelfGainDb, -6.0f);
    EXPECT_EQ(AC30BrilliantPreamp::kInputShelfQ, 1.6f);
}

// The normal preamp's and the shared power amp's fixed gains, each to its last digit and as the
// nearest float of its decibel figure (the volume scale has no decibel figure of its own).
TEST(AC30Channels, NormalPreampAndPowerAmpGainsAreTheirFullValues) {
    struct Case {
        const char* name;
        float gain;
        float digits;
        double decibels; // NaN: no decibel figure
    };
    const double none = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"normal input gain", AC30NormalPreamp::kInputGain, 1.2589254f, 2.0},
        {"normal volume scale", AC30NormalPreamp::kVolumeScale, 0.431519076f, none},
        {"power inverter A drive", AC30PowerAmp::kInverterADrive, 1.1091748f, 0.9},
        {"power inverter B drive", AC30PowerAmp::kInverterBDrive, 1.3182567f, 2.4},
        {"power cut A drive", AC30PowerAmp::kCutADrive, 1.2022644f, 1.6},
        {"power cut B drive", AC30PowerAmp::kCutBDrive, 1.2302687f, 1.8},
        {"power tube drive", AC30PowerAmp::kTubeDrive, 1.0471286f, 0.4},
        {"power output gain", AC30PowerAmp::kOutputGain, 0.8912509f, -1.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.gain, c.digits) << c.name;
        if (!std::isnan(c.decibels)) {
            EXPECT_EQ(c.gain, static_cast<float>(std::pow(10.0, c.decibels / 20.0))) << c.name;
        }
    }
}

// The power amp's two fixed corners: the 20 Hz lag behind each cut network (at four times the
// rate) and the 10 Hz high-pass on its output.
TEST(AC30PowerAmp, CouplingAndOutputHighPassCorners) {
    EXPECT_EQ(AC30PowerAmp::kOversampling, 4);
    EXPECT_EQ(AC30PowerAmp::kCouplingHz, 20.0f);
    EXPECT_EQ(AC30PowerAmp::kOutputHighPassHz, 10.0f);
}

// The power amp, sample by sample from its parts: four times oversampled, each oversampled x
// through branch A (curve A at x 1.1091748, cut network A at a 1.2022644, a 20 Hz lag at the
// oversampled rate taken off, tube A at 1.0471286) and branch B (1.3182567, 1.2302687, the same lag
// and tube gain), lags A then B; decimated, a 10 Hz high-pass, and -1 dB (0.8912509) on the way out.
TEST(AC30PowerAmp, EachSampleRunsItsBranchesWithTheirGains) {
    const float fs4 = 4.0f * kRate;
    CurveStageSettings plain;
    plain.gain = std::pow(10.0f, 0.05f);
    CurveStageSettings tube = plain;
    tube.attackCoef = 1.0f - std::exp(-1.0f / (0.00662f * fs4));
    tube.releaseCoef = 1.0f - std::exp(-1.0f / (0.02647f * fs4));
    tube.threshold = 9.66f;
    tube.recoveryLevel = 9.66f;
    const auto& i1 = tables::kAC30PhaseInverter1Curve;
    const auto& i2 = tables::kAC30PhaseInverter2Curve;
    const auto& t1 = tables::kAC30PowerTube1Curve;
    const auto& t2 = tables::kAC30PowerTube2Curve;
    CurveStage<CubicSpline<256, float>> curveA(plain, CubicSpline<256, float>(i1.rows, i1.scale, i1.lo, i1.hi), 4, kBlock);
    CurveStage<CubicSpline<256, float>> curveB(plain, CubicSpline<256, float>(i2.rows, i2.scale, i2.lo, i2.hi), 4, kBlock);
    CurveStage<CubicSpline<128, float>> tubeA(tube, CubicSpline<128, float>(t1.rows, t1.scale, t1.lo, t1.hi), 4, kBlock);
    CurveStage<CubicSpline<128, float>> tubeB(tube, CubicSpline<128, float>(t2.rows, t2.scale, t2.lo, t2.hi), 4, kBlock);
    AC30CutNetwork cutA(fs4);
    AC30CutNetwork cutB(fs4);
    cutA.setCut(0.3f, true);
    cutB.setCut(0.3f, true);
    OnePoleLag lagA(20.0f, fs4, 0.0f);
    OnePoleLag lagB(20.0f, fs4, 0.0f);
    OnePoleHpf highPass(10.0f, kRate, kBlock);
    UpDownSampler sampler(kBlock, 4, 10);
    std::vector<float> up(4 * kBlock), down(kBlock);

    AC30PowerAmp power(kBlock, kRate);
    power.setCut(0.3f, true);
    const std::vector<float> in = noise(kBlock * 16, 11u);
    for (std::size_t at = 0; at < in.size(); at += kBlock) {
        std::vector<float> block(in.begin() + static_cast<std::ptrdiff_t>(at),
                                 in.begin() + static_cast<std::ptrdiff_t>(at + kBlock));
        for (float& v : block) {
            v *= 8.0f; // into the curves' bends
        }
        std::vector<float> expected = block;
        sampler.getUpsampler().upsample(expected.data(), up.data(), kBlock, 4);
        const int samples = 4 * kBlock;
        sampler.getUpFilter()->process(up.data(), up.data() + samples, up.data());
        for (int i = 0; i < samples; ++i) {
            const float a = curveA.evaluate(up[i] * 1.1091748f);
            const float b = curveB.evaluate(up[i] * 1.3182567f);
            const float c = ampblocks::highPassSample(lagA, cutA.processSample(a * 1.2022644f));
            const float d = ampblocks::highPassSample(lagB, cutB.processSample(b * 1.2302687f));
            up[i] = tubeA.evaluateBiasShift(c * 1.0471286f) + tubeB.evaluateBiasShift(d * 1.0471286f);
        }
        sampler.getDownFilter()->process(up.data(), up.data() + samples, up.data());
        sampler.getDownsampler().downsample(up.data(), down.data(), kBlock, 4);
        highPass.processBlock(down.data(), down.data());
        for (int i = 0; i < kBlock; ++i) {
            expected[static_cast<std::size_t>(i)] = down[static_cast<std::size_t>(i)] * 0.8912509f;
        }
        power.process(block.data());
        ASSERT_EQ(block, expected) << "block " << at / kBlock;
    }
}

// The brilliant preamp, block by block from its steps: the input shelf at the shelf corner's next
// value and the inter-stage low-pass at its cutoff's next value; the shelf, -2 dB (0.7943282),
// four times up with its anti-imaging filter, a curve stage, +4 dB (1.5848932), the volume network,
// the low-pass, the second curve stage, -2.1 dB (0.78523564), the tone network, the anti-aliasing
// filter and down, the output shelf and the pad 0.46773615. The knobs glide from their start.
TEST(AC30Brilliant, ThePreampRunsItsStepsInOrder) {
    constexpr int kUp = 4 * kBlock;
    const float blockRate = kRate / kBlock;
    const auto taperOf = [](const std::vector<float>& points) {
        TaperPiecewiseLinear t;
        t.init(tables::endpoints(points));
        return t;
    };
    const TaperPiecewiseLinear shelfTaper = taperOf(tables::kAC30BrilliantShelfFreq);
    const TaperPiecewiseLinear lpfTaper = taperOf(tables::kAC30BrilliantLpfFreq);
    const TaperPiecewiseLinear volumeTaper = taperOf(tables::kAC30BrilliantVolumeTaper);
    const TaperPiecewiseLinear trebleTaper = taperOf(tables::kAC30BrilliantTrebleTaper);
    const TaperPiecewiseLinear bassTaper = taperOf(tables::kAC30BrilliantBassTaper);
    const auto& c1 = tables::kAC30PreampStage1Curve;
    const auto& c2 = tables::kAC30PreampStage2Curve;
    CurveStage<CubicSpline<256, float>> first(CurveStageSettings(), CubicSpline<256, float>(c1.rows, c1.scale, c1.lo, c1.hi),
                                              4, kBlock);
    CurveStage<CubicSpline<256, float>> second(CurveStageSettings(),
                                               CubicSpline<256, float>(c2.rows, c2.scale, c2.lo, c2.hi), 4, kBlock);
    AC30VolumeNetwork volume(kUp, 4.0f * kRate, blockRate);
    AC30ToneNetwork tone(kUp, 4.0f * kRate);
    BqHighShelf inputShelf(-6.0f, 16000.0f, 1.6f, kRate);
    OnePoleLpf lowPass(20000.0f, 4.0f * kRate);
    BqHighShelf outputShelf(-3.0f, 11500.0f, 1.5f, kRate);
    SmoothedValue shelfHz(16000.0f, SmoothedValue::kDefaultCutoffHz, blockRate);
    SmoothedValue lowPassHz(20000.0f, SmoothedValue::kDefaultCutoffHz, blockRate);
    UpDownSampler sampler(kBlock, 4, 10);
    const auto knobs = [&](float v, float t, float b, bool immediate) {
        const float vt = volumeTaper.calc(v);
        volume.setControl(vt, immediate);
        shelfHz.setTarget(shelfTaper.calc(vt), immediate);
        const float tt = trebleTaper.calc(t);
        tone.setTreble(tt, immediate);
        lowPassHz.setTarget(lpfTaper.calc(tt), immediate);
        tone.setBass(bassTaper.calc(b), immediate);
    };
    knobs(0.5f, 0.5f, 0.5f, true);
    knobs(0.7f, 0.3f, 0.8f, false);
    AC30BrilliantPreamp preamp(kBlock, kRate);
    preamp.setVolume(0.7f, false);
    preamp.setTreble(0.3f, false);
    preamp.setBass(0.8f, false);

    std::vector<float> w(kBlock), up(kUp), expected(kBlock), out(kBlock);
    const auto scale = [](float* x, int n, float g) {
        for (int i = 0; i < n; ++i) {
            x[i] *= g;
        }
    };
    const std::vector<float> in = noise(kBlock * 16, 9u);
    for (std::size_t at = 0; at < in.size(); at += kBlock) {
        const float* x = in.data() + at;
        inputShelf.setFreq(shelfHz.process());
        lowPass.setFreqFast(lowPassHz.process());
        inputShelf.process(x, x + kBlock, w.data());
        scale(w.data(), kBlock, 0.7943282f);
        sampler.getUpsampler().upsample(w.data(), up.data(), kBlock, 4);
        float* u = up.data();
        sampler.getUpFilter()->process(u, u + kUp, u);
        first.process(u, u + kUp, u);
        scale(u, kUp, 1.5848932f);
        volume.process(u);
        lowPass.processBlock(u, u + kUp, u);
        second.process(u, u + kUp, u);
        scale(u, kUp, 0.78523564f);
        tone.process(u);
        sampler.getDownFilter()->process(u, u + kUp, u);
        sampler.getDownsampler().downsample(u, w.data(), kBlock, 4);
        outputShelf.process(w.data(), w.data() + kBlock, w.data());
        for (int i = 0; i < kBlock; ++i) {
            expected[static_cast<std::size_t>(i)] = w[static_cast<std::size_t>(i)] * 0.46773615f;
        }
        preamp.process(x, out.data());
        ASSERT_EQ(out, expected) << "block " << at / kBlock;
    }
}

// The normal preamp, block by block from its steps: the one-pole low-pass, +2 dB (1.2589254), the
// curve stage at four times the rate (over the sampler built for five), the lag's high-pass, the
// double-precision shelf, and the volume's smoothed taper value times 0.431519076.
TEST(AC30Normal, ThePreampRunsItsStepsInOrder) {
    const auto& curve = tables::kAC30PreampStage1Curve;
    CurveStage<CubicSpline<256, float>> stage(CurveStageSettings(),
                                              CubicSpline<256, float>(curve.rows, curve.scale, curve.lo, curve.hi), 5,
                                              kBlock);
    OnePoleLpf lowPass(12000.0f, kRate);
    OnePoleLag dcBlock(5.5f, kRate, 0.0f);
    BqLowShelfDouble shelf(-2.2, 25.0, 0.707, kRate);
    UpDownSampler sampler(kBlock, 5, 10);
    TaperPiecewiseLinear taper;
    taper.init(tables::endpoints(tables::kAC30NormalVolumeTaper));
    SmoothedValue volume(0.0f, SmoothedValue::kDefaultCutoffHz, kRate / kBlock);
    volume.setImmediate(taper.calc(0.5f));
    volume.setTarget(taper.calc(0.8f), false);
    std::vector<float> w(kBlock), up(5 * kBlock), expected(kBlock), out(kBlock);

    AC30NormalPreamp preamp(kBlock, kRate);
    preamp.setVolume(0.8f, false);
    const std::vector<float> in = noise(kBlock * 16, 5u);
    for (std::size_t at = 0; at < in.size(); at += kBlock) {
        const float* x = in.data() + at;
        lowPass.processBlock(x, x + kBlock, w.data());
        for (float& v : w) {
            v *= 1.2589254f;
        }
        sampler.getUpsampler().upsample(w.data(), up.data(), kBlock, 4);
        const int samples = 4 * kBlock;
        sampler.getUpFilter()->process(up.data(), up.data() + samples, up.data());
        stage.process(up.data(), up.data() + samples, up.data());
        sampler.getDownFilter()->process(up.data(), up.data() + samples, up.data());
        sampler.getDownsampler().downsample(up.data(), w.data(), kBlock, 4);
        dcBlock.processHighPass(w.data(), w.data() + kBlock, w.data());
        shelf.process(w.data(), w.data() + kBlock, w.data());
        const float g = volume.process() * 0.431519076f;
        for (int i = 0; i < kBlock; ++i) {
            expected[static_cast<std::size_t>(i)] = w[static_cast<std::size_t>(i)] * g;
        }
        preamp.process(x, out.data());
        ASSERT_EQ(out, expected) << "block " << at / kBlock;
    }
}

// Each channel is its preamp, the shared power amp and the output scale, in that order; the
// brilliant channel alone inverts. Built from the stages on their own, the chain gives the
// channel's samples exactly.
TEST(AC30Channels, RunTheirPreampThePowerAmpAndTheOutputScale) {
    const std::vector<float> in = noise(kBlock * 12, 7u);
    const auto chain = [&](auto& preamp, float scale) {
        AC30PowerAmp power(kBlock, kRate);
        power.setCut(0.5f, true);
        std::vector<float> out(in.size());
        for (std::size_t at = 0; at < in.size(); at += kBlock) {
            preamp.process(in.data() + at, out.data() + at);
            power.process(out.data() + at);
            for (int i = 0; i < kBlock; ++i) {
                out[at + static_cast<std::size_t>(i)] *= scale;
            }
        }
        return out;
    };
    AC30BrilliantPreamp brilliantPreamp(kBlock, kRate);
    brilliantPreamp.setVolume(0.5f, true);
    brilliantPreamp.setTreble(0.5f, true);
    brilliantPreamp.setBass(0.5f, true);
    AC30NormalPreamp normalPreamp(kBlock, kRate);
    normalPreamp.setVolume(0.5f, true);
    AC30Brilliant brilliant(kBlock, kRate);
    AC30Normal normal(kBlock, kRate);
    EXPECT_EQ(amptest::playMono(brilliant, in, kBlock), chain(brilliantPreamp, -0.0098148146f)) << "brilliant";
    EXPECT_EQ(amptest::playMono(normal, in, kBlock), chain(normalPreamp, 0.016987180f)) << "normal";
}

TEST(AC30Normal, VolumeIsHeldAboveItsFloor) {
    const std::vector<float> in = noise(kBlock * 40, 4u);
    const auto run = [&](float volume) {
        AC30Normal a(kBlock, kRate);
        initialise(a);
        a.setVolume(volume, true);
        return amptest::playMono(a, in, kBlock);
    };
    EXPECT_EQ(run(0.0f), run(0.001f));
}

TEST(AC30Brilliant, TheTrebleAndBassKnobsActAndHoldTheirLimits) {
    const std::vector<float> in = noise(kBlock * 40, 5u);
    const auto run = [&](auto adjust) {
        AC30Brilliant a(kBlock, kRate);
        initialise(a);
        adjust(a);
        return amptest::playMono(a, in, kBlock);
    };
    EXPECT_EQ(run([](AC30Brilliant& a) { a.setTreble(1.5f, true); }),
              run([](AC30Brilliant& a) { a.setTreble(1.0f, true); }));
    EXPECT_EQ(run([](AC30Brilliant& a) { a.setTreble(-0.5f, true); }),
              run([](AC30Brilliant& a) { a.setTreble(0.0f, true); }));
    EXPECT_EQ(run([](AC30Brilliant& a) { a.setBass(1.5f, true); }), run([](AC30Brilliant& a) { a.setBass(1.0f, true); }));
    EXPECT_EQ(run([](AC30Brilliant& a) { a.setBass(-0.5f, true); }), run([](AC30Brilliant& a) { a.setBass(0.0f, true); }));
    EXPECT_NE(run([](AC30Brilliant& a) { a.setTreble(0.0f, true); }),
              run([](AC30Brilliant& a) { a.setTreble(1.0f, true); }));
    EXPECT_NE(run([](AC30Brilliant& a) { a.setBass(0.0f, true); }),
              run([](AC30Brilliant& a) { a.setBass(1.0f, true); }));
    // A NaN position is not dropped: it reaches the taper, which places it at its first point.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(run([&](AC30Brilliant& a) { a.setVolume(nan, true); }),
              run([](AC30Brilliant& a) { a.setVolume(0.0f, true); }));
    EXPECT_EQ(run([&](AC30Brilliant& a) { a.setTreble(nan, true); }),
              run([](AC30Brilliant& a) { a.setTreble(0.0f, true); }));
}

TYPED_TEST(AC30Channels, AThirteenSampleBlockEqualsTheSampleBySampleResult) {
    const std::vector<float> in = noise(13 * 40, 6u);
    TypeParam blocks(13, kRate), samples(1, kRate);
    initialise(blocks);
    initialise(samples);
    amptest::expectThirteenSampleBlocksMatch(blocks, samples, in, amptest::Mono{}, 1e-4f);
}

TYPED_TEST(AC30Channels, HostileSettersGiveBoundedOutputWithoutAllocation) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    TypeParam amp(kBlock, kRate);
    initialise(amp);
    const std::vector<float> loud = noise(kBlock, 5u), silence(kBlock, 0.0f);
    std::vector<float> out(kBlock);
    for (float bad : {nan, inf, -inf, -1e9f, 1e9f, 0.0f, 1.0f}) {
        amp.setVolume(bad, true);
        amp.setCut(bad, false);
        amptest::expectBlocksBounded(
            [&](const float* in) -> const std::vector<float>& {
                amp.process(in, in + kBlock, out.data());
                return out;
            },
            loud, silence, bad);
    }
}

// The tone network's treble and bass positions (held to 1e-5 .. 0.9 and 1e-6 .. 0.9997), the other at
// 0.5, against the response of its third-order passive network at four times the rate, in dB.
TEST(AC30ToneNetwork, TrebleAndBassShapeTheResponseAsTheNetworkDoes) {
    constexpr int kCount = 4 * kBlock;
    constexpr float kToneRate = 4.0f * kRate;
    const struct {
        const char* name;
        bool treble;
        std::vector<amptest::ResponseRow> rows;
    } knobs[] = {
        {"treble",
         true,
         {{100.0, -6.85, -13.12, -16.20},
          {500.0, -16.12, -25.05, -28.83},
          {2000.0, -20.51, -17.79, -15.97},
          {5000.0, -20.78, -12.12, -8.70}}},
        {"bass",
         false,
         {{100.0, -28.01, -13.12, -12.50},
          {500.0, -25.24, -25.05, -29.33},
          {2000.0, -17.09, -17.79, -19.25},
          {5000.0, -12.00, -12.12, -12.96}}},
    };
    for (const auto& knob : knobs) {
        amptest::expectStageResponseTable(knob.name, knob.rows, [&](float position, double hz) {
            AC30ToneNetwork tone(kCount, kToneRate);
            tone.setTreble(knob.treble ? position : 0.5f, true);
            tone.setBass(knob.treble ? 0.5f : position, true);
            return dspmeasure::sineGainDb([&](float* b) { tone.process(b); }, kCount, kToneRate, hz, 1.0, 0.5);
        });
    }
}

// Each network's reset clears its history: after a loud block, a reset network answers silence with
// silence at once, where the untouched one still rings.
TEST(AC30Networks, ResetClearsTheHistory) {
    constexpr int kCount = 4 * kBlock;
    constexpr float kNetRate = 4.0f * kRate;
    const std::vector<float> loud = noise(kCount, 12u);
    const auto tail = [&](auto& network, bool reset) {
        std::vector<float> block = loud;
        network.process(block.data());
        if (reset) {
            network.reset();
        }
        std::vector<float> quiet(kCount, 0.0f);
        network.process(quiet.data());
        return amptest::rms(quiet, 0, quiet.size());
    };
    for (const bool reset : {false, true}) {
        AC30VolumeNetwork volume(kCount, kNetRate, kRate / kBlock);
        volume.setControl(0.5f, true);
        AC30ToneNetwork tone(kCount, kNetRate);
        if (reset) {
            EXPECT_EQ(tail(volume, true), 0.0) << "volume";
            EXPECT_EQ(tail(tone, true), 0.0) << "tone";
        } else {
            EXPECT_GT(tail(volume, false), 1e-6) << "volume";
            EXPECT_GT(tail(tone, false), 1e-6) << "tone";
        }
    }
}

// The brilliant channel as the table check builds it: (block size, rate, level); it takes no level.
struct Brilliant : AC30Brilliant {
    Brilliant(int blockSize, float sampleRate, float) : AC30Brilliant(blockSize, sampleRate) {}
};

// The brilliant channel's treble and bass knobs through their tapers into the tone network at four
// times the rate, the other knob at 0.5; the treble also sets the inter-stage low-pass through its
// corner taper: the table is the response of the two at that rate, met through the whole channel at a
// level where it is linear enough.
TEST(AC30Brilliant, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    constexpr int kCount = 4 * kBlock;
    constexpr float kToneRate = 4.0f * kRate;
    const std::vector<amptest::ToneKnob<Brilliant>> knobs = {{"treble",
                                                              &Brilliant::setTreble,
                                                              {{100.0, -10.49, -12.18, -19.73},
                                                               {500.0, -15.76, -17.93, -26.87},
                                                               {2000.0, -20.29, -20.54, -15.99},
                                                               {5000.0, -20.74, -17.88, -8.95}}},
                                                             {"bass",
                                                              &Brilliant::setBass,
                                                              {{100.0, -23.61, -12.18, -7.85},
                                                               {500.0, -22.87, -17.93, -19.76},
                                                               {2000.0, -20.29, -20.54, -31.44},
                                                               {5000.0, -17.75, -17.88, -23.76}}}};
    for (const bool isTreble : {true, false}) {
        const auto networkDb = [&](float knob, double hz) {
            const float t = ampstage::taperOf(tables::kAC30BrilliantTrebleTaper).calc(isTreble ? knob : 0.5f);
            const float b = ampstage::taperOf(tables::kAC30BrilliantBassTaper).calc(isTreble ? 0.5f : knob);
            AC30ToneNetwork tone(kCount, kToneRate);
            tone.setTreble(t, true);
            tone.setBass(b, true);
            OnePoleLpf lowPass(20000.0f, kToneRate);
            lowPass.setFreqFast(ampstage::taperOf(tables::kAC30BrilliantLpfFreq).calc(t));
            const auto run = [&](float* block) {
                lowPass.processBlock(block, block + kCount, block);
                tone.process(block);
            };
            return amptest::stageGainDb(run, kCount, kToneRate, hz);
        };
        const auto& knob = knobs[isTreble ? 0u : 1u];
        amptest::expectStageResponseTable(knob.name, knob.rows, networkDb, 0.01);
    }
    amptest::expectToneKnobTables<Brilliant>(
        knobs, [](Brilliant& amp) { initialise(amp); }, amptest::Mono{}, kBlock, kRate, 1e-3);
}

} // namespace
