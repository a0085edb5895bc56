/*
 * Turns an amp model into a full stereo stage: each block runs through the model's processAmp,
 * then two gates that listen to one mono key, then a smoothed output gain. The parameter handlers
 * change only the gain's state or the gates' preset, and the next processStereo picks that up. The
 * archive hooks handle the two parameters kept here, then pass the archive on to the level below.
 */
#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmp.h"

#include <cmath>

#include "dsp4-core/DspUnitBypassStereo/amp/GatePresetNames.h"
#include "dsp4-core/Parameter/ParameterArchive.h"
#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

// The gain steps once per block, so its smoother is built with the block rate: at 48,000 Hz and 64
// frames that is 750 steps per second, and 0.01 s spans 7.5 steps.
constexpr float kOutputLevelTimeConstantSec = 0.01f;

// A negative size cast straight to size_t would become a huge length; here -1 and 0 both give an
// empty key.
std::size_t samples(int blockSize) { return static_cast<std::size_t>(blockSize > 0 ? blockSize : 0); }

} // namespace

DspUnitACDAmp::DspUnitACDAmp(std::string unitName, int blockSize, float sampleRate)
    : DspUnitBypassStereo(std::move(unitName), blockSize, sampleRate), blockSize(blockSize), sampleRate(sampleRate),
      outputLevelGain(TimeConstantSec{kOutputLevelTimeConstantSec}, sampleRate / static_cast<float>(blockSize)),
      outputLevel("outputLevel", bindProperty<float>(this, &DspUnitACDAmp::getOutputLevel,
                                                     &DspUnitACDAmp::setOutputLevel, &DspUnitACDAmp::initOutputLevel)),
      leftGate(sampleRate), rightGate(sampleRate), gatePresetControl("DspUnitAmp", VLX_SOURCE_PATH,
                                                                     [this](int index) {
                                                                         leftGate.setPreset(index);
                                                                         rightGate.setPreset(index);
                                                                     }),
      monoKey(samples(blockSize), 0.0f) {
    addParameter(&outputLevel);
    addParameter(&gatePresetControl.parameter);
    // init instead of set, so the first block already plays at the default level without a glide.
    initOutputLevel(kDefaultOutputLevel);
    setGatePreset(gatepreset::kDefault);
}

void DspUnitACDAmp::processStereo(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    // The key is taken before the amp runs: the bypass frame passes the same buffers as inputs
    // and outputs.
    for (int i = 0; i < blockSize; ++i) {
        // Both gates get this same key, so the channels are judged alike: inputs of 0.8 and 0.2
        // give 0.5.
        monoKey[i] = (inLeft[i] + inRight[i]) * 0.5f;
    }
    processAmp(inLeft, inRight, outLeft, outRight);
    leftGate.process(monoKey.data(), outLeft, outLeft, blockSize);
    rightGate.process(monoKey.data(), outRight, outRight, blockSize);
    // Stepping inside the loop instead would run the glide blockSize times too fast.
    const float gain = outputLevelGain.process();
    for (int i = 0; i < blockSize; ++i) {
        outLeft[i] *= gain;
        outRight[i] *= gain;
    }
}

void DspUnitACDAmp::setArchiveHook(DspArchive& archive) {
    readParameterFromArchive(archive, outputLevel);
    readParameterFromArchive(archive, gatePresetControl.parameter);
    setAmpArchive(archive);
}

void DspUnitACDAmp::getArchiveHook(DspArchive& archive) {
    writeParameterToArchive(archive, outputLevel);
    writeParameterToArchive(archive, gatePresetControl.parameter);
    getAmpArchive(archive);
}

float DspUnitACDAmp::getOutputLevel() { return outputLevelValue; }

void DspUnitACDAmp::setOutputLevel(const float& level) {
    vlx::VelmarLogger::log("DspUnitACDAmp", "OutputLevel set, %f", static_cast<double>(level));
    // A refused level ends here, before the target is touched, so a running glide carries on to
    // the last accepted level.
    if (!acceptOutputLevel(level)) {
        return;
    }
    outputLevelGain.setTarget(outputLevelValue);
}

void DspUnitACDAmp::initOutputLevel(const float& level) {
    vlx::VelmarLogger::log("DspUnitAmp", "OutputLevel init, %f", static_cast<double>(level));
    if (!acceptOutputLevel(level)) {
        return;
    }
    // Target and current move together: with the current alone, the gain would glide back to the
    // old target.
    outputLevelGain.setTarget(outputLevelValue);
    outputLevelGain.setCurrent(outputLevelValue);
}

// A level that is not a finite number is refused and the level kept: it would leave the glide
// not a number for good. Any finite factor is taken as it is.
bool DspUnitACDAmp::acceptOutputLevel(float level) {
    if (!std::isfinite(level)) {
        VLX_LOG_WARN("OutputLevel %f refused, keeping %f", static_cast<double>(level),
                     static_cast<double>(outputLevelValue));
        return false;
    }
    outputLevelValue = level;
    return true;
}

std::string DspUnitACDAmp::getGatePreset() { return gatePresetControl.get(); }

void DspUnitACDAmp::setGatePreset(const std::string& preset) { gatePresetControl.set(preset); }
