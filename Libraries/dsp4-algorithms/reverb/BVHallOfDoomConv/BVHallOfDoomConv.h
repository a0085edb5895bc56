#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "reverb/common/ConvolutionReverb.h"

// The convolution reverb with the engine's "HallOfDoom" response (a very long dark hall); ConvolutionReverb says how it
// runs, and that it runs its dry and filter paths alone when the engine is absent.
class BVHallOfDoomConv : public ConvolutionReverb {
public:
    BVHallOfDoomConv(int blockSize, float sampleRate, std::shared_ptr<BVReverbConvolver> convolver)
        : ConvolutionReverb(blockSize, sampleRate, std::move(convolver), "HallOfDoom", mixTaperPoints) {}

    // The Mix taper's points: this class's own copy, filled at program start-up.
    static inline const std::vector<float> mixTaperPoints = mixTaperPointsCopy();
};
