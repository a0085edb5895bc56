#pragma once

#include <array>

// The tables of the three Jubilee channels.
namespace tables {

// The preamp's gain control and the power amp's presence control (OneDli rows at the knob's quarters: low,
// mid and high gain, lower and upper corner Hz).
extern const float kJubileeGainTable[5][5];
extern const float kJubileePresenceTable[5][5];

// The three sag settings of the channels' PowerSupply2: attack s, release s, threshold, ratio.
struct JubileeSagRow {
    float attackSec;
    float releaseSec;
    float threshold;
    float ratio;
};
extern const JubileeSagRow kJubileeSagRows[3];

// The tone stack (ThreeDliBiquad): node (bass, treble, mid) at (25 bass + 5 treble + mid) x 5, each the low,
// mid and high gain (linear) and the lower and upper corner (Hz). The telling nodes 000, 040, 222, 400 and 444
// are the amp's; the other corners are our own (tables/ToneStackGrid.h builds the nodes between).
extern const std::array<float, 625> kJubileeToneStack;

} // namespace tables
