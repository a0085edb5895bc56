#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "reverb/common/ConvolutionReverb.h"

// The convolution reverb with the engine's "Ambience" response (a small ambient room); ConvolutionReverb says how it
// runs, and that it runs its dry and filter paths alone when the engine is absent.
class BVAmbienceConv : public ConvolutionReverb {
public:
    BVAmbienceConv(int blockSize, float sampleRate, std::shared_ptr<BVReverbConvolver> convolver)
        : ConvolutionReverb(blockSize, sampleRate, std::move(convolver), "Ambience", mixTaperPoints) {}

    // The Mix taper's points: this class's own copy, filled at program start-up.
    static inline const std::vector<float> mixTaperPoints = mixTaperPointsCopy();
};
