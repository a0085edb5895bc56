#include "tables/PitchTables.h"

namespace tables {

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

} // namespace tables
