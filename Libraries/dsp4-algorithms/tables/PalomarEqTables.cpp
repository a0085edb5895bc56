/*
 * Supplies the starting bands of three equalisers, listed from low to high frequency. The values
 * fill PalomarEqBand by position as gain, frequency and Q, so reordering the fields would silently
 * change their meaning. A peaking section at 0 dB passes its input unchanged, so these bands
 * colour nothing until a gain is set.
 */
#include "tables/PalomarEqTables.h"

namespace tables {

constexpr std::array<PalomarEqBand, 5> kPalomarFiveBandEqBands{{{0.0f, 80.0f, 1.171f},
                                                                {0.0f, 240.0f, 1.938f},
                                                                {0.0f, 750.0f, 2.128f},
                                                                {0.0f, 2200.0f, 0.6733f},
                                                                {0.0f, 6600.0f, 1.0f}}};

constexpr std::array<PalomarEqBand, 7> kPalomarSevenBandEqBands{{{0.0f, 95.64f, 1.25f},
                                                                 {0.0f, 204.35f, 1.3f},
                                                                 {0.0f, 393.99f, 1.3f},
                                                                 {0.0f, 790.37f, 1.5f},
                                                                 {0.0f, 1550.04f, 1.3f},
                                                                 {0.0f, 3304.71f, 1.35f},
                                                                 {0.0f, 6600.0f, 0.7f}}};

// The middle band starts at 700 Hz, inside the 200 to 2000 Hz limits its control is held to.
constexpr std::array<PalomarEqBand, 3> kPalomarPEQBands{
    {{0.0f, 100.0f, 0.7f}, {0.0f, 700.0f, 0.6f}, {0.0f, 2500.0f, 0.3f}}};

} // namespace tables
