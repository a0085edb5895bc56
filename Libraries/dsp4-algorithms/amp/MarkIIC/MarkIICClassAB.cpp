/*
 * Fades the lead path in at construction, after which the gain knob moves only the lead drive.
 */
#include "amp/MarkIIC/MarkIICClassAB.h"

#include "dsp4-utility/VelmarLogger.h"

namespace {
constexpr const char* kTag = "RUVO_MarkIICClassAB";
}

MarkIICClassAB::MarkIICClassAB(int blockSize, float sampleRate, float level)
    : MarkIICAmp(blockSize, sampleRate, level, kOutputGain, kTag) {
    preamp().setLeadEnable(true);
    vlx::VelmarLogger::log(kTag, "lead enable set (internal), %d", 1);
    preamp().setVolume1(1.0f);
    preamp().setLeadMaster(0.55f, false);
}

void MarkIICClassAB::setGain(float value, bool immediate) {
    preamp().setLeadDrive(value, immediate);
    // This logs the value as passed in; the drive stage itself turns NaN or 0 into 1e-5.
    vlx::VelmarLogger::log(kTag, "set lead drive set (internal), %f", static_cast<double>(value));
}
