#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "SetterForms.h"
#include "AllocationCounter.h"
#include "BitPattern.h"
#include "DspMeasure.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"
#include "modulation/Torvane/TorvaneLeslie122.h"
#include "modulation/Torvane/TorvaneLeslie147.h"
#include "modulation/Torvane/TorvaneOssiter.h"
#include "modulation/Torvane/RotorModel.h"
#include "modulation/Torvane/TorvaneShared.h"
#include "modulation/Torvane/TorvaneStages.h"
#include "tables/CabinetVoicings.h"
#include "tables/TorvaneDriveTables.h"

using namespace setter_forms;

// The setters' forms: the knobs that glide or jump take the init flag, the others the value alone.
template <class C> constexpr bool leslieForms() {
    return hasForm<Knob<C>>(&C::setSlowTarget) && hasForm<Knob<C>>(&C::setFastTarget) &&
           hasForm<Knob<C>>(&C::setRamp) && hasForm<FlaggedSwitch<C>>(&C::setSlowFast) &&
           hasForm<Switch<C>>(&C::setBrake) && hasForm<Switch<C>>(&C::setEnableDynamics) &&
           hasForm<Knob<C>>(&C::setSensitivity) && hasForm<Switch<C>>(&C::setExpressionPedalEnabled) &&
           hasForm<FlaggedKnob<C>>(&C::setExpressionPedal) && hasForm<FlaggedKnob<C>>(&C::setDrive) &&
           hasForm<FlaggedKnob<C>>(&C::setTone) && hasForm<FlaggedKnob<C>>(&C::setLevel);
}
static_assert(leslieForms<TorvaneLeslie122>());
static_assert(leslieForms<TorvaneLeslie147>());
// Both rotary cabinet types take the tone and the pedal with the unit's init flag, and the speed
// step is updateSpeeds.
using Leslie122Base = TorvaneLeslie<TorvaneDrive, LeslieDrumCabinet>;
using Leslie147Base = TorvaneLeslie<TorvaneDrive147, CabSimDrovin1x15>;
// The 122's overdrive is a TorvaneDrive: the 122 drive stage under that name.
static_assert(std::is_same_v<std::decay_t<decltype(std::declval<const TorvaneLeslie122&>().getDrive())>, TorvaneDrive>);
static_assert(std::is_base_of_v<TorvaneDrive122, TorvaneDrive>);
static_assert(std::is_same_v<decltype(&TorvaneLeslie122::setTone), void (TorvaneLeslie122::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TorvaneLeslie147::setTone), void (Leslie147Base::*)(float, bool)>);
static_assert(
    std::is_same_v<decltype(&TorvaneLeslie122::setExpressionPedal), void (Leslie122Base::*)(float, bool)>);
static_assert(
    std::is_same_v<decltype(&TorvaneLeslie147::setExpressionPedal), void (Leslie147Base::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&TorvaneLeslie122::updateSpeeds), void (Leslie122Base::*)(const float*)>);
// The preamp stages run over a range [first, last) into out, in place in the block process.
static_assert(std::is_same_v<decltype(static_cast<void (TorvaneDrive122::*)(const float*, const float*, float*)>(
                                 &TorvaneDrive122::process)),
                             void (TorvaneDrive122::*)(const float*, const float*, float*)>);
static_assert(std::is_same_v<decltype(static_cast<void (TorvaneDrive147::*)(const float*, const float*, float*)>(
                                 &TorvaneDrive147::process)),
                             void (TorvaneDrive147::*)(const float*, const float*, float*)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 441; // 10 ms

std::vector<float> noiseBlock(std::uint32_t seed, float amplitude) {
    std::vector<float> x(kBlock);
    for (float& v : x) {
        seed = seed * 1664525u + 1013904223u;
        v = amplitude * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
    }
    return x;
}

struct Rotary {
    TorvaneLeslie122 leslie{kBlock, kRate, 1.0f};
    std::vector<float> in = noiseBlock(1, 0.01f);
    std::vector<float> outL = std::vector<float>(kBlock);
    std::vector<float> outR = std::vector<float>(kBlock);

    Rotary() {
        leslie.setRamp(0.5f);
        leslie.setTone(0.5f, false);
        leslie.setLevel(0.0f, true);
        leslie.setDrive(0.3f, true);
        leslie.setSensitivity(1.0f);
    }
    void run(int blocks) {
        for (int b = 0; b < blocks; ++b) {
            leslie.process(in.data(), in.data(), outL.data(), outR.data());
        }
    }
};

// Blocks of 10 ms; the ramps step in single precision, so a long ramp ends within 1 % of its time.
TEST(TorvaneLeslie122, WithRampHalfTheRotorsReachTheirSpeedsInTheRampTimes) {
    Rotary r;
    r.leslie.setSlowFast(true, false);
    r.run(89); // 0.89 s
    EXPECT_LT(r.leslie.getHornSpeed(), 6.62f);
    r.run(2); // 0.91 s
    EXPECT_NEAR(r.leslie.getHornSpeed(), 6.67f, 1e-4f);
    float peak = 0.0f;
    for (int i = 0; i < kBlock; ++i) {
        peak = std::max(peak, std::fabs(r.outL[i]) + std::fabs(r.outR[i]));
    }
    EXPECT_GT(peak, 1e-4f); // the driven noise comes through both rotors
    r.run(206);             // 2.97 s
    EXPECT_LT(r.leslie.getDrumSpeed(), 5.64f);
    r.run(6); // 3.03 s
    EXPECT_NEAR(r.leslie.getDrumSpeed(), 5.67f, 1e-4f);

    r.leslie.setSlowFast(false, false);
    r.run(297); // 2.97 s
    EXPECT_GT(r.leslie.getHornSpeed(), 0.78f);
    r.run(6); // 3.03 s
    EXPECT_NEAR(r.leslie.getHornSpeed(), 0.74627f, 1e-4f);
    r.run(588); // 8.91 s
    EXPECT_GT(r.leslie.getDrumSpeed(), 0.7f);
    r.run(18); // 9.09 s
    EXPECT_NEAR(r.leslie.getDrumSpeed(), 0.67f, 1e-4f);
}

// The slow and fast target laws of both Leslie types, read at the ramp's ends (the switch jumps
// them with the init flag): horn slow 0.59701604 + 0.298508 x, drum slow 0.536 + 0.26800007 x, horn
// fast 5.336 + 2.6680007 x, drum fast 4.5360003 + 2.2680001 x, x held to 0..1.
template <class Leslie> void expectTargetLaws(const char* type) {
    struct Case {
        float x;
        float hornSlow, drumSlow, hornFast, drumFast;
    };
    // Each speed to its bits, as the laws give it in single precision from x held to 0..1: at these
    // points the ramp's ends give the slow and the fast speed exactly, so a law with a rounder
    // coefficient (0.268, 2.668, 2.268 or 4.536, a float step away) is told apart.
    const auto at = [](float x) {
        const float h = std::clamp(x, 0.0f, 1.0f);
        return Case{x, 0.59701604f + 0.298508f * h, 0.536f + 0.26800007f * h, 5.336f + 2.6680007f * h,
                    4.5360003f + 2.2680001f * h};
    };
    const Case cases[] = {at(0.0f), at(0.5f), at(1.0f), at(2.0f), at(-1.0f), at(0.3f)};
    // The laws' worked figures at x = 0.5 and 1.
    EXPECT_NEAR(cases[1].hornSlow, 0.74627, 5e-6);
    EXPECT_NEAR(cases[1].hornFast, 6.67, 5e-6);
    EXPECT_NEAR(cases[2].drumFast, 6.804, 5e-6);
    const auto in = noiseBlock(3, 0.01f);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (const Case& c : cases) {
        Leslie leslie(kBlock, kRate, 1.0f);
        leslie.setSlowTarget(c.x);
        leslie.setFastTarget(c.x);
        leslie.setSlowFast(false, true);
        leslie.process(in.data(), in.data(), outL.data(), outR.data());
        EXPECT_EQ(leslie.getHornSpeed(), c.hornSlow) << type << " slow " << c.x;
        EXPECT_EQ(leslie.getDrumSpeed(), c.drumSlow) << type << " slow " << c.x;
        leslie.setSlowFast(true, true);
        leslie.process(in.data(), in.data(), outL.data(), outR.data());
        EXPECT_EQ(leslie.getHornSpeed(), c.hornFast) << type << " fast " << c.x;
        EXPECT_EQ(leslie.getDrumSpeed(), c.drumFast) << type << " fast " << c.x;
    }
}

// The tone law 500 + 9500 x Hz in both types, and the drum position: the drum rotor's taps swing
// 3.2 +- 0.375 ms, which the position maps onto 0..1 over a turn (sampled once a block at the slow
// speed, so to 0.005).
TEST(TorvaneLeslie122, TheToneLawAndTheDrumPositionOverATurn) {
    for (const auto& [x, hz] : {std::pair{0.0f, 500.0f}, std::pair{0.5f, 5250.0f}, std::pair{1.0f, 10000.0f}}) {
        Rotary r;
        r.leslie.setTone(x, false);
        EXPECT_EQ(r.leslie.getToneTarget(), hz) << "122 " << x;
        TorvaneLeslie147 leslie147(kBlock, kRate, 1.0f);
        leslie147.setTone(x, true);
        EXPECT_EQ(leslie147.getToneTarget(), hz) << "147 " << x;
    }
    Rotary r;
    float lowest = 100.0f, highest = -100.0f;
    for (int b = 0; b < 400; ++b) { // four seconds: more than two drum turns at 0.67 Hz
        r.run(1);
        // To the bit: ((tap delay - 3.2 ms) / 0.375 ms + 1) / 2 of the drum rotor's own tap.
        ASSERT_EQ(r.leslie.getDrumPosition(), ((r.leslie.getDrumRotor().getPosition() - 3.2f) / 0.375f + 1.0f) * 0.5f)
            << b;
        if (b >= 20) {
            lowest = std::min(lowest, r.leslie.getDrumPosition());
            highest = std::max(highest, r.leslie.getDrumPosition());
        }
    }
    EXPECT_NEAR(lowest, 0.0f, 0.005f);
    EXPECT_NEAR(highest, 1.0f, 0.005f);
}

TEST(TorvaneLeslie122, SlowAndFastTargetsFollowTheirLaws) {
    expectTargetLaws<TorvaneLeslie122>("122");
    expectTargetLaws<TorvaneLeslie147>("147");
}

// The cabinets set their rotors once, at construction: the horn swings 0.2625 ms with feedback
// -0.476, the drum 0.375 ms without; each tap's low-pass sweeps 4200 +- 3500 Hz (700 .. 7700 Hz).
template <typename Cabinet> void expectRotorSettings(const char* name) {
    SCOPED_TRACE(name);
    const Cabinet cabinet(kBlock, kRate, 1.0f);
    EXPECT_NEAR(cabinet.getHornRotor().getDepthMs(), 0.2625f, 5e-5f);
    EXPECT_NEAR(cabinet.getHornRotor().getFeedbackCoefficient(), -0.476f, 5e-4f);
    EXPECT_NEAR(cabinet.getDrumRotor().getDepthMs(), 0.375f, 5e-4f);
    EXPECT_EQ(cabinet.getDrumRotor().getFeedbackCoefficient(), 0.0f);
    for (const RotorModel* rotor : {&cabinet.getHornRotor(), &cabinet.getDrumRotor()}) {
        // The swing and the feedback are jumped there too: no block glides them from the rotor's
        // built 3.75 ms and 0.49.
        EXPECT_EQ(rotor->getControlSmoother(0).getCurrent(), rotor->getDepthMs());
        EXPECT_EQ(rotor->getControlSmoother(1).getCurrent(), rotor->getFeedbackCoefficient());
        // Both rotors' second taps a quarter turn on, jumped there; fully wet; their own rate 0.67 Hz.
        EXPECT_NEAR(rotor->getControlSmoother(2).getTarget(), 90.0f, 5e-5f);
        EXPECT_EQ(rotor->getControlSmoother(2).getCurrent(), rotor->getControlSmoother(2).getTarget());
        EXPECT_EQ(rotor->getControlSmoother(3).getCurrent(), StandardTaper("t30").calc(1.0f));
        EXPECT_NEAR(rotor->getRate(), 0.67f, 5e-6f);
        for (const int tap : {0, 1}) {
            const Lfo& cutoff = rotor->getCutoffModulator(tap);
            EXPECT_FLOAT_EQ(cutoff.getOffset(), 4200.0f) << tap;
            EXPECT_FLOAT_EQ(cutoff.getAmplitude(), 3500.0f) << tap;
            EXPECT_FLOAT_EQ(cutoff.getOffset() - cutoff.getAmplitude(), 700.0f) << tap;
            EXPECT_FLOAT_EQ(cutoff.getOffset() + cutoff.getAmplitude(), 7700.0f) << tap;
        }
    }
}

// The gain in front of each overdrive at full drive: 10^3.05 (1122.0185) and 10^3.15 (1412.538),
// each the nearest float of the power.
TEST(TorvaneLeslie122, TheDriveScalesAreTenToThe3Point05And3Point15) {
    EXPECT_EQ(TorvaneLeslie122::kDriveScale, static_cast<float>(std::pow(10.0, 3.05)));
    EXPECT_EQ(TorvaneLeslie147::kDriveScale, static_cast<float>(std::pow(10.0, 3.15)));
    EXPECT_NEAR(TorvaneLeslie147::kDriveScale, 1412.538f, 5e-4f);
}

TEST(TorvaneLeslie122, TheRotorsTakeTheirDepthFeedbackAndCutoffSweep) {
    expectRotorSettings<TorvaneLeslie122>("122");
    expectRotorSettings<TorvaneLeslie147>("147");
}

// The stages around the rotors: each is the stage built from its figures and, where a float can
// tell, none is the one built half a unit of a last digit away. The 1050 Hz drum crossover, the
// follower's 0.705 s release, the 122 drum filter's 71.6 Hz high-pass and its -5 dB peaks at 562
// and 367 Hz, the drive's DC blocker (10 Hz on the 122, 180 Hz on the 147), the 0.0032 s path
// fades and the four 49.73592 Hz smoothers (pedal and drive at fs, tone and level at fs / n).
template <typename Cabinet> void expectStageFigures(const Cabinet& cabinet, float dcBlockHz) {
    const auto sameLane = [](const SVLpf& a, const SVLpf& b) {
        const auto x = a.getLaneForm();
        const auto y = b.getLaneForm();
        return x.a1 == y.a1 && x.a2 == y.a2 && x.a3 == y.a3 && x.m0 == y.m0 && x.m1 == y.m1 && x.m2 == y.m2;
    };
    for (const int side : {0, 1}) {
        const SVLpf& crossover = cabinet.getDrumCrossover(side);
        EXPECT_TRUE(sameLane(crossover, SVLpf(0.0f, 1050.0f, 0.707f, kRate))) << side;
        EXPECT_FALSE(sameLane(crossover, SVLpf(0.0f, 1049.5f, 0.707f, kRate))) << side;
        EXPECT_FALSE(sameLane(crossover, SVLpf(0.0f, 1050.5f, 0.707f, kRate))) << side;
    }
    // The follower's coefficients are floats near 1 / (t fs), whose steps carry the times only to
    // about 1e-3 s: the coefficients are held to the follower built from the figures.
    const AttackReleaseGain follower(0.183f, 0.705f, 1.0f, kRate);
    EXPECT_EQ(cabinet.getEnvelopeFollower().getReleaseTime(), follower.getReleaseTime());
    EXPECT_EQ(cabinet.getEnvelopeFollower().getAttackTime(), follower.getAttackTime());
    EXPECT_NEAR(cabinet.getEnvelopeFollower().getReleaseTime(), 0.705f, 1e-3f);
    EXPECT_NEAR(cabinet.getEnvelopeFollower().getAttackTime(), 0.183f, 1e-3f);
    const auto lagAt = [](float hz) { return OnePoleLag(hz, kRate, 0.0f).coefficient(); };
    EXPECT_EQ(cabinet.getDrive().dcBlock().coefficient(), lagAt(dcBlockHz));
    EXPECT_GT(cabinet.getDrive().dcBlock().coefficient(), lagAt(dcBlockHz - 0.5f));
    EXPECT_LT(cabinet.getDrive().dcBlock().coefficient(), lagAt(dcBlockHz + 0.5f));
    const auto fadeAt = [](float seconds) { return SmoothedPair(0.0f, 1.0f, seconds, kRate).getCoefficient(); };
    for (int path = 0; path < 4; ++path) {
        const float k = cabinet.getPathSelector(path).getCoefficient();
        EXPECT_EQ(k, fadeAt(0.0032f)) << path;
        EXPECT_NE(k, fadeAt(0.00315f)) << path;
        EXPECT_NE(k, fadeAt(0.00325f)) << path;
    }
    EXPECT_NEAR(SmoothedValue::kDefaultCutoffHz, 49.73592f, 5e-6f);
    const float rates[] = {kRate, kRate / kBlock, kRate / kBlock};
    for (int which = 0; which < 3; ++which) {
        EXPECT_EQ(cabinet.getSmoother(which).getInputWeight(), SmoothedValue(49.73592f, rates[which]).getInputWeight())
            << which;
        EXPECT_NE(cabinet.getSmoother(which).getInputWeight(), SmoothedValue(49.7f, rates[which]).getInputWeight())
            << which;
    }
}

TEST(TorvaneLeslie122, TheStagesAroundTheRotorsHaveTheirFigures) {
    {
        SCOPED_TRACE("122");
        const TorvaneLeslie122 cabinet(kBlock, kRate, 1.0f);
        expectStageFigures(cabinet, 10.0f);
        const double f = 2.0 * std::sin(M_PI * 71.6 / kRate);
        const double fLow = 2.0 * std::sin(M_PI * 71.55 / kRate);
        const double fHigh = 2.0 * std::sin(M_PI * 71.65 / kRate);
        for (const int side : {0, 1}) {
            const LeslieDrumCabinet& drum = cabinet.getDrumCabinet(side);
            EXPECT_NEAR(drum.highPass().getFreqCoefficient(), f, 0.5 * (fHigh - fLow)) << side;
            EXPECT_NEAR(drum.highPass().getDamping(), 1.0 / 0.707, 1e-6) << side;
            const struct {
                const BqPeak& peak;
                float db, hz, q;
            } peaks[] = {{drum.peak562(), -5.0f, 562.0f, 3.0f}, {drum.peak367(), -5.0f, 367.0f, 1.0f}};
            for (const auto& p : peaks) {
                EXPECT_NEAR(p.peak.getFreq(), p.hz, 0.5f) << side;
                EXPECT_NEAR(p.peak.getGain(), p.db, 0.5f) << side;
                EXPECT_NEAR(p.peak.getQ(), p.q, 0.5f) << side;
            }
        }
    }
    {
        SCOPED_TRACE("147");
        const TorvaneLeslie147 cabinet(kBlock, kRate, 1.0f);
        expectStageFigures(cabinet, 180.0f);
    }
}

// The rest of the path as built: the horn band's 600 Hz high-passes, the rotor outputs' 4000 Hz
// low-passed copies, the 3000 Hz tone low-passes, the drum's +3 dB 60 Hz Q 0.5 shelves and the
// loudness threshold 0.3; in the single-rotor cabinet the copies at 6000 Hz and the threshold 0.3.
// Each filter is the one built from its figures, not one half a unit of a last digit away. The
// built slow horn speed is 0.74627 Hz.
template <typename Cabinet> void expectPathFigures(const Cabinet& cabinet) {
    const auto sameLane = [](const auto& a, const auto& b) {
        const auto x = a.getLaneForm();
        const auto y = b.getLaneForm();
        return x.a1 == y.a1 && x.a2 == y.a2 && x.a3 == y.a3 && x.m0 == y.m0 && x.m1 == y.m1 && x.m2 == y.m2;
    };
    const auto weight = [](float hz) { return OnePoleLpf(hz, kRate).getInputWeight(); };
    for (const int side : {0, 1}) {
        SCOPED_TRACE(side);
        EXPECT_TRUE(sameLane(cabinet.getHornCrossover(side), SVHpf(0.0f, 600.0f, 0.707f, kRate)));
        EXPECT_FALSE(sameLane(cabinet.getHornCrossover(side), SVHpf(0.0f, 599.5f, 0.707f, kRate)));
        EXPECT_FALSE(sameLane(cabinet.getHornCrossover(side), SVHpf(0.0f, 600.5f, 0.707f, kRate)));
        EXPECT_TRUE(sameLane(cabinet.getDrumShelf(side), SVLowShelf(3.0f, 60.0f, 0.5f, kRate)));
        EXPECT_FALSE(sameLane(cabinet.getDrumShelf(side), SVLowShelf(2.5f, 60.0f, 0.5f, kRate)));
        EXPECT_FALSE(sameLane(cabinet.getDrumShelf(side), SVLowShelf(3.0f, 59.5f, 0.5f, kRate)));
        EXPECT_FALSE(sameLane(cabinet.getDrumShelf(side), SVLowShelf(3.0f, 60.0f, 0.45f, kRate)));
        EXPECT_EQ(cabinet.getToneFilter(side).getInputWeight(), weight(3000.0f));
        EXPECT_NE(cabinet.getToneFilter(side).getInputWeight(), weight(2999.5f));
    }
    for (int which = 0; which < 4; ++which) {
        EXPECT_EQ(cabinet.getCopyLowPass(which).getInputWeight(), weight(4000.0f)) << which;
        EXPECT_NE(cabinet.getCopyLowPass(which).getInputWeight(), weight(3999.5f)) << which;
        EXPECT_NE(cabinet.getCopyLowPass(which).getInputWeight(), weight(4000.5f)) << which;
    }
    EXPECT_EQ(cabinet.getThreshold(), 0.3f);
    // The output rotation as built: 0.25 Hz from phase 0, 0.85397 +- 0.14, sample for sample.
    LfoSine rotation = cabinet.getOutputRotation();
    EXPECT_EQ(rotation.getFreq(), 0.25f);
    EXPECT_EQ(rotation.getPhase(), 0.0f);
    EXPECT_EQ(rotation.getAmplitude(), 0.14f);
    EXPECT_EQ(rotation.getOffset(), 0.85397f);
    LfoSine rotationReference(0.25f, 0.0f, kRate, 0.14f, 0.85397f);
    for (int n = 0; n < 4000; ++n) {
        ASSERT_EQ(rotation.process(), rotationReference.process()) << n;
    }
    EXPECT_NEAR(cabinet.getHornSpeed(), 0.74627f, 5e-6f);
    EXPECT_NEAR(cabinet.getDrumSpeed(), 0.67f, 5e-6f);
    // Drive, tone and level start at 0, target and glide alike, until their controls arrive.
    for (int which = 0; which < 3; ++which) {
        EXPECT_EQ(cabinet.getSmoother(which).getTarget(), 0.0f) << which;
        EXPECT_EQ(cabinet.getSmoother(which).getCurrent(), 0.0f) << which;
    }
}

// The band signals: the driven mono block, a quarter of it, is what both crossover pairs filter.
// A second cabinet drives the folded input alone; its crossovers, as built, run over a quarter of
// that block and must end where the processing cabinet's ended.
template <class Leslie> void expectQuarterIntoTheCrossovers(const char* type) {
    SCOPED_TRACE(type);
    Leslie played(kBlock, kRate, 1.0f), driven(kBlock, kRate, 1.0f);
    played.setDrive(0.3f, true);
    driven.setDrive(0.3f, true);
    const std::vector<float> inL = noiseBlock(5, 0.05f), inR = noiseBlock(6, 0.02f);
    std::vector<float> outL(kBlock), outR(kBlock), band(kBlock);
    played.process(inL.data(), inR.data(), outL.data(), outR.data());
    for (int i = 0; i < kBlock; ++i) {
        band[static_cast<std::size_t>(i)] = 0.5f * inL[static_cast<std::size_t>(i)] + 0.5f * inR[static_cast<std::size_t>(i)];
    }
    driven.applyDrive(band.data(), band.data() + kBlock, band.data());
    for (float& v : band) {
        v *= 0.25f;
    }
    const auto expectSameStates = [](SVCore::LaneForm got, SVCore::LaneForm want, const char* which) {
        ASSERT_GT(std::fabs(want.ic1eq) + std::fabs(want.ic2eq), 1e-3f) << which;
        EXPECT_EQ(got.ic1eq, want.ic1eq) << which;
        EXPECT_EQ(got.ic2eq, want.ic2eq) << which;
    };
    for (const int side : {0, 1}) {
        SVLpf drum = driven.getDrumCrossover(side);
        SVHpf horn = driven.getHornCrossover(side);
        std::vector<float> scratch(kBlock);
        drum.process(band.data(), band.data() + kBlock, scratch.data());
        horn.process(band.data(), band.data() + kBlock, scratch.data());
        expectSameStates(played.getDrumCrossover(side).getLaneForm(), drum.getLaneForm(), "drum");
        expectSameStates(played.getHornCrossover(side).getLaneForm(), horn.getLaneForm(), "horn");
    }
}

TEST(TorvaneLeslie122, BothCrossoversFilterAQuarterOfTheDrivenMonoBlock) {
    expectQuarterIntoTheCrossovers<TorvaneLeslie122>("122");
    expectQuarterIntoTheCrossovers<TorvaneLeslie147>("147");
}

// The drive smoother steps once a sample (at fs), the tone and level smoothers once a block (at
// fs / n), each from 0: after k blocks the drive has taken k n steps toward its target, the tone and
// the level k steps.
template <class Leslie> void expectSmootherStepping(const char* type) {
    SCOPED_TRACE(type);
    Leslie leslie(kBlock, kRate, 1.0f);
    leslie.setDrive(0.3f, false);
    leslie.setTone(0.3f, false);
    leslie.setLevel(-6.0f, false);
    SmoothedValue drive(0.0f, SmoothedValue::kDefaultCutoffHz, kRate);
    SmoothedValue tone(0.0f, SmoothedValue::kDefaultCutoffHz, kRate / kBlock);
    SmoothedValue level(0.0f, SmoothedValue::kDefaultCutoffHz, kRate / kBlock);
    drive.setTarget(0.3f);
    tone.setTarget(3350.0f);
    level.setTarget(leslie.getSmoother(2).getTarget());
    const std::vector<float> in = noiseBlock(7, 0.01f);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (int block = 1; block <= 4; ++block) {
        leslie.process(in.data(), in.data(), outL.data(), outR.data());
        float driveNow = 0.0f;
        for (int i = 0; i < kBlock; ++i) {
            driveNow = drive.process();
        }
        const float toneNow = tone.process();
        const float levelNow = level.process();
        ASSERT_NE(toneNow, 3350.0f);
        EXPECT_EQ(leslie.getSmoother(0).getCurrent(), driveNow) << "drive, block " << block;
        EXPECT_EQ(leslie.getSmoother(1).getCurrent(), toneNow) << "tone, block " << block;
        EXPECT_EQ(leslie.getSmoother(2).getCurrent(), levelNow) << "level, block " << block;
    }
}

TEST(TorvaneLeslie122, TheDriveStepsEverySampleAndToneAndLevelOnceABlock) {
    expectSmootherStepping<TorvaneLeslie122>("122");
    expectSmootherStepping<TorvaneLeslie147>("147");
}

TEST(TorvaneLeslie122, TheHornBandCopiesToneShelvesAndThresholdHaveTheirFigures) {
    expectPathFigures(TorvaneLeslie122(kBlock, kRate, 1.0f));
    expectPathFigures(TorvaneLeslie147(kBlock, kRate, 1.0f));
    const TorvaneOssiter ossiter(kBlock, kRate);
    for (const int side : {0, 1}) {
        EXPECT_EQ(ossiter.getCopyLowPass(side).getInputWeight(), OnePoleLpf(6000.0f, kRate).getInputWeight()) << side;
        EXPECT_NE(ossiter.getCopyLowPass(side).getInputWeight(), OnePoleLpf(5999.5f, kRate).getInputWeight()) << side;
    }
    EXPECT_EQ(ossiter.getThreshold(), 0.3f);
    EXPECT_NEAR(ossiter.getSpeed(), 0.67f, 5e-6f);
}

// As built, before the Ramp control: the horn ramp 0.9 s up and 3 s down, its brake ramp 0.01 s and
// 1 s, the drum ramp 3 s and 9 s, its brake ramp 0.01 s and 8 s, all over 0..1 from 0; the
// single-rotor cabinet's ramp 0.9 s and 3 s and brake ramp 0.01 s and 1 s.
TEST(TorvaneLeslie122, TheSpeedRampsAreBuiltAtTheirTimes) {
    const TorvaneLeslie122 leslie122(kBlock, kRate, 1.0f);
    const TorvaneLeslie147 leslie147(kBlock, kRate, 1.0f);
    const TorvaneOssiter ossiter(kBlock, kRate);
    const auto expectRamp = [](const LinearRamp& got, float rise, float fall, const char* what) {
        const LinearRamp want(rise, fall, kRate, 0.0f, 1.0f, 0.0f);
        EXPECT_EQ(got.getRiseStep(), want.getRiseStep()) << what;
        EXPECT_EQ(got.getFallStep(), want.getFallStep()) << what;
        EXPECT_EQ(got.getValue(), 0.0f) << what;
    };
    const float times[4][2] = {{0.9f, 3.0f}, {0.01f, 1.0f}, {3.0f, 9.0f}, {0.01f, 8.0f}};
    for (int which = 0; which < 4; ++which) {
        expectRamp(leslie122.getSpeedRamp(which), times[which][0], times[which][1], "122");
        expectRamp(leslie147.getSpeedRamp(which), times[which][0], times[which][1], "147");
    }
    expectRamp(ossiter.getSpeedRamp(0), 0.9f, 3.0f, "Ossiter");
    expectRamp(ossiter.getSpeedRamp(1), 0.01f, 1.0f, "Ossiter brake");
    // The single-rotor cabinet's tone and level smoothers run once a block, at 49.73592 Hz.
    const float rates[] = {kRate / kBlock, kRate / kBlock};
    for (int which = 0; which < 2; ++which) {
        EXPECT_EQ(ossiter.getSmoother(which).getInputWeight(), SmoothedValue(49.73592f, rates[which]).getInputWeight())
            << which;
        EXPECT_NE(ossiter.getSmoother(which).getInputWeight(), SmoothedValue(49.7f, rates[which]).getInputWeight())
            << which;
    }
}

// Ramp x takes r from the curve 1/3, 1, 3 (clamped to 0..1 first) and scales the speed ramps' times
// by it: the horn 0.9 r up and 3 r down, its brake r down, the drum 3 r up and 9 r down, its brake
// 8 r down; the single-rotor cabinets 0.9 r, 3 r and a brake of r. The brakes' rise stays 0.01 s.
TEST(TorvaneLeslie122, TheRampKnobScalesEveryRampTimeAlongItsCurve) {
    const struct {
        float knob;
        float r;
    } rows[] = {{0.0f, 1.0f / 3.0f},
                // half way along the curve's first line, in float as the curve steps it
                {0.25f, (1.0f - 1.0f / 3.0f) * 0.5f + 1.0f / 3.0f},
                {1.0f, 3.0f},
                {0.75f, 2.0f},
                {2.0f, 3.0f},
                {-1.0f, 1.0f / 3.0f}};
    const auto expectRamp = [](const LinearRamp& got, float rise, float fall, const std::string& what) {
        const LinearRamp want(rise, fall, kRate, 0.0f, 1.0f, 0.0f);
        EXPECT_EQ(got.getRiseStep(), want.getRiseStep()) << what;
        EXPECT_EQ(got.getFallStep(), want.getFallStep()) << what;
    };
    for (const auto& row : rows) {
        const std::string at = " at ramp " + std::to_string(row.knob);
        TorvaneLeslie122 leslie122(kBlock, kRate, 1.0f);
        TorvaneLeslie147 leslie147(kBlock, kRate, 1.0f);
        TorvaneOssiter ossiter(kBlock, kRate);
        leslie122.setRamp(row.knob);
        leslie147.setRamp(row.knob);
        ossiter.setRamp(row.knob);
        const float r = row.r;
        const float times[4][2] = {{0.9f * r, 3.0f * r}, {0.01f, r}, {3.0f * r, 9.0f * r}, {0.01f, 8.0f * r}};
        for (int which = 0; which < 4; ++which) {
            expectRamp(leslie122.getSpeedRamp(which), times[which][0], times[which][1], "122 ramp " + std::to_string(which) + at);
            expectRamp(leslie147.getSpeedRamp(which), times[which][0], times[which][1], "147 ramp " + std::to_string(which) + at);
        }
        expectRamp(ossiter.getSpeedRamp(0), 0.9f * r, 3.0f * r, "Ossiter" + at);
        expectRamp(ossiter.getSpeedRamp(1), 0.01f, r, "Ossiter brake" + at);
    }
}

TEST(TorvaneLeslie122, TheBrakeStopsTheHornInOneSecondAndTheDrumInEight) {
    Rotary r;
    r.leslie.setSlowFast(true, true);
    r.run(1);
    EXPECT_NEAR(r.leslie.getHornSpeed(), 6.67f, 1e-4f);
    r.leslie.setBrake(true);
    r.run(50);
    EXPECT_NEAR(r.leslie.getHornSpeed(), 6.67f * 0.5f, 0.02f); // linear
    r.run(49);                                                 // 0.99 s
    EXPECT_GT(r.leslie.getHornSpeed(), 0.0f);
    r.run(2); // 1.01 s
    EXPECT_EQ(r.leslie.getHornSpeed(), 0.0f);
    r.run(690); // 7.91 s
    EXPECT_GT(r.leslie.getDrumSpeed(), 0.0f);
    r.run(18); // 8.09 s
    EXPECT_EQ(r.leslie.getDrumSpeed(), 0.0f);

    // Released, the rotors start from 0 toward the selected speed along the normal ramps.
    r.leslie.setBrake(false);
    r.run(1);
    EXPECT_LT(r.leslie.getHornSpeed(), 1.0f);
    r.run(91);
    EXPECT_NEAR(r.leslie.getHornSpeed(), 6.67f, 1e-4f);
}

// The brake at the slow position stops both rotors at once: both speeds are 0 from the first braked
// block, and the rotors keep their oscillators' slow frequencies and their tap delays, and the output
// rotation its last rate, the drum's 0.67 Hz (the single-rotor cabinet's likewise).
TEST(TorvaneLeslie122, TheBrakeAtTheSlowPositionStopsBothRotorsAtOnce) {
    Rotary r;
    r.run(5);
    r.leslie.setBrake(true);
    r.run(1);
    EXPECT_EQ(r.leslie.getHornSpeed(), 0.0f);
    EXPECT_EQ(r.leslie.getDrumSpeed(), 0.0f);
    const float hornDelay = r.leslie.getHornRotor().getTapDelayA();
    const float drumDelay = r.leslie.getDrumRotor().getTapDelayA();
    r.run(20);
    EXPECT_EQ(r.leslie.getHornRotor().getTapDelayA(), hornDelay);
    EXPECT_EQ(r.leslie.getDrumRotor().getTapDelayA(), drumDelay);
    EXPECT_NEAR(r.leslie.getHornRotor().getCutoffModulator(0).getFreq(), 0.74627f, 5e-6f);
    EXPECT_NEAR(r.leslie.getDrumRotor().getCutoffModulator(0).getFreq(), 0.67f, 5e-6f);
    EXPECT_EQ(r.leslie.getOutputRotation().getFreq(), 0.67f);

    TorvaneOssiter ossiter(kBlock, kRate);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (int b = 0; b < 6; ++b) {
        ossiter.setBrake(b == 5);
        ossiter.process(r.in.data(), r.in.data(), outL.data(), outR.data());
    }
    EXPECT_EQ(ossiter.getSpeed(), 0.0f);
    EXPECT_EQ(ossiter.getOutputRotation().getFreq(), 0.67f);
}

// The brake coasts each rotor down from its position times its own fixed brake speed, the horn's
// 6.67 Hz and the drum's 5.67 Hz, whatever the fast target: at fast target 1 (8.004 and 6.804 Hz)
// a block of braking leaves the horn at 0.99 x 6.67 Hz and the drum at 0.99875 x 5.67 Hz.
template <class Leslie> void expectTheBrakeSpeeds(const char* type) {
    SCOPED_TRACE(type);
    Leslie leslie(kBlock, kRate, 1.0f);
    const std::vector<float> in = noiseBlock(8, 0.01f);
    std::vector<float> outL(kBlock), outR(kBlock);
    leslie.setFastTarget(1.0f);
    leslie.setSlowFast(true, true);
    leslie.process(in.data(), in.data(), outL.data(), outR.data());
    ASSERT_EQ(leslie.getHornSpeed(), 5.336f + 2.6680007f);
    leslie.setBrake(true);
    leslie.process(in.data(), in.data(), outL.data(), outR.data());
    const float c = leslie.getSpeedRamp(1).getValue();
    const float d = leslie.getSpeedRamp(3).getValue();
    // The ramps add their steps in single precision: 441 of them land within 2e-5 of the sums.
    EXPECT_NEAR(c, 0.99f, 2e-5f);
    EXPECT_NEAR(d, 0.99875f, 2e-5f);
    EXPECT_EQ(leslie.getHornSpeed(), c * 6.67f);
    EXPECT_EQ(leslie.getDrumSpeed(), d * 5.67f);
}

TEST(TorvaneLeslie122, EveryCabinetsBrakeCoastsFromFixedSpeedsNotTheFastTargets) {
    expectTheBrakeSpeeds<TorvaneLeslie122>("122");
    expectTheBrakeSpeeds<TorvaneLeslie147>("147");
    // The single-rotor cabinet brakes from its own fixed 5.67 Hz in the same way (its switch ramps
    // up to the fast target's 6.804 Hz over 0.9 s first).
    TorvaneOssiter ossiter(kBlock, kRate);
    const std::vector<float> in = noiseBlock(9, 0.01f);
    std::vector<float> outL(kBlock), outR(kBlock);
    ossiter.setFastTarget(1.0f);
    ossiter.setSlowFast(true, false);
    for (int b = 0; b < 100; ++b) {
        ossiter.process(in.data(), in.data(), outL.data(), outR.data());
    }
    ASSERT_EQ(ossiter.getSpeed(), 4.5360003f + 2.2680001f);
    ossiter.setBrake(true);
    ossiter.process(in.data(), in.data(), outL.data(), outR.data());
    const float c = ossiter.getSpeedRamp(1).getValue();
    EXPECT_NEAR(c, 0.99f, 2e-5f);
    EXPECT_EQ(ossiter.getSpeed(), c * 5.67f);
}

TEST(TorvaneLeslie122, DynamicsSpeedTheRotorsUpWhileTheInputIsLoud) {
    Rotary r;
    r.leslie.setEnableDynamics(true);
    r.leslie.setSensitivity(0.0f); // threshold 0.001
    // Silence with the switch at slow: the rotors stay at their slow speeds.
    r.in.assign(kBlock, 0.0f);
    r.run(100);
    EXPECT_FALSE(r.leslie.isFast());
    EXPECT_EQ(r.leslie.getHornSpeed(), 0.74627f);
    EXPECT_EQ(r.leslie.getDrumSpeed(), 0.67f);
    r.in = noiseBlock(2, 0.5f);
    r.run(100);
    EXPECT_TRUE(r.leslie.isFast());
    EXPECT_NEAR(r.leslie.getHornSpeed(), 6.67f, 1e-4f);
    // The drum ramp rises too, over its 3 s: a third of the way to 5.67 Hz after the loud second.
    EXPECT_NEAR(r.leslie.getDrumSpeed(), 0.67f + 5.0f / 3.0f, 0.01f);
    r.in.assign(kBlock, 0.0f);
    r.run(1000);
    EXPECT_FALSE(r.leslie.isFast());
    EXPECT_NEAR(r.leslie.getHornSpeed(), 0.74627f, 1e-4f);
    // The drum, which kept rising while the envelope released (about 4 s), falls back along its 9 s.
    r.run(700);
    EXPECT_NEAR(r.leslie.getDrumSpeed(), 0.67f, 1e-4f);
}

// The cabinet switch no unit calls: off, the four channels' gain pairs go to (no-cabinet 1,
// cabinet 0) and play the 4000 Hz low-passed rotor copies; on, back to (0, 1) as built.
TEST(TorvaneLeslie122, TheCabinetSwitchMovesTheFourPathPairs) {
    Rotary r;
    // Each pair against one built alike and advanced once a sample, bit for bit: ten blocks on, the
    // float glide stalls a step short of its 1 (and its 0 at a denormal), within 1e-6 of the ends.
    SmoothedPair model(0.0f, 1.0f, 0.0032f, kRate);
    model.snap();
    const auto run = [&](int blocks) {
        r.run(blocks);
        for (int i = 0; i < blocks * kBlock; ++i) {
            model.advance();
        }
    };
    const auto expectPairs = [&](float copy, float cabinet, const char* when) {
        for (int path = 0; path < 4; ++path) {
            EXPECT_EQ(r.leslie.getPathSelector(path).getA(), model.getA()) << when << " " << path;
            EXPECT_EQ(r.leslie.getPathSelector(path).getB(), model.getB()) << when << " " << path;
            EXPECT_NEAR(r.leslie.getPathSelector(path).getA(), copy, 1e-6f) << when << " " << path;
            EXPECT_NEAR(r.leslie.getPathSelector(path).getB(), cabinet, 1e-6f) << when << " " << path;
        }
    };
    run(1);
    expectPairs(0.0f, 1.0f, "as built");
    r.leslie.setCabinetEnabled(false);
    model.setTargets(1.0f, 0.0f);
    run(10);
    expectPairs(1.0f, 0.0f, "off");
    // The pairs glide one step a sample with the 0.0032 s pair's coefficient (a cutoff of 1 / 0.0032 s):
    // a block of 16 samples takes them 1 - e^(-16 x 2 pi / 141.12) = 0.50952 of the way, as a pair
    // built so and advanced once for each sample.
    TorvaneLeslie122 small(16, kRate, 1.0f);
    const std::vector<float> quiet(16, 0.0f);
    std::vector<float> smallL(16), smallR(16);
    small.process(quiet.data(), quiet.data(), smallL.data(), smallR.data());
    small.setCabinetEnabled(false);
    small.process(quiet.data(), quiet.data(), smallL.data(), smallR.data());
    SmoothedPair smallModel(0.0f, 1.0f, 0.0032f, kRate);
    smallModel.snap();
    smallModel.setTargets(1.0f, 0.0f);
    for (int i = 0; i < 16; ++i) {
        smallModel.advance();
    }
    for (int path = 0; path < 4; ++path) {
        EXPECT_EQ(small.getPathSelector(path).getA(), smallModel.getA()) << path;
        EXPECT_EQ(small.getPathSelector(path).getB(), smallModel.getB()) << path;
        EXPECT_NEAR(small.getPathSelector(path).getA(), 0.50952f, 5e-6f) << path;
    }
    r.leslie.setCabinetEnabled(true);
    model.setTargets(0.0f, 1.0f);
    run(10);
    expectPairs(0.0f, 1.0f, "on");
}

TEST(TorvaneLeslie122, ThePedalSetsTheSlowEnd) {
    Rotary r;
    r.leslie.setExpressionPedalEnabled(true);
    r.leslie.setExpressionPedal(0.0f, false);
    r.run(1);
    EXPECT_NEAR(r.leslie.getHornSpeed(), 0.67f, 1e-5f); // the drum's slow speed for both
    EXPECT_NEAR(r.leslie.getDrumSpeed(), 0.67f, 1e-5f);
    r.leslie.setExpressionPedal(1.0f, false);
    r.run(1);
    EXPECT_NEAR(r.leslie.getDrumSpeed(), 5.67f, 1e-4f);
    r.leslie.setExpressionPedalEnabled(false);
    r.run(1);
    EXPECT_NEAR(r.leslie.getDrumSpeed(), 0.67f, 1e-5f);
    // Switched off, the pedal mode's slow ends went back to each rotor's own slow speed: switched
    // on again with no new pedal position, the horn rests at 0.74627 Hz and the drum at 0.67 Hz,
    // not at the last position's 5.67 Hz.
    r.leslie.setExpressionPedalEnabled(true);
    r.run(1);
    EXPECT_EQ(r.leslie.getHornSpeed(), 0.74627f);
    EXPECT_EQ(r.leslie.getDrumSpeed(), 0.67f);
    // Along the drum's span 0.67 + 5 x between its ends, held to 0..1: both rotors' slow end.
    for (const auto& [x, hz] : {std::pair{0.5f, 3.17f}, std::pair{0.25f, 1.92f}, std::pair{2.0f, 5.67f},
                                std::pair{-1.0f, 0.67f}}) {
        Rotary pedal;
        pedal.leslie.setExpressionPedalEnabled(true);
        pedal.leslie.setExpressionPedal(x, false);
        pedal.run(1);
        EXPECT_NEAR(pedal.leslie.getHornSpeed(), hz, 5e-6f) << x;
        EXPECT_NEAR(pedal.leslie.getDrumSpeed(), hz, 5e-6f) << x;
    }
    // The pedal mode's fast ends stay the built 6.67 and 5.67 Hz whatever the fast target (here at 1,
    // 8.004 and 6.804 Hz), and on the way up each rotor runs ramp x (fast end - slow end) + slow end.
    Rotary up;
    up.leslie.setFastTarget(1.0f);
    up.leslie.setExpressionPedalEnabled(true);
    // Both slow ends halfway along the drum's speeds as they stand, 0.67 to 6.804 Hz: 3.737 Hz.
    up.leslie.setExpressionPedal(0.5f, false);
    up.leslie.setSlowFast(true, false);
    up.run(20);
    const float c = up.leslie.getSpeedRamp(0).getValue();
    const float d = up.leslie.getSpeedRamp(2).getValue();
    ASSERT_GT(c, 0.1f);
    ASSERT_LT(d, 0.9f);
    const float slowEnd = 0.67f + 0.5f * ((4.5360003f + 2.2680001f) - 0.67f);
    EXPECT_NEAR(slowEnd, 3.737f, 5e-6f);
    EXPECT_EQ(up.leslie.getHornSpeed(), c * (6.67f - slowEnd) + slowEnd);
    EXPECT_EQ(up.leslie.getDrumSpeed(), d * (5.67f - slowEnd) + slowEnd);
    up.run(300);
    EXPECT_NEAR(up.leslie.getHornSpeed(), 6.67f, 5e-6f);
    EXPECT_NEAR(up.leslie.getDrumSpeed(), 5.67f, 5e-6f);

    // The single-rotor cabinet likewise: its pedal mode runs from the slow end (halfway along
    // 0.67 .. 6.804 Hz) up to its built 5.67 Hz.
    TorvaneOssiter ossiter(kBlock, kRate);
    const std::vector<float> in = noiseBlock(10, 0.01f);
    std::vector<float> outL(kBlock), outR(kBlock);
    ossiter.setFastTarget(1.0f);
    ossiter.setExpressionPedalEnabled(true);
    ossiter.setExpressionPedal(0.5f, false);
    ossiter.setSlowFast(true, false);
    for (int b = 0; b < 20; ++b) {
        ossiter.process(in.data(), in.data(), outL.data(), outR.data());
    }
    const float o = ossiter.getSpeedRamp(0).getValue();
    ASSERT_GT(o, 0.1f);
    ASSERT_LT(o, 0.9f);
    EXPECT_EQ(ossiter.getSpeed(), o * (5.67f - slowEnd) + slowEnd);
    for (int b = 0; b < 100; ++b) {
        ossiter.process(in.data(), in.data(), outL.data(), outR.data());
    }
    EXPECT_NEAR(ossiter.getSpeed(), 5.67f, 5e-6f);
}

// The speed modes apply in their order: the brake before the pedal mode. With the pedal mode on at
// fast (both slow ends 3.17 Hz, which the pedal's speeds never go below), braking coasts each rotor
// from its position times its brake speed down to 0, and once released the pedal mode climbs again
// from where the brake left the ramps. And with the dynamics on and the input silent, the switch at
// fast still asks for fast, though the input does not count as loud.
template <class Rotary> void runBlocks(Rotary& rotary, const std::vector<float>& in, int blocks) {
    std::vector<float> outL(kBlock), outR(kBlock);
    for (int b = 0; b < blocks; ++b) {
        rotary.process(in.data(), in.data(), outL.data(), outR.data());
    }
}

template <class Leslie> void expectTheBrakeBeforeThePedalAndTheSwitchOverAQuietInput(const char* type) {
    SCOPED_TRACE(type);
    const std::vector<float> silence(kBlock, 0.0f);
    const float slowEnd = 0.67f + 0.5f * (5.67f - 0.67f);
    Leslie leslie(kBlock, kRate, 1.0f);
    leslie.setExpressionPedalEnabled(true);
    leslie.setExpressionPedal(0.5f, false);
    leslie.setSlowFast(true, true);
    runBlocks(leslie, silence, 1);
    ASSERT_NEAR(leslie.getHornSpeed(), 6.67f, 5e-6f);
    leslie.setBrake(true);
    runBlocks(leslie, silence, 1);
    const float c = leslie.getSpeedRamp(1).getValue();
    const float d = leslie.getSpeedRamp(3).getValue();
    EXPECT_NEAR(c, 0.99f, 2e-5f);
    EXPECT_EQ(leslie.getHornSpeed(), c * 6.67f);
    EXPECT_EQ(leslie.getDrumSpeed(), d * 5.67f);
    runBlocks(leslie, silence, 100); // 1.01 s of braking
    EXPECT_EQ(leslie.getHornSpeed(), 0.0f);
    EXPECT_GT(leslie.getDrumSpeed(), 0.0f);
    leslie.setBrake(false);
    runBlocks(leslie, silence, 1);
    const float h = leslie.getSpeedRamp(0).getValue();
    ASSERT_LT(h, 0.05f);
    EXPECT_EQ(leslie.getHornSpeed(), h * (6.67f - slowEnd) + slowEnd);

    Leslie dynamic(kBlock, kRate, 1.0f);
    dynamic.setEnableDynamics(true);
    dynamic.setSlowFast(true, false);
    runBlocks(dynamic, silence, 100); // past the horn's 0.9 s
    EXPECT_FALSE(dynamic.isFast());
    EXPECT_NEAR(dynamic.getHornSpeed(), 6.67f, 5e-6f);
}

TEST(TorvaneLeslie, TheBrakeComesBeforeThePedalAndTheSwitchHoldsOverAQuietInput) {
    expectTheBrakeBeforeThePedalAndTheSwitchOverAQuietInput<TorvaneLeslie122>("122");
    expectTheBrakeBeforeThePedalAndTheSwitchOverAQuietInput<TorvaneLeslie147>("147");

    // The single-rotor cabinet likewise, braking from its 5.67 Hz.
    const std::vector<float> silence(kBlock, 0.0f);
    TorvaneOssiter ossiter(kBlock, kRate);
    ossiter.setExpressionPedalEnabled(true);
    ossiter.setExpressionPedal(0.5f, false);
    ossiter.setSlowFast(true, false);
    runBlocks(ossiter, silence, 100);
    ASSERT_NEAR(ossiter.getSpeed(), 5.67f, 5e-6f);
    ossiter.setBrake(true);
    runBlocks(ossiter, silence, 1);
    const float c = ossiter.getSpeedRamp(1).getValue();
    EXPECT_NEAR(c, 0.99f, 2e-5f);
    EXPECT_EQ(ossiter.getSpeed(), c * 5.67f);
    runBlocks(ossiter, silence, 100);
    EXPECT_EQ(ossiter.getSpeed(), 0.0f);
}

TEST(RotorModel, DopplerTapsSwingAroundThreePointTwoMillisecondsAndTheLevelAroundItsOffset) {
    RotorModel rotor(kRate, kBlock);
    rotor.setDepth(0.25f, 1); // 0.375 ms
    rotor.setFdbkLvl(0.0f, 1);
    rotor.setLRPhase(1.0f, 1);
    const std::vector<float> in(kBlock, 0.5f);
    std::vector<float> outL(kBlock), outR(kBlock);
    const std::vector<float> stopped(kBlock, 0.0001f); // counts as stopped
    rotor.processRotary(in.data(), in.data(), outL.data(), outR.data(), stopped.data());
    EXPECT_EQ(rotor.getTapDelayA(), 0.0f);

    const std::vector<float> turning(kBlock, 5.0f);
    float lowest = 100.0f, highest = -100.0f, outLow = 100.0f, outHigh = -100.0f;
    for (int b = 0; b < 100; ++b) { // a second: five turns
        rotor.processRotary(in.data(), in.data(), outL.data(), outR.data(), turning.data());
        lowest = std::min(lowest, rotor.getTapDelayA());
        highest = std::max(highest, rotor.getTapDelayA());
        if (b >= 10) {
            for (float v : outL) {
                outLow = std::min(outLow, v);
                outHigh = std::max(outHigh, v);
            }
        }
    }
    // The taps to half a unit in the last digit of 3.2 +- 0.375 ms.
    EXPECT_NEAR(lowest, 2.825f, 5e-4f);
    EXPECT_NEAR(highest, 3.575f, 5e-4f);
    // A steady 0.5 through the line (x 1.2) and the level modulator: 0.6 x (0.85397 +- 0.14 x the
    // oscillators' parabolic sine, whose peak is 0.77633023 + 0.2230851 = 0.99941533), so 0.71405185
    // .. 0.99388815 rather than the 0.71397 .. 0.99397 of an exact sine; to 5e-6.
    EXPECT_NEAR(outLow / 0.6f, 0.71405185f, 5e-6f);
    EXPECT_NEAR(outHigh / 0.6f, 0.99388815f, 5e-6f);

    rotor.setWetLvl(0.0f, 1);
    const std::vector<float> x = noiseBlock(3, 1.0f);
    rotor.processRotary(x.data(), in.data(), outL.data(), outR.data(), turning.data());
    EXPECT_EQ(outL, x);
    EXPECT_EQ(outR, in);
}

// The output rotation at the drum speed: the left side is scaled by the modulator, 0.85397 +- 0.14
// x its parabolic sine (0.71405185 .. 0.99388815, the sine's peak being 0.99941533), and the right by
// 1.7079 less it, so the two sides swing in opposite directions and their weights sum to 1.7079 (not
// twice the offset, 1.70794). A speed not above 0.0001 Hz keeps the last rate.
TEST(TorvaneShared, TheOutputRotationWeighsTheSidesOppositely) {
    LfoSine rotation(0.25f, 0.0f, kRate, 0.14f, 0.85397f);
    constexpr int kTurn = 8820; // a turn at 5 Hz
    const std::vector<float> ones(kTurn, 1.0f);
    std::vector<float> speeds(kTurn, 5.0f);
    speeds[0] = 0.0001f; // the first sample still turns at 0.25 Hz
    std::vector<float> outL(kTurn), outR(kTurn);
    float lowest = 10.0f, highest = -10.0f;
    for (int turn = 0; turn < 2; ++turn) {
        torvane::rotateSides(rotation, ones.data(), ones.data(), speeds.data(), 0.5f, outL.data(), outR.data(), kTurn);
        for (int i = 0; i < kTurn; ++i) {
            ASSERT_EQ((outL[i] + outR[i]) / 0.5f, 1.7079f) << i;
            lowest = std::min(lowest, outL[i] / 0.5f);
            highest = std::max(highest, outL[i] / 0.5f);
        }
    }
    EXPECT_NEAR(lowest, 0.71405185f, 5e-6f);
    EXPECT_NEAR(highest, 0.99388815f, 5e-6f);
}

TEST(TorvaneLeslie122, BoundedUnderASetterFuzzAndAllocatesNothingPerBlock) {
    TorvaneLeslie122 leslie(kBlock, kRate, 1.0f);
    const float values[] = {-1e9f, -60.0f, 0.0f,          0.5f,
                            1.0f,  1e9f,   std::nanf(""), std::numeric_limits<float>::infinity()};
    const auto in = noiseBlock(4, 1.0f);
    std::vector<float> outL(kBlock), outR(kBlock);
    int step = 0;
    for (float v : values) {
        const bool flag = step % 2 == 0;
        leslie.setSlowTarget(v);
        leslie.setFastTarget(v);
        leslie.setRamp(v);
        leslie.setSlowFast(flag, step % 3 == 0);
        leslie.setBrake(step % 4 == 1);
        leslie.setEnableDynamics(flag);
        leslie.setSensitivity(v);
        leslie.setExpressionPedalEnabled(step % 3 == 1);
        leslie.setExpressionPedal(v, flag);
        leslie.setDrive(std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : v, flag);
        leslie.setTone(v, flag);
        leslie.setLevel(v, true);
        ++step;
        for (int b = 0; b < 20; ++b) {
            AllocationCounter allocations;
            leslie.process(in.data(), in.data(), outL.data(), outR.data());
            ASSERT_EQ(allocations.count(), 0u);
        }
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_TRUE(std::isfinite(outL[i]) && std::isfinite(outR[i])) << v << " at " << i;
            ASSERT_LT(std::fabs(outL[i]) + std::fabs(outR[i]), 20.0f) << v << " at " << i;
        }
        EXPECT_GE(leslie.getDrumPosition(), -0.01f);
        EXPECT_LE(leslie.getDrumPosition(), 1.01f);
    }
}

// The two-rotor types' level: g = 10^(dB/20) of the level held to -60..0 dB, then the "t30r" taper
// (0.7 at g = 0.5), the level smoother's target; the flag sets it at once.
TEST(TorvaneLeslie, TheLevelIsTheDecibelGainThroughTheT30rTaper) {
    const StandardTaper t30r("t30r");
    // The taper's own rows are its float steps of the gain, bit for bit; the printed 0.7 at half the
    // gain is held to its five places.
    const struct {
        float db;
        double expected;
        double tolerance;
    } rows[] = {{0.0f, 1.0, 0.0},
                {-6.0205999f, 0.7, 5e-6},
                {-20.0f, t30r.calc(0.1f), 0.0},
                {-60.0f, t30r.calc(0.001f), 0.0},
                {-80.0f, t30r.calc(0.001f), 0.0},
                {6.0f, 1.0, 0.0}};
    for (const auto& r : rows) {
        TorvaneLeslie122 leslie122(kBlock, kRate, 1.0f);
        TorvaneLeslie147 leslie147(kBlock, kRate, 1.0f);
        leslie122.setLevel(r.db, false);
        leslie147.setLevel(r.db, true);
        EXPECT_NEAR(leslie122.getSmoother(2).getTarget(), r.expected, r.tolerance) << "122 at " << r.db << " dB";
        EXPECT_NEAR(leslie147.getSmoother(2).getCurrent(), r.expected, r.tolerance) << "147 at " << r.db << " dB";
    }
}

// A drive or tone that no later setting could pull back is refused and the last one kept: a NaN,
// an infinite drive (held by the smoother, it would silence every block for good), a tone whose
// cutoff is below 0 Hz, no number or past the float range (a knob of 1e36 gives 9.5e39 Hz). A
// cabinet given one then plays bit for bit as its twin that never had it.
TEST(TorvaneLeslie, ADriveOrToneThatWouldStayInItsSmootherIsRefused) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        bool tone;
        float value;
    } cases[] = {{"drive NaN", false, std::nanf("")}, {"drive +inf", false, inf}, {"drive -inf", false, -inf},
                 {"tone -1", true, -1.0f},           {"tone NaN", true, std::nanf("")}, {"tone +inf", true, inf},
                 {"tone 1e36", true, 1e36f},         {"tone -inf", true, -inf}};
    const auto in = noiseBlock(7, 0.05f);
    std::vector<float> outL(kBlock), outR(kBlock), twinL(kBlock), twinR(kBlock);
    const auto same = [&] {
        return std::equal(outL.begin(), outL.end(), twinL.begin()) && std::equal(outR.begin(), outR.end(), twinR.begin());
    };
    for (const auto& c : cases) {
        TorvaneLeslie122 leslie(kBlock, kRate, 1.0f);
        TorvaneLeslie122 leslieTwin(kBlock, kRate, 1.0f);
        for (TorvaneLeslie122* l : {&leslie, &leslieTwin}) {
            l->setLevel(0.0f, true);
            l->setDrive(0.3f, true);
            l->setTone(0.5f, false);
        }
        TorvaneOssiter ossiter(kBlock, kRate);
        TorvaneOssiter ossiterTwin(kBlock, kRate);
        ossiter.setTone(0.5f, false);
        ossiterTwin.setTone(0.5f, false);
        if (c.tone) {
            leslie.setTone(c.value, false);
            ossiter.setTone(c.value, false);
        } else {
            leslie.setDrive(c.value, true);
        }
        for (int b = 0; b < 60; ++b) {
            if (b == 10) { // then a drive of 0.4 and a tone of 0.6, gliding in on both
                for (TorvaneLeslie122* l : {&leslie, &leslieTwin}) {
                    l->setDrive(0.4f, false);
                    l->setTone(0.6f, false);
                }
                ossiter.setTone(0.6f, false);
                ossiterTwin.setTone(0.6f, false);
            }
            leslie.process(in.data(), in.data(), outL.data(), outR.data());
            leslieTwin.process(in.data(), in.data(), twinL.data(), twinR.data());
            ASSERT_TRUE(same()) << c.name << ", Leslie block " << b;
            ossiter.process(in.data(), in.data(), outL.data(), outR.data());
            ossiterTwin.process(in.data(), in.data(), twinL.data(), twinR.data());
            ASSERT_TRUE(same()) << c.name << ", Ossiter block " << b;
        }
        EXPECT_GT(*std::max_element(outL.begin(), outL.end()), 1e-4f) << c.name;
    }
}

TEST(TorvaneStages, CabinetsRunInPlaceLikeOutOfPlaceAndResetToSilence) {
    const auto x = noiseBlock(5, 1.0f);
    LeslieDrumCabinet separate(kBlock, kRate);
    LeslieDrumCabinet inPlace(kBlock, kRate);
    std::vector<float> y(kBlock);
    std::vector<float> z = x;
    separate.process(x.data(), x.data() + kBlock, y.data());
    inPlace.process(z.data(), z.data() + kBlock, z.data());
    EXPECT_EQ(z, y);

    // The horn: 3 kHz low-pass then 1.5 kHz high-pass, +3.5 dB.
    CabSimLeslieHorn horn(0.0f, kRate);
    const auto gainAt = [&](float hz) {
        horn.reset();
        std::vector<float> out(kBlock);
        const auto run = [&](float* block) {
            horn.process(block, out.data(), kBlock);
            std::copy(out.begin(), out.end(), block);
        };
        return dspmeasure::sineGainDb(run, kBlock, kRate, hz, 1.0, 20.0 * kBlock / kRate);
    };
    EXPECT_LT(gainAt(100.0f), -30.0); // two octaves under the high-pass, twelve dB an octave
    EXPECT_LT(gainAt(15000.0f), -20.0);
    EXPECT_GT(gainAt(2100.0f), 0.0); // the band between the corners, lifted by 3.5 dB
    horn.reset();
    std::vector<float> zeros(kBlock, 0.0f);
    horn.process(zeros.data(), y.data(), kBlock);
    EXPECT_EQ(y, zeros);
}

// The horn scales its two filters' output by 10^((offset + 3.5) / 20): at offset 0 the nearest
// float of 10^(3.5/20), 1.4962356 (the decimal 1.4962357 rounded to eight places), at -3.5 exactly 1.
TEST(TorvaneStages, TheHornScalesItsFiltersByTheOffsetPlus3Point5Db) {
    const auto x = noiseBlock(9, 0.5f);
    for (const float offsetDb : {0.0f, -3.5f, 6.0f}) {
        CabSimLeslieHorn horn(offsetDb, kRate);
        SVLpf lowPass(0.0f, 3000.0f, 0.707f, kRate);
        SVHpf highPass(0.0f, 1500.0f, 0.707f, kRate);
        std::vector<float> got(kBlock);
        std::vector<float> filtered(kBlock);
        horn.process(x.data(), got.data(), kBlock);
        lowPass.process(x.data(), x.data() + kBlock, filtered.data());
        highPass.processInPlace(filtered.data(), kBlock);
        const auto gain = static_cast<float>(std::pow(10.0, (static_cast<double>(offsetDb) + 3.5) / 20.0));
        if (offsetDb == 0.0f) {
            EXPECT_EQ(gain, 1.49623561f);
        }
        // The filters' output times the gain, bit for bit: a gain a float step off would show.
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(got[i], filtered[i] * gain) << offsetDb << " dB at " << i;
        }
    }
}

// At offset 0 the 1x15 scales its filters by 10^(1/20) = 1.1220185 and the 1x10 by 10^(3.5/20) =
// 1.4962357: each against the same cabinet built with its trim taken off (gain exactly 1), bit for
// bit, with the gains as the floats nearest those powers (1.12201846 and 1.49623561, the horn's).
TEST(TorvaneStages, TheBassCabinetsOutputGainsAtOffsetZero) {
    const auto x = noiseBlock(11, 0.5f);
    const auto expectScaled = [&](ICabSim& atZero, ICabSim& unscaled, float gain, const char* name) {
        std::vector<float> got(kBlock), plain(kBlock);
        atZero.process(x.data(), got.data(), kBlock);
        unscaled.process(x.data(), plain.data(), kBlock);
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(got[i], plain[i] * gain) << name << " at " << i;
        }
    };
    // The powers to the printed digits; the gains are the floats nearest the powers (1.4962357 itself
    // as a float, 1.49623573, lies a step farther from 10^0.175 = 1.4962356561).
    const auto nearest = [](double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); };
    EXPECT_NEAR(std::pow(10.0, 1.0 / 20.0), 1.1220185, 5e-8);
    EXPECT_NEAR(std::pow(10.0, 3.5 / 20.0), 1.4962357, 5e-8);
    EXPECT_EQ(nearest(3.5), 1.49623561f);
    EXPECT_NE(nearest(3.5), 1.4962357f);
    CabSimDrovin1x15 x15(0.0f, kRate), x15Plain(-1.0f, kRate);
    expectScaled(x15, x15Plain, nearest(1.0), "1x15");
    CabSimDrovin1x10 x10(0.0f, kRate), x10Plain(-3.5f, kRate);
    expectScaled(x10, x10Plain, nearest(3.5), "1x10");
}

// The bass cabinets' sections as listed, in order (kind, gain dB, Hz, Q): the 1x15 and 1x10 voicings
// row for row, and the 122's drum cabinet, which keeps its own sections, bit for bit the chain of a
// 71.6 Hz high-pass and six biquads the 1x15's but for a +4 dB 85 Hz first peak.
TEST(TorvaneStages, TheBassCabinetsHaveTheirSections) {
    using tables::CabStageKind;
    struct Row {
        CabStageKind kind;
        float gainDb;
        float hz;
        float q;
    };
    const std::vector<Row> drovin1x15 = {
        {CabStageKind::SvHp, 0.0f, 71.6f, 0.707f},       {CabStageKind::Peak, 1.0f, 100.0f, 2.0f},
        {CabStageKind::Peak, -5.0f, 562.0f, 3.0f},       {CabStageKind::Peak, -8.0f, 200.0f, 2.0f},
        {CabStageKind::Peak, -5.0f, 367.0f, 1.0f},       {CabStageKind::HighShelf, -15.0f, 5000.0f, 4.0f},
        {CabStageKind::HighShelf, -15.0f, 5000.0f, 4.0f}};
    const std::vector<Row> drovin1x10 = {
        {CabStageKind::Peak, 3.0f, 102.0f, 2.0f},        {CabStageKind::SvHp, 0.0f, 85.0f, 0.707f},
        {CabStageKind::SvHp, 0.0f, 85.0f, 0.707f},       {CabStageKind::Peak, -6.0f, 154.0f, 2.0f},
        {CabStageKind::Peak, -15.0f, 533.0f, 0.75f},     {CabStageKind::HighShelf, -9.0f, 5380.0f, 8.0f},
        {CabStageKind::HighShelf, -9.0f, 5180.0f, 4.0f}, {CabStageKind::Peak, 2.0f, 1000.0f, 2.0f}};
    const auto expectRows = [](const tables::CabinetVoicing& voicing, const std::vector<Row>& rows, float trimDb,
                               const char* name) {
        ASSERT_EQ(voicing.count, rows.size()) << name;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(voicing.stages[i].kind, rows[i].kind) << name << " " << i;
            EXPECT_EQ(voicing.stages[i].gainDb, rows[i].gainDb) << name << " " << i;
            EXPECT_EQ(voicing.stages[i].freqHz, rows[i].hz) << name << " " << i;
            EXPECT_EQ(voicing.stages[i].q, rows[i].q) << name << " " << i;
        }
        EXPECT_EQ(voicing.trimDb, trimDb) << name;
    };
    expectRows(tables::cabSimDrovin1x15, drovin1x15, 1.0f, "1x15");
    expectRows(tables::cabSimDrovin1x10, drovin1x10, 3.5f, "1x10");

    LeslieDrumCabinet drum(kBlock, kRate);
    ChamberlinSvf highPass(71.6f, 0.707f, kRate);
    BqPeak peaks[] = {{4.0f, 85.0f, 2.0f, kRate}, {-5.0f, 562.0f, 3.0f, kRate}, {-8.0f, 200.0f, 2.0f, kRate},
                      {-5.0f, 367.0f, 1.0f, kRate}};
    BqHighShelf shelves[] = {{-15.0f, 5000.0f, 4.0f, kRate}, {-15.0f, 5000.0f, 4.0f, kRate}};
    for (std::uint32_t block = 0; block < 8; ++block) {
        const auto x = noiseBlock(40 + block, 0.8f);
        std::vector<float> got(kBlock);
        drum.process(x.data(), x.data() + kBlock, got.data());
        std::vector<float> expected(kBlock);
        highPass.processHighPass(x.data(), x.data() + kBlock, expected.data());
        for (BqPeak& peak : peaks) {
            peak.process(expected.data(), expected.data() + kBlock, expected.data());
        }
        for (BqHighShelf& shelf : shelves) {
            shelf.process(expected.data(), expected.data() + kBlock, expected.data());
        }
        EXPECT_EQ(got, expected) << "block " << block;
    }

    // The 1x15 and the 1x10 play as those sections built apart, in their order, bit for bit over
    // block after block (each at the offset that cancels its trim, so its gain is exactly 1): the
    // high-passes the Chamberlin filter's high-pass output, the peaks and shelves biquads, the first
    // section from the input into the output and the rest in place there.
    CabSimDrovin1x15 x15(-1.0f, kRate);
    CabSimDrovin1x10 x10(-3.5f, kRate);
    ChamberlinSvf x15HighPass(71.6f, 0.707f, kRate);
    BqPeak x15Peaks[] = {{1.0f, 100.0f, 2.0f, kRate}, {-5.0f, 562.0f, 3.0f, kRate}, {-8.0f, 200.0f, 2.0f, kRate},
                         {-5.0f, 367.0f, 1.0f, kRate}};
    BqHighShelf x15Shelves[] = {{-15.0f, 5000.0f, 4.0f, kRate}, {-15.0f, 5000.0f, 4.0f, kRate}};
    BqPeak x10First(3.0f, 102.0f, 2.0f, kRate);
    ChamberlinSvf x10HighPasses[] = {{85.0f, 0.707f, kRate}, {85.0f, 0.707f, kRate}};
    BqPeak x10Peaks[] = {{-6.0f, 154.0f, 2.0f, kRate}, {-15.0f, 533.0f, 0.75f, kRate}};
    BqHighShelf x10Shelves[] = {{-9.0f, 5380.0f, 8.0f, kRate}, {-9.0f, 5180.0f, 4.0f, kRate}};
    BqPeak x10Last(2.0f, 1000.0f, 2.0f, kRate);
    const auto inPlace = [](auto& section, std::vector<float>& y) {
        section.process(y.data(), y.data() + kBlock, y.data());
    };
    for (std::uint32_t block = 0; block < 8; ++block) {
        const auto x = noiseBlock(60 + block, 0.8f);
        std::vector<float> got(kBlock), expected(kBlock);
        x15.process(x.data(), got.data(), kBlock);
        x15HighPass.processHighPass(x.data(), x.data() + kBlock, expected.data());
        for (BqPeak& peak : x15Peaks) {
            inPlace(peak, expected);
        }
        for (BqHighShelf& shelf : x15Shelves) {
            inPlace(shelf, expected);
        }
        EXPECT_EQ(got, expected) << "1x15, block " << block;

        x10.process(x.data(), got.data(), kBlock);
        x10First.process(x.data(), x.data() + kBlock, expected.data());
        for (ChamberlinSvf& highPass : x10HighPasses) {
            highPass.processHighPass(expected.data(), expected.data() + kBlock, expected.data());
        }
        for (BqPeak& peak : x10Peaks) {
            inPlace(peak, expected);
        }
        for (BqHighShelf& shelf : x10Shelves) {
            inPlace(shelf, expected);
        }
        inPlace(x10Last, expected);
        EXPECT_EQ(got, expected) << "1x10, block " << block;
    }
}

TEST(TorvaneStages, TheDriveBlocksASteadyInput) {
    TorvaneDrive122 drive(kBlock, kRate);
    float last = 1.0f;
    for (int i = 0; i < 44100; ++i) {
        last = drive.process(20.0f);
    }
    EXPECT_NEAR(last, 0.0f, 1e-3f);
    // In the curves' centre segments the stage is linear around its fixed offset (which the lag
    // removes): the response to 2x, less the response to silence, is twice the response to x.
    TorvaneDrive122 silent(kBlock, kRate), single(kBlock, kRate), twice(kBlock, kRate);
    float y0 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    for (int i = 0; i < 20; ++i) {
        const float x = i < 8 ? 0.01f : 0.0f;
        y0 = silent.process(0.0f);
        y1 = single.process(x);
        y2 = twice.process(2.0f * x);
    }
    ASSERT_NE(y1, y0);
    EXPECT_NEAR((y2 - y0) / (y1 - y0), 2.0f, 0.05f);
}

// The block form runs the oversampled inputs through the filters and curves a stretch of up to
// 512 inputs at a time; it must give the sample form's bits at every count, past the block size
// and across stretches too.
template <typename Drive> void expectBlockFormIsSampleForm() {
    Drive blocks(kBlock, kRate);
    Drive samples(kBlock, kRate);
    const std::vector<float> in = noiseBlock(9, 3.0f);
    constexpr int kLong = 1100;
    std::vector<float> got(kLong);
    std::vector<float> longIn(kLong);
    for (std::size_t i = 0; i < longIn.size(); ++i) {
        longIn[i] = 0.7f + in[i % in.size()];
    }
    for (const int count : {kBlock, 1, 0, 257, kBlock + 5, kLong, kBlock}) {
        const float* source = count > kBlock ? longIn.data() : in.data();
        blocks.process(source, source + count, got.data());
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(bitsOf(got[static_cast<std::size_t>(i)]), bitsOf(samples.process(source[i])))
                << "count " << count << ", sample " << i;
        }
    }
    // In place, as the rotary cabinets call it.
    std::vector<float> inPlace = in;
    blocks.process(inPlace.data(), inPlace.data() + kBlock, inPlace.data());
    for (int i = 0; i < kBlock; ++i) {
        ASSERT_EQ(bitsOf(inPlace[static_cast<std::size_t>(i)]), bitsOf(samples.process(in[static_cast<std::size_t>(i)])))
            << "in place, sample " << i;
    }
}

// The drive step against a model built here from the curve tables: per input, three passes of
// u = upsampling filter (x), curve 3 (curve 1 (u)) and curve 4 (curve 2 (u)) joined by the type's
// join (difference or sum) into the decimation filter, then the third pass's v less its lag (10 Hz or 180 Hz). Each
// curve limits its input to its range and takes the segment of the breakpoints it exceeds. The
// input reaches past every curve's limit. The same float steps in the same order give the drive's
// output bit for bit, so a stage swapped between the branches or a curve run out of turn shows; at
// 48 and 96 kHz too, where the lag is built at that rate.
template <typename Drive>
void expectDriveStepOfItsCurves(const tables::TorvaneDriveCurve* const (&stages)[4], float lagHz, float rate) {
    const auto curve = [](const tables::TorvaneDriveCurve& c, float x) {
        x = std::min(std::max(x, -c.limit), c.limit);
        int segment = 0;
        while (segment < 7 && x > c.breakpoints[static_cast<std::size_t>(segment)]) {
            ++segment;
        }
        const float* r = c.rows[segment];
        return ((r[0] * x + r[1]) * x + r[2]) * x + r[3];
    };
    UpDownSampler::UpSampleFilter36 upsampler;
    UpDownSampler::UpSampleFilter36 decimator;
    OnePoleLag lag(lagHz, rate, 0.0f);
    Drive drive(kBlock, rate);
    for (std::uint32_t block = 0; block < 6; ++block) {
        const std::vector<float> in = noiseBlock(40 + block, 180.0f);
        for (int i = 0; i < kBlock; ++i) {
            const float x = in[static_cast<std::size_t>(i)];
            float v = 0.0f;
            for (int pass = 0; pass < 3; ++pass) {
                const float u = upsampler.process(x);
                const float positive = curve(*stages[2], curve(*stages[0], u));
                const float negative = curve(*stages[3], curve(*stages[1], u));
                // The 122 drive takes the difference of its branches, the 147 drive their sum.
                const float joined =
                    std::is_same_v<Drive, TorvaneDrive147> ? positive + negative : positive - negative;
                v = decimator.process(joined);
            }
            const float want = v - lag.process(v);
            ASSERT_EQ(bitsOf(drive.process(x)), bitsOf(want)) << rate << " Hz, block " << block << ", sample " << i;
        }
    }
}

TEST(TorvaneStages, EachDriveRunsItsCurvesInTheirChains) {
    for (const float rate : {kRate, 48000.0f, 96000.0f}) {
        expectDriveStepOfItsCurves<TorvaneDrive122>({&tables::kTorvaneDrive122Stage1, &tables::kTorvaneDrive122Stage2,
                                                     &tables::kTorvaneDrive122Stage3, &tables::kTorvaneDrive122Stage4},
                                                    10.0f, rate);
        expectDriveStepOfItsCurves<TorvaneDrive147>({&tables::kTorvaneDrive147Stage1, &tables::kTorvaneDrive147Stage2,
                                                     &tables::kTorvaneDrive147Stage3, &tables::kTorvaneDrive147Stage4},
                                                    180.0f, rate);
    }
}

TEST(TorvaneStages, TheDriveBlockFormIsTheSampleFormBitForBit) {
    expectBlockFormIsSampleForm<TorvaneDrive122>();
    expectBlockFormIsSampleForm<TorvaneDrive147>();
}

// The 147 type shares the speed control; its overdrive and drum cabinet make another sound.
// A drum cabinet of each type as the cabinet builds it (a copy of a voiced cabinet would run the
// original's sections).
LeslieDrumCabinet builtDrum(const TorvaneLeslie122&) {
    return LeslieDrumCabinet(kBlock, kRate);
}
CabSimDrovin1x15 builtDrum(const TorvaneLeslie147&) {
    return CabSimDrovin1x15(0.0f, kRate);
}

// The drum response of each type as its block process runs it, in place.
void runDrum(LeslieDrumCabinet& cabinet, float* block) {
    cabinet.process(block, block + kBlock, block);
}
void runDrum(CabSimDrovin1x15& cabinet, float* block) {
    cabinet.process(block, block, kBlock);
}

// The two-rotor block rebuilt from copies of the cabinet's own stages, taken as its setters left
// them, and rotors and cabinets built as it builds them: the fold at
// the input gain; per sample the envelope, the switch's request and both ramps into the speeds
// (slow 0.74627 / 0.67 Hz, fast 6.67 / 5.67 Hz as built); the drive smoother per sample times the
// drive scale, then the overdrive; x 0.25; both crossover pairs on the mono block; the horn rotor,
// then the drum rotor; the four 4 kHz copies; the drum cabinets and their shelves; the horn
// cabinets; the path pairs per sample; tone and level once a block; per sample the tone low-pass
// of drum + horn and the rotation at the drum speed. Bit for bit while the rotors ramp to fast and
// drive, tone and level glide, the two inputs apart.
template <class Leslie> void expectTheBlockIsItsSteps(const char* type, float driveScale) {
    SCOPED_TRACE(type);
    constexpr float inputGain = 0.8f;
    Leslie leslie(kBlock, kRate, inputGain);
    leslie.setRamp(0.0f);
    leslie.setDrive(0.4f, true);
    leslie.setTone(0.5f, true);
    leslie.setLevel(-3.0f, true);
    leslie.setSensitivity(1.0f);
    AttackReleaseGain follower = leslie.getEnvelopeFollower();
    LinearRamp hornRamp = leslie.getSpeedRamp(0), drumRamp = leslie.getSpeedRamp(2);
    SmoothedValue drive = leslie.getSmoother(0), tone = leslie.getSmoother(1), level = leslie.getSmoother(2);
    auto overdrive = leslie.getDrive();
    SVLpf drumCrossover[2] = {leslie.getDrumCrossover(0), leslie.getDrumCrossover(1)};
    SVHpf hornCrossover[2] = {leslie.getHornCrossover(0), leslie.getHornCrossover(1)};
    // The rotors as the cabinet builds and sets them: full wet, 0.67 Hz, depth 0.175 and feedback
    // 0.68 on the horn, 0.25 and 0 on the drum, both at phase 1.
    RotorModel hornRotor(kRate, kBlock), drumRotor(kRate, kBlock);
    for (RotorModel* rotor : {&hornRotor, &drumRotor}) {
        const bool isHorn = rotor == &hornRotor;
        rotor->setWetLvl(1.0f, 1);
        rotor->setRate(0.67f, 1);
        rotor->setDepth(isHorn ? 0.175f : 0.25f, 1);
        rotor->setFdbkLvl(isHorn ? 0.68f : 0.0f, 1);
        rotor->setLRPhase(1.0f, 1);
    }
    OnePoleLpf copyLowPass[4] = {leslie.getCopyLowPass(0), leslie.getCopyLowPass(1), leslie.getCopyLowPass(2),
                                 leslie.getCopyLowPass(3)};
    auto drumCabinets = std::make_pair(builtDrum(leslie), builtDrum(leslie));
    SVLowShelf shelf[2] = {leslie.getDrumShelf(0), leslie.getDrumShelf(1)};
    CabSimLeslieHorn horn[2] = {CabSimLeslieHorn(0.0f, kRate), CabSimLeslieHorn(0.0f, kRate)};
    SmoothedPair paths[4] = {leslie.getPathSelector(0), leslie.getPathSelector(1), leslie.getPathSelector(2),
                             leslie.getPathSelector(3)};
    OnePoleLpf toneFilter[2] = {leslie.getToneFilter(0), leslie.getToneFilter(1)};
    LfoSine rotation = leslie.getOutputRotation();
    const float threshold = leslie.getThreshold();

    bool fast = false;
    std::vector<float> outL(kBlock), outR(kBlock), expectedL(kBlock), expectedR(kBlock);
    std::vector<float> mono(kBlock), hornSpeed(kBlock), drumSpeed(kBlock);
    std::vector<float> channel[4], copy[4]; // horn A, horn B, drum A, drum B
    for (int c = 0; c < 4; ++c) {
        channel[c].resize(kBlock);
        copy[c].resize(kBlock);
    }
    float loudest = 0.0f;
    for (int block = 0; block < 60; ++block) {
        if (block == 5) {
            leslie.setSlowFast(true, false);
            fast = true;
        }
        if (block == 20) {
            leslie.setDrive(0.9f, false);
            leslie.setTone(0.2f, false);
            leslie.setLevel(-12.0f, false);
            drive.setTarget(0.9f, false);
            tone.setTarget(500.0f + 9500.0f * 0.2f, false);
            level.setTarget(leslie.getSmoother(2).getTarget(), false);
        }
        const std::vector<float> inL = noiseBlock(40u + static_cast<std::uint32_t>(block), 0.05f);
        const std::vector<float> inR = noiseBlock(900u + static_cast<std::uint32_t>(block), 0.02f);
        leslie.process(inL.data(), inR.data(), outL.data(), outR.data());

        for (int i = 0; i < kBlock; ++i) {
            mono[i] = (0.5f * inL[i] + 0.5f * inR[i]) * inputGain;
        }
        for (int i = 0; i < kBlock; ++i) {
            const bool loud = follower.process(mono[i]) > threshold;
            (void)loud; // dynamics off: the switch alone asks for fast
            hornSpeed[i] = hornRamp.step(fast) * (6.67f - 0.74627f) + 0.74627f;
            drumSpeed[i] = drumRamp.step(fast) * (5.67f - 0.67f) + 0.67f;
        }
        for (int i = 0; i < kBlock; ++i) {
            mono[i] = mono[i] * (drive.process() * driveScale);
        }
        overdrive.process(mono.data(), mono.data() + kBlock, mono.data());
        for (float& x : mono) {
            x *= 0.25f;
        }
        const float* m = mono.data();
        drumCrossover[0].process(m, m + kBlock, channel[2].data());
        drumCrossover[1].process(m, m + kBlock, channel[3].data());
        hornCrossover[0].process(m, m + kBlock, channel[0].data());
        hornCrossover[1].process(m, m + kBlock, channel[1].data());
        hornRotor.processRotary(channel[0].data(), channel[1].data(), channel[0].data(), channel[1].data(),
                                hornSpeed.data());
        drumRotor.processRotary(channel[2].data(), channel[3].data(), channel[2].data(), channel[3].data(),
                                drumSpeed.data());
        for (int c = 0; c < 4; ++c) {
            for (int i = 0; i < kBlock; ++i) {
                copy[c][i] = copyLowPass[c].process(channel[c][i]);
            }
        }
        runDrum(drumCabinets.first, channel[2].data());
        shelf[0].processInPlace(channel[2].data(), kBlock);
        runDrum(drumCabinets.second, channel[3].data());
        shelf[1].processInPlace(channel[3].data(), kBlock);
        horn[0].process(channel[0].data(), channel[0].data(), kBlock);
        horn[1].process(channel[1].data(), channel[1].data(), kBlock);
        for (int c = 0; c < 4; ++c) {
            for (int i = 0; i < kBlock; ++i) {
                paths[c].advance();
                channel[c][i] = paths[c].getA() * copy[c][i] + paths[c].getB() * channel[c][i];
            }
        }
        const float toneHz = tone.process();
        toneFilter[0].setFreqFast(toneHz);
        toneFilter[1].setFreqFast(toneHz);
        const float g = level.process();
        for (int i = 0; i < kBlock; ++i) {
            const float left = toneFilter[0].process(channel[2][i] + channel[0][i]);
            const float right = toneFilter[1].process(channel[3][i] + channel[1][i]);
            if (drumSpeed[i] > 0.0001f) {
                rotation.setFreq(drumSpeed[i]);
            }
            const float f = rotation.process();
            expectedL[i] = left * f * g;
            expectedR[i] = right * (1.7079f - f) * g;
        }
        ASSERT_EQ(outL, expectedL) << "block " << block;
        ASSERT_EQ(outR, expectedR) << "block " << block;
        loudest = std::max(loudest, *std::max_element(outL.begin(), outL.end()));
    }
    EXPECT_GT(leslie.getHornSpeed(), 0.74627f + 1.0f) << "the horn has sped up";
    EXPECT_LT(leslie.getDrumSpeed(), 5.67f) << "the drum is still on its ramp";
    EXPECT_GT(loudest, 1e-3f);
}

TEST(TorvaneLeslie, TheBlockIsItsStepsBitForBit) {
    expectTheBlockIsItsSteps<TorvaneLeslie122>("122", TorvaneLeslie122::kDriveScale);
    expectTheBlockIsItsSteps<TorvaneLeslie147>("147", TorvaneLeslie147::kDriveScale);
}

TEST(TorvaneLeslie147, SameSpeedsOtherSound) {
    TorvaneLeslie122 a(kBlock, kRate, 1.0f);
    TorvaneLeslie147 b(kBlock, kRate, 1.0f);
    const auto in = noiseBlock(6, 0.05f);
    std::vector<float> aL(kBlock), aR(kBlock), bL(kBlock), bR(kBlock);
    const auto setUp = [](auto& leslie) {
        leslie.setRamp(0.5f);
        leslie.setLevel(0.0f, true);
        leslie.setDrive(0.5f, true);
        leslie.setSlowFast(true, false);
    };
    setUp(a);
    setUp(b);
    a.setTone(0.5f, true);
    b.setTone(0.5f, true);
    for (int block = 0; block < 91; ++block) {
        a.process(in.data(), in.data(), aL.data(), aR.data());
        b.process(in.data(), in.data(), bL.data(), bR.data());
    }
    EXPECT_EQ(a.getHornSpeed(), b.getHornSpeed());
    EXPECT_NEAR(b.getHornSpeed(), 6.67f, 1e-4f);
    EXPECT_NE(aL, bL);
    for (int i = 0; i < kBlock; ++i) {
        ASSERT_TRUE(std::isfinite(bL[i]) && std::fabs(bL[i]) < 20.0f) << i;
    }
    AllocationCounter allocations;
    b.process(in.data(), in.data(), bL.data(), bR.data());
    EXPECT_EQ(allocations.count(), 0u);
}

} // namespace

namespace {

// The tone's first block with the init flag and without: the 122 ignores the flag (its tone glides
// from 0 Hz on init too, so both runs are the same), the 147 jumps to the tone with it.
template <class Leslie> bool theInitFlagMovesTheTone() {
    const auto in = noiseBlock(9, 0.05f);
    std::vector<float> outs[2];
    for (const bool immediate : {false, true}) {
        Leslie leslie(kBlock, kRate, 1.0f);
        leslie.setLevel(0.0f, true);
        leslie.setDrive(0.5f, true);
        leslie.setTone(0.8f, immediate);
        std::vector<float> outL(kBlock), outR(kBlock);
        leslie.process(in.data(), in.data(), outL.data(), outR.data());
        outs[immediate ? 1 : 0] = outL;
    }
    return outs[0] != outs[1];
}

TEST(TorvaneLeslie147, OnlyThe147sToneJumpsWithTheInitFlag) {
    EXPECT_FALSE(theInitFlagMovesTheTone<TorvaneLeslie122>());
    EXPECT_TRUE(theInitFlagMovesTheTone<TorvaneLeslie147>());
}

// The sensitivity sets the envelope level above which the rotors count as fast: 0.001 + 0.074 x
// (times the input gain), so 0.075 at x = 1. A steady level just under and just over it, settled.
template <typename Leslie> void expectTheSensitivityThresholdLaw() {
    struct Case {
        float sensitivity;
        float inputGain;
        float threshold;
    };
    // Past 0..1 the knob is held to its ends: 2 gives 0.075, -1 gives 0.001.
    for (const Case& c : {Case{1.0f, 1.0f, 0.075f}, Case{0.5f, 1.0f, 0.038f}, Case{1.0f, 2.0f, 0.15f},
                          Case{2.0f, 1.0f, 0.075f}, Case{-1.0f, 1.0f, 0.001f}}) {
        for (float side : {0.999f, 1.001f}) {
            Leslie leslie(kBlock, kRate, c.inputGain);
            leslie.setSensitivity(c.sensitivity);
            // The mono sum times the input gain is what the envelope follows.
            const std::vector<float> in(kBlock, side * c.threshold / c.inputGain);
            std::vector<float> outL(kBlock), outR(kBlock);
            for (int b = 0; b < 500; ++b) { // 5 s: the 0.183 s attack has settled
                leslie.process(in.data(), in.data(), outL.data(), outR.data());
            }
            EXPECT_EQ(leslie.isFast(), side > 1.0f) << c.sensitivity << " " << c.inputGain << " " << side;
        }
    }
}

// The input gain the cabinet is built with scales the mono sum into the drive and the rotors (and,
// above, the speed threshold): with the dynamics off, built with twice the gain, half the input plays
// as the whole does at the gain, bit for bit (halving and doubling are exact).
template <typename Leslie> void expectTwiceTheGainPlaysHalfTheInput() {
    Leslie once(kBlock, kRate, 1.0f), twice(kBlock, kRate, 2.0f);
    for (Leslie* leslie : {&once, &twice}) {
        leslie->setEnableDynamics(false);
        leslie->setDrive(0.6f, true);
        leslie->setLevel(0.0f, true);
        leslie->setTone(0.5f, true);
    }
    std::vector<float> a(kBlock), b(kBlock), c(kBlock), d(kBlock);
    float peak = 0.0f;
    for (int blk = 0; blk < 50; ++blk) {
        std::vector<float> whole = noiseBlock(blk, 0.5f), half(whole);
        for (float& x : half) {
            x *= 0.5f;
        }
        once.process(whole.data(), whole.data(), a.data(), b.data());
        twice.process(half.data(), half.data(), c.data(), d.data());
        ASSERT_EQ(a, c) << "block " << blk;
        ASSERT_EQ(b, d) << "block " << blk;
        peak = std::max(peak, dspmeasure::peakOf(a));
    }
    EXPECT_GT(peak, 1e-3f) << "the cabinet sounds";
}

TEST(TorvaneLeslie, TheBuiltGainScalesTheInput) {
    expectTwiceTheGainPlaysHalfTheInput<TorvaneLeslie122>();
    expectTwiceTheGainPlaysHalfTheInput<TorvaneLeslie147>();
}

TEST(TorvaneLeslie122, TheSensitivityThresholdFollowsItsLaw) {
    expectTheSensitivityThresholdLaw<TorvaneLeslie122>();
}

TEST(TorvaneLeslie147, TheSensitivityThresholdFollowsItsLaw) {
    expectTheSensitivityThresholdLaw<TorvaneLeslie147>();
}

// Each side is scaled by the rotation value and its mirror 1.7079 - value, times the level.
TEST(TorvaneShared, TheSidesTurnAgainstEachOtherAroundTheRotationsMirror) {
    LfoSine rotation(0.25f, 0.0f, kRate, 0.14f, 0.85397f);
    const std::vector<float> left(kBlock, 1.0f), right(kBlock, 2.0f), speeds(kBlock, 5.0f);
    std::vector<float> outL(kBlock), outR(kBlock);
    float lowest = 10.0f, highest = -10.0f;
    for (int b = 0; b < 20; ++b) {
        torvane::rotateSides(rotation, left.data(), right.data(), speeds.data(), 0.5f, outL.data(), outR.data(),
                             kBlock);
        for (int i = 0; i < kBlock; ++i) {
            const float f = outL[static_cast<std::size_t>(i)] / 0.5f;
            EXPECT_EQ(outR[static_cast<std::size_t>(i)], 2.0f * (1.7079f - f) * 0.5f);
            lowest = std::min(lowest, f);
            highest = std::max(highest, f);
        }
    }
    EXPECT_NEAR(lowest, 0.85397f - 0.14f, 1e-4f);
    EXPECT_NEAR(highest, 0.85397f + 0.14f, 1e-4f);
}

} // namespace
