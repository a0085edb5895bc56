// The block hook of ACD_DiatonicPitchShifter (declared by its generated class): the unit mixes
// itself, sample by sample: x = (left + right) x 0.5, w = the algorithm's output for x, one
// step of its mix smoother gives m, and both outputs get x x sqrt(1 - m) + w x sqrt(m) (an
// equal-power crossfade).
#include "dsp4-acd/Catalogue/effects/pitchshifters.h"

void ACD_DiatonicPitchShifter::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    DiatonicPitchShifter& algorithm = getAlgorithm();
    const int frames = blockFrames();
    for (int i = 0; i < frames; ++i) {
        const float x = (inLeft[i] + inRight[i]) * 0.5f;
        const float w = algorithm.process(x);
        float dry = 0.0f;
        float wet = 0.0f;
        DiatonicPitchShifter::mixGains(algorithm.stepMixSmoother(), dry, wet);
        const float y = x * dry + w * wet;
        outLeft[i] = y;
        outRight[i] = y;
    }
}
