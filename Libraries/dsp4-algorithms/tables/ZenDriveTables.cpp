/*
 * Stores ZenDrive's knob laws as eleven-point lists fixed at compile time. The header comes first
 * so that its extern declarations give the constexpr arrays external linkage.
 */
#include "tables/ZenDriveTables.h"

namespace tables {

constexpr std::array<float, 11> kZenDriveGainLaw{2.0790021e-06f, 0.015634095f, 0.16507277f, 0.30166319f,
                                                 0.39958420f,    0.50769234f,  0.62224531f, 0.76507276f,
                                                 0.86278588f,    0.98336798f,  1.0f};
constexpr std::array<float, 11> kZenDriveToneLaw{2.7210885e-05f, 0.018f, 0.088f, 0.234f, 0.35f, 0.494f,
                                                 0.635f,         0.718f, 0.864f, 0.991f, 1.0f};
constexpr std::array<float, 11> kZenDriveVolumeLaw{1.4573991e-05f, 0.059977580f, 0.16165920f, 0.28486547f,
                                                   0.43049327f,    0.49551570f,  0.62668163f, 0.73654711f,
                                                   0.87219733f,    0.98878926f,  1.0f};
// Read at the gain law's output, not at the knob: Gain 0.2 gives 0.16507277, which lies 0.65 of
// the way from entry 1 to entry 2, so the dry share is about 0.195.
constexpr std::array<float, 11> kZenDriveBlendLaw{0.0f, 0.0f, 0.3f, 0.6f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
constexpr std::array<float, 11> kZenDriveVoiceLaw{0.00010330579f, 0.024173554f, 0.11683884f, 0.23202479f,
                                                  0.36673555f,    0.49793389f,  0.64462811f, 0.78719008f,
                                                  0.91735536f,    0.99586779f,  1.0f};
constexpr std::array<float, 11> kZenDriveVoiceShelfLaw{-3.1f, -3.1f, -3.1f, -2.9f, -3.0f, -2.7f,
                                                       -2.9f, -3.3f, -3.0f, -2.0f, -0.8f};
// Zero at both ends and deepest at Volume 0.5, -2.75 dB.
constexpr std::array<float, 11> kZenDriveVolumeShelfLaw{0.0f,  0.0f, 0.0f,   -1.5f, -1.75f, -2.75f,
                                                        -2.5f, -2.0f, -0.75f, -0.5f, 0.0f};

} // namespace tables
