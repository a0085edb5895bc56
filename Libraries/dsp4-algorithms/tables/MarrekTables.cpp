#include "tables/MarrekTables.h"

namespace tables {

constexpr std::array<float, 3> kMarrekStageACurveTaper{0.0f, 0.425f, 0.775f};
constexpr std::array<float, 5> kMarrekStageBCurveTaper{0.0f, 0.31f, 0.36f, 0.5f, 0.55f};
constexpr std::array<float, 5> kMarrekStageAGainTaper{0.02f, 0.25f, 0.475f, 0.75f, 1.0f};
constexpr std::array<float, 5> kMarrekStageBGainTaper{0.009f, 0.45f, 0.6f, 0.8f, 1.0f};
constexpr std::array<float, 2> kMarrekStageAPreShaperGainTaper{0.1f, 0.1f};
constexpr std::array<float, 5> kMarrekStageBPreShaperGainTaper{0.1f, 0.1f, 0.095f, 0.1f, 0.055f};
constexpr std::array<float, 3> kMarrekLevelTaper{0.0001f, 0.07079f, 1.0f};
constexpr std::array<float, 3> kMarrekStageAOutputGainTaper{1.2f, 1.35f, 1.25f};
constexpr std::array<float, 5> kMarrekStageBOutputGainTaper{6.0f, 0.8f, 1.5f, 1.2f, 1.5f};
constexpr std::array<float, 5> kMarrekToneFreqTaper{420.0f, 600.0f, 2100.0f, 3500.0f, 5750.0f};

} // namespace tables
