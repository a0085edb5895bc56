/*
 * Checks how a unit database turns a model id into a unit, and how the fallback unit behaves once
 * made. An entry ties an id to a factory and optional preset data; an id the database can't serve
 * goes to the fallback entry given at construction, or yields null if there is none. The last two
 * tests drive the fallback unit directly, with audio and with an archive.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UnitTestModels.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/DspUnitSystem/DspUnitDatabase.h"
#include "dsp4-core/DspUnitSystem/RUVO_Unknown.h"

namespace {

TEST(DspUnitDatabaseTest, CreatesKnownModelsAndFallsBackForUnknownOrFailingOnes) {
    unittest::TestDatabase database;
    struct Case {
        const char* modelId;
        const char* expectedName;
    };
    const Case cases[] = {
        {"ACD_Gain", "ACD_Gain"},
        {"ACD_DoesNotExist", "RUVO_Unknown"},
        {"ACD_DoesNotExist", "RUVO_Unknown"}, // every time
        {"ACD_Broken", "RUVO_Unknown"},       // the factory throws
        {"", "RUVO_Unknown"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<IDspUnit> unit(database.create(c.modelId, 512, 44100.0f));
        ASSERT_NE(unit, nullptr) << c.modelId;
        EXPECT_EQ(unit->getName(), c.expectedName) << c.modelId;
    }
    // The loop compares names, which another class could also report; the cast shows that the
    // object really is a RUVO_Unknown.
    std::unique_ptr<IDspUnit> fallback(database.create("ACD_DoesNotExist", 512, 44100.0f));
    EXPECT_NE(dynamic_cast<RUVO_Unknown*>(fallback.get()), nullptr);
}

TEST(DspUnitDatabaseTest, FirstRegistrationWinsAndNamesKeepRegistrationOrder) {
    // Static storage keeps the entries alive for longer than the database, whether or not it holds
    // on to them.
    static DspUnitDatabaseEntry zed{"ACD_Zed", &unittest::make<unittest::GainUnit>, "first"};
    // Same id with another factory and other data: had it replaced the first entry, getPresetData
    // would return "second".
    static DspUnitDatabaseEntry zedAgain{"ACD_Zed", &unittest::make<unittest::MarkerUnit>, "second"};
    static DspUnitDatabaseEntry alpha{"ACD_Alpha", &unittest::make<unittest::GainUnit>, nullptr};
    DspUnitDatabase database(RUVO_Unknown::databaseEntry());
    database.addName(zed);
    database.addName(zedAgain);
    database.addName(alpha);
    // The fallback comes first because the constructor registered it, and ACD_Zed before ACD_Alpha
    // rules out sorting.
    EXPECT_EQ(database.getNames(), (std::vector<std::string>{"RUVO_Unknown", "ACD_Zed", "ACD_Alpha"}));
    EXPECT_STREQ(database.getPresetData("ACD_Zed"), "first");
    EXPECT_EQ(database.getPresetData("ACD_Missing"), nullptr); // the fallback's data
    EXPECT_TRUE(database.contains("ACD_Alpha"));
    EXPECT_FALSE(database.contains("ACD_Missing"));
}

TEST(DspUnitDatabaseTest, WithoutAFallbackAnUnknownIdMakesNothing) {
    DspUnitDatabase database;
    EXPECT_EQ(database.create("ACD_Missing", 512, 44100.0f), nullptr);
    EXPECT_EQ(database.getPresetData("ACD_Missing"), nullptr);
}

TEST(RUVOUnknownTest, PassesBothChannelsThroughBitForBit) {
    constexpr int kBlock = 512;
    RUVO_Unknown unit("RUVO_Unknown", kBlock, 44100.0f);
    std::vector<float> left(kBlock), right(kBlock), outL(kBlock, 0.0f), outR(kBlock, 0.0f);
    // The channels differ, so a swap would show. The right one climbs in steps of about 1e-6 near
    // -0.7, so even a tiny gain error would break the exact comparison.
    for (int i = 0; i < kBlock; ++i) {
        left[static_cast<std::size_t>(i)] = 0.001f * static_cast<float>(i) - 0.3f;
        right[static_cast<std::size_t>(i)] = -0.7f + 1e-6f * static_cast<float>(i);
    }
    unit.processStereo(left.data(), right.data(), outL.data(), outR.data());
    EXPECT_EQ(outL, left);
    EXPECT_EQ(outR, right);

    // With a block size of 0 the call only has to return; nothing is asserted about the buffers.
    RUVO_Unknown empty("RUVO_Unknown", 0, 44100.0f);
    empty.processStereo(left.data(), right.data(), outL.data(), outR.data());
}

TEST(RUVOUnknownTest, ArchivesOnlyTheParametersOfItsBases) {
    RUVO_Unknown unit("RUVO_Unknown", 512, 44100.0f);
    // "gain" belongs to no base and is dropped, while "bypassType" is written with its default
    // although it was not read.
    DspArchive archive(R"({"bypass":true,"gain":3})");
    unit.setArchive(archive);
    DspArchive written;
    unit.getArchive(written);
    EXPECT_EQ(written.toString(), R"({"bypass":true,"bypassType":"Post"})");
}

} // namespace
