#pragma once

#include <array>

// The scales of the diatonic pitch shifters: each row holds the semitones of degrees 0 to 6
// above the key. In order: major, Dorian, Phrygian, Lydian, Mixolydian, natural minor, Locrian,
// harmonic minor, melodic minor (the "Scale" control's values 0 to 8).
namespace tables {

constexpr int kNumScales = 9;
constexpr int kScaleDegrees = 7;
extern const std::array<std::array<int, kScaleDegrees>, kNumScales> kDiatonicScaleSteps;

// Freqout's harmonic multipliers (index 0 to 4) and its two 20-step note sequences of multiplier
// indexes, each with a strong row (loud notes) and a weak row (quiet ones).
extern const std::array<float, 5> kFreqoutMultipliers;
constexpr int kFreqoutSequenceSteps = 20;
extern const std::array<int, kFreqoutSequenceSteps> kFreqoutLowStrong;
extern const std::array<int, kFreqoutSequenceSteps> kFreqoutLowWeak;
extern const std::array<int, kFreqoutSequenceSteps> kFreqoutHighStrong;
extern const std::array<int, kFreqoutSequenceSteps> kFreqoutHighWeak;

} // namespace tables
