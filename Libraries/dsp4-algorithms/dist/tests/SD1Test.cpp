#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "BitPattern.h"
#include "DriveTestKit.h"

#include "dist/SD1/SD1.h"
#include "dist/SD1/SD1Stages.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/EndpointList.h"
#include "tables/SD1Tables.h"
#include "tables/fitted/SD1Curves.h"

// The setter forms: every knob takes the init flag.
static_assert(std::is_same_v<decltype(&SD1::setDrive), void (SD1::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&SD1::setTone), void (SD1::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&SD1::setLevel), void (SD1::*)(float, bool)>);

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float drive;
    float tone;
    float level;
};

void apply(SD1& drive, const Knobs& k, bool immediate) {
    drive.setDrive(k.drive, immediate);
    drive.setTone(k.tone, immediate);
    drive.setLevel(k.level, immediate);
}

Factory factoryOf(const Knobs& k, bool immediate = true) {
    return knobbedFactory(k, apply, monoRun<SD1>, immediate);
}

std::vector<float> runOf(const Knobs& k, const std::vector<float>& in) {
    return runBlocks(factoryOf(k)(kBlock), in, kBlock);
}

// The small-signal gain in dB (the clipping curve on its slope through zero).
float gainDb(const Knobs& k, float hz) {
    constexpr float kAmplitude = 2e-4f;
    const std::vector<float> out = runOf(k, sine(hz, kAmplitude, kBlock * 300));
    return toDb(toneAmplitude(out, hz, out.size() / 2) / kAmplitude);
}

// The three networks with their knobs moved mid-run (after the glides came to rest, while they
// move, and at once), bit for bit as the form that steps every glide every sample gave them: the
// FNV-1a hash of that form's output bits.
TEST(SD1Stages, MidRunMovesMatchThePerSampleForm) {
    constexpr float kUpRate = 4.0f * kRate;
    constexpr int kLength = 4 * kBlock;
    SD1DriveStage drive(kLength, kUpRate);
    SD1ToneStage tone(kLength, kUpRate);
    SD1LevelStage level(kLength, kUpRate);
    drive.setDrive(0.5f, true);
    tone.setTone(0.5f, true);
    level.setLevel(0.5f, true);
    const std::vector<float> in = noise(kLength * 90, 5, 0.01f);
    std::vector<float> out = in;
    const auto runChunks = [&](int from, int to) {
        for (int c = from; c < to; ++c) {
            float* chunk = out.data() + c * kLength;
            drive.process(chunk, kLength);
            tone.process(chunk, kLength);
            level.process(chunk, kLength);
        }
    };
    runChunks(0, 30);
    drive.setDrive(0.9f, false);
    tone.setTone(0.2f, false);
    level.setLevel(0.8f, false);
    runChunks(30, 60);
    drive.setDrive(0.1f, true);
    tone.setTone(0.7f, true);
    level.setLevel(0.3f, true);
    runChunks(60, 90);
    const std::uint64_t hash = floatRunHash(out);
    EXPECT_EQ(hash, 0x0294273f6dab1679ull) << std::hex << hash;
}

// The tone network's prototype at the two ends of its position and at a quarter of it (where the
// squared terms part from the linear ones): N0 = D0 = 294,000,000 throughout, N1, N2, D1, D2 and D3
// from their polynomials in the position.
TEST(SD1ToneStage, PrototypeAtTheEndsOfTheTonePosition) {
    struct Case {
        double x;
        double n1, n2, d1, d2, d3;
    };
    const Case cases[] = {
        {0.0, 33130.86, 0.373086, 165430.86, 14.2746408, 0.00006715548},
        {1.0, 112510.86, 0.373086, 86050.86, 6.3366408, 0.00006715548},
        {0.25, 82743.36, 3.349836, 175353.36, 20.6250408, 0.00060297048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x = " << c.x);
        std::array<double, 3> n;
        std::array<double, 4> d;
        SD1ToneStage::analogue(c.x, n, d);
        EXPECT_EQ(n[0], 294000000.0);
        EXPECT_EQ(d[0], 294000000.0);
        const auto expectDigits = [](double actual, double printed) {
            EXPECT_NEAR(actual, printed, std::fabs(printed) * 1e-12) << printed;
        };
        expectDigits(n[1], c.n1);
        expectDigits(n[2], c.n2);
        expectDigits(d[1], c.d1);
        expectDigits(d[2], c.d2);
        expectDigits(d[3], c.d3);
    }
}

// The drive network: N1 = 3618, N2 = 180.24876 m + 7.443378252, N3 = 0.03228336 m + 0.001217082672
// over D0..D3 = 2010000, 4448.64954, 1.579464612, 0.000151731792, then the gain 0.00453361628243487;
// the level network: N1 = 0.01 c, N2 = 0.00048034 c over D0 = 1, D1 = 0.060034 + 0.00047 c,
// D2 = 0.000576408 + 0.00000564 c - 0.0000047 c^2, then the gain 0.925. Each held at both ends, the
// level network also at half travel, where its squared term parts from the linear one.
TEST(SD1Stages, DriveAndLevelPrototypesAtTheEndsOfTheirPots) {
    const auto expectDigits = [](double actual, double printed) {
        EXPECT_NEAR(actual, printed, std::fabs(printed) * 1e-12 + 1e-300) << printed;
    };
    const struct {
        double m;
        std::array<double, 4> n;
    } drive[] = {{0.0, {0.0, 3618.0, 7.443378252, 0.001217082672}},
                 {1.0, {0.0, 3618.0, 187.692138252, 0.033500442672}}};
    for (const auto& c : drive) {
        SCOPED_TRACE(testing::Message() << "drive pot " << c.m);
        std::array<double, 4> n;
        std::array<double, 4> d;
        SD1DriveStage::analogue(c.m, n, d);
        EXPECT_EQ(n[0], 0.0);
        for (int i = 1; i < 4; ++i) {
            expectDigits(n[i], c.n[i]);
        }
        expectDigits(d[0], 2010000.0);
        expectDigits(d[1], 4448.64954);
        expectDigits(d[2], 1.579464612);
        expectDigits(d[3], 0.000151731792);
    }
    EXPECT_EQ(SD1DriveStage::kOutputGain, 0.00453361628243487);
    // The network's mid-band gain, N2 / D2, at the drive pot's ends: about 4.7 at its fraction 3.93e-6
    // (drive 0) and about 119 at 1.
    for (const auto& [m, midBand, within] : {std::tuple{3.93e-6, 4.7, 0.05}, std::tuple{1.0, 119.0, 0.5}}) {
        std::array<double, 4> n;
        std::array<double, 4> d;
        SD1DriveStage::analogue(m, n, d);
        EXPECT_NEAR(n[2] / d[2], midBand, within) << m;
    }

    const struct {
        double c;
        double n1, n2, d1, d2;
    } level[] = {{0.0, 0.0, 0.0, 0.060034, 0.000576408},
                 {1.0, 0.01, 0.00048034, 0.060504, 0.000577348},
                 {0.5, 0.005, 0.00024017, 0.060269, 0.000578053}};
    for (const auto& c : level) {
        SCOPED_TRACE(testing::Message() << "level pot " << c.c);
        std::array<double, 3> n;
        std::array<double, 3> d;
        SD1LevelStage::analogue(c.c, n, d);
        EXPECT_EQ(n[0], 0.0);
        expectDigits(n[1], c.n1);
        expectDigits(n[2], c.n2);
        EXPECT_EQ(d[0], 1.0);
        expectDigits(d[1], c.d1);
        expectDigits(d[2], c.d2);
    }
    EXPECT_EQ(SD1LevelStage::kOutputGain, 0.925);
    // The diode curve's middle piece between -0.009050966799187809 and its mirror.
    EXPECT_EQ(SD1(kBlock, kRate).getClipLimit(), 0.009050966799187809);
}

// The pedal's trims, 10^-0.05 ahead of the tone network and on the output and 10^0.05 behind the
// level network (the clip limit is held with the curve's figures above).
TEST(SD1, TheTrimsAreTheirFigures) {
    EXPECT_EQ(SD1::kMinusOneDb, static_cast<float>(std::pow(10.0, -0.05)));
    EXPECT_EQ(SD1::kPlusOneDb, static_cast<float>(std::pow(10.0, 0.05)));
}

// The glides as built: drive, tone, level and the clip make-up gain start at 0 and step every sample
// at three times the rate through 49.73592 Hz, heading for drive 0, tone 0.000148, level 0.000354 and
// make-up 5.2. The make-up gain is 1.5 at drive 0.125, 1.0 at 0.25 and 0.97 at 1; tone 0.5 is 0.5292
// and level 1 is 1.
TEST(SD1, TheGlidesAndWhereTheKnobsSendThem) {
    const float perSample = SmoothedValue(0.0f, 49.73592f, 3.0f * kRate).getInputWeight();
    const SD1 unset(kBlock, kRate);
    const struct {
        const char* name;
        const SmoothedValue& smoother;
        double target;
    } glides[] = {{"drive", unset.getDriveStage().getDriveSmoother(), 0.0},
                  {"tone", unset.getToneStage().getToneSmoother(), 0.000148},
                  {"level", unset.getLevelStage().getLevelSmoother(), 0.000354},
                  {"clip gain", unset.getClipGainSmoother(), 5.2}};
    for (const auto& g : glides) {
        EXPECT_EQ(g.smoother.getCurrent(), 0.0f) << g.name;
        EXPECT_EQ(g.smoother.getInputWeight(), perSample) << g.name;
        EXPECT_NEAR(g.smoother.getTarget(), g.target, 5e-7 * std::max(1.0, g.target)) << g.name;
    }
    // The drive smoother takes the knob itself, held to 0..1: past either end it takes that end (the
    // stage's own tapers would hide a knob left outside).
    const struct {
        float knob;
        double makeUp;
        float held;
    } drives[] = {{0.0f, 5.2, 0.0f},  {0.125f, 1.5, 0.125f}, {0.25f, 1.0, 0.25f},
                  {1.0f, 0.97, 1.0f}, {-0.5f, 5.2, 0.0f},    {1.5f, 0.97, 1.0f}};
    for (const auto& d : drives) {
        SD1 pedal(kBlock, kRate);
        pedal.setDrive(d.knob, true);
        EXPECT_NEAR(pedal.getClipGainSmoother().getCurrent(), d.makeUp, 5e-7) << d.knob;
        EXPECT_EQ(pedal.getDriveStage().getDriveSmoother().getCurrent(), d.held) << d.knob;
    }
    SD1 pedal(kBlock, kRate);
    pedal.setTone(0.5f, false);
    pedal.setLevel(1.0f, false);
    EXPECT_NEAR(pedal.getToneStage().getToneSmoother().getTarget(), 0.5292, 5e-7);
    EXPECT_EQ(pedal.getLevelStage().getLevelSmoother().getTarget(), 1.0f);

    // Set live on a pedal as built, each glide takes one step for every oversampled sample: a block
    // of kBlock samples moves it 1 - (1 - w)^(3 kBlock) of the way from 0 (drive 1 and its make-up
    // gain 0.97, tone 1, level 1).
    SD1 gliding(kBlock, kRate);
    gliding.setDrive(1.0f, false);
    gliding.setTone(1.0f, false);
    gliding.setLevel(1.0f, false);
    std::vector<float> out(kBlock);
    for (int b = 1; b <= 2; ++b) {
        std::fill(gliding.getInputBuffer(), gliding.getInputBuffer() + kBlock, 0.0f);
        gliding.process(gliding.getInputBuffer(), gliding.getInputBuffer() + kBlock, out.data());
        const double reached = 1.0 - std::pow(1.0 - static_cast<double>(perSample), 3 * kBlock * b);
        const struct {
            const char* name;
            const SmoothedValue& smoother;
            double target;
        } moved[] = {{"drive", gliding.getDriveStage().getDriveSmoother(), 1.0},
                     {"tone", gliding.getToneStage().getToneSmoother(), 1.0},
                     {"level", gliding.getLevelStage().getLevelSmoother(), 1.0},
                     {"clip gain", gliding.getClipGainSmoother(), 0.97}};
        for (const auto& m : moved) {
            EXPECT_NEAR(m.smoother.getCurrent(), m.target * reached, 1e-5 * m.target) << m.name << ", block " << b;
        }
    }
}

TEST(SD1, FamilyProperties) {
    for (const Knobs& k : {Knobs{1.0f, 1.0f, 1.0f}, Knobs{0.0f, 0.0f, 0.5f}, Knobs{0.5f, 0.5f, 1.0f}}) {
        // The output buffer curve holds the signal at about 2.07, and the level network passes it at
        // about 0.925 x its peak gain.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 2.5f, 200, "SD1");
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-5f, "SD1");
    }
}

// Each knob against its stage's figures, as ratios of two settings at 1 kHz on a small signal (the
// rest of the chain cancels): drive 0 to 1 moves the pot fraction from 3.93e-6 to 1 (mid-band gain
// about 4.7 to 119) and the make-up gain from 5.2 to 0.97, drive 0.125 to 0.25 the fraction from
// 0.0611 to 0.2953, the output scale from 0.6 to 1.0902 and the make-up gain from 1.5 to 1; tone 0.5
// is position 0.5292 and tone 1 position 1 against 0.000148 at tone 0; level 1 is position 1 against
// 0.4907 at 0.5.
TEST(SD1, KnobsFollowTheirTapersThroughTheStages) {
    struct Case {
        Knobs from;
        Knobs to;
        float hz;
        float db;
    };
    const Case cases[] = {
        {{0.0f, 0.5f, 0.5f}, {1.0f, 0.5f, 0.5f}, 1000.0f, 25.99f},
        {{0.125f, 0.5f, 0.5f}, {0.25f, 0.5f, 0.5f}, 1000.0f, 12.21f},
        {{0.5f, 0.0f, 0.5f}, {0.5f, 0.5f, 0.5f}, 1000.0f, 7.00f},
        {{0.5f, 0.0f, 0.5f}, {0.5f, 1.0f, 0.5f}, 3000.0f, 17.96f},
        {{0.5f, 0.0f, 0.5f}, {0.5f, 1.0f, 0.5f}, 100.0f, 0.51f},
        {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 1.0f}, 1000.0f, 6.19f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(gainDb(c.to, c.hz) - gainDb(c.from, c.hz), c.db, 0.15f) << c.to.drive << " " << c.hz;
    }
}

// The pedal does not invert: at 1 kHz, where its stages' phases nearly cancel, the output follows the
// input.
TEST(SD1, OutputIsNotInverted) {
    const std::vector<float> in = sine(1000.0f, 2e-4f, kBlock * 200);
    const std::vector<float> out = runOf({0.25f, 0.5f, 0.5f}, in);
    double correlation = 0.0;
    for (std::size_t i = in.size() / 2; i < in.size(); ++i) {
        correlation += static_cast<double>(in[i]) * out[i];
    }
    EXPECT_GT(correlation, 0.0);
}

// Before any setter the controls glide up from 0 toward drive, tone and level 0: the first block is
// nearly silent. Silence gives silence.
TEST(SD1, UnsetPedalStartsNearlySilentAndSilenceStaysSilent) {
    SD1 drive(kBlock, kRate);
    const std::vector<float> in = sine(1000.0f, 0.5f, kBlock);
    std::vector<float> out(kBlock);
    std::copy(in.begin(), in.end(), drive.getInputBuffer());
    drive.process(drive.getInputBuffer(), drive.getInputBuffer() + kBlock, out.data());
    EXPECT_LT(peakOf(out), 1e-4f);
    EXPECT_LT(peakOf(runOf({1.0f, 1.0f, 1.0f}, std::vector<float>(kBlock * 200, 0.0f))), 1e-6f);
}

// Knobs above 1 act as 1, below 0 and NaN as 0.
TEST(SD1, KnobEndsAgree) {
    const std::vector<float> in = noise(kBlock * 40, 3, 0.3f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(runOf({3.0f, 2.0f, 1e30f}, in), runOf({1.0f, 1.0f, 1.0f}, in));
    EXPECT_EQ(runOf({nan, -1.0f, nan}, in), runOf({0.0f, 0.0f, 0.0f}, in));
}

TEST(SD1, GlidingSettingsSettleWhereImmediateOnesStart) {
    const Knobs k{0.7f, 0.3f, 0.9f};
    expectGlideSettles(factoryOf(k, false)(kBlock), factoryOf(k)(kBlock), sine(300.0f, 0.2f, kBlock * 400), 1e-4f);
}

// Settings applied at once jump the networks' coefficients mid-signal; the transients stay bounded.
TEST(SD1, SetterFuzzStaysFinite) {
    for (float amplitude : {0.0f, 1.0f}) {
        auto drive = std::make_shared<SD1>(kBlock, kRate);
        expectSetterFuzzStaysFinite(
            monoRun(drive, kBlock),
            [&](float a, float b, int step) {
                apply(*drive, {a, b, a}, step % 2 == 0);
            },
            amplitude, 3.0f);
    }
}

// The pedal's block from its steps, bit for bit, with the three networks written out from their
// prototypes: each sample held three times and the up cascade; the drive network (N1 = 3618,
// N2 = 7.443378252 + 180.24876 m, N3 = 0.001217082672 + 0.03228336 m over 2010000, 4448.64954,
// 1.579464612, 0.000151731792, taken through the bilinear map at k = 6 fs, each sum from the lowest
// power of k up and over A = D0 + D1 k + D2 k^2 + D3 k^3, then the drive scale x 0.00453361628243487);
// the diode curve's lower piece below -0.009050966799187809, its upper above 0.009050966799187809 and
// its middle between, times the make-up glide; x 10^-0.05; the tone network (N0 = D0 = 294,000,000
// and its quadratics in the position, likewise over A); the output curve; the level network (its
// coefficients over A = D0 + D1 k + D2 k^2, no division of the output, x 0.925); x 10^0.05; the down cascade,
// every third sample and x 10^-0.05. Every control glides at 49.73592 Hz, one step an oversampled
// sample, from 0 as built, then to knobs set at once and then gliding.
TEST(SD1, TheBlockIsItsStepsBitForBit) {
    constexpr float up = 3.0f * kRate;
    constexpr double k = 2.0 * static_cast<double>(up);
    const auto taper = [](const auto& list) {
        TaperPiecewiseLinear t;
        t.init(tables::endpoints(list));
        return t;
    };
    const TaperPiecewiseLinear drivePot = taper(tables::kSD1DrivePotTaper);
    const TaperPiecewiseLinear driveScale = taper(tables::kSD1DriveGainTaper);
    const TaperPiecewiseLinear clipGain = taper(tables::kSD1ClipGainTaper);
    const TaperPiecewiseLinear toneLaw = taper(tables::kSD1ToneTaper);
    const TaperPiecewiseLinear levelLaw = taper(tables::kSD1LevelTaper);
    const auto spline = [](const auto& c) {
        return CubicSpline<sizeof(c.rows) / sizeof(c.rows[0]) - 1, float>(c.rows, c.scale, c.lo, c.hi);
    };
    auto lower = spline(tables::kSD1ClipLowerCurve);
    auto middle = spline(tables::kSD1ClipMiddleCurve);
    auto upper = spline(tables::kSD1ClipUpperCurve);
    auto output = spline(tables::kSD1OutputCurve);
    SmoothedValue drive(49.73592f, up), tone(49.73592f, up), level(49.73592f, up), makeUp(49.73592f, up);
    drive.setTarget(0.0f);
    tone.setTarget(toneLaw.calc(0.0f));
    level.setTarget(levelLaw.calc(0.0f));
    makeUp.setTarget(clipGain.calc(0.0f));
    UpDownSampler::UpSampleFilter310 upFilter, downFilter;
    double dx[3] = {}, dy[3] = {}, tx[3] = {}, ty[3] = {}, lx[2] = {}, ly[2] = {};
    const float minusOneDb = static_cast<float>(std::pow(10.0, -0.05));
    const float plusOneDb = static_cast<float>(std::pow(10.0, 0.05));

    // One third-order step in direct form I over the histories, the newest first.
    const auto thirdOrder = [](const double (&b)[4], const double (&a)[3], double x, double (&xs)[3], double (&ys)[3]) {
        const double y = b[0] * x + b[1] * xs[0] + b[2] * xs[1] + b[3] * xs[2] - a[0] * ys[0] - a[1] * ys[1] - a[2] * ys[2];
        xs[2] = xs[1], xs[1] = xs[0], xs[0] = x;
        ys[2] = ys[1], ys[1] = ys[0], ys[0] = y;
        return y;
    };
    const auto fromSteps = [&](const float* in, float* out) {
        std::vector<float> w(3 * kBlock);
        upsample3x(in, in + kBlock, w.data());
        processSosCascade5(upFilter, w.data(), w.data() + w.size(), w.data());
        const double k2 = k * k, k3 = k2 * k;
        for (float& x : w) {
            const float u = drive.process();
            const double m = drivePot.calc(u);
            const double n1 = 3618.0, n2 = 7.443378252 + 180.24876 * m, n3 = 0.001217082672 + 0.03228336 * m;
            const double d0 = 2010000.0, d1 = 4448.64954, d2 = 1.579464612, d3 = 0.000151731792;
            const double a0 = d0 + d1 * k + d2 * k2 + d3 * k3;
            const double b[4] = {(n1 * k + n2 * k2 + n3 * k3) / a0, (n1 * k - n2 * k2 - 3.0 * n3 * k3) / a0,
                                 (-n1 * k - n2 * k2 + 3.0 * n3 * k3) / a0, (-n1 * k + n2 * k2 - n3 * k3) / a0};
            const double a[3] = {(3.0 * d0 + d1 * k - d2 * k2 - 3.0 * d3 * k3) / a0,
                                 (3.0 * d0 - d1 * k - d2 * k2 + 3.0 * d3 * k3) / a0, (d0 - d1 * k + d2 * k2 - d3 * k3) / a0};
            const double gain = static_cast<double>(driveScale.calc(u)) * 0.00453361628243487;
            x = static_cast<float>(gain * thirdOrder(b, a, x, dx, dy));
        }
        for (float& x : w) {
            const float g = makeUp.process();
            const double v = x;
            const float c = v < -0.009050966799187809 ? lower.calc(x) : (v > 0.009050966799187809 ? upper.calc(x) : middle.calc(x));
            x = c * g;
        }
        for (float& x : w) {
            x *= minusOneDb;
        }
        for (float& x : w) {
            const double t = tone.process();
            const double tt = t * t;
            const double n0 = 294000000.0, n1 = 33130.86 + 238140.0 * t - 158760.0 * tt,
                         n2 = 0.373086 + 15.876 * t - 15.876 * tt;
            const double d0 = 294000000.0, d1 = 165430.86 + 79380.0 * t - 158760.0 * tt,
                         d2 = 14.2746408 + 36.5148 * t - 44.4528 * tt, d3 = 0.00006715548 + 0.00285768 * t - 0.00285768 * tt;
            const double a0 = d0 + d1 * k + d2 * k2 + d3 * k3;
            const double b[4] = {(n0 + n1 * k + n2 * k2) / a0, (3.0 * n0 + n1 * k - n2 * k2) / a0,
                                 (3.0 * n0 - n1 * k - n2 * k2) / a0, (n0 - n1 * k + n2 * k2) / a0};
            const double a[3] = {(3.0 * d0 + d1 * k - d2 * k2 - 3.0 * d3 * k3) / a0,
                                 (3.0 * d0 - d1 * k - d2 * k2 + 3.0 * d3 * k3) / a0, (d0 - d1 * k + d2 * k2 - d3 * k3) / a0};
            x = static_cast<float>(thirdOrder(b, a, x, tx, ty));
        }
        for (float& x : w) {
            x = output.calc(x);
        }
        for (float& x : w) {
            const double c = level.process();
            const double n1 = 0.01 * c, n2 = 0.00048034 * c;
            const double d1 = 0.060034 + 0.00047 * c, d2 = 0.000576408 + 0.00000564 * c - 0.0000047 * (c * c);
            const double d0 = 1.0, a = d0 + d1 * k + d2 * k2;
            const double b0 = (n1 * k + n2 * k2) / a, b1 = -2.0 * n2 * k2 / a, b2 = (-n1 * k + n2 * k2) / a;
            const double a1 = (2.0 * d0 - 2.0 * d2 * k2) / a, a2 = (d0 - d1 * k + d2 * k2) / a;
            const double xn = x;
            const double y = b0 * xn + b1 * lx[0] + b2 * lx[1] - a1 * ly[0] - a2 * ly[1];
            lx[1] = lx[0], lx[0] = xn;
            ly[1] = ly[0], ly[0] = y;
            x = static_cast<float>(0.925 * y);
        }
        for (float& x : w) {
            x *= plusOneDb;
        }
        processSosCascade5(downFilter, w.data(), w.data() + w.size(), w.data());
        std::vector<float> base(kBlock);
        downsample3x(w.data(), w.data() + w.size(), base.data());
        for (int i = 0; i < kBlock; ++i) {
            out[i] = minusOneDb * base[static_cast<std::size_t>(i)];
        }
    };

    SD1 pedal(kBlock, kRate);
    const std::vector<float> in = noise(kBlock * 60, 17, 0.5f);
    std::vector<float> got(kBlock), want(kBlock);
    float peak = 0.0f;
    for (int b = 0; b < 60; ++b) {
        if (b == 20) { // at once: drive 0.3 (make-up between 1 and 0.97's knee), tone 0.7, level 0.8
            pedal.setDrive(0.3f, true);
            pedal.setTone(0.7f, true);
            pedal.setLevel(0.8f, true);
            drive.setTarget(0.3f, true);
            makeUp.setTarget(clipGain.calc(0.3f), true);
            tone.setTarget(toneLaw.calc(0.7f), true);
            level.setTarget(levelLaw.calc(0.8f), true);
        }
        if (b == 40) { // gliding: drive 0.9, tone 0.2, level 0.45
            pedal.setDrive(0.9f, false);
            pedal.setTone(0.2f, false);
            pedal.setLevel(0.45f, false);
            drive.setTarget(0.9f, false);
            makeUp.setTarget(clipGain.calc(0.9f), false);
            tone.setTarget(toneLaw.calc(0.2f), false);
            level.setTarget(levelLaw.calc(0.45f), false);
        }
        const float* block = in.data() + b * kBlock;
        pedal.process(block, block + kBlock, got.data());
        fromSteps(block, want.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(bitsOf(got[static_cast<std::size_t>(i)]), bitsOf(want[static_cast<std::size_t>(i)]))
                << "block " << b << ", sample " << i;
        }
        peak = std::max(peak, peakOf(got));
    }
    EXPECT_GT(peak, 0.1f);
}

// Every knob jumps with the init flag and glides without it.
TEST(SD1, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<SD1>(
        "SD1",
        [](int blockSize) {
            auto d = std::make_shared<SD1>(blockSize, kRate);
            d->setDrive(0.4f, true);
            d->setTone(0.4f, true);
            d->setLevel(0.4f, true);
            return d;
        },
        monoRun<SD1>, kBlock,
        {{"Drive", [](SD1& d, bool f) { d.setDrive(0.9f, f); }},
         {"Tone", [](SD1& d, bool f) { d.setTone(0.9f, f); }},
         {"Level", [](SD1& d, bool f) { d.setLevel(0.9f, f); }}});
}

} // namespace
