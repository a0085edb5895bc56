/*
 * Supplies the 68 amps' ten-point tone-stack curves and the knob settings of two correction
 * shelves. The three lists of the treble shelf share an index, so gain, frequency and Q must be
 * edited together.
 */
#include "tables/KelderanReverb68Tables.h"

namespace tables {

// From entry 5 on the gain is 0 dB, which leaves the shelf flat whatever its frequency and Q. At
// 3/9 the -1.7 dB entry gives A = 10^(-1.7/40), about 0.907.
constexpr std::array<float, 10> kKelderanReverb68TrebShelfGainDbTaper{-1.75f, -1.6f, -1.2f, -1.7f, -0.7f,
                                                                      0.0f,   0.0f,  0.0f,  0.0f,  0.0f};
constexpr std::array<float, 10> kKelderanReverb68TrebShelfFreqTaper{2300.0f, 2800.0f, 3800.0f, 3800.0f, 3800.0f,
                                                                    3800.0f, 3800.0f, 3800.0f, 3800.0f, 3800.0f};
constexpr std::array<float, 10> kKelderanReverb68TrebShelfQTaper{3.0f, 3.0f, 3.5f, 3.5f, 3.5f,
                                                                 3.5f, 3.5f, 3.5f, 3.5f, 3.5f};

constexpr std::array<float, 10> kKelderanReverb68VolumeTaper{1e-05f, 0.004227f, 0.014725f, 0.0253f, 0.138f,
                                                             0.286f, 0.34f,     0.53f,     0.71f,   0.76f};
constexpr std::array<float, 10> kKelderanReverb68BassTaper{0.003f, 0.009f,  0.03f, 0.048f, 0.1f,
                                                           0.162f, 0.2233f, 0.65f, 0.95f,  1.0f};
constexpr std::array<float, 10> kKelderanReverb68TrebleTaper{0.0005f, 0.001f, 0.005f, 0.022f, 0.12f,
                                                             0.28f,   0.35f,  0.53f,  0.7f,   0.77f};
// The cut is confined to entries 4 to 8, and full knob returns to 0 dB.
constexpr std::array<float, 10> kKelderanReverb68VolumeShelfGainDbTaper{0.0f,  0.0f,  0.0f,  0.0f,  -4.5f,
                                                                        -7.7f, -7.7f, -7.7f, -4.5f, 0.0f};

} // namespace tables
