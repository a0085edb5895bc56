#pragma once

#include "reverb/common/SpringNetwork.h"
#include "tables/SpringReverbConfigs.h"

// The spring reverb base: the shared spring network (SpringNetwork tells the model, its limits and
// its threading) over one record, with the dry and wet levels in dB, Decay and Tone in Hz and
// Dwell and Diffuse as 0..1 knobs. It stores a dry level of -12 dB and a wet level of -60 dB at
// construction; the output mixers use the record's gains until a level setter runs.
class SpringBase : public SpringNetwork {
public:
    SpringBase(const tables::SpringReverbConfig& config, int blockSize, float sampleRate);

    // The wet level in dB. Both levels take flag 1 at once and any other value as targets.
    void setLevelDb(float db, int flag) { setWetLevelDb(db, flag); }
    float getLevelDb() const { return getWetLevelDb(); }
};
