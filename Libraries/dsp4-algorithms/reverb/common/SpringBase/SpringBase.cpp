#include "reverb/common/SpringBase/SpringBase.h"

#include "dsp4-utility/SourcePath.h"

namespace {
constexpr float kInitialDryDb = -12.0f;
constexpr float kInitialWetGain = 0.001f; // -60 dB
// The lines of this file's reports: Dwell and Diffuse.
constexpr SpringNetwork::ReportLines kReportLines{192, 209};
} // namespace

SpringBase::SpringBase(const tables::SpringReverbConfig& config, int blockSize, float sampleRate)
    : SpringNetwork(config, blockSize, sampleRate, kInitialDryDb, kInitialWetGain, VLX_SOURCE_PATH, kReportLines,
                    LevelFlags::glideUnlessOne) {}
