#pragma once

#include <array>

// The constants of the Dorrick59 and DorrickTVKV amps: their tone tables and gain networks and the
// Dorrick59's presence network. The stage curves are fitted, in fitted/DorrickStagesCurves.h.
namespace tables {

// ThreeDli tables over bass (slowest), mid and treble (fastest) at 0, 0.25 .. 1: low-, mid-, high-band
// gain, lower and upper corner (Hz). The first entry of each is the amp's; the others are ours: every
// column moves linearly with a weighted sum of the three knobs, the band a knob names weighing most,
// towards a last entry of (0.9, 0.7, 0.9, 120 Hz, 2400 Hz) for the Dorrick59 and (0.8, 0.6, 0.8, 200 Hz,
// 2600 Hz) for the DorrickTVKV.
extern const std::array<float, 625> kDorrick59ToneTable;
extern const std::array<float, 625> kDorrickTVKVToneTable;

// OneDli rows at 0, 0.25 .. 1.
extern const float kDorrick59GainTable[5][5];
extern const float kDorrick59PresenceTable[5][5];
extern const float kDorrickTVKVGainTable[5][5];

} // namespace tables
