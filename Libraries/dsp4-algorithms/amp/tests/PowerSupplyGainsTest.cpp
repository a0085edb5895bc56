#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "amp/Alcorn/Alcorn.h"
#include "amp/MarkIIC/MarkIICStages.h"
#include "amp/SLO100/SLO100.h"
#include "amp/SuperDorrick/SuperDorrick.h"
#include "amp/SuperDorrick/SuperDorrickVintage.h"
#include "amp/SuperDorrickKV/SuperDorrickKVVintageACD.h"
#include "amp/Ubershall/Uberschall.h"
#include "amp/UberschallKV/UberschallKV.h"
#include "amp/common/Kdz100SPowerSection.h"
#include "amp/common/PowerSupply.h"
#include "amp/common/SuperDorrickChain.h"
#include "tables/PowerSupplyConstants.h"

namespace {

constexpr float kRate = 44100.0f;

// The second-generation supplies scale only what their detector sees: a settled DC level of 0.5
// leaves the envelope at 0.5 x the amp's gain constant (-3.5 dB, 0.6683439, for the SuperDorrick
// amps, the float itself; exactly 1 for the others).
TEST(PowerSupplyGains, EachSecondGenerationSupplyDetectsThroughItsAmpsGain) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<PowerSupply2>()> make;
        float gain;
    };
    const Case cases[] = {
        {"SuperDorrick", [] { return std::make_unique<SuperDorrickPowerSupply>(kRate); }, 0.6683439f},
        {"SuperDorrickKV", [] { return std::make_unique<SuperDorrickKVPowerSupply>(kRate); }, 0.6683439f},
        {"Alcorn", [] { return std::make_unique<AlcornPowerSupply>(kRate); }, 1.0f},
        {"SLO100", [] { return std::make_unique<SLO100PowerSupply>(kRate); }, 1.0f},
        {"MarkIIC", [] { return std::make_unique<MarkIICPowerSupply>(kRate); }, 1.0f},
        {"Kdz100S", [] { return std::make_unique<Kdz100SPowerSupply>(kRate); }, 1.0f},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<PowerSupply2> supply = c.make();
        for (int i = 0; i < static_cast<int>(kRate); ++i) {
            supply->process(0.5f);
        }
        EXPECT_EQ(supply->inputGain(), c.gain) << c.name; // the gain constant's float itself
        EXPECT_NEAR(supply->envelope(), 0.5f * c.gain, 1e-4f) << c.name;
    }
}

// An amp and its KV form each build their supply from their own constant (equal today, so only the constant
// read tells them apart).
TEST(PowerSupplyGains, EachAmpsSupplyReadsItsOwnConstant) {
    constexpr int kBlock = 64;
    const SuperDorrick superDorrick(kBlock, kRate, 1.0f);
    const SuperDorrickVintage vintage(kBlock, kRate, 1.0f);
    const SuperDorrickKVVintageACD vintageKV(kBlock, kRate, 1.0f);
    const Uberschall uberschall(kBlock, kRate, 1.0f);
    const UberschallKV uberschallKV(kBlock, kRate, 1.0f);
    EXPECT_EQ(superDorrick.chain().supply().inputGain(), tables::kSuperDorrickPowerSupplyGain);
    EXPECT_EQ(vintage.chain().supply().inputGain(), tables::kSuperDorrickPowerSupplyGain);
    EXPECT_EQ(vintageKV.chain().supply().inputGain(), tables::kSuperDorrickKVPowerSupplyGain);
    EXPECT_EQ(uberschall.powerSupply().inputGain(), tables::kUberschallPowerSupplyGain);
    EXPECT_EQ(uberschallKV.powerSupply().inputGain(), tables::kUberschallKVPowerSupplyGain);
}

TEST(PowerSupplyGains, ConstantsAreTheirLevelsInDecibels) {
    using namespace tables;
    struct Constant {
        const char* name;
        float value;
        float db;
        const char* stated; // the value, as the shortest decimal that reads back as its float
    };
    const Constant constants[] = {
        {"max threshold", kPowerSupplyMaxThreshold, -3.0f, "0.70794576"},
        {"min threshold", kPowerSupplyMinThreshold, -60.0f, "0.001"},
        {"Ac30Tb", kAc30TbPowerSupplyGain, -3.5f, "0.6683439"},
        {"Ampeg66B15", kAmpeg66B15PowerSupplyGain, 0.0f, "1"},
        {"Ampeg66B15KV", kAmpeg66B15KVPowerSupplyGain, 0.0f, "1"},
        {"Dorrick59", kDorrick59PowerSupplyGain, -7.0f, "0.4466836"},
        {"DorrickTVKV", kDorrickTVKVPowerSupplyGain, 0.0f, "1"},
        {"DR103", kDR103PowerSupplyGain, -0.61f, "0.93218046"},
        {"Jcm800", kJcm800PowerSupplyGain, -1.0f, "0.8912509"},
        {"Kdz3", kKdz3PowerSupplyGain, 3.0f, "1.4125376"},
        {"Kelderan65", kKelderan65PowerSupplyGain, -10.0f, "0.31622776"},
        {"MonsterLite", kMonsterLitePowerSupplyGain, 0.0f, "1"},
        {"Morvel57", kMorvel57PowerSupplyGain, -4.64f, "0.5861382"},
        {"Morvel65", kMorvel65PowerSupplyGain, -6.2f, "0.48977882"},
        {"Or120", kOr120PowerSupplyGain, -9.46f, "0.33651158"},
        {"Plexi87", kPlexi87PowerSupplyGain, -12.0f, "0.25118864"},
        {"Quenby", kQuenbyPowerSupplyGain, -7.0f, "0.4466836"},
        {"Rect2", kRect2PowerSupplyGain, -8.0f, "0.39810717"},
        {"Sablin57", kSablin57PowerSupplyGain, -10.4f, "0.3019952"},
        {"Sablin65", kSablin65PowerSupplyGain, -7.0f, "0.4466836"},
        {"SeprenSablin61", kSeprenSablin61PowerSupplyGain, -3.5f, "0.6683439"},
        {"Silvertone", kSilvertonePowerSupplyGain, -3.0f, "0.70794576"},
        {"SVT", kSVTPowerSupplyGain, 0.0f, "1"},
        {"Wrennet57", kWrennet57PowerSupplyGain, 0.0f, "1"},
        {"Alcorn", kAlcornPowerSupplyGain, 0.0f, "1"},
        {"BE100", kBE100PowerSupplyGain, 0.0f, "1"},
        {"CorlanSablin", kCorlanSablinPowerSupplyGain, 0.0f, "1"},
        {"Corvint", kCorvintPowerSupplyGain, 0.0f, "1"},
        {"Ga15Rvt", kGa15RvtPowerSupplyGain, 0.0f, "1"},
        {"Grindel15", kGrindel15PowerSupplyGain, 0.0f, "1"},
        {"Halvard", kHalvardPowerSupplyGain, 0.0f, "1"},
        {"Jubilee", kJubileePowerSupplyGain, 0.0f, "1"},
        {"Kdz100S", kKdz100SPowerSupplyGain, 0.0f, "1"},
        {"MarkIIC", kMarkIICPowerSupplyGain, 0.0f, "1"},
        {"PellumIV", kPellumIVPowerSupplyGain, 0.0f, "1"},
        {"SLO100", kSLO100PowerSupplyGain, 0.0f, "1"},
        {"SuperDorrick", kSuperDorrickPowerSupplyGain, -3.5f, "0.6683439"},
        {"SuperDorrickKV", kSuperDorrickKVPowerSupplyGain, -3.5f, "0.6683439"},
        {"Tolliver57", kTolliver57PowerSupplyGain, 0.0f, "1"},
        {"Uberschall", kUberschallPowerSupplyGain, 0.0f, "1"},
        {"UberschallKV", kUberschallKVPowerSupplyGain, 0.0f, "1"},
        {"Umbrin", kUmbrinPowerSupplyGain, -3.5f, "0.6683439"},
    };
    for (const Constant& c : constants) {
        // The single-precision power of the exponent dB/20 taken as a float, bit for bit, and the
        // float the stated decimal reads as.
        EXPECT_EQ(c.value, std::pow(10.0f, c.db / 20.0f)) << c.name;
        EXPECT_EQ(c.value, std::strtof(c.stated, nullptr)) << c.name << " (" << c.stated << ")";
    }
    // The power taken in single precision, not the float nearest 10^-0.52 (0.30199516).
    EXPECT_EQ(kSablin57PowerSupplyGain, 0.3019952f);
    EXPECT_EQ(kJcm800PowerSupplyGain, 0.8912509f);
    EXPECT_EQ(kPowerSupplyMaxThreshold, 0.70794576f);
    EXPECT_EQ(kKdz3PowerSupplyGain, 1.4125376f);
    // The threshold at sag amount 0.5, as PowerSupply forms it.
    EXPECT_FLOAT_EQ((kPowerSupplyMaxThreshold - kPowerSupplyMinThreshold) * 0.5f + kPowerSupplyMinThreshold,
                    0.35447288f);
}

// A first-generation supply's sag threshold at amounts 0, 0.5 and 1, as the object itself holds it after
// each operation that derives it from the amount: both constructors, the amount, shape and
// four-setting setters. Each figure to half a unit in its last digit and as the float it reads as.
TEST(PowerSupplyGains, TheSagThresholdRunsFromMinusSixtyToMinusThreeDecibels) {
    struct Case {
        float amount;
        const char* threshold;
        double halfUnit;
    };
    const Case cases[] = {{0.0f, "0.001", 5e-4}, {0.5f, "0.35447288", 5e-9}, {1.0f, "0.70794576", 5e-9}};
    for (const Case& c : cases) {
        PowerSupply built(0.01f, 0.1f, c.amount, 0.3f, kRate, 1.0f);
        const PowerSupply fromRow(SagSetting{0.01f, 0.1f, c.amount, 0.3f}, kRate, 1.0f);
        PowerSupply amountSet(0.01f, 0.1f, 0.25f, 0.3f, kRate, 1.0f);
        amountSet.setAmount(c.amount);
        PowerSupply rowSet(0.01f, 0.1f, 0.25f, 0.3f, kRate, 1.0f);
        rowSet.setParams({0.02f, 0.2f, c.amount, 0.6f});
        built.setShape(0.9f);
        const float expected = std::strtof(c.threshold, nullptr);
        const PowerSupply* supplies[] = {&built, &fromRow, &amountSet, &rowSet};
        for (const PowerSupply* supply : supplies) {
            EXPECT_EQ(supply->threshold(), expected) << "amount " << c.amount;
            EXPECT_NEAR(supply->threshold(), std::strtod(c.threshold, nullptr), c.halfUnit) << "amount " << c.amount;
        }
    }
}

// The curve parameter follows the threshold t and the shape through s = 7.999 shape + 2.001:
// (t^2 - 2t - s + 1) / (t^2 s - 2t s), formed anew by the constructor and by every setter that moves
// the amount or the shape. Shape 0 gives s = 2.001 and shape 1 gives s = 10.
TEST(PowerSupplyGains, TheCurveParameterFollowsTheThresholdAndTheShape) {
    const auto expected = [](float t, float s) { return (t * t - 2.0f * t - s + 1.0f) / (t * t * s - 2.0f * t * s); };
    struct Case {
        float amount;
        float shape;
        float s;
    };
    const Case cases[] = {{0.0f, 0.0f, 2.001f}, {1.0f, 1.0f, 10.0f}, {0.5f, 0.25f, 4.00075f}, {0.3f, 0.6f, 6.8004f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(7.999f * c.shape + 2.001f, c.s) << c.shape;
        PowerSupply built(0.01f, 0.1f, c.amount, c.shape, kRate, 1.0f);
        EXPECT_FLOAT_EQ(built.curveParameter(), expected(built.threshold(), c.s)) << c.amount << " " << c.shape;
        PowerSupply set(0.01f, 0.1f, 0.9f, 0.9f, kRate, 1.0f);
        set.setAmount(c.amount);
        set.setShape(c.shape);
        EXPECT_EQ(set.curveParameter(), built.curveParameter()) << c.amount << " " << c.shape;
    }
}

} // namespace
