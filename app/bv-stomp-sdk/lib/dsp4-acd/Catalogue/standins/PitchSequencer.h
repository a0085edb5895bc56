#pragma once

#include <vector>

#include "standins/BlockStandIns.h"
#include "pitch/PitchSequencer/PitchSequencerSetters.h"

// Stand-in of the PitchSequencer algorithm until its DSP body is written: the generated setters,
// the two input and two output buffers of blockSize samples, the dry and wet gain smoothers the
// unit steps once a block, and the per-sample voice, whose wet pair is the inputs' average on both
// sides (the mono sum unshifted and centred). The smoothers sit at a straight crossfade of the last mix set (dry 1 -
// mix, wet mix) and count their steps. Called on the thread that owns the unit that owns it.
class PitchSequencer : public PitchSequencerSetters, public amp::BlockRecord {
public:
    PitchSequencer(int blockSize, float sampleRate)
        : PitchSequencerSetters(blockSize, sampleRate), inputL(amp::framesOf(blockSize)),
          inputR(amp::framesOf(blockSize)), outputL(amp::framesOf(blockSize)), outputR(amp::framesOf(blockSize)) {}

    float* getInputBufferL() { return inputL.data(); }
    float* getInputBufferR() { return inputR.data(); }
    float* getOutputBufferL() { return outputL.data(); }
    float* getOutputBufferR() { return outputR.data(); }

    float stepDryGain() {
        ++drySteps;
        return 1.0f - getMix();
    }
    float stepWetGain() {
        ++wetSteps;
        return getMix();
    }
    int dryGainSteps() const { return drySteps; }
    int wetGainSteps() const { return wetSteps; }

    // One sample pair in, the wet pair out (the unit passes its places in the output buffers).
    void process(float left, float right, float& wetL, float& wetR) {
        received(nullptr, 1);
        wetL = wetR = (left + right) * 0.5f;
    }

private:
    std::vector<float> inputL;
    std::vector<float> inputR;
    std::vector<float> outputL;
    std::vector<float> outputR;
    int drySteps = 0;
    int wetSteps = 0;
};
