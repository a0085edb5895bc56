#pragma once

#include <vector>

#include "standins/BlockStandIns.h"
#include "delay/SpaceEcho/SpaceEchoStereoSetters.h"

// Stand-in of the SpaceEchoStereo algorithm until its DSP body is written: the generated setters,
// the mono input buffer of blockSize samples its unit's block hook folds a block into, and a
// process that turns that mono block into a left and a right block (the stand-in copies it to
// both). Called on the thread that owns the unit that owns it; nothing allocates after
// construction.
class SpaceEchoStereo : public SpaceEchoStereoSetters, public amp::BlockRecord {
public:
    SpaceEchoStereo(int blockSize, float sampleRate)
        : SpaceEchoStereoSetters(blockSize, sampleRate), input(amp::framesOf(blockSize)) {}

    float* getInputBuffer() { return input.data(); }
    // One block of blockSize samples from `in` to `outL` and `outR`.
    void process(const float* in, float* outL, float* outR) {
        received(in, getBlockSize());
        amp::passThrough(in, outL, getBlockSize());
        amp::passThrough(in, outR, getBlockSize());
    }

private:
    std::vector<float> input;
};
