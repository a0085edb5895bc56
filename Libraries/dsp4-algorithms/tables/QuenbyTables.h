#pragma once

#include <array>

// Quenby's preamp curves, the gain controls' tone interpolators and the tone-stack grid. Its power tubes
// are Jcm800's (kJcm800PowerCurveA and kJcm800PowerCurveB, tables/Jcm800Tables.h).
namespace tables {

// The three preamp triodes: eight rows {a, b, c, d} of ((a x + b) x + c) x + d over the normalised grid
// input -1 .. 1, cut at kQuenbyPreampBreakpoints (the eighth entry is never compared); each falls from
// about +1 to about -1.
extern const float kQuenbyPreampStage1Rows[8][4];
extern const float kQuenbyPreampStage2Rows[8][4];
extern const float kQuenbyPreampStage3Rows[8][4];
extern const float kQuenbyPreampBreakpoints[8];

// The gain and gain2 controls (OneDli rows at the knob's quarters: low, mid and high weight, lower and
// upper split Hz), ahead of the first and second triode.
extern const float kQuenbyGainTable[5][5];
extern const float kQuenbyGain2Table[5][5];

// The tone stack (ThreeDli): node (bass, mid, treble) at (25 bass + 5 mid + treble) x 5, each low, mid
// and high weight, lower and upper split (Hz). The corners 000, 400, 040, 004 and 444, the centre and the
// face centres 202 and 242 are the amp's; the corners 404, 440 and 044 are our own, at the ends of the
// grid's extent (tools/tonestackgrids.py, interpolated in the logarithms, every row within the extent).
extern const std::array<float, 625> kQuenbyTonestackTable;

} // namespace tables
