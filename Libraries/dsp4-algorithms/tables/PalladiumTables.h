#pragma once

#include <array>

// Knob laws of Palladium and its stages, entry k at knob k/8, linear between. The setters look them
// up when a control is set.
namespace tables {

// Boost knob -> position on the boost gain law, and that position -> the boost gain (0.0571 at knob 0,
// 0.2488 at 0.5, 0.9826 at 1 through both).
extern const std::array<float, 9> kPalladiumBoostKnobLaw;
extern const std::array<float, 9> kPalladiumBoostGainLaw;
// Boost knob -> the boost section's filters: low-pass cutoff (Hz), low shelf, high shelf and mid
// shelf gains (dB), high-pass cutoff (Hz).
extern const std::array<float, 9> kPalladiumBoostLowPassLaw;
extern const std::array<float, 9> kPalladiumBoostLowShelfLaw;
extern const std::array<float, 9> kPalladiumBoostHighShelfLaw;
extern const std::array<float, 9> kPalladiumBoostMidShelfLaw;
extern const std::array<float, 9> kPalladiumBoostHighPassLaw;
// Resonance and gain knobs -> fraction of the resonance (10 kΩ) and gain (1 kΩ) pots.
extern const std::array<float, 9> kPalladiumResonanceLaw;
extern const std::array<float, 9> kPalladiumGainLaw;
// Tone stack knobs -> pot positions.
extern const std::array<float, 9> kPalladiumBassLaw;
extern const std::array<float, 9> kPalladiumTrebleLaw;
extern const std::array<float, 9> kPalladiumMidGainLaw;
extern const std::array<float, 9> kPalladiumMidFreqLaw;
extern const std::array<float, 9> kPalladiumPresenceLaw;
extern const std::array<float, 9> kPalladiumLevelLaw;

} // namespace tables
