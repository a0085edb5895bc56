#pragma once

#include <array>

// The Kelderan7W3 amp's control tapers, 19 endpoints each at knob 0, 1/18, ..., 1 (a stage copies
// one into a TaperPiecewiseLinear with tables::endpoints). Its tube curves are fitted ones
// (fitted/Kelderan7W3StagesCurves.h).
namespace tables {

// The tone stack's volume and tone (treble) pots, 0..1.
extern const std::array<float, 19> kKelderan7W3VolumeTaper;
extern const std::array<float, 19> kKelderan7W3ToneTaper;
// The tremolo's rate in Hz (3.02 .. 9.45) and its intensity, 0..1.
extern const std::array<float, 19> kKelderan7W3SpeedTaper;
extern const std::array<float, 19> kKelderan7W3IntensityTaper;

} // namespace tables
