/*
 * Checks what happens to constants defined in headers when two translation units include them. The
 * tests compare an object's address here with the address seenFromOtherUnit returns for the same
 * key in the other unit. Equal addresses prove one shared object; different ones prove separate
 * copies, whose contents are then compared. The last two tests need no second unit: they pin
 * literal ids and the identity of two placeholders.
 */
#include "Constants/InlineConstants.h"
#include "Constants/SpecialBlockIds.h"
#include "Core/FxLoopBlocks.h"
#include "Core/GenreKeyTable.h"
#include "dsp4-core/DspUnitSystem/ChainTemplates.h"
#include "source/Shared/PresetTabListTypes.h"

#include <gtest/gtest.h>

const void* seenFromOtherUnit(const char* name);

TEST(AppConstants, InlineObjectsExistOncePerProgram) {
    const std::pair<const char*, const void*> shared[] = {
        {"memorizedKeywords", &memorizedKeywords},
        {"unknownNodeName", &unknownNodeName},
        {"unknownParameterName", &unknownParameterName},
        {"dualCabBlendParameterId", &dualCabBlendParameterId},
        {"SIC_PARAMETER_ID", &SIC_PARAMETER_ID},
        {"SIC_PARAMETER_ID", &SIC_PARAMETER_ID},
        {"genreByKey", &GENRE_KEY_TABLE},
    };
    for (const auto& [name, here] : shared) {
        EXPECT_EQ(seenFromOtherUnit(name), here) << name;
    }
}

// The header constants of the templates, the tab table, the model ids and the loop blocks are
// built per including file: the other file reads a copy of its own with the same content.
TEST(AppConstants, FileLocalConstantsAreEqualCopiesInEveryIncludingFile) {
    auto other = [](const char* name, const auto& here) {
        const void* there = seenFromOtherUnit(name);
        EXPECT_NE(there, nullptr) << name;
        // Making one of these constants inline in its header would merge the copies and fail this
        // check.
        EXPECT_NE(there, static_cast<const void*>(&here)) << name;
        using T = std::decay_t<decltype(here)>;
        // The table erases types, so the cast holds only while the key names an object of exactly
        // type T. For an unknown key the local object is returned, so the null check above fails
        // without a null dereference.
        return there == nullptr ? here : *static_cast<const T*>(there);
    };
    EXPECT_EQ(other("presetListTypeByTab", vlx::presetListTypeByTab), vlx::presetListTypeByTab);
    EXPECT_EQ(other("unknownModelId", unknownModelId), "RUVO_Unknown");
    EXPECT_EQ(other("externalCabModelId", externalCabModelId), "ACD_ExternalCab");
    EXPECT_EQ(other("cabSimModelId", cabSimModelId), "ACD_CabSimBVS");
    EXPECT_EQ(other("templateNodeOrder", vlx::templateNodeOrder), vlx::templateNodeOrder);
    EXPECT_EQ(other("templateJsonByName", vlx::templateJsonByName).size(), 12u);
    EXPECT_EQ(other("fxLoopControls", fxLoopControls).size(), 1u);
    EXPECT_EQ(other("fxLoop1", fxLoop1).velmarId, "ACD_FxLoop1");
    EXPECT_EQ(other("fxLoop2NodeData", fxLoop2NodeData).velmarId, "ACD_FxLoop2");
}

TEST(AppConstants, KeywordMemoryIsSharedByEveryIncludingFile) {
    MEMORIZED_KEYWORDS.insert(QStringLiteral("Crunch"));
    // QString compares case-sensitively, so the inserted "Crunch" is found through the other
    // unit's address but "crunch" is not.
    const auto& seenElsewhere = *static_cast<const std::set<QString>*>(seenFromOtherUnit("memorizedKeywords"));
    EXPECT_EQ(seenElsewhere.count(QStringLiteral("Crunch")), 1u);
    EXPECT_EQ(seenElsewhere.count(QStringLiteral("crunch")), 0u);
}

TEST(AppConstants, TheCabinetAndImpulseResponseControlIds) {
    EXPECT_EQ(DUAL_CAB_BLEND_ID, "dualcabblend");
    EXPECT_EQ(CAB_SIM_2_ENABLED_ID, "cabsim2enabled");
    EXPECT_EQ(SIC_PARAMETER_ID, "sicid");
}

TEST(AppConstants, PlaceholdersAreEqualButSeparateObjects) {
    EXPECT_EQ(PLACEHOLDER_NAME_TEXT, PLACEHOLDER_VALUE_TEXT);
    EXPECT_NE(&PLACEHOLDER_NAME_TEXT, &PLACEHOLDER_VALUE_TEXT);
}
