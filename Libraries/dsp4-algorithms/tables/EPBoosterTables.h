#pragma once

#include <vector>

// The Gain-dependent filter lists of EPBooster, entry k at Gain k/(n - 1): five entries for the input
// stage, three for the output stage. EPBooster::setGain holds Gain within 0..1 and hands it to both
// stages, which look their lists up once per block. Entry 0 of each list is also the setting the stage
// builds its filter with.
//
// The lists are also described under the names EPBoosterInputShelfGains, EPBoosterInputShelfFrequencies,
// EPBoosterInputBellQ, EPBoosterOutputShelfGains, EPBoosterOutputShelfFrequencies and EPBoosterOutputLevels;
// the k-prefixed names below hold, as for the other gain-dependent filter tables of the drive models.
// The lists are immutable vectors, built during static initialisation (no static initialiser reads
// them); their readers copy them when they are built.
namespace tables {

// Gain -> Q of the input stage's 4800 Hz, -0.48 dB SVBell. Not monotonic.
extern const std::vector<float> kEPBoosterBellQ;
// Gain -> output level of the output stage, dB.
extern const std::vector<float> kEPBoosterOutputGainDb;
// Gain -> corner of the input stage's Q 2 boost high shelf, Hz: 3.2 to 7.88 Hz, below the audio band,
// so that the shelf's gain acts on the whole band.
extern const std::vector<float> kEPBoosterShelfFreq;
// Gain -> gain of that boost shelf, dB.
extern const std::vector<float> kEPBoosterShelfGainDb;
// Gain -> corner of the output stage's Q 3 low shelf, Hz.
extern const std::vector<float> kEPBoosterLowShelfFreq;
// Gain -> gain of that low shelf, dB.
extern const std::vector<float> kEPBoosterLowShelfGainDb;

} // namespace tables
