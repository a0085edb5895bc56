#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "reverb/common/ConvolutionReverb.h"

// The convolution reverb with the engine's "RichPlate" response (a rich plate); ConvolutionReverb says how it
// runs, and that it runs its dry and filter paths alone when the engine is absent.
class BVRichPlateConv : public ConvolutionReverb {
public:
    BVRichPlateConv(int blockSize, float sampleRate, std::shared_ptr<BVReverbConvolver> convolver)
        : ConvolutionReverb(blockSize, sampleRate, std::move(convolver), "RichPlate", mixTaperPoints) {}

    // The Mix taper's points: this class's own copy, filled at program start-up.
    static inline const std::vector<float> mixTaperPoints = mixTaperPointsCopy();
};
