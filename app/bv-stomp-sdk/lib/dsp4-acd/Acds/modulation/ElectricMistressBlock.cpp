// The block hook of ACD_ElectricMistress (declared by its generated class): over the
// algorithm's block size, one sample at a time, (left + right) x 0.5 through the algorithm, the
// one result to both outputs.
#include <algorithm>

#include "dsp4-acd/Catalogue/effects/pedalflangers.h"

void ACD_ElectricMistress::processModel(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    ElectricMistress& algorithm = getAlgorithm();
    const int frames = std::max(algorithm.getBlockSize(), 0);
    for (int i = 0; i < frames; ++i) {
        const float y = algorithm.process((inLeft[i] + inRight[i]) * 0.5f);
        outLeft[i] = y;
        outRight[i] = y;
    }
}
