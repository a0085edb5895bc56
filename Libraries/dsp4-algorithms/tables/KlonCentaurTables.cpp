/*
 * Supplies the three pot curves of KlonCentaur as compile-time constants; they start slightly
 * above 0, so a pot position read from them is never exactly zero.
 */
#include "tables/KlonCentaurTables.h"

namespace tables {

// Knob 0.125 falls halfway between the last flat entry and 0.03, giving about 0.015. The last two
// entries are equal, so the top is flat as well.
constexpr std::array<float, 21> kKlonCentaurGainTaper{
    3.315e-6f, 3.315e-6f, 3.315e-6f, 0.03f, 0.09f, 0.16f, 0.23f,      0.29f,      0.36f,      0.45f,     0.51f,
    0.58f,     0.67f,     0.72f,     0.81f, 0.87f, 0.95f, 0.9995381f, 0.9999978f, 0.9999989f, 0.9999989f};
constexpr std::array<float, 21> kKlonCentaurTrebleTaper{3.25e-5f, 3.25e-5f, 3.25e-5f, 3.25e-5f, 0.05f, 0.11f, 0.18f,
                                                        0.24f,    0.3f,     0.37f,    0.442f,   0.52f, 0.59f, 0.66f,
                                                        0.74f,    0.82f,    0.91f,    0.96f,    0.97f, 0.99f, 1.0f};
constexpr std::array<float, 21> kKlonCentaurOutputTaper{1e-5f,  1e-4f,  1e-3f,  0.025f, 0.079f, 0.138f, 0.195f,
                                                        0.246f, 0.298f, 0.345f, 0.416f, 0.467f, 0.522f, 0.59f,
                                                        0.67f,  0.755f, 0.87f,  0.97f,  0.98f,  0.99f,  1.0f};

} // namespace tables
