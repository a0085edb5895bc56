/*
 * Defines nine parallel curves over tone; the same index in each describes one complete filter
 * setting and its level.
 */
#include "tables/BigFuzzTables.h"

namespace tables {

constexpr std::array<float, 5> kBigFuzzPeakGainDb{0.0f, 0.0f, 9.0f, 14.5f, 11.7f};
constexpr std::array<float, 5> kBigFuzzPeakFreq{4000.0f, 4000.0f, 7400.0f, 6000.0f, 6380.0f};
constexpr std::array<float, 5> kBigFuzzPeakQ{1.5f, 0.9f, 0.28f, 0.21f, 0.2f};
constexpr std::array<float, 5> kBigFuzzShelfGainDb{-22.5f, -10.5f, -9.2f, -5.0f, 4.9f};
constexpr std::array<float, 5> kBigFuzzShelfFreq{4700.0f, 1280.0f, 790.0f, 350.0f, 930.0f};
constexpr std::array<float, 5> kBigFuzzShelfQ{1.5f, 2.5f, 2.8f, 3.0f, 4.0f};
// The last two entries are equal, so the corner stays put from tone 0.75 up.
constexpr std::array<float, 5> kBigFuzzLowPassFreq{10283.9f, 11997.9f, 13269.6f, 16587.0f, 16587.0f};
constexpr std::array<float, 5> kBigFuzzLowPassQ{0.5f, 0.57f, 0.5f, 0.4f, 0.4f};
// Decibel steps as factors: 0.50119 is -6 dB, 0.17783 is -15 dB.
constexpr std::array<float, 5> kBigFuzzOutputGain{1.0f, 0.74131f, 0.50119f, 0.2884f, 0.17783f};

} // namespace tables
