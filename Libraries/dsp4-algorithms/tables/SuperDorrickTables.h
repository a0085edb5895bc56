#pragma once

#include <array>

// The SuperDorrick bass amps' curves, gain network and tone grids. Curves: eight rows {a, b, c, d} of
// ((a x + b) x + c) x + d cut at seven breakpoints (the eighth entry of an eight-entry list is never
// compared).
namespace tables {

// The push-pull output pair: curve 1 the in-phase half (over -143.3 .. 42.6), curve 2 the inverted
// half (over -146.75 .. 46.49), both biased at -53.974 V.
extern const float kSuperDorrickPowerCurve1Rows[8][4];
extern const float kSuperDorrickPowerCurve1Breakpoints[8];
extern const float kSuperDorrickPowerCurve2Rows[8][4];
extern const float kSuperDorrickPowerCurve2Breakpoints[8];

// The overdrive channel's three triodes (over -5 .. 5, -60 .. 60 and -5 .. 5); the vintage channel's
// first stage is triode A.
extern const float kSuperDorrickStageARows[8][4];
extern const float kSuperDorrickStageABreakpoints[8];
extern const float kSuperDorrickStageBRows[8][4];
extern const float kSuperDorrickStageBBreakpoints[8];
extern const float kSuperDorrickStageCRows[8][4];
extern const float kSuperDorrickStageCBreakpoints[8];

// The vintage channel's spline distortion over -1 .. 1.
extern const std::array<std::array<float, 4>, 8> kSuperDorrickVintageSplineRows;
extern const std::array<float, 7> kSuperDorrickVintageSplineBreakpoints;

// The overdrive channel's gain network (OneDli rows at the knob's quarters).
extern const float kSuperDorrickGainTable[5][5];

// The vintage channel's deep and not-deep tone stacks (ThreeDli): node (bass, mid, treble) at
// (25 bass + 5 mid + treble) x 5. The corners 000, 400, 040, 004 and 444 and the centre are the amp's;
// the corners 440, 404 and 044 are our own, 440 and 044 at the ends of each grid's crossover spans
// (tools/tonestackgrids.py).
extern const std::array<float, 625> kSuperDorrickVintageDeepTable;
extern const std::array<float, 625> kSuperDorrickVintageNotDeepTable;

} // namespace tables
