#pragma once

#include <array>

// The value at 0 of each clipping curve of TubeScreamer (fitted/TubeScreamer.curves), in the curves'
// order: the rest offset its clipping stage takes off the curve blend. The knob tapers are in
// OverdriveTaperTables.h.
namespace tables {

extern const std::array<float, 3> kTubeScreamerCurveRestOffsets;

} // namespace tables
