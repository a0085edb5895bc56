#pragma once

#include <array>

// The constants of the Ga15Rvt amp: its five transfer curves (breakpoints, the eighth never compared,
// and rows (a, b, c, d) of y = ((a x + b) x + c) x + d, the segment holding the inputs with that many
// breakpoints strictly below them), its tone table and its sag presets.
namespace tables {

extern const std::array<float, 8> kGa15RvtTriodeBreakpoints;
extern const float kGa15RvtTriodeRows[8][4];
extern const std::array<float, 8> kGa15RvtSplitterABreakpoints;
extern const float kGa15RvtSplitterARows[8][4];
extern const std::array<float, 8> kGa15RvtSplitterBBreakpoints;
extern const float kGa15RvtSplitterBRows[8][4];
extern const std::array<float, 8> kGa15RvtPowerABreakpoints;
extern const float kGa15RvtPowerARows[8][4];
extern const std::array<float, 8> kGa15RvtPowerBBreakpoints;
extern const float kGa15RvtPowerBRows[8][4];

// The ThreeDli table over 1 - bass (slowest), gain and treble (fastest) at 0, 0.25 .. 1: low-, mid- and
// high-band gain, lower and upper crossover (Hz). The amp fixes seven entries: (0, 0, 0), (0, 4, 0),
// (0, 4, 4), (2, 2, 2), (2, 4, 2), (4, 0, 0), (4, 4, 4) in grid indices; the others are ours, trilinear
// between the grid's corners (the three corners it does not fix take their nearest fixed neighbour's
// entry) with a bump through the centre entry.
extern const std::array<float, 625> kGa15RvtToneTable;

// The middle control's tone block: splits at 200 and 800 Hz; low and high band fixed at 0.5, the middle
// band 0.01 .. 0.999, each starting at 0.5.
extern const std::array<float, 11> kGa15RvtMidTone;

// Sag presets of the power supply: attack (s), release (s), threshold, ratio.
extern const float kGa15RvtSag[3][4];

} // namespace tables
