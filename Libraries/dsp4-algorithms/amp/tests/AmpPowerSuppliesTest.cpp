/*
 * Builds amp power supplies at 44.1 kHz and checks their output gains, their sag rows and the gain
 * they give per sample. Expected thresholds and knees come from two straight-line formulas, while
 * output gains and table decimals are compared exactly. A supply is stateful: setSag picks a row,
 * process advances the envelope, and a reset or a fresh object separates one measurement from the
 * next. The in-place block form is held to the per-sample form bit for bit, and extreme settings
 * must stay finite and bounded.
 */
#include <climits>
#include <cmath>
#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "TestSignals.h"

#include "amp/common/AmpPowerSupplies.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr float kT0 = 0.001f;
constexpr float kT1 = 0.70795f;

// Maps a row's amount from 0 to 1 linearly onto thresholds from 0.001 to 0.70795; an amount of
// 0.25 gives 0.001 + 0.70695 * 0.25 = 0.17774.
float thresholdOf(float amount) {
    return kT0 + (kT1 - kT0) * amount;
}
// The knee falls as shape grows and crosses zero near a shape of 1.125, which is how a row can
// have a knee below zero.
float kneeOf(float shape) {
    return 0.9990011f - 0.88789f * shape;
}

TEST(AmpPowerSupplies, EachAmpCarriesItsOutputGain) {
    struct Case {
        const char* name;
        float outputGain;
        double db;
    };
    const Case cases[] = {
        {"Ac30Tb", Ac30TbPowerSupply(kRate).outputGain(), -3.5},
        {"Ampeg66B15", Ampeg66B15PowerSupply(64, kRate).outputGain(), 0.0},
        {"Ampeg66B15KV", Ampeg66B15KVPowerSupply(64, kRate).outputGain(), 0.0},
        {"Dorrick59", Dorrick59PowerSupply(kRate).outputGain(), -7.0},
        {"DorrickTVKV", DorrickTVKVPowerSupply(kRate).outputGain(), 0.0},
        {"SeprenSablin61", SeprenSablin61PowerSupply(kRate).outputGain(), -3.5},
        {"Wrennet57", Wrennet57PowerSupply(kRate).outputGain(), 0.0},
        {"DR103", DR103PowerSupply(kRate).outputGain(), -0.61},
        {"Sablin57", Sablin57PowerSupply(kRate).outputGain(), -10.4},
        {"Sablin65", Sablin65PowerSupply(kRate).outputGain(), -7.0},
        {"Morvel65", Morvel65PowerSupply(kRate).outputGain(), -6.2},
        {"Kdz3", Kdz3PowerSupply(kRate).outputGain(), 3.0},
        {"Jcm800", Jcm800PowerSupply(kRate).outputGain(), -1.0},
        {"MonsterLite", MonsterLitePowerSupply(kRate).outputGain(), 0.0},
        {"Or120", Or120PowerSupply(kRate).outputGain(), -9.46},
        {"Plexi87", Plexi87PowerSupply(kRate).outputGain(), -12.0},
        {"Kelderan65", Kelderan65PowerSupply(kRate).outputGain(), -10.0},
        {"Rect2", Rect2PowerSupply(kRate).outputGain(), -8.0},
        {"SVT", SVTPowerSupply(64, kRate).outputGain(), 0.0},
        {"Silvertone", SilvertonePowerSupply(kRate).outputGain(), -3.0},
        {"Quenby", QuenbyPowerSupply(kRate).outputGain(), -7.0},
        {"Morvel57", Morvel57PowerSupply(kRate).outputGain(), -4.64},
    };
    // Each the power of ten taken in single precision, of dB / 20 held as a float (for Sablin57 one ulp
    // above the float nearest 10^-0.52).
    for (const Case& c : cases) {
        // The division is done in double and narrowed afterwards, because dividing in single
        // precision could round differently and the comparison is exact. An entry of 0 dB gives
        // exactly 1, and -12 dB gives about 0.2512.
        EXPECT_EQ(c.outputGain, std::pow(10.0f, static_cast<float>(c.db / 20.0))) << c.name;
    }
}

// Rows tuned in steps of 1/255 are held as the decimals they were tuned as, not as the fractions.
TEST(AmpPowerSupplies, RowsAreTheDecimalsTheyWereTunedAs) {
    // 250/255 is 0.98039216 while the row holds 0.980392, a difference of about 1.6e-7 that a
    // float near 1 can represent, so a table rewritten as fractions fails the exact comparisons.
    const SagSetting quenby[3] = {
        {0.005f, 0.03f, 0.980392f, 0.019608f}, {0.0001f, 0.02f, 0.039216f, 0.392157f}, {0.0001f, 0.03f, 0.027451f, 0.470588f}};
    for (int i = 0; i < 3; ++i) {
        const SagSetting& row = kQuenbySag.rows[static_cast<std::size_t>(i)];
        EXPECT_EQ(row.attackSec, quenby[i].attackSec) << "Quenby " << i;
        EXPECT_EQ(row.releaseSec, quenby[i].releaseSec) << "Quenby " << i;
        EXPECT_EQ(row.amount, quenby[i].amount) << "Quenby " << i;
        EXPECT_EQ(row.shape, quenby[i].shape) << "Quenby " << i;
    }
}

// Threshold and knee of a supply as built, or after setSag(setting).
template <typename Supply, typename... Args>
std::pair<float, float> sagAfter(std::optional<int> setting, Args... args) {
    // Block-based supplies take their size before the rate, so the extra arguments go first;
    // supplies without a block size pass none.
    Supply supply(args..., kRate);
    // An empty setting keeps the row chosen by the constructor, which need not be row 0: the
    // as-built Ac30Tb expectation differs from its setting 0.
    if (setting) {
        supply.setSag(*setting);
    }
    return {supply.threshold(), supply.knee()};
}

TEST(AmpPowerSupplies, SagSettingsSelectTheAmpsRowsClampedIntoRange) {
    struct Case {
        const char* name;
        std::pair<float, float> thresholdAndKnee;
        float threshold;
        float knee;
    };
    // Settings outside 0 to 2 land on the nearest end row, so -5 repeats the expectations of 0 and
    // 7 those of 2. For 2 the threshold is 0.001 + 0.70695 * 0.17647, about 0.12576.
    const Case cases[] = {
        {"Ac30Tb as built", sagAfter<Ac30TbPowerSupply>(std::nullopt), thresholdOf(0.60784f), kneeOf(0.078431f)},
        {"Ac30Tb 0", sagAfter<Ac30TbPowerSupply>(0), 0.70795f, 0.99552f},
        {"Ac30Tb -5", sagAfter<Ac30TbPowerSupply>(-5), 0.70795f, 0.99552f},
        {"Ac30Tb 2", sagAfter<Ac30TbPowerSupply>(2), thresholdOf(0.17647f), kneeOf(0.39216f)},
        {"Ac30Tb 7", sagAfter<Ac30TbPowerSupply>(7), thresholdOf(0.17647f), kneeOf(0.39216f)},
        {"Sablin65 1", sagAfter<Sablin65PowerSupply>(1), thresholdOf(0.58824f), kneeOf(0.11765f)},
        {"Ampeg66B15 as built", sagAfter<Ampeg66B15PowerSupply>(std::nullopt, 16), thresholdOf(0.25f),
         kneeOf(0.098039f)},
        {"Ampeg66B15 0", sagAfter<Ampeg66B15PowerSupply>(0, 16), thresholdOf(0.5f), kneeOf(0.011765f)},
        {"SVT INT_MAX", sagAfter<SVTPowerSupply>(INT_MAX, 16), thresholdOf(0.125f), kneeOf(0.392157f)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.thresholdAndKnee.first, c.threshold, 2e-5f) << c.name;
        EXPECT_NEAR(c.thresholdAndKnee.second, c.knee, 2e-5f) << c.name;
    }
}

TEST(AmpPowerSupplies, GainSagsAboveTheThresholdAsEachAmpIsVoiced) {
    Ac30TbPowerSupply ac30(kRate);
    ac30.setSag(0);
    EXPECT_FLOAT_EQ(settledSagGain(ac30, 0.5f), 1.0f) << "below the threshold";
    ac30.reset();
    EXPECT_NEAR(settledSagGain(ac30, 2.0f), 0.706f, 2e-3f);

    // A knee below zero: far above normal levels the gain rises above 1 instead of sagging.
    SeprenSablin61PowerSupply sepren(kRate);
    EXPECT_FLOAT_EQ(settledSagGain(sepren, 0.5f), 1.0f);
    sepren.reset();
    EXPECT_GT(settledSagGain(sepren, 100.0f), 1.0f);

    // Three identical rows: every setting gives the same gains.
    const std::vector<float> in = noise(88200, 4u);
    std::vector<std::vector<float>> gains;
    for (int setting = 0; setting < 3; ++setting) {
        // A new supply for each setting starts from the same state, so a difference in gains could
        // come just from the row.
        DorrickTVKVPowerSupply supply(kRate);
        supply.setSag(setting);
        gains.emplace_back();
        for (float x : in) {
            gains.back().push_back(supply.process(4.0f + x));
        }
    }
    EXPECT_EQ(gains[0], gains[1]);
    EXPECT_EQ(gains[0], gains[2]);
    // Gains stuck at 1 would satisfy both equalities, so this asks that the signal did push the
    // supply into sag.
    EXPECT_LT(*std::min_element(gains[0].begin(), gains[0].end()), 1.0f) << "it does sag";
}

TEST(AmpPowerSupplies, BlockFormMatchesTheSampleFormWithoutAllocation) {
    constexpr int kN = 13;
    const std::vector<float> in = noise(kN * 20, 6u);
    Ampeg66B15KVPowerSupply byBlock(kN, kRate);
    // Row 1 is the KV supply's as-built row: byBlock gets no setSag call and must still match this
    // one bit for bit.
    PowerSupply bySample(kAmpeg66B15KVSag.rows[1], kRate, 1.0f);
    std::vector<float> block(kN);
    for (int b = 0; b < 20; ++b) {
        for (int i = 0; i < kN; ++i) {
            block[static_cast<std::size_t>(i)] = 3.0f * in[static_cast<std::size_t>(b * kN + i)];
        }
        AllocationCounter allocations;
        byBlock.process(block.data());
        ASSERT_EQ(allocations.count(), 0u);
        for (int i = 0; i < kN; ++i) {
            const float x = 3.0f * in[static_cast<std::size_t>(b * kN + i)];
            ASSERT_EQ(block[static_cast<std::size_t>(i)], bySample.apply(x, bySample.process(x))) << b << ", " << i;
        }
    }
}

TEST(AmpPowerSupplies, HostileSettingsStayBoundedOnNoiseAndSilence) {
    constexpr int kN = 32;
    for (bool silent : {false, true}) {
        // Both supplies live through all sixteen setting and gain pairs, so a NaN that entered the
        // envelope would show in later blocks too.
        Ampeg66B15PowerSupply ampeg(kN, kRate);
        Kdz3PowerSupply kdz(kRate);
        for (int setting : {INT_MIN, -1, 3, INT_MAX}) {
            for (float db :
                 {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1e9f, 1e9f}) {
                ampeg.setSag(setting);
                kdz.setSag(setting);
                ampeg.setInputGainDb(db);
                kdz.setInputGainDb(db);
                std::vector<float> block = silent ? std::vector<float>(kN, 0.0f) : noise(kN, 8u);
                const std::vector<float> dry = block;
                ampeg.process(block.data());
                for (std::size_t i = 0; i < block.size(); ++i) {
                    // This is the sag gain without the supply's output gain: Kdz3 has +3 dB of
                    // that, about 1.41, which would break the bound of 1 checked here.
                    const float gain = kdz.process(dry[i]);
                    ASSERT_TRUE(std::isfinite(gain)) << setting << ", " << db;
                    ASSERT_LE(std::fabs(gain), 1.0f);
                    ASSERT_TRUE(std::isfinite(block[i])) << setting << ", " << db;
                    // This supply's output gain is 0 dB, so sag can just reduce a sample; on
                    // silence the bound is 0 and the output must be exactly zero.
                    ASSERT_LE(std::fabs(block[i]), std::fabs(dry[i])) << setting << ", " << db;
                }
            }
        }
    }
}

} // namespace
