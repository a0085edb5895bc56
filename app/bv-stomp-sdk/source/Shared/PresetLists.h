#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vlx {

// Preset list kinds, as `listEnum` carries them.
enum class PresetListType : std::uint32_t {
    NotSet = 0,
    UserPresets = 1,
    FavoritePresets = 2,
    CloudPresets = 3,
    FactoryPresets = 4,
};

// One entry of a preset list. Colours are RgbColor numbers; 20 means not set.
struct PresetDisplayData {
    std::string displayName;
    std::uint32_t activeColor = 20;
    std::uint32_t inactiveColor = 20;
};

// One changed entry of a preset list, as the list-change signals carry it.
struct PresetSlot {
    PresetListType listType = PresetListType::NotSet;
    std::uint32_t slot = 0;
    std::string displayName;
    std::uint32_t activeColor = 20;
    std::uint32_t inactiveColor = 20;
};

// One changed entry of the favourites, with the name and colours of the user preset it shows.
struct FavoriteSlot {
    std::uint32_t favoriteSlot = 0;
    std::uint32_t userSlot = 0;
    std::string displayName;
    std::uint32_t activeColor = 20;
    std::uint32_t inactiveColor = 20;
};

// Slot numbers of the different lists, each a type of its own so that two of them cannot be
// swapped in an argument list.
template <typename List> struct SlotIndex {
    std::uint32_t value = 0;
};
using UserPresetSlotIndex = SlotIndex<struct UserPresetSlots>;
using FactoryPresetSlotIndex = SlotIndex<struct FactoryPresetSlots>;
using FavoritePresetSlotIndex = SlotIndex<struct FavoritePresetSlots>;
using CloudPresetSlotIndex = SlotIndex<struct CloudPresetSlots>;
using SongSlotIndex = SlotIndex<struct SongSlots>;
using SongPresetSlotIndex = SlotIndex<struct SongPresetSlots>;
using SetlistSlotIndex = SlotIndex<struct SetlistSlots>;
using SetlistSongSlotIndex = SlotIndex<struct SetlistSongSlots>;

// The SDK's copy of the device's preset lists with their arrival flags. Slot numbers start at
// 1: once a list has arrived, index 0 holds a placeholder (an empty entry, or 0 in
// `favorites`) so a device slot number indexes the list directly.
//
// Owned by the core object; written by the preset handler and read by the data-sync check,
// both on the worker thread only.
struct PresetLists {
    std::vector<PresetDisplayData> userPresets;
    std::vector<std::uint32_t> favorites; // index = favourite slot, value = user slot
    std::vector<PresetDisplayData> factoryPresets;
    std::vector<PresetDisplayData> cloudPresets;
    bool userListReceived = false;
    bool favoritesReceived = false;
    bool factoryListReceived = false;
    bool cloudListReceived = false;

    bool isComplete() const { return userListReceived && favoritesReceived && factoryListReceived && cloudListReceived; }
};

} // namespace vlx
