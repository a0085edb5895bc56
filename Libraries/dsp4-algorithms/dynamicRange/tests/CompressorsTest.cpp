#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "DspMeasure.h"
#include "InitFlagChecks.h"

#include "dsp4-math/OnePoleLpf.h"

#include "dynamicRange/CS3/CS3.h"
#include "dynamicRange/CompressorSimple/CompressorSimple.h"
#include "dynamicRange/CompressorSimpleSoftKnee/CompressorSimpleSoftKnee.h"
#include "dynamicRange/CompressorSoftKnee/CompressorSoftKnee.h"
#include "dynamicRange/DynaComp/DynaComp.h"
#include "dynamicRange/Sustain/Sustain.h"
#include "dynamicRange/UA1176/UA1176.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

// Runs a DC level through the compressor in place until its gain settles (fast attack and
// release); returns the settled gain in dB.
float settledGainDb(CompressorSoftKnee& compressor, float level) {
    std::vector<float> block(kBlock);
    for (int b = 0; b < 400; ++b) {
        std::fill(block.begin(), block.end(), level);
        compressor.process(block.data());
    }
    return compressor.getGainMeterDB();
}

// The static curve at threshold -20 dB: below the knee nothing, inside it the quadratic knee,
// above it (T - L)(1 - 1/R); a ratio under 1 is taken as 1, and a huge ratio limits.
// A knee width below 0 is taken as 0; a ratio of magnitude 1 or more is kept, a negative one too.
TEST(CompressorSoftKnee, SettledGainFollowsTheSoftKneeCurve) {
    struct Case {
        float levelDb;
        float ratio;
        float kneeDb;
        float expectedDb;
    };
    const Case cases[] = {
        {-30.0f, 4.0f, 6.0f, 0.0f},                  // below the knee
        {-10.0f, 4.0f, 6.0f, -7.5f},                 // above: (T - L) x 0.75
        {-20.0f, 4.0f, 6.0f, -0.75f * 9.0f / 12.0f}, // at the threshold: s W / 8
        {-22.0f, 4.0f, 6.0f, -0.0625f},              // 1 dB into the knee: -s 1^2 / 2W
        {-18.0f, 4.0f, 6.0f, -1.5625f},              // 5 dB into it: -s 5^2 / 2W
        {-18.0f, 2.0f, 0.0f, -1.0f},                 // no knee: the hard curve
        {-10.0f, 0.5f, 6.0f, 0.0f},                  // ratio taken as 1
        {0.0f, 3.4028235e38f, 6.0f, -20.0f},         // limits at the threshold
        {-18.0f, 2.0f, -6.0f, -1.0f},                // a knee below 0 is taken as 0: the hard curve
        {-10.0f, -4.0f, 6.0f, -12.5f},               // a negative ratio is kept: s = 1 + 1/4
    };
    for (const Case& c : cases) {
        CompressorSoftKnee compressor(kBlock, kRate, 0.0f, 0.0f, -20.0f, c.ratio, c.kneeDb);
        EXPECT_NEAR(settledGainDb(compressor, dspmeasure::fromDb(c.levelDb)), c.expectedDb, 2e-3f)
            << c.levelDb << " dB, ratio " << c.ratio << ", knee " << c.kneeDb;
    }
}

// The gain computer and detector with their own roundings, sample for sample: the level is the
// single-precision logarithm times 20 in double, rounded to float; inside the knee the share
// (L - lower) / W in float, its product with 0.5 and the slope in double, rounded before the last
// product; the state moves by the attack or the release share; its linear gain 10^(state / 20) in
// double, stored as float; then the wet blend and the make-up. Noise sweeping from under the knee
// to far above it, at two knees.
// With the dry/wet and make-up set gliding, both step once a block from their built 1 and hold
// for the block's samples.
TEST(CompressorSoftKnee, TheGainComputerAndDetectorKeepTheirRoundings) {
    for (const auto& [knee, immediate] : {std::pair{6.0f, true}, std::pair{10.0f, false}}) {
        const float t = -18.0f, ratio = 3.0f, fs = kRate;
        CompressorSoftKnee compressor(kBlock, fs, 0.003f, 0.05f, t, ratio, knee);
        compressor.setDryWet(0.6f, immediate);
        compressor.setMakeupGainDB(4.0f, immediate);
        SmoothedValue wetGlide(immediate ? 0.6f : 1.0f, TimeConstantSec{1.0f}, fs / kBlock);
        SmoothedValue makeupGlide(immediate ? std::pow(10.0f, 4.0f / 20.0f) : 1.0f, TimeConstantSec{1.0f}, fs / kBlock);
        wetGlide.setTarget(0.6f, false);
        makeupGlide.setTarget(std::pow(10.0f, 4.0f / 20.0f), false);
        const auto share = [&](float seconds) {
            const auto scaled = static_cast<float>(static_cast<double>(seconds) / 2.2);
            return static_cast<float>(-std::expm1(-1.0 / (scaled * fs)));
        };
        const float attack = share(0.003f), release = share(0.05f);
        float state = 0.0f;
        unsigned seed = 5;
        std::vector<float> block(kBlock);
        for (int b = 0; b < 80; ++b) {
            const float amplitude = 0.02f + 0.9f * static_cast<float>(b % 20) / 19.0f;
            for (float& v : block) {
                seed = seed * 1664525u + 1013904223u;
                v = amplitude * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
            }
            const std::vector<float> in = block;
            compressor.process(block.data());
            const float wet = wetGlide.process();
            const float makeup = makeupGlide.process();
            for (int i = 0; i < kBlock; ++i) {
                const float x = in[static_cast<std::size_t>(i)];
                const auto level = static_cast<float>(20.0 * static_cast<double>(std::log10(std::fabs(x))));
                const float lower = t - knee * 0.5f, upper = t + knee * 0.5f, slope = 1.0f - 1.0f / ratio;
                float g = 0.0f;
                if (lower >= level) {
                    g = 0.0f;
                } else if (level < upper) {
                    g = static_cast<float>(static_cast<double>((level - lower) / knee) * 0.5 * static_cast<double>(slope)) *
                        (lower - level);
                } else {
                    g = (t - level) * slope;
                }
                state += (g - state) * (g < state ? attack : release);
                const auto linear = static_cast<float>(std::pow(10.0, static_cast<double>(state) / 20.0));
                ASSERT_EQ(block[static_cast<std::size_t>(i)], ((linear * x - x) * wet + x) * makeup)
                    << "knee " << knee << ", block " << b << ", sample " << i;
            }
            ASSERT_EQ(compressor.getGainMeterDB(), state) << "knee " << knee << ", block " << b;
        }
    }
}

// A threshold is taken as it comes, +infinity too (nothing then reaches it); a NaN or -infinity,
// which would leave the gain state no number, keeps the one before.
TEST(CompressorSoftKnee, ThresholdIsTakenUncheckedSaveWhereTheGainWouldBeNoNumber) {
    const struct {
        float thresholdDb;
        float expectedDb; // at a -10 dB level, ratio 4, knee 6 dB, built at -20 dB
    } rows[] = {{-30.0f, -15.0f}, {INFINITY, 0.0f}, {-INFINITY, -7.5f}, {NAN, -7.5f}};
    for (const auto& row : rows) {
        CompressorSoftKnee compressor(kBlock, kRate, 0.0f, 0.0f, -20.0f, 4.0f, 6.0f);
        compressor.setThreshDB(row.thresholdDb);
        EXPECT_NEAR(settledGainDb(compressor, dspmeasure::fromDb(-10.0f)), row.expectedDb, 2e-3f) << row.thresholdDb;
    }
}

// A knee set to -infinity is below 0 like any other negative width: the hard curve. A NaN or
// +infinity, which would leave the knee's share inf / inf, keeps the knee before. Built with a 6 dB
// knee; a -18 dB level at threshold -20 dB and ratio 2 lies inside it.
TEST(CompressorSoftKnee, ANonFiniteKneeIsTakenAsZeroOrKept) {
    const struct {
        float kneeDb;
        float expectedDb;
    } rows[] = {{-INFINITY, -1.0f}, {INFINITY, -0.5f * 25.0f / 12.0f}, {NAN, -0.5f * 25.0f / 12.0f}};
    for (const auto& row : rows) {
        CompressorSoftKnee compressor(kBlock, kRate, 0.0f, 0.0f, -20.0f, 2.0f, 6.0f);
        compressor.setKneeWidthDB(row.kneeDb);
        EXPECT_NEAR(settledGainDb(compressor, dspmeasure::fromDb(-18.0f)), row.expectedDb, 2e-3f) << row.kneeDb;
    }
}

// A NaN attack, release, ratio or dry/wet, and a make-up whose gain is no finite number, keep the
// setting before: the compressor plays on bit for bit as its twin that never saw it, through
// compression and release, and a later setting still moves it.
TEST(CompressorSoftKnee, ASettingThatWouldLeaveNoNumberKeepsTheOneBefore) {
    using Set = void (*)(CompressorSoftKnee&, float);
    const struct {
        const char* name;
        Set set;
        float value;
        float later;
    } cases[] = {
        {"attack", [](CompressorSoftKnee& c, float v) { c.setAttackTime(v); }, NAN, 0.05f},
        {"release", [](CompressorSoftKnee& c, float v) { c.setReleaseTime(v); }, NAN, 0.05f},
        {"ratio", [](CompressorSoftKnee& c, float v) { c.setRatioDB(v); }, NAN, 8.0f},
        {"dry/wet gliding", [](CompressorSoftKnee& c, float v) { c.setDryWet(v, false); }, NAN, 0.3f},
        {"dry/wet at once", [](CompressorSoftKnee& c, float v) { c.setDryWet(v, true); }, NAN, 0.3f},
        {"make-up NaN", [](CompressorSoftKnee& c, float v) { c.setMakeupGainDB(v, false); }, NAN, 6.0f},
        {"make-up 800 dB", [](CompressorSoftKnee& c, float v) { c.setMakeupGainDB(v, true); }, 800.0f, 6.0f},
    };
    const auto play = [](CompressorSoftKnee& c) {
        std::vector<float> out;
        std::vector<float> block(kBlock);
        for (int b = 0; b < 80; ++b) {
            const float amplitude = b < 40 ? 0.8f : 0.01f;
            for (int i = 0; i < kBlock; ++i) {
                block[static_cast<std::size_t>(i)] = amplitude * std::sin(0.05f * static_cast<float>(b * kBlock + i));
            }
            c.process(block.data());
            out.insert(out.end(), block.begin(), block.end());
        }
        return out;
    };
    for (const auto& c : cases) {
        CompressorSoftKnee compressor(kBlock, kRate, 0.01f, 0.2f, -20.0f, 4.0f, 6.0f);
        CompressorSoftKnee twin(kBlock, kRate, 0.01f, 0.2f, -20.0f, 4.0f, 6.0f);
        c.set(compressor, c.value);
        EXPECT_EQ(play(compressor), play(twin)) << c.name;
        c.set(compressor, c.later);
        c.set(twin, c.later);
        EXPECT_EQ(play(compressor), play(twin)) << c.name << " then " << c.later;
    }
}

TEST(CompressorSoftKnee, AttackFallsFastAndReleaseRecoversSlowlyAfterALoudBurst) {
    CompressorSoftKnee compressor(kBlock, kRate, 0.001f, 0.5f, -20.0f, 10.0f, 0.0f);
    EXPECT_EQ(compressor.getGainMeterDB(), 0.0f);
    std::vector<float> block(kBlock, 1.0f);
    for (int b = 0; b < 20; ++b) { // 29 ms: many attack times
        std::fill(block.begin(), block.end(), 1.0f);
        compressor.process(block.data());
    }
    EXPECT_NEAR(compressor.getGainMeterDB(), -18.0f, 0.05f);
    for (int b = 0; b < 20; ++b) { // silence: 0 dB computed, release toward it
        std::fill(block.begin(), block.end(), 0.0f);
        compressor.process(block.data());
    }
    EXPECT_LT(compressor.getGainMeterDB(), -15.0f);
    EXPECT_GT(compressor.getGainMeterDB(), -18.0f);
}

// Dry/wet 0 passes the input; make-up scales it, past the control's +30 dB too; a wet above 1 is
// taken as 1 and one below 0 as 0.
TEST(CompressorSoftKnee, DryWetAndMakeupMixTheCompressedSignal) {
    struct Case {
        float wet;
        float makeupDb;
        float expectedGain;
    };
    for (const Case& c :
         {Case{0.0f, 0.0f, 1.0f}, Case{-0.5f, 0.0f, 1.0f}, Case{0.0f, 6.0f, dspmeasure::fromDb(6.0f)}, Case{0.0f, 40.0f, 100.0f},
          Case{1.5f, 0.0f, dspmeasure::fromDb(-7.5f)}, Case{0.5f, 0.0f, 0.5f + 0.5f * dspmeasure::fromDb(-7.5f)}}) {
        CompressorSoftKnee compressor(kBlock, kRate, 0.0f, 0.0f, -20.0f, 4.0f, 0.0f);
        compressor.setDryWet(c.wet, true);
        compressor.setMakeupGainDB(c.makeupDb, true);
        std::vector<float> in(kBlock, dspmeasure::fromDb(-10.0f)), out(kBlock);
        compressor.process(in.data(), out.data());
        EXPECT_NEAR(out.back() / in.back(), c.expectedGain, 1e-4f * std::max(1.0f, c.expectedGain)) << c.wet << " " << c.makeupDb;
    }
}

// The detector covers 1 - exp(-1 / ((t / 2.2) fs)) of the way per sample, t the 10-90 % rise time
// (t / 2.2 rounded to float first): one loud sample after rest (computed gain -10 dB at ratio 2,
// threshold -20 dB) moves the gain by that share with the attack time, one silent sample after it
// back by that share with the release time. A time below 0 stands for 0.01 s (attack) or 0.1 s
// (release); a time of -0 is 0, the whole way at once. The share is held to 2e-4 of itself: the
// single-precision exponential of a share this small rounds about 1e-4 apart, while another
// rise-time factor moves it by far more.
TEST(CompressorSoftKnee, AttackAndReleaseCoverTheirRiseTimeShareEachSample) {
    const auto share = [](double seconds) {
        const double scaled = static_cast<double>(static_cast<float>(seconds / 2.2));
        return 1.0 - std::exp(-1.0 / (scaled * static_cast<double>(kRate)));
    };
    struct Case {
        float attackSec, releaseSec;
        double usedAttack, usedRelease;
    };
    for (const Case& c : {Case{0.01f, 0.5f, 0.01, 0.5}, Case{0.2f, 0.05f, 0.2, 0.05}, Case{-1.0f, -1.0f, 0.01, 0.1},
                         Case{-0.0f, -0.0f, 0.0, 0.0}}) {
        CompressorSoftKnee compressor(1, kRate, c.attackSec, c.releaseSec, -20.0f, 2.0f, 0.0f);
        float x = 1.0f;
        compressor.process(&x);
        const double attacked = -10.0 * share(c.usedAttack);
        EXPECT_NEAR(compressor.getGainMeterDB(), attacked, 2e-4 * std::fabs(attacked)) << c.attackSec;
        x = 0.0f;
        compressor.process(&x);
        const double released = attacked * (1.0 - share(c.usedRelease));
        EXPECT_NEAR(compressor.getGainMeterDB(), released, 2e-4 * std::fabs(released)) << c.releaseSec;
    }
}

// The share's own rounding, bit for bit: t / 2.2 is taken in double and rounded to float before the
// product with the rate. At 0.06 s and 0.24 s that gives a share one float step from the one of
// t / 2.2f taken in float and from the one of t / 2.2 kept in double (whether the product is then
// formed in float or in double does not matter at these times). One loud sample after rest moves
// the meter to exactly -10 dB times the attack share, one silent sample after it back by the
// release share.
TEST(CompressorSoftKnee, TheRiseTimeIsScaledInDoubleAndRoundedToFloatFirst) {
    const auto share = [](float seconds) {
        const auto scaled = static_cast<float>(static_cast<double>(seconds) / 2.2);
        return static_cast<float>(1.0 - std::exp(-1.0 / static_cast<double>(scaled * kRate)));
    };
    for (const auto& [attackSec, releaseSec] : {std::pair{0.06f, 0.24f}, std::pair{0.24f, 0.06f}}) {
        CompressorSoftKnee compressor(1, kRate, attackSec, releaseSec, -20.0f, 2.0f, 0.0f);
        float x = 1.0f;
        compressor.process(&x);
        const float attacked = -10.0f * share(attackSec);
        EXPECT_EQ(compressor.getGainMeterDB(), attacked) << attackSec;
        x = 0.0f;
        compressor.process(&x);
        EXPECT_EQ(compressor.getGainMeterDB(), attacked + (0.0f - attacked) * share(releaseSec)) << releaseSec;
    }
}

// The make-up's linear value is 10^(g / 20) in single precision, bit for bit: at 6 dB and -29.85 dB
// that is one float step from 10^(g / 20) taken in double and rounded. Nothing is compressed (a
// -6 dB input under a 0 dB threshold), so the block is the input times the make-up smoother's first
// step from that value.
TEST(CompressorSoftKnee, TheMakeupIsTenToTheGainOverTwentyInSinglePrecision) {
    for (const float db : {6.0f, -29.85f, 4.0f}) {
        CompressorSoftKnee compressor(kBlock, kRate, 0.0f, 0.0f, 0.0f, 4.0f, 0.0f);
        compressor.setMakeupGainDB(db, true);
        SmoothedValue makeup(1.0f, TimeConstantSec{1.0f}, kRate / kBlock);
        makeup.setImmediate(std::pow(10.0f, db / 20.0f));
        const float expected = 0.5f * makeup.process();
        std::vector<float> block(kBlock, 0.5f);
        compressor.process(block.data());
        for (const float y : block) {
            ASSERT_EQ(y, expected) << db;
        }
    }
}

// Make-up and dry/wet glide with a 1 s time constant, stepped once a block: one block after a 20 dB
// make-up change (nothing compressed) scales by a 1 s smoother's first step toward 10.
TEST(CompressorSoftKnee, MakeupAndDryWetGlideWithAOneSecondTimeConstant) {
    CompressorSoftKnee compressor(kBlock, kRate, 0.0f, 0.0f, 0.0f, 4.0f, 0.0f);
    compressor.setMakeupGainDB(20.0f, false);
    compressor.setDryWet(0.0f, false);
    SmoothedValue makeup(1.0f, TimeConstantSec{1.0f}, kRate / kBlock);
    SmoothedValue wet(1.0f, TimeConstantSec{1.0f}, kRate / kBlock);
    makeup.setTarget(10.0f, false);
    wet.setTarget(0.0f, false);
    std::vector<float> block(kBlock, 0.01f);
    compressor.process(block.data());
    // Below the threshold the gain is 1, so the wet share changes nothing and make-up alone shows.
    (void)wet.process();
    // The make-up is read back out of the output by a quotient, which rounds apart from the product.
    EXPECT_NEAR(block.back() / 0.01f, makeup.process(), 1e-6f);
    const float first = block.back();
    std::fill(block.begin(), block.end(), 0.01f);
    compressor.process(block.data());
    EXPECT_GT(block.back(), first);
    EXPECT_LT(block.back() / 0.01f, 1.1f); // about 0.3 % of the way per block at 64 samples
}

// Above the threshold the wet share shows: a dry/wet change from 1 to 0 takes the block one step of
// a 1 s glide at the block rate back toward the dry input. A 0.95 s or 1.05 s glide would land
// elsewhere.
TEST(CompressorSoftKnee, TheDryWetBlendGlidesWithAOneSecondTimeConstantWhenCompressing) {
    CompressorSoftKnee compressor(kBlock, kRate, 0.0f, 0.0f, -20.0f, 1000.0f, 0.0f);
    compressor.setDryWet(0.0f, false);
    std::vector<float> block(kBlock, 1.0f);
    compressor.process(block.data());
    const double gain = std::pow(10.0, static_cast<double>(compressor.getGainMeterDB()) / 20.0);
    ASSERT_LT(gain, 0.2); // compressed by about 20 dB
    const auto expected = [&](float seconds) {
        SmoothedValue wet(1.0f, TimeConstantSec{seconds}, kRate / kBlock);
        wet.setTarget(0.0f, false);
        return (gain - 1.0) * static_cast<double>(wet.process()) + 1.0;
    };
    EXPECT_NEAR(block.back(), expected(1.0f), 1e-6);
    EXPECT_GT(std::fabs(block.back() - expected(0.95f)), 1e-5);
    EXPECT_GT(std::fabs(block.back() - expected(1.05f)), 1e-5);
}

// The single-sample form steps both smoothers on every call (its 1 s counted in calls at the block
// rate), takes the gain from the key and applies it to the other sample, and leaves the gain meter
// as it was.
TEST(CompressorSoftKnee, TheSingleSampleFormStepsItsSmoothersEveryCallAndKeepsTheMeter) {
    CompressorSoftKnee compressor(kBlock, kRate, 0.0f, 0.0f, -20.0f, 4.0f, 0.0f);
    compressor.setMakeupGainDB(20.0f, false);
    SmoothedValue makeup(1.0f, TimeConstantSec{1.0f}, kRate / kBlock);
    makeup.setTarget(10.0f, false);
    for (int n = 0; n < 50; ++n) {
        // A quiet key: no reduction, so the make-up's glide alone scales the sample.
        ASSERT_NEAR(compressor.process(0.01f, 0.5f), 0.5f * makeup.process(), 1e-6f) << n;
    }
    // A loud key compresses the other sample (here 10 dB over the threshold at ratio 4: -7.5 dB at
    // rest with an instant detector); the meter is not written.
    CompressorSoftKnee keyed(kBlock, kRate, 0.0f, 0.0f, -20.0f, 4.0f, 0.0f);
    const float y = keyed.process(dspmeasure::fromDb(-10.0f), 0.25f);
    EXPECT_NEAR(y, 0.25f * dspmeasure::fromDb(-7.5f), 1e-6f);
    EXPECT_EQ(keyed.getGainMeterDB(), 0.0f);
    // The dry/wet steps on every call too: under a loud key its glide toward dry shows call by call.
    keyed.setDryWet(0.0f, false);
    SmoothedValue wet(1.0f, TimeConstantSec{1.0f}, kRate / kBlock);
    wet.setTarget(0.0f, false);
    const float gain = dspmeasure::fromDb(-7.5f);
    for (int n = 0; n < 50; ++n) {
        ASSERT_NEAR(keyed.process(dspmeasure::fromDb(-10.0f), 0.25f), ((gain * 0.25f - 0.25f) * wet.process() + 0.25f),
                    1e-6f)
            << n;
    }
}

TEST(CompressorSimpleSoftKnee, RatioNamesChooseTheRatioAndAnUnknownNameGivesOne) {
    CompressorSimpleSoftKnee compressor(kBlock, kRate, 0.5f, 0.5f, 0.0f, "2:1", 6.0f);
    EXPECT_EQ(compressor.getRatio(), 2.0f);
    EXPECT_EQ(compressor.getGainReductionDB(), 0.0f);
    const std::pair<std::string, float> names[] = {{"1:1", 1.0f},    {"4:1", 4.0f}, {"6:1", 6.0f}, {"10:1", 10.0f},
                                                   {"inf", 1000.0f}, {"INF", 1.0f}, {"3:1", 1.0f}, {"", 1.0f}};
    for (const auto& [name, ratio] : names) {
        compressor.setRatioDB(name);
        EXPECT_EQ(compressor.getRatio(), ratio) << name;
        EXPECT_EQ(compressor.getRatioName(), name);
    }
}

TEST(CompressorSimpleSoftKnee, TheGainReductionReadingFollowsTheBlocks) {
    CompressorSimpleSoftKnee compressor(kBlock, kRate, 0.0f, 0.0f, -20.0f, "inf", 0.0f);
    std::fill_n(compressor.getInputBuffer(), kBlock, 1.0f);
    std::vector<float> out(kBlock);
    compressor.process(compressor.getInputBuffer(), out.data());
    EXPECT_NEAR(compressor.getGainReductionDB(), -20.0f * 0.999f, 1e-3f);
    EXPECT_NEAR(out.back(), dspmeasure::fromDb(-20.0f * 0.999f), 1e-4f);
}

// Both constructor orders build the same compressor, and the two-buffer forms run one block.
TEST(CompressorSimpleSoftKnee, BothArgumentOrdersAndTheTwoBufferFormAgree) {
    CompressorSoftKnee first(kBlock, kRate, 0.0f, 0.0f, -20.0f, 4.0f, 0.0f);
    CompressorSoftKnee second(0.0f, 0.0f, -20.0f, 4.0f, 0.0f, kRate, kBlock);
    EXPECT_EQ(second.getBlockSize(), kBlock);
    EXPECT_EQ(settledGainDb(first, 1.0f), settledGainDb(second, 1.0f));

    CompressorSimpleSoftKnee wrapped(0.0f, 0.0f, -20.0f, "inf", 0.0f, kRate, kBlock);
    EXPECT_EQ(wrapped.getSampleRate(), kRate);
    EXPECT_EQ(wrapped.getBlockSize(), kBlock);
    EXPECT_EQ(wrapped.getRatio(), 1000.0f);
    EXPECT_EQ(wrapped.getRatioNames(), (std::vector<std::string>{"1:1", "2:1", "4:1", "6:1", "10:1", "inf"}));
    const std::vector<float> in(kBlock, 1.0f);
    std::vector<float> out(kBlock);
    wrapped.process(in.data(), out.data());
    EXPECT_NEAR(out.back(), dspmeasure::fromDb(-20.0f * 0.999f), 1e-4f);
}

// The wrapper's setters reach its compressor: built as the unit builds it and then given other
// settings, it gives the bits of a compressor built with those settings, block for block.
TEST(CompressorSimpleSoftKnee, EachSetterReachesItsCompressor) {
    CompressorSimpleSoftKnee wrapped(kBlock, kRate, 0.5f, 0.5f, 0.0f, "2:1", 6.0f);
    wrapped.setAttackTime(0.01f);
    wrapped.setReleaseTime(0.2f);
    wrapped.setThresholdDB(-20.0f);
    wrapped.setKneeWidthDB(4.0f);
    wrapped.setRatioDB("4:1");
    wrapped.setDryWet(0.7f, true);
    wrapped.setMakeupGainDB(3.0f, true);
    CompressorSoftKnee reference(kBlock, kRate, 0.01f, 0.2f, -20.0f, 4.0f, 4.0f);
    reference.setDryWet(0.7f, true);
    reference.setMakeupGainDB(3.0f, true);
    std::vector<float> in(kBlock), out(kBlock), expected(kBlock);
    for (int b = 0; b < 60; ++b) {
        const float amplitude = b < 30 ? 0.8f : 0.02f;
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = amplitude * std::sin(0.07f * static_cast<float>(b * kBlock + i));
        }
        wrapped.process(in.data(), out.data());
        reference.process(in.data(), expected.data());
        ASSERT_EQ(out, expected) << "block " << b;
        ASSERT_EQ(wrapped.getGainReductionDB(), reference.getGainMeterDB()) << "block " << b;
    }
}

// Silence keeps the envelope at the reference: the largest gain (0.25 + p1) x 4 p4 p5. A loud
// input pulls the gain toward 4 p1 p4 p5, and after it the slow follower sets the recovery.
TEST(CompressorSimple, GainRunsFromItsCeilingOnSilenceTowardItsFloorWhenLoud) {
    for (int index = 0; index < 4; ++index) {
        const CompressorSimple::Preset& p = CompressorSimple::kPresets[static_cast<std::size_t>(index)];
        CompressorSimple quiet(kBlock, kRate, 1.0f);
        quiet.setCompPreset(index);
        EXPECT_NEAR(quiet.process(1e-6f) / 1e-6f, (0.25f + p.floor) * 4.0f * p.scale * p.trim, 1e-4f) << index;

        CompressorSimple loud(kBlock, kRate, 1.0f);
        loud.setCompPreset(index);
        float gain = 0.0f;
        for (int i = 0; i < 44100; ++i) {
            gain = loud.process(1000.0f) / 1000.0f;
        }
        const float floorGain = 4.0f * p.floor * p.scale * p.trim;
        EXPECT_GT(gain, floorGain) << index;
        EXPECT_LT(gain, floorGain * 1.05f) << index;
    }
}

// The four presets' constants: reference, floor, fast and slow cutoffs (Hz), and the two scales.
// Preset 0 on silence gives its ceiling gain of about 1.705.
TEST(CompressorSimple, ThePresetsHoldTheirListedConstants) {
    const double listed[4][6] = {
        {0.040018, 0.0094037, 181.41, 2.7411, 1.6587, 0.99068},
        {0.036174, 0.0039881, 181.41, 1.6117, 1.7245, 0.99603},
        {0.022463, 0.0013243, 181.41, 1.0474, 1.9118, 0.99868},
        {0.0080708, 0.00025025, 181.41, 0.5, 5.3119, 0.99975},
    };
    for (std::size_t k = 0; k < 4; ++k) {
        const CompressorSimple::Preset& p = CompressorSimple::kPresets[k];
        const float stored[6] = {p.reference, p.floor, p.fastCutoffHz, p.slowCutoffHz, p.scale, p.trim};
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(stored[i], static_cast<float>(listed[k][i])) << "preset " << k << ", constant " << i;
        }
    }
    CompressorSimple quiet(kBlock, kRate, 1.0f);
    EXPECT_NEAR(quiet.process(1e-6f) / 1e-6f, 1.705f, 5e-4f);
}

// The detector path: the input scaled by input gain / 4.2426 and low-passed at 1000 Hz, its
// magnitude (held at the reference + 1e-7) followed at 181.41 Hz and 2.7411 Hz, both followers
// set to the larger. A loud burst, its decay and a quiet tone after a change to preset 1, 2 or 3
// (the followers retuned to that row's cutoffs, their states kept) run sample for sample as that
// chain gives them.
TEST(CompressorSimple, TheDetectorScalesBy4Point2426AndLowPassesAt1000Hz) {
    for (const auto& [inputGain, changedTo] : {std::pair{1.0f, 3}, std::pair{2.5f, 3}, std::pair{1.0f, 1}, std::pair{1.0f, 2}}) {
        SCOPED_TRACE(changedTo);
        CompressorSimple compressor(kBlock, kRate, inputGain);
        const CompressorSimple::Preset* preset = &CompressorSimple::kPresets[0];
        OnePoleLpf detector(1000.0f, kRate), fast(181.41f, kRate), slow(2.7411f, kRate);
        const float scale = inputGain / 4.2426f;
        for (int i = 0; i < 6000; ++i) {
            if (i == 3500) {
                // A preset change in the decay retunes both followers and keeps their states.
                compressor.setCompPreset(changedTo);
                preset = &CompressorSimple::kPresets[static_cast<std::size_t>(changedTo)];
                fast.setFreq(preset->fastCutoffHz);
                slow.setFreq(preset->slowCutoffHz);
            }
            const CompressorSimple::Preset& p = *preset;
            const float amplitude = i < 3000 ? 0.8f : (i < 3500 ? 0.0f : 0.02f);
            const float x = amplitude * std::sin(0.07f * static_cast<float>(i));
            const float floorLevel = p.reference + 1e-7f;
            const float e = std::max(floorLevel, std::fabs(detector.process(x * scale)));
            const float env = std::max(std::max(fast.process(e), slow.process(e)), floorLevel);
            fast.setState(env);
            slow.setState(env);
            const float expected = ((p.reference / env) * 0.25f + p.floor) * p.trim * 4.0f * x * p.scale;
            ASSERT_EQ(compressor.process(x), expected) << "gain " << inputGain << ", sample " << i;
        }
    }
}

// An index past either end (4, the first above 3, and 7; -1 below 0) selects preset 0 and its two
// follower cutoffs.
TEST(CompressorSimple, AnInvalidPresetActsAsPresetZeroAndAResetStartsAfresh) {
    for (const int index : {-1, 4, 7}) {
        CompressorSimple reference(kBlock, kRate, 1.0f);
        CompressorSimple invalid(kBlock, kRate, 1.0f);
        invalid.setCompPreset(3);
        invalid.setCompPreset(index);
        for (int i = 0; i < 2000; ++i) {
            const float x = 0.5f * std::sin(0.01f * static_cast<float>(i));
            ASSERT_EQ(invalid.process(x), reference.process(x)) << "index " << index << ", sample " << i;
        }
    }
    // A reset clears the detector and both followers and keeps the preset with its follower cutoffs:
    // a running compressor reset mid-signal runs on as one just built and given the same preset.
    for (const int index : {7, 2}) {
        CompressorSimple running(kBlock, kRate, 1.0f);
        running.setCompPreset(index);
        for (int i = 0; i < 2000; ++i) {
            running.process(0.5f * std::sin(0.01f * static_cast<float>(i)));
        }
        running.reset();
        CompressorSimple fresh(kBlock, kRate, 1.0f);
        fresh.setCompPreset(index);
        for (int i = 0; i < 2000; ++i) {
            const float x = 0.3f * std::sin(0.02f * static_cast<float>(i));
            ASSERT_EQ(running.process(x), fresh.process(x)) << "preset " << index << ", after reset, " << i;
        }
    }
}

// The limiter's setters take the value alone (nothing here glides or jumps); the unit's handlers
// pass it alone. A form that changes fails to build here.
static_assert(std::is_same_v<decltype(&UA1176::setInput), void (UA1176::*)(const float&)>, "setInput: value alone");
static_assert(std::is_same_v<decltype(&UA1176::setOutput), void (UA1176::*)(const float&)>, "setOutput: value alone");
static_assert(std::is_same_v<decltype(&UA1176::setAttack), void (UA1176::*)(const float&)>, "setAttack: value alone");
static_assert(std::is_same_v<decltype(&UA1176::setRelease), void (UA1176::*)(const float&)>, "setRelease: value alone");
static_assert(std::is_same_v<decltype(&UA1176::setBlend), void (UA1176::*)(const float&)>, "setBlend: value alone");
static_assert(std::is_same_v<decltype(&UA1176::setRatio), void (UA1176::*)(const std::string&)>,
              "setRatio: name alone");
static_assert(std::is_same_v<decltype(&UA1176::setGainReductionActive), void (UA1176::*)(bool)>,
              "setGainReductionActive: switch alone");
static_assert(std::is_same_v<decltype(&UA1176::setMeterMode), void (UA1176::*)(bool)>, "setMeterMode: switch alone");

// The other compressors' and the sustainer's setters: the level, make-up, dry/wet, sensitivity and
// output knobs take the init flag (they glide, or jump on a load); the rest take the value alone, the
// soft knee's ratio its name by value and the simple compressor's preset its index.
static_assert(std::is_same_v<decltype(&CS3::setLevel), void (CS3::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&CS3::setTone), void (CS3::*)(float)>);
static_assert(std::is_same_v<decltype(&CS3::setAttack), void (CS3::*)(float)>);
static_assert(std::is_same_v<decltype(&CS3::setSustain), void (CS3::*)(float)>);
static_assert(std::is_same_v<decltype(&CompressorSimple::setCompPreset), void (CompressorSimple::*)(int)>);
// The simple compressor has no virtual operations; its one-sample step takes and gives a float.
static_assert(!std::is_polymorphic_v<CompressorSimple>);
static_assert(std::is_same_v<decltype(static_cast<float (CompressorSimple::*)(float)>(&CompressorSimple::process)),
                             float (CompressorSimple::*)(float)>);
using SoftKnee = CompressorSimpleSoftKnee;
static_assert(std::is_same_v<decltype(&SoftKnee::setAttackTime), void (SoftKnee::*)(float)>);
static_assert(std::is_same_v<decltype(&SoftKnee::setReleaseTime), void (SoftKnee::*)(float)>);
static_assert(std::is_same_v<decltype(&SoftKnee::setThresholdDB), void (SoftKnee::*)(float)>);
static_assert(std::is_same_v<decltype(&SoftKnee::setKneeWidthDB), void (SoftKnee::*)(float)>);
static_assert(std::is_same_v<decltype(&SoftKnee::setRatioDB), void (SoftKnee::*)(std::string)>);
static_assert(std::is_same_v<decltype(&SoftKnee::setMakeupGainDB), void (SoftKnee::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&SoftKnee::setDryWet), void (SoftKnee::*)(float, bool)>);
// The compressor the wrapper owns: its settings take the value alone (the next sample uses it), its
// make-up and dry/wet the init flag too; the ratio is a plain number here.
static_assert(std::is_same_v<decltype(&CompressorSoftKnee::setAttackTime), void (CompressorSoftKnee::*)(float)>);
static_assert(std::is_same_v<decltype(&CompressorSoftKnee::setReleaseTime), void (CompressorSoftKnee::*)(float)>);
static_assert(std::is_same_v<decltype(&CompressorSoftKnee::setThreshDB), void (CompressorSoftKnee::*)(float)>);
static_assert(std::is_same_v<decltype(&CompressorSoftKnee::setRatioDB), void (CompressorSoftKnee::*)(float)>);
static_assert(std::is_same_v<decltype(&CompressorSoftKnee::setKneeWidthDB), void (CompressorSoftKnee::*)(float)>);
static_assert(
    std::is_same_v<decltype(&CompressorSoftKnee::setMakeupGainDB), void (CompressorSoftKnee::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&CompressorSoftKnee::setDryWet), void (CompressorSoftKnee::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&DynaComp::setSensitivity), void (DynaComp::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&DynaComp::setOutput), void (DynaComp::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Sustain::setOutput), void (Sustain::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Sustain::setSensitivity), void (Sustain::*)(float, bool)>);

// process writes nothing: the outputs keep what they held and the inputs stay as they are.
TEST(UA1176, WritesNothingAndItsMeterReadsZero) {
    UA1176 limiter(4, kRate);
    limiter.setRatio("4+8+12");
    limiter.setMeterMode(true);
    limiter.setInput(0.9f);
    const std::vector<float> leftIn{0.1f, 0.2f, 0.3f, 0.4f}, rightIn{-1.0f, 0.0f, 1.0f, 0.5f};
    std::vector<float> left(leftIn), right(rightIn), outL(4, 7.0f), outR(4, -7.0f);
    limiter.process(left.data(), right.data(), outL.data(), outR.data());
    EXPECT_EQ(outL, std::vector<float>(4, 7.0f));
    EXPECT_EQ(outR, std::vector<float>(4, -7.0f));
    EXPECT_EQ(left, leftIn);
    EXPECT_EQ(right, rightIn);
    EXPECT_EQ(limiter.getDisplayMeterValue(), 0.0f);
    // Every other setter as well, and the meter still reads 0.
    limiter.setOutput(0.2f);
    limiter.setAttack(0.7f);
    limiter.setRelease(0.1f);
    limiter.setBlend(1.0f);
    limiter.setGainReductionActive(true);
    limiter.setMeterMode(false);
    limiter.setRatio("not a ratio");
    limiter.process(left.data(), right.data(), outL.data(), outR.data());
    EXPECT_EQ(limiter.getDisplayMeterValue(), 0.0f);
    // The block size and rate it was built with.
    EXPECT_EQ(limiter.getBlockSize(), 4);
    EXPECT_EQ(limiter.getSampleRate(), kRate);
    // The eleven ratio-button combinations, in the order the unit's list offers them.
    const std::vector<std::string> modes{"none", "4", "8", "12", "20", "4+8", "8+12", "12+20", "4+8+12", "8+12+20", "all"};
    EXPECT_EQ(limiter.getRatioModes(), modes);
}

} // namespace

// The wrapper passes each init flag on: make-up and dry/wet jump with it and glide without it, on a
// tone the compressor works on.
TEST(CompressorSimpleSoftKnee, ItsMakeupAndDryWetJumpWithTheFlagAndGlideWithout) {
    struct Row {
        const char* name;
        void (*set)(CompressorSimpleSoftKnee&, bool);
    };
    const Row rows[] = {
        {"setMakeupGainDB", [](CompressorSimpleSoftKnee& c, bool now) { c.setMakeupGainDB(6.0f, now); }},
        {"setDryWet", [](CompressorSimpleSoftKnee& c, bool now) { c.setDryWet(0.2f, now); }},
    };
    auto make = [] { return std::make_unique<CompressorSimpleSoftKnee>(kBlock, kRate, 0.01f, 0.1f, -20.0f, "4:1", 0.0f); };
    auto run = [](CompressorSimpleSoftKnee& c, int b) {
        std::vector<float> in(kBlock), out(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            in[static_cast<std::size_t>(i)] = 0.5f * std::sin(0.05f * static_cast<float>(b * kBlock + i));
        }
        c.process(in.data(), out.data());
        return out;
    };
    for (const Row& row : rows) {
        initflag::expectJumpsAndGlideArrives(row.name, make, row.set, run, 50, -1, -1.0);
    }
}
