#pragma once

#include <array>
#include <string>
#include <unordered_set>

namespace vlx {

// Model ids of the effects-loop blocks, for which the current-preset model registers
// factories of its own.
inline constexpr std::array<const char*, 3> fxLoopModelIds = {"ACD_FxLoop3", "ACD_FxLoop4", "ACD_FxLoop3_4"};

// Control ids that the preset handler leaves out of the parameter lists it builds from a unit
// and ignores in parameter changes from the device.
const std::unordered_set<std::string>& reservedParameterNames();

// Where the device mounts its SD card, reported with a positive mount report.
inline constexpr const char* sdCardFolder = "/run/mount/sdcard/";

} // namespace vlx
