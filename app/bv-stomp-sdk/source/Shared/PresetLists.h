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
