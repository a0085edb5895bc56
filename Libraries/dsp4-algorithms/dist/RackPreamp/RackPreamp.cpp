#include "dist/RackPreamp/RackPreamp.h"

#include <algorithm>

#include "dist/common/DriveControls.h"

namespace {

constexpr int kFactor = 4;
constexpr int kFilterChoice = 12;

} // namespace

// A negative block size is held at 0 (a block of nothing), as it would size the buffers below and
// index them out of range; the stages are built for the held size, so that a block runs no sample.
RackPreamp::RackPreamp(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate), monoBuffer(drive_controls::lengthOf(blockSize), 0.0f),
      factor(kFactor), oversampledLength(this->blockSize * factor),
      oversampledRate(this->sampleRate * static_cast<float>(factor)), oversampler(this->blockSize, factor, kFilterChoice),
      workBuffer(drive_controls::lengthOf(blockSize), 0.0f),
      oversampledBuffer(drive_controls::lengthOf(oversampledLength), 0.0f), inputStage(this->blockSize, sampleRate),
      driveStage(oversampledLength, oversampledRate), clipper(oversampledLength, oversampledRate),
      outputStage(this->blockSize, sampleRate) {}

void RackPreamp::setPre(float knob, bool immediate) {
    inputStage.setPre(knob, immediate);
}

void RackPreamp::setLevel(float knob, bool immediate) {
    driveStage.setLevel(knob, immediate);
}

void RackPreamp::setPost(float knob, bool immediate) {
    outputStage.setPost(knob, immediate);
}

void RackPreamp::process(float* inL, float* inR, float* outL, float* outR) {
    float* mono = monoBuffer.data();
    for (int i = 0; i < blockSize; ++i) {
        mono[i] = (inL[i] + inR[i]) * 0.5f;
    }
    process(mono, outL);
    std::copy(outL, outL + blockSize, outR);
}

void RackPreamp::process(const float* in, float* out) {
    const int n = blockSize;
    const int length = oversampledLength;
    float* work = workBuffer.data();
    float* up = oversampledBuffer.data();
    inputStage.process(in, work);
    oversampler.getUpsampler().upsample(work, up, n, factor);
    oversampler.getUpFilter()->process(up, up + length, up);
    driveStage.process(up, up);
    clipper.process(up, up);
    oversampler.getDownFilter()->process(up, up + length, up);
    oversampler.getDownsampler().downsample(up, work, n, factor);
    outputStage.process(work, out);
}
