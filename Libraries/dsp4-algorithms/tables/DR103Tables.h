#pragma once

#include <array>

// The constants of the DR103 amp: the transfer curves of its first preamp triode and its upper output
// tube (the other three are fitted, in fitted/DR103StagesCurves.h), its tone, gain-network and presence
// tables and the mid contour's parameter block.
namespace tables {

// Breakpoints and rows (a, b, c, d) of y = ((a x + b) x + c) x + d; the segment holds the inputs with that
// many breakpoints strictly below them. Normalised grid input -1 .. 1; both inverting.
extern const std::array<float, 8> kDR103PreampBreakpoints; // the eighth is never compared
extern const float kDR103PreampStage1Rows[8][4];
extern const std::array<float, 8> kDR103PowerBreakpoints;
extern const float kDR103PowerStageARows[8][4];
extern const float kDR103PowerStageBRows[8][4];

// The ThreeDli table over bass (slowest), mid and treble (fastest) at 0, 0.25 .. 1: each entry low-,
// mid- and high-band gain, lower and upper corner (Hz). The stated entries are at the grid's corners
// (0, 0, 0), (1, 0, 0), (0, 0, 1), (1, 1, 1) and its centre; the others are ours, trilinear between
// corners with a bump through the centre, held within gains 0.0517 .. 1, lower corners 44 .. 1032 Hz
// and upper corners 968 .. 1768 Hz.
extern const std::array<float, 625> kDR103ToneTable;

// OneDli rows at control 0, 0.25 .. 1: low-, mid-, high-band gain, lower and upper corner (Hz).
extern const float kDR103GainNetworkTable[5][5];
extern const float kDR103PresenceTable[5][5];

// The mid contour: splits at 100 Hz and 2000 Hz, then per band the gain at control 0 and 1 and its start.
extern const std::array<float, 11> kDR103MidContour;

} // namespace tables
