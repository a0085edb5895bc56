/*
 * Wraps the preamp with its tone controls set once at construction, then runs two fixed shelves in
 * place over its output, so only the level changes afterwards.
 */
#include "dist/TCIntegratedPre/TCIntegratedPreStatic.h"

#include <algorithm>

#include "dist/common/DriveControls.h"

TCIntegratedPreStatic::TCIntegratedPreStatic(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate), monoBuffer(drive_controls::lengthOf(blockSize), 0.0f),
      preamp(blockSize, sampleRate), lowShelf(-2.4f, 479.0f, 0.8f, sampleRate),
      highShelf(0.8f, 520.0f, 0.7f, sampleRate) {
    // The immediate flag reaches only the pots; the preamp's low-pass and bass-following shelves
    // still glide from their start values over the first blocks.
    preamp.setBass(0.0f, true);
    preamp.setTreblePot(0.81f, true);
}

void TCIntegratedPreStatic::setLevel(float knob, bool immediate) {
    preamp.setStaticLevel(knob, immediate);
}

void TCIntegratedPreStatic::process(float* inL, float* inR, float* outL, float* outR) {
    // Both inputs are fully read into this buffer before any output is written, so outL may be
    // inR.
    float* mono = monoBuffer.data();
    for (int i = 0; i < blockSize; ++i) {
        mono[i] = (inL[i] + inR[i]) * 0.5f;
    }
    process(mono, outL);
    std::copy(outL, outL + blockSize, outR);
}

void TCIntegratedPreStatic::process(const float* in, float* out) {
    preamp.process(in, out);
    lowShelf.processInPlace(out, blockSize);
    highShelf.processInPlace(out, blockSize);
}
