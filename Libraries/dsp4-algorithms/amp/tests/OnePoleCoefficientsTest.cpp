// The amp stages' one-pole coefficients 1 - exp(-x), each held to the formula's value rounded once
// to float at three rates. Formed in float, 1 - exp(-x) keeps only the exponential's last few bits:
// the sag, grid-bias and glide coefficients below stood from a few to thousands of float steps off,
// the count changing with the rate.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "amp/AC30/AC30PowerAmp.h"
#include "amp/CorlanSablin/CorlanSablin.h"
#include "amp/Ga15Rvt/Ga15Rvt.h"
#include "amp/MarkIIC/MarkIICStages.h"
#include "amp/PellumIV/PellumIV.h"
#include "amp/SeprenSablin61/SeprenSablin61.h"
#include "amp/Tolliver57/Tolliver57.h"
#include "amp/Ubershall/Uberschall.h"
#include "amp/Umbrin/Umbrin.h"
#include "amp/common/JubileeStages.h"
#include "amp/common/Kdz100SPowerSection.h"
#include "amp/common/PowerSupply.h"

namespace {

// Kept in double and used by the glide row alone, so the formula's argument carries no float
// rounding of its own before the result is narrowed.
constexpr double kPi = 3.141592653589793;
// No formula below has a block-size term, so each row also expects a coefficient that does not
// depend on this value.
constexpr int kBlock = 64;

// The reference value. expm1 gives exp(-x) - 1 without the cancellation, and the cast is the only
// rounding to float. For 0.05 s at 48 kHz, x = 1/2400 and the result is about 4.166e-4, where
// floats lie 2^-35 apart. Floats just below 1 lie 2^-24 apart, so a single float step in exp(-x)
// would already move the difference by 2048 steps.
float oneMinusExp(double x) {
    return static_cast<float>(-std::expm1(-x));
}

// 1 - exp(-1 / (seconds x rate)).
float timeCoefficient(double seconds, double rate) {
    // The product is the time constant in samples at the rate passed in, so an oversampled stage
    // must pass its multiplied rate. For 0.00162 s at 4 x 48000 it is 311.04 samples, giving about
    // 0.00321. A time of 0 would divide by zero, and no row passes one.
    return oneMinusExp(1.0 / (seconds * rate));
}

// One row of the comparison. The two functions must stay independent: built reads what the amp
// class computed, while formula works from literal times, so an error in one is not repeated in
// the other. The name serves only to label a failure.
struct Coefficient {
    std::string name;
    std::function<float(float)> built; // the coefficient the class holds at this rate
    std::function<float(double)> formula;
};

// Each pair of sides (A and B, B and C, C and D) is read apart: both are built by their own call.
std::vector<Coefficient> coefficients() {
    std::vector<Coefficient> rows;
    // Both sides are held to the same formula, so the two halves of a pair must agree exactly. The
    // lambdas capture side by value because they are called after this loop has ended.
    for (int side = 0; side < 2; ++side) {
        const std::string s = std::to_string(side);
        // Each call builds a temporary amp at the given rate and copies one float out of it before
        // the temporary is destroyed, so no row sees state left by another. The factor 4.0 in the
        // formula expects the coefficient to be counted at four times the host rate.
        rows.push_back({"PellumIV tube " + s + " attack",
                        [side](float fs) { return PellumIVPowerAmp(kBlock, fs).biasShift(side).attackCoef; },
                        [](double fs) { return timeCoefficient(0.00162, 4.0 * fs); }});
        rows.push_back({"PellumIV tube " + s + " release",
                        [side](float fs) { return PellumIVPowerAmp(kBlock, fs).biasShift(side).releaseCoef; },
                        [](double fs) { return timeCoefficient(0.00634, 4.0 * fs); }});
        // Here the attack is the slower of the two, unlike the other pairs in this loop: at 48 kHz
        // it spans 2400 samples against 456 for the release. The formula uses the plain host rate.
        rows.push_back({"Ga15Rvt half " + s + " attack",
                        [side](float fs) { return Ga15RvtPowerAmp(kBlock, fs).attackCoefficient(side); },
                        [](double fs) { return timeCoefficient(0.05, fs); }});
        rows.push_back({"Ga15Rvt half " + s + " release",
                        [side](float fs) { return Ga15RvtPowerAmp(kBlock, fs).releaseCoefficient(side); },
                        [](double fs) { return timeCoefficient(0.0095, fs); }});
        rows.push_back({"AC30 tube " + s + " attack",
                        [side](float fs) {
                            return AC30PowerAmp(kBlock, fs).powerTubeSettings(side).attackCoef;
                        },
                        [](double fs) { return timeCoefficient(0.00662, 4.0 * fs); }});
        rows.push_back({"AC30 tube " + s + " release",
                        [side](float fs) {
                            return AC30PowerAmp(kBlock, fs).powerTubeSettings(side).releaseCoef;
                        },
                        [](double fs) { return timeCoefficient(0.02647, 4.0 * fs); }});
        // The times equal PellumIV's, but they are counted at three times the rate: 0.00162 s is
        // 233.28 samples at 48 kHz instead of 311.04, so the coefficient is about 0.00428 instead
        // of 0.00321.
        rows.push_back({"Jubilee grid " + s + " attack",
                        [side](float fs) { return JubileePowerAmp(kBlock, fs).tubeGridSettings(side).attackCoef; },
                        [](double fs) { return timeCoefficient(0.00162, 3.0 * fs); }});
        rows.push_back({"Jubilee grid " + s + " release",
                        [side](float fs) { return JubileePowerAmp(kBlock, fs).tubeGridSettings(side).releaseCoef; },
                        [](double fs) { return timeCoefficient(0.00634, 3.0 * fs); }});
        rows.push_back({"Kdz100S grid " + s + " attack",
                        [side](float fs) {
                            // The formula has no term for the third argument, 10.0f, so the
                            // coefficient is expected not to depend on it.
                            return Kdz100SPushPull(kBlock, fs, 10.0f).gridSettings(side).attackCoef;
                        },
                        [](double fs) { return timeCoefficient(0.00327, 5.0 * fs); }});
        rows.push_back({"Kdz100S grid " + s + " release",
                        [side](float fs) {
                            return Kdz100SPushPull(kBlock, fs, 10.0f).gridSettings(side).releaseCoef;
                        },
                        [](double fs) { return timeCoefficient(0.01354, 5.0 * fs); }});
        rows.push_back({"SeprenSablin61 tube " + s + " attack",
                        [side](float fs) {
                            // This constructor takes the rate first and the block size second, the
                            // reverse of the other power amps here. Int and float convert to each
                            // other implicitly, so swapped arguments would still compile and build
                            // the amp at a rate of 64.
                            return SeprenSablin61PowerAmp(fs, kBlock).outputSettings(side).attackCoef;
                        },
                        [](double fs) { return timeCoefficient(0.001, fs); }});
        rows.push_back({"SeprenSablin61 tube " + s + " release",
                        [side](float fs) {
                            return SeprenSablin61PowerAmp(fs, kBlock).outputSettings(side).releaseCoef;
                        },
                        [](double fs) { return timeCoefficient(0.02, fs); }});
        rows.push_back({"MarkIIC class A tube " + s + " attack",
                        [side](float fs) {
                            return MarkIICPushPullPowerAmp<false>(kBlock, fs).outputSettings(side).attackCoef;
                        },
                        [](double fs) { return timeCoefficient(0.0032, fs); }});
        rows.push_back({"MarkIIC class A tube " + s + " release",
                        [side](float fs) {
                            return MarkIICPushPullPowerAmp<false>(kBlock, fs).outputSettings(side).releaseCoef;
                        },
                        [](double fs) { return timeCoefficient(0.0126, fs); }});
    }
    // The true instantiation is read at index 1 and held to the same times as the false one, so
    // the template flag must not change these coefficients.
    rows.push_back({"MarkIIC class AB tube 1 attack",
                    [](float fs) { return MarkIICPushPullPowerAmp<true>(kBlock, fs).outputSettings(1).attackCoef; },
                    [](double fs) { return timeCoefficient(0.0032, fs); }});
    rows.push_back({"MarkIIC class AB tube 1 release",
                    [](float fs) { return MarkIICPushPullPowerAmp<true>(kBlock, fs).outputSettings(1).releaseCoef; },
                    [](double fs) { return timeCoefficient(0.0126, fs); }});
    rows.push_back({"Umbrin grid attack", [](float fs) { return UmbrinPowerAmp(kBlock, fs).attackCoefficient(); },
                    [](double fs) { return timeCoefficient(0.01, fs); }});
    rows.push_back({"Umbrin grid release", [](float fs) { return UmbrinPowerAmp(kBlock, fs).releaseCoefficient(); },
                    [](double fs) { return timeCoefficient(0.06, fs); }});
    // Outputs B and C are indices 0 and 1. Unlike the pairs in the loop above, each has its own
    // times, so the index and the literal must be changed together.
    rows.push_back({"Tolliver57 output B attack",
                    [](float fs) { return Tolliver57(kBlock, fs, 1.0f).attackCoefficient(0); },
                    [](double fs) { return timeCoefficient(0.005898984, fs); }});
    rows.push_back({"Tolliver57 output B release",
                    [](float fs) { return Tolliver57(kBlock, fs, 1.0f).releaseCoefficient(0); },
                    [](double fs) { return timeCoefficient(0.02775, fs); }});
    rows.push_back({"Tolliver57 output C attack",
                    [](float fs) { return Tolliver57(kBlock, fs, 1.0f).attackCoefficient(1); },
                    [](double fs) { return timeCoefficient(0.0039669843, fs); }});
    rows.push_back({"Tolliver57 output C release",
                    [](float fs) { return Tolliver57(kBlock, fs, 1.0f).releaseCoefficient(1); },
                    [](double fs) { return timeCoefficient(0.025818, fs); }});
    // This row is given as a 10 Hz cutoff, not a time, so it calls oneMinusExp directly with 2 pi
    // 10 / fs. At 48 kHz x is about 0.00131, the same as a time constant of about 15.9 ms.
    rows.push_back({"Uberschall presence glide",
                    [](float fs) { return UberschallPowerAmp(kBlock, fs).glideCoefficient(); },
                    [](double fs) { return oneMinusExp(2.0 * kPi * 10.0 / fs); }});
    rows.push_back({"CorlanSablin preamp attack",
                    [](float fs) { return CorlanSablinPreamp(kBlock, fs).attackCoefficient(); },
                    [](double fs) { return timeCoefficient(0.02025, 3.0 * fs); }});
    rows.push_back({"CorlanSablin preamp release",
                    [](float fs) { return CorlanSablinPreamp(kBlock, fs).releaseCoefficient(); },
                    [](double fs) { return timeCoefficient(0.0345, 3.0 * fs); }});
    // A loud instrument knob lengthens the release: t = (0.9 - 0.8182) x 5.50055 in float, as the
    // threshold and factor take it; the time 0.0345 + 0.1005 t.
    rows.push_back({"CorlanSablin preamp release, knob 0.9",
                    [](float fs) {
                        CorlanSablinPreamp preamp(kBlock, fs);
                        // The knob must be set before the coefficient is read, which is why this
                        // row needs a named object where the others use a temporary.
                        preamp.setInstKnob(0.9f);
                        return preamp.releaseCoefficient();
                    },
                    [](double fs) {
                        // All float on purpose: forming t in double could change its last bits and
                        // break the exact comparison. Here t is about 0.44995, the time about
                        // 0.0797 s, and at 3 x 48000 that is roughly 11480 samples.
                        const float t = (0.9f - 0.8182f) * 5.50055f;
                        return timeCoefficient(0.0345 + 0.1005 * static_cast<double>(t), 3.0 * fs);
                    }});
    // The sag model's rows are floats; its times are those floats. 0.052 s and 0.111 s are
    // SeprenSablin61's row 1.
    rows.push_back({"PowerSupply attack, 0.052 s",
                    [](float fs) { return PowerSupply(0.052f, 0.111f, 15.0f, 22.0f, fs, 1.0f).attackCoefficient(); },
                    [](double fs) { return timeCoefficient(static_cast<double>(0.052f), fs); }});
    rows.push_back({"PowerSupply release, 0.111 s",
                    [](float fs) { return PowerSupply(0.052f, 0.111f, 15.0f, 22.0f, fs, 1.0f).releaseCoefficient(); },
                    [](double fs) { return timeCoefficient(static_cast<double>(0.111f), fs); }});
    rows.push_back({"PowerSupply release as set, 0.03 s",
                    [](float fs) {
                        PowerSupply supply(0.052f, 0.111f, 15.0f, 22.0f, fs, 1.0f);
                        // The supply is built with a release of 0.111 s, so the row passes only if
                        // the setter recomputes the coefficient, at the rate given to the
                        // constructor. At 48 kHz it must move from about 1.88e-4 to 6.94e-4.
                        supply.setReleaseTime(0.03f);
                        return supply.releaseCoefficient();
                    },
                    [](double fs) { return timeCoefficient(static_cast<double>(0.03f), fs); }});
    return rows;
}

} // namespace

TEST(AmpOnePoleCoefficients, EachIsItsFormulaRoundedOnceAtEveryRate) {
    for (const Coefficient& c : coefficients()) {
        for (const float rate : {44100.0f, 48000.0f, 96000.0f}) {
            // Exact equality is intended, since a tolerance would let the last-bit errors through.
            // The three rates are whole numbers that float holds exactly, so both sides get the
            // same rate despite their different types. EXPECT lets the remaining rows run after a
            // mismatch.
            EXPECT_EQ(c.built(rate), c.formula(static_cast<double>(rate))) << c.name << " at " << rate << " Hz";
        }
    }
}

// A time of 0 makes the coefficient exactly 1: the envelope follows at once.
TEST(AmpOnePoleCoefficients, ASagTimeOfZeroGivesOne) {
    PowerSupply supply(0.0f, 0.0f, 1.0f, 0.5f, 48000.0f, 1.0f);
    // Compared with a literal 1 because the formula helper would divide by zero for this time.
    EXPECT_EQ(supply.attackCoefficient(), 1.0f);
    EXPECT_EQ(supply.releaseCoefficient(), 1.0f);
}
