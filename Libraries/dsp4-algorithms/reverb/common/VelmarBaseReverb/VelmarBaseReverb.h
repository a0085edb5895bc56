#pragma once

#include "reverb/common/VelmarHallNetwork.h"
#include "tables/VelmarReverbConfigs.h"

namespace rvb {

// The newer hall reverb base: the shared hall network (VelmarHallNetwork tells the model, its
// limits and its threading) over one record, with the levels in dB and Decay and Tone also in Hz
// (held in the record's ranges). Its output mixers keep the record's initial gains until a level
// setter runs. The wet level and the reset are virtual, so a derived reverb can change what they
// do (the modulated hall mutes its wet path at -60 dB and clears its chorus too); the class has no
// virtual destructor, and its owners hold the derived reverbs by value.
class VelmarBaseReverb : public VelmarHallNetwork {
public:
    VelmarBaseReverb(const tables::VelmarReverbConfig& config, int blockSize, float sampleRate);

    // flag 0 glides, 1 jumps, any other value only stores the level.
    virtual void setWetLevelDb(float db, int flag);
    // Clears every line and filter state; gains and settings stay.
    virtual void reset();

    // The units' name for the wet level in dB, through the virtual setter. The units' own account
    // names setWetLvl (dB, bool init) as the virtual operation; the hall's account, followed here,
    // makes setWetLevelDb with its int flag the virtual one (the modulated hall overrides it) and
    // gives the flag a third meaning, store only. A unit's true and false arrive as 1 and 0, so
    // both accounts give the units the same call.
    void setWetLvl(float db, int flag) { setWetLevelDb(db, flag); }

    using VelmarHallNetwork::setDecayHz;
    using VelmarHallNetwork::setToneHz;
};

} // namespace rvb
