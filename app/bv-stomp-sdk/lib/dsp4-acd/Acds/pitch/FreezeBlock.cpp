// The block hook of ACD_Freeze (declared by its generated class): the unit mixes itself, sample
// by sample: one step of the dry smoother, then one of the wet smoother, give the gains; the
// voice takes the inputs' average and its wet output is added to each dry input.
#include "dsp4-acd/Catalogue/effects/freezefreqout.h"

void ACD_Freeze::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    Freeze& algorithm = getAlgorithm();
    const int frames = blockFrames();
    for (int i = 0; i < frames; ++i) {
        const float dry = algorithm.stepDrySmoother();
        const float wet = algorithm.stepWetSmoother();
        const float voice = algorithm.process((inLeft[i] + inRight[i]) * 0.5f) * wet;
        outLeft[i] = dry * inLeft[i] + voice;
        outRight[i] = dry * inRight[i] + voice;
    }
}
