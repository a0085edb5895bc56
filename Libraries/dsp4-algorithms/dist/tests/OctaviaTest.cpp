#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"
#include "DriveTestSignals.h"

#include "dist/Octavia/Octavia.h"
#include "dsp4-math/StandardTaper.h"
#include "tables/fitted/OctaviaCurves.h"

// The pedal's forms: the knobs and the mid gain take the value and the init flag, the octave switch
// its position alone.
static_assert(std::is_same_v<decltype(&Octavia::setFuzz), void (Octavia::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Octavia::setLevel), void (Octavia::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Octavia::setMidEqGaindB), void (Octavia::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Octavia::setOctaveEn), void (Octavia::*)(bool)>);
static_assert(std::is_same_v<decltype(&Octavia::process), void (Octavia::*)(float*, float*, float*, float*)>);

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float fuzz;
    float level;
    bool octave;
    float midDb;
};

void apply(Octavia& drive, const Knobs& k, bool immediate) {
    drive.setFuzz(k.fuzz, immediate);
    drive.setLevel(k.level, immediate);
    drive.setOctaveEn(k.octave);
    drive.setMidEqGaindB(k.midDb, immediate);
}

Factory factoryOf(const Knobs& k, bool immediate = true) {
    return knobbedFactory(k, apply, stereoRun<Octavia>, immediate);
}

std::vector<float> runOf(const Knobs& k, const std::vector<float>& in) {
    return runBlocks(factoryOf(k)(kBlock), in, kBlock);
}

// The level of hz in the second half of the output for a sine of the given frequency and amplitude.
float levelAt(const Knobs& k, float inHz, float amplitude, float outHz) {
    const std::vector<float> out = runOf(k, sine(inHz, amplitude, kBlock * 600));
    return toneAmplitude(out, outHz, out.size() / 2);
}

// The chain's fixed stages as built, each against one built from its figures: the 10 Hz input and
// output DC blockers and the 9500 Hz output low-pass at the sample rate; at four times it, the +7 dB
// 400 Hz and -8 dB 4200 Hz shelves (Q 0.5), the two 31 Hz high-passes, the 90 Hz Q 1.08 bass cut,
// the 3800 Hz treble cut, the 800 Hz Q 0.8 mid peak, the octave path's 150 Hz and 31 Hz high-passes,
// and the envelope (attack 0.2 s, release 0.49 s); then the drive and envelope figures.
TEST(Octavia, TheFixedStagesAndGainsAreTheirFigures) {
    using drivetest::expectBuiltAs;
    const Octavia drive(kBlock, kRate);
    const float up = 4.0f * kRate;
    expectBuiltAs(drive.getInputDcBlocker(), OnePoleLag(10.0f, kRate, 0.0f), "input DC blocker");
    expectBuiltAs(drive.getOutputDcBlocker(), OnePoleLag(10.0f, kRate, 0.0f), "output DC blocker");
    expectBuiltAs(drive.getOutputLowPass(), OnePoleLpf(9500.0f, kRate), "output low-pass");
    expectBuiltAs(drive.getLowShelf(), BqLowShelf(7.0f, 400.0f, 0.5f, up), "low shelf");
    expectBuiltAs(drive.getHighShelf(), BqHighShelf(-8.0f, 4200.0f, 0.5f, up), "high shelf");
    expectBuiltAs(drive.getStage2HighPassA(), OnePoleLag(31.0f, up, 0.0f), "stage 2 high-pass A");
    expectBuiltAs(drive.getStage2HighPassB(), OnePoleLag(31.0f, up, 0.0f), "stage 2 high-pass B");
    expectBuiltAs(drive.getBassCut(), ChamberlinSvf(90.0f, 1.08f, up), "bass cut");
    expectBuiltAs(drive.getTrebleCut(), OnePoleLpf(3800.0f, up), "treble cut");
    expectBuiltAs(drive.getMidEq(), BqPeak2(0.0f, 800.0f, 0.8f, up), "mid peak");
    expectBuiltAs(drive.getOctaveHighPass(), OnePoleLag(150.0f, up, 0.0f), "octave high-pass");
    expectBuiltAs(drive.getOctaveDcBlocker(), OnePoleLag(31.0f, up, 0.0f), "octave DC blocker");
    expectBuiltAs(drive.getEnvelopeFollower(), AttackReleaseGain(0.2f, 0.49f, up), "envelope");
    EXPECT_EQ(Octavia::kInputGain, 12.2f);
    EXPECT_EQ(Octavia::kStage3GainPerFuzz, 4.6f);
    EXPECT_EQ(Octavia::kStage3GainFloor, 0.4f);
    EXPECT_EQ(Octavia::kStage1EnvelopeShift, 0.4f);
    EXPECT_EQ(Octavia::kStage3EnvelopeShift, 0.16f);
    EXPECT_EQ(Octavia::kOctaveEnvelopeShift, 0.22f);
    EXPECT_EQ(Octavia::kOctaveRest, 0.9556066f);
}

// The smoothers as built: fuzz and level at 1.0 and 0.5 through 49.73592 Hz steps once a block, the
// mid gain and its compensation from 0 with 0.003 s time constants once a block, and the cross-fade's
// weights (direct 0, octave 1) with 0.001 s time constants at the sample rate but stepped once a
// block: a switch moves them 1 - exp(-1/44.1) = 0.02242 a block at 44.1 kHz. Switching off and on
// again within a block flips the targets back and leaves the weights where they were.
TEST(Octavia, TheSmoothersStartAndGlideAsBuilt) {
    Octavia drive(kBlock, kRate);
    const double blockRate = kRate / kBlock;
    const auto weightOf = [](double seconds, double rate) { return 1.0 - std::exp(-1.0 / (seconds * rate)); };
    struct Case {
        const char* name;
        const SmoothedValue& smoother;
        float start;
        double weight;
    };
    const double tau = 1.0 / (2.0 * 3.14159265358979323846 * 49.73592);
    for (const Case& c : {Case{"fuzz", drive.getFuzzSmoother(), 1.0f, weightOf(tau, blockRate)},
                          Case{"volume", drive.getVolumeSmoother(), 0.5f, weightOf(tau, blockRate)},
                          Case{"mid gain", drive.getMidGainSmoother(), 0.0f, weightOf(0.003, blockRate)},
                          Case{"mid compensation", drive.getMidCompensationSmoother(), 0.0f, weightOf(0.003, blockRate)},
                          Case{"direct", drive.getDirectWeight(), 0.0f, weightOf(0.001, kRate)},
                          Case{"octave", drive.getOctaveWeight(), 1.0f, weightOf(0.001, kRate)}}) {
        EXPECT_EQ(c.smoother.getCurrent(), c.start) << c.name;
        EXPECT_NEAR(c.smoother.getInputWeight(), c.weight, 1e-5 * c.weight) << c.name;
    }
    EXPECT_NEAR(weightOf(0.001, kRate), 0.02242, 5e-6);

    drive.setMidEqGaindB(0.0f, true);
    drive.setOctaveEn(false);
    std::vector<float> left(kBlock, 0.0f), right(kBlock, 0.0f);
    drive.process(left.data(), right.data(), left.data(), right.data());
    EXPECT_NEAR(drive.getDirectWeight().getCurrent(), 0.02242f, 5e-6f);
    EXPECT_NEAR(drive.getOctaveWeight().getCurrent(), 1.0f - 0.02242f, 5e-6f);
    drive.setOctaveEn(true);
    EXPECT_EQ(drive.getDirectWeight().getTarget(), 0.0f);
    EXPECT_EQ(drive.getOctaveWeight().getTarget(), 1.0f);
    EXPECT_NEAR(drive.getDirectWeight().getCurrent(), 0.02242f, 5e-6f);

    // Set live on a pedal as built, each control's glide takes one step a block: after b blocks it
    // has come 1 - (1 - w)^b of its way (fuzz from 1.0 toward "t30"(0) = 0, the level from 0.5 toward
    // 0.1, the mid gain from 0 toward 6 dB and its compensation from 0 toward 10^(-6/40)).
    Octavia gliding(kBlock, kRate);
    gliding.setFuzz(0.0f, false);
    gliding.setLevel(1.0f, false);
    gliding.setMidEqGaindB(6.0f, false);
    const Case glides[] = {
        {"fuzz", gliding.getFuzzSmoother(), 1.0f, weightOf(tau, blockRate)},
        {"volume", gliding.getVolumeSmoother(), 0.5f, weightOf(tau, blockRate)},
        {"mid gain", gliding.getMidGainSmoother(), 0.0f, weightOf(0.003, blockRate)},
        {"mid compensation", gliding.getMidCompensationSmoother(), 0.0f, weightOf(0.003, blockRate)}};
    for (int b = 1; b <= 2; ++b) {
        gliding.process(left.data(), right.data(), left.data(), right.data());
        for (const Case& c : glides) {
            const double to = c.smoother.getTarget();
            const double expected = to + (c.start - to) * std::pow(1.0 - c.weight, b);
            EXPECT_NEAR(c.smoother.getCurrent(), expected, 2e-6 * std::max(1.0, std::fabs(to)))
                << c.name << ", block " << b;
        }
    }
}

// The four curves' input ranges, in double.
struct StatedRange {
    double lo, hi;
};
constexpr StatedRange kStage1Range{-2.62524634, 1.44933767};
constexpr StatedRange kStage2Range{-1.51431164, 2.35369450};
constexpr StatedRange kStage3Range{-0.05326920, 0.14180644};
constexpr StatedRange kOctaveRange{-2.80017374, 3.77425232};

// A fitted table's rows widened to double and the double spline over them on the curve's range, the
// rows kept for the program's life as the spline reads them where they lie.
template <int N, const tables::FittedSpline<N>& Table> CubicSpline<N, double> widenedCurve(StatedRange range) {
    struct Rows {
        double rows[N + 1][4];
    };
    static const Rows wide = [] {
        Rows rows{};
        for (int r = 0; r <= N; ++r) {
            for (int c = 0; c < 4; ++c) {
                rows.rows[r][c] = static_cast<double>(Table.rows[r][c]);
            }
        }
        return rows;
    }();
    return CubicSpline<N, double>(wide.rows, static_cast<double>(Table.scale), range.lo, range.hi);
}

// Each double spline spans its curve's range as a double, not as the float its fitted table carries
// (up to half a float step off); the table was fitted for that range to a float's precision.
TEST(Octavia, TheCurvesSpanTheirRangesInDouble) {
    const Octavia drive(kBlock, kRate);
    const struct {
        const char* name;
        double lower, upper;
        StatedRange range;
        float tableLo, tableHi;
    } cases[] = {
        {"stage 1", drive.getStage1Curve().lower(), drive.getStage1Curve().upper(), kStage1Range,
         tables::kOctaviaStage1Curve.lo, tables::kOctaviaStage1Curve.hi},
        {"stage 2", drive.getStage2Curve().lower(), drive.getStage2Curve().upper(), kStage2Range,
         tables::kOctaviaStage2Curve.lo, tables::kOctaviaStage2Curve.hi},
        {"stage 3", drive.getStage3Curve().lower(), drive.getStage3Curve().upper(), kStage3Range,
         tables::kOctaviaStage3Curve.lo, tables::kOctaviaStage3Curve.hi},
        {"octave", drive.getOctaveCurve().lower(), drive.getOctaveCurve().upper(), kOctaveRange,
         tables::kOctaviaOctaveCurve.lo, tables::kOctaviaOctaveCurve.hi},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.lower, c.range.lo) << c.name;
        EXPECT_EQ(c.upper, c.range.hi) << c.name;
        EXPECT_EQ(static_cast<float>(c.range.lo), c.tableLo) << c.name;
        EXPECT_EQ(static_cast<float>(c.range.hi), c.tableHi) << c.name;
    }
}

// The block is its twenty steps, rebuilt sample by sample from fresh parts built as the pedal builds
// them, with the block's control values the pedal's smoothers stand at: the mono mix, the 10 Hz DC
// blocker and 12.2 x fuzz; four times up (each sample four times, then the anti-imaging filter); per
// oversampled sample the envelope, the two shelves, stage 1 less 0.4 of the envelope, stage 2, the two
// 31 Hz cuts, 4.6 x fuzz + 0.4, stage 3 with 0.16 of the envelope added, the bass cut's high-pass, the
// treble cut, the mid peak; the octave path from there (150 Hz cut, less 0.22 of the envelope, the
// rectifier less its rest 0.9556066, its 31 Hz cut) mixed with the direct path by the two weights;
// the anti-aliasing filter, every fourth sample; the output DC blocker, low-pass and compensation x
// volume. Bit for bit over blocks where the fuzz glides and the octave switches off, then on again:
// both paths run all along.
TEST(Octavia, TheBlockIsItsSteps) {
    const float up = 4.0f * kRate;
    constexpr int kLength = 4 * kBlock;
    Octavia drive(kBlock, kRate);
    apply(drive, {0.8f, 0.6f, true, 3.0f}, true);

    AttackReleaseGain follower(0.2f, 0.49f, up);
    OnePoleLag inputDc(10.0f, kRate, 0.0f), outputDc(10.0f, kRate, 0.0f);
    BqLowShelf lowShelf(7.0f, 400.0f, 0.5f, up);
    BqHighShelf highShelf(-8.0f, 4200.0f, 0.5f, up);
    OnePoleLag cutA(31.0f, up, 0.0f), cutB(31.0f, up, 0.0f);
    ChamberlinSvf bassCut(90.0f, 1.08f, up);
    OnePoleLpf trebleCut(3800.0f, up);
    BqPeak2 midEq(0.0f, 800.0f, 0.8f, up);
    OnePoleLag octaveCut(150.0f, up, 0.0f), octaveDc(31.0f, up, 0.0f);
    OnePoleLpf outputLowPass(9500.0f, kRate);
    const auto stage1 = widenedCurve<95, tables::kOctaviaStage1Curve>(kStage1Range);
    const auto stage2 = widenedCurve<31, tables::kOctaviaStage2Curve>(kStage2Range);
    const auto stage3 = widenedCurve<44, tables::kOctaviaStage3Curve>(kStage3Range);
    const auto rectifier = widenedCurve<81, tables::kOctaviaOctaveCurve>(kOctaveRange);
    UpDownSampler::UpSampleFilter410 upFilter, downFilter;
    const auto highPass = [](OnePoleLag& lag, float x) {
        float y = 0.0f;
        lag.processHighPass(&x, &x + 1, &y);
        return y;
    };

    constexpr int kBlocks = 24;
    const std::vector<float> left = sine(330.0f, 0.4f, kBlock * kBlocks);
    const std::vector<float> right = noise(kBlock * kBlocks, 9, 0.3f);
    std::vector<float> outL(kBlock), outR(kBlock), base(kBlock), work(kLength);
    for (int b = 0; b < kBlocks; ++b) {
        if (b == 4) {
            drive.setFuzz(0.3f, false);
        }
        if (b == 8) {
            drive.setOctaveEn(false);
        }
        if (b == 16) {
            drive.setOctaveEn(true);
        }
        std::vector<float> inL(left.begin() + b * kBlock, left.begin() + (b + 1) * kBlock);
        std::vector<float> inR(right.begin() + b * kBlock, right.begin() + (b + 1) * kBlock);
        drive.process(inL.data(), inR.data(), outL.data(), outR.data());
        const float fuzz = drive.getFuzzSmoother().getCurrent();
        const float direct = drive.getDirectWeight().getCurrent();
        const float octave = drive.getOctaveWeight().getCurrent();
        midEq.setGain(drive.getMidGainSmoother().getCurrent());
        const float level = drive.getMidCompensationSmoother().getCurrent() * drive.getVolumeSmoother().getCurrent();

        for (int i = 0; i < kBlock; ++i) {
            base[i] = highPass(inputDc, 0.5f * inL[i] + 0.5f * inR[i]) * (12.2f * fuzz);
            for (int k = 0; k < 4; ++k) {
                work[4 * i + k] = base[i];
            }
        }
        upFilter.process(work.data(), work.data() + kLength, work.data());
        const float stage3Gain = 4.6f * fuzz + 0.4f;
        for (float& w : work) {
            const float envelope = follower.process(w);
            float x = highShelf.processSample(lowShelf.processSample(w)) - 0.4f * envelope;
            x = static_cast<float>(stage2.evaluate(static_cast<float>(stage1.evaluate(x))));
            x = highPass(cutB, highPass(cutA, x)) * stage3Gain;
            x = static_cast<float>(stage3.evaluate(0.16f * envelope + x));
            bassCut.process(x);
            x = midEq.processSample(trebleCut.process(bassCut.getHighPass()));
            float o = highPass(octaveCut, x) - 0.22f * envelope;
            o = static_cast<float>(rectifier.evaluate(o));
            w = octave * highPass(octaveDc, o - 0.9556066f) + direct * x;
        }
        downFilter.process(work.data(), work.data() + kLength, work.data());
        for (int i = 0; i < kBlock; ++i) {
            const float expected = outputLowPass.process(highPass(outputDc, work[4 * i])) * level;
            ASSERT_EQ(outL[i], expected) << "block " << b << ", sample " << i;
            ASSERT_EQ(outR[i], expected) << "block " << b << ", sample " << i;
        }
    }
    EXPECT_LT(drive.getFuzzSmoother().getCurrent(), 0.9f * StandardTaper("t30").calc(0.8f)); // it glided
    EXPECT_GT(drive.getDirectWeight().getCurrent(), 0.0f);                                   // and the switch moved
}

TEST(Octavia, FamilyProperties) {
    for (const Knobs& k :
         {Knobs{1.0f, 1.0f, true, 6.0f}, Knobs{0.3f, 0.5f, false, -6.0f}, Knobs{1.0f, 1.0f, false, 0.0f}}) {
        // Beyond their ranges the stage curves go on along lines, so a +40 dB input comes through the
        // fuzz path at about half its size; the envelope's 0.49 s release makes the tail long.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 3.0f, 3000, "Octavia", 0.6f);
    }
    // The cross-fade glides in block steps, so blocks of 13 and of 1 agree only with it at rest: the
    // octave on, as built.
    expectOddBlocksMatchSingleSamples(factoryOf({1.0f, 1.0f, true, 6.0f}), 1e-5f, "Octavia");
    expectOddBlocksMatchSingleSamples(factoryOf({0.3f, 0.5f, true, -6.0f}), 1e-5f, "Octavia");
}

// The octave path doubles the frequency: with the octave on, a 200 Hz tone comes out mostly at 400 Hz;
// with it off, mostly at 200 Hz.
TEST(Octavia, OctavePathDoublesTheFrequency) {
    const Knobs on{1.0f, 1.0f, true, 0.0f};
    const Knobs off{1.0f, 1.0f, false, 0.0f};
    EXPECT_GT(levelAt(on, 200.0f, 0.3f, 400.0f), 2.0f * levelAt(on, 200.0f, 0.3f, 200.0f));
    EXPECT_GT(levelAt(off, 200.0f, 0.3f, 200.0f), 2.0f * levelAt(off, 200.0f, 0.3f, 400.0f));
}

// On a small signal the plain path is linear: the mid peak lifts 800 Hz by its gain less the
// compensation's half (+6 dB: +3 dB there; -6 dB: -3 dB), and level 1 against 0.5 is the "t30"
// taper's ratio.
TEST(Octavia, MidGainAndLevelScaleThePlainPath) {
    const Knobs flat{0.5f, 0.5f, false, 0.0f};
    const float reference = toDb(levelAt(flat, 800.0f, 1e-4f, 800.0f));
    EXPECT_NEAR(toDb(levelAt({0.5f, 0.5f, false, 6.0f}, 800.0f, 1e-4f, 800.0f)) - reference, 3.0f, 0.1f);
    EXPECT_NEAR(toDb(levelAt({0.5f, 0.5f, false, -6.0f}, 800.0f, 1e-4f, 800.0f)) - reference, -3.0f, 0.1f);
    EXPECT_NEAR(toDb(levelAt({0.5f, 0.5f, false, 40.0f}, 800.0f, 1e-4f, 800.0f)) - reference, 20.0f, 0.1f)
        << "the mid gain is taken past the unit's range";
    const StandardTaper t30("t30");
    EXPECT_NEAR(toDb(levelAt({0.5f, 1.0f, false, 0.0f}, 800.0f, 1e-4f, 800.0f)) - reference,
                toDb(t30.calc(1.0f) / t30.calc(0.5f)), 0.05f);
}

// The mid gain's compensation, heard at the bell's centre: the +6 dB bell there (twice its dB
// in amplitude, 1.9953) leaves the output 10^(-6/40) = 0.708 of that, and -6 dB leaves 1.413.
TEST(Octavia, TheMidGainIsCompensatedByMinusAQuarterOfItsDecibels) {
    const Knobs flat{0.5f, 0.5f, false, 0.0f};
    const float reference = levelAt(flat, 800.0f, 1e-4f, 800.0f);
    struct Case {
        float midDb;
        double compensation;
    };
    for (const Case& c : {Case{6.0f, 0.708}, Case{-6.0f, 1.413}}) {
        const float level = levelAt({0.5f, 0.5f, false, c.midDb}, 800.0f, 1e-4f, 800.0f);
        const double bell = std::pow(10.0, c.midDb / 20.0);
        EXPECT_NEAR(level / reference / bell, c.compensation, 5e-4) << c.midDb;
    }
    // The factor is the fast power of two of log2(10) x (-dB x 0.5 / 20), bit for bit: c = max(p, -126),
    // z = c - trunc(c) (+1 below 0), the float of the bits trunc(2^23 (c + 121.274055 + 27.728024 /
    // (4.8425255 - z) - 1.4901291 z)).
    const auto fastPower = [](float p) {
        const float c = std::max(p, -126.0f);
        const float z = c - static_cast<float>(static_cast<int>(c)) + (p < 0.0f ? 1.0f : 0.0f);
        const auto bits = static_cast<std::uint32_t>(
            static_cast<std::int64_t>((c + 121.274055f + 27.728024f / (4.8425255f - z) - 1.4901291f * z) * 8388608.0f));
        float result = 0.0f;
        std::memcpy(&result, &bits, sizeof result);
        return result;
    };
    for (const float db : {6.0f, -6.0f, 2.5f, 0.0f}) {
        Octavia drive(kBlock, kRate);
        drive.setMidEqGaindB(db, true);
        EXPECT_EQ(drive.getMidCompensationSmoother().getTarget(), fastPower(3.3218646f * (-db * 0.5f / 20.0f))) << db;
    }
}

// The level is 0.1 x "t30"(knob), so the knob at 1 gives 0.1 and 0.5 gives 0.1 x "t30"(0.5), against
// the 0.5 the level is built at; it scales the output and nothing before it.
TEST(Octavia, TheLevelIsATenthOfItsTaper) {
    const std::vector<float> in = noise(kBlock * 40, 5, 0.3f);
    const auto runAt = [&](float level, bool set) {
        auto drive = std::make_shared<Octavia>(kBlock, kRate);
        drive->setFuzz(0.7f, true);
        drive->setOctaveEn(true);
        drive->setMidEqGaindB(2.0f, true);
        if (set) {
            drive->setLevel(level, true);
        }
        return runBlocks(stereoRun(drive, kBlock), in, kBlock);
    };
    const std::vector<float> built = runAt(0.0f, false);
    ASSERT_GT(peakOf(built), 1e-3f);
    const StandardTaper t30("t30");
    for (const auto& [knob, factor] : {std::pair{1.0f, 0.1}, std::pair{0.5f, 0.1 * t30.calc(0.5f)}}) {
        const std::vector<float> out = runAt(knob, true);
        // Within 1e-6 of the peak, not exact: the level and the mid-gain compensation are one factor
        // (their float product), so another level's output is not the built one rescaled in float.
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_NEAR(out[i], built[i] * factor / 0.5, 1e-6 * peakOf(built)) << knob << " sample " << i;
        }
    }
}

// Until the mid gain is first set its compensation is 0: silence. Fuzz 0 feeds the chain silence.
TEST(Octavia, SilentUntilTheMidGainIsSetAndAtFuzzZero) {
    auto unset = std::make_shared<Octavia>(kBlock, kRate);
    EXPECT_EQ(peakOf(runBlocks(stereoRun(unset, kBlock), sine(440.0f, 0.5f, kBlock * 20), kBlock)), 0.0f);
    const std::vector<float> out = runOf({0.0f, 1.0f, true, 0.0f}, sine(440.0f, 0.5f, kBlock * 1000));
    EXPECT_LT(peakOf(out, out.size() - kBlock), 1e-5f);
}

// A mid gain whose bell factor 10^(dB/20) is not finite (1000 dB, whose compensation 10^(-dB/40) is)
// or whose compensation is not (-2000 dB) is ignored: a unit given nothing else stays as silent as
// one whose mid gain was never set. -1000 dB (a bell of 0, a compensation of 1e25) is taken.
TEST(Octavia, AMidGainWithoutAFiniteFactorIsIgnored) {
    const std::vector<float> in = sine(440.0f, 0.5f, kBlock * 40);
    for (float db : {1000.0f, -2000.0f}) {
        EXPECT_EQ(peakOf(runOf({1.0f, 0.5f, true, db}, in)), 0.0f) << db;
    }
    const std::vector<float> taken = runOf({1.0f, 0.5f, true, -1000.0f}, in);
    EXPECT_GT(peakOf(taken), 0.0f);
    for (float y : taken) {
        ASSERT_TRUE(std::isfinite(y));
    }
}

// Fuzz and level are held to 0..1 (a NaN as 0); a NaN mid gain is 0 dB.
TEST(Octavia, KnobEndsAgree) {
    const std::vector<float> in = noise(kBlock * 40, 3, 0.3f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(runOf({3.0f, 1e30f, true, 6.0f}, in), runOf({1.0f, 1.0f, true, 6.0f}, in));
    EXPECT_EQ(runOf({nan, 0.5f, false, nan}, in), runOf({0.0f, 0.5f, false, 0.0f}, in));
    // Past either end of the travel each knob takes that end's value: fuzz "t30" of 0 or 1, level a
    // tenth of it (below 0 the taper itself would run negative).
    const StandardTaper t30("t30");
    const struct {
        float knob;
        float taper;
    } ends[] = {{-2.0f, t30.calc(0.0f)}, {-0.25f, t30.calc(0.0f)}, {1.5f, t30.calc(1.0f)}, {40.0f, t30.calc(1.0f)}};
    for (const auto& e : ends) {
        Octavia drive(kBlock, kRate);
        drive.setFuzz(e.knob, false);
        drive.setLevel(e.knob, false);
        EXPECT_EQ(drive.getFuzzSmoother().getTarget(), e.taper) << e.knob;
        EXPECT_EQ(drive.getVolumeSmoother().getTarget(), 0.1f * e.taper) << e.knob;
    }
}

TEST(Octavia, GlidingSettingsSettleWhereImmediateOnesStart) {
    const Knobs k{0.6f, 0.05f, true, 3.0f};
    const std::vector<float> in = sine(300.0f, 0.2f, kBlock * 600);
    const std::vector<float> glided = runBlocks(factoryOf(k, false)(kBlock), in, kBlock);
    const std::vector<float> direct = runOf(k, in);
    for (std::size_t i = in.size() - kBlock; i < in.size(); ++i) {
        ASSERT_NEAR(glided[i], direct[i], 1e-4f) << i;
    }
    // Built at level 0.5, the gliding pedal starts louder than level 0.05 settles.
    EXPECT_GT(peakOf(std::vector<float>(glided.begin(), glided.begin() + 4 * kBlock)),
              2.0f * peakOf(direct, in.size() / 2));
}

// The fuzz reaches a mid gain of 30 dB, taken as it comes (nothing holds it): the bell less its
// compensation, +15 dB, lifts the output there about fivefold.
TEST(Octavia, SetterFuzzStaysFinite) {
    for (float amplitude : {0.0f, 1.0f}) {
        auto drive = std::make_shared<Octavia>(kBlock, kRate);
        expectSetterFuzzStaysFinite(
            stereoRun(drive, kBlock),
            [&](float a, float b, int step) {
                apply(*drive, {a, b, step % 3 == 0, a * 10.0f}, step % 2 == 0);
            },
            amplitude, 16.0f);
    }
}

// Every knob jumps with the init flag and glides without it.
TEST(Octavia, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<Octavia>(
        "Octavia",
        [](int blockSize) {
            auto d = std::make_shared<Octavia>(blockSize, kRate);
            d->setFuzz(0.4f, true);
            d->setLevel(0.4f, true);
            d->setMidEqGaindB(0.0f, true);
            return d;
        },
        stereoRun<Octavia>, kBlock,
        {{"fuzz", [](Octavia& d, bool f) { d.setFuzz(0.9f, f); }},
         {"level", [](Octavia& d, bool f) { d.setLevel(0.9f, f); }},
         {"mid EQ", [](Octavia& d, bool f) { d.setMidEqGaindB(9.0f, f); }}});
}

} // namespace
