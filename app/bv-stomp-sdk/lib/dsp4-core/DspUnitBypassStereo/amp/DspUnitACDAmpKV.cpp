/*
 * Adds an effects loop to the mono amp chain and gives its volume a decibel law. The constructor
 * fetches the send and return buffers and decides once whether the loop can run; processInsert
 * then tests that one flag per block. The connected state lives in the loop itself, and the
 * parameter's methods go straight to it.
 */
#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmpKV.h"

#include <cmath>

#include "dsp4-core/DspUnitSystem/DspUnitAudioBufferStorage.h"
#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kLoopReturnLevelDb = 0.5f;
constexpr int kSendEntry = 2;
constexpr int kReturnEntry = 1;

// Amplitude law: 0 dB gives 1, and the default of -80 dB gives 10 to the power -4, a gain of
// 0.0001.
float dbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}

const DspUnitACDMonoAmp::Form kForm{"DspUnitACDAmpKV", VLX_SOURCE_PATH, DspUnitACDAmpKV::kDefaultVolume, dbToGain, "dB"};

} // namespace

DspUnitACDAmpKV::DspUnitACDAmpKV(std::string unitName, int blockSize, float sampleRate)
    : DspUnitACDMonoAmp(std::move(unitName), blockSize, sampleRate, kForm),
      effectsLoop(blockSize, sampleRate, kLoopReturnLevelDb),
      fxLoopConnected("fxLoopConnected",
                      bindProperty<bool>(this, &DspUnitACDAmpKV::getFxLoopConnected,
                                         &DspUnitACDAmpKV::setFxLoopConnected, &DspUnitACDAmpKV::initFxLoopConnected)) {
    addParameter(&fxLoopConnected);
    initFxLoopConnected(false);
    // Read once: buffers stored later are not seen by this unit.
    sendBuffer = DspUnitAudioBufferStorage::getAddr(kSendEntry);
    returnBuffer = DspUnitAudioBufferStorage::getAddr(kReturnEntry);
    // Both are needed: with either pointer null, processInsert leaves the block as it came from
    // the cabinet.
    loopUsable = sendBuffer != nullptr && returnBuffer != nullptr;
}

void DspUnitACDAmpKV::processInsert(float* left) {
    if (loopUsable) {
        // Input and output are the same buffer, so the loop's result replaces the left channel,
        // which the base then copies to the right.
        effectsLoop.process(left, left, sendBuffer, returnBuffer);
    }
}

bool DspUnitACDAmpKV::getFxLoopConnected() {
    return effectsLoop.getReturnConnected();
}

void DspUnitACDAmpKV::setFxLoopConnected(const bool& connected) {
    vlx::VelmarLogger::log(form.tag, "Fx Loop Connected set, %d", connected ? 1 : 0);
    effectsLoop.setReturnConnected(connected);
}

void DspUnitACDAmpKV::initFxLoopConnected(const bool& connected) {
    vlx::VelmarLogger::log(form.tag, "Fx Loop Connected init, %d", connected ? 1 : 0);
    effectsLoop.initReturnConnected(connected);
}
