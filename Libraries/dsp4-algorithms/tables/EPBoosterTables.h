#pragma once

#include <array>

// The Gain-dependent filter lists of EPBooster, entry k at Gain k/(n - 1): five entries for the input
// stage, three for the output stage. EPBooster::setGain holds Gain within 0..1 and hands it to both
// stages, which look their lists up once per block. Entry 0 of each list is also the setting the stage
// builds its filter with.
//
// The lists are also described under the names EPBoosterInputShelfGains, EPBoosterInputShelfFrequencies,
// EPBoosterInputBellQ, EPBoosterOutputShelfGains, EPBoosterOutputShelfFrequencies and EPBoosterOutputLevels;
// the k-prefixed names below hold, as for the other gain-dependent filter tables of the drive models.
namespace tables {

// Gain -> Q of the input stage's 4800 Hz, -0.48 dB SVBell. Not monotonic.
extern const std::array<float, 5> kEPBoosterBellQ;
// Gain -> output level of the output stage, dB.
extern const std::array<float, 3> kEPBoosterOutputGainDb;
// Gain -> corner of the input stage's Q 2 boost high shelf, Hz: 3.2 to 7.88 Hz, below the audio band,
// so that the shelf's gain acts on the whole band.
extern const std::array<float, 5> kEPBoosterShelfFreq;
// Gain -> gain of that boost shelf, dB.
extern const std::array<float, 5> kEPBoosterShelfGainDb;
// Gain -> corner of the output stage's Q 3 low shelf, Hz.
extern const std::array<float, 3> kEPBoosterLowShelfFreq;
// Gain -> gain of that low shelf, dB.
extern const std::array<float, 3> kEPBoosterLowShelfGainDb;

} // namespace tables
