#pragma once

#include <array>

#include "tables/BluesBreakerTables.h"

namespace tables {

// KingOfTone's two pot curves, 31 entries, entry k at knob k/30: curve A maps the gain, presence and
// tone knobs, curve B the volume knob. They are the BluesBreaker tone and volume tapers, stored once
// there; these names refer to them. Their values, held to eight significant digits there, round to
// the seven digits KingOfTone's curves are given with.
inline const std::array<float, 31>& KingOfToneCurveA = kBluesBreakerToneTaper;
inline const std::array<float, 31>& KingOfToneCurveB = kBluesBreakerVolumeTaper;

} // namespace tables
