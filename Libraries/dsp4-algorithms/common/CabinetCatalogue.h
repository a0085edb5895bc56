#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/ImpedanceVoicings.h"

// The ids that name a cabinet slot's impulse response: microphone, position on the speaker,
// distance and axis, in index order, and a slot's defaults. All ids are case-sensitive ASCII,
// matched exactly.
//
// An off-axis recording does not exist for the microphone "m23" nor for the positions "cone"
// and "coneEdge": such a set-up plays the on-axis file. So a cabinet has at most 224 on-axis
// (7 x 4 x 8) and 96 off-axis (6 x 2 x 8) files.
//
// Constant data; any thread reads it without a lock.
namespace cabinet {

// The 69 cabinets in construction order; each is also a speaker-impedance curve name.
inline constexpr std::array<std::string_view, impedance::kImpedanceModelCount> kCabinetIds = {
#define VLX_CABINET_ID(stem, cabinet, kind) cabinet,
    VLX_SPEAKER_IMPEDANCE_MODELS(VLX_CABINET_ID)
#undef VLX_CABINET_ID
};

inline constexpr std::string_view cabinetId(impedance::ImpedanceId id) {
    return kCabinetIds[static_cast<std::size_t>(id)];
}

inline constexpr std::array<std::string_view, 7> kMicrophones = {"c414",  "m23",  "re20", "r121",
                                                                 "md421", "sm7b", "sm57"};
inline constexpr std::array<std::string_view, 4> kPositions = {"cap", "capEdge", "cone", "coneEdge"};
inline constexpr std::array<std::string_view, 8> kDistances = {"0inch", "05inch", "1inch", "2inch",
                                                               "3inch", "4inch",  "5inch", "6inch"};
inline constexpr std::array<std::string_view, 2> kAxes = {"on_axis", "off_axis"};

// The device's folder of cabinet responses, the default search path.
inline constexpr std::string_view kDefaultIRFolder = "/home/root/brevik-stomp-irs/";
inline constexpr std::string_view kDefaultMicrophone = "sm57";
inline constexpr std::string_view kDefaultPosition = "cap";
inline constexpr std::string_view kDefaultDistance = "0inch";
inline constexpr std::string_view kOnAxis = "on_axis";
inline constexpr std::string_view kOffAxis = "off_axis";

// False for "m23" and for the cone positions.
bool offAxisRecorded(std::string_view microphone, std::string_view position);

// folder + cabinet_mic_position_axis_distance.wav, the axis turned "on_axis" where no off-axis
// file is recorded. No separator is added after the folder.
// Whether `name` names a file inside the folder it is appended to: names come from presets, so
// one holding a path separator (or a NUL) could reach any file and is refused.
bool staysInFolder(std::string_view name);

std::string irFileName(std::string_view folder, std::string_view cabinet, std::string_view microphone,
                       std::string_view position, std::string_view axis, std::string_view distance);

} // namespace cabinet
