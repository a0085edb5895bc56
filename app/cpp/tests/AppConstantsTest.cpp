#include "Core/GenreKeyTable.h"
#include "Constants/InlineConstants.h"
#include "Constants/SpecialBlockIds.h"

#include <gtest/gtest.h>

const void* memorizedKeywordsSeenFromOtherUnit();
const void* placeholderNameSeenFromOtherUnit();
const void* genreKeyTableSeenFromOtherUnit();
const void* unknownVelmarIdSeenFromOtherUnit();

TEST(AppConstants, SharedObjectsExistOncePerProgram) {
    EXPECT_EQ(memorizedKeywordsSeenFromOtherUnit(), &MEMORIZED_KEYWORDS);
    EXPECT_EQ(placeholderNameSeenFromOtherUnit(), &PLACEHOLDER_NAME_TEXT);
    EXPECT_EQ(genreKeyTableSeenFromOtherUnit(), &GENRE_KEY_TABLE);
    EXPECT_EQ(unknownVelmarIdSeenFromOtherUnit(), &UNKNOWN_VELMAR_ID);
}

TEST(AppConstants, KeywordMemoryIsSharedByEveryIncludingFile) {
    MEMORIZED_KEYWORDS.insert(QStringLiteral("Crunch"));
    const auto& seenElsewhere = *static_cast<const std::set<QString>*>(memorizedKeywordsSeenFromOtherUnit());
    EXPECT_EQ(seenElsewhere.count(QStringLiteral("Crunch")), 1u);
    EXPECT_EQ(seenElsewhere.count(QStringLiteral("crunch")), 0u);
}

TEST(AppConstants, PlaceholdersAreEqualButSeparateObjects) {
    EXPECT_EQ(PLACEHOLDER_NAME_TEXT, PLACEHOLDER_VALUE_TEXT);
    EXPECT_NE(&PLACEHOLDER_NAME_TEXT, &PLACEHOLDER_VALUE_TEXT);
}
