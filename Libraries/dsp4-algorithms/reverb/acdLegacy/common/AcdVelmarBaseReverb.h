#pragma once

#include "reverb/common/VelmarHallNetwork.h"
#include "tables/VelmarReverbConfigs.h"

// The legacy hall and room reverb: the shared hall network (VelmarHallNetwork tells the model, its
// limits and its threading) over one record, every control a 0..1 knob and WetLvl a linear gain.
// Built with dry 1 and wet 0, so the output is the input until a wet level is set. The large hall
// and the small room derive from it and only pass their records.
class AcdVelmarBaseReverb : public VelmarHallNetwork {
public:
    AcdVelmarBaseReverb(const tables::VelmarReverbConfig& config, int blockSize, float sampleRate);

    // The wet level as a linear knob; a knob below 0.001 gives 0.001 (-60 dB). flag as
    // setWetLevelLinear: 0 glides, 1 jumps, any other value only stores the level. The units'
    // account gives this setter a bool init; the hall's account, with the int flag, is followed:
    // a unit's true and false arrive as 1 and 0, the same call either way.
    void setWetLvl(float gain, int flag) { setWetLevelLinear(gain, flag); }

private:
    // The legacy line keeps its states for its whole life.
    using VelmarHallNetwork::reset;
};
