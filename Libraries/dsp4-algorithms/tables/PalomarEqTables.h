#pragma once

#include <array>

// The modelling-line equalisers' bands: every band a peaking section starting at 0 dB.
namespace tables {

struct PalomarEqBand {
    float gainDb;
    float freqHz;
    float q;
};

// PalomarFiveBandEq1: low, low mid, mid, high mid, high.
extern const std::array<PalomarEqBand, 5> kPalomarFiveBandEqBands;
// PalomarSevenBandEq: bands 1 to 7.
extern const std::array<PalomarEqBand, 7> kPalomarSevenBandEqBands;
// PalomarPEQ: bass, middle (its frequency and Q then follow the controls), treble.
extern const std::array<PalomarEqBand, 3> kPalomarPEQBands;
// PalomarPEQ: the middle band's frequency limits, Hz.
inline constexpr float kPalomarPEQMidFreqMinHz = 200.0f;
inline constexpr float kPalomarPEQMidFreqMaxHz = 2000.0f;

} // namespace tables
