#pragma once

#include <array>

// Silvertone's power-tube curves and tone-stack grid. Its other stages share curves stored elsewhere:
// the preamp triode is kSablin57PreampRows (tables/SablinTables.h), the two drivers are
// kKelderan65DriverCurveRows and kKelderan65InverterCurveRows (tables/Kelderan65Tables.h), and the gain
// network is kSablin65GainNetworkTable (tables/SablinTables.h).
namespace tables {

// The push-pull pair's two power tubes: eight rows {a, b, c, d} of ((a x + b) x + c) x + d over the
// normalised grid input -1 .. 1, cut at kSilvertonePowerTubeBreakpoints (the eighth entry is never
// compared).
extern const float kSilvertonePowerTube1CurveRows[8][4];
extern const float kSilvertonePowerTube2CurveRows[8][4];
extern const float kSilvertonePowerTubeBreakpoints[8];

// The tone stack (ThreeDli): node (bass, mid, treble) at (25 bass + 5 mid + treble) x 5, each low, mid
// and high gain, lower and upper split (Hz). The corners 000, 400, 040, 004 and 444, the centre and the
// face centres 220 and 224 are the amp's (its high gain of 1 held at 0.99999); the corners 440, 404 and
// 044 are our own, 440 and 044 chosen so that the face centres are met (tools/tonestackgrids.py).
extern const std::array<float, 625> kSilvertoneTonestackTable;

} // namespace tables
