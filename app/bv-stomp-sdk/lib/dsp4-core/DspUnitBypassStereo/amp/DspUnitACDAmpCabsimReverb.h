#pragma once

#include <memory>
#include <string>

#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmpCabsim.h"

class BVReverbConvolver;

// Amp-with-cabinet base for amps with a built-in convolution reverb: borrows a convolution
// reverb engine from the process-wide pool for the unit's whole life and gives it back when
// destroyed. reverbProc is empty when the pool had none; the deriving unit hands shared copies
// to its algorithm and must cope with an empty one. The base itself does not process with it.
class DspUnitACDAmpCabsimReverb : public DspUnitACDAmpCabsim {
public:
    DspUnitACDAmpCabsimReverb(std::string name, int blockSize, float sampleRate);
    ~DspUnitACDAmpCabsimReverb() override;

    void processAmpCabsim(float* inLeft, float* inRight, float* outLeft, float* outRight) override;
    void setAmpCabsimArchive(DspArchive& archive) override;
    void getAmpCabsimArchive(DspArchive& archive) override;

    virtual void processAmpCabsimReverb(float* inLeft, float* inRight, float* outLeft, float* outRight) = 0;
    virtual void setAmpCabsimReverbArchive(DspArchive& archive) = 0;
    virtual void getAmpCabsimReverbArchive(DspArchive& archive) = 0;

protected:
    std::shared_ptr<BVReverbConvolver> reverbProc;
    int blockSize;
    float sampleRate;
};
