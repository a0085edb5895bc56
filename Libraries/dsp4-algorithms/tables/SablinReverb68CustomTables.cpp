/*
 * Five-point lists that vary two peaking filters with the volume knob.
 */
#include "tables/SablinReverb68CustomTables.h"

namespace tables {

const std::vector<float> kSablin68VolTable1{0.0f, 0.0f, -2.5f, -6.0f, -6.5f};
const std::vector<float> kSablin68VolPeakFreq{12500.0f, 12500.0f, 11500.0f, 11500.0f, 11500.0f};
// The last two entries are 0 dB, which leaves a peaking filter flat, so peak 1's frequency and Q
// have no effect from volume 0.75 up.
const std::vector<float> kSablin68VolPeakGainDb{-2.0f, -2.7f, -0.5f, 0.0f, 0.0f};
const std::vector<float> kSablin68VolPeakQ{1.1f, 1.1f, 2.5f, 2.5f, 2.5f};
const std::vector<float> kSablin68VolPeak2GainDb{0.5f, 0.7f, 0.0f, 0.0f, 0.0f};
const std::vector<float> kSablin68VolTable6{10.0f, 20.0f, 80.0f, 120.0f, 130.0f};
const std::vector<float> kSablin68VolTable7{-7.0f, -5.75f, -2.5f, -1.15f, -0.9f};

} // namespace tables
