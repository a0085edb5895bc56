/*
 * Pins down a fixed list of 70 name strings and the exact-match lookup over it. The tests check
 * order first, by spot positions and by the length of each entry, then the spelling rules and
 * uniqueness, then what the lookup accepts and rejects. The last test shows that the list's three
 * names refer to one object, so what is checked through one name holds for the others.
 */
#include <algorithm>
#include <cctype>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "common/SicNames.h"

namespace {

TEST(SicNames, OrderIsTheDevicesAndNotSorted) {
    // Fatal on purpose: the checks below index up to 69, which would read past the end of a
    // shorter list.
    ASSERT_EQ(sicNames.size(), 70u);
    EXPECT_EQ(sicNames.capacity(), 70u) << "storage for exactly the 70 names";
    // Positions that a re-sorted or shifted list would move.
    const struct {
        std::size_t index;
        std::string_view name;
    } kPositions[] = {
        {0, "Ampeg810E"},
        {6, "British212AlnicoBlue"},
        {8, "Kdz6240iii_412st"},
        {9, "Kdz6240iii_4x12_Celestion_G12_KDZ"},
        {10, "Kdz412G12H30"},
        {11, "Diezel412FV"},
        {29, "VelDorrick_Jensen_Special"},
        {30, "VelPellumZUV_JensenSpecial"},
        {43, "Fried_BE4x12_Greenback_V30"},
        {44, "Fried_BE4x12_V30_Greenback"},
        {48, "Kasino_CTS_137_7014"},
        {49, "Mar1960aV30"},
        {50, "Mar1960aV30Alt"},
        {62, "Peavey6240_4x12_Sheffield_1200"},
        {65, "Sol_4x12_Slant_G12H"},
        {66, "User"},
        {67, "TwoRock2x12Vertical"},
        {68, "VoxAC30_Celestion_G12_Alinco_Blue"},
        {69, "VoxAC30_Celestion_Greenback"},
    };
    for (const auto& position : kPositions) {
        EXPECT_EQ(sicNames[position.index], position.name) << "index " << position.index;
    }
    // One inversion is enough to make this hold: "User" at 66 comes before "TwoRock2x12Vertical"
    // at 67, although 'T' sorts before 'U'.
    EXPECT_FALSE(std::is_sorted(sicNames.begin(), sicNames.end()));

    // The length of every name, in list order: a swap of two names of different lengths, or a
    // letter lost or added anywhere, shows here.
    constexpr std::size_t kLengths[] = {
        9,  12, 23, 20, 28, 31, 20, 19, 16, 33, 12, 11, 12, 26, 15, 13, 19, 19, 17, 19, 13, 16, 21, 24,
        16, 16, 16, 16, 12, 25, 26, 26, 17, 21, 14, 24, 26, 24, 14, 16, 19, 29, 7,  26, 26, 7,  13, 11,
        19, 11, 14, 11, 13, 13, 11, 11, 21, 16, 20, 30, 38, 12, 30, 9,  19, 19, 4,  19, 33, 27,
    };
    // The loop below indexes both arrays up to kSicNameCount, so a name added without its length
    // stops the build rather than reading past kLengths.
    static_assert(std::size(kLengths) == kSicNameCount, "one length per name");
    for (std::size_t i = 0; i < kSicNameCount; ++i) {
        EXPECT_EQ(sicNames[i].size(), kLengths[i]) << "index " << i << ": " << sicNames[i];
    }
}

TEST(SicNames, NamesAreDistinctWordsEvenIgnoringCase) {
    std::set<std::string> folded;
    for (const std::string_view name : sicNames) {
        // The bounds are the extremes in the length table: 4 for "User" at index 66 and 38 at
        // index 60.
        EXPECT_GE(name.size(), 4u) << name;
        EXPECT_LE(name.size(), 38u) << name;
        EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) {
            // The cast matters because isalnum is undefined for a negative char other than EOF.
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        })) << name;
        std::string lower(name);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
        folded.insert(lower);
    }
    // A set drops duplicates, so two names differing only in case would leave 69 here.
    EXPECT_EQ(folded.size(), 70u);
    EXPECT_EQ(std::count(sicNames.begin(), sicNames.end(), "None"), 0);
}

TEST(SicNames, MembershipIsExactAndCaseSensitive) {
    for (const std::string_view name : sicNames) {
        EXPECT_TRUE(isSicName(name)) << name;
    }
    const struct {
        std::string_view name;
        bool found;
    } kCases[] = {
        {"User", true},
        {"Mar1960aV30", true}, // a prefix of entry 50, and an entry of its own
        {"None", false},
        {"", false},
        {"user", false},
        {"USER", false},
        {"User ", false},
        {" Ampeg810E", false},
        {"Ampeg810E ", false},
        {"ACD_Ampeg810E", false},
        {"Mar1960aV30A", false},
        {"Mar1960aV3", false},
        {"VoxAC30_Celestion_G12_Alnico_Blue", false}, // the list writes "Alinco" here
        {"Fried_BE4x12_V30_V30", false},
    };
    // "Mar1960aV30A" extends entry 49 and is itself a prefix of entry 50, so a prefix match in
    // either direction would wrongly accept it.
    for (const auto& test : kCases) {
        EXPECT_EQ(isSicName(test.name), test.found) << '"' << test.name << '"';
    }
}

// The list itself is sicIdList; the other names refer to it.
static_assert(std::is_same_v<decltype(sicIdList), const std::vector<std::string>>);

TEST(SicNames, OtherNamesAreTheSameList) {
    // Addresses are compared, not contents, so an equal copy of the list would fail.
    EXPECT_EQ(&sicNames, &sicIdList);
    EXPECT_EQ(&SICIDList, &sicIdList);
}

} // namespace
