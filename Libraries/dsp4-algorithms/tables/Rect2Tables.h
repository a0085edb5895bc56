#pragma once

#include <array>

// Rect2's tone stack and presence control. Its preamp triodes are MonsterLite's
// (tables/MonsterLiteTables.h, tables/fitted/MonsterLiteCurves.h) and its power tubes Jcm800's
// (kJcm800PowerCurveA and kJcm800PowerCurveB, tables/Jcm800Tables.h): their resting outputs at the
// power stage's bias are the ones the Rect2 power amp removes.
namespace tables {

// The tone stack (ThreeDli): node (bass, mid, treble) at (25 bass + 5 mid + treble) x 5, each low,
// mid and high gain, lower and upper crossover (Hz). The corners 000, 400, 040, 004 and 444 and the
// centre are the amp's; the corners 440, 404 and 044 are our own (tools/tonestackgrids.py).
extern const std::array<float, 625> kRect2TonestackTable;

// The offsets the preamp's four triodes remove after their curves (MonsterLite's triodes, whose curves
// rest at these values).
extern const float kRect2PreampOutputOffsets[4];

// The presence control (OneDli rows at the knob's quarters: low, mid and high gain, lower and upper
// corner Hz).
extern const float kRect2PresenceTable[5][5];

} // namespace tables
