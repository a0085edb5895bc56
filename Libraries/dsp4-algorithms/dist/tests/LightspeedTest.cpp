#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"

#include "common/CircuitSection.h"
#include "dist/Lightspeed/Lightspeed.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/LightspeedTables.h"
#include "tables/fitted/LightspeedCurves.h"

// The knobs take the init flag.
static_assert(std::is_same_v<decltype(&Lightspeed::setLoudness), void (Lightspeed::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Lightspeed::setDrive), void (Lightspeed::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Lightspeed::setFreq), void (Lightspeed::*)(float, bool)>);
// Both filters' controls: a value with the immediate flag.
static_assert(std::is_same_v<decltype(&LightspeedGainStageFilter::setDrive), void (LightspeedGainStageFilter::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&LightspeedGainStageFilter::setFreq), void (LightspeedGainStageFilter::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&LightspeedToneFilter::setFreq), void (LightspeedToneFilter::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&LightspeedToneFilter::setLoudness), void (LightspeedToneFilter::*)(float, bool)>);

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float drive;
    float freq;
    float loudness;
};

void apply(Lightspeed& drive, const Knobs& k, bool immediate) {
    drive.setDrive(k.drive, immediate);
    drive.setFreq(k.freq, immediate);
    drive.setLoudness(k.loudness, immediate);
}

BlockRun runOf(std::shared_ptr<Lightspeed> drive, int blockSize) {
    return inPlaceRun(drive, blockSize);
}

Factory factoryOf(const Knobs& k) {
    return knobbedFactory(k, apply, runOf);
}

// The joined curve through its table values (to half a unit of their last places), continuous at the joins,
// rising throughout its domain, and 0 beyond the outer domains (their all-zero rows), however far.
TEST(Lightspeed, TransferCurveMeetsItsValuesAndIsZeroPastItsEnds) {
    Lightspeed drive(kBlock, kRate);
    struct Case {
        float x;
        double y;
        double tolerance;
    };
    const Case cases[] = {
        {0.0f, 3e-7, 5e-8},           {0.5f, 0.4858, 5e-5},     {1.0f, 0.8484, 5e-5},      {2.0f, 1.1031, 5e-5},
        {3.6913702f, 1.2411, 5e-5},   {10.0f, 1.3636, 5e-5},    {100.0f, 1.7449, 5e-5},    {1000.0f, 2.0754, 5e-5},
        {-0.5f, -0.4506, 5e-5},       {-1.0f, -0.6578, 5e-5},   {-2.0f, -0.7761, 5e-5},    {-3.5342903f, -0.8475, 5e-5},
        {-10.0f, -0.9278, 5e-5},      {-100.0f, -1.1752, 5e-5}, {-1000.0f, -1.3951, 5e-5},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(drive.curve(c.x), c.y, c.tolerance) << c.x;
    }
    // Either side of a join meets its value to half a unit of its fourth place, as the joins' values
    // are stated.
    for (float edge : {-3.5342903f, 3.6913702f}) {
        EXPECT_NEAR(drive.curve(std::nextafter(edge, -10.0f)), drive.curve(edge), 5e-5) << edge;
    }
    double previous = drive.curve(-2499.9512f);
    for (float x = -2499.9f; x < 2499.9531f; x += 0.37f) {
        const double y = drive.curve(x);
        ASSERT_GE(y, previous - 1e-6) << x;
        previous = y;
    }
    EXPECT_LT(drive.curve(-2499.9512f), -1.0);
    EXPECT_GT(drive.curve(2499.9531f), 2.0);
    for (float x : {std::nextafter(2499.9531f, 3000.0f), 1e6f, std::numeric_limits<float>::max()}) {
        EXPECT_EQ(drive.curve(x), 0.0) << x;
        EXPECT_EQ(drive.curve(-x), 0.0) << -x;
    }
    EXPECT_EQ(drive.curve(std::nextafter(-2499.9512f, -3000.0f)), 0.0);
    // An infinite input (a gain stage that ran away) reads as the largest float: 0, not a NaN.
    EXPECT_EQ(drive.curve(INFINITY), 0.0);
    EXPECT_EQ(drive.curve(-INFINITY), 0.0);
}

// The joined curve takes its segment by the sample compared in double with the joins 3.6913702 and
// -3.5342903: at and above the upper join the upper segment, below it down to the lower join the
// middle one, below that the lower one. Each sample is that segment's own value, bit for bit (the
// segments meet only to within a rounding, so a join moved by a float step shows).
TEST(Lightspeed, TheCurvePicksItsSegmentByTheJoinsInDouble) {
    const auto segment = [](const tables::FittedSpline<128>& fitted) {
        std::array<double[4], 129> rows{};
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < 4; ++c) {
                rows[r][c] = static_cast<double>(fitted.rows[r][c]);
            }
        }
        // The spline reads its rows where they stand, so the rows travel with it.
        return [rows, &fitted](float x) {
            const CubicSpline<128, double> spline(rows.data(), static_cast<double>(fitted.scale), fitted.lo,
                                                  fitted.hi);
            return spline.evaluate(static_cast<double>(x));
        };
    };
    auto lower = segment(tables::kLightspeedLowerCurve);
    auto middle = segment(tables::kLightspeedMiddleCurve);
    auto upper = segment(tables::kLightspeedUpperCurve);
    Lightspeed drive(kBlock, kRate);
    // The least float at or above the upper join, and the float of the lower join (below it).
    float upperJoin = 3.6913702f;
    if (static_cast<double>(upperJoin) < 3.6913702) {
        upperJoin = std::nextafter(upperJoin, 10.0f);
    }
    const float lowerJoin = -3.5342903f;
    ASSERT_LT(static_cast<double>(lowerJoin), -3.5342903) << "the float of the lower join lies below it";
    const struct {
        float x;
        char segment; // 'l', 'm' or 'u'
    } cases[] = {{3.7f, 'u'},
                 {-3.5f, 'm'},
                 {-3.6f, 'l'},
                 {upperJoin, 'u'},
                 {std::nextafter(upperJoin, 0.0f), 'm'},
                 {std::nextafter(lowerJoin, 0.0f), 'm'},
                 {lowerJoin, 'l'},
                 {0.0f, 'm'},
                 {100.0f, 'u'},
                 {-100.0f, 'l'}};
    for (const auto& c : cases) {
        const double want = c.segment == 'u' ? upper(c.x) : c.segment == 'm' ? middle(c.x) : lower(c.x);
        EXPECT_EQ(drive.curve(c.x), want) << c.x << " on " << c.segment;
        // The segments not picked give other values there, so each row shows its pick.
        for (const char other : {'l', 'm', 'u'}) {
            if (other != c.segment) {
                EXPECT_NE(other == 'u' ? upper(c.x) : other == 'm' ? middle(c.x) : lower(c.x), want)
                    << c.x << " on " << other;
            }
        }
    }
}

// The 4x step: curve(driven x 0.8912) plus clean x blend, x 1.122, x 1.2589 held to -2.7..2.7, x 0.7079.
// The curve's own value comes from curve(); the rest is held here to the step's printed figures.
TEST(Lightspeed, TheFourTimesStepScalesClipsAndScalesAgain) {
    Lightspeed drive(kBlock, kRate);
    // In the step's own precisions: the clean share a float product, its sum with the curve's value
    // in double, stored as a float, then each product a float.
    const auto expected = [&](float blend, float clean, float driven) {
        const float share = blend * clean;
        const float sum = static_cast<float>(static_cast<double>(share) + drive.curve(driven * 0.8912f));
        const float scaled = sum * 1.122f;
        return std::clamp(scaled * 1.2589f, -2.7f, 2.7f) * 0.7079f;
    };
    const struct {
        float blend, clean, driven;
    } cases[] = {{0.0f, 0.0f, 0.3f}, {0.0f, 0.0f, -0.7f}, {1.0f, 0.5f, 0.0f}, {0.25f, -0.4f, 0.2f},
                 {1.0f, 1.5f, 0.0f}, {1.0f, -1.9f, 0.0f}, {0.0f, 0.0f, 4.2f}, {0.6f, 3.0f, -5.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(drive.shape(c.blend, c.clean, c.driven), expected(c.blend, c.clean, c.driven))
            << c.blend << " " << c.clean << " " << c.driven;
    }
    // The sum is taken in double: a clean share and a curve value whose float sum rounds apart
    // from their double sum's float.
    int apart = 0;
    for (int k = 1; k <= 200; ++k) {
        const float blend = 0.3f, clean = 0.001f * static_cast<float>(k), driven = 0.7f;
        const double y = drive.curve(driven * 0.8912f);
        if (static_cast<float>(blend * clean + static_cast<float>(y)) ==
            static_cast<float>(static_cast<double>(blend) * clean + y)) {
            continue;
        }
        ++apart;
        EXPECT_EQ(drive.shape(blend, clean, driven), expected(blend, clean, driven)) << clean;
    }
    EXPECT_GT(apart, 0) << "some float sums round apart";
    // The clean share is rounded to a float before the sum: where the exact (double) product would
    // round the sum's float apart, the step keeps the float product's.
    int exact = 0;
    for (int k = 1; k <= 400; ++k) {
        const float blend = 0.37f, clean = 0.0137f * static_cast<float>(k), driven = 0.7f;
        const double y = drive.curve(driven * 0.8912f);
        const float viaFloat = static_cast<float>(static_cast<double>(blend * clean) + y);
        const float viaDouble = static_cast<float>(static_cast<double>(blend) * static_cast<double>(clean) + y);
        if (viaFloat == viaDouble) {
            continue;
        }
        ++exact;
        EXPECT_EQ(drive.shape(blend, clean, driven), expected(blend, clean, driven)) << clean;
    }
    EXPECT_GT(exact, 0) << "some exact products round the sum apart";
    // Past the hard clip every sample leaves at 2.7 x 0.7079 in size.
    EXPECT_NEAR(drive.shape(1.0f, 10.0f, 0.0f), 1.91133, 5e-6);
    EXPECT_NEAR(drive.shape(1.0f, -10.0f, 0.0f), -1.91133, 5e-6);
}

// The tone network's design is divided through by its z^0 denominator term (a0 = 1) and run in
// transposed direct form II: y = b0 x + s1, s_i = b_i x - a_i y + s_(i+1), s4 = b4 x - a4 y, in
// double, bit for bit over a long run. The loudness scales each numerator term whole, t (1095.54368 u)
// for s^3 (at these positions (t 1095.54368) u rounds apart from it).
TEST(Lightspeed, ToneFilterRunsItsNormalisedSectionTransposed) {
    constexpr int kBlocks = 1000;
    LightspeedToneFilter filter(kBlock, kRate);
    filter.setFreq(0.6f, true);
    filter.setLoudness(0.7f, true);
    const auto smoothed = [](float target) {
        SmoothedValue s(0.5f, TimeConstantSec{0.01f}, kRate / kBlock);
        s.setTarget(target, true);
        return static_cast<double>(s.process());
    };
    const double g = smoothed(0.6f);
    const double t = smoothed(0.7f);
    const double u = 1.0 - g;
    const double k = 2.0 * static_cast<double>(kRate);
    std::array<double, 5> b = CircuitSection<4>::bilinear(
        {0.0, t * 12069040.0, t * (25278.0 * u + 504864.976), t * (1095.54368 * u), 0.0}, k);
    std::array<double, 5> a = CircuitSection<4>::bilinear(
        {6.649e7, 146278.0 * u + 8111780.0 + 2503979.0, (14627.8 + 5459.072168) * u + 285768.40968 + 7666.78155936,
         (497.6354768 + 16.7001878736) * u + 179.926978 + 0.421498965888,
         (0.02782171392 + 0.00091811655936) * u + 0.0091811655936},
        k);
    const double a0 = a[0];
    for (std::size_t j = 0; j < 5; ++j) {
        b[j] = b[j] / a0;
        a[j] = a[j] / a0;
    }
    std::vector<float> in = noise(kBlocks * kBlock, 53, 0.6f);
    in[0] = 1.0f;
    std::vector<float> out(in.size());
    for (int i = 0; i < kBlocks; ++i) {
        filter.process(in.data() + i * kBlock, out.data() + i * kBlock);
    }
    double s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const double x = in[i];
        const double y = b[0] * x + s1;
        s1 = b[1] * x - a[1] * y + s2;
        s2 = b[2] * x - a[2] * y + s3;
        s3 = b[3] * x - a[3] * y + s4;
        s4 = b[4] * x - a[4] * y;
        ASSERT_EQ(out[i], static_cast<float>(y)) << i;
    }
}

// The gain stage's sixth-order design, block for block: each term base + kd d + kf f + kdf d f from
// the block's drive and frequency steps (10 ms at the block rate), both sides through the bilinear
// transform with K = 2 x its rate, divided through by the denominator's z^0 term, and run in
// transposed direct form II in double, the output rounded to float. The drive glides from block 100.
TEST(Lightspeed, GainStageFilterRunsItsNormalisedSixthOrderSectionTransposed) {
    constexpr int kBlocks = 400;
    const float rate = 2.0f * kRate;
    LightspeedGainStageFilter filter(kBlock, rate);
    filter.setDrive(0.3f, true);
    filter.setFreq(0.6f, true);
    SmoothedValue drive(0.5f, TimeConstantSec{0.01f}, rate / kBlock), frequency(0.5f, TimeConstantSec{0.01f}, rate / kBlock);
    drive.setTarget(0.3f, true);
    frequency.setTarget(0.6f, true);
    const double k = 2.0 * static_cast<double>(rate);
    std::vector<float> in = noise(kBlocks * kBlock, 59, 0.6f);
    in[0] = 1.0f;
    std::vector<float> out(in);
    std::array<double, 6> s{};
    for (int block = 0; block < kBlocks; ++block) {
        if (block == 100) {
            filter.setDrive(0.9f, false);
            drive.setTarget(0.9f, false);
        }
        float* x = out.data() + block * kBlock;
        filter.process(x);
        const double d = drive.process(), f = frequency.process();
        std::array<double, 7> n{}, den{};
        for (std::size_t j = 0; j < 7; ++j) {
            const tables::LightspeedPrototypeTerm& tn = tables::kLightspeedGainStageNumerator[j];
            const tables::LightspeedPrototypeTerm& td = tables::kLightspeedGainStageDenominator[j];
            n[j] = tn.base + tn.drive * d + tn.frequency * f + tn.both * d * f;
            den[j] = td.base + td.drive * d + td.frequency * f + td.both * d * f;
        }
        std::array<double, 7> b = CircuitSection<6>::bilinear(n, k), a = CircuitSection<6>::bilinear(den, k);
        const double a0 = a[0];
        for (std::size_t j = 0; j < 7; ++j) {
            b[j] = b[j] / a0;
            a[j] = a[j] / a0;
        }
        for (int i = 0; i < kBlock; ++i) {
            const double v = in[static_cast<std::size_t>(block * kBlock + i)];
            const double y = b[0] * v + s[0];
            for (std::size_t j = 0; j < 5; ++j) {
                s[j] = b[j + 1] * v - a[j + 1] * y + s[j + 1];
            }
            s[5] = b[6] * v - a[6] * y;
            ASSERT_EQ(x[i], static_cast<float>(y)) << "block " << block << " sample " << i;
        }
    }
}

// The four eleven-point tapers and the gain stage's prototype terms, as listed (base, drive,
// frequency, drive x frequency for each power of s, s^0 first).
TEST(Lightspeed, TapersAndGainStageTermsHoldTheirListedValues) {
    const std::array<float, 11> drive{2.7522935e-06f, 0.0022247706f, 0.043600917f, 0.08004587f,
                                      0.11995413f,    0.15825687f,   0.33211008f,  0.5571101f,
                                      0.8119266f,     0.9977064f,    1.0f};
    const std::array<float, 11> frequency{0.99982864f, 0.98303425f, 0.955f, 0.912f, 0.875f,        0.803f,
                                          0.58f,       0.276f,      0.02f,  0.0010080645f, 1e-05f};
    const std::array<float, 11> loudness{2.2435897e-05f, 0.0042735045f, 0.0371f, 0.0591f, 0.0841f, 0.121f,
                                         0.245f,         0.399f,        0.637f,  0.938f,  0.971f};
    const std::array<float, 11> blend{0.0f, 0.3f, 0.6f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    EXPECT_EQ(tables::kLightspeedDriveTaper, drive);
    EXPECT_EQ(tables::kLightspeedFrequencyTaper, frequency);
    EXPECT_EQ(tables::kLightspeedLoudnessTaper, loudness);
    EXPECT_EQ(tables::kLightspeedBlendTaper, blend);

    const double denominator[7][4] = {
        {2.7856145e9, 0, 0, 0},
        {476184615.73237, 247770346.5922, -6079325.0848, 0},
        {17059716.0982305, 31718474.5787329, -890155.413197577, -540734.004402817},
        {126987.727138144, 137578.212587269, -28603.9991406853, -56146.0632377097},
        {219.012430087139, 67.3278177319535, -157.48131902747, -29.8414828823385},
        {0.0246983722888513, 0.00951123837386936, -0.0186776681784729, -0.00684947427918357},
        {1.37626773727191e-8, 1.07152273830455e-6, -1.04102282365056e-8, -8.10510626985076e-7},
    };
    const double numerator[7][4] = {
        {2.7856145e9, 0, 0, 0},
        {481039866.13237, 625786270.5922, -6079325.0848, 0},
        {17956807.2523532, 101563428.721151, -900751.511670537, -1365715.95694042},
        {163694.1720524, 2995437.13805437, -30299.6157167788, -188161.925233556},
        {318.937345079268, 7847.19619926205, -219.874093900228, -4887.56466940424},
        {0.0664034552364847, 3.25654983929675, -0.0502238143497018, -2.46294228332486},
        {1.37626773727191e-8, 1.07152273830455e-6, -1.04102282365056e-8, -8.10510626985076e-7},
    };
    for (int k = 0; k < 7; ++k) {
        const tables::LightspeedPrototypeTerm& d = tables::kLightspeedGainStageDenominator[k];
        const tables::LightspeedPrototypeTerm& n = tables::kLightspeedGainStageNumerator[k];
        EXPECT_EQ((std::array<double, 4>{d.base, d.drive, d.frequency, d.both}),
                  (std::array<double, 4>{denominator[k][0], denominator[k][1], denominator[k][2], denominator[k][3]}))
            << "s^" << k;
        EXPECT_EQ((std::array<double, 4>{n.base, n.drive, n.frequency, n.both}),
                  (std::array<double, 4>{numerator[k][0], numerator[k][1], numerator[k][2], numerator[k][3]}))
            << "s^" << k;
    }
}

// At frequency 0.5 the gain stage lifts 1 kHz by about 6 dB at drive 0.001 and about 37 dB at drive
// 0.999 (to half a decibel).
TEST(Lightspeed, GainStageLiftFollowsTheDrive) {
    constexpr int kCount = 2 * kBlock;
    constexpr float kStageRate = 2.0f * kRate;
    const auto gainDb = [&](float drive, float hz) {
        LightspeedGainStageFilter stage(kCount, kStageRate);
        stage.setDrive(drive, true);
        stage.setFreq(0.5f, true);
        std::vector<float> signal = sine(hz, 0.001f, kCount * 400, kStageRate);
        for (std::size_t start = 0; start < signal.size(); start += kCount) {
            stage.process(signal.data() + start);
        }
        return toDb(toneAmplitude(signal, hz, signal.size() / 2, kStageRate) / 0.001f);
    };
    EXPECT_NEAR(gainDb(0.001f, 1000.0f), 6.0f, 0.5f);
    EXPECT_NEAR(gainDb(0.999f, 1000.0f), 37.0f, 0.5f);
}

// The loudness value scales the whole tone network: in the low-mid band (100 Hz, frequency 0.5) it
// gives about -2 dB at 0.5 and about +4 dB at 0.97 (to half a decibel).
TEST(Lightspeed, ToneNetworkLevelFollowsTheLoudness) {
    constexpr int kCount = 4 * kBlock;
    constexpr float kToneRate = 4.0f * kRate;
    const auto gainDb = [&](float loudness, float hz) {
        LightspeedToneFilter tone(kCount, kToneRate);
        tone.setFreq(0.5f, true);
        tone.setLoudness(loudness, true);
        std::vector<float> signal = sine(hz, 0.001f, kCount * 400, kToneRate);
        for (std::size_t start = 0; start < signal.size(); start += kCount) {
            tone.process(signal.data() + start, signal.data() + start);
        }
        return toDb(toneAmplitude(signal, hz, signal.size() / 2, kToneRate) / 0.001f);
    };
    EXPECT_NEAR(gainDb(0.5f, 100.0f), -2.0f, 0.5f);
    EXPECT_NEAR(gainDb(0.97f, 100.0f), 4.0f, 0.5f);
}

TEST(Lightspeed, FamilyProperties) {
    for (const Knobs& k : {Knobs{1.0f, 0.5f, 1.0f}, Knobs{0.0f, 0.0f, 1.0f}, Knobs{0.5f, 1.0f, 0.5f}}) {
        // The network's lowest pole is near 1 Hz: silence takes a few seconds to settle.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 4.0f, 3000, "Lightspeed");
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-4f, "Lightspeed");
    }
}

// More drive lifts a quiet sine; more loudness lifts the output; a NaN knob acts as 0.
TEST(Lightspeed, DriveAndLoudnessRaiseTheLevelAndNanKnobsActAsZero) {
    const std::vector<float> in = sine(1000.0f, 0.001f, kBlock * 100);
    const auto level = [&](const Knobs& k) {
        const std::vector<float> out = runBlocks(factoryOf(k)(kBlock), in, kBlock);
        return toneAmplitude(out, 1000.0f, out.size() / 2);
    };
    EXPECT_GT(toDb(level({1.0f, 0.5f, 0.5f}) / level({0.0f, 0.5f, 0.5f})), 20.0f);
    EXPECT_GT(level({0.5f, 0.5f, 1.0f}), level({0.5f, 0.5f, 0.5f}));
    const float nan = std::nanf("");
    const std::vector<float> noiseIn = noise(kBlock * 20, 2, 0.3f);
    EXPECT_EQ(runBlocks(factoryOf({nan, nan, nan})(kBlock), noiseIn, kBlock),
              runBlocks(factoryOf({0.0f, 0.0f, 0.0f})(kBlock), noiseIn, kBlock));
}

// Gliding settles where immediate starts; the setter fuzz keeps the output finite.
TEST(Lightspeed, GlidesSettleAndSetterFuzzStaysFinite) {
    auto gliding = std::make_shared<Lightspeed>(kBlock, kRate);
    apply(*gliding, {0.0f, 0.0f, 0.0f}, true);
    apply(*gliding, {0.8f, 0.6f, 0.9f}, false);
    const std::vector<float> in = noise(kBlock * 2000, 8, 0.2f);
    expectGlideSettles(runOf(gliding, kBlock), factoryOf({0.8f, 0.6f, 0.9f})(kBlock), in, 1e-3f);

    auto drive = std::make_shared<Lightspeed>(kBlock, kRate);
    expectSetterFuzzStaysFinite(
        runOf(drive, kBlock),
        [&](float a, float b, int step) {
            apply(*drive, {a, b, a}, step % 2 == 0);
        },
        100.0f, 8.0f); // retuning between blocks overshoots a little
}

// The two filters' controls glide over 0.01 s, stepped once a call: a filter moving from one setting
// to another runs as one handed, before each call, the value a 0.01 s smoother has reached. (A control
// set at once steps from there to within a rounding of it, which the gain stage's lift and low poles
// carry on, so the gain stage is held to a part in a thousand and the tone filter to a part in a
// million; a 12 ms time constant misses them many times over.)
TEST(Lightspeed, TheFiltersControlsGlideOverTenMilliseconds) {
    constexpr int kGainCount = 2 * kBlock, kToneCount = 4 * kBlock;
    const float gainRate = 2.0f * kRate, toneRate = 4.0f * kRate;
    const auto largestMiss = [&](float seconds) {
        LightspeedGainStageFilter gliding(kGainCount, gainRate), stepped(kGainCount, gainRate);
        LightspeedToneFilter toneGliding(kToneCount, toneRate), toneStepped(kToneCount, toneRate);
        gliding.setDrive(0.2f, true);
        gliding.setFreq(0.7f, true);
        toneGliding.setFreq(0.7f, true);
        toneGliding.setLoudness(0.1f, true);
        gliding.setDrive(0.9f, false);
        gliding.setFreq(0.1f, false);
        toneGliding.setFreq(0.1f, false);
        toneGliding.setLoudness(0.95f, false);
        SmoothedValue drive(0.2f, TimeConstantSec{seconds}, gainRate / kGainCount);
        SmoothedValue freq(0.7f, TimeConstantSec{seconds}, gainRate / kGainCount);
        SmoothedValue toneFreq(0.7f, TimeConstantSec{seconds}, toneRate / kToneCount);
        SmoothedValue loud(0.1f, TimeConstantSec{seconds}, toneRate / kToneCount);
        drive.setTarget(0.9f, false);
        freq.setTarget(0.1f, false);
        toneFreq.setTarget(0.1f, false);
        loud.setTarget(0.95f, false);
        double gainMiss = 0.0, toneMiss = 0.0;
        for (int b = 0; b < 20; ++b) {
            stepped.setDrive(drive.process(), true);
            stepped.setFreq(freq.process(), true);
            toneStepped.setFreq(toneFreq.process(), true);
            toneStepped.setLoudness(loud.process(), true);
            std::vector<float> a = noise(kGainCount, 150 + b, 0.3f), c = a;
            gliding.process(a.data());
            stepped.process(c.data());
            std::vector<float> t = noise(kToneCount, 170 + b, 0.3f), u = t;
            toneGliding.process(t.data(), t.data());
            toneStepped.process(u.data(), u.data());
            for (int i = 0; i < kGainCount; ++i) {
                gainMiss = std::max(gainMiss, std::fabs(static_cast<double>(a[i]) - c[i]) / (1.0 + std::fabs(c[i])));
            }
            for (int i = 0; i < kToneCount; ++i) {
                toneMiss = std::max(toneMiss, std::fabs(static_cast<double>(t[i]) - u[i]) / (1.0 + std::fabs(u[i])));
            }
        }
        return std::pair{gainMiss, toneMiss};
    };
    const auto [gain, tone] = largestMiss(0.01f);
    EXPECT_LT(gain, 1e-3);
    EXPECT_LT(tone, 1e-6);
    const auto [gainOff, toneOff] = largestMiss(0.012f);
    EXPECT_GT(gainOff, 10.0 * gain);
    EXPECT_GT(toneOff, 10.0 * tone);
}

// Before any setting both filters' controls stand at 0.5: a fresh filter runs as one set there at
// once, and apart from one set nearby.
TEST(Lightspeed, TheFiltersStartWithTheirControlsAtHalf) {
    constexpr int kGainCount = 2 * kBlock, kToneCount = 4 * kBlock;
    const auto gainRun = [&](const float* drive, const float* freq) {
        LightspeedGainStageFilter stage(kGainCount, 2.0f * kRate);
        if (drive != nullptr) {
            stage.setDrive(*drive, true);
            stage.setFreq(*freq, true);
        }
        std::vector<float> out = noise(kGainCount * 10, 61, 0.3f);
        for (std::size_t at = 0; at < out.size(); at += kGainCount) {
            stage.process(out.data() + at);
        }
        return out;
    };
    const auto toneRun = [&](const float* freq, const float* loudness) {
        LightspeedToneFilter tone(kToneCount, 4.0f * kRate);
        if (freq != nullptr) {
            tone.setFreq(*freq, true);
            tone.setLoudness(*loudness, true);
        }
        std::vector<float> out = noise(kToneCount * 10, 62, 0.3f);
        for (std::size_t at = 0; at < out.size(); at += kToneCount) {
            tone.process(out.data() + at, out.data() + at);
        }
        return out;
    };
    const float half = 0.5f, near = 0.45f;
    EXPECT_EQ(gainRun(nullptr, nullptr), gainRun(&half, &half));
    EXPECT_NE(gainRun(nullptr, nullptr), gainRun(&near, &half));
    EXPECT_NE(gainRun(nullptr, nullptr), gainRun(&half, &near));
    EXPECT_EQ(toneRun(nullptr, nullptr), toneRun(&half, &half));
    EXPECT_NE(toneRun(nullptr, nullptr), toneRun(&near, &half));
    EXPECT_NE(toneRun(nullptr, nullptr), toneRun(&half, &near));
}

// The chain with its own setter laws, block for block: drive knob held to 0.001..0.999, the drive
// taper held to 0.001..0.999 into the gain stage and the blend taper into a 0.0032 s smoother stepped
// once a block; frequency knob held to 0.01..0.99 and its taper to 0.01..0.99 into both filters;
// loudness knob held to 0.0001..0.9999, its taper unheld into the tone filter; the signal up by two
// twice, the gain stage at 2x, the 4x step, the tone filter and the decimation by four. Before any
// setting the blend stands at 0.5.
TEST(Lightspeed, TheChainRunsItsSetterLawsAndRates) {
    const auto taper = [](const std::array<float, 11>& points) {
        TaperPiecewiseLinear t;
        t.init(std::vector<float>(points.begin(), points.end()));
        return t;
    };
    TaperPiecewiseLinear driveTaper = taper(tables::kLightspeedDriveTaper);
    TaperPiecewiseLinear frequencyTaper = taper(tables::kLightspeedFrequencyTaper);
    TaperPiecewiseLinear loudnessTaper = taper(tables::kLightspeedLoudnessTaper);
    TaperPiecewiseLinear blendTaper = taper(tables::kLightspeedBlendTaper);
    // The drive taper at the least knob reads 0.0000249 to its places (2.4972e-5 by its first
    // segment), at the greatest 0.999977; the hold raises and lowers them to 0.001 and 0.999.
    EXPECT_GE(driveTaper.calc(0.001f), 0.0000249f);
    EXPECT_LT(driveTaper.calc(0.001f), 0.0000250f);
    EXPECT_EQ(std::clamp(driveTaper.calc(0.001f), 0.001f, 0.999f), 0.001f);
    EXPECT_NEAR(driveTaper.calc(0.999f), 0.999977f, 5e-7f);
    EXPECT_EQ(std::clamp(driveTaper.calc(0.999f), 0.001f, 0.999f), 0.999f);
    EXPECT_NEAR(blendTaper.calc(0.001f), 0.003f, 5e-7f);
    EXPECT_NEAR(blendTaper.calc(0.999f), 1.0f, 5e-7f);
    EXPECT_NEAR(loudnessTaper.calc(0.9999f), 0.970967f, 5e-7f);

    Lightspeed drive(kBlock, kRate);
    Lightspeed shaper(kBlock, kRate); // its 4x step alone, held by its own test
    UpDownSampler upA(kBlock, 2, 12), upB(2 * kBlock, 2, 12), upC(2 * kBlock, 2, 12), downD(kBlock, 4, 12);
    LightspeedGainStageFilter gainStage(2 * kBlock, 2.0f * kRate);
    LightspeedToneFilter tone(4 * kBlock, 4.0f * kRate);
    SmoothedValue blend(0.5f, TimeConstantSec{0.0032f}, kRate);
    const auto set = [&](const Knobs& k, bool immediate) {
        apply(drive, k, immediate);
        const float dk = std::clamp(k.drive, 0.001f, 0.999f);
        gainStage.setDrive(std::clamp(driveTaper.calc(dk), 0.001f, 0.999f), immediate);
        blend.setTarget(blendTaper.calc(dk), immediate);
        const float f = std::clamp(frequencyTaper.calc(std::clamp(k.freq, 0.01f, 0.99f)), 0.01f, 0.99f);
        tone.setFreq(f, immediate);
        gainStage.setFreq(f, immediate);
        tone.setLoudness(loudnessTaper.calc(std::clamp(k.loudness, 0.0001f, 0.9999f)), immediate);
    };
    std::vector<float> twice(2 * kBlock), clean(4 * kBlock), driven(4 * kBlock);
    for (int b = 0; b < 30; ++b) {
        if (b == 3) { // the first blocks run from the positions the chain is built with
            set({0.0f, 0.0f, 1.0f}, true);
        }
        if (b == 10) {
            set({0.8f, 0.6f, 0.3f}, false);
        }
        if (b == 20) { // each knob past one end
            set({1.4f, -2.0f, 1.7f}, true);
        }
        if (b == 25) { // each knob past its other end
            set({-1.0f, 1.5f, -3.0f}, true);
        }
        std::vector<float> x = noise(kBlock, 190 + b, 0.5f);
        std::vector<float> out = x;
        drive.process(out.data());

        const float m = blend.process();
        upA.getUpsampler().upsample(x.data(), twice.data(), kBlock, 2);
        upA.getUpFilter()->process(twice.data(), twice.data() + 2 * kBlock, twice.data());
        upB.getUpsampler().upsample(twice.data(), clean.data(), 2 * kBlock, 2);
        gainStage.process(twice.data());
        upC.getUpsampler().upsample(twice.data(), driven.data(), 2 * kBlock, 2);
        UpDownSampler::upFilterPair(upB, clean.data(), upC, driven.data(), 4 * kBlock);
        for (int i = 0; i < 4 * kBlock; ++i) {
            driven[i] = shaper.shape(m, clean[i], driven[i]);
        }
        tone.process(driven.data(), driven.data());
        downD.getDownFilter()->process(driven.data(), driven.data() + 4 * kBlock, driven.data());
        downD.getDownsampler().downsample(driven.data(), x.data(), kBlock, 4);
        ASSERT_EQ(out, x) << "block " << b;
    }
}

// Every knob jumps with the init flag and glides without it.
TEST(Lightspeed, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<Lightspeed>(
        "Lightspeed",
        [](int blockSize) {
            auto d = std::make_shared<Lightspeed>(blockSize, kRate);
            d->setDrive(0.4f, true);
            d->setFreq(0.4f, true);
            d->setLoudness(0.4f, true);
            return d;
        },
        inPlaceRun<Lightspeed>, kBlock,
        {{"Drive", [](Lightspeed& d, bool f) { d.setDrive(0.9f, f); }},
         {"Freq", [](Lightspeed& d, bool f) { d.setFreq(0.9f, f); }},
         {"Loudness", [](Lightspeed& d, bool f) { d.setLoudness(0.9f, f); }}});
}

} // namespace
