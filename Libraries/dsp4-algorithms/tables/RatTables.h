#pragma once

#include <vector>

// Knob tapers of Rat, entry k at knob k/6. The constructor copies each into a TaperPiecewiseLinear member;
// Rat::process looks them up once per block at the smoothed positions.
// Also known as RatDriveGainTaper, RatPeakGainTaper, RatPeakFrequencyTaper,
// RatPeakQTaper, RatFilterCutoffTaper and RatVolumeTaper; the k-names below hold, as for all sixteen
// of the Marrek and Rat taper tables (tests/TableAliases.h keeps the other names
// as references to these same lists).
// The lists are immutable vectors, built during static initialisation (no static initialiser reads
// them); their readers copy them when they are built.
namespace tables {

// Distortion -> linear gain on every input sample, ahead of the clipping stage.
extern const std::vector<float> kRatDriveGainTaper;
// Distortion -> gain of the BqPeak2 peaking filter, dB. Not monotonic; largest at 0.5.
extern const std::vector<float> kRatPeakGainDbTaper;
// Distortion -> centre of that peaking filter, Hz. Falls throughout.
extern const std::vector<float> kRatPeakFreqTaper;
// Distortion -> Q of that peaking filter. Dips at 1/6.
extern const std::vector<float> kRatPeakQTaper;
// Filter -> cutoff of the output one-pole low-pass, Hz (the reader holds it at half the sample rate).
extern const std::vector<float> kRatFilterCutoffTaper;
// Volume -> linear output level after that low-pass; exactly 0 at Volume 0, 0.95 at 1.
extern const std::vector<float> kRatVolumeTaper;

} // namespace tables
