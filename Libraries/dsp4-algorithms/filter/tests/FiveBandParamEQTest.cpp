#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "FilterTestSignals.h"
#include "InitFlagChecks.h"

#include "dsp4-math/SmoothedValue.h"
#include "filter/FiveBandParamEQ/FiveBandParamEQ.h"
#include "filter/LowPass/LowPass.h"

// Per band the type and the order take the value alone, the frequency, Q, gain and bypass the
// init flag; then the level with the flag, and the stereo block.
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter1Type), void (FiveBandParamEQ::*)(int)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter1Frequency), void (FiveBandParamEQ::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter1Q), void (FiveBandParamEQ::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter1GainDB), void (FiveBandParamEQ::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter1Order), void (FiveBandParamEQ::*)(int)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter1Bypass), void (FiveBandParamEQ::*)(bool, bool)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter2Type), void (FiveBandParamEQ::*)(int)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter2Frequency), void (FiveBandParamEQ::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter2Q), void (FiveBandParamEQ::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter2GainDB), void (FiveBandParamEQ::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter2Order), void (FiveBandParamEQ::*)(int)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter2Bypass), void (FiveBandParamEQ::*)(bool, bool)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter3Type), void (FiveBandParamEQ::*)(int)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter3Frequency), void (FiveBandParamEQ::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter3Q), void (FiveBandParamEQ::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter3GainDB), void (FiveBandParamEQ::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter3Order), void (FiveBandParamEQ::*)(int)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter3Bypass), void (FiveBandParamEQ::*)(bool, bool)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter4Type), void (FiveBandParamEQ::*)(int)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter4Frequency), void (FiveBandParamEQ::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter4Q), void (FiveBandParamEQ::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter4GainDB), void (FiveBandParamEQ::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter4Order), void (FiveBandParamEQ::*)(int)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter4Bypass), void (FiveBandParamEQ::*)(bool, bool)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter5Type), void (FiveBandParamEQ::*)(int)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter5Frequency), void (FiveBandParamEQ::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter5Q), void (FiveBandParamEQ::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter5GainDB), void (FiveBandParamEQ::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter5Order), void (FiveBandParamEQ::*)(int)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setFilter5Bypass), void (FiveBandParamEQ::*)(bool, bool)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::setLevelDB), void (FiveBandParamEQ::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&FiveBandParamEQ::process),
                             void (FiveBandParamEQ::*)(const float*, const float*, float*, float*)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using filtertest::noise;

struct BandSetting {
    int type;
    float hz;
    float q;
    float gainDb;
    int order;
};

// Band 3 as given, the others bypassed, every value at once.
void configureBand3(FiveBandParamEQ& eq, const BandSetting& s) {
    eq.setFilter3Type(s.type);
    eq.setFilter3Order(s.order);
    eq.setFilter3Frequency(s.hz, true);
    eq.setFilter3Q(s.q, true);
    eq.setFilter3GainDB(s.gainDb, true);
    eq.setFilter3Bypass(false, true);
}

// Every band as given; each bypass cleared at once where allAtOnce, else band 3 at once and the
// others fading in.
void configureAll(FiveBandParamEQ& eq, const BandSetting (&settings)[5], bool allAtOnce) {
    using Type = void (FiveBandParamEQ::*)(int);
    using Value = void (FiveBandParamEQ::*)(float, bool);
    using Flag = void (FiveBandParamEQ::*)(bool, bool);
    const std::array<Type, 5> types = {&FiveBandParamEQ::setFilter1Type, &FiveBandParamEQ::setFilter2Type,
                                       &FiveBandParamEQ::setFilter3Type, &FiveBandParamEQ::setFilter4Type,
                                       &FiveBandParamEQ::setFilter5Type};
    const std::array<Type, 5> orders = {&FiveBandParamEQ::setFilter1Order, &FiveBandParamEQ::setFilter2Order,
                                        &FiveBandParamEQ::setFilter3Order, &FiveBandParamEQ::setFilter4Order,
                                        &FiveBandParamEQ::setFilter5Order};
    const std::array<Value, 5> frequencies = {
        &FiveBandParamEQ::setFilter1Frequency, &FiveBandParamEQ::setFilter2Frequency,
        &FiveBandParamEQ::setFilter3Frequency, &FiveBandParamEQ::setFilter4Frequency,
        &FiveBandParamEQ::setFilter5Frequency};
    const std::array<Value, 5> qs = {&FiveBandParamEQ::setFilter1Q, &FiveBandParamEQ::setFilter2Q,
                                     &FiveBandParamEQ::setFilter3Q, &FiveBandParamEQ::setFilter4Q,
                                     &FiveBandParamEQ::setFilter5Q};
    const std::array<Value, 5> gains = {&FiveBandParamEQ::setFilter1GainDB, &FiveBandParamEQ::setFilter2GainDB,
                                        &FiveBandParamEQ::setFilter3GainDB, &FiveBandParamEQ::setFilter4GainDB,
                                        &FiveBandParamEQ::setFilter5GainDB};
    const std::array<Flag, 5> bypasses = {&FiveBandParamEQ::setFilter1Bypass, &FiveBandParamEQ::setFilter2Bypass,
                                          &FiveBandParamEQ::setFilter3Bypass, &FiveBandParamEQ::setFilter4Bypass,
                                          &FiveBandParamEQ::setFilter5Bypass};
    for (int b = 0; b < 5; ++b) {
        (eq.*types[b])(settings[b].type);
        (eq.*orders[b])(settings[b].order);
        (eq.*frequencies[b])(settings[b].hz, true);
        (eq.*qs[b])(settings[b].q, true);
        (eq.*gains[b])(settings[b].gainDb, true);
        (eq.*bypasses[b])(false, allAtOnce || b == 2);
    }
    eq.setLevelDB(2.0f, true);
}

float gainDb(FiveBandParamEQ& eq, float hz) {
    return filtertest::sineGainDb([&eq](float* left, float* right) { eq.process(left, right, left, right); }, hz,
                                  kBlock, kRate);
}

TEST(FiveBandParamEQ, EachBandTypeShapesTheResponseAtItsFrequency) {
    struct Case {
        const char* name;
        BandSetting band;
        float probeHz;
        float expectedDb;
        float toleranceDb;
    };
    const Case cases[] = {
        {"peaking +12 dB at its centre", {2, 1000.0f, 1.0f, 12.0f, 1}, 1000.0f, 12.0f, 0.1f},
        {"peaking far below", {2, 1000.0f, 1.0f, 12.0f, 1}, 30.0f, 0.0f, 0.2f},
        {"type 7 filters as peaking", {7, 1000.0f, 1.0f, -9.0f, 1}, 1000.0f, -9.0f, 0.1f},
        {"type -1 filters as peaking", {-1, 1000.0f, 1.0f, -9.0f, 1}, 1000.0f, -9.0f, 0.1f},
        {"type 5 filters as peaking", {5, 300.0f, 1.0f, 6.0f, 1}, 300.0f, 6.0f, 0.1f},
        {"low shelf +6 dB below", {1, 200.0f, 0.707f, 6.0f, 1}, 20.0f, 6.0f, 0.2f},
        {"low shelf half the gain at its corner", {1, 200.0f, 0.707f, 6.0f, 1}, 200.0f, 3.0f, 0.2f},
        {"high shelf -6 dB above", {3, 2000.0f, 0.707f, -6.0f, 1}, 15000.0f, -6.0f, 0.3f},
        {"low cut 12 dB/oct -3 dB at the cutoff", {0, 500.0f, 0.707f, 0.0f, 1}, 500.0f, -3.0f, 0.3f},
        {"low cut 48 dB/oct two octaves below", {0, 1000.0f, 0.707f, 0.0f, 4}, 250.0f, -67.7f, 1.0f},
        {"high cut 6 dB/oct a decade above", {4, 1000.0f, 0.707f, 0.0f, 0}, 10000.0f, -20.0f, 1.5f},
        {"high cut 24 dB/oct -3 dB at the cutoff", {4, 2000.0f, 0.707f, 0.0f, 2}, 2000.0f, -3.0f, 0.3f},
    };
    for (const Case& c : cases) {
        FiveBandParamEQ eq(kBlock, kRate);
        configureBand3(eq, c.band);
        EXPECT_NEAR(gainDb(eq, c.probeHz), c.expectedDb, c.toleranceDb) << c.name;
    }
}

TEST(FiveBandParamEQ, ACutBandDropsItsGainAndQ) {
    FiveBandParamEQ eq(kBlock, kRate);
    eq.setFilter2Type(2);
    eq.setFilter2Q(2.0f, false);
    eq.setFilter2GainDB(6.0f, false);
    eq.setFilter2Type(0);
    EXPECT_EQ(eq.getFilter2Q(), 0.7f);
    EXPECT_EQ(eq.getFilter2GainDB(), 0.0f);
    eq.setFilter2Q(5.0f, false);
    eq.setFilter2GainDB(6.0f, true);
    EXPECT_EQ(eq.getFilter2Q(), 0.7f);
    EXPECT_EQ(eq.getFilter2GainDB(), 0.0f);
    eq.setFilter2Type(4); // cut to cut keeps the Q
    EXPECT_EQ(eq.getFilter2Q(), 0.7f);
    // Back at a bell the band keeps the cut's Q and gain until they are set, and takes them again.
    eq.setFilter2Type(2);
    EXPECT_EQ(eq.getFilter2Q(), 0.7f);
    EXPECT_EQ(eq.getFilter2GainDB(), 0.0f);
    eq.setFilter2Q(5.0f, false);
    eq.setFilter2GainDB(6.0f, false);
    EXPECT_EQ(eq.getFilter2Q(), 5.0f);
    EXPECT_EQ(eq.getFilter2GainDB(), 6.0f);
    FiveBandParamEQ fresh(kBlock, kRate);
    fresh.setFilter1Type(0); // from the built high cut: Q stays 0.707
    EXPECT_EQ(fresh.getFilter1Q(), 0.707f);
    EXPECT_EQ(fresh.getFilter1Type(), 0);
    EXPECT_EQ(fresh.getBand(0, 1).getType(), 0);
}

TEST(FiveBandParamEQ, LevelScalesBothOutputsAndBypassedBandsPassTheInput) {
    FiveBandParamEQ eq(kBlock, kRate);
    eq.setLevelDB(-6.0f, true);
    EXPECT_NEAR(eq.getLevelDB(), -6.0f, 1e-6f);
    // The read-back is of the level as the smoother holds it (a float), not of the exact factor.
    for (const float db : {-6.0f, -4.0f, -3.5f, 2.25f}) {
        eq.setLevelDB(db, false);
        const auto target = static_cast<float>(std::pow(10.0, static_cast<double>(db) / 20.0));
        EXPECT_EQ(eq.getLevelDB(), static_cast<float>(20.0 * std::log10(static_cast<double>(target)))) << db;
    }
    eq.setLevelDB(-6.0f, true);
    const std::vector<float> in = noise(kBlock, 4u);
    std::vector<float> left(in), right(in);
    eq.process(left.data(), right.data(), left.data(), right.data());
    const float level = std::pow(10.0f, -6.0f / 20.0f);
    for (std::size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(left[i], in[i] * level) << i;
        EXPECT_EQ(right[i], in[i] * level) << i;
    }
}

// Built with every band at 1000 Hz, Q 0.707 and 0 dB; the controls glide with a 10 ms time
// constant, one step a block: a level moved from -20 dB to 0 dB has closed 1 - e^(-k N / (0.01 fs))
// of the way after k blocks of N samples (the bands, still bypassed, pass the input).
TEST(FiveBandParamEQ, BandsStartAt1kHzAndControlsGlideWithATenMillisecondTimeConstant) {
    FiveBandParamEQ eq(kBlock, kRate);
    const float built[5][3] = {
        {eq.getFilter1Frequency(), eq.getFilter1Q(), eq.getFilter1GainDB()},
        {eq.getFilter2Frequency(), eq.getFilter2Q(), eq.getFilter2GainDB()},
        {eq.getFilter3Frequency(), eq.getFilter3Q(), eq.getFilter3GainDB()},
        {eq.getFilter4Frequency(), eq.getFilter4Q(), eq.getFilter4GainDB()},
        {eq.getFilter5Frequency(), eq.getFilter5Q(), eq.getFilter5GainDB()},
    };
    for (int b = 0; b < 5; ++b) {
        EXPECT_EQ(built[b][0], 1000.0f) << "band " << b + 1;
        EXPECT_EQ(built[b][1], 0.707f) << "band " << b + 1;
        EXPECT_EQ(built[b][2], 0.0f) << "band " << b + 1;
    }
    eq.setLevelDB(-20.0f, true);
    eq.setLevelDB(0.0f, false);
    for (int k = 1; k <= 20; ++k) {
        std::vector<float> left(kBlock, 1.0f), right(kBlock, 1.0f);
        eq.process(left.data(), right.data(), left.data(), right.data());
        const double expected = 1.0 - 0.9 * std::exp(-k * kBlock / (0.01 * kRate));
        // The law in double against the float glide, stepped once a block (1e-7 seen).
        EXPECT_NEAR(left.back(), expected, 5e-7) << "block " << k;
        EXPECT_EQ(right.back(), left.back()) << "block " << k;
    }
}

// Built and untouched, every band is a bypassed high cut of order 1 and the level is 1 (0 dB): both
// channels come out as they went in, bit for bit, from the first block.
TEST(FiveBandParamEQ, ABuiltEqualiserPassesItsInputAtUnitLevel) {
    FiveBandParamEQ eq(kBlock, kRate);
    EXPECT_EQ(eq.getLevelDB(), 0.0f);
    const int types[5] = {eq.getFilter1Type(), eq.getFilter2Type(), eq.getFilter3Type(), eq.getFilter4Type(),
                          eq.getFilter5Type()};
    const int orders[5] = {eq.getFilter1Order(), eq.getFilter2Order(), eq.getFilter3Order(), eq.getFilter4Order(),
                           eq.getFilter5Order()};
    const bool bypasses[5] = {eq.getFilter1Bypass(), eq.getFilter2Bypass(), eq.getFilter3Bypass(),
                              eq.getFilter4Bypass(), eq.getFilter5Bypass()};
    for (int b = 0; b < 5; ++b) {
        EXPECT_EQ(types[b], 4) << "band " << b + 1;
        EXPECT_EQ(orders[b], 1) << "band " << b + 1;
        EXPECT_FALSE(bypasses[b]) << "band " << b + 1;
        EXPECT_EQ(eq.getBand(b, 0).getMix(), 0.0f) << "band " << b + 1;
        EXPECT_EQ(eq.getBand(b, 1).getMix(), 0.0f) << "band " << b + 1;
    }
    for (int block = 0; block < 4; ++block) {
        const std::vector<float> inLeft = noise(kBlock, 60u + block), inRight = noise(kBlock, 70u + block);
        std::vector<float> left(kBlock), right(kBlock);
        eq.process(inLeft.data(), inRight.data(), left.data(), right.data());
        ASSERT_EQ(left, inLeft) << block;
        ASSERT_EQ(right, inRight) << block;
    }
}

// A switch to a cut sets the band's Q target to 0.7 and its gain target to 0 dB; both glide there at
// the band's 10 ms block-rate pace, not at once: a bell taken back a block later plays on from where
// the glides stand, as a twin band retuned from such smoothers does, bit for bit.
TEST(FiveBandParamEQ, ACutSwitchGlidesTheQAndGainToTheirCutValues) {
    FiveBandParamEQ eq(kBlock, kRate);
    eq.setFilter2Type(2);
    eq.setFilter2Frequency(800.0f, true);
    eq.setFilter2Q(2.0f, true);
    eq.setFilter2GainDB(6.0f, true);
    eq.setFilter2Bypass(false, true);
    const float rate = kRate / static_cast<float>(kBlock);
    SmoothedValue hz(800.0f, TimeConstantSec{0.01f}, rate), q(2.0f, TimeConstantSec{0.01f}, rate),
        gainDb(6.0f, TimeConstantSec{0.01f}, rate);
    FiveBandParamEQBand reference(kBlock, kRate);
    reference.setType(2);
    reference.setBypass(false, true);
    const std::vector<float> in = noise(kBlock * 12, 81u);
    for (int block = 0; block < 12; ++block) {
        if (block == 2) {
            eq.setFilter2Type(0);
            reference.setType(0);
            q.setTarget(0.7f);
            gainDb.setTarget(0.0f);
        }
        if (block == 3) {
            eq.setFilter2Type(2);
            reference.setType(2);
        }
        std::vector<float> left(in.begin() + block * kBlock, in.begin() + (block + 1) * kBlock), right(left);
        eq.process(left.data(), right.data(), left.data(), right.data());
        reference.setAll(gainDb.process(), hz.process(), q.process());
        for (int i = 0; i < kBlock; ++i) {
            const float y = reference.processSample(in[static_cast<std::size_t>(block * kBlock + i)]);
            ASSERT_EQ(left[static_cast<std::size_t>(i)], y) << block << " " << i;
            ASSERT_EQ(right[static_cast<std::size_t>(i)], y) << block << " " << i;
        }
    }
    EXPECT_EQ(eq.getFilter2Q(), 0.7f);
    EXPECT_EQ(eq.getFilter2GainDB(), 0.0f);
}

TEST(FiveBandParamEQ, BypassFadesTheBandOutOverAboutThreeMilliseconds) {
    FiveBandParamEQ eq(kBlock, kRate);
    configureBand3(eq, {2, 1000.0f, 1.0f, 12.0f, 1});
    EXPECT_EQ(eq.getBand(2, 0).getMix(), 1.0f);
    eq.setFilter3Bypass(true, false);
    EXPECT_TRUE(eq.getFilter3Bypass());
    std::vector<float> left(kBlock, 0.0f), right(kBlock, 0.0f);
    const int samples3ms = static_cast<int>(0.0032f * kRate);
    for (int done = 0; done < samples3ms; done += kBlock) {
        eq.process(left.data(), right.data(), left.data(), right.data());
    }
    const float mix = eq.getBand(2, 0).getMix();
    EXPECT_GT(mix, 0.2f); // about 1/e after one time constant
    EXPECT_LT(mix, 0.45f);
    for (int b = 0; b < 40; ++b) {
        eq.process(left.data(), right.data(), left.data(), right.data());
    }
    EXPECT_NEAR(gainDb(eq, 1000.0f), 0.0f, 1e-3f);
}

// A block of any length, in place or into separate buffers, equals the bands run one sample at a
// time in series.
TEST(FiveBandParamEQ, BlocksInPlaceOrNotEqualTheBandsRunSampleBySample) {
    constexpr int kOdd = 13;
    const BandSetting settings[5] = {{0, 80.0f, 0.7f, 0.0f, 2},
                                     {1, 200.0f, 0.8f, 4.0f, 1},
                                     {2, 900.0f, 2.0f, -6.0f, 1},
                                     {3, 4000.0f, 0.7f, 3.0f, 1},
                                     {4, 9000.0f, 0.7f, 0.0f, 3}};
    FiveBandParamEQ inPlace(kOdd, kRate);
    FiveBandParamEQ separate(kOdd, kRate);
    configureAll(inPlace, settings, false);
    configureAll(separate, settings, false);
    std::vector<FiveBandParamEQBand> reference(5, FiveBandParamEQBand(kOdd, kRate));
    for (int b = 0; b < 5; ++b) {
        reference[static_cast<std::size_t>(b)].setType(settings[b].type);
        reference[static_cast<std::size_t>(b)].setOrder(settings[b].order);
        reference[static_cast<std::size_t>(b)].setBypass(false, b == 2);
    }
    const float level = std::pow(10.0f, 2.0f / 20.0f);
    const std::vector<float> in = noise(kOdd * 20, 8u);
    for (int block = 0; block < 20; ++block) {
        const float* first = in.data() + block * kOdd;
        std::vector<float> left(first, first + kOdd), right(left), outLeft(kOdd), outRight(kOdd);
        inPlace.process(left.data(), right.data(), left.data(), right.data());
        separate.process(first, first, outLeft.data(), outRight.data());
        for (int b = 0; b < 5; ++b) {
            reference[static_cast<std::size_t>(b)].setAll(settings[b].gainDb, settings[b].hz, settings[b].q);
        }
        for (int i = 0; i < kOdd; ++i) {
            float y = first[i];
            for (auto& band : reference) {
                y = band.processSample(y);
            }
            y *= level;
            ASSERT_EQ(left[static_cast<std::size_t>(i)], y) << block << " " << i;
            ASSERT_EQ(outLeft[static_cast<std::size_t>(i)], y) << block << " " << i;
            ASSERT_EQ(right[static_cast<std::size_t>(i)], y) << block << " " << i;
        }
    }
}

// Every band's frequency, Q and gain moved without immediate glide from their built 1000 Hz, 0.707 and
// 0 dB as smoothers of 0.01 s time constant stepped once a block (at the block rate), each band on
// its own: the bands follow a twin retuned each block from such smoothers, bit for bit, and a 0.011
// s time constant is told apart.
TEST(FiveBandParamEQ, EachBandsFrequencyQAndGainGlideOnceABlockWithATenMillisecondTimeConstant) {
    FiveBandParamEQ eq(kBlock, kRate);
    constexpr int kGliding = 5;
    const BandSetting to[kGliding] = {{2, 150.0f, 1.5f, 5.0f, 1},
                                      {1, 300.0f, 0.9f, 6.0f, 1},
                                      {2, 2500.0f, 3.0f, -9.0f, 1},
                                      {3, 6000.0f, 0.5f, 4.0f, 1},
                                      {2, 9000.0f, 2.0f, -6.0f, 1}};
    using Value = void (FiveBandParamEQ::*)(float, bool);
    using Type = void (FiveBandParamEQ::*)(int);
    using Switch = void (FiveBandParamEQ::*)(bool, bool);
    const Type types[kGliding] = {&FiveBandParamEQ::setFilter1Type, &FiveBandParamEQ::setFilter2Type,
                                  &FiveBandParamEQ::setFilter3Type, &FiveBandParamEQ::setFilter4Type,
                                  &FiveBandParamEQ::setFilter5Type};
    const Value frequencies[kGliding] = {&FiveBandParamEQ::setFilter1Frequency, &FiveBandParamEQ::setFilter2Frequency,
                                         &FiveBandParamEQ::setFilter3Frequency, &FiveBandParamEQ::setFilter4Frequency,
                                         &FiveBandParamEQ::setFilter5Frequency};
    const Value qs[kGliding] = {&FiveBandParamEQ::setFilter1Q, &FiveBandParamEQ::setFilter2Q,
                                &FiveBandParamEQ::setFilter3Q, &FiveBandParamEQ::setFilter4Q,
                                &FiveBandParamEQ::setFilter5Q};
    const Value gains[kGliding] = {&FiveBandParamEQ::setFilter1GainDB, &FiveBandParamEQ::setFilter2GainDB,
                                   &FiveBandParamEQ::setFilter3GainDB, &FiveBandParamEQ::setFilter4GainDB,
                                   &FiveBandParamEQ::setFilter5GainDB};
    const Switch bypasses[kGliding] = {&FiveBandParamEQ::setFilter1Bypass, &FiveBandParamEQ::setFilter2Bypass,
                                       &FiveBandParamEQ::setFilter3Bypass, &FiveBandParamEQ::setFilter4Bypass,
                                       &FiveBandParamEQ::setFilter5Bypass};
    for (int b = 0; b < kGliding; ++b) {
        (eq.*types[b])(to[b].type);
        (eq.*bypasses[b])(false, true);
        (eq.*frequencies[b])(to[b].hz, false);
        (eq.*qs[b])(to[b].q, false);
        (eq.*gains[b])(to[b].gainDb, false);
    }
    struct Glide {
        SmoothedValue hz, q, gainDb;
    };
    const auto glides = [](float seconds) {
        std::vector<Glide> g;
        for (int b = 0; b < kGliding; ++b) {
            const float rate = kRate / static_cast<float>(kBlock);
            g.push_back({SmoothedValue(1000.0f, TimeConstantSec{seconds}, rate),
                         SmoothedValue(0.707f, TimeConstantSec{seconds}, rate),
                         SmoothedValue(0.0f, TimeConstantSec{seconds}, rate)});
        }
        return g;
    };
    std::vector<Glide> glide = glides(0.01f), slower = glides(0.011f);
    std::vector<FiveBandParamEQBand> reference(kGliding, FiveBandParamEQBand(kBlock, kRate));
    for (int b = 0; b < kGliding; ++b) {
        for (Glide* g : {&glide[static_cast<std::size_t>(b)], &slower[static_cast<std::size_t>(b)]}) {
            g->hz.setTarget(to[b].hz, false);
            g->q.setTarget(to[b].q, false);
            g->gainDb.setTarget(to[b].gainDb, false);
        }
        reference[static_cast<std::size_t>(b)].setType(to[b].type);
        reference[static_cast<std::size_t>(b)].setBypass(false, true);
    }
    const std::vector<float> in = noise(kBlock * 30, 12u);
    for (int block = 0; block < 30; ++block) {
        std::vector<float> left(in.begin() + block * kBlock, in.begin() + (block + 1) * kBlock), right(left);
        eq.process(left.data(), right.data(), left.data(), right.data());
        bool apart = false;
        for (int b = 0; b < kGliding; ++b) {
            Glide& g = glide[static_cast<std::size_t>(b)];
            Glide& s = slower[static_cast<std::size_t>(b)];
            const float hz = g.hz.process(), q = g.q.process(), gainDb = g.gainDb.process();
            reference[static_cast<std::size_t>(b)].setAll(gainDb, hz, q);
            apart = apart || std::fabs(s.hz.process() - hz) > 1.0f;
            (void)s.q.process();
            (void)s.gainDb.process();
        }
        if (block < 10) {
            EXPECT_TRUE(apart) << block;
        }
        for (int i = 0; i < kBlock; ++i) {
            float y = in[static_cast<std::size_t>(block * kBlock + i)];
            for (auto& band : reference) {
                y = band.processSample(y);
            }
            ASSERT_EQ(left[static_cast<std::size_t>(i)], y) << block << " " << i;
            ASSERT_EQ(right[static_cast<std::size_t>(i)], y) << block << " " << i;
        }
    }
}

// Every band's frequency, Q, gain and bypass and the level jump with the init flag and glide (or
// fade) without it, on each band; the glides end where the jumps stand. Every band a bell, so that
// each of its settings is heard.
TEST(FiveBandParamEQ, EveryFlaggedSetterJumpsWithTheFlagAndGlidesWithout) {
    using Value = void (FiveBandParamEQ::*)(float, bool);
    using Switch = void (FiveBandParamEQ::*)(bool, bool);
    struct Band {
        const char* name;
        float hz;
        Value frequency, q, gain;
        Switch bypass;
    };
    static constexpr Band bands[5] = {
        {"band 1 ", 200.0f, &FiveBandParamEQ::setFilter1Frequency, &FiveBandParamEQ::setFilter1Q,
         &FiveBandParamEQ::setFilter1GainDB, &FiveBandParamEQ::setFilter1Bypass},
        {"band 2 ", 400.0f, &FiveBandParamEQ::setFilter2Frequency, &FiveBandParamEQ::setFilter2Q,
         &FiveBandParamEQ::setFilter2GainDB, &FiveBandParamEQ::setFilter2Bypass},
        {"band 3 ", 600.0f, &FiveBandParamEQ::setFilter3Frequency, &FiveBandParamEQ::setFilter3Q,
         &FiveBandParamEQ::setFilter3GainDB, &FiveBandParamEQ::setFilter3Bypass},
        {"band 4 ", 800.0f, &FiveBandParamEQ::setFilter4Frequency, &FiveBandParamEQ::setFilter4Q,
         &FiveBandParamEQ::setFilter4GainDB, &FiveBandParamEQ::setFilter4Bypass},
        {"band 5 ", 1000.0f, &FiveBandParamEQ::setFilter5Frequency, &FiveBandParamEQ::setFilter5Q,
         &FiveBandParamEQ::setFilter5GainDB, &FiveBandParamEQ::setFilter5Bypass}};
    const auto make = [] {
        auto eq = std::make_unique<FiveBandParamEQ>(kBlock, kRate);
        eq->setFilter1Type(2);
        eq->setFilter2Type(2);
        eq->setFilter3Type(2);
        eq->setFilter4Type(2);
        eq->setFilter5Type(2);
        for (const Band& band : bands) {
            (eq.get()->*band.frequency)(band.hz, true);
            (eq.get()->*band.q)(1.0f, true);
            (eq.get()->*band.gain)(3.0f, true);
            (eq.get()->*band.bypass)(false, true);
        }
        eq->setLevelDB(0.0f, true);
        return eq;
    };
    const std::vector<float> in = noise(kBlock * 200, 31u);
    // Each side on its own, so that a setter that reached one channel only fails.
    for (const int side : {0, 1}) {
        const auto runBlock = [&in, side](FiveBandParamEQ& eq, int b) {
            std::vector<float> left(in.begin() + b * kBlock, in.begin() + (b + 1) * kBlock), right(left);
            eq.process(left.data(), right.data(), left.data(), right.data());
            return side == 0 ? left : right;
        };
        // The frequency's, Q's, gain's and level's twins stay apart by the rounding their glides left
        // in the sections' states (2.4e-7 at most seen); the bypass's glide lands on the jumped bits.
        for (const Band& band : bands) {
            const std::string name = std::string(side == 0 ? "left, " : "right, ") + band.name;
            const Band each = band;
            initflag::expectJumpsAndGlideArrives(
                name + "frequency", make,
                [each](FiveBandParamEQ& eq, bool f) { (eq.*each.frequency)(each.hz * 1.5f, f); }, runBlock, 10, 150,
                1e-6);
            initflag::expectJumpsAndGlideArrives(
                name + "Q", make, [each](FiveBandParamEQ& eq, bool f) { (eq.*each.q)(4.0f, f); }, runBlock, 10, 150,
                1e-6);
            initflag::expectJumpsAndGlideArrives(
                name + "gain", make, [each](FiveBandParamEQ& eq, bool f) { (eq.*each.gain)(-9.0f, f); }, runBlock, 10,
                150, 1e-6);
            initflag::expectJumpsAndGlideArrives(
                name + "bypass", make, [each](FiveBandParamEQ& eq, bool f) { (eq.*each.bypass)(true, f); }, runBlock,
                10, 150, 0.0);
        }
        initflag::expectJumpsAndGlideArrives(
            side == 0 ? "left level" : "right level", make,
            [](FiveBandParamEQ& eq, bool f) { eq.setLevelDB(-6.0f, f); }, runBlock, 10, 150, 1e-6);
    }
}

// A block holding an infinity and a NaN leaves every band's states non-finite; reset clears them on
// both channels and keeps the tuning and the fades, so the equaliser then plays bit for bit as a twin
// that was reset after a finite block.
TEST(FiveBandParamEQ, ResetClearsStatesANonFiniteBlockLeftAndKeepsTheSettings) {
    const BandSetting settings[5] = {{0, 80.0f, 0.7f, 0.0f, 2},
                                     {1, 200.0f, 0.8f, 4.0f, 1},
                                     {2, 900.0f, 2.0f, -6.0f, 1},
                                     {3, 4000.0f, 0.7f, 3.0f, 1},
                                     {4, 9000.0f, 0.7f, 0.0f, 3}};
    FiveBandParamEQ poisoned(kBlock, kRate);
    FiveBandParamEQ twin(kBlock, kRate);
    configureAll(poisoned, settings, false);
    configureAll(twin, settings, false);
    std::vector<float> left = noise(kBlock, 3u);
    std::vector<float> right = noise(kBlock, 4u);
    std::vector<float> badLeft = left;
    std::vector<float> badRight = right;
    badLeft[10] = std::numeric_limits<float>::infinity();
    badRight[20] = kNaN;
    poisoned.process(badLeft.data(), badRight.data(), badLeft.data(), badRight.data());
    twin.process(left.data(), right.data(), left.data(), right.data());
    ASSERT_FALSE(std::isfinite(badLeft.back()));
    ASSERT_FALSE(std::isfinite(badRight.back()));
    poisoned.reset();
    twin.reset();
    const std::vector<float> in = noise(kBlock * 8, 5u);
    for (int block = 0; block < 8; ++block) {
        const float* first = in.data() + block * kBlock;
        std::vector<float> a(first, first + kBlock), b(a), c(a), d(a);
        poisoned.process(a.data(), b.data(), a.data(), b.data());
        twin.process(c.data(), d.data(), c.data(), d.data());
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            ASSERT_TRUE(std::isfinite(a[k]) && std::isfinite(b[k])) << block << " " << i;
            ASSERT_EQ(a[k], c[k]) << block << " " << i;
            ASSERT_EQ(b[k], d[k]) << block << " " << i;
        }
    }
}

// A band gain far past the control's range is taken as it comes wherever the shelves and the bell can
// design it (up to about 770.6 dB of boost and down to about -1806 dB of cut); past those ends it is
// refused and the last kept. A gain taken whose design at the band's Q is no number (a cut of
// -1600 dB at a Q of 0.01 overflows the bell's damping; a tiny Q does at any gain) leaves the
// section at its last design, every sample out a number, and the next designable gain plays again.
TEST(FiveBandParamEQ, ABandGainIsTakenWhereverItsSectionsCanDesignIt) {
    FiveBandParamEQ eq(kBlock, kRate);
    eq.setFilter2Type(2);
    eq.setFilter2Frequency(1000.0f, true);
    eq.setFilter2Q(0.7f, true);
    eq.setFilter2Bypass(false, true);
    for (const auto& [db, taken] : {std::pair{650.0f, 650.0f}, {770.0f, 770.0f}, {771.0f, 770.0f},
                                    {-1500.0f, -1500.0f}, {-1800.0f, -1800.0f}, {-1810.0f, -1800.0f}}) {
        eq.setFilter2GainDB(db, true);
        EXPECT_EQ(eq.getFilter2GainDB(), taken) << db;
    }
    const std::vector<float> in = noise(kBlock * 6, 9u);
    const auto play = [&](FiveBandParamEQ& target) {
        std::vector<float> out;
        for (std::size_t at = 0; at < in.size(); at += kBlock) {
            std::vector<float> l(in.begin() + static_cast<std::ptrdiff_t>(at),
                                 in.begin() + static_cast<std::ptrdiff_t>(at + kBlock));
            std::vector<float> r = l;
            target.process(l.data(), r.data(), l.data(), r.data());
            out.insert(out.end(), l.begin(), l.end());
        }
        return out;
    };
    for (const auto& [db, q] : {std::pair{-1600.0f, 0.01f}, {-6.0f, 1e-39f}, {-1790.0f, 0.7f}}) {
        FiveBandParamEQ deep(kBlock, kRate);
        deep.setFilter2Type(2);
        deep.setFilter2Frequency(1000.0f, true);
        deep.setFilter2Bypass(false, true);
        deep.setFilter2GainDB(-6.0f, true);
        deep.setFilter2Q(0.7f, true);
        play(deep);
        deep.setFilter2GainDB(db, true);
        deep.setFilter2Q(q, true);
        for (const float y : play(deep)) {
            ASSERT_TRUE(std::isfinite(y)) << db << " dB at Q " << q;
        }
        deep.setFilter2GainDB(-6.0f, true);
        deep.setFilter2Q(0.7f, true);
        const std::vector<float> after = play(deep);
        EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](float y) { return std::isfinite(y); }));
        EXPECT_GT(*std::max_element(after.begin(), after.end()), 0.01f) << db << " dB at Q " << q;
    }
}

// Neighbouring shelves and bells with resting fades run as one series pass: each channel still equals
// its bands run one sample at a time, in runs of three and two pairs, between cut bands, and across a
// fade that starts mid-way (the run splits and the states carry over), and after a band's values
// jump (its design must follow them).
TEST(FiveBandParamEQ, RestingShelvesAndBellsInSeriesEqualTheBandsSampleBySample) {
    const BandSetting layouts[][5] = {
        {{0, 80.0f, 0.7f, 0.0f, 1},
         {2, 300.0f, 0.8f, -5.0f, 1},
         {2, 1200.0f, 2.0f, 6.0f, 1},
         {3, 4000.0f, 0.7f, 3.0f, 1},
         {4, 9000.0f, 0.7f, 0.0f, 1}},
        {{2, 100.0f, 0.7f, 4.0f, 1},
         {2, 400.0f, 1.5f, -3.0f, 1},
         {2, 1600.0f, 0.5f, 5.0f, 1},
         {2, 5000.0f, 3.0f, -8.0f, 1},
         {2, 11000.0f, 0.9f, 2.0f, 1}},
        {{1, 150.0f, 0.7f, 6.0f, 1},
         {3, 3000.0f, 0.8f, -4.0f, 1},
         {0, 500.0f, 0.7f, 0.0f, 2},
         {2, 2500.0f, 1.1f, 7.0f, 1},
         {7, 6000.0f, 0.6f, -2.0f, 1}},
    };
    const float level = std::pow(10.0f, 2.0f / 20.0f);
    for (const auto& layout : layouts) {
        BandSetting settings[5];
        std::copy(std::begin(layout), std::end(layout), std::begin(settings));
        FiveBandParamEQ eq(kBlock, kRate);
        configureAll(eq, settings, true);
        std::vector<FiveBandParamEQBand> reference[2];
        for (auto& bands : reference) {
            bands.assign(5, FiveBandParamEQBand(kBlock, kRate));
            for (int b = 0; b < 5; ++b) {
                bands[static_cast<std::size_t>(b)].setType(settings[b].type);
                bands[static_cast<std::size_t>(b)].setOrder(settings[b].order);
                bands[static_cast<std::size_t>(b)].setBypass(false, true);
            }
        }
        const std::vector<float> in[2] = {noise(kBlock * 16, 41u), noise(kBlock * 16, 42u)};
        for (int block = 0; block < 16; ++block) {
            if (block == 12) {
                settings[3].hz *= 1.5f;
                settings[3].gainDb -= 3.0f;
                eq.setFilter4Frequency(settings[3].hz, true);
                eq.setFilter4GainDB(settings[3].gainDb, true);
            }
            if (block == 8) {
                eq.setFilter3Bypass(true, false);
                for (auto& bands : reference) {
                    bands[2].setBypass(true, false);
                }
            }
            const std::size_t at = static_cast<std::size_t>(block * kBlock);
            std::vector<float> left(in[0].begin() + at, in[0].begin() + at + kBlock);
            std::vector<float> right(in[1].begin() + at, in[1].begin() + at + kBlock);
            eq.process(left.data(), right.data(), left.data(), right.data());
            const float* outs[2] = {left.data(), right.data()};
            for (int c = 0; c < 2; ++c) {
                for (int b = 0; b < 5; ++b) {
                    const float q = settings[b].type == 0 || settings[b].type == 4 ? 0.7f : settings[b].q;
                    const float gain = settings[b].type == 0 || settings[b].type == 4 ? 0.0f : settings[b].gainDb;
                    reference[c][static_cast<std::size_t>(b)].setAll(gain, settings[b].hz, q);
                }
                for (int i = 0; i < kBlock; ++i) {
                    float y = in[c][at + static_cast<std::size_t>(i)];
                    for (auto& band : reference[c]) {
                        y = band.processSample(y);
                    }
                    ASSERT_EQ(outs[c][i], y * level) << settings[0].type << settings[1].type << " channel " << c
                                                     << " block " << block << " sample " << i;
                }
            }
        }
    }
}

// The band's operations: the re-tune of all five filters takes gain, frequency and Q; only the
// bypass has an immediate flag.
using Band = FiveBandParamEQBand;
static_assert(std::is_same_v<decltype(&Band::setAll), void (Band::*)(float, float, float)>);
static_assert(std::is_same_v<decltype(&Band::setFreq), void (Band::*)(float)>);
static_assert(std::is_same_v<decltype(&Band::setGainDB), void (Band::*)(float)>);
static_assert(std::is_same_v<decltype(&Band::setQ), void (Band::*)(float)>);
static_assert(std::is_same_v<decltype(&Band::setOrder), void (Band::*)(int)>);
static_assert(std::is_same_v<decltype(&Band::setType), void (Band::*)(int)>);
static_assert(std::is_same_v<decltype(&Band::setBypass), void (Band::*)(bool, bool)>);
static_assert(std::is_same_v<decltype(&Band::processSample), float (Band::*)(float)>);

// A band is built as a high cut of order 1 whose fade rests at 0, so it passes its input as it
// is; clearing the bypass moves the fade, once a sample, as a smoother with a 49.73592 Hz cutoff at
// the sample rate (a time constant of about 3.2 ms), and setting it moves the fade back.
TEST(FiveBandParamEQBand, BuiltBypassedItFadesInAndOutAtTheDefaultSmoothing) {
    FiveBandParamEQBand band(kBlock, kRate);
    EXPECT_EQ(band.getType(), 4);
    EXPECT_EQ(band.getOrder(), 1);
    EXPECT_FALSE(band.getBypass());
    EXPECT_EQ(band.getMix(), 0.0f);
    // The selected high cut runs under the resting fade too: a twin of its filter, run on the same
    // samples, gives the wet part of each output, y w + x (1 - w) with w the fade's next value.
    LowPass highCut(kBlock, kRate);
    const std::vector<float> in = noise(kBlock, 9u);
    for (const float x : in) {
        highCut.processSample(x);
        ASSERT_EQ(band.processSample(x), x);
    }
    band.setAll(0.0f, 1000.0f, 0.707f);
    SmoothedValue fade(0.0f, 49.73592f, kRate);
    band.setBypass(false, false);
    fade.setTarget(1.0f);
    const auto crossfaded = [&](float x) {
        const float w = fade.process();
        const float y = highCut.processSample(x);
        return y * w + x * (1.0f - w);
    };
    const int timeConstant = static_cast<int>(std::lround(0.0032 * kRate));
    for (int i = 0; i < 4 * timeConstant; ++i) {
        const float x = in[static_cast<std::size_t>(i) % in.size()];
        ASSERT_EQ(band.processSample(x), crossfaded(x)) << "sample " << i;
        ASSERT_EQ(band.getMix(), fade.getCurrent()) << "sample " << i;
        if (i + 1 == timeConstant) {
            EXPECT_NEAR(band.getMix(), 1.0 - std::exp(-1.0), 0.01) << "one time constant in";
        }
    }
    band.setBypass(true, false);
    fade.setTarget(0.0f);
    EXPECT_TRUE(band.getBypass());
    for (int i = 0; i < timeConstant; ++i) {
        const float x = in[static_cast<std::size_t>(i) % in.size()];
        ASSERT_EQ(band.processSample(x), crossfaded(x)) << "fading out, sample " << i;
        ASSERT_EQ(band.getMix(), fade.getCurrent()) << "sample " << i;
    }
    band.setBypass(false, true);
    EXPECT_EQ(band.getMix(), 1.0f);
}

// A band alone keeps the corners it is built with until one is set: its low shelf at 100 Hz, its
// bell at 1000 Hz and its high shelf at 10000 Hz, each Q 0.707 (heard once a gain moves them off
// flat, as a fresh filter of those corners gives it).
TEST(FiveBandParamEQBand, ItsShelvesAndBellStandAtTheirBuiltCorners) {
    const std::vector<float> in = noise(4 * kBlock, 13u);
    struct Case {
        int type;
        float builtHz;
    };
    for (const Case c : {Case{1, 100.0f}, Case{2, 1000.0f}, Case{3, 10000.0f}}) {
        FiveBandParamEQBand band(kBlock, kRate);
        band.setGainDB(6.0f);
        band.setType(c.type);
        band.setBypass(false, true);
        // Fresh sections built at the band's corners and then given the gain, bit for bit.
        SVLowShelf lowShelf(0.0f, c.builtHz, 0.707f, kRate);
        SVBell bell(0.0f, c.builtHz, 0.707f, kRate);
        SVHighShelf highShelf(0.0f, c.builtHz, 0.707f, kRate);
        lowShelf.setGainDB(6.0f);
        bell.setGainDB(6.0f);
        highShelf.setGainDB(6.0f);
        for (std::size_t i = 0; i < in.size(); ++i) {
            const float expected = c.type == 1   ? lowShelf.processSample(in[i])
                                   : c.type == 2 ? bell.processSample(in[i])
                                                 : highShelf.processSample(in[i]);
            ASSERT_EQ(band.processSample(in[i]), expected) << c.type << " " << i;
        }
    }
}

// A frequency reaches the shelves and the bell as it comes up to just under half the rate, where
// their design still holds (0.495 of the rate is designed there, not lower); at half the rate and
// past it, where tan(pi f / fs) turns negative and the states would grow without bound, it is
// designed at the largest float under half the rate, and below 0 Hz at 0 Hz. Each case plays as a
// fresh section built at the designed frequency, bit for bit, and stays bounded, at two rates.
TEST(FiveBandParamEQBand, ASectionFrequencyIsTakenAsItComesUpToHalfTheRate) {
    struct Case {
        float rate;
        float hz;
        float designedHz;
    };
    const Case cases[] = {{44100.0f, 0.495f * 44100.0f, 0.495f * 44100.0f},
                          {44100.0f, 22049.0f, 22049.0f},
                          {44100.0f, 22050.0f, std::nextafter(22050.0f, 0.0f)},
                          {48000.0f, 30000.0f, std::nextafter(24000.0f, 0.0f)},
                          {48000.0f, 23990.0f, 23990.0f},
                          {48000.0f, -100.0f, 0.0f}};
    const std::vector<float> in = noise(8192, 29u);
    for (const Case& c : cases) {
        for (const int type : {1, 2, 3}) {
            FiveBandParamEQBand band(kBlock, c.rate);
            band.setType(type);
            band.setBypass(false, true);
            band.setAll(6.0f, c.hz, 0.9f);
            SVLowShelf lowShelf(6.0f, c.designedHz, 0.9f, c.rate);
            SVBell bell(6.0f, c.designedHz, 0.9f, c.rate);
            SVHighShelf highShelf(6.0f, c.designedHz, 0.9f, c.rate);
            for (std::size_t i = 0; i < in.size(); ++i) {
                const float y = band.processSample(in[i]);
                const float expected = type == 1   ? lowShelf.processSample(in[i])
                                       : type == 2 ? bell.processSample(in[i])
                                                   : highShelf.processSample(in[i]);
                ASSERT_EQ(y, expected) << c.rate << " " << c.hz << " type " << type << " " << i;
                ASSERT_LT(std::fabs(y), 10.0f) << c.rate << " " << c.hz << " type " << type << " " << i;
            }
        }
    }
}

// Only the selected filter runs: a bell left for a low shelf and then a high shelf keeps the state
// it had and plays on from it when selected again, as filters of its settings that run only while
// selected do, bit for bit.
TEST(FiveBandParamEQBand, AnIdleFilterKeepsItsStateUntilSelectedAgain) {
    FiveBandParamEQBand band(kBlock, kRate);
    band.setAll(6.0f, 900.0f, 1.3f);
    band.setType(2);
    band.setBypass(false, true);
    SVLowShelf lowShelf(0.0f, 100.0f, 0.707f, kRate);
    SVBell bell(0.0f, 1000.0f, 0.707f, kRate);
    SVHighShelf highShelf(0.0f, 10000.0f, 0.707f, kRate);
    lowShelf.setAllParameters(6.0f, 900.0f, 1.3f);
    bell.setAllParameters(6.0f, 900.0f, 1.3f);
    highShelf.setAllParameters(6.0f, 900.0f, 1.3f);
    const std::vector<float> in = noise(1000, 53u);
    const int types[5] = {2, 1, 2, 3, 2};
    for (std::size_t i = 0; i < in.size(); ++i) {
        const int type = types[i / 200];
        if (i % 200 == 0) {
            band.setType(type);
        }
        SVCore& selected = type == 1 ? static_cast<SVCore&>(lowShelf)
                                     : (type == 3 ? static_cast<SVCore&>(highShelf) : static_cast<SVCore&>(bell));
        float y = 0.0f;
        selected.process(&in[i], &in[i] + 1, &y);
        ASSERT_EQ(band.processSample(in[i]), y) << "type " << type << ", sample " << i;
    }
}

// One band of an equaliser (band 3; the others bypassed as built, the level 0 dB) runs over a block
// as a lone band tuned alike runs one sample at a time, on each channel, bit for bit: for every
// type, over blocks shorter and longer than a block of the library, with the band's fade moving in
// and, half-way, out again, and in long blocks where the fade settles inside a block.
TEST(FiveBandParamEQ, ABandRunsOverABlockAsItsSamplesOnBothChannels) {
    struct Case {
        BandSetting band;
        int blockSize;
    };
    const Case cases[] = {{{2, 1500.0f, 1.2f, 6.0f, 1}, 512}, {{0, 300.0f, 0.7f, 0.0f, 2}, 5},
                          {{1, 700.0f, 0.9f, 3.0f, 1}, 40},  {{3, 1400.0f, 0.9f, 4.0f, 1}, 1},
                          {{4, 5000.0f, 0.7f, 0.0f, 3}, 16}, {{7, 2100.0f, 0.9f, -5.0f, 1}, 60},
                          {{1, 200.0f, 0.5f, -6.0f, 1}, 13}};
    for (const Case& c : cases) {
        const int blocks = c.blockSize >= 512 ? 24 : (600 + c.blockSize - 1) / c.blockSize;
        FiveBandParamEQ eq(c.blockSize, kRate);
        eq.setFilter3Type(c.band.type);
        eq.setFilter3Order(c.band.order);
        eq.setFilter3Frequency(c.band.hz, true);
        eq.setFilter3Q(c.band.q, true);
        eq.setFilter3GainDB(c.band.gainDb, true);
        eq.setFilter3Bypass(false, false);
        eq.setLevelDB(0.0f, true);
        std::vector<FiveBandParamEQBand> alone(2, FiveBandParamEQBand(c.blockSize, kRate));
        for (FiveBandParamEQBand& band : alone) {
            band.setType(eq.getBand(2, 0).getType());
            band.setOrder(eq.getBand(2, 0).getOrder());
            band.setBypass(false, false);
        }
        const std::size_t length = static_cast<std::size_t>(blocks * c.blockSize);
        const std::vector<float> in[2] = {noise(length, 21u), noise(length, 22u)};
        for (int block = 0; block < blocks; ++block) {
            if (block == blocks / 2) {
                eq.setFilter3Bypass(true, false);
                for (FiveBandParamEQBand& band : alone) {
                    band.setBypass(true, false);
                }
            }
            const std::size_t at = static_cast<std::size_t>(block * c.blockSize);
            std::vector<float> left(in[0].begin() + at, in[0].begin() + at + c.blockSize);
            std::vector<float> right(in[1].begin() + at, in[1].begin() + at + c.blockSize);
            eq.process(left.data(), right.data(), left.data(), right.data());
            const float* outs[2] = {left.data(), right.data()};
            for (int ch = 0; ch < 2; ++ch) {
                FiveBandParamEQBand& band = alone[static_cast<std::size_t>(ch)];
                band.setAll(eq.getFilter3GainDB(), eq.getFilter3Frequency(), eq.getFilter3Q());
                for (int i = 0; i < c.blockSize; ++i) {
                    ASSERT_EQ(outs[ch][i], band.processSample(in[ch][at + static_cast<std::size_t>(i)]))
                        << "type " << c.band.type << ", block size " << c.blockSize << ", channel " << ch
                        << ", block " << block << ", sample " << i;
                }
            }
        }
    }
}

// The single setters tune a band as setAll does, for every type, including the holds on the
// sections' frequency (held just under half the rate) and Q (at or below 0 as 1).
TEST(FiveBandParamEQBand, TheSingleSettersTuneAsSetAllDoes) {
    struct Case {
        int type;
        float gainDb, hz, q;
    };
    const Case cases[] = {{0, 0.0f, 300.0f, 0.7f},  {1, 6.0f, 200.0f, 0.9f},  {2, -9.0f, 1500.0f, 2.0f},
                          {3, 4.0f, 6000.0f, 0.5f}, {4, 0.0f, 5000.0f, 0.7f}, {2, 12.0f, 30000.0f, 1.0f},
                          {1, -6.0f, 400.0f, 0.0f}, {3, 3.0f, 2500.0f, -2.0f}};
    const std::vector<float> in = noise(4096, 47u);
    for (const Case& c : cases) {
        FiveBandParamEQBand all(kBlock, kRate);
        FiveBandParamEQBand single(kBlock, kRate);
        for (FiveBandParamEQBand* band : {&all, &single}) {
            band->setType(c.type);
            band->setBypass(false, true);
        }
        all.setAll(c.gainDb, c.hz, c.q);
        single.setGainDB(c.gainDb);
        single.setFreq(c.hz);
        single.setQ(c.q);
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_EQ(all.processSample(in[i]), single.processSample(in[i])) << c.type << " " << c.hz << " " << i;
        }
    }
}

TEST(FiveBandParamEQ, SetterFuzzKeepsTheOutputFiniteAndBoundedWithoutAllocating) {
    const float values[] = {kNaN, -12.0f, 0.0f, 0.1f, 10.0f, 12.0f, 20000.0f, 30000.0f};
    for (float v : values) {
        for (int type : {-1, 0, 1, 2, 3, 4, 9}) {
            FiveBandParamEQ eq(kBlock, kRate);
            eq.setFilter1Type(type);
            eq.setFilter1Order(type);
            eq.setFilter1Frequency(v, true);
            eq.setFilter1Q(std::isnan(v) ? v : std::fmin(std::fabs(v), 10.0f), false);
            eq.setFilter1GainDB(std::isnan(v) ? v : std::fmax(std::fmin(v, 12.0f), -12.0f), false);
            eq.setFilter1Bypass(false, false);
            eq.setLevelDB(std::isnan(v) ? v : std::fmin(v, 6.0f), false);
            const std::vector<float> in = noise(kBlock, 2u);
            std::vector<float> left(in), right(in);
            float peak = 0.0f;
            AllocationCounter allocations;
            for (int b = 0; b < 50; ++b) {
                std::copy(in.begin(), in.end(), left.begin());
                std::copy(in.begin(), in.end(), right.begin());
                eq.process(left.data(), right.data(), left.data(), right.data());
                for (float y : left) {
                    peak = std::isfinite(y) ? std::fmax(peak, std::fabs(y)) : std::numeric_limits<float>::infinity();
                }
            }
            EXPECT_EQ(allocations.count(), 0u);
            EXPECT_LT(peak, 100.0f) << v << " type " << type;
        }
    }
}

} // namespace
