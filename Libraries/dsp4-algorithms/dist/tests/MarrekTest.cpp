#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"
#include "DriveTestSignals.h"

#include "dist/Marrek/Marrek.h"
#include "dist/Marrek/MarrekStages.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/EndpointList.h"
#include "tables/MarrekTables.h"
#include "tables/fitted/MarrekCurves.h"

namespace {

// Each knob setter takes the knob and the unit's init flag, with which the value takes effect at once
// instead of being smoothed; a setter that gains or loses the flag changes what the unit passes. The
// two switches take the value alone.
static_assert(std::is_same_v<decltype(&Marrek::setToneA), void (Marrek::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Marrek::setGainA), void (Marrek::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Marrek::setBlendAmount), void (Marrek::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Marrek::setToneB), void (Marrek::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Marrek::setGainB), void (Marrek::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Marrek::setLevel), void (Marrek::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Marrek::setBlendMode), void (Marrek::*)(bool)>);
static_assert(std::is_same_v<decltype(&Marrek::setBassBoostMode), void (Marrek::*)(bool)>);
static_assert(std::is_same_v<decltype(&MarrekDistortionStage::setGain), void (MarrekDistortionStage::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&MarrekDistortionStage::setTone), void (MarrekDistortionStage::*)(float, bool)>);
// A channel's block form takes the block alone and is its virtual operation.
static_assert(std::is_same_v<decltype(static_cast<void (MarrekDistortionStage::*)(float*)>(&MarrekDistortionStage::process)),
                             void (MarrekDistortionStage::*)(float*)>);

// The stages' setters, in the forms the owning model calls them with.
static_assert(std::is_same_v<decltype(&MarrekBassBoostStage::setBoost), void (MarrekBassBoostStage::*)(bool)>);
static_assert(std::has_virtual_destructor_v<MarrekDistortionStage> && std::is_polymorphic_v<MarrekDistortionStage>);

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float gainA = 0.5f;
    float toneA = 0.5f;
    float gainB = 0.5f;
    float toneB = 0.5f;
    float blend = 0.5f;
    float level = 1.0f;
    bool series = false;
    bool bassBoost = false;
};

void apply(Marrek& drive, const Knobs& k, bool immediate) {
    drive.setGainA(k.gainA, immediate);
    drive.setToneA(k.toneA, immediate);
    drive.setGainB(k.gainB, immediate);
    drive.setToneB(k.toneB, immediate);
    drive.setBlendAmount(k.blend, immediate);
    drive.setLevel(k.level, immediate);
    drive.setBlendMode(k.series);
    drive.setBassBoostMode(k.bassBoost);
}

Factory factoryOf(const Knobs& k, bool immediate = true) {
    return knobbedFactory(k, apply, monoIntoRun<Marrek>, immediate);
}

std::vector<float> runOf(const Knobs& k, const std::vector<float>& in) {
    return runBlocks(factoryOf(k)(kBlock), in, kBlock);
}

// The gain in dB at hz of a one-sample stage.
float sampleStageGainDb(const std::function<float(float)>& stage, float hz) {
    const std::vector<float> in = sine(hz, 1e-3f, static_cast<int>(kRate) * 2);
    std::vector<float> out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        out[i] = stage(in[i]);
    }
    return toDb(toneAmplitude(out, hz, out.size() / 2) / 1e-3f);
}

TEST(Marrek, FamilyProperties) {
    for (const Knobs& k : {Knobs{1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 1.0f, false, true},
                           Knobs{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, true, false}, Knobs{}}) {
        // The curves saturate near +-3.4, the output trims reach 6 and the bass boost 2.59; the input
        // stage's 2.34 Hz high-pass makes the tail long.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 40.0f, 1500, "Marrek");
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-5f, "Marrek");
    }
}

// Channel A clips at -3.25..3.5 and morphs through five curves, channel B clips at -2.2275..1.716 and
// morphs through nine.
TEST(MarrekStages, EachChannelHasItsClipBoundsAndCurves) {
    const MarrekStageA a(kBlock, kRate, 4, 6);
    const MarrekStageB b(kBlock, kRate, 4, 6);
    EXPECT_EQ(a.getClipFloor(), -3.25f);
    EXPECT_EQ(a.getClipCeiling(), 3.5f);
    EXPECT_EQ(a.getCurveCount(), 5);
    EXPECT_EQ(b.getClipFloor(), -2.2275f);
    EXPECT_EQ(b.getClipCeiling(), 1.716f);
    EXPECT_EQ(b.getCurveCount(), 9);
    // Each channel's curves and hard clip run at four times the rate, each through its own factor-4
    // filter pair of choice 6.
    Marrek drive(kBlock, kRate);
    drivetest::expectSamplerOf(drive.getChannelA().getShapingOversampler(), kBlock, 4, 6, "A curves");
    drivetest::expectSamplerOf(drive.getChannelA().getClipOversampler(), kBlock, 4, 6, "A clip");
    drivetest::expectSamplerOf(drive.getChannelB().getShapingOversampler(), kBlock, 4, 6, "B curves");
    drivetest::expectSamplerOf(drive.getChannelB().getClipOversampler(), kBlock, 4, 6, "B clip");
}

// The input stage: 11 in the low mids, toward 24.75 at high frequencies; the bass boost: 0.4545 above
// its shelf, about 0.95 below it with the boost off and 2.59 with it on.
TEST(MarrekStages, InputAndBassBoostStagesMeetTheirFigures) {
    MarrekInputStage input(kBlock, kRate);
    EXPECT_NEAR(sampleStageGainDb([&](float x) { return input.process(x); }, 300.0f), toDb(11.0f), 0.2f);
    MarrekInputStage bright(kBlock, kRate);
    EXPECT_NEAR(sampleStageGainDb([&](float x) { return bright.process(x); }, 15000.0f), toDb(24.75f), 0.6f);
    struct Case {
        bool boost;
        float hz;
        float gain;
    };
    const Case cases[] = {
        {false, 20.0f, 0.95f}, {false, 8000.0f, 0.4545f}, {true, 8.0f, 2.59f}, {true, 8000.0f, 0.4545f}};
    for (const Case& c : cases) {
        MarrekBassBoostStage stage(kBlock, kRate);
        stage.setBoost(c.boost);
        EXPECT_NEAR(sampleStageGainDb([&](float x) { return stage.process(x); }, c.hz), toDb(c.gain), 0.25f)
            << c.boost << " " << c.hz;
    }
}

// The stages' gains where the bilinear transform meets the networks exactly, each to its given
// digits (half a unit in the last one): at half the sample rate, the networks' top (the input stage's
// 24.75, the boost's 0.4545 above its shelf, both ways), and at DC the boost's gain below its shelf
// (about 0.95 off, 2.59 on). The boost inverts.
TEST(MarrekStages, InputAndBassBoostStagesAtTheirEnds) {
    const auto settled = [](const std::function<float(float)>& stage, bool alternating) {
        float y = 0.0f;
        for (int i = 0; i < static_cast<int>(kRate) * 2; ++i) {
            y = stage(alternating && (i % 2) != 0 ? -1.0f : 1.0f);
        }
        return std::fabs(y);
    };
    MarrekInputStage input(kBlock, kRate);
    EXPECT_NEAR(settled([&](float x) { return input.process(x); }, true), 24.75f, 0.005f);
    struct Case {
        bool boost;
        bool alternating;
        float gain;
        float within;
    };
    const Case cases[] = {{false, true, 0.4545f, 0.00005f},
                          {true, true, 0.4545f, 0.00005f},
                          {false, false, 0.95f, 0.005f},
                          {true, false, 2.59f, 0.005f}};
    for (const Case& c : cases) {
        MarrekBassBoostStage stage(kBlock, kRate);
        stage.setBoost(c.boost);
        EXPECT_NEAR(settled([&](float x) { return stage.process(x); }, c.alternating), c.gain, c.within)
            << c.boost << " " << c.alternating;
    }
}

// Each channel's op-amp gain stage against its network built here from the components: R1 in series
// with C1 in, Rf = R2 + p Rp in parallel with C2 in the feedback, H(s) = -s C1 Rf / (1 + s (R1 C1 +
// Rf C2) + s^2 R1 C1 C2 Rf) at four times the rate (K = 8 fs): channel A 3 kohm, 3 kohm, a 100 kohm
// pot, 100 nF and 470 pF; channel B 1 kohm, 1 kohm, a 250 kohm pot, 220 nF and 470 pF. Each
// coefficient, over a0, to 1e-12 of its size, at the pot's ends and between them.
TEST(MarrekStages, EachChannelsGainStageIsItsNetwork) {
    struct Channel {
        const char* what;
        std::unique_ptr<MarrekDistortionStage> stage;
        double r1, r2, rp, c1, c2;
    };
    Channel channels[] = {
        {"A", std::make_unique<MarrekStageA>(kBlock, kRate, 4, 6), 3000.0, 3000.0, 100000.0, 100e-9, 470e-12},
        {"B", std::make_unique<MarrekStageB>(kBlock, kRate, 4, 6), 1000.0, 1000.0, 250000.0, 220e-9, 470e-12},
    };
    for (Channel& c : channels) {
        for (const double p : {0.009, 0.02, 0.3, 0.75, 0.9999}) {
            c.stage->updateFilter(p);
            const double rf = c.r2 + p * c.rp;
            const drive_test::PrototypeFilter network({0.0, -c.c1 * rf, 0.0},
                                                      {1.0, c.r1 * c.c1 + rf * c.c2, c.r1 * c.c1 * c.c2 * rf},
                                                      4.0 * kRate);
            const std::array<double, 6> built = c.stage->getGainStageCoefficients();
            const double a0 = built[3];
            const double got[5] = {built[0] / a0, built[1] / a0, built[2] / a0, built[4] / a0, built[5] / a0};
            const double want[5] = {network.b[0], network.b[1], network.b[2], network.a[1], network.a[2]};
            for (int j = 0; j < 5; ++j) {
                EXPECT_NEAR(got[j], want[j], 1e-12 * std::max(std::fabs(want[j]), 1e-3))
                    << c.what << " pot " << p << " coefficient " << j;
            }
        }
    }
    // A block sets the pot from the gain knob through the channel's drive taper (A 0.02, 0.25, 0.475,
    // 0.75, 1; B 0.009, 0.45, 0.6, 0.8, 1), on its points and between them.
    struct Knob {
        bool channelA;
        float gain;
        double pot;
    };
    for (const Knob& k : {Knob{true, 0.25f, 0.25}, Knob{true, 0.5f, 0.475}, Knob{true, 0.625f, 0.6125},
                          Knob{false, 0.125f, 0.2295}, Knob{false, 0.5f, 0.6}, Knob{false, 0.875f, 0.9}}) {
        Channel& c = channels[k.channelA ? 0 : 1];
        std::unique_ptr<MarrekDistortionStage> fresh;
        if (k.channelA) {
            fresh = std::make_unique<MarrekStageA>(kBlock, kRate, 4, 6);
        } else {
            fresh = std::make_unique<MarrekStageB>(kBlock, kRate, 4, 6);
        }
        fresh->setGain(k.gain, true);
        std::vector<float> block(kBlock, 0.0f);
        fresh->process(block.data());
        c.stage->updateFilter(k.pot);
        const std::array<double, 6> run = fresh->getGainStageCoefficients();
        const std::array<double, 6> set = c.stage->getGainStageCoefficients();
        for (int j = 0; j < 6; ++j) {
            EXPECT_NEAR(run[j], set[j], 1e-6 * std::fabs(set[j]) + 1e-12) << c.what << " gain " << k.gain << " coefficient " << j;
        }
    }
}

// A block takes its pre-gain, morph position (curves less one times the morph taper) and output trim
// from the gain knob through the channel's tapers: A pre-gain 0.1 throughout, morph 0, 0.425, 0.775,
// output 1.2, 1.35, 1.25; B pre-gain 0.1, 0.1, 0.095, 0.1, 0.055, morph 0, 0.31, 0.36, 0.5, 0.55,
// output 6.0, 0.8, 1.5, 1.2, 1.5. Read through the drive at knobs between the taper points.
TEST(MarrekStages, TheGainKnobSetsPreGainMorphAndTrimThroughABlock) {
    struct Row {
        bool channelA;
        float gain;
        float preGain;
        float morph;
        float trim;
    };
    const Row rows[] = {
        {true, 0.25f, 0.1f, 0.85f, 1.275f},     {true, 0.75f, 0.1f, 2.4f, 1.3f},
        {true, 0.9f, 0.1f, 2.82f, 1.27f},       {false, 0.125f, 0.1f, 1.24f, 3.4f},
        {false, 0.375f, 0.0975f, 2.68f, 1.15f}, {false, 0.625f, 0.0975f, 3.44f, 1.35f},
        {false, 0.875f, 0.0775f, 4.2f, 1.35f},
        // The knob's ends, held to the channel's gain limits: 0 works at the minimum gain (0.15 for A,
        // 0.001 for B) and 1 at 0.9999, where the morph stands just under its ceiling (3.1 for A, 4.4
        // for B), so the next curve always exists.
        {true, 0.0f, 0.1f, 0.51f, 1.245f},      {true, 1.0f, 0.1f, 3.09972f, 1.25002f},
        {false, 0.0f, 0.1f, 0.00992f, 5.9792f}, {false, 1.0f, 0.055018f, 4.39984f, 1.49988f},
    };
    for (const Row& r : rows) {
        Marrek drive(kBlock, kRate);
        Knobs k;
        (r.channelA ? k.gainA : k.gainB) = r.gain;
        apply(drive, k, true);
        std::vector<float> block(kBlock, 0.01f);
        drive.process(block.data(), block.data());
        const MarrekDistortionStage& stage = r.channelA ? static_cast<const MarrekDistortionStage&>(drive.getChannelA())
                                                        : static_cast<const MarrekDistortionStage&>(drive.getChannelB());
        const char* name = r.channelA ? "A" : "B";
        EXPECT_NEAR(stage.getPreGain(), r.preGain, 1e-6f) << name << " gain " << r.gain;
        EXPECT_NEAR(stage.getMorphPosition(), r.morph, 1e-5f) << name << " gain " << r.gain;
        EXPECT_NEAR(stage.getOutputTrim(), r.trim, 1e-5f) << name << " gain " << r.gain;
        EXPECT_LT(stage.getMorphPosition(), r.channelA ? 3.1f : 4.4f) << name << " gain " << r.gain;
        EXPECT_LT(static_cast<int>(stage.getMorphPosition()) + 1, stage.getCurveCount()) << name << " gain " << r.gain;
    }
}

// The tone low-pass's corner follows the tone knob through 420, 600, 2100, 3500 and 5750 Hz, straight
// between the points, set once a block by the low-pass's fast corner form.
TEST(MarrekStages, TheToneKnobSetsTheToneLowPassCorner) {
    const std::vector<float> silence(kBlock, 0.0f);
    for (const auto& [knob, hz] : {std::pair{0.0f, 420.0f}, std::pair{0.125f, 510.0f}, std::pair{0.5f, 2100.0f},
                                   std::pair{0.625f, 2800.0f}, std::pair{1.0f, 5750.0f}, std::pair{2.0f, 5750.0f}}) {
        for (const bool channelA : {true, false}) {
            std::unique_ptr<MarrekDistortionStage> stage;
            if (channelA) {
                stage = std::make_unique<MarrekStageA>(kBlock, kRate, 4, 6);
            } else {
                stage = std::make_unique<MarrekStageB>(kBlock, kRate, 4, 6);
            }
            stage->setGain(0.5f, true);
            stage->setTone(knob, true);
            std::vector<float> block = silence;
            stage->process(block.data());
            OnePoleLpf figures(0.0f, kRate);
            figures.setFreqFast(hz);
            // The coefficients alone: the curves leave a small offset in the low-pass's state even on silence.
            EXPECT_EQ(stage->getToneLowPass().getFeedbackWeight(), figures.getFeedbackWeight())
                << (channelA ? "A" : "B") << " tone " << knob;
            EXPECT_EQ(stage->getToneLowPass().getInputWeight(), figures.getInputWeight())
                << (channelA ? "A" : "B") << " tone " << knob;
        }
    }
}

// The input and bass-boost stages sample for sample against their networks built here from the
// components: the input stage's 68 nF into 1 Mohm high-pass (2.34 Hz), then gain 1 + R2/R3 with
// 22 nF and 2.4 kohm to ground (R2 33 kohm, R3 3.3 kohm); the bass boost's 220 kohm input and 100 kohm
// in series with Rv (109641.109375 ohm off, 470 kohm on) across 6.8 nF.
TEST(MarrekStages, InputAndBassBoostStagesRunTheirNetworks) {
    const double c1 = 22e-9, c2 = 68e-9, r1 = 2400.0, r2 = 33000.0, r3 = 3300.0, r5 = 1e6;
    EXPECT_NEAR(1.0 / (2.0 * 3.141592653589793 * c2 * r5), 2.34, 5e-3);
    const double dc = 1.0 + r2 / r3;
    // The step from 11 up to 24.75 lies between the network's zero and pole: about 1.3 kHz and 3 kHz.
    EXPECT_NEAR(dc / (2.0 * 3.141592653589793 * c1 * (dc * r1 + r2)), 1300.0, 50.0);
    EXPECT_NEAR(1.0 / (2.0 * 3.141592653589793 * c1 * r1), 3000.0, 50.0);
    // Each network through the bilinear map (K = 2 fs; each z^-j sum taken from s^0 up), run as a
    // direct form I in double, (b0 x + (b1 x1 - a1 y1) + (b2 x2 - a2 y2)) x 1/a0, stored as float.
    const double k = 2.0 * static_cast<double>(kRate), kk = k * k;
    struct DirectForm {
        double b[3], a[3], x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        float process(float input) {
            const double x0 = input;
            double y = b[0] * x0;
            y += b[1] * x1 - a[1] * y1;
            y += b[2] * x2 - a[2] * y2;
            y *= 1.0 / a[0];
            x2 = x1;
            y2 = y1;
            x1 = x0;
            y1 = y;
            return static_cast<float>(y);
        }
    };
    const auto second = [&](double p0, double p1, double p2, double* z) {
        z[0] = (p0 + p1 * k) + p2 * kk;
        z[1] = p0 * 2.0 - p2 * kk * 2.0;
        z[2] = (p0 - p1 * k) + p2 * kk;
    };
    DirectForm inputNetwork{};
    second(0.0, c2 * r5 * dc, c2 * r5 * (c1 * r1 * dc + c1 * r2), inputNetwork.b);
    second(1.0, c2 * r5 + c1 * r1, c2 * r5 * c1 * r1, inputNetwork.a);
    const std::vector<float> in = noise(kBlock * 40, 9, 0.3f);
    MarrekInputStage input(kBlock, kRate);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(input.process(in[i]), inputNetwork.process(in[i])) << "input stage, sample " << i;
    }
    const double c = 6.8e-9, rin = 220000.0, rs = 100000.0;
    for (const auto& [on, rv] : {std::pair{false, 109641.109375}, std::pair{true, 470000.0}}) {
        const double n0 = -(rs + rv) / rin, n1 = -rs * c * rv / rin, d1 = c * rv;
        DirectForm boostNetwork{{n0 + n1 * k, n0 - n1 * k, 0.0}, {1.0 + d1 * k, 1.0 - d1 * k, 0.0}};
        MarrekBassBoostStage stage(kBlock, kRate);
        stage.setBoost(on);
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_EQ(stage.process(in[i]), boostNetwork.process(in[i])) << "bass boost " << on << ", sample " << i;
        }
    }
}

// A channel's block is its steps, rebuilt from parts of our own: the block upsampled by 4 through its
// clip-path filters (choice 6), each oversampled sample held to the clip floor and ceiling, and back
// down; times the pre-gain and the stage gain; upsampled through the shaping filters, each sample
// through the gain-stage filter (direct form I in double) and then (1 - f) of curve i and f of curve
// i + 1 (i and f from the morph position), and back down; then the tone low-pass (2100 Hz at tone
// 0.5, the fast corner form), the +15.5 dB 15500 Hz presence shelf and the output trim. Channel A at
// gain 0.75 (curves 2 and 3, f 0.4) with the series stage gain 0.15, channel B at 0.625 (curves 3
// and 4, f 0.44); bit for bit, block after block.
template <int N> std::unique_ptr<ICubicSpline<float>> splineOf(const tables::FittedSpline<N>& curve) {
    return std::make_unique<CubicSpline<N, float>>(curve.rows, curve.scale, curve.lo, curve.hi);
}

// The input and bass-boost stages' reset zeroes their memories: after loud input a reset stage
// runs a new signal bit for bit as a fresh one does, the boost on and off; a stage run on
// without the reset does not.
TEST(MarrekStages, InputAndBassBoostResetsClearTheirMemories) {
    const std::vector<float> loud = noise(kBlock * 8, 21, 0.9f);
    const std::vector<float> next = noise(kBlock * 8, 22, 0.3f);
    const auto runOn = [](const std::function<float(float)>& stage, const std::vector<float>& in) {
        std::vector<float> out(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            out[i] = stage(in[i]);
        }
        return out;
    };
    {
        MarrekInputStage used(kBlock, kRate), fresh(kBlock, kRate), unreset(kBlock, kRate);
        runOn([&](float x) { return used.process(x); }, loud);
        runOn([&](float x) { return unreset.process(x); }, loud);
        used.reset();
        const std::vector<float> expected = runOn([&](float x) { return fresh.process(x); }, next);
        EXPECT_EQ(runOn([&](float x) { return used.process(x); }, next), expected) << "input stage";
        EXPECT_NE(runOn([&](float x) { return unreset.process(x); }, next), expected) << "input stage, no reset";
    }
    for (const bool boost : {false, true}) {
        MarrekBassBoostStage used(kBlock, kRate), fresh(kBlock, kRate), unreset(kBlock, kRate);
        for (MarrekBassBoostStage* s : {&used, &fresh, &unreset}) {
            s->setBoost(boost);
        }
        runOn([&](float x) { return used.process(x); }, loud);
        runOn([&](float x) { return unreset.process(x); }, loud);
        used.reset();
        const std::vector<float> expected = runOn([&](float x) { return fresh.process(x); }, next);
        EXPECT_EQ(runOn([&](float x) { return used.process(x); }, next), expected) << "bass boost " << boost;
        EXPECT_NE(runOn([&](float x) { return unreset.process(x); }, next), expected) << "bass boost " << boost << ", no reset";
    }
}

TEST(MarrekStages, AChannelsBlockIsItsSteps) {
    struct Channel {
        const char* what;
        std::unique_ptr<MarrekDistortionStage> stage;
        float gain, stageGain, pot, ceiling, floor;
        std::vector<std::unique_ptr<ICubicSpline<float>>> curves;
    };
    Channel channels[2] = {{"A", std::make_unique<MarrekStageA>(kBlock, kRate, 4, 6), 0.75f, 0.15f, 0.75f, 3.5f, -3.25f, {}},
                           {"B", std::make_unique<MarrekStageB>(kBlock, kRate, 4, 6), 0.625f, 1.0f, 0.7f, 1.716f, -2.2275f, {}}};
    channels[0].curves.push_back(splineOf(tables::kMarrekStageACurve2));
    channels[0].curves.push_back(splineOf(tables::kMarrekStageACurve3));
    channels[1].curves.push_back(splineOf(tables::kMarrekStageBCurve3));
    channels[1].curves.push_back(splineOf(tables::kMarrekStageBCurve4));
    const std::vector<float> in = noise(kBlock * 16, 11, 0.6f);
    for (Channel& c : channels) {
        SCOPED_TRACE(c.what);
        MarrekDistortionStage& stage = *c.stage;
        stage.setGain(c.gain, true);
        stage.setTone(0.5f, true);
        stage.setStageGain(c.stageGain);
        const float preGain = stage.getPreGain();
        const float m = stage.getMorphPosition();
        const float trim = stage.getOutputTrim();
        const float f = m - std::floor(m);
        EXPECT_NEAR(f, c.what[0] == 'A' ? 0.4f : 0.44f, 1e-5f);
        // The gain stage's coefficients as a block sets them from the drive taper, read off a twin
        // run once; the network test above holds them to the components.
        std::unique_ptr<MarrekDistortionStage> twin;
        if (c.what[0] == 'A') {
            twin = std::make_unique<MarrekStageA>(kBlock, kRate, 4, 6);
        } else {
            twin = std::make_unique<MarrekStageB>(kBlock, kRate, 4, 6);
        }
        twin->setGain(c.gain, true);
        std::vector<float> silence(kBlock, 0.0f);
        twin->process(silence.data());
        const std::array<double, 6> k = twin->getGainStageCoefficients();
        stage.updateFilter(c.pot);
        for (int j = 0; j < 6; ++j) {
            EXPECT_NEAR(stage.getGainStageCoefficients()[j], k[j], 1e-6 * std::fabs(k[j]) + 1e-12) << j;
        }
        UpDownSampler clip(kBlock, 4, 6), shaping(kBlock, 4, 6);
        std::vector<float> work(kBlock * 4);
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
        const double inverseA0 = 1.0 / k[3];
        OnePoleLpf tone(0.0f, kRate);
        BqHighShelf presence(15.5f, 15500.0f, 2.707f, kRate);
        for (std::size_t at = 0; at < in.size(); at += kBlock) {
            std::vector<float> block(in.begin() + static_cast<std::ptrdiff_t>(at),
                                     in.begin() + static_cast<std::ptrdiff_t>(at + kBlock));
            std::vector<float> expected = block;
            clip.getUpsampler().upsample(expected.data(), work.data(), kBlock, 4);
            clip.filterAround(work.data(), kBlock * 4, [&](float* chunk, int samples) {
                for (int i = 0; i < samples; ++i) {
                    chunk[i] = chunk[i] > c.ceiling ? c.ceiling : (chunk[i] < c.floor ? c.floor : chunk[i]);
                }
            });
            clip.getDownsampler().downsample(work.data(), expected.data(), kBlock, 4);
            for (float& x : expected) {
                x = x * preGain * c.stageGain;
            }
            shaping.getUpsampler().upsample(expected.data(), work.data(), kBlock, 4);
            shaping.filterAround(work.data(), kBlock * 4, [&](float* chunk, int samples) {
                for (int i = 0; i < samples; ++i) {
                    const double x = chunk[i];
                    double g = k[0] * x;
                    g += k[1] * x1 - k[4] * y1;
                    g += k[2] * x2 - k[5] * y2;
                    g *= inverseA0;
                    x2 = x1;
                    y2 = y1;
                    x1 = x;
                    y1 = g;
                    const float y = static_cast<float>(g);
                    chunk[i] = (1.0f - f) * c.curves[0]->calc(y) + f * c.curves[1]->calc(y);
                }
            });
            shaping.getDownsampler().downsample(work.data(), expected.data(), kBlock, 4);
            tone.setFreqFast(2100.0f);
            for (float& x : expected) {
                x = presence.processSample(tone.process(x)) * trim;
            }
            stage.process(block.data());
            ASSERT_EQ(block, expected) << "block " << at / kBlock;
        }
    }
}

// A channel's gain and tone glide a step a block (49.73592 Hz at the block rate), and each block runs
// on the values its own step gives: the drive pot, pre-gain, morph position and output trim of that
// step's gain, the tone corner of that step's tone. Channel A rebuilt from its figures (its drive,
// pre-gain, morph and output lists, 3 kohm, 3 kohm, a 100 kohm pot, 100 nF and 470 pF at K = 8 fs,
// its five curves, the tone list), bit for bit while the gain glides from 0.75 to 0.3 and the tone
// from 0.5 to 0.9.
TEST(MarrekStages, AGlidingChannelRunsEachBlockOnItsOwnStep) {
    TaperPiecewiseLinear drivePot, preGainList, morphList, outputList, toneList;
    drivePot.init({0.02f, 0.25f, 0.475f, 0.75f, 1.0f});
    preGainList.init({0.1f, 0.1f});
    morphList.init({0.0f, 0.425f, 0.775f});
    outputList.init({1.2f, 1.35f, 1.25f});
    toneList.init({420.0f, 600.0f, 2100.0f, 3500.0f, 5750.0f});
    std::vector<std::unique_ptr<ICubicSpline<float>>> curves;
    curves.push_back(splineOf(tables::kMarrekStageACurve0));
    curves.push_back(splineOf(tables::kMarrekStageACurve1));
    curves.push_back(splineOf(tables::kMarrekStageACurve2));
    curves.push_back(splineOf(tables::kMarrekStageACurve3));
    curves.push_back(splineOf(tables::kMarrekStageACurve4));
    SmoothedValue gain(0.0f, 49.73592f, kRate / kBlock), tone(0.0f, 49.73592f, kRate / kBlock);
    MarrekStageA stage(kBlock, kRate, 4, 6);
    stage.setGain(0.75f, true);
    stage.setTone(0.5f, true);
    gain.setImmediate(0.75f);
    tone.setImmediate(0.5f);
    const double k = 2.0 * (static_cast<double>(kRate) * 4), k2 = k * k;
    UpDownSampler clip(kBlock, 4, 6), shaping(kBlock, 4, 6);
    std::vector<float> work(kBlock * 4);
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    OnePoleLpf toneLowPass(0.0f, kRate);
    BqHighShelf presence(15.5f, 15500.0f, 2.707f, kRate);
    const std::vector<float> in = noise(kBlock * 24, 19, 0.6f);
    for (std::size_t at = 0; at < in.size(); at += kBlock) {
        if (at == 4 * kBlock) {
            stage.setGain(0.3f, false);
            stage.setTone(0.9f, false);
            gain.setTarget(0.3f);
            tone.setTarget(0.9f);
        }
        const float a = gain.process();
        if (at == 4 * kBlock) {
            EXPECT_TRUE(a > 0.5f && a < 0.7f) << a; // the first gliding block runs part of the way
        }
        const double rf = 3000.0 + static_cast<double>(drivePot.calc(a)) * 100000.0;
        const double t1 = (3000.0 * 100e-9 + rf * 470e-12) * k, t2 = 3000.0 * 100e-9 * 470e-12 * rf * k2;
        const double b0 = -100e-9 * rf * k, a1 = 2.0 - 2.0 * t2, a2 = 1.0 - t1 + t2, inverseA0 = 1.0 / (1.0 + t1 + t2);
        const float m = static_cast<float>(curves.size() - 1) * morphList.calc(a);
        const int i0 = static_cast<int>(std::floor(m));
        const float f = m - static_cast<float>(i0);
        std::vector<float> expected(in.begin() + static_cast<std::ptrdiff_t>(at),
                                    in.begin() + static_cast<std::ptrdiff_t>(at + kBlock));
        std::vector<float> block = expected;
        clip.getUpsampler().upsample(expected.data(), work.data(), kBlock, 4);
        clip.filterAround(work.data(), kBlock * 4, [&](float* chunk, int samples) {
            for (int i = 0; i < samples; ++i) {
                chunk[i] = std::clamp(chunk[i], -3.25f, 3.5f);
            }
        });
        clip.getDownsampler().downsample(work.data(), expected.data(), kBlock, 4);
        for (float& x : expected) {
            x = x * preGainList.calc(a) * 1.0f;
        }
        shaping.getUpsampler().upsample(expected.data(), work.data(), kBlock, 4);
        shaping.filterAround(work.data(), kBlock * 4, [&](float* chunk, int samples) {
            for (int i = 0; i < samples; ++i) {
                const double x = chunk[i];
                double g = b0 * x;
                g += 0.0 * x1 - a1 * y1;
                g += -b0 * x2 - a2 * y2;
                g *= inverseA0;
                x2 = x1;
                y2 = y1;
                x1 = x;
                y1 = g;
                const float y = static_cast<float>(g);
                chunk[i] = (1.0f - f) * curves[static_cast<std::size_t>(i0)]->calc(y) +
                           f * curves[static_cast<std::size_t>(i0 + 1)]->calc(y);
            }
        });
        shaping.getDownsampler().downsample(work.data(), expected.data(), kBlock, 4);
        toneLowPass.setFreqFast(toneList.calc(tone.process()));
        for (float& x : expected) {
            x = presence.processSample(toneLowPass.process(x)) * outputList.calc(a);
        }
        stage.process(block.data());
        ASSERT_EQ(block, expected) << "block " << at / kBlock;
    }
}

// In series the blend does nothing; side by side 0 is channel A alone and 1 channel B alone, so the
// two differ.
// The fixed stages: the 15.9 Hz DC blocker and each channel's +15.5 dB 15500 Hz Q 2.707 presence shelf.
TEST(Marrek, TheFixedStagesAreTheirFigures) {
    using drivetest::expectBuiltAs;
    Marrek drive(kBlock, kRate);
    expectBuiltAs(drive.getDcBlocker(), OnePoleLag(15.9f, kRate, 0.0f), "DC blocker");
    expectBuiltAs(drive.getChannelA().getPresenceShelf(), BqHighShelf(15.5f, 15500.0f, 2.707f, kRate), "presence A");
    expectBuiltAs(drive.getChannelB().getPresenceShelf(), BqHighShelf(15.5f, 15500.0f, 2.707f, kRate), "presence B");
}

// The bass boost's shelf lies at 1/(2 pi C Rv): 6.8 nF with 109641.109375 ohms (about 213 Hz, boost
// off) or 470 kohm (about 50 Hz, on). There the stage gives |100k + Rv/(1 + j)| / 220k.
TEST(MarrekStages, TheBassBoostShelfLiesWhereItsComponentsPutIt) {
    for (const auto& [on, rv, nearHz] : {std::tuple{false, 109641.109375, 213.0}, std::tuple{true, 470000.0, 50.0}}) {
        const double corner = 1.0 / (2.0 * 3.141592653589793 * 6.8e-9 * rv);
        EXPECT_NEAR(corner, nearHz, 0.5) << on;
        const double gain = std::abs(100000.0 + rv / std::complex<double>(1.0, 1.0)) / 220000.0;
        MarrekBassBoostStage stage(kBlock, kRate);
        stage.setBoost(on);
        const float measured = sampleStageGainDb([&](float x) { return stage.process(x); }, static_cast<float>(corner));
        EXPECT_NEAR(measured, toDb(static_cast<float>(gain)), 0.01f) << on;
    }
}

TEST(Marrek, BlendModeAndAmount) {
    const std::vector<float> in = sine(330.0f, 0.1f, kBlock * 100);
    Knobs series;
    series.series = true;
    series.blend = 0.0f;
    const std::vector<float> a = runOf(series, in);
    series.blend = 1.0f;
    EXPECT_EQ(a, runOf(series, in));
    Knobs side;
    side.blend = 0.0f;
    const std::vector<float> onlyA = runOf(side, in);
    side.blend = 1.0f;
    const std::vector<float> onlyB = runOf(side, in);
    EXPECT_NE(onlyA, onlyB);
    side.blend = 0.25f;
    const std::vector<float> mixed = runOf(side, in);
    // The mix is linear ahead of the linear output stages.
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(mixed[i], 0.75f * onlyA[i] + 0.25f * onlyB[i], 1e-3f) << i;
    }
    // Outside 0..1 the same line goes on: 3 takes 3 of B and -2 of A.
    side.blend = 3.0f;
    const std::vector<float> over = runOf(side, in);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(over[i], -2.0f * onlyA[i] + 3.0f * onlyB[i], 1e-3f) << i;
    }
}

// A blend amount near the largest float, taken as it comes, carries the cross-fade of loud channels
// past it: those blocks are not numbers. Once the blend is back the pedal plays again, the stages
// after the cross-fade starting from rest: half a second on it plays as a twin that never left the
// blend (the channels ahead of the cross-fade ran alike in both).
TEST(Marrek, AnOverflowingBlendLeavesNoStageNotANumber) {
    const std::vector<float> loud = noise(kBlock * 8, 17, 0.9f);
    const std::vector<float> after = noise(kBlock * 690, 18, 0.3f);
    Knobs k;
    k.gainA = 1.0f;
    k.gainB = 1.0f;
    auto drive = std::make_shared<Marrek>(kBlock, kRate);
    auto twin = std::make_shared<Marrek>(kBlock, kRate);
    apply(*drive, k, true);
    apply(*twin, k, true);
    drive->setBlendAmount(3e38f, true);
    const std::vector<float> overflowed = runBlocks(monoIntoRun(drive, kBlock), loud, kBlock);
    runBlocks(monoIntoRun(twin, kBlock), loud, kBlock);
    EXPECT_FALSE(std::isfinite(overflowed.back()));
    drive->setBlendAmount(k.blend, true);
    const std::vector<float> heard = runBlocks(monoIntoRun(drive, kBlock), after, kBlock);
    const std::vector<float> expected = runBlocks(monoIntoRun(twin, kBlock), after, kBlock);
    for (std::size_t i = 0; i < heard.size(); ++i) {
        ASSERT_TRUE(std::isfinite(heard[i])) << i;
    }
    for (std::size_t i = after.size() / 2; i < after.size(); ++i) {
        ASSERT_NEAR(heard[i], expected[i], 1e-5f) << i;
    }
    EXPECT_GT(peakOf(expected, expected.size() / 2), 0.1f);
}

// The blend mode's settings: in series channel A runs at an inner gain of 0.15 and channel B at
// 0.125, and the low-mid peak after them lifts 150 Hz by 7 dB (Q 0.707); side by side both inner
// gains are 1 and the peak is flat. Back from series, side by side is restored exactly.
TEST(Marrek, TheBlendModeSetsTheInnerGainsAndTheLowMidPeak) {
    const auto coefficientsOf = [](const BiQuad& section) {
        std::array<float, BiQuad::kNumCoefficients> c{};
        section.getCoefficients(c.data());
        return c;
    };
    const auto expectMode = [&](const Marrek& drive, float gainA, float gainB, float peakDb, const char* mode) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(drive.getStageGainA(), gainA);
        EXPECT_EQ(drive.getStageGainB(), gainB);
        EXPECT_EQ(coefficientsOf(drive.getLowMid()), coefficientsOf(BqPeak(peakDb, 150.0f, 0.707f, kRate)));
        EXPECT_NEAR(drive.getLowMid().getGain(), peakDb, 5e-4f);
        EXPECT_NEAR(drive.getLowMid().getFreq(), 150.0f, 0.05f);
    };
    Marrek drive(kBlock, kRate);
    expectMode(drive, 1.0f, 1.0f, 0.0f, "as built: side by side");
    drive.setBlendMode(true);
    expectMode(drive, 0.15f, 0.125f, 7.0f, "series");
    drive.setBlendMode(true);
    expectMode(drive, 0.15f, 0.125f, 7.0f, "series again");
    drive.setBlendMode(false);
    expectMode(drive, 1.0f, 1.0f, 0.0f, "side by side again");
}

// The level taper scales the output: 0.07079 at 0.5, 0.0001 at 0; before it is set, silence. The
// level is the last factor of each sample, so a set level gives the full output times its taper
// value, bit for bit.
TEST(Marrek, LevelScalesTheOutputAndStartsSilent) {
    const std::vector<float> in = sine(330.0f, 0.1f, kBlock * 50);
    Knobs k;
    const std::vector<float> full = runOf(k, in);
    k.level = 0.5f;
    const std::vector<float> half = runOf(k, in);
    k.level = 0.0f;
    const std::vector<float> least = runOf(k, in);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(half[i], 0.07079f * full[i]) << i;
        ASSERT_EQ(least[i], 0.0001f * full[i]) << i;
    }
    auto unset = std::make_shared<Marrek>(kBlock, kRate);
    EXPECT_EQ(peakOf(runBlocks(monoIntoRun(unset, kBlock), in, kBlock)), 0.0f);
}

// A steady input gives nothing once the filters settle.
TEST(Marrek, SteadyInputSettlesToSilence) {
    const std::vector<float> out = runOf({}, std::vector<float>(kBlock * 1500, 0.3f));
    EXPECT_LT(peakOf(out, out.size() - kBlock), 1e-4f);
}

// Knobs outside 0..1 act as their ends, a NaN as 0; a gain at or below the channel's minimum acts as it.
TEST(Marrek, KnobEndsAgree) {
    const std::vector<float> in = noise(kBlock * 40, 3, 0.3f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(runOf({2.0f, 3.0f, 1.5f, 9.0f, 0.5f, 7.0f}, in), runOf({0.9999f, 1.0f, 0.9999f, 1.0f, 0.5f, 1.0f}, in));
    EXPECT_EQ(runOf({nan, nan, -1.0f, -1.0f, nan, 1.0f}, in), runOf({0.15f, 0.0f, 0.001f, 0.0f, 0.0f, 1.0f}, in));
    // The tones and the blend amount go on as they come, but an infinity, which would stay in its
    // glide for good, is the nearer end of 0..1.
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(runOf({0.5f, inf, 0.5f, -inf, inf, 1.0f}, in), runOf({0.5f, 1.0f, 0.5f, 0.0f, 1.0f, 1.0f}, in));
    EXPECT_EQ(runOf({0.5f, -inf, 0.5f, inf, -inf, 1.0f}, in), runOf({0.5f, 0.0f, 0.5f, 1.0f, 0.0f, 1.0f}, in));
    // The tone tables hold an infinity at once; a live setting after one glides from the table's end.
    const auto toneGlide = [&in](float first) {
        auto drive = std::make_shared<Marrek>(kBlock, kRate);
        apply(*drive, {0.5f, first, 0.5f, first, 0.5f, 1.0f}, true);
        drive->setToneA(0.3f, false);
        drive->setToneB(0.3f, false);
        return runBlocks(monoIntoRun(drive, kBlock), in, kBlock);
    };
    EXPECT_EQ(toneGlide(inf), toneGlide(1.0f));
    EXPECT_EQ(toneGlide(-inf), toneGlide(0.0f));
    // A gain below a channel's minimum works at that minimum (0.15 for A, 0.001 for B), heard with both
    // channels in the blend.
    const Knobs atMinimum{0.15f, 0.5f, 0.001f, 0.5f, 0.5f, 1.0f};
    for (const float below : {0.0f, -1.0f}) {
        EXPECT_EQ(runOf({below, 0.5f, below, 0.5f, 0.5f, 1.0f}, in), runOf(atMinimum, in)) << below;
    }
    EXPECT_EQ(runOf({0.1f, 0.5f, 0.001f, 0.5f, 0.5f, 1.0f}, in), runOf(atMinimum, in));
}

// The blend and level glides and each channel's gain and tone glides start at 0 and take one
// 49.73592 Hz step a block, counted at the block rate: a live setting moves each that fraction of the
// way on the next block and no further; an immediate one lands at once.
TEST(Marrek, TheGlidesStartAtZeroAndStepOnceABlock) {
    const float perBlock = SmoothedValue(0.0f, 49.73592f, kRate / kBlock).getInputWeight();
    Marrek drive(kBlock, kRate);
    const struct {
        const char* name;
        const SmoothedValue& glide;
        float target;
    } glides[] = {{"blend", drive.getBlendSmoother(), 0.8f},
                  {"level", drive.getLevelSmoother(), 0.07079f},
                  {"gain A", drive.getChannelA().getGainSmoother(), 0.6f},
                  {"tone A", drive.getChannelA().getToneSmoother(), 0.3f},
                  {"gain B", drive.getChannelB().getGainSmoother(), 0.7f},
                  {"tone B", drive.getChannelB().getToneSmoother(), 0.9f}};
    for (const auto& g : glides) {
        EXPECT_EQ(g.glide.getCurrent(), 0.0f) << g.name;
        EXPECT_EQ(g.glide.getInputWeight(), perBlock) << g.name;
    }
    drive.setBlendAmount(0.8f, false);
    drive.setLevel(0.5f, false);
    drive.setGainA(0.6f, false);
    drive.setToneA(0.3f, false);
    drive.setGainB(0.7f, false);
    drive.setToneB(0.9f, false);
    std::vector<float> block(kBlock, 0.0f);
    for (int b = 1; b <= 2; ++b) {
        drive.process(block.data(), block.data());
        const double reached = 1.0 - std::pow(1.0 - static_cast<double>(perBlock), b);
        for (const auto& g : glides) {
            EXPECT_NEAR(g.glide.getTarget(), g.target, 5e-6f) << g.name;
            EXPECT_NEAR(g.glide.getCurrent(), g.target * reached, 1e-6 * g.target) << g.name << ", block " << b;
        }
    }
    drive.setLevel(1.0f, true);
    drive.setGainA(0.2f, true);
    EXPECT_EQ(drive.getLevelSmoother().getCurrent(), 1.0f);
    EXPECT_EQ(drive.getChannelA().getGainSmoother().getCurrent(), 0.2f);
}

TEST(Marrek, GlidingSettingsSettleWhereImmediateOnesStart) {
    const Knobs k{0.8f, 0.3f, 0.6f, 0.7f, 0.4f, 0.5f};
    expectGlideSettles(factoryOf(k, false)(kBlock), factoryOf(k)(kBlock), sine(300.0f, 0.2f, kBlock * 400), 1e-4f);
}

TEST(Marrek, SetterFuzzStaysFinite) {
    for (float amplitude : {0.0f, 1.0f}) {
        auto drive = std::make_shared<Marrek>(kBlock, kRate);
        expectSetterFuzzStaysFinite(
            monoIntoRun(drive, kBlock),
            [&](float a, float b, int step) {
                apply(*drive, {a, b, b, a, a, b, step % 3 == 0, step % 2 == 0}, step % 2 == 0);
            },
            amplitude, 40.0f);
    }
}

// A block is its steps, rebuilt from fresh stages built as the drive builds them: the input stage
// into the output block and channel B's buffer, channel A over the output block, in series A's
// result copied over B's buffer, channel B over its buffer; then per sample the blend of A and B (side
// by side only), the bass boost, the 150 Hz peak, the 15.9 Hz DC blocker's lag taken off, and the
// result turned over and scaled by the level (0.07079 at knob 0.5). Bit for bit in both modes, with
// the boost off and on; half-way the channels' knobs, the blend and the level glide to new places.
TEST(Marrek, TheBlockIsItsSteps) {
    const std::vector<float> in = noise(kBlock * 48, 7, 0.3f);
    TaperPiecewiseLinear levelTaper;
    levelTaper.init(tables::endpoints(tables::kMarrekLevelTaper));
    for (const bool series : {false, true}) {
        for (const bool boost : {false, true}) {
            SCOPED_TRACE(std::string(series ? "series" : "side by side") + (boost ? ", boost" : ""));
            const Knobs k{0.7f, 0.4f, 0.6f, 0.8f, 0.3f, 0.5f, series, boost};
            Marrek drive(kBlock, kRate);
            apply(drive, k, true);
            MarrekInputStage input(kBlock, kRate);
            MarrekStageA a(kBlock, kRate, 4, 6);
            MarrekStageB b(kBlock, kRate, 4, 6);
            a.setGain(k.gainA, true);
            a.setTone(k.toneA, true);
            b.setGain(k.gainB, true);
            b.setTone(k.toneB, true);
            a.setStageGain(series ? 0.15f : 1.0f);
            b.setStageGain(series ? 0.125f : 1.0f);
            MarrekBassBoostStage bassBoost(kBlock, kRate);
            bassBoost.setBoost(boost);
            BqPeak lowMid(series ? 7.0f : 0.0f, 150.0f, 0.707f, kRate);
            OnePoleLag dcBlocker(15.9f, kRate, 0.0f);
            float level = 0.07079f, blend = k.blend;
            SmoothedValue blendGlide = drive.getBlendSmoother(), levelGlide = drive.getLevelSmoother();
            for (std::size_t at = 0; at < in.size(); at += kBlock) {
                if (at == 24 * kBlock) {
                    // The four channel knobs, the blend and the level glide from here.
                    const Knobs to{0.2f, 0.9f, 0.35f, 0.1f, 0.8f, 0.4f, series, boost};
                    apply(drive, to, false);
                    a.setGain(to.gainA, false);
                    a.setTone(to.toneA, false);
                    b.setGain(to.gainB, false);
                    b.setTone(to.toneB, false);
                    blendGlide.setTarget(to.blend);
                    levelGlide.setTarget(levelTaper.calc(to.level));
                }
                if (at >= 24 * kBlock) {
                    blend = blendGlide.process();
                    level = levelGlide.process();
                }
                std::vector<float> block(in.begin() + static_cast<std::ptrdiff_t>(at),
                                         in.begin() + static_cast<std::ptrdiff_t>(at + kBlock));
                std::vector<float> x(kBlock), bBuffer(kBlock), expected(kBlock);
                for (int i = 0; i < kBlock; ++i) {
                    x[i] = input.process(block[i]);
                    bBuffer[i] = x[i];
                }
                a.process(x.data());
                if (series) {
                    bBuffer = x;
                }
                b.process(bBuffer.data());
                for (int i = 0; i < kBlock; ++i) {
                    float d = bBuffer[i];
                    if (!series) {
                        d = (1.0f - blend) * x[i] + blend * d;
                    }
                    d = lowMid.processSample(bassBoost.process(d));
                    const float lag = dcBlocker.process(d);
                    expected[i] = -(d - lag) * level;
                }
                drive.process(block.data(), block.data());
                ASSERT_EQ(block, expected) << "block " << at / kBlock;
            }
        }
    }
}

// A channel whose curve list holds an empty entry between two curves: destroying it deletes the two
// curves through their own destructors, first to last, and passes the empty entry over.
class CountedCurve : public ICubicSpline<float> {
public:
    CountedCurve(std::vector<int>& deleted, int id) : deleted_(deleted), id_(id) {}
    ~CountedCurve() override { deleted_.push_back(id_); }
    void processBlock(const float* src, float* dst, int count) override { std::copy(src, src + count, dst); }
    float calc(float x) override { return x; }

private:
    std::vector<int>& deleted_;
    int id_;
};

class ChannelWithAGap : public MarrekDistortionStage {
public:
    explicit ChannelWithAGap(std::vector<int>& deleted) : MarrekDistortionStage(kBlock, kRate, 4, 6) {
        std::vector<std::unique_ptr<ICubicSpline<float>>> curves;
        curves.push_back(std::make_unique<CountedCurve>(deleted, 1));
        curves.push_back(nullptr);
        curves.push_back(std::make_unique<CountedCurve>(deleted, 2));
        load({tables::kMarrekStageAGainTaper, tables::kMarrekStageAPreShaperGainTaper, 0.15f,
              tables::kMarrekStageACurveTaper, 3.5f, -3.25f, tables::kMarrekStageAOutputGainTaper, 3000.0, 3000.0,
              100000.0, 100e-9, 470e-12},
             std::move(curves));
    }
};

TEST(MarrekStages, DestructionDeletesEachCurveInOrderAndSkipsAnEmptyEntry) {
    std::vector<int> deleted;
    {
        const std::unique_ptr<MarrekDistortionStage> channel = std::make_unique<ChannelWithAGap>(deleted);
        EXPECT_EQ(channel->getCurveCount(), 3);
        EXPECT_TRUE(deleted.empty());
    }
    EXPECT_EQ(deleted, (std::vector<int>{1, 2}));
}

// Every knob jumps with the init flag and glides without it.
TEST(Marrek, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<Marrek>(
        "Marrek",
        [](int blockSize) {
            auto d = std::make_shared<Marrek>(blockSize, kRate);
            d->setToneA(0.4f, true);
            d->setGainA(0.4f, true);
            d->setToneB(0.4f, true);
            d->setGainB(0.4f, true);
            d->setBlendAmount(0.4f, true);
            d->setLevel(0.4f, true);
            return d;
        },
        monoIntoRun<Marrek>, kBlock,
        {{"tone A", [](Marrek& d, bool f) { d.setToneA(0.9f, f); }},
         {"gain A", [](Marrek& d, bool f) { d.setGainA(0.9f, f); }},
         {"tone B", [](Marrek& d, bool f) { d.setToneB(0.9f, f); }},
         {"gain B", [](Marrek& d, bool f) { d.setGainB(0.9f, f); }},
         {"blend", [](Marrek& d, bool f) { d.setBlendAmount(0.9f, f); }},
         {"level", [](Marrek& d, bool f) { d.setLevel(0.9f, f); }}});
}

} // namespace
