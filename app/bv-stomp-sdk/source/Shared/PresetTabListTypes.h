#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>

#include "source/Shared/PresetLists.h"

namespace vlx {

// The tabs of the preset browser.
enum class TabType : std::uint32_t {
    NotSet = 0,
    UserPresets = 1,
    FavoritePresets = 2,
    CloudPresets = 3,
    FactoryPresets = 4,
    Songs = 5,
    Setlists = 6,
};

// The preset list that the presets under each tab come from. Favourites, songs and setlists
// only refer to user presets, so their tabs draw from UserPresets and no tab maps to
// FavoritePresets.
//
// Every source file that includes this header holds a copy of its own (internal linkage), built
// during that file's static initialisation before any of the file's other constants that come
// after the include, and never changed: any thread may read it without a lock. Its initialiser
// reads no other constant. The membership test and the operators below have internal linkage
// too, so each file's code reads its own copy.
static const std::map<TabType, PresetListType> TAB_PRESET_LIST_TYPES = {
    {TabType::NotSet, PresetListType::NotSet},
    {TabType::UserPresets, PresetListType::UserPresets},
    {TabType::FavoritePresets, PresetListType::UserPresets},
    {TabType::CloudPresets, PresetListType::CloudPresets},
    {TabType::FactoryPresets, PresetListType::FactoryPresets},
    {TabType::Songs, PresetListType::UserPresets},
    {TabType::Setlists, PresetListType::UserPresets},
};

// The same table under its second name.
static const auto& presetListTypeByTab = TAB_PRESET_LIST_TYPES;

// Whether presets of listType are the ones shown under tab. A tab number outside the seven
// tabs throws std::out_of_range.
static inline bool isPresetListTypeOfTab(PresetListType listType, TabType tab) {
    const auto found = TAB_PRESET_LIST_TYPES.find(tab);
    if (found == TAB_PRESET_LIST_TYPES.end()) {
        throw std::out_of_range("invalid map<K, T> key");
    }
    return found->second == listType;
}

// A tab equals a list type when the tab draws its presets from that list: tab Songs equals
// UserPresets, tab FavoritePresets does not equal FavoritePresets. Either order reads the same;
// a tab outside the seven throws std::out_of_range, as the membership test does.
static inline bool operator==(TabType tab, PresetListType listType) {
    return isPresetListTypeOfTab(listType, tab);
}
static inline bool operator==(PresetListType listType, TabType tab) {
    return isPresetListTypeOfTab(listType, tab);
}

} // namespace vlx
