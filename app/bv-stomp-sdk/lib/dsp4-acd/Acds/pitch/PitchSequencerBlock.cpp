// The block hook of ACD_PitchSequencer (declared by its generated class): the unit runs the block
// loop and the mix itself. The inputs are copied into the algorithm's input buffers first (so an
// in-place call is safe); the dry and wet gain smoothers step once and hold for the block; the
// voice writes each sample's wet pair into the algorithm's output buffers, which are then mixed
// with the dry inputs.
#include <algorithm>

#include "dsp4-acd/Catalogue/effects/pitchsequencer.h"

void ACD_PitchSequencer::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    PitchSequencer& algorithm = getAlgorithm();
    const int frames = std::max(algorithm.getBlockSize(), 0);
    float* dryL = algorithm.getInputBufferL();
    float* dryR = algorithm.getInputBufferR();
    std::copy(inLeft, inLeft + frames, dryL);
    std::copy(inRight, inRight + frames, dryR);
    const float dryGain = algorithm.stepDryGain();
    const float wetGain = algorithm.stepWetGain();
    float* wetL = algorithm.getOutputBufferL();
    float* wetR = algorithm.getOutputBufferR();
    for (int i = 0; i < frames; ++i) {
        algorithm.process(dryL[i], dryR[i], wetL[i], wetR[i]);
    }
    for (int i = 0; i < frames; ++i) {
        outLeft[i] = dryGain * dryL[i] + wetGain * wetL[i];
        outRight[i] = dryGain * dryR[i] + wetGain * wetR[i];
    }
}
