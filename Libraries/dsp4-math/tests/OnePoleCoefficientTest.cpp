// Every one-pole coefficient 1 - exp(-x) of the library is the value of its formula rounded once to
// float, at the rates the device runs at. Formed in float, the difference from 1 keeps only a few
// bits of the exponential: a 10 Hz corner stood up to 237 float steps off, so each row is held bit
// for bit.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "dsp4-math/AttackReleaseFilter.h"
#include "dsp4-math/AttackReleaseGain.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/DampedDelay.h"
#include "dsp4-math/DampedDelaySet.h"
#include "dsp4-math/FastHPFLPF.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/SmoothedGain.h"
#include "dsp4-math/ThreeBandTone.h"
#include "dsp4-math/ThreeDli.h"

namespace {

constexpr double kTwoPi = 6.2831855f; // the library's single-precision 2π, as its formulas take it

// 1 - exp(-x) in double, rounded once.
float formula(double x) {
    return static_cast<float>(-std::expm1(-x));
}

// The 5 x 5 x 5 grid with both crossovers at 0 Hz (the high band is the input itself) and a high
// gain of 1 only where the first control's index is 4.
std::array<float, 625> threeDliTable() {
    std::array<float, 625> table{};
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            for (int k = 0; k < 5; ++k) {
                table[static_cast<std::size_t>(((i * 5 + j) * 5 + k) * 5 + 2)] = i == 4 ? 1.0f : 0.0f;
            }
        }
    }
    return table;
}

// Five OneDli rows alike (so a blend of two is the row itself): the given gains, corners at 20 Hz
// and 50 Hz.
std::array<OneDli::Row, 5> oneDliRows(float low, float mid, float high) {
    std::array<OneDli::Row, 5> rows{};
    for (OneDli::Row& r : rows) {
        r[OneDli::kLowGain] = low;
        r[OneDli::kMidGain] = mid;
        r[OneDli::kHighGain] = high;
        r[OneDli::kLowerCornerHz] = 20.0f;
        r[OneDli::kUpperCornerHz] = 50.0f;
    }
    return rows;
}

struct Row {
    std::string name;
    std::function<float(float)> coefficient; // read from the class at a rate
    std::function<double(double)> argument;  // x of the formula at that rate
};

TEST(OnePoleCoefficients, EachIsItsFormulaRoundedOnceAtEveryRate) {
    const std::array<float, 625> grid = threeDliTable();
    // Crossovers at 0 Hz, low and mid gains 0, the high gain starting at 0 and aiming at 1: the
    // first output of a unit input is the smoothing step itself.
    const ThreeBandTone::Parameters tone{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f};
    // Corners at 0 Hz (both splitters hold 0): the output is the input times the high gain.
    std::array<OneDli::Row, 5> glideRows = oneDliRows(0.0f, 0.0f, 0.0f);
    for (OneDli::Row& r : glideRows) {
        r[OneDli::kLowerCornerHz] = 0.0f;
        r[OneDli::kUpperCornerHz] = 0.0f;
    }
    glideRows[3][OneDli::kHighGain] = 1.0f;
    glideRows[4][OneDli::kHighGain] = 1.0f;
    const std::array<OneDli::Row, 5> cornerRows = oneDliRows(1.0f, 0.0f, 0.0f);
    std::array<OneDli::Row, 10> tenRows{};
    for (OneDli::Row& r : tenRows) {
        r[OneDli::kLowGain] = 1.0f;
        r[OneDli::kLowerCornerHz] = 20.0f;
        r[OneDli::kUpperCornerHz] = 50.0f;
    }
    const std::vector<Row> rows = {
        {"OneDli gain glide 10 Hz",
         [&](float fs) {
             // From the high gain 0 at the middle position to 1 at the top (rows 3 and 4 blend to 1).
             OneDli d(glideRows.data(), 64, fs);
             d.calc(1.0f, fs);
             return d.process(1.0f);
         },
         [](double fs) { return kTwoPi * 10.0 / fs; }},
        {"OneDli block glide 10 Hz over 64",
         [&](float fs) { return OneDli(cornerRows.data(), 64, fs).getBlockSmoothing(); },
         [](double fs) { return kTwoPi * 10.0 * 64.0 / fs; }},
        {"OneDli lower corner 20 Hz",
         [&](float fs) {
             OneDli d(cornerRows.data(), 64, fs);
             d.calc(0.0f, fs);
             return d.getLowerCornerWeight();
         },
         [](double fs) { return kTwoPi * 20.0 / fs; }},
        {"OneDli upper corner 50 Hz",
         [&](float fs) {
             OneDli d(cornerRows.data(), 64, fs);
             d.calc(0.0f, fs);
             return d.getUpperCornerWeight();
         },
         [](double fs) { return kTwoPi * 50.0 / fs; }},
        {"OneDliN lower corner 20 Hz",
         [&](float fs) {
             // Low gain 1, the others 0, and no glide: one step of a unit input is the lower weight.
             OneDliN d(tenRows.data());
             d.calc(0.0f, fs);
             d.snapGains();
             return d.step(1.0f, 0.0f);
         },
         [](double fs) { return kTwoPi * 20.0 / fs; }},
        {"attack/release 1 s", [](float fs) { return attackReleaseCoefficient(1.0f, fs); },
         [](double fs) { return 1.0 / fs; }},
        {"attack/release 10 us", [](float fs) { return attackReleaseCoefficient(0.00001f, fs); },
         [](double fs) { return 1.0 / (static_cast<double>(0.00001f) * fs); }},
        {"AttackReleaseFilter attack 100 ms",
         [](float fs) { return AttackReleaseFilter(0.1f, 0.5f, fs).getAttackCoefficient(); },
         [](double fs) { return 1.0 / (static_cast<double>(0.1f) * fs); }},
        {"AttackReleaseFilter release 500 ms",
         [](float fs) { return AttackReleaseFilter(0.1f, 0.5f, fs).getReleaseCoefficient(); },
         [](double fs) { return 1.0 / (0.5 * fs); }},
        {"AttackReleaseFilter setRelease 190 ms",
         [](float fs) {
             AttackReleaseFilter f(0.1f, 0.5f, fs);
             f.setRelease(0.19f, fs);
             return f.getReleaseCoefficient();
         },
         [](double fs) { return 1.0 / (static_cast<double>(0.19f) * fs); }},
        {"AttackReleaseGain attack 12 ms",
         [](float fs) {
             // From state 0 a unit input takes the attack step whole.
             AttackReleaseGain g(0.012f, 0.03f, fs);
             return g.process(1.0f);
         },
         [](double fs) { return 1.0 / (static_cast<double>(0.012f) * fs); }},
        {"AttackReleaseGain setAttack 150 ms",
         [](float fs) {
             AttackReleaseGain g(0.012f, 0.03f, fs);
             g.setAttack(0.15f, fs);
             return g.process(1.0f);
         },
         [](double fs) { return 1.0 / (static_cast<double>(0.15f) * fs); }},
        {"CurveStageSettings attack 12.8 ms at 3 fs",
         [](float fs) { return CurveStageSettings(21.4f, 0.0128f, 0.0648f, 0.0f, 3.0f * fs, 0.0f, 0.0f).attackCoef; },
         [](double fs) { return 1.0 / (static_cast<double>(0.0128f) * 3.0 * fs); }},
        {"CurveStageSettings release 64.8 ms at 3 fs",
         [](float fs) { return CurveStageSettings(21.4f, 0.0128f, 0.0648f, 0.0f, 3.0f * fs, 0.0f, 0.0f).releaseCoef; },
         [](double fs) { return 1.0 / (static_cast<double>(0.0648f) * 3.0 * fs); }},
        {"CurveStageSettings release 28.8 ms at 5 fs",
         [](float fs) { return CurveStageSettings(55.0f, 0.00695f, 0.0288f, 0.0f, 5.0f * fs, 0.0f, 0.0f).releaseCoef; },
         [](double fs) { return 1.0 / (static_cast<double>(0.0288f) * 5.0 * fs); }},
        {"ThreeDli gain smoothing 10 Hz",
         [&](float fs) {
             ThreeDli d(grid.data(), 64, fs);
             d.setControl1(1.0f);
             return d.processSmoothed(1.0f);
         },
         [](double fs) { return kTwoPi * 10.0 / fs; }},
        {"ThreeBandTone gain smoothing 10 Hz",
         [&](float fs) { return ThreeBandTone(tone, 64, fs).processSmoothed(1.0f); },
         [](double fs) { return kTwoPi * 10.0 / fs; }},
        {"ThreeBandTone block smoothing 10 Hz over 16",
         [&](float fs) {
             ThreeBandTone t(tone, 16, fs);
             std::array<float, 16> in{};
             in.fill(1.0f);
             std::array<float, 16> out{};
             t.processBlock(in.data(), in.data() + in.size(), out.data());
             return out[0];
         },
         [](double fs) { return kTwoPi * 10.0 * 16.0 / fs; }},
        {"SmoothedGain 50 ms period",
         [](float fs) {
             SmoothedGain g(0.0f, 0.05f, fs);
             g.setLevel(1.0f);
             return g.process(1.0f);
         },
         [](double fs) { return kTwoPi / (static_cast<double>(0.05f) * fs); }},
        {"DampedDelay damping 100 Hz",
         [](float fs) {
             DampedDelay d(4);
             d.setDamping(100.0f, fs);
             return d.getDampingA();
         },
         [](double fs) { return kTwoPi * 100.0 / fs; }},
        {"DampedDelaySet cutoff 30 Hz",
         [](float fs) {
             const DampedDelaySet::Tap tap{1.0f, 5000.0f, 1.0f};
             DampedDelaySet set(&tap, 1, fs);
             set.setCutoff(0, 30.0f);
             return set.getCoefficient(0);
         },
         [](double fs) { return kTwoPi * 30.0 / fs; }},
        {"FastHPFLPF low-pass 40 Hz",
         [](float fs) {
             const FastHPFLPF::Tap tap{1.0f, 40.0f, 20.0f, 0.0f};
             return FastHPFLPF(&tap, 1, fs).getLPFCoef(0);
         },
         [](double fs) { return kTwoPi * 40.0 / fs; }},
        {"FastHPFLPF high-pass 20 Hz",
         [](float fs) {
             const FastHPFLPF::Tap tap{1.0f, 40.0f, 20.0f, 0.0f};
             return FastHPFLPF(&tap, 1, fs).getHPFCoef(0);
         },
         [](double fs) { return kTwoPi * 20.0 / fs; }},
    };
    for (const Row& row : rows) {
        for (const float fs : {44100.0f, 48000.0f, 96000.0f}) {
            EXPECT_EQ(row.coefficient(fs), formula(row.argument(fs))) << row.name << " at " << fs << " Hz";
        }
    }
}

} // namespace
