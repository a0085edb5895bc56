#pragma once

#include <array>

// The scales of the diatonic pitch shifters: each row holds the semitones of degrees 0 to 6
// above the key. In order: major, Dorian, Phrygian, Lydian, Mixolydian, natural minor, Locrian,
// harmonic minor, melodic minor (the "Scale" control's values 0 to 8).
namespace tables {

constexpr int kNumScales = 9;
constexpr int kScaleDegrees = 7;
extern const std::array<std::array<int, kScaleDegrees>, kNumScales> kDiatonicScaleSteps;

} // namespace tables
