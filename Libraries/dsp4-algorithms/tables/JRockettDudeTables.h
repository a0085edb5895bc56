#pragma once

#include <array>

// The Deep lists of JRockettDude, entry k at Deep k/4. Its Deep stage copies them into TaperPiecewiseLinear
// members in its constructor and applies them once per block to a BqLowShelf, a OnePoleHpf and the
// branch's make-up gain. The drive taper is tables/DrivePotTaper.h.
//
// The tables carry the k-names of the drive tables' full list. The drive's own table description names
// the Deep lists JRockettDudeDeepShelfGainDb, JRockettDudeDeepShelfFreqHz, JRockettDudeDeepShelfQ,
// JRockettDudeDeepHighPassFreqHz and JRockettDudeDeepBranchGainDb; those names are kept as references to
// these same arrays in tables/tests/TableAliases.h.
namespace tables {

// Deep -> make-up gain after the Deep filters, dB (applied as 10^(dB/20)). Not monotonic.
extern const std::array<float, 5> kJRockettDudeDeepGainDb;
// Deep -> cutoff of the one-pole high-pass, Hz.
extern const std::array<float, 5> kJRockettDudeDeepHpfFreq;
// Deep -> corner of the low shelf, Hz; flat from Deep 0.75 on.
extern const std::array<float, 5> kJRockettDudeDeepShelfFreq;
// Deep -> gain of the low shelf, dB; deepest cut at Deep 0.25.
extern const std::array<float, 5> kJRockettDudeDeepShelfGainDb;
// Deep -> Q of the low shelf; lowest at Deep 0.25, flat from 0.75 on.
extern const std::array<float, 5> kJRockettDudeDeepShelfQ;

// Drive -> make-up gain of the drive stage (linear), entry k at Drive k/10.
extern const std::array<float, 11> kJRockettDudeDriveOutputGain;
// Level -> level of the level stage (linear), entry k at Level k/8; 0 mutes.
extern const std::array<float, 9> kJRockettDudeLevelTaper;
// Treble -> corner of the treble low-pass, Hz, and its gain (linear, the same at every Treble), entry k
// at Treble k/4.
extern const std::array<float, 5> kJRockettDudeTrebleCutoff;
extern const std::array<float, 5> kJRockettDudeTrebleGain;

} // namespace tables
