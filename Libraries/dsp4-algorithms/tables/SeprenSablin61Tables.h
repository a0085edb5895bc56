#pragma once

#include <array>

// The constants of the SeprenSablin61 amp: its two channel networks and its tone block. The stage curves
// are fitted, in fitted/SeprenSablin61StagesCurves.h.
namespace tables {

// ThreeDli tables over an unused first control (left at 0.5), the tone knob and the gain knob (fastest)
// at 0, 0.25 .. 1: low-, mid-, high-band gain, lower and upper corner (Hz). The amp gives the first low
// gain of each (0.004 normal, 0.002 bright); the rest is ours: every column moves linearly with a weighted
// sum of the three controls, mostly the gain, from (0.004, 0.004, 0.004, 200 Hz, 3000 Hz) to
// (0.9, 0.9, 0.9, 100 Hz, 3000 Hz) for the normal channel and from (0.002, 0.002, 0.02, 200 Hz, 5000 Hz)
// to (0.9, 0.9, 0.95, 100 Hz, 4000 Hz) for the bright one, which keeps more highs at low gain.
extern const std::array<float, 625> kSeprenSablin61NormalTable;
extern const std::array<float, 625> kSeprenSablin61BrightTable;

// The tone block: splits at 100 and 1000 Hz, each band 0.01 .. 0.999 starting at 0.5.
extern const std::array<float, 11> kSeprenSablin61Tone;

} // namespace tables
