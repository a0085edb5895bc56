#pragma once

#include <array>

// The constants of the three Grindel15 gain structures: the gain pot's two networks (without and with
// the bright capacitor), the tone table and the sag presets. The stage curves are fitted, in
// fitted/Grindel15StagesCurves.h.
namespace tables {

// OneDli rows of the gain pot at gain 0, 0.25 .. 1: low-, mid-, high-band gain, lower and upper corner
// (Hz). Both networks end in the same row, so the bright switch does nothing at full gain.
extern const float kGrindel15GainTable[5][5];
extern const float kGrindel15GainBrightTable[5][5];

// The ThreeDli table over bass (slowest), mid and treble (fastest) at 0, 0.25 .. 1: low-, mid- and
// high-band gain, lower and upper corner (Hz). The first entry, every knob at 0, is the amp's
// (0.0025119 on every band, 200 Hz, 2080 Hz); the others are ours: each band's gain grows linearly
// with its own knob (bass to 0.55, mid to 0.35 and a little with the other two, treble to 0.6), the
// lower corner falls to 120 Hz with the bass and the upper one rises to 2480 Hz with the treble.
extern const std::array<float, 625> kGrindel15ToneTable;

// Sag presets of the power supply: attack (s), release (s), threshold, ratio.
extern const float kGrindel15Sag[3][4];

} // namespace tables
