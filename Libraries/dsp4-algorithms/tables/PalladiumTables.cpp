/*
 * Supplies nine-point knob laws in steps of 0.125, some giving pot positions and others filter
 * settings in Hz or dB. A constexpr object at namespace scope is internal to its source file by
 * default; the extern declarations in this header, seen first, give these arrays external linkage
 * so that other sources can link to them.
 */
#include "tables/PalladiumTables.h"

namespace tables {

constexpr std::array<float, 9> kPalladiumBoostKnobLaw{0.0079f, 0.027f,  0.0487f, 0.1213f, 0.206f,
                                                      0.2923f, 0.6608f, 0.9051f, 0.98f};
// Indexed by the result of the knob law, not by the knob. Knob 0.5 gives 0.206 there, which is
// position 1.648 here: 0.1698 + 0.648 * (0.2917 - 0.1698) = 0.2488.
constexpr std::array<float, 9> kPalladiumBoostGainLaw{0.0495f, 0.1698f, 0.2917f, 0.4121f, 0.5309f,
                                                      0.6683f, 0.7943f, 0.8913f, 1.0f};
// The steepest part lies between knob 0.625 and 0.75, where the cutoff drops from 18000 to 8000
// Hz; midway, at 0.6875, it is 13000 Hz.
constexpr std::array<float, 9> kPalladiumBoostLowPassLaw{22000.0f, 22000.0f, 22000.0f, 21000.0f, 18000.0f,
                                                         18000.0f, 8000.0f,  4750.0f,  4750.0f};
constexpr std::array<float, 9> kPalladiumBoostLowShelfLaw{13.5f, 11.75f, 9.0f, 4.5f, 4.3f, 3.3f, 1.3f, 1.3f, 1.3f};
constexpr std::array<float, 9> kPalladiumBoostHighShelfLaw{5.2f, 5.2f, 5.2f, 5.2f, 5.2f, 5.2f, 5.2f, 9.2f, 9.2f};
constexpr std::array<float, 9> kPalladiumBoostMidShelfLaw{4.7f, 3.5f, 3.5f, 3.5f, 2.25f, 2.25f, 2.25f, 2.65f, 2.65f};
constexpr std::array<float, 9> kPalladiumBoostHighPassLaw{352.0f, 352.0f, 352.0f, 352.0f, 352.0f,
                                                          352.0f, 352.0f, 352.0f, 298.0f};
// Starts at 0.3, so 3 kΩ of the 10 kΩ pot remains at knob 0.
constexpr std::array<float, 9> kPalladiumResonanceLaw{0.3f,   0.43f,  0.635f, 0.795f, 0.8595f,
                                                      0.917f, 0.967f, 0.988f, 0.9994f};
constexpr std::array<float, 9> kPalladiumGainLaw{0.25f,   0.35f,   0.609f,  0.84f, 0.8793f,
                                                 0.9205f, 0.9572f, 0.9875f, 0.998f};
// The ends stop just short of 0 and 1, so neither side of the pot shrinks to nothing.
constexpr std::array<float, 9> kPalladiumBassLaw{0.00001f, 0.031f, 0.1933f, 0.353f, 0.5f,
                                                 0.626f,   0.767f, 0.9424f, 0.9999f};
constexpr std::array<float, 9> kPalladiumTrebleLaw{0.001f, 0.027f, 0.21f, 0.343f, 0.5f, 0.63f, 0.79f, 0.935f, 0.9999f};
constexpr std::array<float, 9> kPalladiumMidGainLaw{0.001f, 0.07f, 0.228f,  0.38f,  0.5f,
                                                    0.665f, 0.78f, 0.9211f, 0.9765f};
constexpr std::array<float, 9> kPalladiumMidFreqLaw{0.15f,  0.24f,  0.51f,   0.787f, 0.86f,
                                                    0.915f, 0.965f, 0.9875f, 0.9999f};
constexpr std::array<float, 9> kPalladiumPresenceLaw{0.001f, 0.065f, 0.22f,   0.38f, 0.545f,
                                                     0.636f, 0.78f,  0.9375f, 0.98f};
constexpr std::array<float, 9> kPalladiumLevelLaw{0.001f, 0.0125f, 0.0275f, 0.079f, 0.145f,
                                                  0.22f,  0.5007f, 0.767f,  0.98f};

} // namespace tables
