#pragma once

#include <vector>

// BVDorrickTVPreamp: two knob tapers for its tone-stack circuit model (looked up once per change) and five
// lists of its mid EQ (looked up once per block at the smoothed Mid knob, held within 0.000001..1). Five
// entries each, entry k at knob k/4. The upper mid peak is built at -0.94 dB, 1100 Hz, Q 0.5 and the lower
// one at 0.1 dB, 300 Hz, Q 0.7 (its Q stays): the lists' values at Mid 0.5.
// The seven lists also go by the names BVDorrickTVPreampGainTaper,
// BVDorrickTVPreampTrebleTaper and BVDorrickTVPreampMidEqPeak1GainDb (Peak1FreqHz, Peak1Q, Peak2GainDb,
// Peak2FreqHz); the k-names below hold, as for every table this header defines
// (tests/TableAliases.h keeps the other names as references).
// The lists are defined here, in the header that the sources of BVDorrickTV and of its preamp and mid EQ
// include: inline immutable vectors, one object each for the whole program, built during static
// initialisation (no static initialiser reads them); their readers copy them when they are built.
namespace tables {

// Gain knob -> gain wiper (the model holds it within 0.000001..0.9).
inline const std::vector<float> kBVDorrickTVGainTaper{0.0004f, 0.056f, 0.29f, 0.56f, 1.0f};
// Treble knob -> treble wiper (the model holds it within 0.015..0.99).
inline const std::vector<float> kBVDorrickTVTrebleTaper{0.015f, 0.056f, 0.25f, 0.49f, 0.95f};
// Mid -> centre of the upper mid peak, Hz.
inline const std::vector<float> kBVDorrickTVMidFreqTaper{750.0f, 950.0f, 1100.0f, 1150.0f, 1340.0f};
// Mid -> gain of the upper mid peak, dB.
inline const std::vector<float> kBVDorrickTVMidGainTaper{-3.0f, -1.37f, -0.94f, -0.7f, -0.22f};
// Mid -> Q of the upper mid peak.
inline const std::vector<float> kBVDorrickTVMidQTaper{0.8f, 0.55f, 0.5f, 0.45f, 0.8f};
// Mid -> centre of the lower mid peak, Hz.
inline const std::vector<float> kBVDorrickTVLowMidFreqTaper{420.0f, 300.0f, 300.0f, 300.0f, 290.0f};
// Mid -> gain of the lower mid peak, dB.
inline const std::vector<float> kBVDorrickTVLowMidGainTaper{1.15f, 0.33f, 0.1f, 0.1f, 0.23f};

} // namespace tables
