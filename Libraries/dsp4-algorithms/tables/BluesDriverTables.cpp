/*
 * Holds the breakpoint values behind BluesDriver's filters and its level control. The lists of one
 * filter belong together: the same index in its frequency, gain and Q lists gives one complete
 * setting. An entry inserted in one list alone would pair values from different knob positions.
 */
#include "tables/BluesDriverTables.h"

namespace tables {

// The corner falls as the boost grows: 40.2 Hz with 24.09 dB at Gain 0, 18.3 Hz with 40.47 dB at
// Gain 1.
const std::vector<float> kBluesDriverStageShelf1Freq{40.2f, 36.2f, 28.9f, 22.5f, 18.3f};
const std::vector<float> kBluesDriverStageShelf1GainDb{24.09f, 26.41f, 31.52f, 36.39f, 40.47f};
const std::vector<float> kBluesDriverStageShelf1Q{2.88f, 2.9f, 3.0f, 3.0f, 3.1f};
const std::vector<float> kBluesDriverStageShelf2Freq{14000.0f, 14000.0f, 12000.0f, 11000.0f, 8600.0f};
const std::vector<float> kBluesDriverStageShelf2GainDb{-1.2f, -1.9f, -4.2f, -8.5f, -11.2f};
const std::vector<float> kBluesDriverStageShelf2Q{1.7f, 1.7f, 2.0f, 1.65f, 1.9f};
const std::vector<float> kBluesDriverStagePeak1Freq{5000.0f, 5000.0f, 5000.0f, 1600.0f, 1800.0f};
// At 0 dB a peak does nothing, so the first two entries leave the signal alone whatever their
// frequency and Q.
const std::vector<float> kBluesDriverStagePeak1GainDb{0.0f, 0.0f, -0.115f, -0.15f, -0.15f};
const std::vector<float> kBluesDriverStagePeak1Q{0.4f, 0.4f, 0.4f, 0.5f, 0.5f};
const std::vector<float> kBluesDriverPreShelf1Freq{190.0f, 155.0f, 104.6f, 71.8f, 49.7f};
const std::vector<float> kBluesDriverPreShelf1GainDb{23.92f, 27.369f, 33.49f, 38.75f, 42.81f};
const std::vector<float> kBluesDriverPreShelf1Q{1.95f, 2.0f, 2.0f, 2.0f, 2.0f};
const std::vector<float> kBluesDriverPreShelf2Freq{14000.0f, 14700.0f, 13000.0f, 12300.0f, 12000.0f};
const std::vector<float> kBluesDriverPreShelf2GainDb{-0.13f, -0.34f, -1.3f, -3.45f, -6.5f};
const std::vector<float> kBluesDriverPreShelf2Q{2.0f, 2.0f, 2.0f, 2.0f, 1.7f};
// Half Level gives 0.175, not 0.5, so the upper half of the knob covers most of the travel.
const std::vector<float> kBluesDriverLevelTaper{0.00006f, 0.0443f, 0.175f, 0.55f, 0.988f};
const std::vector<float> kBluesDriverSecondTaper{0.0f, 0.205f, 0.484f, 0.7695f, 0.98f};
const std::vector<float> kBluesDriverStageHpfFreq{5.0f, 5.0f, 5.0f, 5.0f, 3.0f};
const std::vector<float> kBluesDriverStageHpfGainDb{-0.35f, -0.35f, -0.2f, 0.0f, 0.0f};
const std::vector<float> kBluesDriverStageLowShelfFreq{150.0f, 150.0f, 200.0f, 250.0f, 500.0f};
const std::vector<float> kBluesDriverStageLowShelfGainDb{0.0f, 0.0f, 1.0f, 1.65f, 1.0f};
const std::vector<float> kBluesDriverStageLowShelfQ{0.7f, 0.7f, 0.7f, 0.7f, 1.5f};
const std::vector<float> kBluesDriverStagePeak2Freq{39.0f, 39.0f, 39.0f, 35.0f, 32.5f};
const std::vector<float> kBluesDriverStagePeak2GainDb{2.0f, 2.6f, 2.65f, 2.75f, 5.05f};
const std::vector<float> kBluesDriverStagePeak2Q{0.7f, 0.7f, 0.6f, 0.75f, 0.55f};

} // namespace tables
