#pragma once

#include <array>

// KlonCentaur's pot tapers, 21 endpoints each (entry k at knob k/20).
namespace tables {

// Gain knob -> pot position of the three drive paths; flat over knob 0..0.1.
extern const std::array<float, 21> kKlonCentaurGainTaper;
// Treble knob -> treble pot position of the tone and output stage; flat over knob 0..0.15.
extern const std::array<float, 21> kKlonCentaurTrebleTaper;
// Output knob -> output pot position of the tone and output stage.
extern const std::array<float, 21> kKlonCentaurOutputTaper;

} // namespace tables
