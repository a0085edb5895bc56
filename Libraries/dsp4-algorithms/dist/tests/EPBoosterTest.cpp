#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "BitPattern.h"
#include "DriveTestKit.h"

#include "dist/EPBooster/EPBooster.h"
#include "dsp4-math/BqHighShelfDouble.h"
#include "dsp4-math/BqLowShelfDouble.h"
#include "dsp4-math/BqPeakDouble.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/WideSpline.h"
#include "tables/fitted/EPBoosterCurves.h"

// The gain knob and the two switches take the init flag; the switches pass their int on to the stages.
static_assert(std::is_same_v<decltype(&EPBooster::setGain), void (EPBooster::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&EPBooster::setBoost), void (EPBooster::*)(int, bool)>);
static_assert(std::is_same_v<decltype(&EPBooster::setBright), void (EPBooster::*)(int, bool)>);

// The stages' setters, in the forms the owning model calls them with.
static_assert(std::is_same_v<decltype(&EPBoosterBoostStage::setBoost), void (EPBoosterBoostStage::*)(int, bool)>);

static_assert(std::is_same_v<decltype(&EPBoosterBrightStage::setBright), void (EPBoosterBrightStage::*)(int, bool)>);

static_assert(std::is_same_v<decltype(&EPBoosterOutputEq::setGain), void (EPBoosterOutputEq::*)(float, bool)>);

static_assert(std::is_same_v<decltype(&EPBoosterPreEq::setGain), void (EPBoosterPreEq::*)(float, bool)>);

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float gain;
    int boost;
    int bright;
};

void apply(EPBooster& booster, const Knobs& k, bool immediate) {
    booster.setGain(k.gain, immediate);
    booster.setBoost(k.boost, immediate);
    booster.setBright(k.bright, immediate);
}

BlockRun runOf(std::shared_ptr<EPBooster> booster, int blockSize) {
    return stereoRun(booster, blockSize);
}

Factory factoryOf(const Knobs& k) {
    return knobbedFactory(k, apply, runOf);
}

// Gain 0.5 picks the third entry of each input-stage list: the stage is then the boost shelf at 14 dB,
// 5.85 Hz (Q 2), the fixed -3 dB 4100 Hz shelf (Q 1.3) and the -0.48 dB 4800 Hz bell at Q 0.6, times
// 10^0.1425 as the nearest float, bit for bit. The other entries stand at gain 0 (4.645 dB, 3.2 Hz,
// Q 0.53), 0.25 (7.16 dB, 3.2 Hz, Q 0.53), 0.75 (15.8 dB, 6.8 Hz, Q 0.6) and 1 (17.643 dB, 7.88 Hz,
// Q 0.55), and gain 0.375 lies halfway between the second and third.
TEST(EPBooster, GainHalfGivesTheInputStageItsThirdEntriesAndTrim) {
    const auto half = [](float a, float b) { return a + (b - a) * 0.5f; };
    const struct {
        float knob, gainDb, hz, q;
    } cases[] = {{0.5f, 14.0f, 5.85f, 0.6f},
                 {0.0f, 4.645f, 3.2f, 0.53f},
                 {0.25f, 7.16f, 3.2f, 0.53f},
                 {0.75f, 15.8f, 6.8f, 0.6f},
                 {1.0f, 17.643f, 7.88f, 0.55f},
                 {0.375f, half(7.16f, 14.0f), half(3.2f, 5.85f), half(0.53f, 0.6f)}};
    for (const auto& c : cases) {
        EPBoosterPreEq preEq(kBlock, kRate);
        preEq.setGain(c.knob, true);
        SVHighShelf shelfA(c.gainDb, c.hz, 2.0f, kRate);
        SVHighShelf shelfB(-3.0f, 4100.0f, 1.3f, kRate);
        SVBell bell(-0.48f, 4800.0f, c.q, kRate);
        const std::vector<float> in = noise(kBlock * 8, 5, 0.2f);
        std::vector<float> stage(in);
        std::vector<float> expected(in);
        for (std::size_t start = 0; start < in.size(); start += kBlock) {
            preEq.process(stage.data() + start);
        }
        shelfA.process(expected.data(), expected.data() + expected.size(), expected.data());
        shelfB.process(expected.data(), expected.data() + expected.size(), expected.data());
        bell.process(expected.data(), expected.data() + expected.size(), expected.data());
        const float trim = std::pow(10.0f, 0.1425f);
        ASSERT_EQ(trim, 1.3883533f);
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_EQ(bitsOf(stage[i]), bitsOf(expected[i] * trim)) << "gain " << c.knob << " sample " << i;
        }
    }
}

// The output stage is the low shelf at its lists' gain and corner (Q 3), a 2.5 dB high shelf at 1075 Hz
// (Q 2.35), a 4.4 dB peak at 5450 Hz (Q 0.9), a -1.7 dB peak at 3320 Hz (Q 1) and a -3 dB high shelf at
// 15000 Hz (Q 3), times its listed output level: gain 0 gives -2.5 dB at 10 Hz and -1.6 dB, gain 0.5
// -5.5 dB at 20 Hz and -1.75 dB, gain 1 -8 dB at 25 Hz and -1.75 dB.
TEST(EPBooster, TheOutputStageIsItsFiveSectionsAndItsListedLevel) {
    struct Case {
        float gain;
        double shelfDb, shelfHz, levelDb;
    };
    for (const Case& c : {Case{0.0f, -2.5, 10.0, -1.6}, Case{0.5f, -5.5, 20.0, -1.75}, Case{1.0f, -8.0, 25.0, -1.75}}) {
        EPBoosterOutputEq eq(kBlock, kRate);
        eq.setGain(c.gain, true);
        BqLowShelfDouble lowShelf(c.shelfDb, c.shelfHz, 3.0, kRate);
        BqHighShelfDouble highShelf1(2.5f, 1075.0f, 2.35f, kRate);
        BqPeakDouble peak1(4.4, 5450.0, 0.9, kRate);
        BqPeakDouble peak2(-1.7, 3320.0, 1.0, kRate);
        BqHighShelfDouble highShelf2(-3.0f, 15000.0f, 3.0f, kRate);
        const std::vector<float> in = noise(kBlock * 8, 5, 0.2f);
        std::vector<float> stage(in), expected(in);
        for (std::size_t start = 0; start < in.size(); start += kBlock) {
            eq.process(stage.data() + start);
        }
        float* x = expected.data();
        float* end = x + expected.size();
        lowShelf.process(x, end, x);
        highShelf1.process(x, end, x);
        peak1.process(x, end, x);
        peak2.process(x, end, x);
        highShelf2.process(x, end, x);
        const double level = std::pow(10.0, c.levelDb / 20.0);
        double worst = 0.0;
        for (std::size_t i = 0; i < in.size(); ++i) {
            worst = std::max(worst, std::fabs(double(stage[i]) - level * expected[i]));
        }
        EXPECT_LT(worst, 2e-6) << c.gain;
    }
}

// A gain change glides both equalisers with 3.2 ms at the block rate, a step a block: block by block
// each plays as its filters designed at the knob one step a block puts them.
TEST(EPBooster, TheGainKnobGlidesBothEqualisersAStepABlock) {
    TaperPiecewiseLinear shelfDb, shelfHz, bellQ, lowDb, lowHz, outputDb;
    shelfDb.init({4.645f, 7.16f, 14.0f, 15.8f, 17.643f});
    shelfHz.init({3.2f, 3.2f, 5.85f, 6.8f, 7.88f});
    bellQ.init({0.53f, 0.53f, 0.6f, 0.6f, 0.55f});
    lowDb.init({-2.5f, -5.5f, -8.0f});
    lowHz.init({10.0f, 20.0f, 25.0f});
    outputDb.init({-1.6f, -1.75f, -1.75f});
    EPBoosterPreEq preEq(kBlock, kRate);
    EPBoosterOutputEq outputEq(kBlock, kRate);
    preEq.setGain(0.0f, true);
    outputEq.setGain(0.0f, true);
    preEq.setGain(1.0f, false);
    outputEq.setGain(1.0f, false);
    SmoothedValue knob(TimeConstantSec{0.0032f}, kRate / kBlock);
    knob.setTarget(1.0f, false);
    SVHighShelf shelfA(4.645f, 3.2f, 2.0f, kRate);
    SVHighShelf shelfB(-3.0f, 4100.0f, 1.3f, kRate);
    SVBell bell(-0.48f, 4800.0f, 0.53f, kRate);
    BqLowShelfDouble lowShelf(-2.5, 10.0, 3.0, kRate);
    BqHighShelfDouble highShelf1(2.5f, 1075.0f, 2.35f, kRate);
    BqPeakDouble peak1(4.4, 5450.0, 0.9, kRate);
    BqPeakDouble peak2(-1.7, 3320.0, 1.0, kRate);
    BqHighShelfDouble highShelf2(-3.0f, 15000.0f, 3.0f, kRate);
    const float trim = std::pow(10.0f, 0.1425f);
    const std::vector<float> in = noise(kBlock * 12, 62, 0.3f);
    for (int b = 0; b < 12; ++b) {
        std::vector<float> pre(in.begin() + b * kBlock, in.begin() + (b + 1) * kBlock);
        std::vector<float> post = pre;
        preEq.process(pre.data());
        outputEq.process(post.data());
        const float k = knob.process();
        shelfA.setAllParameters(shelfDb.calc(k), shelfHz.calc(k), 2.0f);
        bell.setQ(bellQ.calc(k));
        lowShelf.setGain(lowDb.calc(k));
        lowShelf.setFreq(lowHz.calc(k));
        const float g = std::pow(10.0f, outputDb.calc(k) / 20.0f);
        for (int i = 0; i < kBlock; ++i) {
            const float x = in[static_cast<std::size_t>(b * kBlock + i)];
            ASSERT_EQ(bitsOf(pre[static_cast<std::size_t>(i)]),
                      bitsOf(bell.processSample(shelfB.processSample(shelfA.processSample(x))) * trim))
                << "block " << b << " sample " << i;
            ASSERT_EQ(post[static_cast<std::size_t>(i)],
                      highShelf2.processSample(peak2.processSample(
                          peak1.processSample(highShelf1.processSample(lowShelf.processSample(x))))) *
                          g)
                << "block " << b << " sample " << i;
        }
    }
}

// Past their ranges the shapers go on along their end rows' lines: A at slope 0.00260750477 above
// its top, B at 0.996154783 (the curves' own figures are held with the tables).
TEST(EPBooster, ShapersLimitAsymmetrically) {
    EPBooster booster(kBlock, kRate);
    EXPECT_NEAR(booster.shaperACurve(100.0), 0.00260750477 * 100.0 + 1.25500103, 1e-5);
    EXPECT_NEAR(booster.shaperBCurve(2.0), 0.996154783 * 2.0, 1e-5);
}

// The two shaper stages on their own: A's span is its curve rounded to float, B's is its curve
// between its two trims, in every build, on both sides of each range.
TEST(EPBooster, ShaperStagesRunTheirCurvesOverASpan) {
    const float rate = 8.0f * 48000.0f;
    EPBoosterShaperA a(8 * kBlock, rate);
    EPBoosterShaperB b(8 * kBlock, rate);
    const std::vector<float> xs = {-80.0f, -20.0f, -8.0f, -1.0f, 0.0f, 0.5f, 2.0f, 5.0f, 70.0f};
    for (const EPBoosterBuild build : {EPBoosterBuild::best, EPBoosterBuild::avx2, EPBoosterBuild::baseline}) {
        std::vector<float> spanA = xs;
        std::vector<float> spanB = xs;
        a.process(spanA.data(), static_cast<int>(spanA.size()), build);
        b.process(spanB.data(), static_cast<int>(spanB.size()), build);
        for (std::size_t i = 0; i < xs.size(); ++i) {
            EXPECT_EQ(spanA[i], static_cast<float>(a.calc(xs[i]))) << xs[i];
            EXPECT_EQ(spanB[i], static_cast<float>(b.calc(xs[i] * EPBoosterShaperB::kInputTrim)) *
                                    EPBoosterShaperB::kOutputTrim)
                << xs[i];
        }
    }
}

// Shaper B's trims are the nearest floats to +0.8 dB and +1.65 dB, 10^0.04 and 10^0.0825.
TEST(EPBooster, ShaperBTrimsAreTheirPowersOfTen) {
    EXPECT_EQ(EPBooster::kShaperBInputTrim, static_cast<float>(std::pow(10.0, 0.04)));
    EXPECT_EQ(EPBooster::kShaperBOutputTrim, static_cast<float>(std::pow(10.0, 0.0825)));
}

// The stages one after another over each whole block, each in its plain form: the input equaliser,
// the up filter, shaper A, the bright stage, shaper B, the down filter, the output equaliser and the
// boost stage.
class PlainEPBooster {
public:
    PlainEPBooster(int blockSize, float rate)
        : n(blockSize), sampler(blockSize, 8, 10), preEq(blockSize, rate), splineA(tables::kEPBoosterShaperA),
          bright(8 * blockSize, 8.0f * rate), splineB(tables::kEPBoosterShaperB), boost(blockSize, rate),
          outputEq(blockSize, rate), mono(static_cast<std::size_t>(blockSize)),
          oversampled(static_cast<std::size_t>(8 * blockSize)) {}

    void set(const Knobs& k, bool immediate) {
        preEq.setGain(k.gain, immediate);
        outputEq.setGain(k.gain, immediate);
        boost.setBoost(k.boost, immediate);
        bright.setBright(k.bright, immediate);
    }

    void process(const float* in, float* out) {
        std::copy(in, in + n, mono.begin());
        preEq.process(mono.data());
        float* os = oversampled.data();
        const int count = 8 * n;
        sampler.getUpsampler().upsample(mono.data(), os, n, 8);
        sampler.getUpFilter()->process(os, os + count, os);
        splineA.processSpan(os, count);
        bright.process(os);
        splineB.processSpanScaled(os, count, EPBooster::kShaperBInputTrim, EPBooster::kShaperBOutputTrim);
        sampler.getDownFilter()->process(os, os + count, os);
        sampler.getDownsampler().downsample(os, mono.data(), n, 8);
        outputEq.process(mono.data());
        boost.process(mono.data(), out);
    }

private:
    int n;
    UpDownSampler sampler;
    EPBoosterPreEq preEq;
    WideSpline<250> splineA;
    EPBoosterBrightStage bright;
    WideSpline<250> splineB;
    EPBoosterBoostStage boost;
    EPBoosterOutputEq outputEq;
    std::vector<float> mono;
    std::vector<float> oversampled;
};

// The oversampled stages run as a pipeline of chunks, the bright stage beside the up and down
// filters' wavefront: bit for bit the plain stages in turn, in each build this processor runs, at
// block sizes whose oversampled blocks are shorter than a chunk, whole chunks, or chunks and a
// part, with the controls gliding; the stereo form on the mean of two inputs apart, to both outputs.
TEST(EPBooster, PipelinedBlockEqualsPlainStagesBitForBit) {
    struct Case {
        EPBooster::Build build;
        int blockSize;
    };
    std::vector<Case> cases;
    for (const auto build : {EPBooster::Build::best, EPBooster::Build::avx2, EPBooster::Build::baseline}) {
        for (const int blockSize : {1, 7, 32, 64, 100, 512}) {
            cases.push_back({build, blockSize});
        }
    }
    for (const auto& [build, blockSize] : cases) {
        SCOPED_TRACE(testing::Message() << "build " << static_cast<int>(build) << ", block " << blockSize);
        EPBooster booster(blockSize, kRate);
        booster.setBuild(build);
        PlainEPBooster plain(blockSize, kRate);
        apply(booster, {0.0f, 0, 0}, true);
        plain.set({0.0f, 0, 0}, true);
        apply(booster, {1.0f, 1, 1}, false);
        plain.set({1.0f, 1, 1}, false);
        const int blocks = std::max(12, 4096 / blockSize);
        const std::vector<float> inL = noise(blockSize * blocks, 11, 0.6f), inR = noise(blockSize * blocks, 12, 0.4f);
        std::vector<float> left(static_cast<std::size_t>(blockSize));
        std::vector<float> right(left.size());
        std::vector<float> expected(left.size());
        for (int b = 0; b < blocks; ++b) {
            std::vector<float> blockL(inL.begin() + b * blockSize, inL.begin() + (b + 1) * blockSize);
            std::vector<float> blockR(inR.begin() + b * blockSize, inR.begin() + (b + 1) * blockSize);
            std::vector<float> mean(blockL.size());
            for (std::size_t i = 0; i < mean.size(); ++i) {
                mean[i] = (blockL[i] + blockR[i]) * 0.5f;
            }
            booster.process(blockL.data(), blockR.data(), left.data(), right.data());
            plain.process(mean.data(), expected.data());
            for (int i = 0; i < blockSize; ++i) {
                ASSERT_EQ(bitsOf(left[static_cast<std::size_t>(i)]), bitsOf(expected[static_cast<std::size_t>(i)]))
                    << "block " << b << " sample " << i;
            }
            ASSERT_EQ(right, left) << "block " << b;
        }
    }
}

// A stage that held its control over silent blocks (its states stay zero) and then jumps to another
// value must sound bit for bit like one set to that value from the start: each stage designs its
// filters from its smoothed control every block, so the jump redesigns every filter it drives.
template <typename Make, typename Set, typename Run>
void expectJumpAfterHoldingSoundsAsSetFromTheStart(int size, Make make, Set set, Run run) {
    auto held = make();
    auto direct = make();
    set(held, 0);
    for (int b = 0; b < 3; ++b) {
        std::vector<float> block(static_cast<std::size_t>(size), 0.0f);
        run(held, block.data());
    }
    set(held, 1);
    set(direct, 1);
    const std::vector<float> in = noise(4 * size, 12, 0.6f);
    for (int b = 0; b < 4; ++b) {
        std::vector<float> one(in.begin() + b * size, in.begin() + (b + 1) * size);
        std::vector<float> two = one;
        run(held, one.data());
        run(direct, two.data());
        for (int i = 0; i < size; ++i) {
            ASSERT_EQ(bitsOf(one[static_cast<std::size_t>(i)]), bitsOf(two[static_cast<std::size_t>(i)]))
                << "block " << b << " sample " << i;
        }
    }
}

TEST(EPBooster, StagesRedesignWhenTheirControlMovesAfterHolding) {
    constexpr int n = 64;
    const auto knob = [](int v) { return v == 0 ? 0.2f : 0.9f; };
    {
        SCOPED_TRACE("input equaliser");
        expectJumpAfterHoldingSoundsAsSetFromTheStart(
            n, [] { return EPBoosterPreEq(n, kRate); }, [&](EPBoosterPreEq& s, int v) { s.setGain(knob(v), true); },
            [](EPBoosterPreEq& s, float* b) { s.process(b); });
    }
    {
        SCOPED_TRACE("bright stage");
        expectJumpAfterHoldingSoundsAsSetFromTheStart(
            8 * n, [] { return EPBoosterBrightStage(8 * n, 8.0f * kRate); },
            [](EPBoosterBrightStage& s, int v) { s.setBright(v, true); },
            [](EPBoosterBrightStage& s, float* b) { s.process(b); });
    }
    {
        SCOPED_TRACE("boost stage");
        expectJumpAfterHoldingSoundsAsSetFromTheStart(
            n, [] { return EPBoosterBoostStage(n, kRate); }, [](EPBoosterBoostStage& s, int v) { s.setBoost(v, true); },
            [](EPBoosterBoostStage& s, float* b) { s.process(b, b); });
    }
    {
        SCOPED_TRACE("output equaliser");
        expectJumpAfterHoldingSoundsAsSetFromTheStart(
            n, [] { return EPBoosterOutputEq(n, kRate); },
            [&](EPBoosterOutputEq& s, int v) { s.setGain(knob(v), true); },
            [](EPBoosterOutputEq& s, float* b) { s.process(b); });
    }
}

// The switch stages and the output equaliser against their sections built from their figures, bit
// for bit: the boost shelf at 13500 Hz (Q 0.44), -1.5 dB and x 0.633869708 off, -0.01 dB and
// x 0.883764446 on; the bright stage at 8 fs, the fixed -15.5 dB 3070 Hz shelf (Q 0.45) and the
// 3500 Hz bright shelf (Q 2) at 0 dB and x 0.847227395 off, 9 dB and x 0.827942193 on (each switch
// is off at 0 alone: any other value, 2 or -1 as well as 1, turns it on); the output
// equaliser at gain 0 and 1: the low shelf (-2.5 dB 10 Hz or -8 dB 25 Hz, Q 3), the 2.5 dB 1075 Hz
// shelf (Q 2.35), the 4.4 dB 5450 Hz (Q 0.9) and -1.7 dB 3320 Hz (Q 1) peaks and the -3 dB 15000 Hz
// shelf (Q 3) in that order, times -1.6 or -1.75 dB.
TEST(EPBooster, TheSwitchStagesAndTheOutputEqualiserAreTheirFigures) {
    // A setting as the stages' block-rate smoothers give it once set at once.
    const auto smoothed = [](float value, int length) {
        SmoothedValue s(SmoothedValue::kDefaultCutoffHz, kRate / static_cast<float>(length));
        s.setTarget(value, true);
        return s.process();
    };
    const std::vector<float> in = noise(kBlock * 20, 61, 0.5f);
    const struct {
        int on;
        float shelfDb, gain;
    } boosts[] = {
        {0, -1.5f, 0.633869708f}, {1, -0.01f, 0.883764446f}, {2, -0.01f, 0.883764446f}, {-1, -0.01f, 0.883764446f}};
    for (const auto& c : boosts) {
        EPBoosterBoostStage stage(kBlock, kRate);
        stage.setBoost(c.on, true);
        SVHighShelf shelf(-1.5f, 13500.0f, 0.44f, kRate);
        shelf.setGainDB(smoothed(c.shelfDb, kBlock));
        const float gain = smoothed(c.gain, kBlock);
        std::vector<float> out(kBlock);
        for (int b = 0; b < 20; ++b) {
            stage.process(in.data() + b * kBlock, out.data());
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_EQ(out[i], shelf.processSample(in[b * kBlock + i]) * gain) << "boost " << c.on << " " << i;
            }
        }
    }
    {
        // Switched on after starting off, both settings glide at the block rate with 3.2 ms.
        EPBoosterBoostStage stage(kBlock, kRate);
        stage.setBoost(0, true);
        stage.setBoost(1, false);
        SmoothedValue shelfDb(TimeConstantSec{0.0032f}, kRate / kBlock);
        SmoothedValue gain(TimeConstantSec{0.0032f}, kRate / kBlock);
        shelfDb.setTarget(-1.5f, true);
        shelfDb.setTarget(-0.01f, false);
        gain.setTarget(0.633869708f, true);
        gain.setTarget(0.883764446f, false);
        SVHighShelf shelf(-1.5f, 13500.0f, 0.44f, kRate);
        std::vector<float> out(kBlock);
        for (int b = 0; b < 20; ++b) {
            stage.process(in.data() + b * kBlock, out.data());
            shelf.setGainDB(shelfDb.process());
            const float g = gain.process();
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_EQ(out[i], shelf.processSample(in[b * kBlock + i]) * g) << "gliding boost, block " << b << " " << i;
            }
        }
    }
    const struct {
        int on;
        double brightDb;
        float gain;
    } brights[] = {{0, 0.0, 0.847227395f}, {1, 9.0, 0.827942193f}, {2, 9.0, 0.827942193f}, {-1, 9.0, 0.827942193f}};
    // The bright stage's block b at eight times the rate, read round the input.
    const auto fillOversampled = [&](std::vector<float>& block, int b) {
        for (int i = 0; i < 8 * kBlock; ++i) {
            block[i] = in[(b * 8 * kBlock + i) % in.size()];
        }
    };
    // The switches' output gains in decibels, to their printed places: boost off -3.96 dB and on
    // -1.07 dB, bright off -1.44 dB and on -1.64 dB.
    for (const auto& [gain, db] : {std::pair{0.633869708, -3.96}, std::pair{0.883764446, -1.07},
                                   std::pair{0.847227395, -1.44}, std::pair{0.827942193, -1.64}}) {
        EXPECT_NEAR(20.0 * std::log10(gain), db, 5e-3) << gain;
    }
    for (const auto& c : brights) {
        const float rate = 8.0f * kRate;
        EPBoosterBrightStage stage(8 * kBlock, rate);
        stage.setBright(c.on, true);
        SVHighShelf fixed(-15.5f, 3070.0f, 0.45f, rate);
        BqHighShelfDouble bright(0.0, 3500.0, 2.0, rate);
        bright.setGain(static_cast<double>(smoothed(static_cast<float>(c.brightDb), kBlock)));
        const float gain = smoothed(c.gain, kBlock);
        std::vector<float> block(8 * kBlock);
        for (int b = 0; b < 10; ++b) {
            fillOversampled(block, b);
            std::vector<float> expected = block;
            stage.process(block.data());
            for (float& x : expected) {
                x = bright.processSample(fixed.processSample(x)) * gain;
            }
            ASSERT_EQ(block, expected) << "bright " << c.on << " block " << b;
        }
    }
    {
        // Switched on after starting off, the bright shelf and the stage gain glide at the block rate
        // with 3.2 ms.
        const float rate = 8.0f * kRate;
        EPBoosterBrightStage stage(8 * kBlock, rate);
        stage.setBright(0, true);
        stage.setBright(1, false);
        SmoothedValue shelfDb(TimeConstantSec{0.0032f}, kRate / kBlock);
        SmoothedValue gain(TimeConstantSec{0.0032f}, kRate / kBlock);
        shelfDb.setTarget(0.0f, true);
        shelfDb.setTarget(9.0f, false);
        gain.setTarget(0.847227395f, true);
        gain.setTarget(0.827942193f, false);
        SVHighShelf fixed(-15.5f, 3070.0f, 0.45f, rate);
        BqHighShelfDouble bright(0.0, 3500.0, 2.0, rate);
        std::vector<float> block(8 * kBlock);
        for (int b = 0; b < 10; ++b) {
            fillOversampled(block, b);
            std::vector<float> expected = block;
            stage.process(block.data());
            bright.setGain(static_cast<double>(shelfDb.process()));
            const float g = gain.process();
            for (float& x : expected) {
                x = bright.processSample(fixed.processSample(x)) * g;
            }
            ASSERT_EQ(block, expected) << "bright gliding, block " << b;
        }
    }
    const struct {
        float knob;
        double lowDb, lowHz;
        float outputDb;
    } eqs[] = {{0.0f, -2.5, 10.0, -1.6f}, {1.0f, -8.0, 25.0, -1.75f}};
    for (const auto& c : eqs) {
        EPBoosterOutputEq eq(kBlock, kRate);
        eq.setGain(c.knob, true);
        // The three-point laws of the smoothed knob: low shelf -2.5, -5.5, -8 dB at 10, 20, 25 Hz,
        // output -1.6, -1.75, -1.75 dB.
        TaperPiecewiseLinear lowDb, lowHz, outputDb;
        lowDb.init({-2.5f, -5.5f, -8.0f});
        lowHz.init({10.0f, 20.0f, 25.0f});
        outputDb.init({-1.6f, -1.75f, -1.75f});
        const float k = smoothed(c.knob, kBlock);
        EXPECT_NEAR(lowDb.calc(k), c.lowDb, 5e-5);
        EXPECT_NEAR(lowHz.calc(k), c.lowHz, 5e-4);
        EXPECT_NEAR(outputDb.calc(k), c.outputDb, 5e-5);
        BqLowShelfDouble lowShelf(-2.5, 10.0, 3.0, kRate);
        lowShelf.setGain(lowDb.calc(k));
        lowShelf.setFreq(lowHz.calc(k));
        BqHighShelfDouble highShelf1(2.5f, 1075.0f, 2.35f, kRate);
        BqPeakDouble peak1(4.4, 5450.0, 0.9, kRate);
        BqPeakDouble peak2(-1.7, 3320.0, 1.0, kRate);
        BqHighShelfDouble highShelf2(-3.0f, 15000.0f, 3.0f, kRate);
        const float g = std::pow(10.0f, outputDb.calc(k) / 20.0f);
        std::vector<float> block(kBlock);
        for (int b = 0; b < 20; ++b) {
            std::copy_n(in.begin() + b * kBlock, kBlock, block.begin());
            std::vector<float> expected = block;
            eq.process(block.data());
            for (float& x : expected) {
                x = highShelf2.processSample(peak2.processSample(peak1.processSample(
                        highShelf1.processSample(lowShelf.processSample(x))))) *
                    g;
            }
            ASSERT_EQ(block, expected) << "gain " << c.knob << " block " << b;
        }
    }
}

// Before any setting every smoother of the stages stands at 0: the switch stages' shelf and gain
// glide up from 0 to the setting's figures, and the equalisers' gain knob glides from 0, as one set
// to 0 at once does.
TEST(EPBooster, FreshStagesGlideFromZero) {
    const std::vector<float> in = noise(kBlock * 8 * 10, 67, 0.5f);
    const auto fromZero = [](float target) {
        SmoothedValue s(TimeConstantSec{0.0032f}, kRate / kBlock);
        s.setTarget(0.0f, true);
        s.setTarget(target, false);
        return s;
    };
    {
        EPBoosterBoostStage stage(kBlock, kRate);
        stage.setBoost(0, false);
        SmoothedValue shelfDb = fromZero(-1.5f);
        SmoothedValue gain = fromZero(0.633869708f);
        SVHighShelf shelf(-1.5f, 13500.0f, 0.44f, kRate);
        std::vector<float> out(kBlock);
        for (int b = 0; b < 10; ++b) {
            stage.process(in.data() + b * kBlock, out.data());
            shelf.setGainDB(shelfDb.process());
            const float g = gain.process();
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_EQ(out[i], shelf.processSample(in[b * kBlock + i]) * g) << "boost, block " << b << " " << i;
            }
        }
    }
    {
        const float rate = 8.0f * kRate;
        EPBoosterBrightStage stage(8 * kBlock, rate);
        stage.setBright(1, false);
        SmoothedValue shelfDb = fromZero(9.0f);
        SmoothedValue gain = fromZero(0.827942193f);
        SVHighShelf fixed(-15.5f, 3070.0f, 0.45f, rate);
        BqHighShelfDouble bright(0.0, 3500.0, 2.0, rate);
        std::vector<float> block(8 * kBlock);
        for (int b = 0; b < 10; ++b) {
            std::copy(in.begin() + b * 8 * kBlock, in.begin() + (b + 1) * 8 * kBlock, block.begin());
            std::vector<float> expected = block;
            stage.process(block.data());
            bright.setGain(static_cast<double>(shelfDb.process()));
            const float g = gain.process();
            for (float& x : expected) {
                x = bright.processSample(fixed.processSample(x)) * g;
            }
            ASSERT_EQ(block, expected) << "bright, block " << b;
        }
    }
    {
        EPBoosterPreEq fresh(kBlock, kRate), zeroed(kBlock, kRate);
        EPBoosterOutputEq freshOut(kBlock, kRate), zeroedOut(kBlock, kRate);
        zeroed.setGain(0.0f, true);
        zeroedOut.setGain(0.0f, true);
        for (auto* eq : {&fresh, &zeroed}) {
            eq->setGain(1.0f, false);
        }
        for (auto* eq : {&freshOut, &zeroedOut}) {
            eq->setGain(1.0f, false);
        }
        std::vector<float> a(kBlock), z(kBlock), c(kBlock), y(kBlock);
        for (int b = 0; b < 10; ++b) {
            std::copy(in.begin() + b * kBlock, in.begin() + (b + 1) * kBlock, a.begin());
            z = a;
            c = a;
            y = a;
            fresh.process(a.data());
            zeroed.process(z.data());
            freshOut.process(c.data());
            zeroedOut.process(y.data());
            ASSERT_EQ(a, z) << "input equaliser, block " << b;
            ASSERT_EQ(c, y) << "output equaliser, block " << b;
        }
    }
}

TEST(EPBooster, FamilyProperties) {
    for (const Knobs& k : {Knobs{1.0f, 1, 1}, Knobs{0.0f, 0, 0}, Knobs{0.5f, 1, 0}}) {
        // Shaper B continues on a line above 0.66: the bound grows with the input. No stage blocks DC,
        // and the fitted shapers are not exactly 0 at 0: silence settles at about -70 dB.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 8.0f, 2000, "EPBooster", 3.0f, 1e-3f);
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-4f, "EPBooster");
    }
}

// Boost off lowers the level by about 2.9 dB; gain 1.3 acts as 1 and -0.2 as 0.
TEST(EPBooster, BoostSwitchAndGainEnds) {
    const std::vector<float> in = sine(1000.0f, 0.01f, kBlock * 200);
    const auto level = [&](const Knobs& k) {
        const std::vector<float> out = runBlocks(factoryOf(k)(kBlock), in, kBlock);
        return toneAmplitude(out, 1000.0f, out.size() / 2);
    };
    EXPECT_NEAR(toDb(level({0.5f, 0, 0}) / level({0.5f, 1, 0})), -2.9f, 0.05f);
    const std::vector<float> noiseIn = noise(kBlock * 20, 6, 0.2f);
    EXPECT_EQ(runBlocks(factoryOf({1.3f, 1, 1})(kBlock), noiseIn, kBlock),
              runBlocks(factoryOf({1.0f, 1, 1})(kBlock), noiseIn, kBlock));
    EXPECT_EQ(runBlocks(factoryOf({-0.2f, 1, 1})(kBlock), noiseIn, kBlock),
              runBlocks(factoryOf({0.0f, 1, 1})(kBlock), noiseIn, kBlock));
}

TEST(EPBooster, GlidesSettleAndSetterFuzzStaysFinite) {
    auto gliding = std::make_shared<EPBooster>(kBlock, kRate);
    apply(*gliding, {0.0f, 0, 0}, true);
    apply(*gliding, {0.8f, 1, 1}, false);
    const std::vector<float> in = noise(kBlock * 2000, 8, 0.2f);
    const std::vector<float> glided = runBlocks(runOf(gliding, kBlock), in, kBlock);
    const std::vector<float> direct = runBlocks(factoryOf({0.8f, 1, 1})(kBlock), in, kBlock);
    for (std::size_t i = in.size() - kBlock; i < in.size(); ++i) {
        ASSERT_NEAR(glided[i], direct[i], 1e-3f) << i;
    }

    auto booster = std::make_shared<EPBooster>(kBlock, kRate);
    expectSetterFuzzStaysFinite(
        runOf(booster, kBlock),
        [&](float a, float b, int step) {
            apply(*booster, {a, step % 3 - 1, static_cast<int>(b > 0.0f)}, step % 2 == 0);
        },
        1.0f, 16.0f);
}

// The two inputs apart: the booster hears their mean, boost and bright on and off.
TEST(EPBooster, TheStereoFormHearsTheInputsMean) {
    for (const int on : {0, 1}) {
        expectStereoFormHearsTheAverage<EPBooster>(
            [on] {
                auto booster = std::make_shared<EPBooster>(kBlock, kRate);
                booster->setGain(0.7f, true);
                booster->setBoost(on, true);
                booster->setBright(on, true);
                return booster;
            },
            kBlock, on ? "EPBooster, switches on" : "EPBooster");
    }
}

// The mono form runs the same chain on one channel: block for block the stereo form's output for
// that channel on both inputs, with the gain and both switches gliding from block 10, and it works
// its input buffer in place, which holds the input equaliser's result (its trim included) after
// the block.
TEST(EPBooster, TheMonoFormRunsTheChainOnOneChannelInPlace) {
    EPBooster mono(kBlock, kRate), stereo(kBlock, kRate);
    EPBoosterPreEq preEq(kBlock, kRate);
    for (EPBooster* booster : {&mono, &stereo}) {
        apply(*booster, {0.7f, 1, 0}, true);
    }
    preEq.setGain(0.7f, true);
    const std::vector<float> in = noise(kBlock * 20, 61, 0.5f);
    for (int b = 0; b < 20; ++b) {
        if (b == 10) {
            for (EPBooster* booster : {&mono, &stereo}) {
                apply(*booster, {0.2f, 0, 1}, false);
            }
            preEq.setGain(0.2f, false);
        }
        const std::vector<float> block(in.begin() + b * kBlock, in.begin() + (b + 1) * kBlock);
        std::vector<float> channel = block, equalised = block, left = block, right = block;
        std::vector<float> out(kBlock), outL(kBlock), outR(kBlock);
        mono.processMono(channel.data(), out.data());
        stereo.process(left.data(), right.data(), outL.data(), outR.data());
        preEq.process(equalised.data());
        ASSERT_EQ(out, outL) << "block " << b;
        ASSERT_EQ(channel, equalised) << "block " << b;
    }
}

// The gain knob and both switches jump with the init flag and glide without it.
TEST(EPBooster, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<EPBooster>(
        "EPBooster",
        [](int blockSize) {
            auto d = std::make_shared<EPBooster>(blockSize, kRate);
            apply(*d, {0.4f, 0, 0}, true);
            return d;
        },
        stereoRun<EPBooster>, kBlock,
        {{"gain", [](EPBooster& d, bool f) { d.setGain(0.9f, f); }},
         {"boost", [](EPBooster& d, bool f) { d.setBoost(1, f); }},
         {"bright", [](EPBooster& d, bool f) { d.setBright(1, f); }}});
}

} // namespace
