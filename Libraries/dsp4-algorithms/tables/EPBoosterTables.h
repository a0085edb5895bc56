#pragma once

#include <vector>

// The Gain-dependent filter lists of EPBooster, entry k at Gain k/(n - 1): five entries for the input
// stage, three for the output stage. EPBooster::setGain holds Gain within 0..1 and hands it to both
// stages, which look their lists up once per block. Entry 0 of each list is also the setting the stage
// builds its filter with.
//
// The lists also go by the names EPBoosterInputShelfGains, EPBoosterInputShelfFrequencies,
// EPBoosterInputBellQ, EPBoosterOutputShelfGains, EPBoosterOutputShelfFrequencies and EPBoosterOutputLevels;
// the k-prefixed names below hold, as for the other gain-dependent filter tables of the drive models.
// The lists are defined here, in this order, in the header their algorithm's sources include: inline
// immutable vectors, one object each for the whole program, built during static initialisation (no static
// initialiser reads them); their readers copy them when they are built.
namespace tables {

// Gain -> Q of the input stage's 4800 Hz, -0.48 dB SVBell. Not monotonic.
inline const std::vector<float> kEPBoosterBellQ{0.53f, 0.53f, 0.6f, 0.6f, 0.55f};
// Gain -> output level of the output stage, dB.
inline const std::vector<float> kEPBoosterOutputGainDb{-1.6f, -1.75f, -1.75f};
// Gain -> corner of the input stage's Q 2 boost high shelf, Hz: 3.2 to 7.88 Hz, below the audio band,
// so that the shelf's gain acts on the whole band.
inline const std::vector<float> kEPBoosterShelfFreq{3.2f, 3.2f, 5.85f, 6.8f, 7.88f};
// Gain -> gain of that boost shelf, dB.
inline const std::vector<float> kEPBoosterShelfGainDb{4.645f, 7.16f, 14.0f, 15.8f, 17.643f};
// Gain -> corner of the output stage's Q 3 low shelf, Hz.
inline const std::vector<float> kEPBoosterLowShelfFreq{10.0f, 20.0f, 25.0f};
// Gain -> gain of that low shelf, dB.
inline const std::vector<float> kEPBoosterLowShelfGainDb{-2.5f, -5.5f, -8.0f};

} // namespace tables
