#include "dist/TimmyV3/TimmyV3.h"

#include <algorithm>

#include "dist/common/DriveControls.h"
#include "tables/EndpointList.h"
#include "tables/TimmyV3Tapers.h"

// A negative block size is kept as 0, for which process does nothing; the buffers hold one sample.
TimmyV3::TimmyV3(int blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 0)), workBuffer(drive_controls::lengthOf(blockSize), 0.0f),
      inputBuffer(drive_controls::lengthOf(blockSize), 0.0f), inputDcBlocker(4.0f, sampleRate, 0.0f),
      boostOff(this->blockSize, sampleRate), boostOn(this->blockSize, sampleRate), firstStage(&boostOff),
      interStageDcBlocker(10.0f, sampleRate, 0.0f), clipper(blockSize, sampleRate), toneStage(blockSize, sampleRate) {
    gainTaper.init(tables::endpoints(tables::kTimmyV3GainVolumeTaper));
    bassTaper.init(tables::endpoints(tables::kTimmyV3BassTrebleTaper));
    trebleTaper.init(tables::endpoints(tables::kTimmyV3BassTrebleTaper));
    volumeTaper.init(tables::endpoints(tables::kTimmyV3GainVolumeTaper));
}

// Each knob passes a NaN on through its hold (std::clamp, std::min and std::max pass it as it comes)
// to its taper, whose lookup reads it at position 0: a NaN gain reaches the gain stages as the
// taper's first point, 0.002, where a gain knob of 0 is first raised to 0.00001 and gives a little
// more; a NaN bass, treble or volume sets what 0 sets.
void TimmyV3::setGain(float knob, bool immediate) {
    const float position = gainTaper.calc(std::clamp(knob, 0.00001f, 0.9999f));
    boostOff.setGain(position, immediate);
    boostOn.setGain(position, immediate);
}

void TimmyV3::setBass(float knob, bool immediate) {
    const float position = bassTaper.calc(drive_controls::unitKnob(knob));
    boostOff.setBass(position, immediate);
    boostOn.setBass(position, immediate);
}

void TimmyV3::setTreble(float knob, bool immediate) {
    const float position = trebleTaper.calc(drive_controls::unitKnob(knob));
    boostOff.setTreble(position, immediate);
    boostOn.setTreble(position, immediate);
    toneStage.setTreble(position, immediate);
}

void TimmyV3::setVolume(float knob, bool immediate) {
    toneStage.setVolume(volumeTaper.calc(drive_controls::unitKnob(knob)), immediate);
}

void TimmyV3::setBoost(bool on) {
    firstStage = on ? static_cast<TimmyV3FirstStage*>(&boostOn) : &boostOff;
}

void TimmyV3::selectClipperCurves(bool second) {
    clipper.selectCurves(second);
}

void TimmyV3::process(const float* in, float* out) {
    if (blockSize <= 0) {
        return;
    }
    processBlock(in, out, blockSize);
}

// The block code lives here with the drive it runs, not in the unit's generated source: the drive
// library builds, tests and benchmarks each drive on its own, without the unit library.
void TimmyV3::processBlock(const float* in, float* out, int count) {
    float* work = workBuffer.data();
    inputDcBlocker.processHighPass(in, in + count, work);
    firstStage->process(work, count);
    interStageDcBlocker.processHighPass(work, work + count, work);
    clipper.process(work, count);
    toneStage.process(work, count);
    std::copy(work, work + count, out);
}
