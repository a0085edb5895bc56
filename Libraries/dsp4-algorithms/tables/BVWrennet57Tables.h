#pragma once

#include <array>
#include <vector>

// The volume EQ of BVWrennet57: twelve entries, entry k at Volume k/11, each looked up once per change and
// smoothed at the block rate. The 16 kHz high shelf is built at 0 dB, Q 3, the 12 kHz peak at -1.5 dB,
// Q 0.7 and the second peak at -0.5 dB, 5000 Hz, Q 0.7 (its Q stays).
// The six volume-EQ lists are also described under the names BVWrennet57VolumeEqShelfGainDb,
// BVWrennet57VolumeEqShelfQ, BVWrennet57VolumeEqPeak1GainDb, BVWrennet57VolumeEqPeak1Q,
// BVWrennet57VolumeEqPeak2GainDb and BVWrennet57VolumeEqPeak2FreqHz; the k-names below hold, as in the full
// list of this header's tables (tests/TableAliases.h keeps the other names as references). They are
// immutable vectors, built during static initialisation (no static initialiser reads them) and copied by
// the volume EQ when it is built.
namespace tables {

// Gain of the 12000 Hz peak, dB.
extern const std::vector<float> kBVWrennet57Peak12kGainTaper;
// Q of the 12000 Hz peak.
extern const std::vector<float> kBVWrennet57Peak12kQTaper;
// Centre of the second peak, Hz.
extern const std::vector<float> kBVWrennet57Peak5kFreqTaper;
// Gain of the second peak, dB.
extern const std::vector<float> kBVWrennet57Peak5kGainTaper;
// Gain of the 16000 Hz high shelf, dB.
extern const std::vector<float> kBVWrennet57ShelfGainTaper;
// The value handed to that shelf's set-Q.
extern const std::vector<float> kBVWrennet57ShelfQTaper;
// The preamp's gain between its two triodes (linear), -90 dB at Volume 0.
extern const std::array<float, 12> kBVWrennet57VolumeTaper;

} // namespace tables
