#pragma once

#include "reverb/common/SpringNetwork.h"
#include "tables/SpringReverbConfigs.h"

// The legacy spring reverb base: the shared spring network (SpringNetwork tells the model, its
// limits and its threading) over one record, every control a 0..1 knob: WetLvl is a linear gain,
// Decay and Tone move their one-pole coefficients linearly across the record's ranges. It stores a
// dry level of -0.1 dB and the wet gain of a knob of 0 (0.001) at construction; the output mixers
// use the record's gains until a level setter runs.
class AcdSpringBase : public SpringNetwork {
public:
    AcdSpringBase(const tables::SpringReverbConfig& config, int blockSize, float sampleRate);

    // The wet level as a linear knob (0 or below counts as 0.00001, held at -60 dB), and the dry
    // level in dB: flag 0 glides, 1 jumps, any other value only stores the level.
    void setWetLvl(float gain, int flag) { setWetLevelLinear(gain, flag); }
    void setLevelDb(float db, int flag) { setDryLevelDb(db, flag); }
    void setDecay(float knob) { setDecayKnob(knob); }
    void setTone(float knob) { setToneKnob(knob); }

    float getLevelDb() const { return getDryLevelDb(); }

private:
    // The legacy line keeps its states for its whole life.
    using SpringNetwork::reset;
};
