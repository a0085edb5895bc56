#pragma once

#include <array>

// ModernBassOverdrive's tone tables. The presence rows (row k at presence k/4) are in OneDli's layout:
// low-band gain, mid-band gain, high-band gain, lower corner (Hz), upper corner (Hz). The bass-treble
// table is ThreeDli's 5 x 5 x 5 grid of the same five values, row = bass step x 25 + mid step x 5 +
// treble step, holding 25 records of bass and treble written once for every mid step, so the mid
// control changes nothing. Eight records are the unit's own measurements, the rest ours within the
// measured extents (tools/tonestackgrids.py).
namespace tables {

extern const float kModernBassOverdrivePresenceRows[5][5];
extern const std::array<float, 625> ModernBassOverdriveToneTable;

} // namespace tables
