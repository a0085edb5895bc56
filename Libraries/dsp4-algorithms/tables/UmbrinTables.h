#pragma once

// Umbrin's preamp gain tables, its sag settings and its tone control's parameters. A gain table's rows stand
// at the Gain knob's positions 0, 0.25, 0.5, 0.75 and 1, each low-band, mid-band and high-band gain, lower
// and upper corner (Hz), as OneDli reads them.
namespace tables {

// The bright path.
extern const float kUmbrinBrightGainTable[5][5];
// The normal path.
extern const float kUmbrinNormalGainTable[5][5];

// The three sag settings: attack s, release s, threshold, ratio.
struct UmbrinSagRow {
    float attackSec;
    float releaseSec;
    float threshold;
    float ratio;
};
extern const UmbrinSagRow kUmbrinSagRows[3];

// The three-band tone control after the power amp: corners 100 Hz and 1000 Hz, each band's gain from 0.01 to
// 0.999 with 0.5 as its first target (ThreeBandTone::Parameters order).
extern const float kUmbrinToneParameters[11];

} // namespace tables
