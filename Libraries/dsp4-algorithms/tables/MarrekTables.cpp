/*
 * Gives the values of Marrek's knob curves as lists of two to five evenly spaced entries, so a
 * list's length decides where on the knob each entry falls: 600 Hz stands at a quarter of the tone
 * knob, 0.07079 at half of the level knob.
 */
#include "tables/MarrekTables.h"

namespace tables {

const std::vector<float> kMarrekStageACurveTaper{0.0f, 0.425f, 0.775f};
const std::vector<float> kMarrekStageBCurveTaper{0.0f, 0.31f, 0.36f, 0.5f, 0.55f};
const std::vector<float> kMarrekStageAGainTaper{0.02f, 0.25f, 0.475f, 0.75f, 1.0f};
const std::vector<float> kMarrekStageBGainTaper{0.009f, 0.45f, 0.6f, 0.8f, 1.0f};
const std::vector<float> kMarrekStageAPreShaperGainTaper{0.1f, 0.1f};
const std::vector<float> kMarrekStageBPreShaperGainTaper{0.1f, 0.1f, 0.095f, 0.1f, 0.055f};
const std::vector<float> kMarrekLevelTaper{0.0001f, 0.07079f, 1.0f};
const std::vector<float> kMarrekStageAOutputGainTaper{1.2f, 1.35f, 1.25f};
const std::vector<float> kMarrekStageBOutputGainTaper{6.0f, 0.8f, 1.5f, 1.2f, 1.5f};
const std::vector<float> kMarrekToneFreqTaper{420.0f, 600.0f, 2100.0f, 3500.0f, 5750.0f};

} // namespace tables
