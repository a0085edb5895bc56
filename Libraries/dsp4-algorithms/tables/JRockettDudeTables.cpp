/*
 * Defines the drive, level and treble lists, whose lengths differ, so the same index means
 * different knob positions.
 */
#include "tables/JRockettDudeTables.h"

namespace tables {

constexpr std::array<float, 11> kJRockettDudeDriveOutputGain{0.64565f, 0.85114f, 0.87096f, 1.0116f,  0.95499f, 1.0593f,
                                                             0.93325f, 0.92257f, 0.90157f, 0.88105f, 0.80353f};
// Nine entries step in eighths: Level 0.5 is entry 4, about 0.434.
constexpr std::array<float, 9> kJRockettDudeLevelTaper{0.0f,        0.04910064f, 0.20272228f, 0.3192485f, 0.43381497f,
                                                       0.57134533f, 0.72264731f, 0.87856036f, 1.0f};
constexpr std::array<float, 5> kJRockettDudeTrebleCutoff{420.0f, 530.0f, 840.0f, 1720.0f, 22039.0f};
// 0.52481 is about -5.6 dB.
constexpr std::array<float, 5> kJRockettDudeTrebleGain{0.52481f, 0.52481f, 0.52481f, 0.52481f, 0.52481f};

} // namespace tables
