/*
 * Supplies the equaliser settings that the profile morph passes through and the curves of the
 * other lo-fi knobs.
 */
#include "tables/LoFiTables.h"

namespace tables {

// Halfway from profile 0 to profile 1 the low cut goes geometrically to sqrt(10 * 303), about 55
// Hz, while band 2's gain goes linearly to -7 dB.
constexpr std::array<LoFiProfile, 7> kLoFiProfiles{{
    {10.0f, 0.71f, 1350.0f, 0.0f, 0.71f, 4250.0f, 0.0f, 0.71f, 1140.0f, 0.0f, 0.71f, 22000.0f, 0.71f},
    {303.0f, 0.82f, 1350.0f, -14.0f, 0.71f, 4250.0f, 0.0f, 0.71f, 1140.0f, 7.77f, 0.71f, 22000.0f, 0.71f},
    {1780.0f, 0.85f, 1350.0f, 0.0f, 0.71f, 4250.0f, 0.0f, 0.71f, 6250.0f, 10.2f, 0.71f, 22000.0f, 0.71f},
    {352.0f, 1.71f, 1350.0f, -14.0f, 0.71f, 4250.0f, 15.0f, 0.71f, 1140.0f, 0.0f, 0.71f, 7580.0f, 0.61f},
    {126.0f, 0.97f, 1350.0f, 0.0f, 0.71f, 4250.0f, 0.0f, 0.71f, 1140.0f, 0.0f, 0.71f, 1380.0f, 0.97f},
    {550.0f, 0.66f, 1350.0f, 0.0f, 0.71f, 4250.0f, 0.0f, 0.71f, 1140.0f, 0.0f, 0.71f, 600.0f, 2.72f},
    {80.8f, 0.75f, 1350.0f, 0.0f, 0.71f, 4250.0f, 0.0f, 0.71f, 1140.0f, 0.0f, 0.71f, 375.0f, 0.43f},
}};

constexpr std::array<float, 11> kLoFiProfileLevelDbTaper{0.0f, 2.0f, 6.0f, 9.0f, 8.0f, 5.0f,
                                                         5.0f, 4.4f, 9.5f, 7.0f, 4.0f};
constexpr std::array<float, 3> kLoFiNoiseLevelDbTaper{-90.0f, -60.0f, -30.0f};
constexpr std::array<float, 3> kLoFiWobbleRateHzTaper{0.2f, 1.4f, 10.0f};
constexpr std::array<float, 6> kLoFiDriveGainTaper{1.0f, 5.0f, 10.0f, 15.0f, 20.0f, 25.0f};
// Holds the level back as the drive gain rises: at the last entry a gain of 25, about 28 dB, meets
// -16 dB, leaving about 12 dB.
constexpr std::array<float, 6> kLoFiDriveOutputDbTaper{0.0f, -12.0f, -13.0f, -16.0f, -16.0f, -16.0f};

} // namespace tables
