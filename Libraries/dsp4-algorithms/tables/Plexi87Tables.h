#pragma once

// The Plexi87 amp's interpolator tables (OneDli rows at the knob's quarters: low, mid and high band
// gain, lower and upper corner Hz). Its triode and power-tube curves are Jcm800's (Jcm800Tables.h:
// preamp curves 1, 3 and 4, power curves A and B) and its tone stack is ThreeKnobToneTable.h.
namespace tables {

// The preamp's two branches over the gain knob: the bright one keeps its highs and grows its lows,
// the dark one grows overall.
extern const float kPlexi87BrightVoicing[5][5];
extern const float kPlexi87DarkVoicing[5][5];

// The presence control.
extern const float kPlexi87PresenceTable[5][5];

} // namespace tables
