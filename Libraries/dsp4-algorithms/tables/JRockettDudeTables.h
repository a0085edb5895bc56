#pragma once

#include <array>

// The Deep lists of JRockettDude, entry k at Deep k/4. Its Deep stage copies them into TaperPiecewiseLinear
// members in its constructor and applies them once per block to a BqLowShelf, a OnePoleHpf and the
// branch's make-up gain. The drive taper is tables/DrivePotTaper.h.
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

} // namespace tables
