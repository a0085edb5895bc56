#pragma once

// The SDK value types and enumerations that the message builders read. Enumerations travel as
// their numbers in unsigned message fields and have a fixed 32-bit underlying type, so every
// number the device sends is a value of its enumeration, named or not: the builders store
// whatever number they are given and the handlers pass on what the device reports. Only a
// number that indexes a table of the SDK is checked, where it indexes it (`validRange`, found by
// argument-dependent lookup).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// RgbColor, SceneSlot and the other enumerations the assignment models share with the builders.
#include "bv-stomp-shared-cpp/source/AssignmentTypes.h"

namespace vlx {

enum class BVSLooperPosition : uint32_t { InstrumentPre = 0, InstrumentPost = 1, MicLinePre = 2, MicLinePost = 3 };

// The looper's transport state. S_NUM_STATES counts the states; the device's number is passed
// on unchecked, so it and larger numbers can occur.
enum class LooperState : std::uint32_t {
    S_INIT = 0,
    S_RECORD = 1,
    S_PLAY = 2,
    S_DUB = 3,
    S_STOP = 4,
    S_ONE_SHOT = 5,
    S_NUM_STATES = 6,
};

// The looper as the device reports it (LooperInterface's looperDataChanged).
struct LooperData {
    // Volume as a control position, 0.000001 to 1 (converted from the device's decibels).
    float volume = 1.0f;
    float highPassFc = 0.0f; // hertz, as the device sends it
    float lowPassFc = 0.0f;  // hertz, as the device sends it
    BVSLooperPosition position = BVSLooperPosition::InstrumentPre;
    LooperState state = LooperState::S_INIT;
    std::uint32_t speed = 0;     // the device's speed code, unchanged
    std::uint32_t direction = 0; // the device's direction code, unchanged
};

// Output-mixer channels 0 to 5: output 1, output 2, headphones, USB 1-2, USB 3, USB 4.
enum class MixerOutputID : uint32_t {};
// The mixer keeps one state per channel, indexed by this number: nothing else is a channel.
constexpr std::pair<uint32_t, uint32_t> validRange(MixerOutputID) {
    return {0, 5};
}

// Sources feeding a stereo output channel: 0 instrument, 1 mic, 2 aux, 3 Bluetooth. No valid
// range on purpose: the device may report further sources, and they are kept like the others.
enum class StereoOutputChannelSource : uint32_t {};

enum class BVSGlobalEQBands : uint32_t {
    _31Hz = 0,
    _62Hz = 1,
    _125Hz = 2,
    _250Hz = 3,
    _500Hz = 4,
    _1kHz = 5,
    _2kHz = 6,
    _4kHz = 7,
    _8kHz = 8,
    _16kHz = 9,
};

// The user EQ slots: the device names four, 0 to 3, and the SDK passes any number through.
enum class UserEq : uint32_t { UserEq1 = 0, UserEq2 = 1, UserEq3 = 2, UserEq4 = 3 };

// 0 unsupported, 1 open, 2 WEP, 3 WPA/WPA2 personal, 4 802.1x EAP. No valid range on purpose:
// a network of a security the SDK does not know still belongs in the lists (it needs a password).
enum class WifiSecurity : uint32_t {};

// One row of the simulated device's user-preset store.
struct PresetListEntry {
    uint32_t slot = 0;
    std::string displayName;
    uint32_t activeColor = 0;
    uint32_t inactiveColor = 0;
};

// One row of the simulated device's favourites store.
struct FavoriteListEntry {
    uint32_t favoriteSlot = 0;
    uint32_t presetSlot = 0; // the user preset the favourite points to
};

struct UserIRListEntry {
    std::string name;
    bool exists = true; // whether the slot holds an impulse response
};
using UserIRList = std::vector<UserIRListEntry>;

// The largest audio file a user-IR addition may carry; a larger one is refused unread.
inline constexpr std::size_t kMaxUserIRFileBytes = 4u * 1024u * 1024u;

struct WifiNetworkInfo {
    std::string ssid;
    WifiSecurity security{};
    bool isSaved = false;
    bool isConnected = false;
    int32_t rss = 0; // signal strength in percent
};
using WifiNetworkList = std::vector<WifiNetworkInfo>;

struct WifiStatus {
    bool isEnabled = false;
    std::string macAddress;
    bool isConnected = false;
    std::string ipV4Address;
    std::string ssid;
    WifiSecurity security{};
};

struct BackupFileListEntry {
    std::string filename;
};

struct SetlistListEntry {
    uint32_t setlistSlot = 0;
    std::string setlistName;
};
using SetlistList = std::vector<SetlistListEntry>;

struct SetlistChangedListEntry {
    uint32_t setlistSlot = 0;
    std::string setlistName;
};
using SetlistChangedList = std::vector<SetlistChangedListEntry>;

struct SetlistSongListEntry {
    uint32_t songSlot = 0;
};
using SetlistSongList = std::vector<SetlistSongListEntry>;

struct SetlistSongChangedListEntry {
    uint32_t setlistSlot = 0;
    uint32_t setlistSongSlot = 0;
    uint32_t songSlot = 0;
};
using SetlistSongChangedList = std::vector<SetlistSongChangedListEntry>;

struct SetlistSongRemovedListEntry {
    uint32_t setlistSlot = 0;
    uint32_t setlistSongSlot = 0;
};
using SetlistSongRemovedList = std::vector<SetlistSongRemovedListEntry>;

struct SongListEntry {
    uint32_t songSlot = 0;
    std::string songName;
    std::string songNotes;
    bool songBpmActive = false;
    float songBpm = 120.0f;
};
using SongList = std::vector<SongListEntry>;

struct SongChangedListEntry {
    uint32_t songSlot = 0;
    std::string songName;
    std::string songNotes;
    bool songBpmActive = false;
    float songBpm = 120.0f;
};
using SongChangedList = std::vector<SongChangedListEntry>;

// One of the six preset places of a song.
struct SongPresetListEntry {
    bool empty = true;
    uint32_t songSlot = 0;
    uint32_t songPresetSlot = 0;
    uint32_t userPresetSlot = 0;
    SceneSlot presetSceneSlot = SceneSlot{8};
    std::string footswitchLabel;
    RgbColor footswitchColor{};
    RgbColor footswitchColorInactive{};
    std::string presetSceneName;
};
using SongPresetList = std::array<SongPresetListEntry, 6>;

struct SongPresetChangedListEntry {
    bool empty = true;
    uint32_t songSlot = 0;
    uint32_t songPresetSlot = 0;
    uint32_t userPresetSlot = 0;
    SceneSlot presetSceneSlot = SceneSlot{8};
    std::string footswitchLabel;
    RgbColor footswitchColor{};
    RgbColor footswitchColorInactive{};
    std::string presetSceneName;
};
using SongPresetChangedList = std::vector<SongPresetChangedListEntry>;

} // namespace vlx
