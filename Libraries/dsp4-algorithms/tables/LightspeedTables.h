#pragma once

#include <array>

// Lightspeed's eleven-point tapers (entry k at knob k/10) and the analog prototype of its gain stage.
namespace tables {

// Drive knob -> drive position of the gain stage.
extern const std::array<float, 11> kLightspeedDriveTaper;
// Freq knob -> frequency position (high values at low knob settings: more treble cut).
extern const std::array<float, 11> kLightspeedFrequencyTaper;
// Loudness knob -> loudness position of the tone and output network.
extern const std::array<float, 11> kLightspeedLoudnessTaper;
// Drive knob -> clean share added after the curve (1 from knob 0.3 on).
extern const std::array<float, 11> kLightspeedBlendTaper;

// The gain stage's sixth-order prototype: for each power of s (s^0 first) the denominator's and the
// numerator's coefficient as base + kd d + kf f + kdf d f of the drive d and frequency f positions.
struct LightspeedPrototypeTerm {
    double base;
    double drive;
    double frequency;
    double both;
};
extern const LightspeedPrototypeTerm kLightspeedGainStageDenominator[7];
extern const LightspeedPrototypeTerm kLightspeedGainStageNumerator[7];

} // namespace tables
