#pragma once

#include <vector>

// Volume-tracking corrections of SablinReverb68CustomTonestackNoBrightCap: five entries, entry k at the
// smoothed volume position k/4 (the setter keeps it within 0.0001..0.999). Read once per block, after the
// tone-stack filter: peak 1 is a BqPeakDouble built at -0.5 dB, 11500 Hz, Q 2.5, peak 2 one built at 0 dB,
// 9200 Hz, Q 1 whose frequency and Q stay as built.
// The four read lists also go by the names SablinReverb68CustomVolumePeakGainDb,
// SablinReverb68CustomVolumePeakFreqHz, SablinReverb68CustomVolumePeakQ and
// SablinReverb68CustomVolumePeak2GainDb; the k-names below hold, as for all seven lists this header
// defines (tests/TableAliases.h keeps the other names as references).
// The lists are defined here, in this order, in the header their algorithm's sources include: inline
// immutable vectors, one object each for the whole program, built during static initialisation (no static
// initialiser reads them); their readers copy them when they are built.
namespace tables {

// Read by no stage.
inline const std::vector<float> kSablin68VolTable1{0.0f, 0.0f, -2.5f, -6.0f, -6.5f};
// Peak 1 centre frequency, Hz.
inline const std::vector<float> kSablin68VolPeakFreq{12500.0f, 12500.0f, 11500.0f, 11500.0f, 11500.0f};
// Peak 1 gain, dB. Dips to -2.7 dB at 0.25.
inline const std::vector<float> kSablin68VolPeakGainDb{-2.0f, -2.7f, -0.5f, 0.0f, 0.0f};
// Peak 1 Q.
inline const std::vector<float> kSablin68VolPeakQ{1.1f, 1.1f, 2.5f, 2.5f, 2.5f};
// Peak 2 gain, dB.
inline const std::vector<float> kSablin68VolPeak2GainDb{0.5f, 0.7f, 0.0f, 0.0f, 0.0f};
// Read by no stage.
inline const std::vector<float> kSablin68VolTable6{10.0f, 20.0f, 80.0f, 120.0f, 130.0f};
// Read by no stage.
inline const std::vector<float> kSablin68VolTable7{-7.0f, -5.75f, -2.5f, -1.15f, -0.9f};

} // namespace tables
