/*
 * Supplies semitone offsets for nine scales and the note patterns of a harmonic effect. The
 * pattern rows hold indexes, not multipliers, so a value must be looked up in the multiplier list
 * before use.
 */
#include "tables/PitchTables.h"

namespace tables {

// Rows start at 0 and climb without reaching 12; the octave is not stored.
const std::array<std::array<int, kScaleDegrees>, kNumScales> kDiatonicScaleSteps{{
    {0, 2, 4, 5, 7, 9, 11}, // major
    {0, 2, 3, 5, 7, 9, 10}, // Dorian
    {0, 1, 3, 5, 7, 8, 10}, // Phrygian
    {0, 2, 4, 6, 7, 9, 11}, // Lydian
    {0, 2, 4, 5, 7, 9, 10}, // Mixolydian
    {0, 2, 3, 5, 7, 8, 10}, // natural minor
    {0, 1, 3, 5, 6, 8, 10}, // Locrian
    {0, 2, 3, 5, 7, 8, 11}, // harmonic minor
    {0, 2, 3, 5, 7, 9, 11}, // melodic minor
}};

const std::array<float, 5> kFreqoutMultipliers{0.5f, 1.0f, 2.0f, 3.0f, 5.0f};
// The first entry, 2, selects multiplier 2.0. Entries must stay within 0 to 4, and a list cut
// short would still compile, with its tail filled with index 0, the 0.5 multiplier.
const std::array<int, kFreqoutSequenceSteps> kFreqoutLowStrong{2, 1, 2, 1, 1, 3, 2, 2, 3, 1,
                                                               2, 2, 3, 3, 1, 2, 2, 2, 2, 3};
const std::array<int, kFreqoutSequenceSteps> kFreqoutLowWeak{1, 1, 2, 1, 1, 1, 2, 1, 2, 1,
                                                             2, 1, 1, 2, 1, 1, 2, 1, 1, 2};
const std::array<int, kFreqoutSequenceSteps> kFreqoutHighStrong{4, 2, 3, 2, 4, 2, 2, 2, 3, 2,
                                                                2, 3, 3, 3, 4, 2, 3, 3, 2, 3};
const std::array<int, kFreqoutSequenceSteps> kFreqoutHighWeak{1, 1, 3, 1, 3, 1, 2, 1, 2, 1,
                                                              2, 1, 2, 1, 1, 1, 1, 2, 1, 1};

} // namespace tables
