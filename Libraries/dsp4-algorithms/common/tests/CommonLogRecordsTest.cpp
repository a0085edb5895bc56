#include <string>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "common/AmpReverbTank.h"
#include "common/DrovinV2PowerAmp.h"
#include "common/SpeakerImpedanceModels.h"

namespace {

constexpr int kBlock = 64;
constexpr float kRate = 44100.0f;

// The shared stages' records: the bass power amp traces its master under its class's tag (its
// building sets the master at once), the amps' spring tank traces its two shapers' resting output,
// and a speaker model built at a rate it has no coefficients for is an error of its header.
TEST(CommonLogRecords, SharedStagesLogTheirRecords) {
    vlx::testing::expectRecords({
        {"bass power amp built", [] { DrovinV2PowerAmp(kBlock, kRate); }, "Debug", "DrovinV2PowerAmp", "setMasterVolume(1.00, 1)"},
        {"bass power amp master", [] { DrovinV2PowerAmp(kBlock, kRate).setMasterVolume(0.25f, false); }, "Debug", "DrovinV2PowerAmp", "setMasterVolume(0.25, 0)"},
        {"KV bass power amp master", [] { DrovinV2KVPowerAmp(kBlock, kRate).setMasterVolume(0.75f, true); }, "Debug", "DrovinV2KVPowerAmp", "setMasterVolume(0.75, 1)"},
        {"GK KV power amp built", [] { GK800RBKVPowerAmp(kBlock, kRate); }, "Debug", "DrovinV2PowerAmp", "setMasterVolume(0.67, 1)"},
        {"spring tank: the drive shaper", [] { AmpReverbTank(kBlock, kRate, nullptr); }, "Debug", "CubicSplineDistortionMinMax", "ziOutput is 0.870262"},
        {"spring tank: the return shaper", [] { AmpReverbTank(kBlock, kRate, nullptr); }, "Debug", "CubicSplineDistortionMinMax", "ziOutput is 159.001144"},
        {"speaker model at 48 kHz", [] { MarG12H30BBImpedance(kBlock, 48000.0f); }, "Error", "Libraries/dsp4-algorithms/cabsim/CabSimBVS/MarG12H30BB/MarG12H30BBImpedance", "Sample rate 48000.000000 is not supported", 32},
    });
}

} // namespace
