#pragma once

#include <array>

// The constants of the Sablin57 and Sablin65 amps: the Sablin57 preamp triode's transfer curve (the other
// ten are fitted, in fitted/SablinStagesCurves.h), the tone tables, the Sablin57 post tone's parameter
// block and the Sablin65 preamp's gain network.
namespace tables {

// Breakpoints and rows (a, b, c, d) of y = ((a x + b) x + c) x + d, the segment holding the inputs with
// that many breakpoints strictly below them; normalised grid input -1 .. 1, inverting.
extern const std::array<float, 8> kSablin57PreampBreakpoints; // the eighth is never compared
extern const float kSablin57PreampRows[8][4];

// ThreeDli tables over controls 1 (slowest), 2 and 3 at 0, 0.25 .. 1: low-, mid-, high-band gain,
// lower and upper corner (Hz). Their first and last entries are the amps'; between them every column
// moves linearly with a weighted sum of the three controls (ours): the band a control names weighs
// most. Sablin57 leaves control 1 at 0.5 and sets 2 with its gain knob, 3 with its treble.
extern const std::array<float, 625> kSablin57ToneTable;
extern const std::array<float, 625> kSablin65ToneTable;

// The Sablin57 post tone: splits at 100 and 2000 Hz, then per band the gain at control 0 and 1 and its
// start.
extern const std::array<float, 11> kSablin57PostTone;

// The Sablin65 preamp's gain network, OneDli rows at gain 0, 0.25 .. 1.
extern const float kSablin65GainNetworkTable[5][5];

} // namespace tables
