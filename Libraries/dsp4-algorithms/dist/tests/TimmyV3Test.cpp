#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"
#include "DriveTestSignals.h"

#include "dist/TimmyV3/TimmyV3.h"
#include "dist/TimmyV3/TimmyV3Stages.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/EndpointList.h"
#include "tables/TimmyV3Tapers.h"
#include "tables/fitted/TimmyV3Curves.h"

// The setter forms: the four knobs take the init flag, the boost switch its value alone.
static_assert(std::is_same_v<decltype(&TimmyV3::setGain), void (TimmyV3::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TimmyV3::setBass), void (TimmyV3::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TimmyV3::setTreble), void (TimmyV3::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TimmyV3::setVolume), void (TimmyV3::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TimmyV3::setBoost), void (TimmyV3::*)(bool)>);

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

// The block call takes one block of the construction size: input and output, no end pointer.
static_assert(std::is_same_v<decltype(&TimmyV3::process), void (TimmyV3::*)(const float*, float*)>);

// The stages' setters, in the forms the owning model calls them with.
static_assert(std::is_same_v<decltype(&TimmyV3FirstStage::setBass), void (TimmyV3FirstStage::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TimmyV3FirstStage::setGain), void (TimmyV3FirstStage::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TimmyV3FirstStage::setTreble), void (TimmyV3FirstStage::*)(float, bool)>);

static_assert(std::is_same_v<decltype(&TimmyV3ToneStage::setTreble), void (TimmyV3ToneStage::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TimmyV3ToneStage::setVolume), void (TimmyV3ToneStage::*)(float, bool)>);

struct Knobs {
    float gain;
    float bass;
    float treble;
    float volume;
    bool boost;
};

void apply(TimmyV3& drive, const Knobs& k, bool immediate) {
    drive.setGain(k.gain, immediate);
    drive.setBass(k.bass, immediate);
    drive.setTreble(k.treble, immediate);
    drive.setVolume(k.volume, immediate);
    drive.setBoost(k.boost);
}

Factory factoryOf(const Knobs& k, bool immediate = true) {
    return knobbedFactory(k, apply, monoIntoRun<TimmyV3>, immediate);
}

std::vector<float> runOf(const Knobs& k, const std::vector<float>& in) {
    return runBlocks(factoryOf(k)(kBlock), in, kBlock);
}

float gainAt(const Knobs& k, float hz, float amplitude) {
    const std::vector<float> out = runOf(k, sine(hz, amplitude, kBlock * 400));
    return toneAmplitude(out, hz, out.size() / 2) / amplitude;
}

// The gain of a stage (run a block at a time) on a sine at hz, after it has settled.
template <typename Stage> float stageGainDb(Stage& stage, float hz) {
    const std::vector<float> in = sine(hz, 1e-3f, kBlock * 700);
    std::vector<float> out(in);
    for (std::size_t i = 0; i < out.size(); i += kBlock) {
        stage.process(out.data() + i, kBlock);
    }
    return toDb(toneAmplitude(out, hz, out.size() / 2) / 1e-3f);
}

// The block is its steps, rebuilt from fresh parts built as the pedal builds them: the 4 Hz input
// DC blocker into the work buffer, the gain stage the boost chooses, the 10 Hz blocker, the diode
// pair, the tone network, then the work buffer out. Bit for bit, with the boost off, on, off again and
// on again (each gain stage switched back to carries on from its own history, where it left off), and
// for the last blocks with the clipper's second curve set chosen; from the fourth block on every knob
// glides.
TEST(TimmyV3, TheBlockIsItsSteps) {
    TimmyV3 timmy(kBlock, kRate);
    OnePoleLag inputBlocker(4.0f, kRate, 0.0f);
    TimmyV3FirstStageBoostOff boostOff(kBlock, kRate);
    TimmyV3FirstStageBoostOn boostOn(kBlock, kRate);
    OnePoleLag interStageBlocker(10.0f, kRate, 0.0f);
    TimmyV3Clipper clipper(kBlock, kRate);
    TimmyV3ToneStage tone(kBlock, kRate);
    const std::vector<float> in = sine(220.0f, 0.8f, 24 * kBlock);
    std::vector<float> work(kBlock);
    for (int b = 0; b < 24; ++b) {
        const bool boost = (b >= 8 && b < 12) || b >= 16;
        timmy.setBoost(boost);
        if (b == 3) {
            // Every knob glides from here, through the pedal's tapers.
            timmy.setGain(0.7f, false);
            timmy.setBass(0.3f, false);
            timmy.setTreble(0.8f, false);
            timmy.setVolume(0.6f, false);
            TaperPiecewiseLinear gainVolume, bassTreble;
            gainVolume.init(tables::endpoints(tables::kTimmyV3GainVolumeTaper));
            bassTreble.init(tables::endpoints(tables::kTimmyV3BassTrebleTaper));
            for (TimmyV3FirstStage* first :
                 {static_cast<TimmyV3FirstStage*>(&boostOff), static_cast<TimmyV3FirstStage*>(&boostOn)}) {
                first->setGain(gainVolume.calc(0.7f), false);
                first->setBass(bassTreble.calc(0.3f), false);
                first->setTreble(bassTreble.calc(0.8f), false);
            }
            tone.setTreble(bassTreble.calc(0.8f), false);
            tone.setVolume(gainVolume.calc(0.6f), false);
        }
        if (b == 18) {
            timmy.selectClipperCurves(true);
            clipper.selectCurves(true);
        }
        const float* block = in.data() + b * kBlock;
        std::vector<float> got(kBlock);
        timmy.process(block, got.data());
        inputBlocker.processHighPass(block, block + kBlock, work.data());
        if (boost) {
            boostOn.process(work.data(), kBlock);
        } else {
            boostOff.process(work.data(), kBlock);
        }
        interStageBlocker.processHighPass(work.data(), work.data() + kBlock, work.data());
        clipper.process(work.data(), kBlock);
        tone.process(work.data(), kBlock);
        ASSERT_EQ(got, work) << "block " << b << (boost ? ", boost on" : ", boost off");
    }
}

TEST(TimmyV3, FamilyProperties) {
    for (const Knobs& k : {Knobs{1.0f, 1.0f, 1.0f, 1.0f, true}, Knobs{0.0f, 0.0f, 0.0f, 0.5f, false},
                           Knobs{0.5f, 0.5f, 0.5f, 1.0f, false}}) {
        // The diode pair holds its output under 2.4 and the tone network passes at most about -3.5 dB.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 2.0f, 1000, "TimmyV3");
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-5f, "TimmyV3");
    }
}

// The clipper's output for a steady input, after its oversampling filters have settled.
float steadyOutput(TimmyV3Clipper& clipper, float in) {
    std::vector<float> block(kBlock);
    for (int b = 0; b < 20; ++b) {
        std::fill(block.begin(), block.end(), in);
        clipper.process(block.data(), kBlock);
    }
    return block.back();
}

// The diode pair's transfer, held on a steady input: set 1 odd-symmetric and the identity for small
// signals, set 2 lower on the negative side. The oversampling round trip passes DC at a little below
// 1 (measured on a small input), which puts each figure between that share of itself and itself.
// Beyond 3000 the transfer goes on rising slowly.
// The DC blockers as built (4 Hz at the input, 10 Hz between the stages), and the clipper's pieces:
// each set's ranges (set 1: -3000..-10, -9.993333..9.994047, 9.994047..3000; set 2: -3000..-9.999073,
// -9.999073..9.995963, 9.995963..3000) and the thresholds where they meet (-10 and 9.994047; -10 and
// 9.995963).
TEST(TimmyV3, TheDcBlockersAndTheClipperPiecesAreTheirFigures) {
    using drivetest::expectBuiltAs;
    const TimmyV3 pedal(kBlock, kRate);
    expectBuiltAs(pedal.getInputDcBlocker(), OnePoleLag(4.0f, kRate, 0.0f), "input DC blocker");
    expectBuiltAs(pedal.getInterStageDcBlocker(), OnePoleLag(10.0f, kRate, 0.0f), "inter-stage DC blocker");
    const struct {
        const tables::FittedSpline<254>& piece;
        float lo, hi;
    } pieces[] = {
        {tables::kTimmyV3ClipSet1Lower, -3000.0f, -10.0f},     {tables::kTimmyV3ClipSet1Middle, -9.993333f, 9.994047f},
        {tables::kTimmyV3ClipSet1Upper, 9.994047f, 3000.0f},   {tables::kTimmyV3ClipSet2Lower, -3000.0f, -9.999073f},
        {tables::kTimmyV3ClipSet2Middle, -9.999073f, 9.995963f}, {tables::kTimmyV3ClipSet2Upper, 9.995963f, 3000.0f},
    };
    for (const auto& p : pieces) {
        EXPECT_EQ(p.piece.lo, p.lo);
        EXPECT_EQ(p.piece.hi, p.hi);
        EXPECT_EQ(p.piece.scale, 1.0f);
    }
    EXPECT_EQ(TimmyV3Clipper::kSet1LowerThreshold, -10.0f);
    EXPECT_EQ(TimmyV3Clipper::kSet1UpperThreshold, 9.994047f);
    EXPECT_EQ(TimmyV3Clipper::kSet2LowerThreshold, -10.0f);
    EXPECT_EQ(TimmyV3Clipper::kSet2UpperThreshold, 9.995963f);
    // The curves run at five times the rate through the factor-5 filter pair of choice 10.
    TimmyV3Clipper clipper(kBlock, kRate);
    drivetest::expectSamplerOf(clipper.getOversampler(), kBlock, 5, 10, "clipper oversampler");
}

TEST(TimmyV3, ClipperCurveSetsTransfer) {
    struct Case {
        bool second;
        float in;
        float out;
    };
    const Case cases[] = {
        {false, 0.1f, 0.1f},      {false, 0.5f, 0.49999f},    {false, 1.0f, 0.9982f},     {false, 2.0f, 1.4946f},
        {false, 5.0f, 1.6607f},   {false, 10.0f, 1.7404f},    {false, 100.0f, 1.9587f},   {false, 3000.0f, 2.2826f},
        {false, -1.0f, -0.9982f}, {false, -100.0f, -1.9587f}, {true, 2.0f, 1.4946f},      {true, -1.0f, -0.7212f},
        {true, -2.0f, -0.7859f},  {true, -10.0f, -0.8746f},   {true, -3000.0f, -1.1413f},
    };
    TimmyV3Clipper reference(kBlock, kRate);
    const float dcGain = steadyOutput(reference, 0.01f) / 0.01f;
    EXPECT_GT(dcGain, 0.97f);
    for (const Case& c : cases) {
        TimmyV3Clipper clipper(kBlock, kRate);
        clipper.selectCurves(c.second);
        const float share = steadyOutput(clipper, c.in) / c.out;
        EXPECT_GT(share, dcGain - 0.005f) << c.second << " " << c.in;
        EXPECT_LT(share, 1.005f) << c.second << " " << c.in;
    }
    TimmyV3Clipper clipper(kBlock, kRate);
    float last = steadyOutput(clipper, 3000.0f);
    for (float x : {1e4f, 1e5f}) {
        const float out = steadyOutput(clipper, x);
        EXPECT_GT(out, last) << x;
        EXPECT_LT(out, 2.4f + x * 4e-5f) << x;
        last = out;
    }
}

// The clipper is its oversampled steps, bit for bit, with either curve set: each sample repeated five
// times, the anti-imaging filter of the factor-5 pair of choice 10, per oversampled sample the lower
// piece below the lower threshold, the middle one below the upper threshold and the upper one at and
// above it, each value negated, then the anti-aliasing filter and every fifth sample kept. The input
// sweeps past +-10 and on to +-40, so all three pieces are heard.
TEST(TimmyV3, TheClipperIsItsOversampledSteps) {
    using Spline = CubicSpline<254, float>;
    const auto splineOf = [](const tables::FittedSpline<254>& piece) {
        return Spline(piece.rows, piece.scale, piece.lo, piece.hi);
    };
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "set 2" : "set 1");
        TimmyV3Clipper clipper(kBlock, kRate);
        clipper.selectCurves(second);
        UpDownSampler sampler(kBlock, 5, 10);
        Spline lower = splineOf(second ? tables::kTimmyV3ClipSet2Lower : tables::kTimmyV3ClipSet1Lower);
        Spline middle = splineOf(second ? tables::kTimmyV3ClipSet2Middle : tables::kTimmyV3ClipSet1Middle);
        Spline upper = splineOf(second ? tables::kTimmyV3ClipSet2Upper : tables::kTimmyV3ClipSet1Upper);
        const float low = -10.0f;
        const float high = second ? 9.995963f : 9.994047f;
        std::vector<float> os(static_cast<std::size_t>(kBlock) * 5);
        for (int b = 0; b < 40; ++b) {
            std::vector<float> block(kBlock);
            for (int i = 0; i < kBlock; ++i) {
                const float n = static_cast<float>(b * kBlock + i);
                block[static_cast<std::size_t>(i)] = (1.0f + n / 64.0f) * std::sin(0.07f * n);
            }
            std::vector<float> expected = block;
            clipper.process(block.data(), kBlock);
            sampler.getUpsampler().upsample(expected.data(), os.data(), kBlock, 5);
            sampler.getUpFilter()->process(os.data(), os.data() + os.size(), os.data());
            for (float& x : os) {
                x = x < low ? -lower.calc(x) : x < high ? -middle.calc(x) : -upper.calc(x);
            }
            sampler.getDownFilter()->process(os.data(), os.data() + os.size(), os.data());
            sampler.getDownsampler().downsample(os.data(), expected.data(), kBlock, 5);
            ASSERT_EQ(block, expected) << "block " << b;
        }
    }
}

// The gain stage against its circuit's magnitude: the gain pot, the boost's main leg, the bass leg
// and the treble leg each where they act; unity at DC.
TEST(TimmyV3, GainStageFollowsItsPots) {
    struct Case {
        bool boost;
        float gain;
        float bass;
        float treble;
        float hz;
        float db;
    };
    const Case cases[] = {
        {false, 0.97f, 0.5f, 0.5f, 100.0f, 30.65f}, {false, 0.97f, 0.5f, 0.5f, 1000.0f, 25.83f},
        {true, 0.97f, 0.5f, 0.5f, 1000.0f, 33.14f}, {false, 0.002f, 0.5f, 0.5f, 1000.0f, 2.72f},
        {false, 0.5f, 0.12f, 0.5f, 100.0f, 25.06f}, {false, 0.5f, 0.99999f, 0.5f, 100.0f, 32.02f},
        {false, 0.5f, 0.5f, 0.12f, 3000.0f, 18.1f}, {false, 0.5f, 0.5f, 0.99999f, 3000.0f, 23.25f},
    };
    for (const Case& c : cases) {
        TimmyV3FirstStageBoostOff off(kBlock, kRate);
        TimmyV3FirstStageBoostOn on(kBlock, kRate);
        TimmyV3FirstStage& stage = c.boost ? static_cast<TimmyV3FirstStage&>(on) : off;
        stage.setGain(c.gain, true);
        stage.setBass(c.bass, true);
        stage.setTreble(c.treble, true);
        EXPECT_NEAR(stageGainDb(stage, c.hz), c.db, 0.2f) << c.boost << " " << c.gain << " " << c.hz;
    }
    TimmyV3FirstStageBoostOn stage(kBlock, kRate);
    stage.setGain(0.97f, true);
    std::vector<float> steady(44100, 0.01f);
    stage.process(steady.data(), static_cast<int>(steady.size()));
    EXPECT_NEAR(steady.back(), 0.01f, 1e-4f);
    // Unity at very high frequencies as well: the bilinear map takes the circuit's top terms, equal in
    // numerator and denominator, to half the sample rate, where both circuits at any pots pass a tone
    // of alternating samples unchanged once settled.
    for (const Case& c : cases) {
        TimmyV3FirstStageBoostOff off(kBlock, kRate);
        TimmyV3FirstStageBoostOn on(kBlock, kRate);
        TimmyV3FirstStage& top = c.boost ? static_cast<TimmyV3FirstStage&>(on) : off;
        top.setGain(c.gain, true);
        top.setBass(c.bass, true);
        top.setTreble(c.treble, true);
        std::vector<float> nyquist(44100);
        for (std::size_t i = 0; i < nyquist.size(); ++i) {
            nyquist[i] = i % 2 == 0 ? 0.01f : -0.01f;
        }
        top.process(nyquist.data(), static_cast<int>(nyquist.size()));
        EXPECT_NEAR(std::fabs(nyquist[nyquist.size() - 1]), 0.01f, 1e-6f) << c.boost << " " << c.gain << " " << c.bass
                                                                         << " " << c.treble;
        EXPECT_NEAR(std::fabs(nyquist[nyquist.size() - 2]), 0.01f, 1e-6f) << c.boost << " " << c.gain;
    }
}

// The stages hold their pot positions within their own bounds whatever reaches them: the first
// stages' gain 0.001..0.9999999, bass and treble 0.00001..0.99999, the tone stage's treble
// 0.00001..0.99999 and volume 0.0000001..0.999999; a position inside passes unchanged.
TEST(TimmyV3, TheStagesHoldTheirPotPositionsInTheirBounds) {
    TimmyV3FirstStageBoostOff off(kBlock, kRate);
    TimmyV3FirstStageBoostOn on(kBlock, kRate);
    TimmyV3ToneStage tone(kBlock, kRate);
    struct Case {
        float position;
        float gain, bass, treble, volume;
    };
    const Case cases[] = {{0.0f, 0.001f, 0.00001f, 0.00001f, 0.0000001f},
                          {-1.0f, 0.001f, 0.00001f, 0.00001f, 0.0000001f},
                          {1.0f, 0.9999999f, 0.99999f, 0.99999f, 0.999999f},
                          {2.0f, 0.9999999f, 0.99999f, 0.99999f, 0.999999f},
                          {0.3f, 0.3f, 0.3f, 0.3f, 0.3f}};
    for (const Case& c : cases) {
        for (TimmyV3FirstStage* stage : {static_cast<TimmyV3FirstStage*>(&off), static_cast<TimmyV3FirstStage*>(&on)}) {
            stage->setGain(c.position, false);
            stage->setBass(c.position, false);
            stage->setTreble(c.position, false);
            EXPECT_EQ(stage->getGainTarget(), c.gain) << c.position;
            EXPECT_EQ(stage->getBassTarget(), c.bass) << c.position;
            EXPECT_EQ(stage->getTrebleTarget(), c.treble) << c.position;
        }
        tone.setTreble(c.position, false);
        tone.setVolume(c.position, false);
        EXPECT_EQ(tone.getTrebleTarget(), c.treble) << c.position;
        EXPECT_EQ(tone.getVolumeTarget(), c.volume) << c.position;
    }
}

// The knobs reach the stages through their tapers (gain and volume the audio list, bass and treble the
// reverse one, straight between the eleven points) and the pedal's own holds: the gain knob to
// 0.00001..0.9999 first, so that 1 and above give the taper at 0.9999, 0.96997. Both first stages
// take gain, bass and treble, the tone stage treble and volume; all start at 0.5.
TEST(TimmyV3, TheKnobsReachTheStagesThroughTheirTapers) {
    TimmyV3 pedal(kBlock, kRate);
    const auto expectPositions = [&](float gain, float bass, float treble, float volume, const char* what) {
        for (bool boost : {false, true}) {
            EXPECT_NEAR(pedal.getFirstStage(boost).getGainTarget(), gain, 5e-7f) << what << " " << boost;
            EXPECT_NEAR(pedal.getFirstStage(boost).getBassTarget(), bass, 5e-7f) << what << " " << boost;
            EXPECT_NEAR(pedal.getFirstStage(boost).getTrebleTarget(), treble, 5e-7f) << what << " " << boost;
        }
        EXPECT_NEAR(pedal.getToneStage().getTrebleTarget(), treble, 5e-7f) << what;
        EXPECT_NEAR(pedal.getToneStage().getVolumeTarget(), volume, 5e-7f) << what;
    };
    expectPositions(0.5f, 0.5f, 0.5f, 0.5f, "as built");
    const struct {
        float knob;
        float audio, reverse;
    } rows[] = {
        {0.25f, 0.0735f, 0.455f}, {0.5f, 0.148f, 0.86f}, {0.75f, 0.655f, 0.94f}, {0.0f, 0.002f, 0.12f},
    };
    for (const auto& r : rows) {
        for (bool immediate : {true, false}) {
            pedal.setGain(r.knob, immediate);
            pedal.setBass(r.knob, immediate);
            pedal.setTreble(r.knob, immediate);
            pedal.setVolume(r.knob, immediate);
            const float gain = r.knob == 0.0f ? 0.0020014f : r.audio; // the knob held to 0.00001 first
            expectPositions(gain, r.reverse, r.reverse, r.audio, "knob");
        }
    }
    for (float knob : {1.0f, 1.5f}) {
        pedal.setGain(knob, true);
        pedal.setBass(knob, true);
        pedal.setTreble(knob, true);
        pedal.setVolume(knob, true);
        expectPositions(0.96997f, 0.99999f, 0.99999f, 0.97f, "top");
    }
}

// The tone network's parts: 18 nF, 3.3 nF and 820 nF; 51 kOhm, 3254, 18000, 3260 and 1000 Ohm; the
// 50 kOhm volume and 25 kOhm treble pots.
TEST(TimmyV3, TheToneStageIsBuiltFromItsParts) {
    const std::array<double, 10> parts{1.8e-8, 3.3e-9, 8.2e-7, 51000.0, 3254.0, 18000.0, 3260.0, 1000.0, 50000.0, 25000.0};
    EXPECT_EQ(TimmyV3ToneStage(kBlock, kRate).getComponents(), parts);
}

// The gain-stage positions glide per sample at the rate, the tone-stage ones per block at fs / N,
// each with the default time constant and starting at 0.5.
TEST(TimmyV3, TheStagesSmoothersRunAtTheirRatesFromTheMiddle) {
    const TimmyV3FirstStageBoostOff off(kBlock, kRate);
    const TimmyV3FirstStageBoostOn on(kBlock, kRate);
    const TimmyV3ToneStage tone(kBlock, kRate);
    const float sampleWeight = SmoothedValue(kRate).getInputWeight();
    const float blockWeight = SmoothedValue(kRate / static_cast<float>(kBlock)).getInputWeight();
    const struct {
        const char* what;
        const SmoothedValue& smoother;
        float weight;
    } cases[] = {
        {"gain", off.getGainSmoother(), sampleWeight},       {"bass", off.getBassSmoother(), sampleWeight},
        {"treble", off.getTrebleSmoother(), sampleWeight},   {"boost gain", on.getGainSmoother(), sampleWeight},
        {"boost bass", on.getBassSmoother(), sampleWeight},  {"boost treble", on.getTrebleSmoother(), sampleWeight},
        {"tone treble", tone.getTrebleSmoother(), blockWeight},
        {"volume", tone.getVolumeSmoother(), blockWeight},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.smoother.getInputWeight(), c.weight) << c.what;
        EXPECT_EQ(c.smoother.getCurrent(), 0.5f) << c.what;
        EXPECT_EQ(c.smoother.getTarget(), 0.5f) << c.what;
    }
    EXPECT_NE(sampleWeight, blockWeight);
    // Ten samples through each stage: the gain stages' glides take ten steps, the tone stage's one
    // block step, each leaving exp(-2π·f·steps/rate) of its way, between 49.735 and 49.745 Hz.
    constexpr double kPi = 3.141592653589793;
    const auto expectLeft = [&](const SmoothedValue& glide, double seconds, const char* what) {
        const double left = (glide.getCurrent() - glide.getTarget()) / (0.5 - glide.getTarget());
        EXPECT_LE(left, std::exp(-2.0 * kPi * 49.735 * seconds) + 2e-6) << what;
        EXPECT_GE(left, std::exp(-2.0 * kPi * 49.745 * seconds) - 2e-6) << what;
    };
    TimmyV3FirstStageBoostOff gliding(kBlock, kRate);
    TimmyV3FirstStageBoostOn boosted(kBlock, kRate);
    TimmyV3ToneStage toneGliding(kBlock, kRate);
    std::vector<float> ten(10, 0.0f);
    for (TimmyV3FirstStage* stage : {static_cast<TimmyV3FirstStage*>(&gliding), static_cast<TimmyV3FirstStage*>(&boosted)}) {
        stage->setGain(0.9f, false);
        stage->setBass(0.1f, false);
        stage->setTreble(0.9f, false);
        stage->process(ten.data(), 10);
        expectLeft(stage->getGainSmoother(), 10.0 / kRate, "gain");
        expectLeft(stage->getBassSmoother(), 10.0 / kRate, "bass");
        expectLeft(stage->getTrebleSmoother(), 10.0 / kRate, "treble");
    }
    toneGliding.setTreble(0.9f, false);
    toneGliding.setVolume(0.1f, false);
    toneGliding.process(ten.data(), 10);
    expectLeft(toneGliding.getTrebleSmoother(), static_cast<double>(kBlock) / kRate, "tone treble");
    expectLeft(toneGliding.getVolumeSmoother(), static_cast<double>(kBlock) / kRate, "volume");
}

// The gain stages work out their coefficients every sample while their positions glide: a block
// run in one call plays as the same samples handed over one at a time, in both circuits, while
// gain, bass and treble all move.
TEST(TimmyV3, TheGainStagesFollowTheirGlidesEverySample) {
    const std::vector<float> in = sine(700.0f, 0.2f, kBlock * 8);
    for (const bool boost : {false, true}) {
        TimmyV3FirstStageBoostOff offWhole(kBlock, kRate), offSteps(kBlock, kRate);
        TimmyV3FirstStageBoostOn onWhole(kBlock, kRate), onSteps(kBlock, kRate);
        TimmyV3FirstStage& whole = boost ? static_cast<TimmyV3FirstStage&>(onWhole) : offWhole;
        TimmyV3FirstStage& steps = boost ? static_cast<TimmyV3FirstStage&>(onSteps) : offSteps;
        for (TimmyV3FirstStage* stage : {&whole, &steps}) {
            stage->setGain(0.95f, false);
            stage->setBass(0.1f, false);
            stage->setTreble(0.9f, false);
        }
        std::vector<float> a = in, b = in;
        for (std::size_t at = 0; at < in.size(); at += kBlock) {
            whole.process(a.data() + at, kBlock);
            for (int i = 0; i < kBlock; ++i) {
                steps.process(b.data() + at + static_cast<std::size_t>(i), 1);
            }
        }
        EXPECT_EQ(a, b) << boost;
        EXPECT_NE(whole.getGainSmoother().getCurrent(), 0.95f) << "still gliding";
    }
}

// A setter's immediate form clears its stage's past inputs and outputs, as reset does: a stage run
// for a while then plays on as a fresh one at the same positions; the gliding form keeps them.
TEST(TimmyV3, AnImmediateSetterOrResetClearsItsStagesHistory) {
    const std::vector<float> in = sine(180.0f, 0.3f, 40 * kBlock);
    const auto playOn = [&](auto& stage, std::size_t from) {
        std::vector<float> v(in.begin() + static_cast<std::ptrdiff_t>(from), in.end());
        for (std::size_t at = 0; at < v.size(); at += kBlock) {
            stage.process(v.data() + at, kBlock);
        }
        return v;
    };
    const std::size_t half = 20 * kBlock;
    const auto firstStageAfter = [&](int how) {
        TimmyV3FirstStageBoostOn stage(kBlock, kRate);
        playOn(stage, in.size() - half); // some history
        if (how == 0) {
            stage.setBass(0.5f, true);
        } else if (how == 1) {
            stage.reset();
        } else {
            stage.setBass(0.5f, false);
        }
        return playOn(stage, half);
    };
    const auto toneStageAfter = [&](int how) {
        TimmyV3ToneStage stage(kBlock, kRate);
        playOn(stage, in.size() - half);
        if (how == 0) {
            stage.setVolume(0.5f, true);
        } else if (how == 1) {
            stage.reset();
        } else {
            stage.setVolume(0.5f, false);
        }
        return playOn(stage, half);
    };
    TimmyV3FirstStageBoostOn freshFirst(kBlock, kRate);
    TimmyV3ToneStage freshTone(kBlock, kRate);
    const std::vector<float> first = playOn(freshFirst, half);
    const std::vector<float> tone = playOn(freshTone, half);
    EXPECT_EQ(firstStageAfter(0), first);
    EXPECT_EQ(firstStageAfter(1), first);
    EXPECT_NE(firstStageAfter(2), first);
    EXPECT_EQ(toneStageAfter(0), tone);
    EXPECT_EQ(toneStageAfter(1), tone);
    EXPECT_NE(toneStageAfter(2), tone);
}

// The treble and volume network: no response at DC, the treble pot lifting the highs, the volume pot
// scaling it all (its taper's first point, 0.002, at volume 0).
TEST(TimmyV3, ToneStageFollowsItsPots) {
    struct Case {
        float treble;
        float volume;
        float hz;
        float db;
    };
    const Case cases[] = {
        {0.00001f, 0.999999f, 100.0f, -3.52f},   {0.00001f, 0.999999f, 1000.0f, -10.1f},
        {0.00001f, 0.999999f, 3000.0f, -16.09f}, {0.5f, 0.999999f, 1000.0f, -8.2f},
        {0.99999f, 0.999999f, 1000.0f, -6.72f},  {0.99999f, 0.999999f, 3000.0f, -8.07f},
        {0.5f, 0.002f, 1000.0f, -62.18f},
    };
    for (const Case& c : cases) {
        TimmyV3ToneStage stage(kBlock, kRate);
        stage.setTreble(c.treble, true);
        stage.setVolume(c.volume, true);
        EXPECT_NEAR(stageGainDb(stage, c.hz), c.db, 0.2f) << c.treble << " " << c.volume << " " << c.hz;
    }
    TimmyV3ToneStage stage(kBlock, kRate);
    stage.setVolume(0.999999f, true);
    std::vector<float> steady(44100, 0.5f);
    for (std::size_t i = 0; i < steady.size(); i += kBlock) {
        stage.process(steady.data() + i, static_cast<int>(std::min<std::size_t>(kBlock, steady.size() - i)));
    }
    EXPECT_LT(std::fabs(steady.back()), 1e-4f);
    // The numerator has no s^3 term, so the bilinear map puts a second zero at half the sample rate:
    // at either pot's ends a tone of alternating samples dies away as well.
    for (const float treble : {0.00001f, 0.99999f}) {
        for (const float volume : {0.0000001f, 0.999999f}) {
            TimmyV3ToneStage top(kBlock, kRate);
            top.setTreble(treble, true);
            top.setVolume(volume, true);
            std::vector<float> nyquist(44100);
            for (std::size_t i = 0; i < nyquist.size(); ++i) {
                nyquist[i] = i % 2 == 0 ? 0.5f : -0.5f;
            }
            for (std::size_t i = 0; i + kBlock <= nyquist.size(); i += kBlock) {
                top.process(nyquist.data() + i, kBlock);
            }
            const std::size_t last = nyquist.size() / kBlock * kBlock;
            EXPECT_LT(std::fabs(nyquist[last - 1]), 1e-5f) << treble << " " << volume;
            EXPECT_LT(std::fabs(nyquist[last - 2]), 1e-5f) << treble << " " << volume;
        }
    }
}

// Knob values that the tapers and clamps make equal give equal output: gain 0 and 0.00001, bass and
// treble 1 and 0.9999 (both held to 0.99999), a knob below 0 or a NaN bass, treble or volume and 0,
// above 1 and 1 (a NaN gain is held below). Volume 0 is the taper's 0.002 against 0.97 at volume 1.
TEST(TimmyV3, KnobEndsAgree) {
    const std::vector<float> in = noise(kBlock * 40, 3, 0.3f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(runOf({0.0f, 1.0f, 1.0f, 0.5f, false}, in), runOf({0.00001f, 0.9999f, 0.9999f, 0.5f, false}, in));
    EXPECT_EQ(runOf({0.3f, -2.0f, 5.0f, nan, true}, in), runOf({0.3f, 0.0f, 1.0f, 0.0f, true}, in));
    EXPECT_EQ(runOf({0.6f, nan, nan, 0.7f, false}, in), runOf({0.6f, 0.0f, 0.0f, 0.7f, false}, in));
    EXPECT_NE(runOf({0.5f, 0.5f, 0.5f, 0.5f, true}, in), runOf({0.5f, 0.5f, 0.5f, 0.5f, false}, in));
    EXPECT_NEAR(toDb(gainAt({0.0f, 0.5f, 0.5f, 0.0f, false}, 1000.0f, 1e-3f)) -
                    toDb(gainAt({0.0f, 0.5f, 0.5f, 1.0f, false}, 1000.0f, 1e-3f)),
                toDb(0.002f / 0.97f), 0.1f);
}

// A NaN gain passes the 0.00001..0.9999 hold and the taper reads it at position 0: both gain stages
// get the taper's first point 0.002 itself, where a gain knob of 0, raised to 0.00001 first, gives
// 0.0020014. At once and gliding, on a running pedal; the output stays finite.
TEST(TimmyV3, ANaNGainIsTheGainTapersFirstPoint) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const bool immediate : {true, false}) {
        SCOPED_TRACE(immediate ? "at once" : "gliding");
        TimmyV3 drive(kBlock, kRate);
        apply(drive, {0.8f, 0.4f, 0.6f, 0.5f, false}, true);
        const std::vector<float> in = noise(kBlock * 16, 5, 0.3f);
        std::vector<float> out(in.size());
        for (std::size_t i = 0; i < in.size(); i += kBlock) {
            drive.process(&in[i], &out[i]);
        }
        drive.setGain(nan, immediate);
        for (const bool boost : {false, true}) {
            EXPECT_EQ(drive.getFirstStage(boost).getGainTarget(), 0.002f) << boost;
        }
        if (immediate) {
            EXPECT_EQ(drive.getFirstStage(false).getGainSmoother().getCurrent(), 0.002f);
        }
        for (std::size_t i = 0; i < in.size(); i += kBlock) {
            drive.process(&in[i], &out[i]);
        }
        EXPECT_TRUE(allFinite(out));
    }
    TimmyV3 zero(kBlock, kRate);
    zero.setGain(0.0f, true);
    EXPECT_NEAR(zero.getFirstStage(false).getGainTarget(), 0.0020014f, 1e-7f);
    EXPECT_GT(zero.getFirstStage(false).getGainTarget(), 0.002f);
}

// The boost switch takes effect at the next block, with no fade, and the stage switched back to carries
// on from its own history: a pedal switched on and off again for a block differs from one left off
// only for a short while after.
TEST(TimmyV3, BoostSwitchesAtTheNextBlock) {
    const std::vector<float> in = sine(440.0f, 0.01f, kBlock * 200);
    const Knobs k{0.6f, 0.5f, 0.5f, 1.0f, false};
    auto drive = std::make_shared<TimmyV3>(kBlock, kRate);
    apply(*drive, k, true);
    const BlockRun run = monoIntoRun(drive, kBlock);
    const std::vector<float> steady = runOf(k, in);
    std::vector<float> out(in.size());
    for (std::size_t i = 0; i < in.size(); i += kBlock) {
        drive->setBoost(i == 100 * kBlock);
        run(in.data() + i, out.data() + i);
    }
    for (std::size_t i = 0; i < 100 * kBlock; ++i) {
        ASSERT_EQ(out[i], steady[i]) << i;
    }
    const std::vector<float> boosted(out.begin() + 100 * kBlock, out.begin() + 101 * kBlock);
    const std::vector<float> plain(steady.begin() + 100 * kBlock, steady.begin() + 101 * kBlock);
    EXPECT_GT(peakOf(boosted), 1.2f * peakOf(plain));
    for (std::size_t i = in.size() - kBlock; i < in.size(); ++i) {
        ASSERT_NEAR(out[i], steady[i], 1e-3f) << i;
    }
}

TEST(TimmyV3, GlidingSettingsSettleWhereImmediateOnesStart) {
    const Knobs k{0.9f, 0.2f, 0.8f, 0.05f, false};
    const std::vector<float> in = sine(300.0f, 0.2f, kBlock * 600);
    const std::vector<float> glided = runBlocks(factoryOf(k, false)(kBlock), in, kBlock);
    const std::vector<float> direct = runOf(k, in);
    for (std::size_t i = in.size() - kBlock; i < in.size(); ++i) {
        ASSERT_NEAR(glided[i], direct[i], 1e-4f) << i;
    }
    // Built at volume 0.5, the gliding pedal starts far louder than volume 0.05 settles.
    EXPECT_GT(peakOf(std::vector<float>(glided.begin(), glided.begin() + kBlock)),
              2.0f * peakOf(direct, in.size() / 2));
}

TEST(TimmyV3, SetterFuzzStaysFinite) {
    for (float amplitude : {0.0f, 1.0f}) {
        auto drive = std::make_shared<TimmyV3>(kBlock, kRate);
        expectSetterFuzzStaysFinite(
            monoIntoRun(drive, kBlock),
            [&](float a, float b, int step) {
                apply(*drive, {a, b, a, b, step % 3 == 0}, step % 2 == 0);
            },
            amplitude, 3.0f);
    }
}

// Every knob jumps with the init flag and glides without it.
TEST(TimmyV3, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<TimmyV3>(
        "TimmyV3",
        [](int blockSize) {
            auto d = std::make_shared<TimmyV3>(blockSize, kRate);
            d->setGain(0.4f, true);
            d->setBass(0.4f, true);
            d->setTreble(0.4f, true);
            d->setVolume(0.4f, true);
            return d;
        },
        monoIntoRun<TimmyV3>, kBlock,
        {{"Gain", [](TimmyV3& d, bool f) { d.setGain(0.9f, f); }},
         {"Bass", [](TimmyV3& d, bool f) { d.setBass(0.9f, f); }},
         {"Treble", [](TimmyV3& d, bool f) { d.setTreble(0.9f, f); }},
         {"Volume", [](TimmyV3& d, bool f) { d.setVolume(0.9f, f); }}});
}

} // namespace
