#pragma once

// ModernBassOverdrive's tone tables. The presence rows (row k at presence k/4) are in OneDli's layout:
// low-band gain, mid-band gain, high-band gain, lower corner (Hz), upper corner (Hz). The bass-treble
// table is ThreeDli's 5 x 5 x 5 grid of the same five values, row = bass step x 25 + mid step x 5 +
// treble step; the unit keeps the mid control at 0.5, so only the rows of mid step 2 are read. Ours:
// the corners and the centre of that plane as we hold them, the rest a bilinear surface through the
// corners bent to meet the centre, and the same plane at every mid step.
namespace tables {

extern const float kModernBassOverdrivePresenceRows[5][5];
extern const float kModernBassOverdriveToneStack[625];

} // namespace tables
