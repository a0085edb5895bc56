/*
 * Supplies the MarkIIC amp's bright, presence, graphic equaliser and sag settings; in the two
 * five-row tables the lower corner stays below the upper one in every row.
 */
#include "tables/MarkIICTables.h"

namespace tables {

constexpr float kMarkIICBrightTable[5][5] = {
    {0.0009f, 0.0009f, 0.018f, 300.0f, 8300.0f}, {0.04699572f, 0.0f, 0.6489957f, 2400.0f, 6600.0f},
    {0.1052681f, 0.07f, 1.2f, 690.0f, 6000.0f},  {0.5463578f, 0.5323578f, 1.0f, 980.0f, 3250.0f},
    {1.0f, 1.0f, 1.0f, 105.0f, 3060.0f},
};

constexpr float kMarkIICPresenceTable[5][5] = {
    {0.075f, 0.15f, 0.37f, 450.0f, 3260.0f},    {0.062f, 0.15f, 0.075f, 500.0f, 1900.0f},
    {0.054f, 0.123f, 0.0427f, 450.0f, 1300.0f}, {0.024f, 0.06f, 0.009f, 600.0f, 800.0f},
    {0.015f, 0.018f, 0.005f, 200.0f, 850.0f},
};

constexpr std::array<PalomarEqBand, 5> kMarkIICGraphicEqBands = {{
    {0.0f, 80.0f, 1.171f},
    {0.0f, 371.74f, 1.938f},
    {0.0f, 723.43f, 2.128f},
    {0.0f, 1575.87f, 0.6733f},
    {0.0f, 4822.88f, 1.0f},
}};

// Only the threshold differs between the settings, falling from 35 to 13.4, so setting 2 begins to
// sag at the lowest level.
constexpr float kMarkIICSagRows[3][4] = {
    {0.00464f, 0.073f, 35.0f, 2.0f},
    {0.00464f, 0.073f, 28.8f, 2.0f},
    {0.00464f, 0.073f, 13.4f, 2.0f},
};

} // namespace tables
