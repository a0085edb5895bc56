#pragma once

#include <memory>
#include <string>

#include "dsp4-core/DspUnitBypassStereo/DspUnitBypassStereo.h"

class BVReverbConvolver;

// Base of the effect units that convolve with an impulse response: a bypassable stereo unit
// that borrows a convolution reverb engine from the process-wide pool for its whole life and
// gives it back when destroyed. The engine is empty when the pool had none; the deriving unit
// must cope with that. The deriving unit provides reset, processStereo and the archive hooks and
// hands shared copies of reverbProc to its algorithm.
class DspUnitACDConvolutionEffect : public DspUnitBypassStereo {
public:
    DspUnitACDConvolutionEffect(std::string name, int blockSize, float sampleRate);
    ~DspUnitACDConvolutionEffect() override;

protected:
    std::shared_ptr<BVReverbConvolver> reverbProc;
    int blockSize;
    float sampleRate;
};
