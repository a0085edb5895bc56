/*
 * Runs two HaloDelay cores side by side with no signal passing between them. The setters hand the
 * same values to both, so the sides differ only by their input and by the four angle arguments
 * given at construction.
 */
#include "delay/HaloDelay/HaloDelayStereo.h"

HaloDelayStereo::HaloDelayStereo(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), left(blockSize, sampleRate, 90.0f, 0.0f, 0.0f, 90.0f, kClearChunk),
      right(blockSize, sampleRate, 0.0f, 90.0f, 90.0f, 0.0f, kClearChunk) {}

void HaloDelayStereo::setDelayTime(float seconds, bool immediate) {
    left.setDelayTime(seconds, immediate);
    right.setDelayTime(seconds, immediate);
}
// Both cores get the new time between the same two blocks, so neither side starts its change a
// block ahead of the other.
void HaloDelayStereo::setDelayTimeSeamless(float seconds) {
    left.setDelayTimeSeamless(seconds);
    right.setDelayTimeSeamless(seconds);
}
void HaloDelayStereo::setFeedback(float value, bool immediate) {
    left.setFeedback(value, immediate);
    right.setFeedback(value, immediate);
}
void HaloDelayStereo::setDepth(float value, bool immediate) {
    left.setDepth(value, immediate);
    right.setDepth(value, immediate);
}
void HaloDelayStereo::setRate(float value, bool immediate) {
    left.setRate(value, immediate);
    right.setRate(value, immediate);
}
void HaloDelayStereo::setSaturation(float value, bool immediate) {
    left.setSaturation(value, immediate);
    right.setSaturation(value, immediate);
}
void HaloDelayStereo::setTone(float value, bool immediate) {
    left.setTone(value, immediate);
    right.setTone(value, immediate);
}
void HaloDelayStereo::setHighpass(float value, bool immediate) {
    left.setHighpass(value, immediate);
    right.setHighpass(value, immediate);
}
void HaloDelayStereo::setMix(float mix, bool immediate) {
    left.setMix(mix, immediate);
    right.setMix(mix, immediate);
}
void HaloDelayStereo::setMode(int mode) {
    left.setMode(mode);
    right.setMode(mode);
}

// The left block is finished before the right one starts, so each output may be its own side's
// input, but outL must not overlap inR: the right core would then read the left core's output.
void HaloDelayStereo::process(const float* inL, const float* inR, float* outL, float* outR) {
    left.processMono(inL, outL);
    right.processMono(inR, outR);
}
