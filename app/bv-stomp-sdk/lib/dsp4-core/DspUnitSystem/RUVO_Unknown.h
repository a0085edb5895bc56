#pragma once

#include <string>

#include "dsp4-core/DspUnitBypassStereo/DspUnitBypassStereo.h"

struct DspUnitDatabaseEntry;

// Stands in for a model id the database does not know, so a preset naming an unknown block
// still loads: passes both channels through and keeps only the parameters of its bases.
class RUVO_Unknown : public DspUnitBypassStereo {
public:
    RUVO_Unknown(std::string name, int blockSize, float sampleRate);

    void reset() override {}
    void processStereo(float* inLeft, float* inRight, float* outLeft, float* outRight) override;
    void setArchiveHook(DspArchive&) override {}
    void getArchiveHook(DspArchive&) override {}

    // The registration record under "RUVO_Unknown".
    static DspUnitDatabaseEntry& databaseEntry();

private:
    int blockSize;
};
