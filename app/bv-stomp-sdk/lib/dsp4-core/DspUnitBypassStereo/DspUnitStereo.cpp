#include "dsp4-core/DspUnitBypassStereo/DspUnitStereo.h"

#include <cstdint>

#include "dsp4-math/ClipDetector.h"
#include "dsp4-core/DspUnitBypassStereo/UnitMutes.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kTag = "DspUnitStereo";
constexpr float kMuteTimeConstantSec = 0.001f;

template <typename T>
Property<T> bind(DspUnitStereo* owner, T (DspUnitStereo::*getter)(), void (DspUnitStereo::*setter)(const T&),
                 void (DspUnitStereo::*initialiser)(const T&)) {
    return Property<T>(new PropertySlot<T, DspUnitStereo>(owner, getter, setter, initialiser));
}

} // namespace

DspUnitStereo::DspUnitStereo(std::string unitName, int blockSize, float sampleRate)
    : DspUnit(std::move(unitName), 2, 2, blockSize),
      tapTimeBPM("tapTimeBPM", bind<float>(this, &DspUnitStereo::getTapTimeBPM, &DspUnitStereo::setTapTimeBPM,
                                           &DspUnitStereo::initTapTimeBPM)),
      tapTimeBPMSeamless("tapTimeBPMSeamless",
                         bind<float>(this, &DspUnitStereo::getTapTimeBPMSeamless, &DspUnitStereo::setTapTimeBPMSeamless,
                                     &DspUnitStereo::initTapTimeBPMSeamless)),
      tapTime("tapTime",
              bind<float>(this, &DspUnitStereo::getTapTime, &DspUnitStereo::setTapTime, &DspUnitStereo::initTapTime)),
      blockSize(blockSize),
      clipState("clipState", bind<bool>(this, &DspUnitStereo::getClipState, &DspUnitStereo::setClipState,
                                        &DspUnitStereo::initClipState)),
      muteInput("muteInput", bind<bool>(this, &DspUnitStereo::getMuteInput, &DspUnitStereo::setMuteInput,
                                        &DspUnitStereo::initMuteInput)),
      muteOutput("muteOutput", bind<bool>(this, &DspUnitStereo::getMuteOutput, &DspUnitStereo::setMuteOutput,
                                          &DspUnitStereo::initMuteOutput)),
      inputGain(TimeConstantSec{kMuteTimeConstantSec}, sampleRate),
      outputGain(TimeConstantSec{kMuteTimeConstantSec}, sampleRate) {
    setMuteInput(false);
    setMuteOutput(false);
    addReservedParameter(&clipState);
    addReservedParameter(&muteInput);
    addReservedParameter(&muteOutput);
    addReservedParameter(&tapTimeBPM);
    addReservedParameter(&tapTimeBPMSeamless);
    addReservedParameter(&tapTime);
}

void DspUnitStereo::process() {
    float* inLeft = getInputBuffer(0);
    float* inRight = getInputBuffer(1);
    float* outLeft = getOutputBuffer(0);
    float* outRight = getOutputBuffer(1);
    for (int i = 0; i < blockSize; ++i) {
        const float g = inputGain.process();
        inLeft[i] *= g;
        inRight[i] *= g;
    }
    processStereo(inLeft, inRight, outLeft, outRight);
    for (int i = 0; i < blockSize; ++i) {
        const float g = outputGain.process();
        outLeft[i] *= g;
        outRight[i] *= g;
    }
    std::uint8_t clipped = 0;
    ClipDetector::checkStereoBlock(clipped, outLeft, outRight, blockSize);
    clipFlag = clipFlag || clipped != 0;
}

void DspUnitStereo::setArchive(DspArchive& archive) {
    setArchiveHook(archive);
}
void DspUnitStereo::getArchive(DspArchive& archive) {
    getArchiveHook(archive);
}

void DspUnitStereo::setTapTimeBPM(const float& bpm) {
    tempoBPM = bpm;
}
void DspUnitStereo::initTapTimeBPM(const float& bpm) {
    tempoBPM = bpm;
}
float DspUnitStereo::getTapTimeBPM() {
    return tempoBPM;
}
void DspUnitStereo::setTapTimeBPMSeamless(const float& bpm) {
    setTapTimeBPM(bpm);
}
void DspUnitStereo::initTapTimeBPMSeamless(const float& bpm) {
    initTapTimeBPM(bpm);
}
float DspUnitStereo::getTapTimeBPMSeamless() {
    return getTapTimeBPM();
}
void DspUnitStereo::setTapTime(const float&) {}
void DspUnitStereo::initTapTime(const float&) {}
float DspUnitStereo::getTapTime() {
    return 0.0f;
}

bool DspUnitStereo::getClipState() {
    return unitmutes::takeClipFlag(clipFlag);
}

void DspUnitStereo::setClipState(const bool&) {
    VLX_LOG_WARN("setClipState not implemented");
}
void DspUnitStereo::initClipState(const bool&) {
    VLX_LOG_WARN("initClipState not implemented");
}

void DspUnitStereo::setMuteInput(const bool& muted) {
    unitmutes::apply(kTag, "MuteInput", muted, false, muteInputFlag, inputGain);
}

void DspUnitStereo::initMuteInput(const bool& muted) {
    unitmutes::apply(kTag, "MuteInput", muted, true, muteInputFlag, inputGain);
}

bool DspUnitStereo::getMuteInput() {
    return muteInputFlag;
}

void DspUnitStereo::setMuteOutput(const bool& muted) {
    unitmutes::apply(kTag, "MuteOutput", muted, false, muteOutputFlag, outputGain);
}

void DspUnitStereo::initMuteOutput(const bool& muted) {
    unitmutes::apply(kTag, "MuteOutput", muted, true, muteOutputFlag, outputGain);
}

bool DspUnitStereo::getMuteOutput() {
    return muteOutputFlag;
}
