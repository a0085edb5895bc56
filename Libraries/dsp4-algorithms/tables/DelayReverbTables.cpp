#include "tables/DelayReverbTables.h"

namespace tables {

constexpr std::array<float, 11> kConvReverbMixTaper{0.0f,  0.03f, 0.06f, 0.09f, 0.12f, 0.15f,
                                                    0.32f, 0.49f, 0.66f, 0.83f, 1.0f};

constexpr std::array<float, 11> kHaloDepthTaper{0.0f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.45f, 0.5f};
constexpr std::array<float, 11> kHaloRateTaper{0.0f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.5f, 0.7f, 0.8f, 0.9f, 1.0f};
constexpr std::array<float, 11> kHaloSaturationDriveTaper{0.1f, 0.28f, 0.46f, 0.64f, 0.82f, 1.0f,
                                                          1.4f, 1.8f,  2.2f,  2.6f,  3.0f};
constexpr std::array<float, 11> kHaloSaturationBlendTaper{0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                                                          1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
constexpr std::array<float, 11> kHaloSaturationMakeupTaper{1.0f,  3.5f, 1.85f, 1.2f, 0.85f, 0.6f,
                                                           0.55f, 0.5f, 0.5f,  0.4f, 0.35f};
constexpr std::array<float, 11> kHaloToneTaper{0.0f, 0.03f, 0.06f, 0.09f, 0.12f, 0.15f, 0.4f, 0.6f, 0.7f, 0.85f, 1.0f};

constexpr std::array<float, 11> kRackDelayFeedbackTaper{0.0f,   0.1f,   0.2f,  0.27f,  0.346f, 0.42f,
                                                        0.523f, 0.626f, 0.73f, 0.845f, 0.96f};
constexpr std::array<float, 23> kRackDelayDiffusionTaper{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                                         0.0f, 0.0f, 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f,
                                                         1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

constexpr float kCloudReverbTankInputGainLeft = 0.15848932f;  // 10^(-16/20)
constexpr float kCloudReverbTankInputGainRight = 0.15848932f; // 10^(-16/20)
constexpr float kCloudReverbWetGain = 1.0f;                   // 10^(0/20)

constexpr float kPitchTrackerMinFreqHz = 31.772007f;  // 32.703 * 2^(-1/24)
constexpr float kPitchTrackerMaxFreqHz = 1016.71387f; // 987.77 * 2^(1/24)

constexpr float kAmbientInitialDiffusionGain = 0.8912509f; // 10^-0.05
constexpr float kArenaInitialDiffusionGain = 0.9988494f;   // 10^-0.0005

constexpr ReverbTankGains kAcdVelmarLargeHallTankGains{0.090001546f, 0.090001546f, 1.0f}; // 10^-1.04575, 10^0
constexpr ReverbTankGains kVelmarLargeModulatedHallTankGains{0.090001546f, 0.090001546f, 1.0f};
constexpr ReverbTankGains kVelmarSmallModulatedHallTankGains{0.090001546f, 0.090001546f, 1.0f};
constexpr ReverbTankGains kAcdVelmarSmallRoomTankGains{0.1f, 0.1f, 1.0f}; // 10^-1, 10^0

} // namespace tables
