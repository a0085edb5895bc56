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
        EXPECT_EQ(supply->inputGain(), c.gain) << c.name; // the stated float itself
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

} // namespace
