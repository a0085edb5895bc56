#pragma once

#include <array>

#include "tables/PalomarEqTables.h"

// The MarkIIC amp's tables. Its tube curves are in fitted/MarkIICCurves.h.
namespace tables {

// The tone stack's two voicings, treble shift on and off: at every bass, mid and treble position 0,
// 0.25, 0.5, 0.75 and 1 the low, mid and high band gains (linear) and the lower and upper crossovers
// (Hz); row (b * 5 + m) * 5 + t, as ThreeDli reads it. Written by tools/tonestackgrids.py; the corners
// at full bass and mid, full bass and treble, and full mid and treble are our own.
extern const std::array<float, 625> kMarkIICTrebleShiftOnTable;
extern const std::array<float, 625> kMarkIICTrebleShiftOffTable;

// OneDli rows at the control's quarters (low, mid and high band gain, lower and upper corner Hz): the
// bright switch's voicing over volume 1, and the power amp's presence feedback.
extern const float kMarkIICBrightTable[5][5];
extern const float kMarkIICPresenceTable[5][5];

// The graphic equaliser's bands (0 dB at 80, 371.74, 723.43, 1575.87 and 4822.88 Hz).
extern const std::array<PalomarEqBand, 5> kMarkIICGraphicEqBands;

// The power supply's sag settings 0, 1 and 2: attack s, release s, threshold, ratio.
extern const float kMarkIICSagRows[3][4];

} // namespace tables
