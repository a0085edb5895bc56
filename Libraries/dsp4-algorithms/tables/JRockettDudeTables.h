#pragma once

#include <array>
#include <vector>

// The Deep lists of JRockettDude, entry k at Deep k/4. Its Deep stage copies them into TaperPiecewiseLinear
// members in its constructor and applies them once per block to a BqLowShelf, a OnePoleHpf and the
// branch's make-up gain. The drive taper is tables/DrivePotTaper.h.
//
// The tables carry the k-names of the drive tables. The drive's own stages call
// the Deep lists JRockettDudeDeepShelfGainDb, JRockettDudeDeepShelfFreqHz, JRockettDudeDeepShelfQ,
// JRockettDudeDeepHighPassFreqHz and JRockettDudeDeepBranchGainDb, and its Deep stage calls them
// JRockettDudeDeepShelfGainPoints, JRockettDudeDeepShelfFreqPoints, JRockettDudeDeepShelfQPoints,
// JRockettDudeDeepHighPassPoints and JRockettDudeDeepGainPoints; those names are kept as references to
// these same tables in tables/tests/TableAliases.h.
namespace tables {

// The five Deep lists are defined here, in this header the JRockettDude sources include, in this order;
// inline immutable vectors, one object each for the whole program, built during static initialisation
// (no static initialiser reads them) and read by the Deep stage's constructor only.
// Deep -> make-up gain after the Deep filters, dB (applied as 10^(dB/20)). Not monotonic.
inline const std::vector<float> kJRockettDudeDeepGainDb{23.4f, 25.1f, 22.5f, 24.2f, 24.0f};
// Deep -> cutoff of the one-pole high-pass, Hz.
inline const std::vector<float> kJRockettDudeDeepHpfFreq{1.0f, 12.0f, 62.0f, 105.0f, 280.0f};
// Deep -> corner of the low shelf, Hz; flat from Deep 0.75 on.
inline const std::vector<float> kJRockettDudeDeepShelfFreq{670.0f, 820.0f, 1170.0f, 2280.0f, 2280.0f};
// Deep -> gain of the low shelf, dB; deepest cut at Deep 0.25.
inline const std::vector<float> kJRockettDudeDeepShelfGainDb{-19.1f, -21.5f, -9.9f, -8.2f, 0.0f};
// Deep -> Q of the low shelf; lowest at Deep 0.25, flat from 0.75 on.
inline const std::vector<float> kJRockettDudeDeepShelfQ{2.0f, 1.4f, 1.7f, 1.8f, 1.8f};

// Drive -> make-up gain of the drive stage (linear), entry k at Drive k/10.
extern const std::array<float, 11> kJRockettDudeDriveOutputGain;
// Level -> level of the level stage (linear), entry k at Level k/8; 0 mutes.
extern const std::array<float, 9> kJRockettDudeLevelTaper;
// Treble -> corner of the treble low-pass, Hz, and its gain (linear, the same at every Treble), entry k
// at Treble k/4.
extern const std::array<float, 5> kJRockettDudeTrebleCutoff;
extern const std::array<float, 5> kJRockettDudeTrebleGain;

} // namespace tables
