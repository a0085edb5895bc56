#pragma once

#include <array>

// Knob tapers of SD1, entry k at knob k/(N - 1). The stages copy each into a TaperPiecewiseLinear
// member; the drive tapers are looked up every oversampled sample at the smoothed drive, the others
// when a control is set.
namespace tables {

// Drive -> fraction of the drive pot in the op-amp's gain network.
extern const std::array<float, 9> kSD1DrivePotTaper;
// Drive -> linear scale of the drive stage's output.
extern const std::array<float, 9> kSD1DriveGainTaper;
// Drive -> make-up gain after the clipping curve (5.2 at drive 0, 0.97 from drive 0.375).
extern const std::array<float, 9> kSD1ClipGainTaper;
// Tone -> position of the tone pot.
extern const std::array<float, 5> kSD1ToneTaper;
// Level -> position of the level pot.
extern const std::array<float, 9> kSD1LevelTaper;

} // namespace tables
