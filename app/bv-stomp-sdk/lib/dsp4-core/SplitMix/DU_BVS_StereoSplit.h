#pragma once

#include <string>

#include "dsp4-core/DspUnit/DspUnit.h"
#include "dsp4-core/SplitMix/SmoothedControl.h"

// Divides a stereo signal into two paths of a parallel chain: input 0/1 (left/right), outputs
// 0/1 path A and 2/3 path B. Each path has a balance (0.5 passes stereo unchanged, 0 feeds the
// left input to both sides, 1 the right) and a level. "enableXover" and "xoverFreq" are only
// stored and archived.
class DU_BVS_StereoSplit : public DspUnit {
public:
    DU_BVS_StereoSplit(std::string name, int blockSize, float sampleRate);

    void process() override;
    void setArchive(DspArchive& archive) override;
    void getArchive(DspArchive& archive) override;

    // Every control back to its default, without notification (for nodes a template leaves out).
    void resetToDefaults();

private:
    int blockSize;
    StoredFlag enableXover;
    SmoothedControl xoverFreq;
    SmoothedControl balanceA;
    SmoothedControl balanceB;
    SmoothedControl levelA;
    SmoothedControl levelB;
};
