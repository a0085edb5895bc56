#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"

#include "amp/Plexi87/Plexi87.h"
#include "amp/common/StageHelpers.h"
#include "amp/common/ToneControls.h"
#include "amp/common/TubeStageRows.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/Jcm800Tables.h"
#include "tables/Plexi87Tables.h"
#include "tables/ThreeKnobToneTable.h"

namespace {

using stereoamp::kBlock;
using stereoamp::kRate;

std::vector<float> noiseAfter(const std::function<void(Plexi87&)>& settings) {
    return stereoamp::afterSettings<Plexi87>(settings);
}

TEST(Plexi87, SettersTakeTheirRowsAndBiasPoints) {
    struct Case {
        const char* name;
        std::function<void(Plexi87&)> set, same;
    };
    const std::vector<Case> cases = {
        {"sag -1 is row 0", [](Plexi87& a) { a.setSag(-1, true); }, [](Plexi87& a) { a.setSag(0, true); }},
        {"sag 5 is row 2", [](Plexi87& a) { a.setSag(5, true); }, [](Plexi87& a) { a.setSag(2, true); }},
        // Bias and sag take effect at once, with the init flag or without it.
        {"sag without the flag", [](Plexi87& a) { a.setSag(2, false); }, [](Plexi87& a) { a.setSag(2, true); }},
        {"bias without the flag", [](Plexi87& a) { a.setBias(0.9f, false); }, [](Plexi87& a) { a.setBias(0.9f, true); }},
        {"treble 1.5 is 1", [](Plexi87& a) { a.setTreb(1.5f, true); }, [](Plexi87& a) { a.setTreb(1.0f, true); }},
        {"blend NaN is 0", [](Plexi87& a) { a.setBlend(NAN, true); }, [](Plexi87& a) { a.setBlend(0.0f, true); }},
        {"presence NaN is 0", [](Plexi87& a) { a.setPresence(NAN, true); },
         [](Plexi87& a) { a.setPresence(0.0f, true); }},
        // The amp's own start, before its unit sends a value: the middle sag row and the cross-fade
        // at 0, the dark branch alone.
        {"sag 1 is the built row", [](Plexi87& a) { a.setSag(1, true); }, [](Plexi87&) {}},
        {"blend 0 is the built blend", [](Plexi87& a) { a.setBlend(0.0f, true); }, [](Plexi87&) {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(noiseAfter(c.set), noiseAfter(c.same)) << c.name;
    }
    EXPECT_NE(noiseAfter([](Plexi87& a) { a.setSag(0, true); }), noiseAfter([](Plexi87&) {}));
    // Gain, the tone stack and presence are held to 0 .. 1.
    amptest::expectKnobsHeldAtBothEnds<Plexi87>({{"gain", &Plexi87::setGain, 0.0f, 1.0f},
                                                 {"bass", &Plexi87::setBass, 0.0f, 1.0f},
                                                 {"mid", &Plexi87::setMid, 0.0f, 1.0f},
                                                 {"treb", &Plexi87::setTreb, 0.0f, 1.0f},
                                                 {"presence", &Plexi87::setPresence, 0.0f, 1.0f}},
                                                [](auto adjust) { return noiseAfter(adjust); });
    EXPECT_NE(noiseAfter([](Plexi87& a) { a.setBlend(3.0f, true); }),
              noiseAfter([](Plexi87& a) { a.setBlend(1.0f, true); }))
        << "blend 3 extrapolates the cross-fade";

    struct BiasCase {
        float knob;
        float offset;
    };
    for (const BiasCase& c : {BiasCase{0.0f, 0.2666667f}, BiasCase{0.5f, 0.0f}, BiasCase{1.0f, -0.2666667f}}) {
        Plexi87 amp(kBlock, kRate, 1.0f);
        amp.setBias(c.knob, true);
        EXPECT_NEAR(amp.powerAmp().biasOffset(), c.offset, 1e-6f) << "bias " << c.knob;
        EXPECT_EQ(amp.powerAmp().biasOffsetB(), amp.powerAmp().biasOffset()) << "both halves, bias " << c.knob;
    }
}

TEST(Plexi87, BlendCrossFadesTheBrightAndDarkBranches) {
    // The bright branch keeps its highs at every gain, the dark one loses them: the output's
    // sample-to-sample differences (a crude high-pass) carry the difference.
    const auto highEnergy = [](float blend) {
        const std::vector<float> v = noiseAfter([=](Plexi87& a) {
            a.setGain(0.3f, true);
            a.setBlend(blend, true);
        });
        double e = 0.0;
        for (std::size_t i = 50 * kBlock; i + 1 < v.size(); ++i) {
            e += (v[i + 1] - v[i]) * (v[i + 1] - v[i]);
        }
        return e;
    };
    const double bright = highEnergy(1.0f), half = highEnergy(0.5f), dark = highEnergy(0.0f);
    EXPECT_GT(bright, 2.0 * dark);
    EXPECT_GT(half, dark);
    EXPECT_LT(half, bright);
}

// The cross-fade starts at 0 (the dark branch alone) and follows the blend one step per block, by
// the 3.2 ms smoother counted at the block rate: 1 - exp(-2 pi 49.73592 N / fs) of the way per
// block, so a longer block takes a longer step. A blend with the init flag jumps there.
TEST(Plexi87, TheBlendStepsOncePerBlockFromZero) {
    for (int n : {kBlock, 2 * kBlock}) {
        Plexi87 amp(n, kRate, 1.0f);
        EXPECT_EQ(amp.preamp().blend(), 0.0f) << "as built";
        amp.setBlend(0.8f, false);
        EXPECT_EQ(amp.preamp().blend(), 0.0f) << "a set moves nothing before the next block";
        const double k = 1.0 - std::exp(-2.0 * 3.141592653589793 * 49.73592 * n / static_cast<double>(kRate));
        int done = 0;
        for (int b : {1, 2, 5, 20}) {
            stereoamp::runNoise(amp, b - done, n);
            done = b;
            EXPECT_NEAR(amp.preamp().blend(), 0.8 * (1.0 - std::pow(1.0 - k, b)), 4e-6)
                << "block size " << n << ", block " << b;
        }
        amp.setBlend(0.25f, true);
        EXPECT_EQ(amp.preamp().blend(), 0.25f) << "the init flag jumps";
    }
}

// The preamp from its steps, built from their figures: the 154 Hz input coupling; the first triode at
// three times the rate (held samples, the anti-imaging cascade, decimation); the 30 Hz coupling; the
// bright branch behind 244 Hz and the dark one behind 104 Hz, each through its gain voicing; the
// cross-fade, the bright branch weighted by the blend and the dark one by one minus it, the blend
// stepped once a block; the two later triodes at five times the rate between the 5x cascades; the
// 154 Hz output coupling.
struct Plexi87PreampSteps {
    struct Triode {
        int factor;
        float spanVolts, biasVolts, gain, curveScale;
        const tables::Jcm800CurveRows& curve;
    };
    static TubeStage triode(const Triode& t, int n, float fs) {
        const PowerAmpStage record = tubestagerows::record(10.0f, t.factor, t.spanVolts, t.biasVolts, 0.7f, t.gain,
                                                           false, fs, n, t.biasVolts, t.biasVolts);
        const PiecewiseCubic curve(t.curve, tables::kJcm800CurveBreakpoints, t.curveScale, -1.0f, 1.0f);
        return tubestagerows::resting<TubeStage>(record, curve, t.factor * n);
    }
    Plexi87PreampSteps(int n, float fs)
        : n(n), fs(fs), inputCoupling(154.0f, fs, 0.0f), brightCoupling(244.0f, fs, 0.0f),
          darkCoupling(104.0f, fs, 0.0f), outputCoupling(154.0f, fs, 0.0f), interStage(30.0f, fs, 0.0f),
          brightVoicing(tables::kPlexi87BrightVoicing, n, fs), darkVoicing(tables::kPlexi87DarkVoicing, n, fs),
          blend(ampstage::blockRate(fs, n)),
          stage1(triode({3, 8.0f, -1.12328f, 1.658546f, 0.944061f, tables::kJcm800PreampCurve1}, n, fs)),
          stage2(triode({5, 14.0f, -0.9178f, 2.276651f, 0.944061f, tables::kJcm800PreampCurve3}, n, fs)),
          stage3(triode({5, 7.0f, -1.27739f, 5.064773f, 0.501187f, tables::kJcm800PreampCurve4}, n, fs)),
          over3(static_cast<std::size_t>(3 * n)), over5(static_cast<std::size_t>(5 * n)),
          bright(static_cast<std::size_t>(n)), dark(static_cast<std::size_t>(n)) {
        setGain(0.5f, true);
    }
    void setGain(float v, bool jump) {
        setOneDliControl(brightVoicing, v, fs, jump);
        setOneDliControl(darkVoicing, v, fs, jump);
    }
    void process(const float* in, float* out) {
        float* b = bright.data();
        float* d = dark.data();
        float* o3 = over3.data();
        float* o5 = over5.data();
        inputCoupling.processHighPass(in, in + n, b);
        Upsampler().upsample(b, o3, n, 3);
        antiImaging3.process(o3, o3 + 3 * n, o3);
        stage1.process(o3, o3 + 3 * n, o3);
        Downsampler().downsample(o3, b, n, 3);
        interStage.processHighPass(b, b + n, b);
        darkCoupling.processHighPass(b, b + n, d);
        brightCoupling.processHighPass(b, b + n, b);
        const float g = blend.process();
        for (int i = 0; i < n; ++i) {
            b[i] = brightVoicing.process(b[i]) * g + darkVoicing.process(d[i]) * (1.0f - g);
        }
        Upsampler().upsample(b, o5, n, 5);
        antiImaging5.process(o5, o5 + 5 * n, o5);
        stage2.process(o5, o5 + 5 * n, o5);
        stage3.process(o5, o5 + 5 * n, o5);
        antiAliasing5.process(o5, o5 + 5 * n, o5);
        Downsampler().downsample(o5, b, n, 5);
        outputCoupling.processHighPass(b, b + n, out);
    }
    int n;
    float fs;
    OnePoleLag inputCoupling, brightCoupling, darkCoupling, outputCoupling, interStage;
    OneDli brightVoicing, darkVoicing;
    SmoothedValue blend;
    TubeStage stage1, stage2, stage3;
    UpDownSampler::UpSampleFilter36 antiImaging3;
    UpDownSampler::UpSampleFilter56 antiImaging5, antiAliasing5;
    std::vector<float> over3, over5, bright, dark;
};

// Bit for bit at a quiet, a moderate and a loud level: the gain and blend jumped, then gliding.
TEST(Plexi87Preamp, RunsItsStepsAndCrossFadesTheBranchesByTheBlend) {
    for (const float level : {0.01f, 0.3f, 3.0f}) {
        Plexi87Preamp preamp(kBlock, kRate);
        Plexi87PreampSteps steps(kBlock, kRate);
        const auto turn = [&](float gain, float blend, bool jump) {
            preamp.setGain(gain, jump);
            preamp.setBlend(blend, jump);
            steps.setGain(gain, jump);
            steps.blend.setTarget(blend, jump);
        };
        const auto built = [&](const float* in, float* out) { preamp.process(in, in + kBlock, out); };
        const auto fromSteps = [&](const float* in, float* out) { steps.process(in, out); };
        turn(0.7f, 0.35f, true);
        for (int phase = 0; phase < 2; ++phase) {
            const auto seed = static_cast<unsigned>(level * 100.0f) + 31u + static_cast<unsigned>(phase);
            const std::vector<float> got = amptest::playNoise(built, kBlock, 6, level, seed);
            const std::vector<float> want = amptest::playNoise(fromSteps, kBlock, 6, level, seed);
            ASSERT_EQ(got.size(), want.size());
            for (std::size_t i = 0; i < got.size(); ++i) {
                ASSERT_EQ(got[i], want[i]) << "level " << level << ", phase " << phase << ", sample " << i;
            }
            turn(0.2f, 0.9f, false);
        }
    }
}

// The amp with its own copy of its mono chain, built like it (the power amp at full drive, the
// presence at 0.5): what process runs on the inputs' mean.
struct Plexi87WithStages : Plexi87 {
    Plexi87WithStages(int blockSize, float sampleRate, float level)
        : Plexi87(blockSize, sampleRate, level), inputLevel(level / kLevelForUnitScale),
          preampStages(blockSize, sampleRate), supply(sampleRate),
          tone(tables::kThreeKnobToneTable.data(), blockSize, sampleRate),
          power(blockSize, sampleRate,
                PushPullPowerAmp4x::Voicing{20.0f, 20.0f, 89.634506f, tables::kJcm800PowerCurveA,
                                            tables::kJcm800PowerCurveB, tables::kJcm800CurveBreakpoints, 0.841395f,
                                            20.0f, true}),
          highShelf(-1.2f, 3010.0f, 4.0f, sampleRate), lowCut(-0.01f, 30.0f, 0.7f, sampleRate),
          midPeak(0.5f, 1040.0f, 0.39f, sampleRate), lowPeak(-0.1f, 94.0f, 0.71f, sampleRate),
          dcBlocker(10.0f, sampleRate, 0.0f), presence(tables::kPlexi87PresenceTable, blockSize, sampleRate),
          scratch(static_cast<std::size_t>(blockSize)), powerOut(static_cast<std::size_t>(blockSize)),
          gains(static_cast<std::size_t>(blockSize)) {
        power.setMasterVolume(1.0f, true);
        setOneDliControl(presence, 0.5f, sampleRate, true);
    }
    void playStages(float* block) {
        float* const end = block + kBlock;
        float* const e = scratch.data();
        float* const p = powerOut.data();
        for (float* x = block; x != end; ++x) {
            *x *= inputLevel;
        }
        preampStages.process(block, end, block);
        dcBlocker.processHighPass(block, end, block);
        for (float* x = block; x != end; ++x) {
            *x = tone.processSmoothed(*x);
        }
        for (float* x = block; x != end; ++x) {
            *x = presence.process(*x);
        }
        power.process(block, p);
        supply.processBlock(p, p + kBlock, gains.data());
        supply.applyBlock(gains.data(), p, p + kBlock, block);
        for (float* x = block; x != end; ++x) {
            *x *= kPostPowerGain;
        }
        highShelf.process(block, end, e);
        lowCut.process(e, e + kBlock, block);
        midPeak.process(block, end, e);
        lowPeak.process(e, e + kBlock, block);
        for (float* x = block; x != end; ++x) {
            *x *= kOutputGain;
        }
    }
    float inputLevel;
    Plexi87Preamp preampStages;
    Plexi87PowerSupply supply;
    ThreeDli tone;
    PushPullPowerAmp4x power;
    BqHighShelf highShelf;
    BqHpf lowCut;
    BqPeak midPeak;
    BqPeak lowPeak;
    OnePoleLag dcBlocker;
    OneDli presence;
    std::vector<float> scratch, powerOut, gains;
};

TEST(Plexi87, FamilyProperties) {
    const auto settings = [](Plexi87& a) {
        a.setGain(0.9f, true);
        a.setBlend(0.7f, true);
        a.setSag(2, true);
        a.setPresence(0.8f, true);
        a.setTreb(0.8f, false);
    };
    stereoamp::expectSilenceSettles<Plexi87>(settings);
    // The amp plays the inputs' mean, one result on both outputs: what its own chain makes of half
    // the input.
    stereoamp::expectOneInputPlaysAsHalfOnBoth<Plexi87WithStages>(
        [&](Plexi87WithStages& a) {
            settings(a);
            a.preampStages.setGain(0.9f, true);
            a.preampStages.setBlend(0.7f, true);
            a.supply.setSag(2);
            setOneDliControl(a.presence, 0.8f, kRate, true);
            ampblocks::setTone(a.tone, 3, 0.8f, false);
        },
        [](Plexi87WithStages& a, float* block) { a.playStages(block); });
    // The grid-bias shift steps once per block, so a 13-sample block and 13 blocks of one differ by
    // that step alone (under 0.5 %).
    stereoamp::expectOddBlockEqualsSampleBySample<Plexi87>(settings, 5e-3f);
    stereoamp::expectImmediateJumpsAndGlideArrives<Plexi87>("blend", [](Plexi87& a, bool i) { a.setBlend(1.0f, i); });
    stereoamp::expectImmediateJumpsAndGlideArrives<Plexi87>("gain", [](Plexi87& a, bool i) { a.setGain(1.0f, i); });
    stereoamp::expectImmediateJumpsAndGlideArrives<Plexi87>("bass", [](Plexi87& a, bool i) { a.setBass(1.0f, i); });
    stereoamp::expectImmediateJumpsAndGlideArrives<Plexi87>("mid", [](Plexi87& a, bool i) { a.setMid(1.0f, i); });
    stereoamp::expectImmediateJumpsAndGlideArrives<Plexi87>("treb", [](Plexi87& a, bool i) { a.setTreb(1.0f, i); });
    stereoamp::expectImmediateJumpsAndGlideArrives<Plexi87>("presence",
                                                            [](Plexi87& a, bool i) { a.setPresence(1.0f, i); });
    stereoamp::expectHostileSettersBounded<Plexi87>([](Plexi87& a, float v) {
        a.setGain(v, true);
        a.setBass(v, true);
        a.setMid(v, false);
        a.setTreb(v, true);
        a.setBias(v, true);
        a.setPresence(v, false);
        a.setBlend(v, true);
        a.setSag(std::isfinite(v) ? static_cast<int>(std::fmax(-5.0f, std::fmin(v, 5.0f))) : 1, true);
    });
}

// Bass, middle and treble are the three controls of the tone table (a splitter's band gains and
// crossovers on a 5 x 5 x 5 grid): the table is that network's response at the grid's own points, met
// at a level where the amp is linear enough.
TEST(Plexi87, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    amptest::expectToneKnobTables<Plexi87>(
        {{"bass",
          &Plexi87::setBass,
          {{100.0, -15.21, -10.31, -6.01},
           {500.0, -16.91, -17.96, -20.80},
           {2000.0, -15.23, -16.16, -16.09},
           {5000.0, -14.33, -14.48, -14.56}}},
         {"mid",
          &Plexi87::setMid,
          {{100.0, -11.35, -10.31, -9.39},
           {500.0, -23.56, -17.96, -14.79},
           {2000.0, -19.61, -16.16, -14.31},
           {5000.0, -17.26, -14.48, -13.02}}},
         {"treble",
          &Plexi87::setTreb,
          {{100.0, -10.45, -10.31, -10.14},
           {500.0, -17.44, -17.96, -17.65},
           {2000.0, -24.21, -16.16, -11.82},
           {5000.0, -23.38, -14.48, -10.32}}}},
        [](Plexi87&) {}, amptest::Stereo{}, kBlock, kRate, 1e-4);
}

// The level the amp is built with scales its input and nothing else.
TEST(Plexi87, TheBuiltLevelScalesTheInput) {
    stereoamp::expectTwiceTheLevelPlaysHalfTheInput<Plexi87>([](Plexi87& a) { stereoamp::turnUp(a); });
}

} // namespace
