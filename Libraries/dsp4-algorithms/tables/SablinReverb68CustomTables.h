#pragma once

#include <vector>

// Volume-tracking corrections of SablinReverb68CustomTonestackNoBrightCap: five entries, entry k at the
// smoothed volume position k/4 (the setter keeps it within 0.0001..0.999). Read once per block, after the
// tone-stack filter: peak 1 is a BqPeakDouble built at -0.5 dB, 11500 Hz, Q 2.5, peak 2 one built at 0 dB,
// 9200 Hz, Q 1 whose frequency and Q stay as built.
// The four read lists are also described under the names SablinReverb68CustomVolumePeakGainDb,
// SablinReverb68CustomVolumePeakFreqHz, SablinReverb68CustomVolumePeakQ and
// SablinReverb68CustomVolumePeak2GainDb; the k-names below hold, as in the full list of this header's seven
// lists (tests/TableAliases.h keeps the other names as references).
// The lists are immutable vectors, built during static initialisation (no static initialiser reads
// them); their readers copy them when they are built.
namespace tables {

// Read by no stage.
extern const std::vector<float> kSablin68VolTable1;
// Peak 1 centre frequency, Hz.
extern const std::vector<float> kSablin68VolPeakFreq;
// Peak 1 gain, dB. Dips to -2.7 dB at 0.25.
extern const std::vector<float> kSablin68VolPeakGainDb;
// Peak 1 Q.
extern const std::vector<float> kSablin68VolPeakQ;
// Peak 2 gain, dB.
extern const std::vector<float> kSablin68VolPeak2GainDb;
// Read by no stage.
extern const std::vector<float> kSablin68VolTable6;
// Read by no stage.
extern const std::vector<float> kSablin68VolTable7;

} // namespace tables
