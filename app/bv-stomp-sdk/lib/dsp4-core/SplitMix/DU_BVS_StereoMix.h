#pragma once

#include <string>

#include "dsp4-core/DspUnit/DspUnit.h"
#include "dsp4-core/SplitMix/SmoothedControl.h"

// Joins the two paths of a parallel chain: inputs 0/1 path A and 2/3 path B, output 0/1.
// Each path has a level and a pan (a balance: moving it from the centre attenuates the opposite
// side); "mainLevel" scales the sum. With the defaults two identical paths sum to one. "toneA"
// and "toneB" are only stored and archived.
class DU_BVS_StereoMix : public DspUnit {
public:
    DU_BVS_StereoMix(std::string name, int blockSize, float sampleRate);

    void process() override;
    void setArchive(DspArchive& archive) override;
    void getArchive(DspArchive& archive) override;

    void resetToDefaults();

private:
    int blockSize;
    SmoothedControl toneA;
    SmoothedControl toneB;
    SmoothedControl panA;
    SmoothedControl panB;
    SmoothedControl levelA;
    SmoothedControl levelB;
    SmoothedControl mainLevel;
};
