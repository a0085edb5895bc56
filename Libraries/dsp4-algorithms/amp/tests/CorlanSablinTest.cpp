#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"

#include "amp/CorlanSablin/CorlanSablin.h"
#include "amp/common/StageHelpers.h"
#include "dsp4-math/CubicSpline.h"
#include "tables/CorlanSablinTables.h"
#include "tables/fitted/CorlanSablinCurves.h"

namespace {

using namespace stereoamp;

// The amp as the checks build it: (block size, rate, level); it takes no level.
struct Corlan : CorlanSablin {
    Corlan(int blockSize, float sampleRate, float) : CorlanSablin(blockSize, sampleRate) {}
};
using Unit = MonoUnit<Corlan>;

// The supply sag as a plain rule over a level in dB: the attack and release of the sag's envelope, the
// supply smoother's time and the 27 dB threshold the supply moves, in the precision T.
template <typename T>
std::vector<T> sagRule(const std::vector<T>& in, T attack, T release, T supplyTime) {
    const T b = std::exp(T(-1) / (T(kRate) * attack));
    const T c = std::exp(T(-1) / (T(kRate) * release));
    const T d = std::exp(T(-1) / (T(kRate) * supplyTime));
    std::vector<T> out(in.size());
    T e = 0, threshold = 27, supply = 0, g = 1;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const T x = in[i];
        T level = 27;
        if (x - e > threshold) {
            g += (T(2.2) - g) * (T(1) - b);
            e += (x - threshold - T(2) * e) * (T(1) - b);
            level = T(27) - g * e;
        } else {
            g += (T(1) - g) * (T(1) - c);
            e += (threshold - T(27) - e) * (T(1) - c);
        }
        supply = d * supply + (T(1) - d) * level;
        threshold = supply;
        out[i] = x - g * e;
    }
    return out;
}

// The routing rows (the amp is built with the flag set and type 2: 0.883 and 0.803).
TEST(CorlanSablin, InputRoutingWeighsTheInstrumentAndMicPathsByTheTable) {
    struct Case {
        bool flag;
        int type;
        float instrument, mic;
    };
    const Case cases[] = {{true, 1, 0.476f, 0.0f},    {false, 1, 0.0f, 0.476f},  {true, 2, 0.883f, 0.803f},
                          {false, 2, 0.806f, 0.884f}, {true, 3, 0.709f, 0.238f}, {false, 3, 0.238f, 0.709f},
                          {true, 0, 0.954f, 0.0f},    {false, 4, 0.0f, 0.952f},  {true, -7, 0.954f, 0.0f}};
    for (const Case& c : cases) {
        const CorlanSablinInputWeights w = corlanSablinInputWeights(c.flag, c.type);
        EXPECT_EQ(w.instrument, c.instrument) << c.flag << " " << c.type;
        EXPECT_EQ(w.mic, c.mic) << c.flag << " " << c.type;
    }
}

// The block is its steps, bit for bit: the input times 0.883 into the instrument path and times 0.803 into the
// mic path (the routing the amp is built with), the preamp, the power amp, x 0.024443347 and the
// -5.5 dB low shelf at 60 Hz (Q 0.707). A path weight of another routing row misses.
TEST(CorlanSablin, TheBlockIsItsStepsOnTheBuiltRouting) {
    const auto steps = [](float instWeight, float micWeight) {
        CorlanSablinPreamp preamp(kBlock, kRate);
        CorlanSablinPowerAmp power(kBlock, kRate);
        SVLowShelf shelf(-5.5f, 60.0f, 0.707f, kRate);
        std::vector<float> all;
        std::vector<float> inst(kBlock), mic(kBlock), work(kBlock), out(kBlock);
        for (int b = 0; b < 20; ++b) {
            const std::vector<float> x = noiseBlock(b);
            for (int i = 0; i < kBlock; ++i) {
                const auto k = static_cast<std::size_t>(i);
                inst[k] = instWeight * x[k];
                mic[k] = micWeight * x[k];
            }
            preamp.process(inst.data(), inst.data() + kBlock, mic.data(), work.data());
            power.process(work.data(), work.data() + kBlock, work.data());
            for (float& v : work) {
                v *= 0.024443347f;
            }
            shelf.process(work.data(), work.data() + kBlock, out.data());
            all.insert(all.end(), out.begin(), out.end());
        }
        return all;
    };
    CorlanSablin amp(kBlock, kRate);
    std::vector<float> all, out(kBlock);
    for (int b = 0; b < 20; ++b) {
        const std::vector<float> x = noiseBlock(b);
        amp.process(x.data(), x.data() + kBlock, out.data());
        all.insert(all.end(), out.begin(), out.end());
    }
    const std::vector<float> expected = steps(0.883f, 0.803f);
    float peak = 0.0f, worst = 0.0f, worstOther = 0.0f;
    const std::vector<float> other = steps(0.806f, 0.884f);
    for (std::size_t k = 0; k < all.size(); ++k) {
        peak = std::max(peak, std::fabs(expected[k]));
        worst = std::max(worst, std::fabs(all[k] - expected[k]));
        worstOther = std::max(worstOther, std::fabs(all[k] - other[k]));
    }
    EXPECT_GT(peak, 0.0f);
    EXPECT_EQ(worst, 0.0f) << "of " << peak;
    EXPECT_GT(worstOther, 1e-3f * peak);
}

// Under the amp interface every setter keeps the base's "not implemented": the sound stays.
TEST(CorlanSablin, AmpInterfaceSettersChangeNothing) {
    Unit plain(kBlock, kRate, 1.0f), driven(kBlock, kRate, 1.0f);
    IStandardAmpAlgorithmInterface& amp = driven.amp;
    amp.setGain(1.0f, true);
    amp.setBass(0.0f, true);
    amp.setTreb(1.0f, true);
    amp.setMasterVolume(0.0f, true);
    EXPECT_EQ(runNoise(plain, 20), runNoise(driven, 20));
}

TEST(CorlanSablin, VolumeKnobsSetTheGridConductionAndSagAsStated) {
    struct Case {
        const char* name;
        std::function<void(CorlanSablin&)> settings;
        float threshold, maximumFactor, sagThreshold;
    };
    const Case cases[] = {
        {"inst 0.9, mic 0.5",
         [](CorlanSablin& a) {
             a.setMicVolume(0.5f, true);
             a.setInstVolume(0.9f, true);
         },
         2.0911f, 1.3150f, 18.0f},
        {"both at 1",
         [](CorlanSablin& a) {
             a.setInstVolume(1.0f, true);
             a.setMicVolume(1.0f, true);
         },
         2.91f - 1.82f * (1.0f - 0.8182f) * 5.50055f, 1.0f + 0.7f * (1.0f - 0.8182f) * 5.50055f, 10.0066f},
        {"both at 0.9",
         [](CorlanSablin& a) {
             a.setInstVolume(0.9f, true);
             a.setMicVolume(0.9f, true);
         },
         2.0911f, 1.3150f, 15.39f},
        {"inst lowered below the mic keeps its settings",
         [](CorlanSablin& a) {
             a.setMicVolume(0.5f, true);
             a.setInstVolume(0.9f, true);
             a.setInstVolume(0.2f, false);
         },
         2.0911f, 1.3150f, 18.0f},
        {"the louder mic knob recomputes",
         [](CorlanSablin& a) {
             a.setInstVolume(0.5f, true);
             a.setMicVolume(0.9f, true);
         },
         2.0911f, 1.3150f, 18.0f},
        {"built", [](CorlanSablin&) {}, 2.91f, 1.0f, 18.0f},
        {"inst 1.5, past the knob's travel, moves the grid settings further",
         [](CorlanSablin& a) { a.setInstVolume(1.5f, true); },
         2.91f - 1.82f * (1.5f - 0.8182f) * 5.50055f, 1.0f + 0.70000005f * (1.5f - 0.8182f) * 5.50055f, 18.0f},
    };
    for (const Case& c : cases) {
        CorlanSablin amp(kBlock, kRate);
        c.settings(amp);
        EXPECT_NEAR(amp.preamp().threshold(), c.threshold, 1e-3f) << c.name;
        EXPECT_NEAR(amp.preamp().maximumFactor(), c.maximumFactor, 1e-3f) << c.name;
        EXPECT_NEAR(amp.powerAmp().sagThreshold(), c.sagThreshold, 2e-3f) << c.name;
    }
}

// The factor target (1 + 0.70000005 k) and both thresholds of a loud knob, to the float; the
// release then draws the shift toward the thresholds' difference (0).
TEST(CorlanSablin, LoudKnobGridSettingsHoldTheirFactorAndThresholds) {
    CorlanSablin amp(kBlock, kRate);
    const float knob = 0.8722f; // where 0.7 and 0.70000005 give factors a float apart
    amp.setInstVolume(knob, true);
    const float k = (knob - 0.8182f) * 5.50055f;
    EXPECT_EQ(amp.preamp().maximumFactor(), 1.0f + 0.70000005f * k);
    EXPECT_EQ(amp.preamp().threshold(), 2.91f - 1.82f * k);
    EXPECT_EQ(amp.preamp().releaseThreshold(), amp.preamp().threshold());
}

// With both volumes past 0.8182 the ceiling's target is 176 f - 121 f^2 - 45 of their mean f, the
// square taken first, to the float: at these knobs 121 f taken first lands a float step away.
TEST(CorlanSablin, LoudVolumesSetTheCeilingByItsLawToTheFloat) {
    for (const float knob : {0.8183f, 0.8184f, 0.8187f}) {
        CorlanSablin amp(kBlock, kRate);
        amp.setInstVolume(knob, true);
        amp.setMicVolume(knob, true);
        const float f = (knob + knob) * 0.5f;
        EXPECT_EQ(amp.powerAmp().sagThreshold(), 176.0f * f - 121.0f * (f * f) - 45.0f) << knob;
    }
}

// A volume far past its travel (its third stage's cubic past the float range) leaves the amp
// finite, and once the knob is back the amp plays as one that never left it.
TEST(CorlanSablin, AVolumeFarPastItsTravelLeavesTheAmpFiniteAndRecovering) {
    const std::vector<float> loud = noiseBlock(1);
    std::vector<float> l(kBlock), r(kBlock);
    const auto peakAfter = [&](Unit& u, int blocks) {
        float peak = 0.0f;
        for (int b = 0; b < blocks; ++b) {
            u.process(loud.data(), loud.data(), l.data(), r.data());
            for (float y : l) {
                EXPECT_TRUE(std::isfinite(y));
                peak = std::max(peak, std::fabs(y));
            }
        }
        return peak;
    };
    Unit reference(kBlock, kRate, 1.0f);
    reference.amp.setTone(0.5f, true);
    reference.amp.setMicVolume(0.5f, true);
    reference.amp.setInstVolume(0.5f, true);
    peakAfter(reference, 2010);
    const float settled = peakAfter(reference, 50);
    for (const float knob : {1e6f, 1e9f, std::numeric_limits<float>::infinity()}) {
        Unit u(kBlock, kRate, 1.0f);
        u.amp.setTone(0.5f, true);
        u.amp.setMicVolume(0.5f, true);
        u.amp.setInstVolume(knob, true);
        peakAfter(u, 60);
        u.amp.setInstVolume(0.5f, true);
        peakAfter(u, 1950);
        EXPECT_NEAR(peakAfter(u, 50), settled, 0.01f * settled) << knob;
    }
}

void initialise(Unit& u) {
    u.amp.setInstVolume(0.6f, true);
    u.amp.setMicVolume(0.4f, true);
    u.amp.setTone(0.5f, true);
}

TEST(CorlanSablin, ToneAndVolumesShapeTheSound) {
    const auto none = afterSettings<Unit>(initialise);
    EXPECT_NE(afterSettings<Unit>([](Unit& u) {
                  initialise(u);
                  u.amp.setTone(1.0f, true);
              }),
              none);
    EXPECT_NE(afterSettings<Unit>([](Unit& u) {
                  initialise(u);
                  u.amp.setInstVolume(1.0f, true);
              }),
              none);
}

// The structure the two tone networks must have, at a table of positions: d0 constant, p1 the path's
// own volume times its fixed slope, p0 = p5 = 0, a shared denominator; and the tone control acts.
// The push-pull pair: above its range output stage A holds -13.0325 and B 12.9934 (row 33 of each),
// opposite signs, A falling and B rising through 0, so that adding the two halves gives the pair's
// output; the two power-amp halves each conduct harder on their own side (A below 0, B above).
TEST(CorlanSablin, TheOutputStagesSaturateWithOppositeSignsAboveTheirRange) {
    const auto spline = [](const auto& c) {
        return CubicSpline<sizeof(c.rows) / sizeof(c.rows[0]) - 1, float>(c.rows, c.scale, c.lo, c.hi);
    };
    auto outA = spline(tables::kCorlanSablinOutputACurve);
    auto outB = spline(tables::kCorlanSablinOutputBCurve);
    const float endA[4] = {0.0f, 0.0f, 0.0f, -13.0325f};
    const float endB[4] = {0.0f, 0.0f, 0.0f, 12.9934f};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(tables::kCorlanSablinOutputACurve.rows[33][k], endA[k]) << k;
        EXPECT_EQ(tables::kCorlanSablinOutputBCurve.rows[33][k], endB[k]) << k;
    }
    EXPECT_EQ(outA.calc(100.0f), -13.0325f);
    EXPECT_EQ(outB.calc(100.0f), 12.9934f);
    EXPECT_GT(outA.calc(-5.0f), outA.calc(5.0f));
    EXPECT_LT(outB.calc(-5.0f), outB.calc(5.0f));
    EXPECT_NEAR(outA.calc(40.0f), -13.0325f, 0.01f);
    EXPECT_NEAR(outB.calc(40.0f), 12.9934f, 0.01f);
    auto driveA = spline(tables::kCorlanSablinPowerACurve);
    auto driveB = spline(tables::kCorlanSablinPowerBCurve);
    EXPECT_GT(driveA.calc(-50.0f), 30.0f);
    EXPECT_GT(driveB.calc(50.0f), 30.0f);
    EXPECT_NEAR(driveA.calc(50.0f), -12.0f, 0.1f);
    EXPECT_NEAR(driveB.calc(-50.0f), -12.0f, 0.1f);
}

TEST(CorlanSablinTonestack, HoldTheStatedConstantsAndStructure) {
    const double positions[][3] = {{0.02, 0.02, 0.066}, {0.5, 0.5, 0.5}, {0.9999, 0.0001, 0.3}, {0.1, 0.8, 0.9999}};
    for (const auto& p : positions) {
        SCOPED_TRACE(testing::Message() << p[0] << " " << p[1] << " " << p[2]);
        const std::array<double, 18> c = CorlanSablinTonestack::analogue(p[0], p[1], p[2]);
        EXPECT_NEAR(c[12], 1.918919357e15, 1e-10 * 1.918919357e15) << "d0";
        EXPECT_NEAR(c[1], 8.956375894e13 * p[0], 1e-10 * 8.956375894e13) << "instrument p1";
        EXPECT_NEAR(c[7], 8.980279176e13 * p[1], 1e-10 * 8.980279176e13) << "mic p1";
        for (const int k : {0, 5, 6, 11}) {
            EXPECT_EQ(c[static_cast<std::size_t>(k)], 0.0) << "p0 and p5 of both paths, index " << k;
        }
        for (const int k : {2, 3, 4, 8, 9, 10, 13, 14, 15, 16, 17}) {
            EXPECT_NE(c[static_cast<std::size_t>(k)], 0.0) << "index " << k;
        }
    }
    // Each position enters every coefficient at most squared: along each position, with the other two
    // held, the third difference of every coefficient over four even steps vanishes.
    for (int axis = 0; axis < 3; ++axis) {
        std::array<std::array<double, 18>, 4> along{};
        for (int step = 0; step < 4; ++step) {
            double p[3] = {0.3, 0.6, 0.45};
            p[axis] = 0.1 + 0.25 * step;
            along[static_cast<std::size_t>(step)] = CorlanSablinTonestack::analogue(p[0], p[1], p[2]);
        }
        for (std::size_t k = 0; k < 18; ++k) {
            const double third = along[3][k] - 3.0 * along[2][k] + 3.0 * along[1][k] - along[0][k];
            const double size = std::max({std::abs(along[0][k]), std::abs(along[1][k]), std::abs(along[2][k]),
                                          std::abs(along[3][k])});
            EXPECT_LE(std::abs(third), 1e-9 * size) << "position " << axis << ", coefficient " << k;
        }
    }
    // The tone pot darkens: at 5 kHz the instrument path passes less with tone at the far end.
    auto gain = [](double tone, double hz) {
        const std::array<double, 18> c = CorlanSablinTonestack::analogue(0.5, 0.5, tone);
        const std::complex<double> s(0.0, 2.0 * 3.14159265358979 * hz);
        std::complex<double> num = 0.0, den = 0.0, sk = 1.0;
        for (int k = 0; k < 6; ++k) {
            num += c[static_cast<std::size_t>(k)] * sk;
            den += c[static_cast<std::size_t>(12 + k)] * sk;
            sk *= s;
        }
        return std::abs(num / den);
    };
    EXPECT_LT(gain(0.9999, 5000.0), 0.5 * gain(0.0001, 5000.0));
    EXPECT_NEAR(gain(0.9999, 100.0), gain(0.0001, 100.0), 0.2 * gain(0.0001, 100.0));
}

// The output ceiling at its start value 18: every |x| up to 18 / 1.3 (about 13.85) leaves as it came
// within float rounding (the factor is 1.1 x 0.9090909); above it the gain is
// 18 / |1.3 x| x 0.9090909 + 0.0909091, the same for either sign.
TEST(CorlanSablinPowerAmp, TheLimiterPassesUpToItsKneeAndBendsAboveIt) {
    struct Case {
        float x;
        float y;
    };
    const Case cases[] = {{0.0f, 0.0f},         {1.0f, 1.0f},         {-5.0f, -5.0f},       {13.84f, 13.84f},
                          {-13.84f, -13.84f},   {20.0f, 14.405594f},  {-20.0f, -14.405594f}, {100.0f, 21.678321f},
                          {-100.0f, -21.678321f}, {1000.0f, 103.4965f}};
    CorlanSablinPowerAmp amp(kBlock, kRate);
    std::vector<float> in(kBlock, 0.0f), out(kBlock, -1.0f);
    constexpr int kCases = static_cast<int>(sizeof(cases) / sizeof(cases[0]));
    for (int i = 0; i < kCases; ++i) {
        in[static_cast<std::size_t>(i)] = cases[i].x;
    }
    amp.processLimiter(in.data(), out.data());
    for (int i = 0; i < kCases; ++i) {
        EXPECT_NEAR(out[static_cast<std::size_t>(i)], cases[i].y, 2e-6f * std::fabs(cases[i].y)) << cases[i].x;
    }
}

// The output ceiling glides to a new target as a smoother of 49.73592 Hz from its start at 18: the
// limiter on a loud block gives, sample for sample, the limiter law on that smoother's values.
TEST(CorlanSablinPowerAmp, TheCeilingGlidesAtFortyNinePointSevenHertz) {
    CorlanSablinPowerAmp amp(kBlock, kRate);
    amp.setInstKnob(0.9f, false);
    amp.setMicKnob(0.9f, false);
    const float target = amp.sagThreshold();
    ASSERT_GT(std::fabs(target - 18.0f), 1.0f);
    SmoothedValue ceiling(49.73592f, kRate);
    ceiling.setImmediate(18.0f);
    ceiling.setTarget(target);
    std::vector<float> in(kBlock), out(kBlock);
    for (int block = 0; block < 20; ++block) {
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = (i % 2 == 0 ? 1.0f : -1.0f) * (40.0f + 0.1f * static_cast<float>(i));
        }
        amp.processLimiter(in.data(), out.data());
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const float c = ceiling.process();
            const float level = std::fabs(1.3f * in[k]);
            ASSERT_EQ(out[k], in[k] * ((c / (level > c ? level : c) + 0.1f) * 0.9090909f)) << block << " " << i;
        }
    }
}

// The preamp's grid shift at its start settings (thresholds 2.91, factor target 1, attack 20.25 ms
// and release 34.5 ms at three times the rate) and the power amp's supply sag (start threshold 27,
// factor toward 2.2 while attacking, 3.94 ms, 50.3 ms and 50 ms at the base rate): two samples above
// the threshold, then two of silence, against the rules worked here in double precision.
TEST(CorlanSablinStages, TheGridShiftAndTheSupplySagFollowTheirRules) {
    const double over = 3.0 * kRate;
    {
        const double a = 1.0 - std::exp(-1.0 / (over * 0.02025));
        const double r = 1.0 - std::exp(-1.0 / (over * 0.0345));
        CorlanSablinPreamp preamp(kBlock, kRate);
        float block[4] = {5.0f, 5.0f, 0.0f, 0.0f};
        double e = 0.0;
        double expected[4];
        for (int i = 0; i < 4; ++i) {
            const double x = block[i];
            e = x - e > 2.91 ? e + (x - 2.91 - 2.0 * e) * a : e + (2.91 - 2.91 - e) * r;
            expected[i] = x - e;
        }
        preamp.processBiasShift(block, 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(block[i], expected[i], 1e-6 + 1e-5 * std::fabs(expected[i])) << "grid shift, sample " << i;
        }
        EXPECT_LT(block[1], block[0]);
        EXPECT_LT(block[2], 0.0f);
        EXPECT_GT(block[3], block[2]); // the shift decays
    }
    {
        // A loud knob's factor target: while attacking, the factor moves toward it and the shift is
        // taken times the new factor; back at a quiet knob the factor releases toward 1 as the shift
        // decays.
        const double a = 1.0 - std::exp(-1.0 / (over * 0.02025));
        const double r = 1.0 - std::exp(-1.0 / (over * 0.0345));
        CorlanSablinPreamp preamp(kBlock, kRate);
        preamp.setInstKnob(0.95f);
        const double target = preamp.maximumFactor(), t1 = preamp.threshold();
        ASSERT_GT(target, 1.5);
        float attackBlock[3] = {6.0f, 6.0f, 6.0f};
        float releaseBlock[3] = {0.0f, 0.0f, 0.0f};
        double e = 0.0, f = 1.0;
        double expected[6];
        for (int i = 0; i < 3; ++i) {
            f += (target - f) * a;
            e += (6.0 - t1 - 2.0 * e) * a;
            expected[i] = 6.0 - e * f;
        }
        for (int i = 3; i < 6; ++i) {
            f += (1.0 - f) * r;
            e += (0.0 - e) * r;
            expected[i] = -e * f;
        }
        preamp.processBiasShift(attackBlock, 3);
        preamp.setInstKnob(0.2f);
        ASSERT_EQ(preamp.maximumFactor(), 1.0f);
        preamp.processBiasShift(releaseBlock, 3);
        for (int i = 0; i < 6; ++i) {
            const float got = i < 3 ? attackBlock[i] : releaseBlock[i - 3];
            EXPECT_NEAR(got, expected[i], 1e-6 + 1e-5 * std::fabs(expected[i])) << "grid factor, sample " << i;
        }
    }
    {
        CorlanSablinPowerAmp amp(kBlock, kRate);
        float block[4] = {40.0f, 40.0f, 0.0f, 0.0f};
        const std::vector<double> expected = sagRule<double>({40.0, 40.0, 0.0, 0.0}, 0.00394, 0.0503, 0.05);
        amp.processSag(block, 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(block[i], expected[i], 1e-5 + 1e-5 * std::fabs(expected[i])) << "sag, sample " << i;
        }
    }
}

// A sample whose distance above the envelope equals the threshold exactly releases: the grid shift
// (attack only when x - E > T1) and the supply sag (attack only when x - E > S) both take the release
// step at equality. Each case's first sample attacks, so the envelope is not 0 and the two steps
// give different outputs; the second is the threshold plus that envelope, to the float step.
TEST(CorlanSablinStages, AtTheThresholdTheShiftsRelease) {
    // The float x with x - envelope == threshold, if one lies within a few steps of their sum.
    const auto atThreshold = [](float threshold, float envelope) -> std::optional<float> {
        float x = threshold + envelope;
        for (int step = 0; step < 8 && x - envelope != threshold; ++step) {
            x = std::nextafter(x, x - envelope < threshold ? 1e9f : -1e9f);
        }
        return x - envelope == threshold ? std::optional<float>(x) : std::nullopt;
    };
    {
        const double over = 3.0 * kRate;
        const float a = static_cast<float>(-std::expm1(-1.0 / (over * 0.02025)));
        const float r = static_cast<float>(-std::expm1(-1.0 / (over * 0.0345)));
        CorlanSablinPreamp preamp(kBlock, kRate);
        ASSERT_EQ(preamp.attackCoefficient(), a);
        ASSERT_EQ(preamp.releaseCoefficient(), r);
        const float t1 = preamp.threshold();
        const float e1 = (5.0f - t1 - 0.0f) * a;
        ASSERT_TRUE(atThreshold(t1, e1).has_value());
        float block[2] = {5.0f, *atThreshold(t1, e1)};
        const float x = block[1];
        const float released = x - (e1 + (t1 - preamp.releaseThreshold() - e1) * r);
        const float attacked = x - (e1 + (x - t1 - 2.0f * e1) * a);
        ASSERT_NE(released, attacked);
        preamp.processBiasShift(block, 2);
        EXPECT_EQ(block[0], 5.0f - e1) << "grid shift, the attack";
        EXPECT_EQ(block[1], released) << "grid shift at the threshold";
    }
    {
        const float b = std::exp(-1.0f / (kRate * 0.00394f));
        const float d = std::exp(-1.0f / (kRate * 0.05f));
        const float g1 = 1.0f + (2.2f - 1.0f) * (1.0f - b);
        // A first level above the threshold of 27 from which a second sample lands on the next
        // threshold exactly.
        std::vector<float> in;
        float e1 = 0.0f, s1 = 0.0f;
        for (float x0 = 40.0f; in.empty() && x0 < 60.0f; x0 += 0.25f) {
            e1 = (x0 - 27.0f - 0.0f) * (1.0f - b);
            s1 = d * 0.0f + (1.0f - d) * (27.0f - g1 * e1);
            if (const std::optional<float> x1 = atThreshold(s1, e1)) {
                in = {x0, *x1};
            }
        }
        ASSERT_EQ(in.size(), 2u) << "no float lands on the threshold";
        std::vector<float> block = in;
        CorlanSablinPowerAmp amp(kBlock, kRate);
        amp.processSag(block.data(), 2);
        const std::vector<float> released = sagRule<float>(in, 0.00394f, 0.0503f, 0.05f);
        EXPECT_EQ(block, released) << "supply sag at the threshold";
        const float attacked = in[1] - (g1 + (2.2f - g1) * (1.0f - b)) * (e1 + (in[1] - s1 - 2.0f * e1) * (1.0f - b));
        EXPECT_NE(released[1], attacked);
    }
}

// The grid shift's times at its start settings, read back from its coefficients at three times the
// rate (attack 20.25 ms, release 34.5 ms), and the supply sag's 50 ms supply time over 20 ms of a held
// level above the threshold: the supply smoother sets the threshold the shift attacks against, so a
// supply of 45 or 55 ms leaves a run far from the one of 50 ms.
TEST(CorlanSablinStages, TheGridShiftAndSupplyTimesHoldTheirDigits) {
    const double over = 3.0 * kRate;
    const auto timeOf = [&](float coefficient) { return -1.0 / (over * std::log1p(-double(coefficient))); };
    const CorlanSablinPreamp preamp(kBlock, kRate);
    EXPECT_NEAR(timeOf(preamp.attackCoefficient()), 0.02025, 5e-6);
    EXPECT_NEAR(timeOf(preamp.releaseCoefficient()), 0.0345, 5e-5);

    constexpr int kCount = 882;
    const auto rule = [&](double supplyTime) {
        return sagRule<double>(std::vector<double>(kCount, 40.0), 0.00394, 0.0503, supplyTime);
    };
    CorlanSablinPowerAmp amp(kBlock, kRate);
    std::vector<float> block(kCount, 40.0f);
    amp.processSag(block.data(), kCount);
    const auto worst = [&](const std::vector<double>& expected) {
        double w = 0.0;
        for (int i = 0; i < kCount; ++i) {
            w = std::max(w, std::fabs(block[i] - expected[i]) / (1.0 + std::fabs(expected[i])));
        }
        return w;
    };
    EXPECT_LT(worst(rule(0.05)), 1e-4);
    EXPECT_GT(worst(rule(0.045)), 1e-2);
    EXPECT_GT(worst(rule(0.055)), 1e-2);

    // The sag's attack (3.94 ms) and release (50.3 ms) over a level that rises above the threshold,
    // falls silent and rises again: the block is the rule in single precision bit for bit, and
    // neither time half a unit of its last digit away gives it.
    const auto floatRule = [&](float attack, float release, const std::vector<float>& in) {
        return sagRule<float>(in, attack, release, 0.05f);
    };
    std::vector<float> bursts(900);
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        bursts[i] = (i / 300) % 2 == 0 ? 40.0f : 0.0f;
    }
    CorlanSablinPowerAmp sagging(kBlock, kRate);
    std::vector<float> sagged = bursts;
    sagging.processSag(sagged.data(), static_cast<int>(sagged.size()));
    EXPECT_EQ(sagged, floatRule(0.00394f, 0.0503f, bursts));
    EXPECT_NE(sagged, floatRule(0.003935f, 0.0503f, bursts));
    EXPECT_NE(sagged, floatRule(0.003945f, 0.0503f, bursts));
    EXPECT_NE(sagged, floatRule(0.00394f, 0.05025f, bursts));
    EXPECT_NE(sagged, floatRule(0.00394f, 0.05035f, bursts));
}

// The chain's fixed figures: the mic path's +1.1 dB and the drive stages' +1.9 dB as the floats
// nearest their powers of ten, the pair's offset, the output trim and the output shelf as their
// figures.
TEST(CorlanSablin, TheChainsFixedFiguresAreTheirValues) {
    struct Case {
        const char* name;
        float value;
        float expected;
    };
    const Case cases[] = {
        {"mic boost", CorlanSablinPreamp::kMicBoost, static_cast<float>(std::pow(10.0, 0.055))},
        {"drive gain", CorlanSablinPowerAmp::kDriveGain, static_cast<float>(std::pow(10.0, 0.095))},
        {"pair offset", CorlanSablinPowerAmp::kPairOffset, 8.47304e-5f},
        {"output trim", CorlanSablin::kOutputTrim, 0.024443347f},
        {"output shelf gain", CorlanSablin::kOutputShelfDb, -5.5f},
        {"output shelf frequency", CorlanSablin::kOutputShelfHz, 60.0f},
        {"output shelf Q", CorlanSablin::kOutputShelfQ, 0.707f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value, c.expected) << c.name;
    }
}

// Each curve stage's table: its segments over its input range, with a row below and a row above it,
// and an output scale of 1.
TEST(CorlanSablin, TheCurveStagesSpanTheirRangesInTheirSegments) {
    const auto check = [](const char* name, const auto& curve, int segments, float lo, float hi) {
        SCOPED_TRACE(name);
        EXPECT_EQ(static_cast<int>(sizeof(curve.rows) / sizeof(curve.rows[0])), segments + 2);
        EXPECT_EQ(curve.lo, lo);
        EXPECT_EQ(curve.hi, hi);
        EXPECT_EQ(curve.scale, 1.0f);
    };
    check("instrument first stage", tables::kCorlanSablinInstrumentCurve, 22, -6.0f, 6.0f);
    check("mic first stage", tables::kCorlanSablinMicCurve, 26, -6.0f, 6.0f);
    check("second stage", tables::kCorlanSablinThirdStageCurve, 28, -1.9f, 1.69f);
    check("drive stage A", tables::kCorlanSablinPowerACurve, 48, -100.0f, 100.0f);
    check("drive stage B", tables::kCorlanSablinPowerBCurve, 52, -100.0f, 100.0f);
    check("output stage A", tables::kCorlanSablinOutputACurve, 32, -40.0f, 40.0f);
    check("output stage B", tables::kCorlanSablinOutputBCurve, 32, -40.0f, 40.0f);
}

// The tone stack writes the sum of its two filtered paths times 1.23, over the oversampled block.
TEST(CorlanSablinTonestack, TheOutputIsTheFilteredPathsSummedTimesOnePointTwoThree) {
    constexpr int kOversampling = 3;
    constexpr int n = kOversampling * kBlock;
    CorlanSablinTonestack summed(n, kOversampling * kRate), apart(n, kOversampling * kRate);
    for (CorlanSablinTonestack* t : {&summed, &apart}) {
        t->setInstVolume(0.6f, true);
        t->setMicVolume(0.4f, true);
        t->setTone(0.3f, true);
    }
    std::vector<float> inst(n), mic(n), inst2(n), mic2(n), out(n);
    for (int block = 0; block < 4; ++block) {
        for (int i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            inst[k] = inst2[k] = std::sin(0.05f * static_cast<float>(block * n + i));
            mic[k] = mic2[k] = 0.5f * std::cos(0.013f * static_cast<float>(block * n + i));
        }
        summed.process(inst.data(), mic.data(), out.data());
        apart.filterPaths(inst2.data(), mic2.data());
        for (int i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            ASSERT_EQ(out[k], (inst2[k] + mic2[k]) * 1.23f) << "block " << block << ", sample " << i;
        }
    }
}

// The tone stack's three knobs and the output ceiling's two volumes are held within 0.0001..0.9999:
// a knob past either end plays as that end, one inside it does not.
TEST(CorlanSablinTonestack, KnobsPastTheirTravelPlayAsItsEnds) {
    constexpr int n = 3 * kBlock;
    using Setter = void (CorlanSablinTonestack::*)(float, bool);
    const auto run = [](Setter setter, float knob) {
        CorlanSablinTonestack t(n, 3.0f * kRate);
        t.setInstVolume(0.6f, true);
        t.setMicVolume(0.4f, true);
        t.setTone(0.3f, true);
        (t.*setter)(knob, true);
        std::vector<float> all;
        std::vector<float> inst(n), mic(n), out(n);
        for (int block = 0; block < 3; ++block) {
            for (int i = 0; i < n; ++i) {
                const auto k = static_cast<std::size_t>(i);
                inst[k] = std::sin(0.05f * static_cast<float>(block * n + i));
                mic[k] = 0.5f * std::cos(0.013f * static_cast<float>(block * n + i));
            }
            t.process(inst.data(), mic.data(), out.data());
            all.insert(all.end(), out.begin(), out.end());
        }
        return all;
    };
    for (const Setter setter :
         {&CorlanSablinTonestack::setInstVolume, &CorlanSablinTonestack::setMicVolume, &CorlanSablinTonestack::setTone}) {
        EXPECT_EQ(run(setter, 1.5f), run(setter, 0.9999f));
        EXPECT_EQ(run(setter, -0.5f), run(setter, 0.0001f));
        EXPECT_NE(run(setter, 0.999f), run(setter, 0.9999f));
        EXPECT_NE(run(setter, 0.1f), run(setter, 0.0001f)); // the tone taper is flat near its foot
    }
    const auto ceiling = [](float inst, float mic) {
        CorlanSablinPowerAmp amp(kBlock, kRate);
        amp.setInstKnob(inst, true);
        amp.setMicKnob(mic, true);
        return amp.sagThreshold();
    };
    EXPECT_EQ(ceiling(1.5f, 7.0f), ceiling(0.9999f, 0.9999f));
    EXPECT_NE(ceiling(0.99f, 0.99f), ceiling(0.9999f, 0.9999f));
}

// A path's own volume pot at its lowest nearly closes that path: the same sine through both filters,
// the path whose volume sits at the bottom of its travel passes well under a hundredth of what it
// passes at the middle, while the other path, its volume unchanged, still sounds.
TEST(CorlanSablinTonestack, AVolumeAtItsLowestNearlySilencesItsOwnPath) {
    constexpr int n = 3 * kBlock;
    struct Peaks {
        float inst, mic;
    };
    const auto run = [](float instKnob, float micKnob) {
        CorlanSablinTonestack t(n, 3.0f * kRate);
        t.setInstVolume(instKnob, true);
        t.setMicVolume(micKnob, true);
        t.setTone(0.5f, true);
        std::vector<float> inst(n), mic(n);
        Peaks peaks{0.0f, 0.0f};
        for (int block = 0; block < 40; ++block) {
            for (int i = 0; i < n; ++i) {
                const auto k = static_cast<std::size_t>(i);
                inst[k] = mic[k] = std::sin(0.05f * static_cast<float>(block * n + i));
            }
            t.filterPaths(inst.data(), mic.data());
            if (block >= 20) {
                peaks.inst = std::max(peaks.inst, peakOf(inst));
                peaks.mic = std::max(peaks.mic, peakOf(mic));
            }
        }
        return peaks;
    };
    const Peaks middle = run(0.5f, 0.5f), instLow = run(0.0f, 0.5f), micLow = run(0.5f, 0.0f);
    ASSERT_GT(middle.inst, 1e-3f);
    ASSERT_GT(middle.mic, 1e-3f);
    EXPECT_LT(instLow.inst, 0.01f * middle.inst) << "instrument volume at its lowest";
    EXPECT_LT(micLow.mic, 0.01f * middle.mic) << "mic volume at its lowest";
    EXPECT_GT(instLow.mic, 0.1f * middle.mic) << "the mic path still sounds";
    EXPECT_GT(micLow.inst, 0.1f * middle.inst) << "the instrument path still sounds";
}

// The three pots' tapers, breakpoint i at knob i/11, to the six significant figures the figures
// have: each breakpoint printed so reads as its figure.
TEST(CorlanSablinTonestack, TheTapersHoldTheirBreakpoints) {
    const struct {
        const char* name;
        const std::array<float, 12>& taper;
        std::array<const char*, 12> figures;
    } cases[] = {
        {"instrument volume", tables::kCorlanSablinInstVolumeTaper,
         {"4.09417e-07", "0.0227943", "0.0761515", "0.21392", "0.324053", "0.44002", "0.564995", "0.653019",
          "0.73695", "0.845445", "0.966223", "1"}},
        {"mic volume", tables::kCorlanSablinMicVolumeTaper,
         {"4.2508e-07", "0.0203932", "0.0713071", "0.202763", "0.286823", "0.413284", "0.519235", "0.607864",
          "0.691817", "0.825717", "0.952179", "1"}},
        {"tone", tables::kCorlanSablinToneTaper,
         {"0.0034046", "0.0034046", "0.0113397", "0.040945", "0.0657895", "0.0876794", "0.117584", "0.167344",
          "0.281579", "0.547847", "0.814593", "1"}},
    };
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < c.taper.size(); ++i) {
            char printed[32];
            std::snprintf(printed, sizeof printed, "%g", static_cast<double>(c.taper[i]));
            EXPECT_STREQ(printed, c.figures[i]) << c.name << " breakpoint " << i;
        }
    }
}

// A new tone stack starts both filters at the tapers' values of instrument volume 0.02, mic volume
// 0.02 and tone 0.066, as if each had been set there at once; a volume starting half a unit of the
// last digit away sounds different.
TEST(CorlanSablinTonestack, StartsAtTheTaperValuesOfItsBuiltPositions) {
    constexpr int kOversampling = 3;
    constexpr int n = kOversampling * kBlock;
    const auto run = [&](const float* positions) {
        CorlanSablinTonestack stack(n, kOversampling * kRate);
        if (positions != nullptr) {
            stack.setInstVolume(positions[0], true);
            stack.setMicVolume(positions[1], true);
            stack.setTone(positions[2], true);
        }
        std::vector<float> inst(n), mic(n), out, all;
        for (int block = 0; block < 4; ++block) {
            for (int i = 0; i < n; ++i) {
                const auto k = static_cast<std::size_t>(i);
                inst[k] = std::sin(0.05f * static_cast<float>(block * n + i));
                mic[k] = 0.5f * std::cos(0.013f * static_cast<float>(block * n + i));
            }
            out.assign(n, 0.0f);
            stack.process(inst.data(), mic.data(), out.data());
            all.insert(all.end(), out.begin(), out.end());
        }
        return all;
    };
    const float built[3] = {0.02f, 0.02f, 0.066f};
    const std::vector<float> fresh = run(nullptr);
    EXPECT_EQ(fresh, run(built));
    EXPECT_GT(peakOf(fresh), 1e-4f);
    // The tone taper is flat about 0.066, so only the volumes' starts can be told from their neighbours.
    const float moved[][3] = {{0.025f, 0.02f, 0.066f}, {0.015f, 0.02f, 0.066f}, {0.02f, 0.025f, 0.066f},
                              {0.02f, 0.015f, 0.066f}};
    for (const auto& m : moved) {
        EXPECT_NE(fresh, run(m)) << m[0] << " " << m[1] << " " << m[2];
    }
}

// The digital coefficients are the analogue ones by the bilinear transform with K = 2 x (3 fs): a term
// c_j s^j gives c_j K^j (1 - z^-1)^j (1 + z^-1)^(5 - j), so a0 = d0 + d1 K + ... + d5 K^5 and the
// denominator's z^-1 coefficient is 5 d0 + 3 d1 K + d2 K^2 - d3 K^3 - 3 d4 K^4 - 5 d5 K^5; every
// coefficient is then divided by a0. The tone stack's own constant is 2 x (3 fs).
TEST(CorlanSablinTonestack, TheDigitalCoefficientsAreTheAnalogueOnesByTheBilinearTransform) {
    constexpr int kOversampling = 3;
    const CorlanSablinTonestack networks(kOversampling * kBlock, kOversampling * kRate);
    const double k = 2.0 * kOversampling * double(kRate);
    const auto toZ = [k](const std::array<double, 18>& analogue, int first) {
        std::array<double, 6> z{};
        for (int j = 0; j < 6; ++j) {
            std::array<double, 6> poly{1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
            for (int f = 0; f < 5; ++f) {
                const double sign = f < j ? -1.0 : 1.0;
                for (int m = 5; m > 0; --m) {
                    poly[static_cast<std::size_t>(m)] += sign * poly[static_cast<std::size_t>(m - 1)];
                }
            }
            for (std::size_t m = 0; m < 6; ++m) {
                z[m] += analogue[static_cast<std::size_t>(first + j)] * std::pow(k, j) * poly[m];
            }
        }
        return z;
    };
    const double positions[][3] = {{0.02, 0.02, 0.066}, {0.5, 0.5, 0.5}, {0.9999, 0.0001, 0.3}, {0.1, 0.8, 0.9999}};
    for (const auto& p : positions) {
        SCOPED_TRACE(testing::Message() << p[0] << " " << p[1] << " " << p[2]);
        const std::array<double, 18> analogue = CorlanSablinTonestack::analogue(p[0], p[1], p[2]);
        const std::array<double, 18> digital = networks.coefficients(p[0], p[1], p[2]);
        EXPECT_EQ(digital, CorlanSablinTonestack::coefficientsAt(k, p[0], p[1], p[2]));
        const std::array<double, 6> a = toZ(analogue, 12);
        const double* d = analogue.data() + 12;
        EXPECT_NEAR(a[1], 5 * d[0] + 3 * d[1] * k + d[2] * k * k - d[3] * std::pow(k, 3) - 3 * d[4] * std::pow(k, 4) -
                              5 * d[5] * std::pow(k, 5),
                    1e-12 * std::fabs(a[0]));
        const std::array<double, 6> bInst = toZ(analogue, 0), bMic = toZ(analogue, 6);
        for (std::size_t m = 0; m < 6; ++m) {
            EXPECT_NEAR(digital[m], bInst[m] / a[0], 1e-12 * std::fabs(bInst[m] / a[0]) + 1e-18) << "instrument b" << m;
            EXPECT_NEAR(digital[6 + m], bMic[m] / a[0], 1e-12 * std::fabs(bMic[m] / a[0]) + 1e-18) << "mic b" << m;
            EXPECT_NEAR(digital[12 + m], a[m] / a[0], 1e-12 * std::fabs(a[m] / a[0])) << "a" << m;
        }
        // A constant half a unit of a thousandth away gives other poles.
        const std::array<double, 18> off = CorlanSablinTonestack::coefficientsAt(k * 1.0005, p[0], p[1], p[2]);
        EXPECT_GT(std::fabs(off[13] - digital[13]), 1e-6 * std::fabs(digital[13]));
    }
}

// Neither tone-stack filter passes DC or half the oversampled rate, whatever the positions: the
// numerator has no constant and no fifth-order term, so after the bilinear transform its
// coefficients sum to 0 and so do they with alternating signs.
TEST(CorlanSablinTonestack, BothFiltersAreZeroAtDcAndAtHalfTheRate) {
    constexpr int kOversampling = 3;
    const CorlanSablinTonestack networks(kOversampling * kBlock, kOversampling * kRate);
    const double positions[][3] = {{0.02, 0.02, 0.066}, {0.5, 0.5, 0.5}, {0.9999, 0.0001, 0.3}, {0.1, 0.8, 0.9999}};
    for (const auto& p : positions) {
        const std::array<double, 18> c = networks.coefficients(p[0], p[1], p[2]);
        for (const int first : {0, 6}) {
            double sum = 0.0, alternating = 0.0, size = 0.0;
            for (int k = 0; k < 6; ++k) {
                const double b = c[static_cast<std::size_t>(first + k)];
                sum += b;
                alternating += (k % 2 == 0 ? b : -b);
                size += std::fabs(b);
            }
            EXPECT_GT(size, 0.0);
            EXPECT_LE(std::fabs(sum), 1e-9 * size) << "DC, path " << first << " at " << p[0] << " " << p[1] << " " << p[2];
            EXPECT_LE(std::fabs(alternating), 1e-9 * size)
                << "half the rate, path " << first << " at " << p[0] << " " << p[1] << " " << p[2];
        }
    }
}

TEST(CorlanSablin, SilenceSettlesToSilence) {
    // The droop and sag settle slowly; a residue far below a millivolt remains after three seconds.
    expectSilenceSettles<Unit>(initialise, 1e-3f);
}

TEST(CorlanSablin, ImmediateJumpsAndOtherwiseGlides) {
    // The networks' coupling poles lie near 1 Hz: a jump in mid-signal leaves a transient that takes
    // a few seconds to die away, so the paths are compared after about six seconds. (A smoother
    // with a 0.1 s time constant stops a few thousandths short of its target; the tone target stays
    // off the end of the pot, where that would still be heard.)
    constexpr int kSettle = 4200;
    expectImmediateJumpsAndGlideArrives<Unit>(
        "tone", initialise, [](Unit& u, bool now) { u.amp.setTone(0.8f, now); }, kSettle);
    expectImmediateJumpsAndGlideArrives<Unit>(
        "instrument", initialise, [](Unit& u, bool now) { u.amp.setInstVolume(0.1f, now); }, kSettle);
}

TEST(CorlanSablin, OddBlockEqualsSampleBySample) {
    expectOddBlockEqualsSampleBySample<Unit>(initialise);
}

TEST(CorlanSablin, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    expectHostileSettersBounded<Unit>([](Unit& u, float bad) {
        u.amp.setInstVolume(bad, bad > 0.5f);
        u.amp.setMicVolume(bad, true);
        u.amp.setTone(bad, false);
    });
}

// The tone knob bleeds treble from the instrument path's volume-and-tone network, which runs at three
// times the rate (instrument volume 0.5, the mic volume down, so that the mic path adds nothing): the
// table is that network's response at its own rate, met through the whole amp at a level where it is
// linear enough.
TEST(CorlanSablin, ToneKnobShapesTheResponseAsItsNetworkDoes) {
    const std::vector<amptest::ToneKnob<Corlan>> knobs = {{"tone",
                                                           &Corlan::setTone,
                                                           {{100.0, -18.70, -18.72, -20.02},
                                                            {500.0, -18.64, -18.75, -28.27},
                                                            {2000.0, -17.81, -17.96, -37.48},
                                                            {5000.0, -16.24, -16.36, -38.81}}}};
    constexpr int kOversampling = 3;
    const auto networkDb = [&](float knob, double hz) {
        CorlanSablinTonestack networks(kOversampling * kBlock, kOversampling * kRate);
        networks.setInstVolume(0.5f, true);
        networks.setMicVolume(0.0f, true);
        networks.setTone(knob, true);
        std::vector<float> mic(static_cast<std::size_t>(kOversampling * kBlock));
        const auto run = [&](float* block) {
            std::fill(mic.begin(), mic.end(), 0.0f);
            networks.filterPaths(block, mic.data());
        };
        return amptest::stageGainDb(run, kOversampling * kBlock, kOversampling * kRate, hz);
    };
    amptest::expectStageResponseTable("tone", knobs[0].rows, networkDb, 0.01);
    amptest::expectToneKnobTables<Corlan>(
        knobs,
        [](Corlan& amp) {
            amp.setInstVolume(0.5f, true);
            amp.setMicVolume(0.0f, true);
            amp.setTone(0.5f, true);
        },
        amptest::Mono{}, kBlock, kRate, 1e-3);
}

// Each path's filter steps its own positions: after a set without jump it glides, block by block,
// to the filter set at once (the same output, within the positions' rest, once the glide has settled), and
// while gliding it differs from it. Its first block before any set, at rest, runs as a filter that
// never moved.
template <typename Filter> void expectGlideReachesTheJump() {
    constexpr int kLength = 192;
    constexpr float kOversampledRate = 3.0f * 44100.0f;
    Filter glide(kOversampledRate);
    Filter jump(kOversampledRate);
    Filter still(kOversampledRate);
    std::vector<float> in(kLength), a(kLength), b(kLength), c(kLength);
    std::uint32_t state = 7u;
    const auto fill = [&] {
        for (float& v : in) {
            state = state * 1664525u + 1013904223u;
            v = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
        }
    };
    fill();
    glide.process(in.data(), in.data() + kLength, a.data());
    still.process(in.data(), in.data() + kLength, c.data());
    EXPECT_EQ(a, c) << "at rest";
    glide.setInstVolume(0.7f, false);
    glide.setMicVolume(0.6f, false);
    glide.setTone(0.9f, false);
    jump.setInstVolume(0.7f, true);
    jump.setMicVolume(0.6f, true);
    jump.setTone(0.9f, true);
    double firstDifference = 0.0;
    for (int block = 0; block < 2000; ++block) { // about 2.9 s
        fill();
        glide.process(in.data(), in.data() + kLength, a.data());
        jump.process(in.data(), in.data() + kLength, b.data());
        if (block == 1) {
            for (int n = 0; n < kLength; ++n) {
                firstDifference = std::max(firstDifference, std::fabs(double(a[n]) - b[n]));
            }
        }
    }
    EXPECT_GT(firstDifference, 1e-3);
    for (int n = 0; n < kLength; ++n) {
        // The positions' float steps come to rest a hair short of their targets at this rate.
        ASSERT_NEAR(a[static_cast<std::size_t>(n)], b[static_cast<std::size_t>(n)], 5e-4f) << n;
    }
}

TEST(CorlanSablinToneFilters, EachGlidesOnItsOwnPositionsToTheJumpedFilter) {
    expectGlideReachesTheJump<CorlanSablinInstToneFilter>();
    expectGlideReachesTheJump<CorlanSablinMicToneFilter>();
}

// The output of a path's filter whose three positions glide from their built values (the tapers at
// 0.02, 0.02 and 0.066) to those of knobs 0.7, 0.6 and 0.9 through smoothers of the given time
// constant, the coefficients recomputed from the stepped positions at every sample.
std::vector<float> referenceGlide(int numerator, float seconds, const std::vector<float>& in, float rate) {
    const TaperPiecewiseLinear inst = ampstage::taperOf(tables::kCorlanSablinInstVolumeTaper);
    const TaperPiecewiseLinear mic = ampstage::taperOf(tables::kCorlanSablinMicVolumeTaper);
    const TaperPiecewiseLinear tone = ampstage::taperOf(tables::kCorlanSablinToneTaper);
    SmoothedValue positions[3] = {SmoothedValue(TimeConstantSec{seconds}, rate),
                                  SmoothedValue(TimeConstantSec{seconds}, rate),
                                  SmoothedValue(TimeConstantSec{seconds}, rate)};
    positions[0].setImmediate(inst.calc(0.02f));
    positions[1].setImmediate(mic.calc(0.02f));
    positions[2].setImmediate(tone.calc(0.066f));
    positions[0].setTarget(inst.calc(0.7f));
    positions[1].setTarget(mic.calc(0.6f));
    positions[2].setTarget(tone.calc(0.9f));
    double x[5] = {}, y[5] = {};
    std::vector<float> out(in.size());
    for (std::size_t n = 0; n < in.size(); ++n) {
        const float i = positions[0].process(), m = positions[1].process(), t = positions[2].process();
        const std::array<double, 18> c =
            CorlanSablinTonestack::coefficientsAt(2.0 * static_cast<double>(rate), i, m, t);
        const double xn = in[n];
        double forward = c[static_cast<std::size_t>(numerator)] * xn;
        for (int k = 1; k <= 5; ++k) {
            forward += c[static_cast<std::size_t>(numerator + k)] * x[k - 1];
        }
        double feedback = c[13] * y[0];
        for (int k = 2; k <= 5; ++k) {
            feedback += c[static_cast<std::size_t>(12 + k)] * y[k - 1];
        }
        const double yn = forward - feedback;
        for (int k = 4; k > 0; --k) {
            x[k] = x[k - 1];
            y[k] = y[k - 1];
        }
        x[0] = xn;
        y[0] = yn;
        out[n] = static_cast<float>(yn);
    }
    return out;
}

// Each filter's positions glide with a 0.1 s time constant at the oversampled rate: a set without
// jump gives, sample for sample, the filter stepped through 0.1 s smoothers, and neither the one
// through 0.095 s nor through 0.105 s smoothers.
TEST(CorlanSablinToneFilters, PositionsGlideWithATenthOfASecond) {
    constexpr float kOversampledRate = 3.0f * kRate;
    constexpr int kLength = 3 * kBlock;
    std::vector<float> in(static_cast<std::size_t>(40 * kLength));
    for (std::size_t n = 0; n < in.size(); ++n) {
        in[n] = std::sin(0.05f * static_cast<float>(n)) + 0.3f * std::sin(0.61f * static_cast<float>(n));
    }
    const auto run = [&](auto filter) {
        filter.setInstVolume(0.7f, false);
        filter.setMicVolume(0.6f, false);
        filter.setTone(0.9f, false);
        std::vector<float> out(in.size());
        for (std::size_t first = 0; first < in.size(); first += kLength) {
            filter.process(in.data() + first, in.data() + first + kLength, out.data() + first);
        }
        return out;
    };
    const struct {
        const char* name;
        int numerator;
        std::vector<float> out;
    } paths[] = {{"instrument", 0, run(CorlanSablinInstToneFilter(kOversampledRate))},
                 {"mic", 6, run(CorlanSablinMicToneFilter(kOversampledRate))}};
    for (const auto& p : paths) {
        EXPECT_EQ(p.out, referenceGlide(p.numerator, 0.1f, in, kOversampledRate)) << p.name;
        EXPECT_NE(p.out, referenceGlide(p.numerator, 0.095f, in, kOversampledRate)) << p.name;
        EXPECT_NE(p.out, referenceGlide(p.numerator, 0.105f, in, kOversampledRate)) << p.name;
    }
}

// The output stages' threshold 21.4 and their attack and release times, read back from the
// coefficients 1 - exp(-1 / (3 fs t)). Each coefficient is its formula's value rounded once to float,
// so it carries its time to a float step of the time, held here to 1e-6 of it.
TEST(CorlanSablinPowerAmp, TheOutputStagesHoldTheirThresholdAndTimes) {
    const CorlanSablinPowerAmp amp(kBlock, kRate);
    const double rate = 3.0 * kRate;
    const auto timeOf = [&](float coefficient) { return -1.0 / (rate * std::log1p(-double(coefficient))); };
    const struct {
        int stage;
        double attack, release;
    } stages[] = {{0, 0.0128, 0.0648}, {1, 0.000342, 0.053735}};
    for (const auto& s : stages) {
        SCOPED_TRACE(s.stage);
        const CurveStageSettings& settings = amp.outputSettings(s.stage);
        // The threshold and the release target are both 21.4, so the shift decays toward 0.
        EXPECT_EQ(settings.threshold, 21.4f);
        EXPECT_EQ(settings.recoveryLevel, 21.4f);
        EXPECT_NEAR(timeOf(settings.attackCoef), s.attack, 1e-6 * s.attack);
        EXPECT_NEAR(timeOf(settings.releaseCoef), s.release, 1e-6 * s.release);
        EXPECT_EQ(settings.bias, 0.0f);
    }
}

// Each output stage's coefficients are 1 - exp(-1 / (3 fs t)) of its times as they stand, formed in
// double and rounded once: at 44.1 kHz stage A's release, at 48 kHz also stage B's attack, and at
// 96 kHz both attacks land a float step away when a time is rounded to a float first.
TEST(CorlanSablinPowerAmp, TheOutputStageCoefficientsAreTheirTimesFormedInDouble) {
    const struct {
        int stage;
        double attack, release;
    } stages[] = {{0, 0.0128, 0.0648}, {1, 0.000342, 0.053735}};
    for (const float rate : {44100.0f, 48000.0f, 96000.0f}) {
        const CorlanSablinPowerAmp amp(kBlock, rate);
        const double over = static_cast<double>(3.0f * rate);
        const auto coefficient = [&](double seconds) { return static_cast<float>(-std::expm1(-1.0 / (over * seconds))); };
        for (const auto& s : stages) {
            SCOPED_TRACE(testing::Message() << rate << " Hz, stage " << s.stage);
            EXPECT_EQ(amp.outputSettings(s.stage).attackCoef, coefficient(s.attack));
            EXPECT_EQ(amp.outputSettings(s.stage).releaseCoef, coefficient(s.release));
        }
    }
}

// The preamp's treble cut (-2 dB, 18000 Hz, Q 0.45) and low-pass (15000 Hz) at the tripled rate,
// and the power amp's input shelf (+3 dB, 18000 Hz, Q 0.42) at the base rate: each is the section
// built from its figures, and none is the one built half a unit of a last digit away.
TEST(CorlanSablin, TheShelvesAndTheLowPassHaveTheirFigures) {
    const auto same = [](const SVHighShelf& a, const SVHighShelf& b) {
        const auto x = a.getLaneForm();
        const auto y = b.getLaneForm();
        return x.a1 == y.a1 && x.a2 == y.a2 && x.a3 == y.a3 && x.m0 == y.m0 && x.m1 == y.m1 && x.m2 == y.m2;
    };
    const CorlanSablinPreamp preamp(kBlock, kRate);
    const CorlanSablinPowerAmp amp(kBlock, kRate);
    const struct {
        const char* name;
        const SVHighShelf& shelf;
        float db, hz, q, rate;
    } shelves[] = {{"treble cut", preamp.trebleCut(), -2.0f, 18000.0f, 0.45f, 3.0f * kRate},
                   {"input shelf", amp.presence(), 3.0f, 18000.0f, 0.42f, kRate}};
    for (const auto& c : shelves) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(same(c.shelf, SVHighShelf(c.db, c.hz, c.q, c.rate)));
        for (const float d : {-1.0f, 1.0f}) {
            EXPECT_FALSE(same(c.shelf, SVHighShelf(c.db + 0.5f * d, c.hz, c.q, c.rate))) << d;
            EXPECT_FALSE(same(c.shelf, SVHighShelf(c.db, c.hz + 0.5f * d, c.q, c.rate))) << d;
            EXPECT_FALSE(same(c.shelf, SVHighShelf(c.db, c.hz, c.q + 0.005f * d, c.rate))) << d;
        }
    }
    const auto weightAt = [](float hz) { return OnePoleLpf(hz, 3.0f * kRate).getInputWeight(); };
    EXPECT_EQ(preamp.lowPass().getInputWeight(), weightAt(15000.0f));
    EXPECT_GT(preamp.lowPass().getInputWeight(), weightAt(14999.5f));
    EXPECT_LT(preamp.lowPass().getInputWeight(), weightAt(15000.5f));
}

// The DC blockers: the instrument path's 8 Hz and the mic path's 9 Hz at the tripled rate, the
// preamp output's 10 Hz and the power amp input's 35 Hz at the base rate; none is the one built
// half a unit of its last digit away.
TEST(CorlanSablin, TheDcBlockersHaveTheirCorners) {
    const CorlanSablinPreamp preamp(kBlock, kRate);
    const CorlanSablinPowerAmp amp(kBlock, kRate);
    const struct {
        const char* name;
        const OnePoleLag& blocker;
        float hz, rate;
    } blockers[] = {{"instrument", preamp.instDcBlocker(), 8.0f, 3.0f * kRate},
                    {"mic", preamp.micDcBlocker(), 9.0f, 3.0f * kRate},
                    {"preamp output", preamp.outputDcBlocker(), 10.0f, kRate},
                    {"power amp input", amp.inputDcBlocker(), 35.0f, kRate}};
    for (const auto& b : blockers) {
        SCOPED_TRACE(b.name);
        const auto at = [&](float hz) { return OnePoleLag(hz, b.rate, 0.0f).coefficient(); };
        EXPECT_EQ(b.blocker.coefficient(), at(b.hz));
        EXPECT_GT(b.blocker.coefficient(), at(b.hz - 0.5f));
        EXPECT_LT(b.blocker.coefficient(), at(b.hz + 0.5f));
        EXPECT_EQ(b.blocker.state(), 0.0f);
    }
}

// A curve stage's spline, built from its table.
template <typename Table> auto splineOfTable(const Table& c) {
    return CubicSpline<sizeof(c.rows) / sizeof(c.rows[0]) - 1, float>(c.rows, c.scale, c.lo, c.hi);
}

// Each curve stage, run as the amp runs it (its curve eight values a vector, and the output stages'
// lanes), takes row 0 at lo and its last segment's row N - 1 at hi; a float step outside the range takes the row below (N) or the
// row above (N + 1).
TEST(CorlanSablinStages, TheRangeEndsTakeTheFirstAndLastSegmentRows) {
    constexpr int kStageBlock = 8;
    const auto check = [](const char* name, const auto& table) {
        SCOPED_TRACE(name);
        constexpr int kRows = static_cast<int>(sizeof(table.rows) / sizeof(table.rows[0]));
        constexpr int kSegments = kRows - 2;
        auto spline = splineOfTable(table);
        CurveStage<decltype(spline)> stage({}, spline, 3, kStageBlock);
        const float lo = table.lo;
        const float hi = table.hi;
        const struct {
            float x;
            int row;
        } cases[] = {{lo, 0},
                     {hi, kSegments - 1},
                     {std::nextafter(lo, -1e9f), kSegments},
                     {std::nextafter(hi, 1e9f), kSegments + 1}};
        std::vector<float> in(3 * kStageBlock), out(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            in[i] = cases[i % 4].x;
        }
        for (const bool wide : {true, false}) {
            if (wide) {
                stage.processLanesWide(in.data(), in.data() + in.size(), out.data());
            } else {
                stage.processLanes(in.data(), in.data() + in.size(), out.data());
            }
            for (std::size_t i = 0; i < in.size(); ++i) {
                const float x = in[i];
                const auto& r = table.rows[cases[i % 4].row];
                const float expected = (x * x * x * r[0] + x * x * r[1] + r[3] + x * r[2]) * table.scale;
                ASSERT_EQ(out[i], expected) << (wide ? "wide" : "lanes") << ", x " << x << ", row "
                                            << cases[i % 4].row;
            }
        }
    };
    check("instrument first stage", tables::kCorlanSablinInstrumentCurve);
    check("mic first stage", tables::kCorlanSablinMicCurve);
    check("second stage", tables::kCorlanSablinThirdStageCurve);
    check("drive stage A", tables::kCorlanSablinPowerACurve);
    check("drive stage B", tables::kCorlanSablinPowerBCurve);
    check("output stage A", tables::kCorlanSablinOutputACurve);
    check("output stage B", tables::kCorlanSablinOutputBCurve);
}

// The preamp from its steps, bit for bit: each path held three times and through its anti-imaging
// cascade; the instrument path's 22-segment curve and 8 Hz high-pass; the mic path's 26-segment
// curve, x 10^0.055 and 9 Hz high-pass; the two networks summed x 1.23; the -2 dB shelf at 18 kHz
// (Q 0.45) and the 15 kHz low-pass; the grid shift (above T1 the factor moves toward its target and
// the shift by the attack, otherwise toward 1 and T1 - T2 by the release; x - shift x factor); the
// 28-segment curve, the anti-aliasing cascade, every third sample and the 10 Hz high-pass. At the
// built grid settings (2.91, 2.91, factor target 1, 20.25 ms and 34.5 ms at 3 fs) and at a loud
// volume's.
TEST(CorlanSablinPreamp, TheBlockIsItsSteps) {
    constexpr int n = kBlock;
    constexpr int m = 3 * kBlock;
    const float over = 3.0f * kRate;
    for (const float instKnob : {0.6f, 0.95f}) {
        SCOPED_TRACE(instKnob);
        CorlanSablinPreamp preamp(n, kRate);
        CorlanSablinTonestack tone(m, over);
        for (CorlanSablinTonestack* t : {&preamp.tonestack(), &tone}) {
            t->setInstVolume(instKnob, true);
            t->setMicVolume(0.4f, true);
            t->setTone(0.3f, true);
        }
        preamp.setInstKnob(instKnob);
        preamp.setMicKnob(0.4f);
        float t1 = 2.91f, t2 = 2.91f, target = 1.0f;
        float attack = static_cast<float>(-std::expm1(-1.0 / (0.02025 * static_cast<double>(over))));
        float release = static_cast<float>(-std::expm1(-1.0 / (0.0345 * static_cast<double>(over))));
        if (instKnob > 0.8182f) { // a loud knob's grid settings, as the volume gives them
            t1 = preamp.threshold();
            t2 = preamp.releaseThreshold();
            target = preamp.maximumFactor();
            release = preamp.releaseCoefficient();
            ASSERT_LT(t1, 2.9f);
            ASSERT_GT(target, 1.1f);
        }
        ASSERT_EQ(preamp.attackCoefficient(), attack);
        auto instCurve = splineOfTable(tables::kCorlanSablinInstrumentCurve);
        auto micCurve = splineOfTable(tables::kCorlanSablinMicCurve);
        auto secondCurve = splineOfTable(tables::kCorlanSablinThirdStageCurve);
        UpDownSampler::UpSampleFilter310 instUp, micUp, down;
        OnePoleLag instDc(8.0f, over, 0.0f), micDc(9.0f, over, 0.0f), outputDc(10.0f, kRate, 0.0f);
        SVHighShelf shelf(-2.0f, 18000.0f, 0.45f, over);
        OnePoleLpf lowPass(15000.0f, over);
        const float micBoost = static_cast<float>(std::pow(10.0, 0.055));
        float e = 0.0f, f = 1.0f;
        std::vector<float> a(m), b(m), base(n), expected(n), got(n), inst(n), mic(n);
        float peak = 0.0f;
        for (int block = 0; block < 12; ++block) {
            const std::vector<float> x = noiseBlock(block);
            for (int i = 0; i < n; ++i) {
                const auto k = static_cast<std::size_t>(i);
                inst[k] = 2.5f * x[k];
                mic[k] = 1.5f * x[k];
            }
            Upsampler().upsample(inst.data(), a.data(), n, 3);
            Upsampler().upsample(mic.data(), b.data(), n, 3);
            instUp.process(a.data(), a.data() + m, a.data());
            micUp.process(b.data(), b.data() + m, b.data());
            for (int i = 0; i < m; ++i) {
                const auto k = static_cast<std::size_t>(i);
                a[k] = instCurve.calc(a[k]);
                b[k] = micCurve.calc(b[k]) * micBoost;
            }
            instDc.processHighPass(a.data(), a.data() + m, a.data());
            micDc.processHighPass(b.data(), b.data() + m, b.data());
            tone.process(a.data(), b.data(), a.data());
            shelf.process(a.data(), a.data() + m, a.data());
            lowPass.processBlock(a.data(), a.data() + m, a.data());
            for (float& v : a) {
                if (v - e > t1) {
                    f += (target - f) * attack;
                    e += (v - t1 - 2.0f * e) * attack;
                } else {
                    f += (1.0f - f) * release;
                    e += (t1 - t2 - e) * release;
                }
                v = secondCurve.calc(v - e * f);
            }
            down.process(a.data(), a.data() + m, a.data());
            Downsampler().downsample(a.data(), base.data(), n, 3);
            outputDc.processHighPass(base.data(), base.data() + n, expected.data());
            preamp.process(inst.data(), inst.data() + n, mic.data(), got.data());
            for (int i = 0; i < n; ++i) {
                ASSERT_EQ(got[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)])
                    << "block " << block << ", sample " << i;
            }
            peak = std::max(peak, peakOf(got));
        }
        EXPECT_GT(peak, 0.1f);
        EXPECT_NE(e, 0.0f) << "the grid shift moved";
    }
}

// The power amp from its steps, bit for bit: the 35 Hz high-pass and the +3 dB shelf at 18 kHz
// (Q 0.42); each sample held three times and the anti-imaging cascade; the supply sag (threshold 27,
// factor toward 2.2 above it by 1 - exp(-1 / (fs x 0.00394)), toward 1 below by 50.3 ms, the supply
// smoothed by 50 ms, x - factor x shift); each branch's curve (48 and 52 segments) x 10^0.095, then
// its output stage's shift (threshold and rest level 21.4, attack 12.8 ms and 0.342 ms, release
// 64.8 ms and 53.735 ms at 3 fs) and 32-segment curve; the pair's sum less 8.47304e-5; the
// anti-aliasing cascade, every third sample and the limiter against the ceiling, which starts at 18
// and glides at 49.73592 Hz to the one the volumes set.
TEST(CorlanSablinPowerAmp, TheBlockIsItsSteps) {
    constexpr int n = kBlock;
    constexpr int m = 3 * kBlock;
    const float over = 3.0f * kRate;
    CorlanSablinPowerAmp amp(n, kRate);
    OnePoleLag inputHighPass(35.0f, kRate, 0.0f);
    SVHighShelf shelf(3.0f, 18000.0f, 0.42f, kRate);
    UpDownSampler::UpSampleFilter310 up, down;
    auto driveA = splineOfTable(tables::kCorlanSablinPowerACurve);
    auto driveB = splineOfTable(tables::kCorlanSablinPowerBCurve);
    auto outA = splineOfTable(tables::kCorlanSablinOutputACurve);
    auto outB = splineOfTable(tables::kCorlanSablinOutputBCurve);
    // The stage settings' 1 - exp(-1 / (t x 3 fs)) of the times as they stand, in double and rounded
    // once.
    const auto coefficient = [&](double seconds) { return static_cast<float>(-std::expm1(-1.0 / (seconds * over))); };
    struct Shift {
        float attack, release, e;
    };
    Shift shiftA{coefficient(0.0128), coefficient(0.0648), 0.0f};
    Shift shiftB{coefficient(0.000342), coefficient(0.053735), 0.0f};
    const auto shifted = [](Shift& s, float x) {
        if (x - s.e > 21.4f) {
            s.e += (x - 21.4f - 2.0f * s.e) * s.attack;
        } else {
            s.e += (21.4f - 21.4f - s.e) * s.release;
        }
        return x - s.e;
    };
    const float sagB = std::exp(-1.0f / (kRate * 0.00394f));
    const float sagC = std::exp(-1.0f / (kRate * 0.0503f));
    const float sagD = std::exp(-1.0f / (kRate * 0.05f));
    float sagE = 0.0f, sagS = 27.0f, sagV = 0.0f, sagG = 1.0f;
    const float driveGain = static_cast<float>(std::pow(10.0, 0.095));
    SmoothedValue ceiling(49.73592f, kRate);
    ceiling.setImmediate(18.0f);
    std::vector<float> base(n), w(m), expected(n), got(n), in(n);
    float peak = 0.0f;
    bool sagged = false;
    for (int block = 0; block < 30; ++block) {
        if (block == 15) {
            amp.setInstKnob(0.9f, false);
            amp.setMicKnob(0.9f, false);
            ceiling.setTarget(amp.sagThreshold(), false);
        }
        // Two silent blocks first: there the pair's halves nearly cancel, and the offset's digits
        // tell.
        const std::vector<float> x = noiseBlock(block);
        for (int i = 0; i < n; ++i) {
            in[static_cast<std::size_t>(i)] = block < 2 ? 0.0f : 20.0f * x[static_cast<std::size_t>(i)];
        }
        inputHighPass.processHighPass(in.data(), in.data() + n, base.data());
        shelf.process(base.data(), base.data() + n, base.data());
        Upsampler().upsample(base.data(), w.data(), n, 3);
        up.process(w.data(), w.data() + m, w.data());
        for (float& v : w) {
            float level = 27.0f;
            if (v - sagE > sagS) {
                sagG += (2.2f - sagG) * (1.0f - sagB);
                sagE += (v - sagS - 2.0f * sagE) * (1.0f - sagB);
                level = 27.0f - sagG * sagE;
            } else {
                sagG += (1.0f - sagG) * (1.0f - sagC);
                sagE += (sagS - 27.0f - sagE) * (1.0f - sagC);
            }
            sagV = sagD * sagV + (1.0f - sagD) * level;
            sagS = sagV;
            v = v - sagG * sagE;
            sagged = sagged || sagG > 1.0f;
            const float p = outA.calc(shifted(shiftA, driveA.calc(v) * driveGain));
            const float q = outB.calc(shifted(shiftB, driveB.calc(v) * driveGain));
            v = q + p - 8.47304e-5f;
        }
        down.process(w.data(), w.data() + m, w.data());
        Downsampler().downsample(w.data(), base.data(), n, 3);
        for (int i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const float c = ceiling.process();
            const float level = std::fabs(1.3f * base[k]);
            expected[k] = base[k] * ((c / (level > c ? level : c) + 0.1f) * 0.9090909f);
        }
        amp.process(in.data(), in.data() + n, got.data());
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(got[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)])
                << "block " << block << ", sample " << i;
        }
        peak = std::max(peak, peakOf(got));
    }
    EXPECT_GT(peak, 1.0f);
    EXPECT_TRUE(sagged) << "the sag engaged";
    EXPECT_NE(shiftA.e, 0.0f) << "output stage A's shift moved";
}

} // namespace

// The preamp and the power amp take a block as [first, last) and write it to an output of their
// own: each leaves its input as it was and writes what it writes in place.
TEST(CorlanSablinStages, WriteToASeparateOutputAsInPlaceAndLeaveTheInput) {
    constexpr int kBlock = 64;
    std::vector<float> in(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        in[static_cast<std::size_t>(i)] = 3.0f * std::sin(0.21f * static_cast<float>(i));
    }
    const std::vector<float> kept = in;
    CorlanSablinPowerAmp apart(kBlock, 44100.0f), inPlace(kBlock, 44100.0f);
    CorlanSablinPreamp preApart(kBlock, 44100.0f), preInPlace(kBlock, 44100.0f);
    for (int block = 0; block < 3; ++block) {
        std::vector<float> out(kBlock, -1.0f), same = in;
        apart.process(in.data(), in.data() + kBlock, out.data());
        inPlace.process(same.data(), same.data() + kBlock, same.data());
        EXPECT_EQ(in, kept);
        EXPECT_EQ(out, same) << "power amp, block " << block;

        std::vector<float> preOut(kBlock, -1.0f), inst = in, mic = in;
        preApart.process(in.data(), in.data() + kBlock, in.data(), preOut.data());
        preInPlace.process(inst.data(), inst.data() + kBlock, mic.data(), inst.data());
        EXPECT_EQ(in, kept);
        EXPECT_EQ(preOut, inst) << "preamp, block " << block;
    }
}
