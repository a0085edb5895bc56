/*
 * Checks the lookup from a tab to the one list type it accepts, both through the named function
 * and through the equality operators between the two enums. The first test tries seven tabs
 * against five list types, 35 pairs in all. The second passes a tab value outside the table and
 * expects an exception rather than a plain false.
 */
#include "source/Shared/PresetTabListTypes.h"

#include <gtest/gtest.h>

#include <stdexcept>

using vlx::isPresetListTypeOfTab;
using vlx::PresetListType;
using vlx::TabType;

TEST(PresetTabListTypes, EachTabMatchesExactlyTheListItDrawsFrom) {
    struct Case {
        TabType tab;
        PresetListType listType;
    };
    // Four tabs share UserPresets, so a list type does not identify its tab.
    const Case kTabs[] = {
        {TabType::NotSet, PresetListType::NotSet},
        {TabType::UserPresets, PresetListType::UserPresets},
        {TabType::FavoritePresets, PresetListType::UserPresets},
        {TabType::CloudPresets, PresetListType::CloudPresets},
        {TabType::FactoryPresets, PresetListType::FactoryPresets},
        {TabType::Songs, PresetListType::UserPresets},
        {TabType::Setlists, PresetListType::UserPresets},
    };
    // FavoritePresets is tried although no tab maps to it: even the tab of the same name must
    // answer false.
    const PresetListType kListTypes[] = {PresetListType::NotSet, PresetListType::UserPresets,
                                         PresetListType::FavoritePresets, PresetListType::CloudPresets,
                                         PresetListType::FactoryPresets};
    for (const auto& tabCase : kTabs) {
        for (const auto listType : kListTypes) {
            const bool expected = listType == tabCase.listType;
            EXPECT_EQ(isPresetListTypeOfTab(listType, tabCase.tab), expected)
                << "tab " << static_cast<unsigned>(tabCase.tab) << ", list type " << static_cast<unsigned>(listType);
            // The equality operators give the same answer, in either order.
            EXPECT_EQ(tabCase.tab == listType, expected) << "tab " << static_cast<unsigned>(tabCase.tab);
            EXPECT_EQ(listType == tabCase.tab, expected) << "tab " << static_cast<unsigned>(tabCase.tab);
        }
    }
}

TEST(PresetTabListTypes, UnknownTabThrowsAndLeavesTheTableAlone) {
    try {
        isPresetListTypeOfTab(PresetListType::UserPresets, static_cast<TabType>(7));
        FAIL() << "tab 7 was accepted";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "invalid map<K, T> key");
    }
    // The unary plus turns each lambda into a plain function pointer, since two closure types
    // could not share one initializer list.
    for (const auto compare : {+[] { return static_cast<TabType>(7) == PresetListType::UserPresets; },
                               +[] { return PresetListType::UserPresets == static_cast<TabType>(7); }}) {
        EXPECT_THROW(compare(), std::out_of_range);
    }
    // A lookup that inserts missing keys, as operator[] of std::map does, would leave 8 entries.
    EXPECT_EQ(vlx::TAB_PRESET_LIST_TYPES.size(), 7u);
}
