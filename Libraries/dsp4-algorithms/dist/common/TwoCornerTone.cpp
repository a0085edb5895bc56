/*
 * Filters each block into two scratch buffers, one low-passed and one high-passed, then sums them
 * with gains worked out per sample from the gliding knob.
 */
#include "dist/common/TwoCornerTone.h"

#include <algorithm>

#include "dist/common/DriveControls.h"

// The low-pass gains arrive knob 1 first but are stored knob 0 first, hence the swapped pair in
// the initializer.
TwoCornerTone::TwoCornerTone(int blockSize, float sampleRate, float lowPassHz, float highPassHz, float lowAtOne,
                             float lowAtZero, float highAtZero, float highAtOne)
    : lowPass(lowPassHz, sampleRate), highPass(highPassHz, sampleRate, 0.0f),
      gains{lowAtZero, lowAtOne, highAtZero, highAtOne},
      knob(0.5f, TimeConstantSec{0.02f}, sampleRate), lowBranch(drive_controls::lengthOf(blockSize), 0.0f),
      highBranch(drive_controls::lengthOf(blockSize), 0.0f) {}

void TwoCornerTone::setKnob(float value, bool immediate) {
    knob.setTarget(drive_controls::cleanKnob(value), immediate);
}

void TwoCornerTone::setLpfFreq(float hz) {
    lowPass.setFreq(hz);
}

void TwoCornerTone::setLagFreq(float hz) {
    highPass.setFreq(hz);
}

void TwoCornerTone::reset() {
    lowPass.reset();
    highPass.reset();
    knob.setImmediate(knob.getTarget());
}

void TwoCornerTone::process(const float* first, const float* last, float* out) {
    const float* in = first;
    // A longer range is cut to the scratch length, and the rest of out stays unwritten.
    const int n = std::min(static_cast<int>(last - first), static_cast<int>(lowBranch.size()));
    float* low = lowBranch.data();
    float* high = highBranch.data();
    // Both branches finish reading the input before the loop writes out, which is what lets the
    // two share memory.
    lowPass.processBlock(in, in + n, low);
    highPass.processHighPass(in, in + n, high);
    for (int i = 0; i < n; ++i) {
        const float k = knob.process();
        // With 1.0 at knob 0 and 0.2 at knob 1, k = 0.25 gives 0.2 + 0.75 x 0.8 = 0.8.
        const float lowGain = gains.lowAtOne + (1.0f - k) * (gains.lowAtZero - gains.lowAtOne);
        const float highGain = gains.highAtZero + k * (gains.highAtOne - gains.highAtZero);
        out[i] = lowGain * low[i] + highGain * high[i];
    }
}
