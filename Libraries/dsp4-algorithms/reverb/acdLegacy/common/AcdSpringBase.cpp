#include "reverb/acdLegacy/common/AcdSpringBase.h"

#include "dsp4-utility/SourcePath.h"

namespace {
constexpr float kInitialDryDb = -0.1f;
constexpr float kInitialWetGain = 0.001f; // a wet knob of 0
// The lines of this file's reports: Dwell and Diffuse.
constexpr SpringNetwork::ReportLines kReportLines{193, 210};
} // namespace

AcdSpringBase::AcdSpringBase(const tables::SpringReverbConfig& config, int blockSize, float sampleRate)
    : SpringNetwork(config, blockSize, sampleRate, kInitialDryDb, kInitialWetGain, VLX_SOURCE_PATH, kReportLines,
                    LevelFlags::storeUnlessZeroOrOne) {}
