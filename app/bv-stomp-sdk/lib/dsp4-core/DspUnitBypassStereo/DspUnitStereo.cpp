#include "dsp4-core/DspUnitBypassStereo/DspUnitStereo.h"

#include "dsp4-math/DenormalFlushScope.h"
#include "dsp4-math/InvSqrt2.h" // holds one of the six unread copies of kInvSqrt2
#include "dsp4-utility/SourcePath.h"

namespace {

constexpr const char* kTag = "DspUnitStereo";

} // namespace

DspUnitStereo::DspUnitStereo(std::string unitName, int blockSize, float sampleRate)
    : DspUnit(std::move(unitName), 2, 2, blockSize),
      tapTimeBPM("tapTimeBPM", bindProperty<float>(this, &DspUnitStereo::getTapTimeBPM, &DspUnitStereo::setTapTimeBPM,
                                                   &DspUnitStereo::initTapTimeBPM)),
      tapTimeBPMSeamless("tapTimeBPMSeamless", bindProperty<float>(this, &DspUnitStereo::getTapTimeBPMSeamless,
                                                                   &DspUnitStereo::setTapTimeBPMSeamless,
                                                                   &DspUnitStereo::initTapTimeBPMSeamless)),
      tapTime("tapTime", bindProperty<float>(this, &DspUnitStereo::getTapTime, &DspUnitStereo::setTapTime,
                                             &DspUnitStereo::initTapTime)),
      blockSize(blockSize), stereoMutes(kTag, VLX_SOURCE_PATH, sampleRate) {
    stereoMutes.setMuteInput(false);
    stereoMutes.setMuteOutput(false);
    addReservedParameter(&stereoMutes.clipState);
    addReservedParameter(&stereoMutes.muteInput);
    addReservedParameter(&stereoMutes.muteOutput);
    addReservedParameter(&tapTimeBPM);
    addReservedParameter(&tapTimeBPMSeamless);
    addReservedParameter(&tapTime);
}

void DspUnitStereo::process() {
    // A tail decaying into silence would otherwise reach the denormal range (slow, and unplayable
    // on the output); set once per block for the whole of it, mutes included.
    const DenormalFlushScope flushDenormals;
    float* inLeft = getInputBuffer(0);
    float* inRight = getInputBuffer(1);
    float* outLeft = getOutputBuffer(0);
    float* outRight = getOutputBuffer(1);
    stereoMutes.applyInputGain(inLeft, inRight, blockSize);
    processStereo(inLeft, inRight, outLeft, outRight);
    stereoMutes.applyOutputGain(outLeft, outRight, blockSize);
    stereoMutes.checkOutput(outLeft, outRight, blockSize);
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

void DspUnitStereo::useMutes(UnitMutes& own) {
    activeMutes = &own;
    addReservedParameter(&own.clipState);
    addReservedParameter(&own.muteInput);
    addReservedParameter(&own.muteOutput);
}

bool DspUnitStereo::getClipState() {
    return activeMutes->getClipState();
}

void DspUnitStereo::setMuteInput(const bool& muted) {
    activeMutes->setMuteInput(muted);
}

void DspUnitStereo::initMuteInput(const bool& muted) {
    activeMutes->initMuteInput(muted);
}

bool DspUnitStereo::getMuteInput() {
    return activeMutes->getMuteInput();
}

void DspUnitStereo::setMuteOutput(const bool& muted) {
    activeMutes->setMuteOutput(muted);
}

void DspUnitStereo::initMuteOutput(const bool& muted) {
    activeMutes->initMuteOutput(muted);
}

bool DspUnitStereo::getMuteOutput() {
    return activeMutes->getMuteOutput();
}
