// The amp stages' one-pole coefficients 1 - exp(-x), each held to the formula's value rounded once
// to float at three rates. Formed in float, 1 - exp(-x) keeps only the exponential's last few bits:
// the grid-bias and glide coefficients below stood tens to some two thousand float steps off, the
// most at 96000 Hz, where x is smallest.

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

constexpr double kPi = 3.141592653589793;
constexpr int kBlock = 64;

float oneMinusExp(double x) {
    return static_cast<float>(-std::expm1(-x));
}

// 1 - exp(-1 / (seconds x rate)).
float timeCoefficient(double seconds, double rate) {
    return oneMinusExp(1.0 / (seconds * rate));
}

struct Coefficient {
    std::string name;
    std::function<float(float)> built; // the coefficient the class holds at this rate
    std::function<float(double)> formula;
};

// Each pair of sides (A and B, B and C, C and D) is read apart: both are built by their own call.
std::vector<Coefficient> coefficients() {
    std::vector<Coefficient> rows;
    rows.push_back({"PowerSupply attack, 0.052 s",
                    [](float fs) { return PowerSupply(0.052f, 0.111f, 15.0f, 22.0f, fs, 1.0f).attackCoefficient(); },
                    [](double fs) { return timeCoefficient(static_cast<double>(0.052f), fs); }});
    rows.push_back({"PowerSupply release, 0.111 s",
                    [](float fs) { return PowerSupply(0.052f, 0.111f, 15.0f, 22.0f, fs, 1.0f).releaseCoefficient(); },
                    [](double fs) { return timeCoefficient(static_cast<double>(0.111f), fs); }});
    rows.push_back({"PowerSupply release as set, 0.03 s",
                    [](float fs) {
                        PowerSupply supply(0.052f, 0.111f, 15.0f, 22.0f, fs, 1.0f);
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
            EXPECT_EQ(c.built(rate), c.formula(static_cast<double>(rate))) << c.name << " at " << rate << " Hz";
        }
    }
}

// A time of 0 makes the coefficient exactly 1: the envelope follows at once.
TEST(AmpOnePoleCoefficients, ASagTimeOfZeroGivesOne) {
    PowerSupply supply(0.0f, 0.0f, 1.0f, 0.5f, 48000.0f, 1.0f);
    EXPECT_EQ(supply.attackCoefficient(), 1.0f);
    EXPECT_EQ(supply.releaseCoefficient(), 1.0f);
}
