#pragma once

#include <array>

// The KelderanReverb amps' tapers, equally spaced endpoints at knob 0 .. 1 (a stage copies one into a
// TaperPiecewiseLinear with tables::endpoints). Their tube curves are fitted ones
// (fitted/KelderanReverbStagesCurves.h); the 68 amps' own tapers are in KelderanReverb68Tables.h.
namespace tables {

// The 65 tone stack: each control's pot position (19 endpoints), and the factor by which the knob is
// multiplied before that taper reads it (10 endpoints).
extern const std::array<float, 19> kKelderanReverb65VolumeTaper;
extern const std::array<float, 10> kKelderanReverb65VolumeShaping;
extern const std::array<float, 19> kKelderanReverb65BassTaper;
extern const std::array<float, 10> kKelderanReverb65BassShaping;
extern const std::array<float, 19> kKelderanReverb65TrebleTaper;
extern const std::array<float, 10> kKelderanReverb65TrebleShaping;

// The bias tremolo of the reverb amps (65 and 68): its rate in Hz (3.702 .. 10.52) and its intensity.
extern const std::array<float, 19> kKelderanReverbTremoloSpeedTaper;
extern const std::array<float, 19> kKelderanReverbTremoloIntensityTaper;

} // namespace tables
