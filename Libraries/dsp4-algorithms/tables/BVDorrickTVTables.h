#pragma once

#include <vector>

// BVDorrickTVPreamp: two knob tapers for its tone-stack circuit model (looked up once per change) and five
// lists of its mid EQ (looked up once per block at the smoothed Mid knob, held within 0.000001..1). Five
// entries each, entry k at knob k/4. The upper mid peak is built at -0.94 dB, 1100 Hz, Q 0.5 and the lower
// one at 0.1 dB, 300 Hz, Q 0.7 (its Q stays): the lists' values at Mid 0.5.
// The seven lists are also described under the names BVDorrickTVPreampGainTaper,
// BVDorrickTVPreampTrebleTaper and BVDorrickTVPreampMidEqPeak1GainDb (Peak1FreqHz, Peak1Q, Peak2GainDb,
// Peak2FreqHz); the k-names below hold, as in the full list of this header's tables
// (tests/TableAliases.h keeps the other names as references).
// The lists are immutable vectors, built during static initialisation (no static initialiser reads
// them); their readers copy them when they are built.
namespace tables {

// Gain knob -> gain wiper (the model holds it within 0.000001..0.9).
extern const std::vector<float> kBVDorrickTVGainTaper;
// Treble knob -> treble wiper (the model holds it within 0.015..0.99).
extern const std::vector<float> kBVDorrickTVTrebleTaper;
// Mid -> centre of the upper mid peak, Hz.
extern const std::vector<float> kBVDorrickTVMidFreqTaper;
// Mid -> gain of the upper mid peak, dB.
extern const std::vector<float> kBVDorrickTVMidGainTaper;
// Mid -> Q of the upper mid peak.
extern const std::vector<float> kBVDorrickTVMidQTaper;
// Mid -> centre of the lower mid peak, Hz.
extern const std::vector<float> kBVDorrickTVLowMidFreqTaper;
// Mid -> gain of the lower mid peak, dB.
extern const std::vector<float> kBVDorrickTVLowMidGainTaper;

} // namespace tables
