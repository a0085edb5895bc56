#pragma once

#include <array>

// The level taper of NobelsOdr1, entry k at Level k/10: the linear output level, exactly 0 at Level 0 and
// 1 at Level 1. The constructor copies it into a TaperPiecewiseLinear member. The drive stage reads
// tables/DrivePotTaper.h; its compensation and shelf lists are the clipping stage's own constants. The
// level list also goes by the name NobelsOdr1LevelTaper; the k-name holds, as for the other
// drive tables (tests/TableAliases.h keeps the other name as a reference).
namespace tables {

extern const std::array<float, 11> kNobelsOdr1LevelTaper;

// The spectrum voicing of NobelsOdr1, entry k at Spectrum k/10: gain (dB), frequency (Hz) and Q of its low
// shelf, two peaks and two high shelves, and its output gain (linear). The first two entries of every list
// are equal.
extern const std::array<float, 11> kNobelsOdr1SpectrumLowShelfGain;
extern const std::array<float, 11> kNobelsOdr1SpectrumLowShelfFrequency;
extern const std::array<float, 11> kNobelsOdr1SpectrumLowShelfQ;
extern const std::array<float, 11> kNobelsOdr1SpectrumPeak1Gain;
extern const std::array<float, 11> kNobelsOdr1SpectrumPeak1Frequency;
extern const std::array<float, 11> kNobelsOdr1SpectrumPeak1Q;
extern const std::array<float, 11> kNobelsOdr1SpectrumPeak2Gain;
extern const std::array<float, 11> kNobelsOdr1SpectrumPeak2Frequency;
extern const std::array<float, 11> kNobelsOdr1SpectrumPeak2Q;
extern const std::array<float, 11> kNobelsOdr1SpectrumHighShelf1Gain;
extern const std::array<float, 11> kNobelsOdr1SpectrumHighShelf1Frequency;
extern const std::array<float, 11> kNobelsOdr1SpectrumHighShelf1Q;
extern const std::array<float, 11> kNobelsOdr1SpectrumHighShelf2Gain;
extern const std::array<float, 11> kNobelsOdr1SpectrumHighShelf2Frequency;
extern const std::array<float, 11> kNobelsOdr1SpectrumHighShelf2Q;
extern const std::array<float, 11> kNobelsOdr1SpectrumOutputGain;

} // namespace tables
